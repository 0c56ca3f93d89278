#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// Texts of resource scripts that are printf formats with a known list of
// values (a name and an amount, two number texts...). Such a text is used
// as a format only when its conversions are exactly the ones the caller
// passes, in that order, so that a script cannot make printf read or write
// memory it was not given.

#include <cstddef>

// 1 when format's conversions are, in order, the letters of signature ('s'
// a string, 'f' a double, 'd' a long, written "ld" in the format); flags,
// a width and a precision of digits are allowed, "%%" is a percent sign;
// '*', 'n' and any other conversion make it 0.
long xFormatMatches(const char* format, const char* signature);

// snprintf into buffer (size bytes, always terminated, a longer text cut)
// when format matches signature; otherwise fallback (a format of the same
// signature the caller trusts) is used. The number of bytes written.
size_t xCheckedFormat(char* buffer, size_t size, const char* format, const char* fallback, const char* signature,
    ...);

COMMON_PUBLIC_END
