/*
 * Fills a TDate from the local clock and checks whether a day exists in its month and year.
 */
#include "corekit/ansi/xDate.h"

#include <ctime>

void GetCurrentDate(TDate* date)
{
    if (!date)
        return;
    std::time_t now = std::time(nullptr);
    std::tm local {};
    // On failure the caller's record keeps its old contents.
    if (!localtime_r(&now, &local))
        return;
    date->second = static_cast<int16_t>(local.tm_sec > 59 ? 59 : local.tm_sec); // a leap second reads as 59
    date->minute = static_cast<int16_t>(local.tm_min);
    date->hour = static_cast<int16_t>(local.tm_hour);
    date->day = static_cast<int16_t>(local.tm_mday);
    // The C library counts months from 0 and years from 1900.
    date->month = static_cast<int16_t>(local.tm_mon + 1);
    date->year = static_cast<int16_t>(local.tm_year + 1900);
    date->weekDay = static_cast<int16_t>(local.tm_wday);
    date->yearDay = static_cast<int16_t>(local.tm_yday);
}

long VerifyDate(const TDate* date)
{
    if (!date || date->month < 1 || date->month > 12 || date->day < 1)
        return 0;
    static const int16_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int year = date->year;
    // A century is a leap year only when divisible by 400: 29 February passes for 2000 and fails
    // for 1900.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int16_t length = kDays[date->month - 1];
    if (date->month == 2 && leap)
        length = 29;
    return date->day <= length ? 1 : 0;
}
