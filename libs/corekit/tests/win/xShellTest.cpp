/*
 * Checks the opening of addresses, documents and programs, the registry of running windows and the
 * desktop entries that stand for shortcuts, using real files and processes inside a scratch
 * folder. Environment variables steer the code under test there: PATH leads to a script that logs
 * its arguments, and the XDG variables move the registry and menu folders. A started program runs
 * on its own, so its log is read, and the environment put back, only after it has been waited for.
 * Failures are checked by return value and by the error text left in glb.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xShell.h"
#include "corekit/ansi/xWorkFolder.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/testing/TestUnprivileged.h"
#include "corekit/win/xPlatform.h"
#include "corekit/win/xWindowRegistry.h"

namespace fs = std::filesystem;

namespace {

void Write(const std::string& path, const std::string& text, fs::perms perms = fs::perms::owner_read | fs::perms::owner_write)
{
    // The stream is a temporary, so the file is flushed and closed at the end of this statement. A
    // script can therefore be run right after Write returns.
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, perms);
}

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const fs::perms kExecutable = fs::perms::owner_all;

// Keeps an environment variable for the test and restores it afterwards.
class CEnvVar {
public:
    // Copies the old value before setting the new one, because the pointer from getenv may not
    // survive setenv.
    CEnvVar(const char* name, const std::string& value) : m_name(name)
    {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        if (old)
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~CEnvVar()
    {
        // A variable that was not set is removed again, which is not the same as leaving it empty.
        // Two objects for one variable must go in reverse order of their making, or the inner
        // value would stay.
        if (m_had)
            ::setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_old;
    bool m_had = false;
};

} // namespace

// Started programs write their arguments, one a line, to a file in the
// scratch folder: a stand-in of the desktop's opener sits first in PATH.
class xShellTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        fs::create_directory("bin");
        // Each argument is appended as a line of its own, so an address split in two would show as
        // two lines. The script finds its log through OPENED, set below.
        Write("bin/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$OPENED\"; done\n", kExecutable);
        m_path = std::make_unique<CEnvVar>("PATH", ScratchDir() + "/bin:" + std::getenv("PATH"));
        m_opened = std::make_unique<CEnvVar>("OPENED", ScratchDir() + "/opened.txt");
        // Makes the scratch folder the program's own, so that files the tests write there count as
        // documents it may open.
        xSetProgramFolder(ScratchDir().c_str());
    }
    void TearDown() override
    {
        // Started scripts still need the log's folder, so they must end before the base clears up.
        // The program folder is global state and is reset for the next test.
        xWaitForStartedPrograms();
        xSetProgramFolder(nullptr);
        m_opened.reset();
        m_path.reset();
        CGlobalsTest::TearDown();
    }
    // The arguments the stand-in opener received, once it has ended.
    std::vector<std::string> Opened()
    {
        xWaitForStartedPrograms();
        std::vector<std::string> lines;
        // Without any start there is no log file and the list is empty; the refusal tests rely on
        // that.
        std::ifstream in(ScratchDir() + "/opened.txt");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::string ErrorText() { return glb->error.GetError(nullptr); }
    // Each start is waited for, so that the arguments arrive in order.
    long ShowURL(const std::string& text)
    {
        // The result is that of the start alone; the wait afterwards does not change it.
        long result = xShowURL(text.c_str());
        xWaitForStartedPrograms();
        return result;
    }
    long Execute(const char* file, const char* parameters)
    {
        long result = xExecuteFile(file, parameters);
        xWaitForStartedPrograms();
        return result;
    }

private:
    std::unique_ptr<CEnvVar> m_path, m_opened;
};

TEST_F(xShellTest, ShowURLHandsAnAddressToTheOpenerAsOneArgument)
{
    // Full of characters a shell would act on. The line in the log must equal the text exactly,
    // which holds only if no shell reads it on the way.
    const char* address = "https://example.com/a?b=c&d=$(id)`x`;e|f";
    EXPECT_EQ(ShowURL(address), 1);
    EXPECT_EQ(ShowURL("mailto:joe@example.com"), 1);
    // The scheme is recognised in any letter case and handed on as it was written.
    EXPECT_EQ(ShowURL("HTTP://example.com"), 1);
    EXPECT_EQ(Opened(), (std::vector<std::string> {address, "mailto:joe@example.com", "HTTP://example.com"}));
}

TEST_F(xShellTest, ShowURLOpensDocumentsInsideTheProgramsFolder)
{
    fs::create_directory("help");
    Write("help/license.htm", "<html></html>");
    // The opener receives the resolved absolute path, so the expected one is resolved too, in case
    // the scratch folder is reached through a link.
    const std::string real = fs::canonical("help/license.htm").string();
    EXPECT_EQ(ShowURL(".\\help\\license.htm"), 1);
    // Neither the folder nor the file has this spelling on disk; both are matched without regard
    // to case. The backslashes in the call above are likewise taken as separators.
    EXPECT_EQ(ShowURL("./HELP/License.htm"), 1);
    EXPECT_EQ(ShowURL("file://" + real), 1);
    EXPECT_EQ(Opened(), (std::vector<std::string> {real, real, real}));
}

TEST_F(xShellTest, ShowURLOpensDocumentsOfThePlayersWorkingFolderOnceItIsChosen)
{
    // The program lives elsewhere; the license page is written into the
    // player's working folder, which is the current folder.
    fs::create_directories("program");
    xSetProgramFolder((ScratchDir() + "/program").c_str());
    fs::create_directory("help");
    Write("help/license.htm", "<html></html>");
    const std::string real = fs::canonical("help/license.htm").string();
    // The current folder is the scratch folder, but only its subfolder belongs to the program, so
    // the document is refused although the file exists. Naming the work folder is what admits the
    // same text below.
    EXPECT_EQ(ShowURL("./help/license.htm"), 0) << "a folder the program merely stands in is not its own";
    xSetWorkFolder(ScratchDir().c_str());
    EXPECT_EQ(ShowURL("./help/license.htm"), 1) << ErrorText();
    // The work folder outlives the test unless it is reset here.
    xSetWorkFolder(nullptr);
    // One line only: the refused attempt started nothing.
    EXPECT_EQ(Opened(), (std::vector<std::string> {real}));
}

TEST_F(xShellTest, ShowURLRefusesEverythingElse)
{
    char outsideName[] = "/tmp/casino-outside-XXXXXX";
    // The outside file really exists, so its refusals come from where it lies and not from its
    // being missing.
    int fd = ::mkstemp(outsideName);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const std::string outside = outsideName;
    // Begins with the permitted folder but climbs out of it. Steps above the root stay at the
    // root, so surplus ones do no harm and the path ends at the outside file at any depth of the
    // scratch folder.
    const std::string escape = ScratchDir() + "/../../../../../../../../../../../.." + outside;
    // Covers text that is no address, blanks and line breaks inside one, addresses without a host,
    // schemes not admitted, and several spellings of the outside file. The missing page would lie
    // in the permitted folder, yet is refused because it does not exist.
    const std::string cases[] = {
        "calc.exe; rm -rf /",
        "$(touch pwned)",
        "-h",
        "https://example.com/a b",          // a blank would split the address
        "https://example.com/\n--help",
        "https:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com/x",
        "file://" + outside,
        "file:" + outside,
        "file://" + escape,
        "file://otherhost" + outside,
        outside,
        ".\\missing.htm",
        "http://",
        "",
    };
    for (const std::string& text : cases) {
        EXPECT_EQ(xShowURL(text.c_str()), 0) << text;
        // A search by rfind from position 0 can match only at the start, so this tests the
        // beginning of the text.
        EXPECT_EQ(ErrorText().rfind("xShowURL: Refused to open ", 0), 0u) << ErrorText();
    }
    EXPECT_EQ(xShowURL(nullptr), 0);
    ::unlink(outsideName);
    EXPECT_TRUE(Opened().empty());
    // The command inside the second case would have created this file if a shell had seen it.
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(xShellTest, ShowURLWithoutAnOpener)
{
    // Hides the fixture's opener behind a folder that does not exist. It ends with the test body,
    // before TearDown, so the fixture's PATH is back before the original one is.
    CEnvVar path("PATH", ScratchDir() + "/empty");
    EXPECT_EQ(xShowURL("https://example.com"), 0);
    EXPECT_EQ(ErrorText().rfind("xShowURL: Unable to start the browser", 0), 0u) << ErrorText();
}

TEST_F(xShellTest, ExecuteFileStartsProgramsWithTheirParameters)
{
    Write("update", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$OPENED\"; done\n", kExecutable);
    // The .exe ending is dropped to find the file "update". The parameter holds no blank and
    // arrives whole, commas and equal signs included.
    EXPECT_EQ(Execute("update.exe", "updateconf=restart=1,restart_app=install.exe"), 1);
    // Parameters are split at blanks and a run of blanks counts as one: the text gives "a", "b;c"
    // and "$(id)", with nothing expanded.
    EXPECT_EQ(Execute("UPDATE", "a  b;c $(id)"), 1);
    // Empty parameters mean no argument at all, not an empty one, so this start adds no line to
    // the log.
    EXPECT_EQ(Execute("update", ""), 1);
    EXPECT_EQ(Execute("mailto:joe@example.com", nullptr), 1);
    EXPECT_EQ(Opened(), (std::vector<std::string> {"updateconf=restart=1,restart_app=install.exe", "a", "b;c", "$(id)",
                                                   "mailto:joe@example.com"}));
}

TEST_F(xShellTest, ExecuteFileFailures)
{
    Write("notes.txt", "x");
    // An executable file with the ELF mark but no valid content, so the start itself fails. The
    // literal is split because the E after \x7F would otherwise be read as a further hex digit.
    Write("broken", "\x7F" "ELF garbage", kExecutable);
    struct Case { const char* file; const char* parameters; const char* text; };
    // The message quotes file and parameters with a blank between them, so empty parameters leave
    // a blank before the bracket. A missing file and a missing folder are told apart.
    const Case cases[] = {
        {"missing.exe", "-x", "Unable to execute file (missing.exe -x) The specified file was not found."},
        {"nodir\\prog", "", "Unable to execute file (nodir\\prog ) The specified path was not found."},
        {"javascript:x", "", "Unable to execute file (javascript:x ) Only http, https and mailto addresses and files "
                             "inside the program's folder are opened."},
        {"broken", "p", "Unable to execute file (broken p) The .exe file is invalid (non-Win32\xAE .exe or error in .exe "
                        "image)."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(xExecuteFile(c.file, c.parameters), 0) << c.file;
        EXPECT_EQ(ErrorText(), c.text);
    }
    EXPECT_EQ(xPipeExec("missing.exe", "-x"), 0);
    EXPECT_EQ(ErrorText(), cases[0].text);

    // A document inside the program's folder goes to the opener.
    EXPECT_EQ(xExecuteFile("NOTES.TXT", ""), 1);
    EXPECT_EQ(Opened(), std::vector<std::string> {fs::canonical("notes.txt").string()});
}

class xWindowRegistryTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        fs::create_directory("run");
        // Keeps the registry inside the scratch folder, away from windows that really run in the
        // session.
        m_runtime = std::make_unique<CEnvVar>("XDG_RUNTIME_DIR", ScratchDir() + "/run");
    }
    void TearDown() override
    {
        // Withdrawn while XDG_RUNTIME_DIR still names the folder the window was published in;
        // tests that published nothing pass here too.
        xPlatWithdrawWindow();
        m_runtime.reset();
        CGlobalsTest::TearDown();
    }
    std::string Folder() { return ScratchDir() + "/run/casino-windows"; }

private:
    std::unique_ptr<CEnvVar> m_runtime;
};

TEST_F(xWindowRegistryTest, FindsOurWindowsByTitleThenClass)
{
    EXPECT_EQ(xFindWindow("Casino"), 0);
    xPlatPublishWindow("Casino Lobby", "KivoCasino");
    struct Case { const char* name; int found; };
    // Title and class are compared whole, without regard to case: "Casino" is only the start of
    // the title and finds nothing, and neither does an empty name.
    const Case cases[] = {{"Casino Lobby", 1}, {"casino lobby", 1}, {"KivoCasino", 1}, {"Casino", 0}, {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(xFindWindow(c.name), c.found) << c.name;
    EXPECT_EQ(xFindWindow(nullptr), 0);

    xPlatWithdrawWindow();
    EXPECT_EQ(xFindWindow("Casino Lobby"), 0);
}

TEST_F(xWindowRegistryTest, TheMainWindowRegistersWhileItExists)
{
    ASSERT_EQ(xPlatRegisterClass("KivoInstaller", [](XHWND, uint32_t, uint32_t, int32_t) -> long { return 0; }), 1);
    // Creating the window publishes its title together with the class registered above, so both
    // names find it without a call to xPlatPublishWindow.
    XHWND window = xPlatCreateWindow("Casino Setup", 0, 0, 64, 48);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(xFindWindow("Casino Setup"), 1);
    EXPECT_EQ(xFindWindow("kivoinstaller"), 1);
    EXPECT_EQ(xSetForegroundWindow("Casino Setup"), 1);
    TWinMessage message;
    // Draining the queue also lets the pump look for a raise request, which is why none is left to
    // take below.
    while (xPlatPeekMessage(&message)) {
    }
    EXPECT_FALSE(xPlatTakeRaiseRequest()); // the message pump took it
    xPlatDestroyWindow(window);
    xPlatUnregisterClass();
    EXPECT_EQ(xFindWindow("Casino Setup"), 0);
}

// The pump looks for a request now and then, not every round: one made while
// the window runs is taken by the pump within five rounds.
TEST_F(xWindowRegistryTest, ARequestWhileTheWindowRunsIsTakenWithinFiveRounds)
{
    ASSERT_EQ(xPlatRegisterClass("KivoInstaller", [](XHWND, uint32_t, uint32_t, int32_t) -> long { return 0; }), 1);
    XHWND window = xPlatCreateWindow("Casino Setup", 0, 0, 64, 48);
    ASSERT_NE(window, nullptr);
    TWinMessage message;
    const auto round = [&] {
        while (xPlatPeekMessage(&message)) {
        }
    };
    for (int request = 0; request < 3; ++request) {
        // Rounds apart from the look before, so that each request meets the
        // pump at another point of its count.
        for (int i = 0; i <= request; ++i)
            round();
        // The request is made through the public call, as another program would make it, and finds
        // the window by its title.
        ASSERT_EQ(xSetForegroundWindow("Casino Setup"), 1);
        for (int i = 0; i < 5; ++i)
            round();
        // Looking also takes the request, so a failure here does not carry over into the next one.
        EXPECT_FALSE(xPlatTakeRaiseRequest()) << "request " << request << " was not taken";
    }
    xPlatDestroyWindow(window);
    xPlatUnregisterClass();
}

TEST_F(xWindowRegistryTest, EntriesOfEndedProcessesAreIgnored)
{
    // Publishing a window of our own creates the registry folder, which Write could not do.
    xPlatPublishWindow("Mine", "Mine");
    // An entry nobody holds: its process has ended.
    Write(Folder() + "/999999999.window", "Ghost\nGhost\n");
    EXPECT_EQ(xFindWindow("Ghost"), 0);
    // The lookup itself deletes the dead entry, so it must be made before this check.
    EXPECT_FALSE(fs::exists(Folder() + "/999999999.window"));
    EXPECT_EQ(xSetForegroundWindow("Ghost"), 0);
}

TEST_F(xWindowRegistryTest, ForegroundRequestReachesTheOwner)
{
    xPlatPublishWindow("Installer", "Installer");
    EXPECT_FALSE(xPlatTakeRaiseRequest());
    EXPECT_EQ(xSetForegroundWindow("INSTALLER"), 1);
    EXPECT_TRUE(xPlatTakeRaiseRequest());
    EXPECT_FALSE(xPlatTakeRaiseRequest()); // once per request
    // Without a matching window the request fails instead of being kept for later.
    EXPECT_EQ(xSetForegroundWindow("Nobody"), 0);
}

class xShortCutTest : public CGlobalsTest {
protected:
    std::string ErrorText() { return glb->error.GetError(nullptr); }
};

TEST_F(xShortCutTest, CheckCreateAndRewrite)
{
    // The blank and the percent sign both matter: in an Exec line the path has to be quoted and
    // the percent sign doubled, while the Path line takes the folder as it is.
    const std::string folder = ScratchDir() + "/My Games/100% Casino";
    fs::create_directories(folder);
    Write(folder + "/casino", "", kExecutable);
    // Callers pass a .lnk name; the file on disk has the same name with the ending .desktop. Error
    // texts quote the name the caller gave.
    const std::string link = ScratchDir() + "/menu/Casino/Casino.lnk";
    const std::string entry = ScratchDir() + "/menu/Casino/Casino.desktop";

    // Check and update both need an existing entry and fail without one; only create makes it,
    // along with the folders above it, which the test never creates.
    EXPECT_EQ(xCreteOrUpdate_ShortCut(link.c_str(), folder.c_str(), "casino.exe", eShortCutCheck), eShortReturnFailed);
    EXPECT_EQ(ErrorText().rfind("Can't do Load in class IPersistFile On Shortcut " + link + " Error(", 0), 0u);
    EXPECT_EQ(xCreteOrUpdate_ShortCut(link.c_str(), folder.c_str(), "casino.exe", eShortCutUpdate), eShortReturnFailed);
    EXPECT_FALSE(fs::exists(entry));

    EXPECT_EQ(xCreteOrUpdate_ShortCut(link.c_str(), folder.c_str(), "casino.exe", eShortCutCreate), eShortReturnOk);
    const std::string text = Read(entry);
    EXPECT_NE(text.find("[Desktop Entry]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Name=Casino\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Exec=\"" + ScratchDir() + "/My Games/100%% Casino/casino\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Path=" + folder + "\n"), std::string::npos) << text;

    // A second create changes nothing; check mode now finds the program.
    fs::last_write_time(entry, fs::file_time_type::clock::now() - std::chrono::hours(1));
    // Set back an hour, so that a rewrite could not land on the same time. The time is read back
    // because the file system may round what was set.
    auto stamp = fs::last_write_time(entry);
    EXPECT_EQ(xCreteOrUpdate_ShortCut(link.c_str(), folder.c_str(), "casino.exe", eShortCutCreate), eShortReturnOk);
    EXPECT_EQ(fs::last_write_time(entry), stamp);
    EXPECT_EQ(xCreteOrUpdate_ShortCut(link.c_str(), folder.c_str(), "casino.exe", eShortCutCheck), eShortReturnFound);

    // Another program: check says 1, update rewrites target and folder and
    // keeps the rest of the entry.
    Write(folder + "/install", "", kExecutable);
    // Here eShortReturnOk means that the entry can be read but starts another program. The file
    // must be the same afterwards, since check only looks.
    EXPECT_EQ(xCreteOrUpdate_ShortCut(link.c_str(), folder.c_str(), "install.exe", eShortCutCheck), eShortReturnOk);
    EXPECT_EQ(Read(entry), text);
    EXPECT_EQ(xCreteOrUpdate_ShortCut(link.c_str(), folder.c_str(), "install.exe", eShortCutUpdate), eShortReturnOk);
    const std::string rewritten = Read(entry);
    EXPECT_NE(rewritten.find("/100%% Casino/install\"\n"), std::string::npos) << rewritten;
    EXPECT_NE(rewritten.find("Name=Casino\n"), std::string::npos) << rewritten;
    EXPECT_EQ(xCreteOrUpdate_ShortCut(link.c_str(), folder.c_str(), "install.exe", eShortCutCheck), eShortReturnFound);
}

TEST_F(xShortCutTest, ForeignEntriesAreReadAsTheyAre)
{
    fs::create_directory("apps");
    struct Case { const char* exec; const char* file; eShortReturnFlags result; };
    // In the second entry the file holds two backslashes before each inner quote: the value's own
    // escaping turns them into one, and the quoting then removes that, giving /opt/my
    // "games"/casino. Arguments and field codes after the program are ignored, and an entry
    // without an Exec line is readable but no match.
    const Case cases[] = {
        {"Exec=/opt/kivo/casino %U", "casino.exe", eShortReturnFound},
        {"Exec=\"/opt/my \\\\\"games\\\\\"/casino\" -x", "casino", eShortReturnFound},
        {"Exec=/opt/casino/install", "casino.exe", eShortReturnOk}, // a folder of that name is not the program
        {"Name=none", "casino.exe", eShortReturnOk},
    };
    for (const Case& c : cases) {
        Write("apps/x.desktop", std::string("[Desktop Entry]\nType=Application\n") + c.exec + "\n");
        EXPECT_EQ(xCreteOrUpdate_ShortCut("apps\\X.desktop", "/opt", c.file, eShortCutCheck), c.result) << c.exec;
    }
    // Without a [Desktop Entry] group the file cannot be loaded at all, which is a failure and not
    // merely another target.
    Write("apps/bad.desktop", "just text\n");
    EXPECT_EQ(xCreteOrUpdate_ShortCut("apps/bad.desktop", "/opt", "casino", eShortCutCheck), eShortReturnFailed);
}

TEST_F(xShortCutTest, SaveFailureIsReported)
{
    fs::create_directory("locked");
    // The folder can be entered and listed but not written to, so creating the entry in it must
    // fail.
    fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec);
    ASSERT_TRUE(xGiveToUnprivileged("locked"));
    // Permission bits do not hold back root, so the attempt is made without privileges. The
    // outcome comes back as text: empty for success, otherwise what went wrong.
    const std::string failure = xRunUnprivileged([this]() -> std::string {
        if (xCreteOrUpdate_ShortCut("locked/a.lnk", "/opt", "casino", eShortCutCreate) != eShortReturnFailed)
            return "the link was reported as saved";
        if (ErrorText().rfind("Can't do Save in class IPersistFile On Shortcut locked/a.lnk Error(", 0) != 0)
            return "error text: " + ErrorText();
        return {};
    });
    EXPECT_EQ(failure, "");
    EXPECT_FALSE(fs::exists("locked/a.desktop"));
    fs::permissions("locked", fs::perms::owner_all);
}

TEST_F(xShortCutTest, StartMenuFolders)
{
    // Each block below ends the life of its variables before the next begins, so no case sees the
    // settings of another.
    char buffer[260];
    {
        CEnvVar data("XDG_DATA_HOME", "/home/joe/.data");
        EXPECT_EQ(xGetStartMenuForUser(buffer), 1);
        EXPECT_STREQ(buffer, "/home/joe/.data/applications");
    }
    {
        // An empty variable counts as not set, and the folder is then built from HOME.
        CEnvVar data("XDG_DATA_HOME", "");
        CEnvVar home("HOME", "/home/ann");
        EXPECT_EQ(xGetStartMenuForUser(buffer), 1);
        EXPECT_STREQ(buffer, "/home/ann/.local/share/applications");
    }
    {
        // Only the first folder of the list is used, and its trailing slash does not lead to a
        // double one.
        CEnvVar dirs("XDG_DATA_DIRS", "/usr/share/kivo/:/usr/share");
        EXPECT_EQ(xGetStartMenuForAllUsers(buffer), 1);
        EXPECT_STREQ(buffer, "/usr/share/kivo/applications");
    }
    {
        CEnvVar dirs("XDG_DATA_DIRS", "");
        EXPECT_EQ(xGetStartMenuForAllUsers(buffer), 1);
        EXPECT_STREQ(buffer, "/usr/local/share/applications");
    }
    {
        // The folder alone has 301 characters, more than the buffer's 260, so the call reports 0
        // instead of writing past the end.
        CEnvVar data("XDG_DATA_HOME", "/" + std::string(300, 'x'));
        EXPECT_EQ(xGetStartMenuForUser(buffer), 0);
    }
}
