#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// One seat's player on the table: a think bubble, the player's picture cut
// from a shared icon sheet, a frame, the name, a play-mode marker and the
// seat's join button, all controls of the game's dialogs.
//
// The icon sheet is a grid with a one-pixel border: the icon in column c and
// row r lies at x = (icon width + 1) c + 1, y = (icon height + 1) r + 1.
// Row 0 holds group 0, row 1 group 1 and row 2 the icons beyond either
// group's count. An icon kind with bit 4 is checkered (another seat of the
// same player): every pixel whose column + row is odd takes the colour of
// the icon's top-left pixel.
//
// Ownership: the controls and the sheet are the game's; the icon picture
// made for the icon control is the player icon's.

class CBitmap;
class CControlBase;

class CPlayerIcon {
public:
    static constexpr long kCheckered = 4;

    CPlayerIcon() = default;
    virtual ~CPlayerIcon();
    CPlayerIcon(const CPlayerIcon&) = delete;
    CPlayerIcon& operator=(const CPlayerIcon&) = delete;

    long Init(CControlBase* bubble, CControlBase* icon, CControlBase* frame, CControlBase* name,
              CControlBase* marker, CControlBase* joinButton, long joinMode);
    long InitIconBitmap(CBitmap* sheet, long iconWidth, long iconHeight, long group0Count, long group1Count,
                        long layout1, long layout2);
    long SetIcon(long kind, long number, long flag);
    long SetBubble(long show);
    long SetPlayMode(long mode);
    long SetName(const char* name);
    long ShowJoinButton(long flag = 1);
    long HideJoinButton();
    long SetJoinButton(CControlBase* button);
    CControlBase* GetIconCtrl() const { return m_icon; }

    // The icon picture on show (24 bits before conversion), its cell.
    CBitmap* GetIconBitmap() const { return m_picture; }
    long GetIconRow() const { return m_group; }
    long GetIconColumn() const { return m_number; }
    long IsCheckered() const { return m_checkered; }

    // Where the cell of (row, column) lies in a sheet of such icons.
    static long CellX(long iconWidth, long column) { return (iconWidth + 1) * column + 1; }
    static long CellY(long iconHeight, long row) { return (iconHeight + 1) * row + 1; }
    // Whether `copied` pixels from cell `index` (cells `cell` wide plus the
    // one-pixel border) lie inside a sheet `sheet` pixels across.
    static bool CellFits(long cell, long copied, long sheet, long index);
    // A seat's icon number (from the server) brought into the icons its
    // kind's row offers: group 0's and group 1's own icons and the shared
    // ones after them, the shared ones alone for any other group; 0 when
    // there are none.
    static long WrapNumber(long kind, long number, long group0Count, long group1Count, long sharedCount);

private:
    void SetCtrlState(CControlBase* control, long state);
    void ClearArea(CControlBase* control);

    CControlBase* m_bubble = nullptr;
    CControlBase* m_icon = nullptr;
    CControlBase* m_frame = nullptr;
    CControlBase* m_name = nullptr;
    CControlBase* m_marker = nullptr;
    CControlBase* m_join = nullptr;
    long m_joinMode = 1;
    CBitmap* m_sheet = nullptr;
    long m_iconWidth = 0;
    long m_iconHeight = 0;
    long m_group0Count = 0;
    long m_group1Count = 0;
    long m_layout1 = 0;
    long m_layout2 = 0;
    long m_group = 0;
    long m_number = 0;
    long m_checkered = 0;
    CBitmap* m_picture = nullptr; // owned
};

COMMON_PUBLIC_END
