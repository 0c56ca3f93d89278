#include "xBlackJackLimits.h"

#include "CBlackJackServerTable.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"

long xQjReadLimits(const char* path, TQjLimits* limits)
{
    static const char* const kWho = "xQjReadLimits:";
    CKCBL script;
    if (!script.Load(path))
        return xErrorf("%s the limits script %s does not load", kWho, path);
    script.MainChunk();
    script.RestartMode(1);
    if (!script.FindSubChunk("Data") || !script.EnterChunk())
        return xErrorf("%s the limits script %s has no Data chunk", kWho, path);

    TQjLimits read;
    const long* bet = read.betLimits;
    if (!script.GetItem("BETLIMITS", KLONG, &read.betLimits[0], KLONG, &read.betLimits[1], KLONG,
            &read.betLimits[2], KLONG, &read.betLimits[3], KLONG, &read.betLimits[4], KLONG, &read.betLimits[5], KEND))
        return xErrorf("%s BETLIMITS missing in %s", kWho, path);
    if (!script.GetItem("TIMELIMITS", KLONG, &read.timeLimits[0], KLONG, &read.timeLimits[1], KEND))
        return xErrorf("%s TIMELIMITS missing in %s", kWho, path);
    for (int level = 0; level < kQjBetLimits / 2; ++level)
        if (bet[2 * level] < 0 || bet[2 * level] > bet[2 * level + 1])
            return xErrorf("%s BETLIMITS pair %d (%ld, %ld) is no limit", kWho, level + 1, bet[2 * level],
                bet[2 * level + 1]);
    for (long seconds : read.timeLimits)
        if (seconds < 1)
            return xErrorf("%s TIMELIMITS holds %ld seconds", kWho, seconds);

    unsigned long count = 0;
    if (script.GetItem("VALIDDOUBLESUMSCOUNT", KULONG, &count, KEND) && count > 0) {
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
    flag = false;
    if (script.GetItem("DRAWONSOFT17", KBOOL, &flag, KEND))
        read.drawOnSoft17 = flag;
    long timeOut = 0;
    if (script.GetItem("OPTIONSTIMEOUT", KLONG, &timeOut, KEND))
        read.optionsTimeOut = timeOut;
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
