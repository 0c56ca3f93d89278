// Fuzz target: a table-node packet of arbitrary text as the keno server
// table reads it: every private "QkPlayerNumbers", "QkValueIndexChange" and
// "QkPlay" section through its reader. Whatever reads is picks a draw can
// settle (at most 10 numbers of the board, none twice), a value index and a
// play index the table has; nothing crashes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CKenoNumbers.h"
#include "GameTables.h"
#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/ProcessGlobals.h"
#include "xKenoRequests.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Each private section of that name, entered, to `read`, as the table walks
// a received packet.
template <class TRead> void EachSection(CKCBL& packet, const char* name, TRead read)
{
    packet.MainChunk();
    packet.FirstItem();
    for (int guard = 0; guard < 64; ++guard) {
        long seat = -1;
        unsigned long id = 0;
        if (!xRecvEnterPlayerChunk(packet, kChunkPrivatePlayerData, name, &seat, &id) || seat == -1)
            return;
        read(packet, id);
        packet.ExitChunk();
        if (!packet.NextItem(0))
            return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    const std::string text(reinterpret_cast<const char*>(data), size);
    CKCBL packet;
    packet.Import(text.c_str(), static_cast<long>(text.size()));
    packet.RestartMode(0);
    EachSection(packet, "QkPlayerNumbers", [](CKCBL& section, unsigned long id) {
        CKenoNumbers picks;
        long sound = 0;
        if (!xQkReadPicks(section, id, &picks, &sound))
            return;
        Check(picks.GetCount() <= kQkMaxPicks && picks.IsUnique());
        for (unsigned long index = 0; index < picks.GetCount(); ++index)
            Check(picks.Items()[index] >= 1 && picks.Items()[index] <= kQkNumbers);
    });
    EachSection(packet, "QkValueIndexChange", [](CKCBL& section, unsigned long id) {
        long index = -1;
        long sound = 0;
        if (xQkReadValueIndex(section, id, &index, &sound))
            Check(index >= 0 && index < kQkValues);
    });
    EachSection(packet, "QkPlay", [](CKCBL& section, unsigned long id) {
        long index = -1;
        long sound = 0;
        if (xQkReadPlayIndex(section, id, &index, &sound))
            Check(index >= 0 && index < kQkPlayLengths);
    });
    return 0;
}
