/*
 * Keeps two independent records of the keyboard: a first-in, first-out ring of key events and a
 * state byte for each key code. Events enter through PutEvent and leave through GetNext, which
 * share the read and write indices. IsPressed and IsHeld look at the state bytes instead, so
 * polling a key consumes no event and reading an event changes no state. Queuing with modifiers
 * and setting key states are left to a derived class. The name table pairs key names with their
 * codes.
 */
#include "corekit/base/CKeyboardBase.h"

#include <cstring>

// The codes are not unique: "NULL" and "XKEY_NONE" are both 0, so a search by code from the front
// finds "NULL". A new key needs kKeyNameCount raised with it; a count larger than the list would
// leave entries with a null name.
const TKeyName kKeyNames[kKeyNameCount] = {
    { "NULL", 0 },
    { "XKEY_NONE", XKEY_NONE },
    { "XKEY_BSPACE", XKEY_BSPACE },
    { "XKEY_TAB", XKEY_TAB },
    { "XKEY_ENTER", XKEY_ENTER },
    { "XKEY_ESC", XKEY_ESC },
    { "XKEY_SPACE", XKEY_SPACE },
    { "XKEY_MULTIPLY", XKEY_MULTIPLY },
    { "XKEY_ADD", XKEY_ADD },
    { "XKEY_DECIMAL", XKEY_DECIMAL },
    { "XKEY_SUBTRACT", XKEY_SUBTRACT },
    { "XKEY_DOT", XKEY_DOT },
    { "XKEY_DIVIDE", XKEY_DIVIDE },
    { "XKEY_0", XKEY_0 },
    { "XKEY_1", XKEY_1 },
    { "XKEY_2", XKEY_2 },
    { "XKEY_3", XKEY_3 },
    { "XKEY_4", XKEY_4 },
    { "XKEY_5", XKEY_5 },
    { "XKEY_6", XKEY_6 },
    { "XKEY_7", XKEY_7 },
    { "XKEY_8", XKEY_8 },
    { "XKEY_9", XKEY_9 },
    { "XKEY_A", XKEY_A },
    { "XKEY_B", XKEY_B },
    { "XKEY_C", XKEY_C },
    { "XKEY_D", XKEY_D },
    { "XKEY_E", XKEY_E },
    { "XKEY_F", XKEY_F },
    { "XKEY_G", XKEY_G },
    { "XKEY_H", XKEY_H },
    { "XKEY_I", XKEY_I },
    { "XKEY_J", XKEY_J },
    { "XKEY_K", XKEY_K },
    { "XKEY_L", XKEY_L },
    { "XKEY_M", XKEY_M },
    { "XKEY_N", XKEY_N },
    { "XKEY_O", XKEY_O },
    { "XKEY_P", XKEY_P },
    { "XKEY_Q", XKEY_Q },
    { "XKEY_R", XKEY_R },
    { "XKEY_S", XKEY_S },
    { "XKEY_T", XKEY_T },
    { "XKEY_U", XKEY_U },
    { "XKEY_V", XKEY_V },
    { "XKEY_W", XKEY_W },
    { "XKEY_X", XKEY_X },
    { "XKEY_Y", XKEY_Y },
    { "XKEY_Z", XKEY_Z },
    { "XKEY_TILDE", XKEY_TILDE },
    { "XKEY_INSERT", XKEY_INSERT },
    { "XKEY_DELETE", XKEY_DELETE },
    { "XKEY_HOME", XKEY_HOME },
    { "XKEY_END", XKEY_END },
    { "XKEY_PAGEUP", XKEY_PAGEUP },
    { "XKEY_PAGEDOWN", XKEY_PAGEDOWN },
    { "XKEY_LEFT", XKEY_LEFT },
    { "XKEY_UP", XKEY_UP },
    { "XKEY_RIGHT", XKEY_RIGHT },
    { "XKEY_DOWN", XKEY_DOWN },
    { "XKEY_SHIFT", XKEY_SHIFT },
    { "XKEY_LSHIFT", XKEY_LSHIFT },
    { "XKEY_RSHIFT", XKEY_RSHIFT },
    { "XKEY_CTRL", XKEY_CTRL },
    { "XKEY_LCTRL", XKEY_LCTRL },
    { "XKEY_RCTRL", XKEY_RCTRL },
    { "XKEY_ALT", XKEY_ALT },
    { "XKEY_LALT", XKEY_LALT },
    { "XKEY_RALT", XKEY_RALT },
    { "XKEY_WIN", XKEY_WIN },
    { "XKEY_LWIN", XKEY_LWIN },
    { "XKEY_RWIN", XKEY_RWIN },
    { "XKEY_NUMLOCK", XKEY_NUMLOCK },
    { "XKEY_NPDIVIDE", XKEY_NPDIVIDE },
    { "XKEY_NPMULTIPLY", XKEY_NPMULTIPLY },
    { "XKEY_NPSUBTRACT", XKEY_NPSUBTRACT },
    { "XKEY_NPADD", XKEY_NPADD },
    { "XKEY_NPENTER", XKEY_NPENTER },
    { "XKEY_NPDECIMAL", XKEY_NPDECIMAL },
    { "XKEY_NP0", XKEY_NP0 },
    { "XKEY_NP1", XKEY_NP1 },
    { "XKEY_NP2", XKEY_NP2 },
    { "XKEY_NP3", XKEY_NP3 },
    { "XKEY_NP4", XKEY_NP4 },
    { "XKEY_NP5", XKEY_NP5 },
    { "XKEY_NP6", XKEY_NP6 },
    { "XKEY_NP7", XKEY_NP7 },
    { "XKEY_NP8", XKEY_NP8 },
    { "XKEY_NP9", XKEY_NP9 },
    { "XKEY_PRINTSCR", XKEY_PRINTSCR },
    { "XKEY_SCROLL", XKEY_SCROLL },
    { "XKEY_BREAK", XKEY_BREAK },
    { "XKEY_CAPSLOCK", XKEY_CAPSLOCK },
    { "XKEY_F1", XKEY_F1 },
    { "XKEY_F2", XKEY_F2 },
    { "XKEY_F3", XKEY_F3 },
    { "XKEY_F4", XKEY_F4 },
    { "XKEY_F5", XKEY_F5 },
    { "XKEY_F6", XKEY_F6 },
    { "XKEY_F7", XKEY_F7 },
    { "XKEY_F8", XKEY_F8 },
    { "XKEY_F9", XKEY_F9 },
    { "XKEY_F10", XKEY_F10 },
    { "XKEY_F11", XKEY_F11 },
    { "XKEY_F12", XKEY_F12 },
    { "XKEY_F13", XKEY_F13 },
    { "XKEY_F14", XKEY_F14 },
    { "XKEY_F15", XKEY_F15 },
    { "XKEY_F16", XKEY_F16 },
    { "XKEY_F17", XKEY_F17 },
    { "XKEY_F18", XKEY_F18 },
    { "XKEY_F19", XKEY_F19 },
    { "XKEY_F20", XKEY_F20 },
    { "XKEY_F21", XKEY_F21 },
    { "XKEY_F22", XKEY_F22 },
    { "XKEY_F23", XKEY_F23 },
    { "XKEY_F24", XKEY_F24 },
};

CKeyboardBase::CKeyboardBase()
{
    // Clear is virtual, but during construction only this class's runs,
    // which is the one meant here.
    CKeyboardBase::Clear(3);
}

CKeyboardBase::~CKeyboardBase() = default;

void CKeyboardBase::Clear(unsigned short what)
{
    // Equal indices are what marks the ring as empty, so the old events can stay in m_queue.
    if (what & 1) {
        m_read = 0;
        m_write = 0;
    }
    // The held count goes back to 0 together with the bytes it counts; events still waiting in the
    // ring remain.
    if (what & 2) {
        std::memset(m_state, 0, sizeof(m_state));
        m_held = 0;
    }
}

long CKeyboardBase::IsKeyWaiting()
{
    return m_read != m_write ? 1 : 0;
}

long CKeyboardBase::GetNext(TQueueChar* out)
{
    if (!out || m_read == m_write)
        return 0;
    *out = m_queue[m_read];
    // The index wraps after the last slot: from 127 it goes to (127 + 1) % 128 = 0.
    m_read = static_cast<uint16_t>((m_read + 1) % kKeyQueueSize);
    return 1;
}

long CKeyboardBase::IsPressed(unsigned short key)
{
    uint8_t* state = State(key);
    if (!state)
        return 0;
    // The result is taken before bit 1 is cleared: 3 is held and newly pressed, 1 still held since
    // an earlier call, 2 pressed and already let go. A second call in a row therefore no longer
    // reports the press.
    long bits = *state & 3;
    *state = static_cast<uint8_t>(*state & ~2);
    return bits;
}

long CKeyboardBase::GetPressed()
{
    return m_held;
}

long CKeyboardBase::IsHeld(unsigned short key) const
{
    // State is not const, so the range check is repeated here; codes beyond the table count as not
    // held.
    return key < kKeyStateCount ? (m_state[key] & 1) : 0;
}

long CKeyboardBase::PutEvent(uint16_t key, uint32_t flags)
{
    uint16_t next = static_cast<uint16_t>((m_write + 1) % kKeyQueueSize);
    // One slot stays unused, since a full ring would otherwise look empty. With m_read 0 and
    // m_write 127, next is 0 and the new event is refused, leaving the 127 older ones untouched.
    if (next == m_read)
        return 0;
    m_queue[m_write] = { key, flags };
    m_write = next;
    return 1;
}

uint8_t* CKeyboardBase::State(unsigned short key)
{
    // The highest key code, XKEY_F24, is 322, the last index of the table. A change made through
    // this pointer does not adjust m_held.
    return key < kKeyStateCount ? &m_state[key] : nullptr;
}
