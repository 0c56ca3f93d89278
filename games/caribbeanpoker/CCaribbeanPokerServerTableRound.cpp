// The caribbean stud server table's round machine (GameHandler, one step a
// call), the cards it sends and the players' decisions.
#include "CCaribbeanPokerServerTable.h"

#include "common/cards/CDeck.h"
#include "common/table/CPlayerConnection.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"

namespace {

// Plays one round as a state machine in which each GameHandler call does one step. The path is
// deal, open decisions, decisions, dealer cards, evaluate, settle and end of round; without a live
// bet the deal goes straight to the end. A step moves gameState on only after its work and packets
// succeeded, and returns 0 otherwise. The seat records carry the data between steps: SendCards
// fills the hands, Decide enters call or fold, CalcWinAll books and marks the seats, and
// CheckAndSendWin reports the marked ones.
const char* const kWho = "CCaribbeanPokerServerTable::GameHandler:";

long Fail(const char* text)
{
    return xErrorf("%s %s", kWho, text);
}

} // namespace

long CCaribbeanPokerServerTable::GameHandler()
{
    switch (gameState) {
    case kVqStateDeal:
        return StepDeal();
    case kVqStateEndRound:
        // The state is set back before the framework takes over, so the next round's first
        // GameHandler call starts at the deal.
        gameState = kVqStateDeal;
        return BeginNewRound();
    case kVqStateDealerCards:
        return StepDealerCards();
    case kVqStateOpenDecisions:
        return StepOpenDecisions();
    case kVqStateDecisions:
        return StepDecisions();
    case kVqStateEvaluate:
        return StepEvaluate();
    case kVqStateSettle:
        return StepSettle();
    default:
        // A gameState outside the round's states stops here as an error and is left unchanged.
        return Fail("Default case reached!");
    }
}

long CCaribbeanPokerServerTable::StepDeal()
{
    if (NoLiveBets()) {
        gameState = kVqStateEndRound;
        return 1;
    }
    // Shuffled before every deal. A full table draws 5 * 5 cards for the seats and 5 for the
    // dealer, 30 of 52, so one deck is enough for a round.
    deck->Shuffle();
    if (!SendChangeGameState(VQSTARTPLAY))
        return Fail("SendChangeGameState VQSTARTPLAY failed");
    if (!SendChangeGameState(VQGETCARD))
        return Fail("SendChangeGameState VQGETCARD failed");
    cardsInLastSend = 0;
    if (!DealAll())
        return 0;
    gameState = kVqStateOpenDecisions;
    // One pause for each final bet and one for the dealer: with three final bets GameHandler rests
    // for 4 * kVqDealPauseMs before the decisions open.
    ServerSleep(static_cast<unsigned long>(CountFinalBets() + 1) * kVqDealPauseMs);
    return 1;
}

long CCaribbeanPokerServerTable::DealAll()
{
    // Cards are drawn from seat 4 down to seat 0 and the dealer's first card comes last. A deck
    // with a known order depends on this sequence.
    for (long seat = kVqSeats - 1; seat >= 0; --seat)
        if (IsInRound(seat) && !SendCards(kVqHandCards, seat, 0, 0))
            return 0;
    return SendCards(1, kVqDealer, 1, 0);
}

long CCaribbeanPokerServerTable::StepDealerCards()
{
    cardsInLastSend = 0;
    if (!SendChangeGameState(VQGETDEALERCARDS))
        return Fail("SendChangeGameState VQGETDEALERCARDS failed");
    // The dealer's other four cards are drawn only now, after every decision. AddCard appends them
    // to the one from the deal, which completes the five that CalcWin needs.
    if (!SendCards(kVqHandCards - 1, kVqDealer, 1, 0))
        return Fail("SendCard VQSHOWHIDENCARDSANDEND failed");
    gameState = kVqStateEvaluate;
    return 1;
}

long CCaribbeanPokerServerTable::StepOpenDecisions()
{
    // Only occupied seats with a bet are shown as thinking; Decide clears each flag as the answer
    // comes in.
    for (long seat = 0; seat < kVqSeats; ++seat)
        thinkFlags[seat] = playerConnection[seat]->playerId && playerConnection[seat]->betFlag ? 1 : 0;
    SendThinkBubbles(0);
    if (!SendChangeGameState(VQOPENDECISION))
        return Fail("SendChangeGameState VQOPENDECISION failed");
    if (!SendChangeGameState(VQGETTIMEOUTTIME))
        return Fail("SendChangeGameState VQGETTIMEOUTTIME failed");
    // The clients are told the plain decision time, after the state that announces it and before
    // the one that lets them decide.
    if (!SendTimeOutTime(decisionTime))
        return Fail("SendTimeOutTime VQGETTIMEOUTTIME failed");
    if (!SendChangeGameState(VQDECIDE))
        return Fail("SendChangeGameState VQDECIDE failed");
    // The server waits kVqDecisionGraceSeconds longer than the clients were told, so an answer
    // given at the last moment can still arrive. The sum is in seconds, hence the factor 1000: 15
    // seconds with a grace of 2 would make 17000.
    SetTimeoutTime(static_cast<unsigned long>(decisionTime + kVqDecisionGraceSeconds) * 1000, -1);
    StartTimer();
    gameState = kVqStateDecisions;
    return 1;
}

long CCaribbeanPokerServerTable::StepDecisions()
{
    long seat = -1;
    long action = kVqActionNone;
    long got = 0;
    if (!GetClientAction(&seat, &action, &got))
        return 0;
    // An answer that came in this pass is taken before the clock is looked at; seats still
    // undecided then time out in a later pass.
    if (!got && TimeLeft() < 0) {
        // No answer in time: the player is gone and his seat folds.
        for (long s = 0; s < kVqSeats; ++s) {
            // Seats that have already called or folded keep their decision when the time runs out.
            if (!IsInRound(s) || players[s]->decision != kVqActionNone)
                continue;
            CrashUser(playerConnection[s]->playerId);
            if (!Decide(s, kVqActionFold))
                return 0;
        }
    } else if (got && !Decide(seat, action)) {
        return 0;
    }
    // While a seat in the round is undecided the state stays, and the next call looks for another
    // answer.
    for (long s = 0; s < kVqSeats; ++s)
        if (IsInRound(s) && players[s]->decision == kVqActionNone)
            return 1;
    if (!SendChangeGameState(VQALLDECIDED))
        return Fail("SendChangeGameState VQALLDECIDED failed");
    gameState = kVqStateDealerCards;
    return 1;
}

long CCaribbeanPokerServerTable::StepEvaluate()
{
    if (!CalcWinAll())
        return Fail("CalcWin failed");
    gameState = kVqStateSettle;
    return 1;
}

long CCaribbeanPokerServerTable::CalcWinAll()
{
    for (long seat = 0; seat < kVqSeats; ++seat) {
        CCaribbeanPokerServerPlayer& record = *players[seat];
        // The mark is renewed for each seat, so none left from an earlier round can put a seat
        // into the settlement packet.
        record.settlementMark = 0;
        // A seat settled earlier is passed over, which keeps its round from being booked a second
        // time.
        if (!IsInRound(seat) || record.settled)
            continue;
        record.settlementMark = 1;
        // A folded seat loses its ante and jackpot bet without a look at the dealer's hand; a
        // called one is compared with it.
        if (!(record.folded ? record.SetBust() : record.CalcWin(*players[kVqDealer])))
            return 0;
    }
    return 1;
}

long CCaribbeanPokerServerTable::StepSettle()
{
    if (!SendChangeGameState(VQGETWIN))
        return Fail("SendChangeGameState VQGETWIN failed");
    long settled = 0;
    if (!CheckAndSendWin(&settled))
        return Fail("CheckAndSendWin failed");
    // With no marked seat there was no settlement packet, so the clients get a state of its own
    // instead.
    if (!settled && !SendChangeGameState(VQNOPLAYERSCLEARDEALER))
        return Fail("SendChangeGameState VQNOPLAYERSCLEARDEALER failed");
    gameState = kVqStateEndRound;
    // Folded seats are added on top of the final bets: four final bets and one fold give (4 + 1 +
    // 2) = 7 pauses before the round ends.
    ServerSleep(static_cast<unsigned long>(CountFinalBets() + CountFolded() + 2) * kVqSettlePauseMs);
    return 1;
}

// --- packets ------------------------------------------------------------------------

long CCaribbeanPokerServerTable::SendCards(long count, long seat, long publicFlag, long noDraw)
{
    static const char* const kSend = "CCaribbeanPokerServerTable::SendCards:";
    // The dealer's seat number is the highest one allowed, and count must fit the five places of a
    // hand.
    if (count < 0 || count > kVqHandCards || seat < 0 || seat > kVqDealer)
        return xErrorf("%s Can't add card to packet", kSend);
    CCaribbeanPokerServerPlayer& record = *players[seat];
    // Places beyond count stay 0. As 0 is also a valid card, a receiver has to go by "Numcards" to
    // tell which places are filled.
    long shown[kVqHandCards] = {};
    for (long i = 0; i < count; ++i) {
        // With noDraw the cards come from the record, starting at its first, and neither the deck
        // nor the record changes.
        if (noDraw) {
            shown[i] = record.cards[i];
            continue;
        }
        const long card = deck->GetCard();
        if (card < 0 || card >= kVqDeckCards)
            return xErrorf("%s the deck gave no card (%ld)", kSend, card);
        // The record keeps the real card whatever the packet shows, since the evaluation works
        // from the record.
        if (!record.AddCard(card))
            return 0;
        shown[i] = card;
    }
    CCommNode* node = tableNode;
    if (!noDraw && !node->SendInit())
        return xErrorf("%s Can't init send", kSend);
    if (seat == kVqDealer) {
        if (!node->NewItem("Numcards", KLONG, count, KEND)
            || !node->NewItem("DealerCards", KLONG, shown[0], KLONG, shown[1], KLONG, shown[2], KLONG, shown[3], KLONG,
                shown[4], KEND))
            return xErrorf("%s Can't add card to packet", kSend);
    } else {
        const unsigned long player = playerConnection[seat]->playerId;
        // A value of -1 means the faces are shown. For five cards without publicFlag, all five
        // places in the public chunk hold kVqHiddenCard.
        const long hidden = publicFlag ? -1 : kVqHiddenCard;
        long face[kVqHandCards];
        for (long i = 0; i < kVqHandCards; ++i)
            face[i] = i < count && hidden >= 0 ? hidden : shown[i];
        if (!SendEnterPlayerData(node, seat, player, "Cards"))
            return xErrorf("%s Can't enter playerdata chunk", kSend);
        if (!node->NewItem("Numcards", KLONG, count, KEND)
            || !node->NewItem("Cards", KLONG, face[0], KLONG, face[1], KLONG, face[2], KLONG, face[3], KLONG, face[4],
                KEND))
            return xErrorf("%s Can't add card to packet", kSend);
        if (!SendExitPlayerData(node))
            return xErrorf("%s Can't exit playerdata chunk", kSend);
        // The real cards follow in a private chunk for the seat's own player; an open hand needs
        // none, as the public chunk already has them.
        if (!publicFlag) {
            if (!SendEnterPrivatePlayerData(node, seat, player, "PrivateCards"))
                return xErrorf("%s Can't enter playerdata chunk", kSend);
            if (!node->NewItem("Numcards", KLONG, count, KEND)
                || !node->NewItem("Cards", KLONG, shown[0], KLONG, shown[1], KLONG, shown[2], KLONG, shown[3], KLONG,
                    shown[4], KEND))
                return xErrorf("%s Can't add card to packet", kSend);
            if (!SendExitPrivatePlayerData(node))
                return xErrorf("%s Can't exit playerdata chunk", kSend);
        }
    }
    cardsInLastSend = count;
    // With noDraw the caller opened the packet and sends it, so the cards can share it with other
    // items.
    if (!noDraw && !node->SendVIVUPacket())
        return xErrorf("%s Can't send packet", kSend);
    return 1;
}

long CCaribbeanPokerServerTable::SendTimeOutTime(long seconds)
{
    return SendPlayerTimeOut(seconds, "CCaribbeanPokerServerTable::SendTimeOutTime:");
}

long CCaribbeanPokerServerTable::SendPlayerStatus()
{
    static const char* const kSend = "CCaribbeanPokerServerTable::SendPlayerStatus:";
    // The item has five values in seat order, so a seat without a record is sent as 0.
    long status[kVqSeats] = {};
    for (long seat = 0; seat < kVqSeats; ++seat)
        status[seat] = players[seat] ? players[seat]->decision : 0;
    CCommNode* node = tableNode;
    if (!node->SendInit())
        return xErrorf("%s Can't init send", kSend);
    if (!node->NewItem("PlayerStatus", KLONG, status[0], KLONG, status[1], KLONG, status[2], KLONG, status[3], KLONG,
            status[4], KEND))
        return xErrorf("%s NewItem 'PlayerStatus' failed", kSend);
    if (!node->SendVIVUPacket())
        return xErrorf("%s Can't send packet", kSend);
    return 1;
}

long CCaribbeanPokerServerTable::GetClientAction(long* seat, long* action, long* got)
{
    *got = 0;
    CCommNode* node = tableNode;
    // Does not wait: without data it returns 1 with got at 0, and StepDecisions goes on to check
    // the clock.
    if (!node->IsDataAvailable())
        return 1;
    // A receive failure is logged but not returned as 0, so one bad packet does not fail the whole
    // round step.
    if (!node->RecvVIVUPacket()) {
        xErrorf("%s", "CCaribbeanPokerServerTable::GetClientAction: RecvVIVUPacket failed");
        return 1;
    }
    CKCBL& packet = *node->GetRecvKCBL();
    const long read = ForEachPrivateRequest("VqPlayerAction", [&](long chunkSeat, unsigned long id) {
        // A request for a seat that is not the sender's own, or that is not in the round, is
        // passed over without an effect.
        if (!IsOwnActiveSeat(chunkSeat, id) || !IsInRound(chunkSeat))
            return true;
        long value = 0;
        if (!packet.GetItem("Action", KLONG, &value, KEND)) {
            xErrorf("%s", "CCaribbeanPokerServerTable::GetClientAction: Couldn't get action data from client");
            CrashUser(id);
            return true;
        }
        *seat = chunkSeat;
        *action = value;
        *got = 1;
        return true;
    });
    if (!read)
        xErrorf("%s", "CCaribbeanPokerServerTable::GetClientAction: RecvEnterPrivatePlayerData failed");
    // Releases the packet whether or not the requests could be read; seat and action have been
    // copied out by then.
    node->RecvVIVUFree();
    return 1;
}

long CCaribbeanPokerServerTable::Decide(long seat, long action)
{
    if (seat < 0 || seat >= kVqSeats)
        return 1;
    CCaribbeanPokerServerPlayer& record = *players[seat];
    if (action == kVqActionCall) {
        record.decision = kVqActionCall;
    } else if (action == kVqActionFold) {
        record.decision = kVqActionFold;
        record.folded = 1;
    } else {
        // An unknown action changes nothing and sends nothing. The seat stays undecided and folds
        // when the time runs out.
        return 1;
    }
    ClearThinking(seat);
    SendThinkBubbles(0);
    // The status state goes out first, then the decisions, and VQDECIDE afterwards puts the
    // clients back to deciding for the seats still open.
    if (!SendChangeGameState(VQPLAYERSTATUS))
        return Fail("SendChangeGameState VQPLAYERSTATUS failed");
    if (!SendPlayerStatus())
        return 0;
    if (!SendChangeGameState(VQDECIDE))
        return Fail("SendChangeGameState VQDECIDE failed");
    return 1;
}

long CCaribbeanPokerServerTable::CheckAndSendWin(long* settled)
{
    static const char* const kSend = "CCaribbeanPokerServerTable::CheckAndSendWin:";
    *settled = 0;
    CCommNode* node = tableNode;
    for (long seat = 0; seat < kVqSeats; ++seat) {
        CCaribbeanPokerServerPlayer& record = *players[seat];
        if (!record.settlementMark)
            continue;
        // The packet is opened at the first marked seat, so a round without one sends none and
        // reports settled as 0. Later marked seats add to the same packet.
        if (!*settled) {
            if (!node->SendInit())
                return xErrorf("%s Can't init send", kSend);
            *settled = 1;
        }
        // Sorting comes first because SendCards then reads the record, so the open hand is shown
        // in the evaluator's order. The win chunk follows the seat's cards.
        if (!record.SortHand() || !SendCards(kVqHandCards, seat, 1, 1) || !record.SendWin())
            return 0;
    }
    if (*settled && !node->SendVIVUPacket())
        return xErrorf("%s  Can't send packet", kSend);
    return 1;
}
