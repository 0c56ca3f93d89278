#include "corekit/xKcblText.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

bool IsScanSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Sign and digits as scanf reads them; the magnitude wraps modulo 2^32 as a
// 32-bit reader's accumulator did. Inline in both readers: a value read from
// a packet is a few digits, less than the call.
[[gnu::always_inline]] inline bool ParseInt32(const char* text, uint32_t* out)
{
    const char* p = text;
    while (IsScanSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (*p < '0' || *p > '9')
        return false;
    uint32_t value = 0;
    // The digit tested is the digit added: two steps a digit on the
    // accumulator's chain, not three.
    for (;; ++p) {
        const uint32_t digit = static_cast<uint32_t>(static_cast<unsigned char>(*p)) - '0';
        if (digit > 9)
            break;
        value = value * 10u + digit;
    }
    *out = negative ? 0u - value : value;
    return true;
}

// The start of a floating-point number for from_chars, which takes no '+'.
const char* RealStart(const char* text)
{
    const char* p = text;
    while (IsScanSpace(*p))
        ++p;
    if (*p == '+') {
        ++p;
        if (*p == '+' || *p == '-')
            return nullptr;
    }
    return p;
}

// Out of range: an overflow becomes infinity and an underflow zero, as
// scanf gives them.
template <typename T>
T OutOfRange(const char* start, const char* end)
{
    bool negative = *start == '-';
    const char* p = negative ? start + 1 : start;
    bool negativeExponent = false;
    bool nonZeroInteger = false;
    for (const char* q = p; q < end; ++q) {
        if (*q == 'e' || *q == 'E') {
            negativeExponent = q + 1 < end && q[1] == '-';
            break;
        }
        if (*q == '.')
            break;
        if (*q >= '1' && *q <= '9')
            nonZeroInteger = true;
    }
    T magnitude = (negativeExponent || !nonZeroInteger) ? T(0) : HUGE_VAL;
    return negative ? -magnitude : magnitude;
}

template <typename T>
bool ParseReal(const char* text, T* out)
{
    const char* p = RealStart(text);
    if (!p)
        return false;
    const char* end = p + std::strlen(p);
    T value {};
    auto result = std::from_chars(p, end, value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return false;
    // A real is read whole: "15,50" is no 15, nor "12.5x" 12.5 (an amount
    // read by its leading part books another sum). Blanks may follow.
    for (const char* q = result.ptr; q < end; ++q)
        if (!IsScanSpace(*q))
            return false;
    if (result.ec == std::errc::result_out_of_range)
        value = OutOfRange<T>(p, result.ptr);
    *out = value;
    return true;
}

} // namespace

void xKcblAppendLong(std::string& out, int32_t value)
{
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

void xKcblAppendULong(std::string& out, uint32_t value)
{
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

void xKcblAppendReal(std::string& out, double value, int precision, bool trim)
{
    if (trim && (value == 0 || std::isnan(value))) {
        out += '0';
        return;
    }
    // The largest double has 309 integer digits; precision is at most 10.
    char buffer[352];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, precision);
    char* end = result.ptr;
    if (trim && std::memchr(buffer, '.', static_cast<size_t>(end - buffer))) {
        while (end[-1] == '0')
            --end;
        if (end[-1] == '.')
            --end;
    }
    out.append(buffer, end);
}

bool xKcblParseLong(const char* text, int32_t* out)
{
    uint32_t value;
    if (!ParseInt32(text, &value))
        return false;
    *out = static_cast<int32_t>(value);
    return true;
}

bool xKcblParseULong(const char* text, uint32_t* out)
{
    return ParseInt32(text, out);
}

bool xKcblParseDouble(const char* text, double* out)
{
    return ParseReal(text, out);
}

bool xKcblParseFloat(const char* text, float* out)
{
    return ParseReal(text, out);
}

bool xKcblParseTypedAmount(const char* text, double* out)
{
    if (!text)
        return false;
    const char* p = text;
    while (IsScanSpace(*p))
        ++p;
    double whole = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++digits)
        whole = whole * 10 + (*p - '0');
    int cents = 0;
    int decimals = 0;
    if (*p == '.' || *p == ',') {
        for (++p; *p >= '0' && *p <= '9'; ++p, ++decimals)
            if (decimals < 2)
                cents = cents * 10 + (*p - '0');
        if (decimals == 0 || decimals > 2)
            return false;
        if (decimals == 1)
            cents *= 10;
    }
    while (IsScanSpace(*p))
        ++p;
    // Figures only, at most 12 before the decimals: no sign, exponent,
    // grouping or currency.
    if (*p || digits == 0 || digits > 12)
        return false;
    *out = whole + cents / 100.0;
    return true;
}

bool xKcblParseBool(const char* text, int* out)
{
    if (xKcblEqualNoCase(text, "TRUE") || xKcblEqualNoCase(text, "1") || xKcblEqualNoCase(text, "YES")) {
        *out = 1;
        return true;
    }
    if (xKcblEqualNoCase(text, "FALSE") || xKcblEqualNoCase(text, "0") || xKcblEqualNoCase(text, "NO")) {
        *out = 0;
        return true;
    }
    return false;
}

bool xKcblIsBare(const char* text, size_t length)
{
    // Keywords and numbers are a few bytes: one table look-up each, no branch
    // until the end.
    bool bare = length > 0;
    for (size_t i = 0; i < length; ++i)
        bare &= xKcblIsBareByte(text[i]);
    return bare;
}

bool xKcblEqualNoCase(const char* a, const char* b)
{
    // Keywords are mostly written alike: equal bytes need no folding.
    for (;; ++a, ++b) {
        if (*a == *b) {
            if (*a == 0)
                return true;
        } else if (LowerAscii(*a) != LowerAscii(*b)) {
            return false;
        }
    }
}

void xKcblFinishBlock(std::string& block, bool lastIsArray)
{
    if (lastIsArray) {
        block.pop_back();
        block.back() = static_cast<char>(kKcblItemEnd);
    } else {
        block += static_cast<char>(kKcblItemEnd);
    }
    block += '\0';
}

const char* xKcblNextElement(const char* element)
{
    const char* p = element + std::strlen(element) + 1;
    const auto c = static_cast<unsigned char>(*p);
    return (c == kKcblArrayClose || c == kKcblItemEnd) ? nullptr : p;
}
