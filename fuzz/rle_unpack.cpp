// Fuzz target: the run-length decoder and the fixed-point reader. The first
// byte gives the field widths, the second the output capacity.
#include <cstdint>
#include <vector>

#include "corekit/testing/ProcessGlobals.h"
#include "corekit/CRle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    if (size < 2)
        return 0;
    CRle rle;
    rle.Init(data[0] & 0x1F, data[0] >> 5);
    std::vector<unsigned char> packed(data + 2, data + size);
    std::vector<unsigned char> fields(data[1]);
    rle.Unpack(packed.data(), fields.data(), static_cast<long>(packed.size()), static_cast<long>(fields.size()));
    std::vector<double> values(data[1] % 64 + 1);
    rle.UnpackDoubles(values.data(), reinterpret_cast<const char*>(packed.data()), static_cast<long>(packed.size()),
        static_cast<long>(values.size()));
    return 0;
}
