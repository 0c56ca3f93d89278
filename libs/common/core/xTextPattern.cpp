/*
 * Builds the result in a local string in one pass over the pattern and swaps it out only once the
 * whole pattern has proved valid.
 */
#include "common/core/xTextPattern.h"

bool xFillTextPattern(const char* pattern, const char* value, std::string* out)
{
    if (!pattern || !value || !out)
        return false;
    std::string text;
    int slots = 0;
    for (const char* p = pattern; *p; ++p) {
        if (*p != '%') {
            text += *p;
            continue;
        }
        // After a '%' at the end this reads the terminating zero, which matches no case and
        // returns before the loop could step past it.
        ++p;
        if (*p == '%') {
            text += '%';
        } else if (*p == 's' && slots == 0) {
            text += value;
            ++slots;
        } else {
            return false; // a second "%s", another conversion, or a '%' at the end
        }
    }
    if (slots != 1)
        return false;
    out->swap(text);
    return true;
}
