#pragma once
// The nine card-faced buttons of the player's hand setting, controls 211 to
// 219 of the table window: 211 and 212 stand for the two low-hand places,
// 213 to 219 for the seven choosing places (button 211 + k for place
// (k + 7) mod 9). Each shows, small, the card its place holds and is hidden
// while the place is empty; pressing it is the same action as a click on
// that card (the table turns the control id into the action).
//
// The setting places stand large and tilted before the camera and overlap,
// so a button on each card would cover the cards; the nine stand instead in
// one row along the top of the table window, clear of every card, in the
// order of the places: the seven choosing places, a gap, the two low ones.

#include "CPaigowHandSetting.h"

class CButton;
class CCardTable;
class CWindowBase;

constexpr long kQvCtrlChooseFirst = 211;
constexpr long kQvChooseButtons = kQvSettingPlaces;

class CPaigowChooseButtons {
public:
    CPaigowChooseButtons() = default;
    ~CPaigowChooseButtons();
    CPaigowChooseButtons(const CPaigowChooseButtons&) = delete;
    CPaigowChooseButtons& operator=(const CPaigowChooseButtons&) = delete;

    // Makes the nine buttons, hidden, in the table window. Their pictures
    // are the card table's faces, at the largest size no bigger than half a
    // card (cardWidth by cardHeight); the card table must outlive Exit.
    // 0 with the current error.
    long Init(CWindowBase* window, CCardTable* cards, long cardWidth, long cardHeight);
    // Takes the buttons out of the window and frees them.
    void Exit();
    // Follows the nine setting places (placeCards[place]: the card id on
    // place 0 to 8, -1 when empty): a button is shown with its card while
    // shown is set and its place holds one, else hidden; enabled says
    // whether a shown button takes presses.
    void Update(const long* placeCards, bool shown, bool enabled);

    // The button of a control id (211 to 219), null for another id or
    // before Init.
    CButton* Button(long control) const;
    // The setting place (0 to 8) a control id stands for, -1 for another.
    static long PlaceOf(long control);
    // The card a button shows, -1 while it is hidden.
    long ShownCard(long control) const;

private:
    void Place(long button, long place);

    CWindowBase* m_window = nullptr;
    CCardTable* m_cards = nullptr;
    CButton* m_buttons[kQvChooseButtons] = {};
    long m_shown[kQvChooseButtons] = {};
    bool m_enabled[kQvChooseButtons] = {};
    long m_level = 0;
    long m_width = 0;
    long m_height = 0;
};
