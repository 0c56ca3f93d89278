// The three-reel slot's game store: a table read back into a second table
// holds the same machines and money; a damaged store changes nothing.
#include <gtest/gtest.h>

#include "TableFixture.h"

namespace {

class CVzStoreTest : public TGameStoreHarness<CVzTableTest, CVZServerTable> {
protected:
    void OpenCopy()
    {
        OpenCopyAs(kVzTestTableId + 1, [](CVZServerTable& table) { table.SetBetLimits(kTestCoinValues); });
    }
};

} // namespace

TEST_F(CVzStoreTest, AStoredTableReadsBackWhole)
{
    Open(3, 2);
    ASSERT_TRUE(Insert(3, 30));
    ASSERT_TRUE(Pass());
    Stops({ 1, 3, 7 });
    ASSERT_TRUE(Spin(3, 2, 28));
    ASSERT_TRUE(Pass());
    ASSERT_EQ(server.credits[3], 36); // 30 - 2 + 8
    const TStoreBytes bytes = Stored(server);
    OpenCopy();
    ASSERT_EQ(Restore(bytes), 1) << xCurrentErrorText();
    EXPECT_EQ(copy.coinIndex, 2);
    EXPECT_EQ(copy.credits[3], 36);
    EXPECT_DOUBLE_EQ(copy.virtualMoney[3], server.virtualMoney[3]);
    const auto* machine = static_cast<CReelServerMachine*>(copy.Machine(3));
    EXPECT_EQ(machine->state, kMachineStateReady);
    EXPECT_EQ(machine->bet, 0);
    EXPECT_EQ(std::vector<long>(machine->stops, machine->stops + 3), (std::vector<long> { 1, 3, 7 }));
    EXPECT_EQ(Stored(copy), bytes);
}

TEST_F(CVzStoreTest, ADamagedStoreIsRefusedAndChangesNothing)
{
    Open(3, 2);
    ASSERT_TRUE(Insert(3, 30));
    ASSERT_TRUE(Pass());
    const TStoreBytes good = Stored(server);
    // Each machine stores state, bet and three stops (5 longs, 20 bytes);
    // then the coin index, and per seat its credits and virtual money.
    OpenCopy();
    ExpectDamageRefused(good,
        {
            { "a machine state of 7", 0, 7 },
            { "a bet of 9 coins", 4, 9 },
            { "a stop of 22", 8, 22 },
            { "a coin index of 4", 80, 4 },
            { "negative credits", 84 + 3 * 12, -1 },
        });
}
