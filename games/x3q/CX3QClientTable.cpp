/*
 * Fits the shared machine table to the four-reel game and turns button presses into calls on the
 * player's own machine. The constructor hands the game's spec to the base class, NewMachine
 * supplies the machines, and X3qMachine gives them back with their game type for Press. Presses
 * not handled here go on to the base class.
 */
#include "CX3QClientTable.h"

#include <iterator>

#include "CX3QClientMachine.h"
#include "GameTables.h"

namespace {

// The lamps put out when the window is made: win lamps, bet lamps of the
// middle and of the left machine.
const long kX3qStartLamps[][2] = { { 311, 323 }, { 301, 305 }, { 331, 335 } };

const TMachineClientSpec kX3qClientSpec = { &kX3qTableSpec, &kX3qReelSpec, kX3qReels, kX3qMaxBet, kX3qReelsSample,
    false, kX3qStartLamps, static_cast<long>(std::size(kX3qStartLamps)), kX3qCtlInsertMoney2,
    TMachineClientSpec::EOthersSpin::CountWhileSpinning, "CX3QClientMachine" };

} // namespace

CX3QClientTable::CX3QClientTable()
    : CMachineClientTable(kX3qClientSpec)
{
    // Bet one always goes round from five to one; there is no auto bet max.
    m_cycleBet = 1;
    m_autoBetMax = 0;
    m_moneyInStyle = 1;
    const long samples[4] = { 2, 2, 3, 3 };
    for (long i = 0; i < 4; ++i)
        m_moneyInSamples[i] = samples[i];
}

std::unique_ptr<CMachineClientMachine> CX3QClientTable::NewMachine(long index)
{
    return std::make_unique<CX3QClientMachine>(this, index);
}

// The cast is unchecked and relies on NewMachine making a CX3QClientMachine; a null stays null,
// which Press tests for.
CX3QClientMachine* CX3QClientTable::X3qMachine(long index)
{
    return static_cast<CX3QClientMachine*>(Machine(index));
}

long CX3QClientTable::GameBroadcastNames(const char** names, long max)
{
    const long count = CMachineClientTable::GameBroadcastNames(names, max);
    // With no room left nothing is added; with 3 names and a max of 4, the bet goes to names[3]
    // and 4 is returned.
    if (count >= max)
        return count;
    names[count] = kX3qBrcBet;
    return count + 1;
}

void CX3QClientTable::UpdateMoneyInAndWinButtons(long own, bool viewPlays)
{
    if (own >= 0) {
        UpdateMoneyIn(own);
        return;
    }
    if (viewPlays) {
        SetControlVisible(185, 1);
        return;
    }
    UpdateMoneyIn(own);
    // 185 is put out here too, since an earlier call with a played machine in view may have lit
    // it.
    for (long id : { 183L, 184L, 185L, 186L })
        SetControlVisible(id, 0);
}

long CX3QClientTable::Press(long control)
{
    CX3QClientMachine* own = X3qMachine(GetOwnMachine());
    // Must come before the switch, as click and the cases use own.
    if (!own)
        return CMachineClientTable::Press(control);
    // The machine button's click is sample 0 of the player's machine.
    const auto click = [&] { PlayMachineSample(m_samples[static_cast<size_t>(own->GetIndex())].get(), 0, 1, 0, 1, 0); };
    switch (control) {
    case kCtlSpin:
        click();
        return own->RequestSpin(0);
    case kCtlHandle:
        return own->RequestSpin(1);
    case kCtlBetOne:
        click();
        return own->BetOne();
    case kCtlBetMax:
        click();
        return own->RequestBetMax();
    case kCtlRepeatBet:
        // The click waits for success: with a last bet of 5, a bet of 1 and 2 credits, 3 coins
        // cannot cover it, so the press stays silent and still returns 1.
        if (own->RepeatBet())
            click();
        return 1;
    case kCtlCashOut:
        click();
        return own->CashOutClick();
    case kCtlInsertMoney:
    case kX3qCtlInsertMoney2:
        return own->MoneyInsertedLocal();
    default:
        return CMachineClientTable::Press(control);
    }
}
