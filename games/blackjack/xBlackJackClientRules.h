#pragma once
// The blackjack client's rules that need no table: the bet-limit texts, the
// chip a right click takes off a bet, the turn time a time-out packet
// leaves, and the value text of a hand with the voice that says it.

#include <cstddef>
#include <vector>

// Turns a bet that breaks the table's limits into the message the table
// shows. The five texts come from the table's script (any may be missing).
class CBetLimitTexts {
public:
    static constexpr size_t kTextSize = 300;

    void SetTexts(const char* belowPrefix, const char* belowSuffix, const char* abovePrefix, const char* aboveSuffix,
        const char* notEnough);

    // 1 when the amount may stand; 0 with the message in text (at most
    // kTextSize - 1 characters, cut to fit).
    long CheckBet(double amount, double available, double minimum, double maximum, long checkMinimum,
        char* text, size_t textSize) const;

    // "<prefix><amount><suffix>", the amount with two decimals when it has a
    // fraction, else none; written into text and cut to fit.
    static void FormatLimitAmount(const char* prefix, const char* suffix, double amount, char* text, size_t textSize);

private:
    const char* m_belowPrefix = nullptr;
    const char* m_belowSuffix = nullptr;
    const char* m_abovePrefix = nullptr;
    const char* m_aboveSuffix = nullptr;
    const char* m_notEnough = nullptr;
};

// The value text of a hand and the sample ids that say it (empty: silent).
struct TQjHandValue {
    char text[64] = {};
    std::vector<long> voice;
};
// high/low: the hand's totals; cards: its count; split: the seat is split;
// dealer: the dealer's hand; pays: the dealer's blackjack was already told
// (insurance paid); blackjackText and bustWord: the script's words.
TQjHandValue xQjHandValue(long high, long low, long cards, bool split, bool dealer, bool pays,
    const char* blackjackText, const char* bustWord);

// Sample ids of the table's sounds.
constexpr long kQjSampleCard = 1;
constexpr long kQjSampleRoundWon = 2;
constexpr long kQjSamplePlayerBlackjack = 5;
constexpr long kQjSampleTurnHole = 6;
constexpr long kQjSampleAfterDealerBlackjack = 7;
constexpr long kQjSampleInsurance = 8;
constexpr long kQjSampleChips = 10;
constexpr long kQjSamplePlayerBust = 11;
constexpr long kQjSamplePeek = 12;
constexpr long kQjSampleWarning = 13; // also the base of the totals: 13 + total
constexpr long kQjSampleNoBlackjack = 35;
constexpr long kQjSampleRefused = 36;
constexpr long kQjSampleClick = 37;
constexpr long kQjSampleDealerBlackjack = 38;
constexpr long kQjSampleTenPeekNone = 39;
constexpr long kQjSampleDealerBust = 40;
constexpr long kQjSampleTripleSeven = 41;
constexpr long kQjSampleLeave = 42;
constexpr long kQjSampleCount = 43;
