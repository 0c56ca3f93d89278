/*
 * Wraps one C stdio stream so that callers read and write raw bytes, typed numbers, lines and
 * formatted text, with failures mostly returned through the shared error call. Opening comes
 * first: it picks the stream mode, decides once whether typed values need their bytes reversed,
 * and clears the window set for an earlier file. Typed values pass through a swapping pair of
 * helpers down to the raw read and write, which share a record of the last transfer direction.
 * Seeking and position queries translate between window offsets and real file offsets, and the
 * size query is built from those two.
 */
#include "corekit/ansi/CFile.h"

#include <bit>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xFileName.h"
#include "corekit/ansi/xSystem.h"

namespace {

constexpr int kPrintBufferSize = 1024;
const char* const s_printTooLong = "**** STRING TO LONG ****\n";

// Swaps from both ends inward, so 12 34 56 78 becomes 78 56 34 12 and a middle byte stays put. The
// length must be at least 1, because length - 1 is unsigned and would wrap at 0.
void ReverseBytes(void* data, unsigned long length)
{
    unsigned char* p = static_cast<unsigned char*>(data);
    for (unsigned long i = 0, j = length - 1; i < j; ++i, --j) {
        unsigned char t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
}

long OpenError(const char* path, const char* access)
{
    // Without the globals there is nowhere to put the text, so the failure shows only in the
    // return value.
    if (!glb)
        return 0;
    return glb->error.SetErrorf("Unable to open file \"%s\" with %s access", path, access);
}

} // namespace

CFile::CFile()
    : m_processorOrder(std::endian::native == std::endian::big ? kFileBigEndian : kFileLittleEndian)
    , m_file(nullptr)
    , m_swap(0)
    , m_boundsStart(0)
    , m_boundsLength(0)
    , m_lastOp(ELastOp::None)
{
}

CFile::~CFile()
{
    CFile::Close();
}

long CFile::Open(const char* path, long flags)
{
    // Closing comes before any check, so even a call that fails on its flags or path leaves the
    // previous file closed.
    Close();
    const char* mode = nullptr;
    const char* access = nullptr;
    bool mayMakeFolders = false;
    // The first matching access flag wins: read beats write, write beats read-write, and append
    // comes last.
    if (flags & kFileRead) {
        mode = "rb";
        access = "read";
    } else if (flags & kFileWrite) {
        mode = "wb";
        access = "write";
        mayMakeFolders = true;
    } else if (flags & kFileReadWrite) {
        mode = "rb+";
        access = "read and write";
        mayMakeFolders = true;
    } else if (flags & kFileAppend) {
        mode = "a+";
        access = "append";
    } else {
        if (glb)
            glb->error.SetErrorf("CFile::Open: No access mode in flags 0x%lx for \"%s\"", static_cast<unsigned long>(flags),
                                 path ? path : "");
        return 0;
    }
    if (!path)
        return OpenError("", access);

    std::string resolved = xResolveFileName(path);
    m_file = std::fopen(resolved.c_str(), mode);
    if (!m_file && mayMakeFolders && (flags & kFileMakeDirs)) {
        if (!xCreateDirsForFile(path))
            return 0;
        // The folders exist now; resolve again so that parts found regardless
        // of case are used as they are on disk.
        resolved = xResolveFileName(path);
        m_file = std::fopen(resolved.c_str(), mode);
    }
    if (m_file) {
        // The C runtime here opens a folder for reading; the framework never
        // takes a folder for a file.
        std::error_code ec;
        // The error_code overload keeps a failed query from throwing; such a query counts as "not
        // a folder" and the file stays open.
        if (std::filesystem::is_directory(resolved, ec)) {
            std::fclose(m_file);
            m_file = nullptr;
        }
    }
    if (!m_file)
        return OpenError(path, access);

    // With neither byte-order flag, values stay in the processor's order. Asking for big-endian on
    // a little-endian machine sets the swap.
    m_swap = ((flags & kFileLittleEndian) && m_processorOrder != kFileLittleEndian)
        || ((flags & kFileBigEndian) && m_processorOrder != kFileBigEndian);
    // The window starts out as the whole file, so SetFileBounds has to be called after Open.
    m_boundsStart = 0;
    m_boundsLength = 0;
    m_lastOp = ELastOp::None;
    return 1;
}

void CFile::Close()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_lastOp = ELastOp::None;
}

// Only records the window; the stream does not move, so a caller wanting the window's first byte
// must seek there.
long CFile::SetFileBounds(unsigned long start, unsigned long length)
{
    m_boundsStart = static_cast<uint32_t>(start);
    m_boundsLength = static_cast<uint32_t>(length);
    return 1;
}

long CFile::Flush()
{
    if (!m_file || std::fflush(m_file) != 0)
        return xError_Func(kErrWrite, __FILE__, __LINE__);
    return 1;
}

long CFile::Sync()
{
    if (!m_file || !xSyncFile(m_file))
        return xError_Func(kErrWrite, __FILE__, __LINE__);
    return 1;
}

bool CFile::TurnTo(ELastOp direction)
{
    if (!m_file)
        return false;
    // A seek of zero bytes keeps the position yet satisfies the C rule. No seek is needed for the
    // first transfer or right after Seek, which resets the direction to None.
    if (m_lastOp != ELastOp::None && m_lastOp != direction && std::fseek(m_file, 0, SEEK_CUR) != 0)
        return false;
    m_lastOp = direction;
    return true;
}

long CFile::Read(void* buffer, unsigned long length)
{
    if (length == 0)
        return 1;
    if (!buffer || !TurnTo(ELastOp::Read))
        return xError_Func(kErrRead, __FILE__, __LINE__);
    // The stream's indicators are sticky; only this read's outcome counts.
    std::clearerr(m_file);
    // On a short read the bytes that did arrive are already in the buffer and the position has
    // moved past them.
    size_t got = std::fread(buffer, 1, length, m_file);
    if (got == length)
        return 1;
    if (std::feof(m_file))
        return xError_Func(kErrEndOfFile, __FILE__, __LINE__);
    return xError_Func(kErrRead, __FILE__, __LINE__);
}

long CFile::Write(const void* data, unsigned long length)
{
    if (length == 0)
        return 1;
    if (!data || !TurnTo(ELastOp::Write))
        return xError_Func(kErrWrite, __FILE__, __LINE__);
    // Success means the stream accepted the bytes, possibly only into its buffer. Close returns no
    // result, so a caller that must know about a late failure calls Flush or Sync first.
    if (std::fwrite(data, 1, length, m_file) != length)
        return xError_Func(kErrWrite, __FILE__, __LINE__);
    return 1;
}

long CFile::ReadByte(signed char* out)
{
    if (!TurnTo(ELastOp::Read))
        return xError_Func(kErrRead, __FILE__, __LINE__);
    std::clearerr(m_file);
    // The int result keeps byte 0xFF (255) distinct from EOF; it is then stored as -1.
    int c = std::fgetc(m_file);
    if (c == EOF) {
        if (std::ferror(m_file))
            return xError_Func(kErrRead, __FILE__, __LINE__);
        return 0;
    }
    if (out)
        *out = static_cast<signed char>(c);
    return 1;
}

long CFile::WriteByte(char value)
{
    if (!TurnTo(ELastOp::Write) || std::fputc(static_cast<unsigned char>(value), m_file) == EOF)
        return xError_Func(kErrWrite, __FILE__, __LINE__);
    return 1;
}

long CFile::ReadSwapped(void* out, unsigned long length)
{
    // Eight bytes hold the largest typed value, a double; a longer length would overrun the array.
    // The caller's variable is written only after a complete read, and a null out skips the value.
    // Example: file bytes 12 34 in big-endian order, read on a little-endian machine, are reversed
    // to 34 12 and load as 0x1234.
    unsigned char bytes[8];
    if (!Read(bytes, length))
        return 0;
    if (m_swap)
        ReverseBytes(bytes, length);
    if (out)
        std::memcpy(out, bytes, length);
    return 1;
}

long CFile::WriteSwapped(const void* data, unsigned long length)
{
    unsigned char bytes[8];
    // The swap works on a copy, so the caller's value keeps its own byte order.
    std::memcpy(bytes, data, length);
    if (m_swap)
        ReverseBytes(bytes, length);
    return Write(bytes, length);
}

long CFile::ReadWord(int16_t* out)
{
    return ReadSwapped(out, sizeof(*out));
}

long CFile::WriteWord(int16_t value)
{
    return WriteSwapped(&value, sizeof(value));
}

long CFile::ReadLong(int32_t* out)
{
    return ReadSwapped(out, sizeof(*out));
}

long CFile::WriteLong(int32_t value)
{
    return WriteSwapped(&value, sizeof(value));
}

long CFile::ReadFloat(float* out)
{
    static_assert(sizeof(float) == 4);
    return ReadSwapped(out, sizeof(*out));
}

long CFile::WriteFloat(float value)
{
    return WriteSwapped(&value, sizeof(value));
}

long CFile::ReadDouble(double* out)
{
    static_assert(sizeof(double) == 8);
    return ReadSwapped(out, sizeof(*out));
}

long CFile::WriteDouble(double value)
{
    return WriteSwapped(&value, sizeof(value));
}

long CFile::Seek(long offset, long flags)
{
    if (!m_file)
        return xError_Func(kErrSeek, __FILE__, __LINE__);
    // 64-bit arithmetic keeps window start plus length plus offset from wrapping at 32 bits.
    int64_t target = offset;
    int origin = SEEK_SET;
    if (flags & kSeekStart) {
        if (!(flags & kSeekFile))
            target += m_boundsStart;
    } else if (flags & kSeekCurrent) {
        origin = SEEK_CUR;
    } else if (flags & kSeekEnd) {
        // The end of a window is an absolute position: start 100, length 50 and offset -10 give
        // 140. With length 0 the real end of the file is used.
        if (m_boundsLength != 0 && !(flags & kSeekFile))
            target += static_cast<int64_t>(m_boundsStart) + m_boundsLength;
        else
            origin = SEEK_END;
    } else if (flags != 0) {
        // Any other value would be the C runtime's origin; only 0 (start) is one.
        return xError_Func(kErrSeek, __FILE__, __LINE__);
    }
    // A negative target is refused only for absolute seeks; relative to the current position or
    // the end it is a normal step backwards.
    if ((origin == SEEK_SET && target < 0) || std::fseek(m_file, static_cast<long>(target), origin) != 0)
        return xError_Func(kErrSeek, __FILE__, __LINE__);
    m_lastOp = ELastOp::None;
    return 1;
}

long CFile::GetPos(uint32_t* position, long flags)
{
    long at = m_file ? std::ftell(m_file) : -1;
    // Positions are reported in 32 bits, so one beyond UINT32_MAX is an error instead of being cut
    // short.
    if (at < 0 || static_cast<unsigned long>(at) > UINT32_MAX)
        return xError_Func(kErrGetPos, __FILE__, __LINE__);
    uint32_t value = static_cast<uint32_t>(at);
    // With a window starting at 100, file position 140 is reported as 40.
    if (!(flags & kSeekFile))
        value -= m_boundsStart;
    if (position)
        *position = value;
    return 1;
}

long CFile::GetSize(uint32_t* size)
{
    uint32_t saved = 0;
    uint32_t end = 0;
    // The position is saved as a file offset but the end is taken relative to the window. Start
    // 100 and length 50 seek to 150 and yield 50; with length 0 in a 400-byte file the result is
    // 300.
    if (!GetPos(&saved, kSeekFile) || !Seek(0, kSeekEnd) || !GetPos(&end, 0))
        return 0;
    // The saved value is absolute, so the window start must not be added again on the way back.
    if (!Seek(static_cast<long>(saved), kSeekStart | kSeekFile))
        return 0;
    if (size)
        *size = end;
    return 1;
}

long CFile::ReadString(char* buffer, long size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = '\0';
    if (!TurnTo(ELastOp::Read))
        return 0;
    int room = size > INT_MAX ? INT_MAX : static_cast<int>(size);
    // Reads up to size - 1 characters and keeps the newline, so an empty line returns 1 while 0
    // means end of file or failure. The rest of a longer line comes with the next call.
    if (!std::fgets(buffer, room, m_file)) {
        buffer[0] = '\0';
        return 0;
    }
    return static_cast<long>(std::strlen(buffer));
}

long CFile::Print(const char* format, ...)
{
    if (!format)
        return Write("", 0);
    char text[kPrintBufferSize];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    // vsnprintf returns the length the full text would need, so 1024 already means that the last
    // character was cut off. The notice then replaces the whole text, and no truncated part is
    // written.
    if (length < 0 || length >= kPrintBufferSize) {
        std::strcpy(text, s_printTooLong);
        length = static_cast<int>(std::strlen(text));
    }
    return Write(text, static_cast<unsigned long>(length));
}
