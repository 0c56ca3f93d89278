/*
 * Resets one player's record and sets its bet.
 */
#include "CMLSlotPlayer.h"

void CMLSlotPlayer::SetSeat(long seatNumber)
{
    seat = seatNumber;
    Reset();
}

void CMLSlotPlayer::Reset()
{
    credits = 0;
    cash = -1.0;
    bet = 0;
    oldBet = 0;
    winId = 0;
    winAmount = 0;
    playing = 0;
    spinState = 0;
}

void CMLSlotPlayer::SetBet(long coins)
{
    // Bet 3, then 0, leaves oldBet 3.
    if (coins == 0)
        oldBet = bet;
    bet = coins;
}
