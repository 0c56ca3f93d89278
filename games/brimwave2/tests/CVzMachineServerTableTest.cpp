// The pirate slot's server table driven by the scripted client end of its
// player: money insert, spins, the bonus, the mega jackpot, cash-out, what
// the cash log books, and the requests it refuses or passes over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "TableFixture.h"
#include "common/testing/CurrentError.h"
#include "common/testing/GameSetupChecks.h"
#include "common/table/xTableItems.h"
#include "corekit/testing/TestGlobals.h"

namespace {

using TLines = std::vector<std::string>;


} // namespace

TEST_F(CZw2TableTest, InsertSpinAndCashOutAreBookedThenBroadcast)
{
    // Open without a coin index gives a coin of 0.25, as the later booking of 0.75 for three coins
    // shows. The 40 credits inserted below are therefore 10.00, which leaves 990 of the player's
    // 1000 outside the machine.
    Open(2);
    ASSERT_TRUE(Insert(2, 40));
    ASSERT_TRUE(Pass());
    EXPECT_EQ(Broadcasts(),
        TLines({ "{PlayerData BrCastMoneyInsert {L} 2: credits 40; isBill 1; qfdata_special_virtualmoney 990.000000}" }));
    EXPECT_EQ(server.credits[2], 40);
    EXPECT_TRUE(CashLog().empty()); // an insert moves no money

    // Three A at three coins: 30 coins.
    Draws({ kDrawThreeA, 0, 1, 0 });
    // The third argument is the client's own credit count after the bet, 40 - 3 = 37; the fourth
    // is the handle pull that comes back in the broadcast.
    ASSERT_TRUE(Spin(2, 3, 37, 1));
    ASSERT_TRUE(Pass());
    // 40 - 3 + 30 credits; the cash 1000 - 0.75 + 7.50 less the credits'
    // 16.75 leaves 990 outside the machine.
    EXPECT_EQ(Broadcasts(),
        TLines({ "{PlayerData SpinnResult {L} 2: WinAmount 30; ReelPos 0 14 0; WinID 103; BonusID 0; "
                 "BonusWinAmount 0; Credits 67; CoinsBetted 3; BonusItemsCollected 0; HandlePull 1; "
                 "qfdata_special_virtualmoney 990.000000; vz_special_tst 0}" }));
    // One settlement carries both sides of the spin: 3 coins x 0.25 = 0.75 staked and 30 coins x
    // 0.25 = 7.50 won.
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 0.75 150 7.50 151" }));
    EXPECT_EQ(server.credits[2], 67);
    EXPECT_EQ(server.GetPlayerTotalBet(local), 0.0); // nothing at stake between spins

    // The cash-out shows the machine's credits, whatever the client counts.
    ASSERT_TRUE(CashOut(2, 50));
    ASSERT_TRUE(Pass());
    // The client's 50 is below the 67 credits held, so the request is accepted and all 67 are
    // paid. A count above the credits is refused, as the bad requests below show.
    EXPECT_EQ(Broadcasts(), TLines({ "{PlayerData CashOut {L} 2: NumCredits 67}" }));
    EXPECT_EQ(server.credits[2], 0);
    // 990 + 67 x 0.25 = 1006.75. With the machine empty, the money outside it must meet the booked
    // cash, 1000 - 0.75 + 7.50.
    EXPECT_DOUBLE_EQ(server.virtualMoney[2], 1006.75);
    EXPECT_DOUBLE_EQ(xTestUserCash(local), 1006.75);
}

TEST_F(CZw2TableTest, ABonusPaysItsCoinsAndTheMachineKeepsItsFlagsForTheNextPlayer)
{
    Open(1);
    ASSERT_TRUE(Insert(1, 20));
    ASSERT_TRUE(Pass());
    // Reading the broadcasts also empties them, so the insert's line must be taken out here or it
    // would turn up in the next comparison.
    Broadcasts();
    // Two X (reel 3 open), then the seat changes hands and an X on reel 3
    // brings a small chest: 100 bonus coins at two coins.
    Draws({ kDrawTwoX, 2, kBlank });
    ASSERT_TRUE(Spin(1, 2, 18));
    ASSERT_TRUE(Pass());
    EXPECT_EQ(FlagsOf(1), (std::vector<long> { 1, 1, 0 }));
    const TLines first = Broadcasts();
    ASSERT_EQ(first.size(), 1u);
    // BonusItemsCollected is a bit mask, not a count: reel 1 adds 1 and reel 2 adds 2, which makes
    // 3 for the flags { 1, 1, 0 }. The credits are 20 - 2 = 18.
    EXPECT_NE(first[0].find("ReelPos 10 10 1; WinID 109; BonusID 0; BonusWinAmount 0; Credits 18; CoinsBetted 2; "
                            "BonusItemsCollected 3;"),
        std::string::npos)
        << first[0];
    EXPECT_EQ(server.IsPlayerPlaying(local), 1); // credits and a collected item

    Leave(1);
    // The flags belong to the machine and not to the player, so they must outlive the empty seat;
    // the next spin needs only reel 3 to complete them.
    EXPECT_EQ(FlagsOf(1), (std::vector<long> { 1, 1, 0 }));
    TakeSeat(1);
    ASSERT_TRUE(Insert(1, 10));
    ASSERT_TRUE(Pass());
    Broadcasts();
    // The draws in order: the one-X outcome, reel index 2 (the third reel), blanks for the other
    // two reels, and the bonus. The last one is used because this X completes the flags kept from
    // before.
    Draws({ kDrawOneX, 2, xZw2Fill(kBlank, kBlank), kDrawBonus3 });
    ASSERT_TRUE(Spin(1, 2, 8));
    ASSERT_TRUE(Pass());
    // Credits: 10 - 2 + 100 = 108. Money outside the machine: the cash is 1000 - 0.50 - 0.50 +
    // 25.00 = 1024, less 108 x 0.25 = 27.00 in credits, which gives 997.
    EXPECT_EQ(Broadcasts(),
        TLines({ "{PlayerData SpinnResult {L} 1: WinAmount 0; ReelPos 1 1 10; WinID 108; BonusID 3; "
                 "BonusWinAmount 100; Credits 108; CoinsBetted 2; BonusItemsCollected 0; HandlePull 0; "
                 "qfdata_special_virtualmoney 997.000000; vz_special_tst 0}" }));
    EXPECT_EQ(FlagsOf(1), (std::vector<long> { 0, 0, 0 }));
    // The bonus has no booking of its own: its 100 coins, 25.00, are the win side of the second
    // spin's settlement.
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 0.50 150 0.00 151", "settle {L} 0.50 150 25.00 151" }));
    // The machine still holds 108 credits, but credits alone do not make the player count as
    // playing once the collected items are gone.
    EXPECT_EQ(server.IsPlayerPlaying(local), 0);
}

TEST_F(CZw2TableTest, TheMegaJackpotIsBookedInTheSpinsSettlementAndAnnounced)
{
    // A coin of 5: the mega jackpot is 4000 coins' worth, 20000.
    Open(0, 3);
    ASSERT_TRUE(Insert(0, 10));
    ASSERT_TRUE(Pass());
    Broadcasts();
    Draws({ kDrawThreeJ });
    // The client says 10 credits although 10 - 4 = 6 remain. The spin is still served, and the
    // broadcast carries the server's 6.
    ASSERT_TRUE(Spin(0, 4, 10));
    ASSERT_TRUE(Pass());
    const TLines lines = Broadcasts();
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    // The jackpot is not paid into the machine: WinAmount stays 0 and the credits only lose the
    // bet. The 20000 goes straight to the player's cash and is announced in a line of its own
    // after the spin's.
    EXPECT_NE(lines[0].find("WinAmount 0; ReelPos 4 4 4; WinID 123; BonusID 0; BonusWinAmount 0; Credits 6;"),
        std::string::npos)
        << lines[0];
    EXPECT_EQ(lines[1], "{PlayerData MegaJackPot {L} 0: WinAmount 20000.000000; WinName ; WinLocation }");
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 20.00 150 20000.00 152" }));
    EXPECT_DOUBLE_EQ(xTestUserCash(local), 1000 - 20 + 20000);
    // The credits hold 6 coins (30); the rest is outside the machine.
    EXPECT_DOUBLE_EQ(server.virtualMoney[0], 20980 - 30);
}

TEST_F(CZw2TableTest, TheWinnersNameAndPlaceAreCutToTheirFieldsOrLeftOutWhenTheRecordCannotBeRead)
{
    Open(0);
    // Fields filled to their last byte, with no end.
    c2dbUser record {};
    c2dbUser* buffer = &record;
    long ok = 0;
    ASSERT_TRUE(db->GetUserInfo(static_cast<long>(local), &buffer, &ok) && ok);
    // Both fields are left without a terminating zero, so a plain string copy would run on past
    // their ends. The announcement has to limit the length itself.
    std::memset(record.firstName, 'N', sizeof(record.firstName));
    std::memset(record.countryCode, 'L', sizeof(record.countryCode));
    ASSERT_TRUE(db->UpdateUserInfo(static_cast<long>(local), &record, &ok) && ok);
    ASSERT_TRUE(Insert(0, 40));
    ASSERT_TRUE(Pass());
    Broadcasts();
    Draws({ kDrawThreeJ });
    ASSERT_TRUE(Spin(0, 4, 40));
    ASSERT_TRUE(Pass());
    TLines lines = Broadcasts();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1],
        "{PlayerData MegaJackPot {L} 0: WinAmount 5000.000000; WinName " + std::string(31, 'N') + "; WinLocation "
            + std::string(51, 'L') + "}");

    // Without the record the win is booked and the spin shown all the same.
    db->failUserInfo = true;
    Draws({ kDrawThreeJ });
    ASSERT_TRUE(Spin(0, 4, 36));
    ASSERT_TRUE(Pass());
    lines = Broadcasts();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("WinID 123;"), std::string::npos) << lines[0];
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 1.00 150 5000.00 152", "settle {L} 1.00 150 5000.00 152" }));
}

TEST_F(CZw2TableTest, TheJackpotSizeIsAnnouncedOnceForEachSize)
{
    Open(2);
    // At a coin of 0.25, 4000 coins would be only 1000, yet the size is 5000: small coins get this
    // amount instead. Opening the table has already noted it, which is why the first SendTableInfo
    // has nothing new to send.
    EXPECT_DOUBLE_EQ(server.lastJackpotSize, 5000);
    ASSERT_EQ(server.SendTableInfo(), 1);
    EXPECT_TRUE(Broadcasts().empty());
    server.SetCoinIndex(3);
    ASSERT_EQ(server.SendTableInfo(), 1);
    // The message concerns the whole table, so zeros stand where other broadcasts have the player
    // and the seat.
    EXPECT_EQ(Broadcasts(), TLines({ "{PlayerData MegaJackpotSize 0 0: JackPotSize 20000.000000}" }));
    ASSERT_EQ(server.SendTableInfo(), 1);
    EXPECT_TRUE(Broadcasts().empty());
}

TEST_F(CZw2TableTest, TheJackpotSizeIsLookedAtEverySevenSeconds)
{
    Open(2);
    Broadcasts();
    server.SetCoinIndex(3);
    // The size has already changed, but at 6000 ms the look is not yet due; the next 1000 ms
    // complete the seven seconds.
    FakeClock::Advance(6000);
    ASSERT_TRUE(Pass(2));
    EXPECT_TRUE(Broadcasts().empty());
    FakeClock::Advance(1000);
    ASSERT_TRUE(Pass(1));
    EXPECT_EQ(Broadcasts(), TLines({ "{PlayerData MegaJackpotSize 0 0: JackPotSize 20000.000000}" }));
    // The next look falls due here too, but it finds the 20000 already announced and stays silent.
    FakeClock::Advance(7000);
    ASSERT_TRUE(Pass(1));
    EXPECT_TRUE(Broadcasts().empty());
}

TEST_F(CZw2TableTest, WithoutACoinValueNoSizeIsAnnouncedAndASpinIsRefusedBeforeAnythingIsDrawn)
{
    Open(2, -1);
    EXPECT_DOUBLE_EQ(server.lastJackpotSize, -1);
    server.credits[2] = 10; // as if inserted
    Draws({ kDrawThreeX });
    ASSERT_TRUE(Spin(2, 1, 10));
    ASSERT_TRUE(Pass());
    EXPECT_TRUE(Broadcasts().empty());
    EXPECT_EQ(xCurrentErrorText(),
        "CServerMachine::MakeTransaction(), unable to get coinVal! CServerMachine::CalcReelPositions(), CRITICAL "
        "ERROR! MakeTransaction() failed!");
    // The queued draw is still there, so the missing coin value stopped the spin before the reels
    // were drawn, and no flag could change.
    EXPECT_EQ(DrawsLeft(), 1u);
    EXPECT_EQ(FlagsOf(2), (std::vector<long> { 0, 0, 0 }));
    EXPECT_TRUE(CashLog().empty());
}

TEST_F(CZw2TableTest, BadRequestsAreRefusedWithoutABroadcastOrABookingAndTheTableGoesOn)
{
    struct TCase {
        const char* name;
        // Each request is held as a function so that it is sent inside the loop, after the table
        // is open and the credits are in.
        std::function<bool()> send;
        const char* error;
    };
    // The limits are tried close to their edge. With 2 credits in the machine, a bet or a cash-out
    // of 3 is one too many, and 4001 credits x 0.25 = 1000.25 is just over the player's whole
    // 1000.
    const TCase cases[] = {
        { "a bet of 5 coins", [this] { return Spin(2, 5, 36); },
            "CVzMachineServerTable::ProcessIncommingData(), error in VIVU data! (playerId={L} tried to bet 5 coins)" },
        { "a bet of no coin", [this] { return Spin(2, 0, 40); }, "tried to bet 0 coins" },
        { "credits of -1", [this] { return Spin(2, 1, -1); }, "creditsInMachine=-1" },
        { "a handle pull of 2", [this] { return Spin(2, 1, 39, 2); }, "handlepull=2" },
        { "more coins than credits", [this] { return Spin(2, 3, 0); }, "bet 3 coins with 2 credits" },
        { "a third money-in kind", [this] { return Insert(2, 50, 2); }, "isBill=2" },
        { "negative credits inserted", [this] { return Insert(2, -5); }, "credits=-5" },
        { "an insert the cash does not cover", [this] { return Insert(2, 4001); }, "error in money insert data!" },
        { "a cash-out beyond the credits", [this] { return CashOut(2, 3); }, "type=CASHOUTPRESS" },
        { "a machine outside the table", [this] { return Spin(4, 1, 1); }, "seat=4" },
        { "a spin without its handle pull",
            [this] { return Send("SpinStart", 2, { { "CoinsBetted", 1 }, { "Credits", 1 } }); },
            "data=HANDLEPULL" },
    };
    Open(2);
    ASSERT_TRUE(Insert(2, 2));
    ASSERT_TRUE(Pass());
    Broadcasts();
    Draws({ kDrawThreeX });
    // All cases share one table, so the credits of 2 and the unused draw checked at the end of
    // each pass are also the starting state the next case relies on.
    for (const TCase& bad : cases) {
        SCOPED_TRACE(bad.name);
        ASSERT_TRUE(bad.send());
        ASSERT_TRUE(Pass(4));
        const TLines lines = Broadcasts();
        EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
        // The error text names the player by id; normalizing puts {L} in its place so that the
        // expected text can be fixed.
        const std::string error = xNormalizeLines({ xCurrentErrorText() }, local)[0];
        EXPECT_NE(error.find(bad.error), std::string::npos) << error;
        EXPECT_TRUE(CashLog().empty());
        EXPECT_EQ(server.credits[2], 2);
        EXPECT_EQ(DrawsLeft(), 1u);
    }
}

TEST_F(CZw2TableTest, ARequestSpeaksForThePlayerOfItsLinkOnly)
{
    Open(2);
    ASSERT_TRUE(Insert(2, 40));
    ASSERT_TRUE(Pass());
    Broadcasts();
    const unsigned long other = xCreateTestUser("other", 500);
    // A served spin would use up this draw and win the jackpot, so the draw left over shows that
    // the spin was passed over. The unchanged 40 credits show the same for the cash-out.
    Draws({ kDrawThreeJ });
    // Another player's id written in requests on the seat player's link:
    // passed over, whatever they ask.
    ASSERT_TRUE(SendAs(other, "SpinStart", 2, { { "CoinsBetted", 1 }, { "Credits", 40 }, { "HandlePull", 0 } }));
    ASSERT_TRUE(SendAs(other, "CashOutPress", 2, { { "NumCredits", 40 } }));
    ASSERT_TRUE(Pass(4));
    EXPECT_TRUE(Broadcasts().empty());
    EXPECT_EQ(DrawsLeft(), 1u);
    EXPECT_EQ(server.credits[2], 40);
    EXPECT_TRUE(CashLog().empty());
}

TEST_F(CZw2TableTest, ARefusedBookingIsNoSpinAndKeepsTheFlags)
{
    Open(2);
    // The refusal is set before the insert but does not touch it, because an insert books nothing;
    // the spin's settlement is the booking that meets it.
    db->refuseBookings = { 1 };
    ASSERT_TRUE(Insert(2, 40));
    ASSERT_TRUE(Pass());
    Broadcasts();
    // Empties the messages to the player, so that whatever is found at the end came from the
    // refused spin.
    Player();
    Draws({ kDrawOneX, 0, xZw2Fill(kBlank, kBlank) });
    ASSERT_TRUE(Spin(2, 3, 37));
    ASSERT_TRUE(Pass());
    EXPECT_TRUE(Broadcasts().empty());
    EXPECT_EQ(server.credits[2], 40);
    // The X scripted for reel 1 would set the first flag in a booked spin. Credits, flags and cash
    // must all stay as they were before the request.
    EXPECT_EQ(FlagsOf(2), (std::vector<long> { 0, 0, 0 }));
    EXPECT_TRUE(CashLog().empty());
    EXPECT_DOUBLE_EQ(xTestUserCash(local), kCash);
    EXPECT_FALSE(Player().empty()); // the player is told
}

TEST_F(CZw2TableTest, TheGameDataNamesTheCoinValueAndTheLimits)
{
    Open(2, 1);
    Player();
    ASSERT_EQ(server.TrigSendGameSpecData(local), 1) << xCurrentErrorText();
    const TLines lines = Player();
    ASSERT_FALSE(lines.empty());
    // CoinValue carries the index given to Open, not an amount: 1 is the second of the bet limits,
    // 0.50, just as index 3 is the coin of 5.
    EXPECT_NE(lines.back().find("CoinValue 1; VipLevel 0; BetLimits 0.250000 0.500000 1.000000 5.000000"),
        std::string::npos)
        << lines.back();
}

TEST_F(CZw2TableTest, TheCreatorsOptionChoosesTheCoinValueAndWithItTheJackpot)
{
    Open(2, -1);
    struct TCase {
        long value;
        long index;
        double jackpot;
    };
    // The rows run on one server without reopening it, so each parse must replace the index left
    // by the row before. The last row goes from index 3 to 0 and takes the jackpot from 20000 back
    // to 5000.
    const TCase cases[] = { { 117, 2, 5000 }, { 120, 2, 5000 }, { 118, 3, 20000 }, { 115, 0, 5000 } };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.value);
        TOptionsAnswer answer({ { 119, row.value } });
        long rejected = 1;
        EXPECT_EQ(CMachineServerTable::ParseTableOptions(&answer.packet, answer.count, &rejected, &server), 1);
        EXPECT_EQ(server.coinIndex, row.index);
        EXPECT_DOUBLE_EQ(server.GetMegaJPSize(), row.jackpot);
    }
}

TEST_F(CZw2TableTest, APacketWithACashOutAndASpinServesTheCashOut)
{
    Open(2);
    ASSERT_TRUE(Insert(2, 12));
    ASSERT_TRUE(Pass());
    Broadcasts();
    Draws({ kDrawThreeJ });
    // The spin is written first and the cash-out second, so the place in the packet does not
    // decide which is served.
    ASSERT_TRUE(client.Send(client.table, [this](CCommNode& packet) {
        return xEnterPlayerChunk(packet, kChunkPrivatePlayerData, "SpinStart", local, 2)
            && packet.NewItem("CoinsBetted", KLONG, 1L, KEND) && packet.NewItem("Credits", KLONG, 12L, KEND)
            && packet.NewItem("HandlePull", KLONG, 0L, KEND) && packet.ExitChunk()
            && xEnterPlayerChunk(packet, kChunkPrivatePlayerData, "CashOutPress", local, 2)
            && packet.NewItem("NumCredits", KLONG, 12L, KEND) && packet.ExitChunk();
    }));
    ASSERT_TRUE(Pass());
    EXPECT_EQ(Broadcasts(), TLines({ "{PlayerData CashOut {L} 2: NumCredits 12}" }));
    // The spin in the packet took no draw and booked no bet; only the cash-out had an effect.
    EXPECT_EQ(DrawsLeft(), 1u);
    EXPECT_TRUE(CashLog().empty());
}
