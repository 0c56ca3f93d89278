// The control base: members, state machine, redraw protocol, text and the
// bitmap drawing. Frame animations and animation lines: CControlBaseAnim.cpp.
#include "corekit/gui/CControlBase.h"

#include <cstring>
#include <new>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/ansi/xString.h"
#include "corekit/base/CFont.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindowBase.h"

namespace {

// Counts the areas that RecordPart has accepted, summed over all controls.
uint32_t s_partsRecorded = 0;

// Gives null while there are no globals or no active screen, so callers test the result before
// drawing.
CScreenBase* Screen()
{
    return glb ? glb->activeScreen : nullptr;
}

} // namespace

// Maps a state to its place in the bitmap and colour arrays. The unchecked and checked states
// share places 0 and 1 with released and pressed. Any other state, such as hidden, gives -1, which
// must not be used as an index.
long xGuiLookIndex(long state)
{
    switch (state) {
    case XGUI_RELEASED:
    case kGuiUnchecked:
        return 0;
    case XGUI_PRESSED:
    case kGuiChecked:
        return 1;
    case XGUI_HIGHLIGHT:
        return 2;
    case XGUI_DISABLED:
        return 3;
    default:
        return -1;
    }
}

CControlBase::CControlBase()
{
    UseDefaultCursor();
}

// By the time this runs the derived part is gone, so overrides of Destroy are not reached from
// here. A derived class that needs its own Destroy has to call it in its own destructor, as the
// combo box does.
CControlBase::~CControlBase()
{
    // A control deleted while a window still lists it leaves the window.
    if (CWindowBase* window = GetWindow())
        window->RemoveCntrl(this);
    CControlBase::Destroy();
    // Destroy leaves the animation lines in place, so they are released separately.
    FreeLineLists();
}

// --- plain accessors ------------------------------------------------------------------

long CControlBase::Create(long id)
{
    xGuiNoteChange();
    m_id = static_cast<int32_t>(id);
    return 1;
}

long CControlBase::SetID(long id)
{
    m_id = static_cast<int32_t>(id);
    return 1;
}

long CControlBase::GetID()
{
    return m_id;
}

long CControlBase::GetPos(long& x, long& y)
{
    x = m_x;
    y = m_y;
    return 1;
}

// The mouse area is rebuilt as the full rectangle, so that hit tests follow the control. A class
// with a different mouse area has to set it again afterwards.
long CControlBase::SetPos(long x, long y)
{
    xGuiNoteChange();
    m_x = static_cast<int32_t>(x);
    m_y = static_cast<int32_t>(y);
    m_mouseArea.SetXYWH(x, y, m_width, m_height);
    return 1;
}

long CControlBase::GetSize(long& w, long& h)
{
    w = m_width;
    h = m_height;
    return 1;
}

long CControlBase::SetSize(long w, long h)
{
    xGuiNoteChange();
    m_width = static_cast<int32_t>(w);
    m_height = static_cast<int32_t>(h);
    m_mouseArea.SetXYWH(m_x, m_y, w, h);
    return 1;
}

// The key is kept unsigned, and 0 means no hot key: HandleHotKey then matches nothing.
long CControlBase::SetHotkey(short key)
{
    m_hotkey = static_cast<uint16_t>(key);
    return 1;
}

long CControlBase::GetHotkey()
{
    return m_hotkey;
}

// Adds bits and keeps those already set. The text case flags act when FormatText next runs, for
// instance through SetText, not at once.
long CControlBase::SetFlag(long bits)
{
    xGuiNoteChange();
    m_flags |= static_cast<int32_t>(bits);
    return 1;
}

long CControlBase::GetFlags()
{
    return m_flags;
}

long CControlBase::RemoveFlag(long bits)
{
    xGuiNoteChange();
    m_flags &= ~static_cast<int32_t>(bits);
    return 1;
}

long CControlBase::SetBevelSize(long size)
{
    m_look.bevelSize = static_cast<int32_t>(size);
    return 1;
}

long CControlBase::SetAlpha(long alpha)
{
    m_look.alpha = static_cast<int32_t>(alpha);
    return 1;
}

// This id travels with each event beside the control's own id. A control built from parts can give
// them its own id here and so receive their events.
long CControlBase::SetCntrlMessagingSystem(long id)
{
    m_messagingId = static_cast<int32_t>(id);
    return 1;
}

// The order is the one xGuiLookIndex gives: released, pressed, highlight, disabled. Only the
// pointers are stored, and Copy shares them between controls. A null bitmap is skipped when
// drawing.
long CControlBase::SetBitmap(CBitmap* released, CBitmap* pressed, CBitmap* highlight, CBitmap* disabled)
{
    m_look.bitmaps[0] = released;
    m_look.bitmaps[1] = pressed;
    m_look.bitmaps[2] = highlight;
    m_look.bitmaps[3] = disabled;
    return 1;
}

// Uses the same order as the bitmaps. The schemes are kept as pointers, so a later change to a
// scheme shows in every control that uses it.
long CControlBase::SetColors(TCntrlColor* released, TCntrlColor* pressed, TCntrlColor* highlight, TCntrlColor* disabled)
{
    m_look.colors[0] = released;
    m_look.colors[1] = pressed;
    m_look.colors[2] = highlight;
    m_look.colors[3] = disabled;
    return 1;
}

long CControlBase::GetMouseArea(CRect* area)
{
    if (area)
        *area = m_mouseArea;
    return 1;
}

// Only the count is reset; RecordPart then overwrites the old areas from the start of the list.
long CControlBase::ClearClipListIndex()
{
    m_clipCount = 0;
    return 1;
}

long CControlBase::GetState()
{
    return m_state;
}

long CControlBase::GetTextBufferSize()
{
    return m_textSize;
}

long CControlBase::SetDefault()
{
    return 1;
}

long CControlBase::GetSelected()
{
    return 0;
}

long CControlBase::SetSelected(long /*selected*/)
{
    return 0;
}

// Beside the raw pointer a reference to the window's life is kept, which makes it possible to
// notice that the window has gone. A null window leaves that reference empty.
long CControlBase::SetParent(long windowId, CWindowBase* window)
{
    xGuiNoteChange();
    m_windowId = static_cast<int32_t>(windowId);
    m_window = window;
    m_windowRef = window ? TGuiRef(window->Life()) : TGuiRef();
    if (window && (window->GetFlags() & XWIN_HIGHLIGHTIFINACTIVE))
        m_highlightInactive = 1;
    return 1;
}

// The id pointer is required, and null gives 0; the window pointer may be left null.
long CControlBase::GetParent(long* windowId, CWindowBase** window)
{
    if (!windowId)
        return 0;
    *windowId = m_windowId;
    if (window)
        *window = m_window;
    return 1;
}

long CControlBase::SetFont(CFont* font, TRGBA* colour)
{
    // The font must be in place first, because SetTextColor creates the colour in the font it
    // finds here.
    m_look.font = font;
    if (colour)
        SetTextColor(*colour);
    return 1;
}

long CControlBase::SetTextColor(TRGBA colour)
{
    m_look.textColor = colour;
    if (m_look.font)
        m_look.font->CreateColor(colour);
    return 1;
}

// Stores which part of a bitmap is drawn, cut down to the control's size. For a control 50 wide, a
// wider rectangle starting at 10 ends at 60.
long CControlBase::SetBkgClip(CRect* rect)
{
    if (!rect)
        return 0;
    m_look.bkgClip = *rect;
    if (rect->Width() > m_width)
        m_look.bkgClip.right = m_look.bkgClip.left + m_width;
    if (rect->Height() > m_height)
        m_look.bkgClip.bottom = m_look.bkgClip.top + m_height;
    return 1;
}

// Takes over the whole look and adds the other control's flags. Position, size, text and id stay
// as they are. Null or the control itself changes nothing and still returns 1.
long CControlBase::Copy(CControlBase* other)
{
    if (!other || other == this)
        return 1;
    // The own lines go first, as the assignment below overwrites the pointers to them.
    FreeLineLists();
    const CLList* const* lists = other->m_look.lineLists;
    m_look = other->m_look;
    // Each control runs its own animation lines: the lines are copied with
    // their timing, starting over at the first line.
    for (int i = 0; i < 4; ++i) {
        // After the assignment these pointers still name the other control's lists. They are
        // cleared so that the two controls do not end up holding the same list.
        m_look.lineLists[i] = nullptr;
        m_look.currentLines[i] = nullptr;
        if (lists[i])
            CopyLines(i, *lists[i]);
    }
    m_flags |= other->m_flags;
    return 1;
}

// --- text -----------------------------------------------------------------------------

void CControlBase::FreeOwnedText()
{
    // Only a buffer from AllocBuffer is freed. A caller's text is left alone and m_text goes on
    // pointing at it, while the ownership mark and the size are reset in both cases.
    if (m_textOwned && m_text)
        xFreeMem(m_text, __FILE__, __LINE__);
    if (m_textOwned)
        m_text = nullptr;
    m_textOwned = 0;
    m_textSize = 0;
}

// Keeps the pointer without copying, so the text must stay alive while it is shown. With a case
// flag set, FormatText writes into it, so it must then be writable. It must not be the control's
// own allocated buffer, which is freed first.
long CControlBase::SetText(char* text)
{
    FreeOwnedText();
    m_text = text;
    FormatText();
    Validate();
    return 1;
}

long CControlBase::SetTextBuffer(char* buffer, long size)
{
    if (!buffer || size < 1)
        return glb->error.SetErrorf("CControlBase::SetTextBuffer: A buffer of %ld bytes cannot hold a text.", size);
    SetText(buffer);
    // The size is stored after SetText, which resets it to 0.
    m_textSize = static_cast<int32_t>(size);
    return 1;
}

// The size includes the closing zero byte. The new buffer is obtained before the old one is
// released, so a failed allocation leaves the present text as it was.
char* CControlBase::AllocBuffer(long size)
{
    if (size <= 0) {
        glb->error.SetErrorf("CControlBase::AllocBuffer: A buffer of %ld bytes cannot be made.", size);
        return nullptr;
    }
    auto* buffer = static_cast<char*>(xAllocMem(static_cast<unsigned long>(size), __FILE__, __LINE__));
    if (!buffer)
        return nullptr;
    FreeOwnedText();
    buffer[0] = '\0';
    m_text = buffer;
    m_textOwned = 1;
    m_textSize = static_cast<int32_t>(size);
    return buffer;
}

// Passing 1 asks for a redraw as well, for a caller that is about to change the text in place.
char* CControlBase::GetTextBuffer(long redraw)
{
    if (redraw == 1)
        Validate();
    return m_text;
}

// Works in place. One rule applies, with initial capital before upper case before lower case.
// "hELLO" with the initial capital flag first becomes "hello", then 'h' (0x68) less 0x20 gives 'H'
// (0x48). Only the very first character is raised, not each word.
long CControlBase::FormatText()
{
    if (!m_text || !*m_text)
        return 1;
    if (m_flags & CNTRL_INITIALCAPITAL) {
        xStrLowerCase(m_text);
        const auto first = static_cast<unsigned char>(m_text[0]);
        if (first >= 0x61 && first <= 0x7F)
            m_text[0] = static_cast<char>(first - 0x20);
    } else if (m_flags & CNTRL_UPPERCASE) {
        xStrUpperCase(m_text);
    } else if (m_flags & CNTRL_LOWERCASE) {
        xStrLowerCase(m_text);
    }
    return 1;
}

void CControlBase::DrawText(long x, long y, long w, long h, long flags) const
{
    // No text, no font or an empty area means nothing to draw. The font takes short values, so
    // positions and sizes must fit in 16 bits.
    if (!m_text || !*m_text || !m_look.font || w <= 0 || h <= 0)
        return;
    m_look.font->Text(kTextScreenGui, m_text, static_cast<short>(x), static_cast<short>(y), static_cast<short>(w),
        static_cast<short>(h), &m_look.textColor, nullptr, flags);
}

// --- life -----------------------------------------------------------------------------

long CControlBase::Destroy()
{
    // May run more than once, as a derived Destroy and then the base destructor both get here. The
    // second run finds no owned text left.
    xGuiNoteChange();
    RemoveAllTimers();
    m_id = 0;
    FreeOwnedText();
    return 1;
}

// Ends a press begun by the hot key as if the key had been let go, with a release event. Without
// such a press it does nothing.
long CControlBase::LoseHotKey()
{
    if (m_arming != kArmHotKey)
        return 1;
    xGuiNoteChange();
    m_pendingState = XGUI_RELEASED;
    // The arming is cleared only if the control outlives its event.
    if (!SendEvent(kGuiReleased))
        return 1;
    m_arming = kArmIdle;
    return 1;
}

// Returns false when the event's handler deleted the control; the caller must then return without
// touching any member. Without a window manager nothing is sent and the result is true.
bool CControlBase::SendEvent(long code)
{
    // Taken before sending, since m_life itself goes with the control.
    const TGuiRef self(m_life);
    if (glb && glb->winCtrl)
        glb->winCtrl->SendMessageA(code, m_windowId, m_id, m_messagingId, nullptr);
    return self.Alive();
}

// Reports only crossings of the mouse area's edge. Two moves inside followed by one outside give
// one enter event and one leave event.
long CControlBase::GuiMsgHandler(long type, long a, long b, long /*value*/, void* /*data*/)
{
    if (type != kGuiMouse)
        return 1;
    const long inside = m_mouseArea.IsPntInRect(a, b);
    if (inside == m_mouseInside)
        return 1;
    // Stored before the event, because the control may no longer exist afterwards.
    m_mouseInside = static_cast<int32_t>(inside);
    SendEvent(inside ? kGuiMouseEnter : kGuiMouseLeave);
    return 1;
}

// --- window and look helpers ----------------------------------------------------------

void CControlBase::WindowPos(long& x, long& y) const
{
    // Without a window the offset is 0, so the control's position counts as a screen position.
    x = 0;
    y = 0;
    if (CWindowBase* window = GetWindow())
        window->GetPos(x, y);
}

long CControlBase::WindowFlags() const
{
    CWindowBase* window = GetWindow();
    return window ? window->GetFlags() : 0;
}

bool CControlBase::WindowHidden() const
{
    CWindowBase* window = GetWindow();
    return window && window->IsHidden();
}

bool CControlBase::WindowActive() const
{
    CWindowBase* window = GetWindow();
    // A control without a window counts as active.
    return !window || window->IsActive();
}

// Adds the window's position to the control's: a window at (100, 50) and a control at (10, 20)
// give (110, 70). With border set, a control that has a button border gains one pixel on each
// side.
CRect CControlBase::ScreenRect(bool border) const
{
    long wx = 0, wy = 0;
    WindowPos(wx, wy);
    CRect r;
    r.SetXYWH(wx + m_x, wy + m_y, m_width, m_height);
    if (border && (m_flags & CNTRL_BUTTONBORDER))
        r.Inflate(1, 1);
    return r;
}

// Null for states without a place in the look, such as hidden.
CBitmap* CControlBase::StateBitmap(long state) const
{
    const long i = xGuiLookIndex(state);
    return i < 0 ? nullptr : m_look.bitmaps[i];
}

TCntrlColor* CControlBase::StateColors(long state) const
{
    const long i = xGuiLookIndex(state);
    return i < 0 ? nullptr : m_look.colors[i];
}

// Keeps the address of the manager's cursor entry, not the cursor, so that a cursor changed there
// later is picked up without calling this again.
void CControlBase::UseDefaultCursor()
{
    m_cursorSlot = glb && glb->winCtrl ? &glb->winCtrl->m_defaultCursor : nullptr;
}

void CControlBase::UseButtonCursor()
{
    m_cursorSlot = glb && glb->winCtrl ? &glb->winCtrl->m_buttonCursor : nullptr;
}

void CControlBase::UseEditCursor()
{
    m_cursorSlot = glb && glb->winCtrl ? &glb->winCtrl->m_editCursor : nullptr;
}

// Registers this control as the model whose look TakeLook copies into others of the same kind.
// Without a manager it does nothing and still returns 1.
long CControlBase::BecomeTemplate(ELook look)
{
    CWinCtrl* manager = glb ? glb->winCtrl : nullptr;
    if (!manager)
        return 1;
    // Indexed by the value of ELook, so the order here must match that enumeration. The empty
    // place is for a look that has no template.
    CControlBase** slots[] = { &manager->m_buttonTemplate, nullptr, &manager->m_staticTemplate,
        &manager->m_frameTemplate, &manager->m_titlebarTemplate };
    if (CControlBase** slot = slots[static_cast<int>(look)])
        *slot = this;
    return 1;
}

// Sets cursor, colours and font from the manager's defaults, then lets a registered template
// replace the look. The template has to come last, because Copy overwrites the whole look,
// including the colours and font set just before.
void CControlBase::TakeLook(ELook look)
{
    CWinCtrl* manager = glb ? glb->winCtrl : nullptr;
    if (look == ELook::Button)
        UseButtonCursor();
    else
        UseDefaultCursor();
    if (!manager)
        return;
    TCntrlColor* const* group = manager->m_defaultButton;
    CControlBase* model = nullptr;
    switch (look) {
    case ELook::Button:
        model = manager->m_buttonTemplate;
        break;
    case ELook::DragButton:
        break;
    case ELook::Static:
        group = manager->StaticGroup();
        model = manager->m_staticTemplate;
        break;
    case ELook::Frame:
        group = manager->m_defaultFrame;
        model = manager->m_frameTemplate;
        break;
    case ELook::Titlebar:
        group = manager->m_defaultTitlebar;
        model = manager->m_titlebarTemplate;
        break;
    }
    // A drag button looks released in every state but disabled.
    if (look == ELook::DragButton)
        SetColors(group[0], group[0], group[0], group[3]);
    else
        SetColors(group[0], group[1], group[2], group[3]);
    // Frames and title bars get no default font here; only their template can bring one.
    if (look == ELook::Button || look == ELook::DragButton || look == ELook::Static)
        m_look.font = manager->m_defaultFont;
    if (model)
        Copy(model);
}

// Shared start of the Create functions. Flags are assigned, not added, and the bevel size goes
// back to 1, so a template's look must be taken after this call to last.
void CControlBase::Place(long id, char* text, long x, long y, long w, long h, short hotkey, long flags)
{
    m_id = static_cast<int32_t>(id);
    m_x = static_cast<int32_t>(x);
    m_y = static_cast<int32_t>(y);
    m_width = static_cast<int32_t>(w);
    m_height = static_cast<int32_t>(h);
    m_hotkey = static_cast<uint16_t>(hotkey);
    m_flags = static_cast<int32_t>(flags);
    m_look.bevelSize = 1;
    m_look.bitmapX = 0;
    m_look.bitmapY = 0;
    // Position and flags must be set by now: SetText formats the text by the flags and asks for a
    // redraw of the control's rectangle.
    SetText(text);
    m_mouseArea.SetXYWH(x, y, w, h);
    m_arming = kArmIdle;
}

// Returns 1 when the key was used, and value carries a pointer to the queued key. Only the pending
// state is set, so the caller follows with Invalidate. The result does not tell whether the
// control survived its event, so a caller needs its own life reference.
long CControlBase::HandleHotKey(long value, long downState, long upState, bool events)
{
    // Letter hot keys match the letter typed with or without Shift: the
    // keyboard queues the character, and the key names give capitals.
    auto fold = [](uint16_t k) { return k >= 'a' && k <= 'z' ? static_cast<uint16_t>(k - 'a' + 'A') : k; };
    const auto* key = reinterpret_cast<const TQueueChar*>(value);
    if (!key || m_hotkey == 0 || fold(m_hotkey) != fold(key->key))
        return 0;
    xGuiNoteChange();
    if (key->flags & kKeyFlagDown) {
        m_pendingState = static_cast<int32_t>(downState);
        // The control is armed only after the press event, and only if it still exists.
        if (!events || SendEvent(kGuiPressed))
            m_arming = kArmHotKey;
        return 1;
    }
    // A key release counts only if this control took the press before it.
    if (m_arming != kArmHotKey)
        return 0;
    m_pendingState = static_cast<int32_t>(upState);
    if (!events || SendEvent(kGuiReleased))
        m_arming = kArmIdle;
    return 1;
}

void CControlBase::FillFace(long x, long y, long w, long h, const TCntrlColor* scheme)
{
    CScreenBase* screen = Screen();
    if (!screen || w <= 0 || h <= 0)
        return;
    // A solid fill is for opaque controls. With the alpha flag the face is blended instead, and
    // with the transparent flag alone nothing is filled.
    if (scheme && !(m_flags & (CNTRL_ALPHA | CNTRL_TRANSPARENT)))
        screen->FillRect(x, y, w, h, scheme->color[2]);
    if (m_flags & CNTRL_ALPHA)
        screen->FillRectAlpha(x, y, w, h, m_look.alpha);
}

// --- states ---------------------------------------------------------------------------

long CControlBase::SetState(long state)
{
    xGuiNoteChange();
    // Any direct state change ends the window's hold on the control. DisableWithWindow therefore
    // sets this mark only after its own call to SetState.
    m_windowDisabled = 0;
    if (state == m_state)
        return 0;
    // Releasing a disabled control brings back what it was before. A checked box (6) that is
    // disabled and then released becomes 6 again, so its check is not lost.
    if (state == XGUI_RELEASED) {
        if (m_savedState != kGuiNoSavedState) {
            state = m_savedState;
            m_savedState = kGuiNoSavedState;
        }
    } else if (state == XGUI_DISABLED) {
        // Pressed and hidden are not saved, so a control disabled in the middle of a press does
        // not come back pressed.
        if (m_state != XGUI_PRESSED && m_state != XGUI_HIDDEN)
            m_savedState = m_state;
    } else {
        m_savedState = kGuiNoSavedState;
    }
    m_pendingState = static_cast<int32_t>(state);
    Invalidate();
    return 1;
}

// Controls already disabled or hidden are left without the mark, so EnableWithWindow will not wake
// a control that was off for its own reasons.
long CControlBase::DisableWithWindow()
{
    if (m_state == XGUI_DISABLED || m_state == XGUI_HIDDEN)
        return 0;
    const long result = SetState(XGUI_DISABLED);
    m_windowDisabled = 1;
    return result;
}

long CControlBase::EnableWithWindow()
{
    if (!m_windowDisabled)
        return 0;
    return SetState(XGUI_RELEASED);
}

// Makes the pending state current. When nothing has changed it returns without a redraw, so
// callers that changed something other than the state call Validate themselves.
long CControlBase::Invalidate()
{
    if (m_pendingState == m_state)
        return 1;
    xGuiNoteChange();
    // Both animation steps run before m_state changes, since the stop needs the old state as well
    // as the new one.
    StopStateAnim(m_state, m_pendingState);
    StartStateAnim(m_pendingState);
    // A hidden control no longer paints its place, so the area is handed over for clearing.
    if (m_pendingState == XGUI_HIDDEN) {
        if (CScreenBase* screen = Screen()) {
            long wx = 0, wy = 0;
            WindowPos(wx, wy);
            screen->AddClearAreaGui(wx + m_x, wy + m_y, wx + m_x + m_width, wy + m_y + m_height);
        }
    }
    // The state must be set before Validate, which looks at the current state's bitmap.
    m_state = m_pendingState;
    Validate();
    return 1;
}

// --- redraw protocol ------------------------------------------------------------------

long CControlBase::Validate()
{
    return ValidatePart(ScreenRect(true));
}

// Asks for a redraw of the part that lies on the control. A see-through control may also need its
// background cleared, or the new drawing would land on the old pixels.
long CControlBase::ValidatePart(CRect part)
{
    xGuiNoteChange();
    CScreenBase* screen = Screen();
    CRect outer = ScreenRect(true);
    CRect shadow;
    if (screen && shadow.Intersect(&outer, &part)) {
        screen->AddShadowArea(shadow.left, shadow.top, shadow.right, shadow.bottom);
        const bool seeThrough = (m_flags & (CNTRL_ALPHA | CNTRL_TRANSPARENT)) != 0;
        if (seeThrough && m_id != kFrameId) {
            bool opaqueBehind = false;
            // The control's own bitmap hides what is behind it when it is drawn without
            // transparency.
            if ((m_flags & CNTRL_HASBITMAP) && StateBitmap(m_state) && !(m_flags & CNTRL_BMTRANS))
                opaqueBehind = true;
            CWindowBase* window = GetWindow();
            if (!opaqueBehind && window) {
                CControlBase* frame = window->GetFrame();
                // A frame hides the background if it is not transparent, or if it has a bitmap for
                // its released state.
                if (frame
                    && (!(frame->GetFlags() & CNTRL_TRANSPARENT)
                        || ((frame->GetFlags() & CNTRL_HASBITMAP) && frame->GetLook().bitmaps[0])))
                    opaqueBehind = true;
            }
            CRect inner = ScreenRect(false);
            CRect clear;
            // In an alpha window the area is cleared even with an opaque frame. The clear leaves
            // out the border pixels that the shadow area includes.
            if (((WindowFlags() & XWIN_ALPHA) || !opaqueBehind) && clear.Intersect(&inner, &part))
                screen->AddClearAreaGui(clear.left, clear.top, clear.right, clear.bottom);
        }
    }
    // Set even when no screen was there to take the area; Draw resets it.
    m_redrawAsked = 1;
    return 1;
}

// Returns 1 when the area touches the control and was recorded, and 0 when it misses or is null.
long CControlBase::Validate(CRect* area, long /*index*/)
{
    if (!area)
        return 0;
    return RecordPart(ScreenRect(true), *area);
}

// Stores the overlap of the two rectangles for the next drawing. The list grows until
// ClearClipListIndex resets its count.
long CControlBase::RecordPart(CRect mine, CRect wanted)
{
    CRect meet;
    if (!meet.Intersect(&mine, &wanted))
        return 0;
    ++s_partsRecorded;
    if (m_flags & CNTRL_ALPHA) {
        // Blended pixels must be drawn once: overlapping parts become one.
        for (long i = 0; i < m_clipCount; ++i) {
            // Copies are used because the union is written back over the same list entry.
            CRect a = m_clipList[i];
            CRect b = meet;
            CRect overlap;
            if (overlap.Intersect(&a, &b)) {
                m_clipList[i].Union(&a, &b);
                return 1;
            }
        }
    }
    if (m_clipCount < kClipListSize) {
        m_clipList[m_clipCount++] = meet;
    } else {
        // The list is full: the last area grows to hold the new one.
        CRect last = m_clipList[kClipListSize - 1];
        // Growing the last area may cover pixels that nobody asked for, but no requested part is
        // lost.
        m_clipList[kClipListSize - 1].Union(&last, &meet);
    }
    return 1;
}

// The count is not reset here, so a caller compares two readings; their unsigned difference stays
// right when the counter wraps.
uint32_t CControlBase::PartsRecorded()
{
    return s_partsRecorded;
}

// Derived classes call this from their own Draw to mark the redraw request as served. In an alpha
// window a see-through control also reports its area for clearing, but the alpha flag of a window
// frame does not count for this.
long CControlBase::Draw(long x, long y, long /*page*/)
{
    const bool seeThrough
        = ((m_flags & CNTRL_ALPHA) && !(m_flags & kCntrlWindowFrame)) || (m_flags & CNTRL_TRANSPARENT);
    if (seeThrough && (WindowFlags() & XWIN_ALPHA)) {
        if (CScreenBase* screen = Screen())
            screen->AddClearArea(x + m_x, y + m_y, x + m_x + m_width + 1, y + m_y + m_height + 1);
    }
    m_redrawAsked = 0;
    return 1;
}

// The right and bottom edges are inclusive: x 10 with no bitmap offset and a width of 50 spans 10
// to 59. On an extruded control a bevel of 2 narrows that to 12 to 57.
long CControlBase::DrawBitmap(CBitmap* bitmap, long x, long y)
{
    CRect area(x + m_look.bitmapX, y + m_look.bitmapY, x + m_look.bitmapX + m_width - 1,
        y + m_look.bitmapY + m_height - 1);
    if (m_flags & CNTRL_EXTRUDED)
        area.Inflate(-m_look.bevelSize, -m_look.bevelSize);
    DrawBitmapIn(bitmap, area);
    return 1;
}

void CControlBase::DrawBitmapIn(CBitmap* bitmap, const CRect& area)
{
    CScreenBase* screen = Screen();
    // The size test also guards the divisions used for tiling below.
    if (!screen || !bitmap || !bitmap->data || bitmap->width == 0 || bitmap->height == 0)
        return;
    if (area.right < area.left || area.bottom < area.top)
        return;
    CRect current = screen->m_clip;
    CRect wanted = area;
    CRect meet;
    // All early returns come before PushClip, so that each push is matched by the pop at the end.
    if (!meet.Intersect(&current, &wanted))
        return;
    const long transparent = (m_flags & CNTRL_BMTRANS) ? 1 : 0;
    screen->PushClip();
    screen->SetSubClip(area.left, area.top, area.right, area.bottom);
    const long bw = bitmap->width;
    const long bh = bitmap->height;
    if (m_flags & CNTRL_TILED) {
        // One extra column and row cover the remainder. A width of 100 with a bitmap 32 wide gives
        // 3 + 1 = 4 columns, and the clip cuts off what sticks out.
        const long columns = area.Width() / bw + 1;
        const long rows = area.Height() / bh + 1;
        for (long r = 0; r < rows; ++r)
            for (long c = 0; c < columns; ++c)
                screen->DrawBitmapScreenGui(bitmap, 0, 0, area.left + c * bw, area.top + r * bh, bw, bh, transparent, 0);
    } else if (!m_look.bkgClip.IsNull()) {
        const CRect& clip = m_look.bkgClip;
        screen->DrawBitmapScreenGui(
            bitmap, clip.left, clip.top, area.left, area.top, clip.Width(), clip.Height(), transparent, 0);
    } else {
        // The control's size is passed here, not the bitmap's; the clip set above keeps the result
        // inside the area.
        screen->DrawBitmapScreenGui(bitmap, 0, 0, area.left, area.top, m_width, m_height, transparent, 0);
    }
    screen->PopClip();
}
