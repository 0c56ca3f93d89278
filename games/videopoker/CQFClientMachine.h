#pragma once
// One video poker machine as a client sees it: the shared machine client's
// coins, bet, money insert and cash-out, with a hand of five cards in place
// of the reels. A hand is two requests: the deal (the stake goes in, five
// cards come) and the draw (the held cards stay, the others are replaced and
// the hand is paid). Between the two the machine holds (state 2) and the
// player marks the cards he keeps.
//
// With a screen the cards turn on it and the machine goes on when they have
// turned (the screen's report 10598); without one (no window) the cards
// have turned as soon as they arrive.

#include "GameTables.h"
#include "common/game/machine/CMachineClientMachine.h"

class CQFClientTable;
class CQFScreen;

// The machine's state between the deal and the draw (idle and ready are the
// shared machine's).
constexpr long kQfClientHolding = 2;
// Reports of the machine's screen: the cash-out coins have fallen, the
// cards have turned.
constexpr long kQfReportCashoutDone = 10595;
constexpr long kQfReportCardsTurned = 10598;
// Controls of the main window: the hold check boxes of cards 0 to 4, then
// the cards themselves (a click on a card holds it too).
constexpr long kQfCtlHold = 210;
constexpr long kQfCtlCard = 215;

class CQFClientMachine : public CMachineClientMachine {
public:
    CQFClientMachine(CQFClientTable* table, long index);

    long Clear() override;
    long ProcessMessage(CCommNode* node) override;
    // The deal in the ready state, the draw while holding.
    long SpinClickHandler() override;
    long UpDateButtons() override;
    long AnimationCallback(long id) override;
    void DrawOnBackground() override;
    // The dealt hand waits for its draw: the play is not over.
    long IsPlayInProgress() override;

    // The player's hold mark on card 0 to 4, sent at once.
    long HoldClick(long card);

    long GetHolds() const { return m_holds; }
    long GetCard(long card) const { return card >= 0 && card < kQfHandCards ? m_cards[card] : -1; }

    CQFScreen* QfScreen();

protected:
    std::unique_ptr<CMachineScreen> NewScreen(CSampleContainer* samples) override;

private:
    // The screen's cards: the kept cards turn down, then `cards` turn up
    // and report; without a screen the report comes at once.
    long ShowHand(const long* cards, long turnDownFirst);
    long ReadDealFirst(CCommNode* node);
    long ReadHold(CCommNode* node);
    long ReadDealFinal(CCommNode* node);
    long CardsTurned();

    long m_holds = 0;
    long m_cards[kQfHandCards] = { -1, -1, -1, -1, -1 };
};
