// The smaller member forms: the identity record, the name and password
// change and the new member over the local user process, and the
// infodesk's pages and player details.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CChangeNamePass.h"
#include "CClientSteps.h"
#include "CInfoNode.h"
#include "CInfodesk.h"
#include "CLogin.h"
#include "CMainClient.h"
#include "CMemberInfo.h"
#include "CNewMember.h"
#include "CUPServer.h"
#include "MemberTestSupport.h"
#include "TIdVer.h"
#include "common/options/CCountryList.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "db/CDBConn.h"
#include "xClientSystem.h"
#include "xMemberDates.h"

namespace {

// Builds the record through its own setters, so whatever they cut or refuse applies to the cases
// too. Kind 0 stands for no kind chosen and an empty string for no date.
TIdVer Record(long kind, const char* first, const char* date)
{
    TIdVer record;
    record.SetKind(kind);
    record.SetFirstName(first);
    record.SetDate(date);
    return record;
}

// Types into a control by writing its text buffer directly. The copy is bounded by the control's
// own buffer size, so a longer text is cut and still ends in a zero. A failing ASSERT_NE leaves
// only this helper; the calling test goes on.
void Put(CDialog* window, long id, const char* text)
{
    char* buffer = window->GetTextBuffer(id, 0);
    ASSERT_NE(buffer, nullptr) << id;
    std::snprintf(buffer, static_cast<size_t>(window->GetTextBufferSize(id)), "%s", text);
}

class CMemberFormsTest : public CMemberFormTest {
protected:
    // Stores the account over a connection of its own and closes it before returning. The id is
    // read from the record after CreateUser has had it by pointer. The names are copied without a
    // length check, so they must fit the record's fields.
    static long CreateAccount(const char* name, const char* password)
    {
        CDBConn db;
        EXPECT_EQ(db.Init(), 1);
        c2dbUser user{};
        std::strcpy(user.userName, name);
        std::strcpy(user.password, password);
        std::strcpy(user.nick, "Lucky");
        long ok = 0;
        EXPECT_EQ(db.CreateUser(&user, 0, 0, 0, &ok), 1);
        db.Exit();
        return user.id;
    }
    // Returns what UserLogin reports in found. It starts at 0 and the call's return value is not
    // looked at, so a login that leaves it alone counts as an account that does not open.
    static long Opens(const char* name, const char* password)
    {
        CDBConn db;
        EXPECT_EQ(db.Init(), 1);
        long id = 0, found = 0;
        db.UserLogin(name, password, 0, 0, 0, &id, nullptr, 0, 0, &found);
        db.Exit();
        return found;
    }
    // Takes the form's setter instead of the form, so the type of the form does not matter here.
    // The callback holds a pointer to the fixture and must not be called after the test has ended.
    void Recorder(std::function<void(CChangeNamePass::TShow)> set)
    {
        set([this](const char* title, const char* text) { shown.push_back(std::string(title) + ": " + text); });
    }

    // One entry for each message, joined as "title: text" so that one comparison covers both.
    // GoogleTest builds a new fixture for each test, so it starts empty; a test that runs several
    // cases has to clear it between them.
    std::vector<std::string> shown;
};

TEST_F(CMemberFormsTest, AnIdentityIsCompleteWithAKindANameAndNoPastDate)
{
    // A fixed day keeps the results independent of the clock. The date is the last valid day:
    // 20261214 still passes on 14 December and 20261213 does not. An empty or all-zero date counts
    // as no date, but 20270100 is a date with a bad day and fails.
    const TDate today = Day(2026, 12, 14);
    const struct {
        const char* name;
        TIdVer record;
        long complete;
    } cases[] = {
        {"valid until today", Record(1, "Ann", "20261214"), 1},
        {"valid until yesterday", Record(1, "Ann", "20261213"), 0},
        {"valid until next year", Record(2, "Ann", "20270101"), 1},
        {"no date at all", Record(1, "Ann", ""), 1},
        {"an all-zero date", Record(1, "Ann", "00000000"), 1},
        {"a date without a day", Record(1, "Ann", "20270100"), 0},
        {"no kind chosen", Record(0, "Ann", "20270101"), 0},
        {"no first name", Record(1, "", "20270101"), 0},
        {"31 February", Record(1, "Ann", "20270231"), 0},
        {"letters in the date", Record(1, "Ann", "2027AB01"), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.record.IsCompleteOn(today), c.complete) << c.name;
    // Names are cut to 30 characters and a null leaves the field.
    TIdVer record;
    // The input has 36 characters; the 26 letters and the digits 0 to 3 make up the 30 that stay.
    record.SetFirstName("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    record.SetFirstName(nullptr);
    EXPECT_STREQ(record.GetFirstName(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    // Ten digits go in and the first eight, the year, month and day, are kept.
    record.SetDate("2027010199");
    EXPECT_STREQ(record.GetDate(), "20270101");
}

TEST_F(CMemberFormsTest, ACompleteIdentityShowsNoWindow)
{
    // Without a date the record is complete on whatever day the test runs, which matters because
    // RunIdVer is given no day.
    TIdVer complete = Record(1, "Ann", "");
    EXPECT_EQ(RunIdVer(ClientScript(), complete), kIdVerComplete);
    CResData empty;
    // The script parses but its block is empty, so there is no window to show. The incomplete
    // record then gives "not needed" instead of waiting for a player.
    ASSERT_EQ(empty.Import(const_cast<char*>("; script\n{ = Data\n}\n")), 1);
    TIdVer incomplete;
    EXPECT_EQ(RunIdVer(&empty, incomplete), kIdVerNotNeeded) << "a script without the window";
}

TEST_F(CMemberFormsTest, TheNameAndPasswordChangeComparesExactly)
{
    // The account has to be stored before the login starts, since the login and the name and
    // password changes below work on it.
    const long id = CreateAccount("quorvel", "quillpod");
    (void)id;
    CUPServer up;
    // The user process and the client node use the same node id; that is how the two ends meet.
    ASSERT_EQ(up.Start(111111, kForFunInfoNodeId), 1);
    CInfoNode client;
    ASSERT_EQ(client.Create(kForFunInfoNodeId, 0), 1);
    CLogin login(nullptr);
    ASSERT_EQ(login.Start(nullptr, client.GetNode(), &up, {}, ClientScript()), 1) << glb->error.GetError(nullptr);

    // Each case has one thing wrong, so the text shows which check refused it. The account is
    // "quorvel" with "quillpod": "QUILLPOD" and "Quorvel" are both refused, and "Secret" does not
    // confirm "secret", so none of the three comparisons ignores case.
    const struct {
        const char* name;
        const char* current;
        const char* password;
        const char* newName;
        const char* newPassword;
        const char* confirmation;
        const char* refusal;
    } cases[] = {
        {"no current password", "quorvel", "", "", "", "", "User name and password: Please enter your current user name and password."},
        {"a new password without its confirmation", "quorvel", "quillpod", "", "secret", "",
         "User name and password: Please enter the new password a second time."},
        {"the password in another case", "quorvel", "QUILLPOD", "", "", "", "New member: The current user name or password is not right."},
        {"another user name", "Quorvel", "quillpod", "", "", "", "New member: The current user name or password is not right."},
        {"confirmation differs in case", "quorvel", "quillpod", "", "secret", "Secret",
         "New member: The two passwords are not the same."},
    };
    for (const auto& c : cases) {
        // Emptied for each case, or the count of one message below would include the refusals
        // before it.
        shown.clear();
        CChangeNamePass change;
        Recorder([&change](CChangeNamePass::TShow show) { change.SetShow(std::move(show)); });
        ASSERT_EQ(change.Open(nullptr, client.GetNode(), &up, {}, "quorvel", "quillpod"), 1) << c.name;
        Put(change.GetWindow(), kNamePassCurrentName, c.current);
        Put(change.GetWindow(), kNamePassCurrentPassword, c.password);
        Put(change.GetWindow(), kNamePassNewName, c.newName);
        Put(change.GetWindow(), kNamePassNewPassword, c.newPassword);
        Put(change.GetWindow(), kNamePassConfirm, c.confirmation);
        // Setting the state takes the place of a click on the button. A single Pass is enough for
        // a refusal: -1 says that the window stays open, and kWait that it takes entries again.
        change.SetState(CChangeNamePass::kCheck);
        EXPECT_EQ(change.Pass(), -1) << c.name;
        EXPECT_EQ(change.GetState(), CChangeNamePass::kWait) << c.name;
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_EQ(shown[0], c.refusal) << c.name;
    }

    // Both fields empty: the current values go, and the results stay null.
    {
        CChangeNamePass change;
        ASSERT_EQ(change.Open(nullptr, client.GetNode(), &up, {}, "quorvel", "quillpod"), 1);
        Put(change.GetWindow(), kNamePassCurrentPassword, "quillpod");
        // Open has filled in the current name by itself, so only the password is typed here.
        EXPECT_STREQ(change.GetWindow()->GetTextBuffer(kNamePassCurrentName, 0), "quorvel");
        change.SetState(CChangeNamePass::kCheck);
        long result = -1;
        // The answer comes back over the nodes, so Pass is called until it returns something other
        // than a negative value. The limit of 100 passes makes a missing answer fail the check
        // below instead of hanging the test.
        for (int i = 0; i < 100 && result < 0; ++i)
            result = change.Pass();
        EXPECT_EQ(result, 1);
        EXPECT_EQ(change.GetNewUserName(), nullptr);
        EXPECT_EQ(change.GetNewPassword(), nullptr);
        // The old pair still opens the account, so null results do mean that nothing was changed.
        EXPECT_EQ(Opens("quorvel", "quillpod"), 1);
    }
    // A new name alone needs no confirmation; the account opens under it.
    {
        // This block starts from the pair that the block before left in force, so the two cannot
        // change places.
        CChangeNamePass change;
        ASSERT_EQ(change.Open(nullptr, client.GetNode(), &up, {}, "quorvel", "quillpod"), 1);
        Put(change.GetWindow(), kNamePassCurrentPassword, "quillpod");
        Put(change.GetWindow(), kNamePassNewName, "ann");
        change.SetState(CChangeNamePass::kCheck);
        long result = -1;
        for (int i = 0; i < 100 && result < 0; ++i)
            result = change.Pass();
        EXPECT_EQ(result, 1);
        ASSERT_NE(change.GetNewUserName(), nullptr);
        EXPECT_STREQ(change.GetNewUserName(), "ann");
        EXPECT_EQ(change.GetNewPassword(), nullptr);
        // The old password goes with the new name: changing one of the two leaves the other as it
        // was.
        EXPECT_EQ(Opens("ann", "quillpod"), 1);
    }
    up.Exit();
}

TEST_F(CMemberFormsTest, ForFunTheNewMemberChecksTheBuiltInNameWithoutAWindow)
{
    CUPServer up;
    ASSERT_EQ(up.Start(111111, kForFunInfoNodeId), 1);
    CInfoNode client;
    ASSERT_EQ(client.Create(kForFunInfoNodeId, 0), 1);
    {
        CNewMember member;
        long formRuns = 0;
        // Takes the place of the member form, so no window waits for input. It stores nothing,
        // which is why the second half of the test has to create the account itself.
        member.SetRunForm([&formRuns](CMemberInfo&) {
            ++formRuns;
            return 1L;
        });
        ASSERT_EQ(member.Open(nullptr, client.GetNode(), &up, {}, "quillpod"), 1);
        // Open builds the window even for fun, but leaves it hidden; the checks run through Pass
        // all the same.
        EXPECT_TRUE(member.GetWindow()->IsHidden());
        long result = -1;
        for (int i = 0; i < 100 && result < 0; ++i)
            result = member.Pass();
        EXPECT_EQ(result, 1);
        EXPECT_EQ(formRuns, 1) << "the name was free: the member form ran";
        // Open was given a password but no name, so this name comes from the form itself.
        EXPECT_STREQ(member.GetUserName(), "quorvel");
    }
    // The name is taken: the refusal is shown and the hidden window ends.
    CreateAccount("quorvel", "other");
    CNewMember member;
    member.SetShow([this](const char* title, const char* text) { shown.push_back(std::string(title) + ": " + text); });
    // Returns 1, so a form that ran in spite of the taken name would not end in the expected 0.
    member.SetRunForm([](CMemberInfo&) { return 1L; });
    ASSERT_EQ(member.Open(nullptr, client.GetNode(), &up, {}, "quillpod"), 1);
    long result = -1;
    for (int i = 0; i < 100 && result < 0; ++i)
        result = member.Pass();
    // 0 ends the form without a new member, unlike the name and password change, which returns to
    // waiting after a refusal.
    EXPECT_EQ(result, 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "New member: This name allready exists! please, choose another one.\n");
    up.Exit();
}

// Steps that do nothing: the infodesk only shows and hides the lobby.
class CQuietSteps : public CClientSteps {
public:
    long LauncherStep(CMainClient&) override { return 1; }
    void LauncherEvent(CMainClient&, long, long, long, long) override {}
    long ValidateFiles(CMainClient&) override { return 1; }
    long LoadGameMenu(CMainClient&) override { return 1; }
    long Connect(CMainClient&) override { return 1; }
    long Login(CMainClient&) override { return 1; }
    long RunGame(CMainClient&, long) override { return 1; }
    void DrawBackground(CMainClient&) override {}
    long CreateLobby(CMainClient&) override { return 1; }
    // The one override that leaves a trace; the tests read it to see when the infodesk hides the
    // lobby and brings it back.
    void ShowLobby(CMainClient&, long show) override { lobbyShown = show; }
    void StartChat(CMainClient&) override {}
    long ConnectChat(CMainClient&) override { return kChatNone; }
    long Reconnect(CMainClient&, long*) override { return 1; }
    long OpenConfirmDialog(CMainClient&) override { return 0; }
    long PollConfirmDialog(CMainClient&) override { return 0; }
    void InfoNews(CMainClient&, const TInfoNodeNews&) override {}
    // Hands the state back unchanged, so the lobby causes no change of state by itself.
    unsigned long LobbyStep(CMainClient&, unsigned long state) override { return state; }
    // Starts as shown, so a 0 after opening can only come from a call of ShowLobby.
    long lobbyShown = 1;
};

// Names count from 1 and places run 0, 1, 2, 3 and over again: player1 is at place 0, player4 at
// place 3 and player5 at place 0.
std::vector<TInfoUser> Users(long count)
{
    std::vector<TInfoUser> users(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i) {
        std::snprintf(users[static_cast<size_t>(i)].name, sizeof(users[0].name), "player%ld", i + 1);
        users[static_cast<size_t>(i)].place = i % 4;
    }
    return users;
}

TEST_F(CMemberFormsTest, TheInfodeskPagesTheUserList)
{
    CMainClient client;
    CQuietSteps steps;
    client.SetMode(kModeRealMoney);
    CInfodesk desk(client, steps);
    client.SetState(CInfodesk::kStateOpen);
    // Step returns the state that follows but the test itself stores it in the client, as the next
    // line does.
    ASSERT_EQ(desk.Step(CInfodesk::kStateOpen), CInfodesk::kStateShown) << glb->error.GetError(nullptr);
    client.SetState(CInfodesk::kStateShown);
    EXPECT_EQ(steps.lobbyShown, 0);
    ASSERT_EQ(desk.GetRows(), 10);
    // Real money: the list with its headings and page arrows, no note; rows
    // stand without buttons until players arrive.
    for (long id : { kInfodeskPlayersHeading, kInfodeskWhereHeading, kInfodeskBack, kInfodeskForward })
        EXPECT_NE(desk.GetWindow()->GetCtrl(id)->GetState(), XGUI_HIDDEN) << id;
    EXPECT_EQ(desk.GetWindow()->GetCtrl(kInfodeskAlone)->GetState(), XGUI_HIDDEN);
    // Column 3 of a row is its button; column 0 holds the name and column 2 the place.
    for (long row = 0; row < 10; ++row)
        EXPECT_EQ(desk.RowControl(row, 3)->GetState(), XGUI_HIDDEN) << row;

    desk.SetUsers(Users(25));
    desk.UpdateInfodesk(true);
    // 25 users at 10 rows a page fill two pages and leave 5 for a third.
    EXPECT_EQ(desk.GetPageCount(), 3);
    // The argument is the direction, 1 for back and 0 for forward, and the result is the page then
    // shown, counted from 1.
    EXPECT_EQ(desk.ChangeInfodeskPage(1), 1) << "no page before the first";
    EXPECT_EQ(desk.ChangeInfodeskPage(0), 2);
    EXPECT_EQ(desk.ChangeInfodeskPage(0), 3);
    EXPECT_EQ(desk.ChangeInfodeskPage(0), 3) << "no page after the last";
    desk.UpdateInfodesk(true);
    for (long row = 0; row < 10; ++row) {
        const std::string name = desk.RowControl(row, 0)->GetText();
        if (row < 5) {
            // Page 3 starts after 20 users, so row 0 shows player21 and row 4 player25.
            EXPECT_EQ(name, "player" + std::to_string(21 + row)) << row;
            EXPECT_NE(desk.RowControl(row, 3)->GetState(), XGUI_DISABLED) << row;
        } else {
            EXPECT_EQ(name, "") << row;
            EXPECT_EQ(desk.RowControl(row, 3)->GetState(), XGUI_HIDDEN) << row << ": no button beside an empty row";
        }
    }
    // Rows 0 to 3 hold list positions 20 to 23, which are places 0 to 3; places 0 and 1 share one
    // text.
    EXPECT_STREQ(desk.RowControl(0, 2)->GetText(), "Lobby") << "player21 is at place 0";
    EXPECT_STREQ(desk.RowControl(1, 2)->GetText(), "Lobby");
    EXPECT_STREQ(desk.RowControl(2, 2)->GetText(), "Cashier");
    EXPECT_STREQ(desk.RowControl(3, 2)->GetText(), "Infodesk");

    // The list shrinks to 8 users while page 3 is shown.
    desk.SetUsers(Users(8));
    desk.UpdateInfodesk(true);
    // Eight users need one page, so the shown page falls back from 3 to 1 instead of pointing past
    // the end of the list.
    EXPECT_EQ(desk.GetPage(), 1);
    EXPECT_EQ(desk.GetPageCount(), 1);
    EXPECT_STREQ(desk.RowControl(7, 0)->GetText(), "player8");
    EXPECT_STREQ(desk.RowControl(8, 0)->GetText(), "");

    // A place without a text gives question marks, not null or an empty string.
    EXPECT_STREQ(desk.GetPlaceText(12), "???");
    EXPECT_STREQ(desk.GetPlaceText(2), "Cashier");
    EXPECT_STREQ(desk.GetPlaceText(1000), "???") << "no game menu";

    // An age is shown from 2 to 129, and the cases stand on both sides of each limit. They share
    // one window, so 130 after 129 also proves that the old age and its label are taken away
    // again.
    const struct {
        long age;
        const char* shown;
    } ages[] = {{1, ""}, {2, "2"}, {129, "129"}, {130, ""}};
    for (const auto& a : ages) {
        TPlayerInfo info;
        info.age = a.age;
        std::strcpy(info.nick, "Lucky");
        std::strcpy(info.countryCode, "NLD");
        desk.ShowPlayerInfo(info);
        EXPECT_STREQ(desk.GetWindow()->GetTextBuffer(kInfodeskAge, 0), a.shown) << a.age;
        EXPECT_STREQ(desk.GetWindow()->GetTextBuffer(kInfodeskCountry, 0), "Netherlands");
        // The label "Age" stands only beside an age.
        EXPECT_EQ(desk.GetWindow()->GetCtrl(kInfodeskAgeLabel)->GetState() == XGUI_HIDDEN, *a.shown == '\0') << a.age;
        EXPECT_NE(desk.GetWindow()->GetCtrl(kInfodeskCountryLabel)->GetState(), XGUI_HIDDEN);
    }
    // A country code the list does not know: neither name nor label.
    TPlayerInfo unknown;
    std::strcpy(unknown.nick, "Lucky");
    std::strcpy(unknown.countryCode, "XXX");
    desk.ShowPlayerInfo(unknown);
    // The window showed "Netherlands" just before, so the empty text proves that it was cleared.
    EXPECT_STREQ(desk.GetWindow()->GetTextBuffer(kInfodeskCountry, 0), "");
    EXPECT_EQ(desk.GetWindow()->GetCtrl(kInfodeskCountryLabel)->GetState(), XGUI_HIDDEN);
    // Closing brings the lobby back and gives up the window, so a window pointer taken earlier
    // must not be used after this step.
    EXPECT_EQ(desk.Step(CInfodesk::kStateClose), CInfodesk::kStateLobby);
    EXPECT_EQ(steps.lobbyShown, 1);
    EXPECT_EQ(desk.GetWindow(), nullptr);
}

// Play for fun has no other players: the note stands in the list's place,
// without headings, page arrows or row buttons.
TEST_F(CMemberFormsTest, TheInfodeskForFunSaysWhyItsListIsEmpty)
{
    CMainClient client;
    CQuietSteps steps;
    client.SetMode(kModeForFun);
    CInfodesk desk(client, steps);
    client.SetState(CInfodesk::kStateOpen);
    ASSERT_EQ(desk.Step(CInfodesk::kStateOpen), CInfodesk::kStateShown) << glb->error.GetError(nullptr);
    client.SetState(CInfodesk::kStateShown);
    // Valid until the closing step at the end of the test.
    CDialog* window = desk.GetWindow();
    ASSERT_NE(window, nullptr);
    for (long id : { kInfodeskPlayersHeading, kInfodeskWhereHeading, kInfodeskBack, kInfodeskForward })
        EXPECT_EQ(window->GetCtrl(id)->GetState(), XGUI_HIDDEN) << id;
    EXPECT_NE(window->GetCtrl(kInfodeskAlone)->GetState(), XGUI_HIDDEN);
    // Looks for two words only, so the rest of the note may be reworded.
    EXPECT_NE(std::string(window->GetCtrl(kInfodeskAlone)->GetText()).find("real money"), std::string::npos);
    for (long row = 0; row < desk.GetRows(); ++row)
        EXPECT_EQ(desk.RowControl(row, 3)->GetState(), XGUI_HIDDEN) << row;
    EXPECT_EQ(desk.Step(CInfodesk::kStateClose), CInfodesk::kStateLobby);
}

// Cells of 40 pixels have a line of one pixel before each, so column n starts at n * 41 + 1 and
// the rows at 1, 42 and 83. An index past the 8 male icons runs on in the other row: 12 becomes 12
// - 8 = column 4. Index 20 would be column 12, beyond the 6 icons there, and stops at the last,
// column 5. A negative index gives column 0.
TEST_F(CMemberFormsTest, PlayerIconsRunOnIntoTheOtherRow)
{
    TPlayerIconStrip strip;
    strip.width = 40;
    strip.height = 40;
    strip.male = 8;
    strip.female = 4;
    strip.other = 6;
    const struct {
        long gender, index;
        bool otherRow;
        long x, y;
    } cases[] = {
        {0, 3, false, 3 * 41 + 1, 1}, {0, 12, true, 4 * 41 + 1, 83}, {0, 20, true, 5 * 41 + 1, 83},
        {1, 2, false, 2 * 41 + 1, 42}, {1, -3, false, 1, 42},         {5, 2, true, 2 * 41 + 1, 83},
        {5, 2, false, 0, 0},
    };
    for (const auto& c : cases) {
        // Neither start value is an expected result, so the 0, 0 of an unknown gender must have
        // been written by the call.
        long x = -1, y = -1;
        PlayerIconOrigin(strip, c.gender, c.index, c.otherRow, x, y);
        EXPECT_EQ(x, c.x) << c.gender << "/" << c.index;
        EXPECT_EQ(y, c.y) << c.gender << "/" << c.index;
    }
}

} // namespace

