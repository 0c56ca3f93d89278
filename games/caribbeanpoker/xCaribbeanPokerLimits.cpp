#include "xCaribbeanPokerLimits.h"

#include <cmath>

#include "CCaribbeanPokerServerTable.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"

namespace {

// The largest amount a jackpot value may hold (as the database's cash).
constexpr double kMaxValue = 1e9;

} // namespace

long xVqReadLimits(const char* path, TVqLimits* limits)
{
    static const char* const kWho = "xVqReadLimits:";
    CKCBL script;
    if (!script.Load(path))
        return xErrorf("%s the limits script %s does not load", kWho, path);
    script.MainChunk();
    script.RestartMode(1);
    if (!script.FindSubChunk("Data") || !script.EnterChunk())
        return xErrorf("%s the limits script %s has no Data chunk", kWho, path);

    TVqLimits read;
    long* bet = read.betLimits;
    if (!script.GetItem("BETLIMITS", KLONG, &bet[0], KLONG, &bet[1], KLONG, &bet[2], KLONG, &bet[3], KEND))
        return xErrorf("%s BETLIMITS missing in %s", kWho, path);
    if (!script.GetItem("TIMELIMITS", KLONG, &read.timeLimits[0], KLONG, &read.timeLimits[1], KEND))
        return xErrorf("%s TIMELIMITS missing in %s", kWho, path);
    for (int level = 0; level < kVqBetLimits / 2; ++level)
        if (bet[2 * level] < 0 || bet[2 * level] > bet[2 * level + 1])
            return xErrorf("%s BETLIMITS pair %d (%ld, %ld) is no limit", kWho, level + 1, bet[2 * level],
                bet[2 * level + 1]);
    for (long seconds : read.timeLimits)
        if (seconds < 1)
            return xErrorf("%s TIMELIMITS holds %ld seconds", kWho, seconds);
    long timeOut = 0;
    if (script.GetItem("OPTIONSTIMEOUT", KLONG, &timeOut, KEND))
        read.optionsTimeOut = timeOut;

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
        if (!script.GetItem(entry.name, KDOUBLE, &value, KEND))
            continue;
        // PAYOUTLIMIT may be 0 or less (no limit); the others are amounts.
        const bool limit = entry.value == &read.jackpot.payoutLimit;
        if (!std::isfinite(value) || value > kMaxValue || (!limit && value < 0))
            return xErrorf("%s %s %g is no amount", kWho, entry.name, value);
        *entry.value = value;
    }
    *limits = read;
    return 1;
}

void xVqApplyLimits(CCaribbeanPokerServerTable& table, const TVqLimits& limits)
{
    table.SetOptionsTimeOut(limits.optionsTimeOut);
    table.SetJackpotValues(limits.jackpot);
    table.SetLocalJackpot(1);
    table.SetBetLimits(limits.betLimits);
    table.SetTimeLimits(limits.timeLimits);
}
