#include "common/game/xBetTableText.h"

#include <vector>

#include "corekit/CBitStream.h"
#include "corekit/CRle.h"
#include "corekit/xErrorf.h"
#include "corekit/xUUCode.h"

namespace {

constexpr char kLetter = 'Z';
constexpr long kUULineBytes = 45;
// A run token carries this many fields at most in 1 + 4 + width bits.
constexpr long kMaxRun = 16;
constexpr long kRunHeaderBits = 5;
// Texts longer than this are refused before anything is allocated.
constexpr long kMaxTextLength = 1L << 20;

bool WidthCarried(long width)
{
    return width >= kBetTextMinWidth && width <= kBetTextMaxWidth;
}

// Bytes the run-length packing of count fields can take (every field a
// single token, the padding byte and one more).
long PackedBytes(long count, long width)
{
    return (count * (1 + width) + 7) / 8 + 2;
}

// Characters of the uu lines of n bytes.
long UUChars(long n)
{
    long chars = 0;
    for (long start = 0; start < n; start += kUULineBytes) {
        const long line = n - start < kUULineBytes ? n - start : kUULineBytes;
        chars += 1 + 4 * ((line + 2) / 3) + 1;
    }
    return chars;
}

} // namespace

long xBetTableTextSize(long count, long width)
{
    if (!WidthCarried(width) || count < 1 || count > kMaxTextLength)
        return 0;
    return 1 + UUChars(PackedBytes(count, width)) + 1;
}

long xEncodeBetTableText(const uint32_t* fields, long count, long width, char* text, long size)
{
    static const char* const kWho = "xEncodeBetTableText:";
    const long needed = xBetTableTextSize(count, width);
    if (!fields || !text || needed == 0)
        return xErrorf("%s %ld fields of %ld bits cannot be carried", kWho, count, width);
    std::vector<unsigned char> bits(static_cast<size_t>((count * width + 7) / 8 + 1));
    CBitStream writer;
    writer.InitStream(bits.data(), static_cast<unsigned long>(bits.size()));
    const uint32_t mask = (1u << width) - 1;
    for (long i = 0; i < count; ++i)
        writer.WriteBits(fields[i] & mask, width);
    writer.FlushBits();

    CRle rle;
    if (!rle.Init(width, 0))
        return 0;
    std::vector<unsigned char> packed(static_cast<size_t>(PackedBytes(count, width)));
    const long packedLength = rle.Pack(bits.data(), packed.data(), count);
    if (packedLength <= 0)
        return xErrorf("%s the fields do not pack", kWho);
    const long length = 1 + UUChars(packedLength);
    if (length + 1 > size)
        return xErrorf("%s the text needs %ld characters, not %ld", kWho, length + 1, size);
    text[0] = kLetter;
    UUEncode(reinterpret_cast<const char*>(packed.data()), text + 1, static_cast<unsigned long>(packedLength));
    text[length] = '\0';
    return length;
}

long xDecodeBetTableText(const char* text, long length, long width, uint32_t* fields, long count)
{
    static const char* const kWho = "xDecodeBetTableText:";
    if (!WidthCarried(width) || !fields || count < 1)
        return xErrorf("%s %ld fields of %ld bits cannot be carried", kWho, count, width);
    if (!text || length < 2)
        return 0;
    if (length > kMaxTextLength)
        return xErrorf("%s a text of %ld characters is no bet table", kWho, length);

    // The uu layer gives at most three bytes for every four characters.
    const long uuChars = length - 1;
    std::vector<char> packed(static_cast<size_t>(uuChars * 3 / 4 + 3));
    const unsigned long packedLength = UUDecode(
        text + 1, packed.data(), static_cast<unsigned long>(uuChars), static_cast<unsigned long>(packed.size()));
    if (packedLength == 0)
        return 0;

    // Room for the most the packing can hold: a full run in every token.
    const long packedBits = static_cast<long>(packedLength) * 8;
    const long maxFields = packedBits / (kRunHeaderBits + width) * kMaxRun + kMaxRun;
    std::vector<unsigned char> unpacked(static_cast<size_t>(maxFields * width / 8 + 2));
    CRle rle;
    if (!rle.Init(width, 0))
        return 0;
    const long unpackedLength = rle.Unpack(reinterpret_cast<const unsigned char*>(packed.data()), unpacked.data(),
        static_cast<long>(packedLength), static_cast<long>(unpacked.size()));
    if (unpackedLength <= 0)
        return 0;

    // The padding of the last byte is shorter than one field (width >= 8),
    // so whole fields are all that was packed.
    long available = unpackedLength * 8 / width;
    if (available > count)
        available = count;
    CBitStream reader;
    reader.InitStream(unpacked.data(), static_cast<unsigned long>(unpackedLength));
    for (long i = 0; i < available; ++i)
        fields[i] = static_cast<uint32_t>(reader.ReadBits(width));
    return available;
}
