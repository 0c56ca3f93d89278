/*
 * Runs the program's lobby with its real windows and game menu, but without a player: Start builds
 * the steps, the client and the lobby, Release hands a button's release straight to the lobby's
 * Event, and the checks read the client's state and the controls. A release mostly just sets a
 * numbered state; the work follows when Step or LobbyStep is called with that number and returns
 * the next one. Slides and menu scrolling run on object timers, so those tests move FakeClock
 * forward and update the timers by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <fstream>
#include <string>

#include "CInfoNode.h"
#include "CLobby.h"
#include "CMainClient.h"
#include "CMenu.h"
#include "CProgramSteps.h"
#include "ClientTestSupport.h"
#include "common/options/COptions.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CScrollText.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/gui/xWindowAt.h"
#include "corekit/testing/GuiTestSupport.h"
#include "xClientSystem.h"
#include "corekit/xHandler.h"

namespace {

// The program's lobby over the staged process script and games.txt, on a
// client that stands in the lobby for fun.
class CLobbyTest : public CClientTest {
protected:
    void SetUp() override
    {
        CClientTest::SetUp();
        // copy_file throws when the target exists, so the working directory must not hold a
        // games.txt yet.
        std::filesystem::copy_file(std::string(CASINO_STAGE_DIR) + "/games.txt", "games.txt");
        glb->skipValidation = 0;
    }
    void TearDown() override
    {
        // The client goes before the steps it was given a pointer to in StartUp, and both go
        // before the base fixture takes down what they run on. m_lobby comes from the steps and
        // must not be used after this.
        m_client.reset();
        m_steps.reset();
        CClientTest::TearDown();
    }
    void Start(const std::vector<std::string>* installed = nullptr)
    {
        m_steps = std::make_unique<CProgramSteps>();
        m_client = std::make_unique<CMainClient>();
        ASSERT_EQ(m_client->StartUp(m_steps.get(), "", 0, "", 0, "", 0, nullptr, 0, 0), 1)
            << glb->error.GetError(nullptr);
        m_client->SetMode(kModeForFun);
        m_client->SetLauncherState(kLauncherHandedOver);
        // Must happen before LoadGameMenu, since the menu keeps just the installed games: three
        // names give a menu of 3. Without a list the menu has all 14.
        if (installed)
            m_client->SetInstalledGames(*installed);
        m_lobby = &m_steps->Lobby(*m_client);
        ASSERT_EQ(m_lobby->LoadGameMenu(), 1) << glb->error.GetError(nullptr);
        ASSERT_EQ(m_lobby->Create(), 1) << glb->error.GetError(nullptr);
        // Set last, because what a release does depends on the state the client is in.
        m_client->SetState(kStateLobby);
    }
    long State(CDialog* window, long id) { return window->GetCtrl(id)->GetState(); }
    void Release(long window, long control) { m_lobby->Event(kGuiReleased, window, control, 0); }

    std::unique_ptr<CProgramSteps> m_steps;
    std::unique_ptr<CMainClient> m_client;
    CLobby* m_lobby = nullptr;
};

TEST_F(CLobbyTest, EveryTableGameHasAPreviewInTheLobby)
{
    // The six table games show a preview of their rules under the pointer;
    // pai gow and American roulette had none.
    Start();
    CMenu* menu = m_client->GetMenu();
    ASSERT_NE(menu, nullptr);
    std::set<std::string> previewed;
    // GetGame may give null, so the pointer is tested before its mode is read.
    for (long i = 0; i < menu->GetGameCount(); ++i)
        if (const TGameInfo* game = menu->GetGame(i); game && game->mode == 1)
            previewed.insert(game->name);
    for (const char* name : { "qj", "vq", "qv", "zqt", "jz", "wq" })
        EXPECT_EQ(previewed.count(name), 1u) << name;
}

TEST_F(CLobbyTest, TheLobbyShowsEveryGameOfTheList)
{
    Start();
    CMenu* menu = m_client->GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetGameCount(), 14);
    EXPECT_EQ(menu->GetMenuMode(), 6);
    CDialog* window = m_lobby->GetWindow();
    // At the start button i shows game i, as the menu has not been scrolled. For the same reason
    // the back button is disabled while forward is not.
    for (long i = 0; i < 5; ++i)
        EXPECT_EQ(window->GetCtrl(CMenu::ButtonId(i))->GetLook().bitmaps[0], menu->GetGame(i)->pictures[0]);
    EXPECT_EQ(State(window, kMenuBack), XGUI_DISABLED);
    EXPECT_EQ(State(window, kMenuForward), XGUI_RELEASED);
    EXPECT_STREQ(window->GetTextBuffer(kLobbyNick, 0), "FOR FUN");
    EXPECT_STREQ(window->GetTextBuffer(kLobbyCash, 0), "$0.00");
    // Play for fun has no refer-a-friend button; the preview waits hidden.
    EXPECT_EQ(State(window, kMenuPreview), XGUI_HIDDEN);
}

TEST_F(CLobbyTest, ButtonsWithoutAGameAreEmptied)
{
    const std::vector<std::string> installed = { "qj", "wq", "q7" };
    Start(&installed);
    CDialog* window = m_lobby->GetWindow();
    EXPECT_EQ(m_client->GetMenu()->GetGameCount(), 3);
    // Three games fill buttons 0 to 2, which leaves the last two of the five empty.
    for (long i : { 3, 4 }) {
        CControlBase* button = window->GetCtrl(CMenu::ButtonId(i));
        EXPECT_EQ(button->GetState(), XGUI_DISABLED);
        EXPECT_EQ(button->GetFlags(), CNTRL_TRANSPARENT);
    }
    EXPECT_EQ(State(window, 222), XGUI_RELEASED);
    // Three games fit on five buttons, so there is nothing to scroll to.
    EXPECT_EQ(State(window, kMenuForward), XGUI_DISABLED);
}

TEST_F(CLobbyTest, EveryButtonLeadsToItsState)
{
    Start();
    struct TCase {
        long window;
        long control;
        unsigned long from;
        unsigned long to;
    };
    // The rows that end where they began are the refusals: closing does nothing while the quit
    // question is up or the program is already quitting, and the options window's button does
    // nothing in state 26, while the menu scrolls.
    const TCase cases[] = {
        { kLobbySecondWindow, 203, kStateLobby, 16 },
        { kLobbyWindow, 206, kStateLobby, 17 },
        { kLobbyWindow, 201, kStateLobby, 14 },
        { kLobbyWindow, 202, kStateLobby, 28 },
        { kLobbyWindow, 214, kStateLobby, 34 },
        { kLobbyWindow, 241, kStateLobby, 25 },
        { kLobbyWindow, 240, kStateLobby, 25 },
        { kLobbySecondWindow, XCNTRL_CLOSE, kStateLobby, kStateQuitRequested },
        { kLobbySecondWindow, XCNTRL_CLOSE, kStateQuestion, kStateQuestion },
        { kLobbySecondWindow, XCNTRL_CLOSE, kStateQuit, kStateQuit },
        { kLobbyWindow, 3101, kStateLobby, 18 },
        { kLobbyWindow, 3102, kStateLobby, 24 },
        { kLobbyOptionsWindow, 420015, kStateLobby, 33 },
        { kLobbyOptionsWindow, 420015, 26, 26 },
    };
    for (const TCase& c : cases) {
        // The state is set anew for each row, since the release before it has moved the client on.
        m_client->SetState(c.from);
        Release(c.window, c.control);
        EXPECT_EQ(m_client->GetState(), c.to) << "control " << c.control << " from " << c.from;
    }
}

TEST_F(CLobbyTest, AGameButtonChoosesItsGameAndOpensTheJoinTable)
{
    Start();
    CMenu* menu = m_client->GetMenu();
    // One scroll moves the first button from game 0 to game 2. Choosing games after it shows that
    // a button leads to the game it displays now, not to the one with its own index.
    menu->Scroll(1);
    menu->RestoreButtons();
    ASSERT_EQ(menu->GetFirst(), 2);
    struct TCase {
        long control;
        long pressed;
        const char* module;
    };
    // The preview has no button of its own to report: its row expects button 220 and the same
    // module as the row before, so keep these two in this order.
    const TCase cases[] = { { 222, 222, "zqt" }, { 220, 220, "vq" }, { kMenuPreview, 220, "vq" }, { 224, 224, "wq" } };
    for (const TCase& c : cases) {
        m_client->SetState(kStateLobby);
        // Set before each release, so that the check below shows the release itself takes the
        // music away.
        m_client->SetJoinTableMusic("music/lobby.mid");
        Release(kLobbyWindow, c.control);
        EXPECT_EQ(m_client->GetState(), 21u);
        EXPECT_EQ(m_client->GetJoinTableMusic(), "") << "from the lobby the join table plays no music";
        EXPECT_EQ(m_lobby->GetPressedButton(), c.pressed);
        EXPECT_STREQ(menu->GetModule(0), c.module);
    }
}

TEST_F(CLobbyTest, AVisitToTheJoinTableStopsTheNewsAndLeavingStartsItAndTheAlertAgain)
{
    Start();
    ASSERT_EQ(m_client->GetInfoNode().Create(kForFunInfoNodeId, 0), 1);
    CScrollText* news = m_lobby->GetNews();
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->IsScrolling(), 1);
    Release(kLobbyWindow, 220);
    ASSERT_EQ(m_client->GetState(), 21u);
    // State 21 opens the join table and stops the news; the step answers 22, the state of the
    // visit. State 23 is the way back, which starts the news and returns to the lobby.
    EXPECT_EQ(m_steps->LobbyStep(*m_client, 21), 22u) << glb->error.GetError(nullptr);
    EXPECT_EQ(news->IsScrolling(), 0);
    EXPECT_EQ(m_steps->LobbyStep(*m_client, 23), static_cast<unsigned long>(kStateLobby));
    EXPECT_EQ(news->IsScrolling(), 1);
    // The scrolled copy has a lead in front of the text, so the text itself begins GetLead
    // characters into it.
    EXPECT_STREQ(news->GetCopy() + news->GetLead(), ClientScript()->GetResString(10700))
        << "the welcome scrolls again from its start";
}

TEST_F(CLobbyTest, TheOptionsWindowSlidesUpAndBack)
{
    Start();
    CDialog* options = m_lobby->GetOptionsWindow();
    ASSERT_NE(options, nullptr);
    long x = 0, y = 0;
    options->GetPos(x, y);
    EXPECT_EQ(y, kOptionsHiddenY);
    EXPECT_EQ(State(options, kLobbyOptionsClose), XGUI_DISABLED);
    // Opening and closing swap the two buttons: while the window is up its close button works and
    // the lobby's options button is disabled, and the other way round once it goes down. That
    // happens at the release, before the slide has run.
    Release(kLobbySecondWindow, kLobbyOptions);
    EXPECT_EQ(State(m_lobby->GetSecondWindow(), kLobbyOptions), XGUI_DISABLED);
    EXPECT_EQ(State(options, kLobbyOptionsClose), XGUI_RELEASED);
    // One timer round before the clock moves, then one for every 20 ms. Two rounds more than the
    // slide has steps leave room for its end, so a move count of 0 afterwards means it has
    // arrived.
    xUpdateObjTimers();
    for (long step = 0; step < kOptionsSlideSteps + 2; ++step) {
        FakeClock::Advance(20);
        xUpdateObjTimers();
    }
    options->GetPos(x, y);
    EXPECT_EQ(x, m_lobby->GetOptionsX());
    EXPECT_EQ(y, m_lobby->GetOptionsY());
    EXPECT_EQ(m_lobby->GetMover().GetMoveCount(), 0);
    // Closing the window also leaves options.cfg on disk, which the last check looks for.
    Release(kLobbyOptionsWindow, kLobbyOptionsClose);
    EXPECT_EQ(State(m_lobby->GetSecondWindow(), kLobbyOptions), XGUI_RELEASED);
    EXPECT_EQ(State(options, kLobbyOptionsClose), XGUI_DISABLED);
    xUpdateObjTimers();
    for (long step = 0; step < kOptionsSlideSteps + 2; ++step) {
        FakeClock::Advance(20);
        xUpdateObjTimers();
    }
    options->GetPos(x, y);
    EXPECT_EQ(y, kOptionsHiddenY);
    // The choice of the music folder enables its button.
    EXPECT_TRUE(std::filesystem::exists("options.cfg"));
}

// The lobby's window covers the screen and stands in front once clicked;
// its cashier's button lies under the options window. While up, the options
// stand in front of it (a click there is theirs), also after a click on the
// lobby; once down, nothing covers the button and a click lifts the lobby as
// before.
TEST_F(CLobbyTest, WhileUpTheOptionsStandInFrontOfTheLobbyWhichAClickDoesNotLiftOverThem)
{
    Start();
    CFakeMouse mouse;
    glb->mouse = &mouse;
    CWinCtrl* manager = glb->winCtrl;
    CDialog* lobby = m_lobby->GetWindow();
    CDialog* options = m_lobby->GetOptionsWindow();
    ASSERT_NE(options, nullptr);
    // Position in the window manager's list, where a lower number is nearer the front. A window
    // that is not listed gives -1, written as a long because both returns of the lambda must have
    // the same type.
    const auto rank = [&](CWindowBase* window) {
        long at = 0;
        for (manager->First(); manager->Exists(); manager->Next(), ++at)
            if (manager->GetWindow() == window)
                return at;
        return -1L;
    };
    // The player's nick on the lobby.
    long nx = 0, ny = 0;
    ASSERT_NE(lobby->GetCtrl(kLobbyNick), nullptr);
    lobby->GetCtrl(kLobbyNick)->GetPos(nx, ny);
    // A full click is three mouse messages: button up, down and up again, all at one spot on the
    // lobby.
    const auto clickLobby = [&] {
        for (long button : { 0, 1, 0 }) {
            mouse.Put(nx + 5, ny + 5, button);
            manager->MsgHandler(3, 0, 0);
        }
    };
    const auto slide = [&] {
        xUpdateObjTimers();
        for (long step = 0; step < kOptionsSlideSteps + 2; ++step) {
            FakeClock::Advance(20);
            xUpdateObjTimers();
        }
    };
    long cx = 0, cy = 0;
    ASSERT_NE(lobby->GetCtrl(202), nullptr);
    lobby->GetCtrl(202)->GetPos(cx, cy);
    // The cashier's button, where the options window covers it once up.
    const long x = m_lobby->GetOptionsX() + 20, y = cy + 10;
    m_lobby->Show(1);
    clickLobby();
    // First the starting point: with the options down, a click does put the lobby in front.
    // Without this the checks after the slide would prove little.
    ASSERT_LT(rank(lobby), rank(options));
    Release(kLobbySecondWindow, kLobbyOptions);
    slide();
    EXPECT_LT(rank(options), rank(lobby));
    // The list order alone does not show who gets a click, so the point over the cashier's button
    // is asked for too: true means another window covers the lobby there.
    EXPECT_TRUE(xWindowInFrontAt(lobby, x, y));
    clickLobby();
    EXPECT_LT(rank(options), rank(lobby)) << "a click lifted the lobby over the options";
    EXPECT_TRUE(xWindowInFrontAt(lobby, x, y));
    // Back down, below the screen, a click lifts the lobby as before.
    Release(kLobbyOptionsWindow, kLobbyOptionsClose);
    slide();
    // The flag that holds the lobby back has to go with the options window, or a click could no
    // longer lift the lobby.
    EXPECT_EQ(lobby->GetFlags() & XWIN_STAYBEHIND, 0);
    EXPECT_FALSE(xWindowInFrontAt(lobby, x, y));
    // The mouse is a local of this test, so the global pointer to it is cleared before it goes out
    // of scope.
    glb->mouse = nullptr;
}

TEST_F(CLobbyTest, TheQuitQuestionWaitsForItsAnswer)
{
    Start();
    ASSERT_EQ(m_lobby->OpenConfirmDialog(kQuitQuestionWindow), 1);
    EXPECT_NE(m_lobby->GetQuestion(), nullptr);
    // Polling gives 1 while the question waits. The poll that first gives 0 also takes the window
    // away, which is why GetQuestion is null right after it.
    EXPECT_EQ(m_lobby->PollConfirmDialog(0), 1);
    Release(kQuitQuestionWindow, 106);
    EXPECT_EQ(m_lobby->PollConfirmDialog(0), 0);
    EXPECT_EQ(m_lobby->GetQuestion(), nullptr);
    // A question that cannot be built answers at once.
    EXPECT_EQ(m_lobby->OpenConfirmDialog(9999), 0);
    EXPECT_EQ(m_lobby->GetQuestion(), nullptr);
}

TEST_F(CLobbyTest, AnEndNoOneCanBeAskedAboutAnswersTheOpenQuitQuestion)
{
    Start();
    ASSERT_EQ(m_lobby->OpenConfirmDialog(kQuitQuestionWindow), 1);
    ASSERT_EQ(m_lobby->PollConfirmDialog(0), 1);
    // A terminate signal, or the window destroyed, while the question is up.
    xSetQuitUnasked();
    EXPECT_EQ(m_lobby->PollConfirmDialog(0), 0);
    EXPECT_EQ(m_lobby->GetQuestion(), nullptr);
}

TEST_F(CLobbyTest, TheQuitQuestionHasItsTextsAfterTheJoinTable)
{
    Start();
    CFont* before = glb->winCtrl->GetDefaultFont();
    ASSERT_NE(before, nullptr);
    {
        // The join table's script brings a default font of its own and
        // takes it along when it is freed, handing back the one before.
        CResData joinTable;
        // Loaded in a block of its own so that the script is freed at the closing brace, before
        // the default font is compared.
        ASSERT_EQ(joinTable.Load("xrs/jointable.xrs"), 1) << glb->error.GetError(nullptr);
    }
    ASSERT_EQ(glb->winCtrl->GetDefaultFont(), before);
    // Hiding and showing the lobby is what a visit to the join table does to it, and the default
    // font must survive that as well.
    m_lobby->Show(0);
    m_lobby->Show(1);
    CFont* font = glb->winCtrl->GetDefaultFont();
    ASSERT_NE(font, nullptr) << "the lobby gives the framework's font back";
    ASSERT_EQ(m_lobby->OpenConfirmDialog(kQuitQuestionWindow), 1);
    // The question's text and its two buttons have no font of their own.
    for (long control : {902L, 101L, 106L})
        EXPECT_EQ(m_lobby->GetQuestion()->GetCtrl(control)->GetLook().font, font) << control;
    m_lobby->PollConfirmDialog(1);
}

TEST_F(CLobbyTest, TheReferAFriendFormOpensWithItsFieldsAndCloses)
{
    Start();
    // State 34 opens the form and answers 35, in which the form stays open until something else is
    // chosen. State 36 closes it and leads back to the lobby.
    EXPECT_EQ(m_lobby->Step(34), 35u) << glb->error.GetError(nullptr);
    CDialog* form = m_lobby->GetReferWindow();
    ASSERT_NE(form, nullptr);
    // Room for a name of 60 and an address of 100 characters.
    EXPECT_GE(form->GetTextBufferSize(4501), 61);
    // One more than the 100 characters, for the terminating zero.
    EXPECT_GE(form->GetTextBufferSize(4502), 101);
    for (long control : {4503L, 4504L, 4505L})
        EXPECT_NE(form->GetCtrl(control), nullptr) << control;
    EXPECT_EQ(m_lobby->Step(35), 35u);
    EXPECT_EQ(m_lobby->Step(36), static_cast<unsigned long>(kStateLobby));
    EXPECT_EQ(m_lobby->GetReferWindow(), nullptr);
}

TEST_F(CLobbyTest, TheScrollStatesRunTheMenuToItsEnd)
{
    Start();
    m_client->SetState(kStateLobby);
    Release(kLobbyWindow, kMenuForward);
    ASSERT_EQ(m_client->GetState(), 25u);
    // State 25 starts the scroll and disables the game buttons, so that no game can be chosen
    // while the pictures move. State 26 repeats until the scroll has ended.
    EXPECT_EQ(m_lobby->Step(25), 26u);
    EXPECT_EQ(State(m_lobby->GetWindow(), 220), XGUI_DISABLED);
    xUpdateObjTimers();
    unsigned long state = 26;
    long passes = 0;
    // The limit of 100 passes keeps a scroll that never ends from hanging the test.
    while (state == 26 && passes < 100) {
        FakeClock::Advance(20);
        xUpdateObjTimers();
        state = m_lobby->Step(state);
        ++passes;
    }
    EXPECT_EQ(state, kStateLobby);
    // One pass of 20 ms makes one step of the scroll, so the number of passes equals the number of
    // steps.
    EXPECT_EQ(passes, CMenu::kEaseSteps);
    EXPECT_EQ(m_client->GetMenu()->GetFirst(), 2);
    EXPECT_EQ(State(m_lobby->GetWindow(), 220), XGUI_RELEASED);
    EXPECT_EQ(State(m_lobby->GetWindow(), kMenuBack), XGUI_RELEASED);
}

}
