// The campaign's reading of the cash log and its round journal, and the
// checks that find a lost, doubled or stray booking.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CashLog.h"

namespace {

using TBytes = std::vector<uint8_t>;

// Writes the lowest byte first, as many bytes as `width` says: 2500 in four bytes becomes C4 09 00
// 00.
void Put(TBytes& bytes, uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A record as the file database writes it.
TBytes Record(uint8_t kind, int32_t user, int64_t cents, int32_t code, int64_t win = 0, int32_t winCode = 0)
{
    // The field widths decide the byte places the tests expect: 21 bytes for kinds 0 and 1, and 33
    // for kind 2 with its win and win code.
    TBytes bytes { kind };
    Put(bytes, 1700000000u, 4);
    Put(bytes, static_cast<uint32_t>(user), 4);
    Put(bytes, static_cast<uint64_t>(cents), 8);
    Put(bytes, static_cast<uint32_t>(code), 4);
    if (kind == 2) {
        Put(bytes, static_cast<uint64_t>(win), 8);
        Put(bytes, static_cast<uint32_t>(winCode), 4);
    }
    return bytes;
}

TBytes Join(std::initializer_list<TBytes> parts)
{
    TBytes all;
    for (const TBytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A stake taken before the round's win is paid apart.
TCashRecord Take(int32_t user, int64_t stake, int32_t code = 50)
{
    TCashRecord record;
    record.kind = 1;
    record.userId = user;
    record.amountCents = stake;
    record.code = code;
    return record;
}

// Builds a credit (kind 0), which stands for a win paid apart from its stake.
TCashRecord Pay(int32_t user, int64_t win, int32_t code)
{
    TCashRecord record;
    record.kind = 0;
    record.userId = user;
    record.amountCents = win;
    record.code = code;
    return record;
}

// Builds a settlement (kind 2), with stake and win in one record. Its win code is the stake's code
// plus one, so a search for code 50 has to go by the stake's code.
TCashRecord Settle(int32_t user, int64_t stake, int64_t win, int32_t code = 50)
{
    TCashRecord record;
    record.kind = 2;
    record.userId = user;
    record.amountCents = stake;
    record.code = code;
    record.winCents = win;
    record.winCode = code + 1;
    return record;
}

} // namespace

TEST(CashLogTest, RecordsOfEveryKindReadBackWithTheirAmounts)
{
    // One record of each kind, with two players mixed, so a wrong record length would shift every
    // field read after it.
    const TBytes log = Join({ Record(0, 7, 150, 9), Record(1, 7, 2500, 60), Record(2, 8, 1000, 50, 2500, 51) });
    std::vector<TCashRecord> records;
    std::string reason;
    ASSERT_TRUE(xReadCashLog(log, records, reason)) << reason;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].kind, 0);
    EXPECT_EQ(records[0].amountCents, 150);
    EXPECT_EQ(records[0].code, 9);
    EXPECT_EQ(records[1].userId, 7);
    EXPECT_EQ(records[1].amountCents, 2500);
    EXPECT_EQ(records[2].userId, 8);
    EXPECT_EQ(records[2].amountCents, 1000);
    EXPECT_EQ(records[2].winCents, 2500);
    EXPECT_EQ(records[2].winCode, 51);
    EXPECT_EQ(records[2].time, 1700000000u);
    // User 7 gained 1.50 and lost 25.00; user 8 won 15.00 net.
    EXPECT_EQ(xCashLogChange(records, 7), 150 - 2500);
    EXPECT_EQ(xCashLogChange(records, 8), 1500);
    // A player with no record in the log has a change of zero.
    EXPECT_EQ(xCashLogChange(records, 9), 0);
}

TEST(CashLogTest, ADamagedLogIsReportedWithTheRecordAtFault)
{
    // These two records fill 21 + 33 = 54 bytes. Cutting 30 leaves 24, hence 3 bytes of the second
    // record at byte 21; a third record appended to the whole log starts at byte 54.
    const TBytes good = Join({ Record(1, 7, 500, 60), Record(2, 7, 1000, 50, 0, 51) });
    const struct {
        const char* name;
        TBytes bytes;
        const char* expected;
    } kCases[] = {
        { "a settlement cut short by a kill", TBytes(good.begin(), good.end() - 30),
            "record 2 at byte 21 is cut short (3 of 33 bytes)" },
        { "a record of no kind", Join({ good, TBytes { 5, 0, 0 } }), "record 3 at byte 54 is of kind 5" },
        { "a negative amount", Record(1, 7, -5, 60), "record 1 books a negative amount" },
    };
    for (const auto& c : kCases) {
        std::vector<TCashRecord> records;
        std::string reason;
        EXPECT_FALSE(xReadCashLog(c.bytes, records, reason)) << c.name;
        EXPECT_NE(reason.find(c.expected), std::string::npos) << c.name << ": " << reason;
    }
}

TEST(CashLogTest, EverySettlementMustTakeTheStakeOfOneRoundLeftOpen)
{
    // The first and the last bet are equal on purpose, so that an amount alone does not tell which
    // round a booking belongs to.
    const std::vector<TStakedRound> rounds = { { 500 }, { 1000 }, { 1500 }, { 500 } };
    // Matching goes forward through the rounds and may skip some. After a settlement of 1000
    // (round 1), one of 500 can only be round 3. Stakes of 500, 500 and 1000 would fit rounds 0, 3
    // and 1 out of order, and have to fail. With multiples 1 and 3, 1500 and then 3000 fit rounds
    // 0 and 1 at three times their bets.
    const struct {
        const char* name;
        std::vector<TCashRecord> records;
        std::vector<int64_t> multiples;
        bool good;
    } kCases[] = {
        { "every round settled once",
            { Settle(7, 500, 0), Settle(7, 1000, 2000), Settle(7, 1500, 0), Settle(7, 500, 1000) }, { 1 }, true },
        { "rounds the kill took before their booking", { Settle(7, 1000, 0), Settle(7, 500, 0) }, { 1 }, true },
        { "another player's and another code's bookings",
            { Settle(8, 700, 0), Settle(7, 700, 0, 60), Settle(7, 500, 0) }, { 1 }, true },
        { "a call's stake of three antes", { Settle(7, 1500, 0), Settle(7, 3000, 0) }, { 1, 3 }, true },
        { "the last round settled twice",
            { Settle(7, 500, 0), Settle(7, 1000, 0), Settle(7, 1500, 0), Settle(7, 500, 0), Settle(7, 500, 0) }, { 1 },
            false },
        { "a round settled twice in a row", { Settle(7, 1000, 0), Settle(7, 1000, 0) }, { 1 }, false },
        { "a stake of no round", { Settle(7, 700, 0) }, { 1 }, false },
        { "a stake no multiple makes", { Settle(7, 2000, 0) }, { 1, 3 }, false },
        { "stakes taken first, wins paid apart", { Take(7, 500), Pay(7, 1000, 51), Take(7, 1000), Take(7, 500) }, { 1 },
            true },
        { "a stake taken twice", { Take(7, 500), Take(7, 500), Take(7, 1000) }, { 1 }, false },
    };
    for (const auto& c : kCases) {
        // Matching records the booked cents in the rounds it is given, so each case starts from
        // its own copy.
        std::vector<TStakedRound> fresh = rounds;
        const std::string found = xMatchSettlements(c.records, 7, 50, fresh, c.multiples);
        EXPECT_EQ(found.empty(), c.good) << c.name << ": " << found;
    }
}

TEST(CashLogTest, TheJournalOfRoundsReadsWholeLinesOnly)
{
    std::vector<TStakedRound> rounds;
    std::string reason;
    ASSERT_TRUE(xReadStakedRounds("500\n1500\n25", rounds, reason)) << reason;
    ASSERT_EQ(rounds.size(), 2u) << "the line the kill cut is no round";
    EXPECT_EQ(rounds[0].betCents, 500);
    EXPECT_EQ(rounds[1].betCents, 1500);
    // A word that is no number, an empty line, a negative bet and a number with a tail must each
    // fail, since all of them are whole lines.
    for (const char* bad : { "500\nfive\n", "500\n\n", "-5\n", "12x\n" }) {
        EXPECT_FALSE(xReadStakedRounds(bad, rounds, reason)) << bad;
    }
}

TEST(CashLogTest, StakesOfRoundsNeverSeenToTheirEndAreSummed)
{
    std::vector<TStakedRound> rounds;
    std::string reason;
    ASSERT_TRUE(xReadStakedRounds("500\n1000\n1500\n200\n", rounds, reason)) << reason;
    // Rounds 0, 1 and 3 were booked; the kill cut round 1 before its end,
    // round 2 before its stake was booked.
    const std::vector<TCashRecord> records = { Take(7, 500), Take(7, 1000), Take(7, 200) };
    // The stakes 500, 1000 and 200 match rounds 0, 1 and 3, which leaves round 2 with nothing
    // booked. The match has to come before the sum, which is made from the booked cents.
    ASSERT_EQ(xMatchSettlements(records, 7, 50, rounds, { 1 }), "");
    ASSERT_TRUE(xReadFinishedRounds("0\n3\n", rounds, reason)) << reason;
    // Round 1 is booked but not finished and gives the 1000; round 2 is unfinished too, but
    // without a booking it adds nothing.
    EXPECT_EQ(xUnfinishedStakeCents(rounds), 1000);
    EXPECT_EQ(rounds[2].bookedCents, 0);
    EXPECT_TRUE(rounds[3].finished);
    // Finished rounds are named by index from 0, so with four rounds 4 is already out of range.
    for (const char* bad : { "4\n", "-1\n", "x\n", "\n" }) {
        EXPECT_FALSE(xReadFinishedRounds(bad, rounds, reason)) << bad;
    }
    // Marks from the earlier reading stay. Rounds 0 and 3 are still finished and round 1 now joins
    // them, so the sum falls to 0; had they been cleared, 500 and 200 would remain.
    ASSERT_TRUE(xReadFinishedRounds("1\n2", rounds, reason)) << "a last line cut short is no round";
    EXPECT_FALSE(rounds[2].finished);
    EXPECT_EQ(xUnfinishedStakeCents(rounds), 0);
}
