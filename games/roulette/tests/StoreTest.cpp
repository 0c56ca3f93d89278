// The table's part of the game store: stored and read back in each step of
// the round on every variant, and damaged stores refused without a change.
#include <gtest/gtest.h>

#include <limits>

#include "TableFixture.h"

namespace {

using TBytes = TStoreBytes;

// Bytes of one seat in the store: 193 stakes and the final flag.
constexpr size_t kSeatBytes = kWqTableEntries * 8 + 4;
// The table's values after the four seats: seven limits, the level, the
// history, five extended limits, the extended flag, the wheel's direction.
constexpr size_t kLimitsAt = 4 * kSeatBytes;
// Each offset is built on the one before, so the order of these constants has to be the order of
// the store. With 193 entries a seat takes 193 * 8 + 4 = 1548 bytes, the limits start at 6192 and
// the level at 6192 + 56 = 6248. Nothing is padded.
constexpr size_t kLevelAt = kLimitsAt + 7 * 8;
constexpr size_t kHistoryAt = kLevelAt + 4;
constexpr size_t kExtAt = kHistoryAt + kWqHistoryLength * 4;
constexpr size_t kExtFlagAt = kExtAt + kWqExtLimits * 8;
constexpr size_t kDirectionAt = kExtFlagAt + 4;
// Compared with the size of a real store below, so a field added to the store without its offset
// here is noticed.
constexpr size_t kStoreBytes = kDirectionAt + 4;

// Takes the fixture and the server class together, because both the table id and the rules for a
// legal store depend on the variant.
template <class TFixture, class TServer> class TWqStoreTest : public TGameStoreHarness<TFixture, TServer> {
protected:
    void OpenCopy()
    {
        // The copy gets the next table id, so it is a different table from the server. The base
        // class depends on the template's parameters, so its member is found only through this->.
        this->OpenCopyAs(
            xWqTestTableId(TFixture::kVariant) + 1, [](TServer& table) { table.SetBetLimits(kWqTestBetLimits); });
    }
};

using CWqFrenchStoreTest = TWqStoreTest<CWqFrenchTest, CFrenchserverRouletteServerTable>;
using CWqEuropeanStoreTest = TWqStoreTest<CWqEuropeanTest, CEuroserverRouletteServerTable>;

long StraightOf(long number)
{
    return CRouletteLayout::Of(EWqVariant::French).StraightPosition(number);
}

} // namespace

TEST_F(CWqFrenchStoreTest, EveryStepStoresAndReadsBackWhole)
{
    Start({ 7, 19 }, [](CRouletteServerTable& table) { table.SetExtBetLimits(kWqTestExtLimits); });
    // The last level, so that the values read back differ from those of level 0.
    server.SetLimitLevel(2);
    OpenCopy();
    Seat({ 0, 3 });
    ASSERT_TRUE(BetTable(0, { { StraightOf(7), 10 }, { 178, 25 } }, 1));
    // Seat 0 has a finished table and seat 3 a single stake that was never finished, so both kinds
    // pass through the store.
    ASSERT_TRUE(BetOne(3, StraightOf(19), 6.75));
    Take();
    long checked = 0;
    // The condition does the checking: at each step it stores the server, restores the copy and
    // compares the bytes of both. It ends the run once 7 has moved to the second history entry,
    // which happens when 19 falls after it.
    RunUntil([&] {
        const TBytes bytes = Stored(server);
        EXPECT_EQ(bytes.size(), kStoreBytes);
        EXPECT_EQ(Restore(bytes), 1) << xCurrentErrorText();
        EXPECT_EQ(Stored(copy), bytes) << "round " << server.roundState << " step " << server.gameState;
        ++checked;
        return server.history->Entries()[1] == 7;
    });
    // Guards against a run that ends after a few steps and so checks almost nothing.
    EXPECT_GT(checked, 10);
    EXPECT_EQ(copy.history->Entries()[0], 19u);
    EXPECT_EQ(copy.history->Entries()[1], 7u);
    // Two spins have turned the French wheel to 1 and back to 0.
    EXPECT_EQ(copy.wheelDirection, 0);
    EXPECT_EQ(copy.limitLevel, 2);
    EXPECT_EQ(copy.limits.extendedFlag, 1);
    // The last of the five extended limits of the last level, index 14 of the 15 configured.
    EXPECT_EQ(copy.limits.extLimits[4], 600);
}

TEST_F(CWqFrenchStoreTest, TheStakesComeBackWithTheirSeats)
{
    Start({});
    OpenCopy();
    Seat({ 1 });
    const TWqStakes stakes = { { StraightOf(7), 10.25 }, { 178, 25 }, { 186, 3 } };
    ASSERT_TRUE(BetTable(1, stakes, 1));
    Take();
    ASSERT_EQ(Restore(Stored(server)), 1) << xCurrentErrorText();
    // All entries are compared, not just the three staked, so a stake that lands on a wrong
    // position is found as well.
    for (long p = 0; p < kWqTableEntries; ++p)
        EXPECT_EQ(copy.players[1]->bets[p], stakes.count(p) ? stakes.at(p) : 0.0) << p;
    EXPECT_EQ(copy.players[1]->finalFlag, 1);
}

TEST_F(CWqEuropeanStoreTest, DamagedStoresAreRefusedAndChangeNothing)
{
    Start({});
    OpenCopy();
    Seat({ 1 });
    ASSERT_TRUE(BetTable(1, { { 178, 25 } }, 1));
    Take();
    const TBytes good = Stored(server);
    // Seat 1 starts right after seat 0, at byte 1548. Its stake on red is then at 1548 + 178 * 8 =
    // 2972.
    const size_t seat1 = kSeatBytes;
    const struct {
        const char* name;
        size_t at;
        // Chooses between an 8 byte double and a 4 byte integer. Writing the wrong width would
        // damage the neighbouring field too.
        bool isDouble;
        double value;
    } kCases[] = {
        { "a stake below 0", seat1 + 178 * 8, true, -25 },
        { "a stake that is no number", seat1 + 178 * 8, true, std::numeric_limits<double>::quiet_NaN() },
        { "a stake off the quarter unit", seat1 + 178 * 8, true, 25.1 },
        { "a stake beyond what travels", seat1 + 178 * 8, true, 4096 },
        { "a stake on an unused entry", seat1 + 3 * 8, true, 5 },
        { "a stake on 0/00 of another wheel", seat1 + 183 * 8, true, 5 },
        { "a final flag of 2", seat1 + kWqTableEntries * 8, false, 2 },
        { "MinTable above MaxTable", kLimitsAt, true, 1e6 },
        { "MaxNr beyond what travels", kLimitsAt + 3 * 8, true, 5000 },
        { "a limit that is no number", kLimitsAt + 8, true, std::numeric_limits<double>::infinity() },
        { "a level of none", kLevelAt, false, 3 },
        { "00 in a European history", kHistoryAt, false, 37 },
        { "a history entry below 0", kHistoryAt + 4, false, -1 },
        { "an extended limit beyond what travels", kExtAt, true, 4096 },
        { "an extended flag of 2", kExtFlagAt, false, 2 },
        { "a wheel direction of 2", kDirectionAt, false, 2 },
    };
    for (const auto& row : kCases) {
        // Each row damages a fresh copy in one place, so a refusal can only come from that value.
        TBytes bytes = good;
        if (row.isDouble)
            xPutStoreDouble(bytes, row.at, row.value);
        else
            xPutStoreLong(bytes, row.at, static_cast<int32_t>(row.value));
        // Taken just before the restore, so that even a seat read before the damage was found
        // would show as a change.
        const TBytes before = Stored(copy);
        EXPECT_EQ(Restore(bytes), 0) << row.name;
        EXPECT_EQ(Stored(copy), before) << row.name;
    }
    // Half the bytes end inside the seats, so the store runs out before the limits are reached.
    TBytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    EXPECT_EQ(Restore(cut), 0);
    // The undamaged store is still accepted after all the refusals, which shows that the damage
    // caused them and that the copy remains usable.
    EXPECT_EQ(Restore(good), 1) << xCurrentErrorText();
    EXPECT_EQ(copy.players[1]->bets[178], 25);
}
