/*
 * Packs bytes into printable characters six bits at a time and unpacks them again. Both directions
 * go through the same pair of six-bit helpers, and each writes into a buffer the caller supplies.
 * UUEncode relies on the caller's sizing of that buffer, while UUDecode compares its capacity with
 * each line's byte count before it writes the line.
 */
#include "corekit/xUUCode.h"

#include "corekit/xErrorf.h"

namespace {

constexpr unsigned long kLineBytes = 45;
// A line is read up to its end character or this many characters.
constexpr unsigned long kLineChars = 79;

inline char Encode6(unsigned value)
{
    return static_cast<char>(32 + (value & 0x3F));
}

inline unsigned Decode6(char c)
{
    // Keeping six bits makes '`' (96) decode to 64 & 0x3F = 0, the same as a blank; no character
    // is rejected.
    return (static_cast<unsigned char>(c) - 32u) & 0x3F;
}

inline bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r' || c == '\0';
}

} // namespace

unsigned long UUEncode(const char* data, char* text, unsigned long length)
{
    // Read as unsigned so that shifting a byte above 127 brings in no sign bits.
    const auto* in = reinterpret_cast<const unsigned char*>(data);
    unsigned long out = 0;
    for (unsigned long start = 0; start < length; start += kLineBytes) {
        unsigned long n = length - start < kLineBytes ? length - start : kLineBytes;
        text[out++] = Encode6(static_cast<unsigned>(n));
        // A short last group is padded with zero bits and the length character tells how many
        // bytes count. The single byte 65 gives 65 >> 2 = 16 and (65 << 4) & 0x3F = 16, so its
        // line is "!00" and two blanks.
        for (unsigned long g = 0; g < n; g += 3) {
            unsigned b0 = in[start + g];
            unsigned b1 = g + 1 < n ? in[start + g + 1] : 0;
            unsigned b2 = g + 2 < n ? in[start + g + 2] : 0;
            text[out++] = Encode6(b0 >> 2);
            text[out++] = Encode6((b0 << 4) | (b1 >> 4));
            text[out++] = Encode6((b1 << 2) | (b2 >> 6));
            text[out++] = Encode6(b2);
        }
        text[out++] = '\n';
    }
    return out;
}

unsigned long UUDecode(const char* text, char* data, unsigned long length, unsigned long capacity)
{
    if (!text)
        return 0;
    unsigned long pos = 0;
    unsigned long out = 0;
    while (pos < length) {
        unsigned long lineLength = 0;
        while (lineLength < kLineChars && pos + lineLength < length && !IsLineEnd(text[pos + lineLength]))
            ++lineLength;
        // Characters missing from a short line count as blanks.
        auto at = [&](unsigned long i) { return i < lineLength ? text[pos + i] : ' '; };
        unsigned long n = Decode6(at(0));
        if (n == 0)
            break;
        // The whole line is checked before any of it is written, so data is never overrun; earlier
        // lines are already stored when this returns 0.
        if (out + n > capacity) {
            xErrorf("UUDecode: The decoded data needs more than %lu bytes", capacity);
            return 0;
        }
        for (unsigned long i = 0; i < n; ++i) {
            // Byte 4 lies in the second group, at characters 5 to 8, and is built from v1 and v2.
            unsigned long group = 1 + (i / 3) * 4;
            unsigned v0 = Decode6(at(group));
            unsigned v1 = Decode6(at(group + 1));
            unsigned v2 = Decode6(at(group + 2));
            unsigned v3 = Decode6(at(group + 3));
            unsigned byte = 0;
            switch (i % 3) {
            case 0:
                byte = (v0 << 2) | (v1 >> 4);
                break;
            case 1:
                byte = (v1 << 4) | (v2 >> 2);
                break;
            default:
                byte = (v2 << 6) | v3;
                break;
            }
            data[out++] = static_cast<char>(byte & 0xFF);
        }
        // A line with a count other than 0 has at least one character, so each pass moves forward.
        pos += lineLength;
        if (pos < length && IsLineEnd(text[pos]))
            ++pos;
    }
    return out;
}
