/*
 * Appends an amount of money to the text already in a caller's buffer. The amount is rounded to
 * cents, printed with a checked number format and put into the currency pattern from SetCurrency,
 * or into the default one.
 */
#include "common/options/CTranslate.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/core/xTextPattern.h"
#include "corekit/xErrorf.h"

namespace {

bool IsValidPattern(const char* pattern)
{
    std::string filled;
    return std::strlen(pattern) <= CTranslate::kMaxPart && xFillTextPattern(pattern, "", &filled);
}

} // namespace

long CTranslate::SetCurrency(const char* pattern)
{
    if (pattern && !IsValidPattern(pattern)) {
        m_pattern = nullptr;
        return xErrorf("CTranslate::SetCurrency: the currency text \"%.40s\" is not a text with one %%s; \"%s\" is "
                       "used",
            pattern, kDefaultPattern);
    }
    // Only the pointer is kept, so the text must outlive its use; null selects the default
    // pattern.
    m_pattern = pattern;
    return 1;
}

// The format goes straight to snprintf with one double, so it must hold exactly one floating
// conversion. "%.2f" and "%-10.2lf" pass; "%d", "%*f" and "%.2f%s" do not.
bool CTranslate::IsNumberFormat(const char* numberFormat)
{
    if (!numberFormat || numberFormat[0] != '%')
        return false;
    const char* p = numberFormat + 1;
    for (int flags = 0; *p && std::strchr("-+ 0#", *p) && flags < 5; ++flags)
        ++p;
    for (int digits = 0; std::isdigit(static_cast<unsigned char>(*p)) && digits < 2; ++digits)
        ++p;
    if (*p == '.') {
        ++p;
        for (int digits = 0; std::isdigit(static_cast<unsigned char>(*p)) && digits < 2; ++digits)
            ++p;
    }
    if (*p == 'l')
        ++p;
    if (!*p || !std::strchr("fFeEgG", *p))
        return false;
    return p[1] == '\0';
}

long CTranslate::CreateCurrStr(char* buffer, size_t size, const char* numberFormat, double amount)
{
    if (!buffer || size == 0)
        return xErrorf("%s", "CTranslate::CreateCurrStr: no buffer");
    if (!IsNumberFormat(numberFormat))
        return xErrorf("CTranslate::CreateCurrStr: \"%.20s\" is not a number format", numberFormat ? numberFormat : "");

    // Amounts are shown in whole cents, whatever the format's precision.
    double cents = std::round(amount * 100.0) / 100.0;
    // An amount of -0.004 rounds to negative zero, which compares equal to 0.0 and is replaced by
    // positive zero.
    if (cents == 0.0)
        cents = 0.0; // no "-0.00"
    char number[128];
    // Checked above: one floating conversion, nothing else.
    std::snprintf(number, sizeof(number), numberFormat, cents);

    std::string currency;
    // Checked again on each use, because the borrowed text may have changed since SetCurrency.
    const char* pattern = m_pattern && IsValidPattern(m_pattern) ? m_pattern : kDefaultPattern;
    xFillTextPattern(pattern, number, &currency);
    if (currency.size() > kMaxPart)
        currency.resize(kMaxPart);

    // The buffer must hold text on entry, even if empty.
    std::string text(buffer, strnlen(buffer, std::min(size, kMaxPart)));
    text += currency;
    // One byte is reserved for the terminator: with size 8, a 10-character result is cut to 7.
    const size_t length = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return 1;
}

long CTranslate::CreateCurrStr(char* buffer, const char* numberFormat, double amount)
{
    // The buffer must have room for kCurrStrSize bytes.
    return CreateCurrStr(buffer, kCurrStrSize, numberFormat, amount);
}
