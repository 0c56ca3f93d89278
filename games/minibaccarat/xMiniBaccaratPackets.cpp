/*
 * Reads a client's bet request and cut position, and hands values over once all of them have
 * passed.
 */
#include "xMiniBaccaratPackets.h"

#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"
#include "xMiniBaccaratBetLimits.h"

long xZqtReadBetRequest(CKCBL& chunk, TZqtBets* bets, long* final, const char* who)
{
    TZqtBets read;
    if (!chunk.GetItem("Bet1", KDOUBLE, &read.tie, KEND) || !chunk.GetItem("Bet2", KDOUBLE, &read.banker, KEND)
        || !chunk.GetItem("Bet3", KDOUBLE, &read.player, KEND))
        return xErrorf("%s GetItem 'Bet' failed", who);
    long flag = 0;
    if (!chunk.GetItem("finalFlag", KLONG, &flag, KEND))
        return xErrorf("%s GetItem 'finalFlag' failed", who);
    // Both kinds of item are known to be present by now, so a missing item is reported before a
    // bad value.
    if (!xZqtBetsAreAmounts(read))
        return xErrorf("%s the bets %g, %g, %g are no amounts", who, read.tie, read.banker, read.player);
    if (flag != 0 && flag != 1)
        return xErrorf("%s finalFlag %ld is neither 0 nor 1", who, flag);
    *bets = read;
    *final = flag;
    return 1;
}

long xZqtReadCutIndex(CKCBL& chunk, long* index)
{
    long read = -1;
    // The upper bound itself is allowed, and this reader sets no error text of its own when it
    // refuses.
    if (!chunk.GetItem("Index", KLONG, &read, KEND) || read < 0 || read > kZqtCutIndexMax)
        return 0;
    *index = read;
    return 1;
}
