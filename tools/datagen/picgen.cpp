// The picture generator: makes the working folder's BMP and JPEG pictures
// from picture recipes (see Generator.h and Recipe.h). Items of an output
// chunk, drawn in their order onto a transparent canvas:
//
//   Format = bmp24 | bmp8 | map8 | jpeg (default: by the output's ending;
//                                     map8: the red value is the index)
//   Size = width, height              (required)
//   Quality = 1..100                  (JPEG; default 90)
//   Key = r, g, b                     the transparent colour (see ApplyKey)
//   Matte = r, g, b                   what soft edges blend with under a key
//   Background = r, g, b              what shows through without a key
//   Cells = width, height             every cell's top-left pixel must be the
//                                     key: pieces cut from a sheet take their
//                                     key from that pixel
//   Svg = file, x, y, w, h [, "name=value"]...
//         an SVG drawing of ours rendered by rsvg-convert at w x h and
//         placed at (x, y); each {{name}} in it is replaced by the value
//   Frames = file, x, y, w, h, count, perRow, name, from, to [, "name=value"]...
//         an animation strip: frame i is the drawing with {{name}} =
//         from + (to - from) * i / count, laid out perRow to a row; an angle
//         in degrees also comes as {{name_cos}}, {{name_sin}},
//         {{name_abscos}} and {{name_abssin}} (SVG has no trigonometry)
//   Deck = deck, x, y, w, h
//         the 52 faces of a card deck of gnome-cards-data in card-id order:
//         the card of value v (0 the ace .. 12 the king) and suit s (0 clubs,
//         1 diamonds, 2 hearts, 3 spades) at (x + v * w, y + s * h)
//   DeckCell = deck, column, row, x, y, w, h
//         one cell of the deck's own 13 x 5 grid (row 4: black joker, red
//         joker, back) at (x, y)
//   Felt = x, y, w, h, r, g, b, seed [, vignette]
//   Wood = x, y, w, h, r, g, b, seed
//   Fill = x, y, w, h, r, g, b
//   Camera = script, view
//         the camera of a view of a 3D card table, read from the "Data"
//         chunk of a resource script (a path below data/): CAMERAXn,
//         CAMERAYn, CAMERAZn, CAMERAROTXn, CAMERAROTYn, CAMERAROTZn, HFOV,
//         VFOV and TABLEY; it serves the Plane items that follow
//   Plane = file, x0, z0, x1, z1, pixelsPerUnit [, "name=value"]...
//         an SVG drawing of the table seen from straight above (its left
//         edge at scene x0, its right edge at x1, its top at z1, the far
//         side, its bottom at z0) laid on the table and seen through the
//         camera. The canvas is the 800-pixel-wide screen at its own scale.
//         A map8 picture takes the point under each pixel's centre (values
//         stay whole); others average four bilinear reads a pixel
//
// Options: --rsvg <rsvg-convert>, --cards <folder of the card decks>.

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <memory>
#include <sstream>

#include "Generator.h"
#include "corekit/CKCBL.h"
#include "feltview/CCamera.h"
#include "Image.h"
#include "PictureFile.h"
#include "Spawn.h"
#include "TablePlane.h"
#include "Texture.h"

namespace fs = std::filesystem;
using namespace datagen;

namespace {

constexpr long kMaxSide = 8192;
constexpr double kScreenWidth = 800;

// Straight-alpha picture read between pixels; outside it is transparent.
void ReadBetween(const TImage& image, double x, double y, double out[4])
{
    x -= 0.5;
    y -= 0.5;
    const long x0 = static_cast<long>(std::floor(x)), y0 = static_cast<long>(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    double sum[4] = {};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const long px = x0 + i, py = y0 + j;
            if (px < 0 || py < 0 || px >= image.width || py >= image.height)
                continue;
            const double weight = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            const uint8_t* p = image.At(px, py);
            const double alpha = p[3] * weight;
            for (int c = 0; c < 3; ++c)
                sum[c] += p[c] * alpha;
            sum[3] += alpha;
        }
    for (int c = 0; c < 3; ++c)
        out[c] = sum[3] > 0 ? sum[c] / sum[3] : 0;
    out[3] = sum[3];
}

struct TPicture {
    TGenContext& context;
    const TRecipeOutput& output;
    TImage canvas;
    std::map<std::string, TImage> decks; // rendered decks by "name wxh"
    std::map<std::string, std::string> texts; // drawings read for Frames
    std::unique_ptr<CCamera> camera;
    double tableY = 0;
    bool nearest = false; // map8: whole values only

    bool Rect(const TRecipeItem& item, size_t first, long r[4], std::string& error)
    {
        for (size_t i = 0; i < 4; ++i)
            if (!item.Integer(first + i, r[i], error))
                return false;
        if (r[2] <= 0 || r[3] <= 0 || r[2] > kMaxSide || r[3] > kMaxSide) {
            error = item.keyword + ": size " + std::to_string(r[2]) + " x " + std::to_string(r[3]) + " is out of range";
            return false;
        }
        return true;
    }

    bool Render(const std::string& svgPath, const std::map<std::string, std::string>& params, long w, long h,
                TImage& out, std::string& error)
    {
        std::ifstream in(svgPath, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string svg = text.str();
        for (const auto& [name, value] : params) {
            const std::string mark = "{{" + name + "}}";
            size_t pos = 0;
            bool used = false;
            while ((pos = svg.find(mark, pos)) != std::string::npos) {
                svg.replace(pos, mark.size(), value);
                pos += value.size();
                used = true;
            }
            if (!used) {
                error = svgPath + ": has no {{" + name + "}} to set";
                return false;
            }
        }
        const size_t open = svg.find("{{");
        if (open != std::string::npos) {
            error = svgPath + ": " + svg.substr(open, svg.find("}}", open) - open + 2) + " is not set";
            return false;
        }
        const std::string scratchSvg = context.Scratch(".svg");
        std::ofstream(scratchSvg, std::ios::binary) << svg;
        return RenderFile(scratchSvg, w, h, out, error);
    }

    bool RenderFile(const std::string& svgPath, long w, long h, TImage& out, std::string& error)
    {
        const std::string png = context.Scratch(".png");
        std::string rsvg = context.Option("rsvg");
        if (rsvg.empty())
            rsvg = "rsvg-convert";
        if (!Run({rsvg, "-w", std::to_string(w), "-h", std::to_string(h), "-o", png, svgPath}, error))
            return false;
        if (!ReadPng(png, out, error))
            return false;
        if (out.width != w || out.height != h) {
            error = svgPath + ": rendered at " + std::to_string(out.width) + " x " + std::to_string(out.height)
                + " instead of " + std::to_string(w) + " x " + std::to_string(h);
            return false;
        }
        return true;
    }

    bool Params(const TRecipeItem& item, size_t first, std::map<std::string, std::string>& params,
                std::string& error)
    {
        for (size_t i = first; i < item.values.size(); ++i) {
            const std::string& v = item.values[i];
            const size_t eq = v.find('=');
            if (eq == std::string::npos || eq == 0) {
                error = item.keyword + ": \"" + v + "\" is not name=value";
                return false;
            }
            params[v.substr(0, eq)] = v.substr(eq + 1);
        }
        return true;
    }

    bool Svg(const TRecipeItem& item, std::string& error)
    {
        std::string path;
        long r[4];
        std::map<std::string, std::string> params;
        if (!context.Source(item.Text(0), path, error) || !Rect(item, 1, r, error) || !Params(item, 5, params, error))
            return false;
        TImage drawing;
        if (!Render(path, params, r[2], r[3], drawing, error))
            return false;
        DrawOver(canvas, drawing, r[0], r[1]);
        return true;
    }

    bool Frames(const TRecipeItem& item, std::string& error)
    {
        std::string path;
        long r[4], count = 0, perRow = 0;
        double from = 0, to = 0;
        std::map<std::string, std::string> params;
        if (!context.Source(item.Text(0), path, error) || !Rect(item, 1, r, error) || !item.Integer(5, count, error)
            || !item.Integer(6, perRow, error) || !item.Number(8, from, error) || !item.Number(9, to, error)
            || !Params(item, 10, params, error))
            return false;
        const std::string name = item.Text(7);
        if (count < 1 || count > 1024 || perRow < 1 || name.empty()) {
            error = "Frames: " + std::to_string(count) + " frames, " + std::to_string(perRow) + " a row";
            return false;
        }
        for (long i = 0; i < count; ++i) {
            char value[64];
            const double v = from + (to - from) * static_cast<double>(i) / count;
            std::snprintf(value, sizeof(value), "%.6g", v);
            params[name] = value;
            const double radians = v * M_PI / 180;
            const std::pair<const char*, double> trig[] = {{"_cos", std::cos(radians)}, {"_sin", std::sin(radians)},
                {"_abscos", std::fabs(std::cos(radians))}, {"_abssin", std::fabs(std::sin(radians))}};
            for (const auto& [suffix, t] : trig) {
                std::snprintf(value, sizeof(value), "%.5f", std::fabs(t) < 1e-9 ? 0.0 : t);
                if (svgUses(path, "{{" + name + suffix + "}}"))
                    params[name + suffix] = value;
            }
            TImage frame;
            if (!Render(path, params, r[2], r[3], frame, error))
                return false;
            DrawOver(canvas, frame, r[0] + (i % perRow) * r[2], r[1] + (i / perRow) * r[3]);
        }
        return true;
    }

    // Whether the drawing names the placeholder (read once per file).
    bool svgUses(const std::string& path, const std::string& mark)
    {
        auto it = texts.find(path);
        if (it == texts.end()) {
            std::ifstream in(path, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            it = texts.emplace(path, text.str()).first;
        }
        return it->second.find(mark) != std::string::npos;
    }

    bool DeckImage(const std::string& deck, long w, long h, const TImage*& out, std::string& error)
    {
        const std::string key = deck + " " + std::to_string(w) + "x" + std::to_string(h);
        auto it = decks.find(key);
        if (it == decks.end()) {
            if (!IsSafeRelativePath(deck) || deck.find('/') != std::string::npos) {
                error = "\"" + deck + "\" is not a deck name";
                return false;
            }
            const std::string file = (fs::path(context.Option("cards")) / (deck + ".svgz")).string();
            std::error_code ec;
            if (context.Option("cards").empty() || !fs::is_regular_file(file, ec)) {
                error = file + ": no such card deck (Debian package gnome-cards-data)";
                return false;
            }
            context.inputs.insert(fs::absolute(file).lexically_normal().string());
            TImage sheet;
            if (!RenderFile(file, 13 * w, 5 * h, sheet, error))
                return false;
            it = decks.emplace(key, std::move(sheet)).first;
        }
        out = &it->second;
        return true;
    }

    bool Deck(const TRecipeItem& item, std::string& error)
    {
        long r[4];
        const TImage* sheet = nullptr;
        if (!Rect(item, 1, r, error) || !DeckImage(item.Text(0), r[2], r[3], sheet, error))
            return false;
        for (long suit = 0; suit < 4; ++suit)
            for (long value = 0; value < 13; ++value) {
                TImage card(r[2], r[3]);
                CopyPiece(card, *sheet, value * r[2], suit * r[3], 0, 0, r[2], r[3]);
                DrawOver(canvas, card, r[0] + value * r[2], r[1] + suit * r[3]);
            }
        return true;
    }

    bool DeckCell(const TRecipeItem& item, std::string& error)
    {
        long column = 0, row = 0, r[4];
        const TImage* sheet = nullptr;
        if (!item.Integer(1, column, error) || !item.Integer(2, row, error) || !Rect(item, 3, r, error))
            return false;
        if (column < 0 || column > 12 || row < 0 || row > 4) {
            error = "DeckCell: no cell " + std::to_string(column) + ", " + std::to_string(row);
            return false;
        }
        if (!DeckImage(item.Text(0), r[2], r[3], sheet, error))
            return false;
        TImage card(r[2], r[3]);
        CopyPiece(card, *sheet, column * r[2], row * r[3], 0, 0, r[2], r[3]);
        DrawOver(canvas, card, r[0], r[1]);
        return true;
    }

    bool Texture(const TRecipeItem& item, bool felt, std::string& error)
    {
        long r[4], seed = 0;
        TColour colour;
        double vignette = 0;
        if (!Rect(item, 0, r, error) || !ReadColour(item, 4, colour, error) || !item.Integer(7, seed, error))
            return false;
        if (felt && item.values.size() > 8 && !item.Number(8, vignette, error))
            return false;
        const TImage texture = felt ? MakeFelt(r[2], r[3], colour, static_cast<uint32_t>(seed), vignette)
                                    : MakeWood(r[2], r[3], colour, static_cast<uint32_t>(seed));
        DrawOver(canvas, texture, r[0], r[1]);
        return true;
    }

    bool Camera(const TRecipeItem& item, std::string& error)
    {
        const std::string name = item.Text(0);
        long view = 0;
        if (!item.Integer(1, view, error))
            return false;
        if (!IsSafeRelativePath(name)) {
            error = "Camera: \"" + name + "\" is not a file below data/";
            return false;
        }
        const std::string path = (fs::path(context.dataDir) / name).string();
        CKCBL doc;
        if (!doc.Load(path.c_str())) {
            error = "Camera: " + path + " cannot be read";
            return false;
        }
        context.inputs.insert(fs::absolute(path).lexically_normal().string());
        std::map<std::string, double> numbers;
        doc.MainChunk();
        bool found = false;
        for (long more = doc.FirstItem(); more && !found; more = doc.NextItem(0)) {
            if (doc.IsComment() || doc.ItemType() != 2 || doc.GetNumStrings() < 1
                || strcasecmp(doc.GetString(0), "Data") != 0)
                continue;
            found = true;
            doc.EnterChunk();
            for (long in = doc.ItemExists() ? 1 : 0; in; in = doc.NextItem(0))
                if (!doc.IsComment() && doc.ItemType() != 2 && doc.GetNumStrings() == 1) {
                    const char* text = doc.GetString(0);
                    char* end = nullptr;
                    const double value = std::strtod(text, &end);
                    if (end != text && *end == '\0' && std::isfinite(value))
                        numbers[doc.GetKeyword()] = value;
                }
            doc.ExitChunk();
        }
        const std::string n = std::to_string(view);
        const std::string keys[] = {"CAMERAX" + n, "CAMERAY" + n, "CAMERAZ" + n, "CAMERAROTX" + n, "CAMERAROTY" + n,
            "CAMERAROTZ" + n, "HFOV", "VFOV", "TABLEY"};
        double v[9] = {};
        for (size_t i = 0; i < 9; ++i) {
            const auto it = numbers.find(keys[i]);
            if (it == numbers.end()) {
                error = "Camera: " + path + " has no number " + keys[i] + " in its Data chunk";
                return false;
            }
            v[i] = it->second;
        }
        if (!SetCameraFOV(v[6], v[7])) {
            error = "Camera: the field of view is out of range";
            return false;
        }
        camera = std::make_unique<CCamera>();
        camera->SetPosition(v[0], v[1], v[2]);
        camera->SetRotate(v[3], v[4], v[5]);
        tableY = v[8];
        return true;
    }

    bool Plane(const TRecipeItem& item, std::string& error)
    {
        std::string path;
        double area[4] = {}, perUnit = 0;
        std::map<std::string, std::string> params;
        if (!context.Source(item.Text(0), path, error))
            return false;
        for (size_t i = 0; i < 4; ++i)
            if (!item.Number(1 + i, area[i], error))
                return false;
        if (!item.Number(5, perUnit, error) || !Params(item, 6, params, error))
            return false;
        if (!camera) {
            error = "Plane: no Camera before it";
            return false;
        }
        const double spanX = area[2] - area[0], spanZ = area[3] - area[1];
        const long dw = std::lround(spanX * perUnit), dh = std::lround(spanZ * perUnit);
        if (spanX <= 0 || spanZ <= 0 || dw < 1 || dh < 1 || dw > kMaxSide || dh > kMaxSide) {
            error = "Plane: the drawing's area or scale is out of range";
            return false;
        }
        TImage drawing;
        if (!Render(path, params, dw, dh, drawing, error))
            return false;
        // Screen pixels to drawing pixels, through four corners of the area.
        const double corners[4][2] = {{area[0], area[1]}, {area[2], area[1]}, {area[2], area[3]}, {area[0], area[3]}};
        double screen[4][2], pixels[4][2];
        const double scale = static_cast<double>(canvas.width) / kScreenWidth;
        for (int i = 0; i < 4; ++i) {
            double depth = 0;
            if (!camera->ProjectToScreen({corners[i][0], tableY, corners[i][1]}, &screen[i][0], &screen[i][1], &depth)) {
                error = "Plane: a corner of the drawing lies behind the camera";
                return false;
            }
            screen[i][0] *= scale;
            screen[i][1] *= scale;
            pixels[i][0] = (corners[i][0] - area[0]) * perUnit;
            pixels[i][1] = (area[3] - corners[i][1]) * perUnit;
        }
        THomography toDrawing;
        if (!THomography::Fit(screen, pixels, toDrawing)) {
            error = "Plane: the camera sees the table edge on";
            return false;
        }
        TImage layer(canvas.width, canvas.height);
        static const double kNearest[1][2] = {{0.5, 0.5}};
        static const double kFour[4][2] = {{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};
        const double(*samples)[2] = nearest ? kNearest : kFour;
        const int count = nearest ? 1 : 4;
        for (long y = 0; y < layer.height; ++y)
            for (long x = 0; x < layer.width; ++x) {
                double sum[4] = {};
                for (int s = 0; s < count; ++s) {
                    double dx = 0, dy = 0, read[4];
                    toDrawing.Apply(x + samples[s][0], y + samples[s][1], dx, dy);
                    if (nearest) {
                        const long px = static_cast<long>(std::floor(dx)), py = static_cast<long>(std::floor(dy));
                        if (px < 0 || py < 0 || px >= drawing.width || py >= drawing.height)
                            continue;
                        const uint8_t* p = drawing.At(px, py);
                        for (int c = 0; c < 4; ++c)
                            read[c] = p[c];
                    } else {
                        ReadBetween(drawing, dx, dy, read);
                    }
                    for (int c = 0; c < 3; ++c)
                        sum[c] += read[c] * read[3];
                    sum[3] += read[3];
                }
                uint8_t* out = layer.At(x, y);
                if (sum[3] <= 0)
                    continue;
                for (int c = 0; c < 3; ++c)
                    out[c] = static_cast<uint8_t>(std::lround(std::clamp(sum[c] / sum[3], 0.0, 255.0)));
                out[3] = static_cast<uint8_t>(std::lround(std::clamp(sum[3] / count, 0.0, 255.0)));
            }
        DrawOver(canvas, layer, 0, 0);
        return true;
    }

    bool Fill(const TRecipeItem& item, std::string& error)
    {
        long r[4];
        TColour colour;
        if (!Rect(item, 0, r, error) || !ReadColour(item, 4, colour, error))
            return false;
        TImage block(r[2], r[3]);
        for (size_t i = 0; i < block.rgba.size(); i += 4)
            block.rgba[i] = colour.r, block.rgba[i + 1] = colour.g, block.rgba[i + 2] = colour.b,
            block.rgba[i + 3] = 255;
        DrawOver(canvas, block, r[0], r[1]);
        return true;
    }
};

bool Is(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

bool MakePicture(TGenContext& context, const TRecipeOutput& output, const std::string& path, std::string& error)
{
    const TRecipeItem* size = output.Find("Size");
    long w = 0, h = 0;
    if (!size) {
        error = "no Size";
        return false;
    }
    if (!size->Integer(0, w, error) || !size->Integer(1, h, error))
        return false;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        error = "Size " + std::to_string(w) + " x " + std::to_string(h) + " is out of range";
        return false;
    }
    TPicture picture{context, output, TImage(w, h), {}, {}, nullptr, 0, false};

    bool hasKey = false;
    TColour key, matte{24, 24, 24}, background{0, 0, 0};
    std::string format = fs::path(output.name).extension() == ".jpg" ? "jpeg" : "bmp24";
    long quality = 90, cellW = 0, cellH = 0;
    if (const TRecipeItem* f = output.Find("Format"))
        picture.nearest = Is(f->Text(0), "map8");
    for (const TRecipeItem& item : output.items) {
        bool ok = true;
        const std::string& k = item.keyword;
        if (Is(k, "Size"))
            continue;
        if (Is(k, "Format"))
            format = item.Text(0);
        else if (Is(k, "Quality"))
            ok = item.Integer(0, quality, error);
        else if (Is(k, "Key"))
            ok = hasKey = ReadColour(item, 0, key, error);
        else if (Is(k, "Matte"))
            ok = ReadColour(item, 0, matte, error);
        else if (Is(k, "Background"))
            ok = ReadColour(item, 0, background, error);
        else if (Is(k, "Cells"))
            ok = item.Integer(0, cellW, error) && item.Integer(1, cellH, error);
        else if (Is(k, "Svg"))
            ok = picture.Svg(item, error);
        else if (Is(k, "Frames"))
            ok = picture.Frames(item, error);
        else if (Is(k, "Deck"))
            ok = picture.Deck(item, error);
        else if (Is(k, "DeckCell"))
            ok = picture.DeckCell(item, error);
        else if (Is(k, "Felt") || Is(k, "Wood"))
            ok = picture.Texture(item, Is(k, "Felt"), error);
        else if (Is(k, "Fill"))
            ok = picture.Fill(item, error);
        else if (Is(k, "Camera"))
            ok = picture.Camera(item, error);
        else if (Is(k, "Plane"))
            ok = picture.Plane(item, error);
        else {
            error = "unknown item \"" + k + "\"";
            ok = false;
        }
        if (!ok)
            return false;
    }

    TImage& canvas = picture.canvas;
    if (hasKey) {
        ApplyKey(canvas, key, matte);
        const long stepX = cellW > 0 ? cellW : w, stepY = cellH > 0 ? cellH : h;
        for (long y = 0; y < h; y += stepY)
            for (long x = 0; x < w; x += stepX) {
                const uint8_t* p = canvas.At(x, y);
                if (p[0] != key.r || p[1] != key.g || p[2] != key.b) {
                    error = "the pixel (" + std::to_string(x) + ", " + std::to_string(y)
                        + ") that gives its piece the key colour is drawn over";
                    return false;
                }
            }
    } else {
        Flatten(canvas, background);
    }
    if (Is(format, "bmp24"))
        return WriteBmp24(path, canvas, error);
    if (Is(format, "bmp8"))
        return WriteBmp8(path, canvas, hasKey ? &key : nullptr, error);
    if (Is(format, "map8"))
        return WriteMap8(path, canvas, error);
    if (Is(format, "jpeg")) {
        if (hasKey) {
            error = "a JPEG picture cannot keep a transparent colour";
            return false;
        }
        return WriteJpeg(path, canvas, static_cast<int>(quality), error);
    }
    error = "unknown Format \"" + format + "\"";
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    return GeneratorMain(argc, argv, "picgen", MakePicture);
}
