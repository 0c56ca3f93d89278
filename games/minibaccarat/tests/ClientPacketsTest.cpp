// The readers of what the table sends its clients, on packets as they come
// over the wire: what reads, and every way the cards, bets and results are
// refused.
#include <gtest/gtest.h>

#include <string>

#include "common/table/xTableItems.h"
#include "common/testing/CurrentError.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/TestGlobals.h"
#include "xMiniBaccaratClientPackets.h"

namespace {

using CZqtClientPacketsTest = CGlobalsTest;

// Parses the text and then moves to the main chunk's first item, where the readers begin. A text
// that does not parse returns false before the packet is moved.
bool Import(CKCBL& packet, const std::string& text)
{
    if (!packet.Import(text.c_str(), static_cast<long>(text.size())))
        return false;
    packet.MainChunk();
    packet.FirstItem();
    return true;
}

// The packet's first player chunk of that name, entered.
bool Enter(CKCBL& packet, const char* name, const std::string& items)
{
    // `items` must end with a line break so that the closing brace gets its own line. The header
    // carries the user id 41 and then the seat 2.
    if (!Import(packet, std::string("{ = PlayerData, ") + name + ", 41, 2\n" + items + "}\n"))
        return false;
    // Neither starting value matches what is expected, so outputs left unwritten count as a
    // failure.
    long seat = -1;
    unsigned long id = 0;
    // On success the packet stands inside the player's chunk, ready for the reader under test to
    // fetch its items.
    return xRecvEnterPlayerChunk(packet, kChunkPlayerData, name, &seat, &id) && seat == 2 && id == 41;
}

} // namespace

TEST_F(CZqtClientPacketsTest, TheCoupsCardsAreTwoAHandAndAThirdOrNone)
{
    struct Row {
        const char* cards;
        bool reads;
    };
    // The banker's three cards come first, then the player's three. Ids run from 0 to 51, and -1
    // means no card, which only the third place of a hand may hold.
    const Row rows[] = {
        { "{1, 2, -1, 3, 4, 5}", true },
        { "{0, 51, 12, 13, 26, -1}", true },
        { "{1, 2, -1, 3, 52, -1}", false }, // beyond the deck
        { "{1, -1, -1, 3, 4, -1}", false }, // the banker without a second card
        { "{1, 2, -1, -1, 4, -1}", false }, // the player without a first card
        { "{-2, 2, -1, 3, 4, -1}", false },
        { "{1, 2}", false },
        { "7", false },
    };
    for (const Row& row : rows) {
        // Packet and coup are new for each row, so the check for nothing written sees no cards
        // from an earlier row.
        CKCBL packet;
        ASSERT_TRUE(Import(packet, std::string("zqt_deal\nCards = ") + row.cards + "\n"));
        TZqtCoup coup;
        EXPECT_EQ(xZqtReadDealCards(packet, &coup, "who:"), row.reads ? 1 : 0) << row.cards;
        if (row.reads)
            continue;
        // The caller's text becomes the whole error text, with nothing added.
        EXPECT_EQ(xCurrentErrorText(), "who:") << row.cards;
        EXPECT_EQ(coup.banker[0], kZqtNoCard) << "nothing is written";
    }
    // A good read checked by value: 51, the highest id, lands as the banker's third card, and the
    // fourth number is the player's first.
    CKCBL packet;
    ASSERT_TRUE(Import(packet, "zqt_deal\nCards = {1, 2, 51, 3, 4, -1}\n"));
    TZqtCoup coup;
    ASSERT_EQ(xZqtReadDealCards(packet, &coup, "who:"), 1);
    EXPECT_EQ(coup.banker[2], 51);
    EXPECT_EQ(coup.player[0], 3);
    EXPECT_EQ(coup.player[2], kZqtNoCard);
}

TEST_F(CZqtClientPacketsTest, ASeatsBetsAreWholeAmounts)
{
    struct Row {
        const char* items;
        bool reads;
    };
    // All three bets must be there, even a bet of 0, and each must be a whole number that is not
    // negative.
    const Row rows[] = {
        { "Bet1 = 5\nBet2 = 25\nBet3 = 0\n", true },
        { "Bet1 = 5\nBet2 = 25\n", false },
        { "Bet1 = -5\nBet2 = 25\nBet3 = 0\n", false },
        { "Bet1 = 5\nBet2 = 2.5\nBet3 = 0\n", false },
        { "Bet1 = 5\nBet2 = inf\nBet3 = 0\n", false },
        { "Bet1 = five\nBet2 = 25\nBet3 = 0\n", false },
    };
    for (const Row& row : rows) {
        CKCBL packet;
        ASSERT_TRUE(Enter(packet, "zqt_tableinfo", row.items)) << row.items;
        TZqtBets bets;
        EXPECT_EQ(xZqtReadSeatBets(packet, &bets, "bets:"), row.reads ? 1 : 0) << row.items;
        // In order the fields are tie, banker and player. A refusal leaves all three at their
        // defaults: with a Bet2 of 2.5, the good 5 before it must not be stored either.
        if (row.reads)
            EXPECT_EQ(bets, (TZqtBets { 5, 25, 0 }));
        else
            EXPECT_EQ(bets, TZqtBets {});
    }
}

TEST_F(CZqtClientPacketsTest, AResultNamesAHandAndPaysWholeCents)
{
    struct Row {
        const char* items;
        const char* error; // nullptr: reads
    };
    // Here the bets are what goes back to the player, so cents are allowed. In the first row a 25
    // banker bet returns with 23.75 won, 48.75 in all; less the 30 staked with a 5 tie bet, that
    // is a win of 18.75. In the second, 45 and 25 come back for the same 30, a win of 40.
    const Row rows[] = {
        { "WinAmount = 18.75\nWinCondition = 2\nBet1 = 0\nBet2 = 48.75\nBet3 = 0\n", nullptr },
        { "WinAmount = 40\nWinCondition = 3\nBet1 = 45\nBet2 = 25\nBet3 = 0\n", nullptr },
        { "WinCondition = 2\nBet1 = 0\nBet2 = 48.75\nBet3 = 0\n", "(2)" },
        { "WinAmount = 18.75\nWinCondition = 4\nBet1 = 0\nBet2 = 48.75\nBet3 = 0\n", "(2)" },
        { "WinAmount = 18.75\nWinCondition = 0\nBet1 = 0\nBet2 = 48.75\nBet3 = 0\n", "(2)" },
        { "WinAmount = -1\nWinCondition = 2\nBet1 = 0\nBet2 = 48.75\nBet3 = 0\n", "(2)" },
        { "WinAmount = 18.751\nWinCondition = 2\nBet1 = 0\nBet2 = 48.75\nBet3 = 0\n", "(2)" },
        { "WinAmount = 18.75\nWinCondition = 2\n", "(3)" },
        { "WinAmount = 18.75\nWinCondition = 2\nBet1 = 0\nBet2 = nan\nBet3 = 0\n", "(3)" },
        { "WinAmount = 18.75\nWinCondition = 2\nBet1 = -2\nBet2 = 48.75\nBet3 = 0\n", "(3)" },
    };
    for (const Row& row : rows) {
        CKCBL packet;
        ASSERT_TRUE(Enter(packet, "zqt_windata", row.items)) << row.items;
        TZqtWinData data;
        // The first text reports a bad amount or condition, the second bad bets, so the error
        // tells which part of the result was refused.
        EXPECT_EQ(xZqtReadWinData(packet, &data, "(2)", "(3)"), row.error ? 0 : 1) << row.items;
        if (row.error) {
            EXPECT_EQ(xCurrentErrorText(), row.error) << row.items;
            // A packet with condition 0 is itself refused, so 0 can only be the untouched starting
            // value.
            EXPECT_EQ(data.winCondition, 0) << "nothing is written";
        }
    }
    CKCBL packet;
    ASSERT_TRUE(Enter(packet, "zqt_windata", rows[0].items));
    TZqtWinData data;
    ASSERT_EQ(xZqtReadWinData(packet, &data, "(2)", "(3)"), 1);
    // Quarters are exact in binary, so plain equality works for 18.75 and 48.75.
    EXPECT_EQ(data.winAmount, 18.75);
    EXPECT_EQ(data.winCondition, kZqtWinBanker);
    EXPECT_EQ(data.paid, (TZqtBets { 0, 48.75, 0 }));
}
