#include "common/game/xLayoutTableText.h"

#include <cstring>
#include <vector>

#include "corekit/CBitStream.h"
#include "corekit/CRle.h"
#include "corekit/xErrorf.h"
#include "corekit/xUUCode.h"

namespace {

constexpr char kLetter = 'Z';
constexpr long kLineBytes = 45;
// Far more fields than any layout has: keeps the sizes below in range.
constexpr long kMaxFields = 4096;
// A run token carries this many fields at most in 1 + 4 + width bits.
constexpr long kMaxRun = 16;
constexpr long kRunHeaderBits = 5;
// Texts longer than this are refused before anything is allocated.
constexpr long kMaxTextLength = 1L << 20;

bool GoodShape(long count, long width)
{
    return count > 0 && count <= kMaxFields && width >= kLayoutTextMinWidth && width <= kLayoutTextMaxWidth;
}

// Bytes that count fields take bit-packed, and at most once run-length packed
// (a single token a field, and the packer's spare byte).
long FieldBytes(long count, long width)
{
    return (count * width + 7) / 8;
}
long PackedBytes(long count, long width)
{
    return count * (1 + width) / 8 + 2;
}

// Characters of the uu lines of n bytes.
long UUChars(long n)
{
    long chars = 0;
    for (long start = 0; start < n; start += kLineBytes) {
        const long bytes = n - start < kLineBytes ? n - start : kLineBytes;
        chars += 1 + 4 * ((bytes + 2) / 3) + 1;
    }
    return chars;
}

} // namespace

long xLayoutTextSize(long count, long width)
{
    if (!GoodShape(count, width))
        return 0;
    return 1 + UUChars(PackedBytes(count, width)) + 1;
}

long xEncodeLayoutFields(const uint32_t* fields, long count, long width, char* text, long capacity)
{
    static const char* const kWho = "xEncodeLayoutFields:";
    if (!fields || !text || !GoodShape(count, width))
        return xErrorf("%s %ld fields of %ld bits cannot be written", kWho, count, width);
    std::vector<unsigned char> bits(static_cast<size_t>(FieldBytes(count, width)), 0);
    CBitStream out;
    out.InitStream(bits.data(), static_cast<unsigned long>(bits.size()));
    for (long i = 0; i < count; ++i) {
        // A field cut to its width would carry another amount than the game's.
        if (fields[i] >> width)
            return xErrorf(
                "%s field %ld holds %lu, wider than %ld bits", kWho, i, static_cast<unsigned long>(fields[i]), width);
        out.WriteBits(fields[i], width);
    }
    out.FlushBits();

    CRle rle;
    if (!rle.Init(width, 0))
        return 0;
    std::vector<unsigned char> packed(static_cast<size_t>(PackedBytes(count, width)), 0);
    const long packedLength = rle.Pack(bits.data(), packed.data(), count);
    if (packedLength <= 0)
        return xErrorf("%s the fields do not pack", kWho);

    const long length = 1 + UUChars(packedLength);
    if (length + 1 > capacity)
        return xErrorf("%s the text needs %ld characters, the buffer holds %ld", kWho, length + 1, capacity);
    text[0] = kLetter;
    UUEncode(reinterpret_cast<const char*>(packed.data()), text + 1, static_cast<unsigned long>(packedLength));
    text[length] = '\0';
    return length;
}

long xDecodeLayoutFields(const char* text, long length, long width, uint32_t* fields, long count, bool* more)
{
    static const char* const kWho = "xDecodeLayoutFields:";
    if (more)
        *more = false;
    if (!fields || !GoodShape(count, width))
        return xErrorf("%s %ld fields of %ld bits cannot be read", kWho, count, width);
    if (!text || length < 1)
        return 0;
    if (length > kMaxTextLength)
        return xErrorf("%s a text of %ld characters is no table", kWho, length);
    // A terminating zero ends the text whatever length its sender claimed.
    const long given = static_cast<long>(strnlen(text, static_cast<size_t>(length)));
    if (given < 2)
        return 0;

    // The uu layer gives at most three bytes for every four characters.
    const long uuChars = given - 1;
    std::vector<char> packed(static_cast<size_t>(uuChars * 3 / 4 + 3), 0);
    const unsigned long packedLength = UUDecode(
        text + 1, packed.data(), static_cast<unsigned long>(uuChars), static_cast<unsigned long>(packed.size()));
    if (packedLength == 0)
        return 0;

    // Room for the most the packing can hold (a full run in every token), so
    // that a text of more fields than asked is read whole and known as such.
    const long packedBits = static_cast<long>(packedLength) * 8;
    const long maxFields = packedBits / (kRunHeaderBits + width) * kMaxRun + kMaxRun;
    std::vector<unsigned char> bits(static_cast<size_t>(FieldBytes(maxFields, width) + 1), 0);
    CRle rle;
    if (!rle.Init(width, 0))
        return 0;
    const long bytes = rle.Unpack(reinterpret_cast<const unsigned char*>(packed.data()), bits.data(),
        static_cast<long>(packedLength), static_cast<long>(bits.size()));
    if (bytes <= 0)
        return 0;

    // The padding of the last byte is shorter than one field, so whole
    // fields are all that was packed.
    const long held = bytes * 8 / width;
    long read = held < count ? held : count;
    if (more)
        *more = held > count;
    CBitStream in;
    in.InitStream(bits.data(), static_cast<unsigned long>(bytes));
    for (long i = 0; i < read; ++i)
        fields[i] = static_cast<uint32_t>(in.ReadBits(width));
    if (read < count)
        xErrorf("%s the text holds %ld of %ld fields", kWho, read, count);
    return read;
}
