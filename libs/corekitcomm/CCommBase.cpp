/*
 * Supplies the behaviour a link or server has until a derived class overrides it: operations with
 * nothing to do succeed, and those that need a real connection fail. The blocked handlers call the
 * non-blocked ones virtually, so overriding the latter changes both. Failures go through Fail,
 * which keeps the text in the object, logs it and makes it the current error.
 */
#include "corekitcomm/CCommBase.h"

#include <cstdarg>
#include <cstdio>

#include "corekit/xErrorf.h"

namespace {

std::string Format(const char* format, va_list args)
{
    // vsnprintf cuts a longer text to 1023 characters and still terminates it.
    char text[1024];
    std::vsnprintf(text, sizeof(text), format, args);
    return text;
}

} // namespace

CCommBase::CCommBase() = default;

CCommBase::~CCommBase() = default;

long CCommBase::IsPrivate()
{
    return 0;
}

long CCommBase::BlockedHandler()
{
    return NonBlockedHandler();
}

long CCommBase::NonBlockedHandler()
{
    return 1;
}

const char* CCommBase::GetClassNameA()
{
    return "CCommBase";
}

long CCommBase::Startup()
{
    return 1;
}

long CCommBase::Closedown()
{
    return 1;
}

long CCommBase::Connect()
{
    return Fail("%s: cannot connect", GetClassNameA());
}

long CCommBase::Disconnect()
{
    return 1;
}

long CCommBase::BlockedConnectHandler()
{
    return NonBlockedConnectHandler();
}

long CCommBase::NonBlockedConnectHandler()
{
    return Fail("%s: cannot connect", GetClassNameA());
}

long CCommBase::SetConnectFromServer(CCommRemoteServer*)
{
    return Fail("%s: cannot take a connection from a server", GetClassNameA());
}

long CCommBase::IsFlushed()
{
    return 1;
}

long CCommBase::SetEncryption(long on)
{
    m_encryptionAsked = on;
    return 1;
}

long CCommBase::Handler()
{
    return NonBlockedHandler();
}

long CCommBase::SetObjName(const char* name)
{
    if (!name)
        return Fail("%s::SetObjName: no name", GetClassNameA());
    m_objName = name;
    return 1;
}

long CCommBase::SetLogFileName(const char* name)
{
    if (!name || !*name)
        return Fail("%s::SetLogFileName: no file name", GetClassNameA());
    m_log.SetFileName(name);
    return 1;
}

long CCommBase::SetLog(long on)
{
    m_log.SetOn(on);
    return 1;
}

long CCommBase::Fail(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The new text is complete before m_error is replaced, so an argument may point into the old
    // m_error.
    m_error = Format(format, args);
    va_end(args);
    Log("error: %s", m_error.c_str());
    // Passed as an argument, not as the format, so a percent sign in the text is not interpreted.
    return xErrorf("%s", m_error.c_str());
}

void CCommBase::Log(const char* format, ...)
{
    // Tested first so that a log that is off costs no formatting.
    if (!m_log.IsOn())
        return;
    va_list args;
    va_start(args, format);
    std::string text = Format(format, args);
    va_end(args);
    m_log.Write(m_objName.empty() ? GetClassNameA() : m_objName.c_str(), "%s", text.c_str());
}
