#pragma once
// The server end of the time-difference measurement (see CTimeDiffClient.h):
// answers each probe of its client with its own clock. The table deletes it
// once IsClientDone or ReachedTimeout.

#include <cstdint>
#include <string>

#include "corekitcomm/CCommEndpoint.h"

class CTimeDiffServer {
public:
    CTimeDiffServer();
    CTimeDiffServer(const CTimeDiffServer&) = delete;
    CTimeDiffServer& operator=(const CTimeDiffServer&) = delete;
    ~CTimeDiffServer();

    long SetId(unsigned long id);
    long SetName(const char* name);
    long SetName(const char* prefix, long number, long a, long b);
    long SetName(const char* prefix, const char* suffix, long number, long a, long b);
    long SetObjName(const char* name);
    long SetObjName(const char* typeCode, const char* subType);
    long Init(long log);
    long Handler();
    long IsClientDone() const { return m_done ? 1 : 0; }
    // No word from the client for kTimeoutMs.
    long ReachedTimeout() const;
    const char* GetErrorMsg() const { return m_error.c_str(); }

    static constexpr uint32_t kTimeoutMs = 60000;
    // Probes answered at most; a client that asks more is ignored.
    static constexpr int kMaxAnswers = 64;

private:
    long Fail(const char* text);

    CCommEndpoint m_end;
    std::string m_objName;
    std::string m_error;
    long m_log = 0;
    bool m_init = false;
    bool m_done = false;
    uint32_t m_lastHeard = 0;
    int m_answers = 0;
};
