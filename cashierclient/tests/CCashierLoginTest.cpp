/*
 * Logs a player in through CCashierLogin against a loopback server and process, and checks the
 * answers, the message boxes and the dialog. Login does not return until the login has ended, so a
 * test acts as the player from the onPass hook, which runs in the passes in between. The process
 * script is set before Login and decides whether the process accepts, refuses or stays silent.
 * Script, connection and login build on one another and are released in reverse order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CCashierLogin.h"
#include "CConnection.h"
#include "CashierTestSupport.h"
#include "common/options/CCountryList.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindowBase.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xHandler.h"

namespace {

using Texts = std::vector<std::string>;
// Wait limit for both the connection and the login, small enough for a test to sit out a full
// wait. One test compares it with a pass number.
constexpr unsigned long kLimit = 100;
// Unusual enough that the search through the written files cannot hit it by chance.
const char* const kPassword = "s3cret-Pw";

class CCashierLoginTest : public CCashierTest {
protected:
    void SetUp() override
    {
        CCashierTest::SetUp();
        m_script = std::make_unique<CResData>();
        ASSERT_EQ(m_script->Load("xrs/cashier_main.xrs"), 1) << Error();
        m_app = std::make_unique<CTestApplication>();
        // The peers must be up before the account is created and the connection is made, since the
        // connection runs to its end within SetUp.
        StartPeers();
        m_player = CreateAccount("ann", kPassword);
        m_connection = ConnectToPeers(m_script.get(), kLimit);
        ASSERT_NE(m_connection, nullptr);
    }
    void TearDown() override
    {
        // The login works on the connection's link and node, and both use the script, so they go
        // in this order and before the base fixture takes down its part.
        m_login.reset();
        m_connection.reset();
        m_app.reset();
        m_script.reset();
        // The country list is reached through static calls and would outlive the test. Dropping it
        // lets the next login ask for the countries again, as the expected SendCountryList items
        // need.
        CCountryList::DumpList();
        CCashierTest::TearDown();
    }
    long Login(const char* user, const char* password)
    {
        // The login is kept in the member before it runs, because the hooks read its state while
        // Login is still busy.
        m_login = std::make_unique<CCashierLogin>(user, password);
        m_login->SetScript(m_script.get(), kLimit);
        m_login->SetOnDialog([this] { ++m_dialogsOpened; });
        return m_login->Login(m_connection->GetLink(), m_connection->GetNode());
    }
    // The login dialog's control, or null while it is not open.
    static CControlBase* DialogControl(long id) { return WindowControl(kCashierLoginWindow, id); }
    static std::string FieldText(long id)
    {
        CControlBase* control = DialogControl(id);
        return control && control->GetText() ? control->GetText() : "<none>";
    }
    // Fills the dialog and presses a button of it.
    static void Type(const char* user, const char* password)
    {
        CDialog::PutText(DialogControl(kCashierLoginUserName), user);
        CDialog::PutText(DialogControl(kCashierLoginPassword), password);
    }
    static void Press(long button) { glb->winCtrl->SendMessageA(kGuiReleased, kCashierLoginWindow, button, 0, nullptr); }

    std::unique_ptr<CResData> m_script;
    std::unique_ptr<CTestApplication> m_app;
    std::unique_ptr<CConnection> m_connection;
    std::unique_ptr<CCashierLogin> m_login;
    long m_player = 0;
    long m_dialogsOpened = 0;
};

TEST_F(CCashierLoginTest, AnAutoLoginAsksForTheCountriesAndLogsInWithoutADialog)
{
    bool dialog = false;
    // Looks in every pass: a dialog that opened and closed again during the login would leave no
    // trace afterwards.
    onPass = [&](long) { dialog = dialog || DialogControl(kCashierLoginOk); };
    ASSERT_EQ(Login("ann", kPassword), 1) << Error();
    EXPECT_FALSE(dialog);
    EXPECT_EQ(m_dialogsOpened, 0);
    EXPECT_EQ(m_login->GetState(), CCashierLogin::kLoggedIn);
    EXPECT_EQ(m_login->GetPlayerId(), m_player);
    EXPECT_STREQ(m_login->GetSuccessText(), "Welcome to the cashier.");
    EXPECT_STREQ(m_login->GetAlertText(), "Deposits are booked at once.");
    EXPECT_EQ(process.Items(), (Texts{"SendCountryList", "Login"}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CCashierLoginTest, ARefusedAutoLoginOpensTheDialogWithTheNameFilledIn)
{
    // One refusal covers the automatic login, so the same name and password typed into the dialog
    // are then accepted.
    process.Script().refuseLogins = 1;
    std::string name, password;
    onPass = [&](long) {
        // The empty name makes this run once. The state is checked too, so the fields are filled
        // when the login waits for input.
        if (name.empty() && DialogControl(kCashierLoginOk) && m_login->GetState() == CCashierLogin::kDialog) {
            name = FieldText(kCashierLoginUserName);
            password = FieldText(kCashierLoginPassword);
            Type("ann", kPassword);
            Press(kCashierLoginOk);
        }
    };
    ASSERT_EQ(Login("ann", kPassword), 1) << Error();
    EXPECT_EQ(name, "ann");
    // The name is carried over into the dialog but the password is not, so the player has to type
    // it again.
    EXPECT_EQ(password, "");
    EXPECT_EQ(m_dialogsOpened, 1) << "the automatic login's window is told once";
    EXPECT_EQ(boxes, Texts{"Cashier login: Wrong user name or password."});
    EXPECT_EQ(m_login->GetPlayerId(), m_player);
    EXPECT_FALSE(DialogControl(kCashierLoginOk)) << "the dialog closes with the login";
}

TEST_F(CCashierLoginTest, AnUnansweredAutoLoginOpensTheDialogAfterTheWait)
{
    process.Script().answerLogin = false;
    long opened = -1;
    onPass = [&](long pass) {
        if (opened < 0 && DialogControl(kCashierLoginOk))
            opened = pass;
        if (opened >= 0)
            Press(kCashierLoginCancel);
    };
    EXPECT_EQ(Login("ann", kPassword), 0);
    // Passes count from the start of the fixture, so this is a lower bound and not the exact
    // length of the wait.
    EXPECT_GE(opened, static_cast<long>(kLimit));
    EXPECT_EQ(boxes, Texts{"Cashier login: The cashier did not answer the login. Please try again."});
    EXPECT_EQ(m_login->GetState(), CCashierLogin::kGivenUp);
}

TEST_F(CCashierLoginTest, EmptyFieldsAreAskedForAndTheDialogStays)
{
    long step = 0;
    onPass = [&](long) {
        if (!DialogControl(kCashierLoginOk) || m_login->GetState() != CCashierLogin::kDialog)
            return;
        // A step is used up only while the dialog waits for input. After the wrong password is
        // sent, step 3 therefore holds back until the refusal has brought the dialog back.
        switch (step++) {
        case 0:
            Type("", "");
            Press(kCashierLoginOk);
            break;
        case 1:
            Type("ann", "");
            Press(kCashierLoginOk);
            break;
        case 2:
            Type("ann", "wrong");
            Press(kCashierLoginOk);
            break;
        case 3:
            Press(kCashierLoginClose);
            break;
        default:
            break;
        }
    };
    // No password given: the dialog opens at once.
    EXPECT_EQ(Login("ann", ""), 0);
    EXPECT_EQ(boxes, (Texts{"Cashier login: Please enter your user name.", "Cashier login: Please enter your password.",
                            "Cashier login: Wrong user name or password."}));
    EXPECT_EQ(process.Items(), (Texts{"SendCountryList", "Login"})) << "only a filled dialog sends";
}

TEST_F(CCashierLoginTest, ASuccessWithoutItsTextOrAnAnswerWithoutOneIsARefusal)
{
    // A success that is a number and not a text, an answer with no items, and an empty message:
    // all three end in the same standard refusal text.
    for (const char* answer : {"Login\nSuccess = 12\n", "Login\n", "Login\nMessage = \"\"\n"}) {
        process.Script().loginReply = answer;
        boxes.clear();
        onPass = [&](long) {
            if (DialogControl(kCashierLoginOk))
                Press(kCashierLoginCancel);
        };
        EXPECT_EQ(Login("ann", kPassword), 0) << answer;
        // Without an accepted login the player id stays at -1.
        EXPECT_EQ(m_login->GetPlayerId(), -1) << answer;
        EXPECT_EQ(boxes, Texts{"Cashier login: The cashier did not accept the login."}) << answer;
    }
}

TEST_F(CCashierLoginTest, ALostLinkEndsTheLogin)
{
    process.Script().answerLogin = false;
    // The passes count from the fixture's start: the process stops in the
    // login's fifth.
    long first = -1;
    onPass = [&](long pass) {
        if (first < 0)
            first = pass;
        // The comparison is for equality, so the process is stopped once and not again in later
        // passes.
        if (pass == first + 5)
            process.Stop();
    };
    EXPECT_EQ(Login("ann", kPassword), 0);
    EXPECT_NE(Error().find("lost"), std::string::npos) << Error();
}

TEST_F(CCashierLoginTest, ThePasswordReachesNoLogOrFile)
{
    // With every log switched on.
    m_connection.reset();
    // The peers are restarted for a second connection, whose Start gets 1 as its last argument
    // where the tests of CConnection pass 0.
    process.Stop();
    server.Stop();
    StartPeers();
    auto connection = std::make_unique<CConnection>(m_script.get(), kLimit);
    connection->SetTrustedHosts("127.0.0.1");
    ASSERT_EQ(connection->Start("127.0.0.1", server.Port(), {}, {}, 1), 1);
    for (long pass = 0; pass < 2000 && !connection->Connect(); ++pass)
        xHandler();
    // Connect also returns nonzero after a failure, so the end of the loop alone does not prove a
    // usable connection.
    ASSERT_EQ(connection->IsReady(), 1);
    m_connection = std::move(connection);
    // The refusal sends the password down both roads, first by the automatic login and then by the
    // dialog.
    process.Script().refuseLogins = 1;
    onPass = [&](long) {
        if (DialogControl(kCashierLoginOk) && m_login->GetState() == CCashierLogin::kDialog) {
            Type("ann", kPassword);
            Press(kCashierLoginOk);
        }
    };
    ASSERT_EQ(Login("ann", kPassword), 1);
    // Login and connection go before the files are read, so that their last output is included in
    // the search.
    m_login.reset();
    m_connection.reset();
    long files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
        // is_regular_file follows links, so linked files need the second check to be left out.
        if (!entry.is_regular_file() || entry.is_symlink())
            continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content.find(kPassword), std::string::npos) << entry.path();
    }
    // Without this the test would also pass if no file had been written at all.
    EXPECT_GT(files, 0) << "the logs were written";
}

} // namespace
