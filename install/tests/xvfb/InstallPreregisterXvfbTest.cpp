// The pre-registration pages of install in a real window: the player types
// into the address page (the first name before any click, as the page gives
// it the focus), picks a country, goes on to the profile page, types a nick
// and a free text of two lines, picks a birth month and day without a year,
// a gender and ticks the age box (no age comes of a date without a year),
// goes back and forth, types the year and leaves from the profile page.
// After each step the local play-money account in c2user.db holds what was
// typed and chosen, and it opens with the install's own password; the game
// list's hint never shows under these pages. The screens must equal the
// golden pictures (tests/xvfb/data/gui/), which were looked at before they
// were committed.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <sstream>

#include "InstallXvfbFixture.h"
#include "common/core/xLocalAccount.h"
#include "corekit/win/xSystemStore.h"
#include "db/CDBConn.h"
#include "db/c2dbRecords.h"

namespace {

using namespace install_xvfb;

// Places in the installer's window (the page stands at 8, 42 in it).
constexpr long kBackX = 49, kNextX = 131, kQuitX = 301, kButtonsY = 433;
constexpr long kQuestionYesX = 120, kQuestionYesY = 284;
constexpr long kNoticeOkX = 175, kNoticeOkY = 284;
// The address page: the country box's drop button and the row of the third
// country in the list it opens.
constexpr long kCountryDropX = 329, kCountryDropY = 218, kCountryRowX = 200, kThirdCountryY = 273;
// The profile page: the month and day boxes' drop buttons and rows of their
// lists, the second gender, the age box.
constexpr long kBirthY = 104;
constexpr long kMonthDropX = 265, kMonthRowX = 202, kJuneY = 213;
constexpr long kDayDropX = 329, kDayRowX = 298, kFifthDayY = 195;
constexpr long kFemaleX = 226, kFemaleY = 129, kShowAgeX = 116, kShowAgeY = 153;
// Edits the player clicks into: the address page's last name and city, the
// profile page's year and free text.
constexpr long kLastNameX = 200, kLastNameY = 126, kCityX = 230, kCityY = 241;
constexpr long kYearX = 130, kFreeTextX = 100, kFreeTextY = 197;
// The edit with the focus when a page comes (its caret blinks): the first
// name or the nick, at the same place on both pages.
constexpr long kFirstEditX = 108, kFirstEditY = 70, kFirstEditW = 228, kFirstEditH = 20;
// The main window's hint line under the page.
constexpr long kHintX = 12, kHintY = 312, kHintW = 326, kHintH = 36;
// What tells the pages apart: the address page's second address line and
// the profile page's free text, both in the colour of an empty edit.
constexpr long kAddressMarkX = 158, kAddressMarkY = 172;
constexpr long kProfileMarkX = 60, kProfileMarkY = 240;
constexpr int kEditR = 12, kEditG = 44, kEditB = 28;

class InstallPreregisterXvfbTest : public InstallXvfbTest {
protected:
    void SetUp() override
    {
        InstallXvfbTest::SetUp();
        if (IsSkipped())
            return;
        // No servers: the installer works from the folder's own lists, and
        // the wizard is the two pre-registration pages alone.
        ASSERT_NO_FATAL_FAILURE(WriteLists());
        // A first install: the casino's own module is here, no game yet (a
        // game installed here counts, whether the site offers it or not).
        std::string status;
        std::istringstream lines(ReadFile(m_folder + "/modstatus.lst"));
        for (std::string line; std::getline(lines, line);) {
            const bool game = line.rfind("modstatus = ", 0) == 0 && line.rfind("modstatus = Casino,", 0) != 0;
            status += (game ? line.substr(0, line.rfind(',')) + ", 0" : line) + "\n";
        }
        std::ofstream(m_folder + "/modstatus.lst") << status;
        std::ofstream(m_folder + "/Install_debugoptions.cfg") << "trustfile=trust/ca.pem\nvalidate=off\n";
        ASSERT_NO_FATAL_FAILURE(SwitchOn({ "DISABLE_INSTALLGAMEDIALOG" }));
    }

    // The page once its mark shows, the pointer away from the buttons.
    void Page(long x, long y, std::vector<uint8_t>& window)
    {
        ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left + 5), std::to_string(m_top + 5) }), 0);
        ASSERT_NO_FATAL_FAILURE(StandsShowing({ x, y, kEditR, kEditG, kEditB, 8 }, window));
    }

    void Type(const std::string& text)
    {
        ASSERT_EQ(Tool({ "type", "--delay", "60", text }), 0);
    }
    void Key(const std::string& name)
    {
        ASSERT_EQ(Tool({ "key", name }), 0);
    }

    // Whether the hint line under the page is empty: one colour all over.
    static bool HintEmpty(const std::vector<uint8_t>& window)
    {
        const auto at = [&](long x, long y) { return &window[static_cast<size_t>((y * kWidth + x) * 3)]; };
        const uint8_t* first = at(kHintX, kHintY);
        for (long y = kHintY; y < kHintY + kHintH; ++y)
            for (long x = kHintX; x < kHintX + kHintW; ++x)
                if (!std::equal(first, first + 3, at(x, y)))
                    return false;
        return true;
    }

    // The local account as c2user.db holds it; false when it is not there.
    bool Account(c2dbUser& user)
    {
        const std::string here = fs::current_path().string();
        fs::current_path(m_folder);
        CDBConn db;
        long id = 0, found = 0;
        c2dbUser* into = &user;
        const bool read = fs::exists("c2user.db") && db.Init() && db.GetUserId(kLocalAccountName, &id, &found) && found
            && db.GetUserInfo(id, &into, nullptr);
        db.Exit();
        fs::current_path(here);
        return read;
    }

    // Whether the account opens with the password the install keeps for
    // the casino, and its play money.
    bool Opens(double& cash)
    {
        char password[kMaxLocalAccountPassword + 1] = {};
        if (!xStoreReadString(
                EStoreRoot::CurrentUser, kLocalAccountStoreKey, kLocalAccountStoreValue, password, sizeof(password)))
            return false;
        const std::string here = fs::current_path().string();
        fs::current_path(m_folder);
        CDBConn db;
        long id = 0, found = 0, ok = 0;
        const bool opens = db.Init() && db.UserLogin(kLocalAccountName, password, 0, 0, 0, &id, nullptr, 0, 0, &found)
            && found && db.GetUserCash(id, &cash, &ok) && ok;
        db.Exit();
        fs::current_path(here);
        return opens;
    }
};

TEST_F(InstallPreregisterXvfbTest, TheTwoPagesKeepWhatThePlayerTypedAndChoseInTheLocalAccount)
{
    StartInstaller();
    std::vector<uint8_t> window;
    // The folder's module status names no game as installed: the welcome
    // notice comes first.
    std::string reason;
    ASSERT_TRUE(WaitForWindow(kNoticeOkX - 30, kNoticeOkY, 34, 96, 62, window, reason, 8)) << reason;
    ClickAt(kNoticeOkX, kNoticeOkY);
    ASSERT_NO_FATAL_FAILURE(Page(kAddressMarkX, kAddressMarkY, window));
    EXPECT_TRUE(HintEmpty(window)) << "the game list's hint under the address page";
    c2dbUser user {};
    EXPECT_FALSE(Account(user)) << "nothing is stored before the player leaves a page";

    // The first name takes the keys at once; the others after a click. A
    // country from the list; leaving the page makes the account with the
    // play money.
    ASSERT_NO_FATAL_FAILURE(Type("Anna"));
    ClickAt(kLastNameX, kLastNameY);
    ASSERT_NO_FATAL_FAILURE(Type("van Dijk"));
    ClickAt(kCityX, kCityY);
    ASSERT_NO_FATAL_FAILURE(Type("Ghent"));
    ClickAt(kCountryDropX, kCountryDropY);
    ClickAt(kCountryRowX, kThirdCountryY);
    ClickAt(kNextX, kButtonsY);
    ASSERT_NO_FATAL_FAILURE(Page(kProfileMarkX, kProfileMarkY, window));
    EXPECT_TRUE(HintEmpty(window)) << "the game list's hint under the profile page";
    ASSERT_TRUE(Account(user));
    EXPECT_STREQ(user.firstName, "Anna");
    EXPECT_STREQ(user.lastName, "van Dijk");
    EXPECT_STREQ(user.city, "Ghent");
    EXPECT_STREQ(user.middleName, "");
    EXPECT_STREQ(user.countryCode, "BEL");
    double cash = 0;
    EXPECT_TRUE(Opens(cash)) << "the casino's login finds the account";
    EXPECT_EQ(cash, 5000.0);

    // The nick at once; a free text of two lines; a birthday without a
    // year and the age box ticked: no age is stored.
    ASSERT_NO_FATAL_FAILURE(Type("Lucky"));
    ClickAt(kMonthDropX, kBirthY);
    ClickAt(kMonthRowX, kJuneY);
    ClickAt(kDayDropX, kBirthY);
    ClickAt(kDayRowX, kFifthDayY);
    ClickAt(kFemaleX, kFemaleY);
    ClickAt(kShowAgeX, kShowAgeY);
    ClickAt(kFreeTextX, kFreeTextY);
    ASSERT_NO_FATAL_FAILURE(Type("Blackjack on Sundays."));
    ASSERT_NO_FATAL_FAILURE(Key("Return"));
    ASSERT_NO_FATAL_FAILURE(Type("See you."));
    ClickAt(kBackX, kButtonsY);
    ASSERT_NO_FATAL_FAILURE(Page(kAddressMarkX, kAddressMarkY, window));
    ASSERT_TRUE(Account(user));
    EXPECT_STREQ(user.nick, "Lucky");
    EXPECT_STREQ(user.profileText, "Blackjack on Sundays.\nSee you.");
    EXPECT_STREQ(user.birthDate, "00000605");
    EXPECT_EQ(user.age, 0);
    EXPECT_EQ(user.gender, 1);
    EXPECT_STREQ(user.userName, "quorvel");
    EXPECT_STREQ(user.countryCode, "BEL") << "the profile page keeps the address";
    EXPECT_STREQ(user.firstName, "Anna");

    // The address page shows the account again (the first name, which has
    // the blinking caret, left out).
    PaintOver(window, kWidth, kFirstEditX, kFirstEditY, kFirstEditW, kFirstEditH);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "install_prereg_address"), "");

    // Forth again: the profile as stored, the year empty, the age box no
    // longer ticked (the nick's caret left out).
    ClickAt(kNextX, kButtonsY);
    ASSERT_NO_FATAL_FAILURE(Page(kProfileMarkX, kProfileMarkY, window));
    PaintOver(window, kWidth, kFirstEditX, kFirstEditY, kFirstEditW, kFirstEditH);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "install_prereg_profile"), "");

    // The year and the age box again, the other gender; leaving the
    // installer keeps the page as it stands.
    ClickAt(kYearX, kBirthY);
    ASSERT_NO_FATAL_FAILURE(Type("1980"));
    ClickAt(kShowAgeX, kShowAgeY);
    ClickAt(kFemaleX - 110, kFemaleY);
    ClickAt(kQuitX, kButtonsY);
    ASSERT_TRUE(WaitForWindow(kQuestionYesX - 30, kQuestionYesY, 34, 96, 62, window, reason, 8)) << reason;
    ClickAt(kQuestionYesX, kQuestionYesY);
    EXPECT_EQ(WaitForExit(m_pid, 30000), 0);

    const std::time_t now = std::time(nullptr);
    std::tm today {};
    localtime_r(&now, &today);
    const bool birthdayCame = today.tm_mon + 1 > 6 || (today.tm_mon + 1 == 6 && today.tm_mday >= 5);
    ASSERT_TRUE(Account(user));
    EXPECT_EQ(user.gender, 0);
    EXPECT_STREQ(user.birthDate, "19800605");
    EXPECT_EQ(user.age, today.tm_year + 1900 - 1980 - (birthdayCame ? 0 : 1));
    EXPECT_STREQ(user.profileText, "Blackjack on Sundays.\nSee you.") << "the free text shown is stored unchanged";
    EXPECT_STREQ(user.countryCode, "BEL");
    EXPECT_TRUE(Opens(cash));
    EXPECT_EQ(cash, 5000.0) << "the pages never touch the play money";
    struct stat status { };
    ASSERT_EQ(stat((m_folder + "/c2user.db").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 077, 0u) << "c2user.db is the player's alone";
}

} // namespace
