// The three-reel slot's server table driven by the scripted client end of
// its player: money insert, spins, cash-out, what the cash log books, and
// the requests it refuses or passes over.
#include <gtest/gtest.h>

#include <functional>

#include "TableFixture.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"
#include "common/testing/GameSetupChecks.h"

namespace {

using TLines = std::vector<std::string>;

// 40 credits at 0.25 are 10 dollars, so 990 of the player's 1000 stay outside the machine.
const char* const kInsert40 = "{PlayerData vzbrc_moneyinsert {L} 2: vzdata_mi_credits 40; vzdata_mi_isbill 1; "
                              "vzdata_special_virtualmoney 990.000000}";

} // namespace

// Broadcasts() hands out the lines since its last call, while CashLog() keeps growing, so the
// later check of the log lists both spins. A request takes effect in the Pass() after it, which is
// why each send is followed by one before anything is checked.
TEST_F(CVzTableTest, InsertSpinAndCashOutAreBookedThenBroadcast)
{
    Open(2);
    ASSERT_TRUE(Insert(2, 40));
    ASSERT_TRUE(Pass());
    EXPECT_EQ(Broadcasts(), TLines({ kInsert40 }));
    EXPECT_EQ(server.credits[2], 40);
    EXPECT_TRUE(CashLog().empty()); // an insert moves no money

    Stops({ 21, 21, 21 });
    // The client sends the credits left after the stake, 40 - 3 = 37; the win is added by the
    // server, which broadcasts 5037.
    ASSERT_TRUE(Spin(2, 3, 37, 1));
    ASSERT_TRUE(Pass());
    // 40 - 3 + 5000 credits; the cash 1000 - 0.75 + 1250 less the credits'
    // 1259.25 leaves 990 outside the machine.
    EXPECT_EQ(Broadcasts(),
        TLines({ "{PlayerData vzbrc_spin {L} 2: vzdata_spin_bet 3; vzdata_spin_credits 5037; vzdata_spin_winid 9; "
                 "vzdata_spin_winamount 5000; vzdata_spin_handlepull 1; vzdata_special_virtualmoney 990.000000; "
                 "vzdata_spin_reel_positions 21 21 21}" }));
    // One line books the whole spin: the stake of 3 * 0.25 under code 250 and the win of 5000 *
    // 0.25 under 251.
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 0.75 250 1250.00 251" }));

    // A losing spin is booked too, with a win of 0.00. Its broadcast is not fetched here and so
    // comes out together with the cash-out's below.
    Stops({ 0, 2, 4 });
    ASSERT_TRUE(Spin(2, 1, 5036));
    ASSERT_TRUE(Pass());
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 0.75 250 1250.00 251", "settle {L} 0.25 250 0.00 251" }));
    EXPECT_EQ(server.credits[2], 5036);

    // The request names 50 of the 5036 credits. The broadcast repeats the 50, but the machine is
    // emptied whole.
    ASSERT_TRUE(CashOut(2, 50));
    ASSERT_TRUE(Pass());
    EXPECT_EQ(Broadcasts(),
        TLines({ "{PlayerData vzbrc_spin {L} 2: vzdata_spin_bet 1; vzdata_spin_credits 5036; vzdata_spin_winid 0; "
                 "vzdata_spin_winamount 0; vzdata_spin_handlepull 0; vzdata_special_virtualmoney 990.000000; "
                 "vzdata_spin_reel_positions 0 2 4}",
            "{PlayerData vzbrc_cashout {L} 2: vzdata_co_credits 50}" }));
    // The credits left the machine; its money is the player's cash again.
    EXPECT_EQ(server.credits[2], 0);
    // 1000 - 0.75 + 1250 - 0.25 = 2249: the start cash less both stakes plus the one win.
    EXPECT_DOUBLE_EQ(server.virtualMoney[2], 2249.0);
    EXPECT_DOUBLE_EQ(xTestUserCash(local), 2249.0);
}

TEST_F(CVzTableTest, BadRequestsAreRefusedWithoutABroadcastOrABookingAndTheTableGoesOn)
{
    struct TCase {
        const char* name;
        std::function<bool()> send;
        const char* error;
    };
    // The error text tells which check stopped the request. 4001 credits cost 1000.25, a quarter
    // more than the cash of 1000. An insert names the machine's new total and not an addition, so
    // 1 is refused while 2 credits are in it.
    const TCase cases[] = {
        { "a bet of 4 coins", [this] { return Spin(2, 4, 36); }, "type=VZPRV_SPIN;bet=4" },
        { "a bet of no coin", [this] { return Spin(2, 0, 40); }, "type=VZPRV_SPIN;bet=0" },
        { "credits of -1", [this] { return Spin(2, 1, -1); }, "type=VZPRV_SPIN;credits=-1" },
        { "a handle pull of 2", [this] { return Spin(2, 1, 39, 2); }, "handlepull=2" },
        { "more coins than credits", [this] { return Spin(2, 3, 0); }, "bet 3 coins with 2 credits" },
        { "a fifth money-in choice", [this] { return Insert(2, 50, 4); }, "isBill=4" },
        { "negative credits inserted", [this] { return Insert(2, -5); }, "credits=-5" },
        { "an insert the cash does not cover", [this] { return Insert(2, 4001); }, "error in money insert data!" },
        { "an insert below the machine's credits", [this] { return Insert(2, 1); }, "below the machine's" },
        { "a cash-out beyond the credits", [this] { return CashOut(2, 3); }, "type=VZPRV_CASHOUT" },
        { "a seat outside the table", [this] { return Spin(7, 1, 1); }, "seat=7" },
        { "a spin without its handle pull",
            [this] {
                // Spin() fills in all three items, so a request that lacks one has to be put
                // together by hand.
                return Send("vzprv_spin", 2, { { "vzdata_spin_bet", 1 }, { "vzdata_spin_credits", 1 } });
            },
            "data=VZDATA_SPIN_HANDLEPULL" },
    };
    Open(2);
    ASSERT_TRUE(Insert(2, 2));
    ASSERT_TRUE(Pass());
    // Fetches the insert's own line, which would otherwise count as a broadcast of the first bad
    // request.
    Broadcasts();
    // With three of symbol 6 on the reels, a spin let through would win and show in the credits
    // and the cash log.
    Stops({ 21, 21, 21 });
    // All cases run on the same table. Each must leave the 2 credits as they were, since the next
    // one's expected error depends on them.
    for (const TCase& bad : cases) {
        SCOPED_TRACE(bad.name);
        // True means that the request was sent; the refusal shows in the error text after the
        // pass.
        ASSERT_TRUE(bad.send());
        ASSERT_TRUE(Pass(4));
        const TLines lines = Broadcasts();
        EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
        EXPECT_NE(xCurrentErrorText().find(bad.error), std::string::npos) << xCurrentErrorText();
        EXPECT_TRUE(CashLog().empty());
        EXPECT_EQ(server.credits[2], 2);
    }
}

TEST_F(CVzTableTest, NoCoinValueMeansNoPlay)
{
    // Index -1 stands for no coin value chosen, so credits cannot be turned into money.
    Open(2, -1);
    ASSERT_TRUE(Insert(2, 40));
    ASSERT_TRUE(Pass());
    EXPECT_TRUE(Broadcasts().empty());
    EXPECT_NE(xCurrentErrorText().find("no coin value"), std::string::npos) << xCurrentErrorText();
    // Credits set behind the table's back still do not spin for free.
    server.credits[2] = 40;
    ASSERT_TRUE(Spin(2, 1, 39));
    ASSERT_TRUE(Pass());
    EXPECT_TRUE(Broadcasts().empty());
    EXPECT_TRUE(CashLog().empty());
    // The call gives 0.0 and leaves its own error text, which the next line reads; the order of
    // the two matters.
    EXPECT_EQ(server.GetCoinValueInDollars(), 0.0);
    EXPECT_EQ(xCurrentErrorText(), "CVZServerTable::GetCoinValueInDollars(), unable to determine coin value!");
}

TEST_F(CVzTableTest, OfTwoRequestsInOnePacketOnlyTheMoneyInsertIsActedOn)
{
    Open(2);
    Stops({ 21, 21, 21 });
    // The spin is written first and the insert second, yet the insert is the one acted on, so the
    // place in the packet does not decide. Each chunk is closed before the next is entered, and a
    // failed item makes the whole send fail.
    ASSERT_TRUE(client.Send(client.table, [this](CCommNode& node) {
        return xEnterPlayerChunk(node, kChunkPrivatePlayerData, "vzprv_spin", local, 2)
            && node.NewItem("vzdata_spin_bet", KLONG, 1, KEND) && node.NewItem("vzdata_spin_credits", KLONG, 0, KEND)
            && node.NewItem("vzdata_spin_handlepull", KLONG, 0, KEND) && node.ExitChunk()
            && xEnterPlayerChunk(node, kChunkPrivatePlayerData, "vzprv_moneyinsert", local, 2)
            && node.NewItem("vzdata_mi_credits", KLONG, 40, KEND) && node.NewItem("vzdata_mi_isbill", KLONG, 0, KEND)
            && node.ExitChunk();
    }));
    ASSERT_TRUE(Pass());
    const TLines lines = Broadcasts();
    // Ends the test on any other count, so that lines[0] below exists.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("vzbrc_moneyinsert"), std::string::npos);
    EXPECT_TRUE(CashLog().empty());
}

TEST_F(CVzTableTest, ALeavingPlayerFreesHisMachine)
{
    Open(2);
    ASSERT_TRUE(Insert(2, 40));
    ASSERT_TRUE(Pass());
    Broadcasts();
    Leave(2);
    // Leaving frees the machine and clears its 40 credits, so the next player does not find them
    // there.
    EXPECT_EQ(server.Machine(2)->state, kMachineStateFree);
    EXPECT_EQ(server.credits[2], 0);
    // A spin at the machine nobody plays is passed over.
    ASSERT_TRUE(Spin(2, 1, 39));
    ASSERT_TRUE(Pass());
    EXPECT_TRUE(Broadcasts().empty());
    EXPECT_TRUE(CashLog().empty());
}

TEST_F(CVzTableTest, TheCreatorsOptionsPickTheCoinValue)
{
    Open(2, -1);
    struct TCase {
        long control;
        long value;
        long index;
    };
    // Control 119 carries the coin choice, and values 115 to 118 give the index as value - 115:
    // 117 gives 2. Values 114 and 119 and the other control 118 change nothing. The rows share one
    // server and depend on their order: the 2 expected in rows two to four is left from the first.
    const TCase cases[]
        = { { 119, 117, 2 }, { 119, 114, 2 }, { 119, 119, 2 }, { 118, 115, 2 }, { 119, 115, 0 }, { 119, 118, 3 } };
    for (const TCase& option : cases) {
        TOptionsAnswer answer({ { option.control, option.value } });
        long rejected = 1;
        EXPECT_EQ(CMachineServerTable::ParseTableOptions(&answer.packet, answer.count, &rejected, &server), 1);
        EXPECT_EQ(rejected, 0);
        EXPECT_EQ(server.coinIndex, option.index) << option.control << " " << option.value;
    }
    // The last row left index 3, the 5 dollar coin.
    EXPECT_DOUBLE_EQ(server.GetCoinValueInDollars(), 5.0);
}

TEST_F(CVzTableTest, ThePlayersTableDataHoldTheCoinChoiceAndValues)
{
    Open(2, 1);
    // Fetches the player's earlier lines, so that the last line below comes from the call under
    // test.
    Player();
    ASSERT_EQ(server.TrigSendGameSpecData(local), 1) << xCurrentErrorText();
    const TLines lines = Player();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("vzgamespec_coinval 1; vzgamespec_betlimits"), std::string::npos) << lines.back();
}
