// The mini baccarat server table: set-up, seats, bets and what the framework
// asks of the game outside its game cycle.
#include "CMiniBaccaratServerTable.h"

#include <cstring>
#include <new>

#include "common/core/xMoney.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/server/CServerCreateTable.h"
#include "common/table/xTableItems.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"

// The built-in limits hold until SetBetLimits brings the table's own. The start state matters to
// HavePlayers, which sets the cycle going only while the game is in it.
CMiniBaccaratServerTable::CMiniBaccaratServerTable()
    : betLimits {}
    , timeLimits {}
    , cuttingSeat(0)
    , cutIndex(0)
    , limits(TZqtTableLimits::FromLevel(kZqtDefaultLimits))
    , betSign(0)
    , roundsDealt(0)
    , playerWon(0)
{
    gameState = kZqtStateStart;
    betTimeout = kZqtBetSeconds;
}

CMiniBaccaratServerTable::~CMiniBaccaratServerTable() = default;

void CMiniBaccaratServerTable::SetBetLimits(const long* given)
{
    // Copies the full size of the member array, three levels of nine numbers, so the caller must
    // pass at least 27 longs.
    std::memcpy(betLimits, given, sizeof(betLimits));
    // Until the options choose a level the first one holds.
    ChooseBetLevel(1);
}

void CMiniBaccaratServerTable::SetTimeLimits(const long* given)
{
    std::memcpy(timeLimits, given, sizeof(timeLimits));
}

void CMiniBaccaratServerTable::ChooseBetLevel(long level)
{
    // A level out of range is ignored and the level chosen before stays in force.
    if (level < 1 || level > kZqtBetLevels)
        return;
    // Levels count from 1 but the array from 0: level 2 begins at betLimits + 9 and is sent as
    // BetSign 1.
    limits = TZqtTableLimits::FromLevel(betLimits + (level - 1) * kZqtLimitsPerLevel);
    betSign = level - 1;
}

// --- set-up -------------------------------------------------------------------------

long CMiniBaccaratServerTable::ServerInit()
{
    // The nothrow form gives a null pointer when memory runs out instead of throwing, so the
    // failure comes back as a 0 from Create.
    if (!players.Create([this](long seat) { return new (std::nothrow) CMiniBaccaratServerPlayer(this, seat); },
            "CMiniBaccaratServerTable::ServerInit: No memory for bjPlayer"))
        return 0;
    // The option parser is registered only where a table creator exists; a table without one keeps
    // its first bet level.
    if (tableCreator)
        tableCreator->SetParseFunction(this, ParseTableOptions);
    for (long& card : coup.player)
        card = kZqtNoCard;
    for (long& card : coup.banker)
        card = kZqtNoCard;
    return shoe.Init();
}

long CMiniBaccaratServerTable::ServerExit()
{
    players.Free();
    return 1;
}

// --- seats --------------------------------------------------------------------------

long CMiniBaccaratServerTable::CreatePlayerGame(long seat, unsigned long)
{
    return players.ResetSeat(seat);
}

long CMiniBaccaratServerTable::DeletePlayerGame(long seat)
{
    // Nothing is booked before the deal and everything at it: a player who
    // leaves before the cards leaves no bet behind, one who leaves after them
    // has his coup booked already.
    return players.ResetSeat(seat);
}

long CMiniBaccaratServerTable::SlotChanged(long seat)
{
    return players.SeatIntoRound(*this, seat, kZqtCodeBet, kZqtCodeWin, "CMiniBaccaratServerTable::SlotChanged:");
}

long CMiniBaccaratServerTable::ZeroTable()
{
    // Clears the seats' bets and bookings as well as the cards, so whatever still needs the coup
    // has to be done first. The cycle calls this before a new game and again once the results are
    // out.
    players.ZeroSeats(*this);
    coup = TZqtCoup {};
    return 1;
}

bool CMiniBaccaratServerTable::IsSeatPlaying(long seat) const
{
    // The order of the tests matters: the connection entry is touched only when HasSeat accepts
    // the seat number.
    return HasSeat(seat) && playerConnection[seat]->playerId != 0 && playerConnection[seat]->playing == 1;
}

long CMiniBaccaratServerTable::HavePlayers()
{
    // In the start state this is more than a question: it moves an idle round machine into the
    // game phase and still answers 0. Once GameHandler has left the start state, the method only
    // looks for a playing seat.
    if (gameState == kZqtStateStart) {
        // The cycle begins in the game phase; its first pass follows at once.
        if (roundState == kRoundIdle) {
            roundState = kRoundGame;
            SendChangeClientState(kClientStateGame);
        }
        return 0;
    }
    if (!players[0])
        return 0;
    for (long seat = 0; seat < kZqtSeats; ++seat)
        if (IsSeatPlaying(seat))
            return 1;
    return 0;
}

// Lets one player hold several seats on the same cash: with 100 in cash and 60 pending on another
// seat, 40 is left for this one. Id 0 means no player and gives 0, so empty seats are not added up
// as if one player held them.
double CMiniBaccaratServerTable::StakeOfOtherSeats(unsigned long playerId, long except) const
{
    double sum = 0;
    for (long seat = 0; seat < kZqtSeats; ++seat)
        if (seat != except && playerId && SeatPlayer(seat) == playerId && players[seat])
            sum += players[seat]->Pending();
    return xCents(sum);
}

// Counts all of the player's seats, but only what is not yet settled, so it drops as the deal
// books them.
double CMiniBaccaratServerTable::GetPlayerTotalBet(unsigned long playerId)
{
    double sum = 0;
    for (long seat = 0; seat < kZqtSeats; ++seat)
        if (playerId && SeatPlayer(seat) == playerId && players[seat])
            sum += players[seat]->Pending();
    return xCents(sum);
}

long CMiniBaccaratServerTable::IsPlayerPlaying(unsigned long playerId)
{
    if (gameState == kZqtStateEnd || !playerId)
        return 0;
    // Asks for TotalBet and not Pending, so a player whose bets are already booked still counts as
    // playing until his record is reset or the end state is reached.
    for (long seat = 0; seat < kZqtSeats; ++seat)
        if (SeatPlayer(seat) == playerId && players[seat] && players[seat]->TotalBet() != 0)
            return 1;
    return 0;
}

// --- bets ---------------------------------------------------------------------------

long CMiniBaccaratServerTable::IsBetInSlot(long seat)
{
    // Every seat has a record, so a second seat without a bet is not freed
    // halfway through the bet time.
    return players[0] && HasSeat(seat) ? 1 : 0;
}

long CMiniBaccaratServerTable::CheckIncomingBetData()
{
    return TakeBetRequests("BaPlayerBet", "CMiniBaccaratServerTable::CheckIncomingBetData:", [this](long seat) {
        return players[seat]->GetIncomingBets();
    });
}

// Decides which of a seat's bets go into the coup: they stand as they are, stand after being
// trimmed to the limits, or are cleared. Seats are judged one at a time and a cleared seat frees
// its stake. With 100 in cash and final bets of 60 on two seats, the seat checked first has only
// 40 available and is cleared; the other then has the full 100 and can stand.
long CMiniBaccaratServerTable::RemoveBetFlagForInvalidPlayers(long seat)
{
    static const char* const kWho = "CMiniBaccaratServerTable::RemoveBetFlagForInvalidPlayers:";
    if (!IsSeatPlaying(seat) || !players[seat])
        return 1;
    CMiniBaccaratServerPlayer& record = *players[seat];
    const unsigned long player = SeatPlayer(seat);
    // Kept to tell at the end whether the client's view of its bets is out of date.
    const TZqtBets before = record.bets;
    bool stands = false;
    if (!HasPlayerBet(seat) || !record.finalFlag) {
        // Bets that were never finished are nobody's to settle; a client
        // that leaves them is not playing by the rules.
        if (before.Total() != 0)
            CrashUser(player);
    } else {
        double cash = 0;
        // If the cash cannot be read, stands remains false and the bets are cleared: no stake is
        // played without knowing that it is covered.
        if (ReadUserCash(player, &cash, kWho)) {
            const double available = xCents(cash - StakeOfOtherSeats(player, seat));
            stands = xZqtBetsAreAmounts(record.bets) && CheckBetLimits(record.bets, available, limits, 1, nullptr);
            if (!stands && xZqtBetsAreAmounts(record.bets)) {
                TrimBetsToLimits(&record.bets, limits);
                // Checked again because trimming looks only at the limits. Bets that still exceed
                // the available cash fail here and are cleared.
                stands = CheckBetLimits(record.bets, available, limits, 1, nullptr) != 0;
            }
        }
    }
    if (!stands) {
        // Only final bets that pass are settled: the seat plays no coup.
        record.ResetSeat();
        playerConnection[seat]->betFlag = 0;
    }
    // The bets may have been trimmed or cleared, so the kept sum is brought back in line with
    // them.
    record.TotalBet();
    if (record.bets == before)
        return 1;
    // A message that fails is only reported. What the seat plays is already decided, and the round
    // goes on.
    if (!record.SendTableToPlayers(1, 1))
        xErrorf("%s SendTableToPlayers failed", kWho);
    return 1;
}

// --- packets ------------------------------------------------------------------------

long CMiniBaccaratServerTable::SendTableInfo()
{
    return players.SendTableInfo(*this, "CMiniBaccaratServerTable::SendTableInfo:");
}

long CMiniBaccaratServerTable::SendGameSpecData()
{
    static const char* const kWho = "CMiniBaccaratServerTable::SendGameSpecData:";
    CCommNode* node = playerNode;
    if (!SendTableLimits(limits.minTable, limits.maxTable, kWho))
        return 0;
    const struct {
        const char* name;
        double value;
        const char* failure; // the item named by the error
    } kItems[] = {
        { "MinPlayer", limits.minPlayer, "MinTable" },
        { "MaxPlayer", limits.maxPlayer, "MaxTable" },
        { "MinBanker", limits.minBanker, "MinTable" },
        { "MaxBanker", limits.maxBanker, "MaxTable" },
        { "MinLoneTie", limits.minLoneTie, "MinTable" },
        { "MinTie", limits.minTie, "MaxTable" },
        { "MaxTie", limits.maxTie, "MaxTable" },
    };
    // The items go one by one into the packet being built on the player's node. The first failure
    // ends the method, and BetSign is then not added.
    for (const auto& item : kItems)
        if (!node->NewItem(item.name, KDOUBLE, item.value, KEND))
            return xErrorf("%s NewItem '%s' failed", kWho, item.failure);
    if (!node->NewItem("BetSign", KLONG, betSign, KEND))
        return xErrorf("%s NewItem 'BetSign' failed", kWho);
    return 1;
}

long CMiniBaccaratServerTable::SendNewRoundData()
{
    // This game adds nothing to the new-round data, so it just reports success.
    return 1;
}
