// Frame animations per state and the animation lines of the control base,
// and the animation builder.
#include <new>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xString.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/xGlobalFlags.h"
#include "corekit/xHandler.h"
#include "corekit/xRandom.h"

namespace {

// The animation-line timer.
constexpr uint32_t kLineInterval = 20;
// Largest frame side and frame count an animation is cut into.
constexpr long kMaxFrameSide = 4096;
constexpr long kMaxFrames = 4096;

// The animation flag of a look index (released, pressed, highlight).
constexpr long kAnimFlags[3] = { CNTRL_ANIMNORMAL, CNTRL_ANIMPRESSED, CNTRL_ANIMHIGHLIGHT };

// Reads the frame at the list's current position, which all users of the animation share. A
// position that has run off the list is first put back on the first frame, so the call can move
// it.
CBitmap* CurrentFrame(TCntrlAnim* anim)
{
    if (!anim)
        return nullptr;
    if (!anim->frames.Exists())
        anim->frames.First();
    return static_cast<CBitmap*>(anim->frames.Get());
}

// Tries a step forward between Push and Pop, so the shared position is unchanged afterwards. A
// null animation or a position off the list counts as the last frame, which lets a line in step 5
// go on instead of hanging.
bool OnLastFrame(TCntrlAnim* anim)
{
    if (!anim || !anim->frames.Exists())
        return true;
    anim->frames.Push();
    const bool last = !anim->frames.Next();
    anim->frames.Pop();
    return last;
}

// The wait rule of lines and next entries: a wait-for-set flag must be true,
// else a wait-for-zero flag must be false; no flags: go.
bool WaitOver(long waitForSet, long waitForZero)
{
    if (waitForSet)
        return GlobalVar_IsTrue(waitForSet) != 0;
    if (waitForZero)
        return GlobalVar_IsFalse(waitForZero) != 0;
    return true;
}

// 0 means no flag. If both arguments name the same flag it ends up false, because the clearing
// comes second.
void SetFlags(long setTrue, long setFalse)
{
    if (setTrue)
        GlobalVar_SetTrue(setTrue);
    if (setFalse)
        GlobalVar_SetFalse(setFalse);
}

// Frees the line with its next entries and their list. The name and the animation are left alone,
// since the line only points at them.
void FreeLine(TAnimLine* line)
{
    if (!line)
        return;
    if (line->next) {
        for (line->next->First(); line->next->Exists(); line->next->Next())
            delete static_cast<TAnimNext*>(line->next->Get());
        delete line->next;
    }
    delete line;
}

// Frees the lines but keeps the list object, so the caller's pointer stays valid and refers to an
// empty list.
void FreeLines(CLList* lines)
{
    for (lines->First(); lines->Exists(); lines->Next())
        FreeLine(static_cast<TAnimLine*>(lines->Get()));
    lines->KillAll();
}

} // namespace

// With 0 from this hook and the next one, WaitOver lets a line made by SetAnimLine pass step 1 at
// once.
long CControlBase::SetAnimLine_GetObj_WaitForVariableSet(const char* /*name*/)
{
    return 0;
}

long CControlBase::SetAnimLine_GetObj_WaitForVariableZero(const char* /*name*/)
{
    return 0;
}

long CControlBase::SetAnimLine_GetObj_VariableSetTrue(const char* /*name*/)
{
    return 0;
}

long CControlBase::SetAnimLine_GetObj_VariableSetFalse(const char* /*name*/)
{
    return 0;
}

// --- frame animations -------------------------------------------------------------------

void CControlBase::StartStateAnim(long state)
{
    // kAnimFlags has three entries, so an index outside 0 to 2 must be turned away before the flag
    // is read. The disabled look therefore gets no frame animation here.
    const long i = xGuiLookIndex(state);
    if (i < 0 || i > 2 || !(m_flags & kAnimFlags[i]) || !m_look.anims[i])
        return;
    TCntrlAnim* anim = m_look.anims[i];
    AddTimer(static_cast<unsigned long>(anim->delay));
    // The position belongs to the animation, so the rewind also shows in other controls that use
    // it.
    anim->frames.First();
    m_look.bitmaps[i] = CurrentFrame(anim);
}

void CControlBase::StopStateAnim(long state, long nextState)
{
    const long i = xGuiLookIndex(state);
    if (i < 0 || i > 2 || !(m_flags & kAnimFlags[i]) || !m_look.anims[i])
        return;
    // The next state goes along so that a timer it also needs is kept: if both looks run at 50 ms,
    // the 50 ms subscription stays.
    DropTimer(static_cast<uint32_t>(m_look.anims[i]->delay), nextState);
}

// Must be called once the flags and look entries describe what is still in use, because the
// decision is made from them. For the 20 ms interval the mere existence of a line list is enough
// to keep the timer.
void CControlBase::DropTimer(uint32_t interval, long keepState)
{
    // One subscription serves every user of an interval: the animation
    // lines' 20 ms and the frame delay of the state about to show.
    if (interval == kLineInterval)
        for (CLList* lines : m_look.lineLists)
            if (lines)
                return;
    const long k = xGuiLookIndex(keepState);
    if (k >= 0 && k <= 2 && (m_flags & kAnimFlags[k]) && m_look.anims[k]
        && static_cast<uint32_t>(m_look.anims[k]->delay) == interval)
        return;
    RemoveTimer(interval);
}

// Moves the look one frame on and stores the new picture. Backward play wraps from the first frame
// to the last; forward play wraps with ANIM_LOOP and otherwise holds the last frame.
void CControlBase::AdvanceAnim(long i)
{
    TCntrlAnim* anim = m_look.anims[i];
    CLList& f = anim->frames;
    if (!f.Exists())
        f.First();
    const long mode = m_look.animModes[i];
    if (mode & kAnimBackward) {
        if (!f.Prev())
            f.Last();
    } else if ((mode & ANIM_PINGPONG) && m_look.animBackward[i]) {
        // Turning round costs a step at each end: frames 0, 1, 2 in ping-pong without the loop bit
        // show as 0 1 2 2 1 0 0 1.
        if (!f.Prev()) {
            f.First();
            m_look.animBackward[i] = 0;
        }
    } else if (!f.Next()) {
        if (mode & ANIM_LOOP) {
            f.First();
        } else {
            f.Last();
            if (mode & ANIM_PINGPONG)
                m_look.animBackward[i] = 1;
        }
    }
    m_look.bitmaps[i] = CurrentFrame(anim);
}

void CControlBase::TimerHandler(unsigned long interval)
{
    bool changed = false;
    // Runs before the hidden test, so waits and flag changes of the lines go on while the window
    // is hidden. It may also swap the animation that the code below then reads.
    if (interval == kLineInterval)
        changed = AnimLineHandlerAll() != 0;
    if (WindowHidden())
        return;
    const long i = xGuiLookIndex(m_state);
    // The control can hold several timers, so only a tick of this look's own delay moves the
    // frame. With a delay of 50, the 20 ms ticks run just the lines.
    if (i >= 0 && i <= 2 && (m_flags & kAnimFlags[i]) && m_look.anims[i]
        && static_cast<unsigned long>(m_look.anims[i]->delay) == interval) {
        // An animation held on its last frame shows the same picture at
        // every step: that is no reason to draw it again.
        const CBitmap* shown = m_look.bitmaps[i];
        AdvanceAnim(i);
        changed = changed || m_look.bitmaps[i] != shown;
    }
    if (!changed)
        return;
    // Without an active screen the frame has still moved on; only the redraw request is dropped.
    if (CScreenBase* screen = glb ? glb->activeScreen : nullptr) {
        const CRect r = ScreenRect(false);
        if (m_flags & CNTRL_BMTRANS)
            screen->AddClearAreaGui(r.left, r.top, r.right, r.bottom);
        else
            screen->AddShadowArea(r.left, r.top, r.right, r.bottom);
    }
}

// Answers 0 only for a null animation. A state outside the four known ones changes nothing and
// still gives 1.
long CControlBase::SetAnimBitmap(TCntrlAnim* anim, long state, long mode)
{
    if (!anim)
        return 0;
    const long i = xGuiLookIndex(state);
    if (state == XGUI_DISABLED) {
        // The disabled look has no animation flag or mode entry, and TimerHandler steps looks 0 to
        // 2 only, so the picture taken here is not advanced by it.
        m_look.anims[3] = anim;
        m_look.bitmaps[3] = CurrentFrame(anim);
        AddTimer(static_cast<unsigned long>(anim->delay));
        return 1;
    }
    if (state != XGUI_PRESSED && state != XGUI_RELEASED && state != XGUI_HIGHLIGHT)
        return 1;
    m_look.anims[i] = anim;
    m_look.bitmaps[i] = CurrentFrame(anim);
    m_flags |= static_cast<int32_t>(kAnimFlags[i]);
    AddTimer(static_cast<unsigned long>(anim->delay));
    m_look.animBackward[i] = 0;
    m_look.animModes[i] = static_cast<int32_t>(mode);
    return 1;
}

// A state also covers the looks after it: released changes looks 0 to 2, pressed 1 and 2,
// highlight only 2. Looks without their animation flag are passed over, and any other state
// changes nothing and gives 1.
long CControlBase::SetFrameRate(long state, long ms)
{
    long first = 0;
    long last = -1;
    if (state == XGUI_RELEASED)
        first = 0, last = 2;
    else if (state == XGUI_PRESSED)
        first = 1, last = 2;
    else if (state == XGUI_HIGHLIGHT)
        first = 2, last = 2;
    for (long i = first; i <= last; ++i) {
        if (!(m_flags & kAnimFlags[i]))
            continue;
        TCntrlAnim* anim = m_look.anims[i];
        // Ends the call with 0, but looks handled earlier in the loop keep their new rate.
        if (!anim)
            return 0;
        // The old timer has to go before the delay is overwritten, as the delay is the only record
        // of which interval was subscribed. Going from 50 to 100 drops 50, then adds 100.
        DropTimer(static_cast<uint32_t>(anim->delay), -1);
        anim->delay = static_cast<int32_t>(ms);
        AddTimer(static_cast<unsigned long>(ms));
    }
    return 1;
}

// --- animation lines --------------------------------------------------------------------

long CControlBase::SetAnimLine(long state, char* name, unsigned long minBefore, unsigned long maxBefore,
    TCntrlAnim* anim, unsigned long minAfter, unsigned long maxAfter, char* next1, char* next2, char* next3,
    char* next4, char* next5)
{
    const long i = xGuiLookIndex(state);
    if (state != XGUI_PRESSED && state != XGUI_RELEASED && state != XGUI_HIGHLIGHT && state != XGUI_DISABLED)
        return xErrorTxt_Func("CControlBase::SetAnimLine: Invalid type.", nullptr, 0);
    // The list is made with the first line of a state. Its order matters: the line added first is
    // the one the handler starts with.
    if (!m_look.lineLists[i]) {
        m_look.lineLists[i] = new (std::nothrow) CLList();
        if (!m_look.lineLists[i])
            return xErrorTxt_Func("CControlBase::SetAnimLine: Out of memory.", nullptr, 0);
    }
    auto* line = new (std::nothrow) TAnimLine {};
    CLList* next = new (std::nothrow) CLList();
    if (!line || !next) {
        delete line;
        delete next;
        return xErrorTxt_Func("CControlBase::SetAnimLine: Out of memory.", nullptr, 0);
    }
    // Only the pointer is kept, so the caller's string must outlive the line. The next names are
    // held the same way.
    line->name = name;
    line->waitForSet = static_cast<int32_t>(SetAnimLine_GetObj_WaitForVariableSet(name));
    line->waitForZero = static_cast<int32_t>(SetAnimLine_GetObj_WaitForVariableZero(name));
    line->setTrue = static_cast<int32_t>(SetAnimLine_GetObj_VariableSetTrue(name));
    line->setFalse = static_cast<int32_t>(SetAnimLine_GetObj_VariableSetFalse(name));
    line->minBefore = static_cast<uint32_t>(minBefore);
    line->maxBefore = static_cast<uint32_t>(maxBefore);
    line->anim = anim;
    line->minAfter = static_cast<uint32_t>(minAfter);
    line->maxAfter = static_cast<uint32_t>(maxAfter);
    line->next = next;
    for (char* n : { next1, next2, next3, next4, next5 }) {
        // Null names are skipped. On failure FreeLine also releases the entries already linked,
        // and the line has not yet joined the state's list.
        if (n && !SetAnimLine_InsertNewAnimLine(next, n)) {
            FreeLine(line);
            return 0;
        }
    }
    if (!m_look.lineLists[i]->InsertLast(line)) {
        FreeLine(line);
        return xErrorTxt_Func("CControlBase::SetAnimLine: Out of memory.", nullptr, 0);
    }
    AddTimer(kLineInterval);
    return 1;
}

long CControlBase::SetAnimLine_InsertNewAnimLine(CLList* next, char* name)
{
    // Zeros in all six flag fields make the entry a candidate at once and give it no preference,
    // so among such entries chance decides.
    auto* entry = next ? new (std::nothrow) TAnimNext { name, 0, 0, 0, 0, 0, 0 } : nullptr;
    if (!entry || !next->InsertLast(entry)) {
        delete entry;
        return xErrorTxt_Func("CControlBase::SetAnimLine_InsertNewAnimLine: Out of memory.", nullptr, 0);
    }
    return 1;
}

void CControlBase::FreeLineLists()
{
    for (int i = 0; i < 4; ++i) {
        if (m_look.lineLists[i]) {
            FreeLines(m_look.lineLists[i]);
            delete m_look.lineLists[i];
        }
        m_look.lineLists[i] = nullptr;
        // The current line points into the list just freed, so both pointers are cleared together.
        m_look.currentLines[i] = nullptr;
    }
}

// Gives this control its own lines and next entries; names and animations stay shared with the
// source. When memory runs out, the lines copied so far are kept.
void CControlBase::CopyLines(long index, const CLList& source)
{
    auto* lines = new (std::nothrow) CLList();
    if (!lines)
        return;
    CLList& from = const_cast<CLList&>(source);
    // The source control may be using its list, so its position is saved here and restored after
    // the walk.
    from.Push();
    for (from.First(); from.Exists(); from.Next()) {
        const auto* original = static_cast<const TAnimLine*>(from.Get());
        auto* line = new (std::nothrow) TAnimLine(*original);
        CLList* next = new (std::nothrow) CLList();
        if (!line || !next) {
            delete line;
            delete next;
            break;
        }
        // The copy starts from the beginning instead of taking over a wait the original is in the
        // middle of.
        line->step = 0;
        line->next = next;
        for (original->next->First(); original->next->Exists(); original->next->Next()) {
            auto* entry = new (std::nothrow) TAnimNext(*static_cast<const TAnimNext*>(original->next->Get()));
            if (entry && !next->InsertLast(entry))
                delete entry;
        }
        if (!lines->InsertLast(line))
            FreeLine(line);
    }
    from.Pop();
    // The slot is overwritten without being freed, so it must not hold a list that this control
    // owns.
    m_look.lineLists[index] = lines;
    AddTimer(kLineInterval);
}

// The parameters refer to the control's own look fields, so clearing them clears the look. The
// emptied list stays, and AnimLineHandler then finds no first line and stops.
void CControlBase::EndLines(TAnimLine*& line, CLList*& lines, TCntrlAnim*& anim)
{
    anim = nullptr;
    line = nullptr;
    if (lines)
        FreeLines(lines);
}

long CControlBase::AnimLineHandlerAll()
{
    long changed = 0;
    // All three looks run whichever state is shown, so lines of a look not on screen keep their
    // timing.
    for (long i = 0; i < 3; ++i)
        changed |= AnimLineHandler(i, m_look.bitmaps[i], m_look.anims[i], m_look.currentLines[i],
            m_look.lineLists[i], kAnimFlags[i]);
    return changed;
}

long CControlBase::AnimLineHandler(
    long index, CBitmap*& bitmap, TCntrlAnim*& anim, TAnimLine*& line, CLList*& lines, long animFlag)
{
    bool changed = false;
    // At most five steps per tick, so a ring of lines without waits cannot hold the program. A
    // line with no animation and no waits goes through steps 0, 1, 2, 4 and 6 in one tick and
    // picks its successor in the next.
    for (int step = 0; step < 5; ++step) {
        if (lines && !line) {
            lines->First();
            line = static_cast<TAnimLine*>(lines->Get());
            if (!line)
                break;
            line->step = 0;
        }
        if (!line || !LineStep(index, bitmap, anim, line, lines, animFlag, changed))
            break;
    }
    return changed ? 1 : 0;
}

// Steps: 0 sets flags, 1 waits for flags, 2 and 3 are the wait before, 4 starts the animation, 5
// waits for its last frame, 6 and 7 are the wait after, 8 chooses the next line. True means the
// next step may follow in the same tick.
bool CControlBase::LineStep(
    long index, CBitmap*& bitmap, TCntrlAnim*& anim, TAnimLine*& line, CLList*& lines, long animFlag, bool& changed)
{
    auto startWait = [&](uint32_t low, uint32_t high, int32_t waitStep, int32_t skipStep) {
        line->startTime = static_cast<uint32_t>(xGetTime());
        // Equal bounds, such as 0 and 0, mean no wait.
        if (low == high) {
            line->step = skipStep;
        } else {
            // Bounds of 100 and 300 give 100 plus a random part from xRand(200). The subtraction
            // is unsigned, so high must not be below low.
            line->delay = low + xRand(high - low);
            line->step = waitStep;
        }
    };
    switch (line->step) {
    case 0:
        SetFlags(line->setTrue, line->setFalse);
        line->step = 1;
        return true;
    case 1:
        if (!WaitOver(line->waitForSet, line->waitForZero))
            return false;
        line->step = 2;
        return true;
    case 2:
        startWait(line->minBefore, line->maxBefore, 3, 4);
        return true;
    case 3:
    case 7:
        // A wait ends only when more than the delay has passed: with a delay of 100, a difference
        // of exactly 100 still waits.
        if (xTimeDiff(line->startTime, xGetTime()) <= line->delay)
            return false;
        line->step = line->step == 3 ? 4 : 8;
        return true;
    case 4:
        // A line without an animation is a pure pause and leaves the picture as it is.
        if (!line->anim) {
            line->step = 6;
            return true;
        }
        anim = line->anim;
        anim->frames.First();
        bitmap = CurrentFrame(anim);
        // The flag makes TimerHandler advance the frames, and ANIM_ONCE holds the last one so that
        // step 5 can see the end.
        m_flags |= static_cast<int32_t>(animFlag);
        AddTimer(static_cast<unsigned long>(anim->delay));
        m_look.animModes[index] = ANIM_ONCE;
        m_look.animBackward[index] = 0;
        line->step = 5;
        changed = true;
        return true;
    case 5: {
        TCntrlAnim* playing = line->anim;
        // TimerHandler moves the frames of the shown look in a visible window only, so a line of
        // another look normally waits here.
        if (!OnLastFrame(playing))
            return false;
        // Cleared before DropTimer, which would otherwise see this look still using the delay and
        // keep the timer.
        m_flags &= ~static_cast<int32_t>(animFlag);
        if (playing) {
            DropTimer(static_cast<uint32_t>(playing->delay), m_state);
            // Ready for the next start. The bitmap is not touched, so the last frame stays on
            // display.
            playing->frames.First();
        }
        anim = nullptr;
        m_look.animModes[index] = ANIM_ONCE;
        m_look.animBackward[index] = 0;
        line->step = 6;
        changed = true;
        return true;
    }
    case 6:
        startWait(line->minAfter, line->maxAfter, 7, 8);
        return true;
    default:
        break;
    }
    // Step 8: the next line.
    std::vector<TAnimNext*> candidates;
    try {
        for (line->next->First(); line->next->Exists(); line->next->Next()) {
            auto* entry = static_cast<TAnimNext*>(line->next->Get());
            if (WaitOver(entry->waitForSet, entry->waitForZero))
                candidates.push_back(entry);
        }
    } catch (const std::bad_alloc&) {
        // The line remains in step 8, so the choice is tried again at the next tick.
        xErrorTxt_Func("CControlBase::TimerHandler: Out of memory.", nullptr, 0);
        return false;
    }
    // Flags may change later, so the line stays in step 8 and asks again each tick. A line with no
    // next entries rests here with its last picture.
    if (candidates.empty())
        return false;
    // The loop has no break, so when several entries have their preference met, the last one wins.
    TAnimNext* chosen = nullptr;
    for (TAnimNext* entry : candidates)
        if ((entry->preferWhenFalse && GlobalVar_IsFalse(entry->preferWhenFalse))
            || (entry->preferWhenTrue && GlobalVar_IsTrue(entry->preferWhenTrue)))
            chosen = entry;
    if (!chosen)
        chosen = candidates[xRand(static_cast<uint32_t>(candidates.size()))];
    if (!chosen->name || xStricmp(chosen->name, "End") == 0) {
        // This frees the chosen entry together with its line, so neither may be read afterwards.
        EndLines(line, lines, anim);
        changed = true;
        return false;
    }
    TAnimLine* found = nullptr;
    for (lines->First(); lines->Exists() && !found; lines->Next()) {
        auto* candidate = static_cast<TAnimLine*>(lines->Get());
        if (candidate->name && xStricmp(candidate->name, chosen->name) == 0)
            found = candidate;
    }
    // A next name that matches no line ends the animation lines of this look just as "End" does.
    if (!found) {
        xErrorTxt_Func("Unable to find any animation matching the name", nullptr, 0);
        EndLines(line, lines, anim);
        changed = true;
        return false;
    }
    // These flags are set before the new line's step 0 sets its own, so the new line has the last
    // word on a shared flag.
    SetFlags(chosen->setTrue, chosen->setFalse);
    line = found;
    line->step = 0;
    return true;
}

// --- the animation builder --------------------------------------------------------------

TCntrlAnim* xCreateCntrlAnim(
    CBitmap* strip, long frameW, long frameH, long total, long perRow, long rows, long /*copyMode*/, long copyFlag)
{
    // A total of 0 is worked out from the grid, so 4 per row and 2 rows give 8. A perRow of 0 puts
    // all frames in one row.
    if (total == 0)
        total = perRow * rows;
    if (perRow == 0)
        perRow = total;
    // The limits also bound the offsets below: the column is less than the total, so sx is at most
    // 4095 * 4096 = 16773120, which fits a long.
    if (total <= 0 || perRow <= 0 || !strip || frameW <= 0 || frameH <= 0 || frameW > kMaxFrameSide
        || frameH > kMaxFrameSide || total > kMaxFrames || rows < 0)
        return nullptr;
    auto* anim = new (std::nothrow) TCntrlAnim();
    if (!anim)
        return nullptr;
    anim->ownsFrames = 1;
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    const SVmode* mode = screen ? screen->GetActiveMode() : nullptr;
    for (long k = 0; k < total; ++k) {
        // With 4 per row and 32 by 32 frames, frame 5 is column 1, row 1, and is cut from (32,
        // 32).
        const long column = k % perRow;
        const long row = k / perRow;
        // A row count of 0 sets no limit; otherwise frames beyond the last row are left out even
        // if the total asks for them.
        if (rows && row >= rows)
            break;
        const long sx = column * frameW;
        const long sy = row * frameH;
        // A frame must lie wholly inside the strip.
        if (sx + frameW > strip->width || sy + frameH > strip->height)
            break;
        auto* frame = new (std::nothrow) CBitmap();
        if (!frame)
            break;
        // The palette is read only in an indexed mode, which implies a screen. Without a screen
        // the frame is made as 24-bit RGB.
        const long made = mode && mode->indexed ? frame->CreateIndex(frameW, frameH, 8, screen->GetPalette(), 0)
                                                : frame->CreateRGB(frameW, frameH, 24, 8, 8, 8, 16, 8, 0, 0);
        // A failure ends the cutting but keeps the frames already in the list, so the result can
        // be shorter than the total.
        if (!made || !anim->frames.InsertLast(frame)) {
            delete frame;
            break;
        }
        frame->Blt(strip, sx, sy, 0, 0, frameW, frameH, 0, copyFlag, 0);
        // The second conversion is tried only when the first answers 0. The frame stays in the
        // list whatever the outcome.
        if (screen && mode && !screen->MakeScreenBitmap(frame, 0))
            screen->MakeScreenFormat(frame, 0);
    }
    if (anim->frames.GetNumNodes() == 0) {
        delete anim;
        return nullptr;
    }
    // Inserting may leave the position elsewhere, and the position decides which frame is shown
    // first.
    anim->frames.First();
    return anim;
}

// Controls and their lines hold plain pointers to the animation and its frames, so none may still
// use it. Frames that do not belong to it are left to their owner.
void xFreeCntrlAnim(TCntrlAnim* anim)
{
    if (!anim)
        return;
    if (anim->ownsFrames)
        for (anim->frames.First(); anim->frames.Exists(); anim->frames.Next())
            delete static_cast<CBitmap*>(anim->frames.Get());
    anim->frames.KillAll();
    delete anim;
}
