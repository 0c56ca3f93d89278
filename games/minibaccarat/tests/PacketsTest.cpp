// The readers of the client's requests, on packets as they come over the
// wire: what reads, and every way a bet or a cut index is refused.
#include <gtest/gtest.h>

#include <string>

#include "common/table/xTableItems.h"
#include "common/testing/CurrentError.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/TestGlobals.h"
#include "xMiniBaccaratPackets.h"

namespace {

using CZqtPacketsTest = CGlobalsTest;

// The packet's first private chunk of that name, entered.
bool Enter(CKCBL& packet, const std::string& text, const char* name)
{
    if (!packet.Import(text.c_str(), static_cast<long>(text.size())))
        return false;
    packet.MainChunk();
    packet.FirstItem();
    // Neither starting value can pass the check below, so a match on seat 2 and id 41 has to come
    // from the packet itself.
    long seat = -1;
    unsigned long id = 0;
    // The chunk header carries the id before the seat, while the call takes the seat first. On
    // success the packet stands inside the chunk, where the readers look up their items by name.
    return xRecvEnterPlayerChunk(packet, kChunkPrivatePlayerData, name, &seat, &id) && seat == 2 && id == 41;
}

// Each item must bring its own line end, since the closing brace follows directly. The 41 and 2
// must stay the id and seat that Enter expects.
std::string BetChunk(const std::string& items)
{
    return "{ = PrivatePlayerData, BaPlayerBet, 41, 2\n" + items + "}\n";
}

} // namespace

TEST_F(CZqtPacketsTest, ABetRequestReadsItsThreeBetsAndItsFlag)
{
    CKCBL packet;
    ASSERT_TRUE(
        Enter(packet, BetChunk("    Bet1 = 5.000000\n    Bet2 = 10.000000\n    Bet3 = 0.000000\n    finalFlag = 1\n"),
            "BaPlayerBet"));
    TZqtBets bets;
    long final = -1;
    ASSERT_EQ(xZqtReadBetRequest(packet, &bets, &final, "reader:"), 1);
    EXPECT_EQ(bets, (TZqtBets { 5, 10, 0 }));
    EXPECT_EQ(final, 1);
}

// Each row breaks one thing only, so the error text shows which check refused it. A missing Bet3
// and an unreadable Bet1 give the same text, which doesn't number the bet.
TEST_F(CZqtPacketsTest, ABetRequestThatIsNotABetIsRefusedWithItsReason)
{
    const struct {
        const char* name;
        const char* items;
        const char* error;
    } kCases[] = {
        { "no player bet", "    Bet1 = 5\n    Bet2 = 10\n    finalFlag = 1\n", "reader: GetItem 'Bet' failed" },
        { "a word", "    Bet1 = five\n    Bet2 = 10\n    Bet3 = 0\n    finalFlag = 1\n",
            "reader: GetItem 'Bet' failed" },
        { "no flag", "    Bet1 = 5\n    Bet2 = 10\n    Bet3 = 0\n", "reader: GetItem 'finalFlag' failed" },
        { "negative", "    Bet1 = 0\n    Bet2 = -10\n    Bet3 = 0\n    finalFlag = 1\n",
            "reader: the bets 0, -10, 0 are no amounts" },
        { "off the chip grid", "    Bet1 = 0\n    Bet2 = 0\n    Bet3 = 12.5\n    finalFlag = 0\n",
            "reader: the bets 0, 0, 12.5 are no amounts" },
        { "a flag of 7", "    Bet1 = 0\n    Bet2 = 10\n    Bet3 = 0\n    finalFlag = 7\n",
            "reader: finalFlag 7 is neither 0 nor 1" },
    };
    for (const auto& row : kCases) {
        CKCBL packet;
        ASSERT_TRUE(Enter(packet, BetChunk(row.items), "BaPlayerBet")) << row.name;
        // No row sends these values, so finding them unchanged proves a refusal writes nothing.
        // With the flag of 7 the bets 0, 10, 0 are readable, yet 1, 2, 3 must remain.
        TZqtBets bets { 1, 2, 3 };
        long final = -1;
        EXPECT_EQ(xZqtReadBetRequest(packet, &bets, &final, "reader:"), 0) << row.name;
        EXPECT_EQ(CurrentError(), row.error) << row.name;
        EXPECT_EQ(bets, (TZqtBets { 1, 2, 3 })) << row.name;
        EXPECT_EQ(final, -1) << row.name;
    }
}

TEST_F(CZqtPacketsTest, ACutIndexIsAPlaceInTheShoe)
{
    const struct {
        const char* items;
        // Both ends count as places: 312, six decks of 52, is accepted and 313 is the first
        // refused.
        long read; // -1: refused
    } kCases[] = {
        { "    Index = 150\n", 150 },
        { "    Index = 0\n", 0 },
        { "    Index = 312\n", 312 },
        { "    Index = 313\n", -1 },
        { "    Index = -1\n", -1 },
        { "    Index = soon\n", -1 },
        { "    Place = 150\n", -1 },
    };
    for (const auto& row : kCases) {
        CKCBL packet;
        ASSERT_TRUE(Enter(
            packet, std::string("{ = PrivatePlayerData, zqt_cutconf, 41, 2\n") + row.items + "}\n", "zqt_cutconf"))
            << row.items;
        // Not -1, because one row sends -1: a reader that stored the index before refusing it
        // would otherwise go unnoticed.
        long index = -7;
        EXPECT_EQ(xZqtReadCutIndex(packet, &index), row.read >= 0 ? 1 : 0) << row.items;
        EXPECT_EQ(index, row.read >= 0 ? row.read : -7) << row.items;
    }
}
