// The roulette server table's round: the game handler, the spin and the
// settlement of every player in one booking.
#include "CRouletteServerTable.h"

#include <vector>

#include "CRouletteLayout.h"
#include "common/core/xMessagesLog.h"
#include "common/core/xMoney.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/server/xCashBooking.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"
#include "db/CDBConn.h"

namespace {

const char* const kRefusedText
    = "<Dealer> Your bets of this spin could not be booked to your account: they neither cost nor paid. "
      "Please contact support.";

} // namespace

long CRouletteServerTable::GameHandler()
{
    switch (gameState) {
    case kWqStepSpin:
        if (!SendChangeGameState(kWqGameStateSpin))
            return 0;
        // A spin that could not be sent leaves its reason in the current
        // error; the round goes on to its pause all the same.
        Spin();
        gameState = kWqStepNextRound;
        ServerSleep(kWqSpinPauseMs);
        return 1;
    case kWqStepNextRound:
        gameState = kWqStepSpin;
        return BeginNewRound();
    default:
        return xErrorf("%s", "CRouletteServerTable::GameHandler: Default Case reached!");
    }
}

long CRouletteServerTable::BookPlayer(unsigned long playerId, TWqSeatResult* results)
{
    static const char* const kWho = "CRouletteServerPlayer::Spin:";
    double stake = 0;
    double payout = 0;
    for (long seat = 0; seat < kWqSeats; ++seat) {
        if (results[seat].playing && SeatPlayer(seat) == playerId) {
            stake += results[seat].stake;
            payout += results[seat].payout;
        }
    }
    stake = xCents(stake);
    payout = xCents(payout);
    if (stake <= 0 && payout <= 0)
        return 1;
    return xBookPlayer(
        *this, playerId, -1, { stake, m_variant->betLogId, payout, m_variant->winLogId }, kWho, kRefusedText);
}

long CRouletteServerTable::Spin()
{
    static const char* const kWho = "CRouletteServerTable::Spin:";
    const long pockets = GetPocketCount();
    long number = m_wheel(pockets);
    if (number < 0 || number >= pockets)
        return xErrorf("%s the wheel gave no number (%ld)", kWho, number);
    CCommNode* node = tableNode;
    if (!node->SendInit())
        return xErrorf("%s Can't init send", kWho);

    // Every playing seat is worked out first; each player's seats are then
    // booked in one settlement, and only a booked seat is told its result.
    std::vector<TWqSeatResult> results(kWqSeats);
    std::vector<unsigned long> failed;
    for (long seat = 0; seat < kWqSeats; ++seat) {
        const unsigned long player = SeatPlayer(seat);
        if (!player || playerConnection[seat]->playing != 1 || !players[seat])
            continue;
        double cash = 0;
        const bool worked = ReadUserCash(player, &cash, "CRouletteServerPlayer::Spin:")
            && players[seat]->Spin(number, cash - StakeOfOtherSeats(player, seat), &results[static_cast<size_t>(seat)]);
        if (!worked) {
            xErrorf("CRouletteServerTable::Spin: Couldn't spin player: %lu slot: %ld", player, seat);
            results[static_cast<size_t>(seat)] = TWqSeatResult {};
            failed.push_back(player);
        }
    }
    std::vector<unsigned long> booked;
    for (long seat = 0; seat < kWqSeats; ++seat) {
        const unsigned long player = SeatPlayer(seat);
        if (!results[static_cast<size_t>(seat)].playing)
            continue;
        bool done = false;
        for (unsigned long other : booked)
            done = done || other == player;
        if (done)
            continue;
        booked.push_back(player);
        if (BookPlayer(player, results.data()))
            continue;
        // A refused booking voids the player's spin: nothing was taken and
        // nothing is paid or shown.
        for (long other = 0; other < kWqSeats; ++other)
            if (SeatPlayer(other) == player)
                results[static_cast<size_t>(other)].playing = 0;
        failed.push_back(player);
    }
    long sent = 1;
    for (long seat = 0; seat < kWqSeats && sent; ++seat)
        if (results[static_cast<size_t>(seat)].playing)
            sent = players[seat]->AddSpinChunk(results[static_cast<size_t>(seat)]);
    // The round's stakes are settled (or void): none of them is at stake
    // any more.
    for (long seat = 0; seat < kWqSeats; ++seat)
        if (players[seat])
            players[seat]->ResetSeat();
    for (unsigned long player : failed)
        CrashUser(player);
    if (!sent)
        return 0;

    NextWheelDirection();
    if (!node->NewItem("Number", KLONG, number, KEND))
        return xErrorf("%s Can't add number to packet", kWho);
    if (!node->NewItem("WheelDir", KLONG, wheelDirection, KEND))
        return xErrorf("%s NewItem 'WheelDir' failed", kWho);
    if (!history || !history->AddWinNoToHistory(static_cast<unsigned long>(number), *node))
        return xErrorf("%s historyled->AddWinNoToHistory returned FALSE", kWho);
    if (!node->SendVIVUPacket())
        return xErrorf("%s Can't send packet", kWho);
    return 1;
}
