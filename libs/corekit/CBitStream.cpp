/*
 * Moves bit fields that may straddle bytes through a one-byte buffer. Reading and writing share
 * m_bitBuf, m_bitCount and m_position, but the count means unread bits while reading and filled
 * bits while writing, so FlushBitbuf has to come between the two. A writer ends with FlushBits, or
 * its last partial byte never reaches the memory.
 */
#include "corekit/CBitStream.h"

CBitStream::CBitStream()
    : m_bitBuf(0)
    , m_bitCount(0)
    , m_position(0)
    , m_buffer(nullptr)
    , m_capacity(0)
    , m_bounded(false)
    , m_overrun(false)
{
}

void CBitStream::InitStream(unsigned char* buffer)
{
    m_buffer = buffer;
    m_bounded = false;
    m_overrun = false;
}

void CBitStream::InitStream(unsigned char* buffer, unsigned long capacity)
{
    m_buffer = buffer;
    m_capacity = capacity;
    m_bounded = true;
    m_overrun = false;
}

unsigned long CBitStream::ReadBits(long n)
{
    uint32_t result = 0;
    while (n > 0) {
        if (m_bitCount == 0) {
            if (m_bounded && static_cast<unsigned long>(m_position) >= m_capacity) {
                m_overrun = true;
                m_bitBuf = 0;
            } else {
                m_bitBuf = m_buffer[m_position];
            }
            // The position also advances past the end, so GetPosition tells how many bytes the
            // reads asked for.
            ++m_position;
            m_bitCount = 8;
        }
        int take = n < m_bitCount ? static_cast<int>(n) : m_bitCount;
        // With 0xB4 just loaded and take 3, the shift by 5 gives binary 101; on later rounds the
        // mask removes the bits already consumed.
        uint32_t bits = (static_cast<uint32_t>(m_bitBuf) >> (m_bitCount - take)) & ((1u << take) - 1);
        result = (result << take) | bits;
        m_bitCount = static_cast<uint8_t>(m_bitCount - take);
        n -= take;
    }
    return result;
}

void CBitStream::WriteBits(unsigned long value, long n)
{
    // Only the low 32 bits carry a value; wider fields start with zero bits.
    while (n > 32) {
        long zeros = n - 32 < 32 ? n - 32 : 32;
        WriteBits(0, zeros);
        n -= zeros;
    }
    while (n > 0) {
        int take = 8 - m_bitCount;
        if (take > n)
            take = static_cast<int>(n);
        uint32_t bits = static_cast<uint32_t>(value >> (n - take)) & ((1u << take) - 1);
        m_bitBuf = static_cast<uint8_t>((m_bitBuf << take) | bits);
        m_bitCount = static_cast<uint8_t>(m_bitCount + take);
        n -= take;
        if (m_bitCount == 8) {
            if (m_bounded && static_cast<unsigned long>(m_position) >= m_capacity)
                m_overrun = true;
            else
                m_buffer[m_position] = m_bitBuf;
            ++m_position;
            m_bitBuf = 0;
            m_bitCount = 0;
        }
    }
}

void CBitStream::FlushBits()
{
    if (m_bitCount == 0)
        return;
    // Three bits 101 become 0xA0: five zero bits pad the byte on the right.
    uint8_t byte = static_cast<uint8_t>(m_bitBuf << (8 - m_bitCount));
    if (m_bounded && static_cast<unsigned long>(m_position) >= m_capacity)
        m_overrun = true;
    else
        m_buffer[m_position] = byte;
    ++m_position;
}

void CBitStream::FlushBitbuf()
{
    m_bitBuf = 0;
    m_bitCount = 0;
    m_position = 0;
}
