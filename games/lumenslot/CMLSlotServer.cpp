/*
 * Ties the generic machine table to the poker reel machine: it loads the reel data, creates one
 * machine per seat, hands each request to that machine and builds the packets that tell the table
 * what happened. Requests arrive in Act, ActMoneyInsert or ActCashOut, and the machine's answer is
 * returned unchanged. The BrCast methods read credits, virtual money, bets, stops and wins as they
 * stand, so the state has to be settled before one is called. SetResFileName must succeed before
 * ServerInit, which refuses a strip that is too short.
 */
#include "CMLSlotServer.h"

#include <cstdio>
#include <new>
#include <string>

#include "CMLSlotServerPlayer.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xDebug.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"

CMLSlotServer::CMLSlotServer()
    : CMachineServerTable(kQ7TableSpec)
{
}

CMLSlotServer::~CMLSlotServer() = default;

long CMLSlotServer::SetResFileName(const char* path)
{
    // Loaded into a local and moved over only on success, so a failed load leaves the earlier data
    // in place.
    TQ7ReelData data;
    if (!xLoadQ7ReelData(path, &data)) {
        const char* cause = glb ? glb->error.GetError(nullptr) : nullptr;
        // The cause is copied before xErrorf runs, so the new message does not depend on the error
        // object's own text while it is being formed.
        const std::string copy = cause ? cause : "";
        return xErrorf("CMLSlotServer:SetResFileName: Error: could not load res file. %s", copy.c_str());
    }
    m_data = std::move(data);
    return 1;
}

long CMLSlotServer::ServerInit()
{
    if (m_data.strip.size() < static_cast<size_t>(kQ7MinReelSize))
        return xErrorf("%s", "CMLSlotServer::ServerInit(), could not init serverPlayer");
    return CMachineServerTable::ServerInit();
}

// Returns null when memory runs out. The casts of Machine(seat) in the methods below rely on every
// machine being made here as a CMLSlotServerPlayer.
CMachineServerBase* CMLSlotServer::CreateMachine(long seat)
{
    return new (std::nothrow) CMLSlotServerPlayer(*this, seat);
}

const TMachineMessage* CMLSlotServer::Messages(long* count) const
{
    *count = static_cast<long>(std::size(kQ7Messages));
    return kQ7Messages;
}

// Expects a seat that has a machine, as the pointer is not tested. Only spin and hold read
// values[0]; the other requests carry nothing that is used here.
EMachineAct CMLSlotServer::Act(long message, long seat, const long* values)
{
    auto* machine = static_cast<CMLSlotServerPlayer*>(Machine(seat));
    switch (message) {
    case kQ7MessageBet:
        return machine->AddBet(1);
    case kQ7MessageNewRound:
        // A new round leaves the machine itself untouched; only the packets for the seat's player
        // are erased.
        ErasePacketsForPlayer(SeatPlayer(seat), 1, 1);
        return EMachineAct::Done;
    case kQ7MessageSpin:
        return machine->Spin(values[0]);
    case kQ7MessageBetMax:
        return machine->BetMax();
    case kQ7MessageOldBet:
        return machine->OldBet();
    case kQ7MessageHold:
        return machine->ToggleHold(values[0]);
    default:
        return Fail("ProcessIncomingData", "unknown request %ld!", message);
    }
}

EMachineAct CMLSlotServer::ActMoneyInsert(long seat, long credits, long chip)
{
    return static_cast<CMLSlotServerPlayer*>(Machine(seat))->AddCredits(credits, chip);
}

EMachineAct CMLSlotServer::ActCashOut(long seat, long)
{
    return static_cast<CMLSlotServerPlayer*>(Machine(seat))->DoCashOut();
}

// --- broadcasts -------------------------------------------------------------------------

long CMLSlotServer::AddStops(CCommNode& node, const char* op, long seat, bool asUnsigned)
{
    long stops[kQ7Reels] = {};
    static_cast<CMLSlotServerPlayer*>(Machine(seat))->Reels().GetStops(stops);
    long ok = 0;
    // The same stops travel under one item name in two array types: BrCastFirstSpin asks for
    // unsigned except for kQ7BrcSpinFirst, and BrCastSpinAgain for signed. A reader of the packet
    // depends on the type, so keep each broadcast's choice.
    if (asUnsigned) {
        unsigned long values[kQ7Reels];
        for (long reel = 0; reel < kQ7Reels; ++reel)
            values[reel] = static_cast<unsigned long>(stops[reel]);
        ok = node.NewItem(kQ7ItemPositions, KULONGARRAY, kQ7Reels, values, KEND);
    } else {
        ok = node.NewItem(kQ7ItemPositions, KLONGARRAY, kQ7Reels, stops, KEND);
    }
    return ok ? 1 : xErrorf("CMLSlotServer::%s(), Unable to create VIVU data 'MLREELPOSITIONS'.", op);
}

long CMLSlotServer::AddDelays(CCommNode& node, const char* op, long seat)
{
    long delays[kQ7Reels] = {};
    // The delays are drawn here and stored nowhere on the server, so each call makes a fresh draw;
    // call it once per packet.
    static_cast<CMLSlotServerPlayer*>(Machine(seat))->Reels().DrawDelays(delays);
    if (node.NewItem(kQ7ItemDelays, KLONGARRAY, kQ7Reels, delays, KEND))
        return 1;
    return xErrorf("CMLSlotServer::%s(), Unable to create VIVU data 'MLREELDELAYS'.", op);
}

long CMLSlotServer::AddFlag(CCommNode& node, const char* op, const char* name, long value)
{
    // Any value other than 0 is sent as true.
    if (node.NewItem(name, KBOOL, value != 0, KEND))
        return 1;
    char upper[64];
    xUpperName(name, upper, sizeof(upper));
    return xErrorf("CMLSlotServer::%s(), unable to create VIVU item '%s'!", op, upper);
}

long CMLSlotServer::BrCastMoneyInsert(long seat, long inserted, long chip)
{
    static const char* const kOp = "BrCastMoneyInsert";
    xDebugTrace("BrCastMoneyInsert: player: %ld insCr: %ld totCr: %ld chipSel: %ld virtCash: %.2f\n", seat, inserted,
        credits[seat], chip, virtualMoney[seat]);
    // The chain of && ends at the first item that cannot be made, so a packet is reported as
    // failed rather than completed with a gap.
    return Broadcast(seat, kQ7BrcMoneyInsert, kOp, [&](CCommNode& node) {
        return AddLong(node, kOp, kQ7ItemCredits, inserted) && AddLong(node, kOp, kQ7ItemTotCredits, credits[seat])
            && AddLong(node, kOp, kQ7ItemChip, chip) && AddDouble(node, kOp, kQ7ItemVirtualCash, virtualMoney[seat]);
    });
}

long CMLSlotServer::BrCastBet(long seat)
{
    static const char* const kOp = "BrCastBet";
    xDebugTrace("BrCastBet: player: %ld totCr: %ld\n", seat, credits[seat]);
    return Broadcast(
        seat, kQ7BrcBet, kOp, [&](CCommNode& node) { return AddLong(node, kOp, kQ7ItemTotCredits, credits[seat]); });
}

// Serves several broadcasts that differ in their items. kQ7BrcSpinFirst carries the handle flag
// and the bet, kQ7BrcBetMax neither of them, and any other name the bet without the flag; stops,
// delays, credits and virtual cash go with all of them.
long CMLSlotServer::BrCastFirstSpin(long seat, const char* name, long handlePull)
{
    // The error texts use the packet name without its first two characters, so a name must have at
    // least two. kOp points into op, which therefore has to live until Broadcast returns.
    const std::string op = std::string("BrCast") + (name + 2);
    const char* kOp = op.c_str();
    const long bet = Machine(seat)->bet;
    const bool spin = std::string(name) == kQ7BrcSpinFirst;
    const bool betMax = std::string(name) == kQ7BrcBetMax;
    return Broadcast(seat, name, kOp, [&](CCommNode& node) {
        if (!AddStops(node, kOp, seat, !spin) || !AddDelays(node, kOp, seat))
            return false;
        if (spin && !AddFlag(node, kOp, kQ7ItemHandlePull, handlePull))
            return false;
        if (!AddLong(node, kOp, kQ7ItemTotCredits, credits[seat]))
            return false;
        if (!betMax && !AddLong(node, kOp, kQ7ItemSpinBet, bet))
            return false;
        // The comparison gives a bool like the other returns; the lambda's return type is deduced
        // and all of them must agree.
        return AddDouble(node, kOp, kQ7ItemVirtualCash, virtualMoney[seat]) != 0;
    });
}

// Sends the second spin together with its result: winId and winAmount are read from the machine
// while the packet is built, so the hand must be valued and the credits updated beforehand.
long CMLSlotServer::BrCastSpinAgain(long seat, long handlePull)
{
    static const char* const kOp = "BrCastSpinAgain";
    const auto* machine = static_cast<const CMLSlotServerPlayer*>(Machine(seat));
    return Broadcast(seat, kQ7BrcSpinAgain, kOp, [&](CCommNode& node) {
        return AddStops(node, kOp, seat, false) && AddDelays(node, kOp, seat)
            && AddFlag(node, kOp, kQ7ItemHandlePull, handlePull) && AddLong(node, kOp, kQ7ItemWinId, machine->winId)
            && AddLong(node, kOp, kQ7ItemWinAmount, machine->winAmount)
            && AddLong(node, kOp, kQ7ItemTotCredits, credits[seat]);
    });
}

// hold is the state after the change, sent as a flag beside the reel's number; neither is checked
// here, so the caller passes a valid reel.
long CMLSlotServer::BrCastHoldChange(long seat, long reel, long hold)
{
    static const char* const kOp = "BrCastHoldChange";
    xDebugTrace("BrCastHoldClick: player: %ld reel: %ld status:%ld\n", seat, reel, hold);
    return Broadcast(seat, kQ7BrcHold, kOp, [&](CCommNode& node) {
        return AddLong(node, kOp, kQ7ItemHoldReel, reel) && AddFlag(node, kOp, kQ7ItemHoldStatus, hold);
    });
}

// Carries the virtual money alone, without the credits, so that balance must already include the
// cash-out when this is called.
long CMLSlotServer::BrCastCashOut(long seat)
{
    static const char* const kOp = "BrCastCashOut";
    xDebugTrace("BrCastCashOut: player: %ld\n", seat);
    return Broadcast(seat, kQ7BrcCashOut, kOp,
        [&](CCommNode& node) { return AddDouble(node, kOp, kQ7ItemVirtualCash, virtualMoney[seat]); });
}
