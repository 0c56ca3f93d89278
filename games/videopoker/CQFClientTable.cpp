/*
 * Fits the shared machine client table to video poker: it creates the five-card machines, names
 * the broadcasts they read and directs button presses to the player's own machine. Press plays the
 * click and calls the machine, which sends the requests and sets the buttons again later. Controls
 * that are not handled here go on to the shared table.
 */
#include "CQFClientTable.h"

#include "CQFClientMachine.h"
#include "GameTables.h"

namespace {

// A hand of cards takes the place of the reels, so there are none to describe.
const TMachineClientSpec kQfClientSpec = {
    .table = &kQfTableSpec, .reels = nullptr, .reelCount = 0, .maxBet = kQfMaxBet, .machineClass = "CQFClientMachine"
};

} // namespace

CQFClientTable::CQFClientTable()
    : CMachineClientTable(kQfClientSpec)
{
    // 162 and 163 are hold lamps here.
    m_leftSeatSigns = { 160 };
    m_rightSeatSigns = { 161 };
}

std::unique_ptr<CMachineClientMachine> CQFClientTable::NewMachine(long index)
{
    return std::make_unique<CQFClientMachine>(this, index);
}

CQFClientMachine* CQFClientTable::QfMachine(long index)
{
    // The cast relies on NewMachine, which creates no other kind of machine.
    return static_cast<CQFClientMachine*>(Machine(index));
}

long CQFClientTable::GameBroadcastNames(const char** names, long max)
{
    // The same five names, in the same order, as in CQFClientMachine::ProcessMessage.
    const char* const ours[] = { m_spec.table->brcMoneyInsert, kQfBrcDealFirst, kQfBrcHold, kQfBrcDealFinal,
        m_spec.table->brcCashOut };
    long count = 0;
    // Names beyond the caller's max are dropped, and the count returned covers only those written.
    for (const char* name : ours)
        if (count < max)
            names[count++] = name;
    return count;
}

long CQFClientTable::DisableMachineButtons()
{
    CMachineClientTable::DisableMachineButtons();
    for (long card = 0; card < kQfHandCards; ++card) {
        SetMachineButton(kQfCtlHold + card, 0);
        SetMachineButton(kQfCtlCard + card, 0);
    }
    return 1;
}

long CQFClientTable::Press(long control)
{
    CQFClientMachine* own = QfMachine(GetOwnMachine());
    if (!own)
        return CMachineClientTable::Press(control);
    // The machine button's click is sample 0 of the player's machine.
    const auto click = [&] { PlayMachineSample(m_samples[static_cast<size_t>(own->GetIndex())].get(), 0, 1, 0, 1, 0); };
    // False from the moment a hand is asked for until the final cards have turned, the holding
    // state included.
    const bool ready = own->GetState() == kMachinePlaying && !own->IsSpinning();
    if (control >= kQfCtlHold && control < kQfCtlHold + kQfHandCards) {
        click();
        // The offset is the card: control 213 is 213 - 210 = card 3, and control 217 in the next
        // range is 217 - 215 = card 2.
        return own->HoldClick(control - kQfCtlHold);
    }
    if (control >= kQfCtlCard && control < kQfCtlCard + kQfHandCards) {
        click();
        return own->HoldClick(control - kQfCtlCard);
    }
    switch (control) {
    case kCtlSpin:
        click();
        return own->RequestSpin(0);
    case kCtlBetOne:
        // The stake of a hand in play or asked for stays as it is.
        if (!ready)
            return 1;
        click();
        return own->BetOneClick();
    case kCtlBetMax:
        click();
        return own->RequestBetMax();
    case kCtlRepeatBet:
        // The click sounds only if the last bet was really placed.
        if (ready && own->RepeatLastBet())
            click();
        return 1;
    case kCtlCashOut:
        click();
        return own->CashOutClick();
    case kCtlInsertMoney:
        return own->MoneyInsertedLocal();
    case kCtlHandle:
        return 1; // no handle on a poker machine
    default:
        return CMachineClientTable::Press(control);
    }
}
