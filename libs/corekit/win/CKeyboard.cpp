/*
 * Turns hooked key events into queued framework events and a held state per key. KeyboardHook maps
 * the virtual key through a constant table, works out which side of a modifier moved, then calls
 * AddKeyToQueue for the event and SetKeyState for the state, both on the keyboard in glb. Both
 * ignore key 0. The side is found by comparing the platform's live key state with the state kept
 * here, so that state may change only after the choice.
 */
#include "corekit/win/CKeyboard.h"

#include <string>

#include "corekit/SGlobals.h"
#include "corekit/base/xGuiMessage.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"

namespace {

constexpr uint16_t kPasteKey = 22; // the character Ctrl+V types

// Virtual keys 0..151 to key codes; 0: no key event of its own.
constexpr int kVirtualKeyCount = 152;

// Entries not set stay 0. The loops need the XKEY codes of each run to be consecutive: 'C' gets
// XKEY_A + 2. The table is a constexpr object, so an index past its end fails to compile.
struct TVirtualKeyTable {
    uint16_t code[kVirtualKeyCount] = {};
    constexpr TVirtualKeyTable()
    {
        code[XVK_BACK] = XKEY_BSPACE;
        code[XVK_TAB] = XKEY_TAB;
        code[XVK_RETURN] = XKEY_ENTER;
        code[XVK_SHIFT] = XKEY_SHIFT;
        code[XVK_CONTROL] = XKEY_CTRL;
        code[XVK_MENU] = XKEY_ALT;
        code[XVK_PAUSE] = XKEY_BREAK;
        code[XVK_CAPITAL] = XKEY_CAPSLOCK;
        code[0x16] = 22;
        code[XVK_ESCAPE] = XKEY_ESC;
        code[XVK_SPACE] = XKEY_SPACE;
        code[XVK_PRIOR] = XKEY_PAGEUP;
        code[XVK_NEXT] = XKEY_PAGEDOWN;
        code[XVK_END] = XKEY_END;
        code[XVK_HOME] = XKEY_HOME;
        code[XVK_LEFT] = XKEY_LEFT;
        code[XVK_UP] = XKEY_UP;
        code[XVK_RIGHT] = XKEY_RIGHT;
        code[XVK_DOWN] = XKEY_DOWN;
        code[XVK_SNAPSHOT] = XKEY_PRINTSCR;
        code[XVK_INSERT] = XKEY_INSERT;
        code[XVK_DELETE] = XKEY_DELETE;
        for (int i = 0; i < 10; ++i)
            code['0' + i] = static_cast<uint16_t>(XKEY_0 + i);
        for (int i = 0; i < 26; ++i)
            code['A' + i] = static_cast<uint16_t>(XKEY_A + i);
        for (int i = 0; i < 10; ++i)
            code[XVK_NUMPAD0 + i] = static_cast<uint16_t>(XKEY_NP0 + i);
        code[XVK_MULTIPLY] = XKEY_NPMULTIPLY;
        code[XVK_ADD] = XKEY_NPADD;
        code[XVK_SUBTRACT] = XKEY_NPSUBTRACT;
        code[XVK_DECIMAL] = XKEY_NPDECIMAL;
        code[XVK_DIVIDE] = XKEY_NPDIVIDE;
        for (int i = 0; i < 24; ++i)
            code[XVK_F1 + i] = static_cast<uint16_t>(XKEY_F1 + i);
        code[XVK_NUMLOCK] = XKEY_NUMLOCK;
        code[XVK_SCROLL] = XKEY_SCROLL;
    }
};

constexpr TVirtualKeyTable s_virtualKeys;

// A modifier pair: its generic key code and virtual key, and its two sides.
struct TModifierPair {
    uint16_t generic;
    uint16_t left;
    uint16_t right;
    uint32_t leftVk;
    uint32_t rightVk;
    uint32_t leftFlag;
    uint32_t rightFlag;
};

constexpr TModifierPair s_pairs[] = {
    { XKEY_ALT, XKEY_LALT, XKEY_RALT, XVK_LMENU, XVK_RMENU, kKeyFlagLAlt, kKeyFlagRAlt },
    { XKEY_CTRL, XKEY_LCTRL, XKEY_RCTRL, XVK_LCONTROL, XVK_RCONTROL, kKeyFlagLCtrl, kKeyFlagRCtrl },
    { XKEY_SHIFT, XKEY_LSHIFT, XKEY_RSHIFT, XVK_LSHIFT, XVK_RSHIFT, kKeyFlagLShift, kKeyFlagRShift },
};

} // namespace

CKeyboard::CKeyboard()
{
    RegisterWinMsg(this, XWM_KEYDOWN);
    RegisterWinMsg(this, XWM_KEYUP);
    m_hook = xPlatSetKeyboardHook(KeyboardHook);
}

CKeyboard::~CKeyboard()
{
    // The hook goes first, so no key event comes in while the registrations are being taken down.
    xPlatUnhookKeyboard(m_hook);
    m_hook = nullptr;
    UnRegisterWinMsg(this, XWM_KEYDOWN);
    UnRegisterWinMsg(this, XWM_KEYUP);
}

void CKeyboard::AddKeyToQueue(unsigned short key, short flags, short addModifiers)
{
    if (key == 0)
        return;
    // Going through uint16_t keeps a negative short from spreading its sign into the upper bits.
    uint32_t bits = static_cast<uint16_t>(flags);
    if (addModifiers == 1) {
        for (const TModifierPair& pair : s_pairs) {
            if (xPlatKeyHeld(pair.leftVk))
                bits |= pair.leftFlag;
            if (xPlatKeyHeld(pair.rightVk))
                bits |= pair.rightFlag;
        }
    }
    PutEvent(key, bits);
    // Ctrl+V types its character on the press and on the release; the text
    // is pasted once, on the press.
    if (key != kPasteKey || !(bits & kKeyFlagDown) || !sglb)
        return;
    std::string text;
    if (xPlatGetClipboardText(sglb->mainWindow, text))
        xGuiSendMessage(kPasteKey, 0, 0, 0, text.data());
}

void CKeyboard::SetKeyState(unsigned short key, short down)
{
    uint8_t* state = State(key);
    if (key == 0 || !state)
        return;
    // Only a real change of bit 0 moves m_held, so auto-repeat is not counted twice: press,
    // repeat, release gives 1, 1, 0 from 0. A press sets bits 0 and 1, a release clears bit 0
    // alone.
    if (down && !(*state & 1)) {
        *state |= 3;
        ++m_held;
    } else if (!down && (*state & 1)) {
        *state = static_cast<uint8_t>(*state & ~1);
        --m_held;
    }
}

long CKeyboard::KeyboardHook(int code, uint32_t virtualKey, int32_t keyData)
{
    CKeyboardBase* keyboard = glb ? glb->keyboard : nullptr;
    // XHC_NOREMOVE means the message was only peeked at and stays in the queue; handling it here
    // would report the key twice.
    if (!keyboard || code < 0 || code == XHC_NOREMOVE)
        return 0;

    // Bit 31 of keyData is set when the key is going up.
    short down = (static_cast<uint32_t>(keyData) & 0x80000000u) ? 0 : 1;
    uint8_t chars[2] = {};
    int count = xPlatKeyToChars(virtualKey, keyData, chars);
    bool queued = false;
    if (count > 0) {
        keyboard->AddKeyToQueue(chars[count - 1], down, 1);
        queued = true;
    }
    if (virtualKey >= kVirtualKeyCount || s_virtualKeys.code[virtualKey] == 0)
        return 0;

    unsigned short key = s_virtualKeys.code[virtualKey];
    for (const TModifierPair& pair : s_pairs) {
        if (key != pair.generic)
            continue;
        bool left = xPlatKeyHeld(pair.leftVk) != 0;
        bool right = xPlatKeyHeld(pair.rightVk) != 0;
        if (down) {
            // The side that just went down: held now but not yet in the
            // keyboard's own state (with the other side already held, the
            // plain left-first choice would take the wrong one).
            bool leftNew = left && !keyboard->IsHeld(pair.left);
            // With left Shift held and right Shift newly down, leftNew is 0 and rightNew is 1, so
            // the right side is taken. On a repeat with both held neither is new, and the left is
            // taken.
            bool rightNew = right && !keyboard->IsHeld(pair.right);
            if (leftNew || (left && !rightNew))
                key = pair.left;
            else if (right)
                key = pair.right;
        } else if (left != right) {
            // One side is still down: the other one went up.
            key = left ? pair.right : pair.left;
        } else {
            // Which side went up cannot be told: both go up.
            keyboard->AddKeyToQueue(pair.left, 0, 1);
            keyboard->AddKeyToQueue(pair.right, 0, 1);
            keyboard->SetKeyState(pair.left, 0);
            keyboard->SetKeyState(pair.right, 0);
            key = 0;
        }
        // The state is set before the two sides are asked below, so that they reflect this event.
        keyboard->SetKeyState(key, down);
        // The generic key is down while either side is.
        bool sidePressed = keyboard->IsPressed(pair.left) || keyboard->IsPressed(pair.right);
        bool genericPressed = keyboard->IsPressed(pair.generic) != 0;
        // Left down, right down, left up, right up queues the generic key twice: down at the first
        // step and up at the last.
        if (sidePressed && !genericPressed) {
            keyboard->AddKeyToQueue(pair.generic, 1, 1);
            keyboard->SetKeyState(pair.generic, 1);
        } else if (!sidePressed && genericPressed) {
            keyboard->AddKeyToQueue(pair.generic, 0, 1);
            keyboard->SetKeyState(pair.generic, 0);
        }
    }
    // A key that typed a character has its event queued already, under the character; its held
    // state is still kept under the table's key code.
    if (!queued)
        keyboard->AddKeyToQueue(key, down, 1);
    keyboard->SetKeyState(key, down);
    return 0;
}
