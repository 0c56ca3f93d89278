/*
 * Hands text to the receiver set last, or to standard error while none is set; null is ignored.
 */
#include "xDebuggerOutput.h"

#include <cstdio>

namespace {

TDebuggerOutput s_output = nullptr;

} // namespace

void xDebuggerOutput(const char* text)
{
    if (!text)
        return;
    if (s_output) {
        s_output(text);
        return;
    }
    std::fputs(text, stderr);
}

void xSetDebuggerOutput(TDebuggerOutput output)
{
    s_output = output;
}
