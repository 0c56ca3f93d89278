/*
 * Runs CRealMode::Start from the client's list of info servers through to the file check and looks
 * at what it leaves behind. A test scripts its peers, writes the client's server list, calls Start
 * inside the client folder, then compares the recorded windows, the lines the peers received and
 * the files on disk. Paths in the tests are relative to the folder above client, so the helpers
 * step back out before anything is compared. CRealMode's update flags and the FVersion pass state
 * outlive a single start, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/info/CRealMode.h"
#include "common/testing/FVersionTestSupport.h"
#include "common/testing/InfoTestSupport.h"
#include "common/versions/CFVModuleHandler.h"
#include "common/versions/FVersionCallbacks.h"
#include "common/versions/FVersionValidate.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// The client's windows as the tests see them.
class CRecordingUi : public IRealModeUi {
public:
    bool OpenRequestDialog(CInfoConnection& info, const char* text, CProgress** bar, CStatic** status) override
    {
        // The text is recorded before canOpen is returned, so dialogs counts attempts, refused
        // ones included. Both controls come back null even on success, so a start has to run
        // without a bar or a status line.
        dialogs.emplace_back(text);
        connection = &info;
        *bar = nullptr;
        *status = nullptr;
        return canOpen;
    }
    void CloseRequestDialog() override { ++closedDialogs; }
    void ShowMessage(const char* text) override { messages.emplace_back(text); }
    IUpdateView* GetUpdateView() override { return &updateView; }
    bool OpenCheckWindow(long files) override
    {
        // The check and unpack windows write into the same list, which keeps their order relative
        // to each other.
        events.push_back("check " + std::to_string(files));
        return true;
    }
    void StepCheckWindow() override { ++checkSteps; }
    void CloseCheckWindow() override { events.push_back("check end"); }
    bool OpenUnpackWindow(long files, CMilesSample*) override
    {
        events.push_back("unpack " + std::to_string(files));
        return true;
    }
    void StepUnpackWindow(const char* name) override { events.push_back(std::string("unpacking ") + name); }
    void CloseUnpackWindow() override { events.push_back("unpack end"); }
    const char* GetString(long id, const char* fallback) override
    {
        // One id has a text of its own and the other lookups echo the caller's fallback. The step
        // texts a test expects are therefore the ones passed in by the code under test.
        return id == 12040 ? "Connecting to the casino..." : fallback;
    }
    const char* GetNamedString(const char*, const char* fallback) override { return fallback; }

    bool canOpen = true;
    CInfoConnection* connection = nullptr;
    std::vector<std::string> dialogs;
    long closedDialogs = 0;
    std::vector<std::string> messages;
    std::vector<std::string> events;
    long checkSteps = 0;
    CRecordingUpdateView updateView;
};

class CRealModeTest : public CInfoTest {
protected:
    void SetUp() override
    {
        CInfoTest::SetUp();
        // These flags are static. A value left by an earlier test could satisfy or spoil the
        // restart and download checks.
        CRealMode::ResetUpdateFlags();
        FVersion_ResetPassState();
        glb->skipValidation = 0;
        fs::create_directories("client");
    }

    void TearDown() override
    {
        FVersion_ResetPassState();
        CInfoTest::TearDown();
    }

    // The server's module list: the install set's list with the sites.
    std::string ServerList(const std::vector<std::string>& siteNames)
    {
        CFVModuleHandler list;
        // EXPECT is used here because gtest's ASSERT macros return without a value and cannot
        // stand in a function that returns a string.
        EXPECT_EQ(list.ReadModuleList("site/filemap.lst", 1), 1) << Error();
        // The sites go in as given, so a test can put a failing site ahead of a working one.
        for (const std::string& name : siteNames)
            EXPECT_EQ(list.AddFtpSite(name.c_str(), kFtpLogin, kFtpPassword, "casino/"), 1);
        EXPECT_EQ(list.WriteModuleList("server-srvmap.lst", 1), 1) << Error();
        return ReadTestText("server-srvmap.lst");
    }

    // The client's folder with its filemap.xrs for the servers.
    void ClientScript(const std::vector<TInfoServerLine>& servers)
    {
        fs::current_path("client");
        WriteScript(servers);
        fs::current_path("..");
    }

    int Start(CRealMode& mode)
    {
        // The start works on relative names such as srvmap.lst, so the working folder decides
        // which installation it changes.
        fs::current_path("client");
        const int result = mode.Start(nullptr);
        fs::current_path("..");
        return result;
    }

    // Tests hand its address to a local CRealMode; as a fixture member it outlives that object.
    CRecordingUi ui;
};

TEST_F(CRealModeTest, FromTheInfoServersThroughTheFileCheckToSuccess)
{
    BuildInstallSet(1);
    // This site's folder is removed, so it has nothing to serve and the files must come from the
    // second site.
    CFtpSite& dead = AddFtpSite([](const std::string& folder) { fs::remove_all(folder); });
    CFtpSite& good = AddFtpSite();
    CInfoPeer& refusing = AddPeer();
    refusing.Script().admission = TInfoPeerScript::EAdmission::Silent;
    CInfoPeer& peer = AddPeer();
    peer.Script().fileMap = ServerList({dead.Address(), good.Address()});
    ClientScript({Line(refusing.Port()), Line(peer.Port())});

    CRealMode mode(&ui);
    ASSERT_EQ(Start(mode), 1) << Error();
    EXPECT_EQ(mode.GetState(), CRealMode::RM_INFOCONNECT_INIT);
    // The silent first server was left for the second.
    EXPECT_EQ(ui.dialogs, (std::vector<std::string>{"Connecting to the casino...", "Connecting to the casino...",
                                                     "Please wait...  Step 3(8).", "Please wait...  Step 4(8)."}));
    // Four dialogs, four closes: the one opened for the silent server is closed too.
    EXPECT_EQ(ui.closedDialogs, 4);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_STREQ(mode.GetInfoConnection().GetCasinoIp(), "127.0.0.1");
    EXPECT_STREQ(mode.GetInfoConnection().GetChatPort(), "4001");
    EXPECT_EQ(ReadTestText("client/srvmap.lst"), peer.Script().fileMap);

    // The base files of the install set are installed, the running
    // program's file waits beside it for the restart; the game modules are
    // new to this client, and the client never adds new modules.
    for (const char* name : {"readme.txt", "xrs/main.xrs"})
        EXPECT_EQ(ReadTestFile(std::string("client/") + name), ReadTestFile(std::string("dist/") + name)) << name;
    EXPECT_EQ(ReadTestFile("client/casino.so.new"), ReadTestFile("dist/casino.so"));
    for (const char* name : {"qj.so", "vq.so"})
        EXPECT_FALSE(fs::exists(std::string("client/") + name)) << name;
    EXPECT_TRUE(CRealMode::RestartRequested());
    EXPECT_TRUE(CRealMode::FullRestartRequested());
    EXPECT_TRUE(CRealMode::DownloadCompleted());
    EXPECT_EQ(ui.updateView.opened, 1);
    auto saw = [&](const char* event) { return std::find(ui.events.begin(), ui.events.end(), event) != ui.events.end(); };
    // The three are readme.txt, xrs/main.xrs and casino.so. The new modules qj and vq are not
    // counted.
    EXPECT_TRUE(saw("unpack 3")) << ::testing::PrintToString(ui.events);
    EXPECT_TRUE(saw("unpack end"));
    // New modules are never added by the client.
    EXPECT_NE(ReadTestText("client/modstatus.lst").find("modstatus = qj, 0"), std::string::npos);

    // A second start finds everything current: no download window.
    fs::rename("client/casino.so.new", "client/casino.so");
    // The rename above plays the part of the restart that puts the new program in place. Clearing
    // the pass state lets the same CRealMode check the files afresh.
    FVersion_ResetPassState();
    ui.updateView.opened = 0;
    ASSERT_EQ(Start(mode), 1) << Error();
    // rfind with position 0 tests for a prefix. The request for the map is the last line the peer
    // got, so nothing was sent after it.
    EXPECT_EQ(peer.Received().back().rfind("GetFileMap = ", 0), 0u) << "the unchanged map is skipped";
    EXPECT_EQ(ui.updateView.opened, 0);
}

TEST_F(CRealModeTest, ARefusalEndsTheStartWithItsReason)
{
    CInfoPeer& refusing = AddPeer();
    refusing.Script().admission = TInfoPeerScript::EAdmission::Refuse;
    CInfoPeer& other = AddPeer();
    ClientScript({Line(refusing.Port()), Line(other.Port())});
    CRealMode mode(&ui);
    EXPECT_EQ(Start(mode), 0);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"The casino is closed for maintenance"});
    // Silence moves the start on to the next server, but a refusal stops it: the second peer hears
    // nothing.
    EXPECT_TRUE(other.Received().empty());
}

TEST_F(CRealModeTest, NoWorkingServerShowsTheLastFailure)
{
    ClientScript({Line(DeadPort()), Line(DeadPort())});
    CRealMode mode(&ui);
    EXPECT_EQ(Start(mode), 0);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"The info server cannot be reached."});
    // Each dead server gets its own dialog, while the failure is shown once, after the last of
    // them.
    EXPECT_EQ(ui.dialogs.size(), 2u);
}

TEST_F(CRealModeTest, WithTheFileCheckSwitchedOffNoCallbackIsRegistered)
{
    CInfoPeer& peer = AddPeer();
    peer.Script().fileMap = "; nothing\n";
    ClientScript({Line(peer.Port())});
    // Callbacks may still be registered from an earlier start. With them cleared first, a null
    // download shows that this start registered none.
    FVersion_ClearCallbacks();
    glb->skipValidation = 1;
    CRealMode mode(&ui);
    EXPECT_EQ(Start(mode), 1) << Error();
    EXPECT_EQ(FVersion_Callbacks().download, nullptr);
    // The server's map is stored even though the check that would use it is off.
    EXPECT_EQ(ReadTestText("client/srvmap.lst"), "; nothing\n");
}

// A download that fails leaves the installation as it was and the start goes
// on: the file check then counts the modules it could not bring as not
// installed, so one module's download never blocks the real-money road.
TEST_F(CRealModeTest, AFailedDownloadKeepsTheInstallationAndTheStartGoesOn)
{
    BuildInstallSet(1);
    CInfoPeer& peer = AddPeer();
    peer.Script().fileMap = ServerList({"127.0.0.1:" + std::to_string(DeadPort())});
    ClientScript({Line(peer.Port())});
    // This text differs from the install set's readme, so the file check has a reason to replace
    // it.
    WriteTestText("client/readme.txt", "the installed readme");
    CRealMode mode(&ui);
    EXPECT_EQ(Start(mode), 1) << Error();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ReadTestText("client/readme.txt"), "the installed readme");
    EXPECT_FALSE(fs::exists("client/qj.so"));
    EXPECT_FALSE(CRealMode::DownloadCompleted());
}

TEST_F(CRealModeTest, ADialogThatCannotBeMadeEndsTheStart)
{
    CInfoPeer& peer = AddPeer();
    ClientScript({Line(peer.Port())});
    ui.canOpen = false;
    CRealMode mode(&ui);
    EXPECT_EQ(Start(mode), 0);
    EXPECT_EQ(Error(), "CRealMode::Start(): Couldn't create dialog");
    // The dialog comes before the connection, so the peer receives nothing when it cannot open.
    EXPECT_TRUE(peer.Received().empty());
}

} // namespace
