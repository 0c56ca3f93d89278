#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// Text pieces of the VIVU format that do not depend on a document: numbers
// written and read in the C locale whatever the user's, the bare-value rule,
// keyword comparison and walking the internal form of array values.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

// Bytes of the internal form of array values and items.
constexpr unsigned char kKcblArrayOpen = 0xFD;
constexpr unsigned char kKcblArrayClose = 0xFE;
constexpr unsigned char kKcblItemEnd = 0xFF;

// Appends "%ld" / "%lu" of the 32-bit value.
void xKcblAppendLong(std::string& out, int32_t value);
void xKcblAppendULong(std::string& out, uint32_t value);
// Appends the value in "%.<precision>f" form; with trim, zero and NaN are
// "0" and trailing zeros of the fraction (then a trailing point) go.
void xKcblAppendReal(std::string& out, double value, int precision, bool trim);

// The scanf-like readers: leading white space skipped, the leading number
// read, the rest ignored. Integers wrap modulo 2^32. false when no number.
// Reals are read whole (only blanks may follow): false for "15,50" or "2x".
bool xKcblParseLong(const char* text, int32_t* out);
bool xKcblParseULong(const char* text, uint32_t* out);
bool xKcblParseDouble(const char* text, double* out);
bool xKcblParseFloat(const char* text, float* out);
// An amount of money as a player types it: figures, then at most two
// decimals after a point or a comma (the decimal comma of many locales),
// blanks around; nothing else: no sign, exponent, grouping or currency.
// false for anything else ("1e2", "15.505", "-3", "1,000.00").
bool xKcblParseTypedAmount(const char* text, double* out);
// "TRUE", "1", "YES" -> 1; "FALSE", "0", "NO" -> 0, case ignored.
bool xKcblParseBool(const char* text, int* out);

// Not empty, only 0x21 to 0x7E and none of , { } " ; = (the writer's room
// for the value is the caller's to check).
bool xKcblIsBare(const char* text, size_t length);
// One byte of such a value.
struct TKcblBareBytes {
    bool bare[256];

    constexpr TKcblBareBytes() : bare()
    {
        for (int c = 0x21; c <= 0x7E; ++c)
            bare[c] = true;
        for (char c : {',', '{', '}', '"', ';', '='})
            bare[static_cast<unsigned char>(c)] = false;
    }
};
inline constexpr TKcblBareBytes kKcblBareBytes;
inline bool xKcblIsBareByte(char c)
{
    return kKcblBareBytes.bare[static_cast<unsigned char>(c)];
}
// ASCII comparison without regard to case.
bool xKcblEqualNoCase(const char* a, const char* b);

inline bool xKcblIsArray(const char* value)
{
    return static_cast<unsigned char>(value[0]) == kKcblArrayOpen;
}

// The first element of an array value and the one after an element; null
// at the array's end. Bounded by the item's closing 0xFF.
inline const char* xKcblFirstElement(const char* array)
{
    const char* p = array + 1;
    const auto c = static_cast<unsigned char>(*p);
    return (c == kKcblArrayClose || c == kKcblItemEnd) ? nullptr : p;
}
const char* xKcblNextElement(const char* element);

// Closes an item's string block: the 0xFF (in place of the 0xFE and its zero
// byte when the last value is an array), then a zero byte, so that every
// value, even an empty array at the end, is a terminated string in the block.
void xKcblFinishBlock(std::string& block, bool lastIsArray);

COREKIT_PUBLIC_END
