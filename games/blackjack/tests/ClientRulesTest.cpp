// The blackjack client's rules that need no table: bet-limit texts, hand
// value texts and voices, and the seat record's sums, double and split.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CBlackJackClientPlayer.h"
#include "TableFixture.h"
#include "feltview/CCardTable.h"
#include "feltview/CPocket.h"
#include "xBlackJackClientRules.h"

TEST(QjClientRules, LimitTextsTellTheLimitBrokenWithOrWithoutDecimals)
{
    CBetLimitTexts texts;
    texts.SetTexts("The minimum is $", " per hand.", "The maximum is $", nullptr, "You have not enough money.");
    char text[CBetLimitTexts::kTextSize];
    struct TCase {
        double amount, available, minimum, maximum;
        long checkMinimum;
        long result;
        const char* text;
    };
    // A refused bet gives 0 and a message, an accepted one 1 and an empty text. Whole amounts
    // print without decimals, 12.5 as 12.50. With checkMinimum 0 a bet of 3 passes under a minimum
    // of 5, and the null fourth text lets the maximum message end at the amount.
    const TCase cases[] = {
        { 3, 100, 5, 500, 1, 0, "The minimum is $5 per hand." },
        { 3, 100, 12.5, 500, 1, 0, "The minimum is $12.50 per hand." },
        { 3, 100, 5, 500, 0, 1, "" },
        { 600, 1000, 5, 500, 0, 0, "The maximum is $500" },
        // The minimum comes before the maximum.
        { 3, 100, 5, 2, 1, 0, "The minimum is $5 per hand." },
        { 50, 40, 5, 500, 0, 0, "You have not enough money." },
        { 40, 40, 5, 500, 1, 1, "" },
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(texts.CheckBet(c.amount, c.available, c.minimum, c.maximum, c.checkMinimum, text, sizeof(text)),
            c.result);
        EXPECT_STREQ(text, c.text);
    }
}

TEST(QjClientRules, ALongScriptTextIsCutToTheBuffer)
{
    const std::string prefix(400, 'p');
    CBetLimitTexts texts;
    texts.SetTexts(prefix.c_str(), "%s%n", nullptr, nullptr, nullptr);
    // Larger than kTextSize on purpose: the text must be cut at kTextSize - 1 characters even
    // though the size passed in would allow 20 more.
    char text[CBetLimitTexts::kTextSize + 20];
    // Leaves no zero byte behind, so strlen finds an end only if CheckBet wrote one.
    std::memset(text, 'x', sizeof(text));
    EXPECT_EQ(texts.CheckBet(1, 100, 5, 500, 1, text, sizeof(text)), 0);
    EXPECT_EQ(std::strlen(text), CBetLimitTexts::kTextSize - 1);
    // A script's "%" is a character, never a format.
    char small[16];
    texts.SetTexts("a%s", "%n%d", nullptr, nullptr, nullptr);
    texts.CheckBet(1, 100, 5, 500, 1, small, sizeof(small));
    EXPECT_STREQ(small, "a%s5%n%d");
    // Missing texts give the bare amount or nothing.
    CBetLimitTexts bare;
    // 1000 is above the maximum of 500, and with no texts set only the limit itself is printed.
    bare.CheckBet(1000, 5000, 5, 500, 0, small, sizeof(small));
    EXPECT_STREQ(small, "500");
    // Here the money is short, a message without an amount, so nothing is left to print.
    bare.CheckBet(10, 5, 5, 500, 0, small, sizeof(small));
    EXPECT_STREQ(small, "");
}

TEST(QjClientRules, HandValueTextsAndVoices)
{
    struct TCase {
        long high, low, cards;
        bool split, dealer, pays;
        const char* text;
        std::vector<long> voice;
    };
    // A total is spoken as sample 13 plus the total. A high total above 21 is dropped, so 24/14
    // reads 14. The player hears both totals at 7/17 but only the high one at 9/19; the dealer's
    // 7/17 is shown as plain 17, while 6/16 keeps both. A two-card 21 after a split is no Black
    // Jack, the last flag silences the dealer's blackjack, and a single card has no voice.
    const TCase cases[] = {
        { 21, 11, 2, false, false, false, "Black Jack", { kQjSamplePlayerBlackjack } },
        { 21, 11, 2, false, true, false, "Black Jack", { kQjSampleDealerBlackjack } },
        { 21, 11, 2, false, true, true, "Black Jack", {} },
        { 21, 11, 2, true, false, false, "11/21", { 13 + 21 } },
        { 25, 25, 3, false, false, false, "25 BUST!", { kQjSamplePlayerBust } },
        { 25, 25, 3, false, true, false, "25 BUST!", { kQjSampleDealerBust } },
        { 16, 16, 2, false, false, false, "16", { 13 + 16 } },
        { 24, 14, 3, false, false, false, "14", { 13 + 14 } },
        { 17, 7, 2, false, false, false, "7/17", { 13 + 7, 13 + 17 } },
        { 19, 9, 2, false, false, false, "9/19", { 13 + 19 } },
        { 16, 6, 2, false, true, false, "6/16", { 13 + 16 } },
        { 17, 7, 2, false, true, false, "17", { 13 + 17 } },
        { 11, 1, 1, false, false, false, "1/11", {} },
        { 10, 10, 1, false, true, false, "10", {} },
    };
    for (const TCase& c : cases) {
        const TQjHandValue value = xQjHandValue(c.high, c.low, c.cards, c.split, c.dealer, c.pays, nullptr, nullptr);
        EXPECT_STREQ(value.text, c.text) << c.high << "/" << c.low;
        EXPECT_EQ(value.voice, c.voice) << c.text;
    }
}

namespace {

// Gives each test a fresh card table and an empty record for seat 2, whose cards lie in pocket 2,
// or in 10 and 11 once split.
class QjSeatRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        cards.Init(17, 4, 13, 13);
        record.Setup(&cards, 2, 0);
        record.ResetSeat();
    }
    // Adds to the cards already there, so a second call extends the hand; a new hand needs
    // ResetSeat first.
    void Deal(const std::string& text)
    {
        for (long id : xQjCards(text))
            record.AddCard(id);
    }
    CCardTable cards;
    CBlackJackClientPlayer record;
};

} // namespace

TEST_F(QjSeatRecord, PocketsAndTotals)
{
    EXPECT_EQ(record.pockets[0], 2);
    EXPECT_EQ(record.pockets[1], 10);
    EXPECT_EQ(record.pockets[2], 11);
    Deal("AA9");
    long high = 0, low = 0;
    record.GetHandTotals(&high, &low);
    // The low total is 1 + 1 + 9 = 11; only one ace may count 11, which gives 21.
    EXPECT_EQ(high, 21);
    EXPECT_EQ(low, 11);
}

TEST_F(QjSeatRecord, SplitMovesTheCardsAndTellsAces)
{
    Deal("AA");
    EXPECT_TRUE(record.MaySplit(100));
    // The result 1 tells that the split pair was aces.
    EXPECT_EQ(record.SplitCards(), 1);
    EXPECT_EQ(record.IsSplit(), 1);
    EXPECT_EQ(cards.GetPocket(2)->GetNumCards(), 0);
    EXPECT_EQ(cards.GetPocket(10)->GetNumCards(), 1);
    EXPECT_EQ(cards.GetPocket(11)->GetNumCards(), 1);
    record.SetCurrentHand(1);
    EXPECT_EQ(record.CurrentPocketNumber(), 10);
    EXPECT_FALSE(record.MaySplit(100)) << "a split seat splits no more";
}

TEST_F(QjSeatRecord, WhichPairsSplit)
{
    struct TCase {
        const char* cards;
        bool split;
    };
    // Points decide, not ranks: ten and queen both count 10 and split, ten and ace do not. Three
    // eights fail because a pair is exactly two cards.
    for (const TCase& c : { TCase { "TQ", true }, TCase { "TA", false }, TCase { "88", true }, TCase { "89", false },
             TCase { "888", false } }) {
        record.ResetSeat();
        Deal(c.cards);
        // Set after ResetSeat, which clears the bet. Splitting needs this amount again, so 10 is
        // enough and 9.99 is not.
        record.bet1 = 10;
        EXPECT_EQ(record.MaySplit(10), c.split) << c.cards;
        EXPECT_FALSE(c.split && record.MaySplit(9.99)) << c.cards << " without the money";
    }
}

TEST_F(QjSeatRecord, DoubleNeedsTwoCardsTheMoneyAndAListedTotal)
{
    Deal("65");
    record.bet1 = 10;
    const long sums[] = { 10, 11 };
    // A null list allows any total. The 11 of this hand is then found in { 10, 11 } but not in { 9
    // }.
    EXPECT_TRUE(record.MayDouble(10, nullptr, 0));
    EXPECT_FALSE(record.MayDouble(9, nullptr, 0));
    EXPECT_TRUE(record.MayDouble(10, sums, 2));
    const long others[] = { 9 };
    EXPECT_FALSE(record.MayDouble(10, others, 1));
    // The third card alone now bars the double, as money and list would both allow it.
    Deal("2");
    EXPECT_FALSE(record.MayDouble(100, nullptr, 0));
}

TEST_F(QjSeatRecord, InsuranceStakeAndRebet)
{
    record.bet1 = 20;
    record.SetInsured(1);
    // Insurance costs half the bet: 20 + 10 = 30. With argument 0 the insurance is left out.
    EXPECT_EQ(record.TotalBet(1), 30);
    EXPECT_EQ(record.TotalBet(0), 20);
    // A doubled bet of 20 came from 10: the stake is a quarter.
    record.MarkDoubled();
    EXPECT_EQ(record.TotalBet(1), 25);
    // A lost stake stays among the bets until the seat is reset.
    record.TakeInsurance();
    EXPECT_EQ(record.IsInsured(), 0);
    EXPECT_EQ(record.TotalBet(1), 25);
    // Must come before ResetSeat, which sets bet1 to 0; the saved amount outlives the reset in
    // rebet.
    record.SaveOldBet();
    record.ResetSeat();
    EXPECT_EQ(record.bet1, 0);
    EXPECT_EQ(record.TotalBet(1), 0);
    EXPECT_EQ(record.rebet, 20);
    // One short of the saved 20, so no bet is placed at all, not even a smaller one.
    record.RestoreOldBet(19);
    EXPECT_EQ(record.bet1, 0);
    record.RestoreOldBet(20);
    EXPECT_EQ(record.bet1, 20);
}

TEST_F(QjSeatRecord, BustMarksFollowTheCurrentHand)
{
    // Before a split the mark belongs to hand 0; afterwards hands 1 and 2 are marked separately.
    record.MarkBust();
    EXPECT_EQ(record.IsBust(0), 1);
    record.ResetSeat();
    Deal("88");
    record.SplitCards();
    record.SetCurrentHand(2);
    record.MarkBust();
    EXPECT_EQ(record.IsBust(2), 1);
    EXPECT_EQ(record.IsBust(1), 0);
    // A hand number outside the record reads as not bust.
    EXPECT_EQ(record.IsBust(7), 0);
}
