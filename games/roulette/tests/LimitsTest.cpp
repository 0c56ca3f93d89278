// The table limits: the checks of a bet table by the seven limits and by bet
// group, the cleaning, the messages, and the codec of a bet table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "CRouletteLayout.h"
#include "CRouletteLimits.h"
#include "TableFixture.h"
#include "corekit/testing/TestGlobals.h"

namespace {

using xWqLimitsTest = CGlobalsTest;

// NaN compares false with every number, so a check written only as stake < minimum would let it
// through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr long kRed = 178;
constexpr long kFirstDozen = 173;
constexpr long kSplit12 = 33; // 1/2
constexpr long kEuroOnly183 = 183; // 0/00 on the American table, nothing on the others

// Limits: MinTable 5, MaxTable 500, MinExtern 2, MinNr 1, MaxNr 150,
// Max2to1 100, MaxEven 100; extended limits 100 for the splits.
CRouletteLimits TestLimits(EWqVariant variant = EWqVariant::American)
{
    // The amounts 5, 500, 2, 1 and 150 differ, so the number in a message tells which limit was
    // hit; Max2to1, MaxEven and the groups share 100. The gap between the group limit 100 and
    // MaxNr 150 lets a split of 120 tell the two ways of checking apart.
    CRouletteLimits limits;
    limits.SetLayout(&CRouletteLayout::Of(variant));
    limits.minTable = 5;
    limits.maxTable = 500;
    limits.minExtern = 2;
    limits.minNr = 1;
    limits.maxNr = 150;
    limits.max2to1 = 100;
    limits.maxEven = 100;
    const double extended[kWqExtLimits] = { 100, 100, 100, 0, 100 };
    limits.SetExtLimits(extended);
    return limits;
}

long Straight(long number)
{
    // The European row of the cleaning test uses this helper as well, so it relies on 5 having the
    // same position on both tables.
    return CRouletteLayout::Of(EWqVariant::American).StraightPosition(number);
}

} // namespace

TEST_F(xWqLimitsTest, CheckBetsRows)
{
    const struct {
        const char* name;
        // MinTable and MaxTable are not held against the grand total. 450 inside with 100 on red
        // passes a MaxTable of 500 although the sum is 550, and 10 on 17 does not make up for 2 on
        // red, which misses the MinTable of 5.
        TWqStakes stakes;
        // 1 once the player has finished betting. MinTable and MinExtern wait for that: 1 on a
        // dozen passes while being laid and fails against 2 when finished. MinNr does not wait, so
        // 0.5 on a number fails at once.
        long final;
        // Lets a finished table without stakes pass, which would otherwise fail against MinTable.
        long allowEmpty;
        // Chooses the check by bet group. 120 on the split 1/2 stands by the seven limits, but
        // goes over the 100 of its group.
        bool extended;
        // A position the variant lacks is treated as an inside bet with a maximum of 0, so 10 on
        // 183 is above the maximum on the European table and passes on the American one.
        EWqVariant variant;
        // Held against inside and outside stakes together: 60 + 50 = 110 passes with a cash of 110
        // and fails with 109.99.
        double cash;
        // A stake that is no valid amount is reported as below the minimum, inside or outside by
        // its position. The amount named is then 1, even for -5 on red, where MinExtern is 2. 2.1
        // is refused because 2.1 * 4 = 8.4 is not whole; 2.75 * 4 = 11 stands.
        EWqLimitMessage message; // None: it passes
        const char* text; // the bare amount of the message
        // Positions are checked in rising order, and a stake that breaks its own limit ends the
        // check before it is added: 10 on 1 and 200 on 2 report 10. The limits of the table and
        // the cash are judged on finished sums, so 3 * 150 + 51 reports 501.
        double total; // the total it reports
    } kRows[] = {
        { "empty, being laid", {}, 0, 0, false, EWqVariant::American, 1000, EWqLimitMessage::None, "", 0 },
        { "empty, finished", {}, 1, 0, false, EWqVariant::American, 1000, EWqLimitMessage::BelowTableMinimum, "5", 0 },
        { "empty, finished, empty allowed", {}, 1, 1, false, EWqVariant::American, 1000, EWqLimitMessage::None, "", 0 },
        { "2 on red and 10 on 17, finished", { { kRed, 2 }, { Straight(17), 10 } }, 1, 0, false, EWqVariant::American,
            1000, EWqLimitMessage::BelowTableMinimum, "5", 12 },
        { "1 on a dozen, being laid", { { kFirstDozen, 1 } }, 0, 0, false, EWqVariant::American, 1000,
            EWqLimitMessage::None, "", 1 },
        { "1 on a dozen, finished", { { kFirstDozen, 1 } }, 1, 0, false, EWqVariant::American, 1000,
            EWqLimitMessage::OutsideBelowMinimum, "2", 0 },
        { "inside 450 and 100 on red",
            { { Straight(1), 150 }, { Straight(2), 150 }, { Straight(3), 150 }, { kRed, 100 } }, 1, 0, false,
            EWqVariant::American, 1000, EWqLimitMessage::None, "", 550 },
        { "inside above MaxTable",
            { { Straight(1), 150 }, { Straight(2), 150 }, { Straight(3), 150 }, { Straight(4), 51 } }, 0, 0, false,
            EWqVariant::American, 1000, EWqLimitMessage::AboveTableMaximum, "500", 501 },
        { "120 on a split, seven limits", { { kSplit12, 120 } }, 0, 0, false, EWqVariant::American, 1000,
            EWqLimitMessage::None, "", 120 },
        { "120 on a split, by group", { { kSplit12, 120 } }, 0, 0, true, EWqVariant::American, 1000,
            EWqLimitMessage::InsideAboveMaximum, "100", 0 },
        { "a straight-up above MaxNr", { { Straight(5), 151 } }, 0, 0, false, EWqVariant::American, 1000,
            EWqLimitMessage::InsideAboveMaximum, "150", 0 },
        { "a straight-up below MinNr", { { Straight(5), 0.5 } }, 0, 0, false, EWqVariant::American, 1000,
            EWqLimitMessage::InsideBelowMinimum, "1", 0 },
        { "a dozen above Max2to1", { { kFirstDozen, 100.25 } }, 0, 0, false, EWqVariant::American, 1000,
            EWqLimitMessage::OutsideAboveMaximum, "100", 0 },
        { "red above MaxEven", { { kRed, 101 } }, 0, 0, false, EWqVariant::American, 1000,
            EWqLimitMessage::OutsideAboveMaximum, "100", 0 },
        { "the lowest position's fault is named", { { Straight(2), 0.25 }, { Straight(1), 200 } }, 0, 0, false,
            EWqVariant::American, 1000, EWqLimitMessage::InsideAboveMaximum, "150", 0 },
        { "the check stops at the fault", { { Straight(1), 10 }, { Straight(2), 200 } }, 0, 0, false,
            EWqVariant::American, 1000, EWqLimitMessage::InsideAboveMaximum, "150", 10 },
        { "more than the cash", { { Straight(1), 60 }, { kRed, 50 } }, 0, 0, false, EWqVariant::American, 109.99,
            EWqLimitMessage::NotEnoughMoney, "", 110 },
        { "all the cash", { { Straight(1), 60 }, { kRed, 50 } }, 0, 0, false, EWqVariant::American, 110,
            EWqLimitMessage::None, "", 110 },
        { "0/00 on the American table", { { kEuroOnly183, 10 } }, 0, 0, false, EWqVariant::American, 1000,
            EWqLimitMessage::None, "", 10 },
        { "0/00 on the European table", { { kEuroOnly183, 10 } }, 0, 0, false, EWqVariant::European, 1000,
            EWqLimitMessage::InsideAboveMaximum, "0", 0 },
        { "190 on the French table by group", { { 190, 10 } }, 0, 0, true, EWqVariant::French, 1000,
            EWqLimitMessage::InsideAboveMaximum, "0", 0 },
        { "a stake that is no number", { { Straight(7), kNaN } }, 0, 0, false, EWqVariant::American, 1000,
            EWqLimitMessage::InsideBelowMinimum, "1", 0 },
        { "a stake below 0", { { kRed, -5 } }, 0, 0, false, EWqVariant::American, 1000,
            EWqLimitMessage::OutsideBelowMinimum, "1", 0 },
        { "a stake off the quarter unit", { { Straight(7), 2.1 } }, 0, 0, false, EWqVariant::American, 1000,
            EWqLimitMessage::InsideBelowMinimum, "1", 0 },
        { "quarters stand", { { Straight(7), 2.75 } }, 0, 0, false, EWqVariant::American, 1000, EWqLimitMessage::None,
            "", 2.75 },
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        CRouletteLimits limits = TestLimits(row.variant);
        limits.extendedFlag = row.extended ? 1 : 0;
        const std::vector<double> table = xWqTable(row.stakes);
        // Neither -1 nor a null message is a result the rows expect, so both show when CheckBets
        // leaves an output unwritten, also where the check passes.
        double total = -1;
        const char* message = nullptr;
        const long passed = limits.CheckBets(table.data(), row.cash, &total, row.final, &message, row.allowEmpty);
        EXPECT_EQ(passed, row.message == EWqLimitMessage::None ? 1 : 0);
        EXPECT_EQ(limits.LastMessage(), row.message);
        ASSERT_NE(message, nullptr);
        EXPECT_STREQ(message, row.text);
        // An exact comparison is sound here because the totals are sums of quarters, which a
        // double holds without rounding.
        EXPECT_EQ(total, row.total);
    }
}

TEST_F(xWqLimitsTest, MessagesCarryTheOwnersTexts)
{
    CRouletteLimits limits = TestLimits();
    // The order is fixed: six pairs of a text before and a text after the amount, then the single
    // text for missing money, which takes no amount. The pairs are outside below and above, inside
    // below and above, table below and above. Different marks in each text reveal a swapped pair
    // or side.
    const char* const kTexts[kWqLimitTexts] = { "out<", ">out", "OUT<", ">OUT", "in<", ">in", "IN<", ">IN", "tab<",
        ">tab", "TAB<", ">TAB", "Not enough money" };
    for (long i = 0; i < kWqLimitTexts; ++i)
        limits.SetText(i, kTexts[i]);
    const struct {
        TWqStakes stakes;
        long final;
        double cash;
        const char* text;
    } kRows[] = {
        { { { kFirstDozen, 1 } }, 1, 1000, "out<2>out" },
        { { { kRed, 101 } }, 0, 1000, "OUT<100>OUT" },
        { { { Straight(3), 0.5 } }, 0, 1000, "in<1>in" },
        { { { Straight(3), 200 } }, 0, 1000, "IN<150>IN" },
        { { { kRed, 3 } }, 1, 1000, "tab<5>tab" },
        { { { Straight(1), 150 }, { Straight(2), 150 }, { Straight(3), 150 }, { Straight(4), 51 } }, 0, 1000,
            "TAB<500>TAB" },
        { { { kRed, 10 } }, 0, 5, "Not enough money" },
    };
    for (const auto& row : kRows) {
        double total = 0;
        const char* message = nullptr;
        // The table made by xWqTable lives until the end of this statement, long enough for the
        // call; the message is read afterwards and so must not depend on the table.
        EXPECT_EQ(limits.CheckBets(xWqTable(row.stakes).data(), row.cash, &total, row.final, &message, 0), 0);
        EXPECT_STREQ(message, row.text);
    }
    // A whole amount is written without decimals, another one with two: 12 gives "12" and 12.5
    // gives "12.50". A null text counts as an empty one.
    EXPECT_STREQ(limits.FormatLimitText("max ", " $", 12.5), "max 12.50 $");
    EXPECT_STREQ(limits.FormatLimitText("max ", nullptr, 12), "max 12");
    // Texts too long for the buffer are cut, never written past it.
    const std::string longText(500, 'x');
    // The two texts have 1001 characters with the amount. What remains is one less than the
    // buffer's size, which leaves room for the terminating zero.
    const std::string cut = limits.FormatLimitText(longText.c_str(), longText.c_str(), 1);
    EXPECT_EQ(cut.size(), static_cast<size_t>(kWqLimitMessageSize - 1));
    // The format characters of a text are only text.
    EXPECT_STREQ(limits.FormatLimitText("%s%n", "%d", 3), "%s%n3%d");
}

// Cleaning is not the same as checking: by the seven limits 0.5 on 1 and 300 on 2 both stay,
// though CheckBets would refuse either, because their sum of 300.5 lies between MinTable and
// MaxTable. An inside sum of 2 + 2 = 4 is below 5 and takes both stakes away, while 10 on red
// stays.
TEST_F(xWqLimitsTest, CleanBetsRows)
{
    const struct {
        const char* name;
        TWqStakes stakes;
        bool extended;
        EWqVariant variant;
        // The stakes left over; a position not listed here must end as 0. By group, 120 on a split
        // goes and 10 on a number stays, since 10 alone still reaches MinTable.
        TWqStakes cleaned;
    } kRows[] = {
        { "an inside total below MinTable leaves the valid outside stakes",
            { { Straight(1), 2 }, { Straight(2), 2 }, { kRed, 10 }, { kFirstDozen, 1 }, { 179, 150 } }, false,
            EWqVariant::American, { { kRed, 10 } } },
        { "single inside stakes stand by the seven limits", { { Straight(1), 0.5 }, { Straight(2), 300 } }, false,
            EWqVariant::American, { { Straight(1), 0.5 }, { Straight(2), 300 } } },
        { "by group an inside stake above its group's maximum goes",
            { { kSplit12, 120 }, { Straight(2), 10 }, { kRed, 200 } }, true, EWqVariant::American,
            { { Straight(2), 10 } } },
        { "by group the inside stakes go below MinTable", { { kSplit12, 4 }, { kRed, 50 } }, true, EWqVariant::American,
            { { kRed, 50 } } },
        { "positions of another wheel go", { { 183, 10 }, { 184, 10 }, { Straight(5), 10 } }, false,
            EWqVariant::European, { { Straight(5), 10 } } },
        { "what is no stake goes",
            { { Straight(5), kNaN }, { Straight(6), -3 }, { Straight(7), 2.1 }, { Straight(8), 9 } }, false,
            EWqVariant::American, { { Straight(8), 9 } } },
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        CRouletteLimits limits = TestLimits(row.variant);
        limits.extendedFlag = row.extended ? 1 : 0;
        std::vector<double> table = xWqTable(row.stakes);
        double total = -1;
        const char* message = nullptr;
        EXPECT_EQ(limits.CleanBets(table.data(), 1000, &total, 1, &message), 1);
        // CleanBets reports a total of 0 and an empty message even in the rows where stakes
        // remain, so the total cannot be used as the sum of what is left.
        EXPECT_EQ(total, 0);
        EXPECT_STREQ(message, "");
        // The loop begins at 0 and not at the first position, so a write to the entries below the
        // positions would show as well.
        for (long p = 0; p < kWqTableEntries; ++p) {
            const auto expected = row.cleaned.find(p);
            EXPECT_EQ(table[static_cast<size_t>(p)], expected == row.cleaned.end() ? 0.0 : expected->second)
                << "position " << p;
        }
    }
}

TEST_F(xWqLimitsTest, TheLevelsAndTheExtendedLimits)
{
    CRouletteLimits limits;
    // A new object already has usable limits, before a layout or a level is set.
    EXPECT_EQ(limits.minTable, 5);
    EXPECT_EQ(limits.maxTable, 500);
    EXPECT_EQ(limits.extLimits[0], 100);
    limits.SetLevel(kWqTestBetLimits, kWqTestExtLimits, 1);
    EXPECT_EQ(limits.minTable, 10);
    EXPECT_EQ(limits.maxTable, 1000);
    EXPECT_EQ(limits.minNr, 2);
    EXPECT_EQ(limits.maxNr, 200);
    EXPECT_EQ(limits.minExtern, 10);
    EXPECT_EQ(limits.maxEven, 400);
    EXPECT_EQ(limits.max2to1, 300);
    double extended[kWqExtLimits] = {};
    limits.GetExtLimits(extended);
    // SetLevel takes over the level's own extended limits although the extended flag is not set;
    // it is ResetExtLimits that looks at the flag.
    EXPECT_EQ(std::vector<double>(extended, extended + kWqExtLimits), (std::vector<double> { 120, 180, 240, 0, 360 }));
    // Without the extended flag every extended limit is MaxNr.
    limits.ResetExtLimits();
    EXPECT_EQ(limits.extLimits[4], 200);
    limits.SetLevel(kWqTestBetLimits, kWqTestExtLimits, 2);
    // The flag has to be set before ResetExtLimits, which then brings back the limits of the
    // current level: 600 for the last group instead of MaxNr.
    limits.extendedFlag = 1;
    limits.ResetExtLimits();
    EXPECT_EQ(limits.extLimits[4], 600);
    // A level of none changes nothing.
    limits.SetLevel(kWqTestBetLimits, kWqTestExtLimits, 3);
    // 25 is the MinTable of level 2, set before the call with level 3.
    EXPECT_EQ(limits.minTable, 25);
}

// --- the codec ------------------------------------------------------------------------

namespace {

// The text of a table worked out by hand: the tokens of the run-length
// packing (runs of equal 14-bit fields, at most 16 a token) as bits, padded
// with zero bits to a byte, in uu lines after the letter.
std::string HandEncoded(const std::vector<uint32_t>& fields)
{
    // One entry for each bit, highest bit first, which keeps this second way of writing the format
    // simple enough to check by eye and independent of the codec under test.
    std::vector<int> bits;
    const auto put = [&bits](uint32_t value, int width) {
        for (int b = width - 1; b >= 0; --b)
            bits.push_back((value >> b) & 1);
    };
    for (size_t i = 0; i < fields.size();) {
        size_t run = 1;
        // The length is stored less one in 4 bits, so 16 is the longest run a token can hold; a
        // longer one goes on in the next token.
        while (i + run < fields.size() && fields[i + run] == fields[i] && run < 16)
            ++run;
        // A single field takes 1 + 14 = 15 bits, a run 1 + 4 + 14 = 19. An empty table of 161
        // fields is ten runs of 16 and one single: 10 * 19 + 15 = 205 bits.
        if (run == 1) {
            put(0, 1);
        } else {
            put(1, 1);
            put(static_cast<uint32_t>(run - 1), 4);
        }
        put(fields[i], 14);
        i += run;
    }
    // The 205 bits of an empty table become 208, which are 26 bytes.
    while (bits.size() % 8)
        bits.push_back(0);
    std::vector<unsigned> bytes;
    for (size_t i = 0; i < bits.size(); i += 8) {
        unsigned byte = 0;
        for (size_t b = 0; b < 8; ++b)
            byte = (byte << 1) | static_cast<unsigned>(bits[i + b]);
        bytes.push_back(byte);
    }
    std::string text = "Z";
    for (size_t start = 0; start < bytes.size(); start += 45) {
        const size_t n = std::min<size_t>(45, bytes.size() - start);
        // A line starts with its number of bytes as a character: 32 + 26 = 58 is ':' for the empty
        // table, and a full line of 45 bytes starts with 'M'.
        text += static_cast<char>(32 + n);
        for (size_t g = 0; g < n; g += 3) {
            const unsigned b0 = bytes[start + g];
            // Bytes missing from the last group of three count as 0. Four characters are written
            // all the same, and the count at the start of the line tells which bytes are real.
            const unsigned b1 = g + 1 < n ? bytes[start + g + 1] : 0;
            const unsigned b2 = g + 2 < n ? bytes[start + g + 2] : 0;
            // Three bytes are cut into four values of 6 bits, from 0 to 63, and moved up by 32
            // into printable characters. A 0 is therefore a space, so spaces in the text must be
            // kept.
            for (unsigned six : { b0 >> 2, ((b0 << 4) | (b1 >> 4)) & 63, ((b1 << 2) | (b2 >> 6)) & 63, b2 & 63 })
                text += static_cast<char>(32 + (six & 63));
        }
        text += '\n';
    }
    return text;
}

std::vector<uint32_t> Fields(const TWqStakes& stakes)
{
    std::vector<uint32_t> fields(kWqPositionCount, 0);
    for (const auto& [position, stake] : stakes)
        fields[static_cast<size_t>(position - kWqFirstPosition)] = static_cast<uint32_t>(stake * 4);
    return fields;
}

} // namespace

TEST_F(xWqLimitsTest, TheCodecWritesTheKnownTexts)
{
    const struct {
        const char* name;
        TWqStakes stakes;
    } kRows[] = {
        { "an empty table", {} },
        { "2.25 on position 32", { { 32, 2.25 } } },
        { "the highest stake on the last position", { { 192, 4095.75 } } },
        { "a run of eighteen", { { 176, 5 }, { 177, 5 }, { 178, 5 }, { 179, 5 }, { 180, 5 }, { 181, 5 } } },
    };
    CRouletteLimits codec;
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        char text[kWqBetTextSize];
        const long length = codec.EncodeBetTable(xWqTable(row.stakes).data(), text, sizeof(text));
        const std::string expected = HandEncoded(Fields(row.stakes));
        // The returned length leaves out the terminating zero, which is checked on its own below.
        EXPECT_EQ(std::string(text, static_cast<size_t>(length)), expected);
        EXPECT_EQ(text[length], '\0');
        // The -1 in each entry shows a position that decoding skipped, which a 0 would hide among
        // the empty ones.
        std::vector<double> back(kWqTableEntries, -1.0);
        // The result is the index after the last position decoded, so a full table gives
        // kWqTableEntries and not the number of positions.
        EXPECT_EQ(codec.DecodeBetTable(back.data(), text, length), kWqTableEntries);
        for (long p = kWqFirstPosition; p < kWqTableEntries; ++p)
            EXPECT_EQ(back[static_cast<size_t>(p)], xWqTable(row.stakes)[static_cast<size_t>(p)]) << p;
    }
}

TEST_F(xWqLimitsTest, TheCodecCarriesQuarterUnitsBelow4096)
{
    CRouletteLimits codec;
    // Every position a different stake: no run to pack.
    std::vector<double> table(kWqTableEntries, 0.0);
    for (long p = kWqFirstPosition; p < kWqTableEntries; ++p)
        table[static_cast<size_t>(p)] = static_cast<double>((p * 7919) % 16384) * 0.25;
    char text[kWqBetTextSize];
    const long length = codec.EncodeBetTable(table.data(), text, sizeof(text));
    ASSERT_GT(length, 0);
    std::vector<double> back(kWqTableEntries, 0.0);
    ASSERT_EQ(codec.DecodeBetTable(back.data(), text, length), kWqTableEntries);
    // Whole vectors can be compared because the entries below the first position are 0 on both
    // sides.
    EXPECT_EQ(back, table);
    // What is no quarter unit travels cut to one; 0.1 as nothing.
    const TWqStakes cut = { { 32, 0.1 }, { 33, 2.3 }, { 34, -4 }, { 35, kNaN } };
    codec.EncodeBetTable(xWqTable(cut).data(), text, sizeof(text));
    // The length comes from strlen this time, which works because the characters of the text start
    // at 32 and the text ends with a zero.
    ASSERT_EQ(codec.DecodeBetTable(back.data(), text, static_cast<long>(std::strlen(text))), kWqTableEntries);
    // back still holds the stakes decoded before, 1912 at this position, so the 0 must have been
    // written by the second decoding. 0.1 * 4 = 0.4 is cut to 0, and 2.3 * 4 = 9.2 to 9, which is
    // 2.25.
    EXPECT_EQ(back[32], 0);
    EXPECT_EQ(back[33], 2.25);
    EXPECT_EQ(back[34], 0);
    EXPECT_EQ(back[35], 0);
    // A buffer too small for the text is refused.
    EXPECT_EQ(codec.EncodeBetTable(table.data(), text, 40), 0);
}

TEST_F(xWqLimitsTest, AShortOrDamagedTextGivesFewerPositions)
{
    CRouletteLimits codec;
    // Every position a different stake: a text of several uu lines.
    TWqStakes stakes;
    for (long p = kWqFirstPosition; p < kWqTableEntries; ++p)
        stakes[p] = static_cast<double>(p % 50) + 1;
    const std::string text = xWqTableText(stakes);
    ASSERT_GT(std::count(text.begin(), text.end(), '\n'), 3);
    std::vector<double> back(kWqTableEntries, 0.0);
    EXPECT_EQ(codec.DecodeBetTable(back.data(), text.c_str(), static_cast<long>(text.size())), kWqTableEntries);
    // The text read only as far as the given length: its first line alone,
    // or less.
    const long firstLine = static_cast<long>(text.find('\n')) + 1;
    for (long length : { 0L, 1L, 2L, 10L, firstLine, static_cast<long>(text.size()) / 2 })
        EXPECT_LT(codec.DecodeBetTable(back.data(), text.c_str(), length), kWqTableEntries) << length;
    // With nothing after the letter, or with no text at all, not one position is decoded and the
    // result is the first position itself.
    EXPECT_EQ(codec.DecodeBetTable(back.data(), "Z", 1), kWqFirstPosition);
    EXPECT_EQ(codec.DecodeBetTable(back.data(), nullptr, 50), kWqFirstPosition);
    // The first character is not looked at.
    std::string other = text;
    other[0] = 'Q';
    // Clears what the earlier decodings left behind, so that the stake checked at position 100 can
    // only come from this text.
    std::fill(back.begin(), back.end(), 0.0);
    EXPECT_EQ(codec.DecodeBetTable(back.data(), other.c_str(), static_cast<long>(other.size())), kWqTableEntries);
    // 100 % 50 + 1 = 1.
    EXPECT_EQ(back[100], 1);
}
