/*
 * Keeps a row of small card buttons in step with the places of the player's hand setting. Init
 * picks one picture size for all cards, creates the buttons hidden and adds them to the window;
 * Update then compares each place with what its button last showed and redraws just the changed
 * ones. Exit undoes Init and is also called by Init itself and by the destructor, so it must work
 * at any stage.
 */
#include "CPaigowChooseButtons.h"

#include <new>
#include <vector>

#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CWindowBase.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xErrorf.h"
#include "feltview/CCardTable.h"

namespace {

// The row's top and its right end: below the window's top edge and left
// of the program's own buttons in the top right corner, above the
// dealer's cards and right of the discard pile in every view.
constexpr long kRowTop = 4;
constexpr long kRowRight = 632;
constexpr long kGap = 4;
// Between the seven choosing places and the two low ones.
constexpr long kGroupGap = 14;
// Any card: they are all of one size.
constexpr long kSizeCard = 0;

} // namespace

CPaigowChooseButtons::~CPaigowChooseButtons()
{
    Exit();
}

long CPaigowChooseButtons::PlaceOf(long control)
{
    if (control < kQvCtrlChooseFirst || control >= kQvCtrlChooseFirst + kQvChooseButtons)
        return -1;
    // The shift by seven puts the low places last: 211 gives (0 + 7) mod 9 = 7, 212 gives 8, 213
    // wraps to 0 and 219 gives 6.
    return (control - kQvCtrlChooseFirst + kQvChoosePlaces) % kQvSettingPlaces;
}

long CPaigowChooseButtons::Init(CWindowBase* window, CCardTable* cards, long cardWidth, long cardHeight)
{
    Exit();
    if (!window || !cards)
        return xErrorf("%s", "CPaigowClientTable::ClientInit: no memory for choosecardsstatics");
    const std::vector<CBitmap*>& levels = cards->FaceLevels(kSizeCard);
    if (levels.empty())
        return xErrorf("%s", "CPaigowClientTable::ClientInit: no card pictures for the choose buttons");
    // The largest picture no bigger than half a card, else the smallest.
    m_level = static_cast<long>(levels.size()) - 1;
    // The search stops at the first fit, so it relies on the levels running from large to small.
    // For a card of 100 by 140, a picture 60 wide fails (120 is above 100) and one of 50 by 70 is
    // taken.
    for (long level = 0; level < static_cast<long>(levels.size()); ++level) {
        const CBitmap* picture = levels[static_cast<size_t>(level)];
        if (2 * static_cast<long>(picture->width) <= cardWidth && 2 * static_cast<long>(picture->height) <= cardHeight) {
            m_level = level;
            break;
        }
    }
    m_width = static_cast<long>(levels[static_cast<size_t>(m_level)]->width);
    m_height = static_cast<long>(levels[static_cast<size_t>(m_level)]->height);
    // Set before the first button is made, so that Exit can take the buttons out of the window
    // again if a later allocation fails.
    m_window = window;
    m_cards = cards;
    for (long button = 0; button < kQvChooseButtons; ++button) {
        m_buttons[button] = new (std::nothrow) CButton();
        if (!m_buttons[button])
            return xErrorf("%s", "CPaigowClientTable::ClientInit: no memory for choosecardsstatics");
        m_buttons[button]->Create(kQvCtrlChooseFirst + button, nullptr, 0, 0, m_width, m_height, 0, CNTRL_HASBITMAP);
        Place(button, PlaceOf(kQvCtrlChooseFirst + button));
        m_buttons[button]->SetState(XGUI_HIDDEN);
        m_buttons[button]->Invalidate();
        m_window->AddCntrl(m_buttons[button]);
        // Matches the hidden state just set: the first Update skips a button whose place is empty
        // and draws one whose place holds a card.
        m_shown[button] = -1;
        m_enabled[button] = true;
    }
    return 1;
}

void CPaigowChooseButtons::Place(long button, long place)
{
    // Nine buttons have eight spaces between them, seven small and one wide. At a width of 30 the
    // row is 270 + 28 + 14 = 312, so place 0 starts at x 320, place 7 at 568, and place 8 at 602,
    // ending at 632.
    const long row = kQvSettingPlaces * m_width + (kQvSettingPlaces - 2) * kGap + kGroupGap;
    const long x = kRowRight - row + place * (m_width + kGap) + (place >= kQvChoosePlaces ? kGroupGap - kGap : 0);
    m_buttons[button]->SetPos(x, kRowTop);
}

void CPaigowChooseButtons::Exit()
{
    for (CButton*& button : m_buttons) {
        if (!button)
            continue;
        // The window must let go of the button before it is deleted, or it would keep a pointer to
        // freed memory.
        if (m_window)
            m_window->RemoveCntrl(button);
        button->Destroy();
        delete button;
        button = nullptr;
    }
    m_window = nullptr;
    m_cards = nullptr;
}

void CPaigowChooseButtons::Update(const long* placeCards, bool shown, bool enabled)
{
    // Null before Init and after Exit, when there are no buttons to update.
    if (!m_cards)
        return;
    for (long button = 0; button < kQvChooseButtons; ++button) {
        CButton* b = m_buttons[button];
        const long card = shown && placeCards ? placeCards[PlaceOf(kQvCtrlChooseFirst + button)] : -1;
        const std::vector<CBitmap*>& levels = m_cards->FaceLevels(card);
        CBitmap* picture = static_cast<long>(levels.size()) > m_level ? levels[static_cast<size_t>(m_level)] : nullptr;
        // A card without a picture at the chosen level counts as an empty place, so its button is
        // hidden.
        const long showing = picture ? card : -1;
        const bool on = showing >= 0 && enabled;
        // For a button that stays hidden, a change of enabled makes no visible difference and is
        // skipped.
        if (showing == m_shown[button] && (showing < 0 || on == m_enabled[button]))
            continue;
        if (picture)
            b->SetBitmap(picture, picture, picture, picture);
        b->SetState(showing < 0 ? XGUI_HIDDEN : on ? XGUI_RELEASED : XGUI_DISABLED);
        b->Invalidate();
        b->Validate();
        m_shown[button] = showing;
        m_enabled[button] = on;
    }
}

CButton* CPaigowChooseButtons::Button(long control) const
{
    const long place = PlaceOf(control);
    // The array follows the control ids, not the places; the place serves here just as the range
    // test.
    return place < 0 ? nullptr : m_buttons[control - kQvCtrlChooseFirst];
}

long CPaigowChooseButtons::ShownCard(long control) const
{
    const long place = PlaceOf(control);
    return place < 0 ? -1 : m_shown[control - kQvCtrlChooseFirst];
}
