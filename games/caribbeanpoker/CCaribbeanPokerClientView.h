#pragma once
// What the caribbean stud table shows in its window: the cloth with the
// seats' bet circles and jackpot slots, the dealer's and the seats' cards
// (face down where the player may not see them), the chips of the antes, the
// calls and the jackpot bets, and the texts of window 110 (names, cash, the
// jackpot counter). The table marks the view dirty when something changed;
// the view draws the whole table picture again into the screen's persistent
// layer at its next pass. The mouse's bet areas are the circles and slots.

#include <memory>
#include <vector>

#include "GameTables.h"
#include "common/CPlayerIcon.h"

class CBitmap;
class CCaribbeanPokerClientTable;
class CChipStack;
class CDialog;
class CResData;

class CCaribbeanPokerClientView {
public:
    // Where things lie on the 800 x 464 table area.
    static constexpr long kCardWidth = 72;
    static constexpr long kCardHeight = 100;
    static constexpr long kCardStep = 18; // a seat's cards overlap
    static constexpr long kDealerStep = 80;
    static constexpr long kSpotRadius = 22;
    static constexpr long kSlotRadius = 11;

    explicit CCaribbeanPokerClientView(CCaribbeanPokerClientTable& table);
    ~CCaribbeanPokerClientView();

    // Loads the pictures; 0 with the current error.
    long Init();
    void Exit();
    // Redraws what changed; updates the texts and buttons.
    long Pass();
    void SetDirty() { m_dirty = true; }

    // A pile of the amount slides over steps frames from (fromX, fromY) to
    // the dealer's chip point (seat -1) or to the seat's player picture; 1
    // when it runs, 0 when nothing slides (no window, no amount).
    long SlideChips(double amount, long fromX, long fromY, long seat, long steps);
    // One frame of the slide; done once it has arrived.
    long SlideStep(long* done);
    static void DealerChips(long* x, long* y);

    // The bet area under a screen point: 0 none, 1-5 antes, 6-10 jackpot
    // bets of seats 0-4.
    long AreaAt(long x, long y) const;

    // Seat geometry: the centre of the seat's cards, its ante circle, its call
    // spot and its jackpot slot.
    static void SeatCards(long seat, long* x, long* y);
    static void AnteSpot(long seat, long* x, long* y);
    static void CallSpot(long seat, long* x, long* y);
    static void JackpotSlot(long seat, long* x, long* y);

private:
    void DrawTable();
    void DrawCard(long id, bool faceUp, long x, long y);
    void DrawRing(long cx, long cy, long radius, long thickness, uint32_t rgb);
    void UpdateTexts();
    long InitPlayerIcons();
    void UpdatePlayerIcons(CDialog* dialog);

    CCaribbeanPokerClientTable& m_table;
    std::unique_ptr<CBitmap> m_cloth;
    std::unique_ptr<CBitmap> m_cards;
    std::unique_ptr<CBitmap> m_backs[2];
    std::unique_ptr<CBitmap> m_chipSheet;
    std::unique_ptr<CChipStack> m_chips;
    std::unique_ptr<CBitmap> m_ringCanvas;
    std::vector<long> m_shown;
    // One player icon a seat on the sheet of the script's string 10400, and
    // what each shows (taken, kind, number, thinking; -1 nothing yet).
    CPlayerIcon m_icons[kVqSeats];
    std::unique_ptr<CBitmap> m_iconSheet;
    long m_iconShown[kVqSeats][4] = {};
    bool m_dirty = true;
    bool m_ready = false;
};
