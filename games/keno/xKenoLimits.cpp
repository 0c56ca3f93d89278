/*
 * Loads a keno table's limits from its script and hands them to the table. Reading fills a local
 * copy and gives it to the caller only after the last check, so a refused script leaves the
 * caller's limits as they were. Required keys fail when missing; the two optional ones keep their
 * defaults.
 */
#include "xKenoLimits.h"

#include "CKenoServer.h"
#include "common/core/xMoney.h"
#include "common/game/xLimitsScript.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"
#include "xKenoPayTable.h"

namespace {

const char* const kWho = "xQkReadLimits:";

// Whole numbers from 1 to `most`.
long ReadCounts(CKCBL& script, const char* key, unsigned long* out, long count, unsigned long most, const char* path)
{
    // The buffer fits the longer of the two lists read through here, so a longer list needs it
    // enlarged. Values are read signed so that -1 is refused below instead of becoming a huge
    // unsigned count.
    long read[kQkSpeeds > kQkPlayLengths ? kQkSpeeds : kQkPlayLengths] = {};
    if (!xReadLimitsLongs(script, key, read, count, path, kWho))
        return 0;
    for (long index = 0; index < count; ++index) {
        if (read[index] < 1 || static_cast<unsigned long>(read[index]) > most)
            return xErrorf("%s %s holds %ld in %s", kWho, key, read[index], path);
        out[index] = static_cast<unsigned long>(read[index]);
    }
    return 1;
}

} // namespace

long xQkReadLimits(const char* path, TQkLimits* limits)
{
    CKCBL script;
    if (!xOpenLimitsScript(script, path, kWho))
        return 0;
    TQkLimits read;
    if (!ReadCounts(script, "ROUNDSPEED", read.roundSpeeds, kQkSpeeds, kQkMaxRoundSpeed, path))
        return 0;
    if (!xReadLimitsDoubles(script, "VALUES", read.values, kQkValues, path, kWho))
        return 0;
    // The range test is negated so that NaN, which fails both comparisons, is refused too. A stake
    // of 0.125 fails because rounding to cents changes it.
    for (double value : read.values)
        if (!(value >= 0.01 && value <= kQkMaxValue) || xCents(value) != value)
            return xErrorf("%s VALUES holds %f in %s", kWho, value, path);
    long index = 0;
    if (!xReadLimitsLongs(script, "VALUEDEFAULTINDEX", &index, 1, path, kWho))
        return 0;
    if (index < 0 || index >= kQkValues)
        return xErrorf("%s VALUEDEFAULTINDEX holds %ld in %s", kWho, index, path);
    read.valueDefaultIndex = static_cast<unsigned long>(index);
    if (!ReadCounts(script, "PLAYTIMES", read.playTimes, kQkPlayLengths, kQkMaxPlayTimes, path))
        return 0;
    if (!xReadLimitsDoubles(script, "PAYTABLE", read.payTable, kQkPayTableSize, path, kWho))
        return 0;
    for (long entry = 0; entry < kQkPayTableSize; ++entry)
        if (!xQkIsPayAmount(read.payTable[entry]))
            return xErrorf("%s PAYTABLE entry %ld holds %f in %s", kWho, entry, read.payTable[entry], path);
    long timeOut = kQkDefaultOptionsTimeOut;
    // A missing item leaves the default in place; a time-out of 0 is accepted.
    if (script.GetItem("OPTIONSTIMEOUT", KLONG, &timeOut, KEND)) {
        if (timeOut < 0)
            return xErrorf("%s OPTIONSTIMEOUT holds %ld in %s", kWho, timeOut, path);
        read.optionsTimeOut = timeOut;
    }
    long show = 0;
    if (script.GetItem("SHOWOTHERUSERSCASH", KLONG, &show, KEND))
        read.showOtherCash = show != 0;
    *limits = read;
    return 1;
}

// Nothing is checked here, so pass limits that xQkReadLimits has filled: the zeros of a fresh
// TQkLimits would go to the table just the same.
void xQkApplyLimits(CKenoServer& table, const TQkLimits& limits)
{
    table.SetRoundSpeed(limits.roundSpeeds);
    table.SetValueLimits(limits.values);
    table.SetValueDefaultIndex(limits.valueDefaultIndex);
    table.SetPlayTimes(limits.playTimes);
    table.SetPayTable(limits.payTable);
    table.SetOptionsTimeOut(limits.optionsTimeOut);
    table.SetShowOtherCash(limits.showOtherCash);
}
