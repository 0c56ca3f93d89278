#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The process's current error: one record that a failing operation fills in
// before it returns 0. Only the last error is kept.

#include <cstdint>
#include <string>

// Error codes with fixed texts (GetError); kErrText marks a message text.
enum : long {
    kErrNone = 0,
    kErrNotImplemented = 1,
    kErrUndefined = 2,
    kErrSystemSpecific = 3,
    kErrOpenFile = 4,
    kErrEndOfFile = 5,
    kErrRead = 6,
    kErrWrite = 7,
    kErrSeek = 8,
    kErrGetPos = 9,
    kErrReadOnly = 10,
    kErrDelete = 11,
    kErrNotFound = 12,
    kErrRename = 13,
    kErrOutOfMemory = 14,
    kErrMemEntryNotFound = 15,
    kErrOverflowBytes = 16,
    kErrSoundStart = 17,
    kErrOutputFormat = 18,
    kErrAudioInUse = 19,
    kErrNotWave = 20,
    kErrSampleName = 21,
    kErrChannel = 22,
    kErrPlaySound = 23,
    kErrPictureFormat = 24,
    kErrText = -1,
};

// Size of the formatting buffer of SetErrorf; a message of kErrorfLimit
// characters or more is replaced by the critical-error sentence.
constexpr int kErrorTextSize = 2048;
constexpr int kErrorfLimit = 1949;

class CErrorBase {
public:
    CErrorBase();
    virtual ~CErrorBase() = default;

    // Text and value of the platform-specific code riding along with the error.
    virtual const char* GetSysSpecError(long* sysCodeOut) = 0;
    virtual long GetSysSpecErrCode() = 0;

    long SetError(long code, long sysCode, long result, const char* file, long line);
    long SetErrorTxt(const char* text, long result, const char* file, long line);
    // printf-style message into the globals' errorText buffer; returns 0.
    long SetErrorf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    const char* GetError(long* codeOut);
    long GetErrCode();
    void GetFileAndLine(const char** fileOut, long* lineOut);
    long Clear();
    // Display text of the current error; 0 (buffer untouched) when there is none.
    long CreateErrorString(char* buffer, long size);

protected:
    int32_t code;
    int32_t sysCode;
    const char* text;
    const char* file;
    int32_t line;

private:
    // Texts are copied so that they stay readable until the next error,
    // whoever owned the caller's buffer.
    std::string m_textCopy;
};

// Fixed text of a numbered error (0 to 24), "Unknown error code!" otherwise.
const char* xErrorCodeText(long code);

// The calls the whole system makes; both store into the process error and return 0.
long xError_Func(long code, const char* file, long line);
long xErrorTxt_Func(const char* text, const char* file, long line);
// "[a] b" in a block of xAllocMem that the caller frees with xFreeMem.
char* xErrorMerge(const char* a, const char* b);

COREKIT_PUBLIC_END
