#pragma once
// The rules of one blackjack table that its limits choose (valid double
// sums, the dealer's draw on a soft 17, the triple-seven bonus) and the
// decisions made from them: may a hand double or split, does the dealer
// draw, what a settled hand pays. The server table asks it; so does the
// simulation, so that both play by the same rules.

#include <cstdint>
#include <vector>

#include "CBlackJackHand.h"

// A hand's result for the settlement: its total (the high total when it is
// 21 or less, else the low one) and whether it is a blackjack.
struct TQjFinal {
    long total;
    bool blackjack;
};

class CBlackJackRules {
public:
    // An empty list lets every two-card hand double.
    void SetValidDoubleSums(std::vector<uint32_t> sums) { m_doubleSums = std::move(sums); }
    const std::vector<uint32_t>& ValidDoubleSums() const { return m_doubleSums; }
    void SetDrawOnSoft17(bool on) { m_drawOnSoft17 = on; }
    bool DrawOnSoft17() const { return m_drawOnSoft17; }
    void SetTripleSeven(bool on) { m_tripleSeven = on; }
    bool TripleSeven() const { return m_tripleSeven; }

    // Exactly two cards, and the list empty or holding the high or the low
    // total.
    bool MayDouble(const CBlackJackHand& hand) const;
    // Not split yet, and two cards of the same points.
    static bool MaySplit(const CBlackJackHand& hand, bool split);
    // The dealer stands on 17 or more (the low total when the high one is
    // above 21); with the soft-17 draw on, a soft 17 (high 17, low 7) draws.
    bool DealerStands(long high, long low) const;
    // The triple-seven bonus is on and the hand holds exactly three sevens.
    bool PaysTripleSeven(const CBlackJackHand& hand) const { return m_tripleSeven && hand.IsTripleSeven(); }

    // Blackjack when high is 21 with two cards on a seat that has not split.
    static TQjFinal FinalTotal(long high, long low, long cards, bool split);
    // The pay table's row for the player's and the dealer's results.
    static const TQjPayRow& Settle(const TQjFinal& player, const TQjFinal& dealer);
    static const TQjPayRow& PayRow(EQjOutcome outcome);

private:
    std::vector<uint32_t> m_doubleSums;
    bool m_drawOnSoft17 = false;
    bool m_tripleSeven = false;
};
