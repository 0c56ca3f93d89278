#pragma once
// The table screen of the poker reel machine: the main window (the hall and
// the three cabinets), the allocation window with each machine's player,
// cash and take-this-machine button, the large window of the player's own
// machine and three small windows showing the seats around the shown seat:
// left, centre and right. The large window takes the centre's place while
// the player has a machine. The screen builds the strip of card faces that
// every window's reels scroll and redraws the windows from the table's
// machines once a frame.
//
// Ownership: windows, the strip and the icons are the screen's; the table
// and the script are lent and outlive it.

#include <memory>
#include <string>

#include "CMLSlotDisplay.h"
#include "CMLSlotSlide.h"
#include "common/game/machine/CRoleTimer.h"
#include "common/table/panel/CPlayerIcon.h"
#include "corekit/gui/CDialog.h"

class CBitmap;
class CMLSlotClient;
class CResData;

constexpr long kQ7MainWindow = 100;
constexpr long kQ7AllocWindow = 1010;
// The large window and the small windows 0, 1 and 2.
constexpr long kQ7LargeWindow = 1300;
constexpr long kQ7SmallWindows[3] = { 1100, 1500, 1700 };
constexpr long kQ7CashoutTray = 2090;

// What an icon of the allocation window is drawn with: the icon sheet's
// icon width and height and its counts of male, female and other icons.
struct TQ7IconLayout {
    long width;
    long height;
    long male;
    long female;
    long other;
};

// Binds the player icon of small window k (0 to 2) to the allocation
// window's controls: its think bubble, icon, frame, name and cash (which
// marks the seat in use), with the icon sheet (lent, outlives the icon).
// The bubble is hidden and the play mode off. 1, or 0 with the reason.
long xQ7InitPlayerIcon(CPlayerIcon& icon, CDialog& alloc, long k, CBitmap* sheet, const TQ7IconLayout& layout);

class CMLSlotScreen {
public:
    explicit CMLSlotScreen(CMLSlotClient* table);
    ~CMLSlotScreen();
    CMLSlotScreen(const CMLSlotScreen&) = delete;
    CMLSlotScreen& operator=(const CMLSlotScreen&) = delete;

    // The reels' cards are the table's strip. 1, or 0 with the reason.
    long Create(CResData* script, TWinCallback callback);
    void Destroy();
    void Show(long show);
    // Binds the windows to the seats around the view seat and draws them.
    void Refresh();
    // The result of a seat, shown on the window that shows it.
    void ShowWin(long seat);

    CMLSlotDisplay& Large() { return *m_large; }
    CMLSlotDisplay& Small(long window) { return *m_small[window]; }
    // The window that shows a seat now (null: none).
    CMLSlotDisplay* WindowOf(long seat);
    CDialog& Main() { return m_main; }
    CDialog& Alloc() { return m_alloc; }
    CBitmap* Strip() { return m_strip.get(); }

    // The cash-out: the small windows rise, the coins fall into the centre
    // one's tray once they stand up (the table's StartCoinDrop), and after
    // the drop's end (StartReturnTimer) and a pause they sink back.
    void StartCashoutSlide(long coins);
    void StartReturnTimer();
    const CMLSlotSlide& Slide() const { return m_slide; }
    // The icon under small window k (0 to 2); null before the sheet loads.
    CPlayerIcon* Icon(long window) { return m_icons && window >= 0 && window < 3 ? &m_icons[window] : nullptr; }

private:
    void UpdateAlloc();
    void SlideTick();
    void PlaceWindows();
    long CreateIcons(CResData* script);
    void UpdateIcons();

    CMLSlotClient* m_table;
    CDialog m_main;
    CDialog m_alloc;
    long m_mainMade = 0;
    long m_allocMade = 0;
    long m_shown = 1;
    std::unique_ptr<CBitmap> m_strip;
    long m_cardHeight = 0;
    std::unique_ptr<CMLSlotDisplay> m_large;
    std::unique_ptr<CMLSlotDisplay> m_small[3];
    std::string m_texts[6];
    // The players' icons under the small windows, from the script's sheet;
    // what each shows (seat, taken, kind, number) is kept to draw only
    // changes.
    std::unique_ptr<CBitmap> m_iconSheet;
    std::unique_ptr<CPlayerIcon[]> m_icons; // three, made with the sheet
    long m_iconShown[3][4] = {};
    long m_iconCounts[3] = {}; // male, female, other
    CMLSlotSlide m_slide;
    CRoleTimer m_slideTimer;
    CRoleTimer m_returnTimer;
    long m_slideCoins = 0;
    unsigned long m_signBlinkMs = 0;
    // Where the small windows stand at rest.
    long m_restX[3] = {};
    long m_restY[3] = {};
};
