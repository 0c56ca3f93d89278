#pragma once
// One keno seat as both halves of the table keep it for all five seats: the
// picks, the stake value, the money still at stake for the rounds of the
// play that are not yet played, the play's totals and its rounds' hits.
// Operations return 1 for success and 0 with the current error.

#include "CKenoHits.h"
#include "CKenoNumbers.h"

class CKenoPlayer {
public:
    virtual ~CKenoPlayer() = default;

    long Init(long seat);
    long Exit();
    // Picks, hits, totals and the play cleared; the correct numbers stay.
    void Reset();
    // At most 10 numbers, none twice.
    long SetNumbers(const CKenoNumbers& numbers);
    long SetCorrectNumbers(const CKenoNumbers& numbers);
    long ClearCorrectNumbers();
    // Money at stake or rounds left.
    bool IsPlaying() const { return bet > 0 || playTimes > 0; }

    long seat = -1;
    double bet = 0; // the stake value times the rounds still to play
    double totalBet = 0; // paid for the current play
    double totalWon = 0; // won in the current play
    CKenoNumbers numbers; // the picks, capacity 10
    CKenoNumbers correctNumbers; // the picks drawn in the last round, in draw order
    CKenoHits hits;
    long won = 0; // some round of the play paid
    long valueIndex = 0;
    unsigned long playTimes = 0; // rounds still to play
    long presentationReady = 1; // the seat's client has shown the last round
};
