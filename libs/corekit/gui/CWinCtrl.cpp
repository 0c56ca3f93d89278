// The window manager: window list and z-order, the draw and input passes,
// event dispatch and the GUI defaults.
#include "corekit/gui/CWinCtrl.h"

#include <map>
#include <memory>
#include <new>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xDebug.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/base/xGuiMessage.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CGuiLookOnly.h"
#include "corekit/gui/CWindowBase.h"
#include "corekit/gui/xDefaultFont.h"
#include "corekit/gui/xGuiFallback.h"
#include "corekit/gui/xGuiFlags.h"

namespace {

// Per manager, the fonts that were its default before the current one, the
// latest last (not owned: each leaves when its script frees it). Kept here
// rather than in the manager's record, whose layout every module shares;
// never freed, as a manager may go after this library's statics at the
// process's end.
std::map<const CWinCtrl*, std::vector<CFont*>>& EarlierFonts()
{
    static auto* s_earlierFonts = new std::map<const CWinCtrl*, std::vector<CFont*>>();
    return *s_earlierFonts;
}

// The built-in schemes A to H; a grey n is (n, n, n), every alpha 0.
struct TSchemeRow {
    uint8_t rgb[8][3];
};
constexpr TSchemeRow kSchemeRows[kGuiSchemes] = {
    { { { 80, 80, 80 }, { 250, 250, 250 }, { 190, 190, 190 }, { 32, 32, 32 }, { 255, 255, 255 }, { 125, 125, 125 },
        { 0, 0, 0 }, { 1, 1, 1 } } },
    { { { 80, 80, 80 }, { 32, 32, 32 }, { 190, 190, 190 }, { 250, 250, 250 }, { 0, 0, 0 }, { 125, 125, 125 },
        { 255, 255, 255 }, { 1, 1, 1 } } },
    { { { 80, 80, 80 }, { 255, 255, 255 }, { 210, 210, 210 }, { 52, 52, 52 }, { 255, 255, 255 }, { 155, 155, 155 },
        { 32, 32, 32 }, { 1, 1, 1 } } },
    { { { 80, 80, 80 }, { 80, 80, 80 }, { 80, 80, 80 }, { 80, 80, 80 }, { 80, 80, 80 }, { 80, 80, 80 }, { 80, 80, 80 },
        { 80, 80, 80 } } },
    { { { 0, 0, 0 }, { 205, 205, 205 }, { 192, 192, 192 }, { 0, 0, 0 }, { 220, 220, 220 }, { 70, 70, 70 }, { 0, 0, 0 },
        { 1, 1, 1 } } },
    { { { 0, 0, 0 }, { 0, 0, 90 }, { 205, 205, 205 }, { 0, 0, 0 }, { 190, 190, 190 }, { 250, 250, 250 }, { 0, 0, 0 },
        { 1, 1, 1 } } },
    { { { 32, 32, 32 }, { 0, 0, 128 }, { 240, 240, 240 }, { 0, 0, 0 }, { 190, 190, 190 }, { 250, 250, 250 },
        { 0, 0, 0 }, { 1, 1, 1 } } },
    { { { 0, 0, 160 }, { 205, 205, 205 }, { 140, 140, 140 }, { 0, 0, 0 }, { 220, 220, 220 }, { 70, 70, 70 },
        { 0, 0, 0 }, { 1, 1, 1 } } },
};
enum : int { kA, kB, kC, kD, kE, kF, kG, kH };

bool OneButton(signed char buttons)
{
    return buttons == 1 || buttons == 2 || buttons == 4;
}

long SendToWindowManager(long type, long windowId, long controlId, long value, void* data)
{
    return glb && glb->winCtrl ? glb->winCtrl->SendMessageA(type, windowId, controlId, value, data) : 0;
}

void SetGroup(TCntrlColor** group, TCntrlColor* released, TCntrlColor* pressed, TCntrlColor* highlight,
    TCntrlColor* disabled)
{
    group[0] = released;
    group[1] = pressed;
    group[2] = highlight;
    group[3] = disabled;
}

void SetBitmaps(CBitmap** slots, CBitmap* released, CBitmap* pressed, CBitmap* highlight, CBitmap* disabled)
{
    slots[0] = released;
    slots[1] = pressed;
    slots[2] = highlight;
    slots[3] = disabled;
}

} // namespace

// A copy of the window list taken when a walk starts. Entries stay allocated
// while any walk lives; At gives null for an entry removed meanwhile.
class CWinCtrl::CWalk {
public:
    explicit CWalk(CWinCtrl& owner)
        : m_owner(owner)
    {
        m_depth = owner.m_walks++;
        // A callback's call counts as a walk without a buffer of its own, so
        // a walk inside it may stand more than one level above the last one.
        while (static_cast<size_t>(m_depth) >= owner.m_walkBuffers.size())
            owner.m_walkBuffers.push_back(std::make_unique<std::vector<TWinEntry*>>());
        m_entries = owner.m_walkBuffers[static_cast<size_t>(m_depth)].get();
        m_entries->clear();
        CLList& list = owner.m_windows;
        list.Push();
        for (list.First(); list.Exists(); list.Next())
            m_entries->push_back(static_cast<TWinEntry*>(list.Get()));
        list.Pop();
    }
    ~CWalk() { m_owner.EndWalk(); }
    CWalk(const CWalk&) = delete;
    CWalk& operator=(const CWalk&) = delete;

    long Count() const { return static_cast<long>(m_entries->size()); }
    TWinEntry* At(long i) const
    {
        TWinEntry* entry = (*m_entries)[static_cast<size_t>(i)];
        return entry->removed ? nullptr : entry;
    }

private:
    CWinCtrl& m_owner;
    long m_depth;
    std::vector<TWinEntry*>* m_entries;
};

CWinCtrl::CWinCtrl()
{
    xSetGuiSender(SendToWindowManager);
}

CWinCtrl::~CWinCtrl()
{
    for (TCntrlColor*& scheme : m_schemes) {
        delete scheme;
        scheme = nullptr;
    }
    RemoveAll();
    for (TWinEntry* entry : m_dropped)
        delete entry;
    m_dropped.clear();
    for (CBitmap* bitmap : m_fallbacks)
        delete bitmap;
    m_fallbacks.clear();
    EarlierFonts().erase(this);
    if (!glb || !glb->winCtrl || glb->winCtrl == this)
        xSetGuiSender(nullptr);
}

long CWinCtrl::Create()
{
    RegisterMsgSys(this, 2, 100);
    RegisterMsgSys(this, 3, -104);
    xSetGuiSender(SendToWindowManager);
    if (m_created)
        return 1;
    for (int i = 0; i < kGuiSchemes; ++i) {
        m_schemes[i] = new (std::nothrow) TCntrlColor();
        if (!m_schemes[i])
            return xError_Func(kErrOutOfMemory, nullptr, 0);
        TRGBA c[8];
        for (int k = 0; k < 8; ++k)
            MakeCol(kSchemeRows[i].rgb[k][0], kSchemeRows[i].rgb[k][1], kSchemeRows[i].rgb[k][2], 0, c[k]);
        SetupColors(m_schemes[i], &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
    }
    SetBuiltInGroups();
    // Until a script names the close bitmaps, the close button shows a cross
    // drawn here.
    if (!m_defaultClose[0] && xMakeFallbackClose(m_fallbacks))
        SetDefaultClose(m_fallbacks[0], m_fallbacks[1], m_fallbacks[2], m_fallbacks[3]);
    if (!m_defaultCheck) {
        if (CBitmap* check = xMakeFallbackCheck()) {
            m_fallbacks.push_back(check);
            SetDefaultCheck(check);
        }
    }
    // The same for the arrows of sliders and the drop button of combo boxes.
    auto last4 = [this] { return m_fallbacks.data() + m_fallbacks.size() - 4; };
    if (!m_defaultArrowUp[0] && xMakeFallbackArrows(m_fallbacks, true))
        SetDefaultArrowUp(last4()[0], last4()[1], last4()[2], last4()[3]);
    if (!m_defaultArrowDown[0] && xMakeFallbackArrows(m_fallbacks, false))
        SetDefaultArrowDown(last4()[0], last4()[1], last4()[2], last4()[3]);
    if (!m_defaultDrop[0] && xMakeFallbackArrows(m_fallbacks, false))
        SetDefaultDrop(last4()[0], last4()[1], last4()[2], last4()[3]);
    RemapDefaults();
    m_created = 1;
    return 1;
}

void CWinCtrl::SetBuiltInGroups()
{
    TCntrlColor** s = m_schemes;
    SetGroup(m_defaultFrame, s[kE], s[kE], s[kE], s[kE]);
    SetGroup(m_defaultTitlebar, s[kF], s[kG], s[kG], s[kF]);
    SetGroup(m_defaultButton, s[kA], s[kB], s[kC], s[kD]);
    SetGroup(m_defaultBar, s[kH], s[kH], s[kH], s[kH]);
    SetGroup(m_defaultStatic, nullptr, nullptr, nullptr, nullptr);
}

void CWinCtrl::ForgetScheme(const TCntrlColor* scheme)
{
    TCntrlColor* const groups[5][4] = {
        { m_defaultFrame[0], m_defaultFrame[1], m_defaultFrame[2], m_defaultFrame[3] },
        { m_defaultTitlebar[0], m_defaultTitlebar[1], m_defaultTitlebar[2], m_defaultTitlebar[3] },
        { m_defaultButton[0], m_defaultButton[1], m_defaultButton[2], m_defaultButton[3] },
        { m_defaultBar[0], m_defaultBar[1], m_defaultBar[2], m_defaultBar[3] },
        { m_defaultStatic[0], m_defaultStatic[1], m_defaultStatic[2], m_defaultStatic[3] },
    };
    TCntrlColor** targets[5] = { m_defaultFrame, m_defaultTitlebar, m_defaultButton, m_defaultBar, m_defaultStatic };
    TCntrlColor** s = m_schemes;
    TCntrlColor* const builtIn[5][4] = { { s[kE], s[kE], s[kE], s[kE] }, { s[kF], s[kG], s[kG], s[kF] },
        { s[kA], s[kB], s[kC], s[kD] }, { s[kH], s[kH], s[kH], s[kH] }, { nullptr, nullptr, nullptr, nullptr } };
    for (int g = 0; g < 5; ++g)
        for (int i = 0; i < 4; ++i)
            if (groups[g][i] == scheme) {
                SetGroup(targets[g], builtIn[g][0], builtIn[g][1], builtIn[g][2], builtIn[g][3]);
                break;
            }
}

long CWinCtrl::MsgHandler(unsigned long type, long /*a*/, long /*b*/)
{
    if (type == 2)
        DrawPass();
    else if (type == 3)
        InputPass();
    return 1;
}

// --- the list -----------------------------------------------------------------------

TWinEntry* CWinCtrl::FindEntry(const CWindowBase* window)
{
    TWinEntry* found = nullptr;
    m_windows.Push();
    for (m_windows.First(); m_windows.Exists() && !found; m_windows.Next()) {
        auto* entry = static_cast<TWinEntry*>(m_windows.Get());
        if (entry->window == window)
            found = entry;
    }
    m_windows.Pop();
    return found;
}

TWinEntry* CWinCtrl::FindEntry(long windowId)
{
    TWinEntry* found = nullptr;
    m_windows.Push();
    for (m_windows.First(); m_windows.Exists() && !found; m_windows.Next()) {
        auto* entry = static_cast<TWinEntry*>(m_windows.Get());
        if (entry->window->GetID() == windowId)
            found = entry;
    }
    m_windows.Pop();
    return found;
}

bool CWinCtrl::Seek(const void* entry)
{
    for (m_windows.First(); m_windows.Exists(); m_windows.Next())
        if (m_windows.Get() == entry)
            return true;
    return false;
}

CWindowBase* CWinCtrl::GetWindow()
{
    auto* entry = static_cast<TWinEntry*>(m_windows.Get());
    return entry ? entry->window : nullptr;
}

CWindowBase* CWinCtrl::FrontWindow()
{
    m_windows.Push();
    m_windows.First();
    CWindowBase* front = GetWindow();
    m_windows.Pop();
    return front;
}

bool CWinCtrl::IsFront(const CWindowBase* window)
{
    return window && FrontWindow() == window;
}

void CWinCtrl::DropCurrentEntry()
{
    auto* entry = static_cast<TWinEntry*>(m_windows.Get());
    m_windows.Delete(1);
    if (m_walks > 0) {
        entry->removed = 1;
        m_dropped.push_back(entry);
    } else {
        delete entry;
    }
}

void CWinCtrl::EndWalk()
{
    if (--m_walks > 0)
        return;
    for (TWinEntry* entry : m_dropped)
        delete entry;
    m_dropped.clear();
}

long CWinCtrl::AddWindow(CWindowBase* window, TWinCallback callback, void* userData)
{
    if (!window)
        return xErrorTxt_Func("CWinCtrl::AddWindow: No window.", nullptr, 0);
    NoteChange();
    auto* entry = new (std::nothrow) TWinEntry { window, callback, userData, 0 };
    if (!entry)
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    const long flags = window->GetFlags();
    short inserted = 0;
    m_windows.Push();
    if (flags & XWIN_ZORDER) {
        m_zOrderCounter = (flags & XWIN_ZORDERFIRST) ? 0 : m_zOrderCounter + 1;
        m_windows.Get(static_cast<unsigned long>(m_zOrderCounter));
        inserted = m_windows.Exists() ? m_windows.InsertBefore(entry) : m_windows.InsertLast(entry);
    } else {
        for (m_windows.First(); m_windows.Exists(); m_windows.Next())
            if (!(static_cast<TWinEntry*>(m_windows.Get())->window->GetFlags() & XWIN_MODAL))
                break;
        inserted = m_windows.Exists() ? m_windows.InsertBefore(entry) : m_windows.InsertLast(entry);
    }
    m_windows.Pop();
    if (!inserted) {
        delete entry;
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    }
    {
        CWalk walk(*this);
        for (long i = 0; i < walk.Count(); ++i)
            if (TWinEntry* e = walk.At(i))
                e->window->GuiMsgHandler(kGuiActivate, e->window->GetID(), 0, 0, nullptr);
    }
    if (!(flags & XWIN_ZORDER) && FindEntry(window) == entry)
        window->ToFront();
    return 1;
}

long CWinCtrl::RemoveWindow(long windowId)
{
    TWinEntry* entry = FindEntry(windowId);
    return entry ? RemoveEntry(entry) : 0;
}

long CWinCtrl::RemoveWindowObject(CWindowBase* window)
{
    TWinEntry* entry = FindEntry(window);
    return entry ? RemoveEntry(entry) : 0;
}

long CWinCtrl::RemoveEntry(TWinEntry* entry)
{
    NoteChange();
    CWindowBase* window = entry->window;
    if (glb && glb->activeScreen) {
        const CRect& r = window->GetScreenRect();
        glb->activeScreen->AddClearAreaGui(r.left, r.top, r.right, r.bottom);
    }
    if (Seek(entry))
        DropCurrentEntry();
    // The next window that belongs to no z-order group takes the front.
    long next = -1;
    bool found = false;
    m_windows.Push();
    for (m_windows.First(); m_windows.Exists(); m_windows.Next()) {
        CWindowBase* w = GetWindow();
        if (!(w->GetFlags() & (XWIN_ZORDER | XWIN_ZORDERFIRST))) {
            next = w->GetID();
            found = true;
            break;
        }
    }
    m_windows.Pop();
    if (found)
        ToFront(next);
    return 1;
}

long CWinCtrl::RemoveAll()
{
    NoteChange();
    m_windows.First();
    while (m_windows.Exists())
        DropCurrentEntry();
    return 1;
}

long CWinCtrl::ToFront(long windowId)
{
    TWinEntry* entry = FindEntry(windowId);
    if (!entry)
        return 0;
    NoteChange();
    CWindowBase* window = entry->window;
    const long flags = window->GetFlags();
    m_windows.Push();
    if (!(flags & XWIN_ALWAYSLAST)) {
        Seek(entry);
        CWindowBase* last = window;
        if (flags & XWIN_ZORDER) {
            // Back to the group's first window, then forward to its last.
            while (m_windows.Exists() && !(GetWindow()->GetFlags() & XWIN_ZORDERFIRST))
                m_windows.Prev();
            if (!m_windows.Exists())
                m_windows.First();
            m_windows.Push();
            long run = 0;
            for (; m_windows.Exists(); m_windows.Next()) {
                ++run;
                last = GetWindow();
                if (last->GetFlags() & XWIN_ZORDERLAST)
                    break;
            }
            m_windows.Pop();
            m_windows.MoveFirst(run);
        } else {
            m_windows.MoveFirst(1);
        }
        last->Validate();
    }
    // The first ALWAYSLAST window goes to the back.
    for (m_windows.First(); m_windows.Exists(); m_windows.Next()) {
        if (GetWindow()->GetFlags() & XWIN_ALWAYSLAST) {
            CNode* node = m_windows.RemoveNode();
            m_windows.InsertLast(node, 1);
            break;
        }
    }
    m_windows.Pop();
    RestoreModalRule();
    CWalk walk(*this);
    for (long i = 0; i < walk.Count(); ++i)
        if (TWinEntry* e = walk.At(i))
            e->window->GuiMsgHandler(kGuiActivate, windowId, 0, 1, nullptr);
    return 1;
}

long CWinCtrl::PutBehind(CWindowBase* window, CWindowBase* above)
{
    TWinEntry* entry = FindEntry(window);
    TWinEntry* anchor = FindEntry(above);
    if (!entry || !anchor || entry == anchor)
        return 0;
    NoteChange();
    m_windows.Push();
    Seek(entry);
    CNode* node = m_windows.RemoveNode();
    Seek(anchor);
    m_windows.InsertAfter(node, 1);
    m_windows.Pop();
    RestoreModalRule();
    // What the window covered and what now covers it are drawn again.
    window->Validate();
    return 1;
}

long CWinCtrl::PutInFront(CWindowBase* window)
{
    TWinEntry* entry = FindEntry(window);
    if (!entry)
        return 0;
    NoteChange();
    m_windows.Push();
    Seek(entry);
    m_windows.MoveFirst(1);
    m_windows.Pop();
    RestoreModalRule();
    window->Validate();
    return 1;
}

CWindowBase* CWinCtrl::WindowInFrontOf(const CWindowBase* window)
{
    CWindowBase* previous = nullptr;
    CWindowBase* found = nullptr;
    m_windows.Push();
    for (m_windows.First(); m_windows.Exists(); m_windows.Next()) {
        CWindowBase* current = GetWindow();
        if (current == window) {
            found = previous;
            break;
        }
        previous = current;
    }
    m_windows.Pop();
    return found;
}

void CWinCtrl::RestoreModalRule()
{
    // Modal windows go back in front of every plain one in the order they
    // stood: moving them one by one as found would reverse the stack of
    // dialogs, and the one the player answers first would end up behind.
    std::vector<void*> modals;
    bool behindPlain = false;
    bool seenPlain = false;
    m_windows.Push();
    for (m_windows.First(); m_windows.Exists(); m_windows.Next()) {
        if (GetWindow()->GetFlags() & XWIN_MODAL) {
            modals.push_back(m_windows.Get());
            behindPlain = behindPlain || seenPlain;
        } else {
            seenPlain = true;
        }
    }
    if (behindPlain) {
        for (auto it = modals.rbegin(); it != modals.rend(); ++it)
            if (Seek(*it))
                m_windows.MoveFirst(1);
    }
    m_windows.Pop();
}

// --- events -------------------------------------------------------------------------

long CWinCtrl::SendMessageA(long type, long windowId, long controlId, long value, void* data)
{
    // Whoever receives an event may change what the pointer's next pass
    // finds.
    NoteChange();
    // A caller walking the list keeps its place (as far as its entry stays).
    void* saved = m_windows.Get();
    auto restore = [&] {
        if (saved && Seek(saved))
            return;
        m_windows.Last();
        m_windows.Next();
    };
    long result = 0;
    bool done = false;
    if (type == kGuiPaste) {
        CWalk walk(*this);
        for (long i = 0; i < walk.Count(); ++i) {
            TWinEntry* e = walk.At(i);
            if (e && e->window->IsActive()) {
                e->window->GuiMsgHandler(type, windowId, controlId, value, data);
                result = 1;
                done = true;
                break;
            }
        }
    }
    if (!done) {
        if (type == kGuiToFront)
            ToFront(windowId);
        if (type != 0 && value != 0) {
            if (TWinEntry* e = FindEntry(windowId)) {
                e->window->GuiMsgHandler(type, windowId, controlId, value, data);
                result = 1;
            }
        } else {
            TWinEntry* target = nullptr;
            m_windows.Push();
            for (m_windows.First(); m_windows.Exists(); m_windows.Next()) {
                auto* e = static_cast<TWinEntry*>(m_windows.Get());
                if (e->window->GetID() == windowId && e->callback) {
                    target = e;
                    break;
                }
            }
            m_windows.Pop();
            if (target) {
                // The entry may go during the call: copy what it needs.
                TWinCallback callback = target->callback;
                void* userData = target->userData;
                ++m_walks;
                callback(type, windowId, controlId, value, data ? data : userData);
                EndWalk();
                result = 1;
            }
        }
    }
    restore();
    return result;
}

void CWinCtrl::ActivateAll(long windowId, long active)
{
    NoteChange();
    CWalk walk(*this);
    for (long i = 0; i < walk.Count(); ++i)
        if (TWinEntry* e = walk.At(i))
            e->window->GuiMsgHandler(kGuiActivate, windowId < 0 ? e->window->GetID() : windowId, 0, active, nullptr);
}

long CWinCtrl::Validate()
{
    NoteChange();
    m_windows.Push();
    for (m_windows.Last(); m_windows.Exists(); m_windows.Prev())
        GetWindow()->Validate();
    m_windows.Pop();
    return 1;
}

long CWinCtrl::Validate(CRect* area, long index)
{
    m_windows.Push();
    for (m_windows.Last(); m_windows.Exists(); m_windows.Prev()) {
        CWindowBase* window = GetWindow();
        if (!window->IsHidden())
            window->Validate(area, index);
    }
    m_windows.Pop();
    return 1;
}

long CWinCtrl::PrintWinList()
{
    xDebugTrace("\nWindowList\n");
    long position = 0;
    m_windows.Push();
    for (m_windows.First(); m_windows.Exists(); m_windows.Next())
        xDebugTrace("win %ld: %lx\n", position++, reinterpret_cast<unsigned long>(m_windows.Get()));
    m_windows.Pop();
    xDebugTrace("--------------\n\n");
    return 1;
}

void xGuiNoteChange()
{
    if (CGuiLookOnly::Active())
        return;
    if (glb && glb->winCtrl)
        glb->winCtrl->NoteChange();
}

// --- passes ---------------------------------------------------------------------------

long CWinCtrl::DrawPass()
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen)
        return 0;
    screen->Validate();
    // The walk empties the list of every control it meets; a hidden window's
    // lists wait for its showing, which is a change. So while no part was
    // recorded and nothing changed since the last walk began, a walk would
    // draw nothing: most passes at a table whose lamps blink now and then.
    const uint32_t parts = CControlBase::PartsRecorded();
    if (m_drawSeen.valid && parts == m_drawSeen.parts && m_changes == m_drawSeen.changes)
        return 1;
    m_drawSeen = { parts, m_changes, true };
    const long page = screen->m_page;
    CWalk walk(*this);
    for (long i = walk.Count() - 1; i >= 0; --i) {
        TWinEntry* e = walk.At(i);
        if (e && !e->window->IsHidden())
            e->window->Draw(page);
    }
    return 1;
}

long CWinCtrl::InputPass()
{
    if (m_windows.GetNumNodes() == 0)
        return 0;
    MousePass();
    KeyPass();
    return 1;
}

void CWinCtrl::MousePass()
{
    CMouseBase* mouse = glb ? glb->mouse : nullptr;
    if (!mouse)
        return;
    long x = 0, y = 0;
    signed char buttons = 0;
    mouse->GetState(&x, &y, &buttons);
    const SVmode* mode = glb->activeScreen ? glb->activeScreen->GetActiveMode() : nullptr;
    const long width = mode ? mode->width : 0;
    const long height = mode ? mode->height : 0;
    // Nothing the pass decides can differ from the last one: the pointer
    // stands where it stood with no button held, nothing changed since that
    // pass began (what it changed itself, a window its callback added, a
    // state it set, counts), no one chose a cursor since it ended, and it
    // did not follow a cursor the program had chosen.
    if (m_mouseSeen.valid && !m_mouseSeen.followedCursor && m_mouseSeen.mouse == mouse && buttons == 0
        && m_mouseSeen.buttons == 0 && x == m_mouseSeen.x && y == m_mouseSeen.y && width == m_mouseSeen.width
        && height == m_mouseSeen.height && m_changes == m_mouseSeen.changes
        && mouse->CursorSets() == m_mouseSeen.cursorSets)
        return;
    struct TRecord {
        CWinCtrl& self;
        CMouseBase& mouse;
        TMouseSeen seen;
        ~TRecord()
        {
            seen.cursorSets = mouse.CursorSets();
            self.m_mouseSeen = seen;
        }
    } record { *this, *mouse, { mouse, x, y, buttons, width, height, m_changes, 0, mouse->SetCursorCalled() != 0, true } };
    auto showCursor = [&](CControlBase* hovered) {
        mouse->SetCursor(hovered && hovered->GetCursorSlot() ? *hovered->GetCursorSlot() : m_defaultCursor, 0);
    };
    if (mode && (x < 0 || x > mode->width - 1 || y < 0 || y > mode->height - 1)) {
        mouse->SetCursor(m_defaultCursor, 0);
        record.seen.followedCursor = false;
        return;
    }
    CWalk walk(*this);
    if (walk.Count() == 0)
        return;
    TWinEntry* front = walk.At(0);
    if (front && (front->window->GetFlags() & XWIN_MODAL) && !front->window->IsHidden()) {
        front->window->GuiMsgHandler(kGuiMouse, x, y, buttons, nullptr);
        front = walk.At(0);
        showCursor(front ? front->window->GetHovered() : nullptr);
        record.seen.followedCursor = false;
        return;
    }
    bool took = false;
    for (long i = 0; i < walk.Count() && !took; ++i) {
        TWinEntry* e = walk.At(i);
        if (!e || e->window->IsHidden())
            continue;
        CWindowBase* window = e->window;
        if (window->GuiMsgHandler(kGuiMouse, x, y, buttons, nullptr) != 1 || !walk.At(i))
            continue;
        if (window->GetHovered() && !mouse->SetCursorCalled())
            showCursor(window->GetHovered());
        if (OneButton(buttons)) {
            if (IsFront(window))
                window->GuiMsgHandler(kGuiActivate, window->GetID(), 0, 1, nullptr);
            else if (!(window->GetFlags() & XWIN_STAYBEHIND))
                ToFront(window->GetID());
            else // active where it stands: every window hears which one it is
                ActivateAll(window->GetID(), 1);
            took = true;
        }
    }
    if (!mouse->SetCursorCalled())
        mouse->SetCursor(m_defaultCursor, 0);
    mouse->ClearSetCursorCalled();
    if (!took && OneButton(buttons))
        ActivateAll(-1, 0);
}

void CWinCtrl::KeyPass()
{
    // Every key waiting is taken, in order: a player types faster than one
    // key event a frame (each key is a press and a release), and a click
    // that follows his typing must not act before the keys typed ahead of
    // it (a name cut short when "Save" is pressed).
    TQueueChar key {};
    // A key's handler may end the window manager (the program's end) or
    // its last window: the next key waits for whoever is there.
    while (glb && glb->winCtrl == this && m_windows.GetNumNodes() != 0 && glb->keyboard
        && glb->keyboard->GetNext(&key))
        OneKey(key);
}

void CWinCtrl::OneKey(TQueueChar& key)
{
    const long value = reinterpret_cast<long>(&key);
    CWalk walk(*this);
    if (walk.Count() == 0)
        return;
    long start = 0;
    if (TWinEntry* front = walk.At(0); front && !front->window->IsHidden() && front->window->IsActive()) {
        front->window->GuiMsgHandler(kGuiKey, 0, 0, value, nullptr);
        start = 1;
    }
    if (TWinEntry* front = walk.At(0); front && front->window->GetFocus())
        return;
    for (long i = start; i < walk.Count(); ++i) {
        TWinEntry* e = walk.At(i);
        if (e && !e->window->IsHidden() && (e->window->GetFlags() & XWIN_HIGHLIGHTIFINACTIVE))
            e->window->GuiMsgHandler(kGuiKey, 0, 0, value, nullptr);
    }
}

// --- defaults -------------------------------------------------------------------------

long CWinCtrl::SetDefaultFrame(TCntrlColor* released, TCntrlColor* pressed, TCntrlColor* highlight, TCntrlColor* disabled)
{
    SetGroup(m_defaultFrame, released, pressed, highlight, disabled);
    return 1;
}

long CWinCtrl::SetDefaultTitlebar(
    TCntrlColor* released, TCntrlColor* pressed, TCntrlColor* highlight, TCntrlColor* disabled)
{
    SetGroup(m_defaultTitlebar, released, pressed, highlight, disabled);
    return 1;
}

long CWinCtrl::SetDefaultButton(TCntrlColor* released, TCntrlColor* pressed, TCntrlColor* highlight, TCntrlColor* disabled)
{
    SetGroup(m_defaultButton, released, pressed, highlight, disabled);
    return 1;
}

long CWinCtrl::SetDefaultStatic(TCntrlColor* released, TCntrlColor* pressed, TCntrlColor* highlight, TCntrlColor* disabled)
{
    SetGroup(m_defaultStatic, released, pressed, highlight, disabled);
    return 1;
}

long CWinCtrl::SetDefaultFont(CFont* font)
{
    if (font == m_defaultFont)
        return 1;
    // Each font stands once, where it was last replaced.
    std::vector<CFont*>& earlier = EarlierFonts()[this];
    std::erase(earlier, font);
    if (m_defaultFont) {
        std::erase(earlier, m_defaultFont);
        earlier.push_back(m_defaultFont);
    }
    m_defaultFont = font;
    return 1;
}

void xForgetDefaultFont(CWinCtrl* manager, const CFont* font)
{
    if (!manager || !font)
        return;
    const auto kept = EarlierFonts().find(manager);
    std::vector<CFont*>* earlier = kept != EarlierFonts().end() ? &kept->second : nullptr;
    if (earlier)
        std::erase(*earlier, font);
    if (manager->m_defaultFont != font)
        return;
    manager->m_defaultFont = nullptr;
    if (earlier && !earlier->empty()) {
        manager->m_defaultFont = earlier->back();
        earlier->pop_back();
    }
}

long CWinCtrl::SetDefaultCaret(CBitmap* bitmap)
{
    m_defaultCaret = bitmap;
    return 1;
}

long CWinCtrl::SetDefaultCheck(CBitmap* bitmap)
{
    m_defaultCheck = bitmap;
    return 1;
}

long CWinCtrl::SetDefaultClose(CBitmap* released, CBitmap* pressed, CBitmap* highlight, CBitmap* disabled)
{
    SetBitmaps(m_defaultClose, released, pressed, highlight, disabled);
    return 1;
}

long CWinCtrl::SetDefaultDrop(CBitmap* released, CBitmap* pressed, CBitmap* highlight, CBitmap* disabled)
{
    SetBitmaps(m_defaultDrop, released, pressed, highlight, disabled);
    return 1;
}

long CWinCtrl::SetDefaultArrowUp(CBitmap* released, CBitmap* pressed, CBitmap* highlight, CBitmap* disabled)
{
    SetBitmaps(m_defaultArrowUp, released, pressed, highlight, disabled);
    return 1;
}

long CWinCtrl::SetDefaultArrowDown(CBitmap* released, CBitmap* pressed, CBitmap* highlight, CBitmap* disabled)
{
    SetBitmaps(m_defaultArrowDown, released, pressed, highlight, disabled);
    return 1;
}

long CWinCtrl::SetupColors(TCntrlColor* scheme, TRGBA* c0, TRGBA* c1, TRGBA* c2, TRGBA* c3, TRGBA* c4, TRGBA* c5,
    TRGBA* c6, TRGBA* c7)
{
    const TRGBA* colours[8] = { c0, c1, c2, c3, c4, c5, c6, c7 };
    for (int i = 0; i < 8; ++i)
        scheme->color[i] = *colours[i];
    return 1;
}

TRGBA& CWinCtrl::MakeCol(unsigned char r, unsigned char g, unsigned char b, unsigned char a, TRGBA& out)
{
    out.Set(r, g, b, a);
    return out;
}

long CWinCtrl::RemapDefaults()
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || !screen->GetActiveMode())
        return 1;
    CBitmap* all[18] = { m_defaultCaret, m_defaultCheck };
    for (int i = 0; i < 4; ++i) {
        all[2 + i] = m_defaultClose[i];
        all[6 + i] = m_defaultDrop[i];
        all[10 + i] = m_defaultArrowUp[i];
        all[14 + i] = m_defaultArrowDown[i];
    }
    for (CBitmap* bitmap : all)
        if (bitmap)
            screen->MakeScreenFormat(bitmap, 0);
    return 1;
}
