/*
 * Plays one seat's spin from the checks to the broadcast, and saves and restores the stops it
 * left. Spin refuses before it changes anything, then takes the stake, draws through the table,
 * values the symbols, books and broadcasts. For a saved game, ReadGame fills a side buffer and
 * TakeGame moves it into stops, so the two belong together in that order.
 */
#include "common/game/machine/CReelServerMachine.h"

#include <cstdio>

#include "common/core/xMoney.h"
#include "common/game/machine/CReelServerTable.h"

CReelServerMachine::CReelServerMachine(CReelServerTable& table, long seat)
    : CMachineServerBase(table, seat)
    , m_reels(table)
{
    // -1 means that no stop has been drawn yet; ReadGame accepts it for that reason.
    for (long& stop : stops)
        stop = -1;
}

long CReelServerMachine::Clear()
{
    for (long& stop : stops)
        stop = -1;
    return CMachineServerBase::Clear();
}

const char* CReelServerMachine::Name() const
{
    return m_reels.ReelSpec().machineName;
}

long CReelServerMachine::MaxBet() const
{
    return m_reels.ReelSpec().game->maxBet;
}

EMachineAct CReelServerMachine::Spin(long coins, long handlePull)
{
    static const char* const kOp = "Spin";
    CReelServerTable& table = m_reels;
    const TReelGame& game = *table.ReelSpec().game;
    const long seat = Seat();
    const unsigned long player = table.SeatPlayer(seat);
    char who[96];
    std::snprintf(who, sizeof(who), "%s::MakeTransaction()", Name());

    if (state != kMachineStateReady)
        return table.Refuse(kOp, "machine in wrong state! (playerId=%lu;state=%ld)", player, state);
    const double coin = table.CoinValue();
    if (coin <= 0)
        return table.Refuse(kOp, "no coin value chosen at this table! (playerId=%lu)", player);
    // The lower limit of 1 coin is checked in the table's Act, so another caller has to keep to it
    // too.
    if (coins > table.credits[seat])
        return table.Refuse(
            kOp, "playerId %lu bet %ld coins with %ld credits in the machine!", player, coins, table.credits[seat]);
    double cash = 0;
    if (!table.ReadUserCash(player, &cash, who))
        return table.Refuse(kOp, "the cash of player %lu cannot be read", player);
    const double stake = xCents(coin * static_cast<double>(coins));
    if (stake > xCents(cash))
        return table.Refuse(kOp, "playerId %lu tried to play without money! (%.2f at stake, %.2f in cash)", player,
            stake, xCents(cash));

    // The player's stored packets are this spin's from now on.
    table.ErasePacketsForPlayer(player, 1, 1);
    // The stake leaves the machine before the reels are drawn.
    table.credits[seat] -= coins;
    // bet is nonzero only while the spin is being settled; both ways out of the booking set it
    // back to 0.
    bet = coins;
    long symbols[kReelMaxReels] = {};
    for (long reel = 0; reel < game.reels; ++reel) {
        stops[reel] = table.DrawStop(reel);
        symbols[reel] = xReelSymbol(game, reel, stops[reel]);
    }
    long won = 0;
    const long winId = xEvaluateReels(game, symbols, coins, &won);
    if (!table.BookPlay(seat, coins, won, who)) {
        // Nothing was booked: the spin did not happen.
        table.credits[seat] += coins;
        bet = 0;
        // Done rather than Failed, so the table's Act does not add a failure of its own.
        return EMachineAct::Done;
    }
    // With 10 credits, a bet of 3 and a win of 5, the credits go from 10 to 7 and then to 12.
    table.credits[seat] += won;
    bet = 0;
    // This must come before the broadcast, which sends the seat's virtualMoney along.
    table.UpDateVirtualMoney(seat);
    if (!table.BrCastSpin(seat, coins, table.credits[seat], winId, won, handlePull, stops))
        return table.Fail(kOp, "unable to broadcast spin result!");
    return EMachineAct::Done;
}

long CReelServerMachine::StoreGame()
{
    long ok = 1;
    // Each stop is written even after one has failed; the order and number must match what
    // ReadGame reads.
    for (long reel = 0; reel < m_reels.ReelSpec().game->reels; ++reel)
        ok &= Table().SSAddLong(stops[reel]);
    return ok;
}

long CReelServerMachine::ReadGame()
{
    const TReelGame& game = *m_reels.ReelSpec().game;
    for (long reel = 0; reel < game.reels; ++reel) {
        long stop = 0;
        if (!Table().SSGetLong(&stop) || stop < -1 || stop >= game.stops)
            return 0;
        // The stops go to m_readStops first, so a record that breaks off or holds a stop out of
        // range leaves the machine's own stops alone.
        m_readStops[reel] = stop;
    }
    return 1;
}

void CReelServerMachine::TakeGame()
{
    for (long reel = 0; reel < m_reels.ReelSpec().game->reels; ++reel)
        stops[reel] = m_readStops[reel];
}
