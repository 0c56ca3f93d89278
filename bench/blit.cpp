// The hot blitters (16 to 16 and 24 to 24, with and without the colour key)
// on a full 800 x 600 frame, in megapixels per second, beside memcpy of the
// same bytes (the ceiling) and SDL_BlitSurface on the same formats.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <new>

#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/win/SGlobals.h"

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

void Rate(benchmark::State& state)
{
    state.counters["Mpixels"]
        = benchmark::Counter(kPixels * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void MakeBitmap(CBitmap& b, long depth)
{
    if (depth == 16)
        b.CreateRGB(kWidth, kHeight, 16, 5, 6, 5, 11, 5, 0, 0);
    else
        b.CreateRGB(kWidth, kHeight, 24, 8, 8, 8, 16, 8, 0, 0);
    Fill(b.data, b.pitch, b.bytesPerPixel);
}

void BM_Blt(benchmark::State& state)
{
    xEnsureProcessGlobals();
    const long depth = state.range(0);
    const long key = state.range(1);
    CBitmap src, dst;
    MakeBitmap(src, depth);
    MakeBitmap(dst, depth);
    for (auto _ : state) {
        dst.Blt(&src, 0, 0, 0, 0, -1, -1, key, 0, 0);
        benchmark::ClobberMemory();
    }
    Rate(state);
}

void BM_Memcpy(benchmark::State& state)
{
    const size_t bytes = size_t(kWidth) * kHeight * size_t(state.range(0) / 8);
    auto* src = new uint8_t[bytes];
    auto* dst = new uint8_t[bytes];
    std::memset(src, 1, bytes);
    std::memset(dst, 0, bytes);
    for (auto _ : state) {
        std::memcpy(dst, src, bytes);
        benchmark::ClobberMemory();
    }
    Rate(state);
    delete[] src;
    delete[] dst;
}

void BM_SDLBlitSurface(benchmark::State& state)
{
    const int depth = int(state.range(0));
    const Uint32 format = depth == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB24;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, depth, format);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, depth, format);
    if (!src || !dst) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    Fill(static_cast<uint8_t*>(src->pixels), src->pitch, depth / 8);
    if (state.range(1)) {
        const uint8_t* p = static_cast<const uint8_t*>(src->pixels);
        Uint32 key = depth == 16 ? Uint32(p[0] | (p[1] << 8)) : SDL_MapRGB(src->format, p[0], p[1], p[2]);
        SDL_SetColorKey(src, SDL_TRUE, key);
    }
    for (auto _ : state) {
        SDL_BlitSurface(src, nullptr, dst, nullptr);
        benchmark::ClobberMemory();
    }
    Rate(state);
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}

} // namespace

// Arguments: bits per pixel, keyed.
BENCHMARK(BM_Blt)->ArgNames({ "bits", "key" })->Args({ 16, 0 })->Args({ 16, 1 })->Args({ 24, 0 })->Args({ 24, 1 });
BENCHMARK(BM_Memcpy)->ArgName("bits")->Arg(16)->Arg(24);
BENCHMARK(BM_SDLBlitSurface)
    ->ArgNames({ "bits", "key" })
    ->Args({ 16, 0 })
    ->Args({ 16, 1 })
    ->Args({ 24, 0 })
    ->Args({ 24, 1 });
