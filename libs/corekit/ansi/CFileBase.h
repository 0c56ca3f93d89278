#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The abstract binary file of the framework; CFile is the one implementation.
//
// Typed values (words, longs, floats, doubles) are stored in the byte order
// chosen when the file is opened. Widths are fixed: a word is 16 bits, a long
// 32 bits, whatever `long` is on this machine. Positions and sizes are 32-bit
// file offsets.
//
// Operations return 1 on success and 0 on failure after storing the reason
// in the current error.

#include <cstdint>

// Open flags. The first access bit that is set wins, in the order read,
// write, read-and-write, append.
enum : long {
    kFileRead = 0x001,      // "rb"
    kFileWrite = 0x002,     // "wb": create or truncate
    kFileReadWrite = 0x004, // "rb+": an existing file
    kFileAppend = 0x008,    // "a+": every write goes to the end
    kFileLittleEndian = 0x020,
    kFileBigEndian = 0x040,
    kFileMakeDirs = 0x100, // with write or read-and-write: create missing folders
};

// Seek and position flags. Positions count from the start of the bounds
// window unless kSeekFile is added.
enum : long {
    kSeekStart = 1,
    kSeekCurrent = 2,
    kSeekEnd = 4,
    kSeekFile = 0x80,
};

class CFileBase {
public:
    virtual long Open(const char* path, long flags) = 0;
    virtual long Read(void* buffer, unsigned long length) = 0;
    virtual long SetFileBounds(unsigned long start, unsigned long length) = 0;
    virtual long Write(const void* data, unsigned long length) = 0;
    virtual long ReadByte(signed char* out) = 0;
    virtual long WriteByte(char value) = 0;
    virtual long ReadWord(int16_t* out) = 0;
    virtual long WriteWord(int16_t value) = 0;
    virtual long ReadLong(int32_t* out) = 0;
    virtual long WriteLong(int32_t value) = 0;
    virtual long ReadFloat(float* out) = 0;
    virtual long WriteFloat(float value) = 0;
    virtual long ReadDouble(double* out) = 0;
    virtual long WriteDouble(double value) = 0;
    virtual long Seek(long offset, long flags) = 0;
    virtual long GetPos(uint32_t* position, long flags) = 0;
    virtual long GetSize(uint32_t* size) = 0;
    // One text line of at most size-1 characters, line end kept; its length,
    // 0 at the end of the file.
    virtual long ReadString(char* buffer, long size) = 0;
    virtual long Print(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
    virtual void Close() = 0;

    // The same reads into the other integer types callers keep values in.
    long ReadByte(unsigned char* out) { return ReadByte(reinterpret_cast<signed char*>(out)); }
    long ReadByte(char* out) { return ReadByte(reinterpret_cast<signed char*>(out)); }
    long ReadWord(uint16_t* out) { return ReadWord(reinterpret_cast<int16_t*>(out)); }
    long ReadLong(uint32_t* out) { return ReadLong(reinterpret_cast<int32_t*>(out)); }
    // A 32-bit value sign-extended into a native long.
    long ReadLong(long* out);
    long GetPos(unsigned long* position, long flags);
    long GetSize(unsigned long* size);

protected:
    // Deleting through the interface is not part of it: owners hold CFile.
    ~CFileBase() = default;
};

COREKIT_PUBLIC_END
