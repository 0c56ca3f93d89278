#include "corekit/CLzss.h"

#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <limits>
#include <memory>

#include "corekit/CErrorBase.h"
#include "corekit/ansi/CBitFile.h"
#include "corekit/ansi/CFile.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"

namespace {

constexpr int kIndexBits = 12;
constexpr int kLengthBits = 4;
constexpr int kUnused = 0;
constexpr int kEndOfStream = 0;
// Longest input the memory forms take: sizes travel as 32-bit values.
constexpr unsigned long kMaxInput = std::numeric_limits<uint32_t>::max();

inline int Mod(int position)
{
    return position & (CLzss::kWindowSize - 1);
}

} // namespace

CLzss::CLzss()
    : m_hint(0)
    , m_callback(nullptr)
    , m_interval(0)
    , m_lastReport(0)
    , m_bitBuf(0)
    , m_bitCount(0)
    , m_in(nullptr)
    , m_inEnd(nullptr)
    , m_out(nullptr)
    , m_countOnly(false)
    , m_capacity(0)
    , m_outCount(0)
{
    ClearWindow();
    ClearTree();
}

long CLzss::SetCallback(TLzssCallback callback, long interval)
{
    m_callback = callback;
    m_interval = static_cast<int32_t>(interval);
    return 1;
}

// --- progress ----------------------------------------------------------------

void CLzss::DoCallback(long done, long total, long first)
{
    if (m_callback)
        m_callback(done, total, first);
}

void CLzss::MaybeReport(long done, long total)
{
    if (!m_callback)
        return;
    uint32_t now = static_cast<uint32_t>(xGetTime());
    if (static_cast<int64_t>(static_cast<uint32_t>(now - m_lastReport)) > m_interval) {
        m_lastReport = now;
        m_callback(done, total, 0);
    }
}

// --- search tree ---------------------------------------------------------------
// Node kTreeRoot holds the tree in its larger child. Position 0 is never a
// node: it is the end token's position, and "no node" everywhere.

void CLzss::ClearWindow()
{
    std::memset(m_window, 0, sizeof(m_window));
}

void CLzss::ClearTree()
{
    std::memset(m_tree, 0, sizeof(m_tree));
    std::memset(m_order, 0, sizeof(m_order));
    m_hint = 0;
}

void CLzss::InitTree(int position)
{
    m_tree[kTreeRoot].child[kLarger] = static_cast<uint16_t>(position);
    m_tree[position] = { kTreeRoot, { kUnused, kUnused } };
    m_order[position] = { { kUnused, kUnused } };
}

void CLzss::SetParent(int node, int parent)
{
    if (node != kUnused)
        m_tree[node].parent = static_cast<uint16_t>(parent);
}

void CLzss::ContractNode(int oldNode, int newNode)
{
    int parent = m_tree[oldNode].parent;
    SetParent(newNode, parent);
    m_tree[parent].child[m_tree[parent].child[kLarger] == oldNode ? kLarger : kSmaller] = static_cast<uint16_t>(newNode);
    m_tree[oldNode].parent = kUnused;
}

void CLzss::ReplaceNode(int oldNode, int newNode)
{
    int parent = m_tree[oldNode].parent;
    m_tree[parent].child[m_tree[parent].child[kSmaller] == oldNode ? kSmaller : kLarger] = static_cast<uint16_t>(newNode);
    m_tree[newNode] = m_tree[oldNode];
    SetParent(m_tree[newNode].child[kSmaller], newNode);
    SetParent(m_tree[newNode].child[kLarger], newNode);
    m_tree[oldNode].parent = kUnused;
}

// The in-order predecessor of a node with a smaller subtree: the largest
// node of that subtree, which is the next smaller string.
int CLzss::FindNextNode(int node)
{
    return m_order[node].neighbour[kSmaller];
}

void CLzss::DeleteString(int position)
{
    if (position == kUnused || m_tree[position].parent == kUnused)
        return;
    const TOrder& order = m_order[position];
    if (order.neighbour[kSmaller] != kUnused)
        m_order[order.neighbour[kSmaller]].neighbour[kLarger] = order.neighbour[kLarger];
    if (order.neighbour[kLarger] != kUnused)
        m_order[order.neighbour[kLarger]].neighbour[kSmaller] = order.neighbour[kSmaller];
    RemoveNode(position);
}

// Takes a node out of the tree only; its neighbours in sorted order are
// already linked past it.
void CLzss::RemoveNode(int position)
{
    const TNode& node = m_tree[position];
    if (node.child[kLarger] == kUnused) {
        ContractNode(position, node.child[kSmaller]);
    } else if (node.child[kSmaller] == kUnused) {
        ContractNode(position, node.child[kLarger]);
    } else {
        int replacement = FindNextNode(position);
        RemoveNode(replacement);
        ReplaceNode(position, replacement);
    }
}

namespace {

// Comparing the kLookAhead bytes of a new string with a node's: how many
// agree, and whether the new string's first differing byte is the larger.
// The answer comes from arithmetic on the first 16 bytes at once, not from
// branches that the data decides, since each step of the tree walk depends
// on it.
#if defined(__SSE2__)

struct TKey {
    __m128i first; // bytes 0-15
    __m128i second; // bytes 1-16
};

inline TKey Prepare(const uint8_t* key)
{
    return { _mm_loadu_si128(reinterpret_cast<const __m128i*>(key)),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(key + 1)) };
}

// Bit b set where byte b is equal, and where the key's byte is at least the
// node's (max(k, n) == k), for 16 bytes.
inline void Masks(__m128i k, const uint8_t* node, unsigned* same, unsigned* atLeast)
{
    const __m128i n = _mm_loadu_si128(reinterpret_cast<const __m128i*>(node));
    *same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(k, n)));
    *atLeast = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(k, n), k)));
}

inline int Compare(const TKey& k, const uint8_t* /*key*/, const uint8_t* node, bool* larger)
{
    // Bytes 0-15 and 1-16 overlap; together they cover all 17.
    unsigned same0, atLeast0, same1, atLeast1;
    Masks(k.first, node, &same0, &atLeast0);
    Masks(k.second, node + 1, &same1, &atLeast1);
    const unsigned same = same0 | same1 << 1;
    const unsigned above = (atLeast0 | atLeast1 << 1) & ~same;
    // Bit 17 stands for "all equal".
    const int i = std::countr_zero((~same & 0x1FFFFu) | 1u << 17);
    *larger = (above >> i) & 1;
    return i;
}

#else

struct TKey {
    uint64_t first;
    uint64_t second;
};

// Eight bytes as a number whose order is the bytes' order.
inline uint64_t Word(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::little)
        return __builtin_bswap64(v);
    return v;
}

inline TKey Prepare(const uint8_t* key)
{
    return { Word(key), Word(key + 8) };
}

inline int Compare(const TKey& k, const uint8_t* key, const uint8_t* node, bool* larger)
{
    const uint64_t n0 = Word(node);
    if (n0 != k.first) {
        *larger = k.first > n0;
        return __builtin_clzll(n0 ^ k.first) >> 3;
    }
    const uint64_t n1 = Word(node + 8);
    if (n1 != k.second) {
        *larger = k.second > n1;
        return 8 + (__builtin_clzll(n1 ^ k.second) >> 3);
    }
    *larger = key[16] >= node[16];
    return key[16] == node[16] ? CLzss::kLookAhead : 16;
}

#endif

} // namespace

// Where a string goes in the tree and which match the walk from the root
// gives are both decided by the string's two neighbours in sorted order: the
// walk passes both, ends at the one stored deeper (the new node becomes its
// child), and no node on the path shares a longer prefix than they do. The
// walk keeps the last node with the longest prefix, so the deeper neighbour
// wins unless the other one shares more. Finding the neighbours by another
// road therefore packs to the same bytes.

// From the hint along the sorted order, a few steps at most: the string after
// the last match shares all but one byte of the match's prefix with the new
// string, so only strings with that long a prefix lie between them.
bool CLzss::FindNear(const uint8_t* key, TPlace* place)
{
    constexpr int kMaxSteps = 8;
    int near = m_hint;
    if (near == kUnused || m_tree[near].parent == kUnused)
        return false;
    const TKey prepared = Prepare(key);
    bool larger;
    int length = Compare(prepared, key, m_window + near, &larger);
    if (length == kLookAhead) {
        place->equal = near;
        return true;
    }
    // Towards the new string: to larger strings when it is the larger.
    const int ahead = larger ? kLarger : kSmaller;
    for (int step = 0; step < kMaxSteps; ++step) {
        const int far = m_order[near].neighbour[ahead];
        bool farLarger = larger;
        const int farLength = far == kUnused ? 0 : Compare(prepared, key, m_window + far, &farLarger);
        if (farLength == kLookAhead) {
            place->equal = far;
            return true;
        }
        if (far == kUnused || farLarger != larger) {
            place->neighbour[1 - ahead] = near;
            place->length[1 - ahead] = length;
            place->neighbour[ahead] = far;
            place->length[ahead] = farLength;
            place->equal = kUnused;
            return true;
        }
        near = far;
        length = farLength;
    }
    return false;
}

void CLzss::FindFromRoot(const uint8_t* key, TPlace* place)
{
    const TKey prepared = Prepare(key);
    place->neighbour[kSmaller] = place->neighbour[kLarger] = kUnused;
    place->length[kSmaller] = place->length[kLarger] = 0;
    place->equal = kUnused;
    int test = m_tree[kTreeRoot].child[kLarger];
    for (;;) {
        // Both children are read while the strings are compared; the
        // comparison only picks one.
        const uint16_t smaller = m_tree[test].child[kSmaller];
        const uint16_t larger = m_tree[test].child[kLarger];
        bool goLarger;
        const int i = Compare(prepared, key, m_window + test, &goLarger);
        if (i == kLookAhead) {
            place->equal = test;
            return;
        }
        // The last node passed on each side is the neighbour on that side;
        // the walk turns to the larger side after a smaller node.
        const int side = goLarger ? kSmaller : kLarger;
        place->neighbour[side] = test;
        place->length[side] = i;
        const int next = goLarger ? larger : smaller;
        if (next == kUnused)
            return;
        test = next;
    }
}

int CLzss::AddString(int position, int* matchPosition)
{
    if (position == kEndOfStream) {
        m_hint = kUnused;
        return 0;
    }
    if (m_tree[kTreeRoot].child[kLarger] == kUnused) {
        // Only reachable if the tree was emptied; start it again.
        InitTree(position);
        m_hint = kUnused;
        return 0;
    }
    const uint8_t* key = m_window + position;
    TPlace place;
    if (!FindNear(key, &place))
        FindFromRoot(key, &place);

    if (place.equal != kUnused) {
        // The new position takes the old one's place in the tree and in the order.
        const int old = place.equal;
        ReplaceNode(old, position);
        const TOrder order = m_order[old];
        m_order[position] = order;
        if (order.neighbour[kSmaller] != kUnused)
            m_order[order.neighbour[kSmaller]].neighbour[kLarger] = static_cast<uint16_t>(position);
        if (order.neighbour[kLarger] != kUnused)
            m_order[order.neighbour[kLarger]].neighbour[kSmaller] = static_cast<uint16_t>(position);
        *matchPosition = old;
        m_hint = Mod(old + 1);
        return kLookAhead;
    }

    // Of the two neighbours, the deeper one has a free child slot on the new
    // string's side (the other is its ancestor); the new node goes there.
    const int smaller = place.neighbour[kSmaller];
    const int larger = place.neighbour[kLarger];
    int deeper;
    if (smaller != kUnused && m_tree[smaller].child[kLarger] == kUnused) {
        m_tree[smaller].child[kLarger] = static_cast<uint16_t>(position);
        m_tree[position] = { static_cast<uint16_t>(smaller), { kUnused, kUnused } };
        deeper = kSmaller;
    } else {
        m_tree[larger].child[kSmaller] = static_cast<uint16_t>(position);
        m_tree[position] = { static_cast<uint16_t>(larger), { kUnused, kUnused } };
        deeper = kLarger;
    }
    m_order[position] = { { static_cast<uint16_t>(smaller), static_cast<uint16_t>(larger) } };
    if (smaller != kUnused)
        m_order[smaller].neighbour[kLarger] = static_cast<uint16_t>(position);
    if (larger != kUnused)
        m_order[larger].neighbour[kSmaller] = static_cast<uint16_t>(position);

    const int other = 1 - deeper;
    const int side = place.neighbour[other] != kUnused && place.length[other] > place.length[deeper] ? other : deeper;
    *matchPosition = place.neighbour[side];
    m_hint = Mod(place.neighbour[side] + 1);
    return place.length[side];
}

void CLzss::PutWindow(int position, uint8_t c)
{
    m_window[position] = c;
    if (position < kLookAhead)
        m_window[kWindowSize + position] = c;
}

// --- the two engines -------------------------------------------------------------

template <class Source, class Sink> void CLzss::PackStream(Source& in, Sink& out, long total)
{
    ClearWindow();
    ClearTree();
    m_lastReport = static_cast<uint32_t>(xGetTime());
    DoCallback(0, total, 1);

    int lookAhead = 0;
    for (; lookAhead < kLookAhead; ++lookAhead) {
        int c = in.Next();
        if (c < 0)
            break;
        PutWindow(1 + lookAhead, static_cast<uint8_t>(c));
    }
    int current = 1;
    int matchLength = 0;
    int matchPosition = 0;
    InitTree(current);

    while (lookAhead > 0) {
        if (matchLength > lookAhead)
            matchLength = lookAhead;
        int replace;
        if (matchLength > 1) {
            // 0, the position, the length less 2.
            out.Bits(static_cast<uint32_t>(matchPosition) << kLengthBits | static_cast<uint32_t>(matchLength - 2),
                1 + kIndexBits + kLengthBits);
            replace = matchLength;
        } else {
            // 1, the byte.
            out.Bits(0x100u | m_window[current], 9);
            replace = 1;
        }
        for (int i = 0; i < replace; ++i) {
            int oldest = Mod(current + kLookAhead);
            DeleteString(oldest);
            int c = in.Next();
            if (c < 0)
                --lookAhead;
            else
                PutWindow(oldest, static_cast<uint8_t>(c));
            current = Mod(current + 1);
            if (lookAhead > 0)
                matchLength = AddString(current, &matchPosition);
        }
        if (m_callback)
            MaybeReport(in.Done(), total);
    }
    DoCallback(total, total, 0);
    out.Bits(kEndOfStream, 1 + kIndexBits);
    out.Flush();
}

template <class Source, class Sink> long CLzss::UnpackStream(Source& in, Sink& out, long total)
{
    ClearWindow();
    m_lastReport = static_cast<uint32_t>(xGetTime());
    DoCallback(0, total, 1);

    int current = 1;
    for (;;) {
        uint32_t value = 0;
        if (!in.Bits(1, &value))
            return 0;
        if (value) {
            if (!in.Bits(8, &value))
                return 0;
            uint8_t c = static_cast<uint8_t>(value);
            if (!out.Put(c))
                return 0;
            m_window[current] = c;
            current = Mod(current + 1);
        } else {
            uint32_t position = 0;
            if (!in.Bits(kIndexBits, &position))
                return 0;
            if (position == kEndOfStream)
                break;
            uint32_t length = 0;
            if (!in.Bits(kLengthBits, &length))
                return 0;
            for (uint32_t i = 0; i < length + 2; ++i) {
                uint8_t c = m_window[Mod(static_cast<int>(position + i))];
                if (!out.Put(c))
                    return 0;
                m_window[current] = c;
                current = Mod(current + 1);
            }
        }
        if (m_callback)
            MaybeReport(in.Done(), total);
    }
    DoCallback(total, total, 0);
    return 1;
}

// --- memory forms -------------------------------------------------------------------

long CLzss::ReadBits(int n, uint32_t* value)
{
    uint32_t result = 0;
    while (n > 0) {
        if (m_bitCount == 0) {
            if (m_in >= m_inEnd)
                return 0;
            m_bitBuf = *m_in++;
            m_bitCount = 8;
        }
        int take = n < m_bitCount ? n : m_bitCount;
        uint32_t bits = (static_cast<uint32_t>(m_bitBuf) >> (m_bitCount - take)) & ((1u << take) - 1);
        result = (result << take) | bits;
        m_bitCount = static_cast<uint8_t>(m_bitCount - take);
        n -= take;
    }
    *value = result;
    return 1;
}

void CLzss::WriteByte(uint8_t byte)
{
    if (!m_countOnly && m_outCount < m_capacity)
        m_out[m_outCount] = byte;
    ++m_outCount;
}

void CLzss::FlushBitBuf()
{
    m_bitBuf = 0;
    m_bitCount = 0;
}

namespace {

struct TMemSource {
    const uint8_t* p;
    const uint8_t* end;
    const uint8_t* start;
    int Next() { return p < end ? *p++ : -1; }
    long Done() const { return static_cast<long>(p - start); }
};

} // namespace

long CLzss::CheckPackInput(const char* operation, const char* data, unsigned long length)
{
    if (!data || length == 0)
        return xErrorf("CLzss::%s: Nothing to pack", operation);
    if (length > kMaxInput)
        return xErrorf("CLzss::%s: Block of %lu bytes is too large", operation, length);
    return 1;
}

unsigned long CLzss::PackMemory(const char* data, unsigned long length, uint8_t* block, unsigned long capacity)
{
    // Bits gather in a word; whole bytes go out as soon as they are complete.
    struct Sink {
        uint8_t* out;
        unsigned long capacity;
        unsigned long count;
        uint64_t bits;
        int pending;
        void Put(uint8_t byte)
        {
            if (count < capacity)
                out[count] = byte;
            ++count;
        }
        void Bits(uint32_t v, int n)
        {
            bits = bits << n | v;
            pending += n;
            while (pending >= 8) {
                pending -= 8;
                Put(static_cast<uint8_t>(bits >> pending));
            }
        }
        void Flush()
        {
            if (pending > 0)
                Put(static_cast<uint8_t>(bits << (8 - pending)));
            pending = 0;
        }
    } sink { block, block ? capacity : 0, 0, 0, 0 };
    const uint8_t* in = reinterpret_cast<const uint8_t*>(data);
    TMemSource source { in, in + length, in };
    PackStream(source, sink, static_cast<long>(length) - 1);
    return sink.count;
}

char* CLzss::CompressBuf(const char* data, unsigned long* length, long capacity)
{
    if (!length)
        return nullptr;
    if (!CheckPackInput("CompressBuf", data, *length))
        return nullptr;
    if (capacity < 0) {
        xErrorf("CLzss::CompressBuf: Invalid capacity %ld", capacity);
        return nullptr;
    }
    if (capacity == 0) {
        *length = PackMemory(data, *length, nullptr, 0);
        return nullptr;
    }
    uint8_t* block = static_cast<uint8_t*>(xAllocMem(static_cast<unsigned long>(capacity), __FILE__, __LINE__));
    if (!block) {
        xError_Func(kErrOutOfMemory, nullptr, 0);
        return nullptr;
    }
    unsigned long packed = PackMemory(data, *length, block, static_cast<unsigned long>(capacity));
    *length = packed;
    if (packed > static_cast<unsigned long>(capacity)) {
        // A cut-off stream must never pass for a packed block.
        xFreeMem(block, __FILE__, __LINE__);
        xErrorf("CLzss::CompressBuf: Packed data needs %lu bytes, only %ld given", packed, capacity);
        return nullptr;
    }
    return reinterpret_cast<char*>(block);
}

char* CLzss::CompressBuffer(const char* data, unsigned long* length)
{
    if (!length)
        return nullptr;
    if (!CheckPackInput("CompressBuffer", data, *length))
        return nullptr;
    // One pass into room for the worst case (every byte a literal), then a
    // block of exactly the packed size.
    const unsigned long worst = (9 * static_cast<uint64_t>(*length) + 1 + kIndexBits + 7) / 8;
    std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[worst]);
    unsigned long size = scratch ? PackMemory(data, *length, scratch.get(), worst) : PackMemory(data, *length, nullptr, 0);
    uint8_t* block = static_cast<uint8_t*>(xAllocMem(size, __FILE__, __LINE__));
    if (!block) {
        xError_Func(kErrOutOfMemory, nullptr, 0);
        return nullptr;
    }
    if (scratch)
        std::memcpy(block, scratch.get(), size);
    else
        PackMemory(data, *length, block, size); // no room for the worst case: count first, then pack
    *length = size;
    return reinterpret_cast<char*>(block);
}

namespace {

// The memory unpacker's common case: a whole stream into an output block with
// room for all of it. The output itself serves as the window (the byte at
// window position P, with n bytes produced, is the one produced 1..4096
// bytes back; a position never written reads as zero), and the bits come
// from a 64-bit word filled a byte at a time. False for anything else (no
// room, the stream ends early); the caller's general unpacker then runs and
// counts and reports it exactly.
bool ExpandWhole(const uint8_t* in, size_t inLength, uint8_t* out, size_t capacity, size_t* produced)
{
    constexpr unsigned kLiteralBits = 9;
    constexpr unsigned kMatchBits = 1 + kIndexBits + kLengthBits;
    constexpr size_t kWindow = CLzss::kWindowSize;
    const uint8_t* const end = in + inLength;
    uint64_t bits = 0; // the next bits from the top; those below count are zero
    unsigned count = 0;
    size_t n = 0;
    for (;;) {
        if (count < kMatchBits) {
            while (count <= 56 && in < end) {
                bits |= static_cast<uint64_t>(*in++) << (56 - count);
                count += 8;
            }
        }
        if (bits >> 63) {
            if (count < kLiteralBits || n >= capacity)
                return false;
            out[n++] = static_cast<uint8_t>(bits >> 55);
            bits <<= kLiteralBits;
            count -= kLiteralBits;
            continue;
        }
        if (count < 1 + kIndexBits)
            return false;
        const size_t position = static_cast<size_t>(bits >> 51) & (kWindow - 1);
        if (position == kEndOfStream) {
            *produced = n;
            return true;
        }
        if (count < kMatchBits)
            return false;
        const size_t length = (static_cast<size_t>(bits >> 47) & 15) + 2;
        bits <<= kMatchBits;
        count -= kMatchBits;
        if (length > capacity - n)
            return false;
        // Bytes produced since position was last written; 0 stands for a
        // whole window back.
        size_t back = (n + 1 - position) & (kWindow - 1);
        if (back == 0)
            back = kWindow;
        uint8_t* to = out + n;
        if (back <= n) {
            // Byte by byte: a short distance reads what this copy produces.
            const uint8_t* from = to - back;
            for (size_t i = 0; i < length; ++i)
                to[i] = from[i];
        } else {
            for (size_t i = 0; i < length; ++i)
                to[i] = n + i >= back ? out[n + i - back] : 0;
        }
        n += length;
    }
}

} // namespace

long CLzss::ExpandBuffer(const char* packed, unsigned long packedLength, char* output, unsigned long* length)
{
    if (!length)
        return xErrorf("CLzss::ExpandBuffer: No length given");
    if (!packed && packedLength > 0)
        return xErrorf("CLzss::ExpandBuffer: No packed data");
    unsigned long capacity = output ? *length : 0;
    if (capacity > 0 && !m_callback) {
        size_t produced = 0;
        if (ExpandWhole(reinterpret_cast<const uint8_t*>(packed), packedLength, reinterpret_cast<uint8_t*>(output),
                capacity, &produced)) {
            *length = static_cast<unsigned long>(produced);
            return 1;
        }
    }

    m_in = reinterpret_cast<const uint8_t*>(packed);
    m_inEnd = m_in + packedLength;
    m_out = reinterpret_cast<uint8_t*>(output);
    m_countOnly = capacity == 0;
    m_capacity = capacity;
    m_outCount = 0;
    FlushBitBuf();

    struct Source {
        CLzss* self;
        const uint8_t* start;
        long Bits(int n, uint32_t* v) { return self->ReadBits(n, v); }
        long Done() const { return static_cast<long>(self->m_in - start); }
    } source { this, m_in };
    struct Sink {
        CLzss* self;
        bool Put(uint8_t c)
        {
            self->WriteByte(c);
            return true;
        }
    } sink { this };
    long ended = UnpackStream(source, sink, static_cast<long>(packedLength) - 1);
    FlushBitBuf();
    m_in = m_inEnd = nullptr;
    m_out = nullptr;
    *length = m_outCount;

    if (!ended)
        return xErrorf("CLzss::ExpandBuffer: Packed data ends before its end mark (%lu bytes read)", packedLength);
    if (m_outCount > capacity)
        return xErrorf("CLzss::ExpandBuffer: Output needs %lu bytes, only %lu given", m_outCount, capacity);
    return 1;
}

// --- file forms ------------------------------------------------------------------------

namespace {

// The size of a closed file, to make sure that what the C runtime buffered
// reached the disk when the file was closed.
long CheckWrittenSize(const char* operation, const char* path, uint64_t expected)
{
    CFile check;
    uint32_t size = 0;
    if (!check.Open(path, kFileRead) || !check.GetSize(&size))
        return 0;
    if (size != expected)
        return xErrorf("CLzss::%s: \"%s\" holds %lu bytes instead of %lu", operation, path,
            static_cast<unsigned long>(size), static_cast<unsigned long>(expected));
    return 1;
}

} // namespace

long CLzss::CompressFile(CFile* input, CBitFile* output)
{
    if (!input || !output)
        return xErrorf("CLzss::CompressFile: No file");
    uint32_t size = 0;
    uint32_t inStart = 0;
    uint32_t outStart = 0;
    if (!input->GetSize(&size) || !input->GetPos(&inStart, kSeekStart) || !output->GetPos(&outStart, kSeekStart))
        return 0;

    struct Source {
        CFile* file;
        long read;
        int Next()
        {
            unsigned char c = 0;
            if (!file->ReadByte(&c))
                return -1;
            ++read;
            return c;
        }
        long Done() const { return read; }
    } source { input, 0 };
    struct Sink {
        CBitFile* file;
        uint64_t bits;
        void Bits(uint32_t v, int n)
        {
            file->WriteBits(v, n);
            bits += static_cast<uint64_t>(n);
        }
        void Flush() { file->FlushBits(); }
    } sink { output, 0 };
    output->FlushBitbuf();
    PackStream(source, sink, static_cast<long>(size));

    if (static_cast<uint64_t>(source.read) != static_cast<uint64_t>(size) - inStart)
        return xErrorf(
            "CLzss::CompressFile: Read %ld of %lu bytes", source.read, static_cast<unsigned long>(size - inStart));
    uint32_t outEnd = 0;
    if (!output->GetPos(&outEnd, kSeekStart))
        return 0;
    if (static_cast<uint64_t>(outEnd - outStart) != (sink.bits + 7) / 8)
        return xError_Func(kErrWrite, nullptr, 0);
    return 1;
}

long CLzss::ExpandFile(CBitFile* input, CFile* output)
{
    if (!input || !output)
        return xErrorf("CLzss::ExpandFile: No file");
    uint32_t size = 0;
    uint32_t start = 0;
    if (!input->GetSize(&size) || !input->GetPos(&start, kSeekStart))
        return 0;
    uint64_t available = size > start ? size - start : 0;

    // The bit file reads zeros past the end of the file; the bits taken are
    // counted to tell a stream that ends early from one that ends properly.
    struct Source {
        CBitFile* file;
        uint64_t available;
        uint64_t bits;
        long Bits(int n, uint32_t* v)
        {
            *v = static_cast<uint16_t>(file->ReadBits(n));
            bits += static_cast<uint64_t>(n);
            return (bits + 7) / 8 <= available;
        }
        long Done() const { return static_cast<long>(bits / 8); }
    } source { input, available, 0 };
    struct Sink {
        CFile* file;
        bool Put(uint8_t c) { return file->WriteByte(static_cast<char>(c)) != 0; }
    } sink { output };
    input->FlushBitbuf();
    long ended = UnpackStream(source, sink, static_cast<long>(size));
    input->FlushBitbuf();
    if (ended)
        return 1;
    if ((source.bits + 7) / 8 > available)
        return xErrorf("CLzss::ExpandFile: Packed data ends before its end mark (%lu bytes)",
            static_cast<unsigned long>(available));
    return 0; // the output file recorded its write error
}

long CLzss::Compress(const char* source, const char* destination)
{
    CFile input;
    CBitFile output;
    if (!input.Open(source, kFileRead))
        return 0;
    if (!output.Open(destination, kFileWrite | kFileMakeDirs))
        return 0;
    long result = CompressFile(&input, &output);
    uint32_t written = 0;
    if (result)
        result = output.GetPos(&written, kSeekStart);
    input.Close();
    output.Close();
    return result ? CheckWrittenSize("Compress", destination, written) : 0;
}

long CLzss::Expand(const char* source, const char* destination)
{
    CBitFile input;
    CFile output;
    if (!input.Open(source, kFileRead))
        return 0;
    if (!output.Open(destination, kFileWrite | kFileMakeDirs))
        return 0;
    long result = ExpandFile(&input, &output);
    uint32_t written = 0;
    if (result)
        result = output.GetPos(&written, kSeekStart);
    input.Close();
    output.Close();
    return result ? CheckWrittenSize("Expand", destination, written) : 0;
}
