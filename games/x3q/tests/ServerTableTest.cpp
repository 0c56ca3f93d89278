// The four-reel slot's server table driven by the scripted client end of its
// player: a spin booked under the game's codes and broadcast with its four
// stops, the bet relayed, and the requests it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CX3QServerTable.h"
#include "GamePlugin.h"
#include "common/testing/TMachineTableHarness.h"

namespace {

using TLines = std::vector<std::string>;

class CX3qTableTest : public TMachineTableHarness<CX3QServerTable> {
protected:
    CX3qTableTest()
        : TMachineTableHarness(kX3qTableType, 3004)
    {
    }

    void Stops(std::vector<long> stops)
    {
        m_stops = std::move(stops);
        m_next = 0;
        server.SetStopDraw([this](long, long) { return m_next < m_stops.size() ? m_stops[m_next++] : 0L; });
    }
    std::vector<std::string> Broadcasts()
    {
        std::vector<std::string> lines;
        for (const std::string& line : Table())
            if (line.find("{PlayerData x3q_") != std::string::npos)
                lines.push_back(line);
        return lines;
    }
    bool Spin(long seat, long bet)
    {
        return Send("x3q_prv_spin", seat,
            { { "x3q_data_spin_bet", bet }, { "x3q_data_spin_credits", 0 }, { "x3q_data_spin_handlepull", 0 } });
    }

private:
    std::vector<long> m_stops;
    size_t m_next = 0;
};

} // namespace

TEST_F(CX3qTableTest, AFiveCoinSpinOfSymbolZeroIsBookedAndBroadcastWithItsFourStops)
{
    Open(0, 3); // coins of 5
    ASSERT_TRUE(Send("x3q_prv_moneyinsert", 0, { { "x3q_data_mi_credits", 10 }, { "x3q_data_mi_isbill", 3 } }));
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
    ASSERT_TRUE(Send("x3q_prv_moneyinsert", 1, { { "x3q_data_mi_credits", 10 }, { "x3q_data_mi_isbill", 0 } }));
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

TEST_F(CX3qTableTest, TheLocalServerTakesTheCoinValuesOfItsScript)
{
    std::filesystem::create_directory("xrs");
    std::filesystem::copy_file(
        std::string(CASINO_TEST_DATA) + "/../../../../data/xrs/x3q_limits.xrs", "xrs/x3q_limits.xrs");
    CX3QServerTable* made = xX3qCreateLocalServer(local, 3010, xDecodeGameFlags(0));
    ASSERT_NE(made, nullptr) << xCurrentErrorText();
    EXPECT_DOUBLE_EQ(made->coinValues[0], 0.25);
    EXPECT_DOUBLE_EQ(made->coinValues[3], 5.0);
    EXPECT_EQ(made->GetBetLogID(), kX3qBetLogId);
    made->ExitTable();
    delete made;
}
