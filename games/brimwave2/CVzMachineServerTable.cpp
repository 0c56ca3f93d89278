/*
 * Checks a player's spin message and hands it to the machine at that seat, and broadcasts spin
 * results, mega-jackpot wins and the jackpot size. The size goes out from table reset, the
 * periodic handler and table information, all through BrCastJackpotSize, which compares against
 * lastJackpotSize and stays quiet while nothing has changed. The base class's ZeroTable and
 * GameHandler run first, and their failure ends the call before anything is sent.
 */
#include "CVzMachineServerTable.h"

#include <cstring>
#include <new>

#include "CServerMachine.h"
#include "corekit/xErrorf.h"
#include "corekit/xRandom.h"
#include "corekit/xClock.h"
#include "corekitcomm/CCommNode.h"
#include "db/CDBConn.h"
#include "xZw2Outcome.h"

namespace {

constexpr long kSpinCoins = 0;
constexpr long kSpinCredits = 1;
constexpr long kSpinHandlePull = 2;

// A text field of a user record, up to its end even when it is not ended.
void CopyField(const char* field, size_t size, char* out, size_t outSize)
{
    // The length stops at outSize - 1 so the terminator always fits; outSize must be at least 1.
    // An 8-byte field with no terminator copied into 9 bytes keeps all 8 characters and ends at
    // out[8].
    const size_t length = strnlen(field, size < outSize ? size : outSize - 1);
    std::memcpy(out, field, length);
    out[length] = '\0';
}

} // namespace

CVzMachineServerTable::CVzMachineServerTable()
    : CMachineServerTable(kZw2TableSpec)
{
}

uint32_t CVzMachineServerTable::Random(uint32_t bound)
{
    if (m_random) {
        const uint32_t value = m_random(bound);
        // A supplied source may break the range, so a value at or above the bound becomes 0: with
        // bound 10, a drawn 10 gives 0.
        return value < bound ? value : 0;
    }
    return xOutcomeRand(bound);
}

CMachineServerBase* CVzMachineServerTable::CreateMachine(long seat)
{
    // Gives null instead of throwing when memory runs out, so a seat can be without a machine;
    // IsPlayerPlaying tests for that.
    return new (std::nothrow) CServerMachine(*this, seat);
}

const TMachineMessage* CVzMachineServerTable::Messages(long* count) const
{
    *count = static_cast<long>(std::size(kZw2Messages));
    return kZw2Messages;
}

EMachineAct CVzMachineServerTable::Act(long, long seat, const long* values)
{
    static const char* const kOp = "ProcessIncommingData";
    const unsigned long player = SeatPlayer(seat);
    const long coins = values[kSpinCoins];
    // The message values come from the client, so each is checked before the machine sees it. A
    // bet of 0 is refused as well as one above kZw2MaxBet.
    if (coins < 1 || coins > kZw2MaxBet)
        return Refuse(kOp, "error in VIVU data! (playerId=%lu tried to bet %ld coins)", player, coins);
    if (values[kSpinHandlePull] < 0 || values[kSpinHandlePull] > 1)
        return Refuse(kOp, "error in VIVU data! (playerId=%lu, handlepull=%ld)", player, values[kSpinHandlePull]);
    // The client's own count is not used, but a negative one is no count.
    if (values[kSpinCredits] < 0)
        return Refuse(kOp, "error in VIVU data! (playerId=%lu, creditsInMachine=%ld)", player, values[kSpinCredits]);
    // The cast holds because CreateMachine makes nothing but CServerMachine objects for this
    // table.
    auto* machine = static_cast<CServerMachine*>(Machine(seat));
    return machine->SpinClick(coins, values[kSpinHandlePull]);
}

// --- the table's round -------------------------------------------------------------------

long CVzMachineServerTable::ZeroTable()
{
    if (!CMachineServerTable::ZeroTable())
        return 0;
    // Marking the time here makes GameHandler wait a full interval from the reset before its first
    // announcement.
    m_sizeSentAt = static_cast<uint32_t>(xGetTime());
    if (!BrCastJackpotSize("ZeroTable"))
        return xErrorf("%s", "CVzMachineServerTable::ZeroTable(), unable to broadcast jackpot size!");
    return 1;
}

long CVzMachineServerTable::GameHandler()
{
    if (!CMachineServerTable::GameHandler())
        return 0;
    const auto now = static_cast<uint32_t>(xGetTime());
    // Unsigned subtraction keeps the elapsed time right when the 32-bit clock wraps: sent at
    // 4294967000 and now 500 gives 796 ms.
    if (now - m_sizeSentAt < static_cast<uint32_t>(kZw2JackpotSizeEveryMs))
        return 1;
    // The mark moves before the broadcast, so a failed or skipped announcement waits a whole
    // interval for its next turn instead of being tried on every call.
    m_sizeSentAt = now;
    if (!BrCastJackpotSize("TimerHandler"))
        return xErrorf("%s", "CVzMachineServerTable::TimerHandler(), unable to broadcast jackpot size!");
    return 1;
}

long CVzMachineServerTable::SendTableInfo()
{
    if (!BrCastJackpotSize("SendTableInfo"))
        return xErrorf("%s", "CVzMachineServerTable::SendTableInfo(), unable to broadcast jackpot size!");
    return 1;
}

long CVzMachineServerTable::IsPlayerPlaying(unsigned long playerId)
{
    // Player 0 stands for nobody here; without this test it would match a seat whose SeatPlayer is
    // 0.
    if (!playerId)
        return 0;
    for (long seat = 0; seat < kMachineSeats; ++seat) {
        const auto* machine = static_cast<const CServerMachine*>(Machine(seat));
        if (SeatPlayer(seat) == playerId && machine && machine->HasBonusItems() && credits[seat] != 0)
            return 1;
    }
    return 0;
}

// --- broadcasts --------------------------------------------------------------------------

long CVzMachineServerTable::BrCastSpinResult(
    long seat, const TZw2Spin& spin, long coins, long collected, long handlePull)
{
    static const char* const kOp = "BrCastSpinResult";
    return Broadcast(seat, kZw2BrcSpin, kOp, [&](CCommNode& node) {
        // The chain stops at the first item that cannot be added. Credits and virtual money are
        // read from the table and not from the spin, so both must be up to date before this is
        // called.
        return AddLong(node, kOp, "WinAmount", spin.pay) && AddLongs(node, kOp, "ReelPos", spin.stops, kZw2Reels)
            && AddLong(node, kOp, "WinID", spin.winId) && AddLong(node, kOp, "BonusID", spin.bonusId)
            && AddLong(node, kOp, "BonusWinAmount", spin.bonusCoins)
            && AddLong(node, kOp, "Credits", credits[seat]) && AddLong(node, kOp, "CoinsBetted", coins)
            && AddLong(node, kOp, "BonusItemsCollected", collected)
            && AddLong(node, kOp, "HandlePull", handlePull)
            && AddDouble(node, kOp, kZw2ItemVirtualMoney, virtualMoney[seat])
            // No player is a test player: the clients' own item stays 0.
            && AddLong(node, kOp, "vz_special_tst", 0);
    });
}

long CVzMachineServerTable::BrCastMegaJackPot(long seat, double amount)
{
    static const char* const kOp = "BrCastMegaJackPot";
    const unsigned long player = SeatPlayer(seat);
    c2dbUser record {};
    c2dbUser* buffer = &record;
    long ok = 0;
    if (!db || !player || !db->GetUserInfo(static_cast<long>(player), &buffer, &ok) || !ok) {
        LogDbErrors("CVzMachineServerTable::BrCastMegaJackPot: db call returned error:");
        return 1;
    }
    // One byte more than the record's field, so a field filled to its last byte loses no character
    // to the terminator.
    char name[sizeof(record.firstName) + 1];
    char location[sizeof(record.countryCode) + 1];
    CopyField(record.firstName, sizeof(record.firstName), name, sizeof(name));
    CopyField(record.countryCode, sizeof(record.countryCode), location, sizeof(location));
    return Broadcast(seat, kZw2BrcMega, kOp, [&](CCommNode& node) {
        return AddDouble(node, kOp, "WinAmount", amount) && node.NewItem("WinName", KSTRING, name, KEND)
            && node.NewItem("WinLocation", KSTRING, location, KEND);
    });
}

long CVzMachineServerTable::BrCastJackpotSize(const char* op)
{
    // With no valid coin value there is no size to announce. That counts as success, so callers
    // such as ZeroTable raise no error for it.
    if (coinIndex < 0 || coinIndex >= kMachineCoinValues)
        return 1;
    const double size = GetMegaJPSize();
    // Exact comparison works here, as lastJackpotSize is a stored result of the same calculation.
    if (size == lastJackpotSize)
        return 1;
    ErasePacketsForPlayer(0, 1, 1);
    CCommNode* node = tableNode;
    if (!node)
        return 1;
    if (!node->SendInit() || !SendEnterPlayerData(node, 0, 0, kZw2BrcJackpotSize)
        || !AddDouble(*node, op, "JackPotSize", size) || !SendExitPlayerData(node) || !node->SendVIVUPacket())
        return 0;
    // Stored only after the packet was sent: a failure leaves the old value, so the next call sees
    // a difference and tries again.
    lastJackpotSize = size;
    return 1;
}
