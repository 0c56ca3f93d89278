// The cashier's passes against the loopback cashier process: the first
// items, the first answer, the time-out and the request ids, the buttons
// that wait with a request, and the foreground window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CCashierClient.h"
#include "CCashierLogin.h"
#include "CConnection.h"
#include "CashierTestSupport.h"
#include "common/options/CCountryList.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CCombobox.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CListbox.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "db/CDBConn.h"

namespace {

using Texts = std::vector<std::string>;
// The first test compares this list with an exact, ordered match, so it fixes the order in which
// the client sends its first request as well as the set of items. The login's own items are not in
// it, because ItemsSince leaves them out.
const Texts kFirstItems = {"ReqTextCodes", "ReqReggedCreditcards", "ReqReggedWirebanks", "ReqTransferInfo",
                           "ReqHelpTexts", "ReqWireBankCountries", "ReqGlobalCollectAccounts"};

// The fixture leaves a logged-in connection and an account with 250.00, but does not start the
// client. Each test calls Init with the script it needs, after it has set up how the process is to
// answer. Tests that run several cashiers in turn make their own CCashierClient and leave the
// member client untouched.
class CCashierClientTest : public CCashierTest {
protected:
    // The order matters here: the account must exist before the login, and the login must succeed
    // on the same node that the tests later hand to Init. The items are counted last, so that what
    // the login sent is not taken for a request of the cashier.
    void SetUp() override
    {
        CCashierTest::SetUp();
        // Called without options, copy_file fails when the target exists, so each test has to
        // start in a directory that has no cashiertest.xrs yet.
        std::filesystem::copy_file(CASINO_TEST_DATA "/cashiertest.xrs", "cashiertest.xrs");
        m_script = std::make_unique<CResData>();
        ASSERT_EQ(m_script->Load("xrs/cashier_main.xrs"), 1) << Error();
        m_app = std::make_unique<CTestApplication>();
        StartPeers();
        m_player = CreateAccount("ann", "pw-of-ann", 250.0, "Lucky", "NLD", "ann@example.org");
        m_connection = ConnectToPeers(m_script.get());
        ASSERT_NE(m_connection, nullptr);
        CCashierLogin login("ann", "pw-of-ann");
        login.SetScript(m_script.get(), 100);
        ASSERT_EQ(login.Login(m_connection->GetLink(), m_connection->GetNode()), 1) << Error();
        process.Items();
        // This mark is where ItemsSince begins. A test that wants only the items of one later step
        // sets it again just before that step.
        m_itemsBefore = process.Items().size();
    }
    // Teardown runs from the user to the used: the client lets go first, while the node given to
    // Init still exists, then the connection, and only then the script the connection was made
    // with. Exit is also reached in tests that never called Init on the member client, so it has
    // to cope with a client that was not started.
    void TearDown() override
    {
        client.Exit();
        m_connection.reset();
        m_app.reset();
        m_script.reset();
        CCountryList::DumpList();
        CCashierTest::TearDown();
    }
    // The cashier's passes (one main-loop pass each) until the condition
    // holds, the cashier ends or the passes are used up; whether it holds.
    bool Tick(const std::function<bool()>& done, long count = 500) { return Tick(client, done, count); }
    // The condition is tested before each pass, so one that already holds costs no pass and moves
    // nothing on. When Ticker returns zero the cashier has ended; that is noted in the fixture and
    // the condition is asked once more, since the last pass may have fulfilled it. A false result
    // therefore means either that the passes ran out or that the cashier ended, and the member
    // ended tells which.
    bool Tick(CCashierClient& cashier, const std::function<bool()>& done, long count = 500)
    {
        for (long pass = 0; pass < count; ++pass) {
            if (done())
                return true;
            xHandler();
            if (!cashier.Ticker()) {
                ended = true;
                return done();
            }
        }
        // The last pass has not been judged yet when the loop runs out, so the condition is asked
        // one more time.
        return done();
    }
    // Returns a copy of the item names from the mark to the end. The mark must not lie beyond the
    // end of the process's list, which holds as long as that list only grows.
    Texts ItemsSince()
    {
        return Texts(process.Items().begin() + static_cast<long>(m_itemsBefore), process.Items().end());
    }
    // The name is looked up in the member client's script, so this works only after its Init and
    // not for a test's own cashier. The result can be null when the control's window is not open.
    // Several tests pass 0 as the window when they do not name one.
    CControlBase* Control(long windowId, const char* name)
    {
        long id = 0;
        client.GetScript()->GetResId(name, &id);
        return client.FindControl(windowId, id);
    }
    long Id(const char* name)
    {
        long id = 0;
        client.GetScript()->GetResId(name, &id);
        return id;
    }
    std::string Text(long windowId, const char* name)
    {
        CControlBase* control = Control(windowId, name);
        return control && control->GetText() ? control->GetText() : "<none>";
    }
    // The player's country in the account book (the first answer names it).
    void SetCountry(const char* code)
    {
        CDBConn db;
        ASSERT_EQ(db.Init(), 1);
        c2dbUser record{};
        // GetUserInfo takes the address of a pointer, so the record on the stack is handed over
        // through this variable. The whole record is read, one field changed and the whole written
        // back, which keeps the account's other fields as they were.
        c2dbUser* buffer = &record;
        long ok = 0;
        ASSERT_EQ(db.GetUserInfo(m_player, &buffer, &ok), 1);
        // snprintf cuts the code to the field's size and always ends it with a zero byte, so a
        // code that is too long cannot run into the next field.
        std::snprintf(record.countryCode, sizeof(record.countryCode), "%s", code);
        EXPECT_EQ(db.UpdateUserInfo(m_player, &record, &ok), 1);
        db.Exit();
    }
    // The window opened in the foreground, as a button of its name in the
    // main window opens it; whether it stands there.
    bool OpenForeground(CCashierClient& cashier, const char* window)
    {
        long id = 0;
        cashier.GetScript()->GetResId(window, &id);
        // The static callback is called directly with the cashier as its last argument, as a
        // released button in the main window would call it. The button's id and the window's id
        // are the same number here, and that is how the cashier knows which window to open.
        CCashierClient::WindowCallback(kGuiReleased, kCashierMainWindow, id, 0, &cashier);
        return Tick(cashier, [&] {
            // Both the window and the idle state are asked for. The callback only puts the cashier
            // into a replacing state and the following passes do the work, so looking at the slot
            // alone could let the test go on before the window's start steps are finished.
            CDialog* shown = cashier.GetSlot(kCashierForegroundSlot);
            return shown && shown->GetID() == id && cashier.GetState() == CCashierClient::kIdle;
        });
    }

    std::unique_ptr<CResData> m_script;
    std::unique_ptr<CTestApplication> m_app;
    std::unique_ptr<CConnection> m_connection;
    long m_player = 0;
    size_t m_itemsBefore = 0;
    // Built with the fixture but not started; Init is left to the tests so that each can choose
    // its script and the way the process answers.
    CCashierClient client;
    // Set by Tick when Ticker returns zero and not reset within a test, so once true it stays true
    // for the rest of that test.
    bool ended = false;
};

// Follows one full life of the cashier with its own script: Init, the first request, the wait
// window, the first answer, the main window with the answer's values, and the Close button that
// ends it.
TEST_F(CCashierClientTest, TheFirstItemsTheFirstAnswerAndTheStartScriptOpenTheCashier)
{
    ASSERT_EQ(client.Init("xrs/cashier.xrs", m_connection->GetNode(), m_player, "C-"), 1);
    // Init leaves the client ready to send; it is the passes of Tick that bring it from here to
    // kWaitFirst.
    EXPECT_EQ(client.GetState(), CCashierClient::kSendInitial);
    ASSERT_TRUE(Tick([&] { return client.GetState() == CCashierClient::kWaitFirst; }));
    EXPECT_TRUE(WindowOpen(1000)) << "the script Init shows the wait window";
    ASSERT_TRUE(Tick([&] { return WindowOpen(1001); })) << "the script Start opens the cashier";
    EXPECT_FALSE(WindowOpen(1000));
    EXPECT_EQ(ItemsSince(), kFirstItems);
    // All seven items went out under a single request id, the first one, so a single answer
    // settles them together.
    EXPECT_EQ(process.RequestIds(), std::vector<long>{1});
    EXPECT_TRUE(client.FirstAnswerRead());
    EXPECT_EQ(client.GetRequestId(), 0) << "the answer ended the wait";
    EXPECT_EQ(client.GetCountry(), "Netherlands");
    EXPECT_EQ(client.GetEmail(), "ann@example.org");
    EXPECT_DOUBLE_EQ(client.GetSecurityLimit(), 500.0);
    EXPECT_EQ(client.GetTransfers().size(), 3u) << "deposit, withdrawal, withdrawal to the player's country";
    EXPECT_EQ(client.GetHelpTexts().size(), 1u);
    EXPECT_EQ(client.GetGcAccounts().size(), 2u);
    EXPECT_EQ(Text(1001, "IDC_CM_WELCOME"), "Welcome to the cashier, Lucky");
    // The 250.00 is the balance that SetUp gave the account, so this text shows that the amount
    // came over from the process with the answer.
    EXPECT_EQ(Text(1001, "IDC_CM_BALANCE"), "Your balance:  250.00 USD");
    EXPECT_EQ(Text(1001, "IDC_CM_BONUS"), "Bonus balance:  0.00 USD");
    EXPECT_EQ(Text(1001, "IDC_CM_EMAIL"), "Receipts go to:  ann@example.org");
    EXPECT_EQ(Text(1001, "IDC_CASHIERHELP"),
              "Deposit money to play for real, or withdraw your winnings.\n\nEvery transfer shows in your cashier log.\n\n");
    EXPECT_TRUE(boxes.empty());

    // Close: the script of the button's name quits.
    CControlBase* close = Control(1001, "IDB_CASHIERCLOSE");
    ASSERT_NE(close, nullptr);
    // The buttons are off while a request waits, so this also shows that the first answer turned
    // them on again before Close is pressed.
    EXPECT_NE(close->GetState(), XGUI_DISABLED);
    CCashierClient::WindowCallback(kGuiReleased, 1001, close->GetID(), 0, &client);
    // Five passes are enough for the quit script. The result of Tick is not needed, because the
    // flag it sets is checked on the next line, and Tick returns as soon as Ticker reports the
    // end.
    Tick([&] { return ended; }, 5);
    EXPECT_TRUE(ended);
}

// Covers a process that stays silent: the button is off during the wait, the time-out shows its
// box, and afterwards the client is free for a new request without counting the first answer as
// read.
TEST_F(CCashierClientTest, ButtonsWaitWithTheRequestAndTheTimeOutRunsItsScript)
{
    // This has to be set before the passes begin, because they send the first request and the
    // process would otherwise answer it.
    process.Script().answerRequests = false;
    ASSERT_EQ(client.Init("cashiertest.xrs", m_connection->GetNode(), m_player, ""), 1);
    ASSERT_TRUE(Tick([&] { return client.GetState() == CCashierClient::kWaitFirst; }));
    ASSERT_TRUE(WindowOpen(2000));
    CControlBase* go = Control(2000, "IDB_GO");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetState(), XGUI_DISABLED) << "no second request while one waits";
    EXPECT_EQ(client.GetRequestId(), 1);
    // 20 seconds of the fake clock pass without an answer.
    const uint32_t sent = FakeClock::Now();
    // The wait gets 2000 passes in place of the usual 500. To reach 20000 ms within them, the fake
    // clock has to move by at least 10 ms a pass on average.
    ASSERT_TRUE(Tick([&] { return !boxes.empty(); }, 2000));
    EXPECT_GE(FakeClock::Now() - sent, 20000u);
    // The test script's TimeoutTime is 20.0 seconds. The upper bound leaves one second of room for
    // the steps between the sending and the box, and still fails if the time-out comes noticeably
    // late.
    EXPECT_LT(FakeClock::Now() - sent, 21000u);
    EXPECT_EQ(boxes, Texts{"Cashier message: Timed out"});
    EXPECT_EQ(client.GetRequestId(), 0);
    EXPECT_NE(go->GetState(), XGUI_DISABLED) << "the buttons come back with the time-out";
    EXPECT_FALSE(client.FirstAnswerRead());
}

// Separates two things that usually come together: reading the parts of a reply, and ending the
// wait for a request. A reply without the request's id does the first but not the second.
TEST_F(CCashierClientTest, OnlyTheReplyThatEchoesTheRequestEndsTheWait)
{
    process.Script().echoRequestId = false;
    ASSERT_EQ(client.Init("cashiertest.xrs", m_connection->GetNode(), m_player, ""), 1);
    // The reply comes, answering nothing: its parts are read all the same.
    ASSERT_TRUE(Tick([&] { return client.FirstAnswerRead(); }));
    // Id 1 is still waiting although the answer's parts have been read, so the time-out that
    // follows belongs to that first request.
    EXPECT_EQ(client.GetRequestId(), 1);
    EXPECT_TRUE(Tick([&] { return !boxes.empty(); }, 2000));
    EXPECT_EQ(boxes, Texts{"Cashier message: Timed out"});
}

// The callback changes the client's state in the middle of the start. The test makes sure that
// this change does not lose the step that handles the first answer: the transfer systems are read,
// Start runs, and the window asked for opens too.
TEST_F(CCashierClientTest, AWindowEventDuringTheStartCannotSkipTheFirstAnswer)
{
    ASSERT_EQ(client.Init("cashiertest.xrs", m_connection->GetNode(), m_player, ""), 1);
    ASSERT_TRUE(Tick([&] { return client.GetState() == CCashierClient::kWaitFirst; }));
    // A button that opens a window in the foreground, pressed before the
    // first answer is in (an event the buttons' wait does not stop).
    CCashierClient::WindowCallback(kGuiReleased, 2000, Id("IDW_DEPOSIT"), 0, &client);
    // The state has left kWaitFirst at once, inside the callback and before any pass. The client
    // must therefore remember by other means than this state that the first answer is still due.
    EXPECT_EQ(client.GetState(), CCashierClient::kReplaceForeground);
    // Both parts are needed: the answer may be read while the window is still being replaced, and
    // an idle state alone would not show that the answer came.
    ASSERT_TRUE(Tick([&] { return client.FirstAnswerRead() && client.GetState() == CCashierClient::kIdle; }));
    EXPECT_FALSE(client.GetTextCodes().empty());
    // The test script describes the deposit window only.
    EXPECT_EQ(client.GetTransfers().size(), 2u) << "the transfer systems of the first answer are read (those the script knows)";
    ASSERT_NE(client.GetSlot(kCashierForegroundSlot), nullptr) << "the window opened as well";
    EXPECT_EQ(client.GetSlot(kCashierForegroundSlot)->GetID(), Id("IDW_DEPOSIT"));
    // The script "Start" ran after the first answer.
    bool started = false;
    // The text code is the trace that the script leaves in the client, so finding it in the list
    // is how the test sees that the script was run.
    for (const TCashierTextCode& code : client.GetTextCodes())
        started = started || code.code == "Started";
    EXPECT_TRUE(started);
}

// Starts the clock shortly before its 32-bit end, so that the 20 seconds of waiting cross it. A
// deadline compared as a plain number would fail here: 0xFFFFFFFF - 5000 + 20000 wraps to 14999,
// which is less than the time of sending, and the request would time out at once.
TEST_F(CCashierClientTest, TheTimeOutCountsOnAClockThatDoesNotWrap)
{
    // The 32-bit millisecond clock wraps 5 seconds after the request.
    FakeClock::Set(0xFFFFFFFFu - 5000u);
    process.Script().answerRequests = false;
    ASSERT_EQ(client.Init("cashiertest.xrs", m_connection->GetNode(), m_player, ""), 1);
    // Waits until a request has its id, so that the time taken next is that of the sending and not
    // that of Init.
    ASSERT_TRUE(Tick([&] { return client.GetRequestId() != 0; }));
    const uint32_t sent = FakeClock::Now();
    ASSERT_TRUE(Tick([&] { return !boxes.empty(); }, 2000));
    // Unsigned subtraction works modulo 2^32, so the difference is right across the wrap. With
    // sent at 0xFFFFFFFF - 5000 and the clock now at 14999, the result is 20000.
    const uint32_t waited = FakeClock::Now() - sent;
    EXPECT_GE(waited, 20000u);
    EXPECT_LT(waited, 21000u);
}

// Opens the deposit window, types an amount, goes to another window and comes back. Only one
// window stands in the foreground slot at a time, so the amount has to be kept elsewhere while the
// other one is shown, namely in the window's transfer system.
TEST_F(CCashierClientTest, AForegroundWindowKeepsItsValuesInItsTransferSystem)
{
    ASSERT_EQ(client.Init("cashiertest.xrs", m_connection->GetNode(), m_player, ""), 1);
    ASSERT_TRUE(Tick([&] { return client.FirstAnswerRead() && client.GetState() == CCashierClient::kIdle; }));
    // Slot 0 holds the window of the script Init at (100, 50).
    CCashierClient::WindowCallback(kGuiReleased, 2000, Id("IDW_DEPOSIT"), 0, &client);
    ASSERT_TRUE(Tick([&] { return client.GetSlot(kCashierForegroundSlot) != nullptr; }));
    CDialog* deposit = client.GetSlot(kCashierForegroundSlot);
    long x = 0, y = 0;
    deposit->GetPos(x, y);
    // The first window stands at (100, 50) and this one comes out at (110, 70), so its own offset
    // of (10, 20) was added to that position.
    EXPECT_EQ(x, 110);
    EXPECT_EQ(y, 70) << "placed relative to the first window";
    ASSERT_NE(client.GetCurrentTransfer(), nullptr);
    // Opening the window also made its transfer system the current one; the two are matched by the
    // window's id.
    EXPECT_EQ(client.GetCurrentTransfer()->windowId, Id("IDW_DEPOSIT"));
    EXPECT_EQ(Text(Id("IDW_DEPOSIT"), "IDC_HELPTEXT"),
              "Amount:\nFrom 10.00 to 5000.00 a deposit\n\nTime:\nAt once\n\nServiceCharge:\nNone\n\n"
              "Deposits are booked to your casino account at once.\n\n");
    CDialog::PutText(Control(Id("IDW_DEPOSIT"), "IDE_AMOUNT"), "75.00");

    // Another foreground window and back: the amount comes back.
    CCashierClient::WindowCallback(kGuiReleased, 2000, Id("IDW_OTHER"), 0, &client);
    ASSERT_TRUE(Tick([&] { return client.GetSlot(kCashierForegroundSlot)->GetID() == Id("IDW_OTHER"); }));
    // The test script puts the player's e-mail address into this window's text, so a name in the
    // script was replaced by a value from the first answer.
    EXPECT_EQ(Text(Id("IDW_OTHER"), "IDC_TEXT"), "ann@example.org");
    CCashierClient::WindowCallback(kGuiReleased, 2000, Id("IDW_DEPOSIT"), 0, &client);
    ASSERT_TRUE(Tick([&] { return client.GetSlot(kCashierForegroundSlot)->GetID() == Id("IDW_DEPOSIT"); }));
    EXPECT_EQ(Text(Id("IDW_DEPOSIT"), "IDE_AMOUNT"), "75.00");
}

// Builds a deposit by hand to look at the reply alone. The reply brings a script that shows a box
// and sets a text code, and the new balance must be seen in the box, in the text codes and on the
// process's side.
TEST_F(CCashierClientTest, ReplyScriptsRunBeforeTheReplysLists)
{
    ASSERT_EQ(client.Init("cashiertest.xrs", m_connection->GetNode(), m_player, ""), 1);
    ASSERT_TRUE(Tick([&] { return client.FirstAnswerRead() && client.GetState() == CCashierClient::kIdle; }));
    // A deposit of the transfer system's window: the reply is a script.
    ASSERT_EQ(client.BeginRequest(true), 1);
    CCommNode* node = m_connection->GetNode();
    // Items written between NewChunk and ExitChunk belong to the chunk, which names the transfer's
    // window. Each argument list ends with KEND; the chunk has to be closed before SendRequest,
    // and the whole must stand between BeginRequest and SendRequest.
    ASSERT_EQ(node->NewChunk(KSTRING, "ReqTransfer", KSTRING, "IDW_DEPOSIT", KEND), 1);
    ASSERT_EQ(node->NewItem("IDE_AMOUNT", KSTRING, "50.00", KEND), 1);
    ASSERT_EQ(node->NewItem("IDC_DEPOSITCARD", KSTRING, "Visa ending 1111", KEND), 1);
    ASSERT_EQ(node->ExitChunk(), 1);
    ASSERT_EQ(client.SendRequest(), 1);
    // BeginRequest refuses with 0 while an id waits. Code that builds a request must therefore
    // look at its result before it writes items to the node.
    EXPECT_EQ(client.BeginRequest(true), 0) << "one request waits at a time";
    ASSERT_TRUE(Tick([&] { return !boxes.empty(); }));
    EXPECT_EQ(boxes, Texts{"Cashier message: Your deposit of 50.00 has been booked. Your balance is 300.00."});
    // The ids count on within one client: 1 was the first request and 2 is this deposit. The
    // refused BeginRequest used up no id that reached the process.
    EXPECT_EQ(process.RequestIds(), (std::vector<long>{1, 2}));
    bool balance = false;
    for (const TCashierTextCode& code : client.GetTextCodes())
        balance = balance || (code.code == "Balance" && code.text == "300.00");
    EXPECT_TRUE(balance);
    ASSERT_EQ(process.Transfers().size(), 1u);
    EXPECT_DOUBLE_EQ(process.Transfers()[0].balance, 300.0);
}

// Lets the script command send the transfer and checks both ends of it: what the process books,
// and what the client keeps of the form afterwards. The amount is kept for the next time the
// window opens, while the card number is neither kept nor left in the form.
TEST_F(CCashierClientTest, SendTransferSendsTheWindowsValuesInTheSystemsChunk)
{
    ASSERT_EQ(client.Init("cashiertest.xrs", m_connection->GetNode(), m_player, ""), 1);
    ASSERT_TRUE(Tick([&] { return client.FirstAnswerRead() && client.GetState() == CCashierClient::kIdle; }));
    ASSERT_EQ(client.RunScript("OpenTwo", nullptr), 1);
    CDialog::PutText(Control(Id("IDW_DEPOSIT"), "IDE_AMOUNT"), "50.00");
    CDialog::PutText(Control(Id("IDW_DEPOSIT"), "IDE_CCNUMBER"), "4111111111111111");
    CDialog::PutText(Control(Id("IDW_DEPOSIT"), "IDC_DEPOSITCARD"), "Visa ending 1111");
    // Without a current system nothing is sent.
    ASSERT_EQ(client.RunScript("Send", nullptr), 1);
    // RunScript still returned 1 above, so a script that finds no current system counts as run.
    // The request id is what shows that nothing was sent.
    EXPECT_EQ(client.GetRequestId(), 0);
    // This script makes the deposit system the current one, which is what the same Send script
    // lacked a moment ago.
    ASSERT_EQ(client.RunScript("NewDeposit", nullptr), 1);
    ASSERT_EQ(client.RunScript("Send", nullptr), 1);
    EXPECT_NE(client.GetRequestId(), 0) << "the request waits for its answer";
    ASSERT_TRUE(Tick([&] { return !boxes.empty(); }));
    EXPECT_EQ(boxes, Texts{"Cashier message: Your deposit of 50.00 has been booked. Your balance is 300.00."});
    ASSERT_EQ(process.Transfers().size(), 1u);
    EXPECT_DOUBLE_EQ(process.Transfers()[0].balance, 300.0);
    // The system keeps the values it sent.
    CKCBL* list = client.GetCurrentTransfer()->list.get();
    // FindItem has to come first: it finds the item whose first value GetString(0) then reads.
    ASSERT_NE(list->FindItem("IDE_AMOUNT"), 0);
    EXPECT_STREQ(list->GetString(0), "50.00");
    // Once sent, the card number is gone from the form, and the system
    // never keeps it.
    EXPECT_EQ(Text(Id("IDW_DEPOSIT"), "IDE_CCNUMBER"), "");
    EXPECT_EQ(list->FindItem("IDE_CCNUMBER"), 0);
}

TEST_F(CCashierClientTest, SendItemToServerSendsOneItemWithoutWaiting)
{
    ASSERT_EQ(client.Init("cashiertest.xrs", m_connection->GetNode(), m_player, ""), 1);
    ASSERT_TRUE(Tick([&] { return client.FirstAnswerRead() && client.GetState() == CCashierClient::kIdle; }));
    // The mark is moved past the first request's items, so that ItemsSince shows only what the
    // script sends.
    m_itemsBefore = process.Items().size();
    ASSERT_EQ(client.RunScript("SendItem", nullptr), 1);
    // The item went out without taking a request id, so the buttons stay usable and no time-out
    // can follow.
    EXPECT_EQ(client.GetRequestId(), 0);
    ASSERT_TRUE(Tick([&] { return !ItemsSince().empty(); }));
    EXPECT_EQ(ItemsSince(), Texts{"ReqSomething"});
    EXPECT_TRUE(boxes.empty());
}

// One script asks for a reference number, and the answer sets off the rest: the number is shown,
// the button is turned off, the transfer is sent and the deposit page is written from its
// template.
TEST_F(CCashierClientTest, AReferenceNumberIsShownSentAndPutIntoTheDepositPage)
{
    // The page is made from the template in this directory, so both have to be there before the
    // script runs.
    std::filesystem::create_directory("help");
    std::filesystem::copy_file(CASINO_TEST_DATA "/gcdeposittemplate.html", "help/gcdeposittemplate.html");
    ASSERT_EQ(client.Init("cashiertest.xrs", m_connection->GetNode(), m_player, ""), 1);
    ASSERT_TRUE(Tick([&] { return client.FirstAnswerRead() && client.GetState() == CCashierClient::kIdle; }));
    ASSERT_EQ(client.RunScript("AskRefNo", nullptr), 1);
    const long confirm = Id("IDW_DLOCALBANK_CONFIRM");
    ASSERT_TRUE(Tick([&] { return Text(confirm, "IDE_GC_DEPOSITREFNO") == "GC1"; }));
    EXPECT_EQ(Control(confirm, "IDB_LOCALBANKTRANSFER_GETREFNO")->GetState(), XGUI_DISABLED);
    bool sent = false;
    for (const TCashierTextCode& code : client.GetTextCodes())
        sent = sent || code.code == "TransferSent";
    EXPECT_TRUE(sent) << "the script SendTransfer ran";
    std::ifstream page("help/gcdepositinfo.html");
    std::string text((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<p>Reference: GC1</p>"), std::string::npos) << text;
    // The bank's name holds angle brackets. They must reach the page as &lt; and &gt;, since a
    // browser would otherwise take <One> for a tag and not show it.
    EXPECT_NE(text.find("<p>Bank: [Bank &lt;One&gt;]"), std::string::npos) << text;
    EXPECT_TRUE(boxes.empty());
}

// Sends the removal for two entries of the list, one that the process does not know and one that
// it does. The refusal must leave the client's cards alone, and the success must take the card
// away.
TEST_F(CCashierClientTest, RemoveCreditcardNamesTheSelectedCardAndWaits)
{
    ASSERT_EQ(client.Init("cashiertest.xrs", m_connection->GetNode(), m_player, ""), 1);
    ASSERT_TRUE(Tick([&] { return client.FirstAnswerRead() && client.GetState() == CCashierClient::kIdle; }));
    ASSERT_EQ(client.RunScript("OpenCards", nullptr), 1);
    auto* box = static_cast<CCombobox*>(Control(0, "IDC_CARDS"));
    ASSERT_NE(box, nullptr);
    // Entries are numbered from 1 in the order they are added, so "My Visa" is entry 1 and "Visa
    // ending 1111" entry 2; the cases below count on that.
    ASSERT_EQ(box->Add(const_cast<char*>("My Visa")), 1);
    ASSERT_EQ(box->Add(const_cast<char*>("Visa ending 1111")), 1);
    ASSERT_EQ(client.GetCards().size(), 1u) << "the process registers a card for every player";
    struct TCase {
        long entry;
        const char* box;
        size_t cardsLeft;
    };
    // The order of the rows matters: the refused removal comes first and leaves one card, so that
    // the second row still has a card to remove.
    const TCase cases[] = {
        {1, "Cashier message: This card is not registered.", 1},
        {2, "Cashier message: Your card Visa ending 1111 has been removed.", 0},
    };
    for (const TCase& c : cases) {
        boxes.clear();
        box->SetSelected(c.entry);
        m_itemsBefore = process.Items().size();
        const size_t mark = process.ItemTexts().size();
        ASSERT_EQ(client.RunScript("RemoveCard", nullptr), 1);
        EXPECT_NE(client.GetRequestId(), 0);
        // The id also goes back to 0 after a time-out. The check of the box below tells the two
        // apart, because a time-out would show its own message.
        ASSERT_TRUE(Tick([&] { return client.GetRequestId() == 0; }));
        EXPECT_EQ(ItemsSince(), Texts{"RemoveCreditcard"});
        EXPECT_EQ(process.ItemTexts().back(), std::string("RemoveCreditcard ") + (c.entry == 1 ? "My Visa" : "Visa ending 1111"));
        EXPECT_EQ(process.ItemTexts().size(), mark + 1);
        EXPECT_EQ(boxes, Texts{c.box});
        EXPECT_EQ(client.GetCards().size(), c.cardsLeft) << "the reply's cards are kept";
    }
}

// Each bad script has to make Init return 0 and show exactly one box that names the cause. At the
// end the test script is read with success, to show the values Init takes from it.
TEST_F(CCashierClientTest, InitFailsWithItsBoxOnABadScript)
{
    struct TCase {
        const char* name;
        const char* text;
        const char* box;
    };
    // A null text means that no file is written, which gives the load error. A missing TimeoutTime
    // and one of -3 share the same message, so a negative time counts as no time. In the last row
    // the code type is "x", which is not a number.
    const TCase cases[] = {
        {"missing.xrs", nullptr, "Cashier setup error: Unable to load resource pScript"},
        {"notimeout.xrs", "; script\n{ = Data\n    Other = 1\n}\n", "Cashier setup error: Unable to get the timeout time"},
        {"badtimeout.xrs", "; script\n{ = Data\n    TimeoutTime = -3\n}\n",
         "Cashier setup error: Unable to get the timeout time"},
        {"badcode.xrs", "; script\n{ = Data\n    TimeoutTime = 5\n    { = BankCodeNames\n        N = SWIFT, x\n    }\n}\n",
         "Cashier error: Can not get bank code type from resource file"},
    };
    for (const TCase& c : cases) {
        if (c.text)
            std::ofstream(c.name) << c.text;
        boxes.clear();
        CCashierClient bad;
        EXPECT_EQ(bad.Init(c.name, m_connection->GetNode(), m_player, ""), 0) << c.name;
        EXPECT_EQ(boxes, Texts{c.box}) << c.name;
    }
    CCashierClient good;
    // A last argument that is too long does not make Init fail.
    ASSERT_EQ(good.Init("cashiertest.xrs", m_connection->GetNode(), m_player, "prefix-is-too-long"), 1);
    // The tests of the time-out rest on this value of 20 seconds.
    EXPECT_FLOAT_EQ(good.GetTimeoutTime(), 20.0f);
    EXPECT_EQ(good.GetAccountCountryOnly(), 0);
    ASSERT_EQ(good.GetBankCodeNames().size(), 2u);
    EXPECT_EQ(good.GetBankCodeNames()[1].name, "BLZ");
    EXPECT_EQ(good.GetBankCodeNames()[1].codeType, 4);
}

// The local bank windows in the foreground: the player's country (from the
// first answer's "UserCountry", here the Netherlands) chosen in their
// country lists, and with account-country-only the list cut to it.
TEST_F(CCashierClientTest, TheLocalBankWindowsChooseThePlayersCountry)
{
    // Makes a complete small script as text: the ids, a time-out, the switch for the account's
    // country only, and the two local bank windows with the country lists given. Building it here
    // lets each case vary only the switch and the entries.
    const auto script = [](bool only, const char* depositCountries, const char* addCountries) {
        const auto box = [](const char* name, const char* entries) {
            std::string text = "    { = Combobox, " + std::string(name) + "\n        Create = 10, 10, 150, 24, 80, "
                               "XKEY_NONE, 0\n        Font = Text\n";
            // Splits the list at its commas, one Text line for each entry. For "Germany,Spain" the
            // first round writes Germany and leaves "Spain"; the second finds no comma, writes the
            // whole rest and ends the loop. An empty list writes no entry.
            for (std::string rest = entries; !rest.empty();) {
                const size_t comma = rest.find(',');
                text += "        Text = \"" + rest.substr(0, comma) + "\"\n";
                rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
            }
            return text + "    }\n";
        };
        const auto button = [](const char* name, int y) {
            return "    { = Button, " + std::string(name) + "\n        Create = \"B\", 10, " + std::to_string(y)
                + ", 80, 24, XKEY_NONE, CNTRL_EXTRUDED\n        Font = Text\n    }\n";
        };
        return "; script\n{ = Defines\n    IDW_MAIN = 2000\n    IDW_DLOCALBANK = 2100\n    IDW_ADDLOCALBANK = 2101\n"
               "    IDC_GLOBALCOLLECTCOUNTRY = 2110\n    IDC_ADDWIREBANKCOUNTRIES = 2111\n"
               "    IDB_LOCALBANKTRANSFER_PROCEED = 2120\n    IDB_REGISTERNEWWIREBANK = 2121\n"
               "    IDB_SEARCHBYBANKADDRESS = 2122\n}\n{ = Fonts\n    Text = fonts/sans12.xbf\n}\n"
               "{ = Data\n    TimeoutTime = 20.0\n    ACCOUNTCOUNTRY_ONLY = "
            + std::string(only ? "TRUE" : "FALSE")
            + "\n    { = Scripts\n        { = Init\n            Windows = IDW_MAIN\n        }\n"
              "        { = Start\n        }\n        { = RequestTimedOut\n        }\n"
              "        { = InitDepositLocalBank\n            TextCode = LocalBank, opened\n        }\n    }\n}\n"
              "{ = Window, IDW_MAIN\n    Create = \"Main\", 100, 50, 300, 200, XWIN_TITLEBAR|XWIN_FRAME\n}\n"
              "{ = Window, IDW_DLOCALBANK\n    Create = \"Local\", 0, 0, 300, 200, XWIN_TITLEBAR|XWIN_FRAME\n"
            + box("IDC_GLOBALCOLLECTCOUNTRY", depositCountries) + button("IDB_LOCALBANKTRANSFER_PROCEED", 60)
            + "}\n{ = Window, IDW_ADDLOCALBANK\n    Create = \"Add\", 0, 0, 300, 200, XWIN_TITLEBAR|XWIN_FRAME\n"
            + box("IDC_ADDWIREBANKCOUNTRIES", addCountries) + button("IDB_REGISTERNEWWIREBANK", 60)
            + button("IDB_SEARCHBYBANKADDRESS", 90) + "}\n";
    };
    struct TCase {
        const char* name;
        bool only;
        const char* window;
        const char* countries;
        const char* box;
        // The entries left, the selected one marked '*'.
        Texts entries;
        bool scriptRan;
        bool buttonsOff;
    };
    // The rows cross two windows with the switch on and off. "netherlands" and "NETHERLANDS" both
    // match the answer's "Netherlands", so letter case does not count, and the entry keeps the
    // spelling of the script. The message in the window for adding a bank ends with a blank and
    // the deposit's does not; the comparison is exact, so both must stay as they are.
    const TCase cases[] = {
        {"preselected", false, "IDW_DLOCALBANK", "Germany,netherlands,Spain", "IDC_GLOBALCOLLECTCOUNTRY",
         {"Germany", "*netherlands", "Spain"}, true, false},
        {"cut to the country", true, "IDW_DLOCALBANK", "Germany,netherlands,Spain", "IDC_GLOBALCOLLECTCOUNTRY",
         {"*netherlands"}, true, false},
        {"no country: the list says so", true, "IDW_DLOCALBANK", "Germany,Spain", "IDC_GLOBALCOLLECTCOUNTRY",
         {"*No valid country!"}, true, true},
        {"adding a bank: no script, the list says so", true, "IDW_ADDLOCALBANK", "Germany,Spain",
         "IDC_ADDWIREBANKCOUNTRIES", {"*No valid country! "}, false, true},
        {"adding a bank: cut to the country", true, "IDW_ADDLOCALBANK", "NETHERLANDS,Spain",
         "IDC_ADDWIREBANKCOUNTRIES", {"*NETHERLANDS"}, false, false},
        {"no country and not cut: nothing changes", false, "IDW_ADDLOCALBANK", "Germany,Spain",
         "IDC_ADDWIREBANKCOUNTRIES", {"*Germany", "Spain"}, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before Init reads it. The window that is not under test gets the single entry
        // "A".
        std::ofstream("countries.xrs") << script(c.only, c.window == std::string("IDW_DLOCALBANK") ? c.countries : "A",
                                                 c.window == std::string("IDW_ADDLOCALBANK") ? c.countries : "A");
        CCashierClient local;
        ASSERT_EQ(local.Init("countries.xrs", m_connection->GetNode(), m_player, ""), 1);
        ASSERT_TRUE(Tick(local, [&] { return local.FirstAnswerRead() && local.GetState() == CCashierClient::kIdle; }));
        ASSERT_EQ(local.GetCountry(), "Netherlands");
        long windowId = 0;
        ASSERT_EQ(local.GetScript()->GetResId(c.window, &windowId), 1);
        CCashierClient::WindowCallback(kGuiReleased, 2000, windowId, 0, &local);
        ASSERT_TRUE(Tick(local, [&] { return local.GetSlot(kCashierForegroundSlot) != nullptr; }));
        CDialog* window = local.GetSlot(kCashierForegroundSlot);
        long boxId = 0;
        local.GetScript()->GetResId(c.box, &boxId);
        auto* box = static_cast<CCombobox*>(window->GetCtrl(boxId));
        ASSERT_NE(box, nullptr);
        // The selection is read before the loop, because the loop selects each entry in turn to
        // get at its text and so moves it.
        const long selected = box->GetSelected();
        Texts entries;
        // Entries count from 1 up to and including GetNumEntries.
        for (long entry = 1; entry <= box->GetNumEntries(); ++entry) {
            box->SetSelected(entry);
            CControlBase* shown = box->GetSelectedControl();
            entries.push_back((entry == selected ? "*" : "") + std::string(shown && shown->GetText() ? shown->GetText() : ""));
        }
        EXPECT_EQ(entries, c.entries);
        bool ran = false;
        // The script for the deposit window leaves the text code LocalBank, so finding it tells
        // whether that script ran. The window for adding a bank has no such script here.
        for (const TCashierTextCode& code : local.GetTextCodes())
            ran = ran || code.code == "LocalBank";
        EXPECT_EQ(ran, c.scriptRan);
        for (const char* name : {"IDB_LOCALBANKTRANSFER_PROCEED", "IDB_REGISTERNEWWIREBANK", "IDB_SEARCHBYBANKADDRESS"}) {
            long id = 0;
            local.GetScript()->GetResId(name, &id);
            // Each window holds only some of the three buttons, so one that is not found is passed
            // over and not counted as an error.
            if (CControlBase* button = window->GetCtrl(id)) {
                EXPECT_EQ(button->GetState() == XGUI_DISABLED, c.buttonsOff) << name;
            }
        }
        // The next round rewrites the same script file and starts a new cashier on the same node,
        // so this one has to let go first.
        local.Exit();
    }
}

// The player's country in the cashier's own local bank windows: the
// country the first answer names is the only one offered (the cashier's
// script keeps the account's country only), its banks to pay to are listed
// and the codes its banks go by are offered at once; a country where the
// cashier has no bank says so and turns the windows' buttons off.
TEST_F(CCashierClientTest, TheLocalBankWindowsOfferThePlayersCountryItsBanksAndItsCodes)
{
    struct TCase {
        const char* country;
        Texts countries; // the deposit's country list
        Texts banks;
        Texts addCountries; // the new account's country list
        // The code types offered (radio buttons not disabled).
        Texts codes;
        bool buttonsOn;
    };
    const Texts allCodes = {"IDR_SWIFT", "IDR_ABA", "IDR_SORTING", "IDR_BLZ"};
    // The codes of a row must stand in the order of allCodes, because they are gathered in that
    // order. For GBR the list has no country left to choose, so no code is ruled out and all four
    // stay on, while the buttons that would need a country go off.
    const TCase cases[] = {
        {"NLD", {"Netherlands"}, {"Loopback Bank"}, {"Netherlands"}, {"IDR_SWIFT"}, true},
        {"DEU", {"Germany"}, {"Ruecklauf Bank"}, {"Germany"}, {"IDR_BLZ"}, true},
        {"GBR", {"No valid country!"}, {}, {"No valid country! "}, allCodes, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.country);
        // The country reaches the cashier with the first answer, so it has to be in the account
        // book before Init and its request.
        SetCountry(c.country);
        CCashierClient cashier;
        ASSERT_EQ(cashier.Init("xrs/cashier.xrs", m_connection->GetNode(), m_player, ""), 1);
        ASSERT_TRUE(Tick(cashier, [&] { return cashier.FirstAnswerRead() && cashier.GetSlot(0); }));
        // Looks up the name in this cashier's own script; the fixture's Control would ask the
        // member client, which is not started in this test.
        const auto control = [&](const char* name) {
            long id = 0;
            cashier.GetScript()->GetResId(name, &id);
            return cashier.FindControl(0, id);
        };
        ASSERT_TRUE(OpenForeground(cashier, "IDW_DLOCALBANK"));
        EXPECT_EQ(EntriesOf(control("IDC_GLOBALCOLLECTCOUNTRY")), c.countries);
        EXPECT_EQ(EntriesOf(control("IDC_GLOBALCOLLECTBANKS")), c.banks);
        EXPECT_EQ(control("IDB_LOCALBANKTRANSFER_PROCEED")->GetState() != XGUI_DISABLED, c.buttonsOn);

        ASSERT_TRUE(OpenForeground(cashier, "IDW_ADDLOCALBANK"));
        EXPECT_EQ(EntriesOf(control("IDC_ADDWIREBANKCOUNTRIES")), c.addCountries);
        Texts codes;
        for (const std::string& radio : allCodes)
            if (control(radio.c_str())->GetState() != XGUI_DISABLED)
                codes.push_back(radio);
        EXPECT_EQ(codes, c.codes);
        for (const char* button : {"IDB_REGISTERNEWWIREBANK", "IDB_SEARCHBYBANKADDRESS"})
            EXPECT_EQ(control(button)->GetState() != XGUI_DISABLED, c.buttonsOn) << button;
        // Searching by code stays possible in every row, also for GBR, where the other two buttons
        // are off.
        EXPECT_EQ(control("IDB_SEARCHBYBANKCODE")->GetState() != XGUI_DISABLED, true);
        cashier.Exit();
    }
}

// A player walks the local bank windows of the cashier's own script: he
// registers an account in his country, then deposits by bank transfer to
// the cashier's bank there: the bank chosen, the reference number given,
// the transfer announced with the bank's hidden fields, the deposit page
// written and opened. The same number is not taken twice.
TEST_F(CCashierClientTest, ALocalAccountIsRegisteredAndADepositByBankTransferAnnounced)
{
    std::filesystem::create_directory("help");
    for (const char* name : {"gcdeposittemplate.html", "gcdepositwait.html"})
        std::filesystem::copy_file(std::string(CASINO_STAGE_DIR "/help/") + name, std::string("help/") + name);
    // The page of an earlier deposit.
    std::ofstream("help/gcdepositinfo.html") << "<p>Reference: GC0</p>";
    // Reads the file again at each call, so a caller sees the page as it stands at that moment.
    const auto page = [] {
        std::ifstream in("help/gcdepositinfo.html");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // A lambda without captures is given to SetBrowser, so the list it writes to has to be static.
    // Being static it would keep its entries if the test ran again, which is why it is cleared
    // first.
    static Texts opened;
    opened.clear();
    CCashierClient::SetBrowser([](const char* address) -> long {
        opened.emplace_back(address);
        return 1;
    });
    ASSERT_EQ(client.Init("xrs/cashier.xrs", m_connection->GetNode(), m_player, ""), 1);
    ASSERT_TRUE(Tick([&] { return client.FirstAnswerRead() && client.GetSlot(0); }));
    const auto press = [&](const char* window, const char* button) {
        CCashierClient::WindowCallback(kGuiReleased, Id(window), Id(button), 0, &client);
    };
    // Empties the boxes and then waits for a new one, so it must be called after the press whose
    // message it awaits. This relies on the message coming during the passes and not inside the
    // press itself.
    const auto box = [&](const char* what) {
        boxes.clear();
        EXPECT_TRUE(Tick([&] { return !boxes.empty(); })) << what;
        return boxes.empty() ? std::string() : boxes.back();
    };

    ASSERT_TRUE(OpenForeground(client, "IDW_ADDLOCALBANK"));
    const long add = Id("IDW_ADDLOCALBANK");
    for (const auto& [edit, text] : {std::pair{"IDE_ADDWIREBANKNAME", "Amstel Bank"},
                                     std::pair{"IDE_ADDWIREACCOUNTNAMEFIRST", "Ann Example"},
                                     std::pair{"IDE_ADDWIREACCOUNTNO", "NL22 AMST 3333"}})
        CDialog::PutText(Control(add, edit), text);
    const size_t sent = process.ItemTexts().size();
    press("IDW_ADDLOCALBANK", "IDB_REGISTERNEWWIREBANK");
    EXPECT_EQ(box("the registration"), "Cashier message: Your bank account at Amstel Bank has been registered.");
    EXPECT_EQ(Texts(process.ItemTexts().begin() + static_cast<long>(sent), process.ItemTexts().end()),
              Texts{"ReqTransfer IDW_ADDLOCALBANK"})
        << "only the open window's transfer is sent";
    EXPECT_EQ(process.Registrations().back(), "bank account Amstel Bank NL22 AMST 3333 of Ann Example added");
    ASSERT_TRUE(Tick([&] { return client.GetSlot(kCashierForegroundSlot)->GetID() == Id("IDW_BANKS"); }));
    // One account was registered by the process for the player, and the new one is added behind
    // it.
    ASSERT_EQ(client.GetWireBanks().size(), 2u);
    EXPECT_EQ(client.GetWireBanks()[1].name, "Amstel Bank");

    // The deposit: the bank chosen fills the fields the page takes.
    ASSERT_TRUE(OpenForeground(client, "IDW_DLOCALBANK"));
    const long deposit = Id("IDW_DLOCALBANK");
    // Selecting the bank is enough to fill the fields; the test presses nothing between this line
    // and the checks below.
    ASSERT_EQ(Control(deposit, "IDC_GLOBALCOLLECTBANKS")->SetSelected(1), 1);
    EXPECT_EQ(Text(deposit, "IDE_GC_ACCOUNTNO"), "NL00LOOP0123456789");
    EXPECT_EQ(Text(deposit, "IDE_GC_ACCOUNTHOLDER"), "GlobalCollect");
    press("IDW_DLOCALBANK", "IDB_LOCALBANKTRANSFER_PROCEED");
    const long confirm = Id("IDW_DLOCALBANK_CONFIRM");
    ASSERT_TRUE(Tick([&] { return client.GetSlot(kCashierForegroundSlot)->GetID() == confirm; }));
    EXPECT_EQ(Text(confirm, "IDE_GC_BANK"), "Loopback Bank");
    EXPECT_EQ(Text(confirm, "IDE_GC_CITY"), "Amsterdam");
    // Until a number comes the page asks for one.
    EXPECT_EQ(page().find("GC0"), std::string::npos);
    EXPECT_NE(page().find("Ask for your reference number"), std::string::npos) << page();
    EXPECT_NE(page().find("<td>NL00LOOP0123456789</td>"), std::string::npos) << page();

    press("IDW_DLOCALBANK_CONFIRM", "IDB_LOCALBANKTRANSFER_GETREFNO");
    EXPECT_EQ(box("the announcement"),
              "Cashier message: Your reference number GC1 is noted. Your deposit is booked to your casino account "
              "when the transfer arrives.");
    // The number stands in the window and the button that asks for one is off, so the player
    // cannot ask for a second number for the same deposit.
    EXPECT_EQ(Text(confirm, "IDE_GC_DEPOSITREFNO"), "GC1");
    EXPECT_EQ(Control(confirm, "IDB_LOCALBANKTRANSFER_GETREFNO")->GetState(), XGUI_DISABLED);
    EXPECT_EQ(process.Registrations().back(), "bank transfer GC1 to GC-NL-1 noted");
    const Texts hidden = {Text(confirm, "IDE_GC_SPECIALID"), Text(confirm, "IDE_GC_SWIFTCODE"),
                          Text(confirm, "IDE_GC_ISO"), Text(confirm, "IDE_GC_CUSTID"), Text(confirm, "IDE_GC_CURRENCY")};
    // These fields are sent with the announcement. The fourth is the player's own id, and the
    // first is the account that the process noted in its registration above.
    EXPECT_EQ(hidden, (Texts{"GC-NL-1", "LOOPNL2A", "NLD", std::to_string(m_player), "USD"}));
    const std::string written = page();
    for (const char* row : {"<td>Loopback Bank</td>", "<td>Amsterdam</td>", "<td>GlobalCollect</td>",
                            "<td>NL00LOOP0123456789</td>", "<td class=\"reference\">GC1</td>"})
        EXPECT_NE(written.find(row), std::string::npos) << row << " in " << written;
    press("IDW_DLOCALBANK_CONFIRM", "IDB_SHOWDEPOSITPAGE");
    ASSERT_TRUE(Tick([&] { return !opened.empty(); }));
    EXPECT_EQ(opened, Texts{".\\help\\gcdepositinfo.html"});

    // The number, announced again, is refused and taken off the window.
    ASSERT_EQ(client.RunScript("SendTransfer", nullptr), 1);
    EXPECT_EQ(box("the second announcement"), "Cashier message: This reference number was not given to you.");
    // The field is set to a single blank, not to an empty text, and the comparison is exact.
    EXPECT_EQ(Text(confirm, "IDE_GC_DEPOSITREFNO"), " ");
    // The browser function is static and shared by all cashiers, so it is set back before the next
    // test runs.
    CCashierClient::SetBrowser(nullptr);
}

} // namespace

namespace {

// Starts the client with the test script up to the idle state, so that the tests can go straight
// to the process's own checks. Every test begins with a balance of 250.00, one card and one bank
// account. The requests are built by hand, which lets them carry values that the windows
// themselves might stop.
class CCashierClientPeerFormsTest : public CCashierClientTest {
protected:
    // The card and bank account the loopback cashier registers for a player.
    static constexpr const char* kPeerCard = "Visa ending 1111";
    static constexpr const char* kPeerAccount = "Loopback Bank";
    void SetUp() override
    {
        CCashierClientTest::SetUp();
        ASSERT_EQ(client.Init("cashiertest.xrs", m_connection->GetNode(), m_player, ""), 1);
        ASSERT_TRUE(Tick([&] { return client.FirstAnswerRead() && client.GetState() == CCashierClient::kIdle; }));
    }
    // The process's request items with their values since the mark.
    Texts TextsSince(size_t mark)
    {
        return Texts(process.ItemTexts().begin() + static_cast<long>(mark), process.ItemTexts().end());
    }
    // A deposit as the transfer system's window sends it; the box the
    // reply shows.
    std::string Deposit(const char* amount, const char* code)
    {
        // With a null code the item is left out altogether, which is not the same as sending it
        // empty.
        if (code)
            return Send("IDW_DEPOSIT", {"IDE_AMOUNT", amount, "IDC_DEPOSITCARD", kPeerCard, "IDE_SECURITYCODE", code});
        return Send("IDW_DEPOSIT", {"IDE_AMOUNT", amount, "IDC_DEPOSITCARD", kPeerCard});
    }
    // A transfer of the window with its (keyword, value) pairs; the box the
    // reply shows.
    std::string Send(const char* window, const Texts& values)
    {
        // The boxes are emptied first, so the text returned belongs to this request. No other
        // request may be waiting, or BeginRequest refuses and the check below fails.
        boxes.clear();
        EXPECT_EQ(client.BeginRequest(true), 1);
        CCommNode* node = m_connection->GetNode();
        node->NewChunk(KSTRING, "ReqTransfer", KSTRING, window, KEND);
        // Takes the values two at a time, keyword and value. The bound i + 1 keeps a last keyword
        // without a value from being read past the end.
        for (size_t i = 0; i + 1 < values.size(); i += 2)
            node->NewItem(values[i].c_str(), KSTRING, values[i + 1].c_str(), KEND);
        node->ExitChunk();
        EXPECT_EQ(client.SendRequest(), 1);
        EXPECT_TRUE(Tick([&] { return !boxes.empty(); }));
        return boxes.empty() ? "" : boxes.back();
    }
};

// Runs both searches, by code and by name, and checks the item that each sends, then the bank that
// comes back and how it fills the form.
TEST_F(CCashierClientPeerFormsTest, TheBankSearchAsksWithTheFormsValues)
{
    auto countries = MakeReply("{ = FoundBankCountries\n    C = Netherlands, 1\n}\n");
    // The countries are given to the client before the window opens, as the window's list is
    // filled from them. Netherlands becomes its second entry, which is why the test selects 2.
    ASSERT_EQ(client.ReadFoundBankCountries(countries.get()), 1);
    ASSERT_EQ(client.RunScript("OpenSearch", nullptr), 1);
    Control(0, "IDC_ADDWIREBANKCOUNTRIES")->SetSelected(2);
    // The radio group is selected by the id of its button, not by position; 0 further below means
    // that none is chosen.
    Control(0, "IDG_ADDWIREBANKSRA")->SetSelected(Id("IDR_SWIFT"));
    CDialog::PutText(Control(0, "IDE_ADDWIREBANKCODE"), "RABONL2U");
    size_t mark = process.ItemTexts().size();
    ASSERT_EQ(client.RunScript("ByCode", nullptr), 1);
    EXPECT_NE(client.GetRequestId(), 0) << "the search waits for its answer";
    ASSERT_TRUE(Tick([&] { return client.GetRequestId() == 0; }));
    // The item carries the code type, the code and the country in this order. The search by name
    // begins with the type too, and sends 0 there because no radio button is chosen.
    EXPECT_EQ(TextsSince(mark), Texts{"ReqWireBankByCode 1|RABONL2U|Netherlands"});
    // The bank found is listed and shown; taken, it fills the form.
    auto* found = static_cast<CListbox*>(Control(0, "IDLB_BANKNAMES"));
    ASSERT_EQ(found->GetNumEntries(), 1);
    EXPECT_STREQ(found->GetSelectedControl()->GetText(), "Loopback Bank Netherlands");
    EXPECT_EQ(Text(0, "IDS_SELBANKCODETYPE"), "SWIFT: ");
    ASSERT_EQ(client.RunScript("TakeBank", nullptr), 1);
    EXPECT_EQ(Text(0, "IDE_ADDWIREBANKNAME"), "Loopback Bank Netherlands");
    EXPECT_EQ(Text(0, "IDE_ADDWIREBANKCITY"), "Amsterdam");
    EXPECT_EQ(Text(0, "IDE_ADDWIREBANKCODE"), "RABONL2U") << "the SWIFT radio takes the SWIFT number";
    EXPECT_EQ(Control(0, "IDB_REGISTERNEWWIREBANK")->GetState(), 18);
    // The search is turned off with the form filled: the next one starts
    // from a form made anew.
    ASSERT_EQ(client.RunScript("CloseAll", nullptr), 1);
    ASSERT_EQ(client.RunScript("OpenSearch", nullptr), 1);
    Control(0, "IDC_ADDWIREBANKCOUNTRIES")->SetSelected(2);

    // By name and address, without a code type.
    Control(0, "IDG_ADDWIREBANKSRA")->SetSelected(0);
    const std::pair<const char*, const char*> typed[] = {
        {"IDE_BANKNAME", "Loop Bank"}, {"IDE_BANKADDRESS", "Main 1"}, {"IDE_BANKCITY", "Utrecht"}, {"IDE_BANKZIP", "3511"}};
    for (const auto& [name, text] : typed)
        CDialog::PutText(Control(0, name), text);
    mark = process.ItemTexts().size();
    ASSERT_EQ(client.RunScript("ByName", nullptr), 1);
    ASSERT_TRUE(Tick([&] { return client.GetRequestId() == 0; }));
    EXPECT_EQ(TextsSince(mark), Texts{"ReqWireBankByName 0|Netherlands|Loop Bank|Main 1|Utrecht|3511"});
    // The list is looked up again, because the windows were closed in between and the pointer from
    // the first search belongs to the old one.
    auto* byName = static_cast<CListbox*>(Control(0, "IDLB_BANKNAMES"));
    ASSERT_EQ(byName->GetNumEntries(), 1);
    EXPECT_STREQ(byName->GetSelectedControl()->GetText(), "Loop Bank");
    EXPECT_EQ(Text(0, "IDE_ADDWIREBANKCITY"), "Utrecht") << "the bank found is shown";
    EXPECT_TRUE(boxes.empty());
}

// Choosing a period in the list sends the request for the log by itself, without a button, and the
// rows that come back fill the list and the fields for the selected row.
TEST_F(CCashierClientPeerFormsTest, ALogPeriodAsksForTheLogWhoseRowsFillTheList)
{
    // A new account has no transfers of this kind, so one is booked first to give the log a row.
    ASSERT_EQ(Deposit("50.00", nullptr), "Cashier message: Your deposit of 50.00 has been booked. Your balance is 300.00.");
    // The deposit has left its message behind; it is removed so that the last check sees only what
    // the log does.
    boxes.clear();
    ASSERT_EQ(client.RunScript("OpenLog", nullptr), 1);
    const size_t mark = process.ItemTexts().size();
    Control(0, "IDC_LOGFRAME")->SetSelected(2);
    ASSERT_TRUE(Tick([&] { return !client.GetLogRows().empty(); }));
    EXPECT_EQ(TextsSince(mark), Texts{"ReqLog 7|0"});
    auto* list = static_cast<CListbox*>(Control(0, "IDLB_LOG"));
    ASSERT_EQ(list->GetNumEntries(), 1);
    ASSERT_NE(list->GetSelectedControl(), nullptr);
    EXPECT_STREQ(list->GetSelectedControl()->GetText(), "Deposit  50.00  1  ");
    EXPECT_EQ(Text(0, "IDC_LOGKIND"), "Deposit");
    EXPECT_EQ(Text(0, "IDC_LOGAMOUNT"), "50.00");
    auto* frames = static_cast<CCombobox*>(Control(0, "IDC_LOGFRAME"));
    EXPECT_EQ(frames->GetNumEntries(), 3) << "the placeholder went";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CCashierClientPeerFormsTest, TheServerKeepsTheSecurityLimitToo)
{
    struct Case {
        const char* amount;
        const char* code;
        const char* box;
        double balance;
    };
    // The limit itself already needs the code: 500.00 without one is refused and 499.99 is booked.
    // The rows share one account, so the balances add up: 250.00 + 499.99 = 749.99, and + 500.00 =
    // 1249.99.
    const Case cases[] = {
        {"500.00", nullptr, "Cashier message: Deposits of 500.00 or more need your security code.", 250.0},
        {"1000.00", "111", "Cashier message: The security code is not right. Nothing was booked.", 250.0},
        {"499.99", nullptr, "Cashier message: Your deposit of 499.99 has been booked. Your balance is 749.99.", 749.99},
        {"500.00", "737", "Cashier message: Your deposit of 500.00 has been booked. Your balance is 1249.99.", 1249.99},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Deposit(c.amount, c.code), c.box) << c.amount;
        // After the first two rows nothing has been booked and there is no last transfer to ask,
        // so the starting balance stands in for it.
        const double booked = process.Transfers().empty() ? 250.0 : process.Transfers().back().balance;
        EXPECT_DOUBLE_EQ(booked, c.balance) << c.amount;
    }
}

TEST_F(CCashierClientPeerFormsTest, TheServerChangesRegistersAndRemovesOnlyWhatThePlayerHolds)
{
    struct Case {
        const char* window; // a transfer's window
        Texts values;
        const char* box;
        const char* registered; // what the server noted, null: nothing
        Texts cards;            // the lists the client holds afterwards
        Texts banks;
    };
    const char* const kCard = "Visa ending 1111";
    const char* const kBank = "Loopback Bank";
    // The rows build on each other and cannot be reordered: once the card is renamed to Mine it
    // keeps that name in all later rows, and the account likewise becomes Savings. The last two
    // rows give the same bank with different account numbers, and the second is refused, so an
    // account is known by its bank's name and not by its number.
    const Case cases[] = {
        {"IDW_CHANGECC",
         {"IDE_CARDNAMEOLD", "Visa ending 2222", "IDE_CHANGECARDNAME", "Mine", "IDC_CHANGECARDEXPYEAR", "2030",
          "IDC_CHANGECARDEXPMONTH", "01"},
         "Cashier message: This card is not registered.", nullptr, {kCard}, {kBank}},
        {"IDW_CHANGECC",
         {"IDE_CARDNAMEOLD", kCard, "IDE_CHANGECARDNAME", "Mine", "IDC_CHANGECARDEXPMONTH", "01"},
         "Cashier message: Please give the card a name and its expiry date.", nullptr, {kCard}, {kBank}},
        {"IDW_CHANGECC",
         {"IDE_CARDNAMEOLD", kCard, "IDE_CHANGECARDNAME", "Mine", "IDC_CHANGECARDEXPYEAR", "2030",
          "IDC_CHANGECARDEXPMONTH", "01"},
         "Cashier message: Your card Mine has been changed.", "card Visa ending 1111 is Mine 2030/01", {"Mine"},
         {kBank}},
        {"IDW_CHANGEWIREBANK", {"IDE_WIREREFERNAMEOLD", kBank, "IDE_CHANGEWIREREFERNAME", ""},
         "Cashier message: Please give the bank account a name.", nullptr, {"Mine"}, {kBank}},
        {"IDW_CHANGEWIREBANK", {"IDE_WIREREFERNAMEOLD", kBank, "IDE_CHANGEWIREREFERNAME", "Savings"},
         "Cashier message: Your bank account Savings has been changed.", "bank account Loopback Bank is Savings",
         {"Mine"}, {"Savings"}},
        {"IDW_ADDWIREBANK", {"IDE_ADDWIREBANKNAME", "Loop Bank", "IDE_ADDWIREACCOUNTNAMEFIRST", "Ann"},
         "Cashier message: Please choose a bank and give the account's holder and number.", nullptr, {"Mine"},
         {"Savings"}},
        {"IDW_ADDWIREBANK",
         {"IDE_ADDWIREBANKNAME", "Loop Bank", "IDE_ADDWIREACCOUNTNAMEFIRST", "Ann", "IDE_ADDWIREACCOUNTNO", "NL11"},
         "Cashier message: Your bank account at Loop Bank has been registered.",
         "bank account Loop Bank NL11 of Ann added", {"Mine"}, {"Savings", "Loop Bank"}},
        {"IDW_ADDWIREBANK",
         {"IDE_ADDWIREBANKNAME", "Loop Bank", "IDE_ADDWIREACCOUNTNAMEFIRST", "Ann", "IDE_ADDWIREACCOUNTNO", "NL12"},
         "Cashier message: A bank account at Loop Bank is registered already.", nullptr, {"Mine"},
         {"Savings", "Loop Bank"}},
    };
    // Written for any list whose entries have a name, so the same lambda serves the cards and the
    // bank accounts.
    const auto names = [](const auto& list) {
        Texts out;
        for (const auto& entry : list)
            out.push_back(entry.name);
        return out;
    };
    for (const Case& c : cases) {
        const size_t noted = process.Registrations().size();
        EXPECT_EQ(Send(c.window, c.values), c.box) << c.box;
        // A refused request must leave no note and an accepted one exactly one. The count is
        // asserted before back() is used, so the list cannot be empty there.
        ASSERT_EQ(process.Registrations().size(), noted + (c.registered ? 1 : 0)) << c.box;
        if (c.registered) {
            EXPECT_EQ(process.Registrations().back(), c.registered);
        }
        EXPECT_EQ(names(client.GetCards()), c.cards) << c.box;
        EXPECT_EQ(names(client.GetWireBanks()), c.banks) << c.box;
    }
    // A bank account removed by its name; one the player does not hold is
    // refused.
    const std::pair<const char*, const char*> removals[] = {
        {"Elsewhere", "Cashier message: This bank account is not registered."},
        {"Savings", "Cashier message: Your bank account Savings has been removed."}};
    for (const auto& [name, box] : removals) {
        boxes.clear();
        ASSERT_EQ(client.BeginRequest(true), 1);
        // The removal is an item directly in the request and not a ReqTransfer chunk, so Send
        // cannot be used for it.
        m_connection->GetNode()->NewItem("RemoveWirebank", KSTRING, name, KEND);
        ASSERT_EQ(client.SendRequest(), 1);
        ASSERT_TRUE(Tick([&] { return !boxes.empty(); }));
        EXPECT_EQ(boxes.back(), box);
    }
    EXPECT_EQ(process.Registrations().back(), "bank account Savings removed");
    EXPECT_EQ(names(client.GetWireBanks()), Texts{"Loop Bank"});
}

// A withdrawal to the player's own country is paid only to one of his
// bank accounts in a country where the cashier has a bank; any other is
// refused and books nothing.
TEST_F(CCashierClientPeerFormsTest, TheServerPaysALocalWithdrawalOnlyToAnAccountInACountryOfItsBanks)
{
    // Gives the player a second account in a country where the cashier has no bank. It is a
    // registered account, so the refusal below can only come from its country.
    ASSERT_EQ(Send("IDW_ADDWIREBANK", {"IDE_ADDWIREBANKNAME", "Thames Bank", "IDE_ADDWIREACCOUNTNAMEFIRST", "Ann",
                                       "IDE_ADDWIREACCOUNTNO", "GB11", "IDC_ADDWIREBANKCOUNTRIES", "United Kingdom"}),
              "Cashier message: Your bank account at Thames Bank has been registered.");
    const char* const kRefused = "Cashier message: Please choose one of your bank accounts in your country.";
    const std::pair<const char*, const char*> cases[] = {
        {"Thames Bank", kRefused},
        {"Unknown Bank", kRefused},
        {"", kRefused},
        {"Loopback Bank", "Cashier message: Your withdrawal of 20.00 has been booked. Your balance is 230.00."},
    };
    for (const auto& [account, box] : cases) {
        SCOPED_TRACE(account);
        const size_t booked = process.Transfers().size();
        // An amount without cents is accepted and shown as 20.00; 250.00 - 20.00 leaves the 230.00
        // of the last row.
        EXPECT_EQ(Send("IDW_WLOCALBANK", {"IDE_AMOUNT", "20", "IDC_WITHDRAWLOCALBANK", account}), box);
        // This compares pointers, not texts. It works because the refused rows hold the very
        // pointer kRefused; a row with the same words written out again need not compare equal.
        EXPECT_EQ(process.Transfers().size(), booked + (box == kRefused ? 0 : 1));
    }
}

// A transfer books only the amount as it was typed, from one of the
// player's cards or to one of his bank accounts: anything else is refused
// and books nothing.
TEST_F(CCashierClientPeerFormsTest, TheServerBooksOnlyAWholeAmountWithTheCardOrAccountItCameWith)
{
    const char* const kAmount = "Cashier message: Please give an amount from 10.00 to 5000.00 in whole cents.";
    const char* const kNoCard = "Cashier message: Please choose one of your cards. Nothing was booked.";
    const char* const kNoAccount = "Cashier message: Please choose one of your bank accounts. Nothing was booked.";
    struct Case {
        const char* window;
        Texts values;
        const char* box; // null: booked
    };
    // A lenient number parser would read "1e2" as 100 and "20.00x" as 20, both within the limits,
    // so these rows show that the text itself is checked. The rows for cards and accounts come in
    // two kinds, a name that is not the player's and no name at all.
    const Case cases[] = {
        {"IDW_DEPOSIT", {"IDE_AMOUNT", "1e2", "IDC_DEPOSITCARD", kPeerCard}, kAmount},
        {"IDW_DEPOSIT", {"IDE_AMOUNT", "20.00x", "IDC_DEPOSITCARD", kPeerCard}, kAmount},
        {"IDW_DEPOSIT", {"IDE_AMOUNT", "20.00", "IDC_DEPOSITCARD", "Choose a card"}, kNoCard},
        {"IDW_DEPOSIT", {"IDE_AMOUNT", "20.00"}, kNoCard},
        {"IDW_WITHDRAW", {"IDE_AMOUNT", "30.00", "IDC_WITHDRAWBANK", "Choose a bank account"}, kNoAccount},
        {"IDW_WITHDRAW", {"IDE_AMOUNT", "100.50"}, kNoAccount},
        {"IDW_DEPOSIT", {"IDE_AMOUNT", "15.50", "IDC_DEPOSITCARD", kPeerCard}, nullptr},
        // A decimal comma is the point.
        {"IDW_DEPOSIT", {"IDE_AMOUNT", "12,25", "IDC_DEPOSITCARD", kPeerCard}, nullptr},
        {"IDW_WITHDRAW", {"IDE_AMOUNT", "30.00", "IDC_WITHDRAWBANK", kPeerAccount}, nullptr},
    };
    for (const Case& c : cases) {
        // The amount is always the second value, and the card or account, where there is one, the
        // fourth.
        SCOPED_TRACE(c.values[1] + " " + (c.values.size() > 3 ? c.values[3] : std::string("-")));
        const size_t booked = process.Transfers().size();
        const std::string box = Send(c.window, c.values);
        if (c.box) {
            EXPECT_EQ(box, c.box);
            EXPECT_EQ(process.Transfers().size(), booked);
        } else {
            // (The reply's message is not checked: this test's script
            // knows no withdrawal window to empty before it.)
            ASSERT_EQ(process.Transfers().size(), booked + 1);
            // std::stod stops at a comma in the default locale and would read "12,25" as 12, so
            // the comma is replaced first and the booked amount is compared with 12.25.
            std::string typed = c.values[1];
            std::replace(typed.begin(), typed.end(), ',', '.');
            EXPECT_DOUBLE_EQ(process.Transfers().back().amount, std::stod(typed));
        }
    }
}

} // namespace
