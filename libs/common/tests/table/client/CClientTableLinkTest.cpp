// The test game across processes: the test runs the server table with a
// listening port, and each player's client table runs in a child process of
// its own over a loopback TLS link, with the ticket the user process would
// have given it. One player leaves in the middle of a round; the other loses
// his link in the middle of a round and comes back on a new one. Each child
// reports with its exit code (0 good, else the step that failed).
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/table/CPlayerConnection.h"
#include "common/table/CTableTicket.h"
#include "common/table/xTableItems.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/CTestGame.h"
#include "common/testing/TableTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekitcomm/CCommRemoteClient.h"

namespace {

constexpr long kTableId = 78;
constexpr int kPasses = 60000;
constexpr uint8_t kTicketKey[16] = { 7, 1, 8, 2, 8, 1, 8, 2, 8, 4, 5, 9, 0, 4, 5, 2 };

class CClientTableLinkTest : public CTableTest {
protected:
    void SetUp() override
    {
        CTableTest::SetUp();
        glb->offlineLog = 1;
    }
};

void ShortWait()
{
    poll(nullptr, 0, 1);
}

enum class EPlayerScript { Leave, LoseLink };

// One link to the table's port; null when it does not connect.
std::unique_ptr<CCommRemoteClient> Connect(long port)
{
    for (int attempt = 0; attempt < 200; ++attempt) {
        auto link = std::make_unique<CCommRemoteClient>();
        if (!(link->SetRemoteLocation("127.0.0.1", port) && link->SetPacketTypes(0, 1) && link->Startup()
                && link->Connect()))
            return nullptr;
        for (int pass = 0; pass < 2000; ++pass) {
            if (!link->NonBlockedConnectHandler())
                break;
            if (link->IsConnected())
                return link;
            ShortWait();
        }
        // The table may not listen yet.
        poll(nullptr, 0, 20);
    }
    return nullptr;
}

std::unique_ptr<CTestGameClient> Join(unsigned long player, long seat, CCommRemoteClient* link)
{
    CTableTicket tickets;
    std::string ticket;
    if (!tickets.SetKey(kTicketKey, sizeof(kTicketKey))
        || !tickets.Issue(player, kTableId, CTableTicket::Now() + 3600, &ticket))
        return nullptr;
    auto client = std::make_unique<CTestGameClient>();
    client->SetPlayerId(player);
    client->SetBotMode(1);
    client->SetCommObj(link);
    client->SetTicket(ticket.c_str());
    client->autoSeat = seat;
    if (!client->InitTable(kTableId, 0, 0, 0, 0))
        return nullptr;
    return client;
}

// The child: one player's client table until its script is played out.
int RunPlayer(long port, unsigned long player, long seat, EPlayerScript script)
{
    std::unique_ptr<CCommRemoteClient> link = Connect(port);
    if (!link)
        return 10;
    std::unique_ptr<CTestGameClient> client = Join(player, seat, link.get());
    if (!client)
        return 11;
    bool lostOnce = false;
    long roundsBefore = 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        if (!link->NonBlockedHandler())
            return 12;
        if (!client->ClientHandler())
            return 13;
        const bool midRound = client->clientState == kClientStateCheckBets && client->betSent;
        if (script == EPlayerScript::Leave && client->wins.size() >= 3 && midRound && !client->leaveSent)
            client->SendLeaveMsg();
        if (script == EPlayerScript::LoseLink && !lostOnce && client->wins.size() >= 2 && midRound) {
            // The link goes without a word; a new one and a new client table
            // take the player back to his seat.
            lostOnce = true;
            roundsBefore = static_cast<long>(client->wins.size());
            client->ExitTable();
            client.reset();
            link->Disconnect();
            link = Connect(port);
            if (!link)
                return 14;
            client = Join(player, seat, link.get());
            if (!client)
                return 15;
            continue;
        }
        if (script == EPlayerScript::LoseLink && lostOnce && client->wins.size() >= 2 && !client->leaveSent) {
            if (client->playerConnection[seat]->playerId != player || roundsBefore < 2)
                return 16;
            client->SendLeaveMsg();
        }
        if (client->WantExit()) {
            client->ExitTable();
            // The user-process link outlives the game (the casino goes on):
            // it stays a while, as the lobby's would.
            for (int linger = 0; linger < 1500; ++linger) {
                if (!link->NonBlockedHandler())
                    break;
                ShortWait();
            }
            return 0;
        }
        FakeClock::Advance(5);
        ShortWait();
    }
    return 17;
}

// The settlements of one player in the cash log, and his cash they add up to.
struct TBooked {
    long settlements = 0;
    double cash = 0;
};

TBooked Booked(unsigned long player, double start)
{
    TBooked booked { 0, start };
    for (const TCashLogRecord& record : xReadCashLog()) {
        if (record.playerId != player || record.kind != 2)
            continue;
        ++booked.settlements;
        booked.cash += (record.winCents - record.amountCents) / 100.0;
    }
    return booked;
}

} // namespace

TEST_F(CClientTableLinkTest, TwoPlayersInTwoProcessesOneLeavesMidRoundOneLosesHisLinkAndComesBack)
{
    const unsigned long playerA = xCreateTestUser("Ada", 100);
    const unsigned long playerB = xCreateTestUser("Bob", 100);
    ASSERT_NE(playerA, 0u);
    ASSERT_NE(playerB, 0u);
    const long port = FreeLoopbackPort();
    ASSERT_NE(port, 0);

    // The children start before the table exists, so that they hold none of
    // its nodes.
    const pid_t childA = fork();
    ASSERT_GE(childA, 0);
    if (childA == 0)
        _exit(RunPlayer(port, playerA, 0, EPlayerScript::Leave));
    const pid_t childB = fork();
    ASSERT_GE(childB, 0);
    if (childB == 0)
        _exit(RunPlayer(port, playerB, 2, EPlayerScript::LoseLink));

    CTestGameServer server;
    server.SetTicketKey(kTicketKey, sizeof(kTicketKey));
    server.SetBetTimeout(15);
    server.SetMaxTimeOuts(2);
    ASSERT_EQ(server.InitTable(kTableId, 0, 0, 0, port), 1) << CurrentError();
    int exitA = -2;
    int exitB = -2;
    for (int pass = 0; pass < kPasses && (exitA == -2 || exitB == -2); ++pass) {
        ASSERT_EQ(server.ServerHandler(), 1) << CurrentError();
        for (auto [child, code] : { std::pair { childA, &exitA }, std::pair { childB, &exitB } }) {
            int status = 0;
            if (*code == -2 && waitpid(child, &status, WNOHANG) == child)
                *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        FakeClock::Advance(5);
        ShortWait();
    }
    for (auto [child, code] : { std::pair { childA, &exitA }, std::pair { childB, &exitB } }) {
        if (*code != -2)
            continue;
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        *code = -1;
    }
    EXPECT_EQ(exitA, 0) << "player A's step that failed";
    EXPECT_EQ(exitB, 0) << "player B's step that failed";
    server.ExitTable();

    // Every round a player bet in is settled once, and the database holds
    // what the settlements add up to.
    const TBooked bookedA = Booked(playerA, 100);
    const TBooked bookedB = Booked(playerB, 100);
    EXPECT_GE(bookedA.settlements, 3);
    EXPECT_GE(bookedB.settlements, 4);
    EXPECT_DOUBLE_EQ(xTestUserCash(playerA), bookedA.cash);
    EXPECT_DOUBLE_EQ(xTestUserCash(playerB), bookedB.cash);
}
