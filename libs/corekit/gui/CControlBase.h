#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The base of every GUI control (buttons, statics, frames, title bars,
// edits, lists, check boxes, sliders, bars and the programs' own): id,
// parent window, position and size relative to the window, hot key, flags
// (CNTRL_, gui/xGuiFlags.h), state, text and the look: four bitmaps, four
// colour schemes and four animations indexed by state (0 released,
// 1 pressed, 2 highlight, 3 disabled), font, text colour, bevel and alpha.
// A control is a CTimer, so that its frame animations and animation lines
// run on the object timers.
//
// States: SetState only sets the pending state; Invalidate applies it
// (controls call it after every mouse event). Disabling remembers the state
// before and enabling returns to it.
//
// Redraw protocol: Validate() asks the screen to have the GUI redraw the
// control's rectangle at the next draw pass; in that pass Validate(area,
// index) records the parts of the control to draw in its clip list (100
// areas; a further area merges into the last one) and the window draws each
// recorded part with the screen's clip set to it.
//
// Ownership: texts are not copied (SetText keeps the caller's pointer and the
// case flags change the caller's string) unless AllocBuffer made an owned
// buffer; a text's buffer size is known for an owned buffer and for one the
// caller sized (SetTextBuffer), and only such a text may grow; bitmaps, schemes, animations and fonts are the caller's (the
// resource script's); the animation-line lists are the control's own (Copy
// gives the copy lines of its own, so that each control keeps its own step
// and timing).
//
// Events leave through CWinCtrl::SendMessageA (SendEvent); a program callback
// may delete the control meanwhile, so code after an event first asks
// TGuiRef::Alive.

#include <cstdint>

#include "corekit/CLList.h"
#include "corekit/CRect.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/ansi/TRGBA.h"
#include "corekit/gui/CGuiLife.h"
#include "corekit/gui/TCntrlColor.h"
#include "corekit/gui/xGuiFlags.h"

class CBitmap;
class CFont;
class CWindowBase;

// An animation: its frames (CBitmap*; the list's current position is the
// frame shown) and the frame delay in ms. One animation may serve several
// controls; position and delay are shared. Made by the resource script or
// xCreateCntrlAnim; freed with xFreeCntrlAnim.
struct TCntrlAnim {
    CLList frames;
    int32_t delay = 20;
    // Whether the frames belong to the animation.
    int32_t ownsFrames = 0;
};

// One way on from an animation line: the name of the line to take and six
// global-flag numbers (0 = none).
struct TAnimNext {
    char* name;
    int32_t waitForSet;
    int32_t waitForZero;
    int32_t preferWhenTrue;
    int32_t preferWhenFalse;
    int32_t setTrue;
    int32_t setFalse;
};

// One animation line of a state: wait, play an animation once, wait, then
// go on to one of the next lines. The name points into the caller's text.
struct TAnimLine {
    int32_t step;
    uint32_t startTime;
    uint32_t delay;
    char* name;
    int32_t waitForSet;
    int32_t waitForZero;
    int32_t setTrue;
    int32_t setFalse;
    uint32_t minBefore;
    uint32_t maxBefore;
    TCntrlAnim* anim;
    uint32_t minAfter;
    uint32_t maxAfter;
    // Of TAnimNext*, owned.
    CLList* next;
};

// The look: what Copy takes over whole.
struct TCntrlLook {
    CBitmap* bitmaps[4] = {};
    TCntrlColor* colors[4] = {};
    TCntrlAnim* anims[4] = {};
    TAnimLine* currentLines[4] = {};
    // Of TAnimLine*; owned by the control that made them.
    CLList* lineLists[4] = {};
    // Released, pressed, highlight.
    int32_t animModes[3] = { ANIM_LOOP, ANIM_LOOP, ANIM_LOOP };
    int32_t animBackward[3] = {};
    int32_t bitmapX = 0;
    int32_t bitmapY = 0;
    int32_t bevelSize = 0;
    int32_t alpha = 25;
    TRGBA textColor { 255, 255, 255, 0 };
    CFont* font = nullptr;
    CRect bkgClip { 0, 0, 0, 0 };
};

constexpr int kClipListSize = 100;

// Arming states.
enum : long {
    kArmIdle = 0,
    kArmArmed = 1,
    kArmHotKey = 2,
};

class CControlBase : public CTimer {
public:
    CControlBase();
    ~CControlBase() override;

    // Virtual operations, in slot order (after CTimer's TimerHandler and
    // destructor).
    void TimerHandler(unsigned long interval) override;
    virtual long Create(long id);
    virtual long Destroy();
    virtual long Copy(CControlBase* other);
    virtual long LoseHotKey();
    virtual long SetFont(CFont* font, TRGBA* colour);
    virtual long SetTextColor(TRGBA colour);
    virtual long SetBitmap(CBitmap* released, CBitmap* pressed, CBitmap* highlight, CBitmap* disabled);
    virtual long SetColors(TCntrlColor* released, TCntrlColor* pressed, TCntrlColor* highlight, TCntrlColor* disabled);
    virtual long SetBevelSize(long size);
    virtual long SetDefault();
    virtual long SetID(long id);
    virtual long GetID();
    virtual long GetPos(long& x, long& y);
    virtual long SetPos(long x, long y);
    virtual long GetSize(long& w, long& h);
    virtual long SetSize(long w, long h);
    virtual long SetHotkey(short key);
    virtual long GetHotkey();
    virtual long SetFlag(long bits);
    virtual long GetFlags();
    virtual long GetParent(long* windowId, CWindowBase** window);
    virtual long SetParent(long windowId, CWindowBase* window);
    // bits -1 removes every flag.
    virtual long RemoveFlag(long bits);
    virtual long GuiMsgHandler(long type, long a, long b, long value, void* data);
    virtual long Draw(long x, long y, long page);
    virtual long Invalidate();
    virtual long Validate();
    virtual long Validate(CRect* area, long index);
    virtual long SetState(long state);
    virtual long GetState();
    virtual long SetAlpha(long alpha);
    virtual long SetCntrlMessagingSystem(long id);
    virtual long ClearClipListIndex();
    virtual long DrawBitmap(CBitmap* bitmap, long x, long y);
    virtual long SetAnimBitmap(TCntrlAnim* anim, long state, long mode);
    virtual long SetAnimLine(long state, char* name, unsigned long minBefore, unsigned long maxBefore,
        TCntrlAnim* anim, unsigned long minAfter, unsigned long maxAfter, char* next1, char* next2, char* next3,
        char* next4, char* next5);
    virtual long SetAnimLine_InsertNewAnimLine(CLList* next, char* name);
    virtual long SetFrameRate(long state, long ms);
    virtual long GetTextBufferSize();
    virtual char* GetTextBuffer(long redraw);
    virtual char* AllocBuffer(long size);
    virtual long SetText(char* text);
    // The caller's buffer of size bytes becomes the text, edited in place
    // within that size; the caller keeps it alive and frees it. 0 with a
    // reason for a null buffer or a size below 1.
    long SetTextBuffer(char* buffer, long size);
    virtual long FormatText();
    virtual long GetSelected();
    virtual long SetSelected(long selected);
    virtual long GetMouseArea(CRect* area);
    virtual long AnimLineHandler(
        long stateIndex, CBitmap*& bitmap, TCntrlAnim*& anim, TAnimLine*& line, CLList*& lines, long animFlag);
    virtual long AnimLineHandlerAll();

    long SetBkgClip(CRect* rect);

    // The window's Enable (0) and Enable (1). A control that is already
    // disabled or hidden when its window is disabled keeps that state through
    // the pair; the others are disabled and come back to the state they had.
    // A SetState of the program in between takes the control over: the
    // window's Enable (1) leaves it as the program set it.
    long DisableWithWindow();
    long EnableWithWindow();
    CRect GetBkgClip() const { return m_look.bkgClip; }

    // The global-flag hooks of animation lines: the line names carry no
    // flags, so every hook answers 0 (none).
    static long SetAnimLine_GetObj_WaitForVariableSet(const char* name);
    static long SetAnimLine_GetObj_WaitForVariableZero(const char* name);
    static long SetAnimLine_GetObj_VariableSetTrue(const char* name);
    static long SetAnimLine_GetObj_VariableSetFalse(const char* name);
    static const char* SetAnimLine_GetObj_Name(const char* name) { return name; }

    // Readers for the controls built on this one and for tests.
    long GetPendingState() const { return m_pendingState; }
    long GetArming() const { return m_arming; }
    long GetClipCount() const { return m_clipCount; }
    // Counts every area recorded for drawing by any control of the
    // process: while it stands, no list holds a part the last draw pass did
    // not find.
    static uint32_t PartsRecorded();
    const CRect& GetClip(long i) const { return m_clipList[i]; }
    long IsRedrawAsked() const { return m_redrawAsked; }
    long IsMouseInside() const { return m_mouseInside; }
    uint32_t* GetCursorSlot() const { return m_cursorSlot; }
    const TCntrlLook& GetLook() const { return m_look; }
    const char* GetText() const { return m_text; }
    // The parent window, null without one or once it has died.
    CWindowBase* GetWindow() const { return m_windowRef.Alive() ? m_window : nullptr; }
    long GetMessagingId() const { return m_messagingId; }
    const CGuiLife& Life() const { return m_life; }

protected:
    // The control's rectangle on the screen (window position added), one
    // pixel larger all round with CNTRL_BUTTONBORDER when border is set.
    CRect ScreenRect(bool border) const;
    // Validate for only that screen rectangle of the control:
    // what lies outside it stays on the screen as it is.
    long ValidatePart(CRect part);
    // Records the part of area that lies in mine (screen rectangles) in the
    // clip list, as Validate (area, index) does. 0 when they do not meet.
    long RecordPart(CRect mine, CRect wanted);
    // The parent window's position; (0, 0) without one.
    void WindowPos(long& x, long& y) const;
    long WindowFlags() const;
    bool WindowHidden() const;
    bool WindowActive() const;
    // Raises an event of this control through the window manager (window id,
    // control id, messaging id as value, null data). Returns whether the
    // control still lives afterwards.
    bool SendEvent(long code);
    // The bitmap and scheme of a state (null when it has none).
    CBitmap* StateBitmap(long state) const;
    TCntrlColor* StateColors(long state) const;
    // Draws a bitmap into an area on the screen (clipped to it): tiled with
    // CNTRL_TILED, else once from the area's corner, whole or, with a
    // background clip, only that part of the bitmap.
    void DrawBitmapIn(CBitmap* bitmap, const CRect& area);
    // Text drawing with the control's font and text colour in the box.
    void DrawText(long x, long y, long w, long h, long flags) const;
    void FreeOwnedText();
    void FreeLineLists();
    // The cursor slots of the window manager (default when there is none).
    void UseDefaultCursor();
    void UseButtonCursor();
    void UseEditCursor();
    // The classes' looks as the window manager gives them to a new control.
    enum class ELook : uint8_t { Button, DragButton, Static, Frame, Titlebar };
    // The end of a class's Create: the window manager's scheme group for the
    // class (with the default font for the text controls), the class's
    // cursor, then the look template's look when one is set.
    void TakeLook(ELook look);
    // Makes this control the window manager's look template of its class
    // (the classes' SetDefault). Returns 1.
    long BecomeTemplate(ELook look);
    // The common start of the classes' Create: id, position, size, hot key,
    // flags, bevel 1, no bitmap offset, the text, the mouse area, not armed.
    void Place(long id, char* text, long x, long y, long w, long h, short hotkey, long flags);
    // A key event (value = TQueueChar*) of the control's hot key (letters
    // match in either case): down makes downState pending and holds the
    // control, up while held makes upState pending and lets go; with events,
    // down raises pressed (1) and up released (2). 1 when the key was taken.
    long HandleHotKey(long value, long downState, long upState, bool events);
    // The face of (x, y, w, h): colour 2 of the scheme unless see-through,
    // then darkened by the alpha value with CNTRL_ALPHA.
    void FillFace(long x, long y, long w, long h, const TCntrlColor* scheme);

    // Data, in this order.
    char* m_text = nullptr;
    int32_t m_mouseInside = 0;
    int32_t m_id = 0;
    int32_t m_windowId = 0;
    CWindowBase* m_window = nullptr;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint16_t m_hotkey = 0;
    int32_t m_flags = 0;
    CRect m_mouseArea;
    int32_t m_arming = kArmIdle;
    int32_t m_highlightInactive = 0;
    int32_t m_textOwned = 0;
    int32_t m_textSize = 0;
    int32_t m_savedState = kGuiNoSavedState;
    int32_t m_redrawAsked = 0;
    TCntrlLook m_look;
    int32_t m_messagingId = 0;
    int32_t m_state = XGUI_RELEASED;
    int32_t m_pendingState = XGUI_RELEASED;
    uint32_t* m_cursorSlot = nullptr;
    CRect m_clipList[kClipListSize];
    int32_t m_clipCount = 0;

private:
    CGuiLife m_life;
    TGuiRef m_windowRef;
    // 1 while the control stays disabled only because its window is.
    int32_t m_windowDisabled = 0;

    // The frame animation of a state starts (its timer, first frame) and
    // stops (its timer, unless the next state or the lines still need it).
    void StartStateAnim(long state);
    void StopStateAnim(long state, long nextState);
    // Ends a timer subscription that nothing of the control uses any more.
    void DropTimer(uint32_t interval, long keepState);
    void AdvanceAnim(long index);
    // Copies another control's lines of a state into a list of this one.
    void CopyLines(long index, const CLList& lines);
    // Drops every line of a state: they stop for good.
    void EndLines(TAnimLine*& line, CLList*& lines, TCntrlAnim*& anim);
    // Runs one step of a line; false when the call must end (a wait).
    bool LineStep(long index, CBitmap*& bitmap, TCntrlAnim*& anim, TAnimLine*& line, CLList*& lines, long animFlag,
        bool& changed);
};

// An animation of frames cut from a strip, row by row, left to right;
// copyMode 1 makes each frame a bitmap of its own in the screen's format.
// Null when no frame can be made. Free it with xFreeCntrlAnim.
TCntrlAnim* xCreateCntrlAnim(
    CBitmap* strip, long frameW, long frameH, long total, long perRow, long rows, long copyMode, long copyFlag);
void xFreeCntrlAnim(TCntrlAnim* anim);

COREKIT_PUBLIC_END
