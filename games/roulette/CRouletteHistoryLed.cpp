/*
 * Keeps a fixed window of recent numbers by shifting the array on each push, and takes a whole
 * window from outside only once all its entries have passed the range check.
 */
#include "CRouletteHistoryLed.h"

CRouletteHistoryLed::CRouletteHistoryLed()
{
    CRouletteHistoryLed::Clear();
}

void CRouletteHistoryLed::Clear()
{
    for (unsigned long& entry : m_entries)
        entry = kWqNoNumber;
}

void CRouletteHistoryLed::Push(unsigned long number)
{
    // Moves from the back, so that each entry is copied on before it is overwritten.
    for (long i = kWqHistoryLength - 1; i > 0; --i)
        m_entries[i] = m_entries[i - 1];
    m_entries[0] = number;
}

long CRouletteHistoryLed::Set(const unsigned long* entries, long pockets)
{
    for (long i = 0; i < kWqHistoryLength; ++i)
        if (entries[i] != kWqNoNumber && entries[i] >= static_cast<unsigned long>(pockets))
            return 0;
    for (long i = 0; i < kWqHistoryLength; ++i)
        m_entries[i] = entries[i];
    return 1;
}
