/*
 * Works the play-money cashier as a player would, by typing into its edits and releasing its
 * buttons, and checks the booked cash, the window state and the pages opened. Kind 0 books a typed
 * amount; kind 1 requests a code through a web page and books when that code is redeemed. Ticker
 * must be called first, since the dialog is there only after it, and its later result tells
 * whether the window stays (1) or is done (0). The account database, the stored code and counter,
 * the page opener and the current error are shared between cashier objects, so the fixture resets
 * or redirects what would carry over.
 */
#include <gtest/gtest.h>

#include <cstdlib>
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
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/win/xSystemStore.h"
#include "corekit/xHandler.h"
#include "db/CDBConn.h"
#include "xClientSystem.h"
#include "xPlayMoneyCode.h"

namespace {

// Outlives a single test, so SetUp empties it. The tests read both the number of pages opened and
// their addresses from it.
std::vector<std::string> s_opened;

long RecordUrl(const char* address)
{
    s_opened.push_back(address);
    return 1;
}

class CForFunCashierTest : public CClientTest {
protected:
    void SetUp() override
    {
        CClientTest::SetUp();
        // Points the configuration directory into the scratch directory, replacing any value
        // already set, so that stored settings do not mix with those of the person running the
        // tests.
        setenv("XDG_CONFIG_HOME", (ScratchDir() + "/config").c_str(), 1);
        CForFunCashier::SetUrlOpener(RecordUrl);
        s_opened.clear();
        xSetUserWantToQuit(0);
    }
    void TearDown() override
    {
        // The opener is static and would otherwise stay in place for tests that run after this
        // one.
        CForFunCashier::SetUrlOpener(nullptr);
        CClientTest::TearDown();
    }

    // Creates the account the cashier books to, with a starting balance of 100, and returns the id
    // that CreateUser filled in. The connection is closed before the cashier does its own work on
    // the database.
    long CreateAccount()
    {
        CDBConn db;
        EXPECT_EQ(db.Init(), 1);
        c2dbUser user{};
        std::strcpy(user.userName, "quorvel");
        std::strcpy(user.password, "quillpod");
        long ok = 0;
        EXPECT_EQ(db.CreateUser(&user, 0, 0, 0, &ok), 1);
        EXPECT_EQ(db.SetUserCash(user.id, 100.0, &ok), 1);
        db.Exit();
        return user.id;
    }
    double Cash(long id)
    {
        CDBConn db;
        EXPECT_EQ(db.Init(), 1);
        // Starts at -1 so that a failed read cannot pass for a balance.
        double cash = -1;
        long ok = 0;
        EXPECT_EQ(db.GetUserCash(id, &cash, &ok), 1);
        db.Exit();
        return cash;
    }
    // The process script with another cashier kind, loaded as a script of its own.
    void LoadScriptOfKind(long kind, CResData& script)
    {
        // Takes the staged script and rewrites two of its items, so the texts searched for must
        // match the script exactly, including the spacing.
        std::ifstream in(std::string(CASINO_STAGE_DIR) + "/xrs/mc_main.xrs");
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const std::string item = "FF_CashierType = 0";
        const size_t at = s.find(item);
        ASSERT_NE(at, std::string::npos);
        s.replace(at, item.size(), "FF_CashierType = " + std::to_string(kind));
        // 26 is the length of the searched text and has to change along with it. The longer
        // interval gives the test for early requests more room.
        s.replace(s.find("FF_RequestInterval = 60000"), 26, "FF_RequestInterval = 100000");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before Load opens it.
        std::ofstream("kind.xrs") << s;
        ASSERT_EQ(script.Load("kind.xrs"), 1) << glb->error.GetError(nullptr);
    }
    void Type(CForFunCashier& cashier, long edit, const char* text)
    {
        // Writes straight into the edit's buffer instead of sending key events. It needs a dialog,
        // so Ticker must have succeeded, and the text must fit the buffer because strcpy does not
        // check.
        char* buffer = cashier.GetDialog()->GetTextBuffer(edit, 0);
        ASSERT_NE(buffer, nullptr);
        std::strcpy(buffer, text);
    }
    void Press(CForFunCashier& cashier, long control)
    {
        // Calls the window callback directly with a released button; the last argument tells the
        // static function which cashier is meant.
        CForFunCashier::WinCallback(kGuiReleased, 0, control, 0, &cashier);
    }
};

TEST_F(CForFunCashierTest, TypedAmountsAreCheckedBeforeTheyAreBooked)
{
    const long id = CreateAccount();
    struct TCase {
        const char* typed;
        bool booked;
    };
    // The limits 0.01 and 10000 are themselves allowed, and blanks around a number are accepted.
    // The refused texts include forms that C's number parsing knows, such as inf, nan, 1e308 and
    // 0x10.
    const TCase cases[] = {
        {"250", true},   {"0.01", true},  {"10000", true}, {" 12.5 ", true}, {"inf", false},  {"nan", false},
        {"-1", false},   {"1e308", false}, {"0.001", false}, {"0", false},     {"abc", false}, {"10000.01", false},
        {"", false},     {"1,5", false},  {"0x10", false}, {".", false},
    };
    // The running balance over all cases. Four amounts are booked, so it ends at 100 + 250 + 0.01
    // + 10000 + 12.5 = 10362.51.
    double expected = 100.0;
    for (const TCase& c : cases) {
        CForFunCashier cashier(ClientScript());
        ASSERT_EQ(cashier.GetKind(), 0);
        ASSERT_EQ(cashier.Ticker(), 1);
        ASSERT_NE(cashier.GetDialog(), nullptr);
        Type(cashier, kForFunAmountEdit, c.typed);
        Press(cashier, kForFunAdd);
        if (c.booked)
            expected += std::atof(c.typed);
        // State 2 means booked, and the next Ticker then returns 0 to end the window. A refused
        // text leaves state 0 and the window open for another try.
        EXPECT_EQ(cashier.GetState(), c.booked ? 2 : 0) << c.typed;
        EXPECT_EQ(cashier.Ticker(), c.booked ? 0 : 1) << c.typed;
        EXPECT_NEAR(Cash(id), expected, 1e-9) << c.typed;
        cashier.Exit();
    }
}

TEST_F(CForFunCashierTest, AFailedBookingIsShownAndTheWindowStays)
{
    // No c2user.db: the built-in account is missing.
    CForFunCashier cashier(ClientScript());
    ASSERT_EQ(cashier.Ticker(), 1);
    Type(cashier, kForFunAmountEdit, "250");
    Press(cashier, kForFunAdd);
    EXPECT_EQ(cashier.GetState(), 0);
    EXPECT_EQ(ClientMessageBoxOpen(), 0) << "without a client there is no box; the reason is the current error";
    EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("Unable to add play money"), std::string::npos);
    // After a failed booking the window must still be closable in the normal way.
    Press(cashier, kForFunClose);
    EXPECT_EQ(cashier.Ticker(), 0);
}

TEST_F(CForFunCashierTest, AFailedBookingIsShownInTheClientsWindow)
{
    CProgramSteps steps;
    CMainClient client;
    // No account is created here either, so the booking fails as in the test before. The started
    // client is the difference: it gives the message a window to appear in.
    ASSERT_EQ(client.StartUp(&steps, "", 0, "", 0, "", 0, nullptr, 0, 0), 1);
    CForFunCashier cashier(ClientScript());
    ASSERT_EQ(cashier.Ticker(), 1);
    Type(cashier, kForFunAmountEdit, "250");
    Press(cashier, kForFunAdd);
    EXPECT_EQ(cashier.GetState(), 0);
    EXPECT_EQ(client.OwnMessageOpen(), 1);
}

long FailUrl(const char* address)
{
    // Records the address although it reports failure, so the test can compare it with the one
    // named in the message.
    s_opened.push_back(address);
    return 0;
}

// A typed amount the window does not take, and Help without a browser, each
// say why in the client's window: the amount with the window's limit, the
// help page with its address for the player to open himself.
TEST_F(CForFunCashierTest, ARefusedAmountAndAHelpPageThatDoesNotOpenSayWhyInTheClientsWindow)
{
    const long id = CreateAccount();
    CProgramSteps steps;
    CMainClient client;
    ASSERT_EQ(client.StartUp(&steps, "", 0, "", 0, "", 0, nullptr, 0, 0), 1);
    CForFunCashier cashier(ClientScript());
    ASSERT_EQ(cashier.Ticker(), 1);
    // 1.005 lies within the limits and is still refused, so the range is not the only condition:
    // the amount must also come out in whole cents.
    for (const char* typed : { "abc", "20000", "0", "1.005" }) {
        Type(cashier, kForFunAmountEdit, typed);
        Press(cashier, kForFunAdd);
        EXPECT_EQ(cashier.GetState(), 0) << typed;
        EXPECT_EQ(client.OwnMessageOpen(), 1) << typed;
        EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("from 0.01 to 10000.00"), std::string::npos)
            << typed;
        // Closed after each amount, so that the next one has to open a message of its own.
        client.CloseOwnMessage();
    }
    EXPECT_NEAR(Cash(id), 100.0, 1e-9);
    // A browser that opens the page: no box.
    Press(cashier, kForFunHelp);
    ASSERT_EQ(s_opened.size(), 1u);
    EXPECT_EQ(client.OwnMessageOpen(), 0);
    CForFunCashier::SetUrlOpener(FailUrl);
    Press(cashier, kForFunHelp);
    // The count includes the page opened before, so the failed attempt is entry 1.
    ASSERT_EQ(s_opened.size(), 2u);
    EXPECT_EQ(client.OwnMessageOpen(), 1);
    const std::string error = glb->error.GetError(nullptr);
    EXPECT_NE(error.find("Please open this page in your browser: " + s_opened[1]), std::string::npos) << error;
    client.CloseOwnMessage();
    // A good amount still books and closes.
    Type(cashier, kForFunAmountEdit, "250");
    Press(cashier, kForFunAdd);
    EXPECT_EQ(cashier.GetState(), 2);
    EXPECT_EQ(client.OwnMessageOpen(), 0);
    EXPECT_NEAR(Cash(id), 350.0, 1e-9);
}

TEST_F(CForFunCashierTest, AScriptWithoutItsItemsClosesAtTheFirstTick)
{
    CResData script;
    // Holds the cashier kind and nothing else the window needs. The first Ticker therefore returns
    // 0 and no dialog is left behind.
    std::ofstream("bare.xrs") << "; script\n{ = Data\n    FF_CashierType = 0\n}\n";
    ASSERT_EQ(script.Load("bare.xrs"), 1);
    CForFunCashier cashier(&script);
    EXPECT_EQ(cashier.Ticker(), 0);
    EXPECT_EQ(cashier.GetDialog(), nullptr);
}

TEST_F(CForFunCashierTest, CodesAreRequestedThroughTheWebPageAndRedeemedOnce)
{
    const long id = CreateAccount();
    CResData script;
    LoadScriptOfKind(1, script);
    CForFunCashier cashier(&script);
    ASSERT_EQ(cashier.GetKind(), 1);
    ASSERT_EQ(cashier.Ticker(), 1);
    // The edit starts out holding a prompt, which the request must tell apart from a typed
    // address.
    EXPECT_STREQ(cashier.GetDialog()->GetTextBuffer(kForFunEmail, 0), kForFunEmailPrompt);

    // The prompt is no address: no page, but the interval starts.
    Press(cashier, kForFunRequest);
    EXPECT_TRUE(s_opened.empty());
    Type(cashier, kForFunEmail, "ann+fun@example.org");
    Press(cashier, kForFunRequest);
    EXPECT_TRUE(s_opened.empty()) << "too early after the last request";

    // A second cashier can request at once: the interval started by the first one belongs to that
    // object and is not shared.
    CForFunCashier second(&script);
    ASSERT_EQ(second.Ticker(), 1);
    Type(second, kForFunEmail, "ann+fun@example.org");
    Press(second, kForFunRequest);
    ASSERT_EQ(s_opened.size(), 1u);
    char letters[16] = {};
    ASSERT_EQ(xStoreReadString(EStoreRoot::LocalMachine, "Software\\Casino\\", "Code", letters, sizeof(letters)), 1);
    char code[5] = {};
    // The store keeps the code as letters, and the page address carries the same letters. Decoding
    // them gives the digits a player would type, four characters plus the closing zero.
    ASSERT_EQ(DecodePlayMoneyCode(letters, code), 1) << letters;
    // The plus sign and the @ are escaped as %2B and %40, since a bare plus in a query can be read
    // as a blank. The count of 1 is the counter before anything has been redeemed.
    EXPECT_EQ(s_opened[0], "https://casino.example/playmoney?email=ann%2Bfun%40example.org&code=" + std::string(letters)
                               + "&casino=Casino&count=1");
    EXPECT_STREQ(second.GetDialog()->GetTextBuffer(kForFunEmail, 0), "");

    // A wrong code is cleared; the right one with more behind it is taken.
    Type(second, kForFunCodeEdit, code[0] == '0' ? "1111" : "0000");
    // The wrong code is chosen by the first digit: 1111 if the real one starts with 0, otherwise
    // 0000, so the two can never be equal.
    Press(second, kForFunRedeem);
    EXPECT_EQ(second.GetState(), 0);
    EXPECT_STREQ(second.GetDialog()->GetTextBuffer(kForFunCodeEdit, 0), "");
    Type(second, kForFunCodeEdit, (std::string(code) + "xy").c_str());
    Press(second, kForFunRedeem);
    EXPECT_EQ(second.GetState(), 2);
    // The starting 100 plus 5000 for the code.
    EXPECT_EQ(Cash(id), 5100.0);
    char counter[16] = {};
    ASSERT_EQ(xStoreReadString(EStoreRoot::LocalMachine, "Software\\Casino\\", "Counter", counter, sizeof(counter)), 1);
    EXPECT_STREQ(counter, "2");
    // Redeeming removes the stored code and raises the counter from 1 to 2. The removal is what
    // stops a second booking, even from a new cashier object.
    EXPECT_EQ(xStoreReadString(EStoreRoot::LocalMachine, "Software\\Casino\\", "Code", letters, sizeof(letters)), 0);
    second.Exit();
    cashier.Exit();

    // The redeemed code is gone: redeeming it again does nothing.
    CForFunCashier third(&script);
    ASSERT_EQ(third.Ticker(), 1);
    Type(third, kForFunCodeEdit, code);
    Press(third, kForFunRedeem);
    // State 0 and the unchanged 5100 show that the digits alone are worth nothing once the stored
    // code is gone.
    EXPECT_EQ(third.GetState(), 0);
    EXPECT_EQ(Cash(id), 5100.0);
}

TEST_F(CForFunCashierTest, TheAddressTemplateTakesOnlyItsFourTexts)
{
    // The texts replace the %s marks in the order they are passed, each escaped for use in an
    // address: the blank becomes %20 and the @ becomes %40.
    EXPECT_EQ(CForFunCashier::CodeAddress("https://x/?e=%s&c=%s&n=%s&k=%s", "a b@c.d", "DKRYL", "Casino", "3"),
              "https://x/?e=a%20b%40c.d&c=DKRYL&n=Casino&k=3");
    // Other marks such as %d and %n are copied as they stand, and %% becomes a single percent
    // sign. The fourth text is empty and the fifth %s has no text left, so both leave nothing
    // between the slashes.
    EXPECT_EQ(CForFunCashier::CodeAddress("https://x/%d%n%%/%s/%s/%s/%s/%s", "e@f", "L", "N", ""),
              "https://x/%d%n%/e%40f/L/N//");
    // A template of 2000 characters is cut to 1023, so a long one gives a shortened address and
    // not an error.
    EXPECT_EQ(CForFunCashier::CodeAddress(std::string(2000, 'a').c_str(), "", "", "", "").size(), 1023u);
}

TEST_F(CForFunCashierTest, TheKindTwoReadsTheCodeItemsAndShowsTheAmountWindow)
{
    CResData script;
    LoadScriptOfKind(2, script);
    CForFunCashier cashier(&script);
    ASSERT_EQ(cashier.Ticker(), 1);
    // Looks the window up in the global window list, because the test is about which window kind 2
    // opens and not just that a dialog exists.
    EXPECT_NE(glb->winCtrl->FindEntry(kForFunAmountWindow), nullptr);
}

} // namespace
