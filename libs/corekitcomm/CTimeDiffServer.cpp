/*
 * Answers probes from the queue on each Handler call and notes when the client was last heard. The
 * client's closing message sets the done flag, while silence shows through ReachedTimeout.
 */
#include "corekitcomm/CTimeDiffServer.h"

#include <cstdio>

#include "corekit/xErrorf.h"
#include "corekitcomm/xTimeDiffWire.h"

CTimeDiffServer::CTimeDiffServer()
    : CTimeDiffBase("CTimeDiffServer")
{
}

CTimeDiffServer::~CTimeDiffServer() = default;

long CTimeDiffServer::Init(long log)
{
    // Set before the end opens, so the timeout counts from Init even if no message ever comes.
    m_lastHeard = Now();
    if (!OpenEnd(kCommServerEnd, log))
        return 0;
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
        // Every message that parses counts as a sign of life, even a probe past kMaxAnswers that
        // gets no answer.
        m_lastHeard = now;
        if (message.kind == 'D') {
            m_done = true;
            continue;
        }
        if (message.kind != 'P' || m_answers >= kMaxAnswers)
            continue;
        ++m_answers;
        char text[64];
        // The probe's number and client time go back unchanged; the client matches the answer by
        // both.
        std::snprintf(text, sizeof(text), "A %u %u %u", message.number, message.clientTime, now);
        if (!Send(text, "answer"))
            return 0;
    }
    return 1;
}

long CTimeDiffServer::ReachedTimeout() const
{
    return static_cast<uint32_t>(Now() - m_lastHeard) > kTimeoutMs ? 1 : 0;
}
