// LZSS against zlib (default level) on inputs like the ones the system packs:
// a resource script and an uncompressed 16-bit bitmap. Counters give the
// throughput of the original bytes and the packed size in percent.
//
//   build-rel/bench/lzss --benchmark_counters_tabular=true --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "corekit/CLzss.h"
#include "corekit/ansi/xMemory.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A resource script of windows and controls, about 200 KB of text.
const Bytes& Script()
{
    // The lambda runs once, on the first call, and the bytes then stay for the whole process. Each
    // benchmark fetches its input ahead of its timed loop, so building the text is not measured,
    // and LZSS and zlib work on the very same data.
    static const Bytes data = [] {
        std::mt19937 rng(1);
        std::string text = "; script\n";
        const char* kinds[] = { "BUTTON", "STATIC", "EDIT", "LISTBOX", "CHECKBOX", "SLIDER" };
        // The size is tested only between windows, so the text runs a little past 200000 bytes but
        // always ends with a closed window.
        for (int w = 0; text.size() < 200000; ++w) {
            text += "WINDOW win" + std::to_string(w) + "\n{\n  POS = " + std::to_string(rng() % 800) + ", "
                + std::to_string(rng() % 600) + "\n  SIZE = 320, 240\n  TITLE = \"Table " + std::to_string(w) + "\"\n";
            // IDs advance by 20 per window and only 12 are used, so they never collide: window 0
            // ends at 1011, window 1 starts at 1020.
            for (int c = 0; c < 12; ++c) {
                text += "  " + std::string(kinds[rng() % 6]) + " ctl" + std::to_string(c) + "\n  {\n    ID = "
                    + std::to_string(1000 + w * 20 + c) + "\n    RECT = " + std::to_string(rng() % 300) + ", "
                    + std::to_string(rng() % 200) + ", " + std::to_string(rng() % 300 + 20) + ", "
                    + std::to_string(rng() % 200 + 10) + "\n    BITMAP = \"bmp\\\\button" + std::to_string(rng() % 9)
                    + ".bmp\"\n    COLOR = 0x" + std::to_string(100000 + rng() % 900000) + "\n  }\n";
            }
            text += "}\n";
        }
        return Bytes(text.begin(), text.end());
    }();
    return data;
}

// An 800 x 600 16-bit picture: a felt gradient with flat cards and some noise,
// about 960 KB.
const Bytes& Bitmap()
{
    static const Bytes data = [] {
        const int width = 800, height = 600;
        std::mt19937 rng(2);
        Bytes out;
        // Two bytes a pixel, 960000 in all, so the push_backs below never reallocate.
        out.reserve(width * height * 2);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The sum lies between -10 and 50; the mask on the next line keeps it within six
                // bits so that it cannot spill into the red ones.
                int g = 20 + static_cast<int>(20 * std::sin(x / 90.0) + 10 * std::cos(y / 70.0));
                // Red 5 bits, green 6, blue 5. At x = 0, y = 0 green is 20 + 0 + 10 = 30, giving
                // 4096 + 960 + 4 = 0x13C4.
                uint16_t pixel = static_cast<uint16_t>((2 << 11) | ((g & 63) << 5) | 4);
                // One card per 160 x 200 cell, five across and three down, each 69 x 99 pixels
                // with a black left and top edge. Only pixels outside the cards draw a random
                // number, and about one in 16 of them has its lowest blue bit flipped.
                bool card = (x % 160 > 40 && x % 160 < 110) && (y % 200 > 50 && y % 200 < 150);
                if (card)
                    pixel = (x % 160 == 41 || y % 200 == 51) ? 0x0000 : 0xFFFF;
                else if (rng() % 16 == 0)
                    pixel ^= 1;
                // Low byte first, whatever the byte order of the host.
                out.push_back(static_cast<uint8_t>(pixel));
                out.push_back(static_cast<uint8_t>(pixel >> 8));
            }
        }
        return out;
    }();
    return data;
}

const Bytes& Input(int which)
{
    return which == 0 ? Script() : Bitmap();
}

void Report(benchmark::State& state, size_t original, size_t packed)
{
    // Packing and unpacking both count the unpacked size, so their rates can be compared directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(original));
    state.counters["packed_pct"] = 100.0 * static_cast<double>(packed) / static_cast<double>(original);
    state.SetLabel(state.range(0) == 0 ? "script" : "bitmap");
}

Bytes LzssPack(CLzss& lzss, const Bytes& in)
{
    // In and out: the input size goes in, the packed size comes back and bounds the copy below.
    unsigned long length = in.size();
    char* block = lzss.CompressBuffer(reinterpret_cast<const char*>(in.data()), &length);
    Bytes out(block, block + length);
    // The block belongs to the caller and has to go back through the framework's allocator, after
    // the copy is made.
    xFreeMem(block, __FILE__, __LINE__);
    return out;
}

Bytes ZlibPack(const Bytes& in)
{
    // The worst-case size, so compress2 cannot run out of room; it then overwrites length with the
    // real size, to which the vector is cut.
    uLongf length = compressBound(in.size());
    Bytes out(length);
    compress2(out.data(), &length, in.data(), in.size(), Z_DEFAULT_COMPRESSION);
    out.resize(length);
    return out;
}

// CompressBuffer: a new block of exactly the packed size, as archives and
// packed scripts are made.
void BM_LzssPackBuffer(benchmark::State& state)
{
    const Bytes& in = Input(static_cast<int>(state.range(0)));
    // Static, so one object serves both inputs and all repetitions, and its construction stays out
    // of the timed loop.
    static CLzss lzss;
    unsigned long packed = 0;
    for (auto _ : state) {
        // Reset on each pass, since the call replaces it with the packed size, which would
        // otherwise become the next input length.
        packed = in.size();
        char* block = lzss.CompressBuffer(reinterpret_cast<const char*>(in.data()), &packed);
        benchmark::DoNotOptimize(block);
        // Freed inside the loop, so the measured time includes the release as well as the
        // allocation.
        xFreeMem(block, __FILE__, __LINE__);
    }
    Report(state, in.size(), packed);
}

// Counting only (CompressBuf with capacity 0): the matching and the bit
// writer without the output block.
void BM_LzssPack(benchmark::State& state)
{
    const Bytes& in = Input(static_cast<int>(state.range(0)));
    static CLzss lzss;
    unsigned long packed = 0;
    for (auto _ : state) {
        packed = in.size();
        benchmark::DoNotOptimize(lzss.CompressBuf(reinterpret_cast<const char*>(in.data()), &packed, 0));
    }
    Report(state, in.size(), packed);
}

void BM_LzssUnpack(benchmark::State& state)
{
    const Bytes& in = Input(static_cast<int>(state.range(0)));
    static CLzss lzss;
    Bytes packed = LzssPack(lzss, in);
    Bytes out(in.size());
    for (auto _ : state) {
        // Starts each pass as the room in the output buffer.
        unsigned long length = out.size();
        benchmark::DoNotOptimize(lzss.ExpandBuffer(
            reinterpret_cast<const char*>(packed.data()), packed.size(), reinterpret_cast<char*>(out.data()), &length));
    }
    // Compared once, outside the timing, so it checks what the last pass left in the buffer.
    if (out != in)
        state.SkipWithError("LZSS round trip differs");
    Report(state, in.size(), packed.size());
}

void BM_ZlibPack(benchmark::State& state)
{
    const Bytes& in = Input(static_cast<int>(state.range(0)));
    // Allocated once and reused, whereas BM_LzssPackBuffer pays for a new block on every pass.
    Bytes out(compressBound(in.size()));
    uLongf length = 0;
    for (auto _ : state) {
        length = out.size();
        benchmark::DoNotOptimize(compress2(out.data(), &length, in.data(), in.size(), Z_DEFAULT_COMPRESSION));
    }
    Report(state, in.size(), length);
}

void BM_ZlibUnpack(benchmark::State& state)
{
    const Bytes& in = Input(static_cast<int>(state.range(0)));
    Bytes packed = ZlibPack(in);
    Bytes out(in.size());
    for (auto _ : state) {
        uLongf length = out.size();
        benchmark::DoNotOptimize(uncompress(out.data(), &length, packed.data(), packed.size()));
    }
    if (out != in)
        state.SkipWithError("zlib round trip differs");
    Report(state, in.size(), packed.size());
}

} // namespace

// The argument arrives as state.range(0): 0 picks the script, 1 the bitmap, for both the input and
// the label.
BENCHMARK(BM_LzssPackBuffer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzssPack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibPack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzssUnpack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibUnpack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
CASINO_BENCH_RATIO(BM_LzssPackBuffer, BM_ZlibPack);
CASINO_BENCH_RATIO(BM_LzssPack, BM_ZlibPack);
CASINO_BENCH_RATIO(BM_LzssUnpack, BM_ZlibUnpack);
CASINO_BENCH_MAIN();
