/*
 * Plays one spin for a seat and keeps the machine's three bonus flags. SpinClick runs from checks
 * through draw and booking to the broadcasts, and changes flags and credits only after the booking
 * has succeeded. StoreGame writes the flags out, ReadGame reads them into a holding array, and
 * TakeGame makes them the machine's own.
 */
#include "CServerMachine.h"

#include "CVzMachineServerTable.h"
#include "common/core/xMoney.h"
#include "corekit/xErrorf.h"
#include "xZw2Outcome.h"

CServerMachine::CServerMachine(CVzMachineServerTable& table, long seat)
    : CMachineServerBase(table, seat)
    , m_zw(table)
{
}

EMachineAct CServerMachine::SpinClick(long coins, long handlePull)
{
    static const char* const kWho = "CServerMachine::MakeTransaction:";
    CVzMachineServerTable& table = m_zw;
    const long seat = Seat();
    const unsigned long player = table.SeatPlayer(seat);
    // A request without coins is no error: it ends before any check and changes nothing.
    if (coins == 0)
        return EMachineAct::Done;
    if (state != kMachineStateReady) {
        xErrorf("CServerMachine::SpinClick(), machine in wrong state! (playerId=%lu;state=%ld)", player, state);
        return EMachineAct::Refused;
    }
    const double coin = table.CoinValue();
    if (coin <= 0) {
        xErrorf("%s", "CServerMachine::MakeTransaction(), unable to get coinVal! "
                      "CServerMachine::CalcReelPositions(), CRITICAL ERROR! MakeTransaction() failed!");
        return EMachineAct::Refused;
    }
    if (coins > table.credits[seat]) {
        xErrorf("CServerMachine::SpinClick(), playerId %lu bet %ld coins with %ld credits in the machine!", player,
            coins, table.credits[seat]);
        return EMachineAct::Refused;
    }
    double cash = 0;
    if (!table.ReadUserCash(player, &cash, kWho)) {
        xErrorf("CServerMachine::MakeTransaction(), the cash of player %lu cannot be read", player);
        return EMachineAct::Refused;
    }
    if (xCents(coin * static_cast<double>(coins)) > xCents(cash)) {
        xErrorf("CServerMachine::MakeTransaction(), playerId %lu tried to play without money!", player);
        return EMachineAct::Refused;
    }

    // The outcome is drawn against a copy of the flags: they change only
    // with a booked spin.
    long flags[kZw2Reels] = { bonusFlags[0], bonusFlags[1], bonusFlags[2] };
    TZw2Spin spin;
    xZw2PlaySpin([&table](uint32_t bound) { return table.Random(bound); }, coins, flags, &spin);
    const double mega = spin.megaJackpot ? table.GetMegaJPSize() : 0.0;

    // The player's stored packets are this spin's from now on.
    table.ErasePacketsForPlayer(player, 1, 1);
    // Holds the stake only while the booking call runs; both ways out of it set it back to 0.
    bet = coins;
    if (!table.BookPlayWithJackpot(seat, coins, spin.pay + spin.bonusCoins, mega, kZw2MegaLogId, kWho)) {
        bet = 0;
        return EMachineAct::Done;
    }
    bet = 0;
    for (long reel = 0; reel < kZw2Reels; ++reel)
        bonusFlags[reel] = flags[reel];
    // The mega jackpot is not in the credits, it only went to the booking as an amount of its own.
    // With 20 credits, 3 coins bet, a pay of 10 and 5 bonus coins the machine holds 32.
    table.credits[seat] += spin.pay + spin.bonusCoins - coins;
    table.UpDateVirtualMoney(seat);
    // The spin is booked by now, so a failed broadcast does not undo flags or credits here.
    if (!table.BrCastSpinResult(seat, spin, coins, xZw2FlagBits(bonusFlags), handlePull))
        return table.Fail("SpinClick", "unable to send spinresult!");
    if (mega > 0 && !table.BrCastMegaJackPot(seat, mega))
        return table.Fail("SpinClick", "unable to broadcast Mega Jackpot!");
    return EMachineAct::Done;
}

long CServerMachine::StoreGame()
{
    long ok = 1;
    for (long flag : bonusFlags)
        ok &= Table().SSAddLong(flag);
    return ok;
}

// Must read as many flags in the same order as StoreGame adds them. A flag other than 0 or 1 ends
// the reading, and bonusFlags stay as they were because only m_readFlags has been written.
long CServerMachine::ReadGame()
{
    for (long& flag : m_readFlags)
        if (!Table().SSGetLong(&flag) || flag < 0 || flag > 1)
            return 0;
    return 1;
}

void CServerMachine::TakeGame()
{
    for (long reel = 0; reel < kZw2Reels; ++reel)
        bonusFlags[reel] = m_readFlags[reel];
}
