#pragma once
// Support of the tests of the real-money connection, login and restore:
// the client's test screen and scripts, the communication library trusting
// a test authority made for the test, and the loopback casino server and
// user process served inside the main loop's passes (the loop's wait step
// runs them and moves the fake clock). The user process's database is the
// test's own folder.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CCasinoPeer.h"
#include "ClientTestSupport.h"
#include "corekitcomm/testing/TestPki.h"

class CConnect;

class CConnectTest : public CClientTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts both peers; the casino server names the user process on
    // 127.0.0.1.
    void StartPeers();
    // A player account in the user process's database; its id.
    long CreateAccount(const char* name, const char* password, const char* nick = "Lucky");
    // Runs CConnect::Start against the peers with the client's usual
    // arguments; its result.
    int Connect(CConnect& connect);
    static std::string Error();
    // The off-screen screen as 800 x 600 RGB pixels, rows top to bottom.
    static std::vector<uint8_t> ScreenRgb();

    CCasinoPeer casino;
    CUserProcessPeer user;
    // Runs in every pass of the main loop, after the peers.
    std::function<void(long pass)> onPass;
    long passes = 0;
    static constexpr unsigned long kTimeout = 100;

private:
    static void Pump(unsigned long ms);
    TTestPki m_pki;
    unsigned long m_oldTimeout = 0;
};
