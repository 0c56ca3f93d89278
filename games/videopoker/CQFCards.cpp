#include "CQFCards.h"

namespace {

constexpr long kKeepAll[kQfHandCards] = { -1, -1, -1, -1, -1 };
// The turn counter stands one above the card it turns next; past the last
// card the sequence has ended.
constexpr long kPastLast = kQfHandCards;

} // namespace

CQFCards::CQFCards(CQFCardsOwner* owner, CQFCardPicture* picture, long defaultTurn, unsigned long turnDelayMs)
    : m_owner(owner)
    , m_picture(picture)
    , m_defaultTurn(defaultTurn)
    , m_turnDelay(turnDelayMs)
    , m_turn(defaultTurn ? 1 : 0)
{
}

CQFCards::~CQFCards()
{
    RemoveAllTimers();
}

void CQFCards::SetView(long view)
{
    static const long kSets[4] = { 0, 0, 2, 1 };
    static const long kShown[4][kQfHandCards]
        = { { 0, 0, 0, 0, 0 }, { 0, 0, 0, 1, 1 }, { 1, 1, 1, 0, 0 }, { 1, 1, 1, 1, 1 } };
    const long place = view >= kQfViewLeft && view <= kQfViewMiddle ? view : kQfViewNone;
    for (long card = 0; card < kQfHandCards; ++card)
        m_visible[card] = kShown[place][card];
    if (place != kQfViewNone) {
        m_set = kSets[place];
        if (m_picture)
            m_picture->ClearView();
    }
}

void CQFCards::Deal(const long* cards, long notify, long turn)
{
    // A replayed game shows its cards whether or not a deal was armed: its
    // first deal comes without the turn-down that arms it.
    if (m_owner->IsReplaying()) {
        if (turn && m_picture)
            for (long card = 0; card < kQfHandCards; ++card)
                if (cards[card] != -1)
                    m_picture->SetCard(card, cards[card]);
        m_turn = turn;
        m_notify = notify;
        DrawCards();
        if (notify)
            m_owner->CardsTurned();
        return;
    }
    if (!m_armed && m_defaultTurn == 0) {
        // At rest the cards already lie face down.
        m_armed = 1;
        return;
    }
    if (m_turning) {
        m_dealQueued = 1;
        for (long card = 0; card < kQfHandCards; ++card)
            m_queuedCards[card] = cards[card];
        return;
    }
    StartSequence(cards, notify, turn);
}

void CQFCards::StartSequence(const long* cards, long notify, long turn)
{
    m_turn = turn;
    m_notify = notify;
    m_turning = 1;
    if (turn && m_picture)
        for (long card = 0; card < kQfHandCards; ++card)
            if (cards[card] != -1)
                m_picture->SetCard(card, cards[card]);
    m_counter = 1;
    RemoveAllTimers();
    AddTimer(m_turnDelay);
}

void CQFCards::TimerHandler(unsigned long interval)
{
    if (interval != m_turnDelay)
        return;
    while (m_counter >= 1 && m_counter <= kPastLast && (m_holds[m_counter - 1] || !m_visible[m_counter - 1]))
        ++m_counter;
    if (m_counter < 1 || m_counter > kPastLast) {
        RemoveAllTimers();
        return;
    }
    if (m_picture)
        m_picture->StartTurn(m_counter - 1, m_set, m_turn);
    m_owner->CardTurnSound();
    ++m_counter;
}

void CQFCards::Handler()
{
    if (m_picture && m_picture->IsAnyTurning()) {
        m_picture->Frame();
        return;
    }
    if (m_counter <= kPastLast)
        return;
    m_counter = 0;
    RemoveAllTimers();
    m_turning = 0;
    // A deal that came while a finished hand turned down (a new player
    // dealing at once) outlives the end of that hand: it has cards to show,
    // and the machine waits to hear that they have turned.
    const long dealQueued = m_dealQueued;
    m_dealQueued = 0;
    if (m_flipBack)
        FinishTurn();
    if (m_notify)
        m_owner->CardsTurned();
    if (dealQueued) {
        m_armed = 1;
        Deal(m_queuedCards, 1, 1);
    }
    if (m_holdsQueued) {
        m_holdsQueued = 0;
        SetHolds(m_queuedHolds);
    }
}

void CQFCards::SetHolds(const long* holds)
{
    long* target = m_turning ? m_queuedHolds : m_holds;
    if (m_turning)
        m_holdsQueued = 1;
    for (long card = 0; card < kQfHandCards; ++card)
        target[card] = holds[card] ? 1 : 0;
}

void CQFCards::FinishTurn()
{
    for (long card = 0; card < kQfHandCards; ++card)
        m_holds[card] = m_queuedHolds[card] = 0;
    m_holdsQueued = 0;
    if (!m_flipBack && m_armed) {
        if (m_defaultTurn == 0) {
            // The hand's cards go face down again before the next one.
            Deal(kKeepAll, 0, 0);
            m_flipBack = 1;
            return;
        }
    } else if (m_defaultTurn == 0) {
        m_turn = 0;
    }
    m_flipBack = 0;
    m_notify = 0;
    m_counter = 0;
    m_turning = 0;
    m_dealQueued = 0;
    m_holdsQueued = 0;
    m_armed = 0;
}

void CQFCards::DrawCards()
{
    if (!m_picture)
        return;
    for (long card = 0; card < kQfHandCards; ++card)
        if (m_visible[card])
            m_picture->DrawTurned(card, m_set, m_turn);
}
