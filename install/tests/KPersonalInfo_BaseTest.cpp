// The pre-registration pages' account: the local play-money user made in a
// new c2user.db with the install's own password and 5000 of play money,
// updated by the next page, and the age from the birth date.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "KPersonalInfo_Base.h"
#include "common/core/xLocalAccount.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xDate.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/xSystemStore.h"
#include "db/CDBConn.h"
#include "db/c2dbPassword.h"
#include "db/c2dbRecords.h"

namespace {

class KPersonalInfoTest : public CGlobalsTest {
protected:
    static std::string StoredPassword()
    {
        char stored[kMaxLocalAccountPassword + 1] = {};
        xStoreReadString(EStoreRoot::CurrentUser, kLocalAccountStoreKey, kLocalAccountStoreValue, stored, sizeof(stored));
        return stored;
    }
    // The local user as the database holds it; false when it is not there.
    static bool ReadUser(c2dbUser& user)
    {
        CDBConn db;
        long id = 0, found = 0;
        c2dbUser* into = &user;
        const bool read = db.Init() && db.GetUserId(kLocalAccountName, &id, &found) && found
            && db.GetUserInfo(id, &into, nullptr);
        db.Exit();
        return read;
    }
};

TEST_F(KPersonalInfoTest, LeavingTheFirstPageMakesTheAccountAndTheNextPageUpdatesIt)
{
    KPersonalInfo_Base first;
    std::strcpy(first.Record().email, "anna@example.org");
    std::strcpy(first.Record().city, "Utrecht");
    EXPECT_EQ(first.Refresh(), 1);
    EXPECT_STREQ(first.Record().email, "anna@example.org") << "nothing to read before the database stands";
    EXPECT_EQ(first.Save(), 1);

    // The account: the install's own password, which the casino's login
    // reads from the same place, and the play money.
    const std::string password = StoredPassword();
    ASSERT_EQ(password.size(), static_cast<size_t>(kLocalAccountPasswordLength));
    CDBConn db;
    long id = 0, found = 0;
    ASSERT_EQ(db.Init(), 1);
    ASSERT_EQ(db.UserLogin(kLocalAccountName, password.c_str(), 0, 0, 0, &id, nullptr, 0, 0, &found), 1);
    EXPECT_EQ(found, 1);
    double cash = 0;
    long ok = 0;
    ASSERT_EQ(db.GetUserCash(id, &cash, &ok), 1);
    EXPECT_EQ(cash, kPreregisterCash);
    db.Exit();
    struct stat status {};
    ASSERT_EQ(stat("c2user.db", &status), 0);
    EXPECT_EQ(status.st_mode & 077, 0u) << "c2user.db is the player's alone";

    // The next page starts from what the first one saved and writes over it.
    KPersonalInfo_Base second;
    EXPECT_EQ(second.Refresh(), 1);
    EXPECT_STREQ(second.Record().email, "anna@example.org");
    EXPECT_STREQ(second.Record().city, "Utrecht");
    std::strcpy(second.Record().nick, "Lucky");
    glb->error.Clear();
    EXPECT_EQ(second.Save(), 1);
    c2dbUser user {};
    ASSERT_TRUE(ReadUser(user));
    EXPECT_STREQ(user.nick, "Lucky");
    EXPECT_STREQ(user.email, "anna@example.org");
    EXPECT_TRUE(xCheckPassword(user.password, password.c_str())) << "the account still opens with its password";
    EXPECT_EQ(user.cash, kPreregisterCash);
}

TEST_F(KPersonalInfoTest, WithoutTheLocalUserNothingIsReadOrWrittenAndTheErrorSaysSo)
{
    CDBConn db;
    c2dbUser other {};
    std::strcpy(other.userName, "someone");
    std::strcpy(other.password, "else");
    long ok = 0;
    ASSERT_EQ(db.Init(), 1);
    ASSERT_EQ(db.CreateUser(&other, 0, 0, 0, &ok), 1);
    db.Exit();

    KPersonalInfo_Base page;
    std::strcpy(page.Record().nick, "Kept");
    glb->error.Clear();
    EXPECT_EQ(page.Refresh(), 1);
    EXPECT_STREQ(page.Record().nick, "Kept");
    EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("Refresh() - Failed to get user information"),
        std::string::npos);
    glb->error.Clear();
    EXPECT_EQ(page.Save(), 1);
    EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("Save() - Failed to to update user info!"),
        std::string::npos);
    c2dbUser user {};
    EXPECT_FALSE(ReadUser(user)) << "no local user is made beside an existing database";
}

TEST(AgeOnDateTest, WholeYearsLessOneBeforeTheBirthday)
{
    struct TCase {
        const char* birth;
        int16_t year, month, day;
        long age;
    };
    const TCase cases[] = {
        { "19800615", 2001, 6, 10, 20 }, // the birthday's month, before the day
        { "19800615", 2001, 6, 15, 21 }, // on the birthday
        { "19800320", 2001, 6, 5, 21 },  // after the birthday's month
        { "19801231", 2001, 1, 1, 20 },  // before the birthday's month
        { "19800229", 2001, 2, 28, 20 }, // a leap-day birthday not yet come
        { "19800229", 2001, 3, 1, 21 },
        { "20010610", 2001, 6, 10, 0 },  // born today
        { "20020101", 2001, 6, 10, 0 },  // not born yet
        { "1980ab15", 2001, 6, 10, 0 },  // not a date
        { "00000615", 2001, 6, 10, 0 },  // the year left empty
        { "19800015", 2001, 6, 10, 0 },  // no month chosen
        { "19800600", 2001, 6, 10, 0 },  // no day chosen
        { "19801315", 2001, 6, 10, 0 },  // no such month
        { "19800632", 2001, 6, 10, 0 },  // no such day
        { "00010101", 2001, 6, 10, 2000 }, // the first year is a year
        { "198006", 2001, 6, 10, 0 },    // cut short
        { "", 2001, 6, 10, 0 },
    };
    for (const TCase& c : cases) {
        TDate today {};
        today.year = c.year;
        today.month = c.month;
        today.day = c.day;
        EXPECT_EQ(AgeOnDate(c.birth, today), c.age) << c.birth << " on " << c.year << "-" << c.month << "-" << c.day;
    }
    EXPECT_EQ(AgeOnDate(nullptr, TDate {}), 0);
}

} // namespace
