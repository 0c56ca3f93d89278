// A player on a link: the server table listens on a loopback port and a
// child process, a second player's client, connects to it. His requests are
// his link's; a request over it that names the local player is refused. The
// child reports with its exit code (0 good, else the step that failed).
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "ServerTableTestSupport.h"
#include "common/CPlayerConnection.h"
#include "common/xTableItems.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommRemoteClient.h"

namespace {

class CServerTableLinkTest : public CServerTableTest { };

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

// The remote player's client: asks for the clock and seat 1 as himself, then
// for seat 2 and the clock in the local player's name, then for seat 3. The
// seat-3 answer comes after the server has read the forged requests.
int RunRemotePlayer(long port, unsigned long self, unsigned long local)
{
    CCommRemoteClient link;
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
    CCommNode alloc;
    if (!(alloc.SetName(kGameType, kSlotAllocNodeSuffix, kTestTableId, 0, 0)
            && alloc.SetObjName(kGameType, kSubTypeClient) && alloc.InitCommNode(kNodeTypeClient)))
        return 11;
    const bool sent = Send(alloc, [&](CKCBL& p) { return xAddIdRequest(p, kItemRequestTimeDiff, self, nullptr); })
        && Send(alloc, [&](CKCBL& p) { return xAddSlotRequest(p, kChunkAllocateSlot, self, 1, nullptr); })
        && Send(alloc, [&](CKCBL& p) { return xAddSlotRequest(p, kChunkAllocateSlot, local, 2, nullptr); })
        && Send(alloc, [&](CKCBL& p) { return xAddIdRequest(p, kItemRequestTimeDiff, local, nullptr); })
        && Send(alloc, [&](CKCBL& p) { return xAddSlotRequest(p, kChunkAllocateSlot, self, 3, nullptr); });
    if (!sent)
        return 12;
    bool clock = false;
    bool seat1 = false;
    for (int pass = 0; pass < kPasses; ++pass) {
        if (!link.NonBlockedHandler())
            return 13;
        while (alloc.IsDataAvailable()) {
            if (!alloc.RecvVIVUPacket())
                return 14;
            CKCBL& packet = *alloc.GetRecvKCBL();
            packet.MainChunk();
            packet.FirstItem();
            unsigned long id = 0;
            long answer = 0;
            long seat = -1;
            if (packet.FindItem(kItemRequestTimeDiffAnswer)) {
                if (!xReadIdAnswer(packet, &id, &answer) || id != self || answer != 1)
                    return 15; // no answer in the local player's name
                clock = true;
            } else if (packet.FindItem(kItemAllocateSlotAnswer)) {
                if (!xReadSlotAnswer(packet, kItemAnswer, &seat, &id, &answer) || id != self || answer != 1)
                    return 16;
                if (seat == 1)
                    seat1 = true;
                else if (seat == 3)
                    return clock && seat1 ? 0 : 17;
                else
                    return 18;
            }
            alloc.RecvVIVUFree();
        }
        ShortWait();
    }
    return 19;
}

int WaitChild(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST_F(CServerTableLinkTest, RequestsOverALinkAreItsPlayersOnly)
{
    const long port = FreeLoopbackPort();
    ASSERT_NE(port, 0);
    // The child comes first: it must not inherit this process's nodes.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(RunRemotePlayer(port, playerB, local));

    ASSERT_EQ(server.InitTable(kTestTableId, 0, 0, 0, port), 1) << CurrentError();
    started = true;
    server.roundEnabled = 0; // the seats alone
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
