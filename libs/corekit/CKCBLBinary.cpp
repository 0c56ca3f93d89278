// The binary form of a document, for handing it to another document of this
// process without writing and reading its text. Each item is its string
// block with the offsets of its values:
//   4 bytes  block size n (0xFFFFFFFF instead: the end of the current chunk)
//   4 bytes  value count c
//   4c bytes the value offsets in the block
//   n bytes  the block
// in document order, a chunk item followed by its items and the end mark.
// Numbers in the byte order of the machine: the form never leaves the process.
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "corekit/CErrorBase.h"
#include "corekit/CKCBL.h"
#include "corekit/xKcblText.h"

namespace {

constexpr uint32_t kChunkEnd = 0xFFFFFFFF;

void Put32(std::string& out, uint32_t value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

uint32_t Get32(const uint8_t* p)
{
    uint32_t value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

// Classes of bytes: bare keyword bytes (xKcblIsBare), the internal
// markers, the zero byte, and all else.
enum EByte : uint8_t { kOther, kBare, kMarker, kZero };

struct TByteClasses {
    EByte of[256];

    constexpr TByteClasses() : of()
    {
        for (int c = 0; c < 256; ++c)
            of[c] = c == 0 ? kZero : c >= kKcblArrayOpen ? kMarker : (c >= 0x21 && c <= 0x7E) ? kBare : kOther;
        for (char c : {',', '{', '}', '"', ';', '='})
            of[static_cast<unsigned char>(c)] = kOther;
    }
};
constexpr TByteClasses kBytes;

EByte ClassOf(char c)
{
    return kBytes.of[static_cast<unsigned char>(c)];
}

// Text that the writer puts down and the reader takes back byte for byte:
// no byte of the internal markers. Returns the position behind its zero
// byte, null when a marker stands in it.
const char* SkipText(const char* p, const char* end)
{
    for (; p < end; ++p) {
        const EByte c = ClassOf(*p);
        if (c == kZero)
            return p + 1;
        if (c == kMarker)
            return nullptr;
    }
    return nullptr;
}

// Whether the item's text form reads back as exactly this item: a keyword
// the reader takes as it is (no blanks, separators, quotes, comments, raw
// data or chunk ends; "{" only for a chunk that may still nest), values that
// are not comments, and a block of the exact layout (text values, arrays of
// text elements, the closing mark) within the reader's bounds.
bool PlainItem(const TKCBLKeyword* item, long depth)
{
    const char* keyword = item->keyword;
    const char* end = keyword + item->size;
    const char* p = keyword;
    if (item->subChunk) {
        if (keyword[0] != '{' || keyword[1] != 0 || depth >= kKCBLMaxDepth)
            return false;
        p += 2;
    } else {
        if (keyword[0] == '[' || keyword[0] == ']')
            return false;
        while (p < end && ClassOf(*p) == kBare)
            ++p;
        if (p == keyword || p == end || *p != 0)
            return false;
        ++p;
    }
    if (item->numValues > kKCBLMaxValues || item->size + 2 >= kKCBLMaxItemBytes)
        return false;
    // Texts only (the most items): no marker byte before the closing mark, so
    // each value runs to the next zero byte, and the closing mark stops
    // every search inside the block.
    if (end - p >= 2 && static_cast<unsigned char>(end[-2]) == kKcblItemEnd && end[-1] == 0) {
        bool marker = false;
        for (const char* q = p; q < end - 2; ++q)
            marker |= static_cast<unsigned char>(*q) >= kKcblArrayOpen;
        if (!marker) {
            for (long i = 0; i < item->numValues; ++i) {
                const char* value = item->values[i];
                if (value != p || p >= end - 2 || value[0] == ';')
                    return false;
                p += std::strlen(p) + 1;
            }
            return p == end - 2;
        }
    }
    for (long i = 0; i < item->numValues; ++i) {
        const char* value = item->values[i];
        if (value != p || value >= end || value[0] == ';')
            return false;
        if (!xKcblIsArray(value)) {
            p = SkipText(p, end);
            if (!p)
                return false;
            continue;
        }
        ++p;
        while (p < end && ClassOf(*p) != kMarker) {
            p = SkipText(p, end);
            if (!p)
                return false;
        }
        if (p + 2 > end || p[1] != 0 || static_cast<unsigned char>(*p) == kKcblArrayOpen)
            return false;
        const bool last = i + 1 == item->numValues;
        if (static_cast<unsigned char>(*p) == kKcblItemEnd)
            return last && p + 2 == end;
        p += 2;
    }
    return p + 2 == end && static_cast<unsigned char>(p[0]) == kKcblItemEnd && p[1] == 0;
}

void PutItem(std::string& out, const TKCBLKeyword* item)
{
    const size_t count = static_cast<size_t>(item->numValues);
    const size_t at = out.size();
    out.resize(at + 8 + 4 * count + static_cast<size_t>(item->size));
    char* p = out.data() + at;
    const uint32_t head[2] = {static_cast<uint32_t>(item->size), static_cast<uint32_t>(count)};
    std::memcpy(p, head, sizeof(head));
    p += sizeof(head);
    for (size_t i = 0; i < count; ++i) {
        const auto offset = static_cast<uint32_t>(item->values[i] - item->keyword);
        std::memcpy(p, &offset, 4);
        p += 4;
    }
    std::memcpy(p, item->keyword, static_cast<size_t>(item->size));
}

} // namespace

bool CKCBL::ExportBinary(std::string& out)
{
    out.clear();
    if (!WalkPlain(&out)) {
        out.clear();
        return false;
    }
    return true;
}

bool CKCBL::WalkPlain(std::string* out)
{
    if (!m_initialised)
        return true;
    TKCBLChunk* current = m_cur;
    // Kept between calls: a send of a packet allocates nothing for it.
    static thread_local std::vector<TKCBLChunk*> saved;
    if (!SavePositions(saved))
        return false;
    // The same walk as the writer's, so that the cursor ends where Export
    // leaves it.
    MainChunk();
    FirstItem();
    bool plain = true;
    for (;;) {
        const TKCBLKeyword* item = Current();
        if (item) {
            if (!PlainItem(item, m_cur->depth)) {
                plain = false;
                break;
            }
            if (out)
                PutItem(*out, item);
            if (item->subChunk)
                EnterChunk();
            else
                Items().Next();
            continue;
        }
        if (!m_cur->parent)
            break;
        if (out)
            Put32(*out, kChunkEnd);
        m_cur = m_cur->parent;
        Items().Next();
    }
    RestorePositions(current, saved);
    return plain;
}

namespace {

// The node of an item sits right in front of it (CKCBL::MakeRecord), so the
// tree is walked by the nodes' links without moving any list's cursor.
const CNode* FirstNodeOf(const TKCBLChunk* chunk)
{
    return reinterpret_cast<const CNode*>(chunk->head) - 1;
}

} // namespace

bool CKCBL::AllPlain() const
{
    if (!m_initialised || !m_main.head)
        return true;
    // A chunk deeper than kKCBLMaxDepth is refused before it is entered.
    const CNode* outer[kKCBLMaxDepth + 1];
    long depth = 0;
    const CNode* node = FirstNodeOf(&m_main)->next;
    for (;;) {
        if (!node) {
            if (depth == 0)
                return true;
            node = outer[--depth]->next;
            continue;
        }
        const auto* item = static_cast<const TKCBLKeyword*>(node->data);
        if (!PlainItem(item, depth))
            return false;
        if (item->subChunk) {
            outer[depth++] = node;
            node = FirstNodeOf(item->subChunk)->next;
        } else {
            node = node->next;
        }
    }
}

bool CKCBL::IsPlainItem(const TKCBLKeyword* item, long depth)
{
    return PlainItem(item, depth);
}

bool CKCBL::HandOver(CKCBL& to)
{
    if (&to == this || !(m_plain || AllPlain()))
        return false;
    to.TakeOver(*this);
    return true;
}

void CKCBL::TakeOver(CKCBL& from)
{
    if (&from == this)
        return;
    Free();
    m_arena.Swap(from.m_arena);
    m_plain = from.m_plain;
    m_mainHasChunks = from.m_mainHasChunks;
    m_main.items.Swap(from.m_main.items);
    std::swap(m_main.head, from.m_main.head);
    std::swap(m_initialised, from.m_initialised);
    // The chunks right under the main chunk name it as their parent, and
    // the main chunk is part of the document object, not of its arena.
    if (m_main.head && m_mainHasChunks) {
        for (const CNode* node = FirstNodeOf(&m_main)->next; node; node = node->next) {
            auto* item = static_cast<TKCBLKeyword*>(node->data);
            if (item->subChunk)
                item->subChunk->parent = &m_main;
        }
    }
    // Cleared as after Free: what the arena keeps serves its next content.
    from.Free();
    // An empty document reads back from its text as a started one.
    if (!m_initialised)
        Init();
    MainChunk();
    FirstItem();
}

long CKCBL::ImportBinary(const void* data, long size)
{
    if (!data && size != 0)
        return xErrorTxt_Func("CKCBL::ImportBinary: No data", __FILE__, __LINE__);
    if (!Init())
        return 0;
    const auto* p = static_cast<const uint8_t*>(data);
    const uint8_t* end = p + (size > 0 ? size : 0);
    bool damaged = false;
    bool made = true;
    while (p < end && made) {
        if (end - p < 4) {
            damaged = true;
            break;
        }
        const uint32_t blockSize = Get32(p);
        p += 4;
        if (blockSize == kChunkEnd) {
            if (!m_cur->parent) {
                damaged = true;
                break;
            }
            m_cur = m_cur->parent;
            continue;
        }
        if (end - p < 4) {
            damaged = true;
            break;
        }
        const uint32_t count = Get32(p);
        p += 4;
        if (count > static_cast<uint32_t>(kKCBLMaxValues) || blockSize < 2
            || blockSize >= static_cast<uint32_t>(kKCBLMaxItemBytes)
            || static_cast<uint64_t>(end - p) < 4ull * count + blockSize) {
            damaged = true;
            break;
        }
        const uint8_t* offsets = p;
        p += 4ull * count;
        const auto* block = reinterpret_cast<const char*>(p);
        p += blockSize;
        // Every value must be a terminated string inside the block, and a
        // chunk may nest no deeper than the reader lets it.
        bool sound = static_cast<unsigned char>(block[blockSize - 2]) == kKcblItemEnd && block[blockSize - 1] == 0;
        for (uint32_t i = 0; i < count; ++i)
            sound = sound && Get32(offsets + 4ull * i) < blockSize;
        if (!sound || (block[0] == '{' && block[1] == 0 && m_cur->depth >= kKCBLMaxDepth)) {
            damaged = true;
            break;
        }
        TKCBLKeyword* item = MakeRecord(block, blockSize, offsets, count);
        made = item && InsertItem(item, true);
    }
    MainChunk();
    FirstItem();
    if (damaged)
        return xErrorTxt_Func("CKCBL::ImportBinary: Damaged binary form", __FILE__, __LINE__);
    return made ? 1 : 0;
}
