/*
 * Drives the member form without a player: the tests fill its text buffers and controls, set its
 * state or call its check directly, and compare what it shows, sends and stores. One test runs it
 * against the local user process and reads the account back from the database. Others put a bare
 * communication node at the server end and read the packets or the local file. In each of these
 * tests the server end is set up before the client node. The date functions behind the age and
 * birth date checks are tested on their own first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CInfoNode.h"
#include "CLogin.h"
#include "CMemberInfo.h"
#include "CUPServer.h"
#include "MemberTestSupport.h"
#include "common/options/CCountryList.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CCombobox.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CMultiEdit.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "db/CDBConn.h"
#include "xClientStartup.h"
#include "xClientSystem.h"
#include "xMemberDates.h"

namespace {

// Title and text are kept apart, since the refusals share one title and differ in their text.
struct TShown {
    std::string title;
    std::string text;
};

// Holds what the tests share: the stored account, the server end, and helpers that act as the
// player. Messages reach the shown list only from a form that was passed to Record.
class CMemberInfoTest : public CMemberFormTest {
protected:

    // The built-in account with a profile, as a for-fun install has it.
    long CreateAccount()
    {
        // A connection of its own, closed again before the user process or the form comes to the
        // file.
        CDBConn db;
        EXPECT_EQ(db.Init(), 1);
        c2dbUser user{};
        std::strcpy(user.userName, "quorvel");
        std::strcpy(user.password, "quillpod");
        std::strcpy(user.nick, "Lucky");
        std::strcpy(user.countryCode, "NLD");
        // A leap day, written as year, month and day, so the form must find day 29 in February.
        std::strcpy(user.birthDate, "19800229");
        std::strcpy(user.profileText, "Likes blackjack");
        user.gender = 1;
        user.icon = 2;
        // A stored number, not one worked out from the birth date. The form first shows it as it
        // is, and saving replaces it with the completed years.
        user.age = 46;
        user.optionFlag = 1;
        long ok = 0;
        EXPECT_EQ(db.CreateUser(&user, 0, 0, 0, &ok), 1);
        db.Exit();
        return user.id;
    }

    c2dbUser ReadAccount(long id)
    {
        CDBConn db;
        EXPECT_EQ(db.Init(), 1);
        c2dbUser user{};
        // GetUserInfo takes the address of a pointer. It points at the local record here, so the
        // data lands in what is returned.
        c2dbUser* record = &user;
        EXPECT_EQ(db.GetUserInfo(id, &record, nullptr), 1);
        db.Exit();
        return user;
    }

    // A server end of the information node whose packets the test reads.
    std::unique_ptr<CCommNode> MakeServerEnd()
    {
        auto node = std::make_unique<CCommNode>();
        // The calls are chained, so the first that fails stops the rest. The id and the node name
        // are the ones the client node looks for.
        EXPECT_TRUE(node->SetLog(0) && node->SetId(kForFunInfoNodeId) && node->SetName(kInfoNodeName)
                    && node->SetObjName("TestUserProcess") && node->InitCommNode(2));
        node->GetRecvKCBL()->RestartMode(0);
        return node;
    }

    void Record(CMemberInfo& form)
    {
        // The callback refers to the fixture, so it has to be set before the check whose messages
        // a test wants to count.
        form.SetShow([this](const char* title, const char* text) { shown.push_back({title, text}); });
    }

    static void Put(CMemberInfo& form, long id, const char* text)
    {
        char* buffer = form.GetWindow()->GetTextBuffer(id, 0);
        ASSERT_NE(buffer, nullptr) << id;
        std::snprintf(buffer, static_cast<size_t>(form.GetWindow()->GetTextBufferSize(id)), "%s", text);
    }
    // A control without a text buffer reads as empty, so an expected empty text does not prove
    // that the control is there.
    static std::string Get(CMemberInfo& form, long id)
    {
        const char* text = form.GetWindow()->GetTextBuffer(id, 0);
        return text ? text : "";
    }
    // Position 0 is the entry for nothing chosen. Months and days therefore stand at their own
    // number: 6 is June and 9 the ninth.
    static void Select(CMemberInfo& form, long id, long position)
    {
        form.GetWindow()->GetCtrl(id)->SetSelected(position);
    }
    // Changes the flag of this control alone. Checking "male" does not clear "female", so a test
    // has to set both.
    static void Check(CMemberInfo& form, long id, bool on)
    {
        CControlBase* control = form.GetWindow()->GetCtrl(id);
        if (on)
            control->SetFlag(CNTRL_CHECKED);
        else
            control->RemoveFlag(CNTRL_CHECKED);
    }
    // Returns the form's result if it ends, -1 once it waits for the player, and -2 if neither
    // happens within the given passes. The state is looked at after a pass, so at least one pass
    // is made.
    static long RunUntilWaiting(CMemberInfo& form, long passes = 400)
    {
        for (long i = 0; i < passes; ++i) {
            const long result = form.Pass();
            if (result >= 0)
                return result;
            if (form.GetState() == CMemberInfo::kWait)
                return -1;
        }
        return -2;
    }
    // Does not stop when the form goes back to waiting. A refused form therefore uses up its
    // passes and gives -2, which no result of the form can be mistaken for.
    static long RunToEnd(CMemberInfo& form, long passes = 400)
    {
        for (long i = 0; i < passes; ++i) {
            const long result = form.Pass();
            if (result >= 0)
                return result;
        }
        return -2;
    }

    std::vector<TShown> shown;
};

// A birthday counts from its own day: born on 15 December 2000, a player is 26 - 1 = 25 on 14
// December 2026. Someone born on 29 February is still 25 on 28 February 2026 and turns 26 on 1
// March, while in the leap year 2028 the day itself counts.
TEST_F(CMemberInfoTest, AgeCountsTheBirthdayAsReachedOnItsDay)
{
    // Expected values from Python's datetime: years = t.year - b.year -
    // ((t.month, t.day) < (b.month, b.day)).
    const struct {
        TDate today;
        long year, month, day;
        long age;
    } cases[] = {
        {Day(2026, 12, 14), 2000, 12, 14, 26}, {Day(2026, 12, 14), 2000, 12, 15, 25},
        {Day(2026, 12, 14), 2000, 12, 13, 26}, {Day(2026, 2, 28), 2000, 2, 29, 25},
        {Day(2026, 3, 1), 2000, 2, 29, 26},    {Day(2028, 2, 29), 2000, 2, 29, 28},
        {Day(2026, 1, 1), 2025, 12, 31, 0},    {Day(2026, 1, 1), 1926, 1, 1, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompletedYears(c.today, c.year, c.month, c.day), c.age)
            << c.year << "-" << c.month << "-" << c.day << " on " << c.today.year << "-" << c.today.month << "-"
            << c.today.day;
}

// Covers the century rule, by which 2000 has a 29 February and 1900 has none, and the limits of
// the year: 0 and 10000 are both refused.
TEST_F(CMemberInfoTest, OnlyCalendarDatesPass)
{
    const struct {
        long year, month, day;
        long valid;
    } cases[] = {
        {2000, 2, 29, 1}, {1900, 2, 29, 0}, {2024, 2, 29, 1}, {2023, 2, 29, 0}, {2023, 4, 31, 0}, {2023, 12, 31, 1},
        {2023, 13, 1, 0}, {2023, 0, 1, 0},  {0, 1, 1, 0},     {2023, 1, 0, 0},  {10000, 1, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCalendarDate(c.year, c.month, c.day), c.valid) << c.year << "-" << c.month << "-" << c.day;
    long year = 0, month = 0, day = 0;
    EXPECT_EQ(SplitDateText("19800229", year, month, day), 1);
    // Packs the three parts into one number: 19800000 + 200 + 29.
    EXPECT_EQ(year * 10000 + month * 100 + day, 19800229);
    // A text too short for a date is accepted as no date. The variables still held 1980, 2 and 29,
    // so the sum of 0 proves that all three were reset.
    EXPECT_EQ(SplitDateText("1980", year, month, day), 1);
    EXPECT_EQ(year + month + day, 0);
    EXPECT_EQ(SplitDateText("1980AB01", year, month, day), 0);
}

TEST_F(CMemberInfoTest, ForFunTheProfileIsReadChangedAndStored)
{
    // The account must be on file before the login, and its id is kept to read the record back at
    // the end.
    const long id = CreateAccount();
    CUPServer up;
    ASSERT_EQ(up.Start(111111, kForFunInfoNodeId), 1);
    CInfoNode client;
    ASSERT_EQ(client.Create(kForFunInfoNodeId, 0), 1);
    CLogin login(nullptr);
    ASSERT_EQ(login.Start(nullptr, client.GetNode(), &up, {}, ClientScript()), 1) << glb->error.GetError(nullptr);

    CMemberInfo form;
    Record(form);
    // The last argument is false for an existing member, so the form begins by fetching the
    // profile and not by waiting for entries.
    ASSERT_EQ(form.Open(nullptr, client.GetNode(), &up, {}, "quorvel", "quillpod", false), 1)
        << glb->error.GetError(nullptr);
    EXPECT_EQ(form.GetState(), CMemberInfo::kGetInfo);
    // The entries can be compared only after this: the form reaches the waiting state when the
    // fetched profile has been filled in.
    ASSERT_EQ(RunUntilWaiting(form), -1);
    EXPECT_EQ(Get(form, kMemberNick), "Lucky");
    EXPECT_EQ(Get(form, kMemberAccount), "OFFLINE");
    EXPECT_EQ(Get(form, kMemberBirthYear), "1980");
    EXPECT_EQ(form.GetWindow()->GetCtrl(kMemberBirthMonth)->GetSelected(), 2);
    EXPECT_EQ(form.GetWindow()->GetCtrl(kMemberBirthDay)->GetSelected(), 29);
    EXPECT_EQ(Get(form, kMemberAge), "46");
    EXPECT_TRUE(form.GetWindow()->GetCtrl(kMemberFemale)->GetFlags() & CNTRL_CHECKED);
    // For fun the personal fields and the name change stay locked.
    EXPECT_EQ(form.GetWindow()->GetCtrl(kMemberFirstName)->GetState(), XGUI_DISABLED);
    EXPECT_EQ(form.GetWindow()->GetCtrl(kMemberNamePass)->GetState(), XGUI_DISABLED);

    // The profile box is a multi-line box: the stored profile stands in its
    // lines, and what the player writes there, broken at the box's width
    // and at his own line break, is stored as he wrote it.
    auto* profile = dynamic_cast<CMultiEdit*>(form.GetWindow()->GetCtrl(kMemberProfile));
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->GetWrittenText(), "Likes blackjack");
    char written[] = "Plays every night at the blackjack table, and on Sundays at the roulette wheel\nwith friends";
    ASSERT_EQ(profile->SetTextBuffer(written, 0), 1);
    // The line break alone makes two rows, so a third one proves that the box broke the text
    // itself. Otherwise the check of the stored text would say nothing about such breaks.
    ASSERT_GT(profile->GetNumRows(), 2) << "the text must wrap in the box";
    Put(form, kMemberNick, "Ace");
    form.SetState(CMemberInfo::kCheck);
    // On failure the first refusal is printed, since the -2 of RunToEnd does not say why the form
    // went on waiting.
    ASSERT_EQ(RunToEnd(form), 1) << (shown.empty() ? "" : shown[0].text);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(form.GetNickChanged(), 1);
    // The country was not touched, so its flag stays 0 although the whole profile was sent.
    EXPECT_EQ(form.GetCountryChanged(), 0);
    EXPECT_STREQ(form.GetNick(), "Ace");

    const c2dbUser stored = ReadAccount(id);
    EXPECT_STREQ(stored.nick, "Ace");
    // The break before "with friends" is kept and those made by the box are not.
    EXPECT_STREQ(stored.profileText,
        "Plays every night at the blackjack table, and on Sundays at the roulette wheel\nwith friends");
    EXPECT_STREQ(stored.birthDate, "19800229");
    EXPECT_EQ(stored.gender, 1);
    EXPECT_EQ(stored.icon, 2);
    // Worked out with today's date, because the form itself uses the clock when it is run by Pass.
    EXPECT_EQ(stored.age, CompletedYears(TodayDate(), 1980, 2, 29));
    // The password still opens the account.
    CDBConn db;
    ASSERT_EQ(db.Init(), 1);
    long found = 0, loginId = 0;
    ASSERT_EQ(db.UserLogin("quorvel", "quillpod", 0, 0, 0, &loginId, nullptr, 0, 0, &found), 1);
    EXPECT_EQ(found, 1);
    db.Exit();
    up.Exit();
}

TEST_F(CMemberInfoTest, TheNewMemberAndTheProfileChangeSendTheirValuesInOrder)
{
    std::unique_ptr<CCommNode> server = MakeServerEnd();
    CInfoNode client;
    ASSERT_EQ(client.Create(kForFunInfoNodeId, 0), 1);
    // The customer number is kept outside the form, so it is set here and not left to what ran
    // before.
    SetCustomerNumber(0);
    for (bool newMember : {true, false}) {
        CMemberInfo form;
        Record(form);
        // Set in both rounds, but expected in the new member's packet alone.
        form.SetCampaignCode("SPRING24");
        ASSERT_EQ(form.Open(nullptr, client.GetNode(), nullptr, {}, "quorvel", "quillpod", newMember), 1);
        if (!newMember) {
            ASSERT_EQ(form.Pass(), -1);
            // Takes the request off the node, or it would be counted with the packet checked
            // below. No answer is sent, so the next line moves the form on to waiting by hand.
            ReceiveAll(*server); // the "GetUserInfo"
            form.SetState(CMemberInfo::kWait);
        }
        Put(form, kMemberNick, "Ace");
        Put(form, kMemberBirthYear, "1975");
        Select(form, kMemberBirthMonth, 6);
        Select(form, kMemberBirthDay, 9);
        Check(form, kMemberStoreAge, true);
        Check(form, kMemberOption, false);
        Check(form, kMemberMale, true);
        Check(form, kMemberFemale, false);
        // The day before the birthday: born on 9 June 1975, the player is 51 - 1 = 50 on 8 June
        // 2026, the "50" expected in the packet.
        ASSERT_EQ(form.CheckEntries(Day(2026, 6, 8)), 1);
        ASSERT_EQ(form.SendInformation(), 1);
        const std::vector<TPacket> packets = ReceiveAll(*server);
        ASSERT_EQ(packets.size(), 1u);
        ASSERT_EQ(packets[0].size(), 1u);
        const TItem& item = packets[0][0];
        EXPECT_EQ(item.keyword, "SetUserInfo");
        // These 16 values begin both packets. Fields left empty are sent as empty strings, so
        // every value after them keeps its position.
        std::vector<std::string> expected = {"quorvel", "quillpod", "", "", "", "", "", "", "", "", "", "", "", "",
                                             "Ace", ""};
        // The new member's tail has 12 values and the change has 9, which makes 28 and 25. The
        // three extra ones are an empty value and the campaign code before the birth date, and a
        // "0" after the icon. The icon is asked of the form, since the test does not choose one.
        const std::vector<std::string> tail
            = newMember ? std::vector<std::string>{"", "SPRING24", "19750609", "0", "50", std::to_string(form.GetIcon()),
                                                   "0", "FALSE", "0", "", "", ""}
                        : std::vector<std::string>{"19750609", "0", "50", std::to_string(form.GetIcon()), "FALSE", "0", "",
                                                   "", ""};
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(item.values.size(), newMember ? 28u : 25u);
        EXPECT_EQ(item.values, expected) << (newMember ? "new member" : "profile change");
    }
}

TEST_F(CMemberInfoTest, EntryChecksRefuseWithTheirTexts)
{
    std::unique_ptr<CCommNode> server = MakeServerEnd();
    CInfoNode client;
    ASSERT_EQ(client.Create(kForFunInfoNodeId, 0), 1);
    // Only its address is used: a link that is not null makes the form an online one.
    CCommRemoteClient link;
    struct TEntries {
        const char* name;
        bool online;
        bool numericForbidden;
        std::vector<std::pair<long, const char*>> texts;
        long country;
        bool storeAge;
        long month, day;
        const char* refusal; // null: passes
    };
    // Entries that pass every online check. Each refused online case changes one thing in them, so
    // its text can come from one check only.
    const std::vector<std::pair<long, const char*>> complete = {
        {kMemberNick, "Ace"},          {kMemberFirstName, "Ann"}, {kMemberLastName, "Lee"},
        {kMemberAddress1, "Main St 1"}, {kMemberPostalCode, "1234"}, {kMemberCity, "Delft"},
        {kMemberPhone, "555"},         {kMemberEmail, "ann@example.com"}, {kMemberBirthYear, "1980"}};
    // Returns a copy with the text of one field replaced, by default with nothing; the complete
    // list itself stays as it is.
    auto without = [&](long id, const char* text = "") {
        auto entries = complete;
        for (auto& e : entries)
            if (e.first == id)
                e.second = text;
        return entries;
    };
    // Online the birth date is checked even if the age is not to be stored, as 30 February shows.
    // For fun it matters only with the age: a nick alone passes, but the same nick with the age
    // box checked is refused. Against 8 June 2026, a birth on the 9th is refused and one on the
    // 8th passes. An empty nick gets the same refusal as a number when numbers are forbidden.
    const TEntries cases[] = {
        {"online complete", true, false, complete, 11, true, 5, 5, nullptr},
        {"online short nick", true, false, without(kMemberNick, "A"), 11, true, 5, 5, "Your nick needs at least two characters."},
        {"online no first name", true, false, without(kMemberFirstName), 11, true, 5, 5, "Please enter your first name."},
        {"online no last name", true, false, without(kMemberLastName), 11, true, 5, 5, "Please enter your last name."},
        {"online no address", true, false, without(kMemberAddress1), 11, true, 5, 5, "Please enter your address."},
        {"online no postal code", true, false, without(kMemberPostalCode), 11, true, 5, 5, "Please enter your postal code."},
        {"online no city", true, false, without(kMemberCity), 11, true, 5, 5, "Please enter your city."},
        {"online no country", true, false, complete, 0, true, 5, 5, "Please choose your country."},
        {"online no phone", true, false, without(kMemberPhone), 11, true, 5, 5, "Please enter your phone number."},
        {"online no e-mail", true, false, without(kMemberEmail), 11, true, 5, 5, "Please enter your e-mail address."},
        {"online short year", true, false, without(kMemberBirthYear, "980"), 11, true, 5, 5,
         "Please enter a valid birth date (a year of four digits)."},
        {"online year not digits", true, false, without(kMemberBirthYear, "19x0"), 11, true, 5, 5,
         "Please enter a valid birth date (a year of four digits)."},
        {"online 30 February", true, false, complete, 11, false, 2, 30,
         "Please enter a valid birth date (a year of four digits)."},
        {"online born tomorrow", true, false, without(kMemberBirthYear, "2026"), 11, true, 6, 9,
         "Please enter a valid birth date (a year of four digits)."},
        {"online born today", true, false, without(kMemberBirthYear, "2026"), 11, false, 6, 8, nullptr},
        {"for fun numeric nick allowed", false, false, without(kMemberNick, "12345"), 0, false, 1, 1, nullptr},
        {"for fun numeric nick refused", false, true, without(kMemberNick, "12345"), 0, false, 1, 1,
         "Please choose a nick that is not only a number."},
        {"for fun empty nick refused", false, true, without(kMemberNick), 0, false, 1, 1,
         "Please choose a nick that is not only a number."},
        {"for fun nothing but a nick", false, false, {{kMemberNick, "Ace"}}, 0, false, 1, 1, nullptr},
        {"for fun age of no date", false, false, {{kMemberNick, "Ace"}}, 0, true, 2, 30,
         "Please enter a valid birth date (a year of four digits)."},
    };
    for (const TEntries& c : cases) {
        shown.clear();
        // A new form for each case, so no entry of the case before is left in a field that this
        // one does not fill.
        CMemberInfo form;
        Record(form);
        ASSERT_EQ(form.Open(c.online ? &link : nullptr, client.GetNode(), nullptr, {}, "ann", "pw", true), 1) << c.name;
        form.SetNickMayNotBeNumeric(c.numericForbidden);
        for (const auto& [id, text] : c.texts)
            Put(form, id, text);
        // Chosen by position in the list, where 0 is no country.
        Select(form, kMemberCountry, c.country);
        Select(form, kMemberBirthMonth, c.month);
        Select(form, kMemberBirthDay, c.day);
        Check(form, kMemberStoreAge, c.storeAge);
        const long passed = form.CheckEntries(Day(2026, 6, 8));
        EXPECT_EQ(passed, c.refusal ? 0 : 1) << c.name;
        if (c.refusal) {
            // Checked with ASSERT because the next lines read the first entry, which an empty list
            // does not have.
            ASSERT_EQ(shown.size(), 1u) << c.name;
            EXPECT_EQ(shown[0].title, "Member information") << c.name;
            EXPECT_EQ(shown[0].text, c.refusal) << c.name;
        } else {
            EXPECT_TRUE(shown.empty()) << c.name << ": " << (shown.empty() ? "" : shown[0].text);
        }
    }
}

TEST_F(CMemberInfoTest, OnlineTheLocalFileKeepsItsBalanceAndNoPersonalData)
{
    std::unique_ptr<CCommNode> server = MakeServerEnd();
    CInfoNode client;
    ASSERT_EQ(client.Create(kForFunInfoNodeId, 0), 1);
    CCommRemoteClient link;
    const struct {
        const char* name;
        bool accountBefore;
        double cash;
    } cases[] = {{"a new play-money account gets its first money", false, 5000.0},
                 {"an existing balance stays", true, 123.45}};
    for (const auto& c : cases) {
        // Starts each case without the local file, or the second would find the account of the
        // first. The result is ignored, since there may be no file yet. No connection is open at
        // this point.
        std::remove("c2user.db");
        long before = -1;
        if (c.accountBefore) {
            before = CreateAccount();
            CDBConn db;
            ASSERT_EQ(db.Init(), 1);
            long ok = 0;
            // An amount unlike the 5000 of a new account, so a balance that was reset would show.
            ASSERT_EQ(db.SetUserCash(before, 123.45, &ok), 1);
            db.Exit();
        }
        CMemberInfo form;
        Record(form);
        form.SetCampaignCode("");
        // Opened online as "ann", while the local account is looked up below as "quorvel".
        ASSERT_EQ(form.Open(&link, client.GetNode(), nullptr, {}, "ann", "secret", true), 1) << c.name;
        form.SetFromFile(true);
        const std::pair<long, const char*> entries[]
            = {{kMemberNick, "Ace"},           {kMemberFirstName, "Ann"},   {kMemberLastName, "Lee"},
               {kMemberAddress1, "Main St 1"}, {kMemberPostalCode, "1234"}, {kMemberCity, "Delft"},
               {kMemberPhone, "555"},          {kMemberEmail, "ann@example.com"}, {kMemberBirthYear, "1980"}};
        for (const auto& [id, text] : entries)
            Put(form, id, text);
        Select(form, kMemberCountry, 11);
        Select(form, kMemberBirthMonth, 5);
        Select(form, kMemberBirthDay, 5);
        // Uses the real date, which is harmless here: a birth in May 1980 is in the past on any
        // day the test runs.
        ASSERT_EQ(form.CheckEntries(TodayDate()), 1) << c.name;
        ASSERT_EQ(form.SendInformation(), 1) << c.name;
        // Empties the node for the next case; what was sent is not compared in this test.
        ReceiveAll(*server);

        CDBConn db;
        ASSERT_EQ(db.Init(), 1);
        long id = 0, found = 0;
        // Finds the account under the built-in name: the name used online is not the one in the
        // local file.
        ASSERT_EQ(db.GetUserId("quorvel", &id, &found), 1);
        ASSERT_EQ(found, 1) << c.name;
        double cash = 0.0;
        long ok = 0;
        ASSERT_EQ(db.GetUserCash(id, &cash, &ok), 1);
        db.Exit();
        EXPECT_DOUBLE_EQ(cash, c.cash) << c.name;
        const c2dbUser stored = ReadAccount(id);
        // An account that was there keeps its own nick as well as its balance; a new one takes the
        // nick from the form.
        EXPECT_STREQ(stored.nick, c.accountBefore ? "Lucky" : "Ace") << c.name;
        // First name, e-mail and city were all filled in above, so empty fields prove that they
        // were held back from the local file.
        EXPECT_STREQ(stored.firstName, "") << c.name;
        EXPECT_STREQ(stored.email, "") << c.name;
        EXPECT_STREQ(stored.city, "") << c.name;
    }
}

} // namespace
