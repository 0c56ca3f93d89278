// Fuzz target: a table-node packet of arbitrary text as the mini baccarat
// client table reads it: the coup's "Cards", every "zqt_tableinfo" chunk's
// bets and every "zqt_windata" chunk's result. Whatever reads is two card
// ids a hand and a third or none, bets on the chip grid, results that name
// a hand and amounts in whole cents; nothing crashes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/core/xMoney.h"
#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/ProcessGlobals.h"
#include "xMiniBaccaratBetLimits.h"
#include "xMiniBaccaratClientPackets.h"
#include "zqt_chunks.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckHand(const long* cards)
{
    for (long n = 0; n < 3; ++n)
        Check(cards[n] >= (n < 2 ? 0 : kZqtNoCard) && cards[n] < kZqtDeckCards);
}

void CheckPaid(double amount)
{
    Check(std::isfinite(amount) && amount >= 0 && xCents(amount) == amount);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    const std::string text(reinterpret_cast<const char*>(data), size);
    CKCBL packet;
    packet.Import(text.c_str(), static_cast<long>(text.size()));
    packet.RestartMode(0);
    packet.MainChunk();
    packet.FirstItem();
    TZqtCoup coup;
    if (xZqtReadDealCards(packet, &coup, "fuzz:")) {
        CheckHand(coup.banker);
        CheckHand(coup.player);
        // The totals the client calls are numbers it can say.
        const long player = CMiniBaccaratRules::HandTotal(coup.player, 3);
        const long banker = CMiniBaccaratRules::HandTotal(coup.banker, 3);
        Check(player >= 0 && player <= 9 && banker >= 0 && banker <= 9);
    }
    xZqtEachChunk(packet, kChunkPlayerData, "zqt_tableinfo", [](CKCBL& chunk) {
        TZqtBets bets;
        if (xZqtReadSeatBets(chunk, &bets, "fuzz:"))
            Check(xZqtBetsAreAmounts(bets));
    });
    xZqtEachChunk(packet, kChunkPlayerData, "zqt_windata", [](CKCBL& chunk) {
        TZqtWinData win;
        if (xZqtReadWinData(chunk, &win, "fuzz: (2)", "fuzz: (3)")) {
            Check(win.winCondition >= kZqtWinPlayer && win.winCondition <= kZqtWinTie);
            for (double amount : { win.winAmount, win.paid.tie, win.paid.banker, win.paid.player })
                CheckPaid(amount);
        }
    });
    return 0;
}
