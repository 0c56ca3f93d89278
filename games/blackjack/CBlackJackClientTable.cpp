// The blackjack client table's round: the game states, the items each one
// reads, the player's decisions and insurance answers, the turn time-out,
// leaving, and the window callback.
#include "CBlackJackClientTable.h"

#include <functional>

#include <cstdio>
#include <cstring>
#include <new>
#include <strings.h>

#include "CBlackJackClientView.h"
#include "common/game/xGamePacket.h"
#include "common/options/CTranslate.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/client/xTurnTime.h"
#include "common/table/panel/CPanel.h"
#include "common/table/xTableItems.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CTimeDiffClient.h"
#include "feltview/CCardTable.h"

namespace {

// Serves two purposes: HandleTimeLeft warns the player below this time, and RecvTimeOut will not
// start a real-money decision with less than this left.
constexpr long kWarningMs = 5000;
constexpr long kNoSeat = -1;

bool IsSeat(long seat)
{
    return seat >= 0 && seat < kQjSeats;
}

} // namespace

CBlackJackClientTable::CBlackJackClientTable()
    : cardTable(std::make_unique<CCardTable>())
{
    // The card table's pockets exist from the start, so that the records
    // keep their cards with or without a window.
    cardTable->Init(kQjPockets, 4, 13, 13);
    // Runs one past the last seat on purpose, because the dealer has a record of his own there.
    for (long seat = 0; seat <= kQjSeats; ++seat) {
        players[seat].Setup(cardTable.get(), seat, seat == kQjDealer ? 1 : 0);
        players[seat].ResetSeat();
    }
}

// The view was built on this table, so it goes first. The records lose their card table pointer
// before the card table is freed, after which their pocket look-ups give null instead of reaching
// freed memory.
CBlackJackClientTable::~CBlackJackClientTable()
{
    display.reset();
    for (CBlackJackClientPlayer& record : players)
        record.cardTable = nullptr;
    cardTable.reset();
    delete script;
}

long CBlackJackClientTable::CreatePlayerGame(long seat, unsigned long)
{
    if (IsSeat(seat))
        players[seat].ResetSeat();
    return 1;
}

long CBlackJackClientTable::DeletePlayerGame(long seat)
{
    if (IsSeat(seat))
        players[seat].ResetSeat();
    return 1;
}

// The fallback serves both when no script is loaded, as can happen in bot mode, and when the
// script lacks the text.
const char* CBlackJackClientTable::ResString(long id, const char* fallback) const
{
    const char* text = script ? script->GetResString(id) : nullptr;
    return text ? text : fallback;
}

const char* CBlackJackClientTable::GetHelpURL()
{
    // Only a web address or the rules page shipped with the game is
    // handed to the browser.
    const char* address = ResString(10500);
    return CPanel::IsHelpAddress(address) ? address : nullptr;
}

const char* CBlackJackClientTable::GetHelpErrText()
{
    return ResString(10501);
}

const char* CBlackJackClientTable::xErrorText()
{
    const char* text = glb ? glb->error.GetError(nullptr) : nullptr;
    return text ? text : "";
}

void CBlackJackClientTable::DealerSays(const char* text)
{
    // The prefix takes 9 characters and the end mark one, so 16 extra leave room for a full limit
    // text. Anything longer is cut by snprintf, not written past the end.
    char line[CBetLimitTexts::kTextSize + 16];
    std::snprintf(line, sizeof(line), "<Dealer> %s", text ? text : "");
    if (panel && !botMode)
        panel->UpdateChat(line);
    // Kept in bot mode too, where nothing goes to the chat.
    lastDealerLine = line;
}

// Silent during a reconnect, so that replayed events do not sound all at once.
void CBlackJackClientTable::PlaySample(long id)
{
    if (display && !IsReconnecting())
        display->Play(id);
}

long CBlackJackClientTable::PlayButtonSound()
{
    PlaySample(kQjSampleClick);
    return 1;
}

// An emptied seat has a playerId of 0, so a client without an id of its own must be ruled out
// first or it would own the empty seats.
bool CBlackJackClientTable::IsOwnSeat(long seat) const
{
    return IsSeat(seat) && playerId && playerConnection && playerConnection[seat]->playerId == playerId;
}

long CBlackJackClientTable::OwnSeatCount() const
{
    long count = 0;
    for (long seat = 0; seat < kQjSeats; ++seat)
        count += IsOwnSeat(seat) ? 1 : 0;
    return count;
}

// Adds up the bets of whoever holds this seat over all his seats, insurance stakes included. With
// 10 on one seat and 20 on another, asking for either seat gives 30.
double CBlackJackClientTable::CommittedBets(long seat)
{
    if (!IsSeat(seat) || !playerConnection)
        return 0;
    const unsigned long who = playerConnection[seat]->playerId;
    double sum = 0;
    for (long s = 0; s < kQjSeats; ++s)
        if (playerConnection[s]->playerId == who)
            sum += players[s].TotalBet(1);
    return sum;
}

double CBlackJackClientTable::PlayerWinTotal(long seat)
{
    if (!IsSeat(seat))
        return 0;
    const unsigned long who = playerConnection[seat]->playerId;
    double sum = 0;
    for (long s = 0; s < kQjSeats; ++s) {
        if (playerConnection[s]->playerId != who)
            continue;
        // A blackjack paid at once counts as one and a half times the bet: 15 for a bet of 10.
        sum += players[s].IsBlackjackPaid() ? 1.5 * players[s].bet1 : players[s].WinTotal();
    }
    return sum;
}

// Weighs the player's winning seats against the others. A seat that won 10 beside one that lost 20
// gives -10, so the round does not count as won although PlayerWinTotal is above 0.
bool CBlackJackClientTable::PlayerWonRound(long seat)
{
    if (!IsSeat(seat))
        return false;
    const unsigned long who = playerConnection[seat]->playerId;
    double sum = 0;
    for (long s = 0; s < kQjSeats; ++s) {
        if (playerConnection[s]->playerId != who)
            continue;
        CBlackJackClientPlayer& record = players[s];
        if (record.IsBlackjackPaid())
            sum += 1.5 * record.bet1;
        else if (record.WinTotal() > 0)
            sum += record.WinTotal();
        else
            sum -= record.TotalBet(1);
    }
    return sum > 0;
}

// seatMoney is the money before this round's bets, so the bets on all the player's seats come off
// here. With 100 and bets of 10 and 20 on two seats, either seat has 70 free.
double CBlackJackClientTable::FreeMoney(long seat)
{
    if (!IsSeat(seat) || static_cast<size_t>(seat) >= seatMoney.size())
        return 0;
    return seatMoney[static_cast<size_t>(seat)] - CommittedBets(seat);
}

double CBlackJackClientTable::GetClientPlayerTotalBet()
{
    const long seat = GetIndex(nullptr);
    return seat >= 0 ? CommittedBets(seat) : 0.0;
}

// The values are kept even without a view. SendPendingAction later reads meterTotal to restart the
// meter with the same length.
long CBlackJackClientTable::SetRoundTimer(long totalMs, long elapsedMs)
{
    meterTotal = totalMs;
    meterValue = elapsedMs;
    if (display)
        display->SetMeter(totalMs, elapsedMs);
    return 1;
}

long CBlackJackClientTable::HandleTimeLeft(long ms)
{
    // Warns once per time-out: warningGiven holds it back until RecvTimeOut starts a new one.
    // Exactly 5000 ms left does not warn yet, 4999 does.
    if (timerStarted && !warningGiven && ms < kWarningMs) {
        PlaySample(kQjSampleWarning);
        warningGiven = 1;
        scrollHandler.AddMessage(ResString(10213, "Make your choice please!"));
    }
    meterValue = ms;
    if (display)
        display->SetMeterValue(ms);
    return 1;
}

// --- the round -----------------------------------------------------------------------

long CBlackJackClientTable::TakeGamePacket()
{
    return xTakeGamePacket(tableNode);
}

// The loop does not stop at the first match, so the highest own seat in play wins; seats with bit
// 16 in their icon flags are passed over. With no match it gives 0, so the result alone does not
// prove that the player has a seat.
long CBlackJackClientTable::MainSeat() const
{
    long main = -1;
    for (long seat = 0; seat < kQjSeats; ++seat)
        if (IsOwnSeat(seat) && playerConnection[seat]->playing == 1 && !(iconFlags[static_cast<size_t>(seat)] & 16))
            main = seat;
    return main < 0 ? 0 : main;
}

void CBlackJackClientTable::OutcomeRoundStarts()
{
    // The player's money with the round's bets counted in.
    const long mine = GetIndex(nullptr);
    const bool staked = mine >= 0 && CommittedBets(mine) > 0;
    roundOutcome.RoundStarts(staked ? seatMoney[static_cast<size_t>(mine)] : 0.0, staked);
    m_roundNet = 0.0;
    m_outcomeGiven = false;
    m_outcomeText.clear();
    if (display)
        display->ShowOutcome(m_outcomeText);
}

// The first call in a round decides the text; later ones return until OutcomeRoundStarts clears
// m_outcomeGiven. m_roundNet must therefore be complete before the call.
void CBlackJackClientTable::OutcomeRoundEnds()
{
    // Once a round: at its settlement, or at its end without one.
    if (m_outcomeGiven)
        return;
    m_outcomeGiven = true;
    // The seats' money comes from the server with the next round: the
    // settlement's sum stands for it.
    if (GetIndex(nullptr) < 0)
        roundOutcome.Clear();
    roundOutcome.RoundEndsBy(m_roundNet);
    CTranslate money;
    money.SetCurrency(ResString(kQjCurrencyString, nullptr));
    CRoundOutcome::TTexts lines;
    lines.Read(script, kQjOutcomeStrings);
    m_outcomeText = roundOutcome.Text(money, lines);
    if (display)
        display->ShowOutcome(m_outcomeText);
}

// What the round brought the holder of this seat, over all his seats. Won hands add their win and
// lost hands take off their bet; other conditions change nothing. On a split seat with hand 1
// winning 10 and hand 2 losing 10 the result is 0.
double CBlackJackClientTable::RoundNet(long seat)
{
    if (!IsSeat(seat) || !playerConnection)
        return 0.0;
    const unsigned long who = playerConnection[seat]->playerId;
    double net = 0.0;
    for (long s = 0; s < kQjSeats; ++s) {
        if (playerConnection[s]->playerId != who)
            continue;
        CBlackJackClientPlayer& record = players[s];
        // The stake has no field of its own, so it is taken from the total: with a bet of 10 and
        // insurance, 15 - 10 - 0 leaves 5. Insurance is counted before the blackjack test below,
        // so a seat already paid for its blackjack still books it.
        const double insurance = record.TotalBet(1) - record.bet1 - record.bet2;
        if (insurance > 0)
            net += record.insuranceWin > 0 ? record.insuranceWin : -insurance;
        // A blackjack paid at once was counted when it was paid.
        if (record.IsBlackjackPaid())
            continue;
        const long hands = record.IsSplit() ? 2 : 1;
        for (long hand = 1; hand <= hands; ++hand) {
            const long condition = hand == 1 ? record.condition1 : record.condition2;
            if (condition == kQjWinWon || condition == kQjWinBlackjack)
                net += hand == 1 ? record.win1 : record.win2;
            else if (condition == kQjWinLost)
                net -= hand == 1 ? record.bet1 : record.bet2;
        }
    }
    return net;
}

// Turns the table from betting to playing. The camera goes to the main seat, the chip buttons give
// way, and the marks left from the last round are cleared so that no old decision, insurance
// answer or received news counts in this one.
long CBlackJackClientTable::StartPlay()
{
    SetRoundTimer(0, 0);
    if (HaveSlot()) {
        const long main = MainSeat();
        if (main != view) {
            view = main;
            if (display && !display->SetCameraPosition(view))
                return xErrorf("%s", "CBlackJackClientTable::GameHandler: SetCameraPosition failed");
        }
        if (panel && !botMode) {
            panel->DisableChipButtons();
            panel->SwitchScrollAndBet(0);
        }
    }
    roundRunning = 1;
    // Needs the bets still in place, because it decides from CommittedBets whether the player has
    // a stake in this round.
    OutcomeRoundStarts();
    if (display)
        display->AllSpotsOff();
    lit = 0;
    pendingAction = kQjPendingNone;
    doubleReceived = splitReceived = bustReceived = 0;
    hitStandShown = doubleShown = splitShown = 0;
    for (long& answered : insuranceAnswered)
        answered = 0;
    insuranceShown = insuranceDone = 0;
    pays = 0;
    scanCard = -1;
    turnSeat = kQjDealer;
    if (display)
        display->EnableActions(0, 0, 0, 0);
    return 1;
}

// Called again and again while a state lasts, so each state must bear repetition. Some have a mark
// that lets them act once; the reading ones set read only when a packet came, and otherwise return
// 1 and try again on the next pass.
long CBlackJackClientTable::GameHandler()
{
    if (display)
        display->ArrowHandler();
    long read = 0;
    switch (gameState) {
    case QJSTARTPLAY:
        // ZeroTable clears this mark, so the round's start runs once between two resets of the
        // table.
        if (startedRound)
            return 1;
        startedRound = 1;
        return StartPlay();
    case QJGETCARD:
        if (!RecvCard(&read))
            return xErrorf("%s", "CBlackJackClientTable::GameHandler: RecvCard failed");
        return 1;
    case QJHOLECARD:
        if (holeCardDealt)
            return 1;
        if (display)
            display->EnableActions(0, 0, 0, 0);
        // A card of -1 for the dealer stands for the face-down card; AnimCard sets holeCardDealt,
        // which stops the repeat above.
        return AnimCard(-1, kQjDealer);
    case QJTURN:
        if (!RecvTurn(&read))
            return xErrorf("%s", "CBlackJackClientTable::GameHandler: RecvTurn failed");
        return 1;
    case QJDECIDE:
        return Decide();
    case QJGETWIN:
        if (!RecvWins(&read))
            return xErrorf("%s", "CBlackJackClientTable::GameHandler: RecvWins failed");
        return read ? OnWins() : 1;
    case QJPLAYERBLACKJACK:
        if (!RecvWins(&read))
            return xErrorf("%s", "CBlackJackClientTable::GameHandler: (QJPLAYERBLACKJAK) RecvWins failed");
        if (read) {
            // A blackjack paid now leaves the table before the settlement.
            const long mine = GetIndex(nullptr);
            if (mine >= 0 && IsSeat(turnSeat) && playerConnection
                && playerConnection[turnSeat]->playerId == playerConnection[mine]->playerId)
                m_roundNet += players[turnSeat].win1;
            BeginAnimation(3);
        }
        return 1;
    case QJSPLIT: {
        long seat = kNoSeat;
        // OnTurn clears this mark, as it does those for the double and the bust, so one turn takes
        // at most one piece of news of each kind.
        if (splitReceived)
            return 1;
        if (!RecvSeatNews("Split", &seat, &read))
            return xErrorf("%s", "CBlackJackClientTable::GameHandler: (QJSPLIT) RecvSplit failed");
        return read ? OnSplit(seat) : 1;
    }
    case QJDOUBLE: {
        long seat = kNoSeat;
        if (doubleReceived)
            return 1;
        if (!RecvSeatNews("Double", &seat, &read))
            return xErrorf("%s", "CBlackJackClientTable::GameHandler: (QJDOUBLE) RecvDouble failed");
        return read ? OnDouble(seat) : 1;
    }
    case QJGETTIMEOUTTIME:
        return RecvTimeOut(&read);
    case QJCLIENTINSURANCE:
        if (!HandleInsurance())
            return xErrorf("%s", "CBlackJackClientTable::GameHandler: HandleInsurance failed");
        return 1;
    case QJRECVINSURANCE:
        // The packet stays unread until the insurance question has been spoken to its end, so the
        // result does not cut into it.
        if (display && display->IsPlaying(kQjSampleInsurance))
            return 1;
        SetRoundTimer(0, 0);
        if (!RecvInsuranceWin(&read))
            return xErrorf("%s", "CBlackJackClientTable::GameHandler: RecvInsuranceWin failed");
        if (read) {
            if (display)
                display->HideInsuranceWindows();
            PlaySample(kQjSamplePeek);
            BeginAnimation(6);
        }
        return 1;
    case QJRECV10SCAN:
        if (!Recv10scan(&read))
            return xErrorf("%s", "CBlackJackClientTable::GameHandler: Recv10scan failed");
        if (read) {
            PlaySample(kQjSamplePeek);
            BeginAnimation(7);
        }
        return 1;
    case QJBUST: {
        long seat = kNoSeat;
        if (bustReceived)
            return 1;
        if (!RecvSeatNews("Bust", &seat, &read))
            return xErrorf("%s", "CBlackJackClientTable::GameHandler: (QJBUST) RecvBust failed");
        return read ? OnBust(seat) : 1;
    }
    case QJNOPLAYERSCLEARDEALER:
        if (dealerCleared)
            return 1;
        dealerCleared = 1;
        BeginAnimation(14);
        return 1;
    case QJCLIENTPREPAREINSURANCE:
        // Lets the next RecvTimeOut treat the time as the player's own although no seat has the
        // turn during insurance.
        insuranceCheck = 1;
        return 1;
    case QJPLAYERTRIPLESEVEN:
        if (!RecvTripleSevenWins(&read))
            return xErrorf("%s", "CBlackJackClientTable::GameHandler: (QJPLAYERTRIPLESEVEN) RecvWins failed");
        if (read)
            BeginAnimation(21);
        return 1;
    default:
        return 1;
    }
}

// A card packet comes in two shapes: a bare DealerCard, or a player chunk with the seat, the card
// and the hand. No packet yet is no error and leaves read at 0. Each way out frees the packet.
long CBlackJackClientTable::RecvCard(long* read)
{
    *read = 0;
    if (!TakeGamePacket())
        return 1;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    long card = -1;
    long seat = kQjDealer;
    long hand = 0;
    if (packet.FindItem("DealerCard")) {
        if (!packet.GetItem(nullptr, KLONG, &card, KEND)) {
            tableNode->RecvVIVUFree();
            return xErrorf("%s", "CBlackJackClientTable::RecvCard: GetItem DealerCard failed");
        }
    } else {
        // The search for DealerCard has moved the packet's read position, so it goes back to the
        // start before the chunk is entered.
        xRewindPacket(packet);
        unsigned long id = 0;
        if (!RecvEnterPlayerData(tableNode, &seat, &id, "Card")) {
            tableNode->RecvVIVUFree();
            return xErrorf("%s", "CBlackJackClientTable::RecvCard: Can't enter playerdata chunk");
        }
        if (seat == -1) {
            tableNode->RecvVIVUFree();
            return xErrorf("%s", "Card chunk not found!");
        }
        if (!packet.GetItem("Card", KLONG, &card, KEND)) {
            tableNode->RecvVIVUFree();
            return xErrorf("%s", "CBlackJackClientTable::RecvCard: GetItem card failed");
        }
        if (!packet.GetItem("Split", KLONG, &hand, KEND)) {
            tableNode->RecvVIVUFree();
            return xErrorf("%s", "CBlackJackClientTable::RecvCard: GetItem split failed");
        }
        if (!RecvExitPlayerData(tableNode)) {
            tableNode->RecvVIVUFree();
            return xErrorf("%s", "CBlackJackClientTable::RecvCard: Can't exit playerdata chunk");
        }
    }
    tableNode->RecvVIVUFree();
    // A card or hand the table cannot hold is dropped with a note.
    if (card < 0 || card >= kQjDeckCards || hand < 0 || hand > 2) {
        xErrorf("CBlackJackClientTable::RecvCard: card %ld of hand %ld dropped", card, hand);
        return 1;
    }
    *read = 1;
    // Hand 0 means an unsplit seat and leaves the current hand alone. The hand is set before
    // AnimCard, because it picks the pocket the card goes to.
    if (hand != 0)
        players[seat].SetCurrentHand(hand);
    if (display)
        display->StopArrow();
    return AnimCard(card, seat);
}

// Puts a card into the seat's record and shows it. The record is filled without a view as well, so
// the totals in Decide are right in bot mode.
long CBlackJackClientTable::AnimCard(long card, long seat)
{
    CBlackJackClientPlayer& record = players[seat];
    if (seat == kQjDealer && card == -1) {
        // The face-down card is only marked and does not enter the dealer's record, whose count
        // therefore stays at 1. The next dealer card is recognised by that as the turned hole
        // card.
        holeCardDealt = 1;
        if (display && !display->DealHoleCard(IsReconnecting() != 0))
            return 0;
        if (display && !IsReconnecting())
            BeginAnimation(1);
        return 1;
    }
    dealerCardMoved = seat == kQjDealer ? 1 : 0;
    bool reveal = false;
    if (seat == kQjDealer) {
        if (record.CardCount() == 1 && holeCardDealt) {
            reveal = true;
            // From here on UpdateCashTexts leaves the shown cash alone, so the result is not given
            // away before the settlement.
            dealerPlaying = 1;
            if (display) {
                if (lit)
                    display->SpotOff();
                lit = 0;
                display->SlideActions(0);
            }
        }
    } else if (record.CardCount() == 1 && !splitAces) {
        // A seat's second card takes the turn from whoever had it until RecvTurn names a seat.
        // After split aces turnSeat stays as it is.
        turnSeat = kQjDealer;
    }
    // GetHandTotals reads at most this many cards, so a further one would be left out of the
    // totals; it is refused with a note and the game goes on.
    if (record.CardCount() >= kQjMaxCards) {
        xErrorf("CBlackJackClientTable::AnimCard: seat %ld holds %ld cards already", seat, record.CardCount());
        return 1;
    }
    record.AddCard(card);
    // A count of 0 right after adding means the seat's pocket could not be found.
    if (record.CardCount() == 0)
        return xErrorf("%s", "CBlackJackClientTable::AnimCard: Couldn't animate card");
    if (display) {
        if (!display->DealCard(seat, reveal, IsReconnecting() != 0))
            return 0;
        if (!IsReconnecting())
            PlaySample(reveal ? kQjSampleTurnHole : kQjSampleCard);
    }
    BeginAnimation(1);
    return 1;
}

// Reads whose turn it is and with which hand. A broken chunk is an error, but a hand outside 0 to
// 2 is just noted and dropped, so turnSeat keeps its old value. The packet is freed before OnTurn,
// which works on the copied numbers.
long CBlackJackClientTable::RecvTurn(long* read)
{
    *read = 0;
    if (!TakeGamePacket())
        return 1;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    long seat = kNoSeat;
    unsigned long id = 0;
    if (!RecvEnterPlayerData(tableNode, &seat, &id, "Turn")) {
        tableNode->RecvVIVUFree();
        return xErrorf("%s", "CBlackJackClientTable::RecvTurn: Can't enter playerdata chunk");
    }
    if (seat == -1) {
        tableNode->RecvVIVUFree();
        return xErrorf("%s", "CBlackJackClientTable::RecvTurn: Turn was unspecified");
    }
    long hand = 0;
    if (!packet.GetItem("Split", KLONG, &hand, KEND)) {
        tableNode->RecvVIVUFree();
        return xErrorf("%s", "CBlackJackClientTable::RecvTurn: GetItem Split failed");
    }
    if (!RecvExitPlayerData(tableNode)) {
        tableNode->RecvVIVUFree();
        return xErrorf("%s", "CBlackJackClientTable::RecvTurn: Can't exit playerdata chunk");
    }
    tableNode->RecvVIVUFree();
    if (hand < 0 || hand > 2) {
        xErrorf("CBlackJackClientTable::RecvTurn: hand %ld dropped", hand);
        return 1;
    }
    *read = 1;
    return OnTurn(seat, hand);
}

// Starts a seat's turn. The current hand is set first, since the shown value and the totals below
// are taken from its pocket.
long CBlackJackClientTable::OnTurn(long seat, long hand)
{
    turnSeat = seat;
    CBlackJackClientPlayer& record = players[seat];
    if (hand != 0)
        record.SetCurrentHand(hand);
    if (display)
        display->UpdateHandValue(seat);
    // Allows the next split, double or bust news to be taken in GameHandler.
    doubleReceived = splitReceived = bustReceived = 0;
    splitAces = 0;
    long high = 0;
    long low = 0;
    record.GetHandTotals(&high, &low);
    if (display) {
        // Arrow places run by hand and seat: seat 3 unsplit is 3, its split hand 1 is 8 and its
        // hand 2 is 13.
        display->StartArrow(hand == 0 ? seat : 5 * hand + seat);
        if (high == 21 || low >= 21)
            display->StopArrow();
    }
    if (IsOwnSeat(seat)) {
        if (display) {
            display->LightSeat(seat);
            display->EnableActions(-1, -1, 0, 0);
            display->SlideActions(1);
        }
        lit = 1;
        // Cleared so that SetButtons works out afresh what this hand may do, while OnControl
        // refuses the buttons until then.
        hitStandShown = doubleShown = splitShown = 0;
        // Opens the decision: Decide and OnControl ignore the player while this is 1.
        actionSent = 0;
        sendFailureTold = 0;
        pendingAction = kQjPendingNone;
    } else {
        if (display) {
            if (lit)
                display->SpotOff();
            display->SlideActions(0);
        }
        lit = 0;
    }
    return 1;
}

// Runs on each pass of Decide, so it calls the view only when something changes. The shown marks
// are more than display state: OnControl accepts a button by them.
long CBlackJackClientTable::SetButtons()
{
    CBlackJackClientPlayer& record = players[turnSeat];
    long high = 0;
    long low = 0;
    record.GetHandTotals(&high, &low);
    if (!hitStandShown && low < 21 && high != 21) {
        hitStandShown = 1;
        if (display)
            display->EnableActions(1, 1, -1, -1);
    }
    // The bets already laid are taken off here. With 30 in money and 20 laid, 10 is free and a
    // hand with a bet of 20 can neither double nor split.
    const double available = FreeMoney(turnSeat);
    const bool mayDouble = record.MayDouble(available, validDoubleSums.data(), static_cast<long>(validDoubleSums.size()));
    if (mayDouble != (doubleShown != 0)) {
        doubleShown = mayDouble ? 1 : 0;
        if (display)
            display->EnableActions(-1, -1, -1, doubleShown);
    }
    const bool maySplit = record.MaySplit(available);
    if (maySplit != (splitShown != 0)) {
        splitShown = maySplit ? 1 : 0;
        if (display)
            display->EnableActions(-1, -1, splitShown, -1);
    }
    return 1;
}

// One pass of the player's decision. The later rules override the earlier ones: a button stored by
// OnControl gives way to the time-out, and that to the card totals.
long CBlackJackClientTable::Decide()
{
    // Another's turn, or an answer already sent: just the meter moves on.
    if (!IsSeat(turnSeat) || !IsOwnSeat(turnSeat) || actionSent) {
        const long t = TimeLeft();
        if (t >= 0 && display)
            display->SetMeterValue(t);
        return 1;
    }
    const long t = TimeLeft();
    if (t >= 0)
        HandleTimeLeft(t);
    // Time is up, so the hand stands without the player.
    if (t < 1)
        pendingAction = kQjActionStand;
    long high = 0;
    long low = 0;
    players[turnSeat].GetHandTotals(&high, &low);
    // low is the smaller total, so above 21 the hand is lost however its aces count. This replaces
    // a button pressed in the same pass.
    if (low > 21)
        pendingAction = kQjActionBust;
    // Nothing is left to gain at 21, so the hand stands by itself.
    if (high == 21 || low == 21)
        pendingAction = kQjActionStand;
    SetButtons();
    return SendPendingAction();
}

// Sends the decision held in pendingAction, if there is one, and closes the buttons until the next
// turn or pass opens them.
long CBlackJackClientTable::SendPendingAction()
{
    if (pendingAction == kQjPendingNone)
        return 1;
    SetRoundTimer(meterTotal, 0);
    const long action = pendingAction;
    if (action == kQjActionBust) {
        // A bust is not sent; the mark alone ends the player's part, and the QJBUST state handles
        // it when the server's news comes.
        actionSent = 1;
    } else if (!SendAction(action, turnSeat)) {
        // Not sent: the decision stays pending and goes again on the next
        // pass; the player hears of it once.
        if (!sendFailureTold) {
            sendFailureTold = 1;
            DealerSays(xErrorText());
        }
        return 1;
    } else if (action != kQjActionSplit) {
        // After a split the mark stays 0, so Decide goes on working for this seat. The other
        // actions wait for OnTurn to clear it.
        actionSent = 1;
    }
    pendingAction = kQjPendingNone;
    hitStandShown = doubleShown = splitShown = 0;
    if (display) {
        display->EnableActions(0, 0, 0, 0);
        display->StopArrow();
    }
    return 1;
}

// The packet names the seat and the action but not the hand. Each failed step returns through
// xErrorf, whose text SendPendingAction hands to the dealer's line.
long CBlackJackClientTable::SendAction(long action, long seat)
{
    static const char* const kWho = "CBlackJackClientTable::SendAction:";
    if (!tableNode->SendInit())
        return xErrorf("%s Can't init send", kWho);
    if (!SendEnterPrivatePlayerData(tableNode, seat, playerId, "QjPlayerAction"))
        return xErrorf("%s Can't enter chunk", kWho);
    if (!tableNode->NewItem("Action", KLONG, action, KEND))
        return xErrorf("%s Can't add action to packet", kWho);
    if (!SendExitPrivatePlayerData(tableNode))
        return xErrorf("%s Can't exit chunk", kWho);
    if (!tableNode->SendVIVUPacket())
        return xErrorf("%s Can't send packet", kWho);
    return 1;
}

// Shared by split, double and bust, whose packets carry nothing but a seat inside a chunk of the
// given name. With no packet it returns 1 and leaves read at 0; a missing or broken chunk is an
// error.
long CBlackJackClientTable::RecvSeatNews(const char* name, long* seat, long* read)
{
    *read = 0;
    *seat = kNoSeat;
    if (!TakeGamePacket())
        return 1;
    unsigned long id = 0;
    if (!RecvEnterPlayerData(tableNode, seat, &id, name)) {
        tableNode->RecvVIVUFree();
        return xErrorf("%s", "CBlackJackClientTable::RecvDouble: Can't enter playerdata chunk");
    }
    if (*seat == -1) {
        tableNode->RecvVIVUFree();
        return xErrorf("%s", "Card chunk not found!");
    }
    if (!RecvExitPlayerData(tableNode)) {
        tableNode->RecvVIVUFree();
        return xErrorf("%s", "CBlackJackClientTable::RecvCard: Can't exit playerdata chunk");
    }
    tableNode->RecvVIVUFree();
    *read = 1;
    return 1;
}

long CBlackJackClientTable::OnSplit(long seat)
{
    splitReceived = 1;
    CBlackJackClientPlayer& record = players[seat];
    // Has to come before SplitCards, which empties the main pocket.
    if (display)
        display->BeforeSplit(seat);
    // The result is 1 for two aces and stays in splitAces until the next OnTurn; AnimCard looks at
    // it when the seat's second cards come.
    splitAces = record.SplitCards();
    if (IsOwnSeat(seat) && display) {
        display->LightSeat(seat);
        lit = 1;
    }
    record.SetCurrentHand(2);
    // The second hand gets a bet as large as the first, so a seat with 10 on it now commits 20.
    // The money was checked by MaySplit before the button was offered.
    record.bet2 = record.bet1;
    chipsChanged = 1;
    UpdateCashTexts();
    ShowTotalBetText();
    if (display) {
        display->DrawSeatChips(0);
        display->SlideSplit(seat, IsReconnecting() != 0);
        if (!IsReconnecting())
            BeginAnimation(1);
    }
    return 1;
}

long CBlackJackClientTable::OnDouble(long seat)
{
    doubleReceived = 1;
    CBlackJackClientPlayer& record = players[seat];
    // Marks the hand the doubled bet belongs to. For hand 1 TotalBet needs the mark as well as the
    // new bet: an insurance stake on 10 stays 5 when the bet becomes 20, because it is then taken
    // as a quarter.
    record.MarkDoubled();
    doubleShown = 1;
    // The server took the double: the bet doubles whatever the limits say.
    double& bet = record.CurrentBetRef();
    bet += bet;
    chipsChanged = 1;
    PlaySample(kQjSampleChips);
    UpdateCashTexts();
    ShowTotalBetText();
    if (display)
        display->DrawSeatChips(0);
    return 1;
}

long CBlackJackClientTable::OnBust(long seat)
{
    bustReceived = 1;
    CBlackJackClientPlayer& record = players[seat];
    // The hand and the seat are stored for the animation, as currentHand can change once the next
    // turn comes.
    bustHand = record.GetCurrentHand();
    record.MarkBust();
    if (display && lit)
        display->SpotOff();
    lit = 0;
    bustSeat = seat;
    BeginAnimation(15);
    return 1;
}

// Walks through the seat chunks of one packet and calls readSeat inside each. The packet is freed
// here at the end, so the callbacks must not free it or keep references to it. A failing callback
// stops the walk, but what it wrote for earlier seats stays.
long CBlackJackClientTable::RecvSeatChunks(const char* name, long* read,
    const std::function<long(CKCBL& packet, long seat)>& readSeat,
    const std::function<long(CKCBL& packet)>& readRest)
{
    *read = 0;
    if (!TakeGamePacket())
        return 1;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    long result = 1;
    for (;;) {
        long seat = kNoSeat;
        unsigned long id = 0;
        if (!RecvEnterPlayerData(tableNode, &seat, &id, name)) {
            result = xErrorf("%s", "Wrong data! (1)");
            break;
        }
        if (seat == -1)
            break;
        if (!readSeat(packet, seat)) {
            result = 0;
            break;
        }
        RecvExitPlayerData(tableNode);
        if (!packet.NextItem(0))
            break;
    }
    if (result && readRest) {
        // The seat loop has moved the read position, so items outside the chunks are looked for
        // from the start again.
        xRewindPacket(packet);
        result = readRest(packet);
    }
    tableNode->RecvVIVUFree();
    *read = result ? 1 : 0;
    return result;
}

// A chunk tells the win of one hand: Split 2 fills win2 and condition2, any other value win1 and
// condition1. Both bets come with each chunk and go to the confirmed bets, not to bet1 and bet2.
long CBlackJackClientTable::RecvWins(long* read)
{
    return RecvSeatChunks("QjPlayerWin", read, [this](CKCBL& packet, long seat) {
        double win = 0;
        long condition = 0;
        double bet = 0;
        double betHand2 = 0;
        long hand = 0;
        if (!packet.GetItem("WinAmount", KDOUBLE, &win, KEND) || !packet.GetItem("WinCondition", KLONG, &condition, KEND))
            return xErrorf("%s", "Wrong data! (2)");
        if (!packet.GetItem("Bet", KDOUBLE, &bet, KEND))
            return xErrorf("%s", "Wrong data! (3)");
        if (!packet.GetItem("BetHand2", KDOUBLE, &betHand2, KEND) || !packet.GetItem("Split", KLONG, &hand, KEND))
            return xErrorf("%s", "Wrong data! (4)");
        CBlackJackClientPlayer& record = players[seat];
        if (hand == 2) {
            record.win2 = win;
            record.condition2 = condition;
        } else {
            record.win1 = win;
            record.condition1 = condition;
        }
        record.confirmedBet1 = bet;
        record.confirmedBet2 = betHand2;
        // The lambda's returns must agree in type, hence a long here beside xErrorf's.
        return 1L;
    });
}

// Settles the round on the client. The order matters: RoundNet needs the bets still on the
// records, and OutcomeRoundEnds needs the finished sum.
long CBlackJackClientTable::OnWins()
{
    for (long seat = 0; seat < kQjSeats; ++seat)
        players[seat].SetCurrentHand(1);
    const long mine = GetIndex(nullptr);
    // Before the lost hands give their bets up.
    if (mine >= 0)
        m_roundNet += RoundNet(mine);
    // The outcome stands beside the settled hands and stays until the next
    // deal.
    OutcomeRoundEnds();
    // The line tells what the winning hands brought, while the sound below goes by the net result.
    // Winning 10 on one seat and losing 20 on another gives the line without the sound.
    if (mine >= 0 && PlayerWinTotal(mine) > 0) {
        char line[160];
        const char* prefix = ResString(10214, "Player Wins:\x06");
        const std::string amount = display ? display->Currency(PlayerWinTotal(mine)) : std::string();
        std::snprintf(line, sizeof(line), "%s%s", prefix, amount.c_str());
        scrollHandler.AddMessage(line);
        lastWinLine = line;
    }
    if (mine >= 0 && PlayerWonRound(mine))
        PlaySample(kQjSampleRoundWon);
    BeginAnimation(2);
    return 1;
}

// Takes the same chunks as RecvWins but just the win and its hand. Conditions and confirmed bets
// stay untouched, because the hand's own settlement is still to come.
long CBlackJackClientTable::RecvTripleSevenWins(long* read)
{
    const long mine = GetIndex(nullptr);
    return RecvSeatChunks("QjPlayerWin", read, [this, mine](CKCBL& packet, long seat) {
        double win = 0;
        long hand = 0;
        if (!packet.GetItem("WinAmount", KDOUBLE, &win, KEND))
            return xErrorf("%s", "Wrong data! (2)");
        if (!packet.GetItem("Split", KLONG, &hand, KEND))
            return xErrorf("%s", "Wrong data! (4)");
        CBlackJackClientPlayer& record = players[seat];
        if (hand == 2)
            record.win2 = win;
        else
            record.win1 = win;
        // Raises the seat's money at once, so FreeMoney includes the bonus for the rest of the
        // round.
        seatMoney[static_cast<size_t>(seat)] += win;
        // The bonus is paid at once, apart from the hand's settlement: the
        // round's outcome counts it here.
        if (mine >= 0 && playerConnection && playerConnection[seat]->playerId == playerConnection[mine]->playerId)
            m_roundNet += win;
        return 1L;
    });
}

// Starts the clock for a turn or for insurance. A packet with another command is dropped without
// an error and leaves read at 0.
long CBlackJackClientTable::RecvTimeOut(long* read)
{
    *read = 0;
    if (!TakeGamePacket())
        return 1;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    const char* command = packet.GetNumStrings() >= 1 ? packet.GetString(0) : nullptr;
    if (!packet.FindItem(kItemCommand) || !command || std::strcmp(command, "PlayerTimeOut") != 0) {
        tableNode->RecvVIVUFree();
        return 1;
    }
    long seconds = 0;
    long serverTime = 0;
    if (!packet.GetItem("TimeOut", KLONG, &seconds, KEND)) {
        tableNode->RecvVIVUFree();
        return xErrorf("%s", "CBlackJackClientTable::RecvTimeOut: GetItem TimeOut failed");
    }
    if (!packet.GetItem("ServerTime", KLONG, &serverTime, KEND)) {
        tableNode->RecvVIVUFree();
        return xErrorf("%s", "CBlackJackClientTable::RecvTimeOut: GetItem ServerTime failed");
    }
    tableNode->RecvVIVUFree();
    *read = 1;
    // Held between 0 and 3600 seconds before it becomes milliseconds: -5 gives 0, 30 gives 30000
    // and 5000 gives 3600000, so the multiplication cannot overflow.
    const long total = (seconds < 0 ? 0 : seconds > 3600 ? 3600 : seconds) * 1000;
    // The server's time is cut to 32 bits before it widens again, so a negative long does not turn
    // into a huge unsigned value. Without a time client the packet counts as just sent.
    const long diff = timeDiffClient
        ? static_cast<long>(timeDiffClient->GetTimeDiff(static_cast<unsigned long>(static_cast<uint32_t>(serverTime))))
        : 0;
    const long remaining = xTurnTimeLeftMs(total, diff);
    SetTimeoutTime(static_cast<unsigned long>(remaining), total);
    // The meter wants the time gone by: with 28000 of 30000 ms left it starts at 2000.
    SetRoundTimer(total, total - remaining);
    StartTimer();
    timerStarted = 1;
    warningGiven = 0;
    const bool mine = IsOwnSeat(turnSeat) || insuranceCheck;
    // Used up here, so the mark from QJCLIENTPREPAREINSURANCE covers one time-out and not the
    // turns after it.
    insuranceCheck = 0;
    // With real money at stake the client leaves rather than let the player decide in under 5
    // seconds. Reconnects and restored games are exempt, as their times may be old.
    if (mine && TimeLeft() < kWarningMs && realMoney && !IsReconnecting() && !restoreMode) {
        SendLeaveMsg();
        return xErrorf("%s", "CBlackJackClientTable::GameHandler: Time Out Time too low... Crashing");
    }
    return 1;
}

// --- insurance -----------------------------------------------------------------------

long CBlackJackClientTable::RecvInsuranceInfo()
{
    if (!TakeGamePacket())
        return 1;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    long seat = kNoSeat;
    long answer = 0;
    if (!packet.GetItem("Slot", KLONG, &seat, KEND)) {
        tableNode->RecvVIVUFree();
        return xErrorf("%s", "CBlackJackClientTable::RecvInsuranceInfo: Can't get player");
    }
    if (!packet.GetItem("Insurance", KLONG, &answer, KEND)) {
        tableNode->RecvVIVUFree();
        return xErrorf("%s", "CBlackJackClientTable::RecvInsuranceInfo: Can't get flag");
    }
    tableNode->RecvVIVUFree();
    if (!IsSeat(seat)) {
        xErrorf("CBlackJackClientTable::RecvInsuranceInfo: seat %ld dropped", seat);
        return 1;
    }
    // Entered before the cash is redrawn, because TotalBet counts the stake only for an insured
    // seat.
    players[seat].SetInsured(answer);
    if (display) {
        if (answer)
            display->ShowInsuranceChips(seat);
        display->ShowInsuranceWindow(seat, 0, 0);
    }
    if (answer) {
        UpdateCashTexts();
        ShowTotalBetText();
    }
    return 1;
}

// One pass of the insurance question. Answers of the seats are read on each pass, even after
// insuranceDone, so those arriving late still show.
long CBlackJackClientTable::HandleInsurance()
{
    if (!RecvInsuranceInfo())
        return xErrorf("%s", "CBlackJackClientTable::HandleInsurance: RecvInsuranceInfo failed");
    if (insuranceDone)
        return 1;
    if (!insuranceShown) {
        for (long seat = 0; seat < kQjSeats; ++seat)
            if (IsOwnSeat(seat) && playerConnection[seat]->playing == 1 && players[seat].TotalBet(1) != 0 && display)
                display->ShowInsuranceWindow(seat, 1, 1);
        insuranceShown = 1;
        PlaySample(kQjSampleInsurance);
    }
    // Checked on each pass, since a yes on one own seat can use up the money for another. With 100
    // in money, 90 committed and a bet of 30, 90 + 15 is more than 100 and yes is closed.
    for (long seat = 0; seat < kQjSeats; ++seat)
        if (IsOwnSeat(seat) && display && CommittedBets(seat) + players[seat].bet1 / 2 > seatMoney[static_cast<size_t>(seat)])
            display->DisableInsuranceYes(seat);
    const long t = TimeLeft();
    HandleTimeLeft(t);
    if (t > 0)
        return 1;
    // Time is up: own seats without an answer say no. A failed send returns before insuranceDone
    // is set, and the seats already answered are skipped if this runs again.
    for (long seat = 0; seat < kQjSeats; ++seat)
        if (IsOwnSeat(seat) && !insuranceAnswered[seat] && !SendInsurance(seat, 0))
            return xErrorf("%s", "CBlackJackClientTable::HandleInsurance: SendInsurance failed");
    insuranceShown = 0;
    insuranceDone = 1;
    return 1;
}

// Answers for one seat, from a click or from the time-out. insuranceAnswered is set after the
// packet has gone, so a failed send does not count as an answer.
long CBlackJackClientTable::SendInsurance(long seat, long answer)
{
    if (!IsSeat(seat))
        return 0;
    // The money must cover half the bet, or the answer is no.
    if (answer && CommittedBets(seat) + players[seat].bet1 / 2 > seatMoney[static_cast<size_t>(seat)])
        answer = 0;
    players[seat].SetInsured(answer);
    if (answer) {
        UpdateCashTexts();
        ShowTotalBetText();
    }
    if (!tableNode->SendInit())
        return xErrorf("%s", "Can't init send");
    if (!SendEnterPrivatePlayerData(tableNode, seat, playerId, "QjInsurance"))
        return xErrorf("%s", "Can't enter chunk");
    // Sends the recorded flag and not the click, so a yes turned down for lack of money goes out
    // as 0.
    if (!tableNode->NewItem("Insurance", KLONG, players[seat].IsInsured(), KEND))
        return xErrorf("%s", "Can't add action to packet");
    if (!SendExitPrivatePlayerData(tableNode))
        return xErrorf("%s", "Can't exit chunk");
    if (!tableNode->SendVIVUPacket())
        return xErrorf("%s", "Can't send packet");
    insuranceAnswered[seat] = 1;
    if (display)
        display->ShowInsuranceWindow(seat, 0, 0);
    return 1;
}

// Reads each seat's insurance result, then the dealer's part, which stands outside the seat chunks
// and is read after the rewind.
long CBlackJackClientTable::RecvInsuranceWin(long* read)
{
    const auto seatWin = [this](CKCBL& packet, long seat) {
        double win = 0;
        if (!packet.GetItem("WinAmount", KDOUBLE, &win, KEND))
            return xErrorf("%s", "Wrong data! (2)");
        players[seat].insuranceWin = win;
        return 1L;
    };
    const auto dealer = [this](CKCBL& packet) {
        if (!packet.GetItem("Pays", KLONG, &pays, KEND))
            return xErrorf("%s", "Wrong data! (2)");
        // The hole card is told only when the insurance pays. Setting dealerPlaying then holds the
        // shown cash until the table is cleared.
        if (pays) {
            if (!packet.GetItem("Card", KLONG, &holeCard, KEND))
                return xErrorf("%s", "Wrong data! (2)");
            dealerPlaying = 1;
        }
        return 1L;
    };
    return RecvSeatChunks("QjInsuranceWin", read, seatWin, dealer);
}

long CBlackJackClientTable::Recv10scan(long* read)
{
    *read = 0;
    if (!TakeGamePacket())
        return 1;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    if (!packet.GetItem("ScanCard", KLONG, &scanCard, KEND)) {
        tableNode->RecvVIVUFree();
        return xErrorf("%s", "Wrong data! (2)");
    }
    tableNode->RecvVIVUFree();
    *read = 1;
    return 1;
}

// --- the game spec packet and the end of a replay ----------------------------------

long CBlackJackClientTable::RecvGameSpecData()
{
    static const char* const kWho = "CBlackJackClientTable::RecvGameSpecData:";
    // This packet comes over the player's node, not the table's, and is not freed here.
    CKCBL& packet = *playerNode->GetRecvKCBL();
    if (!packet.GetItem("MinTable", KDOUBLE, &minTable, KEND))
        return xErrorf("%s GetItem MinTable failed", kWho);
    if (!packet.GetItem("MaxTable", KDOUBLE, &maxTable, KEND))
        return xErrorf("%s GetItem MaxTable failed", kWho);
    unsigned long count = 0;
    if (!packet.GetItem("ValidDoubleSumsCount", KULONG, &count, KEND))
        return xErrorf("%s Coldn't get 'ValidDoubleSumsCount'. Old server?", kWho);
    // Every "GameSpec" tells the whole list: it replaces the one before.
    validDoubleSums.clear();
    // A count of 0 leaves the list empty, which MayDouble takes as every total being allowed.
    if (count > 0) {
        // Tested before the read, because the sums go into an array of fixed size.
        if (count > static_cast<unsigned long>(kQjMaxDoubleSums))
            return xErrorf("%s Coldn't get 'ValidDoubleSums'. Old server?", kWho);
        uint32_t sums[kQjMaxDoubleSums] = {};
        if (!packet.GetItem("ValidDoubleSums", KULONGARRAY, static_cast<long>(count), sums, KEND))
            return xErrorf("%s Coldn't get 'ValidDoubleSums'. Old server?", kWho);
        for (unsigned long i = 0; i < count; ++i)
            validDoubleSums.push_back(static_cast<long>(sums[i]));
    }
    // The button depends on minTable, which has just changed.
    if (restoreMode && !betFinished)
        UpdateBetDoneButton();
    return 1;
}

// Brings the window up to date after a replay, during which sounds were held back. The bet display
// and button are refreshed only if no round is running.
long CBlackJackClientTable::HandleReconnectEnd()
{
    if (display)
        display->ReplayEnded();
    OptionsChanged();
    if (!roundRunning) {
        ShowTotalBetText();
        if (!betFinished)
            UpdateBetDoneButton();
    }
    long first = -1;
    // Looks for the player's first seat that is not marked as a second one, so the camera settles
    // on his main place.
    for (long seat = 0; seat < kQjSeats && first < 0; ++seat)
        if (IsOwnSeat(seat) && !playerConnection[seat]->secondSeat)
            first = seat;
    if (first >= 0 && first != view) {
        view = first;
        if (display && !display->SetCameraPosition(view))
            return xErrorf("%s", "CBlackJackClientTable::HandleReconnectEnd: SetCameraPosition failed");
    }
    return 1;
}

// --- leaving and the window callback ------------------------------------------------

long CBlackJackClientTable::MayLeave()
{
    for (long seat = 0; seat < kQjSeats; ++seat)
        if (IsOwnSeat(seat) && CommittedBets(seat) != 0)
            return 0;
    return 1;
}

long CBlackJackClientTable::ExitGame()
{
    if (!MayLeave()) {
        DealerSays(ResString(10210, "You cannot leave the table with bets on it."));
        // A refused exit is a normal answer, not an error, so it returns 1.
        return 1;
    }
    return SendLeaveMsg();
}

// Handles a released control. The insurance windows come first, because there the window's number,
// not the control's, tells the seat.
long CBlackJackClientTable::OnControl(long window, long control)
{
    if (window >= kQjWindowInsurance && window < kQjWindowInsurance + kQjSeats
        && (control == kQjButtonInsuranceYes || control == kQjButtonInsuranceNo)) {
        PlayButtonSound();
        const long seat = window - kQjWindowInsurance;
        // A click can arrive after the time-out has answered or the state has moved on; it is then
        // ignored, so no seat answers twice.
        if (insuranceAnswered[seat] || insuranceDone || gameState != QJCLIENTINSURANCE)
            return 1;
        return SendInsurance(seat, control == kQjButtonInsuranceYes ? 1 : 0);
    }
    switch (control) {
    case kQjButtonServerMsgOk:
        PlayButtonSound();
        return WantDestroyServerMsg();
    case kQjButtonHit:
    case kQjButtonStand:
    case kQjButtonSplit:
    case kQjButtonDouble: {
        if (!IsOwnSeat(turnSeat) || actionSent || gameState != QJDECIDE)
            return 1;
        PlayButtonSound();
        // Indexed by the distance from the hit button, so the order here must match the order of
        // the button numbers.
        static const long kActions[] = { kQjActionHit, kQjActionStand, kQjActionSplit, kQjActionDouble };
        const long action = kActions[control - kQjButtonHit];
        // A button that the rules did not enable does nothing.
        if ((action == kQjActionSplit && !splitShown) || (action == kQjActionDouble && !doubleShown)
            || ((action == kQjActionHit || action == kQjActionStand) && !hitStandShown))
            return 1;
        // Only stored here: the next pass of Decide sends it, unless the time or the card total
        // overrides it first.
        pendingAction = action;
        return 1;
    }
    case kQjButtonRebet:
        // No click sound here, as SetOldBet plays it once the bets are laid and stays silent when
        // it refuses.
        return SetOldBet();
    case kQjButtonIdleOk:
        PlayButtonSound();
        return ShowIdleMessage(0);
    case kQjButtonClose:
        PlayButtonSound();
        return ExitGame();
    default:
        if (control >= kQjButtonJoin && control < kQjButtonJoin + kQjSeats) {
            PlayButtonSound();
            // The first join button gives 0, and slot requests count from 1.
            return SetWantToAllocSlot(control - kQjButtonJoin + 1);
        }
        return 1;
    }
}
