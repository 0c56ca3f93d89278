#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A CFile with a one-byte bit buffer, for bit streams such as the LZSS
// packer's. Bits go most significant first; a partly filled last byte is
// padded with zero bits at its low end (FlushBits).
//
// Reading past the end of the file gives zero bits, so a reader that expects
// an end marker made of zeros always finds one.

#include <cstdint>

#include "corekit/ansi/CFile.h"

class CBitFile : public CFile {
public:
    CBitFile();
    // Pending bits are not written: call FlushBits before the file closes.
    ~CBitFile() override;

    short ReadBit();
    // n bits, the first read the most significant; 0 for n <= 0; n is at most 16.
    short ReadBits(long n);
    void WriteBit(long bit);
    // The low n bits of value, most significant first; n is taken as a byte.
    void WriteBits(unsigned long value, long n);
    // Writes the pending bits padded with zeros to a whole byte.
    void FlushBits();
    // Drops the pending bits (when switching between reading and writing).
    void FlushBitbuf();

private:
    uint8_t m_bitBuffer;
    int8_t m_bitCount;
};

COREKIT_PUBLIC_END
