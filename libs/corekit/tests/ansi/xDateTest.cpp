/*
 * Checks VerifyDate against a table of valid and invalid days, and GetCurrentDate against the C
 * library's local time. Both must accept a null pointer.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "corekit/ansi/xDate.h"
#include "corekit/testing/TestGlobals.h"

class xDateTest : public CGlobalsTest {};

TEST_F(xDateTest, VerifyDateKnowsMonthLengthsAndGregorianLeapYears)
{
    struct Case { int day, month, year; long valid; };
    // 1900 is divisible by 100 but not by 400, so it has no 29 February; 2000 and 2400 do.
    const Case cases[] = {
        {29, 2, 2000, 1}, {29, 2, 2004, 1}, {29, 2, 1900, 0}, {29, 2, 2001, 0}, {29, 2, 2400, 1},
        {28, 2, 1900, 1}, {31, 4, 2001, 0}, {30, 4, 2001, 1}, {31, 12, 2001, 1}, {32, 1, 2001, 0},
        {0, 1, 2001, 0},  {1, 0, 2001, 0},  {1, 13, 2001, 0}, {-1, 5, 2001, 0}, {31, 7, 2001, 1},
    };
    for (const Case& c : cases) {
        TDate date {};
        date.day = static_cast<int16_t>(c.day);
        date.month = static_cast<int16_t>(c.month);
        date.year = static_cast<int16_t>(c.year);
        date.hour = 99; // not looked at
        EXPECT_EQ(VerifyDate(&date), c.valid) << c.day << "." << c.month << "." << c.year;
    }
    EXPECT_EQ(VerifyDate(nullptr), 0);
}

TEST_F(xDateTest, CurrentDateIsTheLocalTime)
{
    std::time_t before = std::time(nullptr);
    TDate date {};
    GetCurrentDate(&date);
    std::time_t after = std::time(nullptr);
    std::tm local {};
    localtime_r(&before, &local);
    // The clock may tick between the two readings. If the seconds differ from the earlier reading,
    // the date was taken after the tick and is compared with the later one.
    if (before != after && local.tm_sec != date.second)
        localtime_r(&after, &local);
    // std::tm counts years from 1900 and months from 0, while TDate holds the calendar numbers.
    EXPECT_EQ(date.year, local.tm_year + 1900);
    EXPECT_EQ(date.month, local.tm_mon + 1);
    EXPECT_EQ(date.day, local.tm_mday);
    EXPECT_EQ(date.hour, local.tm_hour);
    EXPECT_EQ(date.minute, local.tm_min);
    EXPECT_EQ(date.weekDay, local.tm_wday);
    EXPECT_EQ(date.yearDay, local.tm_yday);
    EXPECT_EQ(VerifyDate(&date), 1);
    GetCurrentDate(nullptr);
}
