/*
 * Turns a limits script into a checked set of table settings, then passes that set to a table
 * through its setters. Reading and applying are separate steps, joined only by the TVqLimits the
 * caller holds, so a script can be rejected before the table is touched.
 */
#include "xCaribbeanPokerLimits.h"

#include <cmath>

#include "CCaribbeanPokerServerTable.h"
#include "common/game/xLimitsScript.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"

namespace {

// The largest amount a jackpot value may hold (as the database's cash).
constexpr double kMaxValue = 1e9;

} // namespace

static_assert(kVqTimeLimits == 2, "TIMELIMITS holds the two time levels");

long xVqReadLimits(const char* path, TVqLimits* limits)
{
    static const char* const kWho = "xVqReadLimits:";
    CKCBL script;
    if (!xOpenLimitsScript(script, path, kWho))
        return 0;

    // Filled locally and copied out only at the end, so a failed read leaves the caller's limits
    // unchanged.
    TVqLimits read;
    long* bet = read.betLimits;
    if (!script.GetItem("BETLIMITS", KLONG, &bet[0], KLONG, &bet[1], KLONG, &bet[2], KLONG, &bet[3], KEND))
        return xErrorf("%s BETLIMITS missing in %s", kWho, path);
    if (!xReadLimitsTimes(script, path, kWho, bet, kVqBetLimits, read.timeLimits, &read.optionsTimeOut))
        return 0;

    const struct {
        const char* name;
        double* value;
    } kValues[] = {
        { "JACKPOT_STARTVALUE", &read.jackpot.startValue },
        { "PAYOUTLIMIT", &read.jackpot.payoutLimit },
        { "WIN_FLUSH", &read.jackpot.winFlush },
        { "WIN_FULLHOUSE", &read.jackpot.winFullHouse },
        { "WIN_FOUROFAKIND", &read.jackpot.winFourOfAKind },
        { "JACKPOTBET", &read.jackpot.jackpotBet },
    };
    for (const auto& entry : kValues) {
        double value = 0;
        // An item that can't be read keeps its default from TVqJackpotValues.
        if (!script.GetItem(entry.name, KDOUBLE, &value, KEND))
            continue;
        // PAYOUTLIMIT may be 0 or less (no limit); the others are amounts.
        const bool limit = entry.value == &read.jackpot.payoutLimit;
        // NaN would pass both comparisons, hence isfinite. PAYOUTLIMIT -1 passes, WIN_FLUSH -1
        // fails, and exactly 1e9 is accepted.
        if (!std::isfinite(value) || value > kMaxValue || (!limit && value < 0))
            return xErrorf("%s %s %g is no amount", kWho, entry.name, value);
        *entry.value = value;
    }
    *limits = read;
    return 1;
}

// Checks nothing itself: a default TVqLimits would set all bet and time limits to 0.
void xVqApplyLimits(CCaribbeanPokerServerTable& table, const TVqLimits& limits)
{
    table.SetOptionsTimeOut(limits.optionsTimeOut);
    table.SetJackpotValues(limits.jackpot);
    table.SetBetLimits(limits.betLimits);
    table.SetTimeLimits(limits.timeLimits);
}
