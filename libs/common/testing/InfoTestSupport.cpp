/*
 * Runs a test of the info connection in one thread against loopback servers: SetUp starts the
 * communication library with a test certificate authority and makes Pump the main loop's wait
 * step. While the tested code waits for an answer, Pump lets the peers work and moves the fake
 * clock by the time waited, so time-outs pass without real delay. The screen callbacks and Pump
 * are plain functions that reach the running fixture through s_test. Tests write the server list
 * with WriteScript, and call BuildInstallSet before AddFtpSite, which copies the folder it makes.
 */
#include "common/testing/InfoTestSupport.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <poll.h>

#include <filesystem>

#include "common/testing/FVersionTestSupport.h"
#include "common/versions/FVersionBuild.h"
#include "common/versions/FVersionCallbacks.h"

#include "common/info/xInfoUi.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/TestFiles.h"
#include "corekit/xHandler.h"
#include "corekitcomm/xComm.h"

namespace {

// The fixture of the running test, null between tests. One pointer is enough because only one
// fixture is set up at a time.
CInfoTest* s_test = nullptr;

} // namespace

void CInfoTest::SetUp()
{
    CGlobalsTest::SetUp();
    // Set before any callback is installed: the screen lambdas below use s_test without checking
    // it for null.
    s_test = this;
    m_pki = MakeTestPki();
    ASSERT_FALSE(m_pki.caPem.empty());
    ASSERT_EQ(xCommStartup(glb, sglb), 1);
    ASSERT_EQ(xCommSetTrustPem(m_pki.caPem.c_str()), 1);
    ASSERT_EQ(xCommSetServerCertificatePem(m_pki.serverCertPem.c_str(), m_pki.serverKeyPem.c_str()), 1);
    // Each pass of the main loop serves the peers in its wait step.
    SetMinimumFrameTime(20);
    xSetXHandlerWaitMode(1);
    SetWaitTimeOrSocketsCallback(Pump);
    SInfoUi ui;
    ui.progressRange = [](CProgress*, long low, long high) { s_test->ranges.emplace_back(low, high); };
    ui.progressValue = [](CProgress*, long value) { s_test->values.push_back(value); };
    ui.statusText = [](CStatic*, const char* text) { s_test->statusTexts.emplace_back(text); };
    ui.messageBox = [](const char* title, const char* text) {
        s_test->boxes.push_back(std::string(title) + ": " + text);
    };
    xInfoSetUi(ui);
    FVersion_ClearCallbacks();
    FVersion_SetDefaultCallbacks();
}

void CInfoTest::TearDown()
{
    // An empty SInfoUi replaces the recording lambdas while s_test is still set, so none of them
    // can run with a null pointer.
    xInfoSetUi(SInfoUi());
    FVersion_ClearCallbacks();
    m_peers.clear();
    m_ftpSites.clear();
    xCommClosedown();
    xCommSetTrustPem(nullptr);
    s_test = nullptr;
    CGlobalsTest::TearDown();
}

// One wait step of ms milliseconds: the peers first, then the test's hook, then the clock. A hook
// thus sees what the peers did in this pass, at the time before the wait.
void CInfoTest::Pump(unsigned long ms)
{
    // TearDown clears s_test but does not take this callback out itself, so a wait outside a test
    // does nothing.
    if (!s_test)
        return;
    for (auto& peer : s_test->m_peers)
        peer->Pass();
    // Called outside the loop over m_peers, so the hook may call AddPeer without invalidating the
    // iteration. The first pass is number 0, as the count goes up afterwards.
    if (s_test->onPass)
        s_test->onPass(s_test->passes);
    ++s_test->passes;
    FakeClock::Advance(static_cast<uint32_t>(ms));
    // The FTP sites are other processes: a little real time for them.
    poll(nullptr, 0, 1);
}

CInfoPeer& CInfoTest::AddPeer()
{
    // Held by pointer, so a reference returned earlier stays valid when the vector grows.
    m_peers.push_back(std::make_unique<CInfoPeer>());
    EXPECT_TRUE(m_peers.back()->Listen()) << Error();
    return *m_peers.back();
}

TInfoServerLine CInfoTest::Line(long port, const char* casino)
{
    return {"127.0.0.1", casino, std::to_string(port), "FALSE", "", "FALSE", "0"};
}

// Binds to port 0, for which the system picks a free port, reads the number back and closes the
// socket without ever listening. The result is 0 when the bind or the lookup fails.
long CInfoTest::DeadPort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    long port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
        && getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(s);
    return port;
}

// With two servers and firstAsStrings set, the first becomes IS_0 to IS_6 (10000 to 10006) and the
// second a "server" item; with it unset both are "server" items. The texts are quoted without
// escaping, so they must hold no quotation mark. The file is written anew by each call.
void CInfoTest::WriteScript(const std::vector<TInfoServerLine>& servers, bool firstAsStrings,
                            const std::string& extraData)
{
    auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    std::string script = "; script\n{ = Data\n    IC_CONNECT_TIMEOUT = 300\n    RCF_TIMEOUT = 300\n"
                         "    RCFS_TIMEOUT = 300\n    RCC_TIMEOUT = 300\n    RCI_TIMEOUT = 300\n"
                         "    MIN_TIMEOUT = 3\n" + extraData + "}\n{ = Strings\n";
    size_t next = 0;
    if (firstAsStrings && !servers.empty()) {
        // The first line must have all seven fields, since they are read by index; "server" items
        // below take however many there are.
        const TInfoServerLine& s = servers[0];
        // 10004 is the crypt flag and 10005 the proxy host.
        const std::string texts[7] = {s[0], s[1], s[2], s[3], s[5], s[4], s[6]};
        for (int i = 0; i < 7; ++i)
            script += "    IS_" + std::to_string(i) + " = " + std::to_string(10000 + i) + ", " + quoted(texts[i]) + "\n";
        next = 1;
    }
    script += "    IS_NOCONNECT = 10007, \"The info server cannot be reached.\"\n"
              "    IS_NOANSWER = 10008, \"The info server did not answer.\"\n"
              "    IS_NOFILEMAP = 10009, \"The file map could not be fetched.\"\n"
              "    IS_NOINFO = 10010, \"The info server sent no addresses.\"\n}\n{ = FileMapServers\n";
    for (; next < servers.size(); ++next) {
        script += "    server = ";
        for (size_t i = 0; i < servers[next].size(); ++i)
            script += (i ? ", " : "") + quoted(servers[next][i]);
        script += "\n";
    }
    script += "}\n";
    std::filesystem::create_directories("xrs");
    WriteTestText("xrs/filemap.xrs", script);
}

std::string CInfoTest::Error()
{
    const char* text = glb ? glb->error.GetError(nullptr) : nullptr;
    return text ? text : "";
}

void CInfoTest::BuildInstallSet(int version)
{
    // Cleared first, so that a second call with another version leaves no files of the earlier one
    // in the set.
    std::filesystem::remove_all("build");
    std::filesystem::remove_all("site");
    std::filesystem::remove_all("dist");
    MakeBuildFolder("build", version);
    ASSERT_EQ(FVersion_BuildInstall("build", "site", "dist", "filemap.lst", "srvmap.lst", "modstatus.lst"), 1)
        << Error();
}

CFtpSite& CInfoTest::AddFtpSite(const std::function<void(const std::string& casinoFolder)>& adjust,
                                TFtpSiteOptions options)
{
    // Numbered by the sites so far: the first lives in ftp0, the second in ftp1. Each has its own
    // copy of "site", so adjust changes one site only and a later BuildInstallSet leaves running
    // sites alone.
    const std::string home = ScratchDir() + "/ftp" + std::to_string(m_ftpSites.size());
    std::filesystem::create_directories(home);
    std::filesystem::copy(ScratchDir() + "/site", home + "/casino", std::filesystem::copy_options::recursive);
    if (adjust)
        adjust(home + "/casino");
    options.root = home;
    // A certificate given by the caller is kept. Otherwise one is signed by the test authority and
    // put in a folder beside the root, not under it, so it is not among the served files.
    if (options.certFile.empty()) {
        std::filesystem::create_directories(home + "-cert");
        EXPECT_TRUE(CFtpSite::WriteServerFiles(m_pki, home + "-cert", options.certFile, options.keyFile));
    }
    options.users = {{kFtpLogin, kFtpPassword}};
    options.logFile = home + ".log";
    m_ftpSites.push_back(std::make_unique<CFtpSite>());
    EXPECT_TRUE(m_ftpSites.back()->Start(options)) << m_ftpSites.back()->Error();
    return *m_ftpSites.back();
}
