#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// Bit fields in a byte buffer owned by the caller: bits are taken and stored
// most significant bit first, bytes filled from their top bit.
//
// A stream given a capacity never reads or writes beyond it: a read past the
// end gives zero bits, a write past it is dropped, and Overrun() tells.

#include <cstdint>

class CBitStream {
public:
    CBitStream();

    // Sets the buffer; the position is left as it is. Without a capacity the
    // caller vouches for the buffer's size.
    void InitStream(unsigned char* buffer);
    void InitStream(unsigned char* buffer, unsigned long capacity);

    // The next n bits (n up to 32), the first one most significant.
    unsigned long ReadBits(long n);
    // The low n bits of value, most significant first.
    void WriteBits(unsigned long value, long n);
    // Stores a partly filled byte, its bits moved to the top, and counts it.
    // The bit buffer keeps its bits: FlushBitbuf restarts for the next stream.
    void FlushBits();
    // Empties the bit buffer and sets the position to 0.
    void FlushBitbuf();

    // Bytes taken from or stored into the buffer so far.
    long GetPosition() const { return m_position; }
    bool Overrun() const { return m_overrun; }

private:
    uint8_t m_bitBuf;
    uint8_t m_bitCount;
    int32_t m_position;
    unsigned char* m_buffer;
    unsigned long m_capacity;
    bool m_bounded;
    bool m_overrun;
};

COREKIT_PUBLIC_END
