/*
 * Common ground of the two ends of a time measurement. The setters pass id and name on to the node
 * end, OpenEnd opens it for one side, and Send puts a text message on it. A failure is kept in the
 * object's own error text, which outlives later changes of the current error.
 */
#include "corekitcomm/CTimeDiffBase.h"

#include <cstring>

#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"

namespace {

std::string CurrentError()
{
    const char* text = glb ? glb->error.GetError(nullptr) : nullptr;
    return text ? text : "";
}

} // namespace

CTimeDiffBase::CTimeDiffBase(const char* className)
    : m_className(className)
{
}

CTimeDiffBase::~CTimeDiffBase() = default;

long CTimeDiffBase::Fail(const std::string& text)
{
    m_error = text;
    // The text goes through "%s" so that a percent sign in a name or reason is not read as a
    // format.
    return xErrorf("%s", text.c_str());
}

long CTimeDiffBase::SetId(unsigned long id)
{
    return m_end.SetEndId(id);
}

long CTimeDiffBase::SetName(const char* name)
{
    return m_end.SetEndName(name);
}

long CTimeDiffBase::SetName(const char* prefix, long number, long a, long b)
{
    return m_end.SetEndName(prefix, nullptr, number, a, b);
}

long CTimeDiffBase::SetName(const char* prefix, const char* suffix, long number, long a, long b)
{
    return m_end.SetEndName(prefix, suffix, number, a, b);
}

long CTimeDiffBase::SetObjName(const char* name)
{
    if (!name)
        return Fail(std::string(m_className) + "::SetObjName: no name");
    m_objName = name;
    return 1;
}

long CTimeDiffBase::SetObjName(const char* typeCode, const char* subType)
{
    if (!typeCode || !subType)
        return Fail(std::string(m_className) + "::SetObjName: no name");
    // The two parts are joined without a separator: "qj" and "Client" give "qjClient".
    m_objName = std::string(typeCode) + subType;
    return 1;
}

long CTimeDiffBase::OpenEnd(long type, long log)
{
    m_log = log;
    if (!m_end.OpenEnd(type)) {
        // The end has already set the current error, so it is only copied here, not raised again
        // as Fail would.
        m_error = CurrentError();
        return 0;
    }
    return 1;
}

long CTimeDiffBase::Send(const char* text, const char* what)
{
    // The length leaves out the terminating zero.
    if (m_end.SendToPeer(text, static_cast<uint32_t>(std::strlen(text)), 0))
        return 1;
    return Fail(std::string(m_className) + "::Handler: cannot " + what + ": " + CurrentError());
}

uint32_t CTimeDiffBase::Now()
{
    return static_cast<uint32_t>(xGetTime());
}
