/*
 * Opens the log on first use: a Write with logging on creates the CCachedLog, and SetFileName
 * drops it so the next Write opens the new name.
 */
#include "corekitcomm/CCommLogFile.h"

#include <cstdarg>
#include <cstdio>

#include "corekit/CCachedLog.h"
#include "corekit/ansi/xWorkFolder.h"

CCommLogFile::CCommLogFile() = default;

CCommLogFile::~CCommLogFile() = default;

void CCommLogFile::SetFileName(const char* name)
{
    m_fileName = name ? name : "";
    m_file.reset();
}

void CCommLogFile::Write(const char* module, const char* format, ...)
{
    if (!IsOn())
        return;
    if (!m_file) {
        m_file = std::make_unique<CCachedLog>();
        if (!m_file->Init(xLogFilePath(m_fileName.c_str()).c_str(), kMaxFileSize, 0)) {
            // Dropping the failed log makes the next Write try Init again.
            m_file.reset();
            return;
        }
    }
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    m_file->LogMessage(0, module, text);
}
