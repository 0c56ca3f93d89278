/*
 * Takes the clock difference beyond the forgiven part off a turn's total: 30000 with a difference
 * of 9000 leaves 28000.
 */
#include "common/table/client/xTurnTime.h"

#include <algorithm>

long xTurnTimeLeftMs(long totalMs, long clockDiffMs)
{
    if (totalMs < 0)
        return 0;
    long left = totalMs;
    if (clockDiffMs > kTurnForgivenMs)
        left = totalMs - (clockDiffMs - kTurnForgivenMs);
    return std::clamp(left, 0L, totalMs);
}
