// The hot blitters (16 to 16 and 24 to 24, with and without the colour key)
// on a full 800 x 600 frame, beside memcpy of the same bytes (the ceiling)
// and SDL_BlitSurface on the same formats, the three in turn: the blitter's
// time and megapixels per second, its speed as a share of memcpy's
// (of_memcpy) and how many times faster than SDL's blit it is (vs_sdl).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "ThreadSeconds.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/ProcessGlobals.h"

namespace {

constexpr long kWidth = 800;
constexpr long kHeight = 600;
constexpr double kPixels = double(kWidth) * kHeight;

// Sprite-like content: noise with about a third of the pixels (in runs)
// equal to the key, the first pixel.
void Fill(uint8_t* pixels, long pitch, long bytesPerPixel)
{
    uint32_t x = 0x2468ACE1;
    for (long y = 0; y < kHeight; ++y) {
        uint8_t* row = pixels + y * pitch;
        for (long i = 0; i < kWidth * bytesPerPixel; ++i) {
            x = x * 1664525u + 1013904223u;
            row[i] = static_cast<uint8_t>(x >> 24);
        }
        for (long i = (y * 7) % 40; i < kWidth; i += 60)
            for (long k = i; k < i + 20 && k < kWidth; ++k)
                std::memcpy(row + k * bytesPerPixel, pixels, bytesPerPixel);
    }
}

void MakeBitmap(CBitmap& b, long depth)
{
    if (depth == 16)
        b.CreateRGB(kWidth, kHeight, 16, 5, 6, 5, 11, 5, 0, 0);
    else
        b.CreateRGB(kWidth, kHeight, 24, 8, 8, 8, 16, 8, 0, 0);
    Fill(b.data, b.pitch, b.bytesPerPixel);
}

// A source surface with the frame's content (keyed when asked) and a
// destination, in SDL's format of the depth.
struct TSdlSurfaces {
    SDL_Surface* src = nullptr;
    SDL_Surface* dst = nullptr;

    TSdlSurfaces(int depth, bool keyed)
    {
        const Uint32 format = depth == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB24;
        src = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, depth, format);
        dst = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, depth, format);
        if (!src || !dst)
            return;
        Fill(static_cast<uint8_t*>(src->pixels), src->pitch, depth / 8);
        if (keyed) {
            const uint8_t* p = static_cast<const uint8_t*>(src->pixels);
            const Uint32 key = depth == 16 ? Uint32(p[0] | (p[1] << 8)) : SDL_MapRGB(src->format, p[0], p[1], p[2]);
            SDL_SetColorKey(src, SDL_TRUE, key);
        }
    }
    ~TSdlSurfaces()
    {
        SDL_FreeSurface(src);
        SDL_FreeSurface(dst);
    }
    TSdlSurfaces(const TSdlSurfaces&) = delete;
    TSdlSurfaces& operator=(const TSdlSurfaces&) = delete;
};

// The three copies of one frame in turn, each on its own buffers.
void BM_BltAgainstAnchors(benchmark::State& state)
{
    xEnsureProcessGlobals();
    const long depth = state.range(0);
    const long key = state.range(1);
    CBitmap src, dst;
    MakeBitmap(src, depth);
    MakeBitmap(dst, depth);
    const size_t bytes = size_t(kWidth) * kHeight * size_t(depth / 8);
    std::vector<uint8_t> from(bytes, 1), to(bytes, 0);
    TSdlSurfaces sdlSurfaces(int(depth), key != 0);
    if (!sdlSurfaces.src || !sdlSurfaces.dst) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    double ours = 0, copy = 0, sdl = 0;
    for (auto _ : state) {
        const auto t0 = ThreadSeconds();
        dst.Blt(&src, 0, 0, 0, 0, -1, -1, key, 0, 0);
        benchmark::ClobberMemory();
        const auto t1 = ThreadSeconds();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
        const auto t2 = ThreadSeconds();
        SDL_BlitSurface(sdlSurfaces.src, nullptr, sdlSurfaces.dst, nullptr);
        benchmark::ClobberMemory();
        const auto t3 = ThreadSeconds();
        ours += 1e6 * (t1 - t0);
        copy += 1e6 * (t2 - t1);
        sdl += 1e6 * (t3 - t2);
    }
    const double n = double(state.iterations());
    state.counters["corekit_us"] = ours / n;
    state.counters["memcpy_us"] = copy / n;
    state.counters["sdl_us"] = sdl / n;
    state.counters["corekit_Mpixels_s"] = ours > 0 ? kPixels * n / ours : 0;
    state.counters["of_memcpy"] = ours > 0 ? copy / ours : 0;
    state.counters["vs_sdl"] = ours > 0 ? sdl / ours : 0;
}

} // namespace

// Arguments: bits per pixel, keyed.
BENCHMARK(BM_BltAgainstAnchors)
    ->ArgNames({ "bits", "key" })
    ->Args({ 16, 0 })
    ->Args({ 16, 1 })
    ->Args({ 24, 0 })
    ->Args({ 24, 1 });
