// Two players on the real-money road against the loopback casino, each in
// the real program on an X server of his own: what one sees of the other
// (the room's user count and player list at a join table).
#include <cstdlib>
#include <functional>

#include "CasinoXvfbFixture.h"

namespace {

using namespace casino_xvfb;

// The join table's user count line ("Room %ld Users %ld") and its player
// list (the chat users' names, then the game's users).
constexpr long kUsersLineX = 478, kUsersLineY = 510, kUsersLineW = 300, kUsersLineH = 22;
constexpr long kListX = 22, kListY = 508, kListW = 420, kListH = 80;
// The small pictures of the room's first table: its left and its middle
// seat (a player's picture is 22 pixels square).
constexpr long kLeftSeatX = 56, kLeftSeatY = 170, kMiddleSeatX = 129, kMiddleSeatY = 204, kSeatW = 22;
// The join table's "Lobby".
constexpr long kLobbyX = 754, kLobbyY = 35;

class TwoPlayersXvfbTest : public CasinoXvfbTest {
protected:
    struct TPlayer {
        std::string display;
        std::string folder;
        pid_t pid = -1;
    };

    void SetUp() override
    {
        CasinoXvfbTest::SetUp();
        if (IsSkipped())
            return;
        m_ann.display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        m_ann.folder = m_folder;
        std::string reason;
        if (!m_bobServer.Start(reason))
            GTEST_SKIP() << "a second Xvfb cannot start: " << reason;
        m_bob.display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_bob.folder = MakeClientXvfbFolder("casino_xvfb_" + name + "_bob");
        for (const TPlayer* player : { &m_ann, &m_bob })
            std::ofstream(player->folder + "/mainclient_debugoptions.cfg") << "validate=off\n";
        fs::create_directories(m_folder + "/up");
        setenv("SSL_CERT_FILE", CASINO_TLS_DIR "/ca.pem", 1);
        Use(m_ann);
    }
    void TearDown() override
    {
        for (TPlayer* player : { &m_ann, &m_bob })
            if (player->pid > 0) {
                kill(player->pid, SIGKILL);
                waitpid(player->pid, nullptr, 0);
            }
        if (m_peers > 0) {
            kill(m_peers, SIGKILL);
            waitpid(m_peers, nullptr, 0);
        }
        unsetenv("SSL_CERT_FILE");
    }

    // What follows talks to this player's X server and starts programs in
    // his folder.
    void Use(const TPlayer& player)
    {
        setenv("DISPLAY", player.display.c_str(), 1);
        setenv("CASINO_WORKDIR", player.folder.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (player.folder + "/run").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (player.folder + "/config").c_str(), 1);
        m_folder = player.folder;
    }

    // The peers with both accounts, with table processes when asked; false
    // when they did not start.
    bool StartPeers(bool tables = false)
    {
        Use(m_ann);
        std::vector<std::string> words { CASINO_PEERS_PROGRAM };
        if (tables) {
            std::ofstream(m_folder + "/up/ticket.key") << std::string(64, '5');
            for (const std::string& option : { "--tables=" + fs::path(CASINO_PEERS_PROGRAM).parent_path().string(),
                     std::string("--data=" CASINO_STAGE_DIR), "--ticket-key=" + m_folder + "/up/ticket.key",
                     std::string("--trust=" CASINO_TLS_DIR "/ca.pem") })
                words.push_back(option);
        }
        for (const std::string& word : { std::string(CASINO_TLS_DIR "/server.pem"),
                 std::string(CASINO_TLS_DIR "/server.key"), m_folder + "/up", kPeersIdleSeconds, std::string("0"),
                 std::string("0"), std::string("ann:s3cret-Pw"), std::string("bob:s3cret-Pw") })
            words.push_back(word);
        const std::vector<std::string> ports = StartPrinting(words, m_peers);
        if (ports.size() < 3)
            return false;
        m_casinoPort = ports[0];
        m_chatPort = ports[2];
        return true;
    }

    // The player logs in and opens blackjack's join table.
    void ToTheJoinTable(TPlayer& player, const char* name)
    {
        Use(player);
        player.pid = Spawn({ std::string(CASINO_STAGE_DIR) + "/casino", "127.0.0.1", m_casinoPort, "127.0.0.1",
                               m_chatPort, "127.0.0.1", "1" },
            -1);
        ASSERT_GT(player.pid, 0);
        ASSERT_EQ(Tool({ "search", "--sync", "--name", "^Casino$" }), 0) << "the window did not come";
        std::vector<uint8_t> window;
        std::string reason;
        ASSERT_NO_FATAL_FAILURE(LogInAs(name, "s3cret-Pw"));
        ASSERT_TRUE(WaitForWindow(kTileX, kTileY, 163, 60, 63, window, reason)) << "no lobby: " << reason;
        ASSERT_NO_FATAL_FAILURE(StandsShowing({ kTileX, kTileY, 163, 60, 63 }, window));
        Click(126, 210);
        ASSERT_TRUE(WaitForWindow(kRoomDigitX, kRoomDigitY, 200, 154, 60, window, reason))
            << "no join table: " << reason;
        ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left), std::to_string(m_top) }), 0);
    }

    // A rectangle of the player's window.
    std::vector<uint8_t> Cut(long x, long y, long w, long h)
    {
        std::vector<uint8_t> window;
        std::string reason;
        EXPECT_TRUE(CenteredWindowShot(kWidth, kHeight, window, m_left, m_top, reason)) << reason;
        std::vector<uint8_t> cut;
        if (window.size() < static_cast<size_t>(kWidth * kHeight * 3))
            return cut;
        for (long row = y; row < y + h; ++row)
            cut.insert(cut.end(), window.begin() + (row * kWidth + x) * 3, window.begin() + (row * kWidth + x + w) * 3);
        return cut;
    }
    std::vector<uint8_t> UsersLine() { return Cut(kUsersLineX, kUsersLineY, kUsersLineW, kUsersLineH); }
    std::vector<uint8_t> PlayerList() { return Cut(kListX, kListY, kListW, kListH); }

    // The rectangle once it has stood for two looks in a row (and differs
    // from `differentFrom` when given); empty when it did not within the time.
    std::vector<uint8_t> Standing(
        const std::function<std::vector<uint8_t>()>& cut, const std::vector<uint8_t>* differentFrom = nullptr)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenMs);
        std::vector<uint8_t> last;
        while (std::chrono::steady_clock::now() < deadline) {
            std::vector<uint8_t> now = cut();
            if (!now.empty() && now == last && (!differentFrom || now != *differentFrom))
                return now;
            last = std::move(now);
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        }
        return {};
    }

    CXvfbSession m_bobServer;
    TPlayer m_ann;
    TPlayer m_bob;
    pid_t m_peers = -1;
    std::string m_casinoPort;
    std::string m_chatPort;
};

// Each sees the other come into the room's count and list, and once one
// has gone back to the lobby the other still counts and lists himself.
TEST_F(TwoPlayersXvfbTest, TwoPlayersInARoomCountEachOtherAndTheOneWhoStaysKeepsHimselfWhenTheOtherLeaves)
{
    ASSERT_TRUE(StartPeers()) << "the peers did not start";
    ASSERT_NO_FATAL_FAILURE(ToTheJoinTable(m_bob, "bob"));
    const std::vector<uint8_t> bobAlone = Standing([this] { return UsersLine(); });
    ASSERT_FALSE(bobAlone.empty()) << "bob's count line did not stand";
    const std::vector<uint8_t> bobAloneList = Standing([this] { return PlayerList(); });
    ASSERT_FALSE(bobAloneList.empty());

    ASSERT_NO_FATAL_FAILURE(ToTheJoinTable(m_ann, "ann"));
    const std::vector<uint8_t> annWithBob = Standing([this] { return UsersLine(); }, &bobAlone);
    EXPECT_FALSE(annWithBob.empty()) << "ann's room counts one user with bob in it";

    Use(m_bob);
    const std::vector<uint8_t> bobWithAnn = Standing([this] { return UsersLine(); }, &bobAlone);
    ASSERT_FALSE(bobWithAnn.empty()) << "bob's room still counts one user with ann in it";
    EXPECT_TRUE(bobWithAnn == annWithBob) << "the two see different counts of one room";
    EXPECT_TRUE(Standing([this] { return PlayerList(); }) != bobAloneList) << "ann is not in bob's list";

    // Ann goes back to the lobby: bob's room counts and lists him alone again.
    Use(m_ann);
    ClickAt(kLobbyX, kLobbyY);
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_TRUE(WaitForWindow(kTileX, kTileY, 163, 60, 63, window, reason)) << "ann is not back in the lobby";
    Use(m_bob);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenMs);
    while (UsersLine() != bobAlone && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(UsersLine() == bobAlone) << "bob's count did not come back to one";
    EXPECT_TRUE(Standing([this] { return PlayerList(); }) == bobAloneList) << "bob's list is not his alone";
}

// A player's small picture stands at the seat of the room's table that she
// took, not at the first seat the casino gave her when she came to the
// table.
TEST_F(TwoPlayersXvfbTest, TheRoomShowsAPlayerAtTheSeatSheTook)
{
    ASSERT_TRUE(StartPeers(true)) << "the peers did not start";
    ASSERT_NO_FATAL_FAILURE(ToTheJoinTable(m_bob, "bob"));
    const std::vector<uint8_t> leftFree = Standing([this] { return Cut(kLeftSeatX, kLeftSeatY, kSeatW, kSeatW); });
    const std::vector<uint8_t> middleFree
        = Standing([this] { return Cut(kMiddleSeatX, kMiddleSeatY, kSeatW, kSeatW); });
    ASSERT_FALSE(leftFree.empty() || middleFree.empty());

    // Ann opens the room's first table and sits at its middle seat.
    ASSERT_NO_FATAL_FAILURE(ToTheJoinTable(m_ann, "ann"));
    std::vector<uint8_t> window;
    std::string reason;
    Click(60, 215);
    ASSERT_TRUE(WaitForWindow(268, 469, 104, 52, 24, window, reason)) << "no options: " << reason;
    ASSERT_EQ(Tool({ "key", "Return" }), 0);
    ASSERT_TRUE(WaitForWindow(380, 400, 104, 52, 24, window, reason)) << "no seat: " << reason;
    ClickAt(400, 405);
    ASSERT_TRUE(WaitForWindow(140, 560, 238, 227, 210, window, reason)) << "not seated: " << reason;

    // Bob's room: her picture at the middle seat, the left seat free.
    Use(m_bob);
    const std::vector<uint8_t> middle
        = Standing([this] { return Cut(kMiddleSeatX, kMiddleSeatY, kSeatW, kSeatW); }, &middleFree);
    EXPECT_FALSE(middle.empty()) << "no player at the middle seat";
    EXPECT_TRUE(Standing([this] { return Cut(kLeftSeatX, kLeftSeatY, kSeatW, kSeatW); }) == leftFree)
        << "a player at the left seat";
}

} // namespace
