/*
 * Builds the texts and numbers that the table tests feed in and compare against. Stakes given as
 * position and amount become a dense array, the limits codec turns that array into text, and the
 * two builders that carry a whole table embed this text together with its length. Expected lines
 * and the fixture's bet requests therefore share one encoder.
 */
#include "TableFixture.h"

#include <cstdio>

#include "CRouletteLimits.h"

const long kWqTestBetLimits[kWqBetLimits]
    = { 5, 500, 1, 100, 2, 200, 150, 10, 1000, 2, 200, 10, 400, 300, 25, 2500, 5, 400, 25, 1000, 800 };
const long kWqTestExtLimits[kWqExtBetLimits] = { 60, 90, 120, 0, 180, 120, 180, 240, 0, 360, 200, 300, 400, 0, 600 };
const long kWqTestBetTimes[kWqTimeLimits] = { 20, 30, 40 };

long xWqTestTableId(EWqVariant variant)
{
    return CRouletteLayout::Variant(variant).baseTableId + 9;
}

std::vector<double> xWqTable(const TWqStakes& stakes)
{
    std::vector<double> table(kWqTableEntries, 0.0);
    // Positions must lie from 0 to kWqTableEntries - 1, since the index goes in unchecked; those
    // not named stay at 0.
    for (const auto& [position, stake] : stakes)
        table[static_cast<size_t>(position)] = stake;
    return table;
}

std::string xWqTableText(const TWqStakes& stakes)
{
    CRouletteLimits codec;
    char text[kWqBetTextSize];
    const long length = codec.EncodeBetTable(xWqTable(stakes).data(), text, sizeof(text));
    // The codec's return value sets the size of the string, not a terminator in the buffer.
    return std::string(text, static_cast<size_t>(length));
}

namespace {

std::string Amount(double value)
{
    char text[64];
    // "%f" writes six decimals, so a stake of 5 reads 5.000000.
    std::snprintf(text, sizeof(text), "%f", value);
    return text;
}

} // namespace

std::string xWqTableInfo(long seat, long success, const TWqStakes& stakes)
{
    const std::string text = xWqTableText(stakes);
    return "{PlayerData WqPlayerTableInfo {L} " + std::to_string(seat) + ": SuccessFlag " + std::to_string(success)
        + "; Table " + text + "; TableLen " + std::to_string(text.size()) + "}";
}

std::string xWqPositionInfo(long seat, long success, long position, double stake)
{
    return "{PlayerData WqPlayerTableInfo {L} " + std::to_string(seat) + ": SuccessFlag " + std::to_string(success)
        + "; index " + std::to_string(position) + " " + Amount(stake) + "}";
}

std::string xWqSpinChunk(long seat, double payout, const TWqStakes& won)
{
    const std::string text = xWqTableText(won);
    return "{PlayerData WqPlayerSpin {L} " + std::to_string(seat) + ": WinAmount " + Amount(payout) + "; Table " + text
        + "; TableLen " + std::to_string(text.size()) + "}";
}
