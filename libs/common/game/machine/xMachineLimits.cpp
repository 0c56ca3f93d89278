/*
 * Reads a machine table's money settings from a script and sets up the play-for-fun table with
 * them. Both readers check a local copy and hand it over only when every value has passed, so a
 * refused script leaves the caller's data untouched. xStartMachineLocalServer applies the limits
 * to the table it was given before xStartLocalServer takes that table on.
 */
#include "common/game/machine/xMachineLimits.h"

#include <algorithm>
#include <cmath>

#include "common/core/xMoney.h"
#include "common/game/machine/CMachineServerTable.h"
#include "common/game/xLimitsScript.h"
#include "common/game/xTableGameEntry.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"

long xReadMachineChipValues(CKCBL& script, const char* who, float out[kMachineChips])
{
    if (!script.FindItem("ChipValues"))
        return xErrorf("%s Couldn't find 'ChipValues'.", who);
    float read[kMachineChips] = {};
    // The loop stops at the first bad chip: with 1, 5, 5, 100 the third fails, since 5 is not
    // above 5.
    bool ok = script.GetNumStrings() == kMachineChips;
    for (long i = 0; ok && i < kMachineChips; ++i)
        ok = script.GetFloat(i, &read[i]) && read[i] > 0 && read[i] <= kMachineMaxChipValue
            && (i == 0 || read[i] > read[i - 1]);
    if (!ok)
        return xErrorf("%s 'ChipValues' are not four rising amounts of 0 to %.0f dollars.", who,
            static_cast<double>(kMachineMaxChipValue));
    std::copy(read, read + kMachineChips, out);
    return 1;
}

long xReadMachineLimits(const char* path, bool readOptionsTimeOut, TMachineLimits* limits)
{
    static const char* const kWho = "xReadMachineLimits:";
    CKCBL script;
    if (!xOpenLimitsScript(script, path, kWho))
        return 0;
    TMachineLimits read;
    double* v = read.coinValues;
    if (!script.GetItem("BETLIMITS", KDOUBLE, &v[0], KDOUBLE, &v[1], KDOUBLE, &v[2], KDOUBLE, &v[3], KEND))
        return xErrorf("%s BETLIMITS missing in %s", kWho, path);
    // 0.25 passes; 0.255 is refused, being half a cent from a whole one, while the 1e-7 margin
    // forgives only binary rounding.
    for (double& value : read.coinValues) {
        // A coin is a whole number of cents: anything else would book money
        // that no cent can hold.
        if (!std::isfinite(value) || value < 0.01 || value > kMachineMaxCoinValue
            || std::fabs(xCents(value) - value) > 1e-7)
            return xErrorf("%s BETLIMITS holds %g, which is no coin value (%s)", kWho, value, path);
        value = xCents(value);
    }
    if (readOptionsTimeOut) {
        long timeOut = 0;
        // A script without this item keeps the default of 30000 ms; 0 is accepted too.
        if (script.GetItem("OPTIONSTIMEOUT", KLONG, &timeOut, KEND)) {
            if (timeOut < 0)
                return xErrorf("%s OPTIONSTIMEOUT %ld is no time (%s)", kWho, timeOut, path);
            read.optionsTimeOut = timeOut;
        }
    }
    *limits = read;
    return 1;
}

long xStartMachineLocalServer(CMachineServerTable* server, const char* path, bool readOptionsTimeOut,
    unsigned long playerId, long tableId, const TGameFlags& flags)
{
    TMachineLimits limits;
    if (!xReadMachineLimits(path, readOptionsTimeOut, &limits)) {
        // The table is this function's to dispose of, even when the limits do not read.
        delete server;
        return 0;
    }
    if (server) {
        server->SetBetLimits(limits.coinValues);
        if (readOptionsTimeOut)
            server->SetOptionsTimeOut(limits.optionsTimeOut);
    }
    return xStartLocalServer(server, playerId, tableId, flags, kMachineMaxTimeOuts);
}
