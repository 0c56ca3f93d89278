// The roulette client table's spin: the spin packet, the wheel run to the
// drawn number and the result played step by step.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "CRouletteClientTable.h"
#include "CRouletteClientView.h"
#include "common/core/xMoney.h"
#include "common/options/CTranslate.h"
#include "common/table/panel/CPanel.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"
#include "xRouletteClientData.h"
#include "xRouletteResult.h"

namespace {

// Cents are rounded before printing, so 12.5 gives "$12.50". ShowResults also hands this function
// to xWqResultText, which keeps the amounts in all texts in one form.
std::string Money(double amount)
{
    char text[32] = {};
    std::snprintf(text, sizeof(text), "$%.2f", xCents(amount));
    return text;
}

} // namespace

// Takes over the server's spin and starts the wheel on its number; AnimHandler then plays the rest
// tick by tick. A packet that cannot be read returns 0 before anything is stored here.
long CRouletteClientTable::ReadSpin()
{
    TWqSpin spin;
    if (!xWqReadSpin(*tableNode->GetRecvKCBL(), limits, GetPocketCount(), &spin))
        return 0;
    // A seat the packet does not mention keeps the record it had.
    for (long seat = 0; seat < kWqSeats; ++seat)
        if (spin.seats[seat])
            seats.TakeSpin(seat, spin.seat[seat].payout, spin.seat[seat].winTable);
    if (spin.hasHistory)
        history.Set(spin.history, GetPocketCount());
    winningNumber = spin.number;
    // A flag left from the last spin would make AnimHandler take this spin's winnings as already
    // paid and skip the redraw.
    std::fill(std::begin(winsPaid), std::end(winsPaid), 0L);
    {
        const long own = OwnSeat();
        roundOutcome.RoundStarts(0.0, own >= 0 && seats.Seat(own).total > 0);
        m_outcomeText.clear();
        ShowOutcome();
    }
    // A negative direction leaves the previous one standing. The value is only stored here;
    // ShowResults passes it to the wheel.
    if (spin.direction >= 0)
        wheelDirection = spin.direction;
    unsigned sounds = 0;
    if (!wheel->StartSpin(winningNumber, &sounds))
        return 0;
    PlayBallSounds(sounds);
    spinShowing = 1;
    SetHover(0);
    if (panel && m_view) {
        panel->DisableChipButtons();
        panel->SwitchScrollAndBet(0);
    }
    result->Begin();
    // If this stayed true, the first winning seat's pile would never be started.
    m_handoutStarted = false;
    BeginAnimation(1);
    return 1;
}

// One tick of the spin: gathers what has finished (wheel, call, pile), lets the result steps
// advance once, then carries out the actions they return as bits. Several bits may be set in one
// tick.
long CRouletteClientTable::AnimHandler()
{
    if (!animating)
        return 1;
    TWqResultInput input;
    if (result->State() == EWqResultState::Wheel) {
        unsigned sounds = 0;
        wheel->SpinHandler(&input.wheelDone, &sounds);
        PlayBallSounds(sounds);
    }
    // A seat's handout is done once its pile arrived: it starts before the
    // step that waits for it. The call ends when its last sample has sounded.
    input.callEnded = !m_view || !m_view->Speaking();
    // Without a window, or while reconnecting, no pile moves, so the handout step has nothing to
    // wait for.
    input.moveDone = true;
    if (result->State() == EWqResultState::Handout && m_view && !reconnecting) {
        // This branch runs on every tick of a handout, so the flag lets the pile start once per
        // seat and is cleared on arrival for the next seat. With a payout of 360 that includes 10
        // of returned stakes, 350 moves.
        if (!m_handoutStarted) {
            const TWqClientSeat& record = seats.Seat(result->HandoutSeat());
            m_view->StartHandout(result->HandoutSeat(), xCents(record.payout - record.returned));
            m_handoutStarted = true;
        }
        input.moveDone = m_view->HandoutDone();
        if (input.moveDone)
            m_handoutStarted = false;
    }
    // Must come before Step, which may go on to another seat and change what HandoutSeat returns.
    if (result->State() == EWqResultState::Handout && input.moveDone) {
        // The pile took the seat's winning stakes with it.
        const long paid = result->HandoutSeat();
        if (paid >= 0 && paid < kWqSeats && !winsPaid[paid]) {
            winsPaid[paid] = 1;
            if (m_view)
                m_view->ChipsChanged();
        }
    }
    const long seat = OwnSeat();
    input.winSample = seat >= 0 && xWqPlaysWinSample(winningNumber, seats.Seat(seat).payout, seats.Seat(seat).winTable);
    const unsigned actions = result->Step(input);
    if (actions & kWqDrawWins) {
        markerDue = 1;
        showWins = 1;
        if (m_view)
            m_view->ChipsChanged();
    }
    if (actions & kWqStartCall) {
        long samples[kWqMaxCallSamples + 1] = {};
        const long count = xWqNumberCall(winningNumber, samples);
        call.assign(samples, samples + count);
        // While reconnecting the call is kept in its list but not spoken.
        if (m_view && !reconnecting)
            m_view->Speak(call);
    }
    if (actions & kWqPlayWin)
        PlaySample(kWqSampleWin);
    if (actions & kWqShowResults)
        ShowResults();
    // HandoutSeat is read again because Step has just chosen the seat. The move is recorded even
    // without a window.
    if (actions & kWqStartMove) {
        const long handoutSeat = result->HandoutSeat();
        const TWqClientSeat& record = seats.Seat(handoutSeat);
        const TWqHandout handout { handoutSeat, xCents(record.payout - record.returned) };
        handouts.push_back(handout);
    }
    if (actions & kWqEndAnimation)
        EndAnimation();
    return 1;
}

void CRouletteClientTable::ShowResults()
{
    const long seat = OwnSeat();
    for (long other = 0; other < kWqSeats; ++other) {
        const double payout = seats.Seat(other).payout;
        // A seat without a payout gets an empty text, which removes the one from an earlier spin.
        winTexts[other] = payout != 0 ? Money(payout) : std::string();
    }
    TWqResultTexts texts;
    texts.numberName = winningNumber == kWqDoubleZero ? "00" : std::to_string(winningNumber);
    // Zero and double zero have no colour, so they stay "0" and "00", while 1 becomes "1 Red".
    if (winningNumber > 0 && winningNumber != kWqDoubleZero)
        texts.numberName += xWqIsRed(winningNumber) ? " Red" : " Black";
    const TWqClientSeat* own = seat >= 0 ? &seats.Seat(seat) : nullptr;
    resultText = xWqResultText(winningNumber, own != nullptr, own ? own->total : 0, own ? own->payout : 0,
        own ? own->winTable : nullptr, texts, Money);
    if (own && own->payout != 0 && xWqPlaysWinSample(winningNumber, own->payout, own->winTable)) {
        // A winning bet can still leave a loss: 30 staked and 20 paid back is a net of -10 and
        // gives no line, while 36 back announces $6.00.
        const double net = xWqRoundNet(own->total, own->payout);
        if (net > 0) {
            const std::string line = "Player wins\x06 " + Money(net);
            scrollLines.push_back(line);
            scrollHandler.AddMessage(line.c_str());
        }
    }
    // What came back less everything staked: winning stakes come back
    // with their winnings, the rest is lost.
    if (own)
        roundOutcome.RoundEndsBy(xWqRoundNet(own->total, own->payout));
    else
        roundOutcome.Clear();
    CTranslate money;
    // A roulette round whose net is nothing still lost some bets and won
    // others: nothing came back as it was laid.
    CRoundOutcome::TTexts outcomeTexts;
    outcomeTexts.push = kWqBreakEvenText;
    outcomeTexts.Read(m_view ? m_view->Script() : nullptr, kWqOutcomeStrings);
    m_outcomeText = roundOutcome.Text(money, outcomeTexts);
    ShowOutcome();
    wheel->SetDirection(wheelDirection);
    if (m_view)
        m_view->ChipsChanged();
}

// ReadSpin calls this with an empty text to wipe the last outcome from the window. Without a
// window the text can still be read through OutcomeText.
void CRouletteClientTable::ShowOutcome()
{
    if (m_view)
        CRoundOutcome::ShowLine(m_view->TableDialog(), kWqCtrlOutcome, m_outcomeText);
}
