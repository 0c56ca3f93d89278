#pragma once
// The rules of mini baccarat (punto banco) that do not depend on a table:
// what a card counts, a hand's total, the naturals, the player's and the
// banker's drawing rules, which hand wins, and what the three bets of a seat
// cost and pay. The server table and the headless simulation both play by
// them; a coup is dealt from the shoe by DealCoup.
//
// Money: every amount comes out in whole cents.

#include "GameTables.h"

class CMiniBaccaratShoe;

// The three bets of a seat ("Bet1", "Bet2", "Bet3" on the wire).
struct TZqtBets {
    double tie = 0;
    double banker = 0;
    double player = 0;

    double Total() const { return tie + banker + player; }
    bool operator==(const TZqtBets&) const = default;
};

// The cards of one coup, card ids (-1: no third card).
struct TZqtCoup {
    long player[3] = { kZqtNoCard, kZqtNoCard, kZqtNoCard };
    long banker[3] = { kZqtNoCard, kZqtNoCard, kZqtNoCard };
};

// What a seat's bets come to once the coup is decided.
struct TZqtSettlement {
    double debit = 0; // booked against the player (the bets that lose or play)
    double win = 0; // paid to him, the stakes of the winning bet included
    TZqtBets paid; // the amount paid on each spot (only the winning one)
    double winAmount = 0; // win - debit, never below 0
};

// A card's baccarat value: (id mod 13) + 1, ten and the faces 10. The same
// on the client.
long BaccaratCardValue(long card);

class CMiniBaccaratRules {
public:
    // The total of the cards given (-1 entries are no card), modulo 10.
    static long HandTotal(const long* cards, long count);
    static bool IsNatural(long twoCardTotal) { return twoCardTotal >= kZqtNaturalFrom; }
    // Whether the player takes a third card, by the two-card totals.
    static bool PlayerDraws(long playerTotal, long bankerTotal);
    // Whether the banker takes a third card, by the two-card totals and the
    // value of the player's third card (BaccaratCardValue, 1 to 10; 0 when
    // the player has none).
    static bool DecideExtraBankCard(long playerTotal, long bankerTotal, long playerThird);
    // kZqtWinPlayer, kZqtWinBanker or kZqtWinTie by the final totals.
    static long Outcome(long playerTotal, long bankerTotal);
    static long Outcome(const TZqtCoup& coup);
    // What the bets cost and pay for the outcome.
    static TZqtSettlement Settle(long outcome, const TZqtBets& bets);
    // Deals a coup from the shoe in the table's order: player, player,
    // banker, banker, then the third cards the rules ask for. 0 when the
    // shoe gives no card.
    static long DealCoup(CMiniBaccaratShoe& shoe, TZqtCoup* coup);
};
