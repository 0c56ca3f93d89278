// The mini baccarat server table's game cycle (GameHandler, one step a
// call): the cut of a new shoe, the deal with its bookings, the results, and
// the packets of each step.
#include "CMiniBaccaratServerTable.h"

#include <cstdint>

#include "common/table/xTableItems.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "xMiniBaccaratPackets.h"

namespace {

// The text goes through "%s" so that a percent sign in it is not taken for a format. The result is
// the 0 that callers hand on as their failure.
long Fail(const char* text)
{
    return xErrorf("%s", text);
}

const char* const kCutWho = "CBaccaratServerTable::SendCard:";

} // namespace

// Each call does the work of one state and sets the next: start, new game, then cut and cut wait
// if the shoe needs them, round, deal, result, end, and back to new game. A 0 means the step
// failed. Steps that wait leave the state unchanged, so the next call comes back to them.
long CMiniBaccaratServerTable::GameHandler()
{
    switch (gameState) {
    case kZqtStateStart:
        StopPacketStore();
        ErasePackets();
        StartPacketStore();
        SendMoneyData(-1, 0);
        gameState = kZqtStateNewGame;
        return 1;
    case kZqtStateNewGame:
        return StepNewGame();
    case kZqtStateCut:
        return StepCut();
    case kZqtStateCutWait:
        return StepCutWait();
    case kZqtStateRound:
        playerWon = 0;
        // Set before the framework gets the table, because its betting round runs in between and
        // the next call here has to find the deal.
        gameState = kZqtStateDeal;
        return BeginNewRound();
    case kZqtStateDeal:
        return StepDeal();
    case kZqtStateResult:
        return StepResult();
    case kZqtStateEnd:
        // The state stays at the end for the whole result pause, since no call comes while
        // ServerSleep runs; IsPlayerPlaying answers 0 during that time.
        gameState = kZqtStateNewGame;
        return 1;
    default:
        return Fail("CMiniBaccaratServerTable::GameHandler: Default case reached!");
    }
}

long CMiniBaccaratServerTable::StepNewGame()
{
    // Without a playing seat the cycle swings between the end and new game states until somebody
    // plays.
    if (!HavePlayers()) {
        gameState = kZqtStateEnd;
        return 1;
    }
    ZeroTable();
    if (!SendChangeGameState(BACCARATNEWGAME))
        return Fail("CBaccaratServerTable::GameHandler(), SendChangeGameState(CLIENT_WAITONCUTCARD) failed!");
    // A shoe that is no longer valid takes the way through the cut, where StepCutWait makes the
    // new one; otherwise the bets follow directly.
    gameState = shoe.valid ? kZqtStateRound : kZqtStateCut;
    return 1;
}

long CMiniBaccaratServerTable::StepCut()
{
    // Comes first because both the announced time and the request are addressed to cuttingSeat.
    NextCutter();
    if (!AnnounceCutTime())
        return 0;
    // A request that does not go out leaves its text; the wait runs all the
    // same and the previous cut index is kept.
    SendCutRequest();
    SetTimeoutTime(kZqtCutWaitMs, -1);
    // RecvCutConfirmation compares against this timer through TimeLeft, so it has to run before
    // the wait state is entered.
    StartTimer();
    gameState = kZqtStateCutWait;
    return 1;
}

long CMiniBaccaratServerTable::AnnounceCutTime()
{
    if (!SendChangeGameState(BACCARATGETTIMEOUTTIME))
        return Fail("CMiniBaccaratServerTable::GameHandler: SendChangeGameState BACCARATGETTIMEOUTTIME failed");
    if (!SendTimeOutTime(kZqtCutSeconds, cuttingSeat))
        return Fail("CMiniBaccaratServerTable::GameHandler: SendTimeOutTime BACCARATGETTIMEOUTTIME failed");
    if (!SendChangeGameState(CLIENT_WAITONCUTCARD))
        return Fail("CMiniBaccaratServerTable::GameHandler: SendChangeGameState(CLIENT_WAITONCUTCARD) failed!");
    return 1;
}

long CMiniBaccaratServerTable::StepCutWait()
{
    long done = 0;
    if (!RecvCutConfirmation(&done))
        return Fail("CMiniBaccaratServerTable::GameHandler: RecvCutConfirmation failed");
    // Still waiting: the state is unchanged and the next call looks again.
    if (!done)
        return 1;
    // The new shoe comes only after the cut is decided, and a failure here ends the step before an
    // index is sent or a round begins.
    if (!shoe.NewShoe())
        return 0;
    SendCutIndex();
    ServerSleep(kZqtCutPauseMs);
    gameState = kZqtStateRound;
    return 1;
}

long CMiniBaccaratServerTable::StepDeal()
{
    // Nobody finished a bet: no coup.
    if (CountFinalBets() == 0) {
        gameState = kZqtStateEnd;
        return 1;
    }
    // ServerDeal has to come before SendCard: it books the seats, and the cards may go out only
    // after that.
    if (!ServerDeal() || !SendChangeGameState(BACCARATDEAL))
        return Fail("CMiniBaccaratServerTable::GameHandler: ServerDeal failed");
    SendCard();
    gameState = kZqtStateResult;
    return 1;
}

long CMiniBaccaratServerTable::StepResult()
{
    // The pause lets every client play the coup out: its cards and every
    // seat whose bets are paid or collected.
    unsigned long pause = kZqtResultPauseMs + static_cast<unsigned long>(CountFinalBets()) * kZqtSeatPauseMs;
    if (coup.player[2] != kZqtNoCard)
        pause += kZqtThirdCardPauseMs;
    if (coup.banker[2] != kZqtNoCard)
        pause += kZqtThirdCardPauseMs;
    if (!SendChangeGameState(BACCARATRESULT) || !CheckAndSendWin())
        return Fail("CMiniBaccaratServerTable::GameHandler: CheckAndSendWin failed");
    gameState = kZqtStateEnd;
    ServerSleep(pause);
    return 1;
}

// --- the cut ----------------------------------------------------------------------------

long CMiniBaccaratServerTable::NextCutter()
{
    // The seat moves on before it is tested, so the turn passes round: after seat 4, with 1 and 4
    // playing, it tries 5 and 0 and stops at 1. Ten tries for six seats are more than a full
    // circle, so a lone player is found again. With nobody playing it ends on an unplayed seat,
    // and the cut wait finishes at its first look.
    for (long tries = 0; tries < kZqtSeats + 4; ++tries) {
        if (++cuttingSeat >= kZqtSeats)
            cuttingSeat = 0;
        if (IsSeatPlaying(cuttingSeat))
            break;
    }
    return 1;
}

long CMiniBaccaratServerTable::SendTimeOutTime(long seconds, long seat)
{
    CCommNode* node = tableNode;
    if (!node->SendInit())
        return xErrorf("%s Can't init send", kCutWho);
    if (!SendEnterPlayerData(node, seat, SeatPlayer(seat), "zqt_timeout"))
        return xErrorf("%s Can't enter playerdata chunk", kCutWho);
    if (!node->NewItem("TimeOut", KLONG, seconds, KEND))
        return Fail("CBaccaratServerTable::SendTimeOutTime: Can't add timeouttime to packet");
    if (!node->NewItem("ServerTime", KLONG, static_cast<int32_t>(xGetTime()), KEND))
        return Fail("CBaccaratServerTable::SendTimeOutTime: Can't add servertime to packet");
    if (!SendExitPlayerData(node))
        return xErrorf("%s Can't exit playerdata chunk", kCutWho);
    if (!node->SendVIVUPacket())
        return xErrorf("%s Can't send packet", kCutWho);
    return 1;
}

long CMiniBaccaratServerTable::SendCutRequest()
{
    CCommNode* node = tableNode;
    if (!node->SendInit())
        return xErrorf("%s Can't init send", kCutWho);
    if (!SendEnterPlayerData(node, cuttingSeat, SeatPlayer(cuttingSeat), "zqt_cutreq"))
        return xErrorf("%s Can't enter playerdata chunk", kCutWho);
    if (!SendExitPlayerData(node))
        return xErrorf("%s Can't exit playerdata chunk", kCutWho);
    if (!node->SendVIVUPacket())
        return xErrorf("%s Can't send packet", kCutWho);
    return 1;
}

long CMiniBaccaratServerTable::SendCutIndex()
{
    CCommNode* node = tableNode;
    if (!node->SendInit())
        return xErrorf("%s Can't init send", kCutWho);
    if (!node->NewItem("zqt_cutindex", KEND))
        return xErrorf("%s Can't add data", kCutWho);
    if (!node->NewItem("Index", KLONG, cutIndex, KEND))
        return xErrorf("%s Can't add card to packet", kCutWho);
    if (!node->SendVIVUPacket())
        return xErrorf("%s Can't send packet", kCutWho);
    return 1;
}

long CMiniBaccaratServerTable::RecvCutConfirmation(long* done)
{
    *done = 0;
    CCommNode* node = tableNode;
    // Once the cutter has left, nothing is read any more and the wait ends below.
    if (IsSeatPlaying(cuttingSeat) && node->IsDataAvailable()) {
        // Whatever comes on the table node now is read here: the cutting
        // seat's confirmation counts, any other request is dropped. A packet
        // that does not read is one client's garbage, not the table's end.
        if (!node->RecvVIVUPacket()) {
            xErrorf("%s", "CBaccaratServer::RecvInsurance: RecvVIVUPacket failed");
        } else {
            ForEachPrivateRequest("zqt_cutconf", [this, node, done](long seat, unsigned long id) {
                // The request counts only from the cutting seat and from the player who holds it;
                // a confirmation from elsewhere is passed over without a penalty.
                if (seat != cuttingSeat || !IsOwnActiveSeat(seat, id))
                    return true;
                long index = 0;
                if (!xZqtReadCutIndex(*node->GetRecvKCBL(), &index)) {
                    xErrorf(
                        "CMiniBaccaratServerTable::RecvCutConfirmation: player %lu sent no cut index of the shoe", id);
                    // An unusable index costs the sender his connection state but does not confirm
                    // the cut: cutIndex is unchanged and *done stays 0 until the time runs out or
                    // the seat no longer plays.
                    CrashUser(id);
                    return true;
                }
                cutIndex = index;
                *done = 1;
                return true;
            });
            // Freed only after a successful receive, and only after the loop, because the index is
            // read out of the received packet.
            node->RecvVIVUFree();
        }
    }
    // Without a confirmation in time, or without the cutter, the previous
    // cut index stands.
    if (!*done && (TimeLeft() <= 0 || !IsSeatPlaying(cuttingSeat)))
        *done = 1;
    return 1;
}

// --- the coup ---------------------------------------------------------------------------

long CMiniBaccaratServerTable::ServerDeal()
{
    // The cards go into the table's own coup, from which SendCard and CheckAndSendWin later work.
    // Without a full coup the method stops before any seat is booked.
    if (!CMiniBaccaratRules::DealCoup(shoe, &coup))
        return Fail("CMiniBaccaratServerTable::ServerDeal: the shoe gave no card");
    // Every seat's coup is booked before anybody sees the cards; a seat whose
    // booking is refused plays no coup and is told.
    const long outcome = CMiniBaccaratRules::Outcome(coup);
    // Only seats in the round with a final bet are booked. The result of Settle is not looked at,
    // so one refused booking does not keep the other seats from theirs.
    for (long seat = 0; seat < kZqtSeats; ++seat)
        if (IsInRound(seat) && players[seat]->finalFlag)
            players[seat]->Settle(outcome);
    return 1;
}

long CMiniBaccaratServerTable::SendCard()
{
    static const char* const kWho = "CMiniBaccaratServerTable::SendCard:";
    CCommNode* node = tableNode;
    if (!node->SendInit())
        return xErrorf("%s Can't init send", kWho);
    if (!node->NewItem("zqt_deal", KEND))
        return xErrorf("%s Can't add data", kWho);
    // The banker's three cards come first here, although the player is dealt first. A third card
    // not drawn travels as -1: player 5 and 9 against banker 20 and 33 goes out as 20, 33, -1, 5,
    // 9, -1.
    long cards[6] = { coup.banker[0], coup.banker[1], coup.banker[2], coup.player[0], coup.player[1], coup.player[2] };
    if (!node->NewItem("Cards", KLONGARRAY, 6L, cards, KEND))
        return xErrorf("%s Can't add card to packet", kWho);
    if (!node->SendVIVUPacket())
        return xErrorf("%s Can't send packet", kWho);
    // Reached only when the packet went out, so a failed send is not counted as a round dealt.
    ++roundsDealt;
    return 1;
}

long CMiniBaccaratServerTable::CheckAndSendWin()
{
    static const char* const kWho = "CMiniBaccaratServerTable::CheckAndSendWin:";
    // Worked out again from the same cards that ServerDeal booked by, so the result shown matches
    // the bookings.
    const long outcome = CMiniBaccaratRules::Outcome(coup);
    CCommNode* node = tableNode;
    bool opened = false;
    for (long seat = 0; seat < kZqtSeats; ++seat) {
        // Every playing seat is told the outcome, including one that did not bet; its amounts are
        // then zero.
        if (!IsSeatPlaying(seat))
            continue;
        // The packet is opened at the first playing seat, so a table whose players have all left
        // sends nothing.
        if (!opened) {
            if (!node->SendInit())
                return xErrorf("%s Can't init send", kWho);
            opened = true;
        }
        if (!players[seat]->SendWin(outcome))
            return xErrorf("%s SendWin failed", kWho);
    }
    if (opened && !node->SendVIVUPacket())
        return xErrorf("%s  Can't send packet", kWho);
    if (outcome == kZqtWinPlayer)
        playerWon = 1;
    // Has to be last: the outcome and the seats' results above are read from what this clears.
    return ZeroTable();
}
