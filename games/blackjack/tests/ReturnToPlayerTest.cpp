// The return to player of the simulation against the same figure worked out
// here from the rules alone: the shoe's composition, the dealer's draws to
// 17 and the strategy's expected value over every deal, without the game's
// own code for totals, dealer play or payouts.
//
// The rules as the table plays them: six decks filled again for every
// round; two cards to the seat, the dealer's up card and face-down card; the
// dealer peeks under an ace or a ten and a dealer blackjack takes the
// original bet (a player blackjack pushes); a player blackjack is paid 3 to
// 2 at once; any two cards may double, also after a split; one split a seat,
// split aces take one card each and ace and ten then count 21, not a
// blackjack; the dealer stands on 17 (optionally drawing on a soft 17); three
// sevens pay the bonus of the hand's bet at once; no insurance is taken.
//
// The expected value is exact for the shoe's composition except in two
// places: the dealer's draws see the cards of the hand being settled but not
// those of the other hand of a split, and the two hands of a split are
// valued each as if played alone. Both effects are far below the
// simulation's standard error.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "CBlackJackSimulation.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xRandom.h"

namespace {

// Ranks 1 (ace) to 10 (ten to king).
constexpr int kRanks = 10;

struct TShoe {
    int count[kRanks + 1] = {};
    int total = 0;

    static TShoe Full()
    {
        TShoe shoe;
        for (int r = 1; r <= 9; ++r)
            shoe.count[r] = 6 * 4;
        shoe.count[10] = 6 * 16;
        shoe.total = 6 * 52;
        return shoe;
    }
    double P(int rank) const { return static_cast<double>(count[rank]) / total; }
    TShoe Without(int rank) const
    {
        TShoe less = *this;
        --less.count[rank];
        --less.total;
        return less;
    }
    // The cards gone from a full shoe, five bits a rank (a round takes far
    // fewer than 32 cards).
    uint64_t Key() const
    {
        const TShoe full = Full();
        uint64_t key = 0;
        for (int r = 1; r <= kRanks; ++r)
            key = (key << 5) | static_cast<uint64_t>(full.count[r] - count[r]);
        return key;
    }
};

// A hand as the rules see it: the sum counting aces 1, whether it holds an
// ace, its cards, and whether they are all sevens.
struct THand {
    int low = 0;
    bool ace = false;
    int cards = 0;
    bool sevens = true;
    int first = 0; // the first card's rank

    THand With(int rank) const
    {
        THand more = *this;
        more.low += rank;
        more.ace = more.ace || rank == 1;
        more.sevens = more.sevens && rank == 7;
        if (more.cards == 0)
            more.first = rank;
        ++more.cards;
        return more;
    }
    int Best() const { return ace && low + 10 <= 21 ? low + 10 : low; }
    bool Soft() const { return ace && low + 10 <= 21; }
};

// The dealer's final totals 17 to 21 (index 0 to 4) and a bust (5).
using TDealer = std::array<double, 6>;

class CReturnModel {
public:
    CReturnModel(TQjStrategy strategy, bool drawOnSoft17, bool tripleSeven)
        : m_strategy(strategy)
        , m_drawOnSoft17(drawOnSoft17)
        , m_tripleSeven(tripleSeven)
    {
    }

    // 1 plus the expected net result of a round betting 1.
    double Return()
    {
        const TShoe full = TShoe::Full();
        double ev = 0;
        for (int p1 = 1; p1 <= kRanks; ++p1) {
            const TShoe s1 = full.Without(p1);
            for (int p2 = 1; p2 <= kRanks; ++p2) {
                const TShoe s2 = s1.Without(p2);
                for (int up = 1; up <= kRanks; ++up) {
                    const TShoe s3 = s2.Without(up);
                    for (int hole = 1; hole <= kRanks; ++hole) {
                        const double p = full.P(p1) * s1.P(p2) * s2.P(up) * s3.P(hole);
                        if (p > 0)
                            ev += p * Deal(s3.Without(hole), p1, p2, up, hole);
                    }
                }
            }
        }
        return 1 + ev;
    }

private:
    double Deal(const TShoe& shoe, int p1, int p2, int up, int hole)
    {
        const bool dealerBlackjack = (up == 1 && hole == 10) || (up == 10 && hole == 1);
        const bool playerBlackjack = (p1 == 1 && p2 == 10) || (p1 == 10 && p2 == 1);
        if (dealerBlackjack)
            return playerBlackjack ? 0 : -1;
        if (playerBlackjack)
            return 1.5;
        m_up = up;
        m_hole = hole;
        return Play(shoe, THand().With(p1).With(p2), false, true);
    }

    // The dealer's totals drawing from the shoe, starting from up card and
    // face-down card (no blackjack among them).
    const TDealer& Dealer(const TShoe& shoe)
    {
        const uint64_t key = (shoe.Key() << 7) | static_cast<uint64_t>(m_up * 11 + m_hole);
        auto found = m_dealer.find(key);
        if (found != m_dealer.end())
            return found->second;
        TDealer dist {};
        DealerFrom(shoe, THand().With(m_up).With(m_hole), 1.0, dist);
        return m_dealer.emplace(key, dist).first->second;
    }

    void DealerFrom(const TShoe& shoe, const THand& hand, double p, TDealer& dist) const
    {
        const int total = hand.Best();
        if (total > 21) {
            dist[5] += p;
            return;
        }
        const bool soft17 = total == 17 && hand.Soft();
        if (total >= 17 && !(soft17 && m_drawOnSoft17)) {
            dist[static_cast<size_t>(total - 17)] += p;
            return;
        }
        for (int r = 1; r <= kRanks; ++r)
            if (shoe.count[r])
                DealerFrom(shoe.Without(r), hand.With(r), p * shoe.P(r), dist);
    }

    // Standing on the hand (not a blackjack): its net result for a bet of 1.
    double Stand(const TShoe& shoe, const THand& hand)
    {
        const int total = hand.Best();
        if (total > 21)
            return -1;
        const TDealer& dealer = Dealer(shoe);
        double ev = dealer[5];
        for (int d = 17; d <= 21; ++d) {
            const double p = dealer[static_cast<size_t>(d - 17)];
            ev += total > d ? p : total < d ? -p : 0;
        }
        return ev;
    }

    double Bonus(const THand& hand) const { return m_tripleSeven && hand.cards == 3 && hand.sevens ? 1.0 : 0.0; }

    // Playing the hand on from here by the strategy: the net result for a
    // bet of 1, bonuses included. split: the seat has split; first: the
    // hand's first decision on two cards (a pair may split).
    double Play(const TShoe& shoe, const THand& hand, bool split, bool first)
    {
        if (hand.low > 21)
            return -1;
        const bool twoCards = hand.cards == 2;
        TQjView view {};
        view.low = hand.low;
        view.high = hand.ace ? hand.low + 10 : hand.low;
        view.cards = hand.cards;
        view.pairPoints = twoCards && first && hand.low == 2 * hand.first ? hand.first : 0;
        view.mayDouble = twoCards;
        view.maySplit = view.pairPoints != 0 && !split;
        view.dealerUp = m_up;
        const long action = m_strategy(view);
        if (action == kQjActionHit) {
            double ev = 0;
            for (int r = 1; r <= kRanks; ++r) {
                if (!shoe.count[r])
                    continue;
                const THand more = hand.With(r);
                ev += shoe.P(r) * (Bonus(more) + Play(shoe.Without(r), more, split, false));
            }
            return ev;
        }
        if (action == kQjActionDouble && view.mayDouble) {
            double ev = 0;
            for (int r = 1; r <= kRanks; ++r) {
                if (!shoe.count[r])
                    continue;
                const THand more = hand.With(r);
                ev += shoe.P(r) * 2 * (Bonus(more) + Stand(shoe.Without(r), more));
            }
            return ev;
        }
        if (action == kQjActionSplit && view.maySplit)
            return 2 * SplitHand(shoe, hand.first);
        return Stand(shoe, hand);
    }

    // One hand of a split pair: its first card, then a card from the shoe.
    double SplitHand(const TShoe& shoe, int rank)
    {
        double ev = 0;
        for (int r = 1; r <= kRanks; ++r) {
            if (!shoe.count[r])
                continue;
            const THand hand = THand().With(rank).With(r);
            ev += shoe.P(r) * (rank == 1 ? Stand(shoe.Without(r), hand) : Play(shoe.Without(r), hand, true, true));
        }
        return ev;
    }

    TQjStrategy m_strategy;
    bool m_drawOnSoft17;
    bool m_tripleSeven;
    int m_up = 0;
    int m_hole = 0;
    std::unordered_map<uint64_t, TDealer> m_dealer;
};

class CReturnToPlayerTest : public CGlobalsTest {
protected:
    void TearDown() override
    {
        xSetRandomSource(nullptr);
        CGlobalsTest::TearDown();
    }

    struct TPlayed {
        double rtp;
        double error;
    };
    // The simulation's return and its standard error over `rounds` rounds,
    // from a repeatable source.
    static TPlayed Simulate(TQjStrategy strategy, bool soft17, bool sevens, long rounds)
    {
        xSeedRandomizer(20240611);
        xSetRandomSource(xDeterministicRand);
        CBlackJackRules rules;
        rules.SetDrawOnSoft17(soft17);
        rules.SetTripleSeven(sevens);
        CBlackJackSimulation simulation(rules, strategy);
        simulation.Play(rounds);
        return { simulation.Return(), simulation.StandardError() };
    }
};

constexpr long kRounds = 600000;

} // namespace

TEST_F(CReturnToPlayerTest, TheSimpleStrategyReturnsWhatTheRulesGive)
{
    const double model = CReturnModel(xQjSimpleStrategy, false, true).Return();
    const TPlayed played = Simulate(xQjSimpleStrategy, false, true, kRounds);
    std::printf("simple strategy: model %.5f, simulation %.5f +- %.5f\n", model, played.rtp,
        played.error);
    EXPECT_NEAR(played.rtp, model, 3 * played.error);
    // Dealing the dealer's rules to the player costs him about five percent.
    EXPECT_GT(model, 0.93);
    EXPECT_LT(model, 0.97);
}

TEST_F(CReturnToPlayerTest, TheBasicStrategyReturnsWhatTheRulesGive)
{
    const double model = CReturnModel(xQjBasicStrategy, false, true).Return();
    const TPlayed played = Simulate(xQjBasicStrategy, false, true, kRounds);
    std::printf("basic strategy: model %.5f, simulation %.5f +- %.5f\n", model, played.rtp,
        played.error);
    EXPECT_NEAR(played.rtp, model, 3 * played.error);
    EXPECT_GT(model, 0.99);
    EXPECT_LT(model, 1.0);
}

TEST_F(CReturnToPlayerTest, DrawingOnSoft17CostsThePlayer)
{
    const double stands = CReturnModel(xQjBasicStrategy, false, false).Return();
    const double draws = CReturnModel(xQjBasicStrategy, true, false).Return();
    const TPlayed played = Simulate(xQjBasicStrategy, true, false, kRounds);
    EXPECT_NEAR(played.rtp, draws, 3 * played.error);
    // A dealer drawing on soft 17 takes about two tenths of a percent more.
    EXPECT_LT(draws, stands - 0.001);
    EXPECT_GT(draws, stands - 0.004);
}
