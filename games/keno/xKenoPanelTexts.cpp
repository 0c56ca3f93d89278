/*
 * Builds the text columns of keno's digit panels from numbers and the script's format texts. Each
 * format passes xQkFormatTakes before it reaches snprintf, because a conversion that does not
 * match its argument is undefined behaviour; a refused format yields an empty text. The column
 * builders add one entry per line and leave out entries that would pass the column limit.
 */
#include "xKenoPanelTexts.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "GameTables.h"
#include "common/core/xMoney.h"
#include "xKenoPayTable.h"

namespace {

// Appends the entry unless the column would pass its limit.
void Append(std::string& column, const std::string& entry)
{
    // An entry is left out whole, never cut, and a shorter one after it may still fit.
    if (column.size() + entry.size() <= kQkColumnChars)
        column += entry;
}

std::string FormatAmount(const std::string& format, double amount, const char* suffix)
{
    // The format \"%.2f%s\" with 1.5 and a line break gives \"1.50\" and the break. Longer results
    // are cut to the column limit by snprintf.
    char text[kQkColumnChars + 1] = {};
    if (xQkFormatTakes(format, "fs"))
        std::snprintf(text, sizeof text, format.c_str(), xCents(amount), suffix);
    return text;
}

std::string FormatBet(const std::string& format, double amount)
{
    char text[kQkColumnChars + 1] = {};
    if (xQkFormatTakes(format, "f"))
        std::snprintf(text, sizeof text, format.c_str(), xCents(amount));
    return text;
}

std::string FormatRound(const std::string& format, long round, const char* suffix)
{
    char text[kQkColumnChars + 1] = {};
    if (xQkFormatTakes(format, "ds"))
        std::snprintf(text, sizeof text, format.c_str(), round, suffix);
    return text;
}

std::string Count(unsigned long value)
{
    return std::to_string(value) + "\n";
}

} // namespace

// Walks the format and matches each conversion with the next kind. For \"%5.2f%s\" and \"fs\" it
// skips the 5 and the .2, matches f, then s, and returns true with 2 taken.
bool xQkFormatTakes(const std::string& format, const char* kinds)
{
    size_t taken = 0;
    const size_t wanted = std::strlen(kinds);
    for (size_t at = 0; at < format.size(); ++at) {
        if (format[at] != '%')
            continue;
        ++at;
        if (at < format.size() && format[at] == '%')
            continue;
        // Flags, a width and a precision, all as digits: no '*' that would
        // take an argument of its own.
        while (at < format.size() && std::strchr("-+ #0", format[at]))
            ++at;
        while (at < format.size() && std::isdigit(static_cast<unsigned char>(format[at])))
            ++at;
        if (at < format.size() && format[at] == '.') {
            ++at;
            while (at < format.size() && std::isdigit(static_cast<unsigned char>(format[at])))
                ++at;
        }
        // Refuses a format that ends inside a conversion or has more conversions than there are
        // arguments.
        if (at >= format.size() || taken >= wanted)
            return false;
        const char kind = kinds[taken++];
        if (kind == 'f' && std::strchr("fFeEgG", format[at]))
            continue;
        if (kind == 's' && format[at] == 's')
            continue;
        // The round is passed as a long, so \"%ld\" is accepted and \"%d\" is not.
        if (kind == 'd' && format[at] == 'l' && at + 1 < format.size() && std::strchr("di", format[at + 1])) {
            ++at;
            continue;
        }
        return false;
    }
    return taken == wanted;
}

TQkPaytableTexts xQkPaytableTexts(const TQkFormats& formats, const double* payTable, long valueIndex,
    unsigned long picks, double totalBet, double totalWon)
{
    TQkPaytableTexts texts;
    texts.bet = FormatBet(formats.bet, totalBet);
    texts.won = FormatAmount(formats.payValue, totalWon, "");
    if (picks == 0 || !payTable)
        return texts;
    // Starting at 10 works for fewer picks too: xQkPay gives 0 for more hits than picks, so with 3
    // picks the counts 10 to 4 are skipped.
    for (unsigned long hits = kQkMaxPicks; hits >= 1; --hits) {
        const double amount = xQkPay(payTable, valueIndex, picks, hits);
        if (amount <= 0)
            continue;
        Append(texts.hits, Count(hits));
        Append(texts.payout, FormatAmount(formats.payValue, amount, "\n"));
    }
    return texts;
}

TQkHitsTexts xQkHitsTexts(const TQkFormats& formats, CKenoHits& record)
{
    TQkHitsTexts texts;
    const uint32_t* values = record.GetArray();
    // Values come in pairs of round and hits. Testing index + 1 keeps an unpaired last value from
    // being read past and copes with an empty record.
    for (unsigned long index = 0; index + 1 < record.GetArraySize(); index += 2) {
        Append(texts.rounds, FormatRound(formats.rounds, static_cast<long>(values[index]), "\n"));
        Append(texts.hits, Count(values[index + 1]));
    }
    return texts;
}

std::string xQkRoundText(const TQkFormats& formats, long round)
{
    return round < 0 ? "---" : FormatRound(formats.rounds, round, "");
}
