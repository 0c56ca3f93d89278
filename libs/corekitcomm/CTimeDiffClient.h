#pragma once
#include "corekit/xExport.h"
COREKITCOMM_PUBLIC_BEGIN
// Measures the difference between this process's clock and the clock of a
// time-difference server, over a pair of node ends of the same name and id
// (in this process or across a link). The client sends kProbes probes, one
// at a time; the server stamps each with its clock; the answer with the
// shortest round trip gives the difference (its error is at most half that
// round trip). With the server in this process both read the same clock and
// the difference is 0.
//
//   client.SetId(player); client.SetName("qj", ":timeDiff", table, 0, 0);
//   client.SetObjName("qj", "Client"); client.Init(log);
//   each pass until client.IsClientDone(): client.Handler() (0: failed)
//   left = timeout - client.GetTimeDiff(serverTime)

#include "corekitcomm/CTimeDiffBase.h"
#include <cstdint>

class CTimeDiffClient : public CTimeDiffBase {
public:
    CTimeDiffClient();
    ~CTimeDiffClient();

    long Init(long log);
    long Handler();
    long IsClientDone() const { return m_done ? 1 : 0; }
    // Local milliseconds passed since the server's clock showed serverTime;
    // 0 when that moment lies ahead (the measurement's own error).
    unsigned long GetTimeDiff(unsigned long serverTime) const;
    // Local clock minus server clock, in ms (0 until done).
    long GetClockOffset() const { return m_offset; }

    static constexpr int kProbes = 5;
    // A probe not answered in this time is sent again; after kGiveUpMs
    // without a complete measurement the client fails.
    static constexpr uint32_t kAnswerWaitMs = 5000;
    static constexpr uint32_t kGiveUpMs = 60000;

private:
    long SendProbe(uint32_t now);

    bool m_init = false;
    bool m_done = false;
    bool m_waiting = false;
    uint32_t m_started = 0;
    uint32_t m_sentAt = 0;
    uint32_t m_sequence = 0;
    int m_answers = 0;
    uint32_t m_bestRoundTrip = UINT32_MAX;
    int32_t m_offset = 0;
};

COREKITCOMM_PUBLIC_END
