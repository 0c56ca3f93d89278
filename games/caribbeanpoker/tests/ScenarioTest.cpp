// Two players at one table, each at his own client end in a child process
// over a loopback link.
// Neither ever receives the other's hole cards before the showdown shows
// them; each gets his own. Each child reports with its exit code (0 good,
// else the check that failed).
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "TableFixture.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/CTableTicket.h"
#include "common/table/xTableItems.h"
#include "common/testing/CCheatDeck.h"
#include "corekit/testing/TestGlobals.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/testing/LoopbackPort.h"
#include "corekitcomm/testing/TestPki.h"
#include "corekitcomm/xComm.h"

namespace {

constexpr int kPasses = 40000;
constexpr long kFirstSeat = 1;
constexpr long kSecondSeat = 3;
// The deal: seat 3 first, then seat 1, then the dealer.
const char* const kSecondCards = "Kc Kd 7h 4s 2c";
const char* const kFirstCards = "9c 9d 8h 3s 2d";
const char* const kDealerCards = "Ad Kh 7s 4c 2h";

const uint8_t kTicketKey[] = { 0x21, 0x43, 0x65, 0x87, 0xa9, 0xcb, 0xed, 0x0f, 0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc,
    0xde, 0xf0, 0x11, 0x22, 0x33, 0x44 };

void ShortWait()
{
    poll(nullptr, 0, 1);
}

// "Cards a b c d e" as the scripted client writes a hand's real cards.
std::string RealCards(const char* text)
{
    std::string line = "Cards";
    for (long id : xCardIds(text))
        line += " " + std::to_string(id);
    return line;
}

// Whether a line, before the showdown, shows a hand's real cards or a
// private chunk that is not the player's own.
bool ShowsOthers(const std::string& line, unsigned long self, const std::string& others)
{
    if (line.find(others) != std::string::npos)
        return true;
    const std::string own = "{PrivatePlayerData PrivateCards " + std::to_string(self) + " ";
    for (size_t at = line.find("{PrivatePlayerData"); at != std::string::npos;
         at = line.find("{PrivatePlayerData", at + 1))
        if (line.compare(at, own.size(), own) != 0)
            return true;
    return false;
}

bool Connect(CCommRemoteClient& link, long port)
{
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (link.SetRemoteLocation("127.0.0.1", port) && link.SetPacketTypes(0, 1) && link.Startup() && link.Connect()) {
            for (int pass = 0; pass < kPasses && !link.IsConnected(); ++pass) {
                if (!link.NonBlockedConnectHandler())
                    break;
                ShortWait();
            }
            if (link.IsConnected() == 1)
                return true;
        }
        link.Disconnect();
        poll(nullptr, 0, 20);
    }
    return false;
}

// A player's client in a child process: takes his seat, bets at the new
// round, calls when the decisions open, and watches every table packet
// until the showdown.
int RunRemotePlayer(long port, unsigned long self, const std::string& ticket, long seat, const char* ownCards,
    const char* otherCards)
{
    CCommRemoteClient link;
    if (!Connect(link, port))
        return 10;
    CScriptedTableClient remote(kVqTableType, kVqTestTableId);
    if (!remote.Open())
        return 11;
    const bool asked = remote.Send(remote.alloc,
                           [&](CCommNode& node) { return xAddTimeDiffRequest(node, self, ticket.c_str(), nullptr) != 0; })
        && remote.SlotRequest(kChunkAllocateSlot, self, seat);
    if (!asked)
        return 12;
    const std::string others = RealCards(otherCards);
    const std::string own = RealCards(ownCards);
    bool bet = false;
    bool called = false;
    bool sawOwn = false;
    for (int pass = 0; pass < kPasses; ++pass) {
        if (!link.NonBlockedHandler())
            return 13;
        for (const std::string& line : remote.TakeNode("table")) {
            if (line.find("VqPlayerWin") != std::string::npos) // the showdown
                return sawOwn ? 0 : 21;
            if (ShowsOthers(line, self, others))
                return 20;
            sawOwn = sawOwn || line.find(own) != std::string::npos;
            if (!bet && line.find("Command NewRound") != std::string::npos) {
                bet = remote.SendChunk(remote.table, kChunkPrivatePlayerData, "VqPlayerBet", self, seat,
                    [](CCommNode& node) {
                        return node.NewItem("Ante", KDOUBLE, 10.0, KEND) && node.NewItem("Bonus", KLONG, 0L, KEND)
                            && node.NewItem("finalFlag", KLONG, 1L, KEND);
                    });
                if (!bet)
                    return 14;
            }
            if (!called && line.find("Command PlayerTimeOut") != std::string::npos) {
                called = remote.SendChunk(remote.table, kChunkPrivatePlayerData, "VqPlayerAction", self, seat,
                    [](CCommNode& node) { return node.NewItem("Action", KLONG, kVqActionCall, KEND) != 0; });
                if (!called)
                    return 15;
            }
        }
        ShortWait();
    }
    return 19;
}

// The link is TLS: certificates made for the test, trusted by both ends.
class CVqScenarioTest : public CVqTableTest {
protected:
    void SetUp() override
    {
        CVqTableTest::SetUp();
        const TTestPki pki = MakeTestPki();
        ASSERT_FALSE(pki.caPem.empty());
        ASSERT_EQ(xCommSetTrustPem(pki.caPem.c_str()), 1) << xCurrentErrorText();
        ASSERT_EQ(xCommSetServerCertificatePem(pki.serverCertPem.c_str(), pki.serverKeyPem.c_str()), 1)
            << xCurrentErrorText();
    }
    void TearDown() override
    {
        xCommSetTrustPem(nullptr);
        CVqTableTest::TearDown();
    }
};

} // namespace

TEST_F(CVqScenarioTest, NoPlayerReceivesAnotherPlayersHoleCardsBeforeTheShowdown)
{
    // Two players, each at his own client end in his own process; the
    // table's own process has none.
    const unsigned long first = xCreateTestUser("first", kCash);
    const unsigned long second = xCreateTestUser("second", kCash);
    ASSERT_TRUE(first && second);
    CTableTicket tickets;
    ASSERT_TRUE(tickets.SetKey(kTicketKey, sizeof(kTicketKey)));
    std::string firstTicket;
    std::string secondTicket;
    ASSERT_TRUE(tickets.Issue(first, kVqTestTableId, CTableTicket::Now() + 300, &firstTicket));
    ASSERT_TRUE(tickets.Issue(second, kVqTestTableId, CTableTicket::Now() + 300, &secondTicket));
    const long port = FreeLoopbackPort();
    ASSERT_NE(port, 0);
    // The children come first: they must not inherit this process's nodes.
    pid_t children[2] = {};
    children[0] = fork();
    ASSERT_GE(children[0], 0);
    if (children[0] == 0)
        _exit(RunRemotePlayer(port, first, firstTicket, kFirstSeat, kFirstCards, kSecondCards));
    children[1] = fork();
    ASSERT_GE(children[1], 0);
    if (children[1] == 0)
        _exit(RunRemotePlayer(port, second, secondTicket, kSecondSeat, kSecondCards, kFirstCards));

    server.SetBetLimits(kVqTestBetLimits);
    server.SetTimeLimits(kVqTestTimeLimits);
    server.SetLocalJackpot(1);
    server.SetDeck(new CCheatDeck(xCardIds(std::string(kSecondCards) + " " + kFirstCards + " " + kDealerCards)));
    db = new CScriptedDB;
    server.db = db;
    ASSERT_EQ(server.SetTicketKey(kTicketKey, sizeof(kTicketKey)), 1);
    ASSERT_EQ(server.InitTable(kVqTestTableId, 0, 0, 0, port), 1) << xCurrentErrorText();
    started = true;
    // The round starts once both sit, so that both play it.
    server.roundEnabled = 0;

    int exitCodes[2] = { -2, -2 };
    bool bothSeated = false;
    for (int pass = 0; pass < kPasses && (exitCodes[0] == -2 || exitCodes[1] == -2); ++pass) {
        ASSERT_EQ(server.ServerHandler(), 1) << xCurrentErrorText();
        FakeClock::Advance(20);
        bothSeated = bothSeated
            || (server.playerConnection[kFirstSeat]->playerId == first
                && server.playerConnection[kSecondSeat]->playerId == second);
        server.roundEnabled = bothSeated ? 1 : 0;
        for (int i = 0; i < 2; ++i) {
            int status = 0;
            if (exitCodes[i] == -2 && waitpid(children[i], &status, WNOHANG) == children[i])
                exitCodes[i] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        ShortWait();
    }
    for (int i = 0; i < 2; ++i) {
        if (exitCodes[i] == -2) {
            kill(children[i], SIGKILL);
            waitpid(children[i], nullptr, 0);
        }
    }
    EXPECT_TRUE(bothSeated);
    EXPECT_EQ(exitCodes[0], 0) << "first player";
    EXPECT_EQ(exitCodes[1], 0) << "second player";
    // Both settled: each called a pair against the dealer's ace and king.
    EXPECT_EQ(CashLog().size(), 2u);
}
