// Fuzz target: a table-node packet of arbitrary text as the mini baccarat
// server table reads it: every private "BaPlayerBet" chunk through the bet
// reader and the bet check, every private "zqt_cutconf" chunk through the
// cut reader. Whatever reads is an amount on the chip grid and a place in
// the shoe; bets the check lets stand keep every limit; nothing crashes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/ProcessGlobals.h"
#include "xMiniBaccaratBetLimits.h"
#include "xMiniBaccaratPackets.h"
#include "zqt_chunks.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckBets(const TZqtBets& bets, long final)
{
    Check(xZqtBetsAreAmounts(bets) && (final == 0 || final == 1));
    static const long kLevel[kZqtLimitsPerLevel] = { 5, 500, 5, 500, 5, 500, 5, 1, 100 };
    const TZqtTableLimits limits = TZqtTableLimits::FromLevel(kLevel);
    const double cash = 1000;
    const char* text = nullptr;
    if (CheckBetLimits(bets, cash, limits, final, &text)) {
        Check(text == nullptr);
        Check(bets.tie <= limits.maxTie && bets.banker <= limits.maxBanker && bets.player <= limits.maxPlayer);
        Check(bets.Total() <= limits.maxTable && bets.Total() <= cash);
        if (final)
            Check(bets.Total() >= limits.minTable);
    } else {
        Check(text != nullptr && text[0] != 0);
    }
    TZqtBets trimmed = bets;
    TrimBetsToLimits(&trimmed, limits);
    for (double bet : { trimmed.tie, trimmed.banker, trimmed.player })
        Check(bet >= 0 && std::isfinite(bet));
    Check(trimmed.banker == 0 || (trimmed.banker >= limits.minBanker && trimmed.banker <= limits.maxBanker));
    Check(trimmed.player == 0 || (trimmed.player >= limits.minPlayer && trimmed.player <= limits.maxPlayer));
    Check(trimmed.tie == 0 || (trimmed.tie >= limits.minTie && trimmed.tie <= limits.maxTie));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    const std::string text(reinterpret_cast<const char*>(data), size);
    CKCBL packet;
    packet.Import(text.c_str(), static_cast<long>(text.size()));
    packet.RestartMode(0);
    xZqtEachChunk(packet, kChunkPrivatePlayerData, "BaPlayerBet", [](CKCBL& chunk) {
        TZqtBets bets;
        long final = -1;
        if (xZqtReadBetRequest(chunk, &bets, &final, "fuzz:"))
            CheckBets(bets, final);
    });
    xZqtEachChunk(packet, kChunkPrivatePlayerData, "zqt_cutconf", [](CKCBL& chunk) {
        long index = -1;
        if (xZqtReadCutIndex(chunk, &index))
            Check(index >= 0 && index <= kZqtCutIndexMax);
    });
    return 0;
}
