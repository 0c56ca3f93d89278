/*
 * Moves the player's profile between the record held by the base class and the controls of one
 * window. Refresh has the base read the account into the record and then fills the controls; Save
 * works the other way, filling the record from the controls before the base writes it out. Both
 * look the controls up by id, so CreateGUI has to come first. The birth date is one string of
 * digits in the record but an edit and two boxes on the page, so each direction converts it.
 */
#include "KPersonalInfo_1.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "InstallerGlobals.h"
#include "common/core/xLocalAccount.h"
#include "corekit/CErrorBase.h"
#include "corekit/ansi/xDate.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CMultiEdit.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "db/c2dbRecords.h"

namespace {

constexpr long kMaxYear = 9999;
constexpr long kMaxMonth = 12;
constexpr long kMaxDay = 31;

// The leading digits of text (at most count of them) as a number; 0 when it
// does not begin with a digit.
long LeadingNumber(const char* text, size_t count)
{
    long value = 0;
    // The digit test also stops at the terminator, so a text shorter than count is not read past
    // its end: "85" with a count of 4 gives 85.
    for (size_t i = 0; i < count && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

void Redraw(CControlBase* control)
{
    if (!control)
        return;
    control->Invalidate();
    control->Validate();
}

} // namespace

void FormatBirthDate(char* birthDate, size_t size, long year, long month, long day)
{
    // Each part is checked on its own, so a bad one blanks only itself: 1985, 13 and 7 give
    // "19850007".
    if (year < 0 || year > kMaxYear)
        year = 0;
    if (month < 0 || month > kMaxMonth)
        month = 0;
    if (day < 0 || day > kMaxDay)
        day = 0;
    // Eight digits and the terminator need a size of at least 9; a smaller buffer gets the date
    // cut short.
    std::snprintf(birthDate, size, "%04ld%02ld%02ld", year, month, day);
}

KPersonalInfo_1::~KPersonalInfo_1()
{
    if (m_windowMade)
        Destroy();
}

long KPersonalInfo_1::CreateGUI()
{
    if (m_windowMade)
        return 0;
    if (!g_installScript || !Create(g_installScript, kProfileWindow, nullptr, 0, nullptr))
        return xErrorTxt_Func("KPersonalInfo_1::CreateGUI() : Unable to create window\n", nullptr, 0);
    // Set only once Create has succeeded, because the destructor relies on it to decide whether
    // there is a window to destroy.
    m_windowMade = true;
    return 1;
}

long KPersonalInfo_1::Refresh()
{
    c2dbUser& record = Record();
    // A successful read replaces the whole record, id included, so the 0 survives only when no
    // account was read.
    record.id = 0;
    KPersonalInfo_Base::Refresh();
    ShowText(kProfileNick, record.nick, sizeof(record.nick));
    SetFocus(GetCtrl(kProfileNick));
    if (auto* text = dynamic_cast<CMultiEdit*>(GetCtrl(kProfileText))) {
        // The free text lives in the control's lines, not in a text buffer.
        std::string shown(record.profileText, strnlen(record.profileText, sizeof(record.profileText)));
        text->SetTextBuffer(shown.data(), 0);
        Redraw(text);
    } else {
        ShowText(kProfileText, record.profileText, sizeof(record.profileText));
    }
    const char* date = record.birthDate;
    // The field may be filled without a terminator, so the length is bounded by its size. Month
    // and day are parsed only if their characters are there: "19850307" gives 1985, 3 and 7, while
    // "1985" gives just the year.
    const size_t dateLength = strnlen(date, sizeof(record.birthDate));
    const long year = LeadingNumber(date, dateLength < 4 ? dateLength : 4);
    PutText(kProfileBirthYear, year ? std::to_string(year).c_str() : "");
    const long month = dateLength >= 6 ? LeadingNumber(date + 4, 2) : 0;
    const long day = dateLength >= 8 ? LeadingNumber(date + 6, 2) : 0;
    // Box entries are numbered like the months and days, from 1, so "03" selects entry 3. A 0
    // stands for nothing chosen and leaves the selection alone.
    if (CControlBase* box = GetCtrl(kProfileBirthMonth); box && month > 0) {
        box->SetSelected(month);
        Redraw(box);
    }
    if (CControlBase* box = GetCtrl(kProfileBirthDay); box && day > 0) {
        box->SetSelected(day);
        Redraw(box);
    }
    // The group is selected by the control id of the button, not by position. A gender other than
    // 0 or 1 changes no selection.
    if (CControlBase* group = GetCtrl(kProfileGender)) {
        if (record.gender == 0)
            group->SetSelected(kProfileMale);
        else if (record.gender == 1)
            group->SetSelected(kProfileFemale);
        Redraw(group);
    }
    if (CControlBase* box = GetCtrl(kProfileShowAge)) {
        // The record has no separate flag for showing the age: a stored age other than 0 means the
        // box was ticked.
        box->SetState(record.age != 0 ? kGuiChecked : kGuiUnchecked);
        Redraw(box);
    }
    return 1;
}

long KPersonalInfo_1::Save()
{
    c2dbUser& record = Record();
    char yearText[16] = {};
    TakeText(kProfileBirthYear, yearText, sizeof(yearText));
    // A year such as "19850" parses in full here and is turned into 0000 by FormatBirthDate, being
    // above 9999.
    const long year = LeadingNumber(yearText, sizeof(yearText));
    CControlBase* monthBox = GetCtrl(kProfileBirthMonth);
    CControlBase* dayBox = GetCtrl(kProfileBirthDay);
    const long month = monthBox ? monthBox->GetSelected() : 0;
    const long day = dayBox ? dayBox->GetSelected() : 0;

    std::memset(record.userName, 0, sizeof(record.userName));
    std::strncpy(record.userName, kLocalAccountName, sizeof(record.userName) - 1);
    char password[kMaxLocalAccountPassword + 1] = {};
    // Without the password the record keeps the one it was read with.
    if (xLocalAccountPassword(password, sizeof(password))) {
        std::memset(record.password, 0, sizeof(record.password));
        std::memcpy(record.password, password, strnlen(password, sizeof(record.password) - 1));
        std::memset(password, 0, sizeof(password));
    }
    TakeText(kProfileNick, record.nick, sizeof(record.nick));
    if (auto* text = dynamic_cast<CMultiEdit*>(GetCtrl(kProfileText))) {
        // The lines the control broke by width are one line of the text:
        // only the player's own line breaks are kept.
        const std::string written = text->GetWrittenText();
        // One byte is held back so that the zero written by the memset still ends the text when it
        // is cut.
        const size_t length = std::min(written.size(), sizeof(record.profileText) - 1);
        std::memset(record.profileText, 0, sizeof(record.profileText));
        std::memcpy(record.profileText, written.data(), length);
    } else {
        TakeText(kProfileText, record.profileText, sizeof(record.profileText));
    }
    std::memset(record.birthDate, 0, sizeof(record.birthDate));
    // This has to come before the age is worked out, since AgeOnDate reads the date from the
    // record.
    FormatBirthDate(record.birthDate, sizeof(record.birthDate), year, month, day);

    CControlBase* showAge = GetCtrl(kProfileShowAge);
    if (showAge && showAge->GetState() == kGuiChecked) {
        TDate today {};
        GetCurrentDate(&today);
        record.age = static_cast<int32_t>(AgeOnDate(record.birthDate, today));
    } else {
        record.age = 0;
    }
    CControlBase* group = GetCtrl(kProfileGender);
    // Anything but the male button counts as 1, including no selection or a missing group.
    record.gender = group && group->GetSelected() == kProfileMale ? 0 : 1;
    KPersonalInfo_Base::Save();
    return 1;
}
