/*
 * Holds the stake limits of a table, judges bets against them and packs bets into text. CheckBets
 * is the strict path: it stops at the first broken rule and reports it through Fail. CleanBets
 * instead zeroes stakes that cannot stand and succeeds in any case. Both ask the current layout
 * which positions exist and take group maxima from InsideMaximum, so the layout and limits have to
 * be set before either call. Messages share one buffer in the object, so a returned text lasts
 * only until the next call that writes it.
 */
#include "CRouletteLimits.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "CRouletteLayout.h"
#include "common/core/xMoney.h"
#include "common/game/xLayoutTableText.h"

namespace {

// Fills unset texts, so that the message formatting never meets a null entry in m_texts.
const char kEmptyText[] = "";

bool IsColumnOrDozen(long position)
{
    return position >= kWqFirstColumnDozen && position <= kWqLastColumnDozen;
}

bool IsEvenChance(long position)
{
    return position >= kWqFirstEvenChance && position <= kWqLastEvenChance;
}

bool IsOutside(long position)
{
    return IsColumnOrDozen(position) || IsEvenChance(position);
}

// The 14-bit field of a stake: trunc(stake * 4), its low bits; a stake that
// is no amount travels as 0.
uint32_t StakeField(double stake)
{
    // With units of a quarter, 2.60 becomes 10 and is decoded as 2.50. The fmod also brings large
    // values into range before the cast, since converting a double that does not fit is undefined.
    const double units = std::trunc(stake / kWqStakeUnit);
    if (!std::isfinite(units) || units < 0)
        return 0;
    return static_cast<uint32_t>(std::fmod(units, kWqStakeCeiling / kWqStakeUnit));
}

} // namespace

// Accepts whole multiples of kWqStakeUnit below the ceiling, 0 included: 0.75 is three quarters
// and passes, 0.60 is 2.4 of them and does not.
bool xWqIsStake(double stake)
{
    if (!std::isfinite(stake) || stake < 0 || stake >= kWqStakeCeiling)
        return false;
    const double units = stake / kWqStakeUnit;
    return units == std::floor(units);
}

CRouletteLimits::CRouletteLimits()
    : minTable(kWqDefaultMinTable)
    , maxTable(kWqDefaultMaxTable)
    , minExtern(kWqDefaultMinExtern)
    , minNr(kWqDefaultMinNr)
    , maxNr(kWqDefaultMaxNr)
    , max2to1(kWqDefaultMax2to1)
    , maxEven(kWqDefaultMaxEven)
    , extLimits {}
    , extendedFlag(0)
    , m_layout(&CRouletteLayout::Of(EWqVariant::American))
    , m_lastMessage(EWqLimitMessage::None)
    , m_message {}
{
    SetExtLimits(kWqDefaultExtLimits);
    for (const char*& text : m_texts)
        text = kEmptyText;
}

void CRouletteLimits::SetLayout(const CRouletteLayout* layout)
{
    // Null is ignored, so m_layout, which starts as the American layout, can be used everywhere
    // without a test.
    if (layout)
        m_layout = layout;
}

void CRouletteLimits::SetText(long index, const char* text)
{
    // Only the pointer is kept, so the text has to outlive its use here.
    if (index >= 0 && index < kWqLimitTexts)
        m_texts[index] = text ? text : kEmptyText;
}

void CRouletteLimits::SetExtLimits(const double* limits)
{
    for (long i = 0; i < kWqExtLimits; ++i)
        extLimits[i] = limits[i];
}

void CRouletteLimits::GetExtLimits(double* limits) const
{
    for (long i = 0; i < kWqExtLimits; ++i)
        limits[i] = extLimits[i];
}

void CRouletteLimits::ResetExtLimits()
{
    // Limits set per group are kept while the flag is on; otherwise each group falls back to
    // maxNr.
    if (extendedFlag)
        return;
    for (double& limit : extLimits)
        limit = maxNr;
}

void CRouletteLimits::SetLevel(const long* betLimits, const long* extended, long level)
{
    if (level < 0 || level >= kWqLevels)
        return;
    // The levels lie one after another. The order within a level is not that of the constructor:
    // minExtern follows the two number limits, and maxEven comes before max2to1.
    const long* seven = betLimits + kWqLevelLimits * level;
    minTable = static_cast<double>(seven[0]);
    maxTable = static_cast<double>(seven[1]);
    minNr = static_cast<double>(seven[2]);
    maxNr = static_cast<double>(seven[3]);
    minExtern = static_cast<double>(seven[4]);
    maxEven = static_cast<double>(seven[5]);
    max2to1 = static_cast<double>(seven[6]);
    // Without this table the group limits keep their earlier values.
    if (extended)
        for (long i = 0; i < kWqExtLimits; ++i)
            extLimits[i] = static_cast<double>(extended[kWqExtLimits * level + i]);
}

double CRouletteLimits::InsideMaximum(long group) const
{
    if (!extendedFlag || group == kWqGroupStraight)
        return maxNr;
    // Straight bets have no entry in extLimits, as they use maxNr in either mode; hence the
    // shifted index.
    if (group > kWqGroupStraight && group <= kWqGroupSixLine)
        return extLimits[group - 2];
    // With a maximum of 0, no stake on an unknown group can pass.
    return 0;
}

const char* CRouletteLimits::FormatLimitText(const char* prefix, const char* suffix, double amount)
{
    // Whole results print without decimals, others with two: 5 gives "5", 2.5 gives "2.50".
    const double cents = xCents(amount);
    char number[64];
    if (!std::isfinite(cents))
        std::snprintf(number, sizeof(number), "%s", "?");
    else if (cents != std::floor(cents))
        std::snprintf(number, sizeof(number), "%0.2lf", cents);
    else
        std::snprintf(number, sizeof(number), "%0.0lf", cents);
    std::snprintf(m_message, sizeof(m_message), "%s%s%s", prefix ? prefix : "", number, suffix ? suffix : "");
    return m_message;
}

// Returns 0 in every case, so that CheckBets can report and refuse in one statement.
long CRouletteLimits::Fail(EWqLimitMessage message, double amount, const char** out)
{
    m_lastMessage = message;
    if (message == EWqLimitMessage::NotEnoughMoney) {
        std::snprintf(m_message, sizeof(m_message), "%s", m_texts[kWqLimitTexts - 1]);
    } else {
        // The texts come in pairs of prefix and suffix: message 1 uses entries 0 and 1, message 3
        // entries 4 and 5. A value below 1 would index before the array. NotEnoughMoney carries no
        // amount and takes the last entry alone.
        const long pair = 2 * (static_cast<long>(message) - 1);
        FormatLimitText(m_texts[pair], m_texts[pair + 1], amount);
    }
    if (out)
        *out = m_message;
    return 0;
}

// table is indexed by position and has to reach kWqLastPosition. After a failure inside the loop,
// *total holds only the stakes before the failing position.
long CRouletteLimits::CheckBets(
    const double* table, double cash, double* total, long final, const char** message, long allowEmpty)
{
    double ignored = 0;
    double& sum = total ? *total : ignored;
    sum = 0;
    m_message[0] = '\0';
    // Set before any check, so that the caller has an empty text on success.
    if (message)
        *message = m_message;
    m_lastMessage = EWqLimitMessage::None;

    double inside = 0;
    double outside = 0;
    for (long position = kWqFirstPosition; position <= kWqLastPosition; ++position) {
        const double stake = table[position];
        if (stake == 0)
            continue;
        // A position of another variant has no bet to hold the stake: its
        // maximum is nothing.
        if (!m_layout->Has(position))
            return Fail(EWqLimitMessage::InsideAboveMaximum, 0, message);
        if (IsOutside(position)) {
            // Until the bets are final an outside stake needs only minNr, which lets a player
            // build it up to minExtern chip by chip.
            const double minimum = final ? minExtern : minNr;
            const double maximum = IsColumnOrDozen(position) ? max2to1 : maxEven;
            // A value that is no stake at all, NaN included, is reported as below the minimum.
            if (!xWqIsStake(stake) || stake < minimum)
                return Fail(EWqLimitMessage::OutsideBelowMinimum, minimum, message);
            if (stake > maximum)
                return Fail(EWqLimitMessage::OutsideAboveMaximum, maximum, message);
            outside += stake;
        } else {
            const double maximum = InsideMaximum(m_layout->Group(position));
            if (!xWqIsStake(stake) || stake < minNr)
                return Fail(EWqLimitMessage::InsideBelowMinimum, minNr, message);
            if (stake > maximum)
                return Fail(EWqLimitMessage::InsideAboveMaximum, maximum, message);
            inside += stake;
        }
        sum += stake;
    }
    if (final) {
        // Outside and inside bets have to reach the minimum separately: with minTable 10, outside
        // 10 and inside 5 fail although they make 15.
        if (outside > 0 && outside < minTable)
            return Fail(EWqLimitMessage::BelowTableMinimum, minTable, message);
        if (inside > 0 && inside < minTable)
            return Fail(EWqLimitMessage::BelowTableMinimum, minTable, message);
        // After the two tests above, only a table without stakes can still fall short here.
        if (!allowEmpty && inside + outside < minTable)
            return Fail(EWqLimitMessage::BelowTableMinimum, minTable, message);
    }
    // Only the inside bets count toward the table maximum; outside stakes have just their own
    // limits.
    if (inside > maxTable)
        return Fail(EWqLimitMessage::AboveTableMaximum, maxTable, message);
    // Written as a negation so that a NaN on either side refuses the bets.
    if (!(sum <= xCents(cash)))
        return Fail(EWqLimitMessage::NotEnoughMoney, 0, message);
    return 1;
}

long CRouletteLimits::CleanBets(double* table, double, double* total, long, const char** message)
{
    // *total is 0 here whatever stakes remain; unlike CheckBets, no sum is handed back.
    if (total)
        *total = 0;
    m_message[0] = '\0';
    if (message)
        *message = m_message;
    // What can stand on no table goes first, in either mode.
    for (long position = kWqFirstPosition; position <= kWqLastPosition; ++position)
        if (table[position] != 0 && (!m_layout->Has(position) || !xWqIsStake(table[position])))
            table[position] = 0;

    // Summed after the invalid stakes are gone, so a NaN cannot spoil it, and fixed before the
    // next loop, so clearing one stake there does not change the verdict on later ones.
    double insideSum = 0;
    for (long position = kWqFirstPosition; position <= kWqLastPosition; ++position)
        if (!IsOutside(position))
            insideSum += table[position];
    for (long position = kWqFirstPosition; position <= kWqLastPosition; ++position) {
        double& stake = table[position];
        if (stake == 0)
            continue;
        if (IsOutside(position)) {
            const double maximum = IsColumnOrDozen(position) ? max2to1 : maxEven;
            // Applies minExtern in either mode, as CheckBets does for final bets.
            if (stake < minExtern || stake > maximum)
                stake = 0;
        } else if (insideSum < minTable) {
            // Inside bets that together miss the table minimum all go, whatever their single size.
            stake = 0;
        } else if (extendedFlag && stake > InsideMaximum(m_layout->Group(position))) {
            // Single inside stakes are held to their group's maximum only
            // when the table checks by bet group.
            stake = 0;
        }
    }
    return 1;
}

long CRouletteLimits::EncodeBetTable(const double* table, char* text, long size) const
{
    uint32_t fields[kWqPositionCount];
    // Field i belongs to position kWqFirstPosition + i; DecodeBetTable relies on the same order
    // and width.
    for (long i = 0; i < kWqPositionCount; ++i)
        fields[i] = StakeField(table[kWqFirstPosition + i]);
    return xEncodeLayoutFields(fields, kWqPositionCount, kWqStakeFieldBits, text, size);
}

long CRouletteLimits::DecodeBetTable(double* table, const char* text, long length) const
{
    uint32_t fields[kWqPositionCount];
    // Fields beyond the table's positions are passed over.
    const long read = xDecodeLayoutFields(text, length, kWqStakeFieldBits, fields, kWqPositionCount);
    for (long i = 0; i < read; ++i)
        table[kWqFirstPosition + i] = fields[i] * kWqStakeUnit;
    // Returns the first position not filled: ten fields fill 32 to 41 and give 42. Entries from
    // there on keep their old values, so the caller has to clear the table beforehand if they
    // should be empty.
    return kWqFirstPosition + read;
}
