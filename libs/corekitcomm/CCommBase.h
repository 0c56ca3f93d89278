#pragma once
#include "corekit/xExport.h"
COREKITCOMM_PUBLIC_BEGIN
// The common base of the library's links and listening servers: object name,
// log file and the last error of the object. The virtual operations keep the
// order the library's users were built against.
//
// Logs record what happened on a link (connections, losses, packet kinds and
// sizes, node names), never the bytes of a packet: packets carry passwords.

#include <string>

#include "corekitcomm/CCommLogFile.h"

class CCommRemoteServer;

class CCommBase {
public:
    CCommBase();
    CCommBase(const CCommBase&) = delete;
    CCommBase& operator=(const CCommBase&) = delete;
    virtual ~CCommBase();

    virtual long IsPrivate();
    virtual long BlockedHandler();
    virtual long NonBlockedHandler();
    virtual const char* GetClassNameA();
    virtual long Startup();
    virtual long Closedown();
    virtual long Connect();
    virtual long Disconnect();
    virtual long BlockedConnectHandler();
    virtual long NonBlockedConnectHandler();
    virtual long SetConnectFromServer(CCommRemoteServer* server);
    virtual long IsFlushed();
    // Links are always encrypted; the flag is kept for what callers ask.
    virtual long SetEncryption(long on);
    virtual long Handler();

    long SetObjName(const char* name);
    const char* GetObjName() const { return m_objName.c_str(); }
    long SetLogFileName(const char* name);
    long SetLog(long on);
    // The reason of the object's last failure ("" when none).
    const char* GetErrorMessage() const { return m_error.c_str(); }
    long GetEncryption() const { return m_encryptionAsked; }

protected:
    // Stores the reason as the object's error and the current error; 0.
    long Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    std::string m_error;

private:
    std::string m_objName;
    long m_encryptionAsked = 0;
    CCommLogFile m_log;
};

COREKITCOMM_PUBLIC_END
