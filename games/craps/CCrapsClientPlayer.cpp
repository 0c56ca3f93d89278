/*
 * Keeps one seat's bets and turns the win table of a roll into work for the settlement. Wins
 * arrive as amounts or as negative codes; DigestWins sorts them into paid and lost lists and come
 * moves. RollResult has to run before DigestWins, which rewrites returned bets as wins. ClearRound
 * leaves the bets standing for the next roll, while ClearBets wipes them and the saved ones.
 */
#include "CCrapsClientPlayer.h"

#include <algorithm>

#include "CCrapsRules.h"

namespace {

// The arrays have one place more than there are positions, so the end mark still fits when every
// position is listed.
void Append(long* list, long position)
{
    long at = 0;
    while (at < kJzPositions && list[at] != kJzListEnd)
        ++at;
    list[at] = position;
    list[at + 1] = kJzListEnd;
}

} // namespace

CCrapsClientPlayer::CCrapsClientPlayer()
{
    Init(nullptr, 0);
}

long CCrapsClientPlayer::Init(CClientTableBase* owner, long index)
{
    table = owner;
    seat = index;
    ClearBets();
    std::fill(std::begin(receivedWins), std::end(receivedWins), 0.0);
    winAmount = 0;
    totalBet = 0;
    savedTotalBet = 0;
    stateWords[0] = stateWords[1] = 0;
    return 1;
}

void CCrapsClientPlayer::SaveBets()
{
    std::copy(std::begin(bets), std::end(bets), savedBets);
    savedTotalBet = totalBet;
}

void CCrapsClientPlayer::RestoreBets()
{
    std::copy(std::begin(savedBets), std::end(savedBets), bets);
    totalBet = savedTotalBet;
}

void CCrapsClientPlayer::ClearBets()
{
    ClearRound();
    std::fill(std::begin(bets), std::end(bets), 0.0);
    std::fill(std::begin(savedBets), std::end(savedBets), 0.0);
}

void CCrapsClientPlayer::ClearRound()
{
    std::fill(std::begin(wins), std::end(wins), 0.0);
    paidPositions[0] = lostPositions[0] = kJzListEnd;
    paidTotal = lostTotal = 0;
    looseAmount = 0;
    comeMoveAmount = dontComeMoveAmount = 0;
    comeMoveTarget = dontComeMoveTarget = 0;
    stateWords[0] = 0;
}

bool CCrapsClientPlayer::RollResult(double* net) const
{
    bool acted = false;
    double sum = 0;
    for (long i = 0; i < kJzPositions; ++i) {
        if (wins[i] > 0) {
            // The win value includes the stake: 20 on a bet of 10 brings 10.
            sum += wins[i] - bets[i];
            acted = true;
        } else if (wins[i] == -2) {
            sum -= bets[i];
            acted = true;
        }
    }
    if (net)
        *net = sum;
    return acted;
}

void CCrapsClientPlayer::DigestWins(long die1, long die2)
{
    const long sum = die1 + die2;
    comeMoveAmount = dontComeMoveAmount = 0;
    comeMoveTarget = dontComeMoveTarget = 0;
    paidPositions[0] = lostPositions[0] = kJzListEnd;
    const long target = CCrapsRules::ComePointOf(sum);
    for (long i = 0; i < kJzPositions; ++i) {
        double& win = wins[i];
        // A come bet without a point for this sum keeps its -1 and stays where it is.
        if ((i == kJzCome || i == kJzDontCome) && win == -1) {
            if (target >= 0) {
                if (i == kJzCome) {
                    comeMoveAmount = bets[i];
                    comeMoveTarget = target;
                } else {
                    dontComeMoveAmount = bets[i];
                    // Shifts the target from the come points to the don't come points, so 8
                    // becomes 21.
                    dontComeMoveTarget = target + kJzDontComePoint - kJzComePoint;
                }
                win = 0;
            }
        } else if (win == -2) {
            Append(lostPositions, i);
            lostTotal += bets[i];
        } else if (win == -3) {
            // A returned bet is listed as paid but left out of paidTotal, since it wins nothing.
            Append(paidPositions, i);
            win = bets[i];
        } else if (win > 0) {
            Append(paidPositions, i);
            paidTotal += win;
        }
    }
}
