// The keno server table's game store: the round number, the speed index and
// every seat's record with the rounds its ticket has left. A store is read
// whole into copies and taken over only when every value reads back and
// makes sense, so that a damaged store changes nothing.
#include <cmath>
#include <vector>

#include "CKenoServer.h"
#include "common/core/xMoney.h"
#include "corekit/xErrorf.h"

namespace {

// A play is at most this many rounds long (the limits script's bound).
constexpr long kMaxStoredRounds = 1000;

bool IsStoredAmount(double amount)
{
    return std::isfinite(amount) && amount >= 0;
}

} // namespace

long CKenoServer::StoreGameData()
{
    long ok = SSAddLong(static_cast<long>(roundNumber));
    ok &= SSAddLong(speedIndex);
    for (CKenoServerPlayer& record : seats) {
        ok &= SSAddDouble(record.bet);
        ok &= SSAddDouble(record.totalBet);
        ok &= SSAddDouble(record.totalWon);
        ok &= SSAddLong(static_cast<long>(record.playTimes));
        ok &= SSAddLong(record.valueIndex);
        for (const CKenoNumbers* set : { &record.numbers, &record.correctNumbers }) {
            ok &= SSAddLong(static_cast<long>(set->GetCount()));
            for (unsigned long index = 0; index < set->GetCount(); ++index)
                ok &= SSAddLong(static_cast<long>(set->Items()[index]));
        }
        const unsigned long size = record.hits.GetArraySize();
        const uint32_t* hits = record.hits.GetArray();
        ok &= SSAddLong(static_cast<long>(size));
        for (unsigned long index = 0; index < size; ++index)
            ok &= SSAddLong(static_cast<long>(hits[index]));
    }
    return ok ? 1 : xErrorf("CKenoServer::StoreGameData: Unable to store the game.");
}

namespace {

// A stored set of picks: at most 10 numbers of the board, none twice.
long ReadSet(CKenoServer& table, CKenoNumbers* set, long seat, const char* what)
{
    long count = 0;
    if (!table.SSGetLong(&count) || count < 0 || count > static_cast<long>(kQkMaxPicks))
        return xErrorf("CKenoServer::RestoreGameData: seat %ld holds %ld %s", seat, count, what);
    if (!set->Alloc(kQkMaxPicks))
        return xErrorf("CKenoServer::RestoreGameData: no memory");
    for (long index = 0; index < count; ++index) {
        long value = 0;
        if (!table.SSGetLong(&value) || value < 1 || value > static_cast<long>(kQkNumbers)
            || !set->Add(static_cast<uint32_t>(value)))
            return xErrorf("CKenoServer::RestoreGameData: seat %ld holds %s that are no picks", seat, what);
    }
    return 1;
}

} // namespace

long CKenoServer::RestoreGameData()
{
    long round = 0;
    long speed = 0;
    if (!SSGetLong(&round) || round < 0 || round >= static_cast<long>(kQkRoundNumbers))
        return xErrorf("CKenoServer::RestoreGameData: round number %ld", round);
    if (!SSGetLong(&speed) || speed < 0 || speed >= kQkSpeeds)
        return xErrorf("CKenoServer::RestoreGameData: speed index %ld", speed);
    std::vector<CKenoServerPlayer> copies(kQkSeats);
    for (long seat = 0; seat < kQkSeats; ++seat) {
        CKenoServerPlayer& copy = copies[static_cast<size_t>(seat)];
        copy.seat = seat;
        copy.server = this;
        long times = 0;
        long value = 0;
        if (!SSGetDouble(&copy.bet) || !SSGetDouble(&copy.totalBet) || !SSGetDouble(&copy.totalWon)
            || !IsStoredAmount(copy.bet) || !IsStoredAmount(copy.totalBet) || !IsStoredAmount(copy.totalWon))
            return xErrorf("CKenoServer::RestoreGameData: seat %ld holds no amounts", seat);
        if (!SSGetLong(&times) || times < 0 || times > kMaxStoredRounds || !SSGetLong(&value) || value < 0
            || value >= kQkValues)
            return xErrorf("CKenoServer::RestoreGameData: seat %ld holds %ld rounds at value %ld", seat, times, value);
        copy.playTimes = static_cast<unsigned long>(times);
        copy.valueIndex = value;
        if (!ReadSet(*this, &copy.numbers, seat, "picks") || !ReadSet(*this, &copy.correctNumbers, seat, "hits"))
            return 0;
        long size = 0;
        if (!SSGetLong(&size) || size < 0 || size > 2 * kMaxStoredRounds)
            return xErrorf("CKenoServer::RestoreGameData: seat %ld holds %ld hit values", seat, size);
        std::vector<uint32_t> hits(static_cast<size_t>(size));
        for (uint32_t& entry : hits) {
            long stored = 0;
            if (!SSGetLong(&stored) || stored < 0)
                return xErrorf("CKenoServer::RestoreGameData: seat %ld holds a hit value of %ld", seat, stored);
            entry = static_cast<uint32_t>(stored);
        }
        copy.hits.SetFromArray(hits.data(), static_cast<unsigned long>(size));
    }
    roundNumber = static_cast<unsigned long>(round);
    speedIndex = speed;
    for (long seat = 0; seat < kQkSeats; ++seat) {
        CKenoServerPlayer& record = seats[seat];
        const CKenoServerPlayer& copy = copies[static_cast<size_t>(seat)];
        // The returning player's seat (the restore has emptied every other
        // one) takes up his ticket with the draws it had paid for and not
        // played: a stored ticket keeps them (its seat gave nothing back
        // when it went), and they are played here. Another player's ticket
        // is none of this table's: his seat went at the table that stored.
        const bool his = SeatPlayer(seat) != 0;
        record.bet = his ? xCents(copy.bet) : 0.0;
        record.totalBet = copy.totalBet;
        record.totalWon = copy.totalWon;
        record.playTimes = his ? copy.playTimes : 0;
        record.valueIndex = copy.valueIndex;
        record.numbers.CopyFrom(copy.numbers);
        record.correctNumbers.CopyFrom(copy.correctNumbers);
        record.hits = copy.hits;
        record.won = copy.totalWon > 0 ? 1 : 0;
        record.presentationReady = 1;
    }
    return 1;
}
