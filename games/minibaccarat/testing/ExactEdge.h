#pragma once
// Mini baccarat's odds worked out exactly for a full shoe, by enumeration of
// every composition of the coup's cards by their baccarat value (the player's
// two, the banker's two, then the third cards the tableau asks for), each
// weighted by its chance of coming from the shoe without replacement. The
// tableau, the totals and the pay table are its own (nothing of the game's
// code), for the tests and the benchmark to hold the game against.

struct TZqtExactOdds {
    double player = 0; // the chance that the player hand wins
    double banker = 0;
    double tie = 0;
    // The house edge of a bet of 1 on each spot (minus its mean net result,
    // pushes counted): tie 8 to 1, banker 0.95 to 1, player 1 to 1; the
    // banker and player bets push on a tie.
    double tieEdge = 0;
    double bankerEdge = 0;
    double playerEdge = 0;
    // How many compositions were weighed.
    long compositions = 0;
};

// The odds of the first coup of a shoe of `decks` full decks.
TZqtExactOdds xZqtExactOdds(long decks);

// The tableau as a dealer's chart: whether the banker draws on his two-card
// total with the player's third card of this value (0 to 9; 0 for a ten or a
// face), or with none (-1).
bool xZqtChartBankerDraws(long bankerTotal, long playerThird);
