/*
 * Runs a show of pictures in one control, on timers or at the program's call. The timed cycle
 * waits a random pause (m_phase 2), brings the slide in plainly or through an effect's frames,
 * holds it for a random time (m_phase 3), then takes it out and advances. When the program drives,
 * Next, Prev and Goto only move m_selected, and Exchange makes that slide m_current and shows it.
 * Effects need the two work bitmaps, and m_keepOld tells them whether the previous picture stays
 * beneath the new one.
 */
#include "corekit/gui/CSlideShow.h"

#include <new>
#include <string>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"
#include "corekit/xRandom.h"

namespace {

const TRGBA kPureGreen(0, 255, 0);

} // namespace

CSlideShow::~CSlideShow()
{
    RemoveAllTimers();
    Clear();
    delete m_workA;
    delete m_workB;
}

void CSlideShow::Clear()
{
    // Owned pictures go first, while the records that point to them still exist.
    for (auto& slide : m_slides)
        if (slide->owned)
            delete slide->picture;
    m_slides.clear();
    // These point at records of m_slides and must not outlive them.
    m_current = m_previous = m_next = m_selected = m_prevSelected = nullptr;
    m_position = 0;
}

unsigned long CSlideShow::RandomLong(unsigned long a, unsigned long b)
{
    if (a == b)
        return a;
    if (b < a) {
        const unsigned long t = a;
        a = b;
        b = t;
    }
    const unsigned long span = b - a;
    // xRand gets a 32-bit count, and span + 1 would wrap to 0 there for a span of 0xFFFFFFFF. In
    // the usual case, 5 and 2 are swapped to a = 2 and b = 5, the span is 3 and xRand is asked for
    // 4 values.
    if (span >= 0xFFFFFFFFul)
        return a + xRand32();
    return a + xRand(static_cast<uint32_t>(span + 1));
}

CSlideShow::TSLIDEDATA* CSlideShow::At(long index) const
{
    if (index < 0 || index >= GetNumOfSlides())
        return nullptr;
    return m_slides[static_cast<size_t>(index)].get();
}

// Wraps round: with 3 slides After(2) is slide 0, and a single slide follows itself. An empty list
// is caught first, as the modulo would divide by zero.
CSlideShow::TSLIDEDATA* CSlideShow::After(long index) const
{
    const long n = GetNumOfSlides();
    return n ? At((index + 1) % n) : nullptr;
}

long CSlideShow::IndexOf(const TSLIDEDATA* slide) const
{
    for (size_t i = 0; i < m_slides.size(); ++i)
        if (m_slides[i].get() == slide)
            return static_cast<long>(i);
    return -1;
}

// Reports the selection, which can be ahead of the slide on show; -1 when nothing is selected.
long CSlideShow::GetCurrentSlideNr() const
{
    return IndexOf(m_selected);
}

CBitmap* CSlideShow::GetEntryBitmap(long index)
{
    TSLIDEDATA* slide = At(index);
    return slide ? slide->picture : nullptr;
}

CSlideShow::TEFFECTDATA* CSlideShow::GetEffect(long index)
{
    if (index < 0 || index >= GetNumOfEffects())
        return nullptr;
    return m_effects[static_cast<size_t>(index)].get();
}

// Turns each slide's index into a pointer to a record of m_effects, so it must run again after
// either list changes. An index outside the list, such as -1, gives nullptr, and that slide is
// shown plainly.
long CSlideShow::AssignEffect()
{
    for (auto& slide : m_slides)
        slide->effect = GetEffect(slide->effectIndex);
    return 1;
}

// --- reading ----------------------------------------------------------------------------

long CSlideShow::ReadEffects(CResData* res, const char* item)
{
    if (!res->FindItem(item))
        return xErrorTxt_Func("CSlideShow::Create(): Unable to find slideshow effect settings", nullptr, 0);
    m_effects.clear();
    const long count = res->GetNumStrings();
    // Four entries make one effect: map, columns, last frame, interval. A missing map ends the
    // list, except at the very start, where it is an error.
    for (long i = 0; i < count; i += 4) {
        CBitmap* map = res->GetBitmap(i);
        if (!map) {
            if (i == 0)
                return xErrorTxt_Func("CSlideShow::Create(): Unable to get effect data", nullptr, 0);
            break;
        }
        auto effect = std::unique_ptr<TEFFECTDATA>(new (std::nothrow) TEFFECTDATA {});
        if (!effect)
            return xErrorTxt_Func("CSlideShow::Create(): Unable to create EffectData object.", nullptr, 0);
        effect->map = map;
        unsigned long interval = 0;
        // Frames are cut by columns and shown one interval each: neither may
        // be 0, and the last frame must lie in the map.
        if (!res->GetLong(i + 1, &effect->columns) || !res->GetLong(i + 2, &effect->lastFrame)
            || !res->GetULong(i + 3, &interval) || effect->columns < 1 || effect->lastFrame < 0 || interval == 0)
            return xErrorTxt_Func("CSlideShow::Create(): Unable to get effect map data", nullptr, 0);
        effect->interval = interval;
        m_effects.push_back(std::move(effect));
    }
    return 1;
}

long CSlideShow::ReadSlides(CResData* res, const char* item)
{
    if (!res->FindItem(item))
        return xErrorTxt_Func("CSlideShow::Create(): Unable to find slideshow settings", nullptr, 0);
    Clear();
    const long count = res->GetNumStrings();
    // Six entries make one slide: least and greatest pause, picture name, least and greatest show
    // time, effect index. A first entry that is not a number ends the list quietly; a bad entry
    // after it fails the whole read.
    for (long i = 0; i < count; i += 6) {
        unsigned long first = 0;
        if (!res->GetULong(i, &first))
            break;
        auto slide = std::unique_ptr<TSLIDEDATA>(new (std::nothrow) TSLIDEDATA {});
        if (!slide)
            return xErrorTxt_Func("CSlideShow::Create(): Unable to create data object.", nullptr, 0);
        slide->effectIndex = -1;
        if (!res->GetULong(i, &slide->pauseMin) || !res->GetULong(i + 1, &slide->pauseMax)
            || !res->GetULong(i + 3, &slide->showMin) || !res->GetULong(i + 4, &slide->showMax))
            return xErrorTxt_Func("CSlideShow::Create(): Unable to get slide show delay data", nullptr, 0);
        const char* name = res->GetString(i + 2);
        slide->picture = name ? res->GetBm(name) : nullptr;
        if (!slide->picture)
            return xErrorTxt_Func("CSlideShow::Init(): Unable to get slide show picture data", nullptr, 0);
        if (!res->GetLong(i + 5, &slide->effectIndex))
            return xErrorTxt_Func("CSlideShow::Create(): Unable to get slide show effect index", nullptr, 0);
        m_slides.push_back(std::move(slide));
    }
    return 1;
}

long CSlideShow::Read(
    CControlBase* control, CResData* res, const char* name, TCallback callback, void* data, bool withSlides)
{
    // A timer of an earlier show must not fire into the slides replaced below.
    RemoveAllTimers();
    m_effectRunning = false;
    m_control = control;
    // Without data the callback is dropped, and Tell does nothing.
    m_callback = data ? callback : nullptr;
    m_data = data;
    // The flags are kept because showing a picture may remove CNTRL_BMTRANS. The size sets both
    // the work bitmaps and the size of a frame in the effect maps.
    if (control) {
        m_createFlags = control->GetFlags();
        long w = 0, h = 0;
        control->GetSize(w, h);
        m_controlW = w;
        m_controlH = h;
    }
    if (!res || !name || !res->EnterDataChunk())
        return xErrorTxt_Func("Unable to enter VIVU data chunk", nullptr, 0);
    long ok = 1;
    if (!res->FindItem(name)) {
        ok = xErrorTxt_Func("CSlideShow::Create(): Unable to find slide show data", nullptr, 0);
    } else {
        int programDriven = 0;
        const char* settings = res->GetString(1);
        const char* effects = res->GetString(2);
        // The item's names, kept before the finds below move the item.
        const std::string settingsName = settings ? settings : "";
        const std::string effectsName = effects ? effects : "";
        if (withSlides && !res->GetBool(0, &programDriven))
            ok = xErrorTxt_Func("CSlideShow::Create(): Unable to get slideshow mode.", nullptr, 0);
        else if (withSlides && !settings)
            ok = xErrorTxt_Func("CSlideShow::Create(): Unable to get slideshow settings", nullptr, 0);
        // Without slides from the resource the show counts as program-driven, so both Start
        // methods refuse it.
        m_programDriven = withSlides ? programDriven : 1;
        if (ok && effects)
            ok = ReadEffects(res, effectsName.c_str());
        if (ok && withSlides)
            ok = ReadSlides(res, settingsName.c_str());
        if (!withSlides)
            Clear();
    }
    // The chunk is left even after a failed read, and a failure to leave it raises no second error
    // over the first.
    if (!res->ExitDataChunk() && ok)
        ok = xErrorTxt_Func("Unable to exit VIVU data chunk", nullptr, 0);
    if (!ok)
        return 0;
    AssignEffect();
    return MakeWorkBitmaps();
}

// Leaves either both bitmaps or neither, so callers may test m_workA alone. With no effects or an
// empty control none are made and the result is still 1.
long CSlideShow::MakeWorkBitmaps()
{
    delete m_workA;
    delete m_workB;
    m_workA = m_workB = nullptr;
    if (m_effects.empty() || m_controlW <= 0 || m_controlH <= 0)
        return 1;
    m_workA = new (std::nothrow) CBitmap();
    m_workB = new (std::nothrow) CBitmap();
    if (!m_workA || !m_workB || !m_workA->CreateRGB(m_controlW, m_controlH, 24, 8, 8, 8, 16, 8, 0, 0)
        || !m_workB->CreateRGB(m_controlW, m_controlH, 24, 8, 8, 8, 16, 8, 0, 0)) {
        delete m_workA;
        delete m_workB;
        m_workA = m_workB = nullptr;
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    }
    if (CScreenBase* screen = glb ? glb->activeScreen : nullptr) {
        screen->MakeScreenFormat(m_workA, 0);
        screen->MakeScreenFormat(m_workB, 0);
    }
    return 1;
}

long CSlideShow::Create(CControlBase* control, CResData* res, const char* name, TCallback callback, void* data)
{
    const long ok = Read(control, res, name, callback, data, true);
    Reset();
    if (m_current)
        m_currentDelay = RandomLong(m_current->pauseMin, m_current->pauseMax);
    if (m_currentDelay == 0)
        m_currentDelay = 1;
    return ok;
}

// Nothing is selected until the program adds entries and calls Goto, Next or Prev. Goto(0) picks
// the first entry; Next steps on from position 0, so with several entries it picks index 1.
long CSlideShow::CreateEmpty(CControlBase* control, CResData* res, const char* name, TCallback callback, void* data)
{
    const long ok = Read(control, res, name, callback, data, false);
    Reset();
    return ok;
}

void CSlideShow::Reset()
{
    m_position = 0;
    m_current = At(0);
    m_selected = m_current;
    m_next = After(0);
    m_previous = nullptr;
    m_prevSelected = nullptr;
}

long CSlideShow::AddEntry(unsigned long pauseMin, unsigned long pauseMax, unsigned long showMin,
    unsigned long showMax, CBitmap* picture, long effectIndex)
{
    // The leading 1 marks the picture as owned, so Clear deletes it. If the record cannot be made,
    // the picture is left to the caller.
    auto slide = std::unique_ptr<TSLIDEDATA>(new (std::nothrow)
            TSLIDEDATA { 1, pauseMin, pauseMax, picture, showMin, showMax, effectIndex, nullptr });
    if (!slide)
        return xErrorTxt_Func("CSlideShow::AddEntry(): Unable to create data object.", nullptr, 0);
    m_slides.push_back(std::move(slide));
    AssignEffect();
    return 1;
}

// --- running ----------------------------------------------------------------------------

void CSlideShow::Tell(unsigned long gone)
{
    if (m_callback)
        m_callback(m_data, m_control, gone);
}

void CSlideShow::ShowPlain(TSLIDEDATA* slide)
{
    if (!m_control || !slide)
        return;
    if (!m_effects.empty())
        m_control->RemoveFlag(CNTRL_BMTRANS);
    m_control->SetBitmap(slide->picture, slide->picture, slide->picture, slide->picture);
    m_control->SetState(XGUI_RELEASED);
    m_control->Validate();
}

void CSlideShow::HideControl()
{
    if (!m_control)
        return;
    m_control->SetState(XGUI_HIDDEN);
    m_control->Validate();
}

// Shows the current slide at once by calling the timer handler as if its pause had run out. The
// other Start waits ms first, raised to at least 1.
long CSlideShow::Start()
{
    if (m_programDriven || m_slides.empty())
        return 0;
    m_effectStep = 0;
    m_phase = 2;
    TimerHandler(m_currentDelay);
    return 1;
}

long CSlideShow::Start(unsigned long ms)
{
    if (m_programDriven || m_slides.empty())
        return 0;
    m_effectStep = 0;
    m_phase = 2;
    m_startDelay = static_cast<long>(ms ? ms : 1);
    return AddTimer(static_cast<unsigned long>(m_startDelay));
}

// Returns to the first slide but leaves the control showing what it shows; StopAndHide hides it as
// well.
long CSlideShow::Stop()
{
    RemoveAllTimers();
    m_effectRunning = false;
    m_effectStep = 0;
    m_phase = 2;
    Reset();
    return 1;
}

long CSlideShow::StopAndHide()
{
    HideControl();
    m_keepOld = 0;
    if (m_control)
        m_control->SetFlag(m_createFlags);
    return Stop();
}

// The drawn time is kept in m_showTime because TimerHandler compares the interval that fired with
// it before it plays the effect backwards.
void CSlideShow::StartShowing()
{
    m_showTime = RandomLong(m_current ? m_current->showMin : 1, m_current ? m_current->showMax : 1);
    if (m_showTime == 0)
        m_showTime = 1;
    m_phase = 3;
    AddTimer(m_showTime);
}

void CSlideShow::Advance()
{
    const long n = GetNumOfSlides();
    if (n == 0)
        return;
    m_previous = m_current;
    m_position = (m_position + 1) % n;
    m_current = At(m_position);
    m_selected = m_current;
    m_next = After(m_position);
    unsigned long pause = RandomLong(m_current->pauseMin, m_current->pauseMax);
    // A pause hides the control, so the next picture starts without an old one. Without a pause
    // the control stays visible, and m_keepOld lets m_previous lie beneath the coming effect's
    // frames.
    if (pause > 0) {
        HideControl();
        if (m_control)
            m_control->SetFlag(m_createFlags);
        m_keepOld = 0;
    } else {
        // The next picture comes over the one shown now.
        pause = 1;
        m_keepOld = 1;
    }
    m_phase = 2;
    m_currentDelay = pause;
    AddTimer(pause);
}

// Direction 1 plays frames 0 to lastFrame, -1 plays them back to 0. The first frame is drawn here,
// not at a timer call: with lastFrame 7, the seventh call draws the eighth frame and the eighth
// call ends the effect.
void CSlideShow::StartEffect(int direction)
{
    TEFFECTDATA* effect = m_current ? m_current->effect : nullptr;
    if (!effect || !m_workA || !m_workB)
        return;
    m_direction = direction;
    m_lastStep = effect->lastFrame;
    m_effectStep = direction > 0 ? 0 : effect->lastFrame;
    m_effectInterval = static_cast<long>(effect->interval);
    m_effectRunning = true;
    // The effect's timer runs until the effect is over.
    AddTimer(effect->interval);
    EffectFrame();
}

void CSlideShow::EffectFrame()
{
    TEFFECTDATA* effect = m_current ? m_current->effect : nullptr;
    // An effect ends by stepping past its range: at m_lastStep + 1 going forward, at -1 going
    // back. A slide that was removed meanwhile ends it too.
    if (!effect || m_effectStep < 0 || m_effectStep > m_lastStep) {
        EffectDone();
        return;
    }
    // Frames lie row by row in the map, each as large as the control. With 4 columns, step 5 is
    // column 1, row 1; for a control of 100 by 50 it is cut at (100, 50).
    const long column = m_effectStep % effect->columns;
    const long row = m_effectStep / effect->columns;
    m_workA->Blt(m_current->picture, 0, 0, 0, 0, m_controlW, m_controlH, 0, 0, 0);
    m_workA->Blt(effect->map, column * m_controlW, row * m_controlH, 0, 0, m_controlW, m_controlH, 1, 0, 0);
    // m_workA holds the current picture with the map's frame over it, m_workB the ground it is
    // copied onto. The old picture is that ground only while it is kept.
    if (m_previous && m_keepOld)
        m_workB->Blt(m_previous->picture, 0, 0, 0, 0, m_controlW, m_controlH, 0, 0, 0);
    else
        m_workB->Fill(&kPureGreen);
    if (!(m_createFlags & CNTRL_BMTRANS) && !m_keepOld)
        m_workB->Blt(m_current->picture, 0, 0, 0, 0, m_controlW, m_controlH, 0, 0, 0);
    m_workA->PutPixel(0, 0, &kPureGreen);
    m_workB->Blt(m_workA, 0, 0, 0, 0, m_controlW, m_controlH, m_keepOld ? 1 : 0, 0, 0);
    if (m_control) {
        if (m_keepOld)
            m_control->RemoveFlag(CNTRL_BMTRANS);
        m_control->SetBitmap(m_workB, m_workB, m_workB, m_workB);
        m_control->SetState(XGUI_RELEASED);
        m_control->Validate();
    }
    m_effectStep += m_direction;
}

void CSlideShow::EffectDone()
{
    // Timers are told apart by their interval, so this one goes before the next is added, which
    // may have the same interval.
    if (m_effectInterval > 0)
        RemoveTimer(static_cast<unsigned long>(m_effectInterval));
    m_effectRunning = false;
    m_effectStep = 0;
    // Copied before the callback, so the steps below follow the effect that ended even if the
    // callback starts another.
    const long direction = m_direction;
    Tell(direction < 0 ? 1 : 0);
    // The program decides what comes next. A picture brought in stays as the ground for the next
    // Exchange; one taken out leaves the control hidden.
    if (m_programDriven) {
        if (direction > 0)
            m_keepOld = 1;
        else
            HideControl();
        return;
    }
    if (direction > 0)
        StartShowing();
    else
        Advance();
}

void CSlideShow::TimerHandler(unsigned long interval)
{
    // During an effect only its own interval draws frames; a timer with another interval is a
    // leftover and is removed.
    if (m_effectRunning) {
        if (static_cast<long>(interval) == m_effectInterval)
            EffectFrame();
        else
            RemoveTimer(interval);
        return;
    }
    RemoveTimer(interval);
    if (m_programDriven || !m_current)
        return;
    if (m_phase == 2) {
        if (m_current->effect && m_workA) {
            StartEffect(1);
            return;
        }
        ShowPlain(m_current);
        StartShowing();
        return;
    }
    // The slide leaves without a reversed effect if it has none, or if the next slide's pause
    // range is 0 to 0, as that picture comes over this one. A range of 0 to 5 still plays the
    // effect, even if 0 is drawn later.
    const bool atOnce = !m_current->effect || !m_workA
        || (m_next && m_next->pauseMin == 0 && m_next->pauseMax == 0);
    if (atOnce) {
        Advance();
        return;
    }
    if (interval != m_showTime)
        return;
    // The outgoing slide must not uncover the one before it.
    m_keepOld = 0;
    StartEffect(-1);
}

// --- program-driven ---------------------------------------------------------------------

long CSlideShow::Next()
{
    const long n = GetNumOfSlides();
    if (n == 0)
        return 0;
    m_prevSelected = m_current;
    m_position = (m_position + 1) % n;
    m_selected = At(m_position);
    return 1;
}

long CSlideShow::Prev()
{
    const long n = GetNumOfSlides();
    if (n == 0)
        return 0;
    m_prevSelected = m_selected;
    // Adding n keeps the sum from going negative: with 4 slides, position 0 gives (0 + 4 - 1) % 4
    // = 3.
    m_position = (m_position + n - 1) % n;
    m_selected = At(m_position);
    return 1;
}

long CSlideShow::Goto(long index)
{
    if (index < 0 || index >= GetNumOfSlides())
        return 0;
    // A hidden control shows no picture to change from, so m_prevSelected keeps its value then.
    if (!m_control || m_control->GetState() != XGUI_HIDDEN)
        m_prevSelected = m_current;
    m_position = index;
    m_selected = At(index);
    return 1;
}

long CSlideShow::Exchange()
{
    if (!m_selected)
        return 1;
    // Both must be set before StartEffect, which draws the first frame itself and may lay
    // m_previous beneath it.
    m_previous = m_prevSelected;
    m_current = m_selected;
    if (m_current->effect && m_workA) {
        if (m_control)
            m_control->SetFlag(m_createFlags);
        StartEffect(1);
        return 1;
    }
    if (m_control) {
        m_control->RemoveFlag(CNTRL_BMTRANS);
        m_control->SetBitmap(m_current->picture, m_current->picture, m_current->picture, m_current->picture);
        m_control->SetState(XGUI_RELEASED);
        m_control->Validate();
    }
    // A plain picture is complete at once, so the callback is told here; after an effect
    // EffectDone tells it.
    Tell(0);
    m_keepOld = 1;
    return 1;
}

long CSlideShow::RemovePicture(int useEffect)
{
    // Cleared first, so the reversed frames do not use m_previous as their ground.
    m_keepOld = 0;
    if (useEffect && m_current && m_current->effect && m_workA) {
        StartEffect(-1);
        return 1;
    }
    HideControl();
    Tell(1);
    return 1;
}

long CSlideShow::RemoveCurrentEntry(int deletePicture)
{
    const long index = IndexOf(m_selected);
    if (index < 0)
        return 0;
    TSLIDEDATA* gone = m_selected;
    // The next timer call would draw from this slide's picture, so its effect is stopped before
    // the record goes.
    if (m_effectRunning && m_current == gone) {
        RemoveAllTimers();
        m_effectRunning = false;
    }
    if (deletePicture && gone->owned)
        delete gone->picture;
    // m_selected is not among these because it is set anew after the erase.
    for (TSLIDEDATA** slot : { &m_current, &m_previous, &m_next, &m_prevSelected })
        if (*slot == gone)
            *slot = nullptr;
    m_slides.erase(m_slides.begin() + index);
    const long n = GetNumOfSlides();
    // The slide that moves into the gap is selected, or else the new last one: removing index 2 of
    // 3 selects 1. Removing the only slide gives -1, raised to 0, and At then returns nullptr.
    m_position = index < n ? index : n - 1;
    if (m_position < 0)
        m_position = 0;
    m_selected = At(m_position);
    return 1;
}
