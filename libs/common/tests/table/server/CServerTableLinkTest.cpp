// A player on a link: the server table listens on a loopback port and a
// child process, a second player's client, connects to it. His requests are
// his link's; a request over it that names the local player is refused. The
// child reports with its exit code (0 good, else the step that failed).
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "common/table/CPlayerConnection.h"
#include "common/table/CTableTicket.h"
#include "common/table/server/CServerCreateTable.h"
#include "common/table/xTableItems.h"
#include "common/testing/FakeProcessManager.h"
#include "common/testing/ServerTableTestSupport.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/CTimeDiffServer.h"

namespace {

class CServerTableLinkTest : public CServerTableTest {
protected:
    int RunAgainst(unsigned long self, const std::vector<std::function<long(CKCBL&)>>& sends,
        const std::vector<long>& seats);
};

constexpr int kPasses = 20000;

void ShortWait()
{
    poll(nullptr, 0, 1);
}

bool ConnectTo(CCommRemoteClient& link, long port)
{
    if (!(link.SetRemoteLocation("127.0.0.1", port) && link.SetPacketTypes(0, 1) && link.Startup() && link.Connect()))
        return false;
    for (int pass = 0; pass < kPasses && !link.IsConnected(); ++pass) {
        if (!link.NonBlockedConnectHandler())
            return false;
        ShortWait();
    }
    return link.IsConnected() == 1;
}

bool Send(CCommNode& node, const std::function<long(CKCBL&)>& add)
{
    return node.SendInit() && add(node) && node.SendVIVUPacket();
}

// The key the user process and the table share in these tests.
const uint8_t kTicketKey[] = { 0x5a, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd,
    0xee, 0xff, 0x01, 0x23, 0x45, 0x67 };

// A ticket as the user process issues it: for the player at the table,
// valid for the seconds given from now (negative: expired).
std::string Ticket(unsigned long player, long table, long validFor)
{
    CTableTicket tickets;
    std::string ticket;
    if (!tickets.SetKey(kTicketKey, sizeof(kTicketKey))
        || !tickets.Issue(player, table, static_cast<uint64_t>(static_cast<int64_t>(CTableTicket::Now()) + validFor),
            &ticket))
        return {};
    return ticket;
}

using TSend = std::function<long(CKCBL&)>;

TSend TimeDiff(unsigned long player, const std::string& ticket)
{
    return [player, ticket](CKCBL& p) { return xAddTimeDiffRequest(p, player, ticket.c_str(), nullptr); };
}

TSend SeatRequest(unsigned long player, long seat)
{
    return [player, seat](CKCBL& p) { return xAddSlotRequest(p, kChunkAllocateSlot, player, seat, nullptr); };
}

// A client's start: connects the link, opens the seat-allocation node on it
// and sends the packets in order. 0, or the child's exit code of the step
// that failed (10 to 12).
int StartClient(CCommRemoteClient& link, CCommNode& alloc, long port, const std::vector<TSend>& sends)
{
    bool connected = false;
    for (int attempt = 0; attempt < 200 && !connected; ++attempt) {
        connected = ConnectTo(link, port);
        if (!connected) {
            link.Disconnect();
            poll(nullptr, 0, 20);
        }
    }
    if (!connected)
        return 10;
    if (!(alloc.SetName(kGameType, kSlotAllocNodeSuffix, kTestTableId, 0, 0)
            && alloc.SetObjName(kGameType, kSubTypeClient) && alloc.InitCommNode(kNodeTypeClient)))
        return 11;
    for (const TSend& send : sends)
        if (!Send(alloc, send))
            return 12;
    return 0;
}

// Runs the client's link for `passes` passes and hands each packet of the
// node to `onPacket` (at its main chunk's first item): a result of 0 or more
// ends the client with it. -1 when the passes are over; 13 or 14 when the
// link or the node fails.
int ReadAnswers(CCommRemoteClient& link, CCommNode& alloc, int passes, const std::function<int(CKCBL&)>& onPacket)
{
    for (int pass = 0; pass < passes; ++pass) {
        if (!link.NonBlockedHandler())
            return 13;
        while (alloc.IsDataAvailable()) {
            if (!alloc.RecvVIVUPacket())
                return 14;
            CKCBL& packet = *alloc.GetRecvKCBL();
            packet.MainChunk();
            packet.FirstItem();
            const int ended = onPacket(packet);
            alloc.RecvVIVUFree();
            if (ended >= 0)
                return ended;
        }
        ShortWait();
    }
    return -1;
}

// A second player's client on a link: sends the packets in order, then
// reads the answers. Every answer must be for `self`: the clock once, then
// the seats granted in the order of `seats`; the child ends with 0 at the
// last one. The last seat's answer comes after the server has read every
// earlier packet.
int RunRemotePlayer(long port, unsigned long self, const std::vector<TSend>& sends, const std::vector<long>& seats)
{
    CCommRemoteClient link;
    CCommNode alloc;
    if (const int failed = StartClient(link, alloc, port, sends))
        return failed;
    bool clock = false;
    size_t granted = 0;
    const int ended = ReadAnswers(link, alloc, kPasses, [&](CKCBL& packet) {
        unsigned long id = 0;
        long answer = 0;
        long seat = -1;
        if (packet.FindItem(kItemRequestTimeDiffAnswer)) {
            if (!xReadIdAnswer(packet, &id, &answer) || id != self || answer != 1 || clock)
                return 15; // an answer in another player's name
            clock = true;
        } else if (packet.FindItem(kItemAllocateSlotAnswer)) {
            if (!xReadSlotAnswer(packet, kItemAnswer, &seat, &id, &answer) || id != self || answer != 1)
                return 16;
            if (granted >= seats.size() || seat != seats[granted])
                return 17;
            if (++granted == seats.size())
                return clock ? 0 : 18;
        }
        return -1;
    });
    return ended >= 0 ? ended : 19;
}

int WaitChild(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The exit code of a child that has ended, -2 while it runs.
int Ended(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid)
        return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Codes of a watching client.
constexpr int kSawOthersAnswer = 15;
constexpr int kWatchedWithOwnAnswer = 20;
constexpr int kWatchedWithoutOwnAnswer = 21;

// A client on a link that sends its packets (once a byte comes on `go`,
// when it is not -1) and then watches the start-up answers for `passes`
// passes: one in another player's name ends it at once (kSawOthersAnswer);
// else it ends with whether it got its own.
int RunWatcher(long port, unsigned long self, const std::vector<TSend>& sends, int passes, int go)
{
    char byte = 0;
    if (go >= 0 && read(go, &byte, 1) != 1)
        return 9;
    CCommRemoteClient link;
    CCommNode alloc;
    if (const int failed = StartClient(link, alloc, port, sends))
        return failed;
    bool own = false;
    const int ended = ReadAnswers(link, alloc, passes, [&](CKCBL& packet) {
        unsigned long id = 0;
        long answer = 0;
        if (packet.FindItem(kItemRequestTimeDiffAnswer)) {
            if (!xReadIdAnswer(packet, &id, &answer) || id != self)
                return kSawOthersAnswer;
            own = true;
        }
        return -1;
    });
    if (ended >= 0)
        return ended;
    return own ? kWatchedWithOwnAnswer : kWatchedWithoutOwnAnswer;
}

} // namespace

// Runs the table with a listening port against the child's client until the
// child ends; its exit code.
int CServerTableLinkTest::RunAgainst(unsigned long self, const std::vector<TSend>& sends, const std::vector<long>& seats)
{
    const long port = FreeLoopbackPort();
    EXPECT_NE(port, 0);
    // The child comes first: it must not inherit this process's nodes.
    const pid_t child = fork();
    EXPECT_GE(child, 0);
    if (child == 0)
        _exit(RunRemotePlayer(port, self, sends, seats));

    EXPECT_EQ(server.SetTicketKey(kTicketKey, sizeof(kTicketKey)), 1);
    EXPECT_EQ(server.InitTable(kTestTableId, 0, 0, 0, port), 1) << CurrentError();
    started = true;
    server.roundEnabled = 0; // the seats alone
    int exitCode = -2;
    for (int pass = 0; pass < kPasses && exitCode == -2; ++pass) {
        EXPECT_EQ(server.ServerHandler(), 1) << CurrentError();
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ShortWait();
    }
    if (exitCode == -2) {
        kill(child, SIGKILL);
        exitCode = WaitChild(child);
    }
    return exitCode;
}

TEST_F(CServerTableLinkTest, RequestsOverALinkAreItsPlayersOnly)
{
    const std::string ticket = Ticket(playerB, kTestTableId, 300);
    ASSERT_FALSE(ticket.empty());
    const int exitCode = RunAgainst(playerB,
        { TimeDiff(playerB, ticket), SeatRequest(playerB, 1), SeatRequest(local, 2), TimeDiff(local, Ticket(local, kTestTableId, 300)),
            SeatRequest(playerB, 3) },
        { 1, 3 });
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(server.playerConnection[1]->playerId, playerB);
    EXPECT_EQ(server.playerConnection[2]->playerId, 0u) << "a seat in the local player's name over another link";
    EXPECT_EQ(server.playerConnection[3]->playerId, playerB);

    // The local player's own requests still count.
    ASSERT_TRUE(client.Open());
    ASSERT_TRUE(client.SlotRequest(kChunkAllocateSlot, local, 2));
    Passes(1);
    EXPECT_EQ(server.playerConnection[2]->playerId, local);
}

TEST_F(CServerTableLinkTest, ALinkSpeaksForAPlayerOnlyWithHisTicket)
{
    // A squatter claims player A without a ticket, with tickets for others,
    // for another table and out of date, and asks for a seat in A's name;
    // then he claims himself with his own ticket.
    const int exitCode = RunAgainst(playerB,
        { TimeDiff(playerA, ""), TimeDiff(playerA, Ticket(playerB, kTestTableId, 300)),
            TimeDiff(playerA, Ticket(playerA, kTestTableId + 1, 300)), TimeDiff(playerA, Ticket(playerA, kTestTableId, -1)),
            TimeDiff(playerA, "17:" + std::string(64, '0')), SeatRequest(playerA, 1),
            TimeDiff(playerB, Ticket(playerB, kTestTableId, 300)), SeatRequest(playerB, 3) },
        { 3 });
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(server.playerConnection[1]->playerId, 0u) << "a seat in player A's name";
    EXPECT_EQ(server.playerConnection[3]->playerId, playerB);
}

TEST_F(CServerTableLinkTest, WithoutAKeyNoLinkSpeaksForAnybody)
{
    const long port = FreeLoopbackPort();
    ASSERT_NE(port, 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(RunRemotePlayer(port, playerB, { TimeDiff(playerB, Ticket(playerB, kTestTableId, 300)), SeatRequest(playerB, 3) },
            { 3 }));
    ASSERT_EQ(server.InitTable(kTestTableId, 0, 0, 0, port), 1) << CurrentError();
    started = true;
    server.roundEnabled = 0;
    // The seat request comes after the clock request: once it is refused
    // because the link speaks for nobody, the clock request bound nobody.
    bool refused = false;
    for (int pass = 0; pass < kPasses && !refused; ++pass) {
        ASSERT_EQ(server.ServerHandler(), 1) << CurrentError();
        refused = CurrentError().find("refused: its link speaks for no player") != std::string::npos;
        ShortWait();
    }
    EXPECT_TRUE(refused) << CurrentError();
    kill(child, SIGKILL);
    EXPECT_NE(WaitChild(child), 0);
    EXPECT_EQ(server.playerConnection[3]->playerId, 0u);
}

TEST_F(CServerTableLinkTest, AClaimOfPlayerZeroOverALinkIsRefused)
{
    // Id 0 is nobody's: it must not pass for the unbound link's own player
    // and get a clock of its own without a ticket.
    const int exitCode = RunAgainst(playerB,
        { TimeDiff(0, ""), TimeDiff(playerB, Ticket(playerB, kTestTableId, 300)), SeatRequest(playerB, 3) }, { 3 });
    EXPECT_EQ(exitCode, 0) << "15: the link was answered for player 0";
    for (server.timeDiffServers.First(); server.timeDiffServers.Exists(); server.timeDiffServers.Next())
        EXPECT_NE(static_cast<CTimeDiffServer*>(server.timeDiffServers.Get())->GetId(), 0u);
    EXPECT_EQ(server.playerConnection[3]->playerId, playerB);
}

TEST_F(CServerTableLinkTest, AStartUpAnswerReachesOnlyTheLinkThatAsked)
{
    const long port = FreeLoopbackPort();
    ASSERT_NE(port, 0);
    // Both clients come first: they must not inherit this process's nodes.
    constexpr int kWatchPasses = 60000;
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0)
        _exit(RunWatcher(port, playerB, { TimeDiff(playerB, Ticket(playerB, kTestTableId, 300)) }, kWatchPasses, -1));
    const pid_t second = fork();
    ASSERT_GE(second, 0);
    if (second == 0)
        _exit(RunWatcher(port, playerA, { TimeDiff(playerA, Ticket(playerA, kTestTableId, 300)) }, kWatchPasses, -1));

    ASSERT_EQ(server.SetTicketKey(kTicketKey, sizeof(kTicketKey)), 1);
    ASSERT_EQ(server.InitTable(kTestTableId, 0, 0, 0, port), 1) << CurrentError();
    started = true;
    server.roundEnabled = 0;
    // Both clocks are granted; then both clients watch a while longer.
    int after = -1;
    int firstCode = -2;
    int secondCode = -2;
    for (int pass = 0; pass < kPasses && after < 1500 && firstCode == -2 && secondCode == -2; ++pass) {
        ASSERT_EQ(server.ServerHandler(), 1) << CurrentError();
        if (after >= 0 || server.timeDiffServers.GetNumNodes() == 2)
            ++after;
        firstCode = Ended(first);
        secondCode = Ended(second);
        ShortWait();
    }
    EXPECT_EQ(after, 1500) << "both clients asked and watched";
    EXPECT_EQ(firstCode, -2) << "player B's client ended (15: it saw player A's answer)";
    EXPECT_EQ(secondCode, -2) << "player A's client ended (15: it saw player B's answer)";
    for (pid_t child : { first, second }) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
}

TEST_F(CServerTableLinkTest, ASpentTicketBindsNoOtherLink)
{
    // Player B's client takes his seat with his ticket and goes; then a
    // second client that learnt the ticket claims player B with it. (It
    // sends nothing else, so that the refusal is the last error of its pass.)
    const std::string ticket = Ticket(playerB, kTestTableId, 300);
    ASSERT_FALSE(ticket.empty());
    const long port = FreeLoopbackPort();
    ASSERT_NE(port, 0);
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t player = fork();
    ASSERT_GE(player, 0);
    if (player == 0)
        _exit(RunRemotePlayer(port, playerB, { TimeDiff(playerB, ticket), SeatRequest(playerB, 3) }, { 3 }));
    const pid_t thief = fork();
    ASSERT_GE(thief, 0);
    if (thief == 0)
        _exit(RunWatcher(port, playerB, { TimeDiff(playerB, ticket) }, 3000, go[0]));
    close(go[0]);

    ASSERT_EQ(server.SetTicketKey(kTicketKey, sizeof(kTicketKey)), 1);
    ASSERT_EQ(server.InitTable(kTestTableId, 0, 0, 0, port), 1) << CurrentError();
    started = true;
    server.roundEnabled = 0;
    int playerCode = -2;
    for (int pass = 0; pass < kPasses && playerCode == -2; ++pass) {
        ASSERT_EQ(server.ServerHandler(), 1) << CurrentError();
        playerCode = Ended(player);
        ShortWait();
    }
    ASSERT_EQ(playerCode, 0);
    ASSERT_EQ(server.playerConnection[3]->playerId, playerB);
    // His link is gone before the ticket comes again.
    for (int pass = 0; pass < kPasses && server.comms.GetNumNodes() > 0; ++pass) {
        ASSERT_EQ(server.ServerHandler(), 1) << CurrentError();
        ShortWait();
    }
    ASSERT_EQ(server.comms.GetNumNodes(), 0);
    ASSERT_EQ(write(go[1], "g", 1), 1);
    close(go[1]);
    int thiefCode = -2;
    bool spent = false;
    for (int pass = 0; pass < kPasses && thiefCode == -2; ++pass) {
        ASSERT_EQ(server.ServerHandler(), 1) << CurrentError();
        spent = spent || CurrentError().find("used before") != std::string::npos;
        thiefCode = Ended(thief);
        ShortWait();
    }
    EXPECT_EQ(thiefCode, kWatchedWithoutOwnAnswer) << "20: the spent ticket bound the second link";
    EXPECT_TRUE(spent) << CurrentError();
}

// A table under a process manager has no player in its own process: the
// player it is reserved for (its creator) comes over his user process's link
// with his ticket, and his "Reserve" there starts the table's options, not
// refused as a request from a link that is not his.
TEST_F(CServerTableLinkTest, UnderAProcessManagerTheReservedPlayerIsTakenOverHisOwnLink)
{
    CFakeProcessManager manager;
    ASSERT_TRUE(manager.Listen());
    ASSERT_TRUE(manager.Start({ Expect("TableProcessID:9") }));
    const long port = FreeLoopbackPort();
    ASSERT_NE(port, 0);
    const std::string ticket = Ticket(playerB, kTestTableId, 300);
    ASSERT_FALSE(ticket.empty());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(RunWatcher(port, playerB,
            { TimeDiff(playerB, ticket),
                [&](CKCBL& packet) {
                    return packet.NewItem(kItemReserve, KEND) && packet.NewItem(kItemId, KULONG, playerB, KEND);
                } },
            3000, -1));

    ASSERT_EQ(server.SetTicketKey(kTicketKey, sizeof(kTicketKey)), 1);
    server.SetReserveId(playerB);
    ASSERT_EQ(server.SetManagerIPPort("127.0.0.1", manager.Port()), 1);
    ASSERT_EQ(server.InitTable(kTestTableId, 9, 0, 0, port), 1) << CurrentError();
    started = true;
    int exitCode = -2;
    for (int pass = 0; pass < kPasses && exitCode == -2; ++pass) {
        ASSERT_EQ(server.ServerHandler(), 1) << CurrentError();
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ShortWait();
    }
    if (exitCode == -2) {
        kill(child, SIGKILL);
        exitCode = WaitChild(child);
    }
    EXPECT_EQ(exitCode, kWatchedWithOwnAnswer) << "21: the reserved player's clock request went unanswered";
    EXPECT_EQ(server.creatorArrived, 1);
    ASSERT_NE(server.tableCreator, nullptr);
    EXPECT_EQ(server.tableCreator->GetCreateState(), 3) << "the creator's options are not awaited";
    manager.Kill();
}
