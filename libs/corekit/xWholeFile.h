#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// Whole files in one call.

// Reads exactly length bytes from the start of the file; 0 when it cannot be
// opened or holds fewer bytes (the file layer's errors).
long xReadFile(const char* path, void* buffer, unsigned long length);
// Creates or truncates the file and writes the bytes; missing folders are
// not created.
long xWriteFile(const char* path, const void* data, unsigned long length);

COREKIT_PUBLIC_END
