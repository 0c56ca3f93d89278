// The real-money campaign's check: each round of the player's journal
// against its own stretch of the cash log, so that a round booked twice, a
// finished round never booked, a win no outcome pays and a stake neither
// played out nor given back are each caught at their round.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "MoneyLedger.h"

namespace {

constexpr int32_t kPlayer = 7;

TCashRecord Settle(int64_t stake, int64_t win, int32_t user = kPlayer)
{
    TCashRecord record;
    record.kind = 2;
    record.userId = user;
    record.amountCents = stake;
    record.winCents = win;
    return record;
}

TCashRecord Stake(int64_t cents)
{
    TCashRecord record;
    record.kind = 1;
    record.userId = kPlayer;
    record.amountCents = cents;
    return record;
}

TCashRecord Credit(int64_t cents)
{
    TCashRecord record;
    record.kind = 0;
    record.userId = kPlayer;
    record.amountCents = cents;
    return record;
}

// A blackjack bet of 10 (lost, pushed, won, a blackjack) and a video poker
// deal of a quarter (jacks or better pays 1 coin, two pairs 2).
const TMoneyGame kRoundGame { 1000, { 0, 1000, 2000, 2500 }, false };
const TMoneyGame kDealGame { 25, { 25, 50 }, true, true };
// A keno ticket of a dollar, whose draw the table makes by itself.
const TMoneyGame kTicketGame { 100, { 1500 }, true, false };

// The journal's "S" line for a round staked when the log held `records`
// records of the given kinds before it (settlements 33 bytes, the others
// 21).
std::string Staked(int64_t cents, const std::vector<TCashRecord>& before)
{
    const std::vector<uint64_t> offsets = xCashLogOffsets(before);
    uint64_t size = 0;
    if (!before.empty())
        size = offsets.back() + (before.back().kind == 2 ? 33 : 21);
    return "S " + std::to_string(cents) + " " + std::to_string(size) + "\n";
}

struct TCase {
    const char* what;
    const TMoneyGame* game;
    // The journal, built round by round over the log as it grows: each
    // round's lines, then the records its stretch books.
    struct TStep {
        int64_t stake;
        std::string after; // "R", "O 1051 1000\nF", ... ("" none)
        std::vector<TCashRecord> books;
    };
    std::vector<TStep> steps;
    // The fault expected (a part of its text), or null for none.
    const char* fault;
};

std::string Lines(const std::string& after)
{
    return after.empty() ? "" : after + "\n";
}

TEST(MoneyLedgerTest, EachRoundIsCheckedAgainstItsOwnStretchOfTheLog)
{
    const std::vector<TCase> cases = {
        { "rounds settled once each", &kRoundGame,
            { { 1000, "R", { Settle(1000, 2000) } }, { 1000, "R", { Settle(1000, 0) } } }, nullptr },
        { "an interrupted round never booked took nothing", &kRoundGame,
            { { 1000, "", {} }, { 1000, "R", { Settle(1000, 2500) } } }, nullptr },
        { "an interrupted round settled by its table", &kRoundGame,
            { { 1000, "", { Settle(1000, 1000) } }, { 1000, "R", { Settle(1000, 0) } } }, nullptr },
        { "a stored round restored and played out", &kRoundGame, { { 1000, "O 1051 1000\nF", { Settle(1000, 2000) } } },
            nullptr },
        // The second booking of round 0 would fit round 1's open stretch
        // under a greedy match by amount; here it stays round 0's.
        { "a round booked twice", &kRoundGame,
            { { 1000, "R", { Settle(1000, 0), Settle(1000, 0) } }, { 1000, "", {} } }, "round 0 is booked 2 times" },
        { "a finished round never booked", &kRoundGame, { { 1000, "R", {} }, { 1000, "R", { Settle(1000, 0) } } },
            "round 0 was played to its result but never booked" },
        { "a restored round never booked", &kRoundGame, { { 1000, "O 1051 1000\nF", {} } },
            "round 0 was played to its result but never booked" },
        { "a win that no outcome pays", &kRoundGame, { { 1000, "R", { Settle(1000, 1900) } } },
            "round 0 pays 1900 cents" },
        { "a settlement of the wrong stake", &kRoundGame, { { 1000, "R", { Settle(2000, 0) } } },
            "takes a stake of 2000" },
        { "a stake taken apart in a round game", &kRoundGame, { { 1000, "R", { Settle(1000, 0), Stake(1000) } } },
            "booked apart" },
        { "a deal and its draw", &kDealGame, { { 25, "R", { Stake(25), Credit(50) } }, { 25, "R", { Stake(25) } } },
            nullptr },
        { "a deal whose play was refunded", &kDealGame, { { 25, "", { Stake(25), Credit(25) } } }, nullptr },
        { "a stored deal restored and drawn", &kDealGame, { { 25, "O 7051 25\nF", { Stake(25), Credit(25) } } },
            nullptr },
        { "a deal taken twice", &kDealGame, { { 25, "R", { Stake(25), Stake(25) } } }, "takes its stake 2 times" },
        { "a draw paid twice", &kDealGame, { { 25, "R", { Stake(25), Credit(50), Credit(50) } } }, "credited 2 times" },
        { "a credit without a stake", &kDealGame, { { 25, "", { Credit(25) } } }, "credited without a stake" },
        { "a refused restore that kept the stake", &kDealGame, { { 25, "O 7051 25\nX", { Stake(25) } } },
            "refused its restore and its stake was never given back" },
        { "a finished deal whose stake was never taken", &kDealGame, { { 25, "R", {} } }, "its stake was never taken" },
        { "a deal left with its stake, never drawn nor offered", &kDealGame, { { 25, "", { Stake(25) } } },
            "its second step was never asked" },
        { "a deal whose draw went out and lost unseen", &kDealGame, { { 25, "D", { Stake(25) } } }, nullptr },
        { "a restored deal drawn and lost unseen", &kDealGame, { { 25, "D\nO 7051 25\nD", { Stake(25) } } }, nullptr },
        { "a restored deal whose table died before the draw", &kDealGame, { { 25, "D\nO 7051 25", { Stake(25) } } },
            "never asked since its last restore" },
        { "a ticket the table drew alone", &kTicketGame, { { 100, "", { Stake(100) } } }, nullptr },
        { "a credit that is no pay", &kDealGame, { { 25, "R", { Stake(25), Credit(30) } } }, "credits 30 cents" },
        { "a booking of another player", &kRoundGame, { { 1000, "R", { Settle(1000, 0), Settle(1000, 0, 8) } } },
            "of another player" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TCashRecord> records;
        std::string journal = "L\n";
        for (const TCase::TStep& step : c.steps) {
            journal += Staked(step.stake, records) + Lines(step.after);
            records.insert(records.end(), step.books.begin(), step.books.end());
        }
        std::vector<TMoneyRound> rounds;
        std::string reason;
        ASSERT_TRUE(xReadMoneyJournal(journal, rounds, reason)) << reason;
        TMoneyFigures figures;
        const std::vector<std::string> faults
            = xCheckMoneyRounds(records, xCashLogOffsets(records), kPlayer, *c.game, rounds, figures);
        if (!c.fault) {
            EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
            continue;
        }
        bool found = false;
        for (const std::string& fault : faults)
            found = found || fault.find(c.fault) != std::string::npos;
        EXPECT_TRUE(found) << ::testing::PrintToString(faults);
    }
}

TEST(MoneyLedgerTest, AStakeLeftBookedWithAnUnseenOutcomeIsCountedApart)
{
    const std::vector<TCashRecord> records = { Stake(25), Stake(25), Credit(25) };
    const std::string journal = "S 25 0\nD\nS 25 21\n";
    std::vector<TMoneyRound> rounds;
    std::string reason;
    ASSERT_TRUE(xReadMoneyJournal(journal, rounds, reason)) << reason;
    TMoneyFigures figures;
    EXPECT_TRUE(xCheckMoneyRounds(records, xCashLogOffsets(records), kPlayer, kDealGame, rounds, figures).empty());
    EXPECT_EQ(figures.unseen, 1);
    EXPECT_EQ(figures.unseenCents, 25);
    EXPECT_EQ(figures.refunded, 1);
    EXPECT_EQ(figures.booked, 2);
}

TEST(MoneyLedgerTest, AJournalThatTellsOfNoRoundOrAWrongOfferIsRefused)
{
    const struct {
        const char* journal;
        const char* reason;
    } cases[] = {
        { "R\n", "none was staked" },
        { "S 1000 0\nO 1051 2500\n", "not its own" },
        { "S 1000 0\nR\nO 1051 1000\n", "whose result was seen" },
        { "S 1000 40\nS 1000 0\n", "before the last round's" },
        { "S 1000 0\nF\n", "no known form" },
        { "S ten 0\n", "no amount" },
        { "Q\n", "no known kind" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.journal);
        std::vector<TMoneyRound> rounds;
        std::string reason;
        EXPECT_FALSE(xReadMoneyJournal(c.journal, rounds, reason));
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
    // A line the kill cut short is no line.
    std::vector<TMoneyRound> rounds;
    std::string reason;
    EXPECT_TRUE(xReadMoneyJournal("L\nS 1000 0\nR\nS 10", rounds, reason)) << reason;
    ASSERT_EQ(rounds.size(), 1u);
    EXPECT_TRUE(rounds[0].finished);
}

} // namespace
