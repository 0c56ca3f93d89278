/*
 * Turns the items of a received keno packet into checked values for the client. Each reader stops
 * at the first item that is missing or out of range, sets the error text and returns 0, so a
 * caller must drop a half-filled result. The seat reader works in the section the caller has
 * entered, while the draw reader finds its own place in the packet. Lists of numbers from both
 * pass the same board check.
 */
#include "xKenoClientMessages.h"

#include <cmath>

#include "GameTables.h"
#include "common/core/xMoney.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"

namespace {

constexpr const char* kWho = "CKenoClient::ProcessIncomingData:";

long Missing(const char* upper)
{
    return xErrorf("%s Failed to get '%s' item.", kWho, upper);
}

bool IsAmount(double amount)
{
    // The finite test comes first because NaN and infinity are no amounts; zero is accepted, 1e12
    // itself is not.
    return std::isfinite(amount) && amount >= 0 && amount < 1e12;
}

bool OnBoard(const CKenoNumbers& numbers)
{
    // An empty list passes the loop, so its result is whatever IsUnique says of it.
    for (unsigned long index = 0; index < numbers.GetCount(); ++index)
        if (numbers.Items()[index] < 1 || numbers.Items()[index] > kQkNumbers)
            return false;
    return numbers.IsUnique() != 0;
}

// A counted list of numbers: the count item, then the list when it is not
// empty; at most 10.
long ReadList(CKCBL& section, const char* countItem, const char* countUpper, const char* listItem,
    const char* listUpper, CKenoNumbers* out)
{
    // With a count of 0 the list item is not looked for, so the sender may leave it out.
    unsigned long count = 0;
    if (!section.GetItem(countItem, KULONG, &count, KEND))
        return Missing(countUpper);
    // The count is tested before SetCount sees it. A count of 11 leaves items null and fails under
    // the list's name, not the count's.
    uint32_t* items = count <= kQkMaxPicks && out->Alloc(kQkMaxPicks) ? out->SetCount(count) : nullptr;
    if (!items || (count > 0 && !section.GetItem(listItem, KULONGARRAY, static_cast<long>(count), items, KEND)))
        return Missing(listUpper);
    if (!OnBoard(*out))
        return Missing(listUpper);
    return 1;
}

} // namespace

long xQkReadSeatRecord(CKCBL& section, TQkSeatRecord* record)
{
    double cash = 0;
    if (!section.GetItem("QkPlayerCash", KDOUBLE, &cash, KEND) || !std::isfinite(cash))
        return Missing("QKPLAYERCASH");
    // A table that hides the other players' cash sends -1.0 for it.
    record->cash = cash < 0 ? -1.0 : xCents(cash);
    if (!ReadList(section, "QkPlayerNumbersCount", "QKPLAYERNUMBERSCOUNT", "QkNumbers", "QKNUMBERS", &record->numbers))
        return 0;
    if (!ReadList(section, "QkPlayerNumbersCorrectCount", "QKPLAYERNUMBERSCORRECTCOUNT", "QkPlayerNumbersCorrect",
            "QKNUMBERSCORRECT", &record->correct))
        return 0;
    unsigned long valueIndex = 0;
    if (!section.GetItem("QkValueIndex", KULONG, &valueIndex, KEND) || valueIndex >= kQkValues)
        return Missing("QKVALUEINDEX");
    record->valueIndex = static_cast<long>(valueIndex);
    if (!section.GetItem("QkPlayTimes", KULONG, &record->playTimes, KEND))
        return Missing("QKPLAYTIMES");
    unsigned long hitsSize = 0;
    if (!section.GetItem("QkHitsArraySize", KULONG, &hitsSize, KEND) || hitsSize > kQkMaxHitsValues)
        return Missing("QKHITSARRAYSIZE");
    // hitsSize counts values, not rounds: 3 rounds make 6 values. The vector gets its size first
    // because GetItem writes straight into it.
    record->hits.assign(hitsSize, 0);
    if (hitsSize > 0
        && !section.GetItem("QkHitsArray", KULONGARRAY, static_cast<long>(hitsSize), record->hits.data(), KEND))
        return Missing("QKHITSARRAY");
    if (!section.GetItem("QkWon", KBOOL, &record->won, KEND))
        return Missing("QKWON");
    struct TAmount {
        const char* item;
        const char* upper;
        double* value;
    };
    const TAmount amounts[] = {
        { "QkBet", "QKBET", &record->bet },
        { "QkTotalBet", "QKTOTALBET", &record->totalBet },
        { "QkTotalWon", "QKTOTALWON", &record->totalWon },
    };
    for (const TAmount& amount : amounts) {
        if (!section.GetItem(amount.item, KDOUBLE, amount.value, KEND) || !IsAmount(*amount.value))
            return Missing(amount.upper);
        *amount.value = xCents(*amount.value);
    }
    if (!section.GetItem("QkSound", KLONG, &record->sound, KEND))
        return Missing("QKSOUND");
    return 1;
}

long xQkReadWinNumbers(CKCBL& packet, bool* found, unsigned long* round, CKenoNumbers* draw)
{
    *found = false;
    // Going back to the first item makes the search independent of what was read from the packet
    // before.
    packet.MainChunk();
    packet.FirstItem();
    if (!packet.FindItem("QkWinNumbers"))
        return 1;
    uint32_t* items = draw->Alloc(kQkDrawn) ? draw->SetCount(kQkDrawn) : nullptr;
    if (!items)
        return xErrorf("%s Unable to get buffer for numbers.", kWho);
    unsigned long read = 0;
    // The null name reads the item FindItem stopped at, which holds the round and the 20 numbers
    // together. The numbers land in draw before they are checked, so draw counts only once found
    // is true.
    if (!packet.GetItem(nullptr, KULONG, &read, KULONGARRAY, static_cast<long>(kQkDrawn), items, KEND)
        || read >= kQkRoundNumbers || !OnBoard(*draw))
        return Missing("QKWINNUMBERS");
    *round = read;
    *found = true;
    return 1;
}
