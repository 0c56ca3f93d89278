// The four-reel slot's server table driven by the scripted client end of its
// player: a spin booked under the game's codes and broadcast with its four
// stops, the bet relayed, the cash-out, a player who leaves, and the
// requests it refuses or passes over.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GamePlugin.h"
#include "TableFixture.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/TableGameLoopChecks.h"

namespace {

using TLines = std::vector<std::string>;

} // namespace

TEST_F(CX3qTableTest, AFiveCoinSpinOfSymbolZeroIsBookedAndBroadcastWithItsFourStops)
{
    Open(0, 3); // coins of 5
    ASSERT_TRUE(Insert(0, 10, 3));
    ASSERT_TRUE(Pass());
    Stops({ 0, 0, 0, 0 });
    ASSERT_TRUE(Spin(0, 5));
    ASSERT_TRUE(Pass());
    // 10 - 5 + 10000 credits of 5; the cash 1000 - 25 + 50000 less them.
    EXPECT_EQ(Broadcasts(),
        TLines({ "{PlayerData x3q_brc_moneyinsert {L} 0: x3q_data_mi_credits 10; x3q_data_mi_isbill 3; "
                 "x3q_data_special_virtualmoney 950.000000}",
            "{PlayerData x3q_bcast_spin {L} 0: x3q_data_spin_bet 5; x3q_data_spin_credits 10005; x3q_data_spin_winid "
            "13; x3q_data_spin_winamount 10000; x3q_data_spin_handlepull 0; x3q_data_special_virtualmoney 950.000000; "
            "x3q_data_spin_reel_positions 0 0 0 0}" }));
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 25.00 254 50000.00 255" }));
}

TEST_F(CX3qTableTest, TheBetIsRelayedAndASixthCoinIsRefused)
{
    Open(1);
    ASSERT_TRUE(Send("x3q_prv_bet", 1, { { "x3q_data_co_bet", 4 } }));
    ASSERT_TRUE(Pass());
    EXPECT_EQ(Broadcasts(), TLines({ "{PlayerData x3q_brc_bet {L} 1: x3q_data_co_bet 4}" }));
    ASSERT_TRUE(Send("x3q_prv_bet", 1, { { "x3q_data_co_bet", 6 } }));
    ASSERT_TRUE(Insert(1, 10));
    ASSERT_TRUE(Pass(2));
    EXPECT_NE(xCurrentErrorText().find("CX3QServerTable::ParseBet(), incorrect data!"), std::string::npos)
        << xCurrentErrorText();
    Stops({ 1, 1, 1, 1 });
    ASSERT_TRUE(Spin(1, 6));
    ASSERT_TRUE(Pass());
    const TLines lines = Broadcasts();
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("x3q_brc_moneyinsert"), std::string::npos);
    EXPECT_NE(xCurrentErrorText().find("type=X3Q_PRV_SPIN;bet=6"), std::string::npos) << xCurrentErrorText();
    EXPECT_TRUE(CashLog().empty());
}

TEST_F(CX3qTableTest, ACashOutEmptiesTheMachineAndMovesNoMoney)
{
    Open(2); // coins of 0.25
    ASSERT_TRUE(Insert(2, 40));
    ASSERT_TRUE(Pass());
    // Symbol 5 on reel 1 alone: 2 coins a coin; then a line of nothing.
    Stops({ 2, 0, 0, 0, 1, 1, 1, 1 });
    ASSERT_TRUE(Spin(2, 2));
    ASSERT_TRUE(Spin(2, 3));
    ASSERT_TRUE(Pass(2));
    EXPECT_EQ(server.credits[2], 39); // 40 - 2 + 4 - 3
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 0.50 254 1.00 255", "settle {L} 0.75 254 0.00 255" }));
    Broadcasts();
    // A cash-out of more than the machine holds is refused; of all of it
    // empties the machine.
    ASSERT_TRUE(CashOut(2, 40));
    ASSERT_TRUE(Pass());
    EXPECT_TRUE(Broadcasts().empty());
    EXPECT_NE(xCurrentErrorText().find("type=X3Q_PRV_CASHOUT;credits=40"), std::string::npos) << xCurrentErrorText();
    ASSERT_TRUE(CashOut(2, 39));
    ASSERT_TRUE(Pass());
    EXPECT_EQ(Broadcasts(), TLines({ "{PlayerData x3q_brc_cashout {L} 2: x3q_data_co_credits 39}" }));
    EXPECT_EQ(server.credits[2], 0);
    // 1000 - 1.25 + 1.00: all the player's money is outside the machine.
    EXPECT_DOUBLE_EQ(xTestUserCash(local), 999.75);
    EXPECT_DOUBLE_EQ(server.virtualMoney[2], 999.75);
    EXPECT_EQ(CashLog().size(), 2u);
    // No credits: no spin.
    ASSERT_TRUE(Spin(2, 1));
    ASSERT_TRUE(Pass());
    EXPECT_TRUE(Broadcasts().empty());
    EXPECT_NE(xCurrentErrorText().find("bet 1 coins with 0 credits"), std::string::npos) << xCurrentErrorText();
}

TEST_F(CX3qTableTest, ALeavingPlayerFreesHisMachineAndItSpinsNoMore)
{
    Open(3);
    ASSERT_TRUE(Insert(3, 40));
    ASSERT_TRUE(Pass());
    Broadcasts();
    Leave(3);
    EXPECT_EQ(server.Machine(3)->state, kMachineStateFree);
    EXPECT_EQ(server.credits[3], 0);
    // The insert moved no money: the cash is whole.
    EXPECT_DOUBLE_EQ(xTestUserCash(local), kCash);
    Stops({ 0, 0, 0, 0 });
    ASSERT_TRUE(Spin(3, 1));
    ASSERT_TRUE(Pass());
    EXPECT_TRUE(Broadcasts().empty());
    EXPECT_TRUE(CashLog().empty());
}

TEST_F(CX3qTableTest, TheLocalServerTakesTheCoinValuesOfItsScript)
{
    struct TScript {
        std::string path;
        double first;
        double last;
    };
    const TScript scripts[] = {
        { std::string(CASINO_TEST_DATA) + "/../../../../data/xrs/x3q_limits.xrs", 0.25, 5.0 },
        { std::string(CASINO_TEST_DATA) + "/xrs/coins.xrs", 0.1, 1.0 },
    };
    std::filesystem::create_directory("xrs");
    for (const TScript& script : scripts) {
        SCOPED_TRACE(script.path);
        std::filesystem::copy_file(
            script.path, "xrs/x3q_limits.xrs", std::filesystem::copy_options::overwrite_existing);
        CX3QServerTable* made = xX3qCreateLocalServer(local, 3010, xDecodeGameFlags(0));
        ASSERT_NE(made, nullptr) << xCurrentErrorText();
        EXPECT_DOUBLE_EQ(made->coinValues[0], script.first);
        EXPECT_DOUBLE_EQ(made->coinValues[3], script.last);
        EXPECT_EQ(made->GetBetLogID(), kX3qBetLogId);
        made->ExitTable();
        delete made;
    }
}

TEST_F(CX3qTableTest, TheLoopRulesOfFourReelSlot)
{
    xExpectTableGameLoop(xMachineLoopRules(kX3qEntry),
        { kGameResultFailed, kGameResultFailed, nullptr, kGameResultFailed, kMachineLostLinkText });
}
