// Decoding time of one 800 x 600 baseline JPEG (4:2:0, quality 85) by the
// framework's decoder and by libjpeg-turbo with the same settings (integer
// transform, plain upsampling, RGB output), both reading the same file.
// BM_JpegRatio decodes with both in turn and reports the ratio of the times.
#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CJPGPic.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/win/SGlobals.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A picture with smooth areas, edges and fine texture, like a table scene.
std::vector<uint8_t> Scene()
{
    std::vector<uint8_t> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
    uint32_t noise = 12345;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int n = static_cast<int>((noise >> 16) & 15);
            uint8_t* p = &rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
            const int dx = x - 400, dy = y - 300;
            const bool felt = dx * dx / 9 + dy * dy / 4 < 32000;
            p[0] = static_cast<uint8_t>(felt ? 20 + n : (x * 255 / kWidth + n) & 255);
            p[1] = static_cast<uint8_t>(felt ? 110 + (x + y) % 32 + n : (y * 255 / kHeight) & 255);
            p[2] = static_cast<uint8_t>(felt ? 40 + n : ((x ^ y) & 63) + 100);
        }
    }
    return rgb;
}

// The benchmark's picture, written once by libjpeg-turbo's encoder.
const std::string& PicturePath()
{
    static const std::string path = [] {
        const std::string p = xTempFileName("bench-", ".jpg");
        const std::vector<uint8_t> rgb = Scene();
        jpeg_compress_struct c {};
        jpeg_error_mgr err {};
        c.err = jpeg_std_error(&err);
        jpeg_create_compress(&c);
        std::FILE* out = std::fopen(p.c_str(), "wb");
        jpeg_stdio_dest(&c, out);
        c.image_width = kWidth;
        c.image_height = kHeight;
        c.input_components = 3;
        c.in_color_space = JCS_RGB;
        jpeg_set_defaults(&c);
        jpeg_set_quality(&c, 85, TRUE);
        jpeg_start_compress(&c, TRUE);
        while (c.next_scanline < c.image_height) {
            JSAMPROW row = const_cast<JSAMPROW>(&rgb[static_cast<size_t>(c.next_scanline) * kWidth * 3]);
            jpeg_write_scanlines(&c, &row, 1);
        }
        jpeg_finish_compress(&c);
        jpeg_destroy_compress(&c);
        std::fclose(out);
        std::atexit([] { std::remove(PicturePath().c_str()); });
        return p;
    }();
    return path;
}

void DecodeCorekit(CJPGPic& type, CBitmap& bitmap)
{
    if (!type.Load(PicturePath().c_str(), &bitmap, nullptr))
        std::fprintf(stderr, "corekit: %s\n", type.GetError());
}

void DecodeTurbo(std::vector<uint8_t>& rgb)
{
    std::FILE* in = std::fopen(PicturePath().c_str(), "rb");
    jpeg_decompress_struct d {};
    jpeg_error_mgr err {};
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_stdio_src(&d, in);
    jpeg_read_header(&d, TRUE);
    d.dct_method = JDCT_ISLOW;
    d.do_fancy_upsampling = FALSE;
    d.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d);
    rgb.resize(static_cast<size_t>(d.output_width) * d.output_height * 3);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = &rgb[static_cast<size_t>(d.output_scanline) * d.output_width * 3];
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    std::fclose(in);
}

void BM_JpegCorekit(benchmark::State& state)
{
    xEnsureProcessGlobals();
    CJPGPic type;
    CBitmap bitmap;
    for (auto _ : state) {
        DecodeCorekit(type, bitmap);
        benchmark::DoNotOptimize(bitmap.data);
    }
    state.SetLabel("800x600 4:2:0");
}

void BM_JpegLibjpegTurbo(benchmark::State& state)
{
    std::vector<uint8_t> rgb;
    for (auto _ : state) {
        DecodeTurbo(rgb);
        benchmark::DoNotOptimize(rgb.data());
    }
    state.SetLabel("800x600 4:2:0");
}

// Both decoders in turn on the same file; the counters give the mean time of
// each per picture and how many times slower the framework's decoder is.
void BM_JpegRatio(benchmark::State& state)
{
    xEnsureProcessGlobals();
    CJPGPic type;
    CBitmap bitmap;
    std::vector<uint8_t> rgb;
    using Clock = std::chrono::steady_clock;
    double corekit = 0, turbo = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        DecodeCorekit(type, bitmap);
        const auto t1 = Clock::now();
        DecodeTurbo(rgb);
        const auto t2 = Clock::now();
        corekit += std::chrono::duration<double, std::milli>(t1 - t0).count();
        turbo += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    // Both decoders must have made the same picture for the times to compare.
    bool same = bitmap.width == kWidth && bitmap.height == kHeight && rgb.size() == size_t(kWidth) * kHeight * 3;
    for (int y = 0; same && y < kHeight; ++y)
        for (int x = 0; same && x < kWidth; ++x) {
            const uint8_t* a = bitmap.data + static_cast<size_t>(y) * bitmap.pitch + 3 * x;
            const uint8_t* b = &rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
            same = a[0] == b[2] && a[1] == b[1] && a[2] == b[0];
        }
    state.counters["same_pixels"] = same ? 1 : 0;
    const double n = static_cast<double>(state.iterations());
    state.counters["corekit_ms"] = corekit / n;
    state.counters["libjpeg_turbo_ms"] = turbo / n;
    state.counters["ratio"] = turbo > 0 ? corekit / turbo : 0;
}

} // namespace

BENCHMARK(BM_JpegCorekit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegLibjpegTurbo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegRatio)->Unit(benchmark::kMillisecond);
