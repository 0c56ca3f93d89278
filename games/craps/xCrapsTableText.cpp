/*
 * Converts craps tables between amounts and the text that table messages carry. Going out,
 * EncodeBetTable turns doubles into tenths, xJzEncodeTable turns those into fields through
 * ToField, and xEncodeLayoutFields writes the text; DecodeBetTable comes back through
 * xJzDecodeTable and FromField. The three win codes bypass the scaling in both directions and take
 * the topmost field values, so they cannot be confused with an amount.
 */
#include "xCrapsTableText.h"

#include <cmath>
#include <cstdint>

#include "common/game/xLayoutTableText.h"
#include "corekit/xErrorf.h"

namespace {

constexpr uint32_t kFieldNoDecision = 0x3FFFF;
constexpr uint32_t kFieldLost = 0x3FFFE;
constexpr uint32_t kFieldReturned = 0x3FFFD;
// Amounts beyond this are no money at a table (far above every limit).
constexpr double kMaxAmount = 1e12;

bool IsCode(TJzTenths value)
{
    return value == kJzNoDecision || value == kJzLost || value == kJzReturned;
}

long ToField(TJzTenths value, uint32_t* field)
{
    if (value == kJzNoDecision)
        *field = kFieldNoDecision;
    else if (value == kJzLost)
        *field = kFieldLost;
    else if (value == kJzReturned)
        *field = kFieldReturned;
    else if (value >= 0 && value <= kJzMaxTravelTenths)
        *field = static_cast<uint32_t>(value);
    else
        return 0;
    return 1;
}

// Fields between the largest amount and the codes mean nothing: 163830 is 16383.0, while 200000
// returns 0 and leaves value as it was.
long FromField(uint32_t field, TJzTenths* value)
{
    if (field == kFieldNoDecision)
        *value = kJzNoDecision;
    else if (field == kFieldLost)
        *value = kJzLost;
    else if (field == kFieldReturned)
        *value = kJzReturned;
    else if (field <= kJzMaxTravelTenths)
        *value = field;
    else
        return 0;
    return 1;
}

} // namespace

long xJzToTenths(double amount, TJzTenths most, TJzTenths* tenths)
{
    if (!std::isfinite(amount) || amount < 0 || amount > kMaxAmount)
        return 0;
    const double scaled = amount * kJzTenthsPerUnit;
    const double whole = std::round(scaled);
    // Most tenths have no exact double, so a millionth of slack is allowed around the whole
    // number. 2.5 gives 25 and passes; 2.55 gives 25.5, half a tenth off, and is refused.
    if (std::fabs(scaled - whole) > 1e-6 || whole > static_cast<double>(most))
        return 0;
    *tenths = static_cast<TJzTenths>(whole);
    return 1;
}

double xJzAmount(TJzTenths tenths)
{
    // A code keeps its value: dividing would turn -1 into -0.1, which is no code.
    return IsCode(tenths) ? static_cast<double>(tenths)
                          : static_cast<double>(tenths) / static_cast<double>(kJzTenthsPerUnit);
}

TJzTenths xJzCashTenths(double cash)
{
    if (!std::isfinite(cash) || cash <= 0 || cash > kMaxAmount)
        return 0;
    // Whole cents first: the cash is booked in cents.
    const auto cents = static_cast<TJzTenths>(std::llround(cash * 100));
    // Integer division drops the odd cents: 12.37 becomes 1237 cents and then 123 tenths.
    return cents / 10;
}

long xJzEncodeTable(const TJzTenths* table, char* text, long capacity)
{
    uint32_t fields[kJzPositions];
    for (long i = 0; i < kJzPositions; ++i)
        if (!ToField(table[i], &fields[i]))
            return xErrorf("EncodeBetTable: %s holds %.1f, which a table text cannot carry", kJzPositionNames[i],
                xJzAmount(table[i]));
    return xEncodeLayoutFields(fields, kJzPositions, kJzFieldBits, text, capacity);
}

long xJzDecodeTable(TJzTenths* table, const char* text, long length)
{
    uint32_t fields[kJzPositions];
    bool more = false;
    const long read = xDecodeLayoutFields(text, length, kJzFieldBits, fields, kJzPositions, &more);
    // A text of more positions than the layout has is no table of it.
    if (more)
        return xErrorf("DecodeBetTable: the text holds more than %ld positions", kJzPositions);
    // The entries before a bad field are already written when the reading stops, so a caller must
    // compare the result with kJzPositions before using the table as complete.
    for (long i = 0; i < read; ++i)
        if (!FromField(fields[i], &table[i])) {
            xErrorf("DecodeBetTable: field %lu of %s is no amount of a table", static_cast<unsigned long>(fields[i]),
                kJzPositionNames[i]);
            return i;
        }
    return read;
}

long EncodeBetTable(const double* table, char* text, long capacity)
{
    TJzTenths tenths[kJzPositions];
    for (long i = 0; i < kJzPositions; ++i) {
        const double value = table[i];
        // xJzToTenths refuses negative values, so the codes are picked out first; -4 or -1.5 falls
        // through to it and is refused.
        if (value == -1 || value == -2 || value == -3)
            tenths[i] = static_cast<TJzTenths>(value);
        else if (!xJzToTenths(value, kJzMaxTravelTenths, &tenths[i]))
            return xErrorf("EncodeBetTable: %s holds %g, which a table text cannot carry", kJzPositionNames[i], value);
    }
    return xJzEncodeTable(tenths, text, capacity);
}

long DecodeBetTable(double* table, const char* text, long length)
{
    TJzTenths tenths[kJzPositions];
    const long read = xJzDecodeTable(tenths, text, length);
    for (long i = 0; i < read; ++i)
        table[i] = xJzAmount(tenths[i]);
    return read;
}
