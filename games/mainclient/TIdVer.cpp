/*
 * Decides whether an identity record is complete and, when it is not, asks the player for the data
 * in a dialog. RunIdVer builds the dialog hidden, Fill puts the record into it, and the main loop
 * then runs until IdVerCallback sets a result in the shared TIdVerRun. While the player edits, the
 * entries go into a scratch record that only decides whether OK is enabled, so the caller's record
 * changes only when button 101 is released. List positions count from 1, and position 1 means that
 * nothing is chosen.
 */
#include "TIdVer.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "corekit/gui/CCombobox.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xHandler.h"
#include "xMemberDates.h"

namespace {

void CopyField(char* field, unsigned long width, const char* text)
{
    if (!text)
        return;
    // strncpy sets no end when the text has width or more characters, so the field must have width
    // + 1 bytes and the next line ends it.
    std::strncpy(field, text, width);
    field[width] = '\0';
}

// The dialog of one RunIdVer: the caller's record, the result (0 running,
// 101 OK, 106 cancel) and the year the list starts with.
struct TIdVerRun {
    CDialog* dialog = nullptr;
    TIdVer* record = nullptr;
    long result = 0;
    long firstYear = 0;
};

long Selected(CDialog* dialog, long id)
{
    CControlBase* control = dialog->GetCtrl(id);
    return control ? control->GetSelected() : 0;
}

const char* Text(CDialog* dialog, long id)
{
    const char* text = dialog->GetTextBuffer(id, 0);
    return text ? text : "";
}

void ReadWindow(const TIdVerRun& run, TIdVer& record)
{
    record.SetKind(Selected(run.dialog, kIdVerKind) - 1);
    record.SetFirstName(Text(run.dialog, kIdVerFirstName));
    record.SetSecondName(Text(run.dialog, kIdVerSecondName));
    const long yearPosition = Selected(run.dialog, kIdVerYear);
    // Position 1 is the "----" entry and 0 means no control or no selection, so both give year 0.
    // With firstYear 2030, position 2 gives 2030 and position 3 gives 2031.
    const long year = yearPosition <= 1 ? 0 : yearPosition + run.firstYear - 2;
    long month = Selected(run.dialog, kIdVerMonth) - 1;
    long day = Selected(run.dialog, kIdVerDay) - 1;
    // A missing control is read as position 0 and would give -1 here, so it counts as not chosen.
    month = month < 0 ? 0 : month;
    day = day < 0 ? 0 : day;
    char date[64];
    // The remainders keep the parts at four, two and two characters, so the text is exactly the
    // eight that SetDate takes.
    std::snprintf(date, sizeof(date), "%4ld%02ld%02ld", year % 10000, month % 100, day % 100);
    record.SetDate(date);
}

void EnableOk(CDialog* dialog, long complete)
{
    CControlBase* ok = dialog->GetCtrl(101);
    if (!ok)
        return;
    const long state = ok->GetState();
    // Only a disabled button is released and only an enabled one is disabled. Any other state
    // stays, so typing on does not redraw the button each time.
    if (complete && state == XGUI_DISABLED)
        ok->SetState(XGUI_RELEASED);
    else if (!complete && state != XGUI_DISABLED)
        ok->SetState(XGUI_DISABLED);
    else
        return;
    ok->Invalidate();
    ok->Validate();
}

void IdVerCallback(long type, long windowId, long controlId, long, void* data)
{
    auto* run = static_cast<TIdVerRun*>(data);
    if (!run || !run->dialog || windowId != kIdVerWindow)
        return;
    if (type == kGuiReleased && controlId == 101) {
        ReadWindow(*run, *run->record);
        run->result = 101;
    } else if (type == kGuiReleased && controlId == 106) {
        run->result = 106;
    } else if (type == kGuiSelectionChanged || type == kGuiTextChanged) {
        // The caller's record must stay as it was in case the player cancels, so the check runs on
        // a copy of the entries.
        TIdVer scratch;
        ReadWindow(*run, scratch);
        EnableOk(run->dialog, scratch.IsComplete());
    }
}

long Select(CDialog* dialog, long id, long position)
{
    CControlBase* control = dialog->GetCtrl(id);
    if (!control)
        return 0;
    control->SetSelected(position);
    return 1;
}

long Fill(TIdVerRun& run, const TIdVer& record)
{
    CDialog* dialog = run.dialog;
    auto* years = dynamic_cast<CCombobox*>(dialog->GetCtrl(kIdVerYear));
    if (!Select(dialog, kIdVerKind, record.kind + 1) || !dialog->PutText(kIdVerFirstName, record.firstName)
        || !dialog->PutText(kIdVerSecondName, record.secondName) || !years)
        return 0;
    years->Add(dialog->KeepText("----"));
    for (long i = 0; i < kIdVerYears; ++i) {
        char year[16];
        std::snprintf(year, sizeof(year), "%4ld", run.firstYear + i);
        years->Add(dialog->KeepText(year));
    }
    years->SetSelected(1);
    long year = 0, month = 0, day = 0;
    // A partial or zero date sets none of the three lists, and the year stays on "----".
    if (SplitDateText(record.date, year, month, day) && std::strlen(record.date) >= TIdVer::kMaxDate && year && month
        && day) {
        // The reverse of the sum in ReadWindow: with firstYear 2030, the year 2031 selects
        // position 3. Month and day move by one, since their first entry means none.
        if (!Select(dialog, kIdVerYear, year - run.firstYear + 2) || !Select(dialog, kIdVerMonth, month + 1)
            || !Select(dialog, kIdVerDay, day + 1))
            return 0;
    }
    EnableOk(dialog, record.IsComplete());
    return 1;
}

} // namespace

void TIdVer::SetFirstName(const char* text)
{
    CopyField(firstName, kMaxName, text);
}

void TIdVer::SetSecondName(const char* text)
{
    CopyField(secondName, kMaxName, text);
}

void TIdVer::SetDate(const char* text)
{
    CopyField(date, kMaxDate, text);
}

long TIdVer::IsComplete() const
{
    return IsCompleteOn(TodayDate());
}

long TIdVer::IsCompleteOn(const TDate& today) const
{
    if (kind == 0)
        return 0;
    long year = 0, month = 0, day = 0;
    // A date that is not made of digits is no date a casino could check.
    if (!SplitDateText(date, year, month, day))
        return 0;
    if (firstName[0] == '\0')
        return 0;
    // Must come before the next test, which turns down a date with only some parts zero:
    // "00000000" is complete, "20300500" is not.
    if (year == 0 && month == 0 && day == 0)
        return 1;
    if (year == 0 || month == 0 || day == 0)
        return 0;
    if (!IsCalendarDate(year, month, day))
        return 0;
    return CompareWithToday(today, year, month, day) >= 0 ? 1 : 0;
}

unsigned long RunIdVer(CResData* script, TIdVer& record)
{
    if (!script)
        return kIdVerNotNeeded;
    TIdVerRun run;
    run.record = &record;
    run.firstYear = TodayDate().year;
    CDialog dialog;
    run.dialog = &dialog;
    // Built hidden first: a script without the window means that nothing
    // needs to be asked, and a complete record shows nothing.
    if (!dialog.Create(script, kIdVerWindow, IdVerCallback, 1, &run))
        return kIdVerNotNeeded;
    if (record.IsComplete()) {
        dialog.Destroy();
        return kIdVerComplete;
    }
    if (!Fill(run, record)) {
        dialog.Destroy();
        return kIdVerNotNeeded;
    }
    dialog.ShowWindow();
    // The callback runs inside xHandler and is the only place that sets the result, so the call
    // blocks until button 101 or 106 is released.
    while (run.result == 0)
        xHandler();
    dialog.Destroy();
    return run.result == 101 ? kIdVerConfirmed : kIdVerCancelled;
}
