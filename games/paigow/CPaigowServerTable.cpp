// The pai gow server table: set-up, seats, bets, the table options and the
// game store.
#include "CPaigowServerTable.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "common/cards/CDeck.h"
#include "common/core/xMoney.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/server/CServerCreateTable.h"
#include "common/table/xTableItems.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"
#include "db/CDBConn.h"

CPaigowServerTable::CPaigowServerTable()
    : betLimits {}
    , timeLimits {}
    , playerMayBank(1)
    , minTable(kQvMinTable)
    , maxTable(kQvMaxTable)
    , betSign(0)
    , handTime(0)
    , bankerSeat(kQvDealer)
    , bankerCandidate(0)
    , dealerBanksNext(1)
    , deck(nullptr)
{
    // These two belong to the base class, so they cannot stand in the initializer list above.
    gameState = kQvStateStart;
    betTimeout = kQvBetSeconds;
}

CPaigowServerTable::~CPaigowServerTable()
{
    delete deck;
}

void CPaigowServerTable::SetDeck(CDeck* given)
{
    // The table owns its deck, so the earlier one is freed here; the caller must not pass the deck
    // already held, nor delete the one he passes.
    delete deck;
    deck = given;
}

void CPaigowServerTable::SetBetLimits(const long* limits)
{
    // Copies the whole member array, so the caller must supply kQvBetLimits values and may drop
    // his own array afterwards.
    std::memcpy(betLimits, limits, sizeof(betLimits));
}

void CPaigowServerTable::SetTimeLimits(const long* limits)
{
    std::memcpy(timeLimits, limits, sizeof(timeLimits));
}

long CPaigowServerTable::GetBetLimit(long index) const
{
    return index >= 0 && index < kQvBetLimits ? betLimits[index] : 0;
}

long CPaigowServerTable::GetTimeLimit(long index) const
{
    return index >= 0 && index < kQvTimeLimits ? timeLimits[index] : 0;
}

// --- set-up -------------------------------------------------------------------------

long CPaigowServerTable::ServerInit()
{
    // The nothrow form gives a null pointer instead of an exception when memory runs out, in
    // keeping with the 0 returned for failure here.
    if (!players.Create([this](long seat) { return new (std::nothrow) CPaigowServerPlayer(this, seat); },
            "CPaigowServerTable::ServerInit: No memory for the hands"))
        return 0;
    if (tableCreator)
        tableCreator->SetParseFunction(this, ParseTableOptions);
    // A deck handed over through SetDeck is kept; only a table without one makes its own. Either
    // way the deck is initialised below.
    if (!deck) {
        deck = new (std::nothrow) CDeck;
        if (!deck)
            return xErrorf("%s", "CPaigowServerTable::ServerInit: No memory for deck");
    }
    return deck->Init(1, kQvDeckCards);
}

long CPaigowServerTable::ServerExit()
{
    players.Free();
    if (deck) {
        deck->Exit();
        delete deck;
        // Cleared so that the destructor's delete does nothing and a later ServerInit makes a new
        // deck.
        deck = nullptr;
    }
    ForgetLeftStakes();
    return 1;
}

// --- seats --------------------------------------------------------------------------

long CPaigowServerTable::CreatePlayerGame(long, unsigned long)
{
    // Nothing to make for a single player: ServerInit has already created the hands, and
    // SlotChanged prepares the record of a seat.
    return 1;
}

long CPaigowServerTable::DeletePlayerGame(long seat)
{
    return players.Leave(*this, seat, &CPaigowServerPlayer::Stake);
}

long CPaigowServerTable::SlotChanged(long seat)
{
    if (!players[seat])
        return 0;
    const long occupied = players.SeatIntoRound(*this, seat, kQvCodeBet, kQvCodeWin, "CPaigowServerTable::SlotChanged:");
    // Only a seat that ends up without a player is emptied here; for an occupied one the record
    // stays as SeatIntoRound left it.
    if (!occupied)
        players[seat]->ResetSeat();
    return occupied;
}

long CPaigowServerTable::ZeroTable()
{
    return players.ZeroSeats(*this);
}

long CPaigowServerTable::CountActiveSeats(bool withBanker) const
{
    long count = 0;
    for (long seat = 0; seat < kQvSeats; ++seat) {
        if (!SeatPlayer(seat) || !players[seat])
            continue;
        // The second test matters when the minimum is 0, where a seat without a bet would
        // otherwise count. With a minimum of 10, bets of 20, 5 and 0 and the bank at the third
        // seat, the count is 1, or 2 with the banker. A banker who also has a bet counts once.
        if (players[seat]->bet >= minTable && players[seat]->bet > 0)
            ++count;
        else if (withBanker && seat == bankerSeat)
            ++count;
    }
    return count;
}

double CPaigowServerTable::StakeOfOtherSeats(unsigned long playerId, long except) const
{
    double sum = 0;
    // Bets that are not final count too, so a player cannot promise the same cash at two seats.
    // With 10, 20 and 30 on three seats and the second excepted the sum is 40; once the third is
    // booked it is 10. A playerId of 0 gives 0, as it would otherwise match the empty seats.
    for (long seat = 0; seat < kQvSeats; ++seat)
        if (seat != except && playerId && SeatPlayer(seat) == playerId && players[seat] && !players[seat]->booked)
            sum += players[seat]->bet;
    return xCents(sum);
}

double CPaigowServerTable::GetPlayerTotalBet(unsigned long playerId)
{
    // Every seat of the player counts, not only his first.
    return StakeOfOtherSeats(playerId, -1);
}

long CPaigowServerTable::IsPlayerPlaying(unsigned long playerId)
{
    // Once his seats are booked nothing of his is at stake: a crash in the
    // pause after the settlement is a plain leave.
    if (roundState != kRoundGame || !playerId)
        return 0;
    return GetPlayerTotalBet(playerId) > 0 ? 1 : 0;
}

// --- bets ---------------------------------------------------------------------------

long CPaigowServerTable::IsBetInSlot(long seat)
{
    return players[seat] && players[seat]->bet != 0 ? 1 : 0;
}

long CPaigowServerTable::CheckIncomingBetData()
{
    return TakeBetRequests("qvPlayerBet", "CPaigowServerTable::CheckIncomingBetData:",
        [this](long seat) { return players[seat]->ProcessBet(); });
}

long CPaigowServerTable::RemoveBetFlagForInvalidPlayers(long seat)
{
    if (!HasSeat(seat) || !SeatPlayer(seat) || !players[seat])
        return 1;
    // Only a final bet within the limits plays: whatever else a seat holds
    // when the bets close is cleared, for every seat of the player.
    const unsigned long player = SeatPlayer(seat);
    for (long s = 0; s < kQvSeats; ++s) {
        if (SeatPlayer(s) != player || !players[s])
            continue;
        CPaigowServerPlayer& record = *players[s];
        CPlayerConnection* connection = playerConnection[s];
        // The connection and the record each hold a final flag, and a bet stays in only when both
        // are set.
        if (connection->betFlag && record.finalFlag && record.bet >= minTable && record.bet > 0)
            continue;
        // Nothing to clear, so nothing is sent. This also makes a second call for another seat of
        // the same player harmless, since the first call has left his cleared seats in this state.
        if (!connection->betFlag && record.bet == 0 && !record.finalFlag)
            continue;
        // Must come before ResetBet, whose message takes its finalFlag from the connection; the
        // other way round the players would be told that the bet is still final.
        connection->betFlag = 0;
        ClearThinking(s);
        record.ResetBet();
    }
    return 1;
}

long CPaigowServerTable::SendTableInfo()
{
    return players.SendTableInfo(*this, "CPaigowServerTable::SendTableInfo:");
}

long CPaigowServerTable::SendGameSpecData()
{
    static const char* const kWho = "CPaigowServerTable::SendGameSpecData:";
    if (!SendTableLimits(minTable, maxTable, kWho))
        return 0;
    if (!playerNode->NewItem("BetSign", KLONG, betSign, KEND))
        return xErrorf("%s NewItem 'BetSign' failed", kWho);
    return 1;
}

long CPaigowServerTable::SendPlayersCashAmount()
{
    static const char* const kWho = "CPaigowServerTable::SendPlayersCashAmount:";
    CCommNode* node = tableNode;
    if (!node)
        return xErrorf("%s Missing table node.", kWho);
    // All cash is read before the packet is begun. Empty seats keep the 0 set here, so each
    // position in the item matches its seat number.
    double cash[kQvSeats] = {};
    for (long seat = 0; seat < kQvSeats; ++seat)
        if (SeatPlayer(seat) && players[seat])
            cash[seat] = players[seat]->GetMoney();
    if (!node->SendInit())
        return xErrorf("%s Failed to do 'SendInit' on table node.", kWho);
    // The five values are written out by hand, so a change of kQvSeats needs a change here and in
    // whatever reads the item.
    if (!node->NewItem("qvCash", KDOUBLE, cash[0], KDOUBLE, cash[1], KDOUBLE, cash[2], KDOUBLE, cash[3], KDOUBLE,
            cash[4], KEND))
        return xErrorf("%s Failed to add cash array.", kWho);
    if (!node->SendVIVUPacket())
        return xErrorf("%s Failed to send packet.", kWho);
    return 1;
}

// --- the options and the game store ------------------------------------------------------

long ParseTableOptions(CKCBL* packet, long count, long* rejected, void* data)
{
    // The pointer arrives untyped and the cast checks nothing: it must be the table that
    // ServerInit registered together with this function.
    auto* table = static_cast<CPaigowServerTable*>(data);
    *rejected = 0;
    // The VIP level plays no part at this game's tables; the round's bet
    // time stays whatever time is chosen.
    const TTableOptionTargets targets { kQvOptionTable, kQvOptionRows, kQvGroupTime, kQvBetSeconds, table->betLimits,
        table->timeLimits, &table->minTable, &table->maxTable, &table->handTime };
    const long ok = xParseTableOptions(packet, count, *table, targets);
    // The level is found again from the limits now in force, pair by pair. With limits 5, 50, 10,
    // 100, 25, 250 and a table of 10 to 100, the pair at indexes 2 and 3 matches and betSign
    // becomes 1. Without a match betSign keeps its value; of two equal pairs the later one wins.
    for (long level = 0; level < kQvBetLimits / 2; ++level)
        if (table->minTable == table->betLimits[2 * level] && table->maxTable == table->betLimits[2 * level + 1])
            table->betSign = level;
    return ok;
}

long CPaigowServerTable::StoreGameData()
{
    // The hands go too: a round restored in the middle plays on with the
    // cards it was dealt.
    long ok = players.Store();
    ok &= SSAddDouble(minTable) & SSAddDouble(maxTable) & SSAddLong(betSign);
    // The order is fixed by RestoreGameData, which reads these back as values[1] to values[5]; a
    // new value has to be added in both places.
    for (long value : { bankerSeat, bankerCandidate, dealerBanksNext, playerMayBank, handTime })
        ok &= SSAddLong(value);
    // Without a deck the round could not be played on, so the store counts as failed.
    ok &= deck ? deck->Store(this) : 0;
    return ok ? 1 : 0;
}

long CPaigowServerTable::RestoreGameData()
{
    static const char* const kWho = "CPaigowServerTable::RestoreGameData:";
    // The hands are read into copies and the table's values into locals, so that damaged data is
    // turned down before the live hands, limits or bank are touched.
    std::vector<CPaigowServerPlayer> records;
    if (!players.RestoreCopies(&records, kWho))
        return xErrorf("%s the stored hands do not read back", kWho);
    double limits[2] = {};
    long ok = SSGetDouble(&limits[0]) & SSGetDouble(&limits[1]);
    long values[6] = {};
    for (long& value : values)
        ok &= SSGetLong(&value);
    // values[0] is the bet level, 0 to 2. values[1], the banker, may be 5 for the dealer, but
    // values[2], the next candidate, must be a player's seat, 0 to 4. The two flags need no check,
    // as they are reduced to 0 or 1 below.
    if (!ok || !std::isfinite(limits[0]) || !std::isfinite(limits[1]) || limits[0] < 0 || limits[0] > limits[1]
        || values[0] < 0 || values[0] > 2 || values[1] < 0 || values[1] > kQvDealer || values[2] < 0
        || values[2] >= kQvSeats)
        return xErrorf("%s the stored table values are damaged", kWho);
    // Read after the other checks because it goes straight into the table's own deck, not into a
    // copy.
    if (!deck || !deck->ReStore(this))
        return xErrorf("%s the stored deck does not read back", kWho);
    // Everything has been read and accepted by now, so the hands and the table's values change
    // together.
    players.Take(records);
    minTable = limits[0];
    maxTable = limits[1];
    betSign = values[0];
    bankerSeat = values[1];
    bankerCandidate = values[2];
    dealerBanksNext = values[3] ? 1 : 0;
    playerMayBank = values[4] ? 1 : 0;
    // Any value: HandSeconds takes only a time within its bounds.
    handTime = values[5];
    return 1;
}
