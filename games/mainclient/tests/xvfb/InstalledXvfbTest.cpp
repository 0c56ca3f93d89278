// The casino as a package installs it: `cmake --install` into a prefix of the
// test's own, the prefix then read-only (and, when the test runs as root, the
// program run as another user, for whom it truly is). Two players (two HOMEs,
// no XDG folders set) start the installed program from a folder of neither,
// play for fun to the lobby and leave: each gets a working folder of his own
// made from the installed files, keeps his own balance there, and nothing in
// the prefix changes. The installed desktop entry passes desktop-file-validate.
//
// The prefix and the homes live in a temporary folder of the test's own, not
// beside the build: the checkout may lie in a home folder that only its owner
// may enter, which the other user could not pass to reach the prefix.
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "CasinoXvfbFixture.h"

namespace {

using namespace casino_xvfb;

// The user a root test runs the program as.
constexpr uid_t kOtherUser = 65534;

class InstalledXvfbTest : public CasinoXvfbTest {
protected:
    void SetUp() override
    {
        CasinoXvfbTest::SetUp();
        if (IsSkipped())
            return;
        m_asOther = geteuid() == 0;
        std::string place = (fs::temp_directory_path() / "casino_installed_XXXXXX").string();
        ASSERT_NE(mkdtemp(place.data()), nullptr) << place << ": " << std::strerror(errno);
        m_place = place;
        if (m_asOther) {
            std::string reason;
            if (!OtherUserCanRun(reason))
                GTEST_SKIP() << "the installed program cannot run as another user here: " << reason;
        }
        m_prefix = m_place + "/prefix";
        ASSERT_EQ(RunProgram({ CASINO_CMAKE, "--install", CASINO_INSTALL_BUILD, "--prefix", m_prefix }, 300000), 0)
            << "cmake --install failed";
        Writable(false);
    }
    void TearDown() override
    {
        CasinoXvfbTest::TearDown();
        if (!m_prefix.empty())
            Writable(true);
        if (!m_place.empty()) {
            std::error_code error;
            fs::remove_all(m_place, error);
        }
    }

    // Whether the other user reaches the test's temporary folder (every
    // folder above it lets others pass) and setpriv may start a program as
    // him; false with the reason otherwise.
    bool OtherUserCanRun(std::string& reason)
    {
        fs::permissions(m_place,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
                | fs::perms::others_exec);
        for (fs::path folder = m_place; !folder.empty(); folder = folder.parent_path()) {
            struct stat st { };
            if (stat(folder.c_str(), &st) != 0 || !(st.st_mode & S_IXOTH)) {
                reason = "other users may not pass " + folder.string() + " (set TMPDIR to a folder they may)";
                return false;
            }
            if (folder == folder.root_path())
                break;
        }
        if (access("/usr/bin/setpriv", X_OK) != 0) {
            reason = "/usr/bin/setpriv is missing (util-linux)";
            return false;
        }
        const int ran = RunProgram({ "/usr/bin/setpriv", "--reuid=" + std::to_string(kOtherUser),
                                       "--regid=" + std::to_string(kOtherUser), "--clear-groups", "--",
                                       "/usr/bin/test", "-x", m_place },
            20000);
        if (ran != 0) {
            reason = "setpriv could not start a program as user " + std::to_string(kOtherUser) + " in " + m_place;
            return false;
        }
        return true;
    }

    // The write bits of the whole prefix off (as a package's files are for
    // the player), or back on for the test's own clean-up.
    void Writable(bool on)
    {
        const fs::perms bits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(m_prefix, error))
            if (!entry.is_symlink())
                fs::permissions(entry.path(), on ? fs::perms::owner_write : bits,
                    on ? fs::perm_options::add : fs::perm_options::remove, error);
        fs::permissions(
            m_prefix, on ? fs::perms::owner_write : bits, on ? fs::perm_options::add : fs::perm_options::remove, error);
    }

    // Every file of the prefix with its size and time.
    std::map<std::string, std::string> Snapshot()
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(m_prefix)) {
            struct stat st { };
            lstat(entry.path().c_str(), &st);
            files[entry.path().string()] = std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "."
                + std::to_string(st.st_mtim.tv_nsec) + " " + std::to_string(st.st_mode);
        }
        return files;
    }

    // A player's home with a private runtime folder, his when the program
    // runs as the other user.
    std::string Home(const char* name)
    {
        const std::string home = m_place + "/" + name;
        fs::create_directories(home + "/run");
        fs::permissions(home + "/run", fs::perms::owner_all);
        Own(home);
        return home;
    }
    void Own(const std::string& folder)
    {
        if (!m_asOther)
            return;
        ASSERT_EQ(chown(folder.c_str(), kOtherUser, kOtherUser), 0);
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            ASSERT_EQ(lchown(entry.path().c_str(), kOtherUser, kOtherUser), 0) << entry.path();
    }

    // The installed program, started as the player of that home would from
    // his desktop: found by the prefix, in a folder of neither player, with
    // only HOME and the runtime folder set.
    void StartAs(const std::string& home)
    {
        std::vector<std::string> words;
        if (m_asOther)
            words = { "/usr/bin/setpriv", "--reuid=" + std::to_string(kOtherUser),
                "--regid=" + std::to_string(kOtherUser), "--clear-groups", "--" };
        words.push_back(m_prefix + "/bin/casino");
        std::vector<std::string> variables { "HOME=" + home, "XDG_RUNTIME_DIR=" + home + "/run" };
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            const std::string name = entry.substr(0, entry.find('='));
            if (name != "HOME" && name != "CASINO_WORKDIR" && name.rfind("XDG_", 0) != 0)
                variables.push_back(entry);
        }
        std::vector<char*> argv, env;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        for (std::string& v : variables)
            env.push_back(v.data());
        env.push_back(nullptr);
        const std::string elsewhere = m_place + "/elsewhere";
        fs::create_directories(elsewhere);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, elsewhere.c_str());
        ASSERT_EQ(posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), env.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(Tool({ "search", "--sync", "--name", "^Casino$" }), 0) << "the window did not come";
    }

    // Play for fun to the lobby, and leave through the window's close. A
    // player's first start (newMember his nick) makes his account at the new
    // member's form: the package has no pre-registration.
    void ToTheLobbyAndOut(const std::string& home, const char* newMember = nullptr)
    {
        ASSERT_NO_FATAL_FAILURE(StartAs(home));
        std::vector<uint8_t> window;
        ASSERT_NO_FATAL_FAILURE(ToTheLobby(window, newMember));
        ASSERT_EQ(Tool({ "search", "--name", "^Casino$", "windowclose" }), 0);
        ASSERT_EQ(WaitForEnd(10000), 0);
        m_pid = -1;
    }

    // The play-money account of that working folder in cents, read (or set)
    // by the test program there; -1 when it cannot be read.
    long long CashCents(const std::string& work, const char* set = nullptr)
    {
        const std::string program = std::string(MC_TEST_PLUGINS) + "/forfun_game_program";
        std::string amount = set ? set : "";
        std::vector<char*> argv { const_cast<char*>(program.c_str()),
            const_cast<char*>(set ? "--set-cash" : "--cash") };
        if (set)
            argv.push_back(amount.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0 || WaitForExit(pid, 30000) != 0)
            return -1;
        if (set)
            return 0;
        std::ifstream in(work + "/cash.txt");
        double cash = -1;
        return in >> cash ? std::llround(cash * 100) : -1;
    }

    std::string m_place;
    std::string m_prefix;
    bool m_asOther = false;
};

} // namespace

TEST_F(InstalledXvfbTest, TwoPlayersOfAReadOnlyInstallEachPlayForFunFromTheirOwnFolder)
{
    // The desktop entry names the program on the PATH and the icon by name.
    const std::string entry = m_prefix + "/share/applications/casino.desktop";
    ASSERT_TRUE(fs::exists(entry));
    const int validated = RunProgram({ "desktop-file-validate", entry }, 20000);
    if (validated == 127 || validated == -1)
        ADD_FAILURE() << "desktop-file-validate is not installed (desktop-file-utils)";
    else
        EXPECT_EQ(validated, 0) << "desktop-file-validate found faults";
    std::ifstream desktop(entry);
    std::string text((std::istreambuf_iterator<char>(desktop)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\nExec=casino\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(CASINO_INSTALL_BUILD), std::string::npos) << "no path of the build: " << text;
    EXPECT_TRUE(fs::exists(m_prefix + "/share/icons/hicolor/scalable/apps/casino.svg"));
    EXPECT_FALSE(fs::exists(m_prefix + "/bin/install")) << "the system's own install command stays in view";
    EXPECT_TRUE(fs::exists(m_prefix + "/lib/casino/install"));

    const std::map<std::string, std::string> before = Snapshot();
    const std::string ann = Home("ann");
    const std::string bob = Home("bob");
    const std::string annWork = ann + "/.local/share/casino";
    const std::string bobWork = bob + "/.local/share/casino";

    ASSERT_NO_FATAL_FAILURE(ToTheLobbyAndOut(ann, "Ann"));
    EXPECT_TRUE(fs::exists(annWork + "/c2user.db")) << "the play money lives in the player's own folder";
    EXPECT_TRUE(fs::is_symlink(annWork + "/qj.so"));
    EXPECT_TRUE(fs::is_empty(m_place + "/elsewhere")) << "nothing lands in the folder it was started from";
    const long long start = CashCents(annWork);
    ASSERT_GT(start, 0);
    ASSERT_EQ(CashCents(annWork, std::to_string((start - 12345) / 100.0).c_str()), 0);
    ASSERT_NO_FATAL_FAILURE(Own(ann));

    ASSERT_NO_FATAL_FAILURE(ToTheLobbyAndOut(bob, "Bob"));
    EXPECT_EQ(CashCents(bobWork), start) << "the second player starts with his own play money";
    EXPECT_EQ(CashCents(annWork), start - 12345) << "the first player's balance is his alone";
    ASSERT_NO_FATAL_FAILURE(Own(bob));
    ASSERT_NO_FATAL_FAILURE(Own(ann));

    // A second start of the same player keeps his folder as he left it.
    ASSERT_NO_FATAL_FAILURE(ToTheLobbyAndOut(ann));
    EXPECT_EQ(CashCents(annWork), start - 12345);

    EXPECT_EQ(Snapshot(), before) << "the installed files stay as they were";
}
