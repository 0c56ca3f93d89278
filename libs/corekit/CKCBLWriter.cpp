// The writer: items to VIVU text, line by line, in the exact form every peer
// reads. Keeps the reader's structure: nothing written for one item can be
// read back as a line end, a chunk or raw text of another.
#include <cstring>

#include "corekit/CErrorBase.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/xKcblText.h"

namespace {

constexpr const char* kRawText = "Malformed rawdata string";

bool HasLineEnd(const char* text)
{
    return std::strpbrk(text, "\r\n") != nullptr;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Whether a keyword written as it is reads back as the keyword of one item of
// the same kind: no line end, no separator or quote that would split it, and
// nothing that the reader takes for a chunk's end, a chunk or raw text.
bool KeywordWritable(const TKCBLKeyword* item)
{
    const char* keyword = item->keyword;
    if (HasLineEnd(keyword))
        return false;
    if (keyword[0] == 0 || keyword[0] == ';')
        return true;
    if (std::strpbrk(keyword, ",=\""))
        return false;
    char first = 0;
    size_t visible = 0;
    for (const char* p = keyword; *p; ++p) {
        if (IsBlank(*p))
            continue;
        if (!first)
            first = *p;
        ++visible;
    }
    if (first == '}' || first == ']')
        return false;
    if (visible == 1 && first == '{' && !item->subChunk)
        return false;
    if (visible == 1 && first == '[' && std::strcmp(keyword, "[") != 0)
        return false;
    return true;
}

// A raw text line that the reader would take for the raw text's end.
bool RawEndsEarly(const char* raw, long indentation)
{
    const char* line = raw;
    for (;;) {
        const char* p = line;
        while (p - line < indentation && IsBlank(*p))
            ++p;
        if (*p == ']')
            return true;
        const char* next = std::strpbrk(line, "\r\n");
        if (!next)
            return false;
        line = next + ((next[0] == '\r' && next[1] == '\n') ? 2 : 1);
        if (!*line)
            return false;
    }
}

void AppendEscaped(std::string& out, char c)
{
    switch (c) {
    case '\t':
        out += "\\t";
        break;
    case '\n':
        out += "\\n";
        break;
    case '\r':
        out += "\\r";
        break;
    case '"':
        out += "\\\"";
        break;
    case '\\':
        out += "\\\\";
        break;
    default:
        out += c;
        break;
    }
}

void AppendQuoted(std::string& out, const char* text)
{
    out += '"';
    for (const char* p = text; *p; ++p)
        AppendEscaped(out, *p);
    out += '"';
}

// Layout of one item being written.
struct TItemLayout {
    size_t itemStart; // where the item's text begins in out
    size_t lineStart; // where the current physical line begins
    long maxLine; // maximum line length for this item
    long valueColumn; // column of the item's first value
    bool wrap; // quoted values may wrap
};

void AppendValue(std::string& out, const char* value, TItemLayout& layout, bool comment)
{
    if (comment) {
        out += value;
        return;
    }
    if (xKcblIsArray(value)) {
        out += "{ ";
        for (const char* e = xKcblFirstElement(value); e; e = xKcblNextElement(e)) {
            if (e != value + 1)
                out += ", ";
            if (xKcblIsBare(e, std::strlen(e)))
                out += e;
            else
                AppendQuoted(out, e);
        }
        out += '}';
        return;
    }
    const size_t length = std::strlen(value);
    const long written = static_cast<long>(out.size() - layout.itemStart);
    if (xKcblIsBare(value, length) && static_cast<long>(length) <= layout.maxLine - written) {
        out.append(value, length);
        return;
    }
    out += '"';
    for (size_t i = 0; i < length; ++i) {
        AppendEscaped(out, value[i]);
        if (layout.wrap && static_cast<long>(out.size() - layout.lineStart) > layout.maxLine - 2 && i + 1 < length) {
            out += "\"\n";
            layout.lineStart = out.size();
            out.append(static_cast<size_t>(layout.valueColumn), ' ');
            out += '"';
        }
    }
    out += '"';
}

} // namespace

long CKCBL::WriteItem(std::string& out, const TKCBLKeyword* item, long indentation)
{
    if (!KeywordWritable(item)) {
        if (glb)
            glb->error.SetErrorf("CKCBL::Export: Keyword \"%s\" cannot be written as text", item->keyword);
        return 0;
    }
    const bool raw = std::strcmp(item->keyword, "[") == 0;
    long count = item->numValues;
    if (raw) {
        if (count < 2 || std::strncmp(item->values[count - 2], "ASCIIDATA", 9) != 0)
            return xErrorTxt_Func(kRawText, __FILE__, __LINE__);
        if (RawEndsEarly(item->values[count - 1], indentation))
            return xErrorTxt_Func(kRawText, __FILE__, __LINE__);
        --count;
    }

    TItemLayout layout;
    layout.itemStart = out.size();
    layout.lineStart = out.size();
    out.append(static_cast<size_t>(indentation), ' ');
    out += item->keyword;
    const long keywordEnd = static_cast<long>(out.size() - layout.itemStart);
    layout.maxLine = m_maxLineLength > keywordEnd + 6 ? m_maxLineLength : keywordEnd + 6;
    layout.valueColumn = keywordEnd + 3;
    // The raw text follows the "[" line itself, so that line never wraps.
    layout.wrap = !raw;

    // A value that begins with ';' is a comment to the reader, which takes
    // the rest of the line for it. Written bare it reads back as the same
    // value only as the last value behind a plain one; anywhere else (the
    // keyword's only value, a value before others, one holding a line end)
    // it is quoted like any text, so that a password or a description that
    // begins with ';' comes back whole and the values after it stay put.
    auto isComment = [&](long i) {
        const char* v = item->values[i];
        return v[0] == ';' && !HasLineEnd(v) && i > 0 && i == count - 1;
    };
    for (long i = 0; i < count; ++i) {
        const bool comment = isComment(i);
        if (i == 0)
            out += " = ";
        else if (comment)
            out += "\t\t";
        else
            out += ", ";
        AppendValue(out, item->values[i], layout, comment);
    }

    if (raw) {
        const char* text = item->values[count];
        const size_t length = std::strlen(text);
        out += '\n';
        out.append(text, length);
        if (length > 0 && text[length - 1] != '\n' && text[length - 1] != '\r')
            out += '\n';
        if (indentation >= 8)
            out.append(static_cast<size_t>(indentation - 4), ' ');
        out += ']';
    }
    out += '\n';
    return 1;
}

long CKCBL::GetLine(std::string& out, long* indentation)
{
    const size_t before = out.size();
    TKCBLKeyword* current = Current();
    if (current) {
        if (!WriteItem(out, current, *indentation))
            return 0;
        if (current->subChunk) {
            EnterChunk();
            *indentation += 4;
        } else {
            Items().Next();
        }
        return static_cast<long>(out.size() - before);
    }
    if (!m_cur->parent)
        return -1;
    *indentation -= 4;
    out.append(static_cast<size_t>(*indentation), ' ');
    out += "}\n";
    m_cur = m_cur->parent;
    Items().Next();
    return static_cast<long>(out.size() - before);
}

long CKCBL::SavePositions(std::vector<TKCBLChunk*>& saved)
{
    saved.clear();
    for (TKCBLChunk* chunk = m_cur; chunk; chunk = chunk->parent) {
        if (!chunk->items.Push()) {
            for (TKCBLChunk* pushed : saved)
                pushed->items.Pop();
            saved.clear();
            return xErrorTxt_Func("CKCBL::Export: Unable to save the current position", __FILE__, __LINE__);
        }
        saved.push_back(chunk);
    }
    return 1;
}

void CKCBL::RestorePositions(TKCBLChunk* current, std::vector<TKCBLChunk*>& saved)
{
    for (TKCBLChunk* chunk : saved)
        chunk->items.Pop();
    m_cur = current;
}

long CKCBL::Export(char* buffer, long size, long* written, long sizeOnly)
{
    const bool countOnly = sizeOnly || !buffer;
    if (!m_initialised || size == 0) {
        if (!countOnly && size > 0)
            buffer[0] = 0;
        if (written)
            *written = 1;
        return 1;
    }
    if (!countOnly && size < 0) {
        if (written)
            *written = -1;
        return xErrorTxt_Func("CKCBL::Export: No room for the text", __FILE__, __LINE__);
    }
    TKCBLChunk* current = m_cur;
    std::vector<TKCBLChunk*> saved;
    if (!SavePositions(saved)) {
        if (written)
            *written = -1;
        return 0;
    }
    MainChunk();
    FirstItem();
    long indentation = 0;
    long total = 0;
    long result = 1;
    for (;;) {
        m_line.clear();
        const long n = GetLine(m_line, &indentation);
        if (n < 0)
            break;
        if (n == 0) {
            result = 0;
            break;
        }
        if (!countOnly) {
            if (n >= size - total) {
                if (glb)
                    glb->error.SetErrorf("CKCBL::Export: The text does not fit %ld bytes", size);
                result = 0;
                break;
            }
            std::memcpy(buffer + total, m_line.data(), static_cast<size_t>(n));
        }
        total += n;
    }
    RestorePositions(current, saved);
    if (!result) {
        if (written)
            *written = -1;
        return 0;
    }
    if (!countOnly)
        buffer[total] = 0;
    if (written)
        *written = total;
    return 1;
}

long CKCBL::ExportSize(long* size)
{
    return Export(nullptr, -1, size, 1);
}
