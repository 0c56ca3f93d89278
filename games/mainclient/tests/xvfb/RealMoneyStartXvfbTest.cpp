// The road to real money from the program's own buttons in a real X window:
// the launcher's "Play for real money" goes through the license and the
// real-money start (the loopback info server hands out the staged server
// list and the loopback casino's addresses; the file check compares the
// lists) to the login of the loopback casino and its lobby. And the
// README's direct start against the loopback casino.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <fstream>

#include "CasinoXvfbFixture.h"
#include "LobbyButtonsXvfb.h"
#include "LoopbackPeersTeardown.h"

namespace {

using namespace casino_xvfb;

// The checksum the module lists keep of a file: CRC-32/BZIP2.
uint32_t FileListCrc(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= static_cast<uint32_t>(byte) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return ~crc;
}

class RealMoneyStartXvfbTest : public TLobbyButtons<CasinoXvfbTest> {
protected:
    void SetUp() override
    {
        TLobbyButtons<CasinoXvfbTest>::SetUp();
        if (IsSkipped())
            return;
        fs::create_directories(m_folder + "/up");
        // The folder's own scripts: the staged ones, but the list of info
        // servers names the test's.
        fs::remove(m_folder + "/xrs");
        fs::create_directories(m_folder + "/xrs");
        for (const auto& entry : fs::directory_iterator(std::string(CASINO_STAGE_DIR) + "/xrs"))
            if (entry.path().filename() != "filemap.xrs")
                fs::create_symlink(entry.path(), m_folder + "/xrs/" + entry.path().filename().string());
        setenv("SSL_CERT_FILE", CASINO_TLS_DIR "/ca.pem", 1);
    }
    void TearDown() override
    {
        TLobbyButtons<CasinoXvfbTest>::TearDown();
        EndLoopbackPeers({ m_peers, m_info });
    }

    // The loopback casino with ann's account, and the info server that
    // names it; the info server's port is written into the folder's list.
    void StartServers()
    {
        const std::vector<std::string> casino = StartPrinting({ CASINO_PEERS_PROGRAM, CASINO_TLS_DIR "/server.pem",
            CASINO_TLS_DIR "/server.key", m_folder + "/up", kPeersIdleSeconds, "0", "0", "ann:s3cret-Pw" }, m_peers);
        ASSERT_GE(casino.size(), 3u) << "the casino's servers did not start";
        // The info server's port is in the lists it serves: a free port is
        // chosen first, the lists are written, then the server starts on it.
        const std::string infoPort = FreePort();
        ASSERT_FALSE(infoPort.empty());
        std::ifstream in(std::string(CASINO_STAGE_DIR) + "/xrs/filemap.xrs");
        std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string from = "IS_PORT = 10002, \"4500\"";
        const size_t at = script.find(from);
        ASSERT_NE(at, std::string::npos);
        script.replace(at, from.size(), "IS_PORT = 10002, \"" + infoPort + "\"");
        // Only this server: no other is tried.
        const size_t servers = script.find("{ = FileMapServers");
        if (servers != std::string::npos)
            script.resize(servers);
        {
            std::ofstream out(m_folder + "/xrs/filemap.xrs", std::ios::binary | std::ios::trunc);
            out << script;
        }
        // The file check knows the folder's own list by its checksum and
        // size, in the server's list and in the local one alike.
        const uint32_t crc = FileListCrc(script);
        const std::string entry = "xrs/filemap.xrs, TRUE, " + std::to_string(crc) + ", TRUE, "
                                  + std::to_string(script.size());
        for (const char* list : { "srvmap.lst", "filemap.lst" }) {
            std::ifstream in(m_folder + "/" + list, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            in.close();
            const std::string line = "    File = TRUE, xrs/filemap.xrs, TRUE, ";
            const size_t begin = text.find(line);
            ASSERT_NE(begin, std::string::npos) << list;
            const size_t end = text.find('\n', begin);
            text.replace(begin, end - begin,
                "    File = TRUE, " + entry + ", TRUE, xrs/filemap.xrs.rpk, TRUE, " + std::to_string(crc) + ", TRUE, "
                    + std::to_string(script.size()));
            std::ofstream(m_folder + "/" + list, std::ios::binary | std::ios::trunc) << text;
        }
        const std::vector<std::string> info = StartPrinting({ INFO_PEER_PROGRAM,
            "--servers=" + casino[0] + "," + casino[2] + ",1", CASINO_TLS_DIR "/server.pem",
            CASINO_TLS_DIR "/server.key", m_folder + "/srvmap.lst", infoPort, kPeersIdleSeconds }, m_info);
        ASSERT_FALSE(info.empty()) << "the info server did not start";
    }

    // A port of 127.0.0.1 that nothing listens on now.
    static std::string FreePort()
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            return "";
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        std::string port;
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
            && getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = std::to_string(ntohs(address.sin_port));
        close(fd);
        return port;
    }

    // The servers, the casino, its launcher's "Play for real money"; the
    // license in front (its text covers the launcher's buttons), "I accept"
    // by its key once it stands; then the real-money start runs to the
    // login, where ann logs in and reaches the lobby.
    void ThroughTheLicenseToTheLobby()
    {
        ASSERT_NO_FATAL_FAILURE(StartServers());
        Start();
        std::vector<uint8_t> window;
        std::string reason;
        ASSERT_TRUE(WaitForWindow(kGoldX, kGoldY, 233, 204, 134, window, reason)) << "no launcher: " << reason;
        Click(400, 492);
        ASSERT_TRUE(WaitForWindow(kLicenseX, kLicenseY, kLicenseText[0], kLicenseText[1], kLicenseText[2], window,
            reason))
            << "no license: " << reason;
        ASSERT_NO_FATAL_FAILURE(
            StandsShowing({ kLicenseX, kLicenseY, kLicenseText[0], kLicenseText[1], kLicenseText[2] }, window));
        ASSERT_EQ(Tool({ "key", "Return" }), 0);
        ASSERT_NO_FATAL_FAILURE(LogIn());
    }

    // The login once it stands; ann logs in and reaches the lobby.
    void LogIn()
    {
        std::vector<uint8_t> window;
        std::string reason;
        ASSERT_TRUE(WaitForWindow(kLoginFeltX, kLoginFeltY, kLoginFelt[0], kLoginFelt[1], kLoginFelt[2], window,
            reason))
            << "no login after the real-money start: " << reason;
        ASSERT_NO_FATAL_FAILURE(LogInAs("ann", "s3cret-Pw"));
        ASSERT_TRUE(WaitForWindow(kWoodX, kWoodY, 84, 40, 15, window, reason)) << "no lobby: " << reason;
    }

    // A pixel of the license's text field.
    static constexpr long kLicenseX = 400, kLicenseY = 250;
    static constexpr int kLicenseText[3] = { 12, 44, 28 };

    // Blackjack's options window's "Open the table", its table's "Leave
    // table", the face of the middle seat's button, and a point of the face
    // of the chat window's "Play for real" once it is up.
    static constexpr long kBlackjackOptionsX = 268, kBlackjackOptionsY = 469;
    static constexpr long kLeaveTableX = 20, kLeaveTableY = 17;
    static constexpr long kSitX = 440, kSitY = 400;
    static constexpr long kPlayForRealX = 700, kPlayForRealY = 578;
    // The title bar and the face of "OK" of the box that asks for the
    // internet.
    static constexpr long kBoxTitleX = 400, kBoxTitleY = 213;
    static constexpr long kBoxOkX = 380, kBoxOkY = 372;

    pid_t m_peers = -1;
    pid_t m_info = -1;
};

TEST_F(RealMoneyStartXvfbTest, TheLaunchersRealMoneyButtonLeadsThroughTheLicenseAndTheFileCheckToTheLobby)
{
    ASSERT_NO_FATAL_FAILURE(ThroughTheLicenseToTheLobby());
}

// Every game's button of the lobby opens its join table at the first click,
// with nothing of the start page between.
TEST_F(RealMoneyStartXvfbTest, EveryGamesButtonOpensItsJoinTableAtTheFirstClickWithoutTheStartPage)
{
    ASSERT_NO_FATAL_FAILURE(ThroughTheLicenseToTheLobby());
    ASSERT_NO_FATAL_FAILURE(EveryButtonToItsJoinTable());
}

// A for-fun table's own way to real money: the panel's chat window, which
// comes up once the player has a seat, holds "Play for real"; the casino
// leaves the table, starts again on the real-money road (the license, the
// file check against the info server) and logs in to the loopback casino.
TEST_F(RealMoneyStartXvfbTest, ATablesPlayForRealLeadsThroughTheLicenseAndTheFileCheckToTheLobby)
{
    ASSERT_NO_FATAL_FAILURE(StartServers());
    Start();
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_NO_FATAL_FAILURE(ToTheLobby(window));
    Click(126, 210);
    ASSERT_NO_FATAL_FAILURE(JoinTableStands(window));
    Click(60, 215);
    ASSERT_TRUE(WaitForWindow(kBlackjackOptionsX, kBlackjackOptionsY, 104, 52, 24, window, reason)) << reason;
    ASSERT_EQ(Tool({ "key", "Return" }), 0);
    ASSERT_TRUE(WaitForWindow(kLeaveTableX, kLeaveTableY, 104, 52, 24, window, reason)) << reason;
    ASSERT_TRUE(WaitForWindow(kSitX, kSitY, 104, 52, 24, window, reason)) << reason;
    ClickAt(kSitX, kSitY);
    ASSERT_TRUE(WaitForWindow(kPlayForRealX, kPlayForRealY, 104, 52, 24, window, reason))
        << "no chat window with its button: " << reason;
    // The chat window slides up: the button is pressed once its corner of
    // the panel stands.
    const TWindowPixel playForReal { kPlayForRealX, kPlayForRealY, 104, 52, 24 };
    ASSERT_NO_FATAL_FAILURE(Stands(window, OnlyArea({ 600, 540, 200, 60 }), &playForReal));
    ClickAt(kPlayForRealX + 40, kPlayForRealY);
    // The table goes, the program starts again; a machine without a network
    // address is told first that the start needs the internet (and goes on
    // once the box is closed).
    ASSERT_TRUE(WaitUntilNot(kLeaveTableX, kLeaveTableY, 104, 52, 24, window, reason)) << reason;
    const auto near = [&](long x, long y, const int (&colour)[3], int tolerance = 24) {
        const uint8_t* p = &window[static_cast<size_t>((y * kWidth + x) * 3)];
        return std::abs(p[0] - colour[0]) <= tolerance && std::abs(p[1] - colour[1]) <= tolerance
            && std::abs(p[2] - colour[2]) <= tolerance;
    };
    constexpr int kBoxTitle[3] = { 183, 157, 91 };
    constexpr int kButtonFace[3] = { 104, 52, 24 };
    // The box (when it comes) is closed and the license accepted, each by
    // its own key, until the login stands: each step once the window stands,
    // the next once it has changed (a key that came before its window did
    // is answered by the window coming).
    bool login = false;
    ASSERT_NO_FATAL_FAILURE(Stands(window, THide()));
    for (int step = 0; step < 20 && !login; ++step) {
        login = near(kLoginFeltX, kLoginFeltY, kLoginFelt, 8);
        if (login)
            break;
        const std::vector<uint8_t> before = window;
        if (near(kBoxTitleX, kBoxTitleY, kBoxTitle) && near(kBoxOkX, kBoxOkY, kButtonFace))
            ClickAt(kBoxOkX + 20, kBoxOkY);
        else // the license's "I accept" (nothing else on screen takes the key)
            ASSERT_EQ(Tool({ "key", "Return" }), 0);
        ASSERT_NO_FATAL_FAILURE(Stands(window, THide(), nullptr, &before));
    }
    ASSERT_TRUE(login) << "no login after the real-money start";
    ASSERT_NO_FATAL_FAILURE(LogIn());
}

// The README's direct start names the test authority by a path relative to
// the folder it is started in; the program works in another folder (its
// working folder) and still trusts it. An authority that does not sign the
// servers' certificate: the box says the casino cannot be reached, and the
// terminal says why.
TEST_F(RealMoneyStartXvfbTest, ADirectStartTrustsARelativeAuthorityAndSaysWhyAnUntrustedServerCannotBeReached)
{
    const std::vector<std::string> casino = StartPrinting({ CASINO_PEERS_PROGRAM, CASINO_TLS_DIR "/server.pem",
        CASINO_TLS_DIR "/server.key", m_folder + "/up", kPeersIdleSeconds, "0", "0", "ann:s3cret-Pw" }, m_peers);
    ASSERT_GE(casino.size(), 3u) << "the casino's servers did not start";
    fs::create_symlink(std::string(CASINO_STAGE_DIR) + "/xrs/filemap.xrs", m_folder + "/xrs/filemap.xrs");
    const std::string start = m_folder + "/start";
    fs::create_directories(start + "/tls");
    fs::copy_file(CASINO_TLS_DIR "/ca.pem", start + "/tls/ca.pem");
    // An authority of its own that signed nothing here: the server's own
    // certificate, which is no authority.
    fs::copy_file(CASINO_TLS_DIR "/server.pem", start + "/tls/other.pem");
    const std::vector<std::string> words{ std::string(CASINO_STAGE_DIR) + "/casino", "127.0.0.1", casino[0],
        "127.0.0.1", casino[2], "127.0.0.1", "1" };

    setenv("SSL_CERT_FILE", "tls/ca.pem", 1);
    m_pid = SpawnInFolder(start, words);
    ASSERT_GT(m_pid, 0);
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_TRUE(WaitForWindow(kLoginFeltX, kLoginFeltY, kLoginFelt[0], kLoginFelt[1], kLoginFelt[2], window, reason))
        << "no login with the relative authority: " << reason;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;

    setenv("SSL_CERT_FILE", "tls/other.pem", 1);
    const std::string errors = m_folder + "/casino.err";
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(err, 0);
    m_pid = SpawnInFolder(start, words, -1, err);
    close(err);
    ASSERT_GT(m_pid, 0);
    std::string said;
    for (int tries = 0; tries < 300 && said.find("cannot be reached: ") == std::string::npos; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::ifstream in(errors);
        said.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    EXPECT_NE(said.find("cannot be reached: "), std::string::npos) << said;
    EXPECT_NE(said.find("certificate"), std::string::npos) << "the cause is not named: " << said;
}

} // namespace
