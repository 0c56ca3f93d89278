// The machine skeleton's server table on a minimal game of its own: one
// request ("ttprv_play", a bet of 1 to 3 coins that wins twice the bet),
// the shared money insert and cash-out; and the skeleton's reel table on the
// minimal reel game of these tests. What every machine game does alike is
// tested here once: whose request counts, a play booked in one settlement
// before its broadcast, a refused booking that voids the play (or the spin)
// and tells the player.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "TtMachineGame.h"
#include "common/game/machine/CMachineServerBase.h"
#include "common/game/machine/CMachineServerTable.h"
#include "common/testing/TMachineTableHarness.h"

namespace {

using TLines = std::vector<std::string>;

constexpr long kTtTableId = 1090001;

const TMachineMessage kTtMessages[] = { { "ttprv_play", 1, { "ttdata_play_bet" } } };

class CTtServerMachine : public CMachineServerBase {
public:
    using CMachineServerBase::CMachineServerBase;

protected:
    long MaxBet() const override { return kTtMaxBet; }
    const char* Name() const override { return "CTtServerMachine"; }
};

// The game: a play stakes its bet and wins twice the bet back.
class CTtServerTable : public CMachineServerTable {
public:
    CTtServerTable()
        : CMachineServerTable(kTtTableSpec)
    {
    }

protected:
    CMachineServerBase* CreateMachine(long seat) override { return new (std::nothrow) CTtServerMachine(*this, seat); }
    const TMachineMessage* Messages(long* count) const override
    {
        *count = static_cast<long>(std::size(kTtMessages));
        return kTtMessages;
    }
    EMachineAct Act(long, long seat, const long* values) override
    {
        static const char* const kOp = "Play";
        const long bet = values[0];
        if (bet < 1 || bet > kTtMaxBet)
            return Refuse(kOp, "incorrect data! (bet=%ld)", bet);
        if (credits[seat] < bet)
            return Refuse(kOp, "bet %ld coins with %ld credits", bet, credits[seat]);
        if (!BookPlay(seat, bet, 2 * bet, "CTtServerTable::Play:"))
            return EMachineAct::Done;
        credits[seat] += bet;
        UpDateVirtualMoney(seat);
        return Broadcast(seat, "ttbrc_play", kOp,
                   [&](CCommNode& node) { return AddLong(node, kOp, "ttdata_play_credits", credits[seat]) != 0; })
            ? EMachineAct::Done
            : EMachineAct::Failed;
    }
};

class CMachineServerTableTest : public TMachineTableHarness<CTtServerTable> {
protected:
    CMachineServerTableTest()
        : TMachineTableHarness(kTtTableSpec.tableType, kTtTableId)
    {
    }
    bool Play(long seat, long bet) { return Send("ttprv_play", seat, { { "ttdata_play_bet", bet } }); }
    bool PlayAs(unsigned long player, long seat, long bet)
    {
        return SendAs(player, "ttprv_play", seat, { { "ttdata_play_bet", bet } });
    }
    TLines Broadcasts() { return BroadcastsOf("ttbrc_"); }
};

} // namespace

TEST_F(CMachineServerTableTest, APlayIsBookedInOneSettlementThenBroadcast)
{
    Open(2);
    ASSERT_TRUE(Insert(2, 40));
    ASSERT_TRUE(Pass());
    EXPECT_EQ(Broadcasts().size(), 1u);
    EXPECT_TRUE(CashLog().empty()); // an insert moves no money
    ASSERT_TRUE(Play(2, 3));
    ASSERT_TRUE(Pass());
    // Three coins of 0.25 staked, six won, under the table's two codes.
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 0.75 300 1.50 301" }));
    EXPECT_EQ(Broadcasts(), TLines({ "{PlayerData ttbrc_play {L} 2: ttdata_play_credits 43}" }));
    EXPECT_EQ(server.credits[2], 43);
    EXPECT_DOUBLE_EQ(xTestUserCash(local), kCash + 0.75);
}

TEST_F(CMachineServerTableTest, ARefusedBookingVoidsThePlayAndTellsThePlayer)
{
    Open(2);
    db->refuseBookings = { 1 };
    ASSERT_TRUE(Insert(2, 40));
    ASSERT_TRUE(Pass());
    Broadcasts();
    Player();
    ASSERT_TRUE(Play(2, 3));
    ASSERT_TRUE(Pass());
    EXPECT_TRUE(Broadcasts().empty());
    EXPECT_EQ(server.credits[2], 40);
    EXPECT_TRUE(CashLog().empty());
    EXPECT_DOUBLE_EQ(xTestUserCash(local), kCash);
    EXPECT_NE(xCurrentErrorText().find("CTtServerTable::Play: [decincusercash]"), std::string::npos)
        << xCurrentErrorText();
    const TLines told = Player();
    EXPECT_TRUE(WasTold(told, "could not be booked")) << ::testing::PrintToString(told);
    // The next play books again.
    ASSERT_TRUE(Play(2, 1));
    ASSERT_TRUE(Pass());
    EXPECT_EQ(Broadcasts().size(), 1u);
    EXPECT_EQ(CashLog().size(), 1u);
}

TEST_F(CMachineServerTableTest, ARequestSpeaksForThePlayerOfItsLinkAtHisOwnMachine)
{
    const unsigned long other = xCreateTestUser("other", kCash);
    ASSERT_NE(other, 0u);
    Open(2);
    ASSERT_TRUE(Insert(2, 40));
    ASSERT_TRUE(Pass());
    Broadcasts();
    // Another player's id on this link: passed over, nothing happens.
    ASSERT_TRUE(PlayAs(other, 2, 1));
    ASSERT_TRUE(SendAs(other, "ttprv_cashout", 2, { { "ttdata_co_credits", 40 } }));
    ASSERT_TRUE(Pass(2));
    EXPECT_TRUE(Broadcasts().empty());
    // This player at a machine that is not his, and at a seat the table
    // does not have.
    ASSERT_TRUE(Play(1, 1));
    ASSERT_TRUE(Pass());
    EXPECT_NE(xCurrentErrorText().find("does not play machine 1"), std::string::npos) << xCurrentErrorText();
    ASSERT_TRUE(Play(4, 1));
    ASSERT_TRUE(Pass());
    EXPECT_NE(xCurrentErrorText().find("seat=4"), std::string::npos) << xCurrentErrorText();
    EXPECT_TRUE(Broadcasts().empty());
    EXPECT_TRUE(CashLog().empty());
    EXPECT_EQ(server.credits[2], 40);
}

namespace {

class CReelServerTableTest : public TMachineTableHarness<CTtReelServerTable> {
protected:
    CReelServerTableTest()
        : TMachineTableHarness(kTtTableType, kTtTableId)
    {
    }
    bool Spin(long seat, long bet, long credits)
    {
        return Send("ttprv_spin", seat,
            { { "ttdata_spin_bet", bet }, { "ttdata_spin_credits", credits }, { "ttdata_spin_handlepull", 0 } });
    }
    TLines Broadcasts() { return BroadcastsOf("ttbrc_"); }
};

} // namespace

TEST_F(CReelServerTableTest, ASpinIsBookedInOneSettlementThenBroadcastWithItsStops)
{
    Open(2);
    ASSERT_TRUE(Insert(2, 40));
    ASSERT_TRUE(Pass());
    Broadcasts();
    Stops({ kTtStopOne, kTtStopOne, kTtStopOne });
    ASSERT_TRUE(Spin(2, 3, 37));
    ASSERT_TRUE(Pass());
    // Three coins of 0.25 staked, six won (three 1s pay twice the bet).
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 0.75 300 1.50 301" }));
    const TLines lines = Broadcasts();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("ttbrc_spin"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("ttdata_spin_reel_positions 1 1 1"), std::string::npos) << lines[0];
    EXPECT_EQ(server.credits[2], 43);
}

TEST_F(CReelServerTableTest, ARefusedBookingVoidsTheSpinAndTellsThePlayer)
{
    Open(2);
    db->refuseBookings = { 1 };
    ASSERT_TRUE(Insert(2, 40));
    ASSERT_TRUE(Pass());
    Broadcasts();
    Player();
    Stops({ kTtStopOne, kTtStopOne, kTtStopOne });
    ASSERT_TRUE(Spin(2, 3, 37));
    ASSERT_TRUE(Pass());
    EXPECT_TRUE(Broadcasts().empty());
    EXPECT_EQ(server.credits[2], 40);
    EXPECT_TRUE(CashLog().empty());
    EXPECT_DOUBLE_EQ(xTestUserCash(local), kCash);
    const TLines told = Player();
    EXPECT_TRUE(WasTold(told, "could not be booked")) << ::testing::PrintToString(told);
    // The next spin books again.
    ASSERT_TRUE(Spin(2, 1, 39));
    ASSERT_TRUE(Pass());
    EXPECT_EQ(Broadcasts().size(), 1u);
    EXPECT_EQ(CashLog().size(), 1u);
}
