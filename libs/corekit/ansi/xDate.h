#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The local date and time as a record, and the check of a calendar date.

#include <cstdint>

struct TDate {
    int16_t second;  // 0-59
    int16_t minute;  // 0-59
    int16_t hour;    // 0-23
    int16_t day;     // day of the month, 1-31
    int16_t month;   // 1-12
    int16_t year;    // four digits
    int16_t weekDay; // 0 Sunday to 6 Saturday
    int16_t yearDay; // 0 for the 1st of January
};
static_assert(sizeof(TDate) == 16);

// Fills the record from the local time; nothing for null.
void GetCurrentDate(TDate* date);
// 1 when month and day name a real day of the Gregorian calendar (29 February
// only in leap years); the other members are not looked at. 0 otherwise.
long VerifyDate(const TDate* date);

COREKIT_PUBLIC_END
