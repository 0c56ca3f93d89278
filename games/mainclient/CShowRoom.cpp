/*
 * Draws one room of tables onto the join table window and keeps it in step with the table list.
 * SetSizes and SetSeatCoords come first, then Init cuts the small player pictures and adds the
 * controls, SetRoom picks the room and Update shows it; SetRoom alone changes nothing on screen.
 * Update takes its records from RoomTables and writes into the controls through vectors indexed by
 * table, or by table * seats + seat. Exit takes the controls off the window and drops the seat
 * coordinates, so a new Init needs SetSeatCoords again.
 */
#include "CShowRoom.h"

#include "CPanelJoin.h"

#include <algorithm>
#include <string>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xErrorf.h"

namespace {

// Room 0 starts at table number 375 + 25 * vip, so vip 2 starts at 425.
constexpr long kFirstVipButtonTable = 375;
constexpr long kVipTableStep = 25;
constexpr unsigned long kPictureFlags = CNTRL_TRANSPARENT | CNTRL_HASBITMAP | CNTRL_BMTRANS;
// Most small pictures one row of the strip may name.
constexpr long kMaxRowPictures = 256;

}

CShowRoom::CShowRoom() = default;

CShowRoom::~CShowRoom()
{
    Exit();
}

long CShowRoom::SetSizes(long tables, long tablesPerRoom, long seats)
{
    // Zeros pass here, but Init refuses them; a refused call leaves the old sizes in place.
    if (tablesPerRoom < 0 || tablesPerRoom > kMaxRoomTables || seats < 0 || seats > kMaxTableSeats || tables < 0)
        return xErrorf("CShowRoom::SetSizes: %ld tables, %ld a room, %ld seats", tables, tablesPerRoom, seats);
    m_tables = tables;
    m_tablesPerRoom = tablesPerRoom;
    m_seats = seats;
    return 1;
}

long CShowRoom::SetSeatCoords(const std::vector<long>& coords)
{
    // The seat count decides how many values are taken: 3 seats use 6, further values are ignored.
    // A larger count set later needs new coordinates, because Init reads a pair for each seat.
    if (!m_seats)
        return xErrorf("Number of seats not set!");
    if (static_cast<long>(coords.size()) < 2 * m_seats)
        return xErrorf("CShowRoom::SetSeatCoords: %zu values for %ld seats", coords.size(), m_seats);
    m_coords.assign(coords.begin(), coords.begin() + 2 * m_seats);
    return 1;
}

bool CShowRoom::SmallPicture(long code, long male, long female, long other, ERow* row, long* index)
{
    if (code <= 0)
        return false;
    // A code is 1 + gender + 256 * n, with 0 meaning no picture: code 514 gives 513, so gender 1
    // and n 2, the third female picture when that row has more than two.
    const long v = code - 1;
    const long gender = v % 256;
    const long n = v / 256;
    const auto pick = [&](ERow own, long count) {
        if (n < count) {
            *row = own;
            *index = n;
            return true;
        }
        // Numbers past the own row run on into the shared row and stop at its last picture: with
        // 10 own and 3 other pictures, n 11 gives index 1 and n 50 gives index 2.
        if (other <= 0)
            return false;
        *row = ERow::Other;
        *index = std::min(n, count + other - 1) - count;
        return true;
    };
    if (gender == 0)
        return pick(ERow::Male, male);
    if (gender == 1)
        return pick(ERow::Female, female);
    if (n != 0)
        return false;
    *row = ERow::Extra;
    *index = 0;
    return true;
}

TTableLook CShowRoom::Look(const TTableInfo& table)
{
    TTableLook look;
    const long access = table.options[1];
    look.enabled = !(access == kAccessPrivate || table.state == kTableStarting || table.state == kTableUnknown);
    // Starting wins over the access icons; a table matching none of these keeps the "NULL" icon of
    // TTableLook.
    if (table.state == kTableStarting)
        look.icon = "startingIconBm";
    else if (access == kAccessReserved)
        look.icon = "reservedIconBm";
    else if (access == kAccessPrivate)
        look.icon = "privateIconBm";
    return look;
}

std::vector<TTableInfo> CShowRoom::RoomTables() const
{
    std::vector<TTableInfo> room;
    // In the other rooms the numbers run on: with 8 tables a room, room 3 starts at number 17.
    const long first = m_room == 0 ? kFirstVipButtonTable + kVipTableStep * m_vip
                                   : (m_room - 1) * m_tablesPerRoom + 1;
    size_t at = m_list ? m_list->size() : 0;
    if (m_list)
        for (size_t i = 0; i < m_list->size(); ++i)
            if ((*m_list)[i].number == first) {
                at = i;
                break;
            }
    for (long i = 0; i < m_tablesPerRoom; ++i) {
        if (m_list && at + static_cast<size_t>(i) < m_list->size()) {
            room.push_back((*m_list)[at + static_cast<size_t>(i)]);
        } else {
            TTableInfo standIn;
            standIn.number = first + i;
            ClearTable(standIn, m_seats, kTableUnknown);
            room.push_back(std::move(standIn));
        }
    }
    return room;
}

long CShowRoom::CutPictures()
{
    CBitmap* strip = m_script->GetBm("smallIconsBm");
    if (!strip)
        return xErrorf("CShowRoom::Init: No \"smallIconsBm\"");
    const long w = m_layout.smallWidth;
    const long h = m_layout.smallHeight;
    if (w <= 0 || h <= 0)
        return xErrorf("CShowRoom::Init: Small pictures of %ld x %ld", w, h);
    // The clamp turns negative script values into empty rows and bounds the memory used; the
    // fourth row holds the extra picture alone.
    const long counts[4] = { std::clamp(m_layout.male, 0L, kMaxRowPictures),
                             std::clamp(m_layout.female, 0L, kMaxRowPictures),
                             std::clamp(m_layout.other, 0L, kMaxRowPictures), 1 };
    // Cells are one pixel apart: at 20 x 24, picture 2 of row 1 is cut from x 43, y 26.
    for (long row = 0; row < 4; ++row) {
        m_pictures[row].clear();
        for (long j = 0; j < counts[row]; ++j) {
            auto picture = std::make_unique<CBitmap>();
            if (!picture->CreateRGB(w, h, 24, 8, 8, 8, 16, 8, 0, 0))
                return xErrorf("CShowRoom::Init: No memory for the small pictures");
            // Pieces outside the strip stay black rather than reading beyond it.
            picture->Blt(strip, j * (w + 1) + 1, row * (h + 1) + 1, 0, 0, w, h, 0, 0, 0);
            if (glb && glb->activeScreen)
                glb->activeScreen->MakeScreenFormat(picture.get(), 1);
            m_pictures[row].push_back(std::move(picture));
        }
    }
    return 1;
}

CBitmap* CShowRoom::PictureOf(long code)
{
    ERow row = ERow::Male;
    long index = 0;
    if (!SmallPicture(code, m_layout.male, m_layout.female, m_layout.other, &row, &index))
        return nullptr;
    auto& pictures = m_pictures[static_cast<long>(row)];
    // SmallPicture gets the layout's unclamped counts, so its index can lie beyond the pictures
    // that were cut.
    return index >= 0 && index < static_cast<long>(pictures.size()) ? pictures[static_cast<size_t>(index)].get()
                                                                     : nullptr;
}

long CShowRoom::AddStatic(long x, long y, long w, long h, CBitmap* picture, CControlBase** made)
{
    auto control = std::make_unique<CStatic>();
    if (!control->Create(m_empty, x, y, w, h, kPictureFlags))
        return xErrorf("CShowRoom::Init: Couldn't create a picture control");
    control->SetBitmap(picture, picture, picture, picture);
    *made = control.get();
    // m_made owns the control; the caller gets a plain pointer and adds it to the window itself.
    m_made.push_back(std::move(control));
    return 1;
}

long CShowRoom::Init(const TTableList* tables, CDialog* window, CResData* script, long vip, const TRoomLayout& layout)
{
    if (!m_tables)
        return xErrorf("Number of tables not set");
    if (!m_tablesPerRoom)
        return xErrorf("Number of tables per room not set");
    if (!m_seats)
        return xErrorf("Number of seats not set");
    if (m_coords.empty())
        return xErrorf("Seat Coords not set");
    if (!tables || !window || !script)
        return xErrorf("CShowRoom::Init: No tables, window or script");
    m_list = tables;
    m_window = window;
    m_script = script;
    m_vip = vip;
    m_layout = layout;
    m_room = 1;
    if (!CutPictures())
        return 0;
    CBitmap* separator = script->GetBm("playerSepBm");
    if (!separator)
        return xErrorf("CShowRoom::Init: No \"playerSepBm\"");
    CBitmap* none = script->GetBm("NULL");
    if (!none)
        return xErrorf("CShowRoom::Init: No \"NULL\" bitmap");
    struct TSeatControl {
        long y;
        CControlBase* control;
    };
    std::vector<TSeatControl> seats;
    for (long i = 0; i < m_tablesPerRoom; ++i) {
        CControlBase* button = window->GetCtrl(kFirstTableButton + i);
        if (!button)
            return xErrorf("CShowRoom::Init: No table button %ld", kFirstTableButton + i);
        long bx = 0;
        long by = 0;
        button->GetPos(bx, by);
        CControlBase* picture = nullptr;
        CControlBase* icon = nullptr;
        const long* j = m_layout.joinIcon;
        const long* p = m_layout.privateIcon;
        // The separator bitmap only fills these controls until Update finds the table's own
        // picture and icon.
        if (!AddStatic(bx + j[0], by + j[1], j[2], j[3], separator, &picture)
            || !AddStatic(bx + p[0], by + p[1], p[2], p[3], separator, &icon))
            return 0;
        window->AddCntrl(picture);
        window->AddCntrl(icon);
        m_tablePictures.push_back(picture);
        m_stateIcons.push_back(icon);
        for (long s = 0; s < m_seats; ++s) {
            CControlBase* seat = nullptr;
            const long sy = by + m_coords[static_cast<size_t>(2 * s + 1)];
            if (!AddStatic(bx + m_coords[static_cast<size_t>(2 * s)], sy, m_layout.smallWidth, m_layout.smallHeight,
                           none, &seat))
                return 0;
            // This vector keeps table and seat order for Update; only the local list is sorted by
            // y, across all tables.
            m_seatPictures.push_back(seat);
            seats.push_back({ sy, seat });
        }
    }
    // Lower seats are drawn over higher ones.
    std::stable_sort(seats.begin(), seats.end(), [](const TSeatControl& a, const TSeatControl& b) { return a.y < b.y; });
    for (const TSeatControl& seat : seats)
        window->AddCntrl(seat.control);
    return 1;
}

long CShowRoom::SetRoom(long room)
{
    m_room = room;
    return 1;
}

long CShowRoom::Update()
{
    if (!m_window)
        return xErrorf("CShowRoom::Update: Not started");
    const std::vector<TTableInfo> room = RoomTables();
    const long first = m_room == 0 ? 0 : (m_room - 1) * m_tablesPerRoom;
    for (long i = 0; i < m_tablesPerRoom; ++i) {
        const TTableInfo& table = room[static_cast<size_t>(i)];
        const TTableLook look = Look(table);
        const long state = look.enabled ? XGUI_RELEASED : XGUI_DISABLED;
        CControlBase* button = m_window->GetCtrl(kFirstTableButton + i);
        // A state is set only when the button neither has it nor is about to take it; the picture,
        // icon and seats follow the button at that moment.
        if (button && button->GetState() != state && button->GetPendingState() != state) {
            button->SetState(state);
            m_tablePictures[static_cast<size_t>(i)]->SetState(state);
            m_stateIcons[static_cast<size_t>(i)]->SetState(state);
            for (long s = 0; s < m_seats; ++s)
                m_seatPictures[static_cast<size_t>(i * m_seats + s)]->SetState(state);
        }
        // Labels count on from room to room: with 8 tables a room, room 2 shows 9 to 16, while
        // room 0 starts at 1. A label with a text buffer of 3 or less is left alone.
        if (m_window->GetTextBufferSize(kFirstTableLabel + i) > 3)
            xPutControlText(m_window, kFirstTableLabel + i, std::to_string(first + i + 1) + ".");
        for (long s = 0; s < m_seats; ++s) {
            const long code = s < static_cast<long>(table.seats.size()) ? table.seats[static_cast<size_t>(s)].code : 0;
            // An empty seat is cleared with the "NULL" bitmap; a code without a picture leaves the
            // control as it is.
            CBitmap* picture = code ? PictureOf(code) : m_script->GetBm("NULL");
            if (picture) {
                CControlBase* seat = m_seatPictures[static_cast<size_t>(i * m_seats + s)];
                seat->SetBitmap(picture, picture, picture, picture);
                seat->Validate();
            }
        }
        CBitmap* icon = m_script->GetBm(look.icon);
        // A script without the reserved icon falls back on the private one; starting tables are
        // left out, as the icon they lack is a different one.
        if (!icon && table.options[1] == kAccessReserved && table.state != kTableStarting)
            icon = m_script->GetBm("privateIconBm");
        if (icon) {
            m_stateIcons[static_cast<size_t>(i)]->SetBitmap(icon, icon, icon, icon);
            m_stateIcons[static_cast<size_t>(i)]->Validate();
        }
        // Option 7 reads string 10807, which names the table's bitmap; options outside 0 to 99 and
        // missing strings use string 10800.
        const long option = table.options[0];
        const char* name = (option >= 0 && option < 100) ? m_script->GetResString(kTablePictureString + option) : nullptr;
        if (!name)
            name = m_script->GetResString(kTablePictureString);
        if (CBitmap* picture = name ? m_script->GetBm(name) : nullptr) {
            m_tablePictures[static_cast<size_t>(i)]->SetBitmap(picture, picture, picture, picture);
            m_tablePictures[static_cast<size_t>(i)]->Validate();
        }
    }
    return 1;
}

long CShowRoom::Exit()
{
    for (auto& pictures : m_pictures)
        pictures.clear();
    // The window was given plain pointers, so the controls leave it before m_made destroys them.
    // It must therefore still exist here, also when the destructor calls Exit.
    if (m_window)
        for (auto& control : m_made)
            m_window->RemoveCntrl(control.get());
    m_made.clear();
    m_tablePictures.clear();
    m_stateIcons.clear();
    m_seatPictures.clear();
    m_coords.clear();
    m_window = nullptr;
    m_list = nullptr;
    return 1;
}
