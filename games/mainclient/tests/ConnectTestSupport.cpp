/*
 * Lets one test play client, casino server and user process together. The main loop's wait step
 * calls Pump, which serves both peers, runs the test's own hook and moves the fake clock, so a
 * client call that waits in the main loop gets its answers from inside that loop. StartPeers has
 * to come before Connect, which needs the casino's port.
 */
#include "ConnectTestSupport.h"

#include <poll.h>

#include <cstring>

#include "CConnect.h"
#include "CUPServer.h"
#include "corekit/SGlobals.h"
#include "corekit/base/CMemScreen.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/xComm.h"
#include "db/CDBConn.h"
#include "xClientSystem.h"

namespace {

// The wait callback is a plain function that is given only a time, so it finds the running test
// here; null means there is none.
CConnectTest* s_test = nullptr;

} // namespace

void CConnectTest::SetUp()
{
    CClientTest::SetUp();
    s_test = this;
    m_pki = MakeTestPki();
    ASSERT_FALSE(m_pki.caPem.empty());
    ASSERT_EQ(xCommSetTrustPem(m_pki.caPem.c_str()), 1);
    ASSERT_EQ(xCommSetServerCertificatePem(m_pki.serverCertPem.c_str(), m_pki.serverKeyPem.c_str()), 1);
    m_oldTimeout = ClientValues().networkMaxTimeout;
    ClientValues().networkMaxTimeout = kTimeout;
    SetMinimumFrameTime(20);
    xSetXHandlerWaitMode(1);
    SetWaitTimeOrSocketsCallback(Pump);
}

void CConnectTest::TearDown()
{
    // The callback goes first, so that no pass reaches the peers once they are stopped.
    SetWaitTimeOrSocketsCallback(nullptr);
    xSetXHandlerWaitMode(0);
    casino.Stop();
    user.Stop();
    ClientValues().networkMaxTimeout = m_oldTimeout;
    xCommSetTrustPem(nullptr);
    s_test = nullptr;
    CClientTest::TearDown();
}

void CConnectTest::Pump(unsigned long ms)
{
    if (!s_test)
        return;
    s_test->casino.Pass();
    s_test->user.Pass();
    if (s_test->onPass)
        s_test->onPass(s_test->passes);
    ++s_test->passes;
    FakeClock::Advance(static_cast<uint32_t>(ms));
    // Waits one real millisecond without any socket, so a pass stays short however far the fake
    // clock jumps.
    poll(nullptr, 0, 1);
}

void CConnectTest::StartPeers()
{
    ASSERT_TRUE(user.Listen()) << Error();
    ASSERT_TRUE(casino.Listen()) << Error();
    // The port is asked for only once Listen has succeeded, so this line comes last.
    casino.Script().userProcess = "UserProcess=127.0.0.1:" + std::to_string(user.Port());
}

long CConnectTest::CreateAccount(const char* name, const char* password, const char* nick)
{
    CDBConn db;
    EXPECT_EQ(db.Init(), 1);
    c2dbUser record{};
    std::strcpy(record.userName, name);
    std::strcpy(record.password, password);
    std::strcpy(record.nick, nick);
    std::strcpy(record.countryCode, "NLD");
    record.gender = 1;
    record.icon = 2;
    long ok = 0;
    EXPECT_EQ(db.CreateUser(&record, 0, 0, 0, &ok), 1);
    db.Exit();
    return record.id;
}

int CConnectTest::Connect(CConnect& connect)
{
    return connect.Start("127.0.0.1", casino.Port(), 0, 0, "", 0, 0, 0, "", 0, 0);
}

std::string CConnectTest::Error()
{
    const char* text = glb ? glb->error.GetError(nullptr) : nullptr;
    return text ? text : "";
}

std::vector<uint8_t> CConnectTest::ScreenRgb()
{
    auto* screen = static_cast<CMemScreen*>(glb->activeScreen);
    const SVmode* mode = screen->GetActiveMode();
    const uint8_t* front = screen->GetFrontBuffer();
    // Turns a channel's shift into its byte within a pixel: shift 16 gives 2 - 2 = 0, shift 8
    // gives 1 and shift 0 gives 2.
    const int red = 2 - static_cast<int>(mode->redShift / 8);
    const int green = 2 - static_cast<int>(mode->greenShift / 8);
    const int blue = 2 - static_cast<int>(mode->blueShift / 8);
    std::vector<uint8_t> rgb;
    rgb.reserve(800 * 600 * 3);
    for (long y = 0; y < 600; ++y) {
        // Rows lie pitch bytes apart, which may be more than 800 * 3.
        const uint8_t* row = front + y * mode->pitch;
        for (long x = 0; x < 800; ++x)
            for (int channel : {red, green, blue})
                rgb.push_back(row[3 * x + channel]);
    }
    return rgb;
}
