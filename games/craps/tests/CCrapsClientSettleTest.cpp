// The craps client table's settlement of a roll with several seats, step by
// step as the animation states call it (a table without a window, so that
// every chip move is done as soon as it is started): the lost chips of a
// position go to the dealer as one stack, the won chips are paid the highest
// seat first with the seat's cash rising as each stack arrives, and the come
// and don't come bets move to their points keeping the total bet.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CCrapsClientTable.h"

namespace {

// One seat's bet, and what the digested win table left at its position.
struct TSeatBet {
    long seat;
    long position;
    double bet;
    double win;
};

constexpr long kLost = -2;
constexpr long kMaxPasses = 400;

void Lay(CCrapsClientTable& table, const std::vector<TSeatBet>& bets)
{
    for (const TSeatBet& b : bets) {
        CCrapsClientPlayer& record = table.jzPlayers[b.seat];
        record.bets[b.position] = b.bet;
        record.wins[b.position] = b.win;
        record.totalBet += b.bet;
    }
}

// Calls the step until it answers 1, `watch` after every call; the number of
// calls (kMaxPasses when it never ended).
long RunStep(const std::function<long()>& step, const std::function<void()>& watch = {})
{
    for (long calls = 1; calls <= kMaxPasses; ++calls) {
        const long done = step();
        if (watch)
            watch();
        if (done)
            return calls;
    }
    return kMaxPasses;
}

std::vector<double> TotalBets(const CCrapsClientTable& table)
{
    std::vector<double> totals;
    for (const CCrapsClientPlayer& record : table.jzPlayers)
        totals.push_back(record.totalBet);
    return totals;
}

} // namespace

TEST(CJzClientSettle, EachPositionsLostChipsGoToTheDealerAsOneStackInPositionOrder)
{
    const struct {
        const char* what;
        std::vector<TSeatBet> bets;
        std::vector<double> stacks;
        std::vector<double> totals;
    } kCases[] = {
        { "two seats lose on the field", { { 0, kJzField, 10, kLost }, { 2, kJzField, 25, kLost } }, { 35 },
            { 0, 0, 0, 0 } },
        { "three positions, a seat keeping a bet that won",
            { { 3, kJzAny7, 5, kLost }, { 1, kJzPassLine, 20, kLost }, { 3, kJzField, 10, kLost },
                { 2, kJzPassLine, 15, kLost }, { 0, kJzHard8, 4, 0 } },
            { 35, 10, 5 }, { 4, 0, 0, 0 } },
        { "nothing lost", { { 1, kJzPlace + 2, 12, 0 } }, {}, { 0, 12, 0, 0 } },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        CCrapsClientTable table;
        Lay(table, c.bets);
        std::vector<double> stacks;
        RunStep([&] { return table.CollectLosses(); },
            [&] {
                if (table.lastLossStack != 0)
                    stacks.push_back(table.lastLossStack);
                table.lastLossStack = 0;
            });
        EXPECT_EQ(stacks, c.stacks);
        EXPECT_EQ(TotalBets(table), c.totals);
        for (const TSeatBet& b : c.bets)
            EXPECT_EQ(table.jzPlayers[b.seat].bets[b.position], b.win == kLost ? 0 : b.bet)
                << b.seat << "/" << b.position;
        EXPECT_EQ(table.positionCounter, 0);
    }
}

TEST(CJzClientSettle, WinsArePaidTheHighestSeatFirstAndTheCashRisesAsEachStackArrives)
{
    const struct {
        const char* what;
        std::vector<TSeatBet> bets;
        std::vector<std::string> arrivals; // "seat:cash", in the order the stacks arrive
        std::vector<double> totals;
    } kCases[] = {
        { "three seats win on the pass line",
            { { 0, kJzPassLine, 10, 20 }, { 1, kJzPassLine, 20, 40 }, { 3, kJzPassLine, 5, 10 } },
            { "3:110", "1:140", "0:120" }, { 0, 0, 0, 0 } },
        { "one position after the other; a returned bet goes back like a win",
            { { 2, kJzField, 10, 20 }, { 0, kJzPassLine, 10, 20 }, { 2, kJzPassLine, 5, 10 }, { 1, kJzBuy, 25, 25 } },
            { "2:110", "0:120", "2:130", "1:125" }, { 0, 0, 0, 0 } },
        { "a bet that stays is not paid", { { 1, kJzPlace, 10, 0 } }, {}, { 0, 10, 0, 0 } },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        CCrapsClientTable table;
        Lay(table, c.bets);
        for (double& cash : table.shownCash)
            cash = 100;
        std::vector<double> cash(table.shownCash, table.shownCash + kJzSeats);
        std::vector<std::string> arrivals;
        std::vector<std::vector<double>> firstShown;
        RunStep([&] { return table.PayWins(); },
            [&] {
                if (firstShown.empty()) {
                    for (const CCrapsClientPlayer& record : table.jzPlayers)
                        firstShown.emplace_back(record.bets, record.bets + kJzPositions);
                }
                for (long seat = 0; seat < kJzSeats; ++seat) {
                    if (table.shownCash[seat] == cash[static_cast<size_t>(seat)])
                        continue;
                    cash[static_cast<size_t>(seat)] = table.shownCash[seat];
                    arrivals.push_back(std::to_string(seat) + ":"
                        + std::to_string(static_cast<long>(cash[static_cast<size_t>(seat)])));
                }
            });
        EXPECT_EQ(arrivals, c.arrivals);
        EXPECT_EQ(TotalBets(table), c.totals);
        // After the first call every winning stack of the first position
        // shows its win value, all of them at once.
        long first = kJzPositions;
        for (const TSeatBet& b : c.bets)
            if (b.win > 0)
                first = std::min(first, b.position);
        for (const TSeatBet& b : c.bets) {
            if (b.position != first || b.win <= 0)
                continue;
            EXPECT_EQ(firstShown[static_cast<size_t>(b.seat)][static_cast<size_t>(first)], b.win) << "seat " << b.seat;
        }
        EXPECT_EQ(table.subState, kJzPaySearch);
        EXPECT_EQ(table.positionCounter, 0);
    }
}

TEST(CJzClientSettle, ComeAndDontComeBetsMoveToTheirPointsKeepingEachTotal)
{
    CCrapsClientTable table;
    const struct {
        long seat;
        double come;
        long comeTarget;
        double dontCome;
        long dontComeTarget;
    } kSeats[] = {
        { 0, 10, kJzComePoint + 3, 0, 0 }, // come point 8
        { 1, 0, 0, 15, kJzDontComePoint + 1 }, // don't come 5
        { 2, 5, kJzComePoint, 0, 0 }, // come point 4
        { 3, 20, kJzComePoint + 5, 30, kJzDontComePoint + 2 }, // come point 10, don't come 6
    };
    for (const auto& s : kSeats) {
        CCrapsClientPlayer& record = table.jzPlayers[s.seat];
        record.bets[kJzCome] = s.come;
        record.comeMoveAmount = s.come;
        record.comeMoveTarget = s.comeTarget;
        record.bets[kJzDontCome] = s.dontCome;
        record.dontComeMoveAmount = s.dontCome;
        record.dontComeMoveTarget = s.dontComeTarget;
        record.totalBet = s.come + s.dontCome;
    }
    const std::vector<double> totals = TotalBets(table);
    // Each seat with a move takes one call, and one more call ends the step.
    EXPECT_EQ(RunStep([&] { return table.MoveComeBets(); }), 4);
    for (const auto& s : kSeats) {
        const CCrapsClientPlayer& record = table.jzPlayers[s.seat];
        EXPECT_EQ(record.bets[kJzCome], 0) << s.seat;
        if (s.come > 0) {
            EXPECT_EQ(record.bets[s.comeTarget], s.come) << s.seat;
        }
        // The don't come bets wait for their own step.
        EXPECT_EQ(record.bets[kJzDontCome], s.dontCome) << s.seat;
    }
    EXPECT_EQ(RunStep([&] { return table.MoveDontComeBets(); }), 3);
    for (const auto& s : kSeats) {
        const CCrapsClientPlayer& record = table.jzPlayers[s.seat];
        EXPECT_EQ(record.bets[kJzDontCome], 0) << s.seat;
        if (s.dontCome > 0) {
            EXPECT_EQ(record.bets[s.dontComeTarget], s.dontCome) << s.seat;
        }
    }
    EXPECT_EQ(TotalBets(table), totals);
    EXPECT_EQ(table.currentSeat, 0);
}

TEST(CJzClientSeatCash, AnotherSeatsCashGoesDownWithTheChipsItLaysOutsideASettlement)
{
    const struct {
        const char* what;
        bool asOwnItem; // the amount in an item "bet" of its own
        long animating;
        double shown; // the seat's cash shown after the chip
    } kCases[] = {
        { "the amount behind the position", false, 0, 190 },
        { "the amount in its own item", true, 0, 190 },
        { "while a settlement moves chips the cash stays where it is", false, 1, 200 },
    };
    constexpr long kOther = 3;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        CCrapsClientTable table;
        table.seatMoney.assign(kJzSeats, 200.0);
        for (double& cash : table.shownCash)
            cash = 200;
        table.animating = c.animating;
        CKCBL packet;
        if (c.asOwnItem) {
            ASSERT_EQ(packet.NewItem("index", KLONG, static_cast<long>(kJzField), KEND), 1);
            ASSERT_EQ(packet.NewItem("bet", KDOUBLE, 10.0, KEND), 1);
        } else {
            ASSERT_EQ(packet.NewItem("index", KLONG, static_cast<long>(kJzField), KDOUBLE, 10.0, KEND), 1);
        }
        packet.MainChunk();
        bool marked = false;
        ASSERT_EQ(table.ReadSeatChunk(packet, kOther, 77, false, &marked), 1);
        EXPECT_TRUE(marked);
        EXPECT_EQ(table.jzPlayers[kOther].totalBet, 10);
        EXPECT_DOUBLE_EQ(table.shownCash[kOther], c.shown);
        EXPECT_DOUBLE_EQ(table.shownCash[0], 200) << "another seat's cash moved";
    }
}
