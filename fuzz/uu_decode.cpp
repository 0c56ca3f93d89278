// Fuzz target: the uu text decoder. The first byte gives the output capacity
// in units of 4 bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "corekit/testing/ProcessGlobals.h"
#include "corekit/xUUCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    if (size < 1)
        return 0;
    std::vector<char> text(data + 1, data + size);
    std::vector<char> out(static_cast<size_t>(data[0]) * 4);
    unsigned long n = UUDecode(text.data(), out.data(), text.size(), out.size());
    if (n > out.size())
        std::abort();
    return 0;
}
