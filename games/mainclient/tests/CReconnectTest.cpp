// The restore of an unfinished game against the loopback user process, after
// a real connection and login.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CConnect.h"
#include "CLogin.h"
#include "CMenu.h"
#include "CReconnect.h"
#include "CUPServer.h"
#include "ConnectTestSupport.h"
#include "common/table/CTableTicket.h"
#include "common/table/xHeldTicket.h"
#include "corekit/CKCBL.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/xvfb/GoldenPicture.h"
#include "corekit/xHandler.h"
#include "xClientSystem.h"

namespace {

using Texts = std::vector<std::string>;
// The list of games behind m_menu; the names the restore window shows in these tests come from it.
const std::string kGames = std::string(CASINO_TEST_DATA) + "/games/order.txt";

// The restore question whose window the test's player uses.
class CPlayerReconnect : public CReconnect {
public:
    using CReconnect::Press;
    // A window or control that does not exist counts as not enabled, so this may be called on any
    // pass, also before the window is made.
    bool ChoiceEnabled(long id)
    {
        CControlBase* control = GetWindow() ? GetWindow()->GetCtrl(id) : nullptr;
        return control && control->GetState() != XGUI_DISABLED;
    }
    // The game is known and the player may choose.
    bool Asking() { return !GetText().empty() && GetState() == kWaiting; }
};

class CReconnectTest : public CConnectTest {
protected:
    void SetUp() override
    {
        CConnectTest::SetUp();
        StartPeers();
        CreateAccount("ann", "s3cret-Pw");
        m_menu = std::make_unique<CMenu>();
        // Only these count as installed. The tests with tables 1001 and 2003 rely on it, and so
        // does the one with table 9001, whose game is not among them.
        const std::vector<std::string> installed = {"a", "b", "c"};
        ASSERT_EQ(m_menu->LoadGames(kGames.c_str(), &installed, nullptr), 1) << Error();
    }
    void TearDown() override
    {
        onPass = nullptr;
        // The menu was made after the base's SetUp, so it goes before the base is taken down.
        m_menu.reset();
        CConnectTest::TearDown();
    }
    // Connects and logs in; the user process offers the game of the script.
    void LogIn()
    {
        // The tests fill in user.Script() before they call LogIn, because the offer and the flag
        // checked after the login both depend on unfinishedTable.
        user.OfferUnfinishedGame();
        ASSERT_EQ(Connect(m_connect), 1) << Error();
        CLoginAs login;
        // The function refers to the local login object, so it is removed again before this method
        // returns.
        onPass = [&login](long) { login.Type(); };
        ASSERT_EQ(login.Start(m_connect.GetLink(), m_connect.GetNode(), nullptr, {}, ClientScript()), 1) << Error();
        // The login itself already tells whether a game is unfinished: 1 when the script names a
        // table, 0 when its table is 0.
        EXPECT_EQ(login.GetUnfinishedGame(), user.Script().unfinishedTable ? 1 : 0);
        onPass = nullptr;
    }
    // Runs the question to its end on the connection LogIn made. The test's function is dropped
    // afterwards because it refers to objects local to the test's body.
    long Run(CReconnect& reconnect)
    {
        const long result = reconnect.Run(m_connect.GetLink(), m_connect.GetNode(), m_menu.get());
        onPass = nullptr;
        return result;
    }

    class CLoginAs : public CLogin {
    public:
        CLoginAs() : CLogin(nullptr) {}
        // Called on every pass; the flag is set before Press, so the name and password are sent
        // once.
        void Type()
        {
            if (GetState() != kWaiting || !GetWindow() || typed)
                return;
            typed = true;
            std::strcpy(GetWindow()->GetTextBuffer(kLoginUserName, 0), "ann");
            std::strcpy(GetWindow()->GetTextBuffer(kLoginPassword, 0), "s3cret-Pw");
            Press(kLoginOk);
        }
        bool typed = false;
    };

    // Kept in the fixture because its link and node serve the login first and the restore question
    // after it.
    CConnect m_connect;
    std::unique_ptr<CMenu> m_menu;
};

TEST_F(CReconnectTest, TheWindowNamesTheGameAndTheAmountAtStake)
{
    // The amount is rounded to two decimals, and the sentence about the stake depends on the
    // result: 3.456 gives "3.46", while 0.004 rounds to nothing and the sentence is left out.
    std::string text;
    ASSERT_TRUE(CReconnect::FormatText(ClientScript(), "Blackjack", 12.5, text));
    EXPECT_EQ(text, "Your last game of Blackjack was not finished. At stake: 12.50. Restore the game to finish it, "
                    "or give it up.");
    ASSERT_TRUE(CReconnect::FormatText(ClientScript(), "Blackjack", 0.004, text));
    EXPECT_EQ(text, "Your last game of Blackjack was not finished. Restore the game to finish it, or give it up.");
    ASSERT_TRUE(CReconnect::FormatText(ClientScript(), "Keno", 3.456, text));
    EXPECT_EQ(text, "Your last game of Keno was not finished. At stake: 3.46. Restore the game to finish it, or "
                    "give it up.");
}

TEST_F(CReconnectTest, ARestoredGameStandsAtTheTableTheUserProcessCreated)
{
    // Table 2003 belongs to game 2000, which the test's menu calls B; the window's text and the
    // ids checked below follow from that.
    user.Script().unfinishedTable = 2003;
    user.Script().amount = 12.5;
    // A user process that issues tickets gives one with the restored seat.
    const uint8_t key[16] = { 3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3 };
    ASSERT_NE(user.UserProcess(), nullptr);
    // Set before the table is restored, since the ticket is issued along with it. The same key
    // checks the ticket at the end of the test.
    ASSERT_EQ(user.UserProcess()->SetTicketKey(key, sizeof(key)), 1);
    LogIn();
    CPlayerReconnect reconnect;
    bool restoreEnabled = false;
    long asked = 0;
    std::vector<uint8_t> frame;
    onPass = [&](long) {
        // The window is drawn a few passes after its text came.
        if (reconnect.Asking() && ++asked == 5) {
            frame = ScreenRgb();
            restoreEnabled = reconnect.ChoiceEnabled(kReconnectRestore);
            reconnect.Press(kReconnectRestore);
        }
    };
    ASSERT_EQ(Run(reconnect), 1) << Error();
    // Noted at the moment of the press and checked here, as the controls are of interest only
    // while the question is open.
    EXPECT_TRUE(restoreEnabled);
    ASSERT_FALSE(frame.empty());
    // An empty string means that the picture matches the stored one; anything else describes the
    // difference.
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "reconnect_window"), "");
    EXPECT_EQ(reconnect.GetRestore(), 1);
    EXPECT_EQ(reconnect.GetTableId(), 2003);
    EXPECT_EQ(reconnect.GetGameId(), 2000);
    // 12.5 has an exact binary form, so comparing for equality holds.
    EXPECT_EQ(reconnect.GetAmount(), 12.5);
    EXPECT_EQ(reconnect.GetText(), "Your last game of B was not finished. At stake: 12.50. Restore the game to finish "
                                   "it, or give it up.");
    // The complete talk with the user process: one question and one choice, with no second request
    // behind the single press.
    EXPECT_EQ(user.Choices(), (Texts{"GetReconnectInfo", "RestoreReconnect"}));
    // The restored game's ticket is held for the game launched at the table.
    const std::string ticket = xTakeTableTicket(2003);
    CTableTicket tables;
    ASSERT_EQ(tables.SetKey(key, sizeof(key)), 1);
    // The ticket has to hold for this user and this table together, at the present time.
    EXPECT_EQ(tables.Verify(static_cast<unsigned long>(user.UserProcess()->GetUserId()), 2003, ticket.c_str(),
                  CTableTicket::Now()),
        1) << ticket;
}

TEST_F(CReconnectTest, AGameGivenUpIsDeletedOnceHoweverOftenThePlayerPresses)
{
    user.Script().unfinishedTable = 1001;
    user.Script().amount = 5.0;
    LogIn();
    CPlayerReconnect reconnect;
    long presses = 0;
    onPass = [&](long) {
        // Asking is left out on purpose: the presses go on after the first choice was sent, when
        // the window no longer waits for the player.
        if (!reconnect.GetText().empty() && presses < 5) {
            ++presses;
            // Odd presses give up and even ones restore, so the first, third and fifth say give
            // up. The first one counts, and the restore that follows must not overrule it.
            reconnect.Press(presses % 2 ? kReconnectGiveUp : kReconnectRestore);
        }
    };
    ASSERT_EQ(Run(reconnect), 1) << Error();
    EXPECT_EQ(reconnect.GetRestore(), 0);
    // Makes sure that a second press really came; otherwise the single DeleteReconnect below would
    // prove nothing.
    EXPECT_GT(presses, 1);
    EXPECT_EQ(user.Choices(), (Texts{"GetReconnectInfo", "DeleteReconnect"}));
}

TEST_F(CReconnectTest, AGameNoLongerInstalledCanOnlyBeGivenUp)
{
    user.Script().unfinishedTable = 9001;
    user.Script().amount = 1.0;
    LogIn();
    CPlayerReconnect reconnect;
    // Both flags start at the opposite of what is expected, so a question that never opens fails
    // the test.
    bool restoreEnabled = true;
    bool giveUpEnabled = false;
    long asked = 0;
    onPass = [&](long) {
        if (!reconnect.Asking())
            return;
        // asked goes up on every open pass, by this test itself. The first pass presses the
        // disabled restore, the second finds 2 and does nothing, the third finds 3 and gives up.
        // Reaching the third shows that the first press left the question open.
        if (asked++ == 0) {
            restoreEnabled = reconnect.ChoiceEnabled(kReconnectRestore);
            giveUpEnabled = reconnect.ChoiceEnabled(kReconnectGiveUp);
            reconnect.Press(kReconnectRestore);
        } else if (asked == 3) {
            reconnect.Press(kReconnectGiveUp);
        }
    };
    ASSERT_EQ(Run(reconnect), 1) << Error();
    EXPECT_FALSE(restoreEnabled);
    EXPECT_TRUE(giveUpEnabled);
    EXPECT_NE(reconnect.GetText().find("Uninstalled"), std::string::npos) << reconnect.GetText();
    EXPECT_EQ(reconnect.GetRestore(), 0);
    // No RestoreReconnect in the list: the press on the disabled choice sent nothing.
    EXPECT_EQ(user.Choices(), (Texts{"GetReconnectInfo", "DeleteReconnect"}));
}

TEST_F(CReconnectTest, AnUnansweredChoiceTimesOutOnceAndIsNotSentAgain)
{
    user.Script().unfinishedTable = 1001;
    user.Script().amount = 7.0;
    // The question is still answered; it is the choice after it that gets no answer.
    user.Script().answerChoice = false;
    LogIn();
    CPlayerReconnect reconnect;
    bool chosen = false;
    long shownAt = -1;
    // Starts as true so that a time-out that never shows fails the check below.
    bool choicesAfterTimeOut = true;
    onPass = [&](long pass) {
        // Three stages: choose once, note the pass on which the time-out message appears, then
        // press again. With shownAt 100, both choices are pressed from pass 106 on, and control
        // 106 joins them from pass 111 to close the window.
        if (!chosen && reconnect.Asking()) {
            chosen = true;
            reconnect.Press(kReconnectRestore);
        } else if (shownAt < 0 && !reconnect.GetShown().empty()) {
            shownAt = pass;
            choicesAfterTimeOut =
                reconnect.ChoiceEnabled(kReconnectRestore) || reconnect.ChoiceEnabled(kReconnectGiveUp);
        } else if (shownAt >= 0 && pass > shownAt + 5) {
            reconnect.Press(kReconnectRestore);
            reconnect.Press(kReconnectGiveUp);
            if (pass > shownAt + 10)
                reconnect.Press(106);
        }
    };
    EXPECT_EQ(Run(reconnect), 0);
    EXPECT_EQ(reconnect.GetShown(), "Unfinished game: The casino did not answer in time. Please try again.");
    EXPECT_FALSE(choicesAfterTimeOut);
    // The late presses add nothing here; a choice that may already have reached the user process
    // is not repeated.
    EXPECT_EQ(user.Choices(), (Texts{"GetReconnectInfo", "RestoreReconnect"}));
}

TEST_F(CReconnectTest, AnUnansweredQuestionEndsInTheTimeOut)
{
    user.Script().unfinishedTable = 1001;
    user.Script().answerReconnectInfo = false;
    LogIn();
    CPlayerReconnect reconnect;
    // passes also counted the connection and the login, so the wait is measured as a difference.
    const long before = passes;
    EXPECT_EQ(Run(reconnect), 0);
    // A lower bound only: the question must not give up before kTimeout passes have gone by.
    EXPECT_GE(passes - before, static_cast<long>(kTimeout));
    EXPECT_EQ(reconnect.GetShown(), "Unfinished game: The casino did not answer in time. Please try again.");
    EXPECT_EQ(user.Choices(), Texts{"GetReconnectInfo"});
}

TEST_F(CReconnectTest, TheUserProcesssReasonsEndTheQuestion)
{
    struct TCase {
        std::string question;
        std::string restore;
        std::string shown;
    };
    // A reason comes either with the answer to the question or with the answer to the restore. The
    // third case has 150 characters, of which 99 are shown behind the prefix.
    const TCase cases[] = {
        {"No game was found.", "", "Unfinished game: No game was found."},
        {"", "The table could not be set up.", "Unfinished game: The table could not be set up."},
        {"", std::string(150, 'r'), "Unfinished game: " + std::string(99, 'r')},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.shown);
        user.Script().unfinishedTable = 1001;
        user.Script().reconnectFailure = c.question;
        user.Script().restoreFailure = c.restore;
        // The cases are walked by reference, so comparing addresses finds the first one. The later
        // cases ask again on the same connection, which shows that a failed question does not use
        // it up.
        if (&c == &cases[0])
            LogIn();
        CPlayerReconnect reconnect;
        onPass = [&](long) {
            if (reconnect.Asking())
                reconnect.Press(kReconnectRestore);
        };
        EXPECT_EQ(Run(reconnect), 0);
        EXPECT_EQ(reconnect.GetShown(), c.shown);
    }
}

TEST_F(CReconnectTest, ThePlayerMayLeave)
{
    user.Script().unfinishedTable = 1001;
    LogIn();
    // Two controls lead out of the window, and each gets a window of its own on the same login.
    for (long control : {106L, 1002L}) {
        CPlayerReconnect reconnect;
        onPass = [&](long) {
            if (reconnect.Asking())
                reconnect.Press(control);
        };
        EXPECT_EQ(Run(reconnect), 0) << control;
        // Run gives 0 for a failure as well, so the state is what tells that the player left.
        EXPECT_EQ(reconnect.GetState(), CReconnect::kLeft);
    }
    // Before the answer a quit request ends the question too.
    user.Script().answerReconnectInfo = false;
    CPlayerReconnect reconnect;
    onPass = [&](long pass) {
        if (pass == 3)
            xSetUserWantToQuit(1);
    };
    EXPECT_EQ(Run(reconnect), 0);
    EXPECT_EQ(reconnect.GetState(), CReconnect::kLeft);
    // The request is not tied to one window, so it is taken back before it can end something else.
    xSetUserWantToQuit(0);
    // Three questions and no choice: leaving neither restores nor deletes the game.
    EXPECT_EQ(user.Choices(), (Texts{"GetReconnectInfo", "GetReconnectInfo", "GetReconnectInfo"}));
}

TEST_F(CReconnectTest, WithoutAConnectionThereIsNothingToAsk)
{
    CPlayerReconnect reconnect;
    // Null link and node are allowed here; the call comes back with 0 and sends nothing.
    EXPECT_EQ(reconnect.Run(nullptr, nullptr, m_menu.get()), 0);
    EXPECT_EQ(user.Choices(), Texts{});
}

} // namespace

namespace {

TEST(ReadReconnectAnswerTest, EachAnswerOfTheUserProcessIsRecognisedAndBounded)
{
    // Fields that an answer does not carry are expected at 0, empty or kNoMessage, so the table
    // also checks that nothing is left unset.
    struct TCase {
        std::string text;
        TReconnectAnswer::EKind kind;
        double amount;
        long table;
        TReconnectAnswer::EMessage messageKind;
        std::string message;
    };
    const std::string longReason(150, 'r');
    // A question needs both an amount and a table: "12.5" alone fails, and so does 1e300, which is
    // out of bounds. A good amount is rounded, 3.456 to 3.46. A Message without a value is
    // kUnreadable, unlike no Message at all, and a packet of another name gives kNone.
    const TCase cases[] = {
        {"ReconnectAnswer\nSuccess = 12.5, 5003\n", TReconnectAnswer::kQuestion, 12.5, 5003,
         TReconnectAnswer::kNoMessage, ""},
        {"ReconnectAnswer\nSuccess = 3.456, 1001\n", TReconnectAnswer::kQuestion, 3.46, 1001,
         TReconnectAnswer::kNoMessage, ""},
        {"ReconnectAnswer\nSuccess = 12.5\n", TReconnectAnswer::kQuestionFailed, 0.0, 0,
         TReconnectAnswer::kNoMessage, ""},
        {"ReconnectAnswer\nSuccess = 1e300, 1001\n", TReconnectAnswer::kQuestionFailed, 0.0, 0,
         TReconnectAnswer::kNoMessage, ""},
        {"ReconnectAnswer\nMessage = \"No game\"\n", TReconnectAnswer::kQuestionFailed, 0.0, 0,
         TReconnectAnswer::kMessage, "No game"},
        {"ReconnectCreated\nSuccess = 5003\n", TReconnectAnswer::kCreated, 0.0, 5003, TReconnectAnswer::kNoMessage,
         ""},
        {"ReconnectCreated\nMessage = \"" + longReason + "\"\n", TReconnectAnswer::kCreateFailed, 0.0, 0,
         TReconnectAnswer::kMessage, std::string(99, 'r')},
        {"ReconnectCreated\nMessage\n", TReconnectAnswer::kCreateFailed, 0.0, 0, TReconnectAnswer::kUnreadable, ""},
        {"ReconnectCreated\n", TReconnectAnswer::kCreateFailed, 0.0, 0, TReconnectAnswer::kNoMessage, ""},
        {"DeleteReconnect\n", TReconnectAnswer::kDeleted, 0.0, 0, TReconnectAnswer::kNoMessage, ""},
        {"Login\nSuccess = 1, 2.0\n", TReconnectAnswer::kNone, 0.0, 0, TReconnectAnswer::kNoMessage, ""},
    };
    CTestGlobals globals;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        CKCBL packet;
        ASSERT_EQ(packet.Import(c.text.c_str(), static_cast<long>(c.text.size())), 1);
        const TReconnectAnswer answer = ReadReconnectAnswer(&packet);
        EXPECT_EQ(answer.kind, c.kind);
        // Compared for equality, so the rounded amount must be the very double that the literal
        // 3.46 gives.
        EXPECT_EQ(answer.amount, c.amount);
        EXPECT_EQ(answer.table, c.table);
        EXPECT_EQ(answer.messageKind, c.messageKind);
        EXPECT_EQ(answer.message, c.message);
        // None of the packets above carries a ticket, and the field has to stay empty then.
        EXPECT_EQ(answer.ticket, "");
    }
    // The ticket is an entry of its own beside Success, and it is passed on as plain text without
    // being checked here.
    CKCBL withTicket;
    const std::string text = "ReconnectCreated\nSuccess = 5003\nTicket = \"1900000000:00ff:ab\"\n";
    ASSERT_EQ(withTicket.Import(text.c_str(), static_cast<long>(text.size())), 1);
    const TReconnectAnswer answer = ReadReconnectAnswer(&withTicket);
    EXPECT_EQ(answer.kind, TReconnectAnswer::kCreated);
    EXPECT_EQ(answer.ticket, "1900000000:00ff:ab");
}

} // namespace
