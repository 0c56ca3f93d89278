/*
 * Runs the download client against a local FTP site with TLS and checks the files fetched, the
 * error texts and the commands the site received. The fixture writes the served files and
 * certificate, each test starts the site with its own options, and a client then goes through New,
 * Startup, Connect, login and queued retrievals. Progress happens in Update, which the fixture
 * repeats until a condition holds or the client fails. A failed session stays failed, so going on
 * after an error takes a new client.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CFtpSite.h"
#include "CommTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/TestFiles.h"
#include "corekitcomm/CDownloadClient.h"

namespace {

namespace fs = std::filesystem;

// The account the test site knows. The password also serves as a search text, to show that it
// never turns up in the client's log.
constexpr const char* kUser = "anna";
constexpr const char* kPassword = "s3cret-Pw";

// A null error text becomes an empty string, so it can be searched and streamed without a check.
std::string CurrentErrorText()
{
    const char* text = glb->error.GetError(nullptr);
    return text ? text : "";
}

// Bytes that differ from file to file and place to place.
std::string Content(size_t length, int seed)
{
    std::string text(length, '\0');
    // Unsigned arithmetic wraps by definition, so the sequence is the same on every machine.
    // Adding 1 keeps seed 0 from starting at state 0.
    uint32_t state = 0x9E3779B9u * static_cast<uint32_t>(seed + 1);
    for (char& c : text) {
        state = state * 1664525u + 1013904223u;
        // Takes the top byte, because the low bits of such a generator repeat after very few
        // steps.
        c = static_cast<char>(state >> 24);
    }
    return text;
}

// Reads the file as bytes and not as text, so zeros and line ends inside the content are compared
// as they are.
std::string ReadAll(const std::string& path)
{
    const TBytes bytes = ReadTestFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// Owns the served files, the site and the client under test. Its helpers share these members: the
// site must be started before a client is made, since the client is given the site's address.
class CDownloadClientTest : public CCommTest {
protected:
    void SetUp() override
    {
        // The base goes first, as the scratch directory and the certificates used below come from
        // it.
        CCommTest::SetUp();
        root = ScratchDir() + "/site";
        fs::create_directories(root + "/games");
        // The order matters: tests reach the 70000-byte file as files[0] and the 300000-byte one
        // as files[1]. The third is empty on purpose, to cover a transfer without a single data
        // byte.
        files = {{"casino.zpk", Content(70000, 1)}, {"games/qj.zpk", Content(300000, 2)},
                 {"games/empty.rpk", std::string()}};
        for (const auto& [name, bytes] : files)
            WriteTestText(root + "/" + name, bytes);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its certificate files.
        ASSERT_TRUE(CFtpSite::WriteServerFiles(Pki(), ScratchDir(), certFile, keyFile));
    }

    void TearDown() override
    {
        // The client goes before the site, and while `log` still exists: `log` is declared after
        // `client` and would be destroyed first, yet the client's callback writes to it.
        client.reset();
        site.Stop();
        CCommTest::TearDown();
    }

    // Builds fresh options on each call, so a test can change its copy, for example to cut a
    // transfer, without affecting others.
    TFtpSiteOptions Options()
    {
        TFtpSiteOptions options;
        options.root = root;
        options.certFile = certFile;
        options.keyFile = keyFile;
        options.users = {{kUser, kPassword}};
        options.logFile = ScratchDir() + "/site.log";
        return options;
    }

    void StartSite(const TFtpSiteOptions& options)
    {
        ASSERT_TRUE(site.Start(options)) << site.Error();
    }

    // A started client with its log lines collected.
    std::unique_ptr<CDownloadClient> NewClient()
    {
        // New gives a plain pointer, which the unique_ptr takes over. Startup has to come before
        // any other step.
        std::unique_ptr<CDownloadClient> made(CDownloadClient::New(site.Address().c_str()));
        EXPECT_TRUE(made);
        EXPECT_EQ(made->Startup(), 1) << CurrentErrorText();
        // The fixture itself is passed as the callback's argument, because the lambda captures
        // nothing. Lines from several clients of one test end up in the same log.
        made->SetAppLogCallback(
            [](const char* line, void* self) { static_cast<CDownloadClientTest*>(self)->log.push_back(line); }, this);
        return made;
    }

    // Passes of the client until done() or failure; the last Update result.
    long Run(CDownloadClient& c, const std::function<bool()>& done, int seconds = 20)
    {
        // Uses the steady clock, so setting the system time cannot shorten or stretch the limit.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            // Update comes before the condition: a pass that fails gives 0 even if the condition
            // already holds. A timeout gives 0 too but also records a failure, so a test that
            // expects 0 cannot pass by merely running out of time.
            if (!c.Update())
                return 0;
            if (done())
                return 1;
            c.Wait(20);
        }
        ADD_FAILURE() << "the client did not finish in time";
        return 0;
    }

    // Connects and logs in; 1 once the client waits for commands.
    long LogIn(CDownloadClient& c, const char* password = kPassword)
    {
        // A refused step gives 0 at once, without a single pass. Once these are accepted, the
        // login itself takes place in the passes below.
        if (!c.Connect(site.Address().c_str()) || !c.SetLoginName(kUser) || !c.SetLoginPassword(password))
            return 0;
        return Run(c, [&] { return c.IsWaitingForUserCommands() == 1; });
    }

    // Counts the commands that begin with the given text: searching backwards from position 0 can
    // match nowhere but at the start. "USER" therefore counts "USER anna", and a longer text such
    // as "REST 120000" checks the argument as well.
    long Count(const std::string& command)
    {
        long n = 0;
        for (const std::string& line : site.Commands())
            n += line.rfind(command, 0) == 0 ? 1 : 0;
        return n;
    }

    std::string root;
    std::string certFile;
    std::string keyFile;
    // A vector and not a map, so that the files keep their order and can be reached by index.
    std::vector<std::pair<std::string, std::string>> files;
    CFtpSite site;
    std::unique_ptr<CDownloadClient> client;
    std::vector<std::string> log;
};

TEST_F(CDownloadClientTest, FetchesQueuedFilesOverOneTlsLogin)
{
    StartSite(Options());
    client = NewClient();
    ASSERT_EQ(LogIn(*client), 1) << CurrentErrorText();
    // All three are queued before the next pass, which is why the client reports pending commands
    // and no longer counts as waiting. The test creates no "got" directory; the client has to
    // provide it.
    for (const auto& [name, bytes] : files)
        ASSERT_EQ(client->RetrieveFile(("./got/" + name).c_str(), name.c_str()), 1);
    EXPECT_EQ(client->IsUserCommands(), 1);
    EXPECT_EQ(client->IsWaitingForUserCommands(), 0);
    ASSERT_EQ(Run(*client, [&] { return client->IsUserCommands() == 0; }), 1) << CurrentErrorText();

    // One note per file, in the order of the queue. The empty file shows why there is a separate
    // flag for the size: 0 with the flag set is a known size, not a missing one.
    for (const auto& [name, bytes] : files) {
        EXPECT_EQ(ReadAll("got/" + name), bytes) << name;
        ASSERT_EQ(client->IsDownloadedNote(), 1);
        unsigned long time = 0;
        long hasSize = 0;
        uint64_t size = 0;
        std::string local;
        std::string remote;
        ASSERT_EQ(client->GetDownloadedNote(&time, &hasSize, &size, &local, &remote), 1);
        EXPECT_EQ(local, "./got/" + name);
        EXPECT_EQ(remote, name);
        EXPECT_EQ(hasSize, 1);
        EXPECT_EQ(size, bytes.size());
    }
    EXPECT_EQ(client->IsDownloadedNote(), 0);
    // With no note left the call gives 0, and null is accepted for outputs the caller does not
    // want.
    EXPECT_EQ(client->GetDownloadedNote(nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    // An empty queue does not end the session; the client waits for more until Disconnect.
    EXPECT_EQ(client->IsWaitingForUserCommands(), 1);
    EXPECT_EQ(client->Disconnect(), 1);

    // One login, TLS before it, protected data connections.
    EXPECT_EQ(Count("USER"), 1);
    EXPECT_EQ(Count("AUTH TLS"), 1);
    EXPECT_EQ(Count("PROT P"), 1);
    EXPECT_EQ(Count("RETR"), 3);
    // The log shows the dialogue, never the password.
    bool maskedPass = false;
    // Checks each line for the password and also requires the masked form, as a log without any
    // login line would otherwise pass.
    for (const std::string& line : log) {
        EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
        maskedPass = maskedPass || line == "> PASS ****";
    }
    EXPECT_TRUE(maskedPass);
}

TEST_F(CDownloadClientTest, ActiveModeOffersItsOwnPort)
{
    // The debug mode: the site connects back to the client. The data
    // transfer itself is not checked here: Debian's libcurl 7.88 loses the
    // accepted data connection of active FTPS ("inet_ntop() failed"), which
    // leaves the session waiting.
    StartSite(Options());
    client = NewClient();
    // Chosen before the login, so that it is in force when the first data connection is made.
    client->SetNormalMode();
    ASSERT_EQ(LogIn(*client), 1) << CurrentErrorText();
    ASSERT_EQ(client->RetrieveFile("qj.zpk", "games/qj.zpk"), 1);
    // Stops as soon as the site has seen RETR, which is as far as this test looks. Run is not
    // used, as it would wait for the end of the transfer.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end && Count("RETR") == 0 && client->Update())
        client->Wait(20);
    // The two commands are added up because either may be used to announce the port: EPRT is the
    // extended form of PORT.
    EXPECT_GE(Count("EPRT") + Count("PORT"), 1);
    EXPECT_EQ(Count("EPSV") + Count("PASV"), 0);
    EXPECT_EQ(Count("RETR"), 1);
}

TEST_F(CDownloadClientTest, ResumesAPartlyFetchedFile)
{
    StartSite(Options());
    const std::string& whole = files[1].second;
    // The first part as an earlier transfer left it, plus bytes that the
    // resume must cut off.
    WriteTestText("qj.zpk", whole.substr(0, 120000) + "junk beyond the resume point");
    client = NewClient();
    ASSERT_EQ(LogIn(*client), 1) << CurrentErrorText();
    // Size and start position apply to the next retrieval and are set before it is queued. The
    // size is that of the whole file, 300000, and not of the 180000 bytes still to come.
    client->SetDownloadSize(whole.size());
    client->SetDownloadStartPosition(120000);
    ASSERT_EQ(client->RetrieveFile("qj.zpk", "games/qj.zpk"), 1);
    uint64_t seenAt = 0;
    ASSERT_EQ(Run(*client,
                  [&] {
                      // Keeps the first count other than zero. It must already include the part on
                      // disk, so progress starts at 120000 and not at 0; if no download was ever
                      // seen, the value stays 0 and the check below fails.
                      if (client->IsDownloading() && !seenAt)
                          seenAt = client->GetDownloadBytesTransfered();
                      return client->IsUserCommands() == 0;
                  }),
              1)
        << CurrentErrorText();
    // Simply appending would leave the 28 junk bytes in the middle and give 300028 bytes, so
    // equality proves that writing went on at the resume point.
    EXPECT_EQ(ReadAll("qj.zpk"), whole);
    EXPECT_GE(seenAt, 120000u);
    EXPECT_EQ(Count("REST 120000"), 1);
}

TEST_F(CDownloadClientTest, ACutTransferFailsAndTheNextSessionResumesIt)
{
    TFtpSiteOptions options = Options();
    // The site breaks off this file after 100000 of its 300000 bytes.
    options.cuts = {{"games/qj.zpk", 100000}};
    StartSite(options);
    const std::string& whole = files[1].second;
    client = NewClient();
    ASSERT_EQ(LogIn(*client), 1) << CurrentErrorText();
    client->SetDownloadSize(whole.size());
    ASSERT_EQ(client->RetrieveFile("qj.zpk", "games/qj.zpk"), 1);
    EXPECT_EQ(Run(*client, [&] { return client->IsUserCommands() == 0; }), 0);
    EXPECT_NE(CurrentErrorText().find("Transfer of games/qj.zpk failed"), std::string::npos) << CurrentErrorText();
    // The failure is final for this client: further passes keep giving 0.
    EXPECT_EQ(client->Update(), 0);
    client->Disconnect();

    // How much got through before the cut varies, so the test takes the real file size and checks
    // a range. What was kept must be an exact beginning of the file, otherwise resuming from its
    // length would give a damaged result.
    const uint64_t kept = fs::file_size("qj.zpk");
    ASSERT_GT(kept, 0u);
    ASSERT_LE(kept, 100000u);
    EXPECT_EQ(ReadAll("qj.zpk"), whole.substr(0, kept));
    client = NewClient();
    ASSERT_EQ(LogIn(*client), 1) << CurrentErrorText();
    client->SetDownloadSize(whole.size());
    client->SetDownloadStartPosition(kept);
    ASSERT_EQ(client->RetrieveFile("qj.zpk", "games/qj.zpk"), 1);
    ASSERT_EQ(Run(*client, [&] { return client->IsUserCommands() == 0; }), 1) << CurrentErrorText();
    EXPECT_EQ(ReadAll("qj.zpk"), whole);
}

TEST_F(CDownloadClientTest, AnUntrustedCertificateIsRefusedBeforeTheLogin)
{
    const TTestPki stranger = MakeTestPki("someone else's CA");
    TFtpSiteOptions options = Options();
    // Puts another authority's certificate in the options before the site starts; the client's own
    // trust is left unchanged.
    ASSERT_TRUE(CFtpSite::WriteServerFiles(stranger, ScratchDir(), options.certFile, options.keyFile));
    StartSite(options);
    client = NewClient();
    EXPECT_EQ(LogIn(*client), 0);
    EXPECT_NE(CurrentErrorText().find("Login to 127.0.0.1 failed"), std::string::npos) << CurrentErrorText();
    // The heart of the test: the refusal comes before the user name is sent, so neither name nor
    // password leaves the client.
    EXPECT_EQ(Count("USER"), 0);
}

TEST_F(CDownloadClientTest, AWrongPasswordFailsTheSession)
{
    StartSite(Options());
    client = NewClient();
    EXPECT_EQ(LogIn(*client, "wrong"), 0);
    EXPECT_NE(CurrentErrorText().find("Login to 127.0.0.1 failed"), std::string::npos) << CurrentErrorText();
    EXPECT_EQ(client->IsWaitingForUserCommands(), 0);
}

TEST_F(CDownloadClientTest, AMissingOrOversizedFileFailsTheSessionAndLeavesNoFile)
{
    StartSite(Options());
    // `limitSize` announces 1000 bytes for a file of 300000, so the transfer exceeds what was
    // promised. `reason` is the part of the error text that must appear.
    struct TCase {
        const char* remote;
        bool limitSize;
        const char* reason;
    };
    const TCase cases[] = {
        {"games/missing.zpk", false, "Transfer of games/missing.zpk failed"},
        {"games/qj.zpk", true, "Transfer of games/qj.zpk failed"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.remote);
        client = NewClient();
        ASSERT_EQ(LogIn(*client), 1) << CurrentErrorText();
        if (c.limitSize)
            client->SetDownloadSize(1000);
        ASSERT_EQ(client->RetrieveFile("out.zpk", c.remote), 1);
        EXPECT_EQ(Run(*client, [&] { return client->IsUserCommands() == 0; }), 0);
        EXPECT_NE(CurrentErrorText().find(c.reason), std::string::npos) << CurrentErrorText();
        // Unlike the cut transfer above, which keeps its beginning for a resume, these failures
        // must leave nothing behind.
        EXPECT_FALSE(fs::exists("out.zpk"));
        // Does nothing if the file is absent, but keeps a failed case from spoiling the next one.
        fs::remove("out.zpk");
    }
}

TEST_F(CDownloadClientTest, SiteAndFileNamesThatCouldChangeTheRequestAreRefused)
{
    // No site runs here: names are judged by their form alone, before anything is sent.
    client.reset(CDownloadClient::New("site"));
    ASSERT_EQ(client->Startup(), 1);
    // Ports run from 1 to 65535, so 0 and 65536 lie just outside. The rest cover paths, user
    // parts, empty or trailing port text, unfinished or wrong brackets, and line ends.
    const char* badSites[] = {"", "host/path", "user@host", "host:0", "host:65536", "host:", "a b", "host:21x",
                              "[::1", "[zz]", "host\r\n"};
    for (const char* bad : badSites) {
        EXPECT_EQ(client->Connect(bad), 0) << bad;
        EXPECT_NE(CurrentErrorText().find("is no site name"), std::string::npos) << bad;
    }
    EXPECT_EQ(client->Connect(nullptr), 0);
    // A proper address is still accepted after all the refusals, and Connect gives 1 without
    // waiting for an answer.
    EXPECT_EQ(client->Connect("[::1]:2121"), 1);
    // FTP commands end at a line break, so this name would otherwise send a DELE command of its
    // own after USER.
    EXPECT_EQ(client->SetLoginName("anna\r\nDELE x"), 0);
    EXPECT_EQ(client->SetLoginPassword("pw\nQUIT"), 0);
    // The literal with the control character is split in two because a hex escape takes all hex
    // digits that follow: written together, "\x01b" would be the single character 0x1B.
    const char* badRemotes[] = {"", "../secret", "games/../../x", "./", "a\x01" "b", "a\rb"};
    for (const char* bad : badRemotes)
        EXPECT_EQ(client->RetrieveFile("x", bad), 0) << bad;
    // Blank, '#', '?' and '%' have a meaning in a URL but are ordinary characters in a file name,
    // so they must be accepted.
    EXPECT_EQ(client->RetrieveFile("x", "a b/c#d?e%.zpk"), 1);
}

TEST_F(CDownloadClientTest, DebugStopsFailTheirStep)
{
    StartSite(Options());
    // Each case arms one debug stop and says how far the session still gets. The steps build on
    // each other: once one is false, those after it are false too and `hasSize` is not looked at.
    struct TCase {
        const char* name;
        std::function<void(CDownloadClient&)> arm;
        bool connects; // Connect gives 1
        bool logsIn;
        bool fetches;
        long hasSize;
    };
    // The last two cases still fetch the file. Stopping the file size costs only the size in the
    // note, and the stop for normal mode has no effect on a client that never switched to that
    // mode.
    const TCase cases[] = {
        {"connect", [](CDownloadClient& c) { c.DebugStopConnect(1); }, false, false, false, 1},
        {"site", [](CDownloadClient& c) { c.DebugAlwaysStopSite(); }, false, false, false, 1},
        {"login", [](CDownloadClient& c) { c.DebugStopLogin(1); }, true, false, false, 1},
        {"password", [](CDownloadClient& c) { c.DebugStopPassword(1); }, true, false, false, 1},
        {"port", [](CDownloadClient& c) { c.DebugStopPort(1); }, true, true, false, 1},
        {"file connect", [](CDownloadClient& c) { c.DebugStopFileConnect(1); }, true, true, false, 1},
        {"passive", [](CDownloadClient& c) { c.DebugAlwaysStopPassive(); }, true, true, false, 1},
        {"receive", [](CDownloadClient& c) { c.DebugStopRecv(1); }, true, true, false, 1},
        {"file size", [](CDownloadClient& c) { c.DebugStopFileSize(1); }, true, true, true, 0},
        {"normal mode only", [](CDownloadClient& c) { c.DebugAlwaysStopNormal(); }, true, true, true, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        client = NewClient();
        // Armed before Connect, because the first two cases must already fail there.
        c.arm(*client);
        EXPECT_EQ(client->Connect(site.Address().c_str()), c.connects ? 1 : 0);
        if (!c.connects)
            continue;
        client->SetLoginName(kUser);
        client->SetLoginPassword(kPassword);
        EXPECT_EQ(Run(*client, [&] { return client->IsWaitingForUserCommands() == 1; }), c.logsIn ? 1 : 0);
        if (!c.logsIn)
            continue;
        ASSERT_EQ(client->RetrieveFile("casino.zpk", "casino.zpk"), 1);
        EXPECT_EQ(Run(*client, [&] { return client->IsUserCommands() == 0; }), c.fetches ? 1 : 0);
        if (!c.fetches)
            continue;
        EXPECT_EQ(ReadAll("casino.zpk"), files[0].second);
        // Starts at -1, which is no expected value, so a call that leaves it unwritten is noticed.
        long hasSize = -1;
        ASSERT_EQ(client->GetDownloadedNote(nullptr, &hasSize, nullptr, nullptr, nullptr), 1);
        EXPECT_EQ(hasSize, c.hasSize);
        // Removed so that a later case cannot pass by reading this one's file.
        fs::remove("casino.zpk");
    }
}

TEST_F(CDownloadClientTest, CallsOutOfOrderAreRefused)
{
    // Walks through the states without a site: before Startup nothing works, a second Startup is
    // refused, and retrieving needs a connection first. Disconnect gives 1 even though none was
    // made.
    client.reset(CDownloadClient::New("site"));
    EXPECT_EQ(client->Update(), 0);
    EXPECT_EQ(client->Connect("127.0.0.1"), 0);
    ASSERT_EQ(client->Startup(), 1);
    EXPECT_EQ(client->Startup(), 0);
    EXPECT_EQ(client->RetrieveFile("a", "a"), 0);
    EXPECT_EQ(client->Update(), 0);
    EXPECT_EQ(client->Disconnect(), 1);
    EXPECT_EQ(client->Update(), 0);
    // The refused retrieval must not have stayed in the queue, and without a download the remote
    // name is null, not an empty text.
    EXPECT_EQ(client->IsUserCommands(), 0);
    EXPECT_EQ(client->GetDownloadRemoteFileName(), nullptr);
}

} // namespace
