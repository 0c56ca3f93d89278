// The rules of mini baccarat without a table: card values, totals, the
// drawing tableau in every case, the outcome, what the bets cost and pay,
// and a coup dealt from a known shoe.
#include <gtest/gtest.h>

#include <string>

#include "CMiniBaccaratRules.h"
#include "CMiniBaccaratShoe.h"
#include "common/testing/CCheatDeck.h"
#include "corekit/testing/TestGlobals.h"

namespace {

using CZqtRulesTest = CGlobalsTest;

// The dealer's chart of punto banco, as printed for the table: rows the
// banker's two-card total 0 to 7, columns the player's third card by its
// face: ace, 2 ... 9, then ten or a face. 'D' the banker draws, 'S' he stands.
const char* const kBankerChart[8] = {
    "DDDDDDDDDD", // 0
    "DDDDDDDDDD", // 1
    "DDDDDDDDDD", // 2
    "DDDDDDDSDD", // 3: not on an 8
    "SDDDDDDSSS", // 4: on 2 to 7
    "SSSDDDDSSS", // 5: on 4 to 7
    "SSSSSDDSSS", // 6: on 6 and 7
    "SSSSSSSSSS", // 7
};

} // namespace

TEST_F(CZqtRulesTest, CardsCountTheirPipsAndTensAndFacesCountTen)
{
    const long kValues[13] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10, 10 };
    for (long suit = 0; suit < 4; ++suit)
        for (long rank = 0; rank < 13; ++rank)
            EXPECT_EQ(BaccaratCardValue(suit * 13 + rank), kValues[rank]) << suit << " " << rank;
}

TEST_F(CZqtRulesTest, TotalsCountModuloTenAndSkipMissingCards)
{
    const struct {
        const char* cards;
        long total;
    } kCases[] = {
        { "Ac 2d", 3 },
        { "9c 9d", 8 },
        { "Tc Kd", 0 },
        { "7c 8d 9h", 4 },
        { "Qc 9d", 9 },
        { "5c 5d Th", 0 },
    };
    for (const auto& row : kCases) {
        std::vector<long> cards = xCardIds(row.cards);
        cards.resize(3, kZqtNoCard);
        EXPECT_EQ(CMiniBaccaratRules::HandTotal(cards.data(), 3), row.total) << row.cards;
    }
}

TEST_F(CZqtRulesTest, EveryTotalAndThirdCardFollowsTheTableau)
{
    long checked = 0;
    for (long p = 0; p <= 9; ++p) {
        for (long b = 0; b <= 9; ++b) {
            const bool natural = p >= 8 || b >= 8;
            const bool playerDraws = CMiniBaccaratRules::PlayerDraws(p, b);
            ASSERT_EQ(playerDraws, !natural && p <= 5) << "P " << p << " B " << b;
            if (!playerDraws) {
                // No third card for the player: the banker draws to 5 unless
                // either hand is a natural.
                EXPECT_EQ(CMiniBaccaratRules::DecideExtraBankCard(p, b, 0), !natural && b <= 5)
                    << "P " << p << " B " << b << " no third card";
                ++checked;
                continue;
            }
            for (long face = 1; face <= 10; ++face) {
                const bool expected = kBankerChart[b][face - 1] == 'D';
                EXPECT_EQ(CMiniBaccaratRules::DecideExtraBankCard(p, b, face), expected)
                    << "P " << p << " B " << b << " third card " << face;
                ++checked;
            }
        }
    }
    // 6 x 8 player totals that draw against the banker's 0 to 7, ten faces
    // each, and the 52 other pairs of totals.
    EXPECT_EQ(checked, 6 * 8 * 10 + 52);
}

TEST_F(CZqtRulesTest, TheEdgeCasesOfTheTableau)
{
    // Player 7 stands, banker 3 draws; player 6 against banker 6 stands.
    EXPECT_TRUE(CMiniBaccaratRules::DecideExtraBankCard(7, 3, 0));
    EXPECT_FALSE(CMiniBaccaratRules::DecideExtraBankCard(6, 6, 0));
    // Banker 4 stands on a player's ten.
    EXPECT_FALSE(CMiniBaccaratRules::DecideExtraBankCard(2, 4, 10));
    // Banker 3 stands on an 8 and draws on anything else.
    EXPECT_FALSE(CMiniBaccaratRules::DecideExtraBankCard(0, 3, 8));
    for (long face : { 1, 2, 7, 9, 10 })
        EXPECT_TRUE(CMiniBaccaratRules::DecideExtraBankCard(0, 3, face)) << face;
    // A natural 8 against a 7: nobody draws.
    EXPECT_FALSE(CMiniBaccaratRules::PlayerDraws(8, 7));
    EXPECT_FALSE(CMiniBaccaratRules::DecideExtraBankCard(8, 7, 0));
}

TEST_F(CZqtRulesTest, TheHigherTotalWins)
{
    EXPECT_EQ(CMiniBaccaratRules::Outcome(8, 7), kZqtWinPlayer);
    EXPECT_EQ(CMiniBaccaratRules::Outcome(3, 9), kZqtWinBanker);
    EXPECT_EQ(CMiniBaccaratRules::Outcome(6, 6), kZqtWinTie);
    EXPECT_EQ(CMiniBaccaratRules::Outcome(0, 0), kZqtWinTie);
}

TEST_F(CZqtRulesTest, WhatTheBetsCostAndPay)
{
    const struct {
        const char* name;
        long outcome;
        TZqtBets bets;
        double debit;
        double win;
        TZqtBets paid;
        double winAmount;
    } kRows[] = {
        { "tie: the tie pays 8 to 1, banker and player stay", kZqtWinTie, { 5, 10, 0 }, 5, 45, { 45, 0, 0 }, 40 },
        { "tie without a tie bet: nothing moves", kZqtWinTie, { 0, 10, 20 }, 0, 0, { 0, 0, 0 }, 0 },
        { "banker: 0.95 to 1", kZqtWinBanker, { 5, 10, 0 }, 15, 19.5, { 0, 19.5, 0 }, 4.5 },
        { "banker: an odd bet pays to the cent", kZqtWinBanker, { 0, 7, 0 }, 7, 13.65, { 0, 13.65, 0 }, 6.65 },
        { "player: even money", kZqtWinPlayer, { 0, 0, 25 }, 25, 50, { 0, 0, 50 }, 25 },
        { "player wins against a banker bet", kZqtWinPlayer, { 0, 20, 0 }, 20, 0, { 0, 0, 0 }, 0 },
        { "every spot, the player wins", kZqtWinPlayer, { 1, 10, 10 }, 21, 20, { 0, 0, 20 }, 0 },
        { "no bets", kZqtWinBanker, { 0, 0, 0 }, 0, 0, { 0, 0, 0 }, 0 },
    };
    for (const auto& row : kRows) {
        const TZqtSettlement s = CMiniBaccaratRules::Settle(row.outcome, row.bets);
        EXPECT_DOUBLE_EQ(s.debit, row.debit) << row.name;
        EXPECT_DOUBLE_EQ(s.win, row.win) << row.name;
        EXPECT_EQ(s.paid, row.paid) << row.name;
        EXPECT_DOUBLE_EQ(s.winAmount, row.winAmount) << row.name;
    }
}

TEST_F(CZqtRulesTest, ACoupIsDealtInTheTablesOrder)
{
    const struct {
        const char* name;
        const char* shoe; // player, player, banker, banker, then the third cards
        const char* player;
        const char* banker;
        long outcome;
    } kCases[] = {
        { "a natural 8 against 7", "5c 3d 4h 3s 9c 9d", "5c 3d", "4h 3s", kZqtWinPlayer },
        { "the player stands on 7, the banker draws on 3", "4c 3d 2h Ac 6s 9d", "4c 3d", "2h Ac 6s", kZqtWinBanker },
        { "both draw", "2c 3d 4h Tc 5d 9s", "2c 3d 5d", "4h Tc 9s", kZqtWinBanker },
        { "the banker stands on 4 against a 9", "2c 3d 4h Tc 9s 5d", "2c 3d 9s", "4h Tc", kZqtWinTie },
        { "the banker stands on 4 against a ten", "Ac Ad 2h 2s Kh 5d", "Ac Ad Kh", "2h 2s", kZqtWinBanker },
        { "6 against 6, no third cards", "3c 3d 4h 2s 9s 9d", "3c 3d", "4h 2s", kZqtWinTie },
    };
    for (const auto& row : kCases) {
        CMiniBaccaratShoe shoe;
        shoe.SetDeck(new CCheatDeck(xCardIds(row.shoe)));
        ASSERT_EQ(shoe.NewShoe(), 1) << row.name;
        TZqtCoup coup;
        ASSERT_EQ(CMiniBaccaratRules::DealCoup(shoe, &coup), 1) << row.name;
        std::vector<long> player = xCardIds(row.player);
        std::vector<long> banker = xCardIds(row.banker);
        player.resize(3, kZqtNoCard);
        banker.resize(3, kZqtNoCard);
        EXPECT_EQ(std::vector<long>(coup.player, coup.player + 3), player) << row.name;
        EXPECT_EQ(std::vector<long>(coup.banker, coup.banker + 3), banker) << row.name;
        EXPECT_EQ(CMiniBaccaratRules::Outcome(coup), row.outcome) << row.name;
    }
}
