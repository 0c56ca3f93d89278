/*
 * Forwards progress, status and message box calls to a replaceable record of function pointers,
 * null at first. Calls with no registered pointer, and null controls or status texts, are dropped;
 * a null message text becomes empty.
 */
#include "common/info/xInfoUi.h"

namespace {

SInfoUi s_ui;

} // namespace

void xInfoSetUi(const SInfoUi& ui)
{
    s_ui = ui;
}

const SInfoUi& xInfoGetUi()
{
    return s_ui;
}

void xInfoProgressRange(CProgress* bar, long low, long high)
{
    if (bar && s_ui.progressRange)
        s_ui.progressRange(bar, low, high);
}

void xInfoProgressValue(CProgress* bar, long value)
{
    if (bar && s_ui.progressValue)
        s_ui.progressValue(bar, value);
}

void xInfoStatusText(CStatic* control, const char* text)
{
    if (control && text && s_ui.statusText)
        s_ui.statusText(control, text);
}

void xInfoMessageBox(const char* title, const char* text)
{
    if (s_ui.messageBox)
        s_ui.messageBox(title, text ? text : "");
}
