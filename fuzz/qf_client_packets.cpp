// Fuzz target: a table-node packet of arbitrary text as the video poker
// client reads it: every "qfbrc_dealfirst", "qfbrc_hold" and
// "qfbrc_dealfinal" chunk. Whatever reads is a hand a machine can show: a
// bet of 1 to 5, no negative credits or wins, cards of the deck or none, a
// win id of the pay table, five hold bits, money in whole cents or unknown;
// nothing crashes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/core/xMoney.h"
#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/ProcessGlobals.h"
#include "xQfClientPackets.h"
#include "zqt_chunks.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckCards(const long* cards)
{
    for (long i = 0; i < kQfHandCards; ++i)
        Check(cards[i] >= -1 && cards[i] < kQfDeckCards);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    const std::string text(reinterpret_cast<const char*>(data), size);
    CKCBL packet;
    packet.Import(text.c_str(), static_cast<long>(text.size()));
    packet.RestartMode(0);
    xZqtEachChunk(packet, kChunkPlayerData, kQfBrcDealFirst, [](CKCBL& chunk) {
        TQfDealFirst deal;
        if (xQfReadDealFirst(chunk, &deal)) {
            Check(deal.bet >= 1 && deal.bet <= kQfMaxBet);
            Check(deal.credits >= 0);
            Check(deal.winId >= 0 && deal.winId < kQfWinIds);
            CheckCards(deal.cards);
        }
    });
    xZqtEachChunk(packet, kChunkPlayerData, kQfBrcHold, [](CKCBL& chunk) {
        long holds = -1;
        if (xQfReadHolds(chunk, &holds))
            Check(holds >= 0 && holds <= kQfAllHeld);
    });
    xZqtEachChunk(packet, kChunkPlayerData, kQfBrcDealFinal, [](CKCBL& chunk) {
        TQfDealFinal deal;
        if (xQfReadDealFinal(chunk, &deal)) {
            Check(deal.credits >= 0 && deal.winAmount >= 0);
            Check(deal.winId >= 0 && deal.winId < kQfWinIds);
            Check(deal.money == -1 || (std::isfinite(deal.money) && deal.money >= 0 && xCents(deal.money) == deal.money));
            CheckCards(deal.cards);
        }
    });
    return 0;
}
