// The program casino on the real-money road in a real X window: a direct
// start reaches the loopback casino server and user process (the peers'
// program), the player logs in, gives up the unfinished game the user
// process offers, stands in the lobby and leaves.
#include "CasinoXvfbFixture.h"

namespace {

using namespace casino_xvfb;

class RealMoneyXvfbTest : public CasinoXvfbTest {
protected:
    void SetUp() override
    {
        CasinoXvfbTest::SetUp();
        if (IsSkipped())
            return;
        fs::create_directories(m_folder + "/up");
        // No module lists are installed here.
        std::ofstream(m_folder + "/mainclient_debugoptions.cfg") << "validate=off\n";
        // The client trusts the test authority that signed the peers' certificate.
        setenv("SSL_CERT_FILE", CASINO_TLS_DIR "/ca.pem", 1);
    }
    void TearDown() override
    {
        CasinoXvfbTest::TearDown();
        if (m_peers > 0) {
            kill(m_peers, SIGKILL);
            waitpid(m_peers, nullptr, 0);
        }
        unsetenv("SSL_CERT_FILE");
    }

    // The peers' program with an unfinished game and the player's account;
    // the casino server's port (the chat server's in m_chatPort).
    std::string StartPeers()
    {
        // casino server, user process, chat server
        const std::vector<std::string> ports =
            StartPrinting({CASINO_PEERS_PROGRAM, CASINO_TLS_DIR "/server.pem", CASINO_TLS_DIR "/server.key",
                           m_folder + "/up", "20", "2003", "12.5", "ann:s3cret-Pw"},
                          m_peers);
        if (ports.size() < 3)
            return "";
        m_chatPort = ports.back();
        return ports.front();
    }

    pid_t m_peers = -1;
    std::string m_chatPort;
};

// Felt of the windows, and the lobby's wooden band.
constexpr int kFelt[3] = {26, 74, 50};

TEST_F(RealMoneyXvfbTest, ADirectStartLogsInGivesUpTheUnfinishedGameAndReachesTheLobby)
{
    const std::string port = StartPeers();
    ASSERT_FALSE(port.empty()) << "the peers did not start";
    m_pid = Spawn({std::string(CASINO_STAGE_DIR) + "/casino", "127.0.0.1", port, "127.0.0.1", m_chatPort,
                   "127.0.0.1", "1"},
                  -1);
    ASSERT_GT(m_pid, 0);
    ASSERT_EQ(Tool({"search", "--sync", "--name", "^Casino$"}), 0) << "the window did not come";

    // The login window (its lower left corner lies outside the connection's).
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_TRUE(WaitForWindow(215, 385, kFelt[0], kFelt[1], kFelt[2], window, reason)) << "no login window";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(Tool({"type", "--delay", "60", "ann"}), 0);
    ClickAt(450, 291);
    ASSERT_EQ(Tool({"type", "--delay", "60", "s3cret-Pw"}), 0);
    ClickAt(275, 348);

    // The restore question names the game and the money at stake.
    ASSERT_TRUE(WaitForWindow(200, 385, kFelt[0], kFelt[1], kFelt[2], window, reason)) << "no restore question";
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(WaitForWindow(200, 385, kFelt[0], kFelt[1], kFelt[2], window, reason));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "realmoney_restore"), "");
    ClickAt(400, 354);

    // The lobby's wooden band; then the casino is left through its question.
    ASSERT_TRUE(WaitForWindow(60, 30, 84, 40, 15, window, reason)) << "no lobby";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ClickAt(750, 32);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ClickAt(345, 372);
    EXPECT_EQ(WaitForEnd(30000), 0) << "a good run ends with 0";
}

} // namespace
