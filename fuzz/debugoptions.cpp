// Fuzz target: the reader of debug option files (name=value lines).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xDebug.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/ProcessGlobals.h"

namespace {

bool IsAsciiAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// What reaches the program is never empty and is trimmed to letters and
// digits at both ends; a piece holds at most 98 characters.
void Check(const char* name, const char* value)
{
    for (const char* text : { name, value }) {
        const size_t length = std::strlen(text);
        if (length == 0 || length > 96 || !IsAsciiAlnum(text[0]) || !IsAsciiAlnum(text[length - 1]))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string s_path = "debugoptions_" + std::to_string(getpid()) + ".cfg";
    FILE* out = std::fopen(s_path.c_str(), "wb");
    if (!out)
        return 0;
    if (size)
        std::fwrite(data, 1, size, out);
    std::fclose(out);

    // Fresh globals per input: the options change the debug switches.
    if (xMakeGlobals())
        xGetDebugOptions(s_path.c_str(), Check);
    xDestroyGlobals();
    std::remove(s_path.c_str());
    return 0;
}
