#include "CKenoNumbers.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include "GameTables.h"
#include "corekit/xRandom.h"

namespace {

// An exactly uniform value from 0 to n - 1 (n at least 1) out of two words
// of the generator: only values below the largest multiple of n that fits
// are kept.
uint64_t Uniform64(uint64_t n)
{
    const uint64_t limit = n * (UINT64_MAX / n);
    uint64_t value;
    do {
        value = (static_cast<uint64_t>(xRand32()) << 32) | xRand32();
    } while (value >= limit);
    return value % n;
}

} // namespace

CKenoNumbers::~CKenoNumbers()
{
    delete[] m_items;
}

CKenoNumbers::CKenoNumbers(const CKenoNumbers& other)
{
    *this = other;
}

CKenoNumbers& CKenoNumbers::operator=(const CKenoNumbers& other)
{
    if (this == &other)
        return *this;
    if (Alloc(other.m_capacity))
        CopyFrom(other);
    return *this;
}

long CKenoNumbers::Alloc(unsigned long n)
{
    Free();
    if (n)
        m_items = new (std::nothrow) uint32_t[n];
    m_capacity = m_items ? n : 0;
    Clear();
    return m_capacity == n ? 1 : 0;
}

long CKenoNumbers::Free()
{
    delete[] m_items;
    m_items = nullptr;
    m_capacity = 0;
    m_count = 0;
    return 1;
}

long CKenoNumbers::Clear()
{
    m_count = 0;
    if (!m_items)
        return 0;
    std::fill(m_items, m_items + m_capacity, 0u);
    return 1;
}

long CKenoNumbers::Add(uint32_t v)
{
    if (Contains(v) || m_count >= m_capacity)
        return 0;
    m_items[m_count++] = v;
    return 1;
}

long CKenoNumbers::Remove(uint32_t v)
{
    const unsigned long at = Find(v);
    if (at == static_cast<unsigned long>(-1))
        return 0;
    std::copy(m_items + at + 1, m_items + m_count, m_items + at);
    m_items[--m_count] = 0;
    return 1;
}

unsigned long CKenoNumbers::Find(uint32_t v) const
{
    for (unsigned long index = 0; index < m_count; ++index)
        if (m_items[index] == v)
            return index;
    return static_cast<unsigned long>(-1);
}

long CKenoNumbers::GetAt(unsigned long index, uint32_t* out) const
{
    if (index >= m_count || !out)
        return 0;
    *out = m_items[index];
    return 1;
}

uint32_t* CKenoNumbers::SetCount(unsigned long n)
{
    if (n > m_capacity)
        return nullptr;
    m_count = n;
    return m_items;
}

long CKenoNumbers::CopyFrom(const CKenoNumbers& other)
{
    if (other.m_count > m_capacity)
        return 0;
    std::copy(other.m_items, other.m_items + other.m_count, m_items);
    std::fill(m_items + other.m_count, m_items + m_capacity, 0u);
    m_count = other.m_count;
    return 1;
}

long CKenoNumbers::IsUnique() const
{
    for (unsigned long index = 0; index < m_count; ++index)
        for (unsigned long later = index + 1; later < m_count; ++later)
            if (m_items[index] == m_items[later])
                return 0;
    return 1;
}

long CKenoNumbers::Draw()
{
    if (!Clear())
        return 0;
    if (m_capacity >= kQkNumbers)
        return 0;
    // The numbers not drawn yet stand in pool[m_count..]; each one drawn
    // is swapped to the front. Several numbers come from one 64-bit value:
    // a uniform value below r * (r - 1) * ... is one uniform choice among
    // r, then among r - 1, and so on, so a draw costs about two 64-bit
    // values of the generator instead of a 32-bit value and some repeats
    // for every number.
    uint32_t pool[kQkNumbers];
    for (uint32_t index = 0; index < kQkNumbers; ++index)
        pool[index] = index + 1;
    while (m_count < m_capacity) {
        uint64_t range = 1;
        unsigned long batch = 0;
        while (m_count + batch < m_capacity && range <= UINT64_MAX / (kQkNumbers - m_count - batch)) {
            range *= kQkNumbers - m_count - batch;
            ++batch;
        }
        uint64_t value = Uniform64(range);
        for (; batch > 0; --batch) {
            const uint64_t left = kQkNumbers - m_count;
            std::swap(pool[m_count], pool[m_count + value % left]);
            value /= left;
            m_items[m_count] = pool[m_count];
            ++m_count;
        }
    }
    return IsUnique();
}

unsigned long CKenoNumbers::CountHits(const CKenoNumbers* picks) const
{
    if (!picks)
        return 0;
    // One pass over this set marks its board numbers; a value off the
    // board is looked up the slow way.
    uint64_t held[2] = {};
    for (unsigned long index = 0; index < m_count; ++index)
        if (m_items[index] < 128)
            held[m_items[index] >> 6] |= uint64_t{1} << (m_items[index] & 63);
    unsigned long hits = 0;
    for (unsigned long index = 0; index < picks->m_count; ++index) {
        const uint32_t v = picks->m_items[index];
        if (v < 128 ? (held[v >> 6] >> (v & 63)) & 1 : Contains(v))
            ++hits;
    }
    return hits;
}

long CKenoNumbers::GetCorrect(const CKenoNumbers* picks, CKenoNumbers* out) const
{
    if (!picks || !out || !out->Alloc(kQkMaxPicks))
        return 0;
    for (unsigned long index = 0; index < m_count; ++index)
        if (picks->Contains(m_items[index]) && !out->Add(m_items[index]))
            return 0;
    return 1;
}
