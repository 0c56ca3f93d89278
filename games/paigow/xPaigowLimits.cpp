/*
 * Reads a pai gow table's limits from a script and, in a separate call, hands them to the table.
 * The reader fills a local record and copies it out only after every item has been read, so a
 * failure leaves the caller's limits as they were. The apply step checks nothing itself and relies
 * on a record that was read successfully.
 */
#include "xPaigowLimits.h"

#include "CPaigowServerTable.h"
#include "common/game/xLimitsScript.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"

static_assert(kQvTimeLimits == 2, "TIMELIMITS holds the two time levels");

long xQvReadLimits(const char* path, TQvLimits* limits)
{
    static const char* const kWho = "xQvReadLimits:";
    CKCBL script;
    if (!xOpenLimitsScript(script, path, kWho))
        return 0;
    TQvLimits read;
    // Points into the local record, so the script writes the six bet limits straight into it.
    long* bet = read.betLimits;
    if (!script.GetItem("BETLIMITS", KLONG, &bet[0], KLONG, &bet[1], KLONG, &bet[2], KLONG, &bet[3], KLONG, &bet[4],
            KLONG, &bet[5], KEND))
        return xErrorf("%s BETLIMITS missing in %s", kWho, path);
    // The game keeps the framework's time for the creator's options.
    long optionsTimeOut = 0;
    if (!xReadLimitsTimes(script, path, kWho, bet, kQvBetLimits, read.timeLimits, &optionsTimeOut))
        return 0;
    bool mayBank = false;
    if (!script.GetItem("PLAYER_MAY_BANK", KBOOL, &mayBank, KEND))
        return xErrorf("%s", "Missing limits variable 'PLAYER_MAY_BANK'.\n");
    read.playerMayBank = mayBank ? 1 : 0;
    *limits = read;
    return 1;
}

void xQvApplyLimits(CPaigowServerTable& table, const TQvLimits& limits)
{
    table.SetBetLimits(limits.betLimits);
    table.SetTimeLimits(limits.timeLimits);
    table.SetPlayerMayBank(limits.playerMayBank);
}
