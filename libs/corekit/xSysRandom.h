#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The operating system's cryptographic random generator.

#include <cstddef>

// Fills the buffer with random bytes; 1, or 0 when the system cannot give
// any (the buffer's contents are then undefined).
long xPlatRandomBytes(void* buffer, size_t size);

COREKIT_PUBLIC_END
