#pragma once
// Test support: a TCP port on the loopback address that was free a moment
// ago (briefly bound, then released); 0 when none could be had.

#include <cstdint>

uint16_t FreeLoopbackPort();
