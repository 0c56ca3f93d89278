/*
 * Checks a printf format taken from outside against the values the caller really passes before it
 * formats with it. xCheckedFormat runs xFormatMatches first and turns to the fallback on a
 * mismatch.
 */
#include "common/core/xCheckedFormat.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

long xFormatMatches(const char* format, const char* signature)
{
    if (!format || !signature)
        return 0;
    const char* want = signature;
    for (const char* p = format; *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        while (*p && std::strchr("-+ #0", *p))
            ++p;
        while (std::isdigit(static_cast<unsigned char>(*p)))
            ++p;
        if (*p == '.') {
            ++p;
            while (std::isdigit(static_cast<unsigned char>(*p)))
                ++p;
        }
        // The format "%-8s: %.2f" gives 's' and then 'f', so it matches the signature "sf". A lone
        // '%' at the end leaves kind at 0 and is refused here, before the loop could step past the
        // terminator.
        char kind = 0;
        if (*p == 's' || *p == 'f')
            kind = *p;
        else if (p[0] == 'l' && p[1] == 'd')
            kind = 'd', ++p;
        if (!kind || *want != kind)
            return 0;
        ++want;
    }
    // Letters left over mean the format has fewer conversions than the caller has values.
    return *want == 0 ? 1 : 0;
}

size_t xCheckedFormat(char* buffer, size_t size, const char* format, const char* fallback, const char* signature, ...)
{
    if (!buffer || size == 0)
        return 0;
    const char* use = xFormatMatches(format, signature) ? format : fallback;
    buffer[0] = 0;
    if (!use)
        return 0;
    va_list args;
    va_start(args, signature);
    const int written = std::vsnprintf(buffer, size, use, args);
    va_end(args);
    if (written < 0) {
        buffer[0] = 0;
        return 0;
    }
    // vsnprintf returns the length the uncut text would have had, so the bytes really written are
    // counted in the buffer.
    return std::strlen(buffer);
}
