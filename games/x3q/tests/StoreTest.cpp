// The four-reel slot's game store: a table read back into a second table
// holds the same machines, four stops each, and money; a damaged store
// changes nothing.
#include <gtest/gtest.h>

#include <vector>

#include "TableFixture.h"

namespace {

class CX3qStoreTest : public TGameStoreHarness<CX3qTableTest, CX3QServerTable> {
protected:
    void OpenCopy()
    {
        OpenCopyAs(kX3qTestTableId + 1, [](CX3QServerTable& table) { table.SetBetLimits(kTestCoinValues); });
    }
};

} // namespace

TEST_F(CX3qStoreTest, AStoredTableReadsBackWhole)
{
    Open(1, 1);
    ASSERT_TRUE(Insert(1, 30));
    ASSERT_TRUE(Pass());
    Stops({ 2, 0, 7, 19 });
    ASSERT_TRUE(Spin(1, 2));
    ASSERT_TRUE(Pass());
    ASSERT_EQ(server.credits[1], 32); // 30 - 2 + 4
    const TStoreBytes bytes = Stored(server);
    OpenCopy();
    ASSERT_EQ(Restore(bytes), 1) << xCurrentErrorText();
    EXPECT_EQ(copy.coinIndex, 1);
    EXPECT_EQ(copy.credits[1], 32);
    EXPECT_DOUBLE_EQ(copy.virtualMoney[1], server.virtualMoney[1]);
    const auto* machine = static_cast<CReelServerMachine*>(copy.Machine(1));
    EXPECT_EQ(machine->state, kMachineStateReady);
    EXPECT_EQ(machine->bet, 0);
    EXPECT_EQ(std::vector<long>(machine->stops, machine->stops + 4), (std::vector<long> { 2, 0, 7, 19 }));
    EXPECT_EQ(Stored(copy), bytes);
}

TEST_F(CX3qStoreTest, ADamagedStoreIsRefusedAndChangesNothing)
{
    Open(1, 1);
    ASSERT_TRUE(Insert(1, 30));
    ASSERT_TRUE(Pass());
    const TStoreBytes good = Stored(server);
    // Each machine stores state, bet and four stops (6 longs, 24 bytes);
    // then the coin index, and per seat its credits and virtual money.
    OpenCopy();
    ExpectDamageRefused(good,
        {
            { "a machine state of 7", 24, 7 },
            { "a bet of 6 coins", 28, 6 },
            { "a stop of 20 on reel 4", 24 + 20, 20 },
            { "a coin index of 4", 96, 4 },
            { "negative credits", 100 + 12, -1 },
        });
}
