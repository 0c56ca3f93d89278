/*
 * Collects log bytes in a fixed memory block and appends them to a file that is opened anew for
 * each append. Init must succeed first; the file name it stores marks the log as ready.
 * LogMessageF formats into its own buffer and passes the text to LogMessage, which builds the line
 * and hands it to WriteToLog; that fills the cache or goes straight to WriteToDisc. Flush empties
 * the cache and settles m_unsynced. The buffers and the fill level are shared by these calls
 * without a lock, so calls on one log must not overlap.
 */
#include "corekit/CCachedLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CFile.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/xErrorf.h"

namespace {

constexpr unsigned long kLineSize = 1024;
// Date and time (15), three separators and the terminator leave this much
// for the module name and the text together.
constexpr size_t kLineRoom = kLineSize - 19;

char* CopyText(const char* text)
{
    const size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(xAllocMem(static_cast<unsigned long>(size), __FILE__, __LINE__));
    if (copy)
        std::memcpy(copy, text, size);
    return copy;
}

// Takes the pointer by reference to null it, so Free can run again, as it does when the destructor
// follows a failed Init.
void Release(char*& block)
{
    if (block)
        xFreeMem(block, __FILE__, __LINE__);
    block = nullptr;
}

} // namespace

CCachedLog::CCachedLog()
    : m_pszFileName(nullptr)
    , m_maxFileSize(0)
    , m_pszTempMessage(nullptr)
    , m_pszTempMessageF(nullptr)
    , m_pszDefaultModule(nullptr)
    , m_pszDefaultMessage(nullptr)
    , m_pCache(nullptr)
    , m_cacheFill(0)
    , m_cacheSize(0)
    , m_unsynced(false)
{
}

CCachedLog::~CCachedLog()
{
    // Has to precede Free, which drops the file name and the cache that Flush needs.
    Flush();
    Free();
}

void CCachedLog::Free()
{
    Release(m_pszFileName);
    Release(m_pszTempMessage);
    Release(m_pszTempMessageF);
    Release(m_pszDefaultModule);
    Release(m_pszDefaultMessage);
    Release(m_pCache);
    m_cacheFill = 0;
    m_cacheSize = 0;
}

int CCachedLog::Init(const char* file, unsigned long maxFileSize, unsigned long cacheBytes)
{
    if (!file)
        return static_cast<int>(xErrorTxt_Func("CCachedLog::Init: Missing log file name.", __FILE__, __LINE__));
    // Refusing a second Init keeps the blocks of the first from leaking and its cached bytes from
    // being dropped.
    if (m_pszFileName)
        return static_cast<int>(xErrorTxt_Func("CCachedLog::Init: Already initialized.", __FILE__, __LINE__));

    // The chain stops at the first allocation that fails, and Free copes with the pointers that
    // are still null. With cacheBytes 0 the last test is skipped and m_pCache stays null, which
    // selects direct writing.
    const char* failure = nullptr;
    if (!(m_pszFileName = CopyText(file)))
        failure = "CCachedLog::Init: Out of mem (m_pszFileName).";
    else if (!(m_pszTempMessage = static_cast<char*>(xAllocMem(kLineSize, __FILE__, __LINE__))))
        failure = "CCachedLog::Init: Out of mem (m_pszTempMessage).";
    else if (!(m_pszTempMessageF = static_cast<char*>(xAllocMem(kLineSize, __FILE__, __LINE__))))
        failure = "CCachedLog::Init: Out of mem (m_pszTempMessageF).";
    else if (!(m_pszDefaultModule = CopyText("Unknown Module")))
        failure = "CCachedLog::Init: Out of mem (m_pszDefaultModule).";
    else if (!(m_pszDefaultMessage = CopyText("No message.")))
        failure = "CCachedLog::Init: Out of mem (m_pszDefaultMessage).";
    else if (cacheBytes && !(m_pCache = static_cast<char*>(xAllocMem(cacheBytes, __FILE__, __LINE__))))
        failure = "CCachedLog::Init: Out of mem (m_pCache).";
    if (failure) {
        // A half-made log is no log: a later Init may try again.
        Free();
        return static_cast<int>(xErrorTxt_Func(failure, __FILE__, __LINE__));
    }
    m_pszTempMessage[0] = '\0';
    m_pszTempMessageF[0] = '\0';
    m_maxFileSize = static_cast<uint32_t>(maxFileSize);
    m_cacheSize = m_pCache ? static_cast<uint32_t>(cacheBytes) : 0;
    m_cacheFill = 0;
    return 1;
}

long CCachedLog::WriteToLog(const void* data, unsigned long length)
{
    if (!m_pszFileName)
        return xErrorTxt_Func("CCachedLog::WriteToLog: Not initialized.", __FILE__, __LINE__);
    if (!data || length == 0)
        return 1;
    if (!m_pCache)
        return WriteToDisc(data, length, ESync::Later);

    // A record may be split over several cache fills. With a cache of 100 bytes holding 90, a
    // record of 30 puts 10 in, the full 100 go to the file, and the other 20 start the new fill. A
    // cache that is exactly full waits for the next byte or a Flush.
    long result = 1;
    const char* from = static_cast<const char*>(data);
    while (length > 0) {
        if (m_cacheFill == m_cacheSize) {
            // The cache starts over even when the append failed; the failure
            // is reported to this caller.
            if (!WriteToDisc(m_pCache, m_cacheFill, ESync::Later))
                result = 0;
            m_cacheFill = 0;
        }
        unsigned long part = m_cacheSize - m_cacheFill;
        if (part > length)
            part = length;
        std::memcpy(m_pCache + m_cacheFill, from, part);
        m_cacheFill += static_cast<uint32_t>(part);
        from += part;
        length -= part;
    }
    return result;
}

long CCachedLog::Flush()
{
    if (m_pCache && m_cacheFill > 0) {
        long result = WriteToDisc(m_pCache, m_cacheFill, ESync::Now);
        // The bytes are given up even if the append failed, so a later Flush does not append them
        // a second time.
        m_cacheFill = 0;
        return result;
    }
    // Also reached after a cached flush whose wait for the disk failed: the cache is empty by
    // then, but m_unsynced is still set and the wait is tried again.
    if (!m_unsynced || !m_pszFileName)
        return 1;
    // Appended without the cache: only the wait for the disk is left.
    CFile file;
    if (!file.Open(m_pszFileName, kFileAppend) || !file.Sync())
        return xErrorf("CCachedLog::Flush: Unable to put \"%s\" on disk.", m_pszFileName);
    m_unsynced = false;
    return 1;
}

long CCachedLog::WriteToDisc(const void* data, unsigned long length, ESync sync)
{
    if (!data || length == 0 || !m_pszFileName)
        return 1;
    CFile file;
    if (!file.Open(m_pszFileName, kFileAppend))
        return xErrorf("CCachedLog::WriteToLog: Unable to open \"%s\"; %lu bytes are lost.", m_pszFileName, length);
    // The limit is tested on the size before the append; a size that cannot
    // be read does not stop the append.
    uint32_t size = 0;
    // With a limit of 1000, a file of 990 bytes still takes 50 more and ends at 1040; the next
    // append is refused. A limit of 0 refuses any append for which the size can be read.
    if (file.GetSize(&size) && size >= m_maxFileSize)
        return xErrorf("CCachedLog::WriteToLog: \"%s\" has reached its size limit of %lu bytes; %lu bytes are not "
                        "written.",
                        m_pszFileName, static_cast<unsigned long>(m_maxFileSize), length);
    // The wait for the disk covers the earlier appends too; until it has
    // worked, a later Flush still owes it.
    m_unsynced = true;
    // ESync::Now waits for the disk; ESync::Later is content with the file's Flush, which leaves
    // the wait to CCachedLog::Flush.
    if (!file.Write(data, length) || !(sync == ESync::Now ? file.Sync() : file.Flush()))
        return xErrorf("CCachedLog::WriteToLog: Unable to write %lu bytes to \"%s\".", length, m_pszFileName);
    m_unsynced = sync == ESync::Later;
    return 1;
}

void CCachedLog::LogMessage(unsigned long, const char* module, const char* text)
{
    if (!module || !text || !m_pszTempMessage)
        return;
    // These zeros remain in the line when the local time cannot be determined, so the columns keep
    // their width.
    char stamp[32] = "00000000 000000";
    const std::time_t now = std::time(nullptr);
    if (const std::tm* local = std::localtime(&now))
        std::strftime(stamp, sizeof(stamp), "%Y%m%d %H%M%S", local);
    // The module name is served first and the text gets what is left of the 1005 characters: a
    // name of 5 leaves 1000 for the text. The longest line has 1023 characters, so the terminator
    // fits and the line feed is never cut off.
    size_t moduleLength = std::strlen(module);
    if (moduleLength > kLineRoom)
        moduleLength = kLineRoom;
    size_t textLength = std::strlen(text);
    if (textLength > kLineRoom - moduleLength)
        textLength = kLineRoom - moduleLength;
    int length = std::snprintf(m_pszTempMessage, kLineSize, "%s %.*s %.*s\n", stamp, static_cast<int>(moduleLength),
                               module, static_cast<int>(textLength), text);
    if (length > 0)
        WriteToLog(m_pszTempMessage, static_cast<unsigned long>(length));
}

void CCachedLog::LogMessageF(unsigned long, const char* module, const char* format, ...)
{
    if (!module || !format || !m_pszTempMessageF)
        return;
    va_list args;
    va_start(args, format);
    // Needs a buffer of its own, because LogMessage prints into m_pszTempMessage while it reads
    // this text. Text beyond 1023 characters is cut here, and LogMessage then shortens it further
    // to make room for the module name.
    std::vsnprintf(m_pszTempMessageF, kLineSize, format, args);
    va_end(args);
    LogMessage(0, module, m_pszTempMessageF);
}
