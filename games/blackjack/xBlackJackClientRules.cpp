/*
 * Checks a bet against the table's limits and words a hand's total for screen and voice. The bet
 * check stops at its first broken limit and writes that message, using words that must be set
 * beforehand. The hand value depends on its arguments alone, and its branches run from special
 * cases to plain totals, so their order matters.
 */
#include "xBlackJackClientRules.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

void CopyText(const char* from, char* text, size_t textSize)
{
    if (!text || textSize == 0)
        return;
    std::snprintf(text, textSize, "%s", from ? from : "");
}

} // namespace

void CBetLimitTexts::SetTexts(const char* belowPrefix, const char* belowSuffix, const char* abovePrefix,
    const char* aboveSuffix, const char* notEnough)
{
    // Only the pointers are kept, so the strings must outlive this object or be set again.
    m_belowPrefix = belowPrefix;
    m_belowSuffix = belowSuffix;
    m_abovePrefix = abovePrefix;
    m_aboveSuffix = aboveSuffix;
    m_notEnough = notEnough;
}

void CBetLimitTexts::FormatLimitAmount(const char* prefix, const char* suffix, double amount, char* text,
    size_t textSize)
{
    if (!text || textSize == 0)
        return;
    // The amounts are the table's own numbers; the script gives only the
    // words around them, so no script text is ever used as a format.
    const bool fraction = amount != std::trunc(amount);
    std::snprintf(text, textSize, fraction ? "%s%0.2f%s" : "%s%0.0f%s", prefix ? prefix : "", amount,
        suffix ? suffix : "");
}

long CBetLimitTexts::CheckBet(double amount, double available, double minimum, double maximum, long checkMinimum,
    char* text, size_t textSize) const
{
    // Caps the output at kTextSize even when the caller's buffer is larger; clearing it first
    // leaves an accepted bet with empty text.
    const size_t size = textSize < kTextSize ? textSize : kTextSize;
    CopyText("", text, size);
    if (checkMinimum && amount < minimum) {
        FormatLimitAmount(m_belowPrefix, m_belowSuffix, minimum, text, size);
        return 0;
    }
    if (amount > maximum) {
        FormatLimitAmount(m_abovePrefix, m_aboveSuffix, maximum, text, size);
        return 0;
    }
    if (amount > available) {
        CopyText(m_notEnough, text, size);
        return 0;
    }
    return 1;
}

TQjHandValue xQjHandValue(long high, long low, long cards, bool split, bool dealer, bool pays,
    const char* blackjackText, const char* bustWord)
{
    TQjHandValue value;
    // Totals map straight to sample ids: 17 gives 13 + 17 = 30.
    const auto total = [](long points) { return kQjSampleWarning + points; };
    // A split hand's two-card 21 falls through and reads "11/21".
    if (high == 21 && cards == 2 && !split) {
        std::snprintf(value.text, sizeof(value.text), "%s", blackjackText ? blackjackText : "Black Jack");
        if (!dealer)
            value.voice = { kQjSamplePlayerBlackjack };
        else if (!pays)
            value.voice = { kQjSampleDealerBlackjack };
    } else if (low > 21) {
        std::snprintf(value.text, sizeof(value.text), "%ld %s", low, bustWord ? bustWord : "BUST!");
        value.voice = { dealer ? kQjSampleDealerBust : kQjSamplePlayerBust };
    } else if (high == low) {
        std::snprintf(value.text, sizeof(value.text), "%ld", high);
        value.voice = { total(high) };
    } else if (high > 21) {
        // Counting high would bust, so 13/23 is shown and spoken as 13.
        std::snprintf(value.text, sizeof(value.text), "%ld", low);
        value.voice = { total(low) };
    } else if (dealer) {
        // The dealer's 6/16 shows both totals, 7/17 just 17; the voice says the high one either
        // way.
        if (high <= 16)
            std::snprintf(value.text, sizeof(value.text), "%ld/%ld", low, high);
        else
            std::snprintf(value.text, sizeof(value.text), "%ld", high);
        value.voice = { total(high) };
    } else {
        std::snprintf(value.text, sizeof(value.text), "%ld/%ld", low, high);
        // A player's 7/17 queues samples 20 and 30; from 19 up only the high total is spoken.
        if (high < 19)
            value.voice = { total(low), total(high) };
        else
            value.voice = { total(high) };
    }
    // With fewer than two cards the text stays but nothing is spoken.
    if (cards < 2)
        value.voice.clear();
    return value;
}
