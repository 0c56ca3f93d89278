/*
 * Loads the reel strip, the delay bound and the pay table from a limits script and range-checks
 * each before use. xLoadQ7ReelData opens the file and passes the script to xReadQ7ReelData, which
 * can also be called directly on a script already standing in its data chunk.
 */
#include "xLumenSlotScript.h"

#include <algorithm>

#include "common/game/xLimitsScript.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"

long xReadQ7ReelData(CKCBL& script, const char* path, const char* who, TQ7ReelData* out)
{
    // Filled locally and moved to *out at the very end, so a script that fails halfway leaves the
    // caller's data unchanged.
    TQ7ReelData read;
    long size = 0;
    if (!xReadLimitsLongs(script, "REELSIZE", &size, 1, path, who))
        return 0;
    // Must come before the resize below, which would otherwise take any number from the script as
    // an allocation size.
    if (size < kQ7MinReelSize || size > kQ7MaxReelSize)
        return xErrorf("%s REELSIZE %ld is no reel of %ld to %ld stops (%s)", who, size, kQ7MinReelSize,
            kQ7MaxReelSize, path);
    read.strip.resize(static_cast<size_t>(size));
    if (!xReadLimitsLongs(script, "REEL_SYMBOLS", read.strip.data(), size, path, who))
        return 0;
    for (long i = 0; i < size; ++i)
        if (read.strip[static_cast<size_t>(i)] < 0 || read.strip[static_cast<size_t>(i)] >= kQ7Cards)
            return xErrorf("%s REEL_SYMBOLS holds %ld at stop %ld, which is no card (%s)", who,
                read.strip[static_cast<size_t>(i)], i, path);
    if (!xReadLimitsLongs(script, "REEL_DELAY", &read.reelDelay, 1, path, who))
        return 0;
    if (read.reelDelay < 1 || read.reelDelay > kQ7MaxReelDelay)
        return xErrorf("%s REEL_DELAY %ld is out of 1 to %ld (%s)", who, read.reelDelay, kQ7MaxReelDelay, path);
    long pays[kQ7PayEntries] = {};
    if (!xReadLimitsLongs(script, "PAYTABLE", pays, kQ7PayEntries, path, who))
        return 0;
    // The script lists a class's pays for 1 to 5 coins together; the table
    // keeps them by coins.
    for (long handClass = 0; handClass < kQ7Classes; ++handClass) {
        for (long coins = 1; coins <= kQ7MaxBet; ++coins) {
            // Class 2 at 3 coins is entry 2 * 5 + 3 - 1 = 12 of the list and is stored in
            // pays[2][2].
            const long pay = pays[handClass * kQ7MaxBet + coins - 1];
            if (pay < 0 || pay > kQ7MaxPay)
                return xErrorf("%s PAYTABLE pays %ld for class %ld at %ld coins (%s)", who, pay, handClass, coins,
                    path);
            read.pays[coins - 1][handClass] = pay;
        }
    }
    *out = std::move(read);
    return 1;
}

long xLoadQ7ReelData(const char* path, TQ7ReelData* out)
{
    static const char* const kWho = "xLoadQ7ReelData:";
    CKCBL script;
    if (!xOpenLimitsScript(script, path, kWho))
        return 0;
    return xReadQ7ReelData(script, path, kWho, out);
}
