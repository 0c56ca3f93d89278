// The two pre-registration pages over an off-screen screen with the staged
// installer script: what the controls hold goes into the local account and
// comes back into the controls of a fresh page, with the empty year, the
// country not chosen, the age box and the gender.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "InstallerGlobals.h"
#include "KPersonalInfo_1.h"
#include "KPersonalInfo_Confidential.h"
#include "common/options/CCountryList.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/gui/CCombobox.h"
#include "corekit/gui/CMultiEdit.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/StagedScreenTest.h"
#include "db/CDBConn.h"
#include "db/c2dbRecords.h"

namespace {

class KPersonalInfoPagesTest : public CStagedScreenTest {
protected:
    void SetUp() override
    {
        CStagedScreenTest::SetUp();
        m_defaults = std::make_unique<CResData>();
        ASSERT_EQ(m_defaults->Load("xrs/defaults.xrs"), 1) << glb->error.GetError(nullptr);
        m_script = std::make_unique<CResData>();
        ASSERT_EQ(m_script->Load(kInstallScriptFile), 1) << glb->error.GetError(nullptr);
        // The global only borrows the script; m_script stays the owner and has to outlive the
        // pages that use it.
        g_installScript = m_script.get();
    }
    // Undoes SetUp from the inside out: the global is cleared and the controls are removed before
    // the scripts are freed, and the base class goes last. gtest calls TearDown even after a
    // failed ASSERT in SetUp, hence the check of glb and winCtrl.
    void TearDown() override
    {
        g_installScript = nullptr;
        CCountryList::DumpList();
        if (glb && glb->winCtrl)
            glb->winCtrl->RemoveAll();
        m_script.reset();
        m_defaults.reset();
        CStagedScreenTest::TearDown();
    }

    // A null buffer becomes an empty string, so the result can be compared as a std::string.
    static std::string Text(KWizardPage& page, long id)
    {
        const char* text = page.GetTextBuffer(id, 0);
        return text ? text : "";
    }
    // A missing control counts as not checked.
    static bool Checked(KWizardPage& page, long id)
    {
        CControlBase* control = page.GetCtrl(id);
        return control && control->GetState() == kGuiChecked;
    }
    static void Check(KWizardPage& page, long id, bool on)
    {
        CControlBase* control = page.GetCtrl(id);
        ASSERT_NE(control, nullptr) << id;
        control->SetState(on ? kGuiChecked : kGuiUnchecked);
        control->Invalidate();
    }
    // The -99 for a missing control equals none of the selections the tests expect, so its absence
    // shows up as a mismatch.
    static long Selected(KWizardPage& page, long id)
    {
        CControlBase* control = page.GetCtrl(id);
        return control ? control->GetSelected() : -99;
    }
    static void Select(KWizardPage& page, long id, long value)
    {
        CControlBase* control = page.GetCtrl(id);
        ASSERT_NE(control, nullptr) << id;
        control->SetSelected(value);
    }
    // Reads through a connection of its own, so the tests see what was stored and not a page's
    // copy. GetUserId reports success and found separately, and both are needed before id may be
    // used. The record starts zeroed, and Exit runs whether or not the read worked.
    static c2dbUser Account()
    {
        c2dbUser user {};
        CDBConn db;
        long id = 0, found = 0;
        c2dbUser* into = &user;
        EXPECT_TRUE(db.Init() && db.GetUserId("quorvel", &id, &found) && found && db.GetUserInfo(id, &into, nullptr));
        db.Exit();
        return user;
    }

    std::unique_ptr<CResData> m_defaults;
    std::unique_ptr<CResData> m_script;
};

// The edits of the address page and what is typed into each.
struct TTyped {
    long id;
    const char* text;
};
// The order has to match the stored array in the test below, which is compared index by index. The
// ids skip 280, so an index cannot be computed from an id.
constexpr TTyped kAddress[] = {
    { 271, "Anna" },
    { 272, "Maria" },
    { 273, "van Dijk" },
    { 274, "Canal Street 4" },
    { 275, "Second floor" },
    { 276, "Door B" },
    { 277, "9000" },
    { 278, "Ghent" },
    { 279, "OV" },
    { 281, "555 0101" },
    { 282, "anna@example.org" },
};

TEST_F(KPersonalInfoPagesTest, TheAddressPageStoresItsEditsAndTheCountrysCodeAndShowsThemAgain)
{
    KPersonalInfo_Confidential page;
    ASSERT_EQ(page.CreateGUI(), 1) << glb->error.GetError(nullptr);
    auto* countries = dynamic_cast<CCombobox*>(page.GetCtrl(kConfidentialCountry));
    ASSERT_NE(countries, nullptr);
    // The test picks selection 3 further down, so the list has to be long enough for it.
    ASSERT_GT(CCountryList::NumberOfCountries(), 3);
    EXPECT_EQ(countries->GetNumEntries(), CCountryList::NumberOfCountries());
    EXPECT_EQ(page.Refresh(), 1);
    EXPECT_EQ(countries->GetSelected(), 0) << "no country before the player picks one";
    EXPECT_EQ(page.GetFocus(), page.GetCtrl(kConfidentialFirstEdit));

    for (const TTyped& typed : kAddress)
        ASSERT_EQ(page.PutText(typed.id, typed.text), 1) << typed.id;
    // Selections count from 1, with 0 for no country, while CCountryList counts from 0. Selection
    // 3 is therefore the country at index 2, whose name and code are fetched next.
    countries->SetSelected(3);
    char name[CCountryList::kNameSize] = {}, code[CCountryList::kCodeSize] = {};
    ASSERT_EQ(CCountryList::GetCountryName(2, name), CCountryList::kFound);
    ASSERT_EQ(CCountryList::GetISOCode(2, code), CCountryList::kFound);
    EXPECT_EQ(page.Save(), 1);

    const c2dbUser user = Account();
    // Same order as kAddress; a new edit has to be added at the same place in both.
    const char* stored[] = { user.firstName, user.middleName, user.lastName, user.address1, user.address2,
        user.address3, user.postalCode, user.city, user.state, user.phone, user.email };
    for (size_t i = 0; i < std::size(kAddress); ++i)
        EXPECT_STREQ(stored[i], kAddress[i].text) << kAddress[i].id;
    EXPECT_STREQ(user.countryCode, code);
    // Saving the address must leave the account with its play money.
    EXPECT_EQ(user.cash, 5000.0);

    // A fresh page shows the account, the country by its name.
    KPersonalInfo_Confidential again;
    ASSERT_EQ(again.CreateGUI(), 1);
    EXPECT_EQ(again.Refresh(), 1);
    for (const TTyped& typed : kAddress)
        EXPECT_EQ(Text(again, typed.id), typed.text) << typed.id;
    auto* shown = dynamic_cast<CCombobox*>(again.GetCtrl(kConfidentialCountry));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetSelected(), 3);
    ASSERT_NE(shown->GetSelectedControl(), nullptr);
    EXPECT_STREQ(shown->GetSelectedControl()->GetText(), name);

    // Taking the country back leaves no code behind.
    shown->SetSelected(0);
    EXPECT_EQ(again.Save(), 1);
    EXPECT_STREQ(Account().countryCode, "");
    // Shows that the second save cleared the country alone and kept the other fields.
    EXPECT_STREQ(Account().city, "Ghent");
}

TEST_F(KPersonalInfoPagesTest, TheProfilePageStoresTheBirthDateGenderAgeAndText)
{
    // A birth date of 1 January 1900 has had its birthday on any day of the current year, so the
    // age is this year less 1900. That is what tm_year holds, and the test does not depend on the
    // day it runs.
    const std::time_t now = std::time(nullptr);
    std::tm today {};
    localtime_r(&now, &today);
    struct TCase {
        const char* name;
        const char* year;
        long month, day;
        bool showAge;
        long gender;
        const char* birthDate;
        long age; // -1: this year less 1900
        const char* yearShown;
        // The box a fresh page shows follows from the stored age, not from what was ticked: for
        // the year 2999 the box was ticked, but the age is 0 and the box comes back empty.
        bool ageShown;
    };
    // The year is read up to the first character that is no digit: "19x8" gives 19, is stored as
    // 00190202 and shown again as "19". An empty year is stored as 0000 and shown as empty, while
    // month and day survive.
    const TCase cases[] = {
        { "a real date, age shown", "1900", 1, 1, true, kProfileFemale, "19000101", -1, "1900", true },
        { "a real date, age kept back", "1975", 12, 31, false, kProfileMale, "19751231", 0, "1975", false },
        { "a date to come: no age", "2999", 6, 5, true, kProfileFemale, "29990605", 0, "2999", false },
        { "the year left empty: no age", "", 3, 7, true, kProfileMale, "00000307", 0, "", false },
        { "digits up to the first other sign", "19x8", 2, 2, false, kProfileMale, "00190202", 0, "19", false },
    };
    // The cases share one account. From the second round on, Refresh fills the page with the
    // previous case's values, so each round has to set every control it checks.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        KPersonalInfo_1 page;
        ASSERT_EQ(page.CreateGUI(), 1) << glb->error.GetError(nullptr);
        EXPECT_EQ(page.Refresh(), 1);
        EXPECT_EQ(page.GetFocus(), page.GetCtrl(kProfileNick));
        page.PutText(kProfileNick, "Lucky");
        page.PutText(kProfileBirthYear, c.year);
        Select(page, kProfileBirthMonth, c.month);
        Select(page, kProfileBirthDay, c.day);
        Select(page, kProfileGender, c.gender);
        Check(page, kProfileShowAge, c.showAge);
        auto* text = dynamic_cast<CMultiEdit*>(page.GetCtrl(kProfileText));
        ASSERT_NE(text, nullptr);
        // An array and not a literal, because SetTextBuffer takes a pointer to writable text.
        char typed[] = "Blackjack on Sundays.";
        text->SetTextBuffer(typed, 0);
        EXPECT_EQ(page.Save(), 1);

        const c2dbUser user = Account();
        EXPECT_STREQ(user.nick, "Lucky");
        EXPECT_STREQ(user.birthDate, c.birthDate);
        EXPECT_EQ(user.age, c.age < 0 ? today.tm_year : c.age);
        // The control's gender values are not the stored ones: the account holds 0 for male and 1
        // for female.
        EXPECT_EQ(user.gender, c.gender == kProfileMale ? 0 : 1);
        EXPECT_STREQ(user.profileText, "Blackjack on Sundays.");
        EXPECT_EQ(user.cash, 5000.0);

        KPersonalInfo_1 again;
        ASSERT_EQ(again.CreateGUI(), 1);
        EXPECT_EQ(again.Refresh(), 1);
        EXPECT_EQ(Text(again, kProfileNick), "Lucky");
        EXPECT_EQ(Text(again, kProfileBirthYear), c.yearShown);
        EXPECT_EQ(Selected(again, kProfileBirthMonth), c.month);
        EXPECT_EQ(Selected(again, kProfileBirthDay), c.day);
        EXPECT_EQ(Selected(again, kProfileGender), c.gender);
        EXPECT_EQ(Checked(again, kProfileShowAge), c.ageShown);
        auto* shown = dynamic_cast<CMultiEdit*>(again.GetCtrl(kProfileText));
        ASSERT_NE(shown, nullptr);
        char* lines = nullptr;
        ASSERT_EQ(shown->GetTextBuffer(lines), 1);
        // The control ends the text with a line break that was not typed; the stored text checked
        // above has none.
        EXPECT_STREQ(lines, "Blackjack on Sundays.\n");
        // GetTextBuffer hands over a buffer that the caller has to release with xFreeMem.
        xFreeMem(lines, __FILE__, __LINE__);
    }
}

TEST_F(KPersonalInfoPagesTest, TheFreeTextKeepsOnlyThePlayersLineBreaks)
{
    // Longer than a line of the control: it shows on more lines than the
    // text has, and comes back as written, also after a second round.
    const std::string written = "I play blackjack on Sundays and caribbean stud whenever a table has a free seat for "
                                "me.\nSee you at the tables!";
    KPersonalInfo_1 page;
    ASSERT_EQ(page.CreateGUI(), 1) << glb->error.GetError(nullptr);
    EXPECT_EQ(page.Refresh(), 1);
    auto* text = dynamic_cast<CMultiEdit*>(page.GetCtrl(kProfileText));
    ASSERT_NE(text, nullptr);
    std::string typed = written;
    ASSERT_EQ(text->SetTextBuffer(typed.data(), 0), 1);
    // The text has two lines, so more than two rows prove that the control wrapped one. Without
    // wrapping, the comparison below would not show that the control's own breaks are left out.
    EXPECT_GT(text->GetNumRows(), 2) << "the first line of the text is wider than the control";
    EXPECT_EQ(page.Save(), 1);
    EXPECT_EQ(std::string(Account().profileText), written);

    KPersonalInfo_1 again;
    ASSERT_EQ(again.CreateGUI(), 1);
    EXPECT_EQ(again.Refresh(), 1);
    auto* shown = dynamic_cast<CMultiEdit*>(again.GetCtrl(kProfileText));
    ASSERT_NE(shown, nullptr);
    // If wrapped rows had been stored as line breaks, the text would have changed by this second
    // round. Equal row counts and the same text after another Save rule that out.
    EXPECT_EQ(shown->GetNumRows(), text->GetNumRows());
    EXPECT_EQ(again.Save(), 1);
    EXPECT_EQ(std::string(Account().profileText), written);
}

// Each part that does not fit becomes zeros by itself and leaves the others alone: month 13 turns
// 1980-13-15 into 19800015. The year has four digits, so 10000 and -1 both become 0000, and 7 is
// padded to 0007.
TEST(FormatBirthDateTest, EightDigitsWhateverWasChosen)
{
    struct TCase {
        long year, month, day;
        const char* date;
    };
    const TCase cases[] = {
        { 1980, 6, 15, "19800615" },
        { 0, 0, 0, "00000000" },
        { 7, 1, 2, "00070102" },
        { 10000, 6, 15, "00000615" },
        { -1, 6, 15, "00000615" },
        { 1980, 13, 15, "19800015" },
        { 1980, 6, 32, "19800600" },
    };
    for (const TCase& c : cases) {
        char date[11] = {};
        FormatBirthDate(date, sizeof(date), c.year, c.month, c.day);
        EXPECT_STREQ(date, c.date) << c.year << "-" << c.month << "-" << c.day;
    }
}

} // namespace
