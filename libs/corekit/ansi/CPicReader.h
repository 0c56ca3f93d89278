#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The byte reader of the picture types: buffered reads from a CFile's bounds
// window that unscramble every byte while the file is a scrambled one, and
// that never deliver the scrambled-file trailer as picture data.
//
// Positions count from the start of the file's bounds window.

#include <cstdint>

class CFile;

class CPicReader {
public:
    CPicReader() = default;
    CPicReader(const CPicReader&) = delete;
    CPicReader& operator=(const CPicReader&) = delete;

    // Reads from the file's present position on. 0 when the file's size or
    // position cannot be found (the current error says why).
    long Begin(CFile* file, bool scrambled);

    // false at the end of the data.
    bool ReadByte(uint8_t* out)
    {
        if (m_bufPos == m_bufLen && !Refill())
            return false;
        *out = m_buf[m_bufPos++];
        return true;
    }
    // Exactly length bytes, else false.
    bool Read(void* out, uint32_t length);
    bool Skip(uint32_t length);
    bool SeekTo(uint32_t offset);

    uint32_t Position() const { return m_bufStart + m_bufPos; }
    // Bytes of picture data in the window (the trailer not counted).
    uint32_t Size() const { return m_size; }
    uint32_t Left() const { return m_size - Position(); }

private:
    bool Refill();

    static constexpr uint32_t kBufferSize = 4096;

    CFile* m_file = nullptr;
    bool m_scrambled = false;
    uint32_t m_size = 0;
    // The buffer holds the bytes [m_bufStart, m_bufStart + m_bufLen).
    uint32_t m_bufStart = 0;
    uint32_t m_bufLen = 0;
    uint32_t m_bufPos = 0;
    uint8_t m_buf[kBufferSize];
};

COREKIT_PUBLIC_END
