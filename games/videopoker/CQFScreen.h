#pragma once
// The picture of one video poker machine: the reel machine's screen (its
// counters, lamps, logo, coin animations and cash-out) without reels, with
// the machine's five cards on the card table in their place, the hold lamps
// over the cards and the pay table's lamps lit by the hand's win id.
//
// Places and their lamps (controls of the table's main window):
//   bet lamps   middle 301..305 for bets 1..5, left 323..325 for bets 3..5,
//               right 328 for bet 1
//   win lamps   middle 311..319, right 331..339 for win ids 2..10 (ids 0
//               and 1 pay nothing and light nothing); none on the left
//   win buttons left 160, right 161, middle 220..224, 186, 184, 183, 185
//   hold lamps  middle 162..166 for cards 0..4, left 167, 168, 169 for
//               cards 4, 3, 2, right 170, 171, 172 for cards 2, 1, 0
// Hold flags are five bits, bit 4 for card 0 down to bit 0 for card 4.
//
// The cards tell the screen when they have turned; the screen reports that
// to its machine as 10598, and the end of a cash-out as 10595.
//
// Ownership: the cards and their picture are the screen's; the site, the
// sample set and the background are lent.

#include <functional>
#include <memory>

#include "CQFCards.h"
#include "common/game/machine/CMachineScreen.h"

class CBitmap;
class CQFFeltCards;

class CQFScreen : public CMachineScreen, public CQFCardsOwner {
public:
    CQFScreen(CMachineScreenSite* site, long machine, CSampleContainer* samples, long moneyInStyle,
        const long* middleMoneyIn, const long* leftMoneyIn, std::function<CBitmap*()> background);
    ~CQFScreen() override;

    // CMachineScreen
    long Init(CResData* script) override;
    long SetPosition(long placement) override;
    long ShowWin(long winId) override;
    long Reset() override;
    long Handler() override;

    // cards: five ids, -1 keeping a card. Five kept cards first hand the
    // screen's holds to the cards (the deal and the draw), which then skip
    // the held ones.
    long DealCards(const long* cards, long report, long show);
    long ShowHolds(long bits);
    long ToggleHold(long card);
    long GetHolds() const;
    void DrawCards();

    CQFCards* GetCards() { return m_cards.get(); }
    CQFFeltCards* GetPicture() { return m_picture.get(); }

    // CQFCardsOwner
    long IsReplaying() override { return CMachineScreen::IsReplaying(); }
    void CardTurnSound() override;
    void CardsTurned() override;

    // The hold lamp of `card` on a place (0 when that place does not show it).
    static long HoldLamp(long placement, long card);

protected:
    const std::vector<long>& WinButtons(long placement) const override;

private:
    void ShowHoldLamps(long placement, long show);

    std::function<CBitmap*()> m_background;
    std::unique_ptr<CQFFeltCards> m_picture;
    std::unique_ptr<CQFCards> m_cards;
    long m_holds[kQfHandCards] = {};
};
