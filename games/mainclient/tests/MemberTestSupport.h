#pragma once
// Support of the member forms' tests: the short network wait, the country
// list of the process script, and dates.

#include <cstdint>

#include "ClientTestSupport.h"
#include "common/options/CCountryList.h"
#include "corekit/gui/CResData.h"
#include "xClientSystem.h"
#include "xMemberDates.h"

class CMemberFormTest : public CFormClientTest {
protected:
    void SetUp() override
    {
        CFormClientTest::SetUp();
        CCountryList::LoadFromRes(ClientScript());
    }
};

inline TDate Day(long year, long month, long day)
{
    TDate date{};
    date.year = static_cast<int16_t>(year);
    date.month = static_cast<int16_t>(month);
    date.day = static_cast<int16_t>(day);
    return date;
}
