// The craps server table's round machine (GameHandler, one step a call): the
// shooter, the roll, the settlement and booking, the dice and the wins.
#include <algorithm>
#include <vector>

#include "CCrapsServerTable.h"
#include "common/core/xMessagesLog.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/server/xCashBooking.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"
#include "db/CDBConn.h"
#include "xCrapsTableText.h"

namespace {

const char* const kWho = "CCrapsServerTable::GameHandler:";

const char* const kRefusedText
    = "<Dealer> Your bets could not be booked to your account: the roll neither cost nor paid them, and they "
      "were returned. Please contact support.";

long Fail(const char* text)
{
    return xErrorf("%s %s", kWho, text);
}

// On the come-out these sums settle the line at once; the other six (4, 5, 6, 8, 9, 10) become the
// point. CheckAndSendWin uses this both for who keeps the dice and for moving the point, so the
// two always agree.
bool ComeOutDecision(long sum)
{
    return sum == 2 || sum == 3 || sum == 7 || sum == 11 || sum == 12;
}

} // namespace

// A step does its work, sets gameState to the step that follows and returns; the next call picks
// up there. The state numbers do not follow the order of play: a roll runs 6, 11, 10, 8, 9, 7. A
// step that waits for the shooter leaves gameState as it is and returns 1.
long CCrapsServerTable::GameHandler()
{
    switch (gameState) {
    case kJzStateNewGame:
        return StepNewGame();
    case kJzStateShooter:
        return StepShooter();
    case kJzStateShootAnswer:
        return StepShootAnswer();
    case kJzStateShootStyle:
        return StepShootStyle();
    case kJzStateRoll:
        return StepRoll();
    case kJzStateSettle:
        return StepSettle();
    // A state of its own between booking and sending: SettlementPending is true in kJzStateSettle
    // alone, so once the money is booked the table no longer counts as unsettled.
    case kJzStateSettled:
        gameState = kJzStateSendDice;
        return 1;
    case kJzStateSendDice:
        return StepSendDice();
    case kJzStateSendWin:
        return StepSendWin();
    case kJzStateEndRound:
        gameState = kJzStateNewGame;
        return BeginNewRound();
    default:
        return xErrorf("%s", "CCrapsServerTable::GameHandler: Default Case reached!");
    }
}

long CCrapsServerTable::StepNewGame()
{
    bool anyBet = false;
    for (long seat = 0; seat < kJzSeats; ++seat)
        anyBet = anyBet || (SeatPlayer(seat) && players[seat] && players[seat]->betFlag == 1);
    // Without an accepted bet nothing is rolled: the point, the dice and the shooter stay as they
    // are for the next round.
    if (!anyBet) {
        gameState = kJzStateEndRound;
        return 1;
    }
    shootAnswer = -1;
    // Reset here and not in StepShooter, because the count has to survive refusals: it ends the
    // search after one trip round the table.
    seatsAsked = 0;
    if (!SendChangeGameState(kJzGameStart))
        return Fail("SendChangeGameState failed");
    gameState = kJzStateShooter;
    return 1;
}

long CCrapsServerTable::StepShooter()
{
    const auto hasLineBet = [this](long seat) {
        const CCrapsServerPlayer& record = *players[seat];
        return record.book.bets[kJzPassLine] > 0 || record.book.bets[kJzDontPass] > 0;
    };
    // With a point standing the shooter goes on unasked, but he loses the dice if he left, did not
    // bet or no longer has a line bet. Clearing shooterKeepsDice makes the search start at the
    // seat after his.
    if (!newShooterWanted && shooter >= 0
        && (!SeatPlayer(shooter) || players[shooter]->betFlag == 0 || !hasLineBet(shooter))) {
        newShooterWanted = 1;
        shooterKeepsDice = 0;
    }
    // Also taken when the house rolls (shooter -1): it keeps the dice until the point is decided
    // and CheckAndSendWin asks for a new shooter.
    if (!newShooterWanted) {
        gameState = kJzStateRoll;
        return 1;
    }

    useDice[0] = useDice[1] = -1;
    shootStyle = -1;
    // With shooter 3 the search starts at seat 3 if he keeps the dice, else at (3 + 1) % 4 = 0;
    // after the house it starts at seat 0.
    long seat = shooter < 0 ? 0 : shooterKeepsDice ? shooter : (shooter + 1) % kJzSeats;
    // The dice stay with a shooter for his first question only: after a
    // refusal the search goes on to the next seat.
    shooterKeepsDice = 0;
    shooter = -1;
    // seatsAsked counts the seats looked at, also those passed over. If seat 1 loses the dice,
    // seat 2 has no line bet and seat 3 refuses, the count is 2 and the next call goes on with
    // seats 0 and 1, then stops.
    while (seatsAsked < kJzSeats && shooter < 0) {
        if (SeatPlayer(seat) && players[seat]->betFlag == 1 && hasLineBet(seat))
            shooter = seat;
        seat = (seat + 1) % kJzSeats;
        ++seatsAsked;
    }
    if (shooter < 0) {
        gameState = kJzStateRoll;
        return 1;
    }
    return AskShooter();
}

// The table waits 20 seconds while the clients are told 10, which leaves room for an answer sent
// at the last moment. gameState moves on after the sends have succeeded.
long CCrapsServerTable::AskShooter()
{
    if (!SendChangeGameState(kJzGameTimeOut))
        return Fail("SendChangeGameState CPGETTIMEOUTTIME failed");
    if (!SendTimeOutTime(kJzShooterSeconds))
        return Fail("SendTimeOutTime CPGETTIMEOUTTIME failed");
    SetTimeoutTime(kJzShooterWaitMs, -1);
    StartTimer();
    SetThinking(shooter);
    SendThinkBubbles(0);
    if (!SendChangeGameState(kJzGameShootRequest) || !SendShootRequest() || !SendChangeGameState(kJzGameShootAnswer))
        return 0;
    gameState = kJzStateShootAnswer;
    return 1;
}

// Reads at most one packet a call and never waits. With no data pending, got stays 0 and received
// 1, which tells the caller to try again on its next pass; *value is written together with got, so
// the caller must preset it.
void CCrapsServerTable::GetShootState(const char* item, long most, long* value, long* got, long* received)
{
    *got = 0;
    *received = 1;
    CCommNode* node = tableNode;
    if (!node->IsDataAvailable())
        return;
    if (!node->RecvVIVUPacket()) {
        *received = 0;
        return;
    }
    CKCBL& packet = *node->GetRecvKCBL();
    packet.MainChunk();
    packet.FirstItem();
    const unsigned long asked = SeatPlayer(shooter);
    for (;;) {
        long seat = -1;
        unsigned long id = 0;
        if (!RecvEnterPlayerData(node, &seat, &id, "JzShootState") || seat == -1)
            break;
        // Only the asked seat's own player, on his own link, answers.
        long answer = -1;
        // The test of asked matters when the seat was emptied after the question: an id of 0 would
        // otherwise match it.
        if (seat == shooter && asked && id == asked && IsRequestFrom(node, asked)
            && packet.GetItem(item, KLONG, &answer, KEND)) {
            // A value out of range counts as no answer, so the shooter may still send a good one
            // before his time is up.
            if (answer >= 0 && answer <= most) {
                *value = answer;
                *got = 1;
            }
        }
        RecvExitPlayerData(node);
        if (*got || !packet.NextItem(0))
            break;
    }
    node->RecvVIVUFree();
}

// A yes in time leads to the question for the throw's style, with a fresh wait. Nothing yet leaves
// the state alone. A refusal, a yes after the timer ran out or a failed receive goes back to
// StepShooter, where newShooterWanted is still 1 and the search moves to the next seat.
long CCrapsServerTable::StepShootAnswer()
{
    long answer = 0;
    long got = 0;
    long received = 1;
    GetShootState("ShootResponce", 1, &answer, &got, &received);
    const bool timedOut = TimeLeft() < 0;
    if (got && answer == 1 && !timedOut) {
        shootAnswer = 1;
        if (!SendChangeGameState(kJzGameAnswerDone) || !SendChangeGameState(kJzGameTimeOut))
            return Fail("SendChangeGameState failed");
        if (!SendTimeOutTime(kJzShooterSeconds))
            return Fail("SendTimeOutTime CPGETTIMEOUTTIME failed");
        SetTimeoutTime(kJzShooterWaitMs, -1);
        StartTimer();
        if (!SendChangeGameState(kJzGameShooter) || !SendShooter() || !SendChangeGameState(kJzGameShootStyle))
            return 0;
        gameState = kJzStateShootStyle;
        return 1;
    }
    if (!got && received && !timedOut)
        return 1;
    shootAnswer = got ? answer : 0;
    if (!SendChangeGameState(kJzGameAnswerDone))
        return Fail("SendChangeGameState failed");
    ClearThinking(shooter);
    SendThinkBubbles(0);
    gameState = kJzStateShooter;
    return 1;
}

// Works like StepShootAnswer, but here the shooter has already agreed. If no style comes in time
// he gives up the dice after all, and StepShooter looks at the seats not yet counted in
// seatsAsked.
long CCrapsServerTable::StepShootStyle()
{
    long style = 0;
    long got = 0;
    long received = 1;
    GetShootState("ShootStyle", kJzShootStyles - 1, &style, &got, &received);
    const bool timedOut = TimeLeft() < 0;
    if (!got && received && !timedOut)
        return 1;
    const bool answered = got && !timedOut;
    if (answered)
        shootStyle = style;
    if (!SendChangeGameState(kJzGameStyleDone))
        return Fail("SendChangeGameState failed");
    ClearThinking(shooter);
    SendThinkBubbles(0);
    gameState = answered ? kJzStateRoll : kJzStateShooter;
    return 1;
}

// For a seated shooter the style is his own answer and useDice stays as StepShooter left it; for
// the house both are set here. A test with a fixed number sequence must supply the style (house
// only), the paths and then the dice.
void CCrapsServerTable::RollDice()
{
    if (shooter < 0) {
        useDice[0] = 0;
        useDice[1] = 1;
        shootStyle = static_cast<long>(m_random(kJzShootStyles));
    }
    dicePaths[0] = static_cast<long>(m_random(kJzDicePaths));
    // Draws again until the two paths differ, so a source given to SetRandom must vary its
    // numbers: one that repeats a single value would never leave this loop.
    do
        dicePaths[1] = static_cast<long>(m_random(kJzDicePaths));
    while (dicePaths[1] == dicePaths[0]);
    die1 = static_cast<long>(m_random(6)) + 1;
    die2 = static_cast<long>(m_random(6)) + 1;
}

long CCrapsServerTable::StepRoll()
{
    RollDice();
    for (long seat = 0; seat < kJzSeats; ++seat)
        if (Plays(seat))
            players[seat]->CalcWin();
    gameState = kJzStateSettle;
    return 1;
}

// A player may hold several seats. At the first of them BookPlayer takes them all together, and
// the list keeps his later seats from being booked again.
long CCrapsServerTable::StepSettle()
{
    std::vector<unsigned long> booked;
    for (long seat = 0; seat < kJzSeats; ++seat) {
        const unsigned long player = SeatPlayer(seat);
        if (!Plays(seat) || std::find(booked.begin(), booked.end(), player) != booked.end())
            continue;
        booked.push_back(player);
        BookPlayer(player);
    }
    gameState = kJzStateSettled;
    return 1;
}

// Example: one seat loses 100 tenths and the player's other seat wins even money on 50. Then loose
// is 150 and win is 100, one booking with a net cost of 5 units.
void CCrapsServerTable::BookPlayer(unsigned long playerId)
{
    TJzTenths loose = 0;
    TJzTenths win = 0;
    for (long seat = 0; seat < kJzSeats; ++seat)
        if (Plays(seat) && SeatPlayer(seat) == playerId) {
            loose += players[seat]->book.looseAmount;
            win += players[seat]->book.winAmount;
        }
    // When every bet stays on the table no money moves, so there is nothing to book.
    if (loose == 0 && win == 0)
        return;
    if (xBookPlayer(*this, playerId, -1, { xJzAmount(loose), kJzCodeBet, xJzAmount(win), kJzCodeWin },
            "CCrapsServerPlayer::SendWin:", kRefusedText))
        return;
    // The refused booking covered the sum of his seats, so the roll is voided on each of them and
    // not just on one.
    for (long seat = 0; seat < kJzSeats; ++seat)
        if (Plays(seat) && SeatPlayer(seat) == playerId)
            players[seat]->VoidRoll();
    CrashUser(playerId);
}

// Runs after the settlement, so the money is booked, or the roll voided, before a client learns
// the dice.
long CCrapsServerTable::StepSendDice()
{
    if (!SendChangeGameState(kJzGameDice) || !SendDice())
        return 0;
    gameState = kJzStateSendWin;
    return 1;
}

long CCrapsServerTable::StepSendWin()
{
    if (!SendChangeGameState(kJzGameWin) || !CheckAndSendWin())
        return 0;
    // The old dice change after the wins are out; from here OldSum gives this roll to the next
    // round's bet check.
    oldDie1 = die1;
    oldDie2 = die2;
    long chips = 0;
    for (long seat = 0; seat < kJzSeats; ++seat)
        if (players[seat])
            chips += players[seat]->book.chipsToMove;
    // Ten chips give 210 * 10 + 6000 = 8100 ms. The round ends after this pause, as GameHandler is
    // not called while it runs.
    ServerSleep(kJzPausePerChipMs * static_cast<unsigned long>(chips) + kJzPauseMs);
    gameState = kJzStateEndRound;
    return 1;
}

// --- packets ------------------------------------------------------------------------

long CCrapsServerTable::SendSeatItem(const char* item, const char* who, const char* itemText)
{
    CCommNode* node = tableNode;
    if (!node->SendInit())
        return xErrorf("%s SendInit failed", who);
    if (!node->NewItem(item, KLONG, shooter, KEND))
        return xErrorf("%s  NewItem '%s' failed", who, itemText);
    if (!node->SendVIVUPacket())
        return xErrorf("%s SendVIVUPacket failed", who);
    return 1;
}

long CCrapsServerTable::SendShootRequest()
{
    return SendSeatItem("JzShootRequest", "CCrapsServerTable::SendShootRequest:", "ShootRequest");
}

long CCrapsServerTable::SendShooter()
{
    return SendSeatItem("Shooter", "CCrapsServerTable::SendShooter:", "Shooter");
}

long CCrapsServerTable::SendDice()
{
    CCommNode* node = tableNode;
    if (!node->SendInit())
        return xErrorf("%s", "CCrapsServerTable::SendDice: Can't init send");
    if (!node->NewItem("JzDices", KLONG, die1, KLONG, die2, KEND))
        return xErrorf("%s", "CCrapsServerTable::SendDice: Can't add dices to packet");
    if (!node->NewItem("Shooter", KLONG, shooter, KEND))
        return xErrorf("%s", "CCrapsClientTable::SendDice: Unable to get currShooter");
    if (!node->NewItem("UseDice", KLONG, useDice[0], KLONG, useDice[1], KEND))
        return xErrorf("%s", "CCrapsClientTable::SendDice: NewItem 'UseDice' failed");
    if (!node->NewItem("ShootStyle", KLONG, shootStyle, KEND))
        return xErrorf("%s", "CCrapsClientTable::SendDice: NewItem 'ShootStyle' failed");
    if (!node->NewItem("DicePath", KLONG, dicePaths[0], KLONG, dicePaths[1], KEND))
        return xErrorf("%s", "CCrapsClientTable::SendDice: NewItem 'DicePath' failed");
    if (!node->SendVIVUPacket())
        return xErrorf("%s", "CCrapsServerTable::SendDice: Can't send packet");
    return 1;
}

long CCrapsServerTable::SendTimeOutTime(long seconds)
{
    return SendPlayerTimeOut(seconds, "CCrapsServerTable::SendTimeOutTime:");
}

// The seats' wins and the new point share one packet. A seat that fails is logged and the others
// go on, but a failure of the packet itself ends the step with 0.
long CCrapsServerTable::CheckAndSendWin()
{
    CCommNode* node = tableNode;
    if (!node->SendInit())
        return xErrorf("%s", "CCrapsServerTable::CheckAndSendWin: Can't init send");
    for (long seat = 0; seat < kJzSeats; ++seat)
        if (Plays(seat) && !players[seat]->SendWin())
            xErrorf("CCrapsServerTable::CalcAndSendWin: Couldn't sendwin: %lu slot: %ld", SeatPlayer(seat), seat);

    const long sum = die1 + die2;
    newShooterWanted = 0;
    shooterKeepsDice = 0;
    // Must come before comeOutRoll and point change below, as it judges the roll by the state it
    // was thrown in. With point 6, a 6 keeps the dice and a 7 passes them on; on the come-out any
    // deciding sum keeps them, 2, 3 and 12 included.
    if (shooter >= 0 && ((!comeOutRoll && sum == point) || (comeOutRoll && ComeOutDecision(sum))))
        shooterKeepsDice = 1;
    // Keeps comeOutRoll at 1 exactly while point is 0, which RestoreGameData insists on. A
    // come-out 8 sets point 8 and comeOutRoll 0; a later 8 or 7 turns both back.
    if (comeOutRoll) {
        if (!ComeOutDecision(sum)) {
            point = sum;
            comeOutRoll = 0;
        }
    } else if (sum == point || sum == 7) {
        point = 0;
        comeOutRoll = 1;
    }
    // Reads the updated value: when the next roll is a come-out the shooter is asked anew, even if
    // he keeps the dice.
    if (comeOutRoll)
        newShooterWanted = 1;
    if (!node->NewItem("Point", KLONG, point, KEND))
        return xErrorf("%s", "CCrapsServerPlayer::SendWins:  NewItem 'SuccessFlag' failed");
    if (!node->SendVIVUPacket())
        return xErrorf("%s", "CCrapsServerTable::CheckAndSendWin:  Can't send packet");
    return 1;
}
