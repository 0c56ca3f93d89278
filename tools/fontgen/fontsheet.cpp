// The font sample sheet: every XBF font of a folder drawn into one picture,
// its name and sample lines in the plain and in a coloured copy, written as
// a PNG file to look at (and for the README).
//
//   fontsheet <fonts folder> <out.png>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "corekit/CFont.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/win/CBMPPic.h"

namespace {

constexpr long kWidth = 800;
constexpr long kMargin = 8;
constexpr long kGap = 6;
constexpr short kBox = kWidth - 2 * kMargin;

// Latin-1 text, as the fonts hold it.
const char* const s_samples[] = {
    "The quick brown fox jumps over the lazy dog. 0123456789 $1,250.00",
    "\xc4\xd6\xdc \xe4\xf6\xfc \xdf \xe9\xe8\xea \xf1 \xe7 \xc5\xf8 \xa2 \xa3 \xa5 \xa4 \xa9 \xae \xb0 \xb1 \xbd "
    "\xbf\xa1 \xab\xbb \xb5 \xd7\xf7",
};

int Fail(const std::string& what)
{
    std::fprintf(stderr, "fontsheet: %s\n", what.c_str());
    return 1;
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body)
{
    Put32(out, static_cast<uint32_t>(body.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// An 8-bit RGB PNG of a 24-bit bitmap.
bool WritePng(CBitmap& picture, const char* path)
{
    std::vector<uint8_t> raw;
    for (uint32_t y = 0; y < picture.height; ++y) {
        raw.push_back(0); // no filter
        for (uint32_t x = 0; x < picture.width; ++x) {
            TRGBA c(0, 0, 0, 0);
            picture.GetPixel(x, y, &c);
            raw.insert(raw.end(), { c.r, c.g, c.b });
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::vector<uint8_t> png = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    std::vector<uint8_t> header;
    Put32(header, picture.width);
    Put32(header, picture.height);
    header.insert(header.end(), { 8, 2, 0, 0, 0 }); // 8 bits, RGB, deflate, no filter, no interlace
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});
    std::FILE* out = std::fopen(path, "wb");
    if (!out)
        return false;
    const bool ok = std::fwrite(png.data(), 1, png.size(), out) == png.size();
    return std::fclose(out) == 0 && ok;
}

int Run(const std::filesystem::path& folder, const char* outPath)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".xbf")
            files.push_back(entry.path());
    if (ec || files.empty())
        return Fail("no fonts in " + folder.string());
    std::sort(files.begin(), files.end());

    std::vector<std::unique_ptr<CFont>> fonts;
    const TRGBA gold(255, 210, 90);
    long height = kMargin;
    for (const auto& file : files) {
        auto font = std::make_unique<CFont>();
        if (!font->Load(file.string().c_str(), 0))
            return Fail(file.string() + ": " + glb->error.GetError(nullptr));
        font->CreateColor(gold);
        height += font->GetLineHeight() + kGap;
        for (const char* sample : s_samples)
            height += font->GetTextHeight(sample, kBox, -1, 0) + font->GetLineHeight() - font->GetGlyphHeight();
        fonts.push_back(std::move(font));
    }
    height += kMargin;

    CBitmap sheet;
    if (!sheet.CreateRGB(kWidth, height, 24, 8, 8, 8, 16, 8, 0, 0))
        return Fail("no memory for the sheet");
    const TRGBA felt(12, 70, 40);
    sheet.Fill(&felt);
    long y = kMargin;
    for (size_t i = 0; i < fonts.size(); ++i) {
        CFont& font = *fonts[i];
        const std::string name = files[i].filename().string() + " (glyph height "
            + std::to_string(font.GetGlyphHeight()) + ", line height " + std::to_string(font.GetLineHeight()) + ")";
        font.Text(&sheet, name.c_str(), kMargin, static_cast<short>(y), kBox, -1, &gold, nullptr, kTextOneLine);
        y += font.GetLineHeight();
        for (const char* sample : s_samples) {
            const unsigned long size
                = font.Text(&sheet, sample, kMargin, static_cast<short>(y), kBox, -1, nullptr, nullptr, 0);
            y += static_cast<long>(size >> 16) + font.GetLineHeight() - font.GetGlyphHeight();
        }
        y += kGap;
    }
    if (!WritePng(sheet, outPath))
        return Fail(std::string("cannot write ") + outPath);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Fail("usage: fontsheet <fonts folder> <out.png>");
    if (!xMakeGlobals())
        return Fail("no process globals");
    int result = 0;
    {
        CBMPPic bmp; // reads the glyph sheets of the fonts
        result = Run(argv[1], argv[2]);
    }
    xDestroyGlobals();
    return result;
}
