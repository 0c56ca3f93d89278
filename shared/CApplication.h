#pragma once
// The cashier's application frame: the one application object of a plug-in
// that runs inside its host's main loop. It keeps the application's name,
// the argument list it was started with (lent by the caller for the
// constructor's duration; the derived application copies what it keeps),
// the server-message record it fills from the server's "Msg" packets, and
// two message windows of xrs/message.xrs: the server-message box (window
// 10) and its own box (window 16).
//
// Only one application may exist at a time: a second construction raises a
// CException. The frame is a CTimer: the derived application adds the 100 ms
// timer in its Initialize, and TimerHandler then shows a pending server
// message and carries out the closing of a box whose close button was
// pressed. The server message's action and leave flag are not acted on.
//
// The message script is loaded on first use and freed with the application;
// the boxes draw on the host's screen through the host's window manager.

#include "CString.h"
#include "common/core/TServerMsg.h"
#include "corekit/ansi/CTimer.h"

class CResData;

constexpr unsigned long kApplicationTimer = 100;
constexpr const char* kMessageScript = "xrs/message.xrs";

class CApplication : public CTimer {
public:
    // Raises "An instance of this object already exists (Singleton)." when
    // another application exists.
    CApplication(long count, char** list);
    ~CApplication() override;

    void TimerHandler(unsigned long interval) override;
    virtual long Initialize() = 0;
    virtual long Exit() = 0;
    // One pass of the application; 0 once it has finished.
    virtual long Run() = 0;
    virtual long Ticker() = 0;

    // The application that exists, or null.
    static CApplication* Instance() { return s_instance; }

    // The own box with its title, text and icon: 1 when it shows. Callers
    // that wait run xHandler while IsMessageBoxOpen.
    long ShowMessageBox(const char* title, const char* text, long icon);
    long IsMessageBoxOpen() const;
    long IsServerMessageOpen() const;
    // The record the server's messages go into (owned).
    TServerMsg& ServerMsg() { return *m_serverMsg; }
    const char* GetName() const { return m_name.Get(); }

protected:
    void SetName(const char* name) { m_name = name; }
    long GetArgCount() const { return m_count; }
    char** GetArgList() const { return m_list; }

private:
    static void BoxCallback(long type, long windowId, long controlId, long value, void* data);
    // Shows a pending server message; 1 when it shows.
    long ShowServerMessage();

    CString m_name;
    long m_count;
    char** m_list;
    TServerMsg* m_serverMsg = nullptr;

    static CApplication* s_instance;
};
