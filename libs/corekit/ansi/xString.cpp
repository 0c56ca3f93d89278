/*
 * Forwards string calls to the C library, with signed counts made fit for it, and adds operations
 * on character sets and labelled appends. Nothing here allocates: results go into the caller's
 * buffers, and apart from xStuffSet no function is told their size, so the caller must provide the
 * room. The set functions decide membership through InSet, and xStuffSet counts its hits with
 * xStrCntSet before it writes.
 */
#include "corekit/ansi/xString.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

size_t Count(long n)
{
    // A negative count turned into size_t would become a huge one; as 0 the call copies or
    // compares nothing.
    return n > 0 ? static_cast<size_t>(n) : 0;
}

bool InSet(char c, const char* set)
{
    // strchr also finds the terminator of the set, so a zero byte would pass as a member without
    // the first test.
    return c != '\0' && std::strchr(set, c) != nullptr;
}

} // namespace

long xStrlen(const char* s)
{
    return static_cast<long>(std::strlen(s));
}

char* xStrcpy(char* dst, const char* src)
{
    return std::strcpy(dst, src);
}

char* xStrncpy(char* dst, const char* src, long n)
{
    return std::strncpy(dst, src, Count(n));
}

char* xStrcat(char* dst, const char* src)
{
    return std::strcat(dst, src);
}

char* xStrncat(char* dst, const char* src, long n)
{
    return std::strncat(dst, src, Count(n));
}

char* xStrchr(const char* s, int c)
{
    return const_cast<char*>(std::strchr(s, c));
}

char* xStrrchr(const char* s, int c)
{
    return const_cast<char*>(std::strrchr(s, c));
}

char* xStrstr(const char* s, const char* sub)
{
    return const_cast<char*>(std::strstr(s, sub));
}

char* xStrpbrk(const char* s, const char* set)
{
    return const_cast<char*>(std::strpbrk(s, set));
}

long xStrcmp(const char* a, const char* b)
{
    // Compared as unsigned bytes, characters above 127 sort after the ASCII ones, whether or not
    // char is signed.
    const auto* ua = reinterpret_cast<const unsigned char*>(a);
    const auto* ub = reinterpret_cast<const unsigned char*>(b);
    while (*ua && *ua == *ub) {
        ++ua;
        ++ub;
    }
    if (*ua == *ub)
        return 0;
    return *ua < *ub ? -1 : 1;
}

long xStrncmp(const char* a, const char* b, long n)
{
    return std::strncmp(a, b, Count(n));
}

long xStricmp(const char* a, const char* b)
{
    return ::strcasecmp(a, b);
}

long xStrnicmp(const char* a, const char* b, long n)
{
    return ::strncasecmp(a, b, Count(n));
}

char* xStrUpperCase(char* s)
{
    // toupper is defined only for unsigned char values and EOF, so a negative char must be
    // converted first.
    for (char* p = s; *p; ++p)
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return s;
}

char* xStrLowerCase(char* s)
{
    for (char* p = s; *p; ++p)
        *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return s;
}

void xStrcatVariableTRUEFALSE(char* dst, const char* label, long value)
{
    std::strcat(dst, label);
    if (value == 1) {
        std::strcat(dst, "TRUE");
    } else if (value == 0) {
        std::strcat(dst, "FALSE");
    } else {
        char number[24];
        std::snprintf(number, sizeof(number), "%ld", value);
        std::strcat(dst, number);
    }
}

void xStrcatVariableSTRING(char* dst, const char* label, const char* value)
{
    std::strcat(dst, label);
    std::strcat(dst, value);
}

unsigned long xStrCntSet(const char* s, const char* set)
{
    if (!s || !set)
        return 0;
    unsigned long count = 0;
    for (; *s; ++s)
        if (InSet(*s, set))
            ++count;
    return count;
}

char* xStrRemoveSet(char* s, const char* set)
{
    if (!s || !set)
        return s;
    // out never gets ahead of in, so the characters kept can move down within the same buffer:
    // "a-b-c" without "-" becomes "abc".
    char* out = s;
    for (const char* in = s; *in; ++in)
        if (!InSet(*in, set))
            *out++ = *in;
    *out = '\0';
    return s;
}

char* xStuffSet(char* src, char* dst, unsigned long dstSize, const char* set)
{
    if (!src || !dst || !dstSize || !set)
        return src;
    unsigned long count = xStrCntSet(src, set);
    if (count == 0)
        return src;
    unsigned long needed = static_cast<unsigned long>(std::strlen(src)) + 2 * count + 1;
    if (dstSize < needed)
        return src;
    // src stays unchanged; the returned pointer tells the caller which of the two buffers holds
    // the text to use.
    char* out = dst;
    for (const char* in = src; *in; ++in) {
        *out++ = *in;
        if (InSet(*in, set))
            *out++ = *in;
    }
    *out = '\0';
    return dst;
}
