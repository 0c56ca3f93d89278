// Fuzz target: a table-node packet of arbitrary text as the keno client
// reads it: a seat's record in a public or private "QkPlayerChange" section
// and the round's "QkWinNumbers". Whatever reads is a record a seat can hold
// (at most 10 distinct picks and correct numbers of the board, a value index
// the table has, amounts that are amounts) and a whole draw; nothing
// crashes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CKenoNumbers.h"
#include "GameTables.h"
#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/ProcessGlobals.h"
#include "xKenoClientMessages.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckNumbers(const CKenoNumbers& numbers, unsigned long most)
{
    Check(numbers.GetCount() <= most && numbers.IsUnique());
    for (unsigned long index = 0; index < numbers.GetCount(); ++index)
        Check(numbers.Items()[index] >= 1 && numbers.Items()[index] <= kQkNumbers);
}

void ReadSection(CKCBL& packet, const char* kind)
{
    packet.MainChunk();
    packet.FirstItem();
    long seat = -1;
    unsigned long id = 0;
    if (!xRecvEnterPlayerChunk(packet, kind, "QkPlayerChange", &seat, &id) || seat == -1)
        return;
    TQkSeatRecord record;
    if (xQkReadSeatRecord(packet, &record)) {
        CheckNumbers(record.numbers, kQkMaxPicks);
        CheckNumbers(record.correct, kQkMaxPicks);
        Check(record.valueIndex >= 0 && record.valueIndex < kQkValues);
        Check(record.hits.size() <= kQkMaxHitsValues);
        Check(record.cash == -1.0 || (std::isfinite(record.cash) && record.cash >= 0));
        for (double amount : { record.bet, record.totalBet, record.totalWon })
            Check(std::isfinite(amount) && amount >= 0);
    }
    packet.ExitChunk();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    const std::string text(reinterpret_cast<const char*>(data), size);
    CKCBL packet;
    packet.Import(text.c_str(), static_cast<long>(text.size()));
    packet.RestartMode(0);
    ReadSection(packet, kChunkPlayerData);
    ReadSection(packet, kChunkPrivatePlayerData);
    bool found = false;
    unsigned long round = 0;
    CKenoNumbers draw;
    if (xQkReadWinNumbers(packet, &found, &round, &draw) && found) {
        Check(round < kQkRoundNumbers);
        Check(draw.GetCount() == kQkDrawn);
        CheckNumbers(draw, kQkDrawn);
    }
    return 0;
}
