// The settlement the server table books by, held against a plain reference
// written here (its own ranking of the parts, its own foul check, ties to
// the bank, its own commission and booking), deal by deal over a million
// random deals: two seats and the dealer, the bank with the dealer or with a
// seat, every hand set by the house way except, now and then, a seat's own
// random split (which may foul). Also the booking's edge cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "PaigowCards.h"
#include "xPaigowHouseWay.h"
#include "xPaigowSettle.h"

namespace {

// A million deals in eight shards of their own seeds, each its own test.
constexpr long kShards = 8;
constexpr long kDealsPerShard = 125000;

// --- the reference ---------------------------------------------------------------------

long RefRank(long card)
{
    if (card == kQvJoker)
        return 14;
    const long value = card % 13;
    return value == 0 ? 14 : value + 1;
}

// A five-card part as a key that orders like the hands: the class, then a
// straight's rank, else the ranks (the joker an ace) by group size and rank.
std::vector<long> FiveKey(const long* five)
{
    long straightRank = 0;
    const long code = xQvReferenceClass(five, &straightRank);
    if (straightRank)
        return { code, straightRank };
    long count[15] = {};
    for (long i = 0; i < 5; ++i)
        ++count[RefRank(five[i])];
    std::vector<long> key { code };
    for (long size = 5; size >= 1; --size)
        for (long rank = 14; rank >= 2; --rank)
            for (long n = 0; count[rank] == size && n < size; ++n)
                key.push_back(rank);
    return key;
}

// A two-card part: a pair above any two different cards.
std::vector<long> TwoKey(const long* two)
{
    const long a = RefRank(two[0]);
    const long b = RefRank(two[1]);
    if (a == b)
        return { 1, a };
    return { 0, std::max(a, b), std::min(a, b) };
}

// The five-card part as a two-card hand would see it: a pair (its highest
// pair) or its two highest cards.
std::vector<long> FiveAsTwo(const long* five)
{
    long count[15] = {};
    for (long i = 0; i < 5; ++i)
        ++count[RefRank(five[i])];
    for (long rank = 14; rank >= 2; --rank)
        if (count[rank] >= 2)
            return { 1, rank };
    std::vector<long> ranks;
    for (long i = 0; i < 5; ++i)
        ranks.push_back(RefRank(five[i]));
    std::sort(ranks.rbegin(), ranks.rend());
    return { 0, ranks[0], ranks[1] };
}

bool Fouls(const long* hand)
{
    // Anything above one pair stands above any two cards.
    if (FiveKey(hand + 2)[0] >= kQvTwoPairs)
        return false;
    return FiveAsTwo(hand + 2) < TwoKey(hand);
}

struct TRefResult {
    long high = 0;
    long low = 0;
    long outcome = 0; // +1 the other wins, -1 the banker, 0 push
};

TRefResult Against(const long* banker, const long* other)
{
    TRefResult r;
    r.high = FiveKey(other + 2) > FiveKey(banker + 2) ? 1 : 0;
    r.low = TwoKey(other) > TwoKey(banker) ? 1 : 0;
    r.outcome = r.high && r.low ? 1 : (!r.high && !r.low ? -1 : 0);
    return r;
}

double Cents(double amount)
{
    return std::round(amount * 100.0) / 100.0;
}

struct TRefBooking {
    double stake = 0;
    double paid = 0;
};

// Nets before commission: seats, then the dealer's.
void RefSettle(const long hands[3][7], const double* bets, long banker, double* net, TRefResult* results)
{
    constexpr long kDealer = 2;
    for (long h = 0; h < 3; ++h)
        net[h] = 0;
    if (banker != kDealer) {
        results[banker] = Against(hands[kDealer], hands[banker]);
        net[banker] += results[banker].outcome * bets[banker];
        net[kDealer] -= results[banker].outcome * bets[banker];
    }
    for (long seat = 0; seat < 2; ++seat) {
        if (seat == banker)
            continue;
        if (Fouls(hands[seat])) {
            results[seat] = TRefResult {};
            results[seat].outcome = -1;
        } else {
            results[seat] = Against(hands[banker], hands[seat]);
        }
        net[seat] += results[seat].outcome * bets[seat];
        net[banker] -= results[seat].outcome * bets[seat];
    }
}

TRefBooking RefBook(double bet, double net)
{
    // The commission in whole cents: 95 of every hundred, a half cent to
    // the winner.
    if (net > 0) {
        const long cents = std::lround(net * 100);
        net = static_cast<double>(cents * 95 / 100 + (cents * 95 % 100 >= 50 ? 1 : 0)) / 100.0;
    }
    TRefBooking booking;
    booking.stake = net < -bet ? -net : bet;
    booking.paid = booking.stake + net;
    return booking;
}

} // namespace

class CQvSettleShard : public ::testing::TestWithParam<long> {};

TEST_P(CQvSettleShard, RandomDealsSettleAsTheReferenceDoes)
{
    std::mt19937 random(static_cast<uint32_t>(590059 + GetParam()));
    std::vector<long> deck(kQvDeckCards);
    std::iota(deck.begin(), deck.end(), 0);
    std::uniform_int_distribution<long> cents(500, 20000);
    long fouls = 0;
    long playerBanks = 0;
    for (long deal = 0; deal < kDealsPerShard; ++deal) {
        std::shuffle(deck.begin(), deck.end(), random);
        long hands[3][7];
        for (long h = 0; h < 3; ++h)
            std::copy_n(&deck[static_cast<size_t>(h * 7)], 7, hands[h]);
        const long banker = static_cast<long>(random() % 3); // 2: the dealer
        for (long h = 0; h < 3; ++h) {
            // Now and then the second seat sets its own hand, any way at all.
            if (h == 1 && banker != 1 && random() % 8 == 0)
                std::shuffle(hands[h], hands[h] + 7, random);
            else
                ASSERT_EQ(SetHouseWay(hands[h]), 1);
        }
        const double bets[2] = { static_cast<double>(cents(random)) / 100.0,
            static_cast<double>(cents(random)) / 100.0 };

        TQvRound round;
        for (long h = 0; h < 3; ++h) {
            const long hand = h == 2 ? kQvDealer : h;
            std::copy_n(hands[h], 7, round.cards[hand]);
            round.inPlay[hand] = 1;
            round.bet[hand] = h == 2 ? 0.0 : bets[h];
        }
        round.banker = banker == 2 ? kQvDealer : banker;
        xQvSettleRound(&round);
        xQvTakeCommission(&round);

        double net[3];
        TRefResult results[3];
        RefSettle(hands, bets, banker, net, results);
        fouls += banker != 1 && Fouls(hands[1]) ? 1 : 0;
        playerBanks += banker != 2 ? 1 : 0;
        for (long seat = 0; seat < 2; ++seat) {
            const TQvBooking booking = xQvBooking(bets[seat], round.win[seat]);
            const TRefBooking expected = RefBook(bets[seat], net[seat]);
            ASSERT_EQ(booking.stake, Cents(expected.stake)) << "deal " << deal << " seat " << seat;
            ASSERT_EQ(booking.paid, Cents(expected.paid)) << "deal " << deal << " seat " << seat << ": "
                                                          << xQvCardText(hands[seat], 7) << " against "
                                                          << xQvCardText(hands[banker], 7);
            ASSERT_EQ(round.firstResult[seat], results[seat].high) << "deal " << deal << " seat " << seat;
            ASSERT_EQ(round.secondResult[seat], results[seat].low) << "deal " << deal << " seat " << seat;
        }
    }
    // Both ways of banking and the fouls were played often.
    EXPECT_GT(playerBanks, kDealsPerShard / 2);
    EXPECT_GT(fouls, kDealsPerShard / 100);
}

INSTANTIATE_TEST_SUITE_P(AMillionDeals, CQvSettleShard, ::testing::Range(0L, kShards));

TEST(CQvSettleTest, TheBookingTakesTheStakeOnceAndPaysTheRest)
{
    const struct {
        double bet;
        double win;
        double stake;
        double paid;
    } kCases[] = {
        { 10, 9.5, 10, 19.5 }, // a win after commission
        { 10, 0, 10, 10 }, // a push returns the bet
        { 10, -10, 10, 0 }, // a loss
        { 10, -25, 25, 0 }, // a bank's loss beyond its bet
        { 10, -4.5, 10, 5.5 }, // a bank that lost less than its bet
        { 0, 5, 0, 0 }, // no bet, nothing booked
    };
    for (const auto& c : kCases) {
        const TQvBooking booking = xQvBooking(c.bet, c.win);
        EXPECT_EQ(booking.stake, c.stake) << c.bet << " " << c.win;
        EXPECT_EQ(booking.paid, c.paid) << c.bet << " " << c.win;
    }
}

TEST(CQvSettleTest, TheCommissionTakesFivePerCentOfAWinInWholeCents)
{
    TQvRound round;
    round.win[0] = 10;
    round.win[1] = 0.07; // 0.0665
    round.win[2] = -10;
    round.win[3] = 177.7; // 168.815: the half cent goes to the winner
    round.win[kQvDealer] = 3;
    xQvTakeCommission(&round);
    EXPECT_EQ(round.win[0], 9.5);
    EXPECT_EQ(round.win[1], 0.07);
    EXPECT_EQ(round.win[3], 168.82);
    EXPECT_EQ(round.win[2], -10);
    EXPECT_EQ(round.win[kQvDealer], 2.85);
}
