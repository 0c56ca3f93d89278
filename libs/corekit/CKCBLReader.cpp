// The reader: VIVU text to items. One pass per item into a working block,
// then one allocation of exactly the item's size.
#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "corekit/CErrorBase.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/xKcblText.h"

namespace {

constexpr const char* kBinaryText = "Binary/corrupt data detected while trying to add it to a kbcl list";
constexpr const char* kQuoteText = "Missing terminating \" in string";
constexpr const char* kRawText = "Malformed rawdata string";
constexpr const char* kRawBinaryText = "Binary data detected in a rawdata ascii chunk";
constexpr const char* kRawEndText = "Missing terminating ] of a rawdata ascii chunk";
constexpr const char* kDepthText = "Chunks nested more than 64 deep while trying to add them to a kbcl list";
constexpr const char* kValuesText = "More than 65536 values in one item while trying to add it to a kbcl list";
constexpr const char* kSizeText = "Item longer than 16777216 bytes while trying to add it to a kbcl list";

constexpr bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

constexpr bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

constexpr bool IsBinary(unsigned char c)
{
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c >= 0x7F;
}

// The characters a run is made of: outside quotes all but separators, blanks,
// line ends, quotes, braces, comments and binary data; inside quotes all but
// the closing quote, the escape and line ends. A run is copied whole, not one
// character at a time.
struct TCharClasses {
    std::array<bool, 256> plain{};
    std::array<bool, 256> quoted{};

    constexpr TCharClasses()
    {
        for (int c = 0; c < 256; ++c) {
            quoted[c] = c != '"' && c != '\\' && c != '\r' && c != '\n';
            plain[c] = !IsBinary(static_cast<unsigned char>(c)) && !IsLineEnd(static_cast<char>(c)) && c != '"'
                && c != ' ' && c != '\t' && c != ';' && c != ',' && c != '=' && c != '{' && c != '}';
        }
    }
};

constexpr TCharClasses kChars;

bool IsPlain(char c)
{
    return kChars.plain[static_cast<unsigned char>(c)];
}

bool IsQuoted(char c)
{
    return kChars.quoted[static_cast<unsigned char>(c)];
}

#if defined(__SSE2__)
// The bytes of 16 that end a plain run, as a bit mask: blanks, line ends and
// all below (binary data), 0x7F and up (bytes from 0x80 compare below zero),
// and the format's own characters.
int PlainStops(__m128i v)
{
    __m128i stop = _mm_or_si128(_mm_cmplt_epi8(v, _mm_set1_epi8(0x21)), _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F)));
    for (char c : {'"', ';', ',', '=', '{', '}'})
        stop = _mm_or_si128(stop, _mm_cmpeq_epi8(v, _mm_set1_epi8(c)));
    return _mm_movemask_epi8(stop);
}

int QuotedStops(__m128i v)
{
    __m128i stop = _mm_cmpeq_epi8(v, _mm_set1_epi8('"'));
    for (char c : {'\\', '\r', '\n'})
        stop = _mm_or_si128(stop, _mm_cmpeq_epi8(v, _mm_set1_epi8(c)));
    return _mm_movemask_epi8(stop);
}
#endif

// The end of the run of plain (or quoted) characters from p on: sixteen
// bytes at a time where that many may be read, without a branch per
// character.
template <bool kQuoted> long RunEnd(const char* text, long length, long p)
{
    // Most runs outside quotes are short (a number, a word): one look at the
    // next byte ends them without loading sixteen.
    if (!kQuoted && p < length && !IsPlain(text[p]))
        return p;
#if defined(__SSE2__)
    for (; p + 16 <= length; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + p));
        if (const int stops = kQuoted ? QuotedStops(v) : PlainStops(v))
            return p + __builtin_ctz(static_cast<unsigned>(stops));
    }
#endif
    while (p < length && (kQuoted ? IsQuoted(text[p]) : IsPlain(text[p])))
        ++p;
    return p;
}

long LineEnd(const char* text, long length, long p)
{
    while (p < length && !IsLineEnd(text[p]))
        ++p;
    return p;
}

long SkipLineEnd(const char* text, long length, long p)
{
    if (p < length && text[p] == '\r') {
        ++p;
        if (p < length && text[p] == '\n')
            ++p;
    } else if (p < length && text[p] == '\n') {
        ++p;
    }
    return p;
}

long Fail(const char* text)
{
    return xErrorTxt_Func(text, __FILE__, __LINE__);
}

// The working state of one item: the string block being built and where its
// values begin. The block is written through a pointer into storage kept by
// the document between items (its size is the room, not the content), so
// that a character costs a store and a run one copy, without a call.
class CItemScan {
public:
    CItemScan(std::string& storage, std::vector<uint32_t>& offsets) : m_storage(storage), m_offsets(offsets)
    {
        if (m_storage.size() < kFirstRoom)
            m_storage.resize(kFirstRoom);
        m_data = m_storage.data();
        m_room = m_storage.size();
        m_offsets.clear();
    }

    bool InKeyword() const { return m_inKeyword; }
    bool InArray() const { return m_inArray; }
    bool LastIsArray() const { return !m_inKeyword && m_valueIsArray; }

    const char* Data() const { return m_data; }
    size_t Size() const { return m_size; }
    // Whether the finished keyword is the one character given ("[", "{").
    bool KeywordIs(char c) const { return !m_inKeyword && m_data[0] == c && m_data[1] == 0; }

    // The first separator: the keyword ends and the first value begins.
    bool EndKeyword()
    {
        Push('\0');
        m_inKeyword = false;
        return StartValue();
    }

    bool NextValue()
    {
        EndValue();
        return StartValue();
    }

    void Append(char c)
    {
        if (m_inKeyword) {
            Push(c);
        } else if (!m_afterArray) {
            Push(c);
            if (m_inArray)
                m_elementHasContent = true;
            else
                m_valueHasContent = true;
        }
    }

    // A run of at least one character, taken as Append(char) takes each.
    // readable: how many bytes from text on may be read (at least length).
    void AppendRun(const char* text, long length, long readable)
    {
        if (m_inKeyword) {
            Put(text, static_cast<size_t>(length), readable);
        } else if (!m_afterArray) {
            Put(text, static_cast<size_t>(length), readable);
            if (m_inArray)
                m_elementHasContent = true;
            else
                m_valueHasContent = true;
        }
    }

    void Append(const char* text, long length)
    {
        Put(text, static_cast<size_t>(length), length);
        if (!m_inKeyword)
            m_valueHasContent = true;
    }

    // A quoted run counts as content even when it is empty.
    void MarkQuoted()
    {
        if (m_inKeyword || m_afterArray)
            return;
        if (m_inArray)
            m_elementHasContent = true;
        else
            m_valueHasContent = true;
    }

    // '{' at the start of a value opens an array; inside an array braces are
    // counted only.
    void OpenBrace()
    {
        if (m_inArray) {
            ++m_braceDepth;
        } else if (!m_inKeyword && !m_valueHasContent && !m_afterArray) {
            Push(static_cast<char>(kKcblArrayOpen));
            m_inArray = true;
            m_valueIsArray = true;
            m_valueHasContent = true;
            m_braceDepth = 1;
            m_elementHasContent = false;
            m_arrayHasElements = false;
        } else {
            Append('{');
        }
    }

    void CloseBrace()
    {
        if (!m_inArray)
            Append('}');
        else if (--m_braceDepth == 0)
            CloseArray();
    }

    void NextElement()
    {
        Push('\0');
        m_arrayHasElements = true;
        m_elementHasContent = false;
    }

    void Finish()
    {
        if (m_inKeyword) {
            Push('\0');
            m_inKeyword = false;
            m_valueIsArray = false;
        } else {
            EndValue();
        }
    }

    // The block's end marker, as xKcblFinishBlock puts it: a last array
    // value's closing zero gives way to it.
    void FinishBlock(bool lastIsArray)
    {
        if (lastIsArray) {
            --m_size;
            m_data[m_size - 1] = static_cast<char>(kKcblItemEnd);
        } else {
            Push(static_cast<char>(kKcblItemEnd));
        }
        Push('\0');
    }

    // The raw text of a raw data item, one more value.
    bool AddRaw(const char* text, long length)
    {
        if (!StartValue())
            return false;
        Put(text, static_cast<size_t>(length), length);
        Push('\0');
        m_valueIsArray = false;
        return true;
    }

    const char* LastValue() const { return m_offsets.empty() ? nullptr : m_data + m_offsets.back(); }

private:
    static constexpr size_t kFirstRoom = 256;
    // A short run is copied as one 16-byte move when that much may be read
    // and written; longer ones by memcpy.
    static constexpr size_t kShortRun = 16;

    [[gnu::always_inline]] void Push(char c)
    {
        if (m_size == m_room)
            Grow(1);
        m_data[m_size++] = c;
    }

    [[gnu::always_inline]] void Put(const char* text, size_t length, long readable)
    {
        if (m_room - m_size < kShortRun + length)
            Grow(kShortRun + length);
        if (length <= kShortRun && readable >= static_cast<long>(kShortRun))
            std::memcpy(m_data + m_size, text, kShortRun);
        else
            std::memcpy(m_data + m_size, text, length);
        m_size += length;
    }

    // Rare: kept out of line so that the two above stay small.
    [[gnu::noinline]] void Grow(size_t extra)
    {
        m_storage.resize(std::max(m_room * 2, m_size + extra));
        m_data = m_storage.data();
        m_room = m_storage.size();
    }

    bool StartValue()
    {
        if (static_cast<long>(m_offsets.size()) >= kKCBLMaxValues) {
            xErrorTxt_Func(kValuesText, __FILE__, __LINE__);
            return false;
        }
        m_offsets.push_back(static_cast<uint32_t>(m_size));
        m_valueHasContent = false;
        m_valueIsArray = false;
        m_afterArray = false;
        return true;
    }

    void EndValue()
    {
        if (m_inArray)
            CloseArray();
        Push('\0');
    }

    void CloseArray()
    {
        if (m_arrayHasElements || m_elementHasContent)
            Push('\0');
        Push(static_cast<char>(kKcblArrayClose));
        m_inArray = false;
        // Whatever follows a closed array up to the next separator is not part
        // of the format and is dropped, so the array's form stays intact.
        m_afterArray = true;
    }

    std::string& m_storage;
    std::vector<uint32_t>& m_offsets;
    char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_room = 0;
    bool m_inKeyword = true;
    bool m_valueHasContent = false;
    bool m_valueIsArray = false;
    bool m_afterArray = false;
    bool m_inArray = false;
    long m_braceDepth = 0;
    bool m_elementHasContent = false;
    bool m_arrayHasElements = false;
};

} // namespace

long CKCBL::Import(const char* text, long length)
{
    if (!text)
        return xErrorTxt_Func("CKCBL::Import: No text", __FILE__, __LINE__);
    if (!Init())
        return 0;
    const long size = static_cast<long>(length > 0 ? strnlen(text, static_cast<size_t>(length)) : std::strlen(text));
    long result = 1;
    long pos = 0;
    while (pos < size) {
        const long end = AddLine(text, size, pos);
        if (end < 0) {
            result = 0;
            break;
        }
        const long next = SkipLineEnd(text, size, end);
        if (next <= pos)
            break; // cannot happen: every line ends at a line end or the text's end
        pos = next;
    }
    MainChunk();
    FirstItem();
    return result;
}

long CKCBL::AddLine(const char* text, long length, long pos)
{
    long p = pos;
    while (p < length && IsBlank(text[p]))
        ++p;
    if (p < length && text[p] == '}') {
        if (m_cur->parent)
            m_cur = m_cur->parent;
        return LineEnd(text, length, p);
    }
    if (p < length && text[p] == ']')
        return LineEnd(text, length, p);
    long end = 0;
    if (!ScanItem(text, length, pos, &end))
        return -1;
    return end;
}

long CKCBL::ScanItem(const char* text, long length, long pos, long* end)
{
    long p = pos;
    while (p < length && IsBlank(text[p]))
        ++p;
    const long indentation = p - pos;
    CItemScan scan(m_scratch, m_offsets);
    if (p >= length || IsLineEnd(text[p])) {
        // An empty line is an item of its own, so that it survives a round trip.
        scan.Finish();
        scan.FinishBlock(false);
        TKCBLKeyword* item = MakeRecord(scan.Data(), scan.Size(), m_offsets.data(), m_offsets.size());
        if (!item || !InsertItem(item, true))
            return 0;
        *end = p;
        return 1;
    }
    bool keywordComment = false; // a comment in the keyword: the item is its line
    char last = 0; // last significant character
    long stop = length;

    while (p < length) {
        const char c = text[p];
        // Runs and blanks first: they are most of any text.
        if (IsPlain(c)) {
            const long q = RunEnd<false>(text, length, p + 1);
            scan.AppendRun(text + p, q - p, length - p);
            last = text[q - 1];
            p = q;
            continue;
        }
        if (IsBlank(c)) {
            ++p;
            continue;
        }
        if (IsLineEnd(c)) {
            const long lineEnd = p;
            // Empty lines are looked over, and after a trailing comma comment
            // lines as well; a comma continues the item with the next line's
            // values, a quote continues the current value.
            const bool comma = last == ',';
            long q = p;
            for (;;) {
                while (q < length && (IsBlank(text[q]) || IsLineEnd(text[q])))
                    ++q;
                if (comma && q < length && text[q] == ';') {
                    q = LineEnd(text, length, q);
                    continue;
                }
                break;
            }
            if (comma) {
                p = q;
                if (q >= length)
                    break;
                continue;
            }
            // The lines after a raw data item's line are its raw text.
            const bool raw = scan.KeywordIs('[');
            if (!keywordComment && !raw && q < length && text[q] == '"') {
                p = q;
                continue;
            }
            stop = lineEnd;
            break;
        }
        switch (c) {
        case '"': {
            ++p;
            for (;;) {
                if (p >= length || IsLineEnd(text[p]))
                    return Fail(kQuoteText);
                if (IsQuoted(text[p])) {
                    const long q = RunEnd<true>(text, length, p + 1);
                    scan.AppendRun(text + p, q - p, length - p);
                    p = q;
                    continue;
                }
                char ch = text[p];
                if (ch == '"') {
                    ++p;
                    break;
                }
                if (ch == '\\') {
                    ++p;
                    if (p >= length || IsLineEnd(text[p]))
                        return Fail(kQuoteText);
                    ch = text[p];
                    if (ch == 'n')
                        ch = '\n';
                    else if (ch == 't')
                        ch = '\t';
                    else if (ch == 'r')
                        ch = '\r';
                }
                scan.Append(ch);
                ++p;
            }
            scan.MarkQuoted();
            last = '"';
            continue;
        }
        case ';': {
            const long commentEnd = LineEnd(text, length, p);
            if (scan.InKeyword()) {
                scan.Append(text + p, commentEnd - p);
                keywordComment = true;
                last = ';';
            } else if (last != ',') {
                if (!scan.NextValue())
                    return 0;
                scan.Append(text + p, commentEnd - p);
                last = ';';
            }
            p = commentEnd;
            continue;
        }
        case ',':
        case '=':
            if (scan.InKeyword()) {
                if (!scan.EndKeyword())
                    return 0;
            } else if (scan.InArray()) {
                if (c == ',')
                    scan.NextElement();
                else
                    scan.Append(c);
            } else if (!scan.NextValue()) {
                return 0;
            }
            last = c;
            ++p;
            continue;
        case '{':
            scan.OpenBrace();
            last = c;
            ++p;
            continue;
        case '}':
            scan.CloseBrace();
            last = c;
            ++p;
            continue;
        default:
            // Neither plain nor any of the above: binary data.
            return Fail(kBinaryText);
        }
    }
    scan.Finish();

    bool lastIsArray = scan.LastIsArray();
    if (scan.KeywordIs('[')) {
        const char* marker = scan.LastValue();
        if (!marker || std::strncmp(marker, "ASCIIDATA", 9) != 0)
            return Fail(kRawText);
        // Raw lines up to a "]" that stands at most as far in as the "[".
        const long rawStart = SkipLineEnd(text, length, stop);
        long r = rawStart;
        for (;;) {
            if (r >= length)
                return Fail(kRawEndText);
            long b = r;
            while (b < length && b - r < indentation && IsBlank(text[b]))
                ++b;
            if (b < length && text[b] == ']')
                break;
            for (; r < length && !IsLineEnd(text[r]); ++r) {
                if (IsBinary(static_cast<unsigned char>(text[r])))
                    return Fail(kRawBinaryText);
            }
            r = SkipLineEnd(text, length, r);
        }
        if (!scan.AddRaw(text + rawStart, r - rawStart))
            return 0;
        lastIsArray = false;
        stop = LineEnd(text, length, r);
    }

    if (static_cast<long>(scan.Size()) >= kKCBLMaxItemBytes)
        return Fail(kSizeText);
    scan.FinishBlock(lastIsArray);
    if (scan.KeywordIs('{') && m_cur->depth >= kKCBLMaxDepth)
        return Fail(kDepthText);
    TKCBLKeyword* item = MakeRecord(scan.Data(), scan.Size(), m_offsets.data(), m_offsets.size());
    if (!item || !InsertItem(item, true))
        return 0;
    *end = stop;
    return 1;
}
