#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// Currency texts: an amount written into the casino's currency pattern, a
// text of the resource script with one "%s" where the number goes ("$%s",
// "%s EUR"). The pattern is filled as plain text, never used as a printf
// format; the number comes from the caller's number format alone.

#include <cstddef>

class CTranslate {
public:
    // Size of the buffers of the three-argument CreateCurrStr.
    static constexpr size_t kCurrStrSize = 256;
    // Longest kept text in front of the currency text, and longest currency
    // text (both without terminator).
    static constexpr size_t kMaxPart = 99;
    // Used while no pattern is set, and in place of a refused one.
    static constexpr const char* kDefaultPattern = "$%s";

    CTranslate() = default;

    // Keeps the pattern by reference: the caller keeps it alive while it is
    // set. A pattern with no "%s", more than one, any other '%' conversion
    // ("%%" is a percent sign) or more than kMaxPart characters is refused
    // with the current error, and the default is used. Null sets the default.
    long SetCurrency(const char* pattern);
    const char* GetCurrency() const { return m_pattern ? m_pattern : kDefaultPattern; }

    // Writes into buffer its current text (cut to kMaxPart characters)
    // followed by the pattern holding the amount, rounded to cents and written
    // with numberFormat: one floating conversion such as "%5.2f" or "%.0f"
    // (flags, width and precision of at most two digits each, an optional l,
    // then f, e or g), else 0 with the current error and the buffer unchanged. The result
    // is cut to fit size bytes with its terminator.
    long CreateCurrStr(char* buffer, size_t size, const char* numberFormat, double amount);
    // The same for a buffer of kCurrStrSize bytes.
    long CreateCurrStr(char* buffer, const char* numberFormat, double amount);

    // True when numberFormat is one floating conversion as CreateCurrStr takes.
    static bool IsNumberFormat(const char* numberFormat);

private:
    const char* m_pattern = nullptr; // the caller's
};

COMMON_PUBLIC_END
