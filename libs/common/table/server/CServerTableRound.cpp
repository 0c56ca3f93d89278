// The server table's pass and its round: idle, new round, bets, time-outs,
// table information, the game.
#include <cstdint>
#include <string>
#include <vector>

#include "common/table/CPlayerConnection.h"
#include "common/table/server/CServerTableBase.h"
#include "common/table/xTableItems.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CTimeDiffServer.h"

namespace {

// How long the table waits for a lost link to come back.
constexpr unsigned long kCommsDeadWaitMs = 10000;
// Betting closes this long after the bet time the clients are told.
constexpr long kBetGraceMs = 10000;

} // namespace

// One pass of the table, meant to be called again and again. Links, reserved seats, the manager
// and client requests are served first; the round moves by at most one state at the end. A return
// of 0 means that the pass failed.
long CServerTableBase::ServerHandler()
{
    // HasChangedState compares against these copies, so they have to be taken before anything in
    // the pass can change a state.
    passRoundState = roundState;
    passGameState = gameState;

    if (!CheckCommsAlive())
        return 0;
    if (!tableNode) {
        ExitTable();
        return xErrorf("%s", "CServerTableBase::ServerHandler: TableNode is NULL! FATAL ERROR!");
    }
    if (!CountDownReservedSeats())
        return 0;
    if (mode == 1 && !ManagerPass())
        return 0;
    TickTimeDiffServers();
    if (!CheckForClientRequests())
        return xErrorf("%s", "CServerTableBase::ServerHandler: CheckClientRequests failed");

    // While reserveId is set the table still waits for its creator, and CheckWantAlloc is not run.
    // If the creator has not arrived when the time is up, he gets the exit signal and the pass
    // fails.
    if (!reserveId) {
        if (!CheckWantAlloc())
            return xErrorf("%s", "CServerTableBase::ServerHandler: CheckWantAlloc failed");
    } else if (!creatorArrived && TimeLeft() < 0) {
        SendExitSignal(reserveId);
        return xErrorf("%s", "CServerTableBase::ServerHandler: Going down since client timed out when creating table");
    }
    if (restoreMode && !RestorePass())
        return 0;

    // A sleeping table keeps serving links and requests but not the round. The pass that finds the
    // time over just clears the flag, so the round goes on in the pass after it.
    if (!sleeping) {
        if (!commsDead && roundEnabled == 1)
            return RunRoundState();
    } else if (roundEnabled == 1 && TimeLeft() < 0) {
        sleeping = 0;
    }
    return 1;
}

long CServerTableBase::CheckCommsAlive()
{
    const long alive = TickComms();
    ForgetGoneLinks();
    // The commsDead test lets the wait start once. Without it each pass would set the ten seconds
    // anew and they would never run out.
    if (!alive && !keepOthersOnRestore && !commsDead) {
        commsDead = 1;
        SetTimeoutTime(kCommsDeadWaitMs, -1);
        StartTimer();
    }
    if (commsDead) {
        // One node in comms is enough to end the wait and let the round run again.
        if (comms.GetNumNodes() > 0) {
            commsDead = 0;
        } else if (TimeLeft() < 0) {
            // Nobody came back. A player with money in the round is crashed
            // before the table goes: his round is stored for a restore
            // instead of going down with the table. A crash frees all of
            // his seats, so each seat is looked at anew.
            for (long seat = 0; seat < SeatCount(); ++seat) {
                const unsigned long player = playerConnection[seat]->playerId;
                if (player && IsPlayerPlaying(player))
                    CrashUser(player);
            }
            return xErrorf("%s", "CServerTableBase::ServerHandler: All comms are dead. Going down!");
        }
    }
    return 1;
}

long CServerTableBase::CountDownReservedSeats()
{
    for (long seat = 0; seat < SeatCount(); ++seat) {
        CPlayerConnection* record = playerConnection[seat];
        if (!record->reservedFor)
            continue;
        // The countdown is in passes, not in time. A value of 3 goes to 2, then to 1, and the seat
        // is given up in the third pass, when it reaches 0.
        if (--record->reserveCountdown >= 1)
            continue;
        // The id is read before the seat is deallocated, so RemoveReservedStatus gets it whatever
        // happens to the record.
        const unsigned long player = record->playerId;
        if (!SendDeallocateSlot(seat, player, kDeallocReasonFramework))
            return xErrorf(
                "CServerTableBase::ServerHandler: failed to deallocate reserved slot: %ld, %lu", seat, player);
        RemoveReservedStatus(player);
    }
    return 1;
}

long CServerTableBase::TickTimeDiffServers()
{
    // The servers are copied out first because finished ones are taken off the list below, which
    // must not happen while walking it.
    std::vector<CTimeDiffServer*> servers;
    for (timeDiffServers.First(); timeDiffServers.Exists(); timeDiffServers.Next())
        servers.push_back(static_cast<CTimeDiffServer*>(timeDiffServers.Get()));
    for (CTimeDiffServer* server : servers) {
        bool done = false;
        // A failing server is logged and dropped like a finished one; it does not fail the table's
        // pass.
        if (!server->Handler()) {
            xErrorf("%s", server->GetErrorMsg());
            done = true;
        } else if (server->IsClientDone() || server->ReachedTimeout()) {
            done = true;
        }
        if (done) {
            // The server leaves the list before it is deleted, so the list does not keep a pointer
            // to freed memory.
            timeDiffServers.DeleteItem(server);
            delete server;
        }
    }
    return 1;
}

// --- the round ------------------------------------------------------------------------

long CServerTableBase::RunRoundState()
{
    // Each call runs the method of the current state once. A method moves on by setting
    // roundState, and the new state is handled in a later pass.
    switch (roundState) {
    case kRoundIdle:
        return RoundIdle();
    case kRoundNewRound:
        return RoundNewRound();
    case kRoundBets:
        return RoundBets();
    case kRoundTimeOuts:
        return RoundTimeOuts();
    case kRoundTableInfo:
        return RoundTableInfo();
    case kRoundGame:
        if (!GameHandler())
            return xErrorf("%s", "CServerTableBase::ServerHandler: GameHandler failed");
        return 1;
    default:
        return xErrorf("%s", "CServerTableBase::ServerHandler: Default case reached. Server state is instable!");
    }
}

long CServerTableBase::RoundIdle()
{
    // A table still being created runs its creator's pass and starts no round, even if players are
    // there.
    if (reserveId) {
        long done = 0;
        if (!CreatorPass(&done)) {
            // The creator's reason is what the operator needs: it goes along.
            const char* reason = glb ? glb->error.GetError(nullptr) : nullptr;
            // The reason is copied before xErrorf is called, so it does not depend on the error
            // store staying unchanged while the new text is made.
            const std::string copy = reason ? reason : "";
            return xErrorf("CServerTableBase::ServerHandler: Error in tableCreator->Handler: %s", copy.c_str());
        }
        if (done == 1) {
            // Clearing reserveId ends the creation: later passes look at HavePlayers here and run
            // CheckWantAlloc in ServerHandler.
            reserveId = 0;
            SendJoinTableTrig();
        }
        return 1;
    }
    if (HavePlayers())
        return BeginNewRound();
    return 1;
}

long CServerTableBase::RoundNewRound()
{
    // An installed holdNewRound that says yes leaves the state as it is, so the question is asked
    // again in the next pass and nothing has been sent yet.
    if (holdNewRound && holdNewRound())
        return 1;
    // The store restarts with the round: a joining player sees this round only.
    StopPacketStore();
    ErasePackets();
    // The store is on before the new-round packet goes out on tableNode, so that packet becomes
    // part of what is kept for joining players.
    StartPacketStore();
    if (!SendChangeClientState(kClientStateWaitNewRound))
        return xErrorf("%s", "CServerTableBase::ServerHandler: SendChangeClientState CLIENTTABLEWAITNEWROUND");
    if (!tableNode->SendInit())
        return xErrorf("%s", "CServerTableBase::ServerHandler: tableNode SendInit failed");
    if (!xAddNewRound(*tableNode, betTimeout, xGetTime(), "CServerTableBase::ServerHandler: tableNode"))
        return 0;
    if (!tableNode->SendVIVUPacket())
        return xErrorf("%s", "CServerTableBase::ServerHandler: tableNode SendVIVUPacket failed");
    // With a betTimeout of 20 the clients are told 20 seconds, and the timer runs 30000 ms.
    // halfwayTime becomes 10000 + 10000 = 20000 ms left, which is reached 10 seconds after the
    // start, half of the told time.
    const uint32_t betMs = static_cast<uint32_t>(betTimeout * 1000);
    SetTimeoutTime(betMs + kBetGraceMs, -1);
    halfwayTime = static_cast<long>((betMs >> 1) + kBetGraceMs);
    halfwayDone = 0;
    StartTimer();
    if (!SendChangeClientState(kClientStateCheckBets))
        return xErrorf("%s", "CServerTableBase::ServerHandler: SendChangeClientState CLIENTTABLECHECKBETS");
    roundState = kRoundBets;
    if (!SendNewRoundData())
        return xErrorf("%s", "CServerTableBase::ServerHandler: SendNewRoundData returned False");
    return 1;
}

long CServerTableBase::RoundBets()
{
    // At most one packet is taken per pass. Its data is freed after a successful receive, once
    // CheckIncomingBetData has read it.
    if (tableNode->IsDataAvailable()) {
        // A packet that does not read is dropped; one client's garbage does
        // not end the table for everybody.
        if (!tableNode->RecvVIVUPacket()) {
            xErrorf("%s", "CServerTableBase::ServerHandler: tableNode RecvVIVUPacket failed");
        } else {
            CheckIncomingBetData();
            tableNode->RecvVIVUFree();
        }
    }
    const long left = TimeLeft();
    // Betting ends when the time with its grace is over or when all counting players have bet.
    // Invalid bet flags are removed before the state changes, because RoundTimeOuts judges the
    // seats by their bets.
    if (left < 0 || HasAllPlayersBet() == 1) {
        for (long seat = 0; seat < SeatCount(); ++seat)
            RemoveBetFlagForInvalidPlayers(seat);
        roundState = kRoundTimeOuts;
        return 1;
    }
    // The step below runs once per round, in the first pass with halfwayTime or less left.
    // halfwayDone is reset in RoundNewRound.
    if (halfwayDone || left > halfwayTime)
        return 1;
    halfwayDone = 1;
    for (long seat = 0; seat < SeatCount(); ++seat) {
        const CPlayerConnection* record = playerConnection[seat];
        // Only second seats without a bet are given up at halfway. A player's main seat is kept
        // until RoundTimeOuts looks at it.
        if (record->SlotStatus() == kSlotStatusFree || record->secondSeat != 1 || IsBetInSlot(seat))
            continue;
        const unsigned long player = record->playerId;
        if (!SendDeallocateSlot(seat, player, kDeallocReasonFramework))
            return xErrorf(
                "CServerTableBase::ServerHandler: SendDeallocateSlot failed for player: %lu slot: %ld", player, seat);
    }
    return 1;
}

// Goes through the seats that did not bet. A second seat is given up, and a main seat gets one
// more time-out. If the player has bet on his second seat instead, the two change roles first.
// Example: player 7 has no bet on main seat 0 but one on second seat 2. Seat 2 becomes the main
// seat, seat 0 gets its time-out and, if below the limit, is given up in the second turn.
long CServerTableBase::RoundTimeOuts()
{
    bool swapped = false;
    for (long seat = 0; seat < SeatCount(); ++seat) {
        // After a swap the seat is handled once more, now as a second seat.
        for (int turn = 0; turn < 2; ++turn) {
            CPlayerConnection* record = playerConnection[seat];
            const unsigned long player = record->playerId;
            if (!player || !record->playing)
                break;
            // A bet sets the count back to 0, so only rounds without a bet in a row add up. A
            // reserved seat is spared as well.
            if (HasPlayerBet(seat) || record->reservedFor) {
                record->timeOuts = 0;
                break;
            }
            if (record->secondSeat == 1) {
                if (!SendDeallocateSlot(seat, player, kDeallocReasonFramework))
                    return xErrorf(
                        "CServerTableBase::ServerHandler: SendDeallocateSlot failed for player: %lu slot: %ld", player,
                        seat);
                break;
            }
            long betSeat = -1;
            // The search stops at the lowest-numbered second seat of the same player that has a
            // bet; -1 means there is none.
            for (long other = 0; other < SeatCount() && betSeat < 0; ++other) {
                const CPlayerConnection* candidate = playerConnection[other];
                if (other != seat && candidate->playerId == player && candidate->secondSeat == 1 && HasPlayerBet(other))
                    betSeat = other;
            }
            if (betSeat >= 0) {
                // The flags are changed before the icons go out, since SendIconData reads
                // secondSeat from the record. The 0 sends both icons to everybody.
                playerConnection[betSeat]->secondSeat = 0;
                record->secondSeat = 1;
                if (!SendIconData(seat, 0) || !SendIconData(betSeat, 0))
                    return 0;
                if (!WriteUserToDb(seat) || !WriteUserToDb(betSeat))
                    return 0;
                swapped = true;
            }
            if (record->playerId != player)
                break; // its record could not be written: the seat is gone
            ++record->timeOuts;
            // With maxTimeOuts at 3, the third missed round in a row ends in PlayerTimeOut.
            if (record->timeOuts >= maxTimeOuts) {
                if (!PlayerTimeOut(seat))
                    return 0;
                break;
            }
            // Without a swap the seat is finished. After a swap the second turn finds secondSeat
            // at 1 and deallocates the seat.
            if (betSeat < 0)
                break;
        }
    }
    // One trigger covers all swaps of this pass.
    if (swapped)
        SendJoinTableTrig();
    roundState = kRoundTableInfo;
    return 1;
}

// The state moves to the game last, after bubbles, client state and table information are out, so
// a failure leaves roundState unchanged.
long CServerTableBase::RoundTableInfo()
{
    if (!SendThinkBubbles(0))
        return xErrorf("%s", "CServerTableBase::ServerHandler: SendThinkBubbles failed");
    if (!SendChangeClientState(kClientStateTableInfo))
        return xErrorf("%s", "CServerTableBase::ServerHandler: SendChangeClientState CLIENTTABLERECVTABLEINFO");
    if (!SendTableInfo())
        return xErrorf("%s", "CServerTableBase::ServerHandler: SendTableInfo failed");
    roundState = kRoundGame;
    return 1;
}

long CServerTableBase::BeginNewRound()
{
    // The session index is renewed even when no players are left and the table goes idle.
    if (tableNode)
        tableNode->NewSessionIndex();
    // With nobody left the table falls back to idle with an empty, stopped packet store.
    if (!HavePlayers()) {
        StopPacketStore();
        ErasePackets();
        roundState = kRoundIdle;
        return 1;
    }
    roundState = kRoundNewRound;
    // Each seat with a player id starts out thinking. SetBetFlag takes the bubble away when the
    // bet comes.
    for (long seat = 0; seat < SeatCount(); ++seat)
        thinkFlags[seat] = playerConnection[seat]->playerId != 0 ? 1 : 0;
    // The money goes first because a failed cash read can crash a player; the bubbles sent next
    // then use the seat status as it stands after that.
    if (!SendMoneyData(-1, 0))
        return xErrorf("%s", "CServerTableBase::BeginNewRound: SendMoneyData failed");
    if (!SendThinkBubbles(0))
        return xErrorf("%s", "CServerTableBase::BeginNewRound: SendThinkBubbles failed");
    // Bets and table are cleared here, before a later pass opens betting; left-over flags could
    // make HasAllPlayersBet end it at once.
    ZeroPlayerBetFlags();
    ZeroTable();
    return 1;
}

// Returns at once and does not block. It sets the timer whose TimeLeft also ends the betting and
// the wait for lost links, so it should not be called while one of those is running.
long CServerTableBase::ServerSleep(unsigned long ms)
{
    sleeping = 1;
    SetTimeoutTime(ms, -1);
    StartTimer();
    return 1;
}

// --- think bubbles and bets -------------------------------------------------------------

long CServerTableBase::SetThinking(long seat)
{
    if (!HasSeat(seat) || !thinkFlags)
        return xErrorf("CServerTableBase::SetThinking: Slot is invalid: %ld", seat);
    // Changes the stored flag only; clients see it with the next SendThinkBubbles. SetBetFlag, in
    // contrast, sends the list itself.
    thinkFlags[seat] = 1;
    return 1;
}

long CServerTableBase::ClearThinking(long seat)
{
    if (!HasSeat(seat) || !thinkFlags)
        return xErrorf("CServerTableBase::ClearThinking: Slot is invalid: %ld", seat);
    thinkFlags[seat] = 0;
    return 1;
}

long CServerTableBase::SetBetFlag(long seat, long value)
{
    if (!HasSeat(seat) || !thinkFlags)
        return xErrorf("CServerTableBase::SetBetFlag: Slot is invalid: %ld", seat);
    playerConnection[seat]->betFlag = value;
    // The bubble is the opposite of the bet: any value other than 0 clears it, and 0 brings it
    // back. The whole list then goes to everybody.
    thinkFlags[seat] = value ? 0 : 1;
    return SendThinkBubbles(0);
}

long CServerTableBase::HasAllPlayersBet()
{
    bool anyone = false;
    for (long seat = 0; seat < SeatCount(); ++seat) {
        const CPlayerConnection* record = playerConnection[seat];
        // Empty and reserved seats and those not playing do not hold up the round. A second seat
        // does count, so its player has to bet there too.
        if (!record->playerId || record->reservedFor || !record->playing)
            continue;
        anyone = true;
        if (!HasPlayerBet(seat))
            return 0;
    }
    // With nobody who counts the answer is 0, so the betting runs until its time is over instead
    // of closing at once.
    return anyone ? 1 : 0;
}

// Takes any one seat of a player and checks all his seats that are not reserved. An invalid or
// empty seat gives 0.
long CServerTableBase::HasPlayerBetInAllSlots(long seat)
{
    if (!HasSeat(seat) || !playerConnection[seat]->playerId)
        return 0;
    const unsigned long player = playerConnection[seat]->playerId;
    for (long other = 0; other < SeatCount(); ++other) {
        const CPlayerConnection* record = playerConnection[other];
        if (record->playerId == player && !record->reservedFor && !HasPlayerBet(other))
            return 0;
    }
    return 1;
}

long CServerTableBase::HasChangedState()
{
    // Either state being different from its value at the start of the last ServerHandler pass
    // counts as a change.
    return roundState != passRoundState || gameState != passGameState ? 1 : 0;
}
