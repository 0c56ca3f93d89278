#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// VIVU documents: a tree of items, each a keyword with an ordered list of
// values; an item whose keyword is "{" is a chunk that holds further items.
// Resource scripts, configuration files, module lists and every table packet
// are VIVU text. The writer (Export/Save) produces the one exact text form all
// peers read; the reader (Import/Load) also accepts the looser form of
// hand-written scripts.
//
// Typed value lists: NewItem("Seat", KLONG, seat, KSTRING, name, KEND) and
// GetItem("Seat", KLONG, &seat, KSTRING, sizeof(buf), buf, KEND). The lists are
// checked templates, not C varargs: an int, int32_t or long may stand for a
// long, a float or an integer for a double, and GetItem takes pointers to long
// or int32_t (KLONG), unsigned long or uint32_t (KULONG), int or bool (KBOOL).
// A pointer of any other type does not compile. Numbers are 32 bits on the
// wire: KLONG writes the value as int32_t, KULONG as uint32_t, and the readers
// wrap modulo 2^32 ("-1" reads as 4294967295 with KULONG).

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "corekit/CKCBLArena.h"
#include "corekit/CLList.h"

// Value type codes of the typed value lists.
constexpr unsigned long KEND = 0x10000000;
constexpr unsigned long KBOOL = 0x10000001;
constexpr unsigned long KLONG = 0x10000002;
constexpr unsigned long KULONG = 0x10000003;
constexpr unsigned long KFLOAT = 0x10000004;
constexpr unsigned long KDOUBLE = 0x10000005;
constexpr unsigned long KSTRING = 0x10000006;
constexpr unsigned long KBOOLARRAY = 0x10000007;
constexpr unsigned long KLONGARRAY = 0x10000008;
constexpr unsigned long KULONGARRAY = 0x10000009;
constexpr unsigned long KFLOATARRAY = 0x1000000a;
constexpr unsigned long KDOUBLEARRAY = 0x1000000b;

struct TKCBLChunk;

// One item, made as one block: this record, then the value pointer array,
// then the string block (the keyword and each value, each followed by a zero
// byte, and a closing 0xFF and zero byte). An array value is 0xFD, each
// element followed by a zero byte, then 0xFE; when the array is the last
// value, the closing 0xFF stands in place of its 0xFE. The block comes from
// its document's arena, right behind the item's list node, and is freed with
// the document (never with xFreeMem).
struct TKCBLKeyword {
    char* keyword;
    char** values;
    long numValues;
    long size; // bytes of the string block
    TKCBLChunk* subChunk; // chunk items only; owned by the item
};

// The content of one chunk. Its list holds owned TKCBLKeyword records and
// always begins with the head item, so that insertion always has a position.
// Chunks inside a document live in its arena, as do their list nodes: their
// lists are never destroyed, the arena's memory goes as a whole.
struct TKCBLChunk {
    CLList items;
    TKCBLChunk* parent; // null for the main chunk
    TKCBLKeyword* head;
    long depth; // 0 for the main chunk
};

// Element type of a pointer in a typed value list.
enum class EKCBLPtr : uint8_t { None, Bool, Int, Long, UInt, ULong, Float, Double, Char };

// One argument of a typed value list, with the C++ type it came as.
struct TKCBLArg {
    enum class EKind : uint8_t { Int, Real, Ptr, ConstPtr };

    EKind kind;
    EKCBLPtr elem = EKCBLPtr::None;
    union {
        long long i;
        double d;
        void* p;
        const void* cp;
    };

    template <std::integral T>
    constexpr TKCBLArg(T v) : kind(EKind::Int), i(static_cast<long long>(v))
    {
    }
    template <typename T>
        requires std::is_enum_v<T>
    constexpr TKCBLArg(T v) : kind(EKind::Int), i(static_cast<long long>(v))
    {
    }
    template <std::floating_point T>
    constexpr TKCBLArg(T v) : kind(EKind::Real), d(static_cast<double>(v))
    {
    }
    TKCBLArg(std::nullptr_t) : kind(EKind::ConstPtr), cp(nullptr) {}
    TKCBLArg(const std::string& s) : kind(EKind::ConstPtr), elem(EKCBLPtr::Char), cp(s.c_str()) {}
    TKCBLArg(char* v) : kind(EKind::Ptr), elem(EKCBLPtr::Char), p(v) {}
    TKCBLArg(const char* v) : kind(EKind::ConstPtr), elem(EKCBLPtr::Char), cp(v) {}
    TKCBLArg(bool* v) : kind(EKind::Ptr), elem(EKCBLPtr::Bool), p(v) {}
    TKCBLArg(const bool* v) : kind(EKind::ConstPtr), elem(EKCBLPtr::Bool), cp(v) {}
    TKCBLArg(int* v) : kind(EKind::Ptr), elem(EKCBLPtr::Int), p(v) {}
    TKCBLArg(const int* v) : kind(EKind::ConstPtr), elem(EKCBLPtr::Int), cp(v) {}
    TKCBLArg(long* v) : kind(EKind::Ptr), elem(EKCBLPtr::Long), p(v) {}
    TKCBLArg(const long* v) : kind(EKind::ConstPtr), elem(EKCBLPtr::Long), cp(v) {}
    TKCBLArg(unsigned* v) : kind(EKind::Ptr), elem(EKCBLPtr::UInt), p(v) {}
    TKCBLArg(const unsigned* v) : kind(EKind::ConstPtr), elem(EKCBLPtr::UInt), cp(v) {}
    TKCBLArg(unsigned long* v) : kind(EKind::Ptr), elem(EKCBLPtr::ULong), p(v) {}
    TKCBLArg(const unsigned long* v) : kind(EKind::ConstPtr), elem(EKCBLPtr::ULong), cp(v) {}
    TKCBLArg(float* v) : kind(EKind::Ptr), elem(EKCBLPtr::Float), p(v) {}
    TKCBLArg(const float* v) : kind(EKind::ConstPtr), elem(EKCBLPtr::Float), cp(v) {}
    TKCBLArg(double* v) : kind(EKind::Ptr), elem(EKCBLPtr::Double), p(v) {}
    TKCBLArg(const double* v) : kind(EKind::ConstPtr), elem(EKCBLPtr::Double), cp(v) {}

    bool IsPtr() const { return kind == EKind::Ptr || kind == EKind::ConstPtr; }
};

// Bounds of the reader for text from files and the network.
constexpr long kKCBLMaxDepth = 64; // chunks inside each other
constexpr long kKCBLMaxValues = 65536; // values of one item
constexpr long kKCBLMaxItemBytes = 16L * 1024 * 1024; // string block of one item
// Largest file that Load reads.
constexpr long kKCBLMaxFileBytes = 64L * 1024 * 1024;

class CKCBL {
public:
    CKCBL();
    virtual ~CKCBL();
    CKCBL(const CKCBL&) = delete;
    CKCBL& operator=(const CKCBL&) = delete;

    // Reads a whole VIVU text file and imports it.
    virtual long Load(const char* path);
    // Writes the document as text; the current chunk and item stay.
    long Save(const char* path);

    // Deletes every item; the object is as new.
    void Free()
    {
        // A packet's documents are freed again and again while empty (by
        // the sender before it builds, by the hand-over on both sides, by
        // the receiver after reading): that costs no call.
        if (m_main.head || m_main.items.GetNumNodes() != 0 || !m_arena.IsCleared())
            FreeContent();
        m_cur = &m_main;
        m_initialised = 0;
        m_plain = true;
        m_mainHasChunks = false;
    }
    // Replaces the content by the items of the text. The text ends at its zero
    // byte, or after `length` bytes when length is positive. On a refused line
    // the items read before it stay and the result is 0.
    long Import(const char* text, long length);
    // The document's text, zero-terminated, into buffer (size bytes with the
    // terminator). With sizeOnly or a null buffer it only counts. written gets
    // the text's length, -1 when it does not fit.
    long Export(char* buffer, long size, long* written, long sizeOnly);
    long ExportSize(long* size);
    // A binary form of the document for another document of this process
    // (never for files or the network), cheaper than the text: out gets it
    // when every item would read back from the text exactly as it is, else
    // false with out empty and nothing recorded (the caller takes the text).
    // Moves the current items as Export does.
    bool ExportBinary(std::string& out);
    // Replaces the content by what ExportBinary gave, leaving the cursor as
    // Import does.
    long ImportBinary(const void* data, long size);
    // Hands the whole content to another document of this process without
    // copying it, when every item would read back from the text exactly as
    // it is (as ExportBinary asks): to's content goes, to gets this content
    // with its cursor as Import leaves it, and this document is left empty
    // as after Free. false and nothing moved otherwise.
    bool HandOver(CKCBL& to);
    // The same without the check, for content that was handed over before.
    void TakeOver(CKCBL& from);

    void SetMaxLineLength(long n);
    void RestartMode(long on) { m_restartMode = on; }
    void SetFloatPrecision(long p);
    void SetDoublePrecision(long p);

    // Builders: the new item goes behind the current item (at the end when
    // there is none) and becomes current.
    template <typename... A>
    long NewItem(const char* keyword, A&&... args)
    {
        const TKCBLArg list[] = {TKCBLArg(args)..., TKCBLArg(0)};
        return CreateNewItem(keyword, list, sizeof...(A));
    }
    // A chunk item ("{"); its name comes first as (KSTRING, name). The new
    // chunk becomes the current chunk until ExitChunk.
    template <typename... A>
    long NewChunk(A&&... args)
    {
        const TKCBLArg list[] = {TKCBLArg(args)..., TKCBLArg(0)};
        return CreateNewItem("{", list, sizeof...(A));
    }
    // The item found by keyword (or the current item for null) gets new values.
    template <typename... A>
    long ReplaceItem(const char* keyword, A&&... args)
    {
        const TKCBLArg list[] = {TKCBLArg(args)..., TKCBLArg(0)};
        return ReplaceItemList(keyword, list, sizeof...(A));
    }
    // Deletes the current item (a chunk item with its content); the item
    // before it becomes current.
    long KillItem();

    // Moving and searching.
    void MainChunk() { m_cur = &m_main; }
    long EnterChunk();
    long ExitChunk();
    long FirstItem()
    {
        Items().First();
        Items().Next();
        return Items().Exists() ? 1 : 0;
    }
    long NextItem(long deep);
    long FindItem(const char* keyword, const char* value1 = nullptr, const char* value2 = nullptr,
                  const char* value3 = nullptr);
    long FindSubChunk(const char* name, const char* value2 = nullptr, const char* value3 = nullptr);
    long FindRawdata(const char* value1 = nullptr, const char* value2 = nullptr, const char* value3 = nullptr);

    long ItemExists();
    long ItemType();
    long IsComment();
    char* GetKeyword();
    TKCBLKeyword* GetCurKeyword();

    // Values of the current item.
    long GetNumStrings();
    char* GetString(long index);
    long GetDataType(long index);
    long GetLong(long index, long* out);
    long GetLong(long index, int* out);
    long GetULong(long index, unsigned long* out);
    long GetULong(long index, unsigned* out);
    long GetFloat(long index, float* out);
    long GetDouble(long index, double* out);
    long GetBool(long index, int* out);
    long GetBool(long index, bool* out);
    long GetBoolArray(long index, int* out, long count);
    long GetBoolArray(long index, bool* out, long count);
    long GetLongArray(long index, long* out, long count);
    long GetLongArray(long index, int* out, long count);
    long GetULongArray(long index, unsigned long* out, long count);
    long GetULongArray(long index, unsigned* out, long count);
    long GetFloatArray(long index, float* out, long count);
    long GetDoubleArray(long index, double* out, long count);
    long GetNumArrayItems(long index, long* count);

    // Finds the item by keyword (or takes the current item for null) and
    // converts its values in order into the caller's variables.
    template <typename... A>
    long GetItem(const char* keyword, A&&... args)
    {
        const TKCBLArg list[] = {TKCBLArg(args)..., TKCBLArg(0)};
        return GetItemList(keyword, list, sizeof...(A));
    }

protected:
    long Init();
    long InsertIDontExist();
    long CreateNewItem(const char* keyword, const TKCBLArg* args, size_t count);
    long ReplaceItemList(const char* keyword, const TKCBLArg* args, size_t count);
    long GetItemList(const char* keyword, const TKCBLArg* args, size_t count);
    // Reads one item of the text starting at pos; returns the offset of the
    // line end at which it stopped, -1 on a refused line.
    long AddLine(const char* text, long length, long pos);
    // Appends the next line of the text (with its line feed) to out and moves
    // on. Returns the length added, -1 when the document is finished, 0 on
    // error. indentation carries the writer's indentation between calls.
    long GetLine(std::string& out, long* indentation);

private:
    // Gives the items and the arena's blocks back; Free resets the rest.
    void FreeContent();
    CLList& Items() { return m_cur->items; }
    TKCBLKeyword* Current() { return static_cast<TKCBLKeyword*>(m_cur->items.Get()); }
    TKCBLKeyword* CurrentValue(long index);
    // Builds an item record from a typed list without inserting it; plain
    // gets whether the item reads back from the text as it is.
    TKCBLKeyword* BuildItem(const char* keyword, const TKCBLArg* args, size_t count, bool* plain);
    // The general builder behind it, for any list but a small one.
    TKCBLKeyword* BuildGeneralItem(const char* keyword, const TKCBLArg* args, size_t count, bool* plain);
    // The same for a checked list of a few numbers and texts, written
    // straight into the arena; false in handled when the list is not one.
    TKCBLKeyword* BuildSmallItem(
        const char* keyword, const TKCBLArg* args, size_t count, bool* plain, bool* handled);
    // Room in the arena for an item of count values and a string block of
    // blockSize bytes, with its list node in front; the block is the
    // caller's to fill. Null when memory runs out.
    TKCBLKeyword* AllocateRecord(size_t count, size_t blockSize);
    // Makes an item of a string block and its value offsets, in the arena,
    // with its list node in front.
    TKCBLKeyword* MakeRecord(const std::string& block, const std::vector<uint32_t>& valueOffsets);
    // The same of count 32-bit offsets in machine order at any alignment.
    TKCBLKeyword* MakeRecord(const char* block, size_t blockSize, const void* valueOffsets, size_t count);
    void ReleaseItem(TKCBLKeyword* item);
    // plain: the item is known to read back from the text as it is.
    long InsertItem(TKCBLKeyword* item, bool append, bool plain = false);
    void DeleteItemTree(TKCBLKeyword* item);
    long ScanItem(const char* text, long length, long pos, long* end);
    long WriteItem(std::string& out, const TKCBLKeyword* item, long indentation);
    // Whether every item reads back from the text as it is; the items'
    // binary form goes to out when not null (ExportBinary's walk).
    bool WalkPlain(std::string* out);
    // The same check without the binary form, leaving every cursor alone.
    bool AllPlain() const;
    // The check of one item inside a chunk of the given depth.
    static bool IsPlainItem(const TKCBLKeyword* item, long depth);
    long SavePositions(std::vector<TKCBLChunk*>& saved);
    void RestorePositions(TKCBLChunk* current, std::vector<TKCBLChunk*>& saved);

    CKCBLArena m_arena; // every item, node and chunk of the document
    TKCBLChunk* m_cur; // the current chunk; its list's current node is the current item
    TKCBLChunk m_main;
    // Every item is known to read back from the text as it is (built so, and
    // no pointer into an item handed out since), so that a hand-over need
    // not walk the document to find out.
    bool m_plain = true;
    // A chunk item was made right under the main chunk since the last Free:
    // only then does a hand-over have chunks to point at their new parent.
    bool m_mainHasChunks = false;
    long m_initialised = 0;
    int m_floatPrecision = 6;
    int m_doublePrecision = 6;
    long m_maxLineLength = 0;
    long m_restartMode = 1;
    // Working buffers kept between calls so that reading and writing
    // allocate only the items themselves.
    std::string m_scratch;
    std::vector<uint32_t> m_offsets;
    std::string m_line;
};

COREKIT_PUBLIC_END
