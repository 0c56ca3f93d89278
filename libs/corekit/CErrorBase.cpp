/*
 * Keeps the last error as either a numbered code or a message text and turns it into display text.
 * The free functions xError_Func and xErrorTxt_Func store into the record held by the globals, and
 * the setters overwrite what was there. GetError picks between the fixed table and the copied
 * message by testing for kErrText. CreateErrorString builds on GetError, GetFileAndLine and the
 * derived class's GetSysSpecError.
 */
#include "corekit/CErrorBase.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"

namespace {

// Indexed directly by the error code, so the order must match the kErr constants: entry 4 is the
// text of kErrOpenFile. A new code needs its text here, and the count below and the bound in
// xErrorCodeText raised with it.
const char* const s_codeTexts[] = {
    "No error",
    "Function not implemented yet!",
    "Undefined error",
    "System specific error",
    "Unable to open file",
    "End of file reached",
    "Read error",
    "Write error",
    "Seek error",
    "Unable to get the position in the file",
    "File is read only",
    "Unable to delete file",
    "File or path not found",
    "Unable to rename file/dir",
    "Out of memory",
    "Memory entry not found",
    "The overflow bytes have been changed!",
    "Unable to start the sound system",
    "Specified output format not supported",
    "Audio device is already in use",
    "Not a wave file",
    "Unable to find the specified sample name",
    "Invalid channel",
    "Unable to play the sound(s)!",
    "Unknown/unsupported picture format",
};
static_assert(sizeof(s_codeTexts) / sizeof(s_codeTexts[0]) == 25);

const char* const s_unknownFile = "Unknown file";
const char* const s_criticalText =
    "CRITICAL ERROR: The real error msg is to big. Please notify the development team about this as soon as possible";

} // namespace

const char* xErrorCodeText(long code)
{
    if (code >= 0 && code <= 24)
        return s_codeTexts[code];
    return "Unknown error code!";
}

CErrorBase::CErrorBase()
    : code(0), sysCode(0), text(nullptr), file(nullptr), line(0)
{
}

// Only the pointer to the file name is kept, so it must outlive the record, as a __FILE__ literal
// does. The result is passed through, which lets a caller record the error and return in one
// statement.
long CErrorBase::SetError(long newCode, long newSysCode, long result, const char* newFile, long newLine)
{
    code = static_cast<int32_t>(newCode);
    sysCode = static_cast<int32_t>(newSysCode);
    file = newFile ? newFile : s_unknownFile;
    line = static_cast<int32_t>(newLine);
    return result;
}

long CErrorBase::SetErrorTxt(const char* newText, long result, const char* newFile, long newLine)
{
    m_textCopy.assign(newText ? newText : "Undefined error");
    text = m_textCopy.c_str();
    code = kErrText;
    file = newFile ? newFile : s_unknownFile;
    line = static_cast<int32_t>(newLine);
    return result;
}

long CErrorBase::SetErrorf(const char* format, ...)
{
    char local[kErrorTextSize];
    // Without the globals the message is formatted on the stack; the copy into m_textCopy below
    // keeps text valid after the return in both cases.
    char* buffer = glb ? glb->errorText : local;
    int length = 0;
    buffer[0] = '\0';
    if (format) {
        va_list args;
        va_start(args, format);
        length = std::vsnprintf(buffer, kErrorTextSize, format, args);
        va_end(args);
    }
    // vsnprintf returns the length the whole message would have had, so a message cut at 2047
    // characters is caught here as well. One of 1948 characters is kept, one of 1949 is replaced.
    if (length < 0 || length >= kErrorfLimit)
        std::snprintf(buffer, kErrorTextSize, "%s", s_criticalText);
    m_textCopy.assign(buffer);
    text = m_textCopy.c_str();
    code = kErrText;
    // A formatted message has no source position; the null file makes CreateErrorString leave the
    // location out when there is no system code.
    file = nullptr;
    line = 0;
    return 0;
}

const char* CErrorBase::GetError(long* codeOut)
{
    if (codeOut)
        *codeOut = code;
    if (code == kErrText)
        return text ? text : "";
    return xErrorCodeText(code);
}

long CErrorBase::GetErrCode()
{
    return code;
}

void CErrorBase::GetFileAndLine(const char** fileOut, long* lineOut)
{
    if (fileOut)
        *fileOut = file;
    if (lineOut)
        *lineOut = line;
}

long CErrorBase::Clear()
{
    // The old message text may stay behind, because GetError reads it only while the code is
    // kErrText.
    code = 0;
    sysCode = 0;
    file = "";
    line = -1;
    return 1;
}

long CErrorBase::CreateErrorString(char* buffer, long size)
{
    if (code == 0)
        return 0;
    // A null buffer or a size of 0 still returns 1, so a caller can ask whether there is an error
    // without fetching its text.
    if (!buffer || size <= 0)
        return 1;
    const char* where = nullptr;
    long at = 0;
    GetFileAndLine(&where, &at);
    long unusedCode = 0;
    const char* message = GetError(&unusedCode);
    // Codes are 32-bit values; print them as such, not sign-extended.
    unsigned hexCode = static_cast<uint32_t>(code);
    // File and line are shown only when the globals exist and their stdDebug is set.
    const bool debug = glb && glb->stdDebug;
    const size_t room = static_cast<size_t>(size);
    // A system code takes precedence over the other layouts and always shows the error code too,
    // so a message text appears there under 0xffffffff, the 32-bit form of -1. Without a system
    // code, a message text is shown with no number.
    if (sysCode != 0) {
        long sys = 0;
        const char* sysText = GetSysSpecError(&sys);
        if (!sysText)
            sysText = "";
        if (debug)
            std::snprintf(buffer, room, "Error in : %s\nOn line : %ld\n\nError code 0x%x :\n%s\n\nSystem specific error (%ld):\n%s",
                          where ? where : "", at, hexCode, message, static_cast<long>(sysCode), sysText);
        else
            std::snprintf(buffer, room, "Error code 0x%x :\n%s\n\nSystem specific error (%ld):\n%s",
                          hexCode, message, static_cast<long>(sysCode), sysText);
    } else if (where && debug && code == kErrText) {
        std::snprintf(buffer, room, "Error in : %s\nOn line : %ld\n\n%s", where, at, message);
    } else if (where && debug) {
        std::snprintf(buffer, room, "Error in : %s\nOn line : %ld\n\nError code 0x%x :\n%s", where, at, hexCode, message);
    } else if (code == kErrText) {
        std::snprintf(buffer, room, "%s", message);
    } else {
        std::snprintf(buffer, room, "Error code 0x%x :\n%s", hexCode, message);
    }
    return 1;
}

long xError_Func(long code, const char* file, long line)
{
    // Without the globals there is no record to fill; the caller still gets the 0 that signals
    // failure.
    if (!glb)
        return 0;
    return glb->error.SetError(code, 0, 0, file, line);
}

long xErrorTxt_Func(const char* text, const char* file, long line)
{
    if (!glb)
        return 0;
    return glb->error.SetErrorTxt(text, 0, file, line);
}

char* xErrorMerge(const char* a, const char* b)
{
    if (!a)
        a = "";
    if (!b)
        b = "";
    size_t la = std::strlen(a);
    size_t lb = std::strlen(b);
    // The 4 extra bytes are the two brackets, the space and the terminator: "ab" and "cde" give
    // "[ab] cde", 8 characters in a block of 9.
    char* merged = static_cast<char*>(xAllocMem(static_cast<unsigned long>(la + lb + 4), nullptr, 0));
    if (!merged)
        return nullptr;
    std::snprintf(merged, la + lb + 4, "[%s] %s", a, b);
    return merged;
}
