#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The framework's keyboard: every key press and release becomes an event in a
// ring of 128 (at most 127 waiting, a further one is dropped) that the window
// manager and the edit controls read, and each key code keeps a state byte.
// The process keyboard (glb->keyboard) is a CKeyboard, made by xInit.
//
// Key codes: a character code (0..255) for keys that type one, or an XKEY_
// code for keys without a character. States: bit 0 held, bit 1 pressed since
// the last IsPressed of that key.

#include <cstdint>

// One key event. flags bit 0: press (clear: release); the modifier bits say
// which modifiers were held at the time.
struct TQueueChar {
    uint16_t key;
    uint32_t flags;
};

constexpr uint32_t kKeyFlagDown = 0x01;
constexpr uint32_t kKeyFlagLCtrl = 0x02;
constexpr uint32_t kKeyFlagRCtrl = 0x04;
constexpr uint32_t kKeyFlagLAlt = 0x08;
constexpr uint32_t kKeyFlagRAlt = 0x10;
constexpr uint32_t kKeyFlagLShift = 0x20;
constexpr uint32_t kKeyFlagRShift = 0x40;

// The framework's key codes; resource scripts name keys by these names.
enum : uint16_t {
    XKEY_NONE = 0,
    XKEY_BSPACE = 8,
    XKEY_TAB = 9,
    XKEY_ENTER = 13,
    XKEY_ESC = 27,
    XKEY_SPACE = 32,
    XKEY_MULTIPLY = 42,
    XKEY_ADD = 43,
    XKEY_DECIMAL = 44,
    XKEY_SUBTRACT = 45,
    XKEY_DOT = 46,
    XKEY_DIVIDE = 47,
    XKEY_0 = 48,
    XKEY_1,
    XKEY_2,
    XKEY_3,
    XKEY_4,
    XKEY_5,
    XKEY_6,
    XKEY_7,
    XKEY_8,
    XKEY_9,
    XKEY_A = 65,
    XKEY_B,
    XKEY_C,
    XKEY_D,
    XKEY_E,
    XKEY_F,
    XKEY_G,
    XKEY_H,
    XKEY_I,
    XKEY_J,
    XKEY_K,
    XKEY_L,
    XKEY_M,
    XKEY_N,
    XKEY_O,
    XKEY_P,
    XKEY_Q,
    XKEY_R,
    XKEY_S,
    XKEY_T,
    XKEY_U,
    XKEY_V,
    XKEY_W,
    XKEY_X,
    XKEY_Y,
    XKEY_Z,
    XKEY_TILDE = 115,
    XKEY_INSERT = 256,
    XKEY_DELETE = 257,
    XKEY_HOME = 258,
    XKEY_END = 259,
    XKEY_PAGEUP = 260,
    XKEY_PAGEDOWN = 261,
    XKEY_LEFT = 262,
    XKEY_UP = 263,
    XKEY_RIGHT = 264,
    XKEY_DOWN = 265,
    XKEY_SHIFT = 266,
    XKEY_LSHIFT = 267,
    XKEY_RSHIFT = 268,
    XKEY_CTRL = 269,
    XKEY_LCTRL = 270,
    XKEY_RCTRL = 271,
    XKEY_ALT = 272,
    XKEY_LALT = 273,
    XKEY_RALT = 274,
    XKEY_WIN = 275,
    XKEY_LWIN = 276,
    XKEY_RWIN = 277,
    XKEY_NUMLOCK = 278,
    XKEY_NPDIVIDE = 279,
    XKEY_NPMULTIPLY = 280,
    XKEY_NPSUBTRACT = 281,
    XKEY_NPADD = 282,
    XKEY_NPENTER = 283,
    XKEY_NPDECIMAL = 284,
    XKEY_NP0 = 285,
    XKEY_NP1,
    XKEY_NP2,
    XKEY_NP3,
    XKEY_NP4,
    XKEY_NP5,
    XKEY_NP6,
    XKEY_NP7,
    XKEY_NP8,
    XKEY_NP9,
    XKEY_PRINTSCR = 295,
    XKEY_SCROLL = 296,
    XKEY_BREAK = 297,
    XKEY_CAPSLOCK = 298,
    XKEY_F1 = 299,
    XKEY_F2,
    XKEY_F3,
    XKEY_F4,
    XKEY_F5,
    XKEY_F6,
    XKEY_F7,
    XKEY_F8,
    XKEY_F9,
    XKEY_F10,
    XKEY_F11,
    XKEY_F12,
    XKEY_F13,
    XKEY_F14,
    XKEY_F15,
    XKEY_F16,
    XKEY_F17,
    XKEY_F18,
    XKEY_F19,
    XKEY_F20,
    XKEY_F21,
    XKEY_F22,
    XKEY_F23,
    XKEY_F24,
};

// The key-name table of resource scripts: "NULL" (0), then every XKEY_ name.
struct TKeyName {
    const char* name;
    uint16_t code;
};
constexpr int kKeyNameCount = 117;
extern const TKeyName kKeyNames[kKeyNameCount];

constexpr int kKeyStateCount = 323;
constexpr int kKeyQueueSize = 128;

class CKeyboardBase {
public:
    // Both lists start empty (Clear(3)).
    CKeyboardBase();
    virtual ~CKeyboardBase();
    CKeyboardBase(const CKeyboardBase&) = delete;
    CKeyboardBase& operator=(const CKeyboardBase&) = delete;

    // Bit 0 empties the ring; bit 1 releases every key.
    virtual void Clear(unsigned short what);
    virtual long IsKeyWaiting();
    // Takes the oldest event; 0 when none waits or out is null.
    virtual long GetNext(TQueueChar* out);
    // The key's held and pressed-since bits; clears the pressed-since bit.
    virtual long IsPressed(unsigned short key);
    // The number of keys held.
    virtual long GetPressed();
    // Queues an event; addModifiers 1 adds the modifiers held now.
    virtual void AddKeyToQueue(unsigned short key, short flags, short addModifiers) = 0;
    virtual void SetKeyState(unsigned short key, short down) = 0;

    // Whether the key is held, without touching its pressed-since bit.
    long IsHeld(unsigned short key) const;

protected:
    // Appends an event when the ring has room; 0 when it was full.
    long PutEvent(uint16_t key, uint32_t flags);
    // The state byte of a key code, null beyond the table.
    uint8_t* State(unsigned short key);

    int16_t m_held = 0;
    uint8_t m_state[kKeyStateCount] = {};
    uint16_t m_read = 0;
    uint16_t m_write = 0;
    TQueueChar m_queue[kKeyQueueSize] = {};
};

COREKIT_PUBLIC_END
