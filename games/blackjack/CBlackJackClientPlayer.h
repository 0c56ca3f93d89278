#pragma once
// One seat of the blackjack client table (or the dealer): the round's bets
// and wins of its hands, its split hands and their card pockets on the card
// table, insurance, and the marks the animation needs.

class CCardTable;
class CPocket;

class CBlackJackClientPlayer {
public:
    // Binds the record to the card table and works out its pockets: the
    // seat's own (5 for the dealer) and its two split pockets.
    void Setup(CCardTable* cards, long seat, long dealer);
    // Everything of the round back to nothing; the rebet amount stays.
    void ResetSeat();

    // On the current pocket.
    long AddCard(long card);
    long CardCount() const;
    void ClearPocket();
    CPocket* GetPocket() const;
    CPocket* Pocket(long number) const;
    long CurrentPocketNumber() const;
    void GetHandTotals(long* high, long* low) const;
    // The main pocket's two cards go to the split pockets; 1 when they were
    // two aces.
    long SplitCards();

    void MarkDoubled();
    long IsCurrentHandDoubled() const;
    long IsDoubled1() const { return doubled[0]; }
    long IsDoubled2() const { return doubled[1]; }
    void MarkBust();
    // 0 unsplit, 1 split hand 1, 2 split hand 2; other values 0.
    long IsBust(long hand) const;
    void SetCurrentHand(long hand) { currentHand = hand; }
    long GetCurrentHand() const { return currentHand; }
    long IsSplit() const { return split; }
    void SetInsured(long answer) { insured = answer ? 1 : 0; }
    long IsInsured() const { return insured; }
    // The lost stake went to the dealer's side: no longer insured, but the
    // money is booked only at settlement, so it stays among the bets.
    void TakeInsurance()
    {
        insured = 0;
        insuranceTaken = 1;
    }
    void MarkBlackjackPaid() { blackjackPaid = 1; }
    long IsBlackjackPaid() const { return blackjackPaid; }

    double CurrentBet() const;
    double& CurrentBetRef();
    // Both hands' bets, with the insurance stake when asked and insured or
    // taken (a quarter of a doubled hand-1 bet, else half of it); kept in total.
    double TotalBet(long withInsurance);
    double WinTotal() const { return win1 + win2; }
    void SaveOldBet();
    // Takes the rebet amount back when available covers it.
    void RestoreOldBet(double available);

    // Whether the current hand may double or the seat may split with that
    // much free money; doubleSums: the totals that may double (empty: all).
    bool MayDouble(double available, const long* doubleSums, long sumCount) const;
    bool MaySplit(double available);

    double bet1 = 0;
    double bet2 = 0;
    double confirmedBet1 = 0;
    double confirmedBet2 = 0;
    double win1 = 0;
    long condition1 = 0;
    double win2 = 0;
    long condition2 = 0;
    double insuranceWin = 0;
    long insured = 0;
    long insuranceTaken = 0;
    double rebet = 0;
    long blackjackPaid = 0;
    long bust[3] = {};
    double total = 0;
    long doubled[2] = {};
    long split = 0;
    long currentHand = 2;
    long dealer = 0;
    long seat = 0;
    long pockets[3] = {};
    CCardTable* cardTable = nullptr;
};
