#pragma once
// The rounds of a keno play as (round number, hits) pairs in the order they
// were played, and the same as one flat array (round, hits, round, hits, ...)
// for the wire and the game store, built again only after a change.

#include <cstdint>
#include <utility>
#include <vector>

class CKenoHits {
public:
    virtual ~CKenoHits() = default;

    long Add(uint32_t round, uint32_t hits);
    long Clear();
    // One entry for each whole pair of the n values; a trailing odd value
    // is left out.
    long SetFromArray(const uint32_t* values, unsigned long n);
    // The flat array (GetArraySize values), owned by the record and valid
    // until its next change.
    const uint32_t* GetArray();
    unsigned long GetArraySize() const { return static_cast<unsigned long>(2 * m_entries.size()); }
    unsigned long GetEntryCount() const { return static_cast<unsigned long>(m_entries.size()); }

private:
    std::vector<std::pair<uint32_t, uint32_t>> m_entries;
    std::vector<uint32_t> m_cache;
    bool m_dirty = true;
};
