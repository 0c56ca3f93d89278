// The font sample sheet: every XBF font of a folder drawn into one picture,
// its name and sample lines in the plain and in a coloured copy, written as
// a PNG file to look at (and for the README).
//
//   fontsheet <fonts folder> <out.png>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PictureFile.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CFont.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/win/CBMPPic.h"

namespace {

constexpr long kWidth = 800;
constexpr long kMargin = 8;
constexpr long kGap = 6;
// The text width between the two side margins: 800 - 2 * 8 = 784.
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

bool WritePng(CBitmap& picture, const char* path)
{
    std::string error;
    return datagen::WritePng(path, datagen::ImageOfBitmap(picture), error);
}

int Run(const std::filesystem::path& folder, const char* outPath)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives an empty range instead
    // of an exception, and the check after the loop reports it.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".xbf")
            files.push_back(entry.path());
    if (ec || files.empty())
        return Fail("no fonts in " + folder.string());
    // Directory order is unspecified; sorting keeps the sheet's order stable. The drawing loop
    // relies on fonts[i] having been loaded from files[i].
    std::sort(files.begin(), files.end());

    std::vector<std::unique_ptr<CFont>> fonts;
    const TRGBA gold(255, 210, 90);
    // First pass: load and measure every font, because the bitmap needs its full height before
    // anything is drawn. Each step added here must match a step of y in the drawing loop, or the
    // text and the sheet height drift apart.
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
        // The name uses the gold copy made by CreateColor while loading; the samples below pass no
        // colour and show the plain glyphs.
        font.Text(&sheet, name.c_str(), kMargin, static_cast<short>(y), kBox, -1, &gold, nullptr, kTextOneLine);
        y += font.GetLineHeight();
        for (const char* sample : s_samples) {
            // Text returns the drawn height in the upper 16 bits, hence the shift below.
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
        // It must exist while Run loads the fonts, and the enclosing block destroys it before the
        // globals go away.
        CBMPPic bmp; // reads the glyph sheets of the fonts
        result = Run(argv[1], argv[2]);
    }
    xDestroyGlobals();
    return result;
}
