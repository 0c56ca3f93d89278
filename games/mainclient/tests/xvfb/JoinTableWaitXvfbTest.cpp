// The wait windows in the real program: a click on a free table shows one
// (the join table's, then the loading window of the game's start) in front
// of the greyed join table until the game sets its table up, which hides
// the loading window: on the real-money road against the loopback peers,
// whose tables never start, the table's start-up then waits without it; for
// fun the table's options come.
#include "CasinoXvfbFixture.h"

namespace {

using namespace casino_xvfb;

class JoinTableWaitXvfbTest : public CasinoXvfbTest {
protected:
    void TearDown() override
    {
        CasinoXvfbTest::TearDown();
        if (m_peers > 0) {
            kill(m_peers, SIGKILL);
            waitpid(m_peers, nullptr, 0);
        }
        unsetenv("SSL_CERT_FILE");
    }

    // The peers' program with ann's account and no unfinished game, and the
    // client started against it.
    void StartRealMoney()
    {
        fs::create_directories(m_folder + "/up");
        std::ofstream(m_folder + "/mainclient_debugoptions.cfg") << "validate=off\n";
        setenv("SSL_CERT_FILE", CASINO_TLS_DIR "/ca.pem", 1);
        const std::vector<std::string> ports
            = StartPrinting({ CASINO_PEERS_PROGRAM, CASINO_TLS_DIR "/server.pem", CASINO_TLS_DIR "/server.key",
                              m_folder + "/up", kPeersIdleSeconds, "0", "0", "ann:s3cret-Pw" },
                            m_peers);
        ASSERT_GE(ports.size(), 3u) << "the peers did not start";
        m_pid = Spawn({ std::string(CASINO_STAGE_DIR) + "/casino", "127.0.0.1", ports.front(), "127.0.0.1",
                        ports[2], "127.0.0.1", "1" },
                      -1);
        ASSERT_GT(m_pid, 0);
        ASSERT_EQ(Tool({ "search", "--sync", "--name", "^Casino$" }), 0) << "the window did not come";
        std::vector<uint8_t> window;
        std::string reason;
        ASSERT_NO_FATAL_FAILURE(LoginStands(window)) << "no login window";
        ASSERT_EQ(Tool({ "type", "--delay", "60", "ann" }), 0);
        ClickAt(450, 291);
        ASSERT_EQ(Tool({ "type", "--delay", "60", "s3cret-Pw" }), 0);
        ClickAt(275, 348);
        ASSERT_TRUE(WaitForWindow(kWoodX, kWoodY, 84, 40, 15, window, reason)) << "no lobby";
        ASSERT_NO_FATAL_FAILURE(StandsShowing({ kWoodX, kWoodY, 84, 40, 15 }, window));
    }

    // Blackjack's join table, then a click on its first (free) table; true
    // when the wait window's felt came within the time, the frame kept.
    bool WaitWindowAfterTheClick(std::vector<uint8_t>& window, int timeoutMs)
    {
        std::string reason;
        Click(126, 210);
        if (!WaitForWindow(kDigitX, kDigitY, 200, 154, 60, window, reason))
            return false;
        const TWindowPixel digit { kDigitX, kDigitY, 200, 154, 60 };
        if (!WaitForWindowToStand(
                kWidth, kHeight, window, m_left, m_top, reason, kScreenMs, kStandGapMs, HideJoinTableText, nullptr, &digit))
            return false;
        Click(60, 215);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            if (!CenteredWindowShot(kWidth, kHeight, window, m_left, m_top, reason))
                return false;
            if (WaitWindowShows(window))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Whether the wait window has gone: frames are taken until one shows
    // none, for at most timeoutMs; the last frame kept.
    bool WaitWindowGone(std::vector<uint8_t>& window, int timeoutMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        std::string reason;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!CenteredWindowShot(kWidth, kHeight, window, m_left, m_top, reason))
                return false;
            if (!WaitWindowShows(window))
                return true;
        }
        return false;
    }

    // A small felt window in the middle of the grey join table (the wait
    // windows, not the table's options window, which reaches above and
    // below them).
    static bool WaitWindowShows(const std::vector<uint8_t>& window)
    {
        return IsFelt(window, 262, 270) && IsFelt(window, 538, 330) && !IsFelt(window, 400, 240)
            && !IsFelt(window, 400, 360);
    }

    static bool IsFelt(const std::vector<uint8_t>& window, long x, long y)
    {
        const uint8_t* p = &window[static_cast<size_t>((y * kWidth + x) * 3)];
        return std::abs(p[0] - kFelt[0]) < 12 && std::abs(p[1] - kFelt[1]) < 12 && std::abs(p[2] - kFelt[2]) < 12;
    }

    void Keep(const std::vector<uint8_t>& window, const std::string& name)
    {
        if (FILE* f = std::fopen((name + ".ppm").c_str(), "wb")) {
            std::fprintf(f, "P6\n%ld %ld\n255\n", kWidth, kHeight);
            std::fwrite(window.data(), 1, window.size(), f);
            std::fclose(f);
        }
    }

    // Felt of the windows; the room digit's gold plate of the join table.
    static constexpr int kFelt[3] = { 26, 74, 50 };
    static constexpr long kDigitX = 400, kDigitY = 20;
    // The "Open the table" button of the blackjack options window and the
    // "Leave table" button of the blackjack table.
    static constexpr long kOptionsX = 268, kOptionsY = 469;
    static constexpr long kLeaveX = 20, kLeaveY = 17;

    pid_t m_peers = -1;
};

TEST_F(JoinTableWaitXvfbTest, ARealMoneyTableShowsTheWaitWindowUntilTheGameSetsItsTableUp)
{
    StartRealMoney();
    std::vector<uint8_t> window;
    const bool shown = WaitWindowAfterTheClick(window, 15000);
    Keep(window, "realmoney_wait");
    ASSERT_TRUE(shown) << "no wait window (last frame in realmoney_wait.ppm)";
    // The game hides the host's loading window as it sets its table up; the
    // peers start no table, and the table's start-up waits without it.
    const bool gone = WaitWindowGone(window, 15000);
    Keep(window, "realmoney_starting");
    EXPECT_TRUE(gone) << "the wait window stayed over the starting table (last frame in realmoney_starting.ppm)";
}

TEST_F(JoinTableWaitXvfbTest, AForFunTableShowsTheWaitWindowUntilItsOptionsCome)
{
    Start();
    std::vector<uint8_t> window;
    ToTheLobby(window);
    const bool shown = WaitWindowAfterTheClick(window, 5000);
    Keep(window, "forfun_wait");
    ASSERT_TRUE(shown) << "no wait window (last frame in forfun_wait.ppm)";
    // The table's options, then the table itself, with no wait window left.
    std::string reason;
    ASSERT_TRUE(WaitForWindow(kOptionsX, kOptionsY, 104, 52, 24, window, reason)) << reason;
    ASSERT_EQ(Tool({ "key", "Return" }), 0);
    ASSERT_TRUE(WaitForWindow(kLeaveX, kLeaveY, 104, 52, 24, window, reason)) << reason;
    const bool gone = WaitWindowGone(window, 15000);
    Keep(window, "forfun_table");
    EXPECT_TRUE(gone) << "a wait window stays over the table (frame in forfun_table.ppm)";
}

} // namespace
