#include "corekit/xCrc.h"

#include <cstring>
#include <memory>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CASINO_CRC_CLMUL 1
#else
#define CASINO_CRC_CLMUL 0
#endif

#include "corekit/CErrorBase.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CFile.h"
#include "corekit/xCrcKernels.h"

namespace {

// Files are read in blocks of this size.
constexpr unsigned long kFileBlock = 64 * 1024;

void BuildTable(uint32_t* table, uint32_t polynomial)
{
    for (uint32_t b = 0; b < 256; ++b) {
        uint32_t c = b << 24;
        for (int k = 0; k < 8; ++k)
            c = (c & 0x80000000u) ? (c << 1) ^ polynomial : c << 1;
        table[b] = c;
    }
}

// The globals' table of one of the two functions follows the polynomial it
// was last called with.
void FollowPolynomial(uint32_t* cached, uint32_t* cachedPolynomial, uint32_t polynomial)
{
    if (cached && *cachedPolynomial != polynomial) {
        BuildTable(cached, polynomial);
        *cachedPolynomial = polynomial;
    }
}

// x^n modulo x^32 + polynomial.
uint64_t PowerOfX(unsigned n, uint32_t polynomial)
{
    uint32_t r = 1;
    for (unsigned i = 0; i < n; ++i)
        r = (r & 0x80000000u) ? (r << 1) ^ polynomial : r << 1;
    return r;
}

// The kernels' tables of the polynomial last used on this thread.
const TCrcTables& TablesFor(uint32_t polynomial)
{
    thread_local TCrcTables s_tables;
    if (!s_tables.ready || s_tables.polynomial != polynomial)
        xCrcBuildTables(&s_tables, polynomial);
    return s_tables;
}

inline uint32_t LoadBigEndian32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return __builtin_bswap32(v);
}

#if CASINO_CRC_CLMUL

__attribute__((target("pclmul,ssse3"))) inline __m128i Reversed(const uint8_t* p)
{
    // Byte 0 of the block becomes the top byte: bit 127 is the block's first bit.
    const __m128i order = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), order);
}

// x * x^d folded down: low half times x^d, high half times x^(d+64).
__attribute__((target("pclmul,ssse3"))) inline __m128i Fold(__m128i x, __m128i k)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11));
}

__attribute__((target("pclmul,ssse3"))) inline __m128i Constants(const uint64_t (&k)[2])
{
    return _mm_set_epi64x(static_cast<long long>(k[1]), static_cast<long long>(k[0]));
}

__attribute__((target("pclmul,ssse3"))) uint32_t FoldBlocks(
    const TCrcTables& t, uint32_t hash, const uint8_t* data, size_t blocks)
{
    // The running hash stands for hash * x^(8 * length), which lines up with
    // the top 32 bits of the first block.
    __m128i acc = _mm_xor_si128(Reversed(data), _mm_set_epi32(static_cast<int>(hash), 0, 0, 0));
    const uint8_t* p = data + 16;
    size_t left = blocks - 1;
    if (left >= 7) {
        __m128i a1 = Reversed(p);
        __m128i a2 = Reversed(p + 16);
        __m128i a3 = Reversed(p + 32);
        p += 48;
        left -= 3;
        const __m128i k512 = Constants(t.fold512);
        while (left >= 4) {
            acc = _mm_xor_si128(Fold(acc, k512), Reversed(p));
            a1 = _mm_xor_si128(Fold(a1, k512), Reversed(p + 16));
            a2 = _mm_xor_si128(Fold(a2, k512), Reversed(p + 32));
            a3 = _mm_xor_si128(Fold(a3, k512), Reversed(p + 48));
            p += 64;
            left -= 4;
        }
        acc = _mm_xor_si128(_mm_xor_si128(Fold(acc, Constants(t.fold384)), Fold(a1, Constants(t.fold256))),
            _mm_xor_si128(Fold(a2, Constants(t.fold128)), a3));
    }
    const __m128i k128 = Constants(t.fold128);
    for (; left > 0; --left, p += 16)
        acc = _mm_xor_si128(Fold(acc, k128), Reversed(p));
    // acc is congruent to what was read; times x^32 modulo the polynomial is
    // what the table gives for its 16 bytes from a zero hash.
    const __m128i order = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    alignas(16) uint8_t bytes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes), _mm_shuffle_epi8(acc, order));
    return xCrcUpdateSliced(t, 0, bytes, sizeof(bytes));
}

#endif

} // namespace

void xCrcBuildTables(TCrcTables* tables, uint32_t polynomial)
{
    BuildTable(tables->slice[0], polynomial);
    for (int k = 1; k < 8; ++k)
        for (int b = 0; b < 256; ++b) {
            const uint32_t prev = tables->slice[k - 1][b];
            tables->slice[k][b] = (prev << 8) ^ tables->slice[0][prev >> 24];
        }
    auto pair = [&](uint64_t (&out)[2], unsigned bits) {
        out[0] = PowerOfX(bits, polynomial);
        out[1] = PowerOfX(bits + 64, polynomial);
    };
    pair(tables->fold128, 128);
    pair(tables->fold256, 256);
    pair(tables->fold384, 384);
    pair(tables->fold512, 512);
    tables->polynomial = polynomial;
    tables->ready = true;
}

uint32_t xCrcUpdateBytewise(const TCrcTables& t, uint32_t hash, const uint8_t* data, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        hash = (hash << 8) ^ t.slice[0][(hash >> 24) ^ data[i]];
    return hash;
}

uint32_t xCrcUpdateSliced(const TCrcTables& t, uint32_t hash, const uint8_t* data, size_t length)
{
    const uint8_t* p = data;
    for (; length >= 8; length -= 8, p += 8) {
        const uint32_t a = LoadBigEndian32(p) ^ hash;
        hash = t.slice[7][a >> 24] ^ t.slice[6][(a >> 16) & 0xFF] ^ t.slice[5][(a >> 8) & 0xFF]
            ^ t.slice[4][a & 0xFF] ^ t.slice[3][p[4]] ^ t.slice[2][p[5]] ^ t.slice[1][p[6]] ^ t.slice[0][p[7]];
    }
    return xCrcUpdateBytewise(t, hash, p, length);
}

bool xCrcHasCarrylessMultiply()
{
#if CASINO_CRC_CLMUL
    static const bool s_has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3");
    }();
    return s_has;
#else
    return false;
#endif
}

uint32_t xCrcUpdateFolded(const TCrcTables& t, uint32_t hash, const uint8_t* data, size_t length)
{
#if CASINO_CRC_CLMUL
    // Short blocks are not worth the set-up of the folds.
    if (length < 64)
        return xCrcUpdateSliced(t, hash, data, length);
    const size_t blocks = length / 16;
    hash = FoldBlocks(t, hash, data, blocks);
    return xCrcUpdateSliced(t, hash, data + blocks * 16, length - blocks * 16);
#else
    return xCrcUpdateSliced(t, hash, data, length);
#endif
}

uint32_t xCrcUpdate(const TCrcTables& t, uint32_t hash, const uint8_t* data, size_t length)
{
    return xCrcHasCarrylessMultiply() ? xCrcUpdateFolded(t, hash, data, length)
                                      : xCrcUpdateSliced(t, hash, data, length);
}

long xCalcCrc(const void* data, unsigned long length, uint32_t* crc, uint32_t polynomial)
{
    FollowPolynomial(glb ? glb->crcTable : nullptr, glb ? &glb->crcTablePoly : nullptr, polynomial);
    uint32_t hash = 0xFFFFFFFFu;
    if (data)
        hash = xCrcUpdate(TablesFor(polynomial), hash, static_cast<const uint8_t*>(data), length);
    if (crc)
        *crc = ~hash;
    return 1;
}

long xCalcCrc(const void* data, unsigned long length, unsigned long* crc, uint32_t polynomial)
{
    uint32_t value = 0;
    xCalcCrc(data, length, &value, polynomial);
    if (crc)
        *crc = value;
    return 1;
}

long xCalcFileCrc(const char* path, uint32_t* crc, uint32_t polynomial)
{
    CFile file;
    if (!file.Open(path, kFileRead))
        return 0;
    FollowPolynomial(glb ? glb->fileCrcTable : nullptr, glb ? &glb->fileCrcTablePoly : nullptr, polynomial);
    const TCrcTables& tables = TablesFor(polynomial);
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[kFileBlock]);
    if (!block)
        return xError_Func(kErrOutOfMemory, __FILE__, __LINE__);
    uint32_t hash = 0xFFFFFFFFu;
    uint32_t position = 0;
    if (!file.GetPos(&position, kSeekFile))
        return 0;
    // Whole blocks until a read comes up short: the end of the file records
    // error 5 and leaves the stream where the bytes ended, which tells how many
    // arrived; any other failure is a failed checksum, not a short one.
    for (;;) {
        if (file.Read(block.get(), kFileBlock)) {
            hash = xCrcUpdate(tables, hash, block.get(), kFileBlock);
            position += static_cast<uint32_t>(kFileBlock);
            continue;
        }
        // Without process globals the two cannot be told apart; the bytes
        // read so far count, as at the end.
        if (glb && glb->error.GetErrCode() != kErrEndOfFile)
            return 0;
        uint32_t end = 0;
        if (!file.GetPos(&end, kSeekFile))
            return 0;
        hash = xCrcUpdate(tables, hash, block.get(), static_cast<uint32_t>(end - position));
        break;
    }
    if (glb)
        glb->error.Clear();
    file.Close();
    if (crc)
        *crc = ~hash;
    return 1;
}

long xCalcFileCrc(const char* path, unsigned long* crc, uint32_t polynomial)
{
    uint32_t value = 0;
    if (!xCalcFileCrc(path, &value, polynomial))
        return 0;
    if (crc)
        *crc = value;
    return 1;
}
