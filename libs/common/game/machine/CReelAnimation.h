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
// A reel may have a second pair of pictures for a side place of the window
// (a game whose neighbouring machines stand half outside it draws what is
// left of their reels from pictures of their own). Once any reel has one,
// moving the reels to a place also chooses the pictures they show: on the
// middle place every reel its own pair, on a side place the reels with a
// pair of that side show it, the others keep the pair they show. Every
// picture of a reel follows its frame; only the chosen pair is shown.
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

    // The pictures of a reel: its own, or those of the left or the right
    // place of the window (the placements 1 and 2 of the machine screen).
    enum EView : long { kViewOwn = 0, kViewLeft = 1, kViewRight = 2, kViews = 3 };

    explicit CReelAnimation(long reels = 3);
    virtual ~CReelAnimation();
    CReelAnimation(const CReelAnimation&) = delete;
    CReelAnimation& operator=(const CReelAnimation&) = delete;

    // 1, or 0 when the chunk or "ReelsData" cannot be read. A picture that
    // cannot be made leaves its reel without a control.
    virtual long Create(CMachinePartOwner* owner, CResData* script);
    // Every picture to the place plus its own position; on a place of the
    // window (placement 1 left, 2 right, 3 middle) the reels with side
    // pictures then show the pictures of that place.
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
    // Whether stops given while a reconnect is replayed report the reels'
    // stop at once (the machine then shows the last result from that
    // report); without it the reels only jump to rest and the machine ends
    // the spin itself.
    void SetReportWhenReplayed(long report) { m_reportWhenReplayed = report; }

    // The view whose pictures a reel shows, and one of its pictures (null
    // when the reel has no such picture).
    long GetView(long reel) const;
    CAnimationControl* GetPicture(long reel, long view, long resting);

protected:
    // For a game's own Create: the owner, the spin and stop intervals (both
    // above 0), and a reel's pair of pictures of a view from the script's
    // items at x, y of the place. Pictures of the own view are made shown
    // at rest, the others hidden. 0 when a picture cannot be made.
    void SetOwner(CMachinePartOwner* owner) { m_owner = owner; }
    long SetIntervals(long spinMs, long stopMs);
    long MakePictures(long reel, long view, CResData* script, const char* moving, const char* resting, long x, long y);

private:
    struct TPictures {
        CAnimationControl moving;
        CAnimationControl resting;
        long x = 0;
        long y = 0;
        long made = 0;
    };
    struct TReel {
        TPictures views[kViews];
        long view = kViewOwn;
        long frame = 1;
        long target = 1;
        long stopped = 1;
    };
    void SpinTick();
    void Rest(TReel& reel);
    void ShowView(TReel& reel);
    long StopCount(size_t reel) const;
    long FrameOf(size_t reel, long stop) const;

    CMachinePartOwner* m_owner = nullptr;
    std::vector<TReel> m_reels;
    long m_spinMs = 0;
    long m_stopMs = 0;
    long m_stopAllowed = 0;
    long m_loopSample = 7;
    long m_sideViews = 0;
    long m_reportWhenReplayed = 0;
    std::vector<std::vector<long>> m_stopFrames;
    CRoleTimer m_spin;
    CRoleTimer m_stop;
};

COMMON_PUBLIC_END
