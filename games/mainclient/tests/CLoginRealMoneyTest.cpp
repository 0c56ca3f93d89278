// The login of real money over a real connection to the loopback user process.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "CConnect.h"
#include "CLogin.h"
#include "ConnectTestSupport.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/gui/CDialog.h"
#include "xClientSystem.h"

namespace {

// A login whose player types the given names and passwords in turn and
// then cancels; it notes what the password field held before each typing.
class CTypingLogin : public CLogin {
public:
    using CLogin::CLogin;

    void Type()
    {
        CDialog* window = GetWindow();
        if (GetState() != kWaiting || !window)
            return;
        char* field = window->GetTextBuffer(kLoginPassword, 0);
        fieldBefore.emplace_back(field ? field : "<none>");
        if (next >= attempts.size()) {
            Press(kLoginCancel);
            return;
        }
        const auto& [name, password] = attempts[next++];
        std::strcpy(window->GetTextBuffer(kLoginUserName, 0), name.c_str());
        std::strcpy(window->GetTextBuffer(kLoginPassword, 0), password.c_str());
        Press(kLoginOk);
    }

    std::vector<std::pair<std::string, std::string>> attempts;
    size_t next = 0;
    std::vector<std::string> fieldBefore;
};

class CLoginRealMoneyTest : public CConnectTest {
protected:
    void SetUp() override
    {
        CConnectTest::SetUp();
        StartPeers();
        m_id = CreateAccount("ann", "s3cret-Pw");
        ASSERT_EQ(Connect(m_connect), 1) << Error();
        onPass = [this](long) { m_login.Type(); };
    }
    void TearDown() override
    {
        onPass = nullptr;
        CConnectTest::TearDown();
    }
    int Start() { return m_login.Start(m_connect.GetLink(), m_connect.GetNode(), nullptr, {}, ClientScript()); }

    CConnect m_connect;
    CTypingLogin m_login{nullptr};
    long m_id = 0;
};

TEST_F(CLoginRealMoneyTest, TheAccountOfTheUserProcessLogsIn)
{
    m_login.attempts = {{"ann", "s3cret-Pw"}};
    ASSERT_EQ(Start(), 1) << Error();
    EXPECT_EQ(m_login.GetUserId(), m_id);
    // The loopback user process books its opening money at the first login.
    EXPECT_EQ(m_login.GetCash(), 5000.0);
    EXPECT_STREQ(m_login.GetNick(), "Lucky");
    EXPECT_STREQ(m_login.GetCountryCode(), "NLD");
    EXPECT_EQ(m_login.GetGender(), 1);
    EXPECT_EQ(m_login.GetIcon(), 2);
    EXPECT_EQ(m_login.GetUnfinishedGame(), 0);
    EXPECT_STREQ(m_login.GetUserName(), "ann");
    EXPECT_TRUE(m_login.GetAlertMessage()[0] == 0);
}

TEST_F(CLoginRealMoneyTest, ARefusedLoginAsksForThePasswordAgain)
{
    m_login.attempts = {{"ann", "wrong-Pw"}, {"ann", "s3cret-Pw"}};
    ASSERT_EQ(Start(), 1) << Error();
    EXPECT_EQ(m_login.GetUserId(), m_id);
    // The refused password was taken out of its field before the second try.
    ASSERT_GE(m_login.fieldBefore.size(), 2u);
    EXPECT_EQ(m_login.fieldBefore[1], "");
}

TEST_F(CLoginRealMoneyTest, AnUnknownPlayerIsRefusedUntilThePlayerCancels)
{
    m_login.attempts = {{"bob", "s3cret-Pw"}};
    EXPECT_EQ(Start(), 0);
    EXPECT_EQ(m_login.GetUserId(), -1);
    EXPECT_EQ(m_login.GetState(), CLogin::kCancelled);
    EXPECT_EQ(m_login.next, 1u);
}

TEST_F(CLoginRealMoneyTest, AnUnansweredLoginOpensTheWindowAgainAfterTheTimeOut)
{
    user.Script().serveNode = false;
    m_login.attempts = {{"ann", "s3cret-Pw"}};
    const long before = passes;
    EXPECT_EQ(Start(), 0);
    EXPECT_EQ(m_login.GetState(), CLogin::kCancelled);
    // The player could act again only after the time-out.
    EXPECT_GE(passes - before, static_cast<long>(kTimeout));
    EXPECT_EQ(m_login.fieldBefore.size(), 2u);
}

} // namespace
