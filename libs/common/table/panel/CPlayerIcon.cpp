/*
 * Shows one seat's player through controls it is handed: it cuts a picture from a shared sheet,
 * writes the name and switches the bubble, frame, marker and join button between states. Init and
 * InitIconBitmap must run before SetIcon, which needs both the icon control and the sheet. SetIcon
 * records whether the icon is checkered, and SetPlayMode reads that later to keep the marker
 * hidden. Several methods then report a control's screen rectangle through ClearArea.
 */
#include "common/table/panel/CPlayerIcon.h"

#include <cstdio>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CWindowBase.h"
#include "corekit/xErrorf.h"

namespace {

CScreenBase* Screen()
{
    return glb ? glb->activeScreen : nullptr;
}

} // namespace

CPlayerIcon::~CPlayerIcon()
{
    // The control outlives this object, so it has to let go of the picture before the picture is
    // deleted. The icon control must therefore still exist here once a picture was made.
    if (m_icon && m_picture)
        m_icon->SetBitmap(nullptr, nullptr, nullptr, nullptr);
    delete m_picture;
}

long CPlayerIcon::Init(CControlBase* bubble, CControlBase* icon, CControlBase* frame, CControlBase* name,
                       CControlBase* marker, CControlBase* joinButton, long joinMode)
{
    m_bubble = bubble;
    m_icon = icon;
    m_frame = frame;
    m_name = name;
    m_marker = marker;
    m_join = joinButton;
    m_joinMode = joinMode;
    return 1;
}

long CPlayerIcon::InitIconBitmap(CBitmap* sheet, long iconWidth, long iconHeight, long group0Count,
                                 long group1Count, long layout1, long layout2)
{
    if (!sheet)
        return xErrorf("%s", "CPlayerIcon::InitIconBitmap: Missing icon bitmap.");
    m_sheet = sheet;
    m_iconWidth = iconWidth;
    m_iconHeight = iconHeight;
    m_group0Count = group0Count;
    m_group1Count = group1Count;
    m_layout1 = layout1;
    m_layout2 = layout2;
    return 1;
}

void CPlayerIcon::SetCtrlState(CControlBase* control, long state)
{
    if (control && control->GetState() != state)
        control->SetState(state);
}

void CPlayerIcon::ClearArea(CControlBase* control)
{
    CScreenBase* screen = Screen();
    if (!control || !screen)
        return;
    long wx = 0, wy = 0, x = 0, y = 0, w = 0, h = 0;
    long windowId = 0;
    CWindowBase* window = nullptr;
    control->GetParent(&windowId, &window);
    // Control positions count from their window, so the window's position is added: a window at
    // (100, 50) with a 40 x 30 control at (10, 20) gives the rectangle (110, 70) to (150, 100).
    if (window)
        window->GetPos(wx, wy);
    control->GetPos(x, y);
    control->GetSize(w, h);
    screen->AddClearAreaGui(wx + x, wy + y, wx + x + w, wy + y + h);
}

bool CPlayerIcon::CellFits(long cell, long copied, long sheet, long index)
{
    // Dividing instead of multiplying keeps a huge index from overflowing. With cell 32, copied 32
    // and sheet 100, room is 67 and 67 / 33 is 2: cell 2 covers pixels 67 to 98, while cell 3
    // would start at 100.
    const long room = sheet - 1 - copied;
    return cell >= 0 && room >= 0 && index >= 0 && index <= room / (cell + 1);
}

long CPlayerIcon::WrapNumber(long kind, long number, long group0Count, long group1Count, long sharedCount)
{
    const long group = kind & ~kCheckered;
    const long count = group == 0 ? group0Count + sharedCount
        : group == 1              ? group1Count + sharedCount
                                  : sharedCount;
    // The second remainder brings negative numbers into range, as % keeps the sign: with count 8,
    // number 10 gives 2 and number -1 gives 7.
    return count > 0 ? ((number % count) + count) % count : 0;
}

long CPlayerIcon::SetIcon(long kind, long number, long flag)
{
    if (!m_icon)
        return xErrorf("%s", "CPlayerIcon::SetIcon: No icon control.");
    if (!m_sheet)
        return xErrorf("%s", "CPlayerIcon::SetIcon: No icon pictures.");
    const long checkered = (kind & kCheckered) ? 1 : 0;
    long group = kind & ~kCheckered;
    // Numbers past a group's own icons move on to the shared row: with 5 icons in group 0, number
    // 7 becomes column 2 of row 2. This matches the range WrapNumber yields.
    if (group == 0 && number >= m_group0Count) {
        group = 2;
        number -= m_group0Count;
    } else if (group == 1 && number >= m_group1Count) {
        group = 2;
        number -= m_group1Count;
    }

    long w = 0, h = 0;
    m_icon->GetSize(w, h);
    // The control must drop the old picture before it is deleted. If a later step fails, the
    // control is left without a picture.
    if (m_picture)
        m_icon->SetBitmap(nullptr, nullptr, nullptr, nullptr);
    delete m_picture;
    m_picture = nullptr;
    auto* picture = new CBitmap();
    // The picture takes the control's size, not the sheet's cell size, which is why CellFits is
    // asked about w and h as the copied pixels.
    if (w <= 0 || h <= 0 || number < 0 || group < 0 || !picture->CreateRGB(w, h, 24, 8, 8, 8, 16, 8, 0, 0)) {
        delete picture;
        return xErrorf("%s", "CPlayerIcon::SetIcon: Failed to create picture.");
    }
    // The number comes from the server: a cell beyond the sheet would be
    // clipped away by the copy and show an empty square (its position could
    // even overflow).
    if (!CellFits(m_iconWidth, w, static_cast<long>(m_sheet->width), number)
        || !CellFits(m_iconHeight, h, static_cast<long>(m_sheet->height), group)) {
        delete picture;
        return xErrorf("CPlayerIcon::SetIcon: Icon %ld of row %ld is not in the icon pictures.", number, group);
    }
    picture->Blt(m_sheet, CellX(m_iconWidth, number), CellY(m_iconHeight, group), 0, 0, w, h, 0, 0, 0);
    m_picture = picture;
    m_group = group;
    m_number = number;
    m_checkered = checkered;

    // SetIcon only hides the marker; it comes back through SetPlayMode with a positive mode.
    if ((m_joinMode == 0 && flag) || checkered)
        SetCtrlState(m_marker, XGUI_HIDDEN);
    // Pixel (0, 0) has an even sum and keeps its colour, so the corner colour read first stays
    // valid throughout. The pattern is drawn before MakeScreenFormat converts the picture.
    if (checkered) {
        TRGBA corner {};
        picture->GetPixel(0, 0, &corner);
        for (long y = 0; y < h; ++y)
            for (long x = 0; x < w; ++x)
                if ((x + y) & 1)
                    picture->PutPixel(x, y, &corner);
    }
    if (CScreenBase* screen = Screen())
        screen->MakeScreenFormat(picture, 1);
    m_icon->SetBitmap(picture, picture, picture, picture);
    m_icon->Validate();
    return 1;
}

long CPlayerIcon::SetBubble(long show)
{
    if (!m_bubble)
        return xErrorf("%s", "CPlayerIcon::SetBubble: No control assigned.");
    SetCtrlState(m_bubble, show ? XGUI_RELEASED : XGUI_HIDDEN);
    if (!show)
        ClearArea(m_bubble);
    return 1;
}

long CPlayerIcon::SetPlayMode(long mode)
{
    if (!m_icon || !m_frame || !m_name || !m_marker)
        return xErrorf("%s", "CPlayerIcon::SetPlayMode: Missing ctrl.");
    // A negative mode leaves every control as it is.
    if (mode < 0)
        return 1;
    const long state = mode ? XGUI_RELEASED : XGUI_HIDDEN;
    for (CControlBase* c : { m_marker, m_icon, m_frame, m_name })
        SetCtrlState(c, state);
    // The loop has just released the marker with the rest, so a checkered icon needs it hidden
    // again.
    if (mode == 0 || m_checkered)
        SetCtrlState(m_marker, XGUI_HIDDEN);
    ClearArea(m_icon);
    ClearArea(m_frame);
    return 1;
}

long CPlayerIcon::SetName(const char* name)
{
    if (!m_name)
        return xErrorf("%s", "CPlayerIcon::SetName: No name control.");
    char* buffer = m_name->GetTextBuffer(0);
    const long size = m_name->GetTextBufferSize();
    // snprintf needs room for the closing zero: a buffer of 16 bytes shows at most 15 characters.
    // A null name empties the text.
    if (!buffer || size <= 0)
        return xErrorf("%s", "CPlayerIcon::SetName: The name control has no text buffer.");
    // A name from the server is cut to the control's buffer.
    std::snprintf(buffer, static_cast<size_t>(size), "%s", name ? name : "");
    m_name->Validate();
    return 1;
}

long CPlayerIcon::ShowJoinButton(long)
{
    if (!m_join)
        return xErrorf("%s", "CPlayerIcon::ShowJoinButton: No ctl.");
    // Only the disabled state, which HideJoinButton sets, is undone; a button in another state
    // keeps it.
    if (m_join->GetState() == XGUI_DISABLED)
        m_join->SetState(XGUI_RELEASED);
    return 1;
}

long CPlayerIcon::HideJoinButton()
{
    if (!m_join)
        return xErrorf("%s", "CPlayerIcon::HideJoinButton: No ctl.");
    SetCtrlState(m_join, XGUI_DISABLED);
    ClearArea(m_join);
    return 1;
}

long CPlayerIcon::SetJoinButton(CControlBase* button)
{
    // Null keeps the button already set.
    if (button)
        m_join = button;
    return 1;
}
