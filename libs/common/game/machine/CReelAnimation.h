#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The reels of one slot machine on the client as frame animations: each
// reel is a strip picture of frames in a static control, and a spin steps
// the frame on a timer until the reel reaches the frame of its stop. The
// reels stop left to right, never before the stops are known; when the last
// one stops they report to their owner (the machine's 10599).
//
// Script items of the "Data" chunk:
//   "ReelsData"     x, y of each reel relative to the machine's place, two
//                   further longs, spin interval (ms), stop interval (ms)
//   "ReelsStopAnim" a CAnimationControl item: the strip at rest
//   "ReelsBlurAnim" a CAnimationControl item: the strip in motion
// Reel stop s shows frame 2s + 1 of the 44-frame strip (even frames lie
// between symbols), unless the game gives each reel its own frame of every
// stop (a game whose reels carry different strips on one picture).
// The running reels loop sample 7 unless the game names another.
//
// Ownership: the pictures are the reels' (each takes its control off the
// dialog); the owner and the script are lent.

#include <vector>

#include "common/game/machine/CAnimationControl.h"
#include "common/game/machine/CRoleTimer.h"

class CMachinePartOwner;
class CResData;

class CReelAnimation {
public:
    static constexpr long kFrames = 44;

    explicit CReelAnimation(long reels = 3);
    ~CReelAnimation();
    CReelAnimation(const CReelAnimation&) = delete;
    CReelAnimation& operator=(const CReelAnimation&) = delete;

    // 1, or 0 when the chunk or "ReelsData" cannot be read. A picture that
    // cannot be made leaves its reel without a control.
    long Create(CMachinePartOwner* owner, CResData* script);
    long SetPos(long placement, long x, long y);
    long StartSpin();
    // The server's stops (0 .. kFrames / 2 - 1 each; others are refused, 0).
    long SetReelStops(const long* stops, long count);

    long GetReelCount() const { return static_cast<long>(m_reels.size()); }
    long GetFrame(long reel) const;
    long IsStopped(long reel) const;
    long IsSpinning() const { return m_spin.IsRunning(); }
    static long FrameOfStop(long stop) { return 2 * stop + 1; }
    // Each reel's frame of every stop (one list per reel, stop 0 first); the
    // reels then rest on a random stop of their own lists. 0 for lists that
    // do not fit the reels or the strip.
    long SetStopFrames(const std::vector<std::vector<long>>& frames);
    void SetLoopSample(long sample) { m_loopSample = sample; }

private:
    struct TReel {
        CAnimationControl moving;
        CAnimationControl resting;
        long x = 0;
        long y = 0;
        long frame = 1;
        long target = 1;
        long stopped = 1;
    };
    void SpinTick();
    void Rest(TReel& reel);
    long StopCount(size_t reel) const;
    long FrameOf(size_t reel, long stop) const;

    CMachinePartOwner* m_owner = nullptr;
    std::vector<TReel> m_reels;
    long m_spinMs = 0;
    long m_stopMs = 0;
    long m_stopAllowed = 0;
    long m_loopSample = 7;
    std::vector<std::vector<long>> m_stopFrames;
    CRoleTimer m_spin;
    CRoleTimer m_stop;
};

COMMON_PUBLIC_END
