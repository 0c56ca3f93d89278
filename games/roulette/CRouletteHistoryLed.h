#pragma once
// The last seventeen numbers of a roulette table, the newest first; an entry
// that holds no number yet is kWqNoNumber. The server keeps and sends it
// with every spin (CRouletteServerHistoryLed); the client shows it.

#include "GameTables.h"

class CRouletteHistoryLed {
public:
    CRouletteHistoryLed();
    virtual ~CRouletteHistoryLed() = default;

    // Every entry back to kWqNoNumber.
    virtual void Clear();
    // The number goes in front; the oldest entry drops out.
    virtual void Push(unsigned long number);
    // Takes seventeen entries over; 0 (nothing changes) when one is neither
    // a number of a wheel of `pockets` numbers nor kWqNoNumber.
    virtual long Set(const unsigned long* entries, long pockets);

    const unsigned long* Entries() const { return m_entries; }

protected:
    unsigned long m_entries[kWqHistoryLength];
};
