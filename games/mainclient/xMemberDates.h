#pragma once
// The date arithmetic of the member forms. "Today" is read once per check so
// that a check around midnight compares against one day only; every birth
// or validity date is checked as a calendar date (leap years included)
// before anything is computed from it.

#include "corekit/ansi/xDate.h"

// The local date, read once.
TDate TodayDate();
// 1 when year (1 to 9999), month and day name a real calendar day.
long IsCalendarDate(long year, long month, long day);
// Completed years between the birth date and today: the birthday counts as
// reached on its day (29 February, in a year without one, on 1 March).
long CompletedYears(const TDate& today, long year, long month, long day);
// -1, 0 or 1 as the date lies before, on or after today.
long CompareWithToday(const TDate& today, long year, long month, long day);
// Year, month and day of an eight-digit "YYYYMMDD" text (its first eight
// characters): 1; a null or shorter text gives 0, 0, 0 and 1; a text whose
// first eight characters are not all digits gives 0, 0, 0 and 0.
long SplitDateText(const char* text, long& year, long& month, long& day);
