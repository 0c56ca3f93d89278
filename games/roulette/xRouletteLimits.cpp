/*
 * Loads a roulette limits script into a TWqLimits, checks it and hands it to a server table.
 * xWqReadLimits fills a local copy, puts each level through CheckLevel and assigns the caller's
 * struct only as its last step, so a failure at any point leaves that struct untouched.
 * xWqApplyLimits checks nothing itself and relies on a successful read before it.
 */
#include "xRouletteLimits.h"

#include "CRouletteServerTable.h"
#include "common/game/xLimitsScript.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"

namespace {

const char* const kWho = "xWqReadLimits:";
const char* const kLimitNames[kWqLevelLimits]
    = { "MinTable", "MaxTable", "MinNr", "MaxNr", "MinExtern", "MaxEven", "Max2to1" };
// Offsets of the limits within one level; they must keep the order of kLimitNames, which the
// messages index with the same numbers.
enum { kMinTable, kMaxTable, kMinNr, kMaxNr, kMinExtern, kMaxEven, kMax2to1 };

// A maximum of one stake that the codec carries.
bool Travels(long limit)
{
    // Strictly below: 14 bits of quarter units end at 16383 / 4 = 4095.75, so a limit of 4095
    // passes and 4096 fails.
    return static_cast<double>(limit) < kWqStakeCeiling;
}

long CheckLevel(const long* seven, const long* five, long level)
{
    for (long i = 0; i < kWqLevelLimits; ++i)
        if (seven[i] < 0)
            return xErrorf("%s BETLIMITS level %ld: %s %ld is no amount", kWho, level + 1, kLimitNames[i], seven[i]);
    // MinExtern is the one minimum for both kinds of outside bet, so it is held against MaxEven
    // and Max2to1 in turn.
    const struct {
        long minimum;
        long maximum;
    } kPairs[] = { { kMinTable, kMaxTable }, { kMinNr, kMaxNr }, { kMinExtern, kMaxEven }, { kMinExtern, kMax2to1 } };
    for (const auto& pair : kPairs)
        if (seven[pair.minimum] > seven[pair.maximum])
            return xErrorf("%s BETLIMITS level %ld: %s %ld is above %s %ld", kWho, level + 1, kLimitNames[pair.minimum],
                seven[pair.minimum], kLimitNames[pair.maximum], seven[pair.maximum]);
    // MaxTable is left out because it bounds the whole table, not one stake that has to fit the
    // codec.
    for (long i : { kMaxNr, kMaxEven, kMax2to1 })
        if (!Travels(seven[i]))
            return xErrorf("%s BETLIMITS level %ld: %s %ld allows a stake of 4096 or more", kWho, level + 1,
                kLimitNames[i], seven[i]);
    if (!five)
        return 1;
    for (long i = 0; i < kWqExtLimits; ++i) {
        if (five[i] < 0)
            return xErrorf("%s EXTBETLIMITS level %ld: limit %ld (%ld) is no amount", kWho, level + 1, i + 1, five[i]);
        if (!Travels(five[i]))
            return xErrorf("%s EXTBETLIMITS level %ld: limit %ld (%ld) allows a stake of 4096 or more", kWho, level + 1,
                i + 1, five[i]);
    }
    return 1;
}

} // namespace

long xWqReadLimits(const char* path, TWqLimits* limits)
{
    CKCBL script;
    if (!xOpenLimitsScript(script, path, kWho))
        return 0;
    TWqLimits read;
    if (!xReadLimitsLongs(script, "BETLIMITS", read.betLimits, kWqBetLimits, path, kWho))
        return 0;
    // EXTBETLIMITS is optional, but one that is there must read whole.
    read.hasExtBetLimits = script.FindItem("EXTBETLIMITS");
    if (read.hasExtBetLimits
        && !xReadLimitsLongs(script, "EXTBETLIMITS", read.extBetLimits, kWqExtBetLimits, path, kWho))
        return xErrorf("%s EXTBETLIMITS in %s does not hold %ld whole numbers", kWho, path, kWqExtBetLimits);
    if (!xReadLimitsTimeList(script, path, kWho, read.betTimes, kWqTimeLimits, &read.optionsTimeOut))
        return 0;
    // Both arrays hold their levels one after another: level index 1 starts at betLimits[7] and,
    // when present, extBetLimits[5].
    for (long level = 0; level < kWqLevels; ++level)
        if (!CheckLevel(read.betLimits + kWqLevelLimits * level,
                read.hasExtBetLimits ? read.extBetLimits + kWqExtLimits * level : nullptr, level))
            return 0;
    bool partage = false;
    // An item that cannot be got leaves the default 0, and the read still succeeds.
    if (script.GetItem("SINGLEZEROPAYBACK", KBOOL, &partage, KEND))
        read.singleZeroPayback = partage ? 1 : 0;
    *limits = read;
    return 1;
}

void xWqApplyLimits(CRouletteServerTable& table, const TWqLimits& limits)
{
    table.SetOptionsTimeOut(limits.optionsTimeOut);
    // Without the optional limits the setter is not called, so the table keeps what it had.
    if (limits.hasExtBetLimits)
        table.SetExtBetLimits(limits.extBetLimits);
    table.SetBetLimits(limits.betLimits);
    table.SetBetTimes(limits.betTimes);
    table.SetSingleZeroPayback(limits.singleZeroPayback);
}
