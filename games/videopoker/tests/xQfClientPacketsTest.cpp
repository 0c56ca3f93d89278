// Video poker's broadcasts as the client reads them: figures a machine
// cannot show are mended, a missing item is named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/table/xTableItems.h"
#include "common/testing/CurrentError.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/TestGlobals.h"
#include "xQfClientPackets.h"

namespace {

// Feeds hand-written packet text through the same chunk entry and readers that turn a broadcast
// into a deal or a set of holds. Chunk() imports the text and enters its first chunk, and the
// reader under test then takes the items from the packet it returns. Out-of-range figures must
// come back mended with a result of 1, while a missing or short item must give 0 and leave its
// name in the current error.
class CQfPacketTest : public CGlobalsTest {
protected:
    // Enters the first chunk `name` of a packet of the given items.
    CKCBL& Chunk(const char* name, const std::string& items)
    {
        // The header carries player id 41 and seat 2; the seat is checked below once the chunk is
        // entered.
        m_text = std::string("{ = PlayerData, ") + name + ", 41, 2\n" + items + "}\n";
        m_packet.Import(m_text.c_str(), static_cast<long>(m_text.size()));
        m_packet.RestartMode(0);
        m_packet.MainChunk();
        m_packet.FirstItem();
        long seat = -1;
        unsigned long id = 0;
        EXPECT_EQ(xRecvEnterPlayerChunk(m_packet, kChunkPlayerData, name, &seat, &id), 1);
        EXPECT_EQ(seat, 2);
        // This is the fixture's one packet, so the next call to Chunk() replaces what the
        // reference shows.
        return m_packet;
    }

    // Kept in the fixture so that the imported text outlives the call to Chunk().
    std::string m_text;
    CKCBL m_packet;
};

// The items as sent, followed by the values the reader must hand back.
struct TDealFirstCase {
    const char* items;
    long bet, credits, winId;
    std::vector<long> cards;
};

TEST_F(CQfPacketTest, AFirstDealIsMendedIntoAHandTheMachineCanShow)
{
    // The first case passes unchanged. In the second, bet 7 drops to 5, credits -3 rise to 0, win
    // id 11 becomes 0, and the cards -5, 52 and 60 become -1 while 0 and 51, the end values, stay.
    // The third lifts bet 0 to 1 and turns win id -1 into 0.
    const TDealFirstCase cases[] = {
        { "qfdata_deal_bet = 5\nqfdata_deal_credits = 15\nqfdata_deal_winid = 2\nqfdata_deal_cards = 9, 48, 14, 29, 47\n",
            5, 15, 2, { 9, 48, 14, 29, 47 } },
        { "qfdata_deal_bet = 7\nqfdata_deal_credits = -3\nqfdata_deal_winid = 11\nqfdata_deal_cards = -5, 52, 0, 51, 60\n",
            5, 0, 0, { -1, -1, 0, 51, -1 } },
        { "qfdata_deal_bet = 0\nqfdata_deal_credits = 0\nqfdata_deal_winid = -1\nqfdata_deal_cards = 1, 2, 3, 4, 5\n",
            1, 0, 0, { 1, 2, 3, 4, 5 } },
    };
    for (const TDealFirstCase& c : cases) {
        TQfDealFirst deal;
        ASSERT_EQ(xQfReadDealFirst(Chunk(kQfBrcDealFirst, c.items), &deal), 1) << c.items;
        EXPECT_EQ(deal.bet, c.bet) << c.items;
        EXPECT_EQ(deal.credits, c.credits) << c.items;
        EXPECT_EQ(deal.winId, c.winId) << c.items;
        EXPECT_EQ(std::vector<long>(deal.cards, deal.cards + kQfHandCards), c.cards) << c.items;
    }
}

TEST_F(CQfPacketTest, AFinalDealKeepsMoneyInCentsAndLeavesNoAmountUnknown)
{
    TQfDealFinal deal;
    ASSERT_EQ(xQfReadDealFinal(Chunk(kQfBrcDealFinal,
                                   "qfdata_deal_credits = 30\nqfdata_deal_winid = 4\nqfdata_deal_winamount = 15\n"
                                   "qfdata_special_virtualmoney = 995.004\nqfdata_deal_cards = 9, 48, 3, 29, 47\n"),
                  &deal),
        1)
        << xCurrentErrorText();
    EXPECT_EQ(deal.credits, 30);
    EXPECT_EQ(deal.winId, 4);
    EXPECT_EQ(deal.winAmount, 15);
    // 995.004 is brought to whole cents.
    EXPECT_DOUBLE_EQ(deal.money, 995.0);
    ASSERT_EQ(xQfReadDealFinal(Chunk(kQfBrcDealFinal,
                                   "qfdata_deal_credits = -30\nqfdata_deal_winid = 4\nqfdata_deal_winamount = -15\n"
                                   "qfdata_special_virtualmoney = -12.5\nqfdata_deal_cards = 9, 48, 3, 29, 47\n"),
                  &deal),
        1);
    // The same struct is read into again, so the 30 and 15 of the first read must be overwritten,
    // not left standing.
    EXPECT_EQ(deal.credits, 0);
    EXPECT_EQ(deal.winAmount, 0);
    // Negative money becomes -1, unlike credits and win amount, which stop at 0; a reader of this
    // field has to tell -1 from an empty purse.
    EXPECT_EQ(deal.money, -1);
}

TEST_F(CQfPacketTest, AMissingItemIsNamedAndHoldsKeepTheirFiveBits)
{
    TQfDealFinal deal;
    EXPECT_EQ(xQfReadDealFinal(Chunk(kQfBrcDealFinal,
                                   "qfdata_deal_credits = 1\nqfdata_deal_winid = 1\nqfdata_deal_winamount = 0\n"),
                  &deal),
        0);
    // The cards are absent too, but the error must name the money item, in capitals although the
    // packet text is in small letters.
    EXPECT_NE(xCurrentErrorText().find("'QFDATA_SPECIAL_VIRTUALMONEY'"), std::string::npos) << xCurrentErrorText();
    TQfDealFirst first;
    EXPECT_EQ(xQfReadDealFirst(Chunk(kQfBrcDealFirst, "qfdata_deal_bet = 1\nqfdata_deal_credits = 4\n"
                                                      "qfdata_deal_winid = 0\nqfdata_deal_cards = 1, 2, 3\n"),
                  &first),
        0);
    // Three cards instead of five fail the whole read; the hand is not filled up with -1.
    EXPECT_NE(xCurrentErrorText().find("'QFDATA_DEAL_CARDS'"), std::string::npos) << xCurrentErrorText();
    long holds = -1;
    ASSERT_EQ(xQfReadHolds(Chunk(kQfBrcHold, "qfdata_hold_flags = 95\n"), &holds), 1);
    // 95 is 64 + 31: the bit above the five cards is dropped and all five holds remain.
    EXPECT_EQ(holds, 31);
}

} // namespace
