// The roulette server table: set-up, seats, bets and what the framework asks
// of the game outside the spin.
#include "CRouletteServerTable.h"

#include <cstring>
#include <new>

#include "CRouletteLayout.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/server/CServerCreateTable.h"
#include "corekit/xErrorf.h"
#include "corekit/xRandom.h"
#include "corekitcomm/CCommNode.h"

CRouletteServerTable::CRouletteServerTable()
    : CRouletteServerTable(EWqVariant::American)
{
}

CRouletteServerTable::CRouletteServerTable(EWqVariant variant)
    : betLimits {}
    , extBetLimits {}
    , hasExtBetLimits(0)
    , betTimes {}
    , laPartage(0)
    , laPartageStart(0)
    , wheelDirection(0)
    , limitLevel(0)
    , m_variant(&CRouletteLayout::Variant(variant))
    , m_layout(&CRouletteLayout::Of(variant))
    , m_wheel([](long pockets) { return static_cast<long>(xRand(static_cast<uint32_t>(pockets))); })
{
    // The limits know the American layout until told otherwise, and would judge the zero area of
    // another variant by it.
    limits.SetLayout(m_layout);
    gameState = kWqStepSpin;
    betTimeout = kWqBetSeconds;
}

CRouletteServerTable::~CRouletteServerTable() = default;

CRouletteServerTable* xWqNewServerTable(EWqVariant variant)
{
    switch (variant) {
    case EWqVariant::European:
        return new (std::nothrow) CEuroserverRouletteServerTable;
    case EWqVariant::French:
        return new (std::nothrow) CFrenchserverRouletteServerTable;
    case EWqVariant::American:
        break;
    }
    return new (std::nothrow) CRouletteServerTable;
}

// Only stores the values; they reach the checks with the next SetLimitLevel.
void CRouletteServerTable::SetBetLimits(const long* values)
{
    std::memcpy(betLimits, values, sizeof(betLimits));
}

// Switches the checks to bet groups at once, but the values themselves reach limits only with the
// next SetLimitLevel, so that call has to come afterwards.
void CRouletteServerTable::SetExtBetLimits(const long* values)
{
    std::memcpy(extBetLimits, values, sizeof(extBetLimits));
    hasExtBetLimits = 1;
    limits.extendedFlag = 1;
}

void CRouletteServerTable::SetBetTimes(const long* seconds)
{
    std::memcpy(betTimes, seconds, sizeof(betTimes));
}

void CRouletteServerTable::SetLimitLevel(long level)
{
    // A level out of range is ignored and the level set before stays in force.
    if (level < 0 || level >= kWqLevels)
        return;
    limitLevel = level;
    limits.SetLevel(betLimits, hasExtBetLimits ? extBetLimits : nullptr, level);
    // Must follow SetLevel, because it copies the MaxNr just set. Without extended limits and with
    // a MaxNr of 50, all five become 50; with the extended flag set it changes nothing and the
    // level's own values stay.
    limits.ResetExtLimits();
}

// --- the variant ----------------------------------------------------------------------

long CRouletteServerTable::GetSingleZeroPayback() const
{
    // The option counts only where the variant has a start position for la partage; elsewhere the
    // answer is 0 even with laPartage set.
    return m_variant->laPartageStart ? laPartage : 0;
}

// Turns 0 into 1 and 1 into 0, so wheelDirection must hold one of the two. Where the variant
// flips, each call changes the direction, so one spin may call it only once; to look at the
// direction, read the field.
long CRouletteServerTable::NextWheelDirection()
{
    if (m_variant->flipsWheel)
        wheelDirection = 1 - wheelDirection;
    return wheelDirection;
}

CRouletteServerPlayer* CRouletteServerTable::CreateSeat(long slot)
{
    return new (std::nothrow) CRouletteServerPlayer(this, slot);
}

CRouletteServerPlayer* CEuroserverRouletteServerTable::CreateSeat(long slot)
{
    return new (std::nothrow) CEuroRouletteServerPlayer(this, slot);
}

CRouletteServerPlayer* CFrenchserverRouletteServerTable::CreateSeat(long slot)
{
    return new (std::nothrow) CFrenchRouletteServerPlayer(this, slot);
}

// --- set-up -------------------------------------------------------------------------

long CRouletteServerTable::ServerInit()
{
    laPartageStart = m_variant->laPartageStart;
    history.reset(new (std::nothrow) CRouletteServerHistoryLed);
    if (!history)
        return xErrorf("%s::ServerInit: No memory for the history", ClassName());
    // The seats are made here and not in the constructor because CreateSeat is virtual: during the
    // base constructor the European and French overrides would not be reached, and their tables
    // would get American seats.
    for (long slot = 0; slot < kWqSeats; ++slot) {
        players[slot].reset(CreateSeat(slot));
        if (!players[slot])
            return xErrorf("%s::ServerInit: No memory for wqPlayer", ClassName());
    }
    // The private table's options reach ParseTableOptions through the
    // framework's table creator.
    if (tableCreator)
        tableCreator->SetParseFunction(this, ParseTableOptions);
    return 1;
}

// Afterwards the seat pointers are null; SlotChanged, StakeOfOtherSeats and SendTableInfo skip
// such seats.
long CRouletteServerTable::ServerExit()
{
    history.reset();
    for (auto& seat : players)
        seat.reset();
    return 1;
}

// --- seats --------------------------------------------------------------------------

long CRouletteServerTable::CreatePlayerGame(long seat, unsigned long)
{
    // A seat number out of range is passed over and still reported as success.
    if (seat >= 0 && seat < kWqSeats && players[seat])
        players[seat]->ResetSeat();
    return 1;
}

long CRouletteServerTable::DeletePlayerGame(long seat)
{
    // Nothing is taken before the spin, so a player who leaves takes his
    // stakes back with him.
    if (seat >= 0 && seat < kWqSeats && players[seat])
        players[seat]->ResetSeat();
    return 1;
}

long CRouletteServerTable::SlotChanged(long seat)
{
    if (!HasSeat(seat) || !players[seat])
        return 1;
    // The reset is handed over as a callback, so the stakes are cleared only if and when
    // SeatIntoRound calls it.
    SeatIntoRound(seat, m_variant->betLogId, m_variant->winLogId,
        "CRouletteServerTable::SlotChanged:", [this, seat] { players[seat]->ResetSeat(); });
    return 1;
}

long CRouletteServerTable::ZeroTable()
{
    for (long seat = 0; seat < kWqSeats; ++seat)
        SlotChanged(seat);
    return 1;
}

// Adds up whole bet tables, finished or not. A player with 10 on seat 0 and 15 on seat 2 gets 15
// with except 0, and 25 with except -1, which matches no seat. A player id of 0 gives 0, as it
// would otherwise match seats without a player.
double CRouletteServerTable::StakeOfOtherSeats(unsigned long playerId, long except) const
{
    double sum = 0;
    for (long seat = 0; seat < kWqSeats; ++seat)
        if (seat != except && playerId && playerConnection[seat]->playerId == playerId && players[seat])
            sum += players[seat]->TotalBet();
    return sum;
}

double CRouletteServerTable::GetPlayerTotalBet(unsigned long playerId)
{
    // Every seat of the player counts, not only his first.
    return StakeOfOtherSeats(playerId, -1);
}

long CRouletteServerTable::IsPlayerPlaying(unsigned long playerId)
{
    return GetPlayerTotalBet(playerId) != 0 ? 1 : 0;
}

// --- bets ---------------------------------------------------------------------------

long CRouletteServerTable::CheckIncomingBetData()
{
    // The callback uses the seat record without a null test, so ServerInit must have made the
    // seats before bets are taken.
    return TakeBetRequests("WqPlayerBet",
        "CRouletteServerTable::CheckIncomingBetData:", [this](long seat) { return players[seat]->GetIncomingBets(); });
}

// Sorts out one seat before the spin: a finished table is checked once more, an unfinished one is
// emptied and its player dropped if stakes lie on it. Empty seats and players whose playing is not
// 1 are left alone, and each path returns 1.
long CRouletteServerTable::RemoveBetFlagForInvalidPlayers(long seat)
{
    static const char* const kWho = "CRouletteServerTable::RemoveBetFlagForInvalidPlayers:";
    if (!HasSeat(seat) || !players[seat])
        return 1;
    const CPlayerConnection* record = playerConnection[seat];
    const unsigned long player = record->playerId;
    if (!player || record->playing != 1)
        return 1;
    CRouletteServerPlayer& wq = *players[seat];
    if (HasPlayerBet(seat)) {
        double cash = 0;
        // Without a known cash amount nothing can be checked, so the table is left as it is.
        if (!ReadUserCash(player, &cash, kWho))
            return 1;
        double total = 0;
        const char* message = nullptr;
        // The cash may have changed since the table was accepted, and stakes on his other seats
        // count against it: with 100 in cash and 60 staked elsewhere, a table of 50 here fails.
        if (!limits.CheckBets(wq.bets, cash - StakeOfOtherSeats(player, seat), &total, 1, &message, 0))
            limits.CleanBets(wq.bets, cash, &total, 1, &message);
        return 1;
    }
    // Stakes that were never finished do not play: the player is dropped,
    // and where nobody takes him off the table his stakes go back.
    if (wq.HasStakes())
        CrashUser(player);
    // CrashUser may have changed the seat, hence the comparison with the id read before it. An
    // unfinished seat without stakes gets here too and is reset without its player being dropped.
    if (SeatPlayer(seat) == player)
        wq.ResetSeat();
    return 1;
}

long CRouletteServerTable::SendTableInfo()
{
    // The conditions run from left to right, so free seats send nothing and the first failed send
    // ends the loop.
    for (long seat = 0; seat < kWqSeats; ++seat)
        if (SeatPlayer(seat) && players[seat] && !players[seat]->SendTableToPlayers(1, 0))
            return xErrorf("%s", "CRouletteServer::SendTableInfo: SendTableToPlayers failed");
    return 1;
}

long CRouletteServerTable::SendGameSpecData()
{
    static const char* const kWho = "CRouletteServerTable::SendGameSpecData:";
    CCommNode* node = playerNode;
    // The amounts come from limits, which holds those of the active level, and not from the stored
    // tables of all levels; a level must therefore be set before this is sent.
    if (!SendTableLimits(limits.minTable, limits.maxTable, kWho))
        return 0;
    const struct {
        const char* name;
        double value;
    } kLimits[] = {
        { "MinNr", limits.minNr },
        { "MaxNr", limits.maxNr },
        { "MinExtern", limits.minExtern },
        { "MaxEven", limits.maxEven },
        { "Max2to1", limits.max2to1 },
    };
    for (const auto& limit : kLimits)
        if (!node->NewItem(limit.name, KDOUBLE, limit.value, KEND))
            return xErrorf("%s NewItem '%s' failed", kWho, limit.name);
    if (!node->NewItem("BetSign", KLONG, limitLevel, KEND))
        return xErrorf("%s NewItem 'BetSign' failed", kWho);
    // The direction as it stands; sending it does not flip it.
    if (!node->NewItem("WheelDir", KLONG, wheelDirection, KEND))
        return xErrorf("%s NewItem 'BetSign' failed", kWho);
    // Goes out only when the table checks by bet group, so the receiver has to manage without this
    // item.
    if (limits.extendedFlag && !node->NewItem("ExtLimits", KDOUBLEARRAY, kWqExtLimits, limits.extLimits, KEND))
        return xErrorf("%s NewItem 'Limits' failed", kWho);
    return 1;
}
