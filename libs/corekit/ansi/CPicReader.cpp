/*
 * Delivers a file's bytes through one buffer that Refill loads, and unscrambles where needed, a
 * piece at a time. Begin must come first. The file's own position stays at the end of the stretch
 * the buffer covers, so Refill can read on without seeking.
 */
#include "corekit/ansi/CPicReader.h"

#include <algorithm>
#include <cstring>

#include "corekit/ansi/CFile.h"
#include "corekit/xCrypt.h"

long CPicReader::Begin(CFile* file, bool scrambled)
{
    m_file = file;
    m_scrambled = scrambled;
    m_size = 0;
    m_bufStart = m_bufLen = m_bufPos = 0;
    uint32_t size = 0;
    uint32_t at = 0;
    if (!file || !file->GetSize(&size) || !file->GetPos(&at, 0))
        return 0;
    if (scrambled)
        size = size >= kScrambleTrailerSize ? size - kScrambleTrailerSize : 0;
    m_size = size;
    // A start beyond the data is pulled back to its end, which keeps Left from wrapping below
    // zero.
    m_bufStart = std::min(at, size);
    return 1;
}

bool CPicReader::Refill()
{
    uint32_t next = m_bufStart + m_bufLen;
    if (!m_file || next >= m_size)
        return false;
    uint32_t length = std::min(kBufferSize, m_size - next);
    if (!m_file->Read(m_buf, length))
        return false;
    if (m_scrambled)
        xDecrypt(reinterpret_cast<char*>(m_buf), length);
    m_bufStart = next;
    m_bufLen = length;
    m_bufPos = 0;
    return true;
}

bool CPicReader::Read(void* out, uint32_t length)
{
    auto* to = static_cast<uint8_t*>(out);
    while (length > 0) {
        if (m_bufPos == m_bufLen && !Refill())
            return false;
        uint32_t part = std::min(length, m_bufLen - m_bufPos);
        std::memcpy(to, m_buf + m_bufPos, part);
        m_bufPos += part;
        to += part;
        length -= part;
    }
    return true;
}

bool CPicReader::Skip(uint32_t length)
{
    if (length > Left())
        return false;
    return SeekTo(Position() + length);
}

bool CPicReader::SeekTo(uint32_t offset)
{
    if (!m_file || offset > m_size)
        return false;
    // The end of the buffer counts as inside: m_bufPos then equals m_bufLen, and the next read
    // refills from there.
    if (offset >= m_bufStart && offset <= m_bufStart + m_bufLen) {
        m_bufPos = offset - m_bufStart;
        return true;
    }
    if (!m_file->Seek(static_cast<long>(offset), kSeekStart))
        return false;
    m_bufStart = offset;
    m_bufLen = m_bufPos = 0;
    return true;
}
