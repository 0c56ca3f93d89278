#pragma once
// The framework clock counts milliseconds in 32 bits and wraps about every
// 49 days; a table that runs across the wrap must still see its deadlines.

#include <cstdint>

// Whether `deadline` has come at `now`: the time since it, read as a signed
// 32-bit span, is not negative (right within 24 days either side of it).
inline bool xQkReached(uint32_t now, uint32_t deadline)
{
    return static_cast<int32_t>(now - deadline) >= 0;
}
