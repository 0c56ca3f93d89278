#include "corekit/xRandom.h"

#include <cstdio>
#include <cstdlib>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/xSysRandom.h"

namespace {

constexpr uint32_t kSysRandMask = 0x7FFF;
constexpr size_t kPoolSize = 512;

TRandSource s_source = nullptr;
uint64_t s_testState = 0;
// The outcome draws' own sequence; 0: none, they are xRand's.
uint64_t s_outcomeSeed = 0;
uint64_t s_outcomeState = 0;

// splitmix64: a well-spread sequence from any seed, cheap and repeatable.
uint64_t SplitMix(uint64_t& state)
{
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A number from 0 to n - 1 (n above 0) of 32-bit draws, taking only draws
// below the largest multiple of n that fits, so that every remainder comes
// from the same number of draws.
template <class TDraw> uint32_t Uniform(uint32_t n, TDraw&& draw)
{
    const uint64_t q = 0xFFFFFFFFu / n;
    const uint64_t limit = static_cast<uint64_t>(n) * q;
    uint32_t b;
    do {
        b = draw();
    } while (b >= limit);
    return b % n;
}

// Bytes of the system generator are fetched a pool at a time; a generator
// that fails leaves the process no fair way to deal, so it ends here.
struct TPool {
    unsigned char bytes[kPoolSize];
    size_t used = kPoolSize;
} s_pool;

// The next `count` bytes of the pool, refilled when they are not there.
const unsigned char* PoolBytes(size_t count)
{
    if (s_pool.used + count > kPoolSize) {
        if (!xPlatRandomBytes(s_pool.bytes, kPoolSize)) {
            std::fputs("xRand: the system's random generator failed\n", stderr);
            std::abort();
        }
        s_pool.used = 0;
    }
    const unsigned char* bytes = s_pool.bytes + s_pool.used;
    s_pool.used += count;
    return bytes;
}

uint32_t CryptoSysRand()
{
    const unsigned char* bytes = PoolBytes(2);
    const uint32_t value = bytes[0] | (static_cast<uint32_t>(bytes[1]) << 8);
    return value & kSysRandMask;
}

} // namespace

void xSeedRandomizer(long seed)
{
    s_testState = static_cast<uint64_t>(seed);
}

uint32_t xSysRand()
{
    return s_source ? s_source() : CryptoSysRand();
}

uint32_t xRand32()
{
    // Four bytes of the system generator are what four values cut to their
    // low bytes would give, at a quarter of the calls (the games' simulations
    // draw millions of outcomes a second).
    if (!s_source) {
        const unsigned char* bytes = PoolBytes(4);
        return bytes[0] | (static_cast<uint32_t>(bytes[1]) << 8) | (static_cast<uint32_t>(bytes[2]) << 16)
            | (static_cast<uint32_t>(bytes[3]) << 24);
    }
    uint32_t r1 = xSysRand() & 0xFF;
    uint32_t r2 = xSysRand() & 0xFF;
    uint32_t r3 = xSysRand() & 0xFF;
    uint32_t r4 = xSysRand() & 0xFF;
    return r1 + (r2 << 8) + (r3 << 16) + (r4 << 24);
}

uint32_t xRand(uint32_t n)
{
    if (n == 0)
        return 0;
    return Uniform(n, xRand32);
}

uint32_t xOutcomeRand(uint32_t n)
{
    if (s_outcomeSeed == 0)
        return xRand(n);
    if (n == 0)
        return 0;
    return Uniform(n, [] { return static_cast<uint32_t>(SplitMix(s_outcomeState) >> 32); });
}

void xGetUID(unsigned long& first, unsigned long& second, unsigned long& third)
{
    if (glb) {
        if (++glb->uidCounter == 0)
            glb->uidCounter = 1;
        first = glb->uidCounter;
    } else {
        first = xRand(32768);
        if (first == 0)
            first = 1;
    }
    second = xGetProcessId();
    third = (static_cast<unsigned long>(xRand(32768)) + xRand(32768)) * 1024 + xRand(32768);
}

void xSetRandomSource(TRandSource source)
{
    s_source = source;
}

uint32_t xDeterministicRand()
{
    return static_cast<uint32_t>(SplitMix(s_testState) >> 49) & kSysRandMask;
}

void xSeedOutcomeDraws(uint64_t seed)
{
    s_outcomeSeed = seed;
    s_outcomeState = seed;
}
