/*
 * Turns longs, doubles and texts into one growing row of bytes and reads them back through a
 * single cursor. The Add methods encode a value and pass it to Append, which writes at the end and
 * leaves the cursor alone; number reads go through Take, which checks the remaining bytes before
 * it moves the cursor. No type is stored with a value, so reads must repeat the types and order of
 * the writes. Adding and reading are refused until Init or Load has succeeded.
 */
#include "common/table/server/CVarStore.h"

#include <cstring>
#include <new>

#include "corekit/xErrorf.h"

namespace {

// Shifting makes the stored order independent of the host's own byte order: 0x01020304 becomes 04
// 03 02 01.
void Put32(uint8_t* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Get32(const uint8_t* p)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(p[i]) << (8 * i);
    return value;
}

} // namespace

long CVarStore::Init(long bytes)
{
    // Freed before the check, so a refused size also leaves the store empty and unallocated.
    Free();
    if (bytes < 0 || static_cast<size_t>(bytes) > kMaxBytes)
        return xErrorf(
            "CServerTableBase::InitVarStore: A store of %ld bytes is beyond the bound of %zu", bytes, kMaxBytes);
    try {
        // Reserves capacity only; the size stays 0, so the first value lands at offset 0.
        m_data.reserve(static_cast<size_t>(bytes));
    } catch (const std::bad_alloc&) {
        return xErrorf("%s", "CServerTableBase::InitVarStore: No memory for varstore");
    }
    m_allocated = true;
    return 1;
}

long CVarStore::Load(const void* data, long length)
{
    // The old bytes go first, so data must not point into this store.
    Free();
    // Null with length 0 passes and gives an allocated, empty store.
    if (length < 0 || static_cast<size_t>(length) > kMaxBytes || (!data && length > 0))
        return xErrorf("CServerTableBase::LoadVarStore: A stored var store of %ld bytes cannot be taken", length);
    try {
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_data.assign(bytes, bytes + length);
    } catch (const std::bad_alloc&) {
        return xErrorf("%s", "CServerTableBase::LoadVarStore: No memory for varstore");
    }
    m_allocated = true;
    return 1;
}

void CVarStore::Free()
{
    // Swapping with a temporary gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(m_data);
    m_cursor = 0;
    m_allocated = false;
    m_failed = false;
}

long CVarStore::Append(const uint8_t* bytes, size_t count, const char* who)
{
    if (!m_allocated)
        return xErrorf("CServerTableBase::%s: NULL POINTER encountered in var store!!!", who);
    // Checked before the insert, so a refused value leaves no partial bytes behind.
    if (m_data.size() + count > kMaxBytes)
        return xErrorf("CServerTableBase::%s: The var store is full (%zu bytes)", who, m_data.size());
    try {
        m_data.insert(m_data.end(), bytes, bytes + count);
    } catch (const std::bad_alloc&) {
        return xErrorf("CServerTableBase::%s: No memory to enlarge the var store", who);
    }
    return 1;
}

long CVarStore::Take(uint8_t* bytes, size_t count, const char* who)
{
    if (!m_allocated) {
        // Stays set until the next Free, Init or Load; Rewind does not clear it.
        m_failed = true;
        return xErrorf("CServerTableBase::%s: NULL POINTER encountered in var store!!!", who);
    }
    // The cursor never passes the size, so the subtraction cannot wrap. With 10 bytes, cursor 8
    // and count 4, 2 < 4 fails and the cursor stays at 8.
    if (m_data.size() - m_cursor < count) {
        m_failed = true;
        return xErrorf("CServerTableBase::%s: Read beyond the end of the var store (%zu bytes wanted at %zu of %zu)",
            who, count, m_cursor, m_data.size());
    }
    std::memcpy(bytes, m_data.data() + m_cursor, count);
    m_cursor += count;
    return 1;
}

long CVarStore::AddLong(long value)
{
    uint8_t bytes[4];
    // Keeps the low 32 bits: -2 is stored as FE FF FF FF, and GetLong restores the sign through
    // int32_t.
    Put32(bytes, static_cast<uint32_t>(value));
    return Append(bytes, sizeof(bytes), "SSAddLong");
}

long CVarStore::AddDouble(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    uint8_t bytes[8];
    Put32(bytes, static_cast<uint32_t>(bits));
    Put32(bytes + 4, static_cast<uint32_t>(bits >> 32));
    return Append(bytes, sizeof(bytes), "SSAddDouble");
}

long CVarStore::AddString(const char* text)
{
    if (!text)
        text = "";
    // The added 1 stores the zero byte that GetString searches for: "abc" takes 4 bytes, a null or
    // empty text 1.
    return Append(reinterpret_cast<const uint8_t*>(text), std::strlen(text) + 1, "SSAddString");
}

long CVarStore::GetLong(long* value)
{
    uint8_t bytes[4];
    *value = 0;
    if (!Take(bytes, sizeof(bytes), "SSGetLong"))
        return 0;
    *value = static_cast<int32_t>(Get32(bytes));
    return 1;
}

long CVarStore::GetDouble(double* value)
{
    uint8_t bytes[8];
    *value = 0.0;
    if (!Take(bytes, sizeof(bytes), "SSGetDouble"))
        return 0;
    const uint64_t bits = Get32(bytes) | (static_cast<uint64_t>(Get32(bytes + 4)) << 32);
    std::memcpy(value, &bits, sizeof(bits));
    return 1;
}

long CVarStore::GetString(char* buffer, long size)
{
    if (buffer && size > 0)
        buffer[0] = '\0';
    if (!m_allocated) {
        m_failed = true;
        return xErrorf("%s", "CServerTableBase::SSGetString: NULL POINTER encountered in var store!!!");
    }
    const void* end
        = m_cursor < m_data.size() ? std::memchr(m_data.data() + m_cursor, 0, m_data.size() - m_cursor) : nullptr;
    if (!end) {
        m_failed = true;
        return xErrorf("CServerTableBase::SSGetString: No text ends in the var store at %zu of %zu bytes", m_cursor,
            m_data.size());
    }
    const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(end) - (m_data.data() + m_cursor));
    if (buffer && size > 0) {
        // One place is kept for the zero byte: "Hello" with size 4 copies 3 characters, "Hel".
        const size_t copied = length < static_cast<size_t>(size - 1) ? length : static_cast<size_t>(size - 1);
        std::memcpy(buffer, m_data.data() + m_cursor, copied);
        buffer[copied] = '\0';
    }
    // Steps over the whole text even when it was cut or no buffer was given, so the next read
    // starts at the next value.
    m_cursor += length + 1;
    return 1;
}
