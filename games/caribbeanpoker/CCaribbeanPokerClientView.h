#pragma once
// What the caribbean stud table shows in its window: the view's cloth with
// the seats' bet circles and jackpot slots where the view's camera sees
// them, the cards of the card table's pockets, the chips of the antes, the
// calls and the jackpot bets, and the texts of window 110 (names, cash, the
// jackpot counter). The table marks the view dirty when something changed;
// the view draws the whole table picture again into the screen's persistent
// layer at its next pass. The mouse's bet areas come from the view's click
// map.

#include <memory>
#include <vector>

#include "GameTables.h"
#include "common/game/cardtable/xTableViews.h"
#include "common/table/client/CSeatIcons.h"

class CBitmap;
class CCaribbeanPokerClientTable;
class CChipStack;
class CControlBase;
class CDialog;
class CResData;

class CCaribbeanPokerClientView {
public:
    explicit CCaribbeanPokerClientView(CCaribbeanPokerClientTable& table);
    ~CCaribbeanPokerClientView();

    // Loads the pictures; 0 with the current error.
    long Init();
    void Exit();
    // Redraws what changed; updates the texts and buttons.
    long Pass();
    void SetDirty() { m_dirty = true; }

    // A pile of the amount slides over steps frames from (fromX, fromY) to
    // the dealer's chip point (seat -1) or to the seat's player position; 1
    // when it runs, 0 when nothing slides (no window, no amount).
    long SlideChips(double amount, long fromX, long fromY, long seat, long steps);
    // The same between two points; a stamped pile stays in the persistent
    // layer where it arrives.
    long MoveChips(long stamped, double amount, long fromX, long fromY, long toX, long toY, long steps);
    // A pile of the amount stamped into the persistent layer at (x, y).
    void StampChips(double amount, long x, long y);
    // One frame of the slide; done once it has arrived.
    long SlideStep(long* done);

    // The bet area under a screen point from the view's click map: 0 none,
    // 1-5 antes, 6-10 jackpot bets of seats 0-4.
    long AreaAt(long x, long y) const;

    CChipStack* Chips() const { return m_chips.get(); }
    // The centre of the seat's jackpot-bet slot in the view.
    void JackpotSlot(long seat, long* x, long* y) const;

    // The view's table picture (the script's string 10300 + 2 x view),
    // which the cards are drawn over; 0 with the current error.
    long SetView(long view);
    // The table picture into the screen's persistent layer, inside the
    // screen's clip.
    void DrawTablePicture();
    // The strip between the table's picture and the panel painted black.
    void ClearBelowTable();

private:
    void DrawTable();
    void DrawRing(long cx, long cy, long radius, long thickness, uint32_t rgb);
    void UpdateTexts();
    long InitPlayerIcons();
    // How many characters of the control's font fit its width.
    static long DisplayColumns(CControlBase* control);

    CCaribbeanPokerClientTable& m_table;
    TTableViewPictures m_pictures; // the view's table picture and click map
    std::unique_ptr<CBitmap> m_chipSheet;
    std::unique_ptr<CChipStack> m_chips;
    std::unique_ptr<CBitmap> m_slotSheet; // the view's jackpot coin slots
    long m_slotRow = 0; // the sheet's row of the view
    std::vector<long> m_shown;
    // One player icon a seat on the strip of the script's string 10400.
    CSeatIcons m_icons;
    bool m_dirty = true;
    bool m_ready = false;
};
