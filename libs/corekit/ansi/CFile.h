#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The framework's binary file: a buffered C-runtime file with access flags,
// a byte order for typed values chosen at open, and a bounds window that
// makes a stretch of a larger file look like a file of its own.
//
// The window (start, length) moves the origin of Seek, GetPos and GetSize;
// a length of 0 means "up to the end of the file". Reads and writes are not
// limited by it. Names go through xResolveFileName, so '\' and '/' both
// separate folders and a name is found regardless of case.

#include <cstdint>
#include <cstdio>

#include "corekit/ansi/CFileBase.h"

class CFile : public CFileBase {
public:
    CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Flags: see CFileBase.h. A file that is open is closed first.
    long Open(const char* path, long flags) override;
    // Exactly length bytes: error 5 at the end of the file, 6 otherwise.
    long Read(void* buffer, unsigned long length) override;
    long SetFileBounds(unsigned long start, unsigned long length) override;
    long Write(const void* data, unsigned long length) override;
    // At the end of the file: 0 without touching the current error.
    long ReadByte(signed char* out) override;
    long WriteByte(char value) override;
    long ReadWord(int16_t* out) override;
    long WriteWord(int16_t value) override;
    long ReadLong(int32_t* out) override;
    long WriteLong(int32_t value) override;
    long ReadFloat(float* out) override;
    long WriteFloat(float value) override;
    long ReadDouble(double* out) override;
    long WriteDouble(double value) override;
    long Seek(long offset, long flags) override;
    long GetPos(uint32_t* position, long flags) override;
    long GetSize(uint32_t* size) override;
    long ReadString(char* buffer, long size) override;
    // A text longer than 1023 characters is written as "**** STRING TO LONG ****\n".
    long Print(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void Close() override;
    virtual ~CFile();

    using CFileBase::GetPos;
    using CFileBase::GetSize;
    using CFileBase::ReadByte;
    using CFileBase::ReadLong;
    using CFileBase::ReadWord;

    bool IsOpen() const { return m_file != nullptr; }
    // Hands buffered bytes to the system; a failure is a write error (7).
    long Flush();
    // Flush, then waits until the disk holds what was written to the file;
    // a failure is a write error (7).
    long Sync();

private:
    // The C runtime wants a seek between a write and a read on one stream
    // (and the other way round); the file inserts it when the direction turns.
    enum class ELastOp : uint8_t { None, Read, Write };
    bool TurnTo(ELastOp direction);
    long ReadSwapped(void* out, unsigned long length);
    long WriteSwapped(const void* data, unsigned long length);

    uint8_t m_processorOrder; // kFileLittleEndian or kFileBigEndian
    std::FILE* m_file;
    uint8_t m_swap;
    uint32_t m_boundsStart;
    uint32_t m_boundsLength;
    ELastOp m_lastOp;
};

COREKIT_PUBLIC_END
