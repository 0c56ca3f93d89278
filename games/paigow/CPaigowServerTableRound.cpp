// The pai gow server table's round machine (GameHandler, one step a call):
// the bank, the deal, the set hands, the settlement and the next round.
#include "CPaigowServerTable.h"

#include "common/cards/CDeck.h"
#include "common/table/CPlayerConnection.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"
#include "db/CDBConn.h"
#include "xPaigowHand.h"
#include "xPaigowHouseWay.h"
#include "xPaigowSettle.h"

namespace {

// Drives one round at a time: each call runs the step gameState names, and that step sends its
// messages, then moves gameState on or leaves it alone to be polled again. The bank steps settle
// bankerSeat, rotating bankerCandidate and alternating through dealerBanksNext. The deal fills the
// records in players, the hand steps mark them with handIn and houseWay, and the settlement copies
// them into a TQvRound and brings the results back. A step returns nonzero to go on, also while it
// is still waiting, and zero on failure.
const char* const kWho = "CPaigowServerTable::GameHandler:";

long Fail(const char* text)
{
    return xErrorf("%s %s", kWho, text);
}

} // namespace

long CPaigowServerTable::GameHandler()
{
    switch (gameState) {
    case kQvStateStart:
        return StepStart();
    case kQvStateBankerChoice:
        return StepBankerChoice();
    case kQvStateBankOffer:
        return StepBankOffer();
    case kQvStateCannotBank:
        return StepCannotBank();
    case kQvStateDealerBanks:
        return StepDealerBanks();
    case kQvStateDeal:
        return StepDeal();
    case kQvStateOpenHands:
        return StepOpenHands();
    case kQvStateCollectHands:
        return StepCollectHands();
    case kQvStateSettle:
        return StepSettle();
    case kQvStateCleanUp:
        return StepCleanUp();
    case kQvStateEndRound:
        return StepEndRound();
    default:
        return Fail("Default case reached!");
    }
}

// Sends the states in the order given and stops at the first failure, so the states before it have
// already gone out.
long CPaigowServerTable::States(std::initializer_list<long> states)
{
    for (long state : states)
        if (!SendChangeGameState(state))
            return xErrorf("%s SendChangeGameState %ld failed", kWho, state);
    return 1;
}

// --- the start and the bank ------------------------------------------------------------

long CPaigowServerTable::StepStart()
{
    for (long hand = 0; hand < kQvHands; ++hand)
        if (!players[hand]->SendTableToPlayers(1, 1))
            return 0;
    if (!States({ QVNEXT, QVSTARTPLAY }) || !SendPlayersCashAmount())
        return 0;
    // The deck is shuffled once a round, here; StepDeal draws from this order, at most 6 * 7 = 42
    // of the 53 cards.
    deck->Shuffle();
    gameState = kQvStateBankerChoice;
    return 1;
}

void CPaigowServerTable::DealerBanks()
{
    bankerSeat = kQvDealer;
    gameState = kQvStateDealerBanks;
    // With playerMayBank set, a dealer turn that was due clears the flag, so the next round looks
    // for a player. When the dealer banks for want of a candidate the flag was 0 and becomes 1.
    // Without playerMayBank it stays 1 and StepBankerChoice never reaches its search.
    dealerBanksNext = playerMayBank && dealerBanksNext ? 0 : 1;
}

void CPaigowServerTable::MoveCandidate()
{
    // Wraps after the last seat: 4 is followed by 0.
    bankerCandidate = (bankerCandidate + 1) % kQvSeats;
}

long CPaigowServerTable::StepBankerChoice()
{
    bankerSeat = kQvDealer;
    // Nobody is left to play, so the round skips the bank, the deal and the settlement.
    if (CountActiveSeats(false) == 0) {
        gameState = kQvStateEndRound;
        return 1;
    }
    if (dealerBanksNext) {
        DealerBanks();
        return 1;
    }
    // A single active seat would have no other player to bank against. The candidate still moves
    // on, so the rotation does not stall at this seat.
    if (CountActiveSeats(false) < 2) {
        MoveCandidate();
        DealerBanks();
        return 1;
    }
    long candidate = -1;
    // Starts at bankerCandidate and takes the first seat with a confirmed bet: from 3 the order is
    // 3, 4, 0, 1, 2.
    for (long step = 0; step < kQvSeats && candidate < 0; ++step) {
        const long seat = (bankerCandidate + step) % kQvSeats;
        // SeatPlayer comes first so that the connection is read only for a taken seat.
        if (SeatPlayer(seat) && playerConnection[seat]->betFlag && players[seat]->bet > 0)
            candidate = seat;
    }
    if (candidate < 0) {
        DealerBanks();
        return 1;
    }
    bankerCandidate = candidate;
    // What the bank may have to pay: every other bet at the table.
    double others = 0;
    for (long seat = 0; seat < kQvSeats; ++seat)
        if (seat != candidate && SeatPlayer(seat))
            others += players[seat]->bet;
    CPaigowServerPlayer& record = *players[candidate];
    // The candidate's own bet is set aside before comparing: with 100 in money, a bet of 20 and 80
    // in other bets, 100 - 20 >= 80 just covers.
    const bool covers = record.GetMoney() - record.bet >= others;
    if (!States({ QVNEXT, QVBANKER }) || !SendBanker(candidate))
        return 0;
    if (covers) {
        if (!States({ QVGETTIMEOUT }) || !SendPlayerTimeOut(kQvBankWaitSeconds, kWho))
            return 0;
        SetTimeoutTime(kQvBankWaitMs, -1);
        StartTimer();
        if (!States({ QVNEXT, QVBANKOFFER }))
            return 0;
        gameState = kQvStateBankOffer;
        // Set however the offer is answered, so the round after an offer belongs to the dealer.
        dealerBanksNext = 1;
    } else {
        if (!States({ QVNEXT, QVCANNOTBANK, QVGETTIMEOUT }) || !SendPlayerTimeOut(kQvBankWaitSeconds, kWho))
            return 0;
        SetTimeoutTime(kQvBankWaitMs, -1);
        StartTimer();
        if (!States({ QVNEXT, QVCANNOTBANKOK }))
            return 0;
        // dealerBanksNext stays 0 on this path, so the next round searches for a banker again,
        // from the seat after this one.
        gameState = kQvStateCannotBank;
    }
    SetThinking(candidate);
    SendThinkBubbles(0);
    return 1;
}

bool CPaigowServerTable::TimerRanOut()
{
    return TimeLeft() <= 0;
}

// Success with *got at 0 means nothing was waiting. When *got is 1 the caller has to call
// RecvVIVUFree once it has read the packet.
long CPaigowServerTable::TakePacket(long* got)
{
    *got = 0;
    CCommNode* node = tableNode;
    if (!node->IsDataAvailable())
        return 1;
    if (!node->RecvVIVUPacket())
        return Fail("RecvVIVUPacket failed");
    *got = 1;
    return 1;
}

long CPaigowServerTable::StepBankOffer()
{
    long got = 0;
    if (!TakePacket(&got))
        return 0;
    if (got) {
        // -1 stands for no usable answer yet; a refusal is 0 and an acceptance 1.
        long answer = -1;
        CKCBL& packet = *tableNode->GetRecvKCBL();
        ForEachPrivateRequest("qvPlayerBankerWish", [&](long seat, unsigned long id) {
            // Requests from any seat but the candidate's own are ignored.
            if (seat != bankerCandidate || !IsOwnActiveSeat(seat, id))
                return false;
            long value = 0;
            if (!packet.GetItem("qvPlayerBankerWish", KLONG, &value, KEND)) {
                xErrorf("%s the banker answer of player %lu holds no answer", kWho, id);
                CrashUser(id);
                return false;
            }
            answer = value ? 1 : 0;
            return false;
        });
        tableNode->RecvVIVUFree();
        // A packet without a usable answer leaves the offer open; the timer is looked at on a
        // later call that finds no packet.
        if (answer < 0)
            return 1;
        // Kept in a local because MoveCandidate changes bankerCandidate before the seat is needed
        // for bankerSeat.
        const long candidate = bankerCandidate;
        ClearThinking(candidate);
        SendThinkBubbles(0);
        MoveCandidate();
        // Acceptance goes straight to the deal, since StepBankerChoice already sent this seat as
        // "qvBanker". A refusal passes through StepDealerBanks, which sends the dealer's seat in
        // its place.
        if (answer == 1) {
            bankerSeat = candidate;
            gameState = kQvStateDeal;
            return 1;
        }
        bankerSeat = kQvDealer;
        gameState = CountActiveSeats(true) ? kQvStateDealerBanks : kQvStateEndRound;
        return 1;
    }
    if (!TimerRanOut())
        return 1;
    bankerSeat = kQvDealer;
    if (!CountActiveSeats(true)) {
        gameState = kQvStateCleanUp;
        return 1;
    }
    ClearThinking(bankerCandidate);
    SendThinkBubbles(0);
    MoveCandidate();
    gameState = kQvStateDealerBanks;
    return 1;
}

// Waits for the candidate to acknowledge that he cannot bank, or for the time to run out. Either
// way the dealer banks if active seats remain.
long CPaigowServerTable::StepCannotBank()
{
    long got = 0;
    if (!TakePacket(&got))
        return 0;
    bool acknowledged = false;
    if (got) {
        ForEachPrivateRequest("qvPlayerNonBankerOK", [&](long seat, unsigned long id) {
            acknowledged = seat == bankerCandidate && IsOwnActiveSeat(seat, id);
            return false;
        });
        tableNode->RecvVIVUFree();
    }
    // An acknowledgement takes precedence over an expired timer. Unlike StepBankOffer, this checks
    // the timer even on a call that handled a packet.
    const bool ranOut = !acknowledged && TimerRanOut();
    if (!acknowledged && !ranOut)
        return 1;
    bankerSeat = kQvDealer;
    if (!CountActiveSeats(true)) {
        gameState = ranOut ? kQvStateCleanUp : kQvStateEndRound;
        return 1;
    }
    ClearThinking(bankerCandidate);
    SendThinkBubbles(0);
    MoveCandidate();
    gameState = kQvStateDealerBanks;
    return 1;
}

// Announces the dealer as banker, replacing any candidate that StepBankerChoice announced earlier
// in the round.
long CPaigowServerTable::StepDealerBanks()
{
    if (!States({ QVNEXT, QVBANKER }) || !SendBanker(bankerSeat))
        return 0;
    gameState = kQvStateDeal;
    return 1;
}

long CPaigowServerTable::SendBanker(long seat)
{
    CCommNode* node = tableNode;
    if (!node->SendInit() || !node->NewItem("qvBanker", KLONG, seat, KEND) || !node->SendVIVUPacket())
        return Fail("the banker cannot be sent");
    return 1;
}

// --- the deal and the set hands ---------------------------------------------------------

long CPaigowServerTable::StepDeal()
{
    if (!States({ QVNEXT, QVSHUFFLE, QVNEXT, QVDEAL, QVNEXT, QVGETCARDS }))
        return 0;
    CCommNode* node = tableNode;
    for (long hand = 0; hand < kQvHands; ++hand) {
        const unsigned long player = hand < kQvSeats ? SeatPlayer(hand) : 0;
        // An empty seat is skipped before drawing, so it uses up no cards.
        if (hand < kQvSeats && !player)
            continue;
        CPaigowServerPlayer& record = *players[hand];
        for (long i = 0; i < kQvHandCards; ++i) {
            const long card = deck->GetCard();
            if (!xQvIsCard(card))
                return xErrorf("%s the deck gave no card (%ld)", kWho, card);
            // Both copies start equal: cards may later be rearranged into a set hand, while dealt
            // stays as the reference TakeSetHand compares against.
            record.cards[i] = record.dealt[i] = card;
        }
        // The dealer's cards stay on the server until StepSettle reveals them.
        if (hand == kQvDealer)
            continue;
        if (!node->SendInit() || !SendEnterPrivatePlayerData(node, hand, player, "qvCards")
            || !WriteHandCards(node, record.cards) || !SendExitPrivatePlayerData(node) || !node->SendVIVUPacket())
            return Fail("the dealt hand cannot be sent");
    }
    gameState = kQvStateOpenHands;
    ServerSleep(kQvDealPauseMs);
    return 1;
}

// Each candidate counts only from 1 to 600: with handTime 0 and a first limit of 45 the result is
// 45, and with both out of range it is 31.
long CPaigowServerTable::HandSeconds() const
{
    // The time the table's options chose from its limits' two; a table
    // nobody chose for has the first of them, and one whose limits name
    // none the round's own.
    for (long seconds : { handTime, timeLimits[0] })
        if (seconds > 0 && seconds <= kQvMaxHandSeconds)
            return seconds;
    return kQvHandWaitSeconds;
}

// The banker's seat holds a hand whatever its bet. Callers handle the dealer's hand themselves and
// pass only seats 0 to 4.
bool CPaigowServerTable::HoldsHand(long seat) const
{
    return SeatPlayer(seat) && (seat == bankerSeat || players[seat]->bet > 0);
}

long CPaigowServerTable::StepOpenHands()
{
    for (long seat = 0; seat < kQvSeats; ++seat) {
        // The house way is the default until a player's own hand is accepted.
        players[seat]->houseWay = 1;
        if (SeatPlayer(seat) && players[seat]->bet > 0)
            SetThinking(seat);
    }
    SendThinkBubbles(0);
    const long seconds = HandSeconds();
    if (!States({ QVGETTIMEOUT }) || !SendPlayerTimeOut(seconds, kWho))
        return 0;
    // The server waits longer than the client is told: 31 announced seconds become 31000 + 4000 =
    // 35000 ms.
    SetTimeoutTime(static_cast<unsigned long>(seconds) * 1000 + kQvHandGraceMs, -1);
    StartTimer();
    if (!States({ QVNEXT, QVSETHANDS, QVNEXT, QVSETTIMER }))
        return 0;
    // Marks left from the previous round must go before StepCollectHands runs, or it would take
    // those seats as finished.
    for (long seat = 0; seat < kQvSeats; ++seat)
        players[seat]->handIn = 0;
    if (!States({ QVWAITHANDS }))
        return 0;
    gameState = kQvStateCollectHands;
    return 1;
}

void CPaigowServerTable::TakeSetHand(long seat, unsigned long playerId)
{
    CPaigowServerPlayer& record = *players[seat];
    CKCBL& packet = *tableNode->GetRecvKCBL();
    long houseWay = 0;
    // A client that leaves out what the message must hold, sends other cards
    // than it was dealt or sends a hand twice never stops the table: the
    // player is crashed and the house way sets his hand when the time is up.
    if (!packet.GetItem("qvHouseWay", KLONG, &houseWay, KEND)) {
        xErrorf("%s the set hand of player %lu holds no 'qvHouseWay'", kWho, playerId);
        CrashUser(playerId);
        return;
    }
    if (!houseWay) {
        // Read into a local first, so a rejected hand leaves record.cards as dealt for the house
        // way to set.
        long set[kQvHandCards] = {};
        if (!ReadHandCards(&packet, set) || !IsSameCards(set, record.dealt)) {
            xErrorf("%s player %lu sent a hand that is not the one he was dealt", kWho, playerId);
            CrashUser(playerId);
            return;
        }
        for (long i = 0; i < kQvHandCards; ++i)
            record.cards[i] = set[i];
    }
    // Any nonzero value is stored as 1. The cards are then still in dealt order and are arranged
    // in StepSettle.
    record.houseWay = houseWay ? 1 : 0;
    record.handIn = 1;
    ClearThinking(seat);
    SendThinkBubbles(0);
    SendFinished(seat, record.houseWay);
}

long CPaigowServerTable::StepCollectHands()
{
    long got = 0;
    if (!TakePacket(&got))
        return 0;
    if (got) {
        ForEachPrivateRequest("qvCards", [&](long seat, unsigned long id) {
            // The range check guards the index into players, and handIn lets only the first
            // accepted hand of a seat through.
            if (seat >= 0 && seat < kQvSeats && IsOwnActiveSeat(seat, id) && HoldsHand(seat) && !players[seat]->handIn)
                TakeSetHand(seat, id);
            return true;
        });
        tableNode->RecvVIVUFree();
    }
    // Read once, after the packet, so a hand taken in this call still counts even if the time has
    // just run out, and all seats are judged by the same answer.
    const bool ranOut = TimerRanOut();
    bool awaited = false;
    for (long seat = 0; seat < kQvSeats; ++seat) {
        // HoldsHand is asked afresh on each call, so a seat that has been vacated no longer holds
        // up the table.
        if (!HoldsHand(seat) || players[seat]->handIn)
            continue;
        if (!ranOut) {
            awaited = true;
            continue;
        }
        players[seat]->handIn = 1;
        players[seat]->houseWay = 1;
        ClearThinking(seat);
        SendThinkBubbles(0);
        if (!SendFinished(seat, 1))
            return 0;
    }
    if (awaited)
        return 1;
    // The dealer is reported last, once no seat is awaited.
    if (!SendFinished(kQvDealer, 0))
        return 0;
    gameState = kQvStateSettle;
    return 1;
}

long CPaigowServerTable::SendFinished(long seat, long houseWay)
{
    CCommNode* node = tableNode;
    // The dealer has no player id, so hand 5 is sent with player 0.
    const unsigned long player = seat < kQvSeats ? SeatPlayer(seat) : 0;
    if (!node->SendInit() || !SendEnterPlayerData(node, seat, player, "qvFinished")
        || !node->NewItem("qvHouseWay", KLONG, houseWay, KEND) || !SendExitPlayerData(node) || !node->SendVIVUPacket())
        return Fail("'qvFinished' cannot be sent");
    return 1;
}

// --- the settlement -----------------------------------------------------------------------

void CPaigowServerTable::FillRound(TQvRound* round) const
{
    round->banker = bankerSeat;
    for (long hand = 0; hand < kQvHands; ++hand) {
        const CPaigowServerPlayer& record = *players[hand];
        for (long i = 0; i < kQvHandCards; ++i)
            round->cards[hand][i] = record.cards[i];
        round->bet[hand] = hand == kQvDealer ? 0.0 : record.bet;
        // The dealer's hand is in play even when a player banks; testing it first keeps HoldsHand
        // to real seats.
        round->inPlay[hand] = hand == kQvDealer || HoldsHand(hand) ? 1 : 0;
    }
}

long CPaigowServerTable::StepSettle()
{
    // A player-banker who left during the round leaves the bank to the dealer.
    if (bankerSeat != kQvDealer && !SeatPlayer(bankerSeat))
        bankerSeat = kQvDealer;
    // Hands must be arranged before FillRound copies them, as the settlement works on that copy.
    if (!SetHouseWay(players[kQvDealer]->cards))
        return 0;
    for (long seat = 0; seat < kQvSeats; ++seat)
        if (HoldsHand(seat) && players[seat]->houseWay && !SetHouseWay(players[seat]->cards))
            return 0;
    // A banker's own arrangement that fails IsValidSplit is replaced by the house way, because
    // every other hand is measured against it.
    if (!IsValidSplit(players[bankerSeat]->cards) && !SetHouseWay(players[bankerSeat]->cards))
        return 0;

    TQvRound round;
    FillRound(&round);
    xQvSettleRound(&round);
    for (long hand = 0; hand < kQvHands; ++hand) {
        // These wins are copied before the commission is taken, and they are what SendOutcome
        // reports.
        players[hand]->win = round.win[hand];
        players[hand]->firstResult = round.firstResult[hand];
        players[hand]->secondResult = round.secondResult[hand];
    }

    if (!States({ QVREVEALHANDS }))
        return 0;
    for (long seat = 0; seat < kQvSeats; ++seat)
        if (SeatPlayer(seat) && players[seat]->bet > 0 && !SendHand(seat))
            return 0;
    if (!States({ QVREVEALDEALER }))
        return 0;
    CCommNode* node = tableNode;
    if (!node->SendInit() || !WriteHandCards(node, players[kQvDealer]->cards) || !node->SendVIVUPacket())
        return Fail("the dealer's hand cannot be sent");
    if (!States({ QVOUTCOMES }))
        return 0;
    for (long hand = 0; hand < kQvHands; ++hand)
        if ((hand == kQvDealer || HoldsHand(hand)) && !SendOutcome(hand))
            return 0;
    if (!States({ QVDEALEROUTCOME }))
        return 0;
    if (!node->SendInit() || !node->NewItem("qvOutcome", KDOUBLE, players[kQvDealer]->win, KEND)
        || !node->SendVIVUPacket())
        return Fail("the dealer's outcome cannot be sent");

    // Taken only after the outcomes have been sent, so saveOutcome stores the wins after
    // commission while the clients were sent them before it.
    xQvTakeCommission(&round);
    for (long seat = 0; seat < kQvSeats; ++seat) {
        players[seat]->win = round.win[seat];
        if (HoldsHand(seat))
            players[seat]->saveOutcome();
        // Cleared only after saveOutcome, for seats without a hand as well, so no win carries over
        // into the next round.
        players[seat]->win = 0;
    }
    if (!States({ QVNEXT, QVPAYOUT, QVNEXT, QVSHOWWINS, QVNEXT, QVCOLLECT, QVNEXT, QVCLEARCHIPS, QVNEXT, QVCLEARCARDS,
            QVNEXT, QVROUNDDONE }))
        return 0;
    gameState = kQvStateCleanUp;
    // Leaves the clients time to show the results: three active seats give 3 * 6000 + 10000 =
    // 28000 ms.
    ServerSleep(static_cast<unsigned long>(CountActiveSeats(true)) * kQvSettlePausePerSeatMs + kQvSettlePauseMs);
    return 1;
}

// Uses SendEnterPlayerData, where StepDeal wraps the same cards in the private form.
long CPaigowServerTable::SendHand(long seat)
{
    CCommNode* node = tableNode;
    if (!node->SendInit() || !SendEnterPlayerData(node, seat, SeatPlayer(seat), "qvCards")
        || !WriteHandCards(node, players[seat]->cards) || !SendExitPlayerData(node) || !node->SendVIVUPacket())
        return Fail("a set hand cannot be sent");
    return 1;
}

long CPaigowServerTable::SendOutcome(long hand)
{
    const CPaigowServerPlayer& record = *players[hand];
    CCommNode* node = tableNode;
    const unsigned long player = hand < kQvSeats ? SeatPlayer(hand) : 0;
    if (!node->SendInit() || !SendEnterPlayerData(node, hand, player, "qvOutcome")
        || !node->NewItem("qvFirstHandRes", KLONG, record.firstResult, KEND)
        || !node->NewItem("qvSecondHandRes", KLONG, record.secondResult, KEND)
        || !node->NewItem("qvOutcome", KDOUBLE, record.win, KEND) || !SendExitPlayerData(node)
        || !node->SendVIVUPacket())
        return Fail("an outcome cannot be sent");
    return 1;
}

// --- the end of the round -------------------------------------------------

long CPaigowServerTable::StepCleanUp()
{
    // A player whose client went with money in the round was crashed then:
    // his round is stored and his seats are free, so nothing of his waits
    // for the round's end.
    gameState = kQvStateEndRound;
    return 1;
}

long CPaigowServerTable::StepEndRound()
{
    if (!States({ QVNEXT, QVNEWROUND }))
        return 0;
    // Set before BeginNewRound runs, whose result becomes this step's own.
    gameState = kQvStateStart;
    return BeginNewRound();
}
