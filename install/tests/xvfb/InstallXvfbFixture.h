#pragma once
// The program install in a real X window under a test's own Xvfb: a working
// folder beside the staged data, the loopback info server and FTP site with
// TLS, the program started there, and frames of its window.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "CFtpSite.h"
#include "corekit/testing/xvfb/GoldenPicture.h"
#include "corekit/testing/xvfb/XvfbProgram.h"
#include "corekit/testing/xvfb/XvfbSession.h"

namespace install_xvfb {

namespace fs = std::filesystem;

constexpr long kWidth = 350;
constexpr long kHeight = 456;
constexpr int kScreenMs = 60000;
// How long a golden picture is taken again until the window matches it.
constexpr int kGoldenMs = 20000;
constexpr const char* kFtpUser = "player";
constexpr const char* kFtpPassword = "ftp-Secret-42";

inline int Tool(std::vector<std::string> args)
{
    return XdoTool(std::move(args));
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The window as the player saw it, before anything is painted over, as
// <name>_shown.ppm in the test's folder (the compare writes <name>.ppm): the
// README's pictures of the installer are made from these.
inline void KeepPicture(const std::vector<uint8_t>& window, const char* name)
{
    std::ofstream(std::string(name) + "_shown.ppm", std::ios::binary)
        << "P6\n" << kWidth << " " << kHeight << "\n255\n" << std::string(window.begin(), window.end());
}

// The scroll line moves all the time: it is painted over before a compare.
inline void HideScroll(std::vector<uint8_t>& window)
{
    PaintOver(window, kWidth, 8, 8, 334, 26);
}

// A game's packed size follows every change to the game's files: the list's
// size column is painted over before a compare.
inline void HideSizes(std::vector<uint8_t>& window)
{
    PaintOver(window, kWidth, 166, 48, 56, 44);
}

class InstallXvfbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string reason;
        if (!m_server.Start(reason))
            GTEST_SKIP() << "Xvfb cannot start: " << reason;
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_folder = fs::absolute("install_xvfb_" + name).string();
        ASSERT_NO_FATAL_FAILURE(MakeFolder(EFolder::Linked));
    }
    void TearDown() override
    {
        for (pid_t* pid : { &m_pid, &m_info })
            if (*pid > 0) {
                kill(*pid, SIGKILL);
                waitpid(*pid, nullptr, 0);
            }
        unsetenv("SSL_CERT_FILE");
    }

    // Linked: the staged data seen through links (nothing may be added to
    // or removed from it). Mirrored: a tree of the folder's own whose
    // pictures, sounds, fonts and libraries are hard links of the staged
    // files, so that modules can be unpacked into it and removed from it;
    // the scripts and the games file are copies, as programs write those.
    enum class EFolder { Linked, Mirrored };
    void MakeFolder(EFolder kind)
    {
        fs::remove_all(m_folder);
        fs::create_directories(m_folder + "/xrs");
        const std::string stage = CASINO_STAGE_DIR;
        for (const char* entry : { "pics", "fonts", "sounds", "music" }) {
            if (kind == EFolder::Linked) {
                fs::create_directory_symlink(stage + "/" + entry, m_folder + "/" + entry);
                continue;
            }
            fs::create_directories(m_folder + "/" + entry);
            for (const auto& file : fs::recursive_directory_iterator(stage + "/" + entry)) {
                const std::string target = m_folder + "/" + fs::relative(file.path(), stage).string();
                if (file.is_directory())
                    fs::create_directories(target);
                else if (file.is_regular_file())
                    LinkOrCopy(file.path(), target);
            }
        }
        for (const auto& entry : fs::directory_iterator(stage + "/xrs")) {
            if (entry.path().filename() == "filemap.xrs")
                continue;
            const std::string target = m_folder + "/xrs/" + entry.path().filename().string();
            if (kind == EFolder::Linked)
                fs::create_symlink(entry.path(), target);
            else
                fs::copy_file(entry.path(), target);
        }
        // The libraries are linked hard: the module lists list regular files.
        for (const auto& entry : fs::directory_iterator(stage))
            if (entry.is_regular_file() && entry.path().extension() == ".so")
                LinkOrCopy(entry.path(), m_folder + "/" + entry.path().filename().string());
        for (const char* file : { "games.txt", "cam.cas" })
            fs::copy_file(stage + "/" + file, m_folder + "/" + file);
        fs::create_directories(m_folder + "/run");
        fs::permissions(m_folder + "/run", fs::perms::owner_all);
        setenv("CASINO_WORKDIR", m_folder.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (m_folder + "/run").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_folder + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_folder + "/data").c_str(), 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        // The installer trusts the test authority that signed the peers'
        // certificates (a debug option of test builds).
        fs::create_directories(m_folder + "/trust");
        fs::copy_file(CASINO_TLS_DIR "/ca.pem", m_folder + "/trust/ca.pem");
        std::ofstream(m_folder + "/Install_debugoptions.cfg") << "trustfile=trust/ca.pem\n";
        setenv("SSL_CERT_FILE", CASINO_TLS_DIR "/ca.pem", 1);
    }
    // The folder's own xrs/install.xrs: the staged one with the switches
    // added to its data chunk and the lines added to its strings.
    void SwitchOn(const std::vector<std::string>& switches, const std::vector<std::string>& strings = {})
    {
        std::string script = ReadFile(std::string(CASINO_STAGE_DIR) + "/xrs/install.xrs");
        for (const auto& [chunk, lines] : { std::pair { "{ = Data\n", &switches }, std::pair { "{ = Strings\n", &strings } }) {
            const size_t at = script.find(chunk);
            ASSERT_NE(at, std::string::npos) << chunk;
            std::string items;
            for (const std::string& line : *lines)
                items += "    " + line + "\n";
            script.insert(at + std::strlen(chunk), items);
        }
        const std::string path = m_folder + "/xrs/install.xrs";
        fs::remove(path);
        std::ofstream(path) << script;
    }
    static void LinkOrCopy(const fs::path& from, const std::string& to)
    {
        std::error_code error;
        fs::create_hard_link(from, to, error);
        if (error)
            fs::copy_file(from, to);
    }

    pid_t Spawn(const std::vector<std::string>& words, int out) { return SpawnInFolder(m_folder, words, out); }

    // The loopback info server serving the list for that many seconds; its
    // port, "" when it did not start.
    std::string StartInfoServer(const std::string& serverList, const char* seconds = "120")
    {
        const std::vector<std::string> printed = SpawnPrinting(m_folder,
            { INFO_PEER_PROGRAM, CASINO_TLS_DIR "/server.pem", CASINO_TLS_DIR "/server.key", serverList, "0", seconds },
            m_info);
        return printed.empty() ? "" : printed[0];
    }

    // The folder's own xrs/filemap.xrs, naming the info server's port.
    void WriteInfoScript(const std::string& port)
    {
        std::string script = ReadFile(std::string(CASINO_STAGE_DIR) + "/xrs/filemap.xrs");
        const std::string from = "IS_PORT = 10002, \"4500\"";
        const size_t at = script.find(from);
        ASSERT_NE(at, std::string::npos);
        script.replace(at, from.size(), "IS_PORT = 10002, \"" + port + "\"");
        // Only the first server: the rotation must not reach another.
        const size_t servers = script.find("{ = FileMapServers");
        if (servers != std::string::npos)
            script.resize(servers);
        std::ofstream(m_folder + "/xrs/filemap.xrs") << script;
    }

    // The module lists of the folder as it stands, from the recipe.
    void WriteLists()
    {
        ASSERT_EQ(RunProgram({ BUILDINSTALL_PROGRAM, "--lists", CASINO_MODULE_RECIPE, m_folder }, 60000), 0);
    }

    // A copy of the folder's srvmap.lst in which the games carry packed
    // files: (module, packed name, CRC, size).
    std::string ServerList(const std::vector<std::tuple<std::string, std::string, uint32_t, long>>& packed,
        const std::string& sites)
    {
        std::string list = ReadFile(m_folder + "/srvmap.lst");
        for (const auto& [module, name, crc, size] : packed) {
            const std::string header = "{ = module, " + module + "\n";
            const size_t at = list.find(header);
            EXPECT_NE(at, std::string::npos) << module;
            if (at == std::string::npos)
                continue;
            const std::string line = "    PackedFile = TRUE, " + name + ", TRUE, " + std::to_string(crc) + ", TRUE, "
                + std::to_string(size) + ", FALSE, " + name + ", FALSE, 0, FALSE, 0\n";
            // The reader takes the packed file after the class name.
            const size_t classLine = list.find("Classname", at);
            const size_t next = list.find('\n', classLine);
            EXPECT_NE(next, std::string::npos) << module;
            list.insert(next + 1, line);
        }
        list += sites;
        const std::string path = m_folder + "/served_srvmap.lst";
        std::ofstream(path) << list;
        return path;
    }

    static std::string SitesChunk(long port)
    {
        return "{ = FileFtps\n    ftp = \"127.0.0.1:" + std::to_string(port) + "\", " + kFtpUser + ", " + kFtpPassword
            + ", \"\"\n}\n";
    }

    bool StartSite(CFtpSite& site, const std::string& root)
    {
        TFtpSiteOptions options;
        options.root = root;
        options.certFile = CASINO_TLS_DIR "/server.pem";
        options.keyFile = CASINO_TLS_DIR "/server.key";
        options.users = { { kFtpUser, kFtpPassword } };
        options.maxSeconds = 900;
        options.logFile = root + ".log";
        return site.Start(options);
    }

    void StartInstaller()
    {
        m_pid = Spawn({ std::string(CASINO_STAGE_DIR) + "/install" }, -1);
        ASSERT_GT(m_pid, 0);
    }

    // The window once the pixel at (x, y) is within tolerance of the colour.
    bool WaitForWindow(long x, long y, int r, int g, int b, std::vector<uint8_t>& window, std::string& reason,
        int tolerance = 24)
    {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        return WaitForWindowPixel(kWidth, kHeight, { x, y, r, g, b, tolerance }, window, m_left, m_top, reason,
            kScreenMs, name, &m_pid);
    }

    // The installer's window once a modal window stands over it: the face
    // of its button at (x, y), the pointer away from it, the scroll line
    // painted over, and the window (box and page) standing still; with
    // `before` given (the box it follows), once it shows something else.
    void Modal(std::vector<uint8_t>& window, long x, long y, const std::vector<uint8_t>* before = nullptr)
    {
        ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left + 5), std::to_string(m_top + 5) }), 0);
        std::string reason;
        const TWindowPixel button { x - 30, y, 34, 96, 62, 8 };
        ASSERT_TRUE(WaitForWindow(button.x, button.y, button.r, button.g, button.b, window, reason, button.tolerance))
            << reason;
        // The frame that stands must show the box: under load the page can
        // stand still between one box and the next.
        ASSERT_TRUE(WaitForWindowToStand(
            kWidth, kHeight, window, m_left, m_top, reason, kScreenMs, 400, HideScroll, before, &button))
            << reason;
    }

    // The window once the pixel shows (within its tolerance) and the window
    // stands with it, the scroll line painted over.
    void StandsShowing(const TWindowPixel& pixel, std::vector<uint8_t>& window)
    {
        std::string reason;
        ASSERT_TRUE(WaitForWindow(pixel.x, pixel.y, pixel.r, pixel.g, pixel.b, window, reason, pixel.tolerance))
            << reason;
        ASSERT_TRUE(WaitForWindowToStand(
            kWidth, kHeight, window, m_left, m_top, reason, kScreenMs, 400, HideScroll, nullptr, &pixel))
            << reason;
    }

    // The window against the golden once it stands showing the pixel,
    // `hide` applied, taken again until it matches (a page still being drawn
    // on a busy machine is looked at again); its last frame in `window`.
    void ExpectGolden(const char* name, std::vector<uint8_t>& window, const TWindowPixel& showing,
        void (*hide)(std::vector<uint8_t>&) = HideScroll)
    {
        std::string reason;
        const auto frame = [&](std::vector<uint8_t>& picture) {
            if (!WaitForWindowToStand(
                    kWidth, kHeight, window, m_left, m_top, reason, kScreenMs, 400, hide, nullptr, &showing))
                return false;
            picture = window;
            return true;
        };
        EXPECT_EQ(CompareGoldenUntilMatch(frame, kWidth, kHeight, name, kGoldenMs), "") << reason;
    }

    // The pointer comes from the side, so that the control sees it arrive,
    // and the button goes down and up. The installer misses a press that
    // comes in the same moment as the move (as with a tap), so each step
    // keeps its pause.
    void ClickAt(long x, long y)
    {
        for (long from : { x - 20, x }) {
            ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left + from), std::to_string(m_top + y) }), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        ASSERT_EQ(Tool({ "mousedown", "1" }), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_EQ(Tool({ "mouseup", "1" }), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    // A tap: the pointer arrives, presses and lets go at once, all in one
    // frame of the program. It comes from inside the window, as a hand's
    // pointer does: the program skips the first pointer move it is sent (as
    // on Windows), and a pointer left outside the window (after a game in
    // the casino, say) would arrive unseen, its press beginning where the
    // program never saw it.
    void TapAt(long x, long y)
    {
        ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left + 5), std::to_string(m_top + 5) }), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left + x), std::to_string(m_top + y), "mousedown", "1",
                      "mouseup", "1" }),
            0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    CXvfbSession m_server;
    std::string m_folder;
    pid_t m_pid = -1;
    pid_t m_info = -1;
    long m_left = 0;
    long m_top = 0;
};

} // namespace install_xvfb
