// The pirate slot's game store: a table read back into a second table
// holds the same machines, their bonus flags and the money; a damaged store
// changes nothing.
#include <gtest/gtest.h>

#include <vector>

#include "TableFixture.h"

namespace {

class CZw2StoreTest : public TGameStoreHarness<CZw2TableTest, CVzMachineServerTable> {
protected:
    void OpenCopy()
    {
        OpenCopyAs(kZw2TestTableId + 1, [](CVzMachineServerTable& table) { table.SetBetLimits(kTestCoinValues); });
    }
};

} // namespace

TEST_F(CZw2StoreTest, AStoredTableReadsBackWhole)
{
    Open(3, 2);
    ASSERT_TRUE(Insert(3, 30));
    ASSERT_TRUE(Pass());
    // Two X, reel 2 open: the flags of reels 1 and 3 are collected.
    Draws({ kDrawTwoX, 1, kBlank });
    ASSERT_TRUE(Spin(3, 2, 28));
    ASSERT_TRUE(Pass());
    ASSERT_EQ(server.credits[3], 28);
    const TStoreBytes bytes = Stored(server);
    OpenCopy();
    ASSERT_EQ(Restore(bytes), 1) << xCurrentErrorText();
    EXPECT_EQ(copy.coinIndex, 2);
    EXPECT_EQ(copy.credits[3], 28);
    EXPECT_DOUBLE_EQ(copy.virtualMoney[3], server.virtualMoney[3]);
    const auto* machine = static_cast<CServerMachine*>(copy.Machine(3));
    EXPECT_EQ(machine->state, kMachineStateReady);
    EXPECT_EQ(machine->bet, 0);
    EXPECT_EQ(std::vector<long>(machine->bonusFlags, machine->bonusFlags + 3), (std::vector<long> { 1, 0, 1 }));
    EXPECT_EQ(Stored(copy), bytes);
}

TEST_F(CZw2StoreTest, ADamagedStoreIsRefusedAndChangesNothing)
{
    Open(3, 2);
    ASSERT_TRUE(Insert(3, 30));
    ASSERT_TRUE(Pass());
    const TStoreBytes good = Stored(server);
    // Each machine stores state, bet and three bonus flags (5 longs, 20
    // bytes); then the coin index, and per seat its credits and virtual money.
    OpenCopy();
    ExpectDamagesRefused(good,
        {
            { "a machine state of 2", 0, 2 },
            { "a bet of 5 coins", 24, 5 },
            { "a bonus flag of 2", 48, 2 },
            { "a negative bonus flag", 8, -1 },
            { "a coin index of 4", 80, 4 },
            { "negative credits", 84 + 3 * 12, -1 },
        });
}
