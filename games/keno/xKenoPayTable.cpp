/*
 * Looks up, fills, checks and converts keno's pay table, a flat array of 3 values by 10 picks by
 * 10 hits. The text form carries each amount as a count of halves, so encoding and decoding a
 * table can lose cents.
 */
#include "xKenoPayTable.h"

#include <cmath>
#include <cstdint>

#include "common/core/xMoney.h"
#include "common/game/xLayoutTableText.h"
#include "corekit/xErrorf.h"

double xQkPay(const double* payTable, long valueIndex, unsigned long picks, unsigned long hits)
{
    // More hits than picks also pay 0, whatever the table holds there.
    if (!payTable || valueIndex < 0 || valueIndex >= kQkValues || picks < 1 || picks > kQkMaxPicks || hits < 1
        || hits > picks)
        return 0;
    return payTable[xQkPayIndex(valueIndex, static_cast<long>(picks), static_cast<long>(hits))];
}

void xQkDefaultPayTable(double* payTable)
{
    for (long v = 0; v < kQkValues; ++v)
        for (long p = 1; p <= static_cast<long>(kQkMaxPicks); ++p)
            for (long h = 1; h <= static_cast<long>(kQkMaxPicks); ++h)
                payTable[xQkPayIndex(v, p, h)] = xCents(kQkDefaultValues[v] * static_cast<double>(kQkPayMultiples[p][h]));
}

bool xQkIsPayAmount(double amount)
{
    return std::isfinite(amount) && amount >= 0 && amount <= kQkMaxPayAmount && xCents(amount) == amount;
}

long xQkEncodePayTable(const double* payTable, char* text, long capacity)
{
    uint32_t fields[kQkPayTableSize];
    // An amount of 1.25 gives 2.5, is stored as 2 and decodes as 1.00. The largest, 65535.5, gives
    // 131071, the highest number 17 bits can hold.
    for (long index = 0; index < kQkPayTableSize; ++index) {
        if (!xQkIsPayAmount(payTable[index]))
            return xErrorf("xQkEncodePayTable: amount %ld (%f) is no pay amount", index, payTable[index]);
        // Whole halves, toward zero.
        fields[index] = static_cast<uint32_t>(payTable[index] * 2);
    }
    return xEncodeLayoutFields(fields, kQkPayTableSize, kQkPayFieldBits, text, capacity);
}

long xQkDecodePayTable(const char* text, long length, double* payTable)
{
    uint32_t fields[kQkPayTableSize];
    if (!text || length < 1)
        return xErrorf("xQkDecodePayTable: no pay table text");
    const long read = xDecodeLayoutFields(text, length, kQkPayFieldBits, fields, kQkPayTableSize);
    // The count is checked before the caller's table is written, so a short text changes nothing
    // in it.
    if (read != kQkPayTableSize)
        return xErrorf("xQkDecodePayTable: the text holds %ld of %ld amounts", read, kQkPayTableSize);
    for (long index = 0; index < kQkPayTableSize; ++index)
        payTable[index] = static_cast<double>(fields[index]) / 2;
    return 1;
}
