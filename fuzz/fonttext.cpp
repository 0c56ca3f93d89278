// Fuzz target: laying out, measuring and drawing arbitrary text bytes (chat
// from other players) with a font whose control codes come from the input.
//
// Input: box width and height (two 16-bit little-endian values), a byte of
// flags (bits 0-2 Text's, 3-6 the line asked of GetLineIndex, 7 the fit-only
// measure), the number of entries to change (at most 16) and that many
// (character, code, amount) triples; the rest is the text, which ends at the
// input's end or at its first zero byte.
#include <cstdint>
#include <cstring>
#include <vector>

#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CFont.h"
#include "corekit/testing/ProcessGlobals.h"

namespace {

constexpr long kFirst = 32;
constexpr long kLast = 254;
constexpr long kMaxChanges = 16;

// A sheet of glyphs 0 to 6 pixels wide; some entries reach past its edges.
void MakeFont(CBitmap& sheet, CFont& font)
{
    sheet.CreateRGB(64, 12, 24, 8, 8, 8, 16, 8, 0, 0);
    for (long y = 0; y < 12; ++y)
        for (long x = 1; x < 64; ++x) {
            const TRGBA c(static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 20), static_cast<uint8_t>(x ^ y));
            sheet.PutPixel(x, y, &c);
        }
    std::vector<TCharData> chars;
    for (long c = kFirst; c <= kLast; ++c)
        chars.push_back(
            { static_cast<int16_t>((c * 5) % 70), static_cast<int16_t>(c % 3), static_cast<int16_t>(c % 7) });
    chars.push_back({ 0, 0, -1 });
    font.SetFont(&sheet, chars.data(), kFirst, 10, 1);
}

int16_t Word(const uint8_t* p)
{
    return static_cast<int16_t>(p[0] | (p[1] << 8));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    if (size < 6)
        return 0;
    const short w = Word(data);
    const short h = Word(data + 2);
    const long flags = data[4] & 0x07;
    const long changes = data[5] % (kMaxChanges + 1);
    size_t at = 6;

    CBitmap sheet;
    CFont font;
    MakeFont(sheet, font);
    for (long i = 0; i < changes && at + 3 <= size; ++i, at += 3) {
        if (data[at + 2] & 0x80)
            font.SetCtrlCode(data[at], data[at + 1]);
        else
            font.SetBasic(data[at], data[at + 1], data[at + 2]);
    }

    // The text in a buffer of exactly its length, so that a read past its
    // zero byte is a read past the buffer.
    std::vector<char> text(data + at, data + size);
    text.push_back('\0');

    CBitmap target;
    target.CreateRGB(48, 32, 24, 8, 8, 8, 16, 8, 0, 0);
    const TRGBA red(255, 0, 0);
    font.CreateColor(red);
    TTextInfo info {};
    font.Text(&target, text.data(), static_cast<short>(w % 64), static_cast<short>(h % 40), w, h, &red, &info, flags);
    font.Text(&target, text.data(), -3, -2, -1, -1, nullptr, &info, flags);
    const long fitsOnly = (data[4] & 0x80) ? static_cast<long>(kTextFitsOnly) : 0L;
    font.GetTextSize(text.data(), w, h, flags | fitsOnly);
    font.GetLineIndex(text.data(), w, h, (data[4] >> 3) & 0x0F, &info, flags);
    return 0;
}
