#pragma once
#include "corekit/xExport.h"
COREKITCOMM_PUBLIC_BEGIN
// What the time-difference client and server share: the node end of their
// exchange, its naming, the object name, the log flag and the last error.

#include <cstdint>
#include <string>

#include "corekitcomm/CCommEndpoint.h"

class CTimeDiffBase {
public:
    CTimeDiffBase(const CTimeDiffBase&) = delete;
    CTimeDiffBase& operator=(const CTimeDiffBase&) = delete;

    long SetId(unsigned long id);
    unsigned long GetId() const { return m_end.GetEndId(); }
    long SetName(const char* name);
    long SetName(const char* prefix, long number, long a, long b);
    long SetName(const char* prefix, const char* suffix, long number, long a, long b);
    long SetObjName(const char* name);
    long SetObjName(const char* typeCode, const char* subType);
    const char* GetErrorMsg() const { return m_error.c_str(); }

protected:
    explicit CTimeDiffBase(const char* className);
    ~CTimeDiffBase();

    // Opens the end of the given kind; the reason of a failure is kept.
    long OpenEnd(long type, long log);
    // Sends text to the other end; 0 with the reason kept and in the current error.
    long Send(const char* text, const char* what);
    // Keeps the reason as the object's error and the current error; 0.
    long Fail(const std::string& text);
    // The main-loop clock in milliseconds, wrapping at 32 bits like the
    // times of the exchange.
    static uint32_t Now();

    CCommEndpoint m_end;
    long m_log = 0;

private:
    const char* m_className;
    std::string m_objName;
    std::string m_error;
};

COREKITCOMM_PUBLIC_END
