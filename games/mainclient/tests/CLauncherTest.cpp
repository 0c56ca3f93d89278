// The launcher's road to real money over the staged process script: the
// real-money button, the license window and its answers, the license saved
// as a web page, and the click of the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "CMainClient.h"
#include "CProgramSteps.h"
#include "ClientTestSupport.h"
#include "common/options/COptions.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CMultiEdit.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/win/xPlatform.h"
#include "xClientRun.h"
#include "xClientStartup.h"
#include "xClientSystem.h"
#include "xLauncherRealMoney.h"

namespace {

// Starts each test with a client standing at the idle launcher. Release plays the release of a
// control and Step runs one turn of the launcher's steps, so a test moves the state on with these
// two and checks it in between.
class CLauncherTest : public CClientTest {
protected:
    void SetUp() override
    {
        CClientTest::SetUp();
        // The mark lives outside the client, so it is cleared before and after each test to keep
        // one test from colouring the next.
        SetLauncherAutoStarted(false);
        m_steps = std::make_unique<CProgramSteps>();
        m_client = std::make_unique<CMainClient>();
        ASSERT_EQ(m_client->StartUp(m_steps.get(), "", 0, "", 0, "", 0, nullptr, 0, 0), 1)
            << glb->error.GetError(nullptr);
        m_client->SetLauncherState(kLauncherIdle);
    }
    void TearDown() override
    {
        // The client was given the bare pointer of m_steps, so it goes before the steps do.
        m_client.reset();
        m_steps.reset();
        SetLauncherAutoStarted(false);
        CClientTest::TearDown();
    }
    void Release(long window, long control) { LauncherCallback(kGuiReleased, window, control, 0, m_client.get()); }
    long Step() { return m_steps->LauncherStep(*m_client); }
    bool LauncherShown() { return m_client->GetLauncherWindow()->IsHidden() == 0; }

    std::unique_ptr<CProgramSteps> m_steps;
    std::unique_ptr<CMainClient> m_client;
};

std::string Read(const std::string& path)
{
    // Binary mode leaves the line ends as they are on disk, so the page can be compared byte by
    // byte. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST_F(CLauncherTest, TheRealMoneyButtonOpensTheLicenseAndDecliningReturns)
{
    Release(kLauncherWindow, kLauncherRealMoney);
    EXPECT_EQ(m_client->GetLauncherState(), kLauncherNetworkCheck);
    // Controls of the license window mean nothing before it is open.
    Release(kLicenseWindow, kLicenseAccept);
    // 0 stands for no answer yet; the early press must not be kept and accept the license as soon
    // as it opens.
    EXPECT_EQ(m_client->GetLicenseAnswer(), 0);
    ASSERT_EQ(Step(), 1);
    EXPECT_EQ(m_client->GetLauncherState(), kLauncherLicenseOpen);
    ASSERT_NE(m_client->GetLicenseWindow(), nullptr);
    EXPECT_FALSE(LauncherShown());
    // Waiting for the answer.
    ASSERT_EQ(Step(), 1);
    EXPECT_EQ(m_client->GetLauncherState(), kLauncherLicenseOpen);
    Release(kLicenseWindow, kLicenseDecline);
    // Declining is stored as answer 2, and the next step acts on it: it closes the license and
    // brings the launcher back.
    EXPECT_EQ(m_client->GetLicenseAnswer(), 2);
    ASSERT_EQ(Step(), 1);
    EXPECT_EQ(m_client->GetLauncherState(), kLauncherIdle);
    EXPECT_EQ(m_client->GetLicenseWindow(), nullptr);
    EXPECT_TRUE(LauncherShown());
}

TEST_F(CLauncherTest, AcceptingTheLicenseGoesOnToTheRealMoneyStart)
{
    Release(kLauncherWindow, kLauncherRealMoney);
    ASSERT_EQ(Step(), 1);
    // An ASSERT, because a press on Accept has no effect until the window is open and the rest
    // would then test nothing.
    ASSERT_EQ(m_client->GetLauncherState(), kLauncherLicenseOpen);
    Release(kLicenseWindow, kLicenseAccept);
    ASSERT_EQ(Step(), 1);
    EXPECT_EQ(m_client->GetLauncherState(), kLauncherRealMoneyStart);
    EXPECT_EQ(m_client->GetLicenseWindow(), nullptr);
    EXPECT_EQ(m_client->GetState(), kStateLauncher) << "the start has not run yet";
}

TEST_F(CLauncherTest, TheCommandLinesRealMoneyClickMarksTheStartAsAutomatic)
{
    m_client->SetAutoClick(kLauncherRealMoney);
    ASSERT_EQ(Step(), 1);
    EXPECT_TRUE(GetLauncherAutoStarted());
    EXPECT_EQ(m_client->GetLauncherState(), kLauncherNetworkCheck);
    // The click is used up by the step, or the next one would press the button again.
    EXPECT_EQ(m_client->GetAutoClick(), 0);

    // Cleared by hand, so that the last check shows that a click on play for fun does not set the
    // mark, rather than seeing the one from above.
    SetLauncherAutoStarted(false);
    m_client->SetLauncherState(kLauncherIdle);
    m_client->SetAutoClick(kLauncherForFun);
    ASSERT_EQ(Step(), 1);
    EXPECT_EQ(m_client->GetLauncherState(), kLauncherForFunStart);
    EXPECT_FALSE(GetLauncherAutoStarted());
}

TEST_F(CLauncherTest, TheLicenseIsSavedAsAWebPageLineByLine)
{
    Release(kLauncherWindow, kLauncherRealMoney);
    ASSERT_EQ(Step(), 1);
    ASSERT_NE(m_client->GetLicenseWindow(), nullptr);
    ASSERT_EQ(m_client->DumpLicenseToHtml("help/license.htm"), 1) << glb->error.GetError(nullptr);
    const std::string page = Read("help/license.htm");
    auto* text = dynamic_cast<CMultiEdit*>(m_client->GetLicenseWindow()->GetCtrl(kLicenseText));
    ASSERT_NE(text, nullptr);
    std::string expected = "<HTML>\n<HEAD>\n<TITLE>\nLicense agreement\n</TITLE>\n</HEAD>\n<BODY>\n";
    long lines = 0;
    // The expected page is built from the text control itself, so the check holds whatever the
    // wording is. Lines count from 1 and a null text ends the loop.
    for (long line = 1; const char* words = text->GetTextOnLine(line); ++line, ++lines)
        expected += std::string(words) + "<BR>\n";
    expected += "</BODY>\n</HTML>";
    // Page and expected text would also agree if the control were empty, so a least number of
    // lines is asked for.
    EXPECT_GE(lines, 10);
    EXPECT_EQ(page, expected);
    EXPECT_NE(page.find("LICENSE AGREEMENT<BR>\n"), std::string::npos);
}

TEST_F(CLauncherTest, SavingTheLicenseReportsWhatIsWrong)
{
    EXPECT_EQ(m_client->DumpLicenseToHtml(nullptr), 0);
    EXPECT_STREQ(glb->error.GetError(nullptr), "CMainClient::DumpLicenseToHtml: Filename pointer is not valid");
    Release(kLauncherWindow, kLauncherRealMoney);
    ASSERT_EQ(Step(), 1);
    // A directory of that name makes the opening fail, since it cannot be written as a file.
    std::filesystem::create_directory("blocked");
    EXPECT_EQ(m_client->DumpLicenseToHtml("blocked"), 0);
    EXPECT_STREQ(glb->error.GetError(nullptr), "CMainClient::DumpLicenseToHtml: Unable to open file");
}

TEST(UpdaterTextTest, ServersAndProxyOrOnlyTheSettings)
{
    // The settings bring their own leading blank, so with an empty or null proxy, which are
    // treated alike, two blanks stand between 7002 and updateconf.
    struct {
        const char* proxy;
        const char* text;
    } cases[] = {
        { "([ServerProxy=1,1,px,8080])",
          "casino.example 7000 chat.example 7001 cash.example 7002 ([ServerProxy=1,1,px,8080]) updateconf=sleep=0,silent=0," },
        // A blank would split the proxy text into two words of the restarted client.
        { "([ServerProxy=1,1, px ,8080])",
          "casino.example 7000 chat.example 7001 cash.example 7002 ([ServerProxy=1,1,px,8080]) updateconf=sleep=0,silent=0," },
        { "", "casino.example 7000 chat.example 7001 cash.example 7002  updateconf=sleep=0,silent=0," },
        { nullptr, "casino.example 7000 chat.example 7001 cash.example 7002  updateconf=sleep=0,silent=0," },
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdaterServersText("casino.example", 7000, "chat.example", 7001, "cash.example", 7002, c.proxy), c.text)
            << (c.proxy ? c.proxy : "null");
    EXPECT_EQ(UpdaterScreenModeText(), " updateconf=sleep=0,silent=1,");
}

// The client starts itself again with the words a restart asks for: a
// game's "Play for real" goes straight on to the real-money road, new files
// start the login with the same servers, a new screen mode the launcher.
TEST_F(CLauncherTest, ARestartStartsTheProgramWithTheWordsOfItsText)
{
    struct {
        const char* name;
        std::string text;
        std::vector<std::string> words;
        long autoClick;
        long casinoPort;
    } cases[] = {
        { "a game's real-money wish", "IDB_REAL", { "IDB_REAL" }, kLauncherRealMoney, 0 },
        { "new files on the real-money road",
          UpdaterServersText("casino.example", 7000, "chat.example", 7001, "cash.example", 7002, "([])"),
          { "casino.example", "7000", "chat.example", "7001", "cash.example", "7002", "([])" }, 0, 7000 },
        { "the same without a proxy text",
          UpdaterServersText("casino.example", 7000, "chat.example", 7001, "cash.example", 7002, ""),
          { "casino.example", "7000", "chat.example", "7001", "cash.example", "7002" }, 0, 7000 },
        { "a new screen mode", UpdaterScreenModeText(), {}, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The updateconf settings are not among the words, so the screen mode's text leaves an
        // empty list. The two blanks of an empty proxy leave no empty word either.
        std::vector<std::string> words = RestartWords(c.text);
        EXPECT_EQ(words, c.words);
        // The new start reads them as its command line.
        std::vector<char*> list;
        // Taken by reference, because the list keeps pointers into the strings; words must stay
        // unchanged until the line is parsed.
        for (std::string& word : words)
            list.push_back(word.data());
        TClientCommandLine line;
        // The list holds no program name, only the words themselves. The server words set the port
        // to 7000 and no click, while IDB_REAL sets the click and leaves the port at 0.
        ParseClientCommandLine(static_cast<long>(list.size()), list.data(), ClientScript(), line);
        EXPECT_EQ(line.autoClick, c.autoClick);
        EXPECT_EQ(line.casinoPort, c.casinoPort);
    }
}

TEST_F(CLauncherTest, ANewScreenModeEndsTheLauncherThroughTheUpdater)
{
    COptions* options = m_client->GetOptions();
    ASSERT_NE(options, nullptr);
    for (long change : { 0L, 1L }) {
        ASSERT_EQ(options->SetLong(kOptionScreenMode, kOptionWindowed), 1);
        m_client->SetRestartFlag(0);
        m_client->SetUpdaterText("");
        m_client->SetLauncherState(kLauncherOptionsOpen);
        // This step runs while the option is still windowed, so the mode set after it counts as a
        // change. Without a change the same road ends at the idle launcher with no restart.
        ASSERT_EQ(Step(), 1) << glb->error.GetError(nullptr);
        if (change) {
            ASSERT_EQ(options->SetLong(kOptionScreenMode, kOptionFullScreen), 1);
        }
        options->ExitWin();
        m_client->SetLauncherState(kLauncherOptionsClosed);
        ASSERT_EQ(Step(), 1);
        EXPECT_EQ(m_client->GetLauncherState(), change ? kLauncherHandedOver : kLauncherIdle);
        EXPECT_EQ(m_client->GetRestartFlag(), change);
        EXPECT_EQ(m_client->GetUpdaterText(), change ? " updateconf=sleep=0,silent=1," : "");
    }
}

TEST_F(CLauncherTest, ADisplayWithoutFullScreenLeavesOnlyTheWindowToChoose)
{
    COptions* options = m_client->GetOptions();
    ASSERT_NE(options, nullptr);
    xPlatSetFullScreenRefused(true);
    EXPECT_EQ(m_client->IsDirectXAvailable(), 0);
    // The stored choice is the one this display refuses, so the dialog has to replace it when it
    // opens.
    ASSERT_EQ(options->SetLong(kOptionScreenMode, kOptionFullScreen), 1);
    m_client->SetLauncherState(kLauncherOptionsOpen);
    ASSERT_EQ(Step(), 1) << glb->error.GetError(nullptr);
    // Lifted again once the dialog stands; its controls keep the state they were given when it was
    // opened.
    xPlatSetFullScreenRefused(false);
    CDialog* dialog = options->GetDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetCtrl(kOptionFullScreen), nullptr);
    EXPECT_EQ(dialog->GetCtrl(kOptionFullScreen)->GetState(), XGUI_DISABLED);
    ASSERT_NE(dialog->GetCtrl(kOptionScreenMode), nullptr);
    EXPECT_EQ(dialog->GetCtrl(kOptionScreenMode)->GetSelected(), kOptionWindowed);
    // OK takes the window: the client starts again in it.
    COptions::WinCallback(kGuiReleased, kLauncherOptionsWindow, 101, 0, options);
    // The first step takes note of the closed dialog and the second acts on the choice: full
    // screen was stored and the window is chosen, so a restart is due.
    ASSERT_EQ(Step(), 1);
    EXPECT_EQ(m_client->GetLauncherState(), kLauncherOptionsClosed);
    ASSERT_EQ(Step(), 1);
    long mode = 0;
    ASSERT_EQ(options->GetLong(kOptionScreenMode, &mode), 1);
    EXPECT_EQ(mode, kOptionWindowed);
    EXPECT_EQ(m_client->GetLauncherState(), kLauncherHandedOver);
    EXPECT_EQ(m_client->GetRestartFlag(), 1);
}
