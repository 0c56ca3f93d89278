// The blackjack server table's set-up and its way back: the options of a
// private table, the table's part of the game store, and the new face-down
// dealer card after a restore.
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "CBlackJackServerTable.h"
#include "common/cards/CDeck.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"
#include "db/CDBConn.h"

namespace {

// A redraw gives up after a shoe's worth of cards; the stored card, which
// already fits what the round ruled out, then stays.
constexpr long kMaxHoleRedraws = kQjShoeDecks * kQjDeckCards;

} // namespace

long ParseTableOptions(CKCBL* packet, long count, long* rejected, void* data)
{
    auto* table = static_cast<CBlackJackServerTable*>(data);
    *rejected = 0;
    long vip = 0;
    if (table->GetMode() && !table->GetCreateVip(&vip))
        vip = 0;
    table->SetTableVipLevel(vip);
    if (vip)
        xErrorf("ParseTableOptions: Vip level not supported by game:%ld", vip);

    const TTableOptionTargets targets { kQjOptionTable, std::size(kQjOptionTable), kQjGroupTime,
        kQjOptionsBetSeconds, table->betLimits, table->timeLimits, &table->minTable, &table->maxTable,
        &table->decisionTime };
    return xParseTableOptions(packet, count, *table, targets);
}

long CBlackJackServerTable::StoreGameData()
{
    long ok = players.Store();
    ok &= SSAddDouble(minTable) & SSAddDouble(maxTable);
    for (long value : { currentSeat, holeCard, tenScanDone, insuranceDone })
        ok &= SSAddLong(value);
    // The table's own times and counters go too, so that the restored round
    // runs on exactly as it stopped.
    for (long value : { decisionTime, cardsDealt, settledCards })
        ok &= SSAddLong(value);
    ok &= shoe ? shoe->Store(this) : 0;
    return ok ? 1 : 0;
}

long CBlackJackServerTable::RestoreGameData()
{
    // Everything is read into copies and checked before the table takes it.
    std::vector<CBlackJackServerPlayer> records;
    if (!players.RestoreCopies(&records, "CBlackJackServerTable::RestoreGameData:"))
        return 0;
    double limits[2] = {};
    for (double& value : limits)
        SSGetDouble(&value);
    long values[7] = {};
    for (long& value : values)
        SSGetLong(&value);
    const auto isFlag = [](long value) { return value == 0 || value == 1; };
    const bool good = std::isfinite(limits[0]) && std::isfinite(limits[1]) && values[0] >= 0
        && values[0] <= kQjNoSeat && values[1] >= -1 && values[1] < kQjDeckCards && isFlag(values[2])
        && isFlag(values[3]) && values[4] >= 0 && values[5] >= 0 && values[6] >= 0;
    if (!good)
        return xErrorf("%s", "CBlackJackServerTable::RestoreGameData: the stored table values are damaged");
    if (!shoe || !shoe->ReStore(this))
        return xErrorf("%s", "CBlackJackServerTable::RestoreGameData: the stored shoe does not read back");

    players.Take(records);
    minTable = limits[0];
    maxTable = limits[1];
    currentSeat = values[0];
    holeCard = values[1];
    tenScanDone = values[2];
    insuranceDone = values[3];
    decisionTime = values[4];
    cardsDealt = values[5];
    settledCards = values[6];
    return 1;
}

long CBlackJackServerTable::RestoreGameAlterationCallback()
{
    if (gameState == kQjStateSettle || roundState != kRoundGame || players[kQjDealer]->GetCardCount() == 0)
        return 1;
    // The new face-down card must not turn up a blackjack that the insurance
    // round or the ten scan has ruled out already.
    for (long draw = 0; draw < kMaxHoleRedraws; ++draw) {
        const long card = shoe->GetCard();
        if (card < 0 || card >= kQjDeckCards)
            break;
        if (insuranceDone ? xQjIsTenValue(card) : tenScanDone ? xQjIsAce(card) : false)
            continue;
        holeCard = card;
        break;
    }
    // The returning player's replay gave him the crashed table's time, long
    // run out: the decision he came back for is announced again with its
    // whole time, which the table now gives him.
    if (gameState == kQjStateAction)
        return AnnounceRestoredDecision(QJGETTIMEOUTTIME, decisionTime, QJDECIDE,
            static_cast<unsigned long>(decisionTime + kQjTurnGraceSeconds) * 1000);
    return 1;
}
