/*
 * Takes path text apart and joins it again purely by its characters; no file or folder is touched.
 * The cutting functions find a range of the given path, through TrimmedLength and LastName or a
 * scan of their own, and hand it to Copy; the joining ones go through JoinPath. Both helpers
 * allocate a fresh string that passes to the caller. xIsRelativeBelow stands apart: it allocates
 * nothing and reads a counted text.
 */
#include "corekit/ansi/xPath.h"

#include <cstring>

#include "corekit/CErrorBase.h"
#include "corekit/ansi/xMemory.h"

namespace {

const char* const s_parentDirError = "String_ParentDir:Unable to allocate memory for new string";
const char* const s_fileNameError = "String_FileName: Unable to allocate memory for the new string";
const char* const s_firstNameError = "String_FileNameFirstName: Unable to allocate memory for the new string";
const char* const s_extensionError = "String_FileNameExtension: Unable to allocate memory for the new string";
const char* const s_subDirError = "String_SubDir: Unable to allocate memory for new string";

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// A new string of the first `length` characters of `text`; null and the
// error text when memory runs out.
char* Copy(const char* text, size_t length, const char* error)
{
    // The extra byte is for the terminator, so a length of 0 still gives an empty string, which
    // callers can tell from the null of a failure.
    char* s = static_cast<char*>(xAllocMem(static_cast<unsigned long>(length + 1), nullptr, 0));
    if (!s) {
        xErrorTxt_Func(error, nullptr, 0);
        return nullptr;
    }
    std::memcpy(s, text, length);
    s[length] = '\0';
    return s;
}

// Length of the path without its trailing blanks.
size_t TrimmedLength(const char* path)
{
    size_t end = std::strlen(path);
    while (end > 0 && path[end - 1] == ' ')
        --end;
    return end;
}

// Start and length of the last name (up to its first blank); false when the
// path ends with a separator or holds no name.
bool LastName(const char* path, size_t* start, size_t* length)
{
    size_t end = TrimmedLength(path);
    if (end == 0 || IsSeparator(path[end - 1]))
        return false;
    size_t from = end;
    while (from > 0 && !IsSeparator(path[from - 1]))
        --from;
    // Only a blank inside the last name cuts it short; those in folder names were passed over
    // already. For "a/b c/d e.txt" the name starts at 6 and has length 1, the "d".
    size_t to = from;
    while (to < end && path[to] != ' ')
        ++to;
    if (to == from)
        return false;
    *start = from;
    *length = to - from;
    return true;
}

// A new string: the first folderLength characters of folder, a '/' when
// separator is set, then tail; null with error as the current error when
// memory is short.
char* JoinPath(const char* folder, size_t folderLength, bool separator, const char* tail, const char* error)
{
    size_t tailLength = std::strlen(tail);
    size_t length = folderLength + (separator ? 1 : 0) + tailLength;
    char* joined = static_cast<char*>(xAllocMem(static_cast<unsigned long>(length + 1), nullptr, 0));
    if (!joined) {
        xErrorTxt_Func(error, nullptr, 0);
        return nullptr;
    }
    std::memcpy(joined, folder, folderLength);
    if (separator)
        joined[folderLength] = '/';
    std::memcpy(joined + folderLength + (separator ? 1 : 0), tail, tailLength + 1);
    return joined;
}

} // namespace

char* String_FileNamePath(const char* path)
{
    if (!path)
        return nullptr;
    const char* last = nullptr;
    // The scan starts at the second character, so "/a" gives "", but an empty path must start at
    // its terminator or the loop would run past it. A trailing separator counts: "a/b/" gives
    // "a/b".
    for (const char* p = path + (path[0] ? 1 : 0); *p; ++p)
        if (IsSeparator(*p))
            last = p;
    return Copy(path, last ? static_cast<size_t>(last - path) : 0, s_parentDirError);
}

char* String_FileName(const char* path)
{
    size_t start = 0, length = 0;
    if (!path || !LastName(path, &start, &length))
        return nullptr;
    return Copy(path + start, length, s_fileNameError);
}

char* String_FileNameFirstName(const char* path)
{
    size_t start = 0, length = 0;
    if (!path || !LastName(path, &start, &length))
        return nullptr;
    const char* dot = static_cast<const char*>(std::memchr(path + start, '.', length));
    if (dot)
        length = static_cast<size_t>(dot - (path + start));
    return Copy(path + start, length, s_firstNameError);
}

char* String_FileNameExtension(const char* path)
{
    if (!path)
        return nullptr;
    size_t end = TrimmedLength(path);
    if (end > 0 && path[end - 1] == '.')
        return nullptr;
    // Walking backwards stops at a separator, so the dot of a folder is not taken: "a.b/c" gives
    // "", while "a/b.tar.gz" gives "gz".
    for (size_t i = end; i > 0; --i) {
        char c = path[i - 1];
        if (c == '.')
            return Copy(path + i, end - i, s_extensionError);
        if (IsSeparator(c) || c == ' ')
            break;
    }
    return Copy("", 0, s_extensionError);
}

char* String_FullNameWithoutExtension(const char* path)
{
    // A null path makes both cuts return null. Whichever string was made is freed below, as
    // String_Free ignores null.
    char* folder = String_FileNamePath(path);
    char* name = String_FileNameFirstName(path);
    char* merged = (folder && name) ? String_MergeDirectoryAndFile(folder, name) : nullptr;
    String_Free(folder);
    String_Free(name);
    return merged;
}

char* String_MergeDirectoryAndFile(const char* folder, const char* file)
{
    if (!folder || !file)
        return nullptr;
    size_t folderLength = std::strlen(folder);
    size_t trimmed = TrimmedLength(folder);
    bool separator = trimmed > 0 && !IsSeparator(folder[trimmed - 1]);
    return JoinPath(folder, folderLength, separator, file, s_extensionError);
}

char* String_SubDir(const char* folder, const char* sub)
{
    if (!folder || !sub)
        return nullptr;
    size_t folderLength = std::strlen(folder);
    // At most one character goes, so "a" and "//b" give "a//b". An empty sub is left alone, since
    // its terminator is neither a blank nor a separator.
    if (folderLength > 0 && (sub[0] == ' ' || IsSeparator(sub[0])))
        ++sub;
    bool separator = folderLength > 0 && !IsSeparator(folder[folderLength - 1]);
    return JoinPath(folder, folderLength, separator, sub, s_subDirError);
}

char* String_ParentDir(const char* path, long mode)
{
    if (!path || !path[0])
        return nullptr;
    size_t end = std::strlen(path);
    if (mode == 1) {
        // Separators are counted from the end, and a trailing one counts too: "a/b/c" gives "a",
        // but "a/b/c/" gives "a/b".
        size_t seen = 0;
        for (size_t i = end; i > 0; --i) {
            if (IsSeparator(path[i - 1]) && ++seen == 2)
                return Copy(path, i - 1, s_parentDirError);
        }
        return Copy("", 0, s_parentDirError);
    }
    // First the trailing separators and blanks go, then the last name, which leaves end just
    // behind a separator or at 0: "a/b/c/" shrinks to "a/b/c", then to "a/b/", and the copy drops
    // that last separator.
    while (end > 0 && (path[end - 1] == ' ' || IsSeparator(path[end - 1])))
        --end;
    while (end > 0 && !IsSeparator(path[end - 1]))
        --end;
    return Copy(path, end > 0 ? end - 1 : 0, s_parentDirError);
}

void* String_Alloc(unsigned long size)
{
    return xAllocMem(size, nullptr, 0);
}

void String_Free(void* s)
{
    if (s)
        xFreeMem(s, nullptr, 0);
}

bool xIsRelativeBelow(const char* path, unsigned long length)
{
    if (!path || length == 0 || path[0] == '/' || path[0] == '\\')
        return false;
    if (length >= 2 && path[1] == ':')
        return false;
    unsigned long start = 0;
    // The loop runs one step past the last character so that a final part with no separator after
    // it is checked too; i is compared with length before path[i] is read.
    for (unsigned long i = 0; i <= length; ++i) {
        if (i < length && path[i] == '\0')
            return false;
        if (i == length || path[i] == '/' || path[i] == '\\') {
            // Only a part of exactly two dots is refused: "a/.." fails with start 2 and i 4, while
            // "..b" and "..." pass.
            if (i - start == 2 && path[start] == '.' && path[start + 1] == '.')
                return false;
            start = i + 1;
        }
    }
    return true;
}
