// Video poker's server table driven by the scripted client end of its
// player with a known deal: the stake booked at the deal, the draw from the
// same deck, the win booked before it is broadcast, the holds, the cash-out,
// a player who leaves mid-hand, and the requests it refuses or passes over.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CQFServerMachine.h"
#include "CQFServerTable.h"
#include "GamePlugin.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/GameSetupChecks.h"
#include "common/testing/TMachineTableHarness.h"
#include "common/testing/TableGameLoopChecks.h"

namespace {

using TLines = std::vector<std::string>;

std::string Ids(const char* text)
{
    std::string out;
    for (long id : xCardIds(text))
        out += (out.empty() ? "" : " ") + std::to_string(id);
    return out;
}

class CQfTableTest : public TMachineTableHarness<CQFServerTable> {
protected:
    CQfTableTest()
        : TMachineTableHarness(kQfTableType, 7003)
    {
    }

    // The machines deal `cards` in order (the deal, then the draw).
    void OpenDealing(const char* cards, long seat = 1, long coinIndex = 0)
    {
        const std::vector<long> ids = xCardIds(cards);
        Open(seat, coinIndex,
            [ids](CQFServerTable& table) { table.SetDeckMaker([ids] { return new CCheatDeck(ids); }); });
    }
    bool Insert(long seat, long credits)
    {
        return Send("qfprv_moneyinsert", seat, { { "qfdata_mi_credits", credits }, { "qfdata_mi_isbill", 0 } });
    }
    bool Deal(long seat, long bet)
    {
        return Send("qfprv_deal", seat, { { "qfdata_deal_bet", bet }, { "qfdata_deal_credits", 0 } });
    }
    bool Hold(long seat, long flags, long draw)
    {
        return Send("qfprv_hold", seat, { { "qfdata_hold_flags", flags }, { "qfdata_deal_cards", draw } });
    }
    std::vector<std::string> Broadcasts() { return BroadcastsOf("qfbrc_"); }
    CQFServerMachine& MachineAt(long seat) { return *static_cast<CQFServerMachine*>(server.Machine(seat)); }
};

} // namespace

TEST_F(CQfTableTest, TheStakeIsTakenAtTheDealAndTheWinBookedAtTheDraw)
{
    OpenDealing("Jd Jc 2h 5s 8c Jh 9s 4d");
    ASSERT_TRUE(Insert(1, 20));
    ASSERT_TRUE(Pass());
    ASSERT_TRUE(Deal(1, 5));
    ASSERT_TRUE(Pass());
    EXPECT_EQ(CashLog(), TLines({ "dec {L} 1.25 200" }));
    EXPECT_EQ(server.credits[1], 15);
    EXPECT_EQ(MachineAt(1).state, kQfStateDealt);
    EXPECT_EQ(server.GetPlayerTotalBet(local), 1.25);
    EXPECT_EQ(server.IsPlayerPlaying(local), 1);
    // The pair of jacks held: three new cards, three jacks.
    ASSERT_TRUE(Hold(1, 0x18, 0));
    ASSERT_TRUE(Hold(1, 0x18, 1));
    ASSERT_TRUE(Pass(3));
    EXPECT_EQ(CashLog(), TLines({ "dec {L} 1.25 200", "inc {L} 3.75 201" }));
    // 20 - 5 + 15 credits of 0.25; the cash 1002.50 less 7.50.
    EXPECT_EQ(Broadcasts(),
        TLines({ "{PlayerData qfbrc_moneyinsert {L} 1: qfdata_mi_credits 20; qfdata_mi_isbill 0; "
                 "qfdata_special_virtualmoney 995.000000}",
            "{PlayerData qfbrc_dealfirst {L} 1: qfdata_deal_bet 5; qfdata_deal_credits 15; qfdata_deal_winid 2; "
            "qfdata_deal_cards "
                + Ids("Jd Jc 2h 5s 8c") + "}",
            "{PlayerData qfbrc_hold {L} 1: qfdata_hold_flags 24}",
            "{PlayerData qfbrc_hold {L} 1: qfdata_hold_flags 24}",
            "{PlayerData qfbrc_dealfinal {L} 1: qfdata_deal_credits 30; qfdata_deal_winid 4; qfdata_deal_winamount "
            "15; qfdata_special_virtualmoney 995.000000; qfdata_deal_cards "
                + Ids("Jd Jc Jh 9s 4d") + "}" }));
    EXPECT_EQ(MachineAt(1).state, kQfStateReady);
    EXPECT_EQ(server.IsPlayerPlaying(local), 0);
}

TEST_F(CQfTableTest, RequestsInTheWrongStateAreBadClientData)
{
    OpenDealing("2d 7c 9h Js Kc 3d 4d 5d 6d 8d");
    ASSERT_TRUE(Insert(1, 20));
    ASSERT_TRUE(Pass());
    // A draw with no hand dealt.
    ASSERT_TRUE(Hold(1, 0, 1));
    ASSERT_TRUE(Pass());
    EXPECT_NE(xCurrentErrorText().find("CQFServerTable::DealFinal(), machine in wrong state!"), std::string::npos)
        << xCurrentErrorText();
    ASSERT_TRUE(Deal(1, 1));
    ASSERT_TRUE(Pass());
    // A second deal while the hand is open, a cash-out in the middle of it,
    // hold flags of 32, a bet of 6.
    ASSERT_TRUE(Deal(1, 1));
    ASSERT_TRUE(Pass());
    EXPECT_NE(xCurrentErrorText().find("CQFServerTable::DealFirst(), machine in wrong state!"), std::string::npos)
        << xCurrentErrorText();
    ASSERT_TRUE(Send("qfprv_cashout", 1, { { "qfdata_co_credits", 5 } }));
    ASSERT_TRUE(Pass());
    EXPECT_NE(xCurrentErrorText().find("wrong state for a cash-out"), std::string::npos) << xCurrentErrorText();
    ASSERT_TRUE(Hold(1, 32, 1));
    ASSERT_TRUE(Pass());
    EXPECT_NE(xCurrentErrorText().find("holdlfags=32"), std::string::npos) << xCurrentErrorText();
    ASSERT_TRUE(Deal(1, 6));
    ASSERT_TRUE(Pass());
    EXPECT_NE(xCurrentErrorText().find("type=QFPRV_DEAL;bet=6"), std::string::npos) << xCurrentErrorText();
    EXPECT_EQ(CashLog(), TLines({ "dec {L} 0.25 200" }));
    EXPECT_EQ(server.credits[1], 19);
    // The table went on: the hand still draws.
    ASSERT_TRUE(Hold(1, 0, 1));
    ASSERT_TRUE(Pass());
    EXPECT_EQ(MachineAt(1).state, kQfStateReady);
    // Five new cards, a flush of diamonds: 5 coins.
    EXPECT_EQ(CashLog(), TLines({ "dec {L} 0.25 200", "inc {L} 1.25 201" }));
}

TEST_F(CQfTableTest, ACashOutAfterTheDrawEmptiesTheMachineAndSpoofedRequestsArePassedOver)
{
    const unsigned long other = xCreateTestUser("other", kCash);
    ASSERT_NE(other, 0u);
    OpenDealing("Jd Jc 2h 5s 8c Jh 9s 4d");
    ASSERT_TRUE(Insert(1, 20));
    ASSERT_TRUE(Pass());
    Broadcasts();
    // Another player's id on this link, and this player at a machine that
    // is not his: nothing is dealt or booked.
    ASSERT_TRUE(SendAs(other, "qfprv_deal", 1, { { "qfdata_deal_bet", 1 }, { "qfdata_deal_credits", 19 } }));
    ASSERT_TRUE(Pass());
    ASSERT_TRUE(Deal(2, 1));
    ASSERT_TRUE(Pass());
    EXPECT_NE(xCurrentErrorText().find("does not play machine 2"), std::string::npos) << xCurrentErrorText();
    EXPECT_TRUE(Broadcasts().empty());
    EXPECT_TRUE(CashLog().empty());
    EXPECT_EQ(MachineAt(1).state, kQfStateReady);
    // The player's own hand: three jacks at one coin.
    ASSERT_TRUE(Deal(1, 1));
    ASSERT_TRUE(Hold(1, 0x18, 1));
    ASSERT_TRUE(Pass(2));
    EXPECT_EQ(server.credits[1], 22);
    Broadcasts();
    ASSERT_TRUE(SendAs(other, "qfprv_cashout", 1, { { "qfdata_co_credits", 22 } }));
    ASSERT_TRUE(Pass());
    EXPECT_TRUE(Broadcasts().empty());
    EXPECT_EQ(server.credits[1], 22);
    ASSERT_TRUE(Send("qfprv_cashout", 1, { { "qfdata_co_credits", 22 } }));
    ASSERT_TRUE(Pass());
    EXPECT_EQ(Broadcasts(), TLines({ "{PlayerData qfbrc_cashout {L} 1: qfdata_co_credits 22}" }));
    EXPECT_EQ(server.credits[1], 0);
    // 1000 - 0.25 + 0.75, all of it outside the machine.
    EXPECT_EQ(CashLog(), TLines({ "dec {L} 0.25 200", "inc {L} 0.75 201" }));
    EXPECT_DOUBLE_EQ(xTestUserCash(local), 1000.5);
    EXPECT_DOUBLE_EQ(server.virtualMoney[1], 1000.5);
}

TEST_F(CQfTableTest, APlayerWhoLeavesMidHandHasItDrawnWithHisHoldsAndBooked)
{
    OpenDealing("Qd Qc 2h 5s 8c Qh 9s 4d");
    ASSERT_TRUE(Insert(1, 20));
    ASSERT_TRUE(Deal(1, 2));
    ASSERT_TRUE(Hold(1, 0x18, 0));
    ASSERT_TRUE(Pass(4));
    Leave(1);
    // Three queens at 2 coins: 6 coins of 0.25.
    EXPECT_EQ(CashLog(), TLines({ "dec {L} 0.50 200", "inc {L} 1.50 201" }));
    EXPECT_DOUBLE_EQ(xTestUserCash(local), 1001.0);
}

TEST_F(CQfTableTest, AHandOpenWhenTheTableGoesDownIsDrawnToo)
{
    OpenDealing("2d 7c 9h Js Kc Kd Kh 3s 4s 5s");
    ASSERT_TRUE(Insert(1, 20));
    ASSERT_TRUE(Deal(1, 1));
    ASSERT_TRUE(Pass(3));
    // No holds were sent: five new cards, a pair of kings.
    server.ExitTable();
    started = false;
    EXPECT_EQ(CashLog(), TLines({ "dec {L} 0.25 200", "inc {L} 0.25 201" }));
}

TEST_F(CQfTableTest, ARefusedStakeDealsNothingAndARefusedWinKeepsTheHand)
{
    OpenDealing("Jd Jc 2h 5s 8c Jh 9s 4d");
    db->refuseBookings = { 1, 3 };
    ASSERT_TRUE(Insert(1, 20));
    ASSERT_TRUE(Deal(1, 1));
    ASSERT_TRUE(Pass(3));
    Broadcasts();
    EXPECT_EQ(MachineAt(1).state, kQfStateReady);
    EXPECT_EQ(server.credits[1], 20);
    EXPECT_TRUE(CashLog().empty());
    // The second deal books; its win is refused once: the hand stays open
    // with its drawn cards, and the next draw books them.
    ASSERT_TRUE(Deal(1, 1));
    ASSERT_TRUE(Hold(1, 0x18, 1));
    ASSERT_TRUE(Pass(3));
    EXPECT_EQ(MachineAt(1).state, kQfStateDealt);
    EXPECT_EQ(CashLog(), TLines({ "dec {L} 0.25 200" }));
    const std::vector<long> drawn(MachineAt(1).cards, MachineAt(1).cards + 5);
    ASSERT_TRUE(Hold(1, 0, 1));
    ASSERT_TRUE(Pass());
    EXPECT_EQ(std::vector<long>(MachineAt(1).cards, MachineAt(1).cards + 5), drawn);
    EXPECT_EQ(CashLog(), TLines({ "dec {L} 0.25 200", "inc {L} 0.75 201" }));
    const TLines told = Player();
    EXPECT_EQ(std::count_if(told.begin(), told.end(),
                  [](const std::string& line) { return line.find("could not be booked") != std::string::npos; }),
        2)
        << ::testing::PrintToString(told);
}

TEST_F(CQfTableTest, TheTableAsksTheVipLevelAndSendsFourCoinValuesAsDoubles)
{
    OpenDealing("", 1, 2);
    TOptionsAnswer answer({ { 119, 116 } });
    long rejected = 1;
    EXPECT_EQ(CMachineServerTable::ParseTableOptions(&answer.packet, answer.count, &rejected, &server), 1);
    EXPECT_EQ(server.coinIndex, 1);
    EXPECT_EQ(server.GetTableVipLevel(), 0);
    Player();
    ASSERT_EQ(server.TrigSendGameSpecData(local), 1) << xCurrentErrorText();
    const TLines lines = Player();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("qfgamespec_coinval 1; qfgamespec_vip 0; qfgamespec_betlimits 0.250000 0.500000 "
                                "1.000000 5.000000"),
        std::string::npos)
        << lines.back();
}

TEST_F(CQfTableTest, AStoredOpenHandReadsBackAndDrawsTheSameCards)
{
    OpenDealing("Jd Jc 2h 5s 8c Jh 9s 4d");
    ASSERT_TRUE(Insert(1, 20));
    ASSERT_TRUE(Deal(1, 1));
    ASSERT_TRUE(Hold(1, 0x18, 0));
    ASSERT_TRUE(Pass(3));
    ASSERT_EQ(server.InitVarStore(2000), 1);
    ASSERT_EQ(server.StoreGameData(), 1);
    const std::vector<uint8_t> bytes(
        server.variableStore.Data(), server.variableStore.Data() + server.variableStore.Length());
    // Damaged: nothing taken.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 8);
    server.variableStore.Load(cut.data(), static_cast<long>(cut.size()));
    EXPECT_EQ(server.RestoreGameData(), 0);
    // The machine as it was stored, after a clear.
    server.Machine(1)->Clear();
    server.variableStore.Load(bytes.data(), static_cast<long>(bytes.size()));
    ASSERT_EQ(server.RestoreGameData(), 1) << xCurrentErrorText();
    EXPECT_EQ(MachineAt(1).state, kQfStateDealt);
    EXPECT_EQ(MachineAt(1).holds, 0x18);
    EXPECT_EQ(server.credits[1], 19);
    ASSERT_TRUE(Hold(1, 0x18, 1));
    ASSERT_TRUE(Pass(2));
    EXPECT_EQ(std::vector<long>(MachineAt(1).cards, MachineAt(1).cards + 5), xCardIds("Jd Jc Jh 9s 4d"));
}

TEST_F(CQfTableTest, TheLoopRulesOfVideoPoker)
{
    xExpectTableGameLoop(xMachineLoopRules(kQfEntry),
        { kGameResultFailed, kGameResultFailed, nullptr, kGameResultFailed, kMachineLostLinkText });
}
