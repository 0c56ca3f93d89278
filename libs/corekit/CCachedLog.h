#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A log file appended to through an optional memory cache. Every append opens
// the file, appends and closes it again, so the file is never held open and
// other processes may read it between appends. The file stops growing at a
// size limit: the append that crosses it is written whole, later ones are
// refused with an error.
//
// Nothing is lost silently: a failed or refused append returns 0 with the
// reason in the current error. Bytes waiting in the cache reach the file when
// the cache overflows, on Flush and in the destructor; owners whose records
// must be on disk at a given moment (a booking that returns, the end of a
// round) call Flush then: it returns once the disk holds every byte appended.

#include <cstdint>

class CCachedLog {
public:
    CCachedLog();
    CCachedLog(const CCachedLog&) = delete;
    CCachedLog& operator=(const CCachedLog&) = delete;
    // Writes what the cache holds, then frees everything.
    virtual ~CCachedLog();

    // cacheBytes 0: every record goes to the file at once.
    int Init(const char* file, unsigned long maxFileSize, unsigned long cacheBytes);
    // Appends raw bytes (through the cache when there is one).
    long WriteToLog(const void* data, unsigned long length);
    // Writes the bytes waiting in the cache and waits until the disk holds
    // everything appended so far.
    long Flush();
    // One line "YYYYMMDD HHMMSS module text\n"; the first argument is ignored.
    void LogMessage(unsigned long, const char* module, const char* text);
    void LogMessageF(unsigned long, const char* module, const char* format, ...)
        __attribute__((format(printf, 4, 5)));

private:
    enum class ESync { Later, Now };
    long WriteToDisc(const void* data, unsigned long length, ESync sync);
    void Free();

    char* m_pszFileName;
    uint32_t m_maxFileSize;
    char* m_pszTempMessage;
    char* m_pszTempMessageF;
    char* m_pszDefaultModule;
    char* m_pszDefaultMessage;
    char* m_pCache;
    uint32_t m_cacheFill;
    uint32_t m_cacheSize;
    // Bytes were appended that the disk may not hold yet.
    bool m_unsynced;
};

COREKIT_PUBLIC_END
