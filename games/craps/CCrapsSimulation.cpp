/*
 * Plays craps for one seat without a table and gathers the net result per stake for every kind of
 * bet. Each roll tops up the missing bets, draws the dice, lets CCrapsRules settle the book, files
 * the decided positions under their bet and then moves the point. Bets stay in the book between
 * rolls, so the result of one roll shapes the next.
 */
#include "CCrapsSimulation.h"

#include "corekit/xRandom.h"

namespace {

constexpr long kFirstSingle = kJzBig6; // positions from here on are bets of their own
constexpr long kGroups = 8; // passline ... dont come odds

bool InGroup(long position, long start)
{
    return position >= start && position < start + kJzPointCount;
}

} // namespace

// Example: a bet that travelled to "Come point 6" (position 7) counts as bet 4, and the field (32)
// becomes 32 - 30 + 8 = 10.
long CCrapsSimulation::BetOf(long position)
{
    if (position < kJzCome)
        return position;
    if (position == kJzCome || InGroup(position, kJzComePoint))
        return 4;
    if (InGroup(position, kJzComeOdds))
        return 5;
    if (position == kJzDontCome || InGroup(position, kJzDontComePoint))
        return 6;
    if (InGroup(position, kJzDontComeOdds))
        return 7;
    return position - kFirstSingle + kGroups;
}

CCrapsSimulation::CCrapsSimulation(TJzTenths stake)
    : m_stake(stake)
{
    m_book.working = { 1, 1, 1, 1 };
    // The order must match the indexes BetOf returns: the eight groups first, then the single
    // positions from kJzBig6 up.
    const char* const kGroupNames[kGroups] = { "Passline", "Passline odds", "Dont pass", "Dont pass odds", "Come",
        "Come point odds", "Dont come", "Dont come odds" };
    for (const char* name : kGroupNames)
        m_bets.push_back(TBet { name, {} });
    for (long position = kFirstSingle; position < kJzPositions; ++position)
        m_bets.push_back(TBet { kJzPositionNames[position], {} });
}

void CCrapsSimulation::PlaceBets()
{
    TJzTenths* bets = m_book.bets;
    // Fills empty positions only, so a bet still waiting for its decision is not staked twice.
    const auto place = [&](long position) {
        if (bets[position] == 0)
            bets[position] = m_stake;
    };
    if (m_roll.comeOut) {
        place(kJzPassLine);
        place(kJzDontPass);
    } else {
        if (bets[kJzPassLine] > 0)
            place(kJzPassOdds);
        if (bets[kJzDontPass] > 0)
            place(kJzDontPassOdds);
        place(kJzCome);
        place(kJzDontCome);
    }
    for (long offset = 0; offset < kJzPointCount; ++offset) {
        if (bets[kJzComePoint + offset] > 0)
            place(kJzComeOdds + offset);
        if (bets[kJzDontComePoint + offset] > 0)
            place(kJzDontComeOdds + offset);
    }
    for (long position = kFirstSingle; position < kJzPositions; ++position)
        place(position);
}

void CCrapsSimulation::Roll()
{
    PlaceBets();
    m_roll.die1 = static_cast<long>(xRand(6)) + 1;
    m_roll.die2 = static_cast<long>(xRand(6)) + 1;
    CCrapsRules::CalcWin(m_book, m_roll);
    for (long i = 0; i < kJzPositions; ++i) {
        const TJzTenths win = m_book.wins[i];
        // Skips positions without a decision; the lost and returned codes are negative too and
        // have to be let through by name.
        if (win <= 0 && win != kJzLost && win != kJzReturned)
            continue;
        const double stake = static_cast<double>(m_book.oldBets[i]);
        // With a stake of 600, a win of 1200 gives net 1, a loss -1 and a returned bet 0.
        const double back = win > 0 ? static_cast<double>(win) : win == kJzLost ? 0.0 : stake;
        const double net = (back - stake) / stake;
        TBet& bet = m_bets[static_cast<size_t>(BetOf(i))];
        bet.net.Add(net);
    }
    // The point moves as the table moves it.
    const long sum = m_roll.Sum();
    // The point moves after the settlement, since CalcWin needs the point the dice were thrown
    // against.
    if (m_roll.comeOut) {
        if (CCrapsRules::PointOffset(sum) >= 0) {
            m_roll.point = sum;
            m_roll.comeOut = 0;
        }
    } else if (sum == m_roll.point || sum == 7) {
        m_roll.point = 0;
        m_roll.comeOut = 1;
    }
    ++m_rolls;
}

void CCrapsSimulation::Play(long rolls)
{
    for (long i = 0; i < rolls; ++i)
        Roll();
}

double CCrapsSimulation::TBet::Edge() const
{
    // A mean net of -0.014 reads as an edge of 0.014 for the house.
    return -net.Mean();
}

double CCrapsSimulation::TBet::StandardError() const
{
    return net.StandardError();
}
