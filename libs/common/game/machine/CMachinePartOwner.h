#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// What the parts of a machine's screen (its digit counters and its reels)
// ask of the screen that owns them: the dialog their controls live on,
// whether the table is replaying the server's start-up data (nothing moves
// or sounds then), the machine's samples and the report that the reels have
// come to rest. The machine screen implements it; tests give a double.

class CDialog;

class CMachinePartOwner {
public:
    virtual ~CMachinePartOwner() = default;

    // The dialog that holds the parts' controls (lent); null: none yet.
    virtual CDialog* GetPartDialog() = 0;
    virtual long IsReplaying() = 0;
    virtual long PlaySample(long sample, long loop) = 0;
    virtual long StopSample(long sample, long repeat) = 0;
    // The last reel has stopped (the machine's report 10599).
    virtual long ReelsStopped() = 0;
};

COMMON_PUBLIC_END
