#pragma once
// The caribbean stud table's bet check and its messages: whether an amount
// may be bet (not below the table minimum, not above the table maximum,
// covered by the money available) and, when not, the message the table
// shows after "<Dealer> ". The client table owns one, set up from its
// resource script's strings; each seat record of the server table owns one
// and checks the bets it receives with it.
//
// The message handed out points into the object's own buffer, which every
// failing check overwrites: copy it before the next check.

#include <string>

class CBetLimitTexts {
public:
    // The buffer holds a message of up to this many characters; a longer one
    // is cut at the end.
    static constexpr size_t kMessageSize = 256;

    CBetLimitTexts();

    // Every text given (not null) replaces its own; 1.
    long SetTexts(const char* belowMinPrefix, const char* belowMinSuffix, const char* aboveMaxPrefix,
        const char* aboveMaxSuffix, const char* noMoneyPrefix, const char* noMoneySuffix);
    // 1 when the amount may be bet (*message null), else 0 with *message the
    // reason. With threeAntes 1 the amount, minimum and maximum count three
    // times (an ante leaves room for the call of two antes); available does
    // not. The minimum is checked only with checkMinimum; the amounts shown
    // are those given. Only strictly below or above is refused.
    long CheckBet(double amount, double available, double minimum, double maximum, long checkMinimum,
        const char** message, long threeAntes);
    // The message text in the buffer: prefix, the amount with two decimals
    // when it has a fraction (else none), suffix.
    const char* FormatLimitAmount(const char* prefix, double amount, const char* suffix);
    // Frees the texts (the client table's ClientExit).
    void Exit();

private:
    std::string m_belowMinPrefix;
    std::string m_belowMinSuffix;
    std::string m_aboveMaxPrefix;
    std::string m_aboveMaxSuffix;
    std::string m_noMoneyPrefix;
    std::string m_noMoneySuffix;
    char m_message[kMessageSize + 1] = {};
};
