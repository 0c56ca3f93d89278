// The blackjack server table's round machine (GameHandler, one step a call)
// and the players' actions.
#include <cmath>

#include "CBlackJackServerTable.h"
#include "common/cards/CDeck.h"
#include "common/core/xMoney.h"
#include "common/table/CPlayerConnection.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"

namespace {

const char* const kWho = "CBlackJackServerTable::GameHandler:";

// Logs the text behind the common prefix and hands on xErrorf's result, which the steps return as
// their own. The round code counts on that result being 0, its failure value.
long Fail(const char* text)
{
    return xErrorf("%s %s", kWho, text);
}

} // namespace

// Each step sets gameState for the next call, or leaves it alone to be entered again, which is how
// the table waits for answers without blocking. A result of 1 means carry on, even when nothing
// happened; 0 means the step failed.
long CBlackJackServerTable::GameHandler()
{
    switch (gameState) {
    case kQjStateDeal:
        return StepDeal();
    case kQjStateNextTurn:
        return StepNextTurn();
    case kQjStateAction:
        return StepAction();
    case kQjStateEndRound:
        // The state goes back to the deal before BeginNewRound runs, so this assignment cannot
        // overwrite a state chosen in that call.
        gameState = kQjStateDeal;
        return BeginNewRound();
    case kQjStateDealer:
        return StepDealer();
    case kQjStateSettle:
        return StepSettle();
    case kQjStateInsuranceOffer:
        return StepInsuranceOffer();
    case kQjStateInsuranceAnswers:
        return StepInsuranceAnswers();
    case kQjStateTenScan:
        return StepTenScan();
    case kQjStateBlackjacks:
        return StepBlackjacks();
    case kQjStatePayBlackjack:
        return StepPayBlackjack();
    case kQjStateNothingLeft:
        return StepNothingLeft();
    default:
        return Fail("Default case reached!");
    }
}

// --- the steps ----------------------------------------------------------------------

long CBlackJackServerTable::StepDeal()
{
    // With no hand to play, the round ends before the shoe is touched or a card is sent.
    if (NoLiveHands()) {
        gameState = kQjStateEndRound;
        return 1;
    }
    shoe->Shuffle();
    // NextSeat counts down before it looks, so the search for blackjacks after the deal has to
    // start from above the highest seat.
    currentSeat = kQjNoSeat;
    if (!SendChangeGameState(QJSTARTPLAY))
        return Fail("SendChangeGameState QJSTARTPLAY failed");
    if (!SendChangeGameState(QJGETCARD))
        return Fail("SendChangeGameState QJGETCARD failed");
    // SendCard adds one for each card it sends. With three seats in the round that gives 3 * 2 + 1
    // = 7, so the pause below is 7 * kQjMsPerCard; the hole card is drawn but not sent, and so not
    // counted.
    cardsDealt = 0;
    if (!DealHands())
        return 0;
    const long up = players[kQjDealer]->hand[0].Card(0);
    // The up card decides whether the hole card is checked first: an ace leads to the insurance
    // offer, a ten value to the ten scan, and any other card straight to the players' blackjacks,
    // since no dealer blackjack is possible then.
    gameState = xQjIsAce(up) ? kQjStateInsuranceOffer : xQjIsTenValue(up) ? kQjStateTenScan : kQjStateBlackjacks;
    ServerSleep(static_cast<unsigned long>(cardsDealt) * kQjMsPerCard);
    cardsDealt = 0;
    return 1;
}

long CBlackJackServerTable::StepNextTurn()
{
    // When no live hand remains, the dealer has nobody to draw against: StepNothingLeft turns the
    // hole card and the round goes on to settlement.
    if (NoLiveHands()) {
        gameState = kQjStateNothingLeft;
        return 1;
    }
    long found = 0;
    if (!NextPlayer(&found))
        return 0;
    if (!found) {
        gameState = kQjStateDealer;
        return 1;
    }
    if (!AnnounceTime(decisionTime, true))
        return 0;
    gameState = kQjStateAction;
    return 1;
}

long CBlackJackServerTable::StepAction()
{
    // A seat whose player left (or that another player took since) has no
    // turn to play.
    if (!IsInRound(currentSeat)) {
        gameState = kQjStateNextTurn;
        return 1;
    }
    long done = 0;
    // A hit does not test for a bust itself. The card is dealt, the turn is announced again, and
    // the next call finds the total here: 10, 6 and 9 make 25, so the bust is played without
    // waiting for the client.
    if (players[currentSeat]->Current().Low() > kQjBlackjack) {
        if (!PlayAction(kQjActionBust, &done))
            return 0;
    } else {
        long action = 0;
        long got = 0;
        if (!GetClientAction(&action, &got))
            return 0;
        if (!got) {
            // While time remains the state stays as it is, and the next call looks for an answer
            // again.
            if (TimeLeft() >= 0)
                return 1;
            // No answer in time: the player is gone and his hand is bust.
            CrashUser(playerConnection[currentSeat]->playerId);
            // CrashUser may already have taken the seat out of the round, in which case there is
            // no hand left to bust and PlayAction must not run on it.
            if (!IsInRound(currentSeat)) {
                gameState = kQjStateNextTurn;
                return 1;
            }
            action = kQjActionBust;
        }
        if (!PlayAction(action, &done))
            return 0;
    }
    // PlayAction reports done only when the seat's whole turn is over. After a hit, or on the way
    // to the other hand of a split, the state stays and the same seat is asked again.
    if (done)
        gameState = kQjStateNextTurn;
    return 1;
}

// Draws at most one card a call and keeps the state until the rules let the dealer stand, so a
// long dealer hand takes several calls.
long CBlackJackServerTable::StepDealer()
{
    cardsDealt = 0;
    long high = 0;
    long low = 0;
    players[kQjDealer]->GetTotals(&high, &low);
    if (m_rules.DealerStands(high, low)) {
        gameState = kQjStateSettle;
        return 1;
    }
    if (!SendChangeGameState(QJGETCARD))
        return Fail("SendChangeGameState QJGETCARD failed");
    // A single card means the hole card is still hidden, so it is turned over before anything
    // comes from the shoe. With a 6 up and a 10 in the hole, the first call makes 16 and only a
    // later call can draw.
    const long card = players[kQjDealer]->GetCardCount() == 1 ? holeCard : DrawCard(kWho);
    if (card < 0 || !SendCard(card, kQjDealer))
        return Fail("SendCard QJPLAYDEALER failed");
    return 1;
}

long CBlackJackServerTable::StepSettle()
{
    if (!SendChangeGameState(QJGETWIN))
        return Fail("SendChangeGameState QJGETWIN failed");
    // Cleared before the wins are worked out, so that the pause below does not include cards
    // counted for an earlier settlement.
    settledCards = 0;
    long settled = 0;
    if (!CheckAndSendWin(&settled))
        return Fail("CheckAndSendWin failed");
    // No seat was in the round, so no win packet went out and the clients are told separately to
    // clear the dealer's cards.
    if (!settled && !SendChangeGameState(QJNOPLAYERSCLEARDEALER))
        return Fail("SendChangeGameState QJNOPLAYERSCLEARDEALER failed");
    gameState = kQjStateEndRound;
    // The pause grows with what the clients have to show: a dealer hand of 3 cards and 2 final
    // bets give 5 * kQjMsPerCard, plus kQjMsPerSettledCard for each settled card.
    const long pause = (players[kQjDealer]->GetCardCount() + CountFinalBets()) * static_cast<long>(kQjMsPerCard)
        + settledCards * static_cast<long>(kQjMsPerSettledCard);
    ServerSleep(static_cast<unsigned long>(pause));
    return 1;
}

long CBlackJackServerTable::StepInsuranceOffer()
{
    if (!SendChangeGameState(QJCLIENTPREPAREINSURANCE))
        return Fail("SendChangeGameState QJCLIENTPREPAREINSURANCE failed");
    if (!SendChangeGameState(QJGETTIMEOUTTIME))
        return Fail("SendChangeGameState QJGETTIMEOUTTIME failed");
    // The time told to the clients and the table's own timeout below are worked out separately,
    // each with its own allowance, so a change to one does not carry over to the other.
    if (!SendTimeOutTime(decisionTime + kQjInsuranceExtraSeconds))
        return Fail("SendTimeOutTime QJGETTIMEOUTTIME failed");
    if (!SendChangeGameState(QJCLIENTINSURANCE))
        return Fail("SendChangeGameState QJCLIENTINSURANCE failed");
    // The timeout is in milliseconds while decisionTime is in seconds: 10 seconds become 10000
    // plus kQjInsuranceGraceMs. The timer has to be running before the next step, which asks
    // TimeLeft.
    SetTimeoutTime(static_cast<unsigned long>(decisionTime) * 1000 + kQjInsuranceGraceMs, -1);
    StartTimer();
    gameState = kQjStateInsuranceAnswers;
    return 1;
}

long CBlackJackServerTable::StepInsuranceAnswers()
{
    long done = 0;
    if (!RecvInsurance(&done))
        return Fail("RecvInsurance failed");
    if (!done)
        return 1;
    if (!SendChangeGameState(QJRECVINSURANCE))
        return Fail("SendChangeGameState QJRECVINSURANCE failed");
    long pays = 0;
    if (!CheckAndSendInsurance(&pays))
        return Fail("CheckAndSendInsurance failed");
    if (pays) {
        // The insurance packet has already shown this card to the clients, so it is only put into
        // the dealer's hand here; SendCard would send it a second time. The dealer has blackjack,
        // so the players' turns are skipped.
        if (!players[kQjDealer]->AddCard(holeCard))
            return 0;
        gameState = kQjStateSettle;
        return 1;
    }
    ServerSleep(static_cast<unsigned long>(CountFinalBets() + 2) * kQjMsPerCard);
    // Records that the hole card is known not to be a ten value. The flag is stored with the game,
    // and a restore uses it to reject a replacement card that would make the ruled-out blackjack.
    insuranceDone = 1;
    gameState = kQjStateBlackjacks;
    return 1;
}

long CBlackJackServerTable::StepTenScan()
{
    if (!SendChangeGameState(QJRECV10SCAN))
        return Fail("SendChangeGameState QJRECV10SCAN failed");
    // Send10Scan also picks the next state, settlement or blackjacks, which is why this step sets
    // none.
    if (!Send10Scan())
        return Fail("Send10Scan failed");
    // Serves a restore as insuranceDone does, but here it is an ace that the replacement hole card
    // must not be.
    tenScanDone = 1;
    ServerSleep(kQjTenScanPauseMs);
    return 1;
}

long CBlackJackServerTable::StepBlackjacks()
{
    return NextBlackjack();
}

long CBlackJackServerTable::StepPayBlackjack()
{
    // A seat left since its blackjack was found (or a restored round that
    // names none) has nothing to be paid.
    if (!IsInRound(currentSeat)) {
        gameState = kQjStateBlackjacks;
        return 1;
    }
    if (!SendChangeGameState(QJPLAYERBLACKJACK))
        return Fail("SendChangeGameState QJPLAYERBLACKJACK failed");
    // SendWin works between SendInit and SendVIVUPacket, so the packet must be opened before it
    // and sent after it.
    if (!tableNode->SendInit())
        return Fail("SendInit (QJSERVERPLAYERBLACKJACK) failed");
    // Against a dealer of 22 the blackjack always pays 3 to 2.
    if (!players[currentSeat]->SendWin(22, 22, 3))
        return 0;
    if (!tableNode->SendVIVUPacket())
        return Fail("SendVIVUPacket (QJSERVERPLAYERBLACKJACK) failed");
    // The paid seat is cleared at once, before the turns and the settlement go over the seats.
    // currentSeat is kept, so the search for blackjacks goes on with the next lower seat.
    players[currentSeat]->ResetSeat();
    playerConnection[currentSeat]->betFlag = 0;
    ServerSleep(kQjBlackjackPauseMs);
    gameState = kQjStateBlackjacks;
    return 1;
}

long CBlackJackServerTable::StepNothingLeft()
{
    cardsDealt = 0;
    // SendCard both shows the hole card and adds it to the dealer's hand, which the settlement
    // then reads. The dealer draws nothing more.
    if (!SendChangeGameState(QJGETCARD) || !SendCard(holeCard, kQjDealer))
        return Fail("SendCard QJPLAYHIDDENCARDANDEND failed");
    gameState = kQjStateSettle;
    return 1;
}

// --- the deal and the turns ---------------------------------------------------------

long CBlackJackServerTable::DrawCard(const char* who)
{
    const long card = shoe->GetCard();
    // A card is valid from 0 to kQjDeckCards - 1. Anything else becomes -1, so callers need only
    // test for a negative value.
    if (card < 0 || card >= kQjDeckCards) {
        xErrorf("%s the shoe gave no card (%ld)", who, card);
        return -1;
    }
    return card;
}

// Deals from the highest seat down, twice round, then the dealer. With seats 4 and 1 in the round
// the shoe gives cards to 4, 1, 4, 1, then the up card, then the hole card.
long CBlackJackServerTable::DealHands()
{
    for (int pass = 0; pass < 2; ++pass) {
        for (long seat = kQjSeats - 1; seat >= 0; --seat) {
            if (!IsInRound(seat))
                continue;
            const long card = DrawCard(kWho);
            if (card < 0 || !SendCard(card, seat))
                return 0;
        }
        // The clients are told of the face-down card between the two passes, although it is drawn
        // only at the end. QJGETCARD follows so that they expect players' cards again.
        if (pass == 0 && !(SendChangeGameState(QJHOLECARD) && SendChangeGameState(QJGETCARD)))
            return Fail("SendChangeGameState QJHOLECARD failed");
    }
    const long up = DrawCard(kWho);
    if (up < 0 || !SendCard(up, kQjDealer))
        return 0;
    // The hole card stays out of the dealer's hand and is not sent. StepDealer relies on this: a
    // count of one card tells it that the hole card has yet to be turned.
    holeCard = DrawCard(kWho);
    return holeCard < 0 ? 0 : 1;
}

// Moves currentSeat down to the next seat in the round. When none is left it goes back to
// kQjNoSeat, so the blackjack search and the turns that follow it each start from the top.
bool CBlackJackServerTable::NextSeat()
{
    for (--currentSeat; currentSeat >= 0; --currentSeat)
        if (IsInRound(currentSeat))
            return true;
    currentSeat = kQjNoSeat;
    return false;
}

// Finding nobody is a success with *found at 0, not a failure; the caller then lets the dealer
// play.
long CBlackJackServerTable::NextPlayer(long* found)
{
    *found = NextSeat() ? 1 : 0;
    if (!*found)
        return 1;
    SetThinking(currentSeat);
    SendThinkBubbles(0);
    if (!SendChangeGameState(QJTURN))
        return Fail("SendChangeGameState QJTURN failed");
    return SendTurn(currentSeat);
}

// Looks at one seat a call. A seat without a blackjack leaves the state unchanged, so the next
// call goes on below it; a seat with one stays in currentSeat for StepPayBlackjack.
long CBlackJackServerTable::NextBlackjack()
{
    if (!NextSeat()) {
        gameState = kQjStateNextTurn;
        return 1;
    }
    if (!players[currentSeat]->IsBlackjack())
        return 1;
    if (!SendChangeGameState(QJTURN))
        return Fail("SendChangeGameState QJTURN failed");
    if (!SendTurn(currentSeat))
        return 0;
    gameState = kQjStatePayBlackjack;
    return 1;
}

// The clients must get the time state, then the seconds, then QJDECIDE. The table's timer runs
// kQjTurnGraceSeconds longer than the time they are told, which leaves room for a late answer to
// arrive.
long CBlackJackServerTable::AnnounceTime(long seconds, bool timer)
{
    if (!SendChangeGameState(QJGETTIMEOUTTIME))
        return Fail("SendChangeGameState QJGETTIMEOUTTIME failed");
    if (!SendTimeOutTime(seconds))
        return Fail("SendTimeOutTime QJGETTIMEOUTTIME failed");
    if (!SendChangeGameState(QJDECIDE))
        return Fail("SendChangeGameState QJDECIDE failed");
    if (timer) {
        SetTimeoutTime(static_cast<unsigned long>(seconds + kQjTurnGraceSeconds) * 1000, -1);
        StartTimer();
    }
    return 1;
}

// Asks the same seat again with a fresh timer. Each card dealt by the action adds a second: with
// decisionTime 10, a hit gives 11 seconds.
long CBlackJackServerTable::AnnounceTurn()
{
    if (!SendChangeGameState(QJTURN) || !SendTurn(currentSeat))
        return Fail("SendChangeGameState QJTURN failed");
    return AnnounceTime(decisionTime + cardsDealt, true);
}

// The card goes to the seat's current hand, so currentHand must be set before the call.
long CBlackJackServerTable::DealTo(long seat, const char* who)
{
    if (!SendChangeGameState(QJGETCARD))
        return Fail("SendChangeGameState QJGETCARD failed");
    const long card = DrawCard(who);
    return card < 0 ? 0 : SendCard(card, seat);
}

// Pays the bonus at once in a packet of its own. It does not end the hand: after a hit the seat is
// still asked for its next decision.
long CBlackJackServerTable::PayTripleSeven()
{
    if (!SendChangeGameState(QJPLAYERTRIPLESEVEN))
        return Fail("SendChangeGameState QJPLAYERTRIPLESEVEN failed");
    if (!tableNode->SendInit())
        return Fail("SendInit (QJPLAY) failed");
    if (!players[currentSeat]->SendWin())
        return 0;
    if (!tableNode->SendVIVUPacket())
        return Fail("SendVIVUPacket (QJPLAY) failed");
    return 1;
}

// Ends one hand, not always the turn. A split seat plays hand 2 first, so ending that one moves to
// hand 1 and reports *done as 0; ending hand 1 or an unsplit hand ends the turn.
long CBlackJackServerTable::EndHand(long* done, bool clearThinking)
{
    CBlackJackServerPlayer& seat = *players[currentSeat];
    if (seat.split && seat.currentHand == 2) {
        seat.currentHand = 1;
        // The split left hand 1 with a single card, and its second is dealt only now that its play
        // begins.
        if (seat.Current().Count() < 2 && !DealTo(currentSeat, "CBlackJackServerTable::PlayAction:"))
            return 0;
        if (m_rules.PaysTripleSeven(seat.Current()) && !PayTripleSeven())
            return 0;
        if (clearThinking) {
            ClearThinking(currentSeat);
            SendThinkBubbles(0);
        }
        *done = 0;
        return AnnounceTurn();
    }
    ClearThinking(currentSeat);
    SendThinkBubbles(0);
    *done = 1;
    return 1;
}

long CBlackJackServerTable::PlayAction(long action, long* done)
{
    static const char* const kAction = "CBlackJackServerTable::PlayAction:";
    *done = 0;
    // AnnounceTurn turns this count into extra seconds, so it must cover only the cards of this
    // action.
    cardsDealt = 0;
    CBlackJackServerPlayer& seat = *players[currentSeat];
    const unsigned long player = playerConnection[currentSeat]->playerId;

    switch (action) {
    case kQjActionHit:
        // A full hand takes no card: it stands.
        if (seat.Current().IsFull())
            return EndHand(done, false);
        if (!DealTo(currentSeat, kAction))
            return 0;
        if (m_rules.PaysTripleSeven(seat.Current()) && !PayTripleSeven())
            return 0;
        return AnnounceTurn();

    case kQjActionStand:
        return EndHand(done, false);

    case kQjActionBust:
        if (!SendBust(currentSeat))
            return 0;
        seat.MarkBust();
        seat.BookBust();
        return EndHand(done, false);

    case kQjActionDouble: {
        // A double that is not allowed or not covered by cash takes no card and leaves the bet
        // alone, but the hand still ends below, as if the player had stood.
        if (seat.MayDouble() && !seat.Current().IsFull()) {
            double cash = 0;
            ReadUserCash(player, &cash, kAction);
            // Bets already on the table are taken off the cash first, and whole cents are compared
            // so that rounding in the doubles cannot decide. With 50.00 in cash and 30.00
            // committed, a bet of 20.00 can be doubled and one of 20.01 cannot.
            if (xCents(cash - GetUserCommittedBets(currentSeat)) >= xCents(seat.CurrentBet())) {
                if (!SendDouble(currentSeat) || !DealTo(currentSeat, kAction))
                    return 0;
                seat.CurrentBet() *= 2;
            }
        }
        // Tested here and not left to StepAction, because EndHand moves on from this hand before
        // the next call could look at it. It comes after the doubling, so the bust is booked with
        // the final bet in place.
        if (seat.Current().Low() > kQjBlackjack) {
            if (!SendBust(currentSeat))
                return 0;
            seat.MarkBust();
            seat.BookBust();
        }
        if (m_rules.PaysTripleSeven(seat.Current()) && !PayTripleSeven())
            return 0;
        return EndHand(done, true);
    }

    case kQjActionSplit: {
        double cash = 0;
        const bool may = seat.MaySplit();
        if (may)
            ReadUserCash(player, &cash, kAction);
        if (!may || xCents(cash - GetUserCommittedBets(currentSeat)) < xCents(seat.betHand1)) {
            // Refused: the hand stays as it was and the seat's turn ends, as
            // a double that cannot be made ends it.
            *done = 1;
            return 1;
        }
        // The second hand carries a stake equal to the first, which is why the cash test above
        // asks for one more betHand1.
        seat.betHand2 = seat.betHand1;
        const long aces = seat.SplitHand();
        if (!SendSplit(currentSeat))
            return 0;
        // Hand 2 is made current before the deal so that the card lands there; EndHand brings hand
        // 1 its card later.
        seat.currentHand = 2;
        if (!DealTo(currentSeat, kAction))
            return 0;
        // Split aces get one card each and no further decision, so hand 1 is dealt here and the
        // turn ends. DealTo has just put the clients in QJGETCARD, so this card is sent directly.
        if (aces) {
            seat.currentHand = 1;
            const long card = DrawCard(kAction);
            if (card < 0 || !SendCard(card, currentSeat))
                return 0;
            *done = 1;
            return 1;
        }
        return AnnounceTurn();
    }

    default:
        return 1; // not an action: ignored
    }
}

// --- packets ------------------------------------------------------------------------

long CBlackJackServerTable::SendCard(long card, long seat)
{
    static const char* const kSend = "CBlackJackServerTable::SendCard:";
    CCommNode* node = tableNode;
    // Checked before anything is sent, so that the clients are not shown a card which the player's
    // record has no room for.
    if (seat < kQjDealer && players[seat]->Current().IsFull())
        return xErrorf("%s seat %ld holds %ld cards already", kSend, seat, kQjMaxCards);
    if (!node->SendInit())
        return xErrorf("%s Can't init send", kSend);
    if (seat < kQjDealer) {
        const CBlackJackServerPlayer& record = *players[seat];
        if (!SendEnterPlayerData(node, seat, playerConnection[seat]->playerId, "Card"))
            return xErrorf("%s Can't enter playerdata chunk", kSend);
        // The clients learn which hand gets the card from "Split": 0 for an unsplit seat,
        // otherwise the number of the current hand.
        if (!node->NewItem("Card", KLONG, card, KEND)
            || !node->NewItem("Split", KLONG, record.split ? record.CurrentHandNo() : 0L, KEND))
            return xErrorf("%s Can't add card to packet", kSend);
        if (!SendExitPlayerData(node))
            return xErrorf("%s Can't exit playerdata chunk", kSend);
    } else if (!node->NewItem("DealerCard", KLONG, card, KEND)) {
        return xErrorf("%s Can't add card to packet", kSend);
    }
    if (!node->SendVIVUPacket())
        return xErrorf("%s Can't send packet", kSend);
    // The table's own record takes the card only after the packet has gone out, and the card is
    // counted only when both have succeeded.
    if (!players[seat]->AddCard(card))
        return 0;
    ++cardsDealt;
    return 1;
}

long CBlackJackServerTable::SendTurn(long seat)
{
    static const char* const kSend = "CBlackJackServerTable::SendTurn:";
    CCommNode* node = tableNode;
    const CBlackJackServerPlayer& record = *players[seat];
    if (!node->SendInit())
        return xErrorf("%s Can't init send", kSend);
    if (!SendEnterPlayerData(node, seat, playerConnection[seat]->playerId, "Turn"))
        return xErrorf("%sCan't enter playerdata chunk", kSend);
    if (!node->NewItem("Split", KLONG, record.split ? record.CurrentHandNo() : 0L, KEND))
        return xErrorf("%sCan't add turn to packet", kSend);
    if (!SendExitPlayerData(node))
        return xErrorf("%sCan't exit playerdata chunk", kSend);
    if (!node->SendVIVUPacket())
        return xErrorf("%sCan't send packet", kSend);
    return 1;
}

long CBlackJackServerTable::SendTimeOutTime(long seconds)
{
    return SendPlayerTimeOut(seconds, "CBlackJackServerTable::SendTimeOutTime:");
}

namespace {

// A seat's "Double", "Split" or "Bust": its game state, then one packet with
// the empty chunk of that name.
long SendSeatNews(CBlackJackServerTable& table, long seat, const char* name, long state)
{
    CCommNode* node = table.tableNode;
    if (!table.SendChangeGameState(state))
        return xErrorf("CBlackJackServerTable::Send%s: SendChangeGameState failed", name);
    if (!node->SendInit())
        return xErrorf("CBlackJackServerTable::Send%s: SendInit failed", name);
    if (!table.SendEnterPlayerData(node, seat, table.playerConnection[seat]->playerId, name))
        return xErrorf("CBlackJackServerTable::Send%s: Can't enter playerdata chunk", name);
    if (!table.SendExitPlayerData(node))
        return xErrorf("CBlackJackServerTable::Send%s: Can't exit playerdata chunk", name);
    if (!node->SendVIVUPacket())
        return xErrorf("CBlackJackServerTable::Send%s: SendVIVUPacket failed", name);
    return 1;
}

} // namespace

long CBlackJackServerTable::SendDouble(long seat)
{
    return SendSeatNews(*this, seat, "Double", QJDOUBLE);
}

long CBlackJackServerTable::SendSplit(long seat)
{
    return SendSeatNews(*this, seat, "Split", QJSPLIT);
}

long CBlackJackServerTable::SendBust(long seat)
{
    return SendSeatNews(*this, seat, "Bust", QJBUST);
}

// Never waits and returns 1 even when receiving fails; *got alone tells whether an action came. A
// bad packet thus counts as no answer, and the turn's timer still decides.
long CBlackJackServerTable::GetClientAction(long* action, long* got)
{
    *got = 0;
    CCommNode* node = tableNode;
    if (!node->IsDataAvailable())
        return 1;
    if (!node->RecvVIVUPacket()) {
        xErrorf("%s", "CBlackJackServerTable::GetClientAction: RecvVIVUPacket failed");
        return 1;
    }
    CKCBL& packet = *node->GetRecvKCBL();
    const long read = ForEachPrivateRequest("QjPlayerAction", [&](long seat, unsigned long id) {
        // Requests for another seat, or from a player who does not hold this one, are passed over.
        // Returning true goes on to the next request, so one stray entry does not hide the right
        // one.
        if (seat != currentSeat || !IsOwnActiveSeat(seat, id))
            return true;
        long value = 0;
        if (!packet.GetItem("Action", KLONG, &value, KEND)) {
            xErrorf("%s", "CBlackJackServerTable::GetClientAction: Couldn't get action data from client");
            CrashUser(id);
            return true;
        }
        *action = value;
        *got = 1;
        return true;
    });
    if (!read)
        xErrorf("%s", "CBlackJackServerTable::GetClientAction: RecvEnterPrivatePlayerData failed");
    node->RecvVIVUFree();
    return 1;
}

long CBlackJackServerTable::RecvInsurance(long* done)
{
    static const char* const kRecv = "CBlackJackServer::RecvInsurance:";
    *done = 0;
    CCommNode* node = tableNode;
    long result = 1;
    if (node->IsDataAvailable()) {
        // Unlike GetClientAction, a failed receive here fails the whole step.
        if (!node->RecvVIVUPacket())
            return xErrorf("%s RecvVIVUPacket failed", kRecv);
        CKCBL& packet = *node->GetRecvKCBL();
        const long read = ForEachPrivateRequest("QjInsurance", [&](long seat, unsigned long id) {
            if (!IsOwnActiveSeat(seat, id) || !IsInRound(seat))
                return true;
            long answer = 0;
            if (!packet.GetItem("Insurance", KLONG, &answer, KEND)) {
                xErrorf("%s Couldn't get insurance data from client", kRecv);
                CrashUser(id);
                return true;
            }
            // The answer is recorded first, then the record's own insured value is sent to the
            // table, not the raw number from the client.
            players[seat]->SetInsurance(answer);
            if (!node->SendInit())
                result = xErrorf("%s SendInit failed", kRecv);
            else if (!node->NewItem("Slot", KLONG, seat, KEND))
                result = xErrorf("%s NewItem 'slot' failed", kRecv);
            else if (!node->NewItem("Insurance", KLONG, players[seat]->insured, KEND))
                result = xErrorf("%s NewItem 'Insurance' failed", kRecv);
            else if (!node->SendVIVUPacket())
                result = xErrorf("%s SendVIVUPacket failed", kRecv);
            // A failed send stops the reading of requests. The result is looked at only after
            // RecvVIVUFree, so the received packet is released on that path too.
            return result != 0;
        });
        if (!read)
            xErrorf("%s RecvEnterPrivatePlayerData failed", kRecv);
        node->RecvVIVUFree();
        if (!result)
            return 0;
    }
    bool outstanding = false;
    for (long seat = 0; seat < kQjSeats; ++seat)
        outstanding = outstanding || (IsInRound(seat) && !players[seat]->answered);
    // The wait ends as soon as every seat in the round has answered, or when the time is up. With
    // no seat left in the round, nothing is outstanding and it ends at once.
    if (outstanding && TimeLeft() >= 0)
        return 1;
    // Whoever has not answered in time is gone and stays uninsured.
    for (long seat = 0; seat < kQjSeats; ++seat)
        if (IsInRound(seat) && !players[seat]->answered)
            CrashUser(playerConnection[seat]->playerId);
    *done = 1;
    return 1;
}

// Runs only with an ace showing, so a ten value in the hole is a dealer blackjack and insurance
// pays.
long CBlackJackServerTable::CheckAndSendInsurance(long* pays)
{
    static const char* const kSend = "CBlackJackServerTable::CheckAndSendInsurance:";
    *pays = xQjIsTenValue(holeCard) ? 1 : 0;
    CCommNode* node = tableNode;
    if (!node->SendInit())
        return xErrorf("%s Can't init send", kSend);
    for (long seat = 0; seat < kQjSeats; ++seat)
        if (IsInRound(seat) && !players[seat]->SendInsurance(*pays))
            return 0;
    if (!node->NewItem("Pays", KLONG, *pays, KEND))
        return xErrorf("%s NewItem 'Pays' failed", kSend);
    // The hole card is revealed only when it pays. With a 5 in the hole the packet says "Pays" 0
    // and carries no card, so the players still to act do not learn it.
    if (*pays && !node->NewItem("Card", KLONG, holeCard, KEND))
        return xErrorf("%s NewItem 'Card' failed", kSend);
    if (!node->SendVIVUPacket())
        return xErrorf("%s Can't send packet", kSend);
    return 1;
}

long CBlackJackServerTable::Send10Scan()
{
    static const char* const kSend = "CBlackJackServer::Send10Scan:";
    const bool ace = xQjIsAce(holeCard);
    if (ace) {
        if (!players[kQjDealer]->AddCard(holeCard))
            return 0;
        gameState = kQjStateSettle;
    } else {
        gameState = kQjStateBlackjacks;
    }
    CCommNode* node = tableNode;
    if (!node->SendInit())
        return xErrorf("%s Can't init send", kSend);
    // An ace under the ten is a blackjack and is shown; otherwise -1 tells the clients that the
    // scan found nothing, without giving the card away.
    if (!node->NewItem("ScanCard", KLONG, ace ? holeCard : -1L, KEND))
        return xErrorf("%s NewItem 'ScanCard' failed", kSend);
    if (!node->SendVIVUPacket())
        return xErrorf("%s Can't send packet", kSend);
    return 1;
}

long CBlackJackServerTable::CheckAndSendWin(long* settled)
{
    static const char* const kSend = "CBlackJackServerTable::CheckAndSendWin:";
    *settled = 0;
    long high = 0;
    long low = 0;
    players[kQjDealer]->GetTotals(&high, &low);
    // The count goes along with the totals because 21 from two cards is a blackjack and 21 from
    // more cards is not.
    const long cards = players[kQjDealer]->GetCardCount();
    CCommNode* node = tableNode;
    for (long seat = 0; seat < kQjSeats; ++seat) {
        if (!IsInRound(seat))
            continue;
        // One packet carries all the results and is opened at the first seat found, so an empty
        // round sends nothing and *settled stays 0.
        if (!*settled) {
            if (!node->SendInit())
                return xErrorf("%s Can't init send", kSend);
            *settled = 1;
        }
        CBlackJackServerPlayer& record = *players[seat];
        // SendWin settles the current hand, so a split seat is settled twice, hand 2 and then hand
        // 1. Seats 1 and 3 in the round with 3 split make three SendWin calls in one packet.
        if (record.split) {
            record.currentHand = 2;
            if (!record.SendWin(high, low, cards))
                return xErrorf("%s SendWin failed", kSend);
            record.currentHand = 1;
        }
        if (!record.SendWin(high, low, cards))
            return xErrorf("%s SendWin failed", kSend);
    }
    if (*settled && !node->SendVIVUPacket())
        return xErrorf("%s  Can't send packet", kSend);
    return 1;
}
