/*
 * Starts a test game and a test cashier as plugins and checks what they are handed and what each
 * outcome does to the client. The tests steer the plugins through files in the working folder,
 * such as game_result.txt written before a start, and read back what a plugin received from
 * game_call.txt or cashier_call.txt. RunGame is called directly for a single launch, while
 * LobbyStep drives the same launch as one state of the lobby and returns the next state. The
 * files, the program folder and the quit request outlive a single call, so the order of writing,
 * running and removing matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CForFunCashier.h"
#include "CMainClient.h"
#include "CProgramSteps.h"
#include "ClientTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xShell.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "db/CDBConn.h"
#include "xGameLaunch.h"

namespace {

// The program's steps with a game menu that offers the test game.
class CTestSteps : public CProgramSteps {
protected:
    // The answer ignores the client and the number, so a LobbyStep at kStateGame reaches the test
    // plugin whatever table is set.
    const char* GameModule(CMainClient&, long) override { return "mcplugingame"; }
};

class CGameLaunchTest : public CClientTest {
protected:
    void SetUp() override
    {
        CClientTest::SetUp();
        xSetProgramFolder(MC_TEST_PLUGINS);
        // One test below raises the quit request itself; clearing it before and after each test
        // keeps it from leaking into the next.
        xSetUserWantToQuit(0);
    }
    void TearDown() override
    {
        xSetUserWantToQuit(0);
        // The folder set in SetUp is withdrawn before the base class takes its own set-up down,
        // the reverse of the order in SetUp.
        xSetProgramFolder(nullptr);
        CClientTest::TearDown();
    }
};

TEST_F(CGameLaunchTest, TheFlagsWord)
{
    struct TCase {
        long realMoney, created, restoring, vip, table, log, flags;
    };
    // The rows differ in few inputs so that single bits can be read off. Real money gives 1, the
    // log gives 4, and 2 comes with a created table or with play money. Restoring adds 8 for real
    // money only: the last row restores with play money and stays at 2. The table ranges have
    // edges: with vip 2, table 12450 adds 0x20 and 12500 does not; with vip 3, tables 400 and 499
    // add 0x30 and 399 adds nothing.
    const TCase cases[] = {
        {1, 1, 0, 2, 12450, 0, 0x23}, {1, 1, 0, 2, 12500, 0, 0x03}, {1, 0, 1, 3, 400, 0, 0x39},
        {1, 0, 0, 3, 499, 1, 0x35},   {1, 0, 0, 3, 399, 0, 0x01},  {0, 0, 0, 2, 12450, 1, 6},
        {0, 0, 1, 0, 1, 0, 2},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(GameFlags(c.realMoney, c.created, c.restoring, c.vip, c.table, c.log), c.flags)
            << c.realMoney << " " << c.table;
}

TEST_F(CGameLaunchTest, AForFunGameGetsFlagsSixAndTheClientsObjects)
{
    CMainClient client;
    client.SetMode(kModeForFun);
    // With play money the log flag makes the flags word 2 + 4 = 6, the eighth line expected from
    // the game below.
    client.SetLogFlag(1);
    client.SetTableId(1001);
    client.GetServerMessages().MakeRecord();
    client.GetLoginRecord().userId = 42;
    client.GetLoginRecord().nick = "Lucky";
    struct TCase {
        const char* result;
        long returned;
        long restart;
        long cashier;
    };
    // All three outcomes return 1, so the client goes on. They differ only in what they ask for:
    // no result file asks for nothing, 2 sets the restart flag and 3 the cashier flag.
    const TCase cases[] = {{nullptr, 1, 0, 0}, {"2", 1, 1, 0}, {"3", 1, 0, 1}};
    for (const TCase& c : cases) {
        std::remove("game_result.txt");
        // The stream is a temporary that closes at the end of this statement, so the result is on
        // disk before RunGame starts the game.
        if (c.result)
            std::ofstream("game_result.txt") << c.result;
        // One client serves all the cases; without these resets the restart flag set by the second
        // case would still stand in the third.
        client.SetRestartFlag(0);
        client.SetOpenCashier(0);
        EXPECT_EQ(RunGame(client, "McPluginGame", 0), c.returned);
        EXPECT_EQ(FileLines("game_call.txt"), (std::vector<std::string>{"42", "1001", "no chat", "no link", "Lucky",
                                                                    "no music", "record", "6", "globals"}));
        EXPECT_EQ(client.GetMode(), kModeForFun);
        EXPECT_EQ(client.GetRestartFlag(), c.restart);
        EXPECT_EQ(client.GetOpenCashier(), c.cashier);
        EXPECT_EQ(client.OwnMessageOpen(), 0);
        EXPECT_EQ(glb->winCtrl->FindEntry(kLoadingWindow), nullptr) << "the loading window is gone";
    }
}

TEST_F(CGameLaunchTest, TheGameGetsTheFrameworksDefaultsBackFromAFreedScript)
{
    CMainClient client;
    client.SetMode(kModeForFun);
    client.GetServerMessages().MakeRecord();
    CFont* before = glb->winCtrl->GetDefaultFont();
    ASSERT_NE(before, nullptr);
    {
        // The join table's script sets a default font of its own and takes it
        // along when it is freed, before the game starts, handing back the
        // one before.
        CResData joinTable;
        ASSERT_EQ(joinTable.Load("xrs/jointable.xrs"), 1) << glb->error.GetError(nullptr);
    }
    // This must hold before the launch, or the check after RunGame would not tell a font lost by
    // the script from one lost by the game.
    ASSERT_EQ(glb->winCtrl->GetDefaultFont(), before);
    EXPECT_EQ(RunGame(client, "McPluginGame", 0), 1);
    EXPECT_NE(glb->winCtrl->GetDefaultFont(), nullptr) << "the game's windows would show no text";
}

TEST_F(CGameLaunchTest, AGameThatFailsEndsTheClient)
{
    CTestSteps steps;
    CMainClient client;
    ASSERT_EQ(client.StartUp(&steps, "", 0, "", 0, "", 0, nullptr, 0, 0), 1);
    client.SetMode(kModeForFun);
    // A result of 0 is the game's report of failure, and the only result in these tests that can
    // make RunGame return 0.
    std::ofstream("game_result.txt") << 0;
    // The error box waits for the player; the quit request stands for the close.
    xSetUserWantToQuit(1);
    EXPECT_EQ(RunGame(client, "mcplugingame", 0), 0);
    EXPECT_EQ(client.OwnMessageOpen(), 1);
    EXPECT_EQ(client.GetMode(), kModeForFun);
}

// A restored game that fails (its table refused the stored game) is no
// reason to end the casino: one box tells the player, and the lobby follows,
// not the join table and not the end.
TEST_F(CGameLaunchTest, ARestoredGameThatFailsEndsInItsBoxAndTheLobby)
{
    {
        // The inner scope ends this client before the second half makes its own. Here RunGame is
        // tested alone, further down the step of the lobby around it.
        CTestSteps steps;
        CMainClient client;
        ASSERT_EQ(client.StartUp(&steps, "", 0, "", 0, "", 0, nullptr, 0, 0), 1);
        client.SetMode(kModeForFun);
        client.SetRestoring(1);
        std::ofstream("game_result.txt") << 0;
        // The same 0 that ends the client in the test above gives 1 here because restoring is set.
        // No quit request is raised either, so RunGame has to return without waiting for the box
        // to be closed.
        EXPECT_EQ(RunGame(client, "mcplugingame", 0), 1) << "the client ends";
        EXPECT_EQ(client.OwnMessageOpen(), 1) << "the player is not told";
        EXPECT_EQ(client.GetMode(), kModeForFun);
        EXPECT_EQ(glb->winCtrl->FindEntry(kLoadingWindow), nullptr) << "the loading window is gone";
    }
    CTestSteps steps;
    CMainClient client;
    ASSERT_EQ(client.StartForFun(5000, 0.0), 1);
    client.SetMode(kModeForFun);
    client.SetRestoring(1);
    client.SetRestoreGameId(5000);
    // No new result is written for this half: it relies on the 0 from above still lying in
    // game_result.txt.
    EXPECT_EQ(steps.LobbyStep(client, kStateGame), static_cast<unsigned long>(kStateLobby));
    EXPECT_EQ(client.GetRestoring(), 0);
}

TEST_F(CGameLaunchTest, AGameThatCannotStartIsShownAndTheClientGoesOn)
{
    CTestSteps steps;
    CMainClient client;
    ASSERT_EQ(client.StartUp(&steps, "", 0, "", 0, "", 0, nullptr, 0, 0), 1);
    client.SetMode(kModeForFun);
    for (const char* module : {"nosuchgame", "mcpluginnomain", "bad.name"}) {
        // The box of the module before is closed first, so that an open box afterwards can only
        // come from this one.
        client.CloseOwnMessage();
        EXPECT_EQ(RunGame(client, module, 0), 1) << module;
        EXPECT_EQ(client.OwnMessageOpen(), 1) << module;
    }
    // The test game writes this file when it runs, so its absence shows that none of the three
    // names led to it.
    EXPECT_FALSE(std::ifstream("game_call.txt").good());
}

TEST_F(CGameLaunchTest, TheCashierGetsItsArgumentsAsAVector)
{
    struct TCase {
        const char* proxy;
        const char* user;
        const char* password;
        std::vector<std::string> words;
    };
    // An empty proxy is left out rather than passed as an empty word, which gives four words
    // instead of five. Spaces stay inside a word: "ann lee" remains the single word "-u:ann lee".
    const TCase cases[] = {
        {"", "ann", "pw", {"cashier.example", "7000", "-u:ann", "-p:pw"}},
        {"([CashierProxy=1,0,proxy host,8080])", "ann lee", "my secret pw",
         {"cashier.example", "7000", "([CashierProxy=1,0,proxy host,8080])", "-u:ann lee", "-p:my secret pw"}},
    };
    for (const TCase& c : cases) {
        const std::vector<std::string> words = CashierArguments("cashier.example", 7000, c.proxy, c.user, c.password);
        EXPECT_EQ(words, c.words);
        CCashierPlugin cashier;
        ASSERT_EQ(cashier.Start("mcplugincashier", nullptr, 1, words), 1) << glb->error.GetError(nullptr);
        std::vector<std::string> expected = {"no music", "1", std::to_string(c.words.size())};
        // The brackets mark where each received word begins and ends, so a word split at a space
        // would show up as two lines.
        for (const std::string& word : c.words)
            expected.push_back("[" + word + "]");
        expected.push_back("terminated");
        EXPECT_EQ(FileLines("cashier_call.txt"), expected);
        long ticks = 0;
        // Ticker returns nonzero while the cashier runs; the loop counts two such ticks and stops
        // at the first zero.
        while (cashier.Ticker())
            ++ticks;
        EXPECT_EQ(ticks, 2);
        cashier.Exit();
        EXPECT_EQ(FileLines("cashier_exit.txt"), (std::vector<std::string>{"3"}));
        // Removed so that the next case cannot pass on the exit file this one left.
        std::remove("cashier_exit.txt");
    }
}

TEST_F(CGameLaunchTest, ACashierThatCannotStartIsRefused)
{
    const std::vector<std::string> words = CashierArguments("h", 1, "", "u", "p");
    CCashierPlugin cashier;
    EXPECT_EQ(cashier.Start("nosuchcashier", nullptr, 0, words), 0);
    EXPECT_EQ(cashier.Start("mcplugincashierpart", nullptr, 0, words), 0) << "CashierExit is missing";
    // This file makes the module that starts in the test above refuse, so the third failure comes
    // from the plugin's own answer and not from loading it.
    std::ofstream("cashier_refuse.txt") << 1;
    EXPECT_EQ(cashier.Start("mcplugincashier", nullptr, 0, words), 0);
    EXPECT_STREQ(glb->error.GetError(nullptr), kCashierFailedText);
    // After a failed start the object can still be ticked and ended: Ticker gives 0 at once and
    // Exit does not reach the plugin.
    EXPECT_EQ(cashier.Ticker(), 0);
    cashier.Exit();
    EXPECT_FALSE(std::ifstream("cashier_exit.txt").good()) << "a refused cashier is not ended";
}

TEST_F(CGameLaunchTest, AGameThatAsksForTheCashierOpensThePlayMoneyCashier)
{
    CDBConn db;
    ASSERT_EQ(db.Init(), 1);
    // CreateUser takes the record by pointer, and its id is used at the end to look up the cash of
    // this account.
    c2dbUser user{};
    std::strcpy(user.userName, "quorvel");
    std::strcpy(user.password, "quillpod");
    long ok = 0;
    ASSERT_EQ(db.CreateUser(&user, 0, 0, 0, &ok), 1);
    db.Exit();

    CTestSteps steps;
    CMainClient client;
    ASSERT_EQ(client.StartForFun(5000, 0.0), 1);
    client.SetMode(kModeForFun);
    std::ofstream("game_result.txt") << 3;
    // The result 3 leads from the game through states 28, 29 and 30 to the lobby. State 29 repeats
    // itself while the cashier's window is open and moves on only after the button callback below.
    EXPECT_EQ(steps.LobbyStep(client, kStateGame), 28u);
    EXPECT_EQ(steps.LobbyStep(client, 28), 29u);
    EXPECT_EQ(steps.LobbyStep(client, 29), 29u) << "the cashier's window opens";
    TWinEntry* entry = glb->winCtrl->FindEntry(4600);
    ASSERT_NE(entry, nullptr);
    CDialog* dialog = static_cast<CDialog*>(entry->window);
    // Stands in for the player: the amount goes straight into the text field's buffer, and the
    // button's release is then reported by calling the callback with the window's own user data.
    std::strcpy(dialog->GetTextBuffer(4603, 0), "250");
    CForFunCashier::WinCallback(kGuiReleased, 4600, 4604, 0, entry->userData);
    EXPECT_EQ(steps.LobbyStep(client, 29), 30u);
    EXPECT_EQ(steps.LobbyStep(client, 30), static_cast<unsigned long>(kStateLobby));
    EXPECT_EQ(glb->winCtrl->FindEntry(4600), nullptr);
    ASSERT_EQ(db.Init(), 1);
    double cash = 0;
    // Read through a newly opened connection, so the 250 typed above must have been stored in the
    // database.
    ASSERT_EQ(db.GetUserCash(user.id, &cash, &ok), 1);
    EXPECT_EQ(cash, 250.0);
    db.Exit();

    // A game that ends normally goes on to the join table.
    std::ofstream("game_result.txt") << 1;
    EXPECT_EQ(steps.LobbyStep(client, kStateGame), 21u);
}

} // namespace
