/*
 * Checks how the password of the local account is read from a script: only a
 * LOCAL_ACCOUNT_PASSWORD item in the Data chunk counts, and an empty or overlong value is refused
 * like a missing one. Each case imports a small script text and compares the result, the buffer
 * and, on failure, the error text.
 */
#include <gtest/gtest.h>

#include <string>

#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/TestGlobals.h"
#include "xLocalAccount.h"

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
    // Twenty characters are the longest value accepted here; the last case adds one more and is
    // refused. The string must outlive the table, which keeps a pointer into it.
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
        // The buffer starts filled, so a refusal that left it untouched would show "old" instead
        // of the empty string expected.
        char password[kMaxLocalAccountPassword + 1] = "old";
        // Cleared so that the name searched for below can only come from this call.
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

} // namespace
