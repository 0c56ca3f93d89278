#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A slide show on one existing control: pictures set as the control's
// bitmap in turn, each after a random hidden pause and for a random showing
// time, coming and going through a transition effect whose frames come from
// an effect map. Slides and effects are read from an item of a resource
// script's "Data" chunk, or added by the program. The show runs by itself
// on object timers (timed mode) or step by step under the program's calls
// (program-driven mode); the callback hears each picture that came (gone 0)
// or went (gone 1).
//
// Data chunk items: the show's item holds the program-driven flag (a
// boolean), the name of the settings item and, optionally, the name of the
// effects item. Effects: groups of (map bitmap, columns, last frame,
// interval ms); settings: groups of (pause min, pause max, picture, show
// min, show max, effect index or -1), times in ms.
//
// Effect frames: frame n of a map sits at column n % columns, row
// n / columns, each as large as the control. The map's key colour (its
// pixel (0, 0)) leaves the arriving picture; every other map pixel is drawn,
// and pure green (0, 255, 0) shows the previous picture where it stays
// visible (keep-old), else it is transparent on a control with
// CNTRL_BMTRANS.
//
// Ownership: the show owns its records, its work pictures and the pictures
// of slides added by AddEntry; script pictures and maps stay the script's.
// The control must outlive the show.

#include <cstdint>
#include <memory>
#include <vector>

#include "corekit/ansi/CTimer.h"

class CBitmap;
class CControlBase;
class CResData;

class CSlideShow : public CTimer {
public:
    // gone: 0 when a picture came, 1 when it went.
    using TCallback = void (*)(void* data, CControlBase* control, unsigned long gone);

    struct TEFFECTDATA {
        CBitmap* map;
        long columns;
        long lastFrame;
        unsigned long interval;
    };
    struct TSLIDEDATA {
        long owned;
        unsigned long pauseMin;
        unsigned long pauseMax;
        CBitmap* picture;
        unsigned long showMin;
        unsigned long showMax;
        long effectIndex;
        TEFFECTDATA* effect;
    };

    CSlideShow() = default;
    ~CSlideShow() override;

    // The callback is kept only with a data pointer.
    long Create(CControlBase* control, CResData* res, const char* name, TCallback callback, void* data);
    long CreateEmpty(CControlBase* control, CResData* res, const char* name, TCallback callback, void* data);
    // Takes the picture (deleted with the slide).
    long AddEntry(unsigned long pauseMin, unsigned long pauseMax, unsigned long showMin, unsigned long showMax,
        CBitmap* picture, long effectIndex);

    long Start();
    long Start(unsigned long ms);
    long Stop();
    long StopAndHide();
    long Next();
    long Prev();
    long Goto(long index);
    long Exchange();
    long RemovePicture(int useEffect);
    long RemoveCurrentEntry(int deletePicture);

    CBitmap* GetEntryBitmap(long index);
    long GetNumOfSlides() const { return static_cast<long>(m_slides.size()); }
    long GetCurrentSlideNr() const;
    TEFFECTDATA* GetEffect(long index);
    long AssignEffect();
    // A number from a to b (either order), from the framework's generator.
    static unsigned long RandomLong(unsigned long a, unsigned long b);

    void TimerHandler(unsigned long interval) override;

    // Readers for tests.
    long GetPhase() const { return m_phase; }
    long IsKeepOld() const { return m_keepOld; }
    long IsProgramDriven() const { return m_programDriven; }
    long GetEffectStep() const { return m_effectStep; }
    bool IsEffectRunning() const { return m_effectRunning; }
    unsigned long GetCurrentDelay() const { return m_currentDelay; }
    unsigned long GetShowTime() const { return m_showTime; }
    long GetNumOfEffects() const { return static_cast<long>(m_effects.size()); }
    const TSLIDEDATA* GetCurrentSlide() const { return m_current; }
    const TSLIDEDATA* GetSelectedSlide() const { return m_selected; }

private:
    long Read(CControlBase* control, CResData* res, const char* name, TCallback callback, void* data,
        bool withSlides);
    long ReadEffects(CResData* res, const char* item);
    long ReadSlides(CResData* res, const char* item);
    long MakeWorkBitmaps();
    void Clear();
    long IndexOf(const TSLIDEDATA* slide) const;
    TSLIDEDATA* At(long index) const;
    // The slide after index, wrapping; null without slides.
    TSLIDEDATA* After(long index) const;
    void Tell(unsigned long gone);
    void ShowPlain(TSLIDEDATA* slide);
    void HideControl();
    // Runs an effect of the current slide: forward (the picture comes) or
    // backward (it goes); the first frame is drawn at once.
    void StartEffect(int direction);
    void EffectFrame();
    void EffectDone();
    void StartShowing();
    void Advance();
    void Reset();

    TCallback m_callback = nullptr;
    void* m_data = nullptr;
    std::vector<std::unique_ptr<TSLIDEDATA>> m_slides;
    std::vector<std::unique_ptr<TEFFECTDATA>> m_effects;
    // The slide list's position.
    long m_position = 0;
    TSLIDEDATA* m_current = nullptr;
    TSLIDEDATA* m_previous = nullptr;
    TSLIDEDATA* m_next = nullptr;
    TSLIDEDATA* m_selected = nullptr;
    TSLIDEDATA* m_prevSelected = nullptr;
    CControlBase* m_control = nullptr;
    unsigned long m_currentDelay = 1;
    long m_startDelay = -1;
    long m_effectInterval = -1;
    long m_phase = 2;
    unsigned long m_showTime = 0;
    CBitmap* m_workA = nullptr;
    CBitmap* m_workB = nullptr;
    long m_controlW = 0;
    long m_controlH = 0;
    long m_effectStep = 0;
    long m_createFlags = 0;
    long m_lastStep = 0;
    long m_direction = 1;
    long m_programDriven = 0;
    long m_keepOld = 0;
    bool m_effectRunning = false;
};

COREKIT_PUBLIC_END
