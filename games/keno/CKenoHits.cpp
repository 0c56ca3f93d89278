/*
 * Collects round and hit pairs and flattens them on demand. Changes only mark the flat copy as
 * stale, and GetArray rebuilds it at the next request.
 */
#include "CKenoHits.h"

long CKenoHits::Add(uint32_t round, uint32_t hits)
{
    m_entries.emplace_back(round, hits);
    m_dirty = true;
    return 1;
}

long CKenoHits::Clear()
{
    m_entries.clear();
    m_cache.clear();
    m_dirty = true;
    return 1;
}

long CKenoHits::SetFromArray(const uint32_t* values, unsigned long n)
{
    Clear();
    if (!values)
        return 1;
    // With 5 values the pairs at 0 and 2 are taken and the fifth is dropped; with 0 or 1 nothing
    // is.
    for (unsigned long index = 0; index + 1 < n; index += 2)
        m_entries.emplace_back(values[index], values[index + 1]);
    return 1;
}

const uint32_t* CKenoHits::GetArray()
{
    if (m_dirty) {
        m_cache.clear();
        for (const auto& entry : m_entries) {
            m_cache.push_back(entry.first);
            m_cache.push_back(entry.second);
        }
        m_dirty = false;
    }
    return m_cache.data();
}
