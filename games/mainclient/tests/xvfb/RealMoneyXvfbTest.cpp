// The program casino on the real-money road in a real X window: a direct
// start reaches the loopback casino server and user process (the peers'
// program), the player logs in, gives up the unfinished game the user
// process offers, stands in the lobby and leaves.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ClientXvfbFolder.h"
#include "GoldenPicture.h"
#include "XvfbSession.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr long kWidth = 800;
constexpr long kHeight = 600;

class RealMoneyXvfbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string reason;
        if (!m_x.Start(reason))
            GTEST_SKIP() << "Xvfb cannot start: " << reason;
        m_folder = MakeClientXvfbFolder("realmoney_xvfb");
        fs::create_directories(m_folder + "/up");
        // No module lists are installed here.
        std::ofstream(m_folder + "/mainclient_debugoptions.cfg") << "validate=off\n";
        // The client trusts the test authority that signed the peers' certificate.
        setenv("SSL_CERT_FILE", CASINO_TLS_DIR "/ca.pem", 1);
    }
    void TearDown() override
    {
        for (pid_t* pid : {&m_client, &m_peers})
            if (*pid > 0) {
                kill(*pid, SIGKILL);
                waitpid(*pid, nullptr, 0);
            }
        unsetenv("SSL_CERT_FILE");
    }

    pid_t Spawn(const std::vector<std::string>& words, int out)
    {
        std::vector<char*> argv;
        for (const std::string& word : words)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, m_folder.c_str());
        if (out >= 0)
            posix_spawn_file_actions_adddup2(&actions, out, 1);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return spawned == 0 ? pid : -1;
    }

    // The peers' program with an unfinished game and the player's account;
    // the casino server's port (the chat server's in m_chatPort).
    std::string StartPeers()
    {
        int ends[2];
        if (pipe(ends) != 0)
            return "";
        m_peers = Spawn({CASINO_PEERS_PROGRAM, CASINO_TLS_DIR "/server.pem", CASINO_TLS_DIR "/server.key",
                         m_folder + "/up", "20", "2003", "12.5", "ann:s3cret-Pw"},
                        ends[1]);
        close(ends[1]);
        std::string line;
        char c = 0;
        pollfd wait{ends[0], POLLIN, 0};
        while (line.find('\n') == std::string::npos && poll(&wait, 1, 30000) > 0 && read(ends[0], &c, 1) == 1)
            line += c;
        close(ends[0]);
        // casino server, user process, chat server
        const size_t chat = line.rfind(' ');
        if (chat == std::string::npos || chat == line.find(' '))
            return "";
        m_chatPort = line.substr(chat + 1, line.find('\n') - chat - 1);
        return line.substr(0, line.find(' '));
    }

    static int Tool(std::vector<std::string> args)
    {
        args.insert(args.begin(), "xdotool");
        return RunProgram(args, 20000);
    }

    // The program's window once the pixel (x, y) of it is near the colour.
    bool WaitFor(long x, long y, int r, int g, int b, std::vector<uint8_t>& window)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::string reason;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!CenteredWindowShot(kWidth, kHeight, window, m_left, m_top, reason))
                return false;
            const uint8_t* p = &window[(y * kWidth + x) * 3];
            if (std::abs(p[0] - r) < 24 && std::abs(p[1] - g) < 24 && std::abs(p[2] - b) < 24)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        // The last frame stays beside the test for a look at what came.
        if (FILE* f = std::fopen("realmoney-timeout.ppm", "wb")) {
            std::fprintf(f, "P6\n%ld %ld\n255\n", kWidth, kHeight);
            std::fwrite(window.data(), 1, window.size(), f);
            std::fclose(f);
        }
        return false;
    }

    // The pointer comes from the side, so that the control sees it arrive,
    // and the button stays down a moment.
    void ClickAt(long x, long y)
    {
        for (long from : {x - 30, x}) {
            ASSERT_EQ(Tool({"mousemove", std::to_string(m_left + from), std::to_string(m_top + y)}), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        ASSERT_EQ(Tool({"mousedown", "1"}), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_EQ(Tool({"mouseup", "1"}), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    CXvfbSession m_x;
    std::string m_folder;
    pid_t m_client = -1;
    pid_t m_peers = -1;
    std::string m_chatPort;
    long m_left = 0;
    long m_top = 0;
};

// Felt of the windows, and the lobby's wooden band.
constexpr int kFelt[3] = {26, 74, 50};

TEST_F(RealMoneyXvfbTest, ADirectStartLogsInGivesUpTheUnfinishedGameAndReachesTheLobby)
{
    const std::string port = StartPeers();
    ASSERT_FALSE(port.empty()) << "the peers did not start";
    m_client = Spawn({std::string(CASINO_STAGE_DIR) + "/casino", "127.0.0.1", port, "127.0.0.1", m_chatPort,
                      "127.0.0.1", "1"},
                     -1);
    ASSERT_GT(m_client, 0);
    ASSERT_EQ(Tool({"search", "--sync", "--name", "^Casino$"}), 0) << "the window did not come";

    // The login window (its lower left corner lies outside the connection's).
    std::vector<uint8_t> window;
    ASSERT_TRUE(WaitFor(215, 385, kFelt[0], kFelt[1], kFelt[2], window)) << "no login window";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(Tool({"type", "--delay", "60", "ann"}), 0);
    ClickAt(450, 291);
    ASSERT_EQ(Tool({"type", "--delay", "60", "s3cret-Pw"}), 0);
    ClickAt(275, 348);

    // The restore question names the game and the money at stake.
    ASSERT_TRUE(WaitFor(200, 385, kFelt[0], kFelt[1], kFelt[2], window)) << "no restore question";
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(WaitFor(200, 385, kFelt[0], kFelt[1], kFelt[2], window));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "realmoney_restore"), "");
    ClickAt(400, 354);

    // The lobby's wooden band; then the casino is left through its question.
    ASSERT_TRUE(WaitFor(60, 30, 84, 40, 15, window)) << "no lobby";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ClickAt(750, 32);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ClickAt(345, 372);
    EXPECT_EQ(WaitForExit(m_client, 30000), 0) << "a good run ends with 0";
}

} // namespace
