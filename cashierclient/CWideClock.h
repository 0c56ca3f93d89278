#pragma once
// The framework's millisecond clock widened to 64 bits: every reading adds
// the time since the previous one (across the 32-bit clock's wrap), so the
// cashier's request times never wrap and keep their millisecond precision
// however long the program runs. Read at least once every 49 days, which
// every loop pass does.

#include <cstdint>

class CWideClock {
public:
    CWideClock();
    // Milliseconds since the clock object was made.
    uint64_t Now();

private:
    uint32_t m_last;
    uint64_t m_total = 0;
};
