#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The player icons of a table window's seats: one CPlayerIcon a seat over
// the window's controls (bubble, icon, frame, name, cash and join button,
// each at its first id plus the seat), the icon strip loaded from its file,
// and each seat shown as the client table holds it: its icon in play while
// the seat is taken, the icon the player chose (its number folded into its
// group's count), the other players' icons checkered, and where asked the
// thinking bubble.
//
// Ownership: the strip and the icons are the object's; the window and its
// controls are the caller's and outlive it.

#include <memory>

class CBitmap;
class CClientTableBase;
class CDialog;
class CPlayerIcon;

struct TSeatIconControls {
    long bubble = 0;
    long icon = 0;
    long frame = 0;
    long name = 0;
    long cash = 0;
    long join = 0;
};

struct TSeatIconStrip {
    const char* file = nullptr;
    long width = 0;
    long height = 0;
    long male = 0;
    long female = 0;
    long other = 0;
    // The other players' cash shows beside their icons.
    bool showOtherCash = true;
    // The bubble follows the table's thinking flags; without it the bubble
    // is the caller's to show.
    bool showThinking = false;
};

// The strip a game's script data describes with the figures every table
// game's script names (iconWidth, iconHeight, iconsMale, iconsFemale,
// iconsOther, showOtherUsersCash); file is the script's picture name.
template <class TScriptData>
TSeatIconStrip xSeatIconStrip(const char* file, const TScriptData& data)
{
    TSeatIconStrip strip;
    strip.file = file;
    strip.width = data.iconWidth;
    strip.height = data.iconHeight;
    strip.male = data.iconsMale;
    strip.female = data.iconsFemale;
    strip.other = data.iconsOther;
    strip.showOtherCash = data.showOtherUsersCash;
    return strip;
}

class CSeatIcons {
public:
    CSeatIcons();
    ~CSeatIcons();
    CSeatIcons(const CSeatIcons&) = delete;
    CSeatIcons& operator=(const CSeatIcons&) = delete;

    // 0 when the strip does not load or a seat's icon cannot be made (the
    // caller records its own text; FailedSeat tells the two apart).
    long Init(CDialog* dialog, long seats, const TSeatIconControls& ids, const TSeatIconStrip& strip);
    void Exit();
    // The seat whose controls failed the last Init, -1 when the strip itself
    // (or the dialog) was the fault or nothing failed.
    long FailedSeat() const { return m_failedSeat; }
    // Each seat as the table holds it, the player's own seats unmarked; only
    // a seat whose taking, kind, number or thinking changed is touched. A
    // table whose seat records are gone shows every seat free.
    void Update(const CClientTableBase& table);

private:
    CDialog* m_dialog = nullptr;
    long m_seats = 0;
    TSeatIconControls m_ids;
    TSeatIconStrip m_strip;
    std::unique_ptr<CBitmap> m_sheet;
    std::unique_ptr<CPlayerIcon[]> m_icons;
    std::unique_ptr<long[]> m_shown; // kShownPerSeat a seat
    long m_failedSeat = -1;
};

COMMON_PUBLIC_END
