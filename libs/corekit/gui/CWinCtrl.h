#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The window manager: one per process (glb->winCtrl, made by xCreateGlobals;
// plug-ins use the host's). It keeps the z-ordered list of GUI windows (the
// first entry is the front-most), runs the GUI's draw pass (broadcast 2,
// priority 100) and input pass (broadcast 3, priority -104) of every frame,
// chooses the active window and the window that gets the mouse and the keys
// (every key event waiting is taken in one input pass, in order),
// carries the controls' events to a window's own handler or to the callback
// the window was registered with, and keeps the GUI defaults: the eight
// built-in colour schemes and the four default scheme groups, the default
// font and bitmaps, the look templates and the three cursor ids.
//
// Ownership: the manager owns its window entries and the eight schemes, not
// the windows, the fonts, the default bitmaps (they belong to the resource
// script that set them) or the look templates.
//
// Re-entrancy: callbacks run inside the passes and may add and remove
// windows, bring others to the front, send events or run a nested main loop
// (a message box). A pass walks a copy of the list taken when it starts; a
// window removed meanwhile is skipped and a window added meanwhile is left to
// the next pass. Removed entries are freed when no walk holds them any more.

#include <cstdint>
#include <memory>
#include <vector>

#include "corekit/CLList.h"
#include "corekit/ansi/TRGBA.h"
#include "corekit/base/CMsgSys.h"
#include "corekit/gui/TCntrlColor.h"

class CBitmap;
class CControlBase;
class CFont;
class CMouseBase;
class CRect;
class CWindowBase;
struct TQueueChar;

// A window's event callback: (type, window id, control id, value, data).
using TWinCallback = void (*)(long type, long windowId, long controlId, long value, void* data);

// One registered window.
struct TWinEntry {
    CWindowBase* window;
    TWinCallback callback;
    // Handed to the callback in place of an event's null data.
    void* userData;
    // Set when the entry left the list while a walk still held it.
    int32_t removed;
};

// The built-in schemes A to H.
constexpr int kGuiSchemes = 8;

class CWinCtrl : public CMsgSys {
public:
    CWinCtrl();
    ~CWinCtrl() override;

    // Subscribes to the two passes, makes the eight schemes and sets the
    // default groups. Called once by the program, after xInit and after it
    // wrote the cursor ids.
    long Create();
    // Broadcast 2: the draw pass; 3: the input pass. Returns 1.
    long MsgHandler(unsigned long type, long a, long b) override;

    long AddWindow(CWindowBase* window, TWinCallback callback, void* userData);
    // Non-zero when a window of that id was removed.
    long RemoveWindow(long windowId);
    long RemoveAll();
    // The same for one window object (several windows may share an id).
    long RemoveWindowObject(CWindowBase* window);
    // Reorders and activates; programs call CWindowBase::ToFront instead.
    long ToFront(long windowId);
    // Moves window directly behind above, leaving every other window where
    // it stands and the active window as it is: a program that keeps windows
    // stacked (one slides out from under another) puts one back after a
    // click lifted it. 0 when either is not registered or they are the same.
    long PutBehind(CWindowBase* window, CWindowBase* above);
    // Moves window in front of every plain window without activating it
    // (modal windows stay in front). 0 when it is not registered.
    long PutInFront(CWindowBase* window);
    // The window that stands directly in front of window; null when it is
    // the front one or not registered.
    CWindowBase* WindowInFrontOf(const CWindowBase* window);
    // The window of the list's current entry (walk with First/Exists/Next).
    CWindowBase* GetWindow();
    short First() { return m_windows.First(); }
    short Next() { return m_windows.Next(); }
    short Exists() const { return m_windows.Exists(); }
    long GetNumWindows() const { return m_windows.GetNumNodes(); }
    // 1 when someone received the event.
    long SendMessageA(long type, long windowId, long controlId, long value, void* data);
    // Every window draws itself again at the next draw pass.
    long Validate();
    // A dirty area of the page being drawn, for every window it covers.
    long Validate(CRect* area, long index);
    long PrintWinList();

    long SetDefaultFrame(TCntrlColor* released, TCntrlColor* pressed, TCntrlColor* highlight, TCntrlColor* disabled);
    long SetDefaultTitlebar(TCntrlColor* released, TCntrlColor* pressed, TCntrlColor* highlight, TCntrlColor* disabled);
    long SetDefaultButton(TCntrlColor* released, TCntrlColor* pressed, TCntrlColor* highlight, TCntrlColor* disabled);
    // The colours of statics; until a script sets them, statics take the
    // button group.
    long SetDefaultStatic(TCntrlColor* released, TCntrlColor* pressed, TCntrlColor* highlight, TCntrlColor* disabled);
    // The group a new static takes.
    TCntrlColor* const* StaticGroup() const { return m_defaultStatic[0] ? m_defaultStatic : m_defaultButton; }
    // A scheme about to be freed: every default group that holds it goes
    // back to the built-in schemes.
    void ForgetScheme(const TCntrlColor* scheme);
    long SetDefaultFont(CFont* font);
    long SetDefaultCaret(CBitmap* bitmap);
    long SetDefaultCheck(CBitmap* bitmap);
    long SetDefaultClose(CBitmap* released, CBitmap* pressed, CBitmap* highlight, CBitmap* disabled);
    long SetDefaultDrop(CBitmap* released, CBitmap* pressed, CBitmap* highlight, CBitmap* disabled);
    long SetDefaultArrowUp(CBitmap* released, CBitmap* pressed, CBitmap* highlight, CBitmap* disabled);
    long SetDefaultArrowDown(CBitmap* released, CBitmap* pressed, CBitmap* highlight, CBitmap* disabled);
    CFont* GetDefaultFont() const { return m_defaultFont; }

    long SetupColors(TCntrlColor* scheme, TRGBA* c0, TRGBA* c1, TRGBA* c2, TRGBA* c3, TRGBA* c4, TRGBA* c5, TRGBA* c6,
        TRGBA* c7);
    TRGBA& MakeCol(unsigned char r, unsigned char g, unsigned char b, unsigned char a, TRGBA& out);
    // The default bitmaps follow the active screen's format (a new palette).
    long RemapDefaults();

    // Counts the changes that may decide what the pointer is over or how a
    // control answers it: windows and controls added, removed, reordered,
    // shown, hidden, moved, resized, enabled, activated, their states, flags
    // and redraws, and every event raised. While neither this count nor the
    // pointer changed and no button is held, the input pass leaves the
    // windows alone: at rest they would answer just as they did.
    void NoteChange() { ++m_changes; }
    uint32_t Changes() const { return m_changes; }

    // The entry of a window, null when it is not registered.
    TWinEntry* FindEntry(const CWindowBase* window);
    TWinEntry* FindEntry(long windowId);

    // Data, in this order.
    int32_t m_zOrderCounter = 0;
    // Of TWinEntry*, owned.
    CLList m_windows;
    TCntrlColor* m_defaultFrame[4] = {};
    TCntrlColor* m_defaultTitlebar[4] = {};
    TCntrlColor* m_defaultButton[4] = {};
    TCntrlColor* m_defaultBar[4] = {};
    TCntrlColor* m_schemes[kGuiSchemes] = {};
    CFont* m_defaultFont = nullptr;
    CBitmap* m_defaultCaret = nullptr;
    CBitmap* m_defaultCheck = nullptr;
    CBitmap* m_defaultClose[4] = {};
    CBitmap* m_defaultDrop[4] = {};
    CBitmap* m_defaultArrowUp[4] = {};
    CBitmap* m_defaultArrowDown[4] = {};
    // The control whose SetDefault was called last, per class.
    CControlBase* m_buttonTemplate = nullptr;
    CControlBase* m_staticTemplate = nullptr;
    CControlBase* m_titlebarTemplate = nullptr;
    CControlBase* m_frameTemplate = nullptr;
    // Ids of the mouse's cursors, written by the program before Create.
    uint32_t m_defaultCursor = 0;
    uint32_t m_editCursor = 0;
    uint32_t m_buttonCursor = 0;
    // The group statics take when a script names one (else the button group).
    TCntrlColor* m_defaultStatic[4] = {};

private:
    // The list as a pass walks it.
    class CWalk;

    long DrawPass();
    long InputPass();
    void MousePass();
    void KeyPass();
    // One key event to the front window, or to the windows that hear keys
    // while inactive.
    void OneKey(TQueueChar& key);
    void ActivateAll(long windowId, long active);
    void SetBuiltInGroups();
    void RestoreModalRule();
    // Takes the entry out of the list; freed at once or when the last walk
    // that may hold it ends.
    void DropCurrentEntry();
    void EndWalk();
    long RemoveEntry(TWinEntry* entry);
    CWindowBase* FrontWindow();
    // Makes the entry current with an exact index; false when absent.
    bool Seek(const void* entry);
    bool IsFront(const CWindowBase* window);

    // Walks in progress (passes and event deliveries) and the entries they
    // may still hold.
    int32_t m_walks = 0;
    std::vector<TWinEntry*> m_dropped;
    // One copy of the list per walk depth, kept for the next walks.
    std::vector<std::unique_ptr<std::vector<TWinEntry*>>> m_walkBuffers;
    // Built-in bitmaps standing in for defaults no script has set (owned).
    std::vector<CBitmap*> m_fallbacks;
    int32_t m_created = 0;
    uint32_t m_changes = 0;
    // What the last mouse pass saw: the mouse, the pointer, the buttons, the
    // screen's size, the change count when it began, the cursor count when
    // it ended, and whether a cursor the program chose decided its own.
    struct TMouseSeen {
        const CMouseBase* mouse = nullptr;
        long x = 0;
        long y = 0;
        signed char buttons = 0;
        long width = 0;
        long height = 0;
        uint32_t changes = 0;
        uint32_t cursorSets = 0;
        bool followedCursor = false;
        bool valid = false;
    };
    TMouseSeen m_mouseSeen;
    // The recorded parts and the change count when the last draw pass began
    // its walk: while neither moved, every list it met is still empty.
    struct TDrawSeen {
        uint32_t parts = 0;
        uint32_t changes = 0;
        bool valid = false;
    };
    TDrawSeen m_drawSeen;
};

// Notes a change with the process's window manager (NoteChange), when there
// is one.
void xGuiNoteChange();

// The framework's modal message box: 1 when the player pressed OK, 0 when he
// closed it with its close button, and 0 with the current error when the
// box cannot be shown (among others while another message box is open).
long xMessageBox(char* title, char* text, long windowFlags);

COREKIT_PUBLIC_END
