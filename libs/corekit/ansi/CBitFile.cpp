/*
 * Reads and writes a file bit by bit through one shared byte: reading takes bits off its top,
 * writing pushes them in at the bottom. m_bitCount holds the bits left while reading but the bits
 * collected while writing, so FlushBits has to end a write and FlushBitbuf has to drop what a read
 * left over.
 */
#include "corekit/ansi/CBitFile.h"

CBitFile::CBitFile()
    : m_bitBuffer(0)
    , m_bitCount(0)
{
}

CBitFile::~CBitFile() = default;

short CBitFile::ReadBit()
{
    if (m_bitCount == 0) {
        unsigned char byte = 0;
        if (!ReadByte(&byte))
            byte = 0;
        m_bitBuffer = byte;
        m_bitCount = 8;
    }
    short bit = (m_bitBuffer & 0x80) ? 1 : 0;
    m_bitBuffer = static_cast<uint8_t>(m_bitBuffer << 1);
    --m_bitCount;
    return bit;
}

short CBitFile::ReadBits(long n)
{
    if (n > 16)
        n = 16;
    unsigned value = 0;
    for (long i = 0; i < n; ++i)
        value = (value << 1) | static_cast<unsigned>(ReadBit());
    return static_cast<short>(value);
}

void CBitFile::WriteBit(long bit)
{
    m_bitBuffer = static_cast<uint8_t>((m_bitBuffer << 1) | (bit ? 1 : 0));
    if (++m_bitCount == 8) {
        WriteByte(static_cast<char>(m_bitBuffer));
        m_bitBuffer = 0;
        m_bitCount = 0;
    }
}

void CBitFile::WriteBits(unsigned long value, long n)
{
    // An n of 256 becomes 0 and writes nothing; from 33 on, the leading bits are zeros.
    const unsigned count = static_cast<uint8_t>(n);
    for (unsigned i = count; i-- > 0;)
        WriteBit(i < 32 ? (value >> i) & 1 : 0);
}

void CBitFile::FlushBits()
{
    // The pending bits move to the top of the byte: 101 becomes 10100000.
    if (m_bitCount > 0)
        WriteByte(static_cast<char>(m_bitBuffer << (8 - m_bitCount)));
    FlushBitbuf();
}

void CBitFile::FlushBitbuf()
{
    m_bitBuffer = 0;
    m_bitCount = 0;
}
