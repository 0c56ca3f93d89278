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
//   signs       between hands ("game over") left 187, middle 188, right
//               189; "play 5 coins" middle 190, right 191
// Hold flags are five bits, bit 4 for card 0 down to bit 0 for card 4.
//
// An empty machine (no credits, no bet) plays the pay table's and the
// buttons' light shows of its place (the script's PAYTABLE_ANIM,
// PAYTABLE_LEFT_ANIM, PAYTABLE_RIGHT_ANIM, BUTTONS_ANIM, BUTTONS_LEFT_ANIM
// and BUTTONS_RIGHT_ANIM), one step each attract tick; the first tick after
// money came puts out what they lit. Between hands the "play 5 coins" sign
// blinks and the "game over" sign stands.
//
// The cards tell the screen when they have turned; the screen reports that
// to its machine as 10598, and the end of a cash-out as 10595.
//
// Ownership: the cards and their picture are the screen's; the site, the
// sample set and the background are lent.

#include <functional>
#include <memory>

#include "CQFCards.h"
#include "common/core/CControlAnimator.h"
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
    long StartLogos() override;
    std::vector<long> Lamps(long placement) const override;

    // 1 while no hand is played (the start, after the draw's cards have
    // turned); 0 from the deal on.
    long SetBetweenHands(long on);
    long IsBetweenHands() const { return m_betweenHands; }
    long IsLogoAlwaysVisible() const { return m_logoAlwaysVisible; }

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
    // The signs of a place (0 where it has none).
    static long BetweenHandsSign(long placement);
    static long Play5Sign(long placement);

    // The attract shows: the pay table's (0) and the buttons' (1) of a place.
    CControlAnimator* Show(long placement, long which);

protected:
    const std::vector<long>& WinButtons(long placement) const override;
    const char* Name() const override { return "CQFScreen"; }
    long ReadItems(CResData* script) override;
    void LogoTick() override;
    // The attract tick.
    void PaytableTick() override;

private:
    void ShowHoldLamps(long placement, long show);
    void Play5Tick();
    // The lamps a place's shows may have lit go out.
    void PutOutShows(long placement);

    std::function<CBitmap*()> m_background;
    std::unique_ptr<CQFFeltCards> m_picture;
    std::unique_ptr<CQFCards> m_cards;
    long m_holds[kQfHandCards] = {};
    long m_betweenHands = 1;
    long m_logoAlwaysVisible = 0;
    long m_play5Delay = -1;
    CRoleTimer m_play5Timer;
    // Pay table and buttons of the middle, the left and the right place.
    CControlAnimator m_shows[3][2];
    long m_showFailed = 0;
};
