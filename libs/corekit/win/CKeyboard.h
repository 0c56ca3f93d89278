#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The process keyboard over the platform: a keyboard hook sees every key
// message of the main window as the main loop's pump takes it, and turns it
// into the framework's key events (CKeyboardBase). The key messages
// themselves are registered, so they never reach the platform's default
// handling. Ctrl+V hands the clipboard's text to the window manager.

#include "corekit/base/CKeyboardBase.h"
#include "corekit/win/CWinMsg.h"

class CKeyboard : public CKeyboardBase, public CWinMsg {
public:
    // Registers the key messages and installs the hook.
    CKeyboard();
    // Removes the hook and the registrations.
    ~CKeyboard() override;

    void AddKeyToQueue(unsigned short key, short flags, short addModifiers) override;
    void SetKeyState(unsigned short key, short down) override;

    // The hook's work for one key event of the process keyboard
    // (glb->keyboard); always passes the event on (0).
    static long KeyboardHook(int code, uint32_t virtualKey, int32_t keyData);

private:
    XHHOOK m_hook = nullptr;
};

COREKIT_PUBLIC_END
