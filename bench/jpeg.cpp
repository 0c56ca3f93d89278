// Decoding time of baseline JPEG pictures by the framework's decoder and by
// libjpeg-turbo with the same settings (integer transform, plain upsampling,
// RGB output), both reading the same file: 800 x 600 and 1920 x 1080, 4:2:0
// and 4:4:4, quality 75 and 95. BM_JpegRatio decodes each picture with both
// in turn and reports the mean time of each and their ratio; same_pixels
// says both made the same picture.
#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "ThreadSeconds.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CJPGPic.h"
#include "corekit/testing/ProcessGlobals.h"

namespace {

// Encodes each test picture to a JPEG file once, then times two decoders turning it back into
// pixels. PictureOf builds a TPicture from a benchmark's three arguments, and its label is the key
// under which PicturePath remembers the file, so benchmarks with equal arguments read the same
// one. Both decode functions start from the path on each call, so reading the file is part of both
// times. Their output buffers belong to the benchmark and are reused, and BM_JpegRatio compares
// what the last iteration left in them.
struct TPicture {
    int width, height;
    bool subsampled; // 4:2:0, else 4:4:4
    int quality;
};

// A picture with smooth areas, edges and fine texture, like a table scene.
std::vector<uint8_t> Scene(int width, int height)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    // A fixed start value makes the noise, and so the file's content, the same in every run. The
    // unsigned arithmetic wraps by definition.
    uint32_t noise = 12345;
    const int cx = width / 2, cy = height / 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int n = static_cast<int>((noise >> 16) & 15);
            uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            // Offsets from the centre are scaled to an 800 x 600 grid, so both sizes show the same
            // scene: at width 1920, x = 1440 gives (1440 - 960) * 800 / 1920 = 200.
            const long dx = (x - cx) * 800L / width, dy = (y - cy) * 600L / height;
            // An ellipse that leaves out just the corners. The middle of the left edge gives 400 *
            // 400 / 9 = 17777, inside; a corner gives 17777 + 22500 = 40277, outside.
            const bool felt = dx * dx / 9 + dy * dy / 4 < 32000;
            // Outside the ellipse red can pass 255 near the right edge and wraps, 254 + 15 = 269
            // becoming 13, which adds hard steps. The felt's values stay below 256.
            p[0] = static_cast<uint8_t>(felt ? 20 + n : (x * 255 / width + n) & 255);
            p[1] = static_cast<uint8_t>(felt ? 110 + (x + y) % 32 + n : (y * 255 / height) & 255);
            p[2] = static_cast<uint8_t>(felt ? 40 + n : ((x ^ y) & 63) + 100);
        }
    }
    return rgb;
}

// Gives for example "800x600 4:2:0 q75". It is also the key of the file cache, so a new field of
// TPicture must appear here, or different pictures would share a file.
std::string Label(const TPicture& p)
{
    return std::to_string(p.width) + "x" + std::to_string(p.height) + (p.subsampled ? " 4:2:0" : " 4:4:4") + " q"
        + std::to_string(p.quality);
}

// The picture's file, written once by libjpeg-turbo's encoder.
const std::string& PicturePath(const TPicture& picture)
{
    // Callers keep references to the stored paths; a map's entries stay where they are when others
    // are added.
    static std::map<std::string, std::string> s_paths;
    const std::string label = Label(picture);
    auto found = s_paths.find(label);
    if (found != s_paths.end())
        return found->second;
    const std::string p = xTempFileName("bench-", ".jpg");
    const std::vector<uint8_t> rgb = Scene(picture.width, picture.height);
    jpeg_compress_struct c {};
    jpeg_error_mgr err {};
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    std::FILE* out = std::fopen(p.c_str(), "wb");
    jpeg_stdio_dest(&c, out);
    c.image_width = static_cast<JDIMENSION>(picture.width);
    c.image_height = static_cast<JDIMENSION>(picture.height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // Fills in the settings from the input colour space, so it comes after that is set, and before
    // the quality and sampling, which it would overwrite.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, picture.quality, TRUE);
    // The colour components keep their default factor of 1. Brightness at 2 x 2 therefore has
    // twice their resolution each way (4:2:0), and at 1 x 1 the same (4:4:4).
    c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = picture.subsampled ? 2 : 1;
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        // The library's row type is not const, though the encoder only reads the row.
        // jpeg_write_scanlines moves next_scanline on, which ends the loop.
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[static_cast<size_t>(c.next_scanline) * picture.width * 3]);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(out);
    // The map is empty only for the first file, so the clean-up is registered once. It is
    // registered after the map's construction and therefore runs before the map is destroyed.
    if (s_paths.empty())
        std::atexit([] {
            for (const auto& [label, path] : s_paths)
                std::remove(path.c_str());
        });
    return s_paths.emplace(label, p).first->second;
}

void DecodeCorekit(const std::string& path, CJPGPic& type, CBitmap& bitmap)
{
    if (!type.Load(path.c_str(), &bitmap, nullptr))
        std::fprintf(stderr, "corekit: %s\n", type.GetError());
}

void DecodeTurbo(const std::string& path, std::vector<uint8_t>& rgb)
{
    std::FILE* in = std::fopen(path.c_str(), "rb");
    jpeg_decompress_struct d {};
    jpeg_error_mgr err {};
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_stdio_src(&d, in);
    jpeg_read_header(&d, TRUE);
    // These settings belong between the header, whose reading sets the defaults, and
    // jpeg_start_decompress, which acts on them.
    d.dct_method = JDCT_ISLOW;
    d.do_fancy_upsampling = FALSE;
    d.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d);
    // The output size is known only once decompression has started. Later calls for the same
    // picture find the vector already the right size and allocate nothing.
    rgb.resize(static_cast<size_t>(d.output_width) * d.output_height * 3);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = &rgb[static_cast<size_t>(d.output_scanline) * d.output_width * 3];
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    std::fclose(in);
}

// The order of the arguments is that of Pictures: { 1, 0, 95 } means 1920 x 1080, 4:4:4, quality
// 95.
TPicture PictureOf(const benchmark::State& state)
{
    return { state.range(0) ? 1920 : 800, state.range(0) ? 1080 : 600, state.range(1) != 0,
        static_cast<int>(state.range(2)) };
}

void BM_JpegCorekit(benchmark::State& state)
{
    xEnsureProcessGlobals();
    const TPicture picture = PictureOf(state);
    // The first use of a picture encodes it here, before the timed loop.
    const std::string& path = PicturePath(picture);
    CJPGPic type;
    CBitmap bitmap;
    for (auto _ : state) {
        DecodeCorekit(path, type, bitmap);
        benchmark::DoNotOptimize(bitmap.data);
    }
    state.SetLabel(Label(picture));
}

void BM_JpegLibjpegTurbo(benchmark::State& state)
{
    const TPicture picture = PictureOf(state);
    const std::string& path = PicturePath(picture);
    std::vector<uint8_t> rgb;
    for (auto _ : state) {
        DecodeTurbo(path, rgb);
        benchmark::DoNotOptimize(rgb.data());
    }
    state.SetLabel(Label(picture));
}

// Both decoders in turn on the same file; the counters give the mean time of
// each per picture and how many times slower the framework's decoder is.
void BM_JpegRatio(benchmark::State& state)
{
    xEnsureProcessGlobals();
    const TPicture picture = PictureOf(state);
    const std::string& path = PicturePath(picture);
    CJPGPic type;
    CBitmap bitmap;
    std::vector<uint8_t> rgb;
    double corekit = 0, turbo = 0;
    for (auto _ : state) {
        const auto t0 = ThreadSeconds();
        DecodeCorekit(path, type, bitmap);
        // Ends the first decoder's interval and starts the second's, so nothing between them goes
        // uncounted.
        const auto t1 = ThreadSeconds();
        DecodeTurbo(path, rgb);
        const auto t2 = ThreadSeconds();
        corekit += 1e3 * (t1 - t0);
        turbo += 1e3 * (t2 - t1);
    }
    // Both decoders must have made the same picture for the times to compare.
    const size_t w = static_cast<size_t>(picture.width);
    const size_t h = static_cast<size_t>(picture.height);
    // The sizes are checked first, because the loops below index both buffers by w and h.
    bool same = bitmap.width == w && bitmap.height == h && rgb.size() == w * h * 3;
    for (size_t y = 0; same && y < h; ++y)
        for (size_t x = 0; same && x < w; ++x) {
            // Rows of the bitmap are pitch bytes apart, those of rgb exactly 3 * w. The bitmap
            // holds blue first and rgb red first, hence the crossed indices. The first difference
            // ends both loops.
            const uint8_t* a = bitmap.data + y * static_cast<size_t>(bitmap.pitch) + 3 * x;
            const uint8_t* b = &rgb[(y * w + x) * 3];
            same = a[0] == b[2] && a[1] == b[1] && a[2] == b[0];
        }
    state.counters["same_pixels"] = same ? 1 : 0;
    const double n = static_cast<double>(state.iterations());
    state.counters["corekit_ms"] = corekit / n;
    state.counters["libjpeg_turbo_ms"] = turbo / n;
    // Above 1 the framework's decoder is the slower: 6 ms against 4 ms gives 1.5.
    state.counters["ratio"] = turbo > 0 ? corekit / turbo : 0;
    state.SetLabel(Label(picture));
}

// Arguments: 1920 x 1080 (else 800 x 600), 4:2:0 (else 4:4:4), quality.
void Pictures(benchmark::internal::Benchmark* b)
{
    b->ArgNames({ "hd", "420", "q" });
    for (int hd : { 0, 1 })
        for (int subsampled : { 1, 0 })
            for (int quality : { 75, 95 })
                b->Args({ hd, subsampled, quality });
}

} // namespace

// Each benchmark runs on the same eight pictures, so a full run of 24 cases encodes eight files.
BENCHMARK(BM_JpegCorekit)->Apply(Pictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegLibjpegTurbo)->Apply(Pictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegRatio)->Apply(Pictures)->Unit(benchmark::kMillisecond);
