/*
 * Checks a bet against the table's limits and the player's money, and builds the sentence that
 * explains a refusal. The sentences are made of prefix and suffix pairs, which start with default
 * prefixes and can be replaced one by one. CheckBet tests minimum, maximum and money in that
 * order, and the first test that fails formats its message into the one shared buffer.
 */
#include "CBetLimitTexts.h"

#include <cmath>
#include <cstdio>

CBetLimitTexts::CBetLimitTexts()
    : m_belowMinPrefix("The table minimum is $")
    , m_aboveMaxPrefix("The table maximum is $")
    , m_noMoneyPrefix("Not enough money $")
{
}

long CBetLimitTexts::SetTexts(const char* belowMinPrefix, const char* belowMinSuffix, const char* aboveMaxPrefix,
    const char* aboveMaxSuffix, const char* noMoneyPrefix, const char* noMoneySuffix)
{
    const struct {
        const char* given;
        std::string& text;
    } kTexts[] = {
        { belowMinPrefix, m_belowMinPrefix },
        { belowMinSuffix, m_belowMinSuffix },
        { aboveMaxPrefix, m_aboveMaxPrefix },
        { aboveMaxSuffix, m_aboveMaxSuffix },
        { noMoneyPrefix, m_noMoneyPrefix },
        { noMoneySuffix, m_noMoneySuffix },
    };
    for (const auto& entry : kTexts)
        if (entry.given)
            entry.text = entry.given;
    return 1;
}

long CBetLimitTexts::CheckBet(double amount, double available, double minimum, double maximum, long checkMinimum,
    const char** message, long threeAntes)
{
    // Scaling both sides leaves the two limit tests as they are; it matters in the money test,
    // where an ante of 10 counts as 30: 25 available is refused, 30 passes.
    const double times = threeAntes == 1 ? 3.0 : 1.0;
    *message = nullptr;
    if (checkMinimum && amount * times < minimum * times) {
        *message = FormatLimitAmount(m_belowMinPrefix.c_str(), minimum, m_belowMinSuffix.c_str());
        return 0;
    }
    if (amount * times > maximum * times) {
        *message = FormatLimitAmount(m_aboveMaxPrefix.c_str(), maximum, m_aboveMaxSuffix.c_str());
        return 0;
    }
    if (amount * times > available) {
        *message = FormatLimitAmount(m_noMoneyPrefix.c_str(), available, m_noMoneySuffix.c_str());
        return 0;
    }
    return 1;
}

const char* CBetLimitTexts::FormatLimitAmount(const char* prefix, double amount, const char* suffix)
{
    // 25 prints as 25, but 25.5 as 25.50.
    const bool whole = amount - std::trunc(amount) == 0.0;
    std::snprintf(m_message, sizeof(m_message), whole ? "%s%0.0lf%s" : "%s%0.2lf%s", prefix ? prefix : "", amount,
        suffix ? suffix : "");
    return m_message;
}

void CBetLimitTexts::Exit()
{
    for (std::string* text : { &m_belowMinPrefix, &m_belowMinSuffix, &m_aboveMaxPrefix, &m_aboveMaxSuffix,
             &m_noMoneyPrefix, &m_noMoneySuffix }) {
        text->clear();
        // clear alone may keep the capacity; this asks for the memory back.
        text->shrink_to_fit();
    }
}
