/*
 * Plays one seat request and its answers between the two halves of a test table. Each pass handles
 * only what has already arrived and returns, so a test calls ClientPass and ServerPass repeatedly
 * until TExchange::Done() holds, then checks the result with ExpectExchanged. The TExchange
 * carries the client's progress from one pass to the next. The table itself notes the calls made
 * to it and returns preset results, which lets a test provoke refusals and failures.
 */
#include "common/testing/TableTestSupport.h"

#include <unistd.h>

#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"
#include "corekit/SGlobals.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/xComm.h"

long CTestTable::Init(long b, long c, long d)
{
    initArgs = {b, c, d};
    return initResult;
}

long CTestTable::Exit()
{
    ++exits;
    return exitResult;
}

long CTestTable::CreatePlayerGame(long seat, unsigned long)
{
    // Noted before the refusal is decided, so the list holds attempted seats, including refused
    // ones.
    created.push_back(seat);
    return refuseSeats ? 0 : 1;
}

long CTestTable::DeletePlayerGame(long seat)
{
    deleted.push_back(seat);
    return 1;
}

void CTableTest::SetUp()
{
    CGlobalsTest::SetUp();
    ASSERT_EQ(xCommStartup(glb, sglb), 1);
    ASSERT_EQ(xCommSetTrustFile(COMMON_TEST_DATA "/tls/ca.pem"), 1) << CurrentError();
    ASSERT_EQ(xCommSetServerCertificateFiles(COMMON_TEST_DATA "/tls/server.pem", COMMON_TEST_DATA "/tls/server.key"),
              1)
        << CurrentError();
}

void CTableTest::TearDown()
{
    // Reverses SetUp: the library was started with the globals, so it closes before the base
    // fixture tears down.
    xCommClosedown();
    xCommSetTrustFile(nullptr);
    CGlobalsTest::TearDown();
}

// Answers each waiting request with three packets on three nodes. An empty queue counts as success
// and leaves `served` unchanged; the counter grows only once all three packets of a request are
// sent, so a failure midway is not counted.
bool ServerPass(CTestTable& server, long* served)
{
    CCommNode* alloc = server.slotAllocNode;
    while (alloc->IsDataAvailable()) {
        if (!alloc->RecvVIVUPacket())
            return false;
        long seat = -1;
        unsigned long id = 0;
        long slot = -1;
        // The slot is read only if the chunk was found. A missing chunk still reads as true with
        // seat -1, which is why the check after the free tests both.
        const bool read = server.RecvEnterPrivatePlayerData(alloc, &seat, &id, kChunkAllocateSlot) &&
                          (seat == -1 || xReadSlot(*alloc->GetRecvKCBL(), &slot));
        // Freed before the result is judged, so the failure path releases the packet too; seat, id
        // and slot are already in locals.
        alloc->RecvVIVUFree();
        if (!read || seat == -1)
            return false;
        if (!server.AllocateSlot(slot, id))
            return false;

        // Collected after AllocateSlot so the lists include the new player: for seat 2 and player
        // 41, index 2 should hold status 1 and id 41, while index 0 keeps status 0.
        unsigned long status[kTestSeats];
        long ids[kTestSeats];
        for (long s = 0; s < kTestSeats; ++s) {
            status[s] = server.playerConnection[s]->SlotStatus();
            ids[s] = static_cast<long>(server.playerConnection[s]->playerId);
        }
        CCommNode* table = server.tableNode;
        if (!(server.slotStatusNode->SendInit() && xAddSlotStatusList(*server.slotStatusNode, status, kTestSeats, nullptr) &&
              server.slotStatusNode->SendVIVUPacket()))
            return false;
        if (!(server.playerNode->SendInit() && xAddSeatList(*server.playerNode, kItemPlayerIds, ids, kTestSeats, nullptr) &&
              server.playerNode->SendVIVUPacket()))
            return false;
        // The chunk names, their order and the values 25 and 12 are matched by ClientPass and
        // ExpectExchanged, so change them together. The chain stops at the first step that fails,
        // and the packet is then not sent.
        if (!(table->SendInit() && table->NewItem("Round", KLONG, 1, KEND) &&
              server.SendEnterPlayerData(table, slot, id, "Bet") && table->NewItem("Amount", KLONG, 25, KEND) &&
              server.SendExitPlayerData(table) && server.SendEnterPrivatePlayerData(table, slot, id, "Cards") &&
              table->NewItem("Card", KLONG, 12, KEND) && server.SendExitPrivatePlayerData(table) &&
              table->NewItem("End", KEND) && table->SendVIVUPacket()))
            return false;
        ++*served;
    }
    return true;
}

// Sends the request once, then drains the three nodes independently, since their answers may
// arrive in different passes. Finding nothing on a node is not a failure.
bool ClientPass(CTestTable& client, TExchange& ex)
{
    if (!ex.requested) {
        CCommNode* alloc = client.slotAllocNode;
        if (!(alloc->SendInit() && xAddSlotRequest(*alloc, kChunkAllocateSlot, kTestPlayer, kTestSeat, nullptr) &&
              alloc->SendVIVUPacket()))
            return false;
        // Set only after a successful send, so a call after a failed one tries the request again.
        ex.requested = true;
    }
    CCommNode* status = client.slotStatusNode;
    while (status->IsDataAvailable()) {
        if (!status->RecvVIVUPacket())
            return false;
        CKCBL* packet = status->GetRecvKCBL();
        const bool read = packet->FindItem(kItemSlotAllocStatus) && xReadSlotStatusList(*packet, ex.status, kTestSeats);
        status->RecvVIVUFree();
        if (!read)
            return false;
        ex.haveStatus = true;
    }
    CCommNode* player = client.playerNode;
    while (player->IsDataAvailable()) {
        if (!player->RecvVIVUPacket())
            return false;
        CKCBL* packet = player->GetRecvKCBL();
        const bool read = packet->FindItem(kItemPlayerIds) && xReadPlayerIdList(*packet, ex.ids, kTestSeats);
        player->RecvVIVUFree();
        if (!read)
            return false;
        ex.haveIds = true;
    }
    CCommNode* table = client.tableNode;
    while (table->IsDataAvailable()) {
        if (!table->RecvVIVUPacket())
            return false;
        CKCBL* packet = table->GetRecvKCBL();
        unsigned long id = 0;
        long seat = -1;
        // Each chunk is left before the next is entered. "Missing" is never sent by ServerPass,
        // yet entering it has to succeed, with seat -1 as the only sign of its absence.
        bool read = client.RecvEnterPlayerData(table, &ex.betSeat, &ex.betPlayer, "Bet") &&
                    packet->GetItem("Amount", KLONG, &ex.betAmount, KEND) && client.RecvExitPlayerData(table) &&
                    client.RecvEnterPrivatePlayerData(table, &ex.cardsSeat, &id, "Cards") &&
                    packet->GetItem("Card", KLONG, &ex.card, KEND) && client.RecvExitPrivatePlayerData(table) &&
                    client.RecvEnterPlayerData(table, &seat, &id, "Missing");
        // The local also starts at -1, so the value alone does not show that the lookup ran; if
        // the chain stopped earlier, `read` is false and the pass fails below.
        ex.missingSeat = seat;
        // Kept out of the chain because the expected result is 0, which would turn `read` false.
        ex.missingExit = client.RecvExitPlayerData(table);
        table->RecvVIVUFree();
        if (!read)
            return false;
        ex.haveTable = true;
    }
    return true;
}

void ExpectExchanged(const TExchange& ex)
{
    // Stops here when an answer is lacking, as the checks below would then only compare starting
    // values such as status -1.
    ASSERT_TRUE(ex.Done());
    EXPECT_EQ(ex.status[kTestSeat], 1);
    EXPECT_EQ(ex.status[0], 0);
    EXPECT_EQ(ex.ids[kTestSeat], kTestPlayer);
    EXPECT_EQ(ex.betSeat, kTestSeat);
    EXPECT_EQ(ex.betPlayer, kTestPlayer);
    EXPECT_EQ(ex.betAmount, 25);
    EXPECT_EQ(ex.cardsSeat, kTestSeat);
    EXPECT_EQ(ex.card, 12);
    // No chunk of that name: seat -1, and leaving it again changes nothing.
    EXPECT_EQ(ex.missingSeat, -1);
    // Both missing fields start at -2, so a match shows that ClientPass really stored a result.
    EXPECT_EQ(ex.missingExit, 0);
}

