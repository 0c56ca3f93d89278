#pragma once
// The exception of the cashier's application frame, raised by value and
// caught by reference. Its catch sites either report it (Report) and return
// 0, or put its message, source file and line into the current error.

#include "CString.h"

class CException {
public:
    // Null texts read "Unknown" (method, source file) and "N/A" (message).
    CException(const char* method, const char* message, const char* sourceFile, long line);
    CException(const CException& other);
    CException& operator=(const CException&) = delete;
    virtual ~CException();

    // Writes the exception to the system debugger output, between two lines
    // of dashes.
    virtual void Report();
    // The text Report writes between the dashes, cut to 1023 characters.
    CString Text() const;

    const char* GetMethod() const { return m_method.Get(); }
    const char* GetMessage() const { return m_message.Get(); }
    const char* GetSourceFile() const { return m_sourceFile.Get(); }
    long GetLine() const { return m_line; }

private:
    CString m_sourceFile;
    CString m_message;
    CString m_method;
    long m_line;
};
