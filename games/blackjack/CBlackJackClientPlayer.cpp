/*
 * Keeps one seat's round, its bets, wins, marks and current hand, and finds the card pocket that
 * hand uses. Setup must come first: without a card table the pocket look-ups give null, and
 * AddCard and CardCount give 0. An unsplit seat works on its main pocket and bet1. After
 * SplitCards, currentHand picks one of two extra pockets, with bet2 for hand 2 and bet1 otherwise.
 * ResetSeat ends that state but keeps rebet, which SaveOldBet and RestoreOldBet carry from round
 * to round.
 */
#include "CBlackJackClientPlayer.h"

#include "CBlackJackHand.h"
#include "feltview/CCardTable.h"
#include "feltview/CPocket.h"

void CBlackJackClientPlayer::Setup(CCardTable* cards, long seatNumber, long isDealer)
{
    cardTable = cards;
    seat = seatNumber;
    dealer = isDealer;
    pockets[0] = seatNumber;
    // The split pockets follow the main ones in pairs: seat 0 has 6 and 7, seat 3 has 12 and 13.
    pockets[1] = 6 + 2 * seatNumber;
    pockets[2] = 7 + 2 * seatNumber;
}

void CBlackJackClientPlayer::ResetSeat()
{
    bet1 = bet2 = confirmedBet1 = confirmedBet2 = total = 0;
    win1 = win2 = insuranceWin = 0;
    condition1 = condition2 = 0;
    insured = insuranceTaken = blackjackPaid = split = 0;
    bust[0] = bust[1] = bust[2] = 0;
    doubled[0] = doubled[1] = 0;
    currentHand = 2;
    // The dealer has no split pockets (they would be another seat's).
    for (long i = 0; i < (dealer ? 1 : 3); ++i)
        if (CPocket* pocket = Pocket(pockets[i]))
            pocket->RemoveCards();
}

CPocket* CBlackJackClientPlayer::Pocket(long number) const
{
    if (!cardTable || number < 0 || number >= cardTable->GetNumPockets())
        return nullptr;
    return cardTable->GetPocket(number);
}

long CBlackJackClientPlayer::CurrentPocketNumber() const
{
    if (split && !dealer)
        return currentHand == 2 ? pockets[2] : pockets[1];
    return pockets[0];
}

CPocket* CBlackJackClientPlayer::GetPocket() const
{
    return Pocket(CurrentPocketNumber());
}

long CBlackJackClientPlayer::AddCard(long card)
{
    CPocket* pocket = GetPocket();
    return pocket ? pocket->AddCard(card) : 0;
}

long CBlackJackClientPlayer::CardCount() const
{
    const CPocket* pocket = GetPocket();
    return pocket ? pocket->GetNumCards() : 0;
}

void CBlackJackClientPlayer::ClearPocket()
{
    if (CPocket* pocket = GetPocket())
        pocket->RemoveCards();
}

void CBlackJackClientPlayer::GetHandTotals(long* high, long* low) const
{
    long cards[kQjMaxCards] = {};
    long count = 0;
    if (const CPocket* pocket = GetPocket())
        for (long n = 1; n <= pocket->GetNumCards() && count < kQjMaxCards; ++n)
            cards[count++] = pocket->GetCard(n);
    CalcHandTotals(cards, count, high, low);
}

long CBlackJackClientPlayer::SplitCards()
{
    CPocket* main = Pocket(pockets[0]);
    CPocket* first = Pocket(pockets[1]);
    CPocket* second = Pocket(pockets[2]);
    // Set before the checks, so the seat counts as split even when the cards cannot be moved and 0
    // comes back.
    split = 1;
    if (!main || !first || !second || main->GetNumCards() < 2)
        return 0;
    const long a = main->GetCard(1);
    const long b = main->GetCard(2);
    first->AddCard(a);
    second->AddCard(b);
    main->RemoveCards();
    return xQjIsAce(a) && xQjIsAce(b) ? 1 : 0;
}

void CBlackJackClientPlayer::MarkDoubled()
{
    doubled[split && currentHand == 2 ? 1 : 0] = 1;
}

long CBlackJackClientPlayer::IsCurrentHandDoubled() const
{
    return doubled[split && currentHand == 2 ? 1 : 0];
}

void CBlackJackClientPlayer::MarkBust()
{
    if (!split)
        bust[0] = 1;
    else
        bust[currentHand == 2 ? 2 : 1] = 1;
}

long CBlackJackClientPlayer::IsBust(long hand) const
{
    return hand >= 0 && hand <= 2 ? bust[hand] : 0;
}

double CBlackJackClientPlayer::CurrentBet() const
{
    return split && currentHand == 2 ? bet2 : bet1;
}

double& CBlackJackClientPlayer::CurrentBetRef()
{
    return split && currentHand == 2 ? bet2 : bet1;
}

double CBlackJackClientPlayer::TotalBet(long withInsurance)
{
    total = bet1 + bet2;
    // The stake is half the bet before doubling. A bet of 10 has a stake of 5; doubled to 20 it is
    // divided by 4 and still gives 5.
    if (withInsurance && (insured || insuranceTaken))
        total += doubled[0] ? bet1 / 4 : bet1 / 2;
    return total;
}

void CBlackJackClientPlayer::SaveOldBet()
{
    rebet = total = bet1;
}

void CBlackJackClientPlayer::RestoreOldBet(double available)
{
    // If the money falls short the bet stays as it is; no smaller part is laid.
    if (available >= rebet)
        bet1 = total = rebet;
}

bool CBlackJackClientPlayer::MayDouble(double available, const long* doubleSums, long sumCount) const
{
    // The bet itself must fit into the free money once more, since doubling adds the same amount
    // again.
    if (CardCount() != 2 || CurrentBet() > available)
        return false;
    if (sumCount <= 0 || !doubleSums)
        return true;
    long high = 0;
    long low = 0;
    GetHandTotals(&high, &low);
    for (long i = 0; i < sumCount; ++i)
        if (doubleSums[i] == high || doubleSums[i] == low)
            return true;
    return false;
}

bool CBlackJackClientPlayer::MaySplit(double available)
{
    const CPocket* main = Pocket(pockets[0]);
    if (split || !main || main->GetNumCards() != 2)
        return false;
    // Compares points, not ranks, so two different cards of equal value may be split.
    if (xQjCardPoints(main->GetCard(1)) != xQjCardPoints(main->GetCard(2)))
        return false;
    return TotalBet(1) <= available;
}
