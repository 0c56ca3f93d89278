#include "corekitcomm/CTimeDiffServer.h"

#include <cstdio>

#include "corekit/win/xHandler.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/xTimeDiffWire.h"

namespace {

uint32_t Now()
{
    return static_cast<uint32_t>(xGetTime());
}

} // namespace

CTimeDiffServer::CTimeDiffServer() = default;

CTimeDiffServer::~CTimeDiffServer() = default;

long CTimeDiffServer::Fail(const char* text)
{
    m_error = text;
    return xErrorf("%s", text);
}

long CTimeDiffServer::SetId(unsigned long id)
{
    return m_end.SetEndId(id);
}

long CTimeDiffServer::SetName(const char* name)
{
    return m_end.SetEndName(name);
}

long CTimeDiffServer::SetName(const char* prefix, long number, long a, long b)
{
    return m_end.SetEndName(prefix, nullptr, number, a, b);
}

long CTimeDiffServer::SetName(const char* prefix, const char* suffix, long number, long a, long b)
{
    return m_end.SetEndName(prefix, suffix, number, a, b);
}

long CTimeDiffServer::SetObjName(const char* name)
{
    if (!name)
        return Fail("CTimeDiffServer::SetObjName: no name");
    m_objName = name;
    return 1;
}

long CTimeDiffServer::SetObjName(const char* typeCode, const char* subType)
{
    if (!typeCode || !subType)
        return Fail("CTimeDiffServer::SetObjName: no name");
    m_objName = std::string(typeCode) + subType;
    return 1;
}

long CTimeDiffServer::Init(long log)
{
    m_log = log;
    m_lastHeard = Now();
    if (!m_end.OpenEnd(kCommServerEnd)) {
        const char* text = glb ? glb->error.GetError(nullptr) : nullptr;
        m_error = text ? text : "CTimeDiffServer::Init failed";
        return 0;
    }
    m_init = true;
    return 1;
}

long CTimeDiffServer::Handler()
{
    if (!m_init)
        return Fail("CTimeDiffServer::Handler: Init was not called");
    while (TCommPacketPtr packet = m_end.QueuePop()) {
        TTimeDiffMessage message;
        if (!xTimeDiffParse(packet.get(), &message))
            continue;
        uint32_t now = Now();
        m_lastHeard = now;
        if (message.kind == 'D') {
            m_done = true;
            continue;
        }
        if (message.kind != 'P' || m_answers >= kMaxAnswers)
            continue;
        ++m_answers;
        char text[64];
        int length = std::snprintf(text, sizeof(text), "A %u %u %u", message.number, message.clientTime, now);
        if (!m_end.SendToPeer(text, static_cast<uint32_t>(length), 0)) {
            const char* reason = glb ? glb->error.GetError(nullptr) : nullptr;
            m_error = std::string("CTimeDiffServer::Handler: cannot answer: ") + (reason ? reason : "");
            return xErrorf("%s", m_error.c_str());
        }
    }
    return 1;
}

long CTimeDiffServer::ReachedTimeout() const
{
    return static_cast<uint32_t>(Now() - m_lastHeard) > kTimeoutMs ? 1 : 0;
}
