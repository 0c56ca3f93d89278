/*
 * Runs the client side of the measurement as a small state machine driven by Handler. Each pass
 * first drains the answers that have arrived, then finishes, gives up, sends the next probe or
 * goes on waiting. Init must succeed before the first pass, and only one probe is open at a time.
 */
#include "corekitcomm/CTimeDiffClient.h"

#include <cstdio>

#include "corekit/xErrorf.h"
#include "corekitcomm/CCommRouter.h"
#include "corekitcomm/xTimeDiffWire.h"

CTimeDiffClient::CTimeDiffClient()
    : CTimeDiffBase("CTimeDiffClient")
{
}

CTimeDiffClient::~CTimeDiffClient() = default;

long CTimeDiffClient::Init(long log)
{
    if (!OpenEnd(kCommClientEnd, log))
        return 0;
    m_init = true;
    m_started = Now();
    return 1;
}

long CTimeDiffClient::SendProbe(uint32_t now)
{
    char text[48];
    // The number grows with each probe, repeats included, so a late answer to an earlier probe no
    // longer matches m_sequence.
    std::snprintf(text, sizeof(text), "P %u %u", ++m_sequence, now);
    if (!Send(text, "send a probe"))
        return 0;
    m_sentAt = now;
    m_waiting = true;
    return 1;
}

long CTimeDiffClient::Handler()
{
    if (!m_init)
        return Fail("CTimeDiffClient::Handler: Init was not called");
    if (m_done)
        return 1;
    // One clock reading serves the whole pass, so a round trip ends when the pass starts, not when
    // the packet arrived.
    uint32_t now = Now();
    while (TCommPacketPtr packet = m_end.QueuePop()) {
        TTimeDiffMessage answer;
        // Answers to earlier probes (sent again after a wait) are passed over.
        if (!xTimeDiffParse(packet.get(), &answer) || answer.kind != 'A' || !m_waiting || answer.number != m_sequence
            || answer.clientTime != m_sentAt)
            continue;
        m_waiting = false;
        ++m_answers;
        uint32_t roundTrip = now - m_sentAt;
        if (roundTrip < m_bestRoundTrip) {
            m_bestRoundTrip = roundTrip;
            // At the middle of the round trip the server's clock showed its stamp.
            m_offset = static_cast<int32_t>(m_sentAt + roundTrip / 2 - answer.serverTime);
        }
    }
    if (m_answers >= kProbes) {
        // A server in this process reads this very clock.
        if (CCommRouter::Get().Find(m_end.GetEndName(), static_cast<uint32_t>(m_end.GetEndId()), kCommServerEnd))
            m_offset = 0;
        Send("D", "say it is done");
        m_done = true;
        return 1;
    }
    if (static_cast<uint32_t>(now - m_started) > kGiveUpMs)
        return Fail("CTimeDiffClient::Handler: the time server did not answer");
    // Not waiting means that no probe was sent yet or that the last one was just answered.
    if (!m_waiting || static_cast<uint32_t>(now - m_sentAt) > kAnswerWaitMs)
        return SendProbe(now);
    return 1;
}

unsigned long CTimeDiffClient::GetTimeDiff(unsigned long serverTime) const
{
    // With offset -3980, server time 5000 is local 1020; at local 1100 this returns 80. The signed
    // difference stays right across a wrap of the 32-bit clock.
    uint32_t local = static_cast<uint32_t>(serverTime) + static_cast<uint32_t>(m_offset);
    int32_t passed = static_cast<int32_t>(Now() - local);
    return passed > 0 ? static_cast<unsigned long>(passed) : 0;
}
