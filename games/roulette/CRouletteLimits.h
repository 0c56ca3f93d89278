#pragma once
// A roulette table's limits, with the checks and the cleaning of a bet table
// against them and the text codec of a bet table; one in every client table
// and one in every server table.
//
// Bet table: kWqTableEntries stakes (doubles) indexed by position, entries
// below 32 unused. A stake is an amount of the table's money, 0 for none; a
// stake that can stand is a whole number of quarter units below 4096.
//
// Two modes: by the seven limits (MinTable, MaxTable, MinExtern, MinNr,
// MaxNr, Max2to1, MaxEven), or, with the extended flag, by bet group, where
// every group of inside bets has its own maximum (straight-ups MaxNr, the
// others the five extended limits). A stake on a position that the table's
// variant does not have (SetLayout) is refused and cleaned away in both.
//
// Messages: a check that fails names its fault as a text of the object's
// own buffer (kWqLimitMessageSize characters, overwritten by the next
// message): a prefix text, the amount, a suffix text; the not-enough-money
// message is a text of its own. The texts are pointers the owner sets
// (SetText), each "" until then, so that the server's messages are bare
// amounts.

#include "GameTables.h"

class CRouletteLayout;

class CRouletteLimits {
public:
    CRouletteLimits();
    virtual ~CRouletteLimits() = default;

    // The variant whose positions the checks know (the American layout
    // until set). The layout is not owned.
    void SetLayout(const CRouletteLayout* layout);
    const CRouletteLayout& Layout() const { return *m_layout; }

    // 1 when the table passes; else 0 with *message set. *total: the sum of
    // every stake checked before the check ended (the whole table's on
    // success). final: the table is being finished (the stricter minimums
    // of the outside bets and the table minimums apply); allowEmpty: an
    // empty finished table passes. cash: what the player can stake.
    long CheckBets(const double* table, double cash, double* total, long final, const char** message, long allowEmpty);
    // Zeroes, in table, every stake that the current mode's cleaning refuses.
    // Always 1; *total 0 and *message empty.
    long CleanBets(double* table, double cash, double* total, long final, const char** message);

    void SetExtLimits(const double* limits);
    void GetExtLimits(double* limits) const;
    // Unless the extended flag is set: every extended limit becomes MaxNr.
    void ResetExtLimits();
    // The seven limits of the level (0 to 2) from the 21 bet limits, and the
    // five extended ones from the 15 extended limits when given.
    void SetLevel(const long* betLimits, const long* extLimits, long level);

    // The text of a bet table into text (size characters, at least
    // kWqBetTextSize); its length, or 0 with the current error when it does
    // not fit. Each stake goes as trunc(stake * 4) in 14 bits.
    long EncodeBetTable(const double* table, char* text, long size) const;
    // Entries 32 onwards of table from a text of length characters, as far
    // as it reaches; the entry after the last written: 193 when the text
    // carried all 161 positions.
    long DecodeBetTable(double* table, const char* text, long length) const;

    // prefix, the amount ("%0.2lf" with a fraction, else "%0.0lf") and the
    // suffix (may be null) in the message buffer, cut to fit it.
    const char* FormatLimitText(const char* prefix, const char* suffix, double amount);
    // Points text 0 to 12 (pairs of prefix and suffix of messages 1 to 6,
    // then message 7's text) at the caller's text (kept by pointer; null
    // for none).
    void SetText(long index, const char* text);

    // The message of the last failed check (None after a passing one).
    EWqLimitMessage LastMessage() const { return m_lastMessage; }

    // Fields.
    double minTable;
    double maxTable;
    double minExtern;
    double minNr;
    double maxNr;
    double max2to1;
    double maxEven;
    double extLimits[kWqExtLimits];
    long extendedFlag;

private:
    // The maximum of one inside stake on a position of the group.
    double InsideMaximum(long group) const;
    long Fail(EWqLimitMessage message, double amount, const char** out);

    const CRouletteLayout* m_layout;
    const char* m_texts[kWqLimitTexts];
    EWqLimitMessage m_lastMessage;
    char m_message[kWqLimitMessageSize];
};

// The stake can stand on a bet table: a finite amount, not negative, on the
// quarter unit and below the codec's ceiling.
bool xWqIsStake(double stake);
