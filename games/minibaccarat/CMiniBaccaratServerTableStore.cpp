// The mini baccarat server table's set-up and its way back: the options of a
// private table and the table's part of the game store.
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "CMiniBaccaratServerTable.h"
#include "common/cards/CDeck.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"

long ParseTableOptions(CKCBL* packet, long count, long* rejected, void* data)
{
    auto* table = static_cast<CMiniBaccaratServerTable*>(data);
    *rejected = 0;
    // The game has one set of bet levels for every player: a VIP table takes
    // the first like any other.
    long vip = 0;
    if (table->GetMode())
        table->GetCreateVip(&vip);
    table->SetTableVipLevel(vip);
    if (vip != 0)
        xErrorf("ParseTableOptions: Vip level not supported by game:%ld", vip);
    // A bet level sets all nine limits of the level, a time level the bet
    // time.
    TTableOptionTargets targets { kZqtOptionTable, std::size(kZqtOptionTable), kZqtGroupTime, kZqtOptionsBetSeconds,
        table->betLimits, table->timeLimits, nullptr, nullptr, nullptr };
    targets.choose = [table](const TTableOptionRow& row) {
        if (row.what == ETableOption::BetLevel)
            table->ChooseBetLevel(row.level);
        else
            table->betTimeout = table->timeLimits[row.value1];
    };
    return xParseTableOptions(packet, count, *table, targets);
}

namespace {

// The table's values of the store after the seat records, in their order.
struct TStoredTable {
    TZqtTableLimits limits;
    long playerWon = 0;
    long roundsDealt = 0;
    TZqtCoup coup;
    long betSign = 0;
    long cuttingSeat = 0;
    long cutIndex = 0;
    long cardsDrawn = 0;
    long cutPosition = 0;
};

double* LimitFields(TZqtTableLimits& l, long i)
{
    double* const fields[kZqtLimitsPerLevel] = { &l.minTable, &l.maxTable, &l.minPlayer, &l.maxPlayer, &l.minBanker,
        &l.maxBanker, &l.minLoneTie, &l.minTie, &l.maxTie };
    return fields[i];
}

// The cards in the store's order: player first, banker first, player
// second, banker second, player third, banker third.
std::vector<long*> CardFields(TZqtCoup& coup)
{
    return { &coup.player[0], &coup.banker[0], &coup.player[1], &coup.banker[1], &coup.player[2], &coup.banker[2] };
}

bool IsCard(long card)
{
    return card == kZqtNoCard || (card >= 0 && card < kZqtDeckCards);
}

} // namespace

long CMiniBaccaratServerTable::StoreGameData()
{
    long ok = players.Store();
    TStoredTable t { limits, playerWon, roundsDealt, coup, betSign, cuttingSeat, cutIndex, shoe.cardsDrawn,
        shoe.cutPosition };
    for (long i = 0; i < kZqtLimitsPerLevel; ++i)
        ok &= SSAddDouble(*LimitFields(t.limits, i));
    ok &= SSAddLong(playerWon) & SSAddLong(roundsDealt);
    for (long* card : CardFields(t.coup))
        ok &= SSAddLong(*card);
    ok &= shoe.deck ? shoe.deck->Store(this) : 0;
    for (long value : { betSign, cuttingSeat, cutIndex, shoe.cardsDrawn, shoe.cutPosition })
        ok &= SSAddLong(value);
    return ok ? 1 : 0;
}

long CMiniBaccaratServerTable::RestoreGameData()
{
    static const char* const kWho = "CMiniBaccaratServerTable::RestoreGameData:";
    // Everything is read into copies and checked before the table takes it.
    std::vector<CMiniBaccaratServerPlayer> records;
    if (!players.RestoreCopies(&records, kWho))
        return 0;
    TStoredTable t;
    for (long i = 0; i < kZqtLimitsPerLevel; ++i)
        SSGetDouble(LimitFields(t.limits, i));
    SSGetLong(&t.playerWon);
    SSGetLong(&t.roundsDealt);
    for (long* card : CardFields(t.coup))
        SSGetLong(card);
    // The shoe is read once to be checked, and taken only with the rest.
    std::vector<long> stored;
    CDeck probe;
    if (!shoe.deck || !probe.Init(kZqtShoeDecks, kZqtDeckCards) || !probe.ReStoreFrom([this, &stored] {
            stored.push_back(SSGetLong());
            return stored.back();
        }))
        return xErrorf("%s the stored shoe does not read back", kWho);
    long ok = 1;
    for (long* value : { &t.betSign, &t.cuttingSeat, &t.cutIndex, &t.cardsDrawn, &t.cutPosition })
        ok &= SSGetLong(value);
    // An unknown bet level reads as the first.
    if (t.betSign > kZqtBetLevels - 1)
        t.betSign = 0;

    bool good = ok && t.betSign >= 0 && (t.playerWon == 0 || t.playerWon == 1) && t.roundsDealt >= 0
        && t.cuttingSeat >= 0 && t.cuttingSeat < kZqtSeats && t.cutIndex >= 0 && t.cutIndex <= kZqtCutIndexMax
        && t.cardsDrawn >= 0 && t.cardsDrawn <= kZqtShoeCards && t.cutPosition >= 0 && t.cutPosition <= kZqtShoeCards;
    for (long i = 0; i < kZqtLimitsPerLevel; ++i) {
        const double value = *LimitFields(t.limits, i);
        good = good && std::isfinite(value) && value >= 0;
    }
    good = good && t.limits.minTable <= t.limits.maxTable;
    for (long* card : CardFields(t.coup))
        good = good && IsCard(*card);
    if (!good)
        return xErrorf("%s the stored table values are damaged", kWho);
    size_t next = 0;
    if (!shoe.deck->ReStoreFrom([&stored, &next] { return next < stored.size() ? stored[next++] : 0L; }))
        return xErrorf("%s the stored shoe does not read back", kWho);
    players.Take(records);
    limits = t.limits;
    playerWon = t.playerWon;
    roundsDealt = t.roundsDealt;
    coup = t.coup;
    betSign = t.betSign;
    cuttingSeat = t.cuttingSeat;
    cutIndex = t.cutIndex;
    shoe.cardsDrawn = t.cardsDrawn;
    shoe.cutPosition = t.cutPosition;
    // The shoe's validity is not kept: the next game cuts a new shoe.
    shoe.valid = 0;
    return 1;
}

long CMiniBaccaratServerTable::RestoreGameAlterationCallback()
{
    // A cutter asked before the crash was told a time that has long run out
    // by now: the cut's time is told again, whole, and the table waits it
    // out anew.
    if (roundState != kRoundGame || gameState != kZqtStateCutWait)
        return 1;
    if (!AnnounceCutTime())
        return 0;
    SetTimeoutTime(kZqtCutWaitMs, -1);
    StartTimer();
    return 1;
}
