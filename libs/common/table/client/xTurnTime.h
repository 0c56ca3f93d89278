#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The turn time that a client table counts down after a time-out packet.
// The server's clock runs ahead of the client's by the link's delay: the
// first seconds of the clock difference are forgiven, so that a slow link
// does not cost the player his turn.

constexpr long kTurnForgivenMs = 7000;

// The total less the clock difference beyond what is forgiven, never below 0
// nor above the total (a negative total leaves no time).
long xTurnTimeLeftMs(long totalMs, long clockDiffMs);

COMMON_PUBLIC_END
