// The tracker: nothing leaves without the player's consent; with it, one
// HTTP/1.1 request with its Host header and a percent-encoded query reaches
// a loopback web server; the address is https unless the script names
// plain http; the e-mail address comes from the local account and the
// campaign from cam.cas.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "InstallTracker.h"
#include "KPersonalInfo_Base.h"
#include "corekit/testing/TestGlobals.h"
#include "db/c2dbRecords.h"

namespace {

// A web server on a loopback port that takes at most one request within
// the wait, keeps its bytes and answers 200 with a short page.
class CLoopbackWeb {
public:
    // Binds, listens and starts the thread. If a step fails, the port stays 0 and no thread runs,
    // which the tests catch by asserting a port other than 0.
    explicit CLoopbackWeb(int waitMs = 3000)
        : m_waitMs(waitMs)
    {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port asked for is 0 and the system picks a free one; getsockname then
        // reads back which.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(m_socket, 1) != 0
            || getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this]() { Serve(); });
    }
    ~CLoopbackWeb()
    {
        // The thread still uses the socket, so it is joined before the close; destroying a
        // joinable std::thread would also end the program.
        if (m_thread.joinable())
            m_thread.join();
        close(m_socket);
    }
    int Port() const { return m_port; }
    // The request's bytes once the server is done ("" when none came).
    std::string Request()
    {
        // Waits until Serve has returned, so m_request is no longer being written when it is read.
        // With no client this takes the full wait.
        if (m_thread.joinable())
            m_thread.join();
        return m_request;
    }

private:
    void Serve()
    {
        pollfd wait { m_socket, POLLIN, 0 };
        // A timeout leaves m_request empty, which is how a test proves that nothing was sent.
        if (poll(&wait, 1, m_waitMs) <= 0)
            return;
        const int link = accept(m_socket, nullptr, nullptr);
        if (link < 0)
            return;
        char buffer[4096];
        pollfd data { link, POLLIN, 0 };
        // A request may arrive in pieces, so reading goes on until the blank line that ends the
        // headers. A GET has no body to wait for, and a client silent for three seconds ends the
        // loop too.
        while (m_request.find("\r\n\r\n") == std::string::npos && poll(&data, 1, 3000) > 0) {
            const ssize_t got = read(link, buffer, sizeof(buffer));
            if (got <= 0)
                break;
            m_request.append(buffer, static_cast<size_t>(got));
        }
        // The length 9 is that of the text "counted 3" and must change with it.
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 9\r\nConnection: close\r\n\r\ncounted 3";
        (void)!write(link, answer.data(), answer.size());
        close(link);
    }

    int m_waitMs;
    int m_socket = -1;
    int m_port = 0;
    std::thread m_thread;
    std::string m_request;
};

class InstallTrackerTest : public CGlobalsTest { };

TEST_F(InstallTrackerTest, QueryValuesArePercentEncoded)
{
    struct TCase {
        const char* text;
        const char* encoded;
    };
    // Encoding works byte by byte, so a two-byte UTF-8 letter becomes two escapes; a space becomes
    // %20, not a plus sign.
    const TCase cases[] = {
        { "ann@example.org", "ann%40example.org" },
        { "a&b=c d", "a%26b%3Dc%20d" },
        { "Az09-._~", "Az09-._~" },
        { "\xC3\xA9", "%C3%A9" },
        { "", "" },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(InstallTracker::Encode(c.text), c.encoded) << c.text;
}

TEST_F(InstallTrackerTest, TheAddressIsHttpsUnlessTheScriptNamesPlainHttp)
{
    // Only the first line, without its carriage return, may turn up as campid.
    std::ofstream(kCampaignFile) << "spring24\r\nsecond line\r\n";
    InstallTracker tracker;
    tracker.SetEMail("ann&bob=1@example.org");
    struct TCase {
        const char* server;
        const char* site;
        const char* url;
    };
    // The rows cover a server without a scheme, which gets https, a page without its leading
    // slash, which gets one, and plain http with a port, which is kept as given.
    const TCase cases[] = {
        { "track.example", "/install/step",
            "https://track.example/install/step?email=ann%26bob%3D1%40example.org&id=3&campid=spring24" },
        { "https://track.example", "step", "https://track.example/step?email=ann%26bob%3D1%40example.org&id=3&campid=spring24" },
        { "http://127.0.0.1:8080", "/t", "http://127.0.0.1:8080/t?email=ann%26bob%3D1%40example.org&id=3&campid=spring24" },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(tracker.BuildUrl("3", c.server, c.site), c.url) << c.server;
}

TEST_F(InstallTrackerTest, NothingIsSentWithoutThePlayersConsent)
{
    // The order matters: the first pass must run before SetConsent has stored anything, so that it
    // sees NotAsked; the second then tests an explicit refusal.
    for (const bool asked : { false, true }) {
        if (asked) {
            ASSERT_EQ(InstallTracker::SetConsent(false), 1);
        }
        EXPECT_EQ(InstallTracker::GetConsent(), asked ? ETrackerConsent::No : ETrackerConsent::NotAsked);
        // A shorter wait than the default, because here it always runs out in full.
        CLoopbackWeb web(500);
        ASSERT_NE(web.Port(), 0);
        InstallTracker tracker;
        const std::string server = "http://127.0.0.1:" + std::to_string(web.Port());
        EXPECT_EQ(tracker.Send("1", 1, "", server.c_str(), "/t"), 0);
        EXPECT_EQ(web.Request(), "") << (asked ? "refused" : "never asked");
        // The debug flag is 1 in the call, yet without a request no answer file may appear.
        EXPECT_FALSE(std::ifstream(kTrackerDebugFile).good());
    }
}

TEST_F(InstallTrackerTest, WithConsentOneHttp11RequestWithItsHostAndAnEncodedQueryGoes)
{
    // The blank inside the name is kept and has to show up encoded, as spring%2024.
    std::ofstream(kCampaignFile) << "spring 24\n";
    ASSERT_EQ(InstallTracker::SetConsent(true), 1);
    EXPECT_EQ(InstallTracker::GetConsent(), ETrackerConsent::Yes);
    CLoopbackWeb web;
    ASSERT_NE(web.Port(), 0);
    InstallTracker tracker;
    tracker.SetEMail("ann&bob=1@example.org");
    // The port belongs to the Host header as well, since it is not the default one for http.
    const std::string host = "127.0.0.1:" + std::to_string(web.Port());
    EXPECT_EQ(tracker.Send("3", 1, "unused", ("http://" + host).c_str(), "/install/step"), 1);
    const std::string request = web.Request();
    std::istringstream lines(request);
    std::string first;
    // getline removes only the line feed, so the expected request line ends in a carriage return.
    std::getline(lines, first);
    EXPECT_EQ(first, "GET /install/step?email=ann%26bob%3D1%40example.org&id=3&campid=spring%2024 HTTP/1.1\r");
    EXPECT_NE(request.find("\r\nHost: " + host + "\r\n"), std::string::npos) << request;
    // The debug flag keeps the answer, in a buffer of 10000 bytes.
    std::ifstream kept(kTrackerDebugFile, std::ios::binary);
    std::string page((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    // The size is that of the whole buffer, not of the answer; the nine bytes compared next show
    // that the page starts at its body, without the headers.
    EXPECT_EQ(page.size(), 10000u);
    EXPECT_EQ(page.substr(0, 9), "counted 3");
}

TEST_F(InstallTrackerTest, TheAddressComesFromTheLocalAccountAndTheCampaignFromItsFile)
{
    {
        // Asked before either file is written, to get the fallback texts; a new tracker is made
        // below once they exist.
        InstallTracker tracker;
        EXPECT_STREQ(tracker.GetEMail(), "Unknown") << "no c2user.db";
        EXPECT_STREQ(tracker.GetCampaignId(), "Unknown") << "no cam.cas";
    }
    KPersonalInfo_Base page;
    std::strcpy(page.Record().email, "anna@example.org");
    page.Save();
    // A hundred blanks: the file exists and is not empty, but a leading blank makes it count as no
    // campaign.
    std::ofstream(kCampaignFile) << std::string(100, ' ');
    InstallTracker tracker;
    EXPECT_STREQ(tracker.GetEMail(), "anna@example.org");
    EXPECT_STREQ(tracker.GetCampaignId(), "Unknown") << "a campaign that begins with a blank";
}

} // namespace
