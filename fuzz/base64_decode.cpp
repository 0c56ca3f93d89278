// Fuzz target: the Base64 decoder; whatever decodes must encode back to text
// that decodes to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "corekit/testing/ProcessGlobals.h"
#include "corekit/CBase64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    std::vector<unsigned char> text(data, data + size);
    unsigned char* decoded = nullptr;
    unsigned long length = 0;
    // Refusing the input is a valid outcome; only text that the decoder accepts must survive the
    // round trip.
    if (!CBase64::Decode(text.data(), text.size(), decoded, length))
        return 0;
    unsigned char* encoded = nullptr;
    unsigned long encodedLength = 0;
    // The parity of the input size picks the last argument, so a corpus reaches both settings.
    if (!CBase64::Encode(decoded, length, encoded, encodedLength, size % 2))
        std::abort();
    unsigned char* again = nullptr;
    unsigned long againLength = 0;
    // The lengths are compared first, so memcmp runs only when both buffers hold that many bytes.
    if (!CBase64::Decode(encoded, encodedLength, again, againLength) || againLength != length
        || std::memcmp(again, decoded, length) != 0)
        std::abort();
    xFreeMem(decoded, __FILE__, __LINE__);
    xFreeMem(encoded, __FILE__, __LINE__);
    xFreeMem(again, __FILE__, __LINE__);
    return 0;
}
