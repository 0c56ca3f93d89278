#pragma once
// The five cards of one video poker machine and the order in which they turn:
// when a hand is dealt or drawn the visible cards that are not held turn one
// after the other, a fixed delay apart, face down (turn 0) or face up (turn
// 1), with a turn sound each; the owner hears when the last has turned. A
// deal that comes while cards still turn waits for them (one place: a later
// one replaces it), and so do holds.
//
// The table shows a machine in the middle (all five cards), as the left
// neighbour (cards 3 and 4) or as the right neighbour (cards 0, 1 and 2);
// each view has its own set of turn animations.
//
// With DefaultTurn 0 cards lie face down between hands: the first deal of a
// hand (all cards kept, turn 0) only arms the cards, and a finished hand
// turns them down again. With DefaultTurn 1 they lie face up and a deal
// first turns them down.
//
// While the table replays a restored game nothing animates: the cards show
// their end at once and the owner hears at once.
//
// Ownership: the picture and the owner are lent and outlive the cards.

#include "GameTables.h"
#include "corekit/ansi/CTimer.h"

// The cards' picture (the 3D card table of the window).
class CQFCardPicture {
public:
    virtual ~CQFCardPicture() = default;
    // Pocket `card` takes card `id`.
    virtual void SetCard(long card, long id) = 0;
    // Starts the turn animation of `card` in animation set `set`.
    virtual void StartTurn(long card, long set, long turn) = 0;
    // Draws `card` at the end of that turn, without animating.
    virtual void DrawTurned(long card, long set, long turn) = 0;
    virtual long IsAnyTurning() = 0;
    // One frame of the running animations.
    virtual void Frame() = 0;
    // A new view: what was drawn for the old one goes.
    virtual void ClearView() = 0;
};

// What the cards tell their owner (the machine screen).
class CQFCardsOwner {
public:
    virtual ~CQFCardsOwner() = default;
    virtual long IsReplaying() = 0;
    virtual void CardTurnSound() = 0;
    virtual void CardsTurned() = 0;
};

// Views of a machine: none, left neighbour, right neighbour, middle.
constexpr long kQfViewNone = 0;
constexpr long kQfViewLeft = 1;
constexpr long kQfViewRight = 2;
constexpr long kQfViewMiddle = 3;

class CQFCards : public CTimer {
public:
    CQFCards(CQFCardsOwner* owner, CQFCardPicture* picture, long defaultTurn, unsigned long turnDelayMs);
    ~CQFCards() override;
    CQFCards(const CQFCards&) = delete;
    CQFCards& operator=(const CQFCards&) = delete;

    void SetView(long view);
    // cards: five ids, -1 keeping the pocket's card.
    void Deal(const long* cards, long notify, long turn);
    void SetHolds(const long* holds);
    void Handler();
    void FinishTurn();
    void DrawCards();
    void TimerHandler(unsigned long interval) override;

    long IsVisible(long card) const { return card >= 0 && card < kQfHandCards ? m_visible[card] : 0; }
    long IsHeld(long card) const { return card >= 0 && card < kQfHandCards ? m_holds[card] : 0; }
    long GetTurn() const { return m_turn; }
    long GetSet() const { return m_set; }
    long IsTurning() const { return m_turning; }
    long IsArmed() const { return m_armed; }

private:
    void StartSequence(const long* cards, long notify, long turn);

    CQFCardsOwner* m_owner;
    CQFCardPicture* m_picture;
    long m_defaultTurn;
    unsigned long m_turnDelay;
    long m_set = 1;
    long m_visible[kQfHandCards] = {};
    long m_holds[kQfHandCards] = {};
    long m_turn = 0;
    long m_counter = 0;
    long m_turning = 0;
    long m_notify = 0;
    long m_flipBack = 0;
    long m_armed = 0;
    long m_dealQueued = 0;
    long m_queuedCards[kQfHandCards] = {};
    long m_holdsQueued = 0;
    long m_queuedHolds[kQfHandCards] = {};
};
