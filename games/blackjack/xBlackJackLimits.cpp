/*
 * Loads the limits of a blackjack table from a script and hands them to the server table. The
 * reader collects everything in a local copy and writes to the caller's limits only at the end, so
 * a failed read leaves them as they were. Applying them is a separate step that consists of setter
 * calls alone and reports nothing back.
 */
#include "xBlackJackLimits.h"

#include "CBlackJackServerTable.h"
#include "common/game/xLimitsScript.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"

static_assert(kQjTimeLimits == 2, "TIMELIMITS holds the two time levels");

long xQjReadLimits(const char* path, TQjLimits* limits)
{
    static const char* const kWho = "xQjReadLimits:";
    CKCBL script;
    if (!xOpenLimitsScript(script, path, kWho))
        return 0;

    TQjLimits read;
    const long* bet = read.betLimits;
    if (!script.GetItem("BETLIMITS", KLONG, &read.betLimits[0], KLONG, &read.betLimits[1], KLONG,
            &read.betLimits[2], KLONG, &read.betLimits[3], KLONG, &read.betLimits[4], KLONG, &read.betLimits[5], KEND))
        return xErrorf("%s BETLIMITS missing in %s", kWho, path);
    if (!xReadLimitsTimes(script, path, kWho, bet, kQjBetLimits, read.timeLimits, &read.optionsTimeOut))
        return 0;

    unsigned long count = 0;
    // A count of 0 is treated like a missing one: the list stays empty.
    if (script.GetItem("VALIDDOUBLESUMSCOUNT", KULONG, &count, KEND) && count > 0) {
        // Checked before the vector is sized, so a huge count cannot ask for a huge allocation.
        if (count > static_cast<unsigned long>(kQjMaxDoubleSums))
            return xErrorf("%s VALIDDOUBLESUMSCOUNT %lu is above %ld", kWho, count, kQjMaxDoubleSums);
        std::vector<unsigned long> sums(count);
        if (!script.GetItem("VALIDDOUBLESUMS", KULONGARRAY, static_cast<long>(count), sums.data(), KEND))
            return xErrorf("%s VALIDDOUBLESUMS does not hold %lu sums", kWho, count);
        read.doubleSums.assign(sums.begin(), sums.end());
    }
    bool flag = false;
    if (script.GetItem("TRIPLESEVENENABLED", KBOOL, &flag, KEND))
        read.tripleSeven = flag;
    // Reset so that the value of TRIPLESEVENENABLED cannot carry over.
    flag = false;
    if (script.GetItem("DRAWONSOFT17", KBOOL, &flag, KEND))
        read.drawOnSoft17 = flag;
    *limits = read;
    return 1;
}

void xQjApplyLimits(CBlackJackServerTable& table, const TQjLimits& limits)
{
    table.Rules().SetDrawOnSoft17(limits.drawOnSoft17);
    table.SetOptionsTimeOut(limits.optionsTimeOut);
    table.SetBetLimits(limits.betLimits);
    table.SetTimeLimits(limits.timeLimits);
    table.Rules().SetValidDoubleSums(limits.doubleSums);
    table.Rules().SetTripleSeven(limits.tripleSeven);
}
