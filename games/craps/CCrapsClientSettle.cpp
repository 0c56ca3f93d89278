// The craps client table's settlement of a roll on the layout: the puck, the
// lost chips to the dealer, the won chips to the seats (highest seat first)
// and the come and don't come bets to their points. Each step does one
// part a call and answers 1 when it is done; without a window no chip
// flies, so a part is done as soon as it is started.
#include "CCrapsClientTable.h"

long CCrapsClientTable::PuckStep(long)
{
    // The puck shows the point; without a window it has nowhere to move.
    return 1;
}

long CCrapsClientTable::CollectLosses()
{
    double amount = 0;
    while (amount == 0) {
        if (positionCounter >= kJzPositions) {
            positionCounter = 0;
            return 1;
        }
        const long p = positionCounter;
        for (CCrapsClientPlayer& record : jzPlayers) {
            if (record.wins[p] != -2)
                continue;
            record.totalBet -= record.bets[p];
            amount += record.bets[p];
            record.bets[p] = 0;
        }
        ++positionCounter;
    }
    // All seats' lost chips of the position go to the dealer as one stack.
    lastLossStack = amount;
    return 0;
}

long CCrapsClientTable::PayWins()
{
    if (subState == 0) {
        while (subState == 0) {
            if (positionCounter >= kJzPositions) {
                positionCounter = 0;
                currentSeat = 0;
                return 1;
            }
            currentPosition = positionCounter;
            for (long seat = 0; seat < kJzSeats; ++seat) {
                CCrapsClientPlayer& record = jzPlayers[seat];
                if (record.wins[currentPosition] > 0) {
                    // The stack shows the win value, the stake in it.
                    stakes[seat] = record.bets[currentPosition];
                    record.bets[currentPosition] = record.wins[currentPosition];
                    subState = 4;
                }
            }
            ++positionCounter;
        }
        currentSeat = kJzSeats - 1;
        return 0;
    }
    // The winning seats are paid one at a time, the highest first.
    CCrapsClientPlayer& record = jzPlayers[currentSeat];
    if (record.wins[currentPosition] > 0) {
        movingAmount = record.bets[currentPosition];
        record.bets[currentPosition] = 0;
        shownCash[currentSeat] += movingAmount;
        record.totalBet -= stakes[currentSeat];
        UpdateCashTexts();
    }
    if (currentSeat == 0)
        subState = 0;
    else
        --currentSeat;
    return 0;
}

namespace {

// One come or don't come move of the next seat that has one; 1 when none is
// left.
long MoveBets(CCrapsClientPlayer* players, long* currentSeat, long* positionCounter, long from,
    double CCrapsClientPlayer::*amount, long CCrapsClientPlayer::*target)
{
    while (*currentSeat < kJzSeats && players[*currentSeat].*amount <= 0)
        ++*currentSeat;
    if (*currentSeat >= kJzSeats) {
        *currentSeat = 0;
        *positionCounter = 0;
        return 1;
    }
    // A moved bet keeps its amount: the total bet does not change.
    CCrapsClientPlayer& record = players[*currentSeat];
    record.bets[from] = 0;
    record.bets[record.*target] += record.*amount;
    record.*amount = 0;
    ++*currentSeat;
    return 0;
}

} // namespace

long CCrapsClientTable::MoveComeBets()
{
    return MoveBets(jzPlayers, &currentSeat, &positionCounter, kJzCome, &CCrapsClientPlayer::comeMoveAmount,
        &CCrapsClientPlayer::comeMoveTarget);
}

long CCrapsClientTable::MoveDontComeBets()
{
    return MoveBets(jzPlayers, &currentSeat, &positionCounter, kJzDontCome, &CCrapsClientPlayer::dontComeMoveAmount,
        &CCrapsClientPlayer::dontComeMoveTarget);
}
