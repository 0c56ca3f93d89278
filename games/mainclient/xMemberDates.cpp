/*
 * Checks, compares and splits dates given as plain year, month and day numbers. The caller passes
 * today's date in, so several checks can share one reading of the clock.
 */
#include "xMemberDates.h"

#include <cctype>
#include <cstring>

TDate TodayDate()
{
    TDate today{};
    GetCurrentDate(&today);
    return today;
}

long IsCalendarDate(long year, long month, long day)
{
    // The ranges are tested before the casts, since a large long could turn into a plausible
    // 16-bit value.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return 0;
    TDate date{};
    date.year = static_cast<int16_t>(year);
    date.month = static_cast<int16_t>(month);
    date.day = static_cast<int16_t>(day);
    return VerifyDate(&date) ? 1 : 0;
}

long CompletedYears(const TDate& today, long year, long month, long day)
{
    long years = today.year - year;
    // Born 15 June 1990, on 14 June 2020: 30 less 1 gives 29.
    if (today.month < month || (today.month == month && today.day < day))
        --years;
    return years;
}

long CompareWithToday(const TDate& today, long year, long month, long day)
{
    const long a = year * 10000 + month * 100 + day;
    const long b = static_cast<long>(today.year) * 10000 + today.month * 100 + today.day;
    return a < b ? -1 : (a > b ? 1 : 0);
}

long SplitDateText(const char* text, long& year, long& month, long& day)
{
    // Zeroed first, so both early returns leave zeros. 20231399 still passes as month 13, day 99;
    // IsCalendarDate has to judge it.
    year = month = day = 0;
    if (!text || std::strlen(text) < 8)
        return 1;
    long digits[8] = {};
    for (int i = 0; i < 8; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return 0;
        digits[i] = text[i] - '0';
    }
    year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    month = digits[4] * 10 + digits[5];
    day = digits[6] * 10 + digits[7];
    return 1;
}
