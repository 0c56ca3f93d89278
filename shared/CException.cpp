/*
 * Holds where and why an error was raised, with its own copies of the texts, and formats them as
 * one line for the debugger output. Text builds the line, and Report writes it between dashes.
 */
#include "CException.h"

#include <cstdio>

#include "xDebuggerOutput.h"

namespace {

constexpr size_t kReportSize = 1024;
const char* const kDashes = "-------------------------------------------------------------------------------\n";

} // namespace

// Nulls are replaced here because CString would turn them into empty texts.
CException::CException(const char* method, const char* message, const char* sourceFile, long line)
    : m_sourceFile(sourceFile ? sourceFile : "Unknown"), m_message(message ? message : "N/A"),
      m_method(method ? method : "Unknown"), m_line(line)
{
}

CException::CException(const CException& other) = default;

CException::~CException() = default;

CString CException::Text() const
{
    char text[kReportSize];
    // A text that is too long is cut and still terminated, losing its end, the line break
    // included.
    std::snprintf(text, sizeof(text), "Exception in method: %s, message: '%s', source: %s, line: %ld\n", GetMethod(),
                  GetMessage(), GetSourceFile(), m_line);
    return CString(text);
}

void CException::Report()
{
    const CString text = Text();
    xDebuggerOutput(kDashes);
    xDebuggerOutput(text.Get());
    xDebuggerOutput(kDashes);
}
