#pragma once
// A show on a pirate machine's screen: a chain of steps (animation runs,
// sounds, waits, hidden controls and reports to the machine) played one
// after another, one pass of the game loop at a time. The chains of the
// machine's sequences (the claw and the pirate, the sabre, the three-Y
// show, the bonus game with its flying item, the fireworks) are built by
// the xZw2...Show functions below from the script's figures.
//
// Every step that waits has a bound: an animation that has not ended after
// kZw2StepBoundMs is stopped and the show goes on, so a show always ends
// and the machine never keeps its buttons locked for good. A step whose
// animation cannot start is passed over.

#include <cstddef>
#include <vector>

// What a show asks of the machine's screen and table.
class CZw2ShowSite {
public:
    virtual ~CZw2ShowSite() = default;
    // 0: the animation does not exist.
    virtual long ShowStartAnimation(long id, long style) = 0;
    virtual long ShowIsAnimating(long id) = 0;
    // The frame the animation shows; -1 when it does not exist.
    virtual long ShowFrame(long id) = 0;
    // Stops the animation and hides it.
    virtual void ShowStopAnimation(long id) = 0;
    virtual void ShowControl(long id, long show) = 0;
    virtual void ShowSample(long sample, long loop) = 0;
    virtual void ShowStopSample(long sample) = 0;
    virtual void ShowReport(long report) = 0;
    // 1: the show takes the machine's parrot (it stops resting and idling
    // and leaves its place to the show's own parrot); 0: gives it back,
    // resting on the cabinet again.
    virtual void ShowParrot(long hold) = 0;
    // The pay table's moves (EZw2PaytableMove) and whether it has sent
    // `report` since its last move.
    virtual void ShowPaytable(long move) = 0;
    virtual long ShowPaytableReported(long report) = 0;
};

enum EZw2PaytableMove : long {
    kZw2PaytableStartBonus,
    kZw2PaytableEndBonus,
    kZw2PaytableStartThreeY,
    kZw2PaytableStartFireworks,
    kZw2PaytableResume,
};

enum class EZw2Step : long {
    Play, // start an animation and wait for its end
    Start, // start an animation and go on
    WaitFrame, // wait until an animation has reached a frame or ended
    WaitEnd, // wait until an animation has ended
    Stop, // stop and hide an animation
    Wait, // wait `value` ms
    Sample, // play a sample, looped when `value` is 1
    StopSample,
    HideControl,
    ShowControl,
    Report, // report `id` to the machine
    Paytable, // move the pay table (`id` an EZw2PaytableMove)
    AwaitPaytable, // wait for the pay table's report `id`
    Parrot, // take the parrot (`value` 1) or give it back (0)
};

struct TZw2Step {
    EZw2Step kind = EZw2Step::Report;
    long id = 0;
    // Play, Start: the style; WaitFrame: the frame; Wait: ms; Sample: loop.
    long value = 0;
};

// The longest wait of one step.
constexpr unsigned long kZw2StepBoundMs = 12000;

class CZw2Show {
public:
    explicit CZw2Show(CZw2ShowSite* site)
        : m_site(site)
    {
    }

    // Appends the steps; a show that is not running starts with them.
    void Add(const std::vector<TZw2Step>& steps);
    // Plays every step that is due; returns 1 while steps are left.
    long Pass();
    // Stops the running animation of the show and drops every step left
    // (a looped sample of the show is stopped, a parrot it took is given
    // back).
    void Abort();
    long IsRunning() const { return m_next < m_steps.size() ? 1 : 0; }
    // How many waits the bound has cut short since the machine was made.
    long GetCuts() const { return m_cuts; }
    // The longest the steps can take (each waiting step at its bound).
    static unsigned long Bound(const std::vector<TZw2Step>& steps);

private:
    // Whether the current step is done; starts it on its first look.
    bool Done(const TZw2Step& step, unsigned long now);

    CZw2ShowSite* m_site;
    std::vector<TZw2Step> m_steps;
    std::size_t m_next = 0;
    long m_begun = 0;
    unsigned long m_since = 0;
    long m_cuts = 0;
    std::vector<long> m_loops;
    long m_parrotHeld = 0;
};

// The figures of the sequences from the game's script ("ShowInfo").
struct TZw2ShowFigures {
    // How often the pirate acts beyond the first time.
    long pirateActs = 2;
    // How often the pirate digs beyond the first time.
    long digRepeats = 2;
    // How long the landed bonus item stays open (ms).
    long landPause = 1500;
    // How long the sky stays dark after the last firework (ms).
    long fireworksPause = 600;
    // How often a new bonus item flashes before it stays ("FlashNumTimes").
    long flashTimes = 3;
};

// The animations and reports of the sequences.
enum : long {
    kZw2AnimClawReach = 10614,
    kZw2AnimClawPull = 10615,
    kZw2AnimPirateIn = 10616,
    kZw2AnimPirateAct = 10617,
    kZw2AnimPirateOut = 10618,
    kZw2AnimSabre = 10619,
    kZw2AnimThreeY = 10620,
    kZw2AnimDig = 10621,
    kZw2AnimFly = 10622, // coin, sack, small chest, big chest follow
    kZw2AnimLand = 10626, // the same four, opened
    kZw2AnimParrotWalkOut = 10630, // off the cabinet to the right
    kZw2AnimParrotWalkIn = 10631, // back from the right to its place
    kZw2AnimBonusItem = 10632, // reel 1; reels 2 and 3 follow
    kZw2AnimLast = 10634,
};
enum : long {
    kZw2ReportItemsFlashed = 10589,
    kZw2ReportSabreDone = 10590,
    kZw2ReportFireworksDone = 10591,
    kZw2ReportThreeYDone = 10592,
    kZw2ReportPirateGone = 10593,
    kZw2ReportBonusLanded = 10597,
};
// The sounds of the sequences.
enum : long {
    kZw2SoundFirework = 8,
    kZw2SoundPirate = 10,
    kZw2SoundBonusGame = 11,
    kZw2SoundLanded = 12,
    kZw2SoundSabre = 13,
    kZw2SoundBonusItem = 14,
};

// The new bonus items of `mask` (bit 0 reel 1) flash "FlashNumTimes" times
// (each flash one run of the item's strip, which glints and goes dark) and
// then their marks, `firstMark` + reel, stay on the reels.
std::vector<TZw2Step> xZw2BonusItemShow(long mask, long firstMark, const TZw2ShowFigures& figures);
// The claw takes the reels' bonus items of `mask` (bit 0 reel 1) away; the
// pirate glides in, acts and glides out again.
std::vector<TZw2Step> xZw2ClawShow(long mask, long firstMark, const TZw2ShowFigures& figures);
// The pirate alone.
std::vector<TZw2Step> xZw2PirateShow(const TZw2ShowFigures& figures);
// The parrot hides while the sabre slashes across the reels.
std::vector<TZw2Step> xZw2SabreShow();
// Three skulls rise over the pay table.
std::vector<TZw2Step> xZw2ThreeYShow();
// The parrot walks off the cabinet, the pirate digs, the won item (bonus
// 1 to 4) flies out of the hole and lands open; while the pay table rolls
// back the parrot walks in again. Empty for a bonus outside 1 to 4.
std::vector<TZw2Step> xZw2BonusGameShow(long bonusId, const TZw2ShowFigures& figures);
// Three fireworks, each going up when the one before is half burnt.
std::vector<TZw2Step> xZw2FireworksShow(const long* fireworks, long halfFrames, const TZw2ShowFigures& figures);
