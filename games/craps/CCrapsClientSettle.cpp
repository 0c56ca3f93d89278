// The craps client table's settlement of a roll on the layout: the puck, the
// lost chips to the dealer, the won chips to the seats (highest seat first)
// and the come and don't come bets to their points. Each step does one
// part a call and answers 1 when it is done. In a window the chips slide
// over the layout, one stack at a time, and a step waits for its stack;
// without one no chip flies, so a move is done as soon as it is started.
#include <algorithm>

#include "CCrapsClientTable.h"
#include "CCrapsClientView.h"
#include "CCrapsClientWindow.h"

CCrapsClientView* CCrapsClientTable::View() const
{
    return m_window ? m_window->View() : nullptr;
}

bool CCrapsClientTable::ChipsMoving()
{
    CCrapsClientView* view = View();
    return view && !view->ChipMoveStep();
}

void CCrapsClientTable::StartChips(double amount, long fromX, long fromY, long toX, long toY, long steps)
{
    if (CCrapsClientView* view = View())
        view->StartChipMove(amount, fromX, fromY, toX, toY, steps);
}

void CCrapsClientTable::RedrawLayout()
{
    if (m_window)
        m_window->RedrawLayout();
}

long CCrapsClientTable::PuckStep(long mode)
{
    // The puck shows the point; without a window it has nowhere to move.
    if (!m_window)
        return 1;
    return m_window->PuckStep(mode);
}

long CCrapsClientTable::CollectLosses()
{
    if (ChipsMoving())
        return 0;
    CCrapsClientView* view = View();
    double amount = 0;
    long left = 1000;
    long top = 1000;
    long right = 0;
    long bottom = 0;
    while (amount == 0) {
        if (positionCounter >= kJzPositions) {
            positionCounter = 0;
            return 1;
        }
        const long p = positionCounter;
        for (long seat = 0; seat < kJzSeats; ++seat) {
            CCrapsClientPlayer& record = jzPlayers[seat];
            if (record.wins[p] != -2)
                continue;
            record.totalBet -= record.bets[p];
            if (view) {
                long x = 0;
                long y = 0;
                view->StackPoint(seat, p, &x, &y);
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
            amount += record.bets[p];
            record.bets[p] = 0;
        }
        ++positionCounter;
    }
    // All seats' lost chips of the position go to the dealer as one stack,
    // from the middle of their places.
    lastLossStack = amount;
    if (view) {
        RedrawLayout();
        long x = 0;
        long y = 0;
        view->DealerPoint(&x, &y);
        StartChips(amount, left + (right - left) / 2, top + (bottom - top) / 2, x, y, m_window->Data().chipRemoveSpeed);
    }
    return 0;
}

long CCrapsClientTable::PayWins()
{
    if (ChipsMoving())
        return 0;
    CCrapsClientView* view = View();
    switch (subState) {
    case kJzPaySearch:
        while (subState == kJzPaySearch) {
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
                    subState = kJzPayPause;
                }
            }
            ++positionCounter;
        }
        RedrawLayout();
        passCounter = 0;
        return 0;
    case kJzPayPause:
        // The wins of the position stand together for a moment.
        if (passCounter++ >= (m_window ? m_window->Data().chipWinDelay : 0)) {
            subState = kJzPaySeat;
            currentSeat = kJzSeats - 1;
        }
        return 0;
    case kJzPaySeat: {
        // The winning seats are paid one at a time, the highest first.
        CCrapsClientPlayer& record = jzPlayers[currentSeat];
        if (record.wins[currentPosition] > 0) {
            movingAmount = record.bets[currentPosition];
            record.bets[currentPosition] = 0;
            if (view) {
                RedrawLayout();
                long fromX = 0;
                long fromY = 0;
                long toX = 0;
                long toY = 0;
                view->StackPoint(currentSeat, currentPosition, &fromX, &fromY);
                view->SeatCashPoint(currentSeat, &toX, &toY);
                StartChips(movingAmount, fromX, fromY, toX, toY, m_window->Data().chipWinSpeed);
            }
            subState = kJzPayArrived;
        } else if (currentSeat == 0) {
            subState = kJzPaySearch;
        } else {
            --currentSeat;
        }
        return 0;
    }
    case kJzPayArrived:
        shownCash[currentSeat] += movingAmount;
        jzPlayers[currentSeat].totalBet -= stakes[currentSeat];
        UpdateCashTexts();
        if (currentSeat == 0) {
            subState = kJzPaySearch;
        } else {
            --currentSeat;
            subState = kJzPaySeat;
        }
        return 0;
    default:
        subState = kJzPaySearch;
        return 0;
    }
}

long CCrapsClientTable::MoveBets(long from, double CCrapsClientPlayer::*amount, long CCrapsClientPlayer::*target, long steps)
{
    if (ChipsMoving())
        return 0;
    // The seat whose chips were on their way has them on its point now. A
    // moved bet keeps its amount: the total bet does not change.
    if (movingSeat >= 0) {
        CCrapsClientPlayer& record = jzPlayers[movingSeat];
        record.bets[currentPosition] += record.*amount;
        record.*amount = 0;
        movingSeat = -1;
        RedrawLayout();
    }
    while (currentSeat < kJzSeats && jzPlayers[currentSeat].*amount <= 0)
        ++currentSeat;
    if (currentSeat >= kJzSeats) {
        currentSeat = 0;
        positionCounter = 0;
        return 1;
    }
    CCrapsClientPlayer& record = jzPlayers[currentSeat];
    currentPosition = record.*target;
    record.bets[from] = 0;
    if (CCrapsClientView* view = View()) {
        RedrawLayout();
        long fromX = 0;
        long fromY = 0;
        long toX = 0;
        long toY = 0;
        view->StackPoint(currentSeat, from, &fromX, &fromY);
        view->StackPoint(currentSeat, currentPosition, &toX, &toY);
        StartChips(record.*amount, fromX, fromY, toX, toY, steps);
    }
    movingSeat = currentSeat;
    ++currentSeat;
    return 0;
}

long CCrapsClientTable::MoveComeBets()
{
    return MoveBets(kJzCome, &CCrapsClientPlayer::comeMoveAmount, &CCrapsClientPlayer::comeMoveTarget,
        m_window ? m_window->Data().chipComeSpeed : 1);
}

long CCrapsClientTable::MoveDontComeBets()
{
    return MoveBets(kJzDontCome, &CCrapsClientPlayer::dontComeMoveAmount, &CCrapsClientPlayer::dontComeMoveTarget,
        m_window ? m_window->Data().chipDontComeSpeed : 1);
}
