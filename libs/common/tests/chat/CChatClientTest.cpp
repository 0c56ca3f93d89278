/*
 * Runs a CChatClient against a CChatPeer on the loopback address, then, in a second fixture
 * without a server, through typed commands and a command string built by hand. The tests drive
 * both ends themselves: passes of the peer alternate with Ticker or Connect calls on the client
 * until the awaited condition holds. LogIn brings a client into the lobby and registers it for
 * those passes, so a test can go on to look at the user list, the waiting lines and the strings
 * the peer received. Taking a line removes it from the client, which lets later exact comparisons
 * start from an empty queue.
 */
#include <gtest/gtest.h>

#include <poll.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CChatPeer.h"
#include "common/chat/CChatClient.h"
#include "common/chat/CCmdString.h"
#include "common/testing/TableTestSupport.h"
#include "corekit/testing/TestFiles.h"
#include "corekitcomm/testing/TestPki.h"

namespace {

// These two bytes enclose the sender's name in a received line: ann's "hello all" arrives as 0x03,
// "ann", 0x04, "hello all". Joining them at run time also avoids a trap of literals: in "\x03ann"
// the hex escape would take in the "a" and give 0x3a. In a user list entry 0x03 stands between
// name and country instead.
const std::string kNameOf = "\x03";
const std::string kNameEnd = "\x04";

class CChatClientTest : public CTableTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the peer listens. A failed ASSERT in SetUp makes gtest
        // skip the test body, so no test runs against a peer that is not listening.
        CTableTest::SetUp();
        ASSERT_TRUE(peer.Listen()) << CurrentError();
    }

    // Passes of the server and the clients until done() holds.
    bool Pump(const std::function<bool()>& done, int passes = 4000)
    {
        // The condition is asked before each pass, so one that already holds costs nothing. With a
        // sleep of about 1 ms per pass, the default of 4000 gives up after some four seconds or
        // more.
        for (int pass = 0; pass < passes; ++pass) {
            if (done())
                return true;
            // Only clients in the list get a Ticker here. One that is still connecting moves
            // forward because the caller's done() calls Connect on it.
            peer.Pass();
            for (CChatClient* client : clients)
                client->Ticker();
            // With no descriptors, poll is a plain sleep of 1 ms that leaves the sockets time to
            // deliver.
            poll(nullptr, 0, 1);
        }
        // The last pass may have fulfilled the condition after the loop's last look at it.
        return done();
    }

    // A started client, logged in as nick and joined to the lobby.
    std::unique_ptr<CChatClient> LogIn(const char* nick, const char* country = "DE")
    {
        // The two arguments are the texts shown when a name is ignored and when it is taken back;
        // null selects the built-in ones.
        auto client = std::make_unique<CChatClient>(nullptr, nullptr);
        EXPECT_EQ(client->Startup("127.0.0.1", peer.Port(), 0, 1, nullptr, 0), 1) << CurrentError();
        long result = kChatConnectPending;
        // Connect has to be called again and again until it stops answering kChatConnectPending,
        // so the condition itself does the work and keeps the last answer in result.
        Pump([&] {
            result = client->Connect(41, nick, country, "PrimaryCasino", 1, 0, nullptr);
            return result != kChatConnectPending;
        });
        EXPECT_EQ(result, kChatConnected) << CurrentError();
        // The list borrows the pointer while the caller owns the client. The returned unique_ptr
        // must therefore outlive the last Pump of the test, or Pump would tick a destroyed client.
        clients.push_back(client.get());
        // The count is relative because earlier clients may be in the lobby: for a second client
        // before is 1 and the wait ends at 2. Waiting here also fixes the order in which users
        // appear in the lists.
        const size_t before = peer.Channel("Lobby").size();
        EXPECT_TRUE(Pump([&] { return peer.Channel("Lobby").size() == before + 1; }));
        return client;
    }

    // Takes every waiting line of the client.
    static std::vector<std::string> Take(CChatClient& client)
    {
        std::vector<std::string> lines;
        // GetNewLine hands over an array that the caller must release with delete[], and null once
        // no line is left. The line comes without the kind byte that GetLines still shows.
        while (char* line = client.GetNewLine()) {
            lines.emplace_back(line);
            delete[] line;
        }
        return lines;
    }

    // Passes until the client holds a line with this text; then takes all.
    bool WaitForLine(CChatClient& client, const std::string& text, std::vector<std::string>* taken = nullptr)
    {
        auto has = [&] {
            // Waiting lines start with their kind byte, hence substr(1). The rest must match as a
            // whole, not just contain the text.
            for (const std::string& line : client.GetLines())
                if (line.substr(1) == text)
                    return true;
            return false;
        };
        const bool found = Pump(has);
        // The lines are taken even if the wait failed, so taken shows what did arrive, and a later
        // wait cannot be satisfied by an old line.
        std::vector<std::string> lines = Take(client);
        if (taken)
            *taken = lines;
        return found;
    }

    // Argument 0 asks for the list whether or not it changed and leaves the change mark alone;
    // with 1 an unchanged list comes back as null, which must not be dereferenced. The result is a
    // copy, so it stays as it was while later passes change the client's list.
    std::vector<std::string> Users(CChatClient& client)
    {
        return *client.GetUserList(0);
    }

    // gtest builds a new fixture object for each test, so what the peer has received starts empty
    // and tests may index Received() from 0.
    CChatPeer peer;
    // Borrowed pointers, filled by LogIn and ticked by Pump; entries are not removed when a client
    // is destroyed.
    std::vector<CChatClient*> clients;
};

TEST_F(CChatClientTest, LogsInJoinsTheLobbyAndExchangesLines)
{
    auto ann = LogIn("ann");
    ASSERT_EQ(peer.Received().size(), 2u);
    // Each field of the login stands between two 0x01 bytes. The literal is split before "ann" and
    // "DE" because a, D and E are hex digits and would join the escape; the P of "PrimaryCasino"
    // is none and needs no split.
    EXPECT_EQ(peer.Received()[0], "/connect \x01" "ann\x01 \x01" "DE\x01 \x01PrimaryCasino\x01");
    EXPECT_EQ(peer.Received()[1], "/join Lobby");
    std::vector<std::string> lines;
    ASSERT_TRUE(WaitForLine(*ann, "Welcome ann", &lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"Chat client v1.0 initialized...", "", "Welcome ann"}));
    ASSERT_TRUE(Pump([&] { return Users(*ann).size() == 1; }));
    EXPECT_EQ(Users(*ann), std::vector<std::string>{"ann\x03" "DE"});

    auto bob = LogIn("bob", "US");
    // Both lists are awaited, since the two clients get their updates through separate connections
    // and one may be a pass behind.
    ASSERT_TRUE(Pump([&] { return Users(*ann).size() == 2 && Users(*bob).size() == 2; }));
    EXPECT_EQ(Users(*ann), (std::vector<std::string>{"ann\x03" "DE", "bob\x03" "US"}));
    EXPECT_EQ(Users(*bob), Users(*ann));

    ASSERT_EQ(ann->SendText("hello all", 0), 1);
    ASSERT_TRUE(WaitForLine(*bob, kNameOf + "ann" + kNameEnd + "hello all"));
    // The sender gets its own line back from the server like everybody else in the channel.
    ASSERT_TRUE(WaitForLine(*ann, kNameOf + "ann" + kNameEnd + "hello all"));
    // The line keeps the server's kind byte while it waits.
    ASSERT_EQ(bob->SendText("hi ann", 0), 1);
    // This looks at the queue without taking, as GetNewLine would strip the kind byte under test.
    // The wait for ann's own line above emptied her queue, so front() is bob's line.
    ASSERT_TRUE(Pump([&] { return !ann->GetLines().empty(); }));
    // The zero byte is built by count; a "\0" literal would turn into an empty string.
    EXPECT_EQ(ann->GetLines().front(), std::string(1, '\0') + kNameOf + "bob" + kNameEnd + "hi ann");
}

TEST_F(CChatClientTest, ConnectWaitsForTheConnectionBeforeItAnswers)
{
    // This client is not in the fixture's list, so its Connect calls alone move it forward.
    CChatClient client(nullptr, nullptr);
    ASSERT_EQ(client.Startup("127.0.0.1", peer.Port(), 0, 0, nullptr, 0), 1);
    // The server has not answered yet: still being made, not failed.
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_EQ(client.Connect(41, "ann", "DE", "", 1, 0, "Lobby"), kChatConnectPending);
    // From here on Pump gives the peer its passes, which the three calls above went without, and
    // the same Connect call can come to an answer.
    long result = kChatConnectPending;
    ASSERT_TRUE(Pump([&] {
        result = client.Connect(41, "ann", "DE", "", 1, 0, "Lobby");
        return result != kChatConnectPending;
    }));
    EXPECT_EQ(result, kChatConnected);
    // A text that would break the login's framing is refused.
    EXPECT_EQ(client.Connect(41, "a\x01nn", "DE", "", 0, 1, nullptr), kChatConnectFailed);
    EXPECT_EQ(client.Connect(41, nullptr, "DE", "", 0, 1, nullptr), kChatConnectFailed);
    EXPECT_EQ(CurrentError(), "CChatClient::Connect: no user name");
}

TEST_F(CChatClientTest, TheLinksLogIsOffUnlessSwitchedOn)
{
    // The run without a log has to come first: a chatlink.log left by the other run would make its
    // check fail.
    for (const bool on : {false, true}) {
        {
            // The inner block destroys the client before the files are looked for.
            CChatClient client(nullptr, nullptr);
            if (on) {
                // Name and switch are set before Startup, so the log is on from the start of the
                // link.
                ASSERT_EQ(client.SetLogFileName("chatlink.log"), 1);
                client.SetLog(1);
            }
            ASSERT_EQ(client.Startup("127.0.0.1", peer.Port(), 0, 1, nullptr, 0), 1);
            long result = kChatConnectPending;
            Pump([&] {
                result = client.Connect(41, "ann", "DE", "", 1, 0, nullptr);
                return result != kChatConnectPending;
            });
            ASSERT_EQ(result, kChatConnected);
        }
        EXPECT_EQ(std::filesystem::exists("chatlink.log"), on);
        EXPECT_FALSE(std::filesystem::exists("CHAT.LOG"));
    }
    CChatClient client(nullptr, nullptr);
    EXPECT_EQ(client.SetLogFileName(""), 0);
}

TEST_F(CChatClientTest, AFailedConnectionIsReportedOnceTheAttemptFailed)
{
    struct TCase {
        const char* name;
        long port;
        long proxyFlag;
        long proxyPort;
    };
    const long nobody = FreeLoopbackPort();
    // In the second case the chat server does listen and just the proxy port is dead. A client
    // that went round the proxy would connect and fail the test.
    const TCase cases[] = {
        {"nobody listens", nobody, 0, 0},
        {"the proxy does not answer", peer.Port(), 1, nobody},
    };
    for (const TCase& c : cases) {
        CChatClient client(nullptr, nullptr);
        ASSERT_EQ(client.Startup("127.0.0.1", c.port, c.proxyFlag, 1, "127.0.0.1", c.proxyPort), 1) << c.name;
        long result = kChatConnectPending;
        Pump([&] {
            result = client.Connect(41, "ann", "DE", "", 1, 0, nullptr);
            return result != kChatConnectPending;
        });
        EXPECT_EQ(result, kChatConnectFailed) << c.name;
        // The check asks for one word of the error, so the text around it may differ between the
        // direct and the proxy case.
        EXPECT_NE(CurrentError().find("refused"), std::string::npos) << c.name << ": " << CurrentError();
        EXPECT_EQ(client.IsConnected(), 0);
    }
    CChatClient client(nullptr, nullptr);
    // 70000 is above 65535, the highest TCP port, so Startup itself fails. The client then counts
    // as not started, and Connect answers with a failure at once instead of pending.
    EXPECT_EQ(client.Startup("127.0.0.1", peer.Port(), 1, 1, "127.0.0.1", 70000), 0);
    EXPECT_NE(CurrentError().find("CChatClient::Startup: Unable to set the proxy."), std::string::npos);
    EXPECT_EQ(client.Connect(41, "ann", "DE", "", 1, 0, nullptr), kChatConnectFailed);
    EXPECT_EQ(CurrentError(), "CChatClient::Connect: the client is not started");
}

TEST_F(CChatClientTest, AServerWithAnUntrustedCertificateIsRefused)
{
    // The certificate comes from a CA made just for this test, and the client is not given that
    // CA.
    const TTestPki stranger = MakeTestPki("stranger CA");
    WriteTestText("stranger.pem", stranger.serverCertPem);
    WriteTestText("stranger.key", stranger.serverKeyPem);
    CChatPeer impostor;
    ASSERT_TRUE(impostor.Listen(0, "stranger.pem", "stranger.key"));
    CChatClient client(nullptr, nullptr);
    ASSERT_EQ(client.Startup("127.0.0.1", impostor.Port(), 0, 1, nullptr, 0), 1);
    long result = kChatConnectPending;
    // Pump would serve the fixture's peer, so the loop is written out here to give the impostor
    // its passes.
    for (int pass = 0; pass < 4000 && result == kChatConnectPending; ++pass) {
        impostor.Pass();
        result = client.Connect(41, "ann", "DE", "", 1, 0, nullptr);
        poll(nullptr, 0, 1);
    }
    EXPECT_EQ(result, kChatConnectFailed);
    // The client must give up before it sends the login; otherwise the user name would show up
    // among the received strings.
    EXPECT_TRUE(impostor.Received().empty());
}

TEST_F(CChatClientTest, TheUserListFollowsTheServersRecords)
{
    auto ann = LogIn("ann");
    ASSERT_TRUE(Pump([&] { return Users(*ann).size() == 1; }));
    // Asking with 1 returns the list if it changed and clears the mark, so the second call gives
    // null. The steps below need this cleared mark as their starting point.
    ASSERT_NE(ann->GetUserList(1), nullptr);
    EXPECT_EQ(ann->GetUserList(1), nullptr);

    // The steps build on each other: users is the whole list after the step, and changes tells
    // whether the step may set the change mark.
    struct TStep {
        const char* name;
        std::string bytes;
        bool changes;
        std::vector<std::string> users;
    };
    using namespace std::string_literals;
    // Tag 0x82 replaces the list, 0x83 appends, 0x84 adds one user and 0x85 removes one. In a list
    // each entry ends with 0x02 and a zero closes the text, so the first step gives "Al" and "Bo"
    // with country "US". The doubled 0x02 after "Cy" is an empty entry and is dropped. Adding "Al"
    // with "FR" changes nothing, because names are compared without the country. The s suffix
    // keeps the zero bytes inside the literals.
    const TStep steps[] = {
        {"replace", "\x82" "Al\x02" "Bo\x03" "US\x02\0"s, true, {"Al", "Bo\x03" "US"}},
        {"append", "\x83" "Cy\x02\x02" "Di\x02\0"s, true, {"Al", "Bo\x03" "US", "Cy", "Di"}},
        {"add a name that is there", "\x84" "Al\x03" "FR\0"s, false, {"Al", "Bo\x03" "US", "Cy", "Di"}},
        // "Al" is there; "Alice" is another user all the same.
        {"add a longer name", "\x84" "Alice\0"s, true, {"Al", "Bo\x03" "US", "Cy", "Di", "Alice"}},
        {"remove by name", "\x85" "Bo\0"s, true, {"Al", "Cy", "Di", "Alice"}},
        {"remove a name that is not there", "\x85" "A\0"s, false, {"Al", "Cy", "Di", "Alice"}},
        {"two records in one string", "\x85" "Cy\0\x85" "Di\0\0"s, true, {"Al", "Alice"}},
        {"empty list", "\x82\0"s, true, {}},
    };
    for (const TStep& step : steps) {
        ASSERT_TRUE(peer.SendRaw(std::vector<uint8_t>(step.bytes.begin(), step.bytes.end()))) << step.name;
        // Strings arrive in order: once the marker is here, the step's string was handled.
        peer.SendLine("Lobby", 1, step.name);
        ASSERT_TRUE(WaitForLine(*ann, step.name)) << step.name;
        // The marker line does not touch the user list, so a set mark belongs to the step. Asking
        // with 1 also clears it for the next one.
        EXPECT_EQ(ann->GetUserList(1) != nullptr, step.changes) << step.name;
        EXPECT_EQ(Users(*ann), step.users) << step.name;
    }
}

TEST_F(CChatClientTest, DamagedOrOversizedStringsFromTheServerChangeNothing)
{
    auto ann = LogIn("ann");
    ASSERT_TRUE(WaitForLine(*ann, "Welcome ann"));
    using namespace std::string_literals;
    // The first string shows that a string counts as a whole: "Zed" is a valid record, yet it is
    // not added because the record after it is damaged. The last one, with 1500 bytes, exceeds the
    // 1024 a CCmdString holds.
    const std::string bad[] = {
        "\x84" "Zed\0\x80\x01" "cut"s, // a valid record before a text without terminator
        "\x83" "Zed\x02" "Yan\0"s, // a list whose last entry lacks its end byte
        "\x84" "Zed\0\x80"s, // a line cut off after its tag
        std::string(1500, '\x81'), // longer than any string
    };
    for (const std::string& bytes : bad) {
        ASSERT_TRUE(peer.SendRaw(std::vector<uint8_t>(bytes.begin(), bytes.end())));
        peer.SendLine("Lobby", 1, "marker");
        // The marker proves that the link still works and the next string is read from its proper
        // start. Taking it keeps the next round from finding the old one.
        ASSERT_TRUE(WaitForLine(*ann, "marker"));
        EXPECT_EQ(Users(*ann), std::vector<std::string>{"ann\x03" "DE"});
        EXPECT_EQ(ann->IsConnected(), 1);
    }
}

// The list compares whole names; a received line is dropped when its
// sender's name begins with a name of the list.
TEST_F(CChatClientTest, IgnoredNamesDropTheLinesOfEverySenderTheyBegin)
{
    auto ann = LogIn("ann");
    auto al = LogIn("Al");
    auto alice = LogIn("Alice");
    auto bob = LogIn("bob");
    ASSERT_TRUE(WaitForLine(*ann, "Welcome ann"));
    ASSERT_EQ(ann->Ignore("Al"), 1);
    // A repeated Ignore returns 0 and adds no message, which is why a single line is expected
    // below. The typed command answers a duplicate with a line of its own.
    EXPECT_EQ(ann->Ignore("Al"), 0);
    EXPECT_EQ(ann->IsIgnored("Al"), 1);
    EXPECT_EQ(ann->IsIgnored("Alice"), 0);
    EXPECT_EQ(ann->IsIgnored("al"), 0);
    EXPECT_EQ(Take(*ann), std::vector<std::string>{"\"Al\" added to the ignore list"});

    ASSERT_EQ(al->SendText("from al", 0), 1);
    ASSERT_EQ(alice->SendText("from alice", 0), 1);
    ASSERT_EQ(bob->SendText("from bob", 0), 1);
    std::vector<std::string> lines;
    // Pump ticks bob's client as well, and nothing takes his lines meanwhile, so the next wait
    // finds Alice's line even if it arrived during this one.
    ASSERT_TRUE(WaitForLine(*ann, kNameOf + "bob" + kNameEnd + "from bob", &lines));
    ASSERT_TRUE(WaitForLine(*bob, kNameOf + "Alice" + kNameEnd + "from alice")); // the lines did go out
    EXPECT_EQ(lines, std::vector<std::string>{kNameOf + "bob" + kNameEnd + "from bob"});

    ASSERT_EQ(ann->UnIgnore("Al"), 1);
    EXPECT_EQ(ann->UnIgnore("Al"), 0);
    EXPECT_EQ(Take(*ann), std::vector<std::string>{"Removed \"Al\" from the ignore list"});
    ASSERT_EQ(al->SendText("again", 0), 1);
    ASSERT_TRUE(WaitForLine(*ann, kNameOf + "Al" + kNameEnd + "again"));
    // Local commands never reach the server.
    for (const std::string& text : peer.Received())
        EXPECT_EQ(text.find("ignore"), std::string::npos) << text;
}

TEST_F(CChatClientTest, TextsAreSentWithTheSlashAsTheCallerAllows)
{
    auto ann = LogIn("ann");
    // With 0 as second argument a leading slash goes out as a space, so "/who" reaches the server
    // as " who"; with 1 it stays.
    ASSERT_EQ(ann->SendText("/who", 0), 1);
    ASSERT_EQ(ann->SendText("/ignorant remark", 0), 1); // no "/ignore"
    ASSERT_EQ(ann->SendText("/who", 1), 1);
    // An empty text is accepted but not sent, so the peer counts five strings: login, join and the
    // three texts above.
    ASSERT_EQ(ann->SendText("", 1), 1);
    ASSERT_TRUE(Pump([&] { return peer.Received().size() == 5; }));
    EXPECT_EQ(peer.Received()[2], " who");
    EXPECT_EQ(peer.Received()[3], " ignorant remark");
    EXPECT_EQ(peer.Received()[4], "/who");
    ASSERT_TRUE(WaitForLine(*ann, "Unknown command"));
}

TEST_F(CChatClientTest, ChangingTheChannelMovesTheUser)
{
    auto ann = LogIn("ann");
    auto bob = LogIn("bob");
    ASSERT_TRUE(Pump([&] { return Users(*ann).size() == 2; }));
    const std::string tooLong(51, 'c');
    // A refused name returns 0 and leaves the user where he is: the list keeps its two entries.
    EXPECT_EQ(ann->ChangeChannel(tooLong.c_str()), 0);
    EXPECT_EQ(ann->ChangeChannel(""), 0);
    EXPECT_EQ(ann->ChangeChannel(nullptr), 0);
    EXPECT_EQ(Users(*ann).size(), 2u);

    ASSERT_EQ(ann->ChangeChannel("4711"), 1);
    // A successful change empties the list at once, before any pass. Ann's list thus goes from 2
    // to 0 and then to 1 when the new channel's list arrives.
    EXPECT_TRUE(Users(*ann).empty());
    ASSERT_TRUE(Pump([&] { return Users(*ann).size() == 1 && Users(*bob).size() == 1; }));
    EXPECT_EQ(Users(*ann), std::vector<std::string>{"ann\x03" "DE"});
    EXPECT_EQ(Users(*bob), std::vector<std::string>{"bob\x03" "DE"});
    EXPECT_EQ(peer.Channel("4711"), std::vector<std::string>{"ann"});
    EXPECT_EQ(peer.Received().back(), "/join 4711");
    for (const std::string& text : peer.Received())
        EXPECT_NE(text, "/join " + tooLong);

    // Lines of the lobby no longer reach the table's channel.
    Take(*ann);
    ASSERT_EQ(bob->SendText("lobby only", 0), 1);
    // Bob seeing his own line proves that the server has passed it on before ann sends hers, so a
    // stray copy would have its chance to turn up in her lines.
    ASSERT_TRUE(WaitForLine(*bob, kNameOf + "bob" + kNameEnd + "lobby only"));
    ASSERT_EQ(ann->SendText("table", 0), 1);
    std::vector<std::string> lines;
    ASSERT_TRUE(WaitForLine(*ann, kNameOf + "ann" + kNameEnd + "table", &lines));
    EXPECT_EQ(lines, std::vector<std::string>{kNameOf + "ann" + kNameEnd + "table"});
}

TEST_F(CChatClientTest, LinesAndHistoryKeepTheirNewest)
{
    auto ann = LogIn("ann");
    ASSERT_TRUE(WaitForLine(*ann, "Welcome ann"));
    // This empties the history too, which the wait above has filled by taking lines; the null
    // expected from GetPrevHistory depends on it.
    ann->ClearAllData();
    for (int i = 0; i < 105; ++i)
        ASSERT_TRUE(peer.SendLine("Lobby", 0, "line " + std::to_string(i)));
    ASSERT_TRUE(Pump([&] { return !ann->GetLines().empty() && ann->GetLines().back() == std::string(1, '\0') + "line 104"; }));
    // Of 105 lines the first five are dropped: 5 to 104 remain, which makes 100.
    ASSERT_EQ(ann->GetLines().size(), CChatClient::kMaxLines);
    EXPECT_EQ(ann->GetLines().front().substr(1), "line 5");

    EXPECT_EQ(ann->GetPrevHistory(), nullptr);
    for (int i = 0; i < 25; ++i)
        delete[] ann->GetNewLine();
    // 25 lines taken (5 to 29): the history holds the last 20, 10 to 29.
    EXPECT_STREQ(ann->GetNextHistory(), "line 29");
    EXPECT_STREQ(ann->GetPrevHistory(), "line 28");
    const char* oldest = nullptr;
    // Thirty steps back are more than the 20 entries; the position stops at the oldest instead of
    // wrapping round or giving null.
    for (int i = 0; i < 30; ++i)
        oldest = ann->GetPrevHistory();
    EXPECT_STREQ(oldest, "line 10");
    EXPECT_STREQ(ann->GetNextHistory(), "line 11");
    // A new entry puts the position on the newest.
    delete[] ann->GetNewLine();
    EXPECT_STREQ(ann->GetNextHistory(), "line 30");
    EXPECT_STREQ(ann->GetPrevHistory(), "line 29");

    ann->ClearAllData();
    EXPECT_TRUE(ann->GetLines().empty());
    EXPECT_EQ(ann->GetNextHistory(), nullptr);
}

TEST_F(CChatClientTest, AServerGoneMidSessionIsReportedOnce)
{
    auto ann = LogIn("ann");
    ASSERT_TRUE(WaitForLine(*ann, "Welcome ann"));
    peer.Stop();
    long result = 1;
    // Ticker is called directly because Pump discards its result, and the 0 that reports the loss
    // comes once.
    for (int pass = 0; pass < 4000 && result == 1 && ann->IsConnected(); ++pass) {
        result = ann->Ticker();
        poll(nullptr, 0, 1);
    }
    // IsConnected may turn 0 before Ticker has reported the loss; one more call then fetches the
    // report.
    if (result == 1)
        result = ann->Ticker();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(CurrentError(), "CChatClient::Ticker: the link to the chat server is lost");
    EXPECT_EQ(ann->IsConnected(), 0);
    EXPECT_EQ(Take(*ann), std::vector<std::string>{"Lost the connection to the chat server"});
    // Later passes stay quiet; what is typed waits without harm.
    EXPECT_EQ(ann->Ticker(), 1);
    EXPECT_EQ(ann->SendText("anyone?", 0), 1);
    EXPECT_EQ(ann->Ticker(), 1);
    EXPECT_TRUE(ann->GetLines().empty());
}

// --- without a server ----------------------------------------------------------------

class CChatClientLocalTest : public CGlobalsTest { };

// Counterpart of the server fixture's Take for tests without that fixture; here too each line must
// be released with delete[].
std::vector<std::string> TakeAll(CChatClient& client)
{
    std::vector<std::string> lines;
    while (char* line = client.GetNewLine()) {
        lines.emplace_back(line);
        delete[] line;
    }
    return lines;
}


TEST_F(CChatClientLocalTest, LocalCommandsAnswerInTheLines)
{
    CChatClient client("Now ignoring %s.", "%s is back.");
    // Commands are recognised in any case, quotes keep the blank in "Bo b", and a missing closing
    // quote is tolerated. The second command therefore meets a duplicate. "/Ignore" and
    // "/unignore" without a name add no line.
    const char* typed[] = {"/IGNORE \"Bo b\"", "/ignore  \t\"Bo b", "/Ignore", "/ignore cy", "/unignore dan",
                           "/unignore", "/listignores", "/unignore cy"};
    for (const char* text : typed)
        EXPECT_EQ(client.SendText(text, 0), 1) << text;
    EXPECT_EQ(TakeAll(client),
        (std::vector<std::string>{"Now ignoring Bo b.", "\"Bo b\" is allready in the ignore list", "Now ignoring cy.",
            "Unable to find \"dan\"", "People on the ignore list", "", " Bo b", " cy", "", "Total : 2", "",
            "cy is back."}));
    EXPECT_EQ(client.GetIgnoreList(), std::vector<std::string>{"Bo b"});
    // A changed ignore list is a changed user list (its marks are redrawn).
    EXPECT_NE(client.GetUserList(1), nullptr);
}

TEST_F(CChatClientLocalTest, IgnoreNamesAreCutTo29Characters)
{
    CChatClient client(nullptr, nullptr);
    const std::string name(60, 'n');
    // An overlong name is cut and accepted, not refused.
    ASSERT_EQ(client.Ignore(name.c_str()), 1);
    EXPECT_EQ(client.GetIgnoreList(), std::vector<std::string>{std::string(29, 'n')});
}

TEST_F(CChatClientLocalTest, ScriptTextsAreFilledNeverFormatted)
{
    struct TCase {
        const char* added;
        const char* expected;
    };
    // A given text is used if it holds one %s, with %% standing for a percent sign. Another
    // directive or a second %s makes the client fall back to its built-in text, as null does.
    const TCase cases[] = {
        {"Ignoring %s!", "Ignoring x!"},
        {"%n%s", "\"x\" added to the ignore list"},
        {"%s %s", "\"x\" added to the ignore list"},
        {"100%% sure: %s", "100% sure: x"},
        {nullptr, "\"x\" added to the ignore list"},
    };
    for (const TCase& c : cases) {
        // Each case needs a new client, or "x" would already be on the list and no message would
        // come.
        CChatClient client(c.added, nullptr);
        client.Ignore("x");
        EXPECT_EQ(TakeAll(client), std::vector<std::string>{c.expected}) << (c.added ? c.added : "null");
    }
}

TEST_F(CChatClientLocalTest, SavelogWritesOnlyChatLogsInTheProgramsFolder)
{
    CChatClient client(nullptr, nullptr);
    client.SendText("/listignores", 0); // some lines to save
    const size_t lines = client.GetLines().size();
    ASSERT_EQ(client.SendText("/savelog chat.log ", 0), 1);
    EXPECT_EQ(client.GetLines().back(), "\x01Log file saved to \"chat.log\"");
    const std::string saved = ReadTestText("chat.log");
    // The file holds the header and then the five lines of /listignores, each without its kind
    // byte and followed by a newline; two of the newlines after the title are the empty lines
    // around the empty list.
    EXPECT_EQ(saved, std::string(CChatClient::kSavedLogHeader) + "\nPeople on the ignore list\n\n\nTotal : 0\n\n");
    EXPECT_EQ(client.GetLines().size(), lines + 1);
    // A chat log saved before is replaced.
    ASSERT_EQ(client.SendText("/SAVELOG chat.log", 0), 1);
    EXPECT_EQ(client.GetLines().back(), "\x01Log file saved to \"chat.log\"");

    WriteTestText("options.cfg", "precious");
    // The folder must exist before the loop, so that "/savelog sub" meets a real directory and
    // "sub/chat.log" does not fail merely for want of one.
    std::filesystem::create_directory("sub");
    const char* refused[] = {"/savelog options.cfg", "/savelog ../chat.log", "/savelog /tmp/chat.log",
                             "/savelog sub/chat.log", "/savelog sub\\chat.log", "/savelog c:chat.log", "/savelog sub",
                             "/savelog ."};
    for (const char* text : refused) {
        // The command counts as handled, so SendText returns 1 even if saving fails; the failure
        // shows in the last line.
        ASSERT_EQ(client.SendText(text, 0), 1);
        EXPECT_EQ(client.GetLines().back(), "\x01Unable to save log file") << text;
    }
    EXPECT_EQ(ReadTestText("options.cfg"), "precious");
    EXPECT_FALSE(std::filesystem::exists("sub/chat.log"));
    // Without a name nothing happens.
    const size_t before = client.GetLines().size();
    ASSERT_EQ(client.SendText("/savelog   ", 0), 1);
    EXPECT_EQ(client.GetLines().size(), before);
}

TEST_F(CChatClientLocalTest, ReceivedStringsAreHandledRecordByRecord)
{
    CChatClient client(nullptr, nullptr);
    client.Ignore("Al");
    TakeAll(client);
    CCmdString string;
    // AddTextCmd returns the length of the finished text plus its terminator, without tag and kind
    // byte: 1 + 2 + 1 + 6 + 1 = 11.
    ASSERT_EQ(string.AddTextCmd(0, "%sAl%shidden", kNameOf.c_str(), kNameEnd.c_str()), 11);
    ASSERT_EQ(string.AddTextCmd(2, "<Al> hidden too"), 16);
    ASSERT_EQ(string.AddTextCmd(0, "<Alice> hidden by its beginning"), 32);
    ASSERT_EQ(string.AddTextCmd(0, "Al: no name, shown"), 19);
    const uint8_t skip = 9;
    ASSERT_EQ(string.AddCommand(kCmdNothing, &skip), 1);
    ASSERT_EQ(string.AddCommand(kCmdUserAdd, "Zed"), 1);
    // One call handles the six records in order. The kCmdNothing record leaves no trace, and the
    // user after it is still added.
    ASSERT_EQ(client.HandleCmdString(string), 1);
    // "<Alice>" begins with the ignored "Al" after the line's first byte;
    // a line without a name mark is compared after its first byte too.
    EXPECT_EQ(TakeAll(client), (std::vector<std::string>{"Al: no name, shown"}));
    EXPECT_EQ(*client.GetUserList(0), std::vector<std::string>{"Zed"});
    EXPECT_EQ(CChatClient::GetLineName("<Al"), "Al");
    EXPECT_EQ(CChatClient::GetLineName("\x03" "Bo\x04" "x"), "Bo");
    EXPECT_EQ(CChatClient::GetLineName("plain"), "");
    EXPECT_EQ(CChatClient::GetEntryName("Bo\x03" "US"), "Bo");
}

} // namespace
