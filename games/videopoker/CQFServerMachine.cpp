/*
 * Plays the server's side of a video poker hand, from the stake to the booked win. DealFirst takes
 * a ready machine to the dealt state; Hold records the holds and, when asked to draw, goes on to
 * DealFinal, which replaces cards through Draw and pays through SettleDraw. Leave runs the same
 * two steps for a player who goes in the middle of a hand. Money is booked through the table
 * before the machine's own credits and state change, so a refused booking leaves them as they
 * were.
 */
#include "CQFServerMachine.h"

#include <cstdio>

#include "CQFServerTable.h"
#include "common/cards/CDeck.h"
#include "common/core/xMessagesLog.h"
#include "corekit/xErrorf.h"
#include "xVideoPokerRules.h"

namespace {

constexpr const char* kWho = "CQFServerMachine::MakeTransaction()";

} // namespace

CQFServerMachine::CQFServerMachine(CQFServerTable& table, long seat, CPokerCalc& calc)
    : CMachineServerBase(table, seat)
    , m_qf(table)
    , m_calc(calc)
{
    for (long& card : cards)
        card = -1;
}

CQFServerMachine::~CQFServerMachine()
{
    if (m_deck)
        m_deck->Exit();
}

// The first call makes the deck and later ones shuffle it again. A deck whose Init fails is
// dropped, so the next call tries afresh instead of shuffling an unusable one.
long CQFServerMachine::Clear()
{
    if (!m_deck) {
        m_deck.reset(m_qf.MakeDeck());
        if (!m_deck || !m_deck->Init(1, kQfDeckCards)) {
            m_deck.reset();
            return xErrorf("%s", "CQFServerMachine::Clear(), unable to create deck!");
        }
    } else {
        m_deck->Shuffle();
    }
    for (long& card : cards)
        card = -1;
    holds = 0;
    drawn = 0;
    return CMachineServerBase::Clear();
}

long CQFServerMachine::EvaluateHand(const long* hand) const
{
    return xQfEvaluateHand(m_calc, hand);
}

long CQFServerMachine::GetWonCoins(long winId, long coins)
{
    return xQfWonCoins(winId, coins);
}

EMachineAct CQFServerMachine::DealFirst(long coins)
{
    static const char* const kOp = "DealFirst";
    const long seat = Seat();
    const unsigned long player = m_qf.SeatPlayer(seat);
    if (state != kQfStateReady)
        return m_qf.Refuse(kOp, "machine in wrong state! (playerId=%lu;state=%ld)", player, state);
    const double coin = m_qf.CoinValue();
    if (coin <= 0)
        return m_qf.Refuse(kOp, "no coin value chosen at this table! (playerId=%lu)", player);
    if (coins > m_qf.credits[seat])
        return m_qf.Refuse(
            kOp, "playerId %lu bet %ld coins with %ld credits in the machine!", player, coins, m_qf.credits[seat]);
    // The stake is booked before a card is dealt; a refused booking deals
    // nothing (the player is told).
    if (!m_qf.BookStake(seat, coins, kWho))
        return EMachineAct::Done;
    // Only a booked stake gets this far, and the check above keeps the credits from going below
    // zero: 20 credits and a bet of 5 leave 15.
    m_qf.credits[seat] -= coins;
    bet = coins;
    holds = 0;
    drawn = 0;
    m_deck->Shuffle();
    for (long& card : cards)
        card = m_deck->GetCard();
    const long winId = EvaluateHand(cards);
    m_qf.ErasePacketsForPlayer(player, 1, 1);
    state = kQfStateDealt;
    m_qf.UpDateVirtualMoney(seat);
    if (!m_qf.BrCastDealFirst(seat, coins, m_qf.credits[seat], winId, cards))
        return m_qf.Fail(kOp, "unable to broadcast dealfirst result!");
    return EMachineAct::Done;
}

EMachineAct CQFServerMachine::Hold(long flags, long draw)
{
    const unsigned long player = m_qf.SeatPlayer(Seat());
    if (draw && state != kQfStateDealt)
        return m_qf.Refuse("DealFinal", "machine in wrong state! (playerId=%lu;state=%ld)", player, state);
    // Kept even without a draw, because Leave plays the hand out with these holds. The broadcast
    // below comes before DealFinal, so the holds are sent ahead of the new cards.
    holds = flags;
    if (!m_qf.BrCastHold(Seat(), flags))
        return m_qf.Fail("ProcessIncommingData", "unable to Broadcast HOLD!");
    return draw ? DealFinal(flags) : EMachineAct::Done;
}

// Bit 4 stands for card 0, so flags of 24 keep cards 0 and 1 and replace 2, 3 and 4 in that order.
// Once the hand is drawn a further call does nothing, whatever its flags, so a retry after a
// refused booking cannot get other cards.
void CQFServerMachine::Draw(long flags)
{
    if (drawn)
        return;
    for (long card = 0; card < kQfHandCards; ++card)
        if (!(flags & xQfHoldBit(card)))
            cards[card] = m_deck->GetCard();
    drawn = 1;
}

long CQFServerMachine::SettleDraw(long* winId, long* won)
{
    *winId = EvaluateHand(cards);
    *won = GetWonCoins(*winId, bet);
    // On a refusal bet, drawn and state must stay as they are: the retry values the same cards for
    // the same bet. Clearing the bet any earlier would lose the amount the win is worked out from.
    if (!m_qf.BookWin(Seat(), *won, kWho))
        return 0;
    m_qf.credits[Seat()] += *won;
    drawn = 0;
    bet = 0;
    holds = 0;
    state = kQfStateReady;
    return 1;
}

EMachineAct CQFServerMachine::DealFinal(long flags)
{
    static const char* const kOp = "DealFinal";
    const long seat = Seat();
    const unsigned long player = m_qf.SeatPlayer(seat);
    if (state != kQfStateDealt)
        return m_qf.Refuse(kOp, "machine in wrong state! (playerId=%lu;state=%ld)", player, state);
    if (flags < 0 || flags > kQfAllHeld)
        return m_qf.Refuse(kOp, "error in holdflags! (playerId=%lu;flags=%ld)", player, flags);
    Draw(flags);
    long winId = 0;
    long won = 0;
    // A refused booking keeps the hand open with these cards: the player is
    // told, and his next draw books the same hand.
    if (!SettleDraw(&winId, &won))
        return EMachineAct::Done;
    m_qf.UpDateVirtualMoney(seat);
    if (!m_qf.BrCastDealFinal(seat, m_qf.credits[seat], winId, won, cards))
        return m_qf.Fail(kOp, "unable to make transaction!");
    return EMachineAct::Done;
}

void CQFServerMachine::Leave()
{
    if (state != kQfStateDealt)
        return;
    // A crashed player's stored round keeps his hand for the restore; one
    // that could not be stored is played out now.
    if (m_qf.crashing && m_qf.roundStored)
        return;
    // If the hand was already drawn and only its booking was refused, this changes nothing and the
    // same cards are settled.
    Draw(holds);
    long winId = 0;
    long won = 0;
    if (!SettleDraw(&winId, &won))
        xMessagesLog(kQfTableType, "Table %ld machine %ld: the hand of a player who left won %ld coins; not booked",
            m_qf.tableId, Seat(), won);
}

// --- the game store ---------------------------------------------------------------------

long CQFServerMachine::StoreGame()
{
    // Deck, cards, holds and drawn go out in this order, and ReadGame takes them back in the same
    // one; change both together.
    long ok = m_deck ? m_deck->Store(&m_qf) : 0;
    for (long card : cards)
        ok &= m_qf.SSAddLong(card);
    ok &= m_qf.SSAddLong(holds);
    ok &= m_qf.SSAddLong(drawn);
    return ok ? 1 : 0;
}

// Reads into the pending members only, so a bad record leaves the hand in play untouched. A card
// of -1 is valid, as the machine has no cards before its first deal. The deck is handed to
// m_readDeck only after the other values have passed.
long CQFServerMachine::ReadGame()
{
    std::unique_ptr<CDeck> deck(m_qf.MakeDeck());
    if (!deck || !deck->Init(1, kQfDeckCards) || !deck->ReStore(&m_qf))
        return 0;
    for (long& card : m_readCards)
        if (!m_qf.SSGetLong(&card) || card < -1 || card >= kQfDeckCards)
            return 0;
    if (!m_qf.SSGetLong(&m_readHolds) || m_readHolds < 0 || m_readHolds > kQfAllHeld)
        return 0;
    if (!m_qf.SSGetLong(&m_readDrawn) || m_readDrawn < 0 || m_readDrawn > 1)
        return 0;
    m_readDeck = std::move(deck);
    return 1;
}

// Call it only after ReadGame has returned 1: it moves the pending deck into place and leaves
// m_readDeck null, so a second call would leave the machine without a deck.
void CQFServerMachine::TakeGame()
{
    if (m_deck)
        m_deck->Exit();
    m_deck = std::move(m_readDeck);
    for (long i = 0; i < kQfHandCards; ++i)
        cards[i] = m_readCards[i];
    holds = m_readHolds;
    drawn = m_readDrawn;
}
