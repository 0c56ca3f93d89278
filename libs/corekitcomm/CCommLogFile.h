#pragma once
#include "corekit/xExport.h"
COREKITCOMM_PUBLIC_BEGIN
// The log of a link or node (internal): lines of what happened, written
// only while logging is on and a file name is set. Callers write events and
// sizes, never packet contents.

#include <memory>
#include <string>

class CCachedLog;

class CCommLogFile {
public:
    CCommLogFile();
    ~CCommLogFile();

    void SetFileName(const char* name);
    void SetOn(long on) { m_on = on; }
    bool IsOn() const { return m_on && !m_fileName.empty(); }
    void Write(const char* module, const char* format, ...) __attribute__((format(printf, 3, 4)));

    static constexpr unsigned long kMaxFileSize = 8ul << 20;

private:
    std::string m_fileName;
    long m_on = 0;
    std::unique_ptr<CCachedLog> m_file;
};

COREKITCOMM_PUBLIC_END
