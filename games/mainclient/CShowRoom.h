#pragma once
// The room view of the join table: on the join table window, for each table
// of the shown room its number label, its state icon and picture, whether its
// button can be pressed, and a small picture of each seated player. The
// controls it adds to the window (per table a picture and a state icon, per
// seat a seat picture) are its own and go with Exit.
//
// Small player pictures come from the lobby script's "smallIconsBm": four
// rows (male, female, other, and one extra picture), picture j of a row at
// x = j * (w + 1) + 1, row r at y = r * (h + 1) + 1.

#include <memory>
#include <string>
#include <vector>

#include "CListener.h"

class CBitmap;
class CControlBase;
class CDialog;
class CResData;

// Table buttons and labels of the join table window.
constexpr long kFirstTableButton = 120;
constexpr long kFirstTableLabel = 130;
constexpr long kTablePictureString = 10800;

// What the room view reads from the game's lobby script.
struct TRoomLayout {
    long joinIcon[4] = {};
    long privateIcon[4] = {};
    long smallWidth = 0;
    long smallHeight = 0;
    long male = 0;
    long female = 0;
    long other = 0;
};

// How one table shows: whether its button can be pressed and its state icon
// (null: none).
struct TTableLook {
    bool enabled = false;
    const char* icon = "NULL";
};

class CShowRoom {
public:
    // The small pictures of each row, in this order, and the extra one.
    enum class ERow : long { Male = 0, Female = 1, Other = 2, Extra = 3 };

    CShowRoom();
    ~CShowRoom();
    CShowRoom(const CShowRoom&) = delete;
    CShowRoom& operator=(const CShowRoom&) = delete;

    long SetSizes(long tables, long tablesPerRoom, long seats);
    // 2 x seats longs: x, y of each seat's picture relative to its table button.
    long SetSeatCoords(const std::vector<long>& coords);
    // tables, window and script: borrowed until Exit. 1, or 0 with the reason.
    long Init(const TTableList* tables, CDialog* window, CResData* script, long vip, const TRoomLayout& layout);
    long SetRoom(long room);
    long Update();
    long Exit();

    // The small picture of a seat code as (row, index), false for none.
    static bool SmallPicture(long code, long male, long female, long other, ERow* row, long* index);
    static TTableLook Look(const TTableInfo& table);
    // The records of the shown room's tables, stand-ins where the list runs out.
    std::vector<TTableInfo> RoomTables() const;

private:
    long CutPictures();
    CBitmap* PictureOf(long code);
    long AddStatic(long x, long y, long w, long h, CBitmap* picture, CControlBase** made);

    long m_tables = 0;
    long m_tablesPerRoom = 0;
    long m_seats = 0;
    std::vector<long> m_coords;
    const TTableList* m_list = nullptr;
    CDialog* m_window = nullptr;
    CResData* m_script = nullptr;
    long m_vip = 0;
    long m_room = 1;
    TRoomLayout m_layout;
    // Small pictures by row; each owned.
    std::vector<std::unique_ptr<CBitmap>> m_pictures[4];
    std::vector<CControlBase*> m_tablePictures;
    std::vector<CControlBase*> m_stateIcons;
    std::vector<CControlBase*> m_seatPictures; // table * seats + seat
    std::vector<std::unique_ptr<CControlBase>> m_made;
    char m_empty[1] = {};
};
