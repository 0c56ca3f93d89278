// A start that cannot reach its files ends before any window and says why,
// naming the file or folder, on the terminal and in the program's log in the
// player's state folder: a program copied away from its files, and a working
// folder that lacks the scripts.
#include <fcntl.h>
#include <spawn.h>

#include "CasinoXvfbFixture.h"

namespace {

using namespace casino_xvfb;

class StartFailureXvfbTest : public CasinoXvfbTest {
protected:
    struct TRun {
        int status = -1;
        std::string terminal;
        std::string log;
    };

    // Runs the program with the dummy video driver, HOME in the test's folder
    // and the extra variables; what it printed and logged.
    TRun Run(const std::string& program, const std::vector<std::string>& extra)
    {
        std::vector<std::string> variables { "SDL_VIDEODRIVER=dummy", "HOME=" + m_folder + "/home" };
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            const std::string name = entry.substr(0, entry.find('='));
            if (name != "SDL_VIDEODRIVER" && name != "HOME" && name != "CASINO_WORKDIR" && name != "XDG_DATA_HOME"
                && name != "XDG_STATE_HOME")
                variables.push_back(entry);
        }
        variables.insert(variables.end(), extra.begin(), extra.end());
        std::vector<char*> env;
        for (std::string& v : variables)
            env.push_back(v.data());
        env.push_back(nullptr);
        const std::string terminal = m_folder + "/terminal.txt";
        const int fd = open(terminal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        char* argv[] = { const_cast<char*>(program.c_str()), nullptr };
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, m_folder.c_str());
        posix_spawn_file_actions_adddup2(&actions, fd, 2);
        TRun run;
        pid_t pid = -1;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, env.data()) == 0)
            run.status = WaitForExit(pid, 60000);
        posix_spawn_file_actions_destroy(&actions);
        close(fd);
        run.terminal = Text(terminal);
        run.log = Text(m_folder + "/home/.local/state/casino/casino.log");
        return run;
    }

    static std::string Text(const std::string& path)
    {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

} // namespace

TEST_F(StartFailureXvfbTest, AStartThatCannotReachItsFilesSaysWhichOnTheTerminalAndInTheLog)
{
    // The program alone in a folder of its own (a hard link: the system names
    // the link's folder as the program's), its libraries found by the loader.
    fs::create_directories(m_folder + "/alone/bin");
    const std::string alone = m_folder + "/alone/bin/casino";
    fs::create_hard_link(std::string(CASINO_STAGE_DIR) + "/casino", alone);
    // A ready working folder without the scripts.
    fs::create_directories(m_folder + "/empty");

    const struct {
        const char* name;
        std::string program;
        std::vector<std::string> extra;
        std::vector<std::string> said;
    } cases[] = {
        { "the program away from its files", alone, { "LD_LIBRARY_PATH=" + std::string(CASINO_STAGE_DIR) },
            { m_folder + "/alone/bin/xrs", m_folder + "/alone/share/casino" } },
        { "a working folder without the scripts", std::string(CASINO_STAGE_DIR) + "/casino",
            { "CASINO_WORKDIR=" + m_folder + "/empty" },
            { "Unable to load " + m_folder + "/empty/xrs/", "CResData::Load: Res file do not exist." } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_folder + "/home");
        const TRun run = Run(c.program, c.extra);
        EXPECT_EQ(run.status, 1) << "a failed start is a failure to the shell";
        for (const std::string& text : c.said) {
            EXPECT_NE(run.terminal.find(text), std::string::npos) << text << "\n--- terminal:\n" << run.terminal;
            EXPECT_NE(run.log.find(text), std::string::npos) << text << "\n--- log:\n" << run.log;
        }
        EXPECT_FALSE(fs::exists(m_folder + "/home/.local/share/casino")) << "no working folder is made from nothing";
        EXPECT_TRUE(fs::is_empty(m_folder + "/empty"));
    }
}
