#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The three numbers of one machine (win, bet and credits) as rows of digit
// sprites cut from one digit bitmap of the game's resource script (frame d
// shows digit d, the frames side by side). The win and the bet change at
// once; a rise of the credits runs up on a timer with a step that grows with
// the size of the rise, a short sound at each step.
//
// Script items of the "Data" chunk (every long present and not -1):
//   "CounterInfo"       digit spacing, bet digits, win digits, credit
//                       digits, ping pairs, run-up interval (ms)
//   "CountersPos"       win x, y, credits x, y, bet x, y, digit bitmap name,
//                       a further long, digit width, digit height
//   "CounterPingLimits" ping pairs x (limit, step)
//
// A value that does not fit its digits shows the counter's top value (all
// nines, every digit shown), never an older picture.
//
// Placements as the machine screen's: 0 off the window, 1 left (credits
// only), 2 right (win only), 3 middle (all three).
//
// Ownership: the sprites are the counters' (each takes itself off the
// dialog when deleted); the bitmap is the script's; the owner is lent.

#include <memory>
#include <vector>

#include "common/game/machine/CRoleTimer.h"

class CBitmap;
class CControlSprite;
class CMachinePartOwner;
class CResData;

// The frames of `value` on `digits` digits, most significant first, -1 for
// a blank (leading zeros; the units digit is never blank). 1 when the value
// fits; 0 when it does not (every frame 9) or is negative (shown as 0).
long xCounterDigits(long value, long digits, long* frames);
// The run-up step of a rise: the step of the first (limit, step) pair whose
// limit is the rise or more, else the last pair's; at least 1.
long xCounterStep(long rise, const std::vector<long>& pingTable);
// The value a run-up shows after its next step: `shown` + `step`, at most
// `target`; the run-up is over once it shows the target.
long xCounterRunUp(long shown, long step, long target);

class CCounters {
public:
    CCounters();
    ~CCounters();
    CCounters(const CCounters&) = delete;
    CCounters& operator=(const CCounters&) = delete;

    // 1, or 0 when an item is missing or -1, the bitmap is missing or a
    // sprite cannot be made (no error text of its own: the screen names it).
    long Create(CResData* script, CMachinePartOwner* owner);
    long SetPosition(long placement, long x, long y);
    long Set(long bet, long credits, double win, long instant);
    // The sample of every run-up step: 4 unless the game's counters count
    // silently (-1).
    void SetStepSample(long sample) { m_stepSample = sample; }
    // The win-digit flash of a game whose digit bitmap carries the flash
    // frames 11 to 17 after the digits: every `delay` ms all digits show the
    // next of them, `times` rounds, then the numbers come back. A game
    // without it leaves the delay at 0. The flash is this machine's own: it
    // holds up no other machine's counters.
    void SetWinDigitsFlash(long delay, long times);
    // Starts the flash from its first frame; 0 when the game has none or the
    // bitmap lacks its frames.
    long StartWinDigitsFlash();
    long IsFlashing() const { return m_flash.IsRunning(); }

    long GetShownCredits() const { return m_shownCredits; }
    long GetCredits() const { return m_credits; }
    long GetBet() const { return m_bet; }
    long GetStep() const { return m_step; }
    long IsRunningUp() const { return m_runUp.IsRunning(); }
    // The frame a digit shows (-1 hidden), for tests and the frame figures.
    enum class ERow { Win, Bet, Credits };
    long ShownFrame(ERow row, long digit);

private:
    using TRow = std::vector<std::unique_ptr<CControlSprite>>;
    long MakeRow(TRow& row, long digits, CBitmap* bitmap, long x, long y);
    long ShowValue(TRow& row, long value);
    void ShowRow(TRow& row, long show);
    void MoveRow(TRow& row, long x, long y);
    void RunUpTick();
    void FlashTick();
    // Shows the rows of the current place with their kept numbers.
    void ShowPlaced();

    CMachinePartOwner* m_owner = nullptr;
    long m_placement = 0;
    long m_step = 1;
    long m_interval = -1;
    long m_stepSample = 4;
    std::vector<long> m_pingTable;
    long m_shownCredits = 0;
    long m_placeX = 0;
    long m_placeY = 0;
    TRow m_creditDigits;
    TRow m_betDigits;
    TRow m_winDigits;
    long m_creditsX = -1, m_creditsY = -1;
    long m_betX = -1, m_betY = -1;
    long m_winX = -1, m_winY = -1;
    long m_spacing = -1;
    long m_credits = 0;
    long m_bet = 0;
    double m_win = 0;
    CRoleTimer m_runUp;
    long m_flashDelay = 0;
    long m_flashTimes = 0;
    long m_flashFrame = 0;
    long m_flashRounds = 0;
    // Set by the first flash tick: from then on the run-up waits.
    bool m_flashShown = false;
    long m_frameCount = 0;
    CRoleTimer m_flash;
};

COMMON_PUBLIC_END
