// The document itself: items, chunks, the builders, moving and searching, and
// the typed getters. The reader is in CKCBLReader.cpp, the writer in
// CKCBLWriter.cpp.
#include "corekit/CKCBL.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <new>

#include "corekit/CErrorBase.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/xKcblText.h"

namespace {

// The literal supplies its own last zero byte, so sizeof counts the text, its zero byte, the 0xFF
// end mark and a final zero: 18 bytes, the same ending that BuildSmallItem writes by hand.
constexpr char kHeadBlock[] = "; I don't exist\0\xFF";
// Upper limit for the size argument that GetItemList takes with strings and arrays; a larger one
// makes it return 0 without an error text.
constexpr long kMaxGetItemSize = 0xFFFF;
// How far ahead of a record being made its memory is asked for: the items
// of about a dozen lines.
constexpr size_t kReadPrefetchAhead = 1024;

// An item's block: its list node, the record, the value pointers, the strings.
size_t ItemBytes(const TKCBLKeyword* item)
{
    // The arena is told the size again on release, so the sum has to match what AllocateRecord
    // asked for, or what Shrink left. Changing numValues or size of a living item would break
    // that.
    return sizeof(CNode) + sizeof(TKCBLKeyword) + static_cast<size_t>(item->numValues) * sizeof(char*)
        + static_cast<size_t>(item->size);
}

CNode* NodeOf(TKCBLKeyword* item)
{
    // Holds only for records laid out by AllocateRecord, which puts the node directly in front of
    // the record in one block.
    return reinterpret_cast<CNode*>(item) - 1;
}

// The result is 0 throughout, so that a caller can report and fail in one return statement.
// Without glb the text is dropped and the failure still goes back.
long ErrorKeyword(const char* format, const char* keyword)
{
    if (glb)
        glb->error.SetErrorf(format, keyword ? keyword : "");
    return 0;
}

long ErrorUnknownType(const char* keyword)
{
    return ErrorKeyword("Unknown data type (Missing KEND?) in keyword \"%s\"", keyword);
}

long ErrorWrongArgument(unsigned long type, const char* keyword)
{
    if (glb)
        glb->error.SetErrorf("Wrong argument for data type 0x%lx in keyword \"%s\"", type, keyword ? keyword : "");
    return 0;
}

// A pointer of one of the given element types (writable when asked).
bool IsPointer(const TKCBLArg& arg, EKCBLPtr a, EKCBLPtr b, bool writable)
{
    // Two element types are accepted because a value may have a wide and a narrow form, such as
    // long and int; where there is one form, callers pass it twice.
    if (!arg.IsPtr() || (arg.elem != a && arg.elem != b))
        return false;
    return !writable || arg.kind == TKCBLArg::EKind::Ptr;
}

bool IsNullPointer(const TKCBLArg& arg)
{
    // An integer 0 counts as null too, since a 0 may be passed in a pointer's place and then
    // arrives as an Int argument.
    return (arg.IsPtr() && arg.cp == nullptr) || (arg.kind == TKCBLArg::EKind::Int && arg.i == 0);
}

// A single value into out; 0 when there is no value or it does not convert.
template <typename T, typename Convert>
long GetValue(const char* value, T* out, Convert convert)
{
    // Both null checks come before the conversion, so converters may take their two pointers as
    // valid.
    return (value && out && convert(value, out)) ? 1 : 0;
}

// Elements of an array value (internal form) into out; 0 unless the value is
// an array of at least count elements that all convert.
template <typename T, typename Convert>
long GetArray(const char* value, T* out, long count, Convert convert)
{
    // A count of 0 is allowed with a null out; the call then merely confirms that the value is an
    // array.
    if (!value || !xKcblIsArray(value) || count < 0 || (count > 0 && !out))
        return 0;
    long found = 0;
    // Counting stops once enough elements are seen, so a longer array is accepted and its tail
    // ignored. Because the count comes before any conversion, a short array leaves out untouched.
    for (const char* e = xKcblFirstElement(value); e && found < count; e = xKcblNextElement(e))
        ++found;
    if (found < count)
        return 0;
    const char* e = xKcblFirstElement(value);
    for (long i = 0; i < count; ++i, e = xKcblNextElement(e)) {
        // A bad element ends the copy midway: the elements before it have already been written to
        // out.
        if (!convert(e, &out[i]))
            return 0;
    }
    return 1;
}

bool ToLong(const char* text, long* out)
{
    // Parsing goes through a fixed 32-bit type, as the width of long differs between platforms.
    // Out is written only after a good parse.
    int32_t v;
    if (!xKcblParseLong(text, &v))
        return false;
    *out = v;
    return true;
}

bool ToInt(const char* text, int* out)
{
    int32_t v;
    if (!xKcblParseLong(text, &v))
        return false;
    *out = v;
    return true;
}

bool ToULong(const char* text, unsigned long* out)
{
    // Same 32-bit route as ToLong, for the unsigned range.
    uint32_t v;
    if (!xKcblParseULong(text, &v))
        return false;
    *out = v;
    return true;
}

bool ToUInt(const char* text, unsigned* out)
{
    uint32_t v;
    if (!xKcblParseULong(text, &v))
        return false;
    *out = v;
    return true;
}

bool ToBool(const char* text, int* out)
{
    return xKcblParseBool(text, out);
}

bool ToCxxBool(const char* text, bool* out)
{
    // The parser delivers an int, so the result goes through a local instead of writing an int
    // over a one-byte bool.
    int v;
    if (!xKcblParseBool(text, &v))
        return false;
    *out = v != 0;
    return true;
}

// Most item blocks are a few dozen bytes and most keywords and texts a few:
// they go in overlapping moves that stay inline, not a library call each.
[[gnu::always_inline]] inline void CopyBlock(char* to, const char* from, size_t size)
{
    constexpr size_t kMove = 16;
    constexpr size_t kInline = 8 * kMove;
    // For 8 to 15 bytes two moves of 8 cover everything: with size 13 they take bytes 0 to 7 and 5
    // to 12. The overlap is written twice with the same data. Source and target themselves must
    // not overlap.
    if (size < kMove) {
        if (size >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + size - 8, from + size - 8, 8);
        } else if (size >= 4) {
            // The same trick with moves of 4: size 6 takes bytes 0 to 3 and 2 to 5.
            std::memcpy(to, from, 4);
            std::memcpy(to + size - 4, from + size - 4, 4);
        } else {
            for (size_t i = 0; i < size; ++i)
                to[i] = from[i];
        }
        return;
    }
    if (size > kInline) {
        std::memcpy(to, from, size);
        return;
    }
    // The strict comparison leaves the last 1 to 16 bytes to the final move, which is aligned to
    // the end. With size 40 the loop copies at 0 and 16, and the last move covers bytes 24 to 39;
    // with size 32 the loop runs once.
    for (size_t at = 0; at + kMove < size; at += kMove)
        std::memcpy(to + at, from + at, kMove);
    std::memcpy(to + size - kMove, from + size - kMove, kMove);
}

} // namespace

CKCBL::CKCBL() : m_cur(&m_main), m_main {}
{
    // Zero selects the default limit. No head item is made here; CreateNewItem calls Init when the
    // document has not been initialised.
    SetMaxLineLength(0);
}

CKCBL::~CKCBL()
{
    Free();
}

long CKCBL::Init()
{
    Free();
    m_initialised = 1;
    // Must come before the head is inserted, because InsertIDontExist links into whichever list is
    // current.
    m_cur = &m_main;
    return InsertIDontExist();
}

void CKCBL::FreeContent()
{
    // The nodes of the main list belong to the arena: they are unlinked, not
    // freed, so that the list's own clean-up has nothing to give back.
    m_main.items.Forget();
    // The head's block lies in the arena too, so the pointer is dropped along with the list before
    // the arena is cleared.
    m_main.head = nullptr;
    m_arena.Clear();
}

// Gives back the item's own block and nothing below it. The node must already be out of its list,
// or not yet in one, and a subChunk has to be taken care of by the caller.
void CKCBL::ReleaseItem(TKCBLKeyword* item)
{
    m_arena.Release(NodeOf(item), ItemBytes(item));
}

// The item's node must be unlinked before the call; the nodes inside its chunks need not be, since
// their lists go as well.
void CKCBL::DeleteItemTree(TKCBLKeyword* item)
{
    std::vector<TKCBLChunk*> chunks;
    // The chunk pointer is saved first, as it sits in the block that is released next.
    if (item->subChunk)
        chunks.push_back(item->subChunk);
    ReleaseItem(item);
    // Chunks are taken apart from a work list, not by recursion, however deep
    // they nest. A node is left behind before its block is given back.
    while (!chunks.empty()) {
        TKCBLChunk* chunk = chunks.back();
        chunks.pop_back();
        for (chunk->items.First(); chunk->items.Exists();) {
            auto* child = static_cast<TKCBLKeyword*>(chunk->items.Get());
            chunk->items.Next();
            if (child->subChunk)
                chunks.push_back(child->subChunk);
            ReleaseItem(child);
        }
        // A chunk's own block goes last, after its list has been walked to the end; the chunks
        // found inside it are already on the work list by then.
        m_arena.Release(chunk, sizeof(TKCBLChunk));
    }
}

TKCBLKeyword* CKCBL::MakeRecord(const std::string& block, const std::vector<uint32_t>& valueOffsets)
{
    // Offsets count from the start of the block, so they stay valid when the block is copied to
    // its final place.
    return MakeRecord(block.data(), block.size(), valueOffsets.data(), valueOffsets.size());
}

// Inline in each builder: it is most of what a small item costs beside its
// strings.
[[gnu::always_inline]] inline TKCBLKeyword* CKCBL::AllocateRecord(size_t count, size_t blockSize)
{
    // One allocation holds node, record, value pointers and strings in that order. With 2 values
    // and a 20-byte block on a 64-bit platform, 16 bytes of pointers and 20 of text follow the
    // record.
    const size_t total = sizeof(CNode) + sizeof(TKCBLKeyword) + count * sizeof(char*) + blockSize;
    void* memory = m_arena.Allocate(total);
    if (!memory) {
        xError_Func(kErrOutOfMemory, __FILE__, __LINE__);
        return nullptr;
    }
    CNode* node = new (memory) CNode {};
    // The record has to start right behind the node, since NodeOf steps back by exactly one CNode.
    auto* item = new (node + 1) TKCBLKeyword {};
    node->data = item;
    item->values = reinterpret_cast<char**>(item + 1);
    // The keyword is the first string of the block, so its pointer is also the start of all
    // strings. The bytes and the value pointers are still unset here; the caller fills them.
    item->keyword = reinterpret_cast<char*>(item->values + count);
    item->numValues = static_cast<long>(count);
    item->size = static_cast<long>(blockSize);
    return item;
}

TKCBLKeyword* CKCBL::MakeRecord(const char* block, size_t blockSize, const void* valueOffsets, size_t count)
{
    TKCBLKeyword* item = AllocateRecord(count, blockSize);
    if (!item)
        return nullptr;
    char* strings = item->keyword;
    // A document read is written into memory that is not in the cache:
    // asking for the lines ahead of the item lets their misses overlap
    // instead of stalling the stores of each item in turn.
    __builtin_prefetch(strings + blockSize + kReadPrefetchAhead, 1);
    CopyBlock(strings, block, blockSize);
    const auto* offsets = static_cast<const char*>(valueOffsets);
    for (size_t i = 0; i < count; ++i) {
        uint32_t offset;
        // Offsets are taken as 4-byte units by memcpy from an untyped pointer, so the table need
        // not be aligned or be an array of uint32_t objects.
        std::memcpy(&offset, offsets + 4 * i, sizeof(offset));
        // With the keyword "SIZE" the first value begins at offset 5, behind the keyword's zero
        // byte.
        item->values[i] = strings + offset;
    }
    return item;
}

long CKCBL::InsertIDontExist()
{
    // Every document and chunk begins with one: made in place, without the
    // read-ahead that a reader's records ask for.
    TKCBLKeyword* head = AllocateRecord(0, sizeof(kHeadBlock));
    if (!head)
        return 0;
    std::memcpy(head->keyword, kHeadBlock, sizeof(kHeadBlock));
    m_cur->items.InsertLast(NodeOf(head), 1);
    // The head is remembered because it marks the place before the first real item: KillItem
    // refuses to remove it and FindItem restarts behind it.
    m_cur->head = head;
    return 1;
}

// Takes over the item: when a step fails, the item is given back to the arena here and the caller
// must not touch it again.
long CKCBL::InsertItem(TKCBLKeyword* item, bool append, bool plain)
{
    // A single item that is not plain turns the flag off, and later plain items do not turn it on
    // again.
    m_plain = m_plain && plain;
    TKCBLChunk* chunk = nullptr;
    // Only a keyword of exactly "{" opens a chunk; a longer keyword that starts with the brace is
    // an ordinary item.
    if (item->keyword[0] == '{' && item->keyword[1] == 0) {
        void* memory = m_arena.Allocate(sizeof(TKCBLChunk));
        if (!memory) {
            ReleaseItem(item);
            return xError_Func(kErrOutOfMemory, __FILE__, __LINE__);
        }
        chunk = new (memory) TKCBLChunk {};
        chunk->parent = m_cur;
        chunk->depth = m_cur->depth + 1;
        m_mainHasChunks = m_mainHasChunks || m_cur == &m_main;
        item->subChunk = chunk;
        // InsertIDontExist works on the current list, so the new chunk is made current for that
        // one call and the outer one is put back, as the chunk item itself belongs there.
        TKCBLChunk* outer = m_cur;
        m_cur = chunk;
        long made = InsertIDontExist();
        m_cur = outer;
        if (!made) {
            // The chunk already hangs on the item, so the tree deletion gives back both blocks.
            DeleteItemTree(item);
            return 0;
        }
    }
    // The node comes with the item, so linking it cannot fail.
    CLList& list = Items();
    // Without a current node there is nothing to insert behind, so the item goes to the end.
    // Unless appending was asked for, the cursor is then set on it.
    if (append || !list.Exists()) {
        list.InsertLast(NodeOf(item), 1);
        if (!append)
            list.Last();
    } else {
        list.InsertAfter(NodeOf(item), 1);
    }
    // The document steps into the new chunk, so the items that follow land inside it until
    // ExitChunk is called.
    if (chunk)
        m_cur = chunk;
    return 1;
}

TKCBLKeyword* CKCBL::BuildItem(const char* keyword, const TKCBLArg* args, size_t count, bool* plain)
{
    *plain = false;
    if (!keyword) {
        ErrorKeyword("Tried to add NULL string in keyword \"%s\"", "");
        return nullptr;
    }
    // A null result has two meanings, which handled separates: false means the list is not one for
    // the small builder, true means it tried and ran out of memory. Only the first may go on to
    // the general builder.
    bool handled = false;
    TKCBLKeyword* small = BuildSmallItem(keyword, args, count, plain, &handled);
    if (handled)
        return small;
    return BuildGeneralItem(keyword, args, count, plain);
}

// The whole list is checked before anything is built, so the second pass can read the arguments
// without further tests, and a bad list costs no arena memory.
TKCBLKeyword* CKCBL::BuildGeneralItem(const char* keyword, const TKCBLArg* args, size_t count, bool* plain)
{
    // First pass: every code known, every argument of the right kind, up to KEND.
    size_t at = 0;
    for (;;) {
        // A list that runs out before KEND ends here, as does any argument in a type code's place
        // that is not an integer.
        if (at >= count || args[at].kind != TKCBLArg::EKind::Int) {
            ErrorUnknownType(keyword);
            return nullptr;
        }
        const auto type = static_cast<unsigned long>(args[at++].i);
        if (type == KEND)
            break;
        // Arrays take two arguments, the element count and then the pointer; other types take one.
        // The bounds test below uses this before either is read.
        const bool isArray = type >= KBOOLARRAY && type <= KDOUBLEARRAY;
        if (type < KBOOL || type > KDOUBLEARRAY || at + (isArray ? 2 : 1) > count) {
            ErrorUnknownType(keyword);
            return nullptr;
        }
        const TKCBLArg& value = args[at];
        bool good = true;
        switch (type) {
        case KBOOL:
        case KLONG:
        case KULONG:
            good = value.kind == TKCBLArg::EKind::Int;
            break;
        case KFLOAT:
        case KDOUBLE:
            // Integers are accepted for reals, so a literal 3 need not be written as 3.0.
            good = value.kind == TKCBLArg::EKind::Int || value.kind == TKCBLArg::EKind::Real;
            break;
        case KSTRING:
            // Tested apart from the kind check so that a null text gets its own message instead of
            // a wrong argument one.
            if (IsNullPointer(value)) {
                ErrorKeyword("Tried to add NULL string in keyword \"%s\"", keyword);
                return nullptr;
            }
            good = value.IsPtr() && value.elem == EKCBLPtr::Char;
            break;
        default: {
            const TKCBLArg& pointer = args[at + 1];
            static const EKCBLPtr s_elements[5][2] = {
                {EKCBLPtr::Int, EKCBLPtr::Bool},
                {EKCBLPtr::Long, EKCBLPtr::Int},
                {EKCBLPtr::ULong, EKCBLPtr::UInt},
                {EKCBLPtr::Float, EKCBLPtr::Float},
                {EKCBLPtr::Double, EKCBLPtr::Double},
            };
            // The row is the distance from KBOOLARRAY, so the table must follow the order of the
            // type codes: KLONGARRAY gives row 1, long or int.
            const EKCBLPtr* allowed = s_elements[type - KBOOLARRAY];
            // An empty array may come with a null pointer; with one or more elements the next test
            // demands a real one.
            good = value.kind == TKCBLArg::EKind::Int && value.i >= 0
                && (IsPointer(pointer, allowed[0], allowed[1], false) || (value.i == 0 && IsNullPointer(pointer)));
            if (good && value.i > 0 && pointer.cp == nullptr)
                good = false;
            break;
        }
        }
        if (!good) {
            ErrorWrongArgument(type, keyword);
            return nullptr;
        }
        at += isArray ? 2 : 1;
    }

    // Second pass: the string block.
    std::string& block = m_scratch;
    std::vector<uint32_t>& offsets = m_offsets;
    // The buffers are members used again for each general item. MakeRecord copies out of them, so
    // clearing them does not disturb items made earlier.
    block.clear();
    offsets.clear();
    block += keyword;
    block += '\0';
    bool lastIsArray = false;
    at = 0;
    for (;;) {
        const auto type = static_cast<unsigned long>(args[at++].i);
        if (type == KEND)
            break;
        // An offset is kept, not a pointer, because the string may move while it grows.
        offsets.push_back(static_cast<uint32_t>(block.size()));
        lastIsArray = type >= KBOOLARRAY;
        const TKCBLArg& value = args[at];
        switch (type) {
        case KBOOL:
            block += value.i ? "TRUE" : "FALSE";
            break;
        case KLONG:
            // Integers are stored as 32 bits; where long has 64, the upper half is dropped, which
            // keeps the text within what ToLong reads.
            xKcblAppendLong(block, static_cast<int32_t>(value.i));
            break;
        case KULONG:
            xKcblAppendULong(block, static_cast<uint32_t>(value.i));
            break;
        case KFLOAT:
        case KDOUBLE: {
            double real = value.kind == TKCBLArg::EKind::Real ? value.d : static_cast<double>(value.i);
            if (type == KFLOAT)
                xKcblAppendReal(block, real, m_floatPrecision, true);
            else
                xKcblAppendReal(block, real, m_doublePrecision, false);
            break;
        }
        case KSTRING:
            block += static_cast<const char*>(value.cp);
            break;
        default: {
            const long n = static_cast<long>(value.i);
            const TKCBLArg& pointer = args[at + 1];
            // Each element carries its own zero byte between the marks. The long values 1 and 2
            // become: open mark, "1", zero, "2", zero, close mark, and the value's closing zero
            // after the switch.
            block += static_cast<char>(kKcblArrayOpen);
            for (long i = 0; i < n; ++i) {
                switch (pointer.elem) {
                case EKCBLPtr::Bool:
                    block += static_cast<const bool*>(pointer.cp)[i] ? "TRUE" : "FALSE";
                    break;
                case EKCBLPtr::Int:
                    // An int pointer is allowed for both KBOOLARRAY and KLONGARRAY, so the element
                    // type alone does not settle the text; the type code does.
                    if (type == KBOOLARRAY)
                        block += static_cast<const int*>(pointer.cp)[i] ? "TRUE" : "FALSE";
                    else
                        xKcblAppendLong(block, static_cast<const int*>(pointer.cp)[i]);
                    break;
                case EKCBLPtr::Long:
                    xKcblAppendLong(block, static_cast<int32_t>(static_cast<const long*>(pointer.cp)[i]));
                    break;
                case EKCBLPtr::UInt:
                    xKcblAppendULong(block, static_cast<const unsigned*>(pointer.cp)[i]);
                    break;
                case EKCBLPtr::ULong:
                    xKcblAppendULong(block, static_cast<uint32_t>(static_cast<const unsigned long*>(pointer.cp)[i]));
                    break;
                case EKCBLPtr::Float:
                    xKcblAppendReal(block, static_cast<const float*>(pointer.cp)[i], m_floatPrecision, false);
                    break;
                case EKCBLPtr::Double:
                    xKcblAppendReal(block, static_cast<const double*>(pointer.cp)[i], m_doublePrecision, false);
                    break;
                default:
                    break;
                }
                block += '\0';
            }
            block += static_cast<char>(kKcblArrayClose);
            break;
        }
        }
        block += '\0';
        at += lastIsArray ? 2 : 1;
        // Checked after each value, so an oversized list stops growing early, before arena memory
        // is asked for.
        if (static_cast<long>(block.size()) > kKCBLMaxItemBytes) {
            ErrorKeyword("Item too long (more than 16777216 bytes) in keyword \"%s\"", keyword);
            return nullptr;
        }
    }
    // The flag still describes the last value of the list, or is false when there was none.
    xKcblFinishBlock(block, lastIsArray);
    TKCBLKeyword* item = MakeRecord(block, offsets);
    // A chunk item is checked as the chunk it will be, inside the current one.
    if (item && std::strcmp(keyword, "{") == 0) {
        // InsertItem makes the real chunk later, so an empty one on the stack stands in during the
        // check.
        TKCBLChunk asChunk {};
        item->subChunk = &asChunk;
        *plain = IsPlainItem(item, m_cur->depth);
        item->subChunk = nullptr;
    } else if (item) {
        *plain = IsPlainItem(item, m_cur->depth);
    }
    return item;
}

// Walks the list twice: first to check it and add up the most room it can need, then to write the
// strings straight into the arena block. Returning with handled still false means nothing was
// allocated and the general builder may start afresh.
TKCBLKeyword* CKCBL::BuildSmallItem(
    const char* keyword, const TKCBLArg* args, size_t argCount, bool* plain, bool* handled)
{
    constexpr size_t kMaxValues = 16;
    constexpr size_t kLongRoom = 12; // "-2147483648" and its zero byte
    constexpr size_t kBoolRoom = 6; // "FALSE"
    // Filled for KSTRING values only, so that the second walk need not measure the texts again.
    size_t lengths[kMaxValues];
    // The keyword as the reader takes it: bare bytes only, measured in the
    // same walk, which the zero byte ends as the first byte that is not bare.
    size_t keywordLength = 0;
    while (xKcblIsBareByte(keyword[keywordLength]))
        ++keywordLength;
    const bool bareKeyword = keyword[keywordLength] == 0;
    // A keyword with other bytes is still built here; its remaining length is measured, and the
    // item will not count as plain.
    if (!bareKeyword)
        keywordLength += std::strlen(keyword + keywordLength);
    size_t room = keywordLength + 1 + 2; // the closing 0xFF and zero byte
    size_t count = 0;
    // Any list that is not such, or not sound, is the general builder's to
    // make or refuse.
    for (size_t at = 0;; at += 2) {
        if (at >= argCount || args[at].kind != TKCBLArg::EKind::Int)
            return nullptr;
        const auto type = static_cast<unsigned long>(args[at].i);
        if (type == KEND)
            break;
        // A seventeenth value, or a type code without its argument, hands the list over.
        if (count == kMaxValues || at + 2 > argCount)
            return nullptr;
        const TKCBLArg& value = args[at + 1];
        switch (type) {
        case KBOOL:
            room += kBoolRoom;
            break;
        case KLONG:
        case KULONG:
            room += kLongRoom;
            break;
        case KSTRING:
            if (!value.IsPtr() || value.elem != EKCBLPtr::Char || !value.cp)
                return nullptr;
            lengths[count] = std::strlen(static_cast<const char*>(value.cp));
            room += lengths[count] + 1;
            break;
        // Reals, arrays and unknown codes all leave here.
        default:
            return nullptr;
        }
        if (type != KSTRING && value.kind != TKCBLArg::EKind::Int)
            return nullptr;
        ++count;
    }
    // The test uses the worst-case room, so a record near the limit may go to the general builder
    // although its final text would have fitted.
    if (sizeof(CNode) + sizeof(TKCBLKeyword) + count * sizeof(char*) + room > CKCBLArena::kMaxPooled)
        return nullptr;
    *handled = true;
    // Numbers are reserved at full width: a KLONG of 7 gets 12 bytes and uses 2, and the other 10
    // are returned by the Shrink at the end.
    TKCBLKeyword* item = AllocateRecord(count, room);
    if (!item)
        return nullptr;
    // Has to be taken before size is corrected, since ItemBytes reads it.
    const size_t asked = ItemBytes(item);
    char* const strings = item->keyword;
    CopyBlock(strings, keyword, keywordLength + 1);
    // Not raw data's marks; "{" is a chunk, which may still nest here.
    bool isPlain;
    if (keywordLength == 1 && keyword[0] == '{') {
        // The new chunk would lie one level below the current one, so it counts as plain only
        // while the current depth is under the limit.
        isPlain = m_cur->depth < kKCBLMaxDepth;
    } else {
        isPlain = keywordLength > 0 && bareKeyword && keyword[0] != '[' && keyword[0] != ']';
    }
    char* p = strings + keywordLength + 1;
    size_t value = 0;
    for (size_t at = 0;; at += 2) {
        const auto type = static_cast<unsigned long>(args[at].i);
        if (type == KEND)
            break;
        const TKCBLArg& arg = args[at + 1];
        item->values[value] = p;
        switch (type) {
        case KBOOL:
            // The counts 5 and 6 include the zero byte, and copy_n returns the place behind it,
            // where the next string starts.
            p = arg.i ? std::copy_n("TRUE", 5, p) : std::copy_n("FALSE", 6, p);
            break;
        case KLONG:
            // to_chars adds no zero byte. The longest result has 11 characters, so the 12 reserved
            // also hold the one written next.
            p = std::to_chars(p, p + kLongRoom, static_cast<int32_t>(arg.i)).ptr;
            *p++ = 0;
            break;
        case KULONG:
            p = std::to_chars(p, p + kLongRoom, static_cast<uint32_t>(arg.i)).ptr;
            *p++ = 0;
            break;
        default: {
            // A text is taken back as it is unless it reads as a comment or
            // holds a byte of the internal marks.
            const auto* text = static_cast<const unsigned char*>(arg.cp);
            const size_t length = lengths[value];
            bool marker = false;
            for (size_t i = 0; i < length; ++i)
                marker |= text[i] >= kKcblArrayOpen;
            // An empty text passes: its first byte is the zero byte, not a semicolon.
            isPlain = isPlain && !marker && text[0] != ';';
            CopyBlock(p, reinterpret_cast<const char*>(text), length + 1);
            p += length + 1;
            break;
        }
        }
        ++value;
    }
    *p++ = static_cast<char>(kKcblItemEnd);
    *p++ = 0;
    // From here the size is the true length with both end bytes, so ItemBytes gives the reduced
    // total to Shrink and later the same figure to ReleaseItem.
    item->size = static_cast<long>(p - strings);
    m_arena.Shrink(NodeOf(item), asked, ItemBytes(item));
    *plain = isPlain;
    return item;
}

long CKCBL::CreateNewItem(const char* keyword, const TKCBLArg* args, size_t count)
{
    // A document that was not initialised is set up by its first item.
    if (!m_initialised && !Init())
        return 0;
    // The few numbers and texts of most items go straight to their builder.
    bool plain = false;
    bool handled = false;
    // Goes past BuildItem to spare a call; a null keyword is still sent there, for the error text.
    TKCBLKeyword* item = keyword ? BuildSmallItem(keyword, args, count, &plain, &handled) : nullptr;
    if (!handled)
        item = keyword ? BuildGeneralItem(keyword, args, count, &plain) : BuildItem(keyword, args, count, &plain);
    if (!item)
        return 0;
    return InsertItem(item, false, plain);
}

long CKCBL::ReplaceItemList(const char* keyword, const TKCBLArg* args, size_t count)
{
    // A null keyword means the current item; otherwise the search moves the cursor to the match
    // first.
    if (keyword && !FindItem(keyword))
        return ErrorKeyword("CKCBL::ReplaceItem: No item \"%s\"", keyword);
    TKCBLKeyword* current = Current();
    if (!current || current == m_cur->head)
        return xErrorTxt_Func("CKCBL::ReplaceItem: No current item", __FILE__, __LINE__);
    // The new item is made first, so that a bad list leaves the old one in place.
    const std::string name = current->keyword;
    bool plain = false;
    TKCBLKeyword* item = BuildItem(name.c_str(), args, count, &plain);
    if (!item)
        return 0;
    if (!KillItem()) {
        // No chunk has been attached yet, even for "{", so giving back the single block is enough.
        ReleaseItem(item);
        return 0;
    }
    // The new item goes behind wherever KillItem left the cursor, so its place depends on that
    // method's last steps. Replacing a "{" item discards its content and leaves the document
    // inside the new, empty chunk.
    return InsertItem(item, false, plain);
}

long CKCBL::KillItem()
{
    TKCBLKeyword* current = Current();
    if (!current || current == m_cur->head)
        return 0;
    // The node goes with the item's block: it is unlinked, not freed.
    CLList& list = Items();
    // Next is a trial step that tells whether the item is the last one. Either branch first brings
    // the cursor back to the item, by Prev or by Last, before it is unlinked.
    if (list.Next()) {
        list.Prev();
        list.Delete(0);
        list.Prev();
    } else {
        list.Last();
        list.Delete(0);
    }
    // The item was saved at the start, since the cursor has moved on by now; its block may go only
    // after the list has let go of the node.
    DeleteItemTree(current);
    return 1;
}

void CKCBL::SetMaxLineLength(long n)
{
    // Zero sets the default of one million and a negative number leaves the limit as it was.
    if (n == 0)
        m_maxLineLength = 1000000;
    else if (n > 0)
        m_maxLineLength = n;
}

void CKCBL::SetFloatPrecision(long p)
{
    // Negative values select 6 and values above 10 become 10; 0 is kept as 0.
    m_floatPrecision = p < 0 ? 6 : static_cast<int>(p > 10 ? 10 : p);
}

void CKCBL::SetDoublePrecision(long p)
{
    // Same limits as for floats: -1 gives 6 and 15 gives 10.
    m_doublePrecision = p < 0 ? 6 : static_cast<int>(p > 10 ? 10 : p);
}

long CKCBL::EnterChunk()
{
    TKCBLKeyword* current = Current();
    if (!current || !current->subChunk)
        return 0;
    m_cur = current->subChunk;
    // First lands on the head item, and Next steps to the first real one. An empty chunk is
    // entered as well, with success, though Next finds nothing there.
    Items().First();
    Items().Next();
    return 1;
}

long CKCBL::ExitChunk()
{
    if (!m_cur->parent)
        return 0;
    // Only the current chunk changes; the parent's list has its own cursor, which stays where it
    // was.
    m_cur = m_cur->parent;
    return 1;
}

// In a deep walk a 0 can also mean that a chunk has ended and the walk goes on. With A, a chunk
// holding X, and B: from the chunk item the call enters, stands on X and returns 1; the next call
// steps out to B and returns 0.
long CKCBL::NextItem(long deep)
{
    TKCBLKeyword* current = Current();
    if (deep && current && current->subChunk) {
        EnterChunk();
        return 1;
    }
    if (current && Items().Next())
        return 1;
    if (!deep || !m_cur->parent)
        return 0;
    // End of a chunk in a deep walk: on behind the chunk item.
    m_cur = m_cur->parent;
    Items().Next();
    return 0;
}

long CKCBL::FindItem(const char* keyword, const char* value1, const char* value2, const char* value3)
{
    if (!keyword || !m_initialised)
        return 0;
    const char* wanted[3];
    long numWanted = 0;
    // Null values are left out and the others close up, so a value2 given without value1 is
    // compared with the item's first value.
    for (const char* v : {value1, value2, value3})
        if (v)
            wanted[numWanted++] = v;

    CLList& list = Items();
    TKCBLKeyword* current = Current();
    // Without restart mode a cursor past the end finds nothing, which lets a loop of searches come
    // to its end.
    if (!current && !m_restartMode)
        return 0;
    // The head is skipped as a starting point, and the wrap below passes it as well.
    if (!current || current == m_cur->head) {
        list.First();
        if (!list.Next())
            return 0;
    }
    // The walk follows the nodes' links (each item's node sits right in front
    // of it) and leaves the list's cursor where stepping would have left it,
    // once, at the end.
    CNode* const start = NodeOf(Current());
    CNode* node = start;
    // The search begins with the current item itself, so repeating it gives the same match again
    // unless the cursor is moved on in between.
    long index = list.GetCurrNodeNr();
    // Different bytes can fold to one value, as "[" and "{" do, both giving 0x7B, so a match here
    // still needs the full comparison.
    const char folded = static_cast<char>(keyword[0] | 0x20);
    for (;;) {
        const auto* item = static_cast<const TKCBLKeyword*>(node->data);
        // Equal without regard to case implies equal first bytes once
        // folded: most items are passed over on that byte alone.
        if (item->numValues >= numWanted && (item->keyword[0] | 0x20) == folded
            && xKcblEqualNoCase(item->keyword, keyword)) {
            long i = 0;
            while (i < numWanted && xKcblEqualNoCase(item->values[i], wanted[i]))
                ++i;
            if (i == numWanted) {
                list.SetCurrent(node, index);
                return 1;
            }
        }
        node = node->next;
        ++index;
        if (!node) {
            if (!m_restartMode) {
                // The cursor is left past the end, so the next search without restart mode fails
                // at once.
                list.SetCurrent(nullptr, index);
                return 0;
            }
            // Wraps to the item behind the head, which has number 1 as the head counts as 0. The
            // start node is in the list, so there is at least one such item.
            node = NodeOf(m_cur->head)->next;
            index = 1;
        }
        if (node == start) {
            // Back at the start, each item has been tried once; the cursor ends where the search
            // began.
            list.SetCurrent(node, index);
            return 0;
        }
    }
}

long CKCBL::FindSubChunk(const char* name, const char* value2, const char* value3)
{
    // A chunk's name is the first value of its "{" item, so it is matched as a value, not as a
    // keyword.
    return FindItem("{", name, value2, value3);
}

long CKCBL::FindRawdata(const char* value1, const char* value2, const char* value3)
{
    // Raw data is kept as an item with the keyword "[", and the arguments are compared with its
    // values.
    return FindItem("[", value1, value2, value3);
}

long CKCBL::ItemExists()
{
    return Current() ? 1 : 0;
}

// Gives 0 without a current item, 1 for an ordinary item and 2 for one that holds a chunk.
long CKCBL::ItemType()
{
    TKCBLKeyword* current = Current();
    if (!current)
        return 0;
    return current->subChunk ? 2 : 1;
}

long CKCBL::IsComment()
{
    TKCBLKeyword* current = Current();
    if (!current)
        return 0;
    const char c = current->keyword[0];
    // An empty keyword and one that starts with a blank count as comments too, and so does the
    // head item, whose text begins with a semicolon.
    return (c == 0 || c == ';' || c == ' ' || c == '\t') ? 1 : 0;
}

// The getters that hand out writable pointers into an item may see it
// changed behind the document's back: it is no longer known to read back.
char* CKCBL::GetKeyword()
{
    m_plain = false;
    TKCBLKeyword* current = Current();
    return current ? current->keyword : nullptr;
}

TKCBLKeyword* CKCBL::GetCurKeyword()
{
    m_plain = false;
    return Current();
}

long CKCBL::GetNumStrings()
{
    TKCBLKeyword* current = Current();
    return current ? current->numValues : 0;
}

char* CKCBL::GetString(long index)
{
    // Cleared even when the index turns out to be bad. The typed getters fetch their text here, so
    // a GetLong also ends the plain state, whereas GetItemList reads the values directly and keeps
    // it.
    m_plain = false;
    TKCBLKeyword* current = Current();
    if (!current || index < 0 || index >= current->numValues)
        return nullptr;
    return current->values[index];
}

// Gives 0 without an item, 1 for a value that starts as a comment, 3 for an array and 2 for the
// rest, including an index out of range.
long CKCBL::GetDataType(long index)
{
    TKCBLKeyword* current = Current();
    if (!current)
        return 0;
    const char* value = GetString(index);
    if (!value)
        return 2;
    if (value[0] == ';')
        return 1;
    return xKcblIsArray(value) ? 3 : 2;
}

long CKCBL::GetLong(long index, long* out)
{
    return GetValue(GetString(index), out, ToLong);
}

long CKCBL::GetLong(long index, int* out)
{
    // The converter, not the getter, carries the target type, so each overload differs only in the
    // function it names.
    return GetValue(GetString(index), out, ToInt);
}

long CKCBL::GetULong(long index, unsigned long* out)
{
    return GetValue(GetString(index), out, ToULong);
}

long CKCBL::GetULong(long index, unsigned* out)
{
    return GetValue(GetString(index), out, ToUInt);
}

long CKCBL::GetFloat(long index, float* out)
{
    // The float parser already has the converter's form and needs no wrapper.
    return GetValue(GetString(index), out, xKcblParseFloat);
}

long CKCBL::GetDouble(long index, double* out)
{
    return GetValue(GetString(index), out, xKcblParseDouble);
}

long CKCBL::GetBool(long index, int* out)
{
    return GetValue(GetString(index), out, ToBool);
}

long CKCBL::GetBool(long index, bool* out)
{
    return GetValue(GetString(index), out, ToCxxBool);
}

long CKCBL::GetBoolArray(long index, int* out, long count)
{
    // Count is the number of elements wanted, not the array's length; GetNumArrayItems gives the
    // latter.
    return GetArray(GetString(index), out, count, ToBool);
}

long CKCBL::GetBoolArray(long index, bool* out, long count)
{
    return GetArray(GetString(index), out, count, ToCxxBool);
}

long CKCBL::GetLongArray(long index, long* out, long count)
{
    return GetArray(GetString(index), out, count, ToLong);
}

long CKCBL::GetLongArray(long index, int* out, long count)
{
    return GetArray(GetString(index), out, count, ToInt);
}

long CKCBL::GetULongArray(long index, unsigned long* out, long count)
{
    return GetArray(GetString(index), out, count, ToULong);
}

long CKCBL::GetULongArray(long index, unsigned* out, long count)
{
    return GetArray(GetString(index), out, count, ToUInt);
}

long CKCBL::GetFloatArray(long index, float* out, long count)
{
    return GetArray(GetString(index), out, count, xKcblParseFloat);
}

long CKCBL::GetDoubleArray(long index, double* out, long count)
{
    return GetArray(GetString(index), out, count, xKcblParseDouble);
}

long CKCBL::GetNumArrayItems(long index, long* count)
{
    const char* value = GetString(index);
    // An empty array succeeds with a count of 0, while a value that is no array returns 0 and
    // leaves count as it was.
    if (!value || !count || !xKcblIsArray(value))
        return 0;
    long n = 0;
    for (const char* e = xKcblFirstElement(value); e; e = xKcblNextElement(e))
        ++n;
    *count = n;
    return 1;
}

long CKCBL::GetItemList(const char* keyword, const TKCBLArg* args, size_t count)
{
    // A null keyword reads from the current item without searching.
    if (keyword && !FindItem(keyword))
        return 0;
    TKCBLKeyword* current = Current();
    if (!current)
        return 0;
    const char* name = current->keyword;
    // Counts the item's values, while at counts arguments; the two drift apart because a value
    // takes two or three arguments.
    long index = 0;
    size_t at = 0;
    for (;;) {
        if (at >= count || args[at].kind != TKCBLArg::EKind::Int)
            return ErrorUnknownType(name);
        const auto type = static_cast<unsigned long>(args[at++].i);
        // Success needs only the values asked for; further values in the item are ignored.
        if (type == KEND)
            return 1;
        // Strings carry a size here, unlike in the builders: the buffer's bytes for KSTRING, the
        // number of elements for arrays.
        const bool sized = type >= KSTRING && type <= KDOUBLEARRAY;
        if (type < KBOOL || type > KDOUBLEARRAY || at + (sized ? 2 : 1) > count)
            return ErrorUnknownType(name);
        long size = 0;
        if (sized) {
            if (args[at].kind != TKCBLArg::EKind::Int)
                return ErrorWrongArgument(type, name);
            if (args[at].i < 0 || args[at].i > kMaxGetItemSize)
                return 0;
            size = static_cast<long>(args[at].i);
            ++at;
        }
        const TKCBLArg& out = args[at++];
        if (IsNullPointer(out))
            return 0;
        static const EKCBLPtr s_elements[11][2] = {
            {EKCBLPtr::Int, EKCBLPtr::Bool}, // KBOOL
            {EKCBLPtr::Long, EKCBLPtr::Int}, // KLONG
            {EKCBLPtr::ULong, EKCBLPtr::UInt}, // KULONG
            {EKCBLPtr::Float, EKCBLPtr::Float}, // KFLOAT
            {EKCBLPtr::Double, EKCBLPtr::Double}, // KDOUBLE
            {EKCBLPtr::Char, EKCBLPtr::Char}, // KSTRING
            {EKCBLPtr::Int, EKCBLPtr::Bool}, // KBOOLARRAY
            {EKCBLPtr::Long, EKCBLPtr::Int}, // KLONGARRAY
            {EKCBLPtr::ULong, EKCBLPtr::UInt}, // KULONGARRAY
            {EKCBLPtr::Float, EKCBLPtr::Float}, // KFLOATARRAY
            {EKCBLPtr::Double, EKCBLPtr::Double}, // KDOUBLEARRAY
        };
        // The row is the distance from KBOOL, so the table has to keep the order of the type
        // codes.
        const EKCBLPtr* allowed = s_elements[type - KBOOL];
        if (!IsPointer(out, allowed[0], allowed[1], true))
            return ErrorWrongArgument(type, name);
        if (index >= current->numValues)
            return 0;
        void* p = out.p;
        // Tells which type of the pair the caller's pointer has, and thereby which cast below is
        // right. Where both entries are equal it is true.
        const bool wide = out.elem == allowed[0];
        // The values are read straight from the item: nothing of it is
        // handed out, so it still reads back from the text as it is.
        const char* value = current->values[index];
        long ok = 0;
        switch (type) {
        case KBOOL:
            ok = wide ? GetValue(value, static_cast<int*>(p), ToBool)
                      : GetValue(value, static_cast<bool*>(p), ToCxxBool);
            break;
        case KLONG:
            ok = wide ? GetValue(value, static_cast<long*>(p), ToLong) : GetValue(value, static_cast<int*>(p), ToInt);
            break;
        case KULONG:
            ok = wide ? GetValue(value, static_cast<unsigned long*>(p), ToULong)
                      : GetValue(value, static_cast<unsigned*>(p), ToUInt);
            break;
        case KFLOAT:
            ok = GetValue(value, static_cast<float*>(p), xKcblParseFloat);
            break;
        case KDOUBLE:
            ok = GetValue(value, static_cast<double*>(p), xKcblParseDouble);
            break;
        case KSTRING: {
            const size_t length = std::strlen(value);
            // The zero byte must fit as well: 7 characters go into a buffer of 8, but 8 characters
            // are refused and nothing is copied.
            if (static_cast<long>(length) < size) {
                std::memcpy(p, value, length + 1);
                ok = 1;
            }
            break;
        }
        case KBOOLARRAY:
            ok = wide ? GetArray(value, static_cast<int*>(p), size, ToBool)
                      : GetArray(value, static_cast<bool*>(p), size, ToCxxBool);
            break;
        case KLONGARRAY:
            ok = wide ? GetArray(value, static_cast<long*>(p), size, ToLong)
                      : GetArray(value, static_cast<int*>(p), size, ToInt);
            break;
        case KULONGARRAY:
            ok = wide ? GetArray(value, static_cast<unsigned long*>(p), size, ToULong)
                      : GetArray(value, static_cast<unsigned*>(p), size, ToUInt);
            break;
        case KFLOATARRAY:
            ok = GetArray(value, static_cast<float*>(p), size, xKcblParseFloat);
            break;
        case KDOUBLEARRAY:
            ok = GetArray(value, static_cast<double*>(p), size, xKcblParseDouble);
            break;
        default:
            break;
        }
        // The first value that fails ends the call; outputs filled for earlier values keep their
        // new contents.
        if (!ok)
            return 0;
        ++index;
    }
}
