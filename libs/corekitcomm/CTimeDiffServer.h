#pragma once
#include "corekit/xExport.h"
COREKITCOMM_PUBLIC_BEGIN
// The server end of the time-difference measurement (see CTimeDiffClient.h):
// answers each probe of its client with its own clock. The table deletes it
// once IsClientDone or ReachedTimeout.

#include "corekitcomm/CTimeDiffBase.h"
#include <cstdint>

class CTimeDiffServer : public CTimeDiffBase {
public:
    CTimeDiffServer();
    ~CTimeDiffServer();

    long Init(long log);
    long Handler();
    long IsClientDone() const { return m_done ? 1 : 0; }
    // No word from the client for kTimeoutMs.
    long ReachedTimeout() const;

    static constexpr uint32_t kTimeoutMs = 60000;
    // Probes answered at most; a client that asks more is ignored.
    static constexpr int kMaxAnswers = 64;

private:
    bool m_init = false;
    bool m_done = false;
    uint32_t m_lastHeard = 0;
    int m_answers = 0;
};

COREKITCOMM_PUBLIC_END
