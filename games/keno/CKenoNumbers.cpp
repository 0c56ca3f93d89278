#include "CKenoNumbers.h"

#include <algorithm>
#include <new>

#include "GameTables.h"
#include "corekit/xRandom.h"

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
    // A flag a number keeps the draw at one look per try.
    bool drawn[kQkNumbers + 1] = {};
    while (m_count < m_capacity) {
        const uint32_t v = xRand(kQkNumbers) + 1;
        if (drawn[v])
            continue;
        drawn[v] = true;
        m_items[m_count++] = v;
    }
    return IsUnique();
}

unsigned long CKenoNumbers::CountHits(const CKenoNumbers* picks) const
{
    if (!picks)
        return 0;
    unsigned long hits = 0;
    for (unsigned long index = 0; index < picks->m_count; ++index)
        if (Contains(picks->m_items[index]))
            ++hits;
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
