// The contact sheet of the generated pictures: every picture output of the
// recipes under data/, loaded from the working folder through the
// framework's picture readers, shown on the table's dark cloth (pictures with
// a key colour drawn with it clear), small ones enlarged, large ones
// reduced, each with its name and size. Written as a PNG file to look at and
// for the README.
//
//   contactsheet <data folder> <working folder> <out.png>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Image.h"
#include "PictureFile.h"
#include "Recipe.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CJPGPic.h"
#include "corekit/base/CFont.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/win/CBMPPic.h"

namespace fs = std::filesystem;
using namespace datagen;

namespace {

constexpr long kWidth = 960;
constexpr long kMargin = 12;
constexpr long kGap = 14;
const TRGBA kCloth(24, 52, 36);
const TRGBA kGold(240, 204, 110);
const TRGBA kPale(210, 214, 200);

// Returns the process's exit code, so a caller can report and leave in one statement.
int Fail(const std::string& what)
{
    std::fprintf(stderr, "contactsheet: %s\n", what.c_str());
    return 1;
}

// One picture on the sheet, its image already scaled by Fit. The position stays 0, 0 until the
// layout pass in Run sets it; it is the image's top-left corner, with the label below.
struct TTile {
    std::string label;
    TImage image;
    long x = 0, y = 0;
};

// The tiles of one recipe. Recipes in the same folder get separate sections with equal titles.
struct TSection {
    std::string title;
    std::vector<TTile> tiles;
    long y = 0;
};

// The picture as the framework reads it; key-coloured pixels clear.
bool Load(const std::string& path, const TColour* key, TImage& out, std::string& error)
{
    CBitmap bitmap;
    if (!bitmap.Load(path.c_str(), 0)) {
        error = path + ": " + glb->error.GetError(nullptr);
        return false;
    }
    out = ImageOfBitmap(bitmap);
    // Only alpha is cleared, and only on an exact match of all three channels. A null key leaves
    // the picture as it was read.
    if (key)
        for (size_t i = 0; i < out.rgba.size(); i += 4)
            if (out.rgba[i] == key->r && out.rgba[i + 1] == key->g && out.rgba[i + 2] == key->b)
                out.rgba[i + 3] = 0;
    return true;
}

TImage Enlarge(const TImage& in, long factor)
{
    TImage out(in.width * factor, in.height * factor);
    // Each source pixel becomes a factor x factor block without blending, so small pictures keep
    // hard edges and their clear pixels stay fully clear.
    for (long y = 0; y < out.height; ++y)
        for (long x = 0; x < out.width; ++x)
            std::copy_n(in.At(x / factor, y / factor), 4, out.At(x, y));
    return out;
}

// Area average over the opaque pixels.
TImage Reduce(const TImage& in, long width)
{
    const double scale = static_cast<double>(in.width) / width;
    // Rounded down, but at least one row, so a very flat picture does not vanish.
    const long height = std::max(1L, static_cast<long>(in.height / scale));
    TImage out(width, height);
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) {
            double sum[4] = {};
            // The source box of one output pixel, at least one pixel wide. At scale 2.5, pixel 0
            // takes columns 0 and 1 and pixel 1 takes columns 2 to 4, so neighbouring boxes meet
            // without a gap.
            const long x0 = static_cast<long>(x * scale), x1 = std::max(x0 + 1, static_cast<long>((x + 1) * scale));
            const long y0 = static_cast<long>(y * scale), y1 = std::max(y0 + 1, static_cast<long>((y + 1) * scale));
            long count = 0;
            for (long sy = y0; sy < std::min(y1, in.height); ++sy)
                for (long sx = x0; sx < std::min(x1, in.width); ++sx) {
                    const uint8_t* p = in.At(sx, sy);
                    for (int c = 0; c < 3; ++c)
                        sum[c] += p[c] * (p[3] / 255.0);
                    // Colours are weighted by alpha, so cleared key pixels do not tint the edges.
                    // One opaque pixel of value 200 beside a clear one gives colour 200 at alpha
                    // 128, not a mix with the key colour.
                    sum[3] += p[3] / 255.0;
                    ++count;
                }
            uint8_t* q = out.At(x, y);
            // A box with no opaque part has a zero sum; it becomes clear black instead of dividing
            // by zero.
            for (int c = 0; c < 3; ++c)
                q[c] = static_cast<uint8_t>(sum[3] > 0 ? sum[c] / sum[3] + 0.5 : 0);
            q[3] = static_cast<uint8_t>(count ? sum[3] / count * 255 + 0.5 : 0);
        }
    return out;
}

// Sheets of pieces keep their full width while it fits, so that cards stay
// readable; a large single picture is shown at half its size.
TImage Fit(const TImage& in, bool sheet)
{
    const long side = std::max(in.width, in.height);
    // The order of the tests matters: the limit of 936 pixels (960 less both margins) holds for
    // sheets too, so it comes before the test that spares them.
    if (in.width > kWidth - 2 * kMargin)
        return Reduce(in, kWidth - 2 * kMargin);
    if (!sheet && in.width >= 600 && in.height >= 400)
        return Reduce(in, in.width / 2);
    // From here on the longer side decides: 20 pixels are shown as 80, 64 as 128, and 65 stay as
    // they are.
    if (side <= 20)
        return Enlarge(in, 4);
    if (side <= 64)
        return Enlarge(in, 2);
    return in;
}

// Works in passes: find the recipes, load and scale every tile, lay them out, draw, write. The
// sheet's height is known only after the layout, so no canvas exists before it. The PNG is written
// last, so an earlier failure leaves the output file untouched.
int Run(const std::string& dataDir, const std::string& stage, const std::string& outPath)
{
    std::vector<std::string> recipes;
    // The rfind call at position 0 is a "starts with" test: recipes below data/tests/ are left
    // out.
    for (const auto& entry : fs::recursive_directory_iterator(dataDir))
        if (entry.path().extension() == ".pic" && fs::relative(entry.path(), dataDir).string().rfind("tests/", 0) != 0)
            recipes.push_back(entry.path().string());
    // Directory iteration has no set order; sorting keeps the sections in the same order from run
    // to run.
    std::sort(recipes.begin(), recipes.end());
    if (recipes.empty())
        return Fail("no picture recipes in " + dataDir);

    CFont title, label;
    if (!title.Load((fs::path(stage) / "fonts/sans16b.xbf").c_str(), 0)
        || !label.Load((fs::path(stage) / "fonts/sans10.xbf").c_str(), 0))
        return Fail(std::string("fonts: ") + glb->error.GetError(nullptr));
    title.CreateColor(kGold);
    label.CreateColor(kPale);

    std::vector<TSection> sections;
    for (const std::string& recipe : recipes) {
        std::vector<TRecipeOutput> outputs;
        std::string error;
        if (!LoadRecipe(recipe, outputs, error))
            return Fail(error);
        TSection section;
        section.title = fs::relative(fs::path(recipe).parent_path(), dataDir).string();
        for (const TRecipeOutput& out : outputs) {
            TColour key;
            const TRecipeItem* keyItem = out.Find("Key");
            const bool keyed = keyItem && ReadColour(*keyItem, 0, key, error);
            TTile tile;
            TImage picture;
            // One picture that cannot be loaded ends the whole run, so the generators must have
            // filled the working folder first.
            if (!Load((fs::path(stage) / out.name).string(), keyed ? &key : nullptr, picture, error))
                return Fail(error);
            // Taken from the picture before Fit, so the label tells the file's real size and not
            // the size shown.
            tile.label = fs::path(out.name).filename().string() + "  " + std::to_string(picture.width) + " x "
                + std::to_string(picture.height);
            // A Cells item marks a sheet of pieces, which Fit does not halve.
            tile.image = Fit(picture, out.Find("Cells") != nullptr);
            section.tiles.push_back(std::move(tile));
        }
        sections.push_back(std::move(section));
    }

    // Layout: a title, then the tiles in rows, each with its label below.
    const long labelHeight = label.GetLineHeight() + 2;
    long y = kMargin;
    for (TSection& s : sections) {
        s.y = y;
        y += title.GetLineHeight() + 4;
        long x = kMargin, rowHeight = 0;
        for (TTile& t : s.tiles) {
            // A tile is as wide as the wider of image and label, so a long label under a small
            // picture does not run into its neighbour.
            const long w = std::max(t.image.width, static_cast<long>(label.GetTextWidth(t.label.c_str(), -1, -1, 0)));
            // The first tile of a row is placed even if it is too wide; without that test it would
            // leave an empty row above it. Otherwise a tile 260 wide at x = 700 would end at 960,
            // past 948, and starts a new row.
            if (x > kMargin && x + w > kWidth - kMargin) {
                x = kMargin;
                y += rowHeight + kGap;
                rowHeight = 0;
            }
            t.x = x;
            t.y = y;
            x += w + kGap;
            // The tallest tile, label included, sets how far down the next row starts.
            rowHeight = std::max(rowHeight, t.image.height + labelHeight);
        }
        y += rowHeight + kGap + 4;
    }
    const long height = y + kMargin;

    TImage sheet(kWidth, height);
    // The cloth is laid down opaque first, so that it shows through the clear parts of the tiles
    // drawn over it.
    for (size_t i = 0; i < sheet.rgba.size(); i += 4)
        sheet.rgba[i] = kCloth.r, sheet.rgba[i + 1] = kCloth.g, sheet.rgba[i + 2] = kCloth.b, sheet.rgba[i + 3] = 255;
    for (const TSection& s : sections)
        for (const TTile& t : s.tiles)
            DrawOver(sheet, t.image, t.x, t.y);

    // The fonts draw on a CBitmap, so the finished sheet is copied into one.
    CBitmap page;
    if (!page.CreateRGB(kWidth, height, 24, 8, 8, 8, 16, 8, 0, 0))
        return Fail("no memory for the sheet");
    for (long py = 0; py < height; ++py)
        for (long px = 0; px < kWidth; ++px) {
            const uint8_t* p = sheet.At(px, py);
            const TRGBA c(p[0], p[1], p[2], 0);
            page.PutPixel(px, py, &c);
        }
    // Text comes after the pixel copy, which would otherwise paint over it. The 2 pixels between
    // image and label are the ones counted in labelHeight.
    for (const TSection& s : sections) {
        title.Text(&page, s.title.c_str(), kMargin, static_cast<short>(s.y), kWidth - 2 * kMargin, -1, &kGold, nullptr,
                   kTextOneLine);
        for (const TTile& t : s.tiles)
            label.Text(&page, t.label.c_str(), static_cast<short>(t.x), static_cast<short>(t.y + t.image.height + 2),
                       kWidth - t.x, -1, &kPale, nullptr, kTextOneLine);
    }
    std::string error;
    if (!WritePng(outPath, ImageOfBitmap(page), error))
        return Fail(error);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return Fail("usage: contactsheet <data folder> <working folder> <out.png>");
    // Must come before Run, whose error messages read glb->error.
    if (!xMakeGlobals())
        return Fail("no process globals");
    int result = 0;
    {
        // The inner block keeps both reader objects alive while Run loads pictures and destroys
        // them before xDestroyGlobals.
        CBMPPic bmp;
        CJPGPic jpg;
        result = Run(argv[1], argv[2], argv[3]);
    }
    xDestroyGlobals();
    return result;
}
