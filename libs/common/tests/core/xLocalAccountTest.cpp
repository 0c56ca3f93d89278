/*
 * Tests where the local account's password comes from: a setting in a script, a value kept in the
 * settings store, or a newly made one. The first test reads the setting from a script in memory,
 * and the second builds each starting state from the store, the database file and the script file,
 * then asks for the password. State outlives a single call, so the loops clear what earlier rounds
 * left before they set up their own.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <string>

#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/xSystemStore.h"
#include "common/core/xLocalAccount.h"

namespace {

class xLocalAccountTest : public CGlobalsTest {};

TEST_F(xLocalAccountTest, ThePasswordIsTheSharedScriptsSetting)
{
    struct TCase {
        const char* name;
        std::string script;
        long result;
        const char* password;
    };
    // Twenty characters are accepted and the row with one more is refused outright rather than
    // cut. The table keeps a pointer into this string, so it has to outlive the rows.
    const std::string twenty(20, 'a');
    const TCase cases[] = {
        {"setting", "; script\n{ = Data\n    LOCAL_ACCOUNT_PASSWORD = \"quillpod\"\n}\n", 1, "quillpod"},
        {"among other items", "; script\n{ = Strings\n    X = 1, \"y\"\n}\n{ = Data\n    A = 1\n"
                              "    LOCAL_ACCOUNT_PASSWORD = \"" + twenty + "\"\n}\n", 1, twenty.c_str()},
        {"no data chunk", "; script\n{ = Strings\n    LOCAL_ACCOUNT_PASSWORD = \"x\"\n}\n", 0, ""},
        {"no item", "; script\n{ = Data\n    OTHER = \"x\"\n}\n", 0, ""},
        {"empty", "; script\n{ = Data\n    LOCAL_ACCOUNT_PASSWORD = \"\"\n}\n", 0, ""},
        {"longer than the record's field", "; script\n{ = Data\n    LOCAL_ACCOUNT_PASSWORD = \"" + twenty
                                               + "b\"\n}\n", 0, ""},
    };
    for (const TCase& c : cases) {
        CKCBL script;
        ASSERT_EQ(script.Import(c.script.c_str(), 0), 1) << c.name;
        // The buffer starts with text so that the failing rows can show it is emptied: a caller
        // who overlooks the result doesn't go on with old contents.
        char password[kMaxLocalAccountPassword + 1] = "old";
        // Clearing the error first makes sure that the function's name found below was reported by
        // this row and not by an earlier one.
        glb->error.Clear();
        EXPECT_EQ(xGetLocalAccountPassword(&script, password, sizeof(password)), c.result) << c.name;
        EXPECT_STREQ(password, c.password) << c.name;
        if (!c.result) {
            EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("xGetLocalAccountPassword"), std::string::npos)
                << c.name;
        }
    }
    CKCBL script;
    char small[8];
    EXPECT_EQ(xGetLocalAccountPassword(&script, small, sizeof(small)), 0) << "a buffer too small for the field";
    EXPECT_EQ(xGetLocalAccountPassword(nullptr, small, sizeof(small)), 0);
    EXPECT_STREQ(kLocalAccountName, "quorvel");
}

TEST_F(xLocalAccountTest, EachInstallHasItsOwnPasswordAndAnOlderAccountKeepsTheBuiltInOne)
{
    struct TCase {
        const char* name;
        const char* stored; // in the settings store before, null: none
        bool database;      // c2user.db stands
        const char* setting; // LOCAL_ACCOUNT_PASSWORD, null: no common.xrs
        long result;
        const char* password; // null: a made one
    };
    // The rows follow an order of choice. A stored value that fits wins, whether or not the
    // database exists. Without one, an existing database means the account already has a password,
    // so the setting is used, and the call fails if there is none. With neither, a new password is
    // made even when the setting is present. The 26 letters of the last row don't fit and count as
    // not stored, so its database leads to the setting.
    const TCase cases[] = {
        {"a new install makes its own", nullptr, false, "quillpod", 1, nullptr},
        {"a new install without the setting", nullptr, false, nullptr, 1, nullptr},
        {"the stored one, with or without an account", "Kept4Install", true, "quillpod", 1, "Kept4Install"},
        {"the stored one before the account is made", "Kept4Install", false, "quillpod", 1, "Kept4Install"},
        {"an older account goes on with the setting", nullptr, true, "quillpod", 1, "quillpod"},
        {"an older account without the setting", nullptr, true, nullptr, 0, ""},
        {"a stored value too long for the record", "abcdefghijklmnopqrstuvwxyz", true, "quillpod", 1, "quillpod"},
    };
    for (const TCase& c : cases) {
        // The rows share one store and one directory, so each starts by removing all three inputs.
        // A password made by the first row would otherwise be found as the stored one by the
        // second.
        xStoreDeleteValue(EStoreRoot::CurrentUser, kLocalAccountStoreKey, kLocalAccountStoreValue);
        std::remove("c2user.db");
        std::remove("xrs/common.xrs");
        if (c.stored) {
            ASSERT_EQ(xStoreWriteString(EStoreRoot::CurrentUser, kLocalAccountStoreKey, kLocalAccountStoreValue, c.stored),
                1);
        }
        // The file is left empty, as only its existence matters to the choice.
        if (c.database)
            std::ofstream("c2user.db") << "";
        if (c.setting) {
            // An output stream creates a file but not its directory, so the directory has to be
            // made first.
            xCreateDirsForFile("xrs/common.xrs");
            std::ofstream("xrs/common.xrs") << "; script\n{ = Data\n    LOCAL_ACCOUNT_PASSWORD = \"" << c.setting
                                            << "\"\n}\n";
        }
        char password[kMaxLocalAccountPassword + 1] = "old";
        EXPECT_EQ(xLocalAccountPassword(password, sizeof(password)), c.result) << c.name;
        if (c.password) {
            EXPECT_STREQ(password, c.password) << c.name;
            // The checks below apply only to a made password, whose text can't be known
            // beforehand.
            continue;
        }
        // A made password: letters and digits, kept where the next start and
        // the other program find it, readable by the player only.
        EXPECT_EQ(std::strlen(password), static_cast<size_t>(kLocalAccountPasswordLength)) << c.name;
        for (const char* p = password; *p; ++p)
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(*p))) << c.name;
        EXPECT_STRNE(password, "quillpod") << c.name;
        char stored[kMaxLocalAccountPassword + 1] = {};
        ASSERT_EQ(xStoreReadString(EStoreRoot::CurrentUser, kLocalAccountStoreKey, kLocalAccountStoreValue, stored,
                      sizeof(stored)), 1) << c.name;
        EXPECT_STREQ(stored, password) << c.name;
        char again[kMaxLocalAccountPassword + 1] = {};
        // The database now exists, as it would after the account was made. If the stored value
        // were not looked at first, this second call would fall back to the setting and no longer
        // match the account.
        std::ofstream("c2user.db") << "";
        ASSERT_EQ(xLocalAccountPassword(again, sizeof(again)), 1) << c.name;
        EXPECT_STREQ(again, password) << c.name;
    }
    char small[8];
    EXPECT_EQ(xLocalAccountPassword(small, sizeof(small)), 0);
}

// Removing the stored value before each call stands for a fresh install; without that, the second
// call would simply return the first password again.
TEST_F(xLocalAccountTest, TwoInstallsMakeDifferentPasswords)
{
    std::string made[2];
    for (std::string& password : made) {
        xStoreDeleteValue(EStoreRoot::CurrentUser, kLocalAccountStoreKey, kLocalAccountStoreValue);
        char buffer[kMaxLocalAccountPassword + 1] = {};
        ASSERT_EQ(xLocalAccountPassword(buffer, sizeof(buffer)), 1);
        // The characters are copied out because the buffer ends with each round of the loop.
        password = buffer;
    }
    EXPECT_NE(made[0], made[1]);
}

} // namespace
