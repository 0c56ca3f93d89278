// The craps server table's set-up and its way back: the options of a private
// table and the table's part of the game store.
#include <cmath>
#include <iterator>
#include <vector>

#include "CCrapsServerTable.h"
#include "common/table/CPlayerConnection.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"

long ParseTableOptions(CKCBL* packet, long count, long* rejected, void* data)
{
    auto* table = static_cast<CCrapsServerTable*>(data);
    *rejected = 0;
    if (table->db) {
        long vip = 0;
        table->GetCreateVip(&vip);
        if (vip != 0)
            xErrorf("ParseTableOptions: Vip level not supported by game:%ld", vip);
    }
    // The bet level chooses a set of 17 limits; the time chooses the bet time.
    TTableOptionTargets targets { kJzOptionTable, std::size(kJzOptionTable), -1, 0, nullptr, nullptr, nullptr, nullptr,
        nullptr };
    targets.choose = [table](const TTableOptionRow& row) {
        if (row.what == ETableOption::BetLevel) {
            table->ChooseBetLevel(row.level - 1);
        } else {
            table->betTimeout = table->timeLimits[row.value1];
        }
    };
    return xParseTableOptions(packet, count, *table, targets);
}

namespace {

// The table's longs in their stored order.
constexpr long kStoredLongs = 14;

} // namespace

long CCrapsServerTable::StoreGameData()
{
    long ok = players.Store();
    double values[kJzLimits];
    limits.GetLimits(values);
    for (double value : values)
        ok &= SSAddDouble(value);
    for (long value : { betLevel, die1, die2, oldDie1, oldDie2, comeOutRoll, point, shooterKeepsDice, shooter,
             shootAnswer, dicePaths[0], dicePaths[1], shootStyle, newShooterWanted })
        ok &= SSAddLong(value);
    return ok ? 1 : 0;
}

long CCrapsServerTable::RestoreGameData()
{
    static const char* const kWho = "CCrapsServerTable::RestoreGameData:";
    // Everything is read into copies and checked before the table takes it.
    std::vector<CCrapsServerPlayer> records;
    if (!players.RestoreCopies(&records, kWho))
        return 0;
    double values[kJzLimits] = {};
    for (double& value : values)
        SSGetDouble(&value);
    CCrapsLimits read;
    if (!read.SetLimits(values))
        return xErrorf("%s the stored limits are damaged", kWho);
    long v[kStoredLongs] = {};
    for (long& value : v)
        SSGetLong(&value);
    const auto in = [](long value, long low, long high) { return value >= low && value <= high; };
    const auto isDie = [&](long value) { return in(value, 0, 6); };
    const bool pointGood = v[6] == 0 || CCrapsRules::PointOffset(v[6]) >= 0;
    const bool good = !variableStore.Failed() && in(v[0], 0, kJzBetLevels - 1) && isDie(v[1]) && isDie(v[2])
        && isDie(v[3]) && isDie(v[4]) && in(v[5], 0, 1) && pointGood && (v[5] == 1) == (v[6] == 0) && in(v[7], 0, 1)
        && in(v[8], -1, kJzSeats - 1) && in(v[9], -1, 1) && in(v[10], 0, kJzDicePaths - 1)
        && in(v[11], 0, kJzDicePaths - 1) && in(v[12], -1, kJzShootStyles - 1) && in(v[13], 0, 1);
    if (!good)
        return xErrorf("%s the stored table values are damaged", kWho);

    players.Take(records);
    limits = read;
    betLevel = v[0];
    die1 = v[1];
    die2 = v[2];
    oldDie1 = v[3];
    oldDie2 = v[4];
    comeOutRoll = v[5];
    point = v[6];
    shooterKeepsDice = v[7];
    shooter = v[8];
    shootAnswer = v[9];
    dicePaths[0] = v[10];
    dicePaths[1] = v[11];
    shootStyle = v[12];
    newShooterWanted = v[13];
    // The game is stored for a player whose client went away, and his seats
    // were freed right after: the roll that freeing booked does not come
    // back, while his contract bets (never taken) stand again.
    const unsigned long restored = GetReserveId();
    for (long seat = 0; seat < kJzSeats; ++seat)
        if (restored && SeatPlayer(seat) == restored)
            players[seat]->ForgetRollBookedOnLeaving();
    return 1;
}

long CCrapsServerTable::RestoreGameAlterationCallback()
{
    // A shooter asked before the crash was told a time that has long run out
    // by now: his question is told again with the wait the table now gives.
    if (roundState != kRoundGame)
        return 1;
    if (gameState == kJzStateShootAnswer)
        return AnnounceRestoredDecision(kJzGameTimeOut, kJzShooterSeconds, kJzGameShootAnswer, kJzShooterWaitMs);
    if (gameState == kJzStateShootStyle)
        return AnnounceRestoredDecision(kJzGameTimeOut, kJzShooterSeconds, kJzGameShootStyle, kJzShooterWaitMs);
    return 1;
}
