// Fuzz target: a resource text of arbitrary bytes made ready for a scroll
// control. The result never grows, never holds a '%' and always ends.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/core/CParsedScrollText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    CParsedScrollText converted;
    if (!converted.SetText(text.c_str()))
        std::abort();
    const char* out = converted.GetText();
    if (!out || std::strlen(out) > std::strlen(text.c_str()) || std::strchr(out, '%'))
        std::abort();
    return 0;
}
