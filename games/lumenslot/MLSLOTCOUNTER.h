#pragma once
// One digit counter of a poker reel machine window (win, bet or credits):
// a row of digit pictures that shows a value, counts up to a higher one in
// steps that grow with the rise, and flashes after a win.
//
// Three items of the script's data chunk, named by the window's resource
// strings:
//   first:  a stored value, digits N (1 to 9), step pairs P, count-up ms
//   second: x, y, digit picture, flash picture, a checked value, digit
//           width, digit height
//   third:  P pairs (limit, step), in order of rising limit
// The digit picture holds the ten digits side by side (digit d at x = d *
// width); the flash picture six frames the same way.
//
// Drawing: leading zeros are blank, the units digit always shows; a value
// of more than N digits leaves the digits as they were. A flash is seven
// passes of the six frames at 30 ms; with a pending count the counter then
// counts up from the value before the flash's target to the target.
//
// While the owner's table replays the server's running state, values are
// set at once and nothing flashes.
//
// The digits, the steps and the count-up are the machine skeleton's
// counters' rules (xCounterDigits, xCounterStep, xCounterRunUp); where this
// counter differs (a value beyond its digits leaves them as they were, its
// flash of its own picture), it says so here.
//
// Ownership: the digit controls are the counter's (taken off the window
// when it is deleted); the pictures are the script's; the owner is lent.

#include <memory>
#include <string>
#include <vector>

#include "common/game/machine/CRoleTimer.h"

class CBitmap;
class CMachinePartOwner;
class CResData;
class CStatic;

// A counter's three items as read from the script's data chunk.
struct TQ7CounterItems {
    long digits = 0; // 1 to 9
    long interval = 0; // ms a count-up step, above 0
    long x = 0;
    long y = 0;
    std::string digitPicture;
    std::string flashPicture;
    long width = 0; // above 0
    long height = 0; // above 0
    std::vector<long> steps; // (limit, step) pairs, at least one
};

// Reads the items named first, second and third from the script's data
// chunk (entered and left here). 1, or 0 without a text of its own when an
// item is missing, holds -1 or a value out of range.
long xReadQ7CounterItems(
    CResData& script, const char* first, const char* second, const char* third, TQ7CounterItems* out);

class MLSLOTCOUNTER {
public:
    static constexpr unsigned long kFlashMs = 30;
    static constexpr long kFlashFrames = 6;
    static constexpr long kFlashPasses = 7;

    MLSLOTCOUNTER();
    ~MLSLOTCOUNTER();
    MLSLOTCOUNTER(const MLSLOTCOUNTER&) = delete;
    MLSLOTCOUNTER& operator=(const MLSLOTCOUNTER&) = delete;

    // 1, or 0 when an item is missing or -1, a picture is missing or a
    // control cannot be made (no error text of its own, except a missing
    // flash picture).
    long Create(CResData* script, const char* first, const char* second, const char* third, CMachinePartOwner* owner);
    void SetCounter(long value, long instant);
    void Flash(long pending);

    long GetTarget() const { return m_target; }
    long GetShown() const { return m_shown; }
    long GetStep() const { return m_step; }
    long IsCounting() const { return m_countUp.IsRunning(); }
    long IsFlashing() const { return m_flashing; }
    long GetDigits() const { return static_cast<long>(m_controls.size()); }
    // What digit i (left to right) shows: -1 blank, 0 to 9 a digit, 10 + k
    // flash frame k.
    long ShownFrame(long digit) const;

private:
    void Draw(long value);
    void StartCountUp(long from);
    void CountTick();
    void FlashTick();
    void ShowCell(size_t digit, CBitmap* picture, long cell);
    long Replaying() const;

    CMachinePartOwner* m_owner = nullptr;
    CBitmap* m_digitPicture = nullptr;
    CBitmap* m_flashPicture = nullptr;
    std::unique_ptr<char[]> m_texts;
    std::vector<std::unique_ptr<CStatic>> m_controls;
    std::vector<long> m_pairs;
    long m_interval = 0;
    long m_width = 0;
    long m_height = 0;
    long m_target = 0;
    long m_shown = 0;
    long m_step = 1;
    long m_previous = 0;
    long m_flashFrame = 0;
    long m_flashPass = 0;
    long m_flashing = 0;
    long m_pending = 0;
    CRoleTimer m_countUp;
    CRoleTimer m_flash;
};
