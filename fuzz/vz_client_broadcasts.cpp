// Fuzz target: a table-node packet of arbitrary text as the three-reel
// slot's client table reads it: the machines' broadcasts (money inserted,
// spins, cash-outs) of every seat. One table stays open, without a window,
// from input to input: the player at one machine, other players at the
// rest. Whatever a packet holds, each machine shows figures it can show:
// credits not below zero, a bet of the machine's coins, reel stops on the
// strips, a win lamp that exists, the money under it finite and in whole
// cents; the packet is taken off the node and nothing crashes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CVZClientTable.h"
#include "common/core/xMoney.h"
#include "common/game/machine/CMachineClientMachine.h"
#include "common/game/machine/CReelAnimation.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/xComm.h"

namespace {

constexpr long kTableId = 1080007;
constexpr unsigned long kPlayer = 41;
constexpr long kOwnSeat = 2;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Text arriving on the table node as a packet of the server; 1 when it came.
long Arrive(CCommNode& node, const char* text, size_t size)
{
    SXPacket* packet = CCommNode::BuildPacket(
        2, node.GetId(), node.GetName(), node.GetNodeType(), 0, text, static_cast<long>(size));
    if (!packet)
        return 0;
    const long arrived = node.RecvIncomingFromComm(packet);
    xFreeMem(packet, __FILE__, __LINE__);
    return arrived;
}

// The client table, opened once: bot mode (no window), the player at
// machine kOwnSeat and the other machines taken by other players, so that
// each machine follows its broadcasts.
CVZClientTable* Table()
{
    static CVZClientTable* s_table = [] {
        xEnsureProcessGlobals();
        if (!xCommStartup(glb, sglb))
            std::abort();
        auto* table = new CVZClientTable;
        table->SetPlayerId(kPlayer);
        table->SetBotMode(1);
        if (table->InitTable(kTableId, 0, 0, 0, 0) != 1 || !table->tableNode)
            std::abort();
        // The replay of a joining player is over: broadcasts are read as
        // they come.
        const char end[] = "ReconnectEnd\n";
        if (!Arrive(*table->tableNode, end, sizeof(end) - 1))
            std::abort();
        for (int i = 0; i < 10 && table->IsReconnecting(); ++i)
            table->ClientHandler();
        if (table->IsReconnecting())
            std::abort();
        if (!table->AllocateSlot(kOwnSeat, kPlayer) || !table->HandleAllocate(kOwnSeat, kPlayer, 1)
            || table->GetOwnMachine() != kOwnSeat)
            std::abort();
        for (long seat = 0; seat < kMachineSeats; ++seat)
            if (seat != kOwnSeat)
                table->HandleAllocate(seat, kPlayer + 1 + static_cast<unsigned long>(seat), 1);
        return table;
    }();
    return s_table;
}

void CheckMachine(CVZClientTable& table, long index)
{
    CMachineClientMachine* machine = table.Machine(index);
    Check(machine != nullptr);
    Check(machine->GetCredits() >= 0);
    Check(machine->GetBet() >= 0 && machine->GetBet() <= table.Spec().maxBet);
    Check(machine->GetWinId() >= 0 && machine->GetWinId() <= 9);
    Check(machine->GetWinAmount() >= 0);
    for (long reel = 0; reel < table.Spec().reelCount; ++reel)
        Check(machine->GetStop(reel) >= 0 && machine->GetStop(reel) < CReelAnimation::kFrames / 2);
    const double money = table.GetVirtualMoney(index);
    Check(std::isfinite(money) && money >= 0 && xCents(money) == money);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CVZClientTable& table = *Table();
    CCommNode* node = table.tableNode;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const long arrived = Arrive(*node, text.c_str(), text.size());
    if (!arrived)
        return 0;
    // A packet that does not read is an error of its own; the table goes on.
    table.ProcessIncommingData();
    Check(!node->IsDataAvailable());
    for (long seat = 0; seat < kMachineSeats; ++seat) {
        if (CMachineClientMachine* machine = table.Machine(seat))
            machine->MachineHandler();
        CheckMachine(table, seat);
    }
    return 0;
}
