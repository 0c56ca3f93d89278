#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// One of the message windows of xrs/message.xrs that show a title, a text
// and an icon: the server message box (window 10) and a program's own box
// (window 16). The texts go into the controls' own buffers (12 the text, 14
// the title), cut to them; the icon is the 48 by 48 cell of the script's
// strip "iconBm" at x = 48 * icon (icons 0 to 9, any other shows icon 0),
// converted to the screen's format and set as control 11's four pictures.
// The window stays open, and is reused with the next texts, until Close.
//
// Ownership: the box owns its window and icon picture; the script is lent
// and must outlive them.

#include <memory>

#include "corekit/gui/CWinCtrl.h"

class CBitmap;
class CDialog;
class CResData;

constexpr long kMessageBoxServer = 10;
constexpr long kMessageBoxOwn = 16;
constexpr long kMessageBoxIconControl = 11;
constexpr long kMessageBoxTextControl = 12;
constexpr long kMessageBoxTitleControl = 14;
constexpr long kMessageBoxIconSize = 48;

class CMessageBox {
public:
    CMessageBox();
    ~CMessageBox();
    CMessageBox(const CMessageBox&) = delete;
    CMessageBox& operator=(const CMessageBox&) = delete;

    // 1 when the window shows the texts; 0 when it cannot be made (the
    // current error says why; nothing stays open).
    long Show(CResData* script, long windowId, TWinCallback callback, void* data, const char* title, const char* text,
        long icon);
    // Destroys the window and frees the icon; nothing when none is open.
    void Close();
    bool IsOpen() const { return m_window != nullptr; }
    CDialog* GetWindow() { return m_window.get(); }

private:
    std::unique_ptr<CDialog> m_window;
    std::unique_ptr<CBitmap> m_icon;
};

// The icon cell of the script's strip "iconBm" as a new 24-bit picture in the
// screen's format (the caller deletes it); icons outside 0 to 9 take cell 0.
// Null when the script has no strip, the cell lies outside it or memory ran
// out.
CBitmap* xNewMessageIcon(CResData* script, long icon);

COMMON_PUBLIC_END
