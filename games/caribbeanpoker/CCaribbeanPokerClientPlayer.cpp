/*
 * Keeps the stake and the hand of one record. Bind ties the record to its table and clears it;
 * from then on the table writes many of the bet fields directly, and SeatTotalBet works the stake
 * out from them at each call. AddCard and ChangeCard ask the bound pocket first and touch cards
 * only when it agrees, so both hold the same hand. EvaluateHand and SortHandCards use the same
 * evaluator, one to report the hand and the other to write its order back.
 */
#include "CCaribbeanPokerClientPlayer.h"

#include "CCaribbeanPokerClientTable.h"
#include "CCaribbeanPokerRules.h"
#include "feltview/CPocket.h"

void CCaribbeanPokerClientPlayer::Bind(CCaribbeanPokerClientTable* table, long pocketNumber, long isDealer)
{
    m_table = table;
    pocket = pocketNumber;
    dealer = isDealer;
    ResetSeat();
}

// Leaves oldAnte and oldJackpotState alone, so the rebet outlasts the clearing between rounds.
void CCaribbeanPokerClientPlayer::ResetSeat()
{
    ante = confirmedAnte = anteWin = callWin = total = 0;
    winCondition = called = status = folded = 0;
    liveMoney = 1;
    jackpotState = kVqJackpotNone;
    RemoveCards();
}

double CCaribbeanPokerClientPlayer::SeatJackpotBet() const
{
    if (!m_table || (jackpotState != kVqJackpotPlaced && jackpotState != kVqJackpotDropped))
        return 0.0;
    return m_table->jackpotBetAmount;
}

double CCaribbeanPokerClientPlayer::SeatTotalBet(long withJackpot)
{
    // An ante of 5 gives 15 once called, and 16 with a jackpot bet of 1.
    total = called ? 3 * ante : ante;
    if (withJackpot)
        total += SeatJackpotBet();
    return total;
}

void CCaribbeanPokerClientPlayer::SaveOldBet()
{
    oldAnte = ante;
    // A dropped coin is saved as placed: the old state records just whether there was a jackpot
    // bet, not how far its coin had got.
    oldJackpotState = jackpotState == kVqJackpotPlaced || jackpotState == kVqJackpotDropped ? kVqJackpotPlaced
                                                                                           : kVqJackpotNone;
}

long CCaribbeanPokerClientPlayer::EvaluateHand(long* score, long* kicker, long* sorted, long* qualifies)
{
    if (cardCount != kVqHandCards)
        return 0;
    // The caller's outputs are written only after a successful evaluation, and a null pointer
    // skips its output.
    TVqHand hand;
    long order[kVqHandCards] = {};
    long qualified = 0;
    if (!CCaribbeanPokerRules::Evaluate(m_calc, cards, &hand, order, &qualified))
        return 0;
    if (score)
        *score = hand.score;
    if (kicker)
        *kicker = hand.kicker;
    if (qualifies)
        *qualifies = qualified;
    // The evaluator's order puts the most significant card last; the voice
    // names the best card first.
    if (sorted)
        for (long i = 0; i < kVqHandCards; ++i)
            sorted[i] = order[kVqHandCards - 1 - i];
    return hand.category;
}

long CCaribbeanPokerClientPlayer::SortHandCards()
{
    if (cardCount != kVqHandCards)
        return 0;
    TVqHand hand;
    long order[kVqHandCards] = {};
    long qualified = 0;
    if (!CCaribbeanPokerRules::Evaluate(m_calc, cards, &hand, order, &qualified))
        return 0;
    // Written back from the last card down, so the best card lies last.
    for (long i = kVqHandCards - 1; i >= 0; --i) {
        cards[i] = order[i];
        // Pocket card numbers count from 1, the array from 0.
        if (m_pocket)
            m_pocket->ChangeCard(i + 1, order[i]);
    }
    return 1;
}

long CCaribbeanPokerClientPlayer::AddCard(long id)
{
    if (cardCount >= kVqHandCards)
        return 0;
    if (m_pocket && !m_pocket->AddCard(id))
        return 0;
    cards[cardCount++] = id;
    return 1;
}

long CCaribbeanPokerClientPlayer::ChangeCard(long number, long id)
{
    if (number < 1 || number > cardCount)
        return 0;
    if (m_pocket && !m_pocket->ChangeCard(number, id))
        return 0;
    cards[number - 1] = id;
    return 1;
}

long CCaribbeanPokerClientPlayer::GetCard(long number) const
{
    return number >= 1 && number <= cardCount ? cards[number - 1] : -1;
}

void CCaribbeanPokerClientPlayer::RemoveCard()
{
    if (cardCount == 0)
        return;
    --cardCount;
    if (m_pocket)
        m_pocket->RemoveCard();
}

void CCaribbeanPokerClientPlayer::RemoveCards()
{
    cardCount = 0;
    if (m_pocket)
        m_pocket->RemoveCards();
}
