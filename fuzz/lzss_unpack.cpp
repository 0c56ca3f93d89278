// Fuzz target: the LZSS memory unpacker on arbitrary packed data. The first
// two bytes give the output capacity. Whatever unpacks must pack and unpack
// back to the same bytes, and the general unpacker (taken when a progress
// callback is set) must agree with the whole-stream one in result, count and
// bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "corekit/testing/ProcessGlobals.h"
#include "corekit/CLzss.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    if (size < 2)
        return 0;
    size_t capacity = static_cast<size_t>(data[0]) << 8 | data[1];
    std::vector<char> packed(data + 2, data + size);
    std::vector<char> out(capacity);
    static CLzss lzss;
    unsigned long length = capacity;
    long ok = lzss.ExpandBuffer(packed.data(), packed.size(), out.empty() ? nullptr : out.data(), &length);
    static CLzss general;
    general.SetCallback([](long, long, long) {}, 1000000);
    std::vector<char> generalOut(capacity);
    unsigned long generalLength = capacity;
    if (general.ExpandBuffer(packed.data(), packed.size(), generalOut.empty() ? nullptr : generalOut.data(),
            &generalLength)
            != ok
        || generalLength != length || generalOut != out)
        std::abort();
    if (!ok || length == 0)
        return 0;
    if (length > capacity)
        std::abort();

    unsigned long repacked = length;
    char* block = lzss.CompressBuffer(out.data(), &repacked);
    if (!block)
        std::abort();
    std::vector<char> back(length);
    unsigned long backLength = length;
    if (!lzss.ExpandBuffer(block, repacked, back.data(), &backLength) || backLength != length
        || std::memcmp(back.data(), out.data(), length) != 0)
        std::abort();
    xFreeMem(block, __FILE__, __LINE__);
    return 0;
}
