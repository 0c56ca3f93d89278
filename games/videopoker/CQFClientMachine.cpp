/*
 * Turns the player's clicks into deal, hold and draw requests, and the server's broadcasts into
 * the machine's state and a hand of cards on its screen. A deal or draw request blanks m_cards and
 * sets m_spinning; the broadcast that answers it fills in the hand and starts the cards turning
 * through ShowHand. CardsTurned ends each round trip, called by the screen's report or directly
 * where there is no screen. The first deal moves m_state to kQfClientHolding and the final deal
 * moves it back to kMachinePlaying, while the requests leave it as it is.
 */
#include "CQFClientMachine.h"

#include "CQFClientTable.h"
#include "CQFScreen.h"
#include "xQfClientPackets.h"
#include "common/game/machine/xMachineMessages.h"
#include "common/table/client/xTableSilence.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"

namespace {

long Fail(const char* text)
{
    return xErrorf("%s", text);
}

// An id of -1 keeps the card a pocket already has, so dealing this array turns the cards that are
// not held without changing them.
constexpr long kKeepAll[kQfHandCards] = { -1, -1, -1, -1, -1 };

} // namespace

CQFClientMachine::CQFClientMachine(CQFClientTable* table, long index)
    : CMachineClientMachine(table, index)
{
}

std::unique_ptr<CMachineScreen> CQFClientMachine::NewScreen(CSampleContainer* samples)
{
    // The constructor takes nothing but a CQFClientTable, so the cast holds. The lambda below
    // keeps this raw pointer, so the table must outlive the screen.
    auto* table = static_cast<CQFClientTable*>(m_table);
    return std::make_unique<CQFScreen>(m_table, m_index, samples, table->MoneyInStyle(), table->MoneyInIds(),
        table->LeftMoneyInIds(), [table] { return table->GetBackBuffer(); });
}

CQFScreen* CQFClientMachine::QfScreen()
{
    // NewScreen makes a CQFScreen, which is what the cast relies on. The result is null while the
    // machine has no screen, so callers test it.
    return static_cast<CQFScreen*>(m_screen.get());
}

void CQFClientMachine::DrawOnBackground()
{
    if (CQFScreen* screen = QfScreen())
        screen->DrawCards();
}

long CQFClientMachine::ShowHand(const long* cards, long turnDownFirst)
{
    CQFScreen* screen = QfScreen();
    // CardsTurned then runs inside this call, so the caller must have set state, win and
    // m_spinning before it calls ShowHand.
    if (!screen)
        return CardsTurned();
    // The player's own cards went down when SpinClickHandler sent the request, so only other
    // players' hands need this step. It asks for no report, otherwise CardsTurned would run twice
    // for one hand.
    if (turnDownFirst)
        screen->DealCards(kKeepAll, 0, 0);
    return screen->DealCards(cards, 1, 1);
}

long CQFClientMachine::Clear()
{
    CMachineClientMachine::Clear();
    m_holds = 0;
    return 1;
}

// --- the player's requests -------------------------------------------------------------

long CQFClientMachine::SpinClickHandler()
{
    m_spinRequested = 0;
    // The buttons go off before anything is sent, so a second click finds nothing to press. The
    // early return and the failed send below go through UpDateButtons to set them again.
    m_table->DisableMachineButtons();
    if (m_state == kMachineIdle)
        return Fail("CQFClientMachine::DealClickHandler(), invalid state! [CLIENT_IDLE]");
    if (m_state != kMachinePlaying && m_state != kQfClientHolding)
        return Fail("CQFClientMachine::DealClickHandler(), invalid state!");
    // One request at a time, and no deal without a stake: the server would
    // refuse it and the cards would wait for nothing.
    if (m_spinning || (m_state == kMachinePlaying && m_bet <= 0)) {
        // With no stake this gives the buttons back; with a request still running UpDateButtons
        // sees m_spinning and keeps them off.
        UpDateButtons();
        return 1;
    }
    // The old hand is saved so that a failed send can put it back. Until the answer comes GetCard
    // returns -1 for each card.
    long cards[kQfHandCards];
    for (long i = 0; i < kQfHandCards; ++i) {
        cards[i] = m_cards[i];
        m_cards[i] = -1;
    }
    const long holds = m_holds;
    long sent = 0;
    if (m_state == kMachinePlaying) {
        m_holds = 0;
        const TMachineMessage& deal = kQfMessages[kQfMessageDeal];
        const long values[2] = { m_bet, m_credits };
        sent = SendRequest(deal.name, deal.items, values, 2);
    } else {
        // The draw uses the same message as a hold click. The second value tells them apart: 1
        // here asks for the draw, 0 in HoldClick only reports the marks.
        const TMachineMessage& draw = kQfMessages[kQfMessageHold];
        const long values[2] = { m_holds, 1 };
        sent = SendRequest(draw.name, draw.items, values, 2);
    }
    if (!sent) {
        for (long i = 0; i < kQfHandCards; ++i)
            m_cards[i] = cards[i];
        m_holds = holds;
        UpDateButtons();
        return 0;
    }
    xAwaitTableAnswer(*m_table);
    m_spinning = 1;
    if (CQFScreen* screen = QfScreen()) {
        // m_state still names the state the request was made in, because only the broadcast
        // changes it. Playing therefore means that a new hand was asked for, and the old hand's
        // win display has to stop.
        if (m_state == kMachinePlaying) {
            screen->StopWinFlash();
            screen->ShowBetLamps(m_bet);
        }
        // The cards not held turn down while the server deals.
        screen->DealCards(kKeepAll, 0, 0);
    }
    // Checked once a hand, at the deal and not again at the draw.
    if (m_state == kMachinePlaying)
        m_table->CheckMaxRound();
    return 1;
}

long CQFClientMachine::IsPlayInProgress()
{
    return m_state == kQfClientHolding ? 1 : CMachineClientMachine::IsPlayInProgress();
}

long CQFClientMachine::HoldClick(long card)
{
    // Marks are refused once the draw is under way, as it has already been sent with the marks of
    // that moment.
    if (card < 0 || card >= kQfHandCards || m_state != kQfClientHolding || m_spinning)
        return Fail("CQFClientMachine::HoldClick(), wrong state!");
    const long before = m_holds;
    // The click flips one bit and the whole mask is sent: with cards 0 and 3 held, a click on 3
    // sends a mask with card 0 alone.
    m_holds ^= xQfHoldBit(card);
    const TMachineMessage& hold = kQfMessages[kQfMessageHold];
    const long values[2] = { m_holds, 0 };
    if (!SendRequest(hold.name, hold.items, values, 2)) {
        m_holds = before;
        return 0;
    }
    // The screen follows only after a successful send, so its marks and m_holds change together.
    if (CQFScreen* screen = QfScreen())
        screen->ToggleHold(card);
    return 1;
}

// --- buttons and reports ---------------------------------------------------------------

long CQFClientMachine::UpDateButtons()
{
    if (!IsOwn())
        return 1;
    if (m_state == kMachineIdle || m_spinning || m_leaveAfterCashout)
        return m_table->DisableMachineButtons();
    const long maxBet = kQfMaxBet;
    const bool ready = m_state == kMachinePlaying;
    if (ready) {
        // Below the highest stake one credit is enough. At the highest stake the button stays on
        // only if the table lets the bet cycle, and then credits do not matter.
        m_table->SetMachineButton(
            kCtlBetOne, (m_credits > 0 && m_bet < maxBet) || (m_bet == maxBet && m_table->CycleBet()));
        // Only the missing coins must be covered: with a stake of 2 out of 5, three credits are
        // enough.
        m_table->SetMachineButton(kCtlBetMax, m_credits >= maxBet - m_bet);
        m_table->SetMachineButton(kCtlSpin, m_bet > 0);
        m_table->SetMachineButton(kCtlRepeatBet, m_bet == 0 && m_lastBet > 0 && m_credits >= m_lastBet);
        m_table->SetMachineButton(kCtlCashOut, 1);
    } else if (m_state == kQfClientHolding) {
        for (long id : { kCtlRepeatBet, kCtlBetMax, kCtlBetOne, kCtlCashOut })
            m_table->SetMachineButton(id, 0);
        // The draw needs no marks, since holding no card at all is a valid choice.
        m_table->SetMachineButton(kCtlSpin, 1);
    } else {
        return Fail("CQFClientMachine::UpDateButtons(), unknown state!");
    }
    // Every state but playing and holding has returned by now, so !ready means holding.
    for (long card = 0; card < kQfHandCards; ++card) {
        m_table->SetMachineButton(kQfCtlHold + card, !ready);
        m_table->SetMachineButton(kQfCtlCard + card, !ready);
    }
    const double coin = m_table->GetCoinValueInDollars();
    // The half cent absorbs rounding in the doubles: a coin of 0.25 still passes when the money
    // has come out as 0.2499999.
    m_table->SetMachineButton(
        kCtlInsertMoney, ready && coin > 0 && coin <= m_table->GetVirtualMoney(m_index) + 0.005);
    return 1;
}

long CQFClientMachine::AnimationCallback(long id)
{
    if (id == kQfReportCashoutDone)
        return CMachineClientMachine::AnimationCallback(kReportCashoutDone);
    if (id == kQfReportCardsTurned)
        return CardsTurned();
    return 1;
}

long CQFClientMachine::CardsTurned()
{
    // Must be cleared before UpDateButtons, which would otherwise switch everything off.
    m_spinning = 0;
    // ReadDealFirst sets m_winAmount to 0, so an amount is counted only after the draw.
    long ok = UpDateCounters(m_winAmount);
    if (m_screen) {
        m_screen->ShowWin(m_winId);
        if (m_state != kQfClientHolding) {
            m_screen->StartWinBtnFlash(m_winId >= kQfWinJacksOrBetter ? 1 : 0);
            QfScreen()->SetBetweenHands(1);
        }
        m_screen->ShowBetLamps(m_bet);
    }
    if (IsOwn()) {
        m_table->CountSpin();
        // After a winning draw the buttons are left alone while the win flash runs; in the other
        // cases they are set at once.
        if (m_state == kQfClientHolding || m_winId == 0 || !m_screen || !m_screen->IsWinBtnFlashing())
            UpDateButtons();
        if (!m_table->CheckServerMsg())
            ok = Fail("CQFClientMachine::AnimationCallback(), error in checking for messages from server!");
    }
    return ok;
}

// --- broadcasts ------------------------------------------------------------------------

long CQFClientMachine::ProcessMessage(CCommNode* node)
{
    const TMachineTableSpec& table = *m_table->Spec().table;
    // The position of each name is its case number in the switch below, so the two must change
    // together.
    const char* const names[5]
        = { table.brcMoneyInsert, kQfBrcDealFirst, kQfBrcHold, kQfBrcDealFinal, table.brcCashOut };
    switch (FindMessage(node, names, 5, ClassName())) {
    case -2:
        return 0;
    case -1:
        return 1;
    case 0:
        return ReadMoneyInsert(node);
    case 1:
        return ReadDealFirst(node);
    case 2:
        return ReadHold(node);
    case 3:
        return ReadDealFinal(node);
    default:
        return ReadCashout(node);
    }
}

long CQFClientMachine::ReadDealFirst(CCommNode* node)
{
    CKCBL& packet = *node->GetRecvKCBL();
    m_winAmount = 0;
    // A replayed deal can arrive while the machine is in another state, so the state is set to fit
    // before the check.
    if (m_table->IsReconnecting())
        m_state = kMachinePlaying;
    if (m_state != kMachinePlaying) {
        m_table->RecvExitPlayerData(node);
        return Fail("CQFClientMachine::ProcessMessage(), wrong state! [QFBRC_DEALFIRST]");
    }
    TQfDealFirst deal;
    if (!xQfReadDealFirst(packet, &deal))
        return 0;
    if (!m_table->RecvExitPlayerData(node))
        return Fail("Unable to exit player data!");
    m_state = kQfClientHolding;
    m_bet = deal.bet;
    m_credits = deal.credits;
    m_winId = deal.winId;
    m_holds = 0;
    for (long i = 0; i < kQfHandCards; ++i)
        m_cards[i] = deal.cards[i];
    if (!IsOwn() && m_screen && !m_table->IsReplaying())
        m_screen->PlaySample(4, 0);
    if (m_screen) {
        m_screen->ShowBetLamps(m_bet);
        m_screen->StopWinFlash();
        m_screen->ShowBetLamps(m_bet);
        QfScreen()->SetBetweenHands(0);
    }
    // Set before ShowHand, because without a screen CardsTurned clears it within that call.
    m_spinning = 1;
    return ShowHand(m_cards, IsOwn() ? 0 : 1);
}

long CQFClientMachine::ReadHold(CCommNode* node)
{
    CKCBL& packet = *node->GetRecvKCBL();
    if (m_state != kQfClientHolding) {
        m_table->RecvExitPlayerData(node);
        return Fail("CQFClientMachine::ProcessMessage(), wrong state! [QFBRC_HOLD]");
    }
    long flags = 0;
    if (!xQfReadHolds(packet, &flags))
        return 0;
    if (!m_table->RecvExitPlayerData(node))
        return Fail("Unable to exit player data!");
    // The player set his own marks himself; only a replay brings them back.
    if (!IsOwn() || m_table->IsReconnecting()) {
        // The broadcast carries all five marks at once, so the mask is replaced and not toggled.
        m_holds = flags;
        if (CQFScreen* screen = QfScreen())
            screen->ShowHolds(flags);
    }
    return 1;
}

long CQFClientMachine::ReadDealFinal(CCommNode* node)
{
    CKCBL& packet = *node->GetRecvKCBL();
    if (m_state != kQfClientHolding) {
        m_table->RecvExitPlayerData(node);
        return Fail("CQFClientMachine::ProcessMessage(), wrong state! [QFBRC_DEALFINAL]");
    }
    // The packet is read into a local first, so a packet that cannot be read leaves the dealt hand
    // and its state unchanged.
    TQfDealFinal deal;
    if (!xQfReadDealFinal(packet, &deal))
        return 0;
    if (!m_table->RecvExitPlayerData(node))
        return Fail("Unable to exit player data!");
    // The state changes before the cards turn, as CardsTurned goes by it to start the win flash
    // and the pause between hands.
    m_state = kMachinePlaying;
    m_credits = deal.credits;
    m_winId = deal.winId;
    m_winAmount = deal.winAmount;
    for (long i = 0; i < kQfHandCards; ++i)
        m_cards[i] = deal.cards[i];
    // A negative amount means that the broadcast brings no money value, and the known one stays.
    if (deal.money >= 0)
        m_table->SetVirtualMoney(m_index, deal.money);
    m_table->UpdateCashTexts();
    if (IsOwn())
        CommitBet();
    else if (m_screen && !m_table->IsReplaying())
        m_screen->PlaySample(4, 0);
    m_holds = 0;
    m_spinning = 1;
    // The cards are dealt while the screen still has its hold marks, so held cards stay up.
    // Clearing the marks first would turn all five.
    const long ok = ShowHand(m_cards, IsOwn() ? 0 : 1);
    if (CQFScreen* screen = QfScreen())
        screen->ShowHolds(0);
    return ok;
}
