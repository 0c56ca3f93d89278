/*
 * Turns the player-data chunk into deal and hold values the client can show. Each reader takes its
 * items into zeroed locals, stops with an error at the first one missing, and only then limits the
 * values and stores them. A reader that fails therefore leaves the caller's data as it was.
 */
#include "xQfClientPackets.h"

#include <cmath>

#include "common/core/xMoney.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"

namespace {

long Fail(const char* text)
{
    // The text goes in as an argument, so a percent sign in it is not taken as a format.
    return xErrorf("%s", text);
}

// A card id outside the deck is shown as no card.
long Card(long id)
{
    return id >= 0 && id < kQfDeckCards ? id : -1;
}

long WinId(long id)
{
    return id > 0 && id < kQfWinIds ? id : kQfWinNone;
}

long ReadCards(CKCBL& packet, long* cards)
{
    long read[kQfHandCards] = {};
    // GetItem takes pairs of type and address up to KEND; the five pairs are written out by hand
    // and must match kQfHandCards.
    if (!packet.GetItem(kQfItemCards, KLONG, &read[0], KLONG, &read[1], KLONG, &read[2], KLONG, &read[3], KLONG,
            &read[4], KEND))
        return Fail("Unable to read VIVU item 'QFDATA_DEAL_CARDS'!");
    for (long i = 0; i < kQfHandCards; ++i)
        cards[i] = Card(read[i]);
    return 1;
}

} // namespace

long xQfReadDealFirst(CKCBL& packet, TQfDealFirst* deal)
{
    long bet = 0, credits = 0, winId = 0;
    if (!packet.GetItem(kQfItemBet, KLONG, &bet, KEND))
        return Fail("Unable to read VIVU item 'QFDATA_DEAL_BET'!");
    if (!packet.GetItem(kQfItemCredits, KLONG, &credits, KEND))
        return Fail("Unable to read VIVU item 'QFDATA_DEAL_CREDITS'!");
    if (!packet.GetItem(kQfItemWinId, KLONG, &winId, KEND))
        return Fail("Unable to read VIVU item 'QFDATA_DEAL_WINID'!");
    // Read last because ReadCards makes the first write to the deal, and only on success; when it
    // fails it has already set the error.
    if (!ReadCards(packet, deal->cards))
        return 0;
    deal->bet = bet < 1 ? 1 : bet > kQfMaxBet ? kQfMaxBet : bet;
    deal->credits = credits < 0 ? 0 : credits;
    deal->winId = WinId(winId);
    return 1;
}

long xQfReadDealFinal(CKCBL& packet, TQfDealFinal* deal)
{
    long credits = 0, winId = 0, won = 0;
    double money = 0;
    if (!packet.GetItem(kQfItemCredits, KLONG, &credits, KEND))
        return Fail("Unable to read VIVU item 'QFDATA_DEAL_CREDITS'!");
    if (!packet.GetItem(kQfItemWinId, KLONG, &winId, KEND))
        return Fail("Unable to read VIVU item 'QFDATA_DEAL_WINID'!");
    if (!packet.GetItem(kQfItemWinAmount, KLONG, &won, KEND))
        return Fail("Unable to read VIVU item 'QFDATA_DEAL_WINAMOUNT'!");
    if (!packet.GetItem(kQfItemVirtualMoney, KDOUBLE, &money, KEND))
        return Fail("Unable to read VIVU item 'QFDATA_SPECIAL_VIRTUALMONEY'!");
    if (!ReadCards(packet, deal->cards))
        return 0;
    deal->credits = credits < 0 ? 0 : credits;
    deal->winId = WinId(winId);
    deal->winAmount = won < 0 ? 0 : won;
    // Shown and kept in whole cents; no amount at all is left unknown.
    deal->money = std::isfinite(money) && money >= 0 && money < 1e12 ? xCents(money) : -1;
    return 1;
}

// Bits outside kQfAllHeld are dropped, and holds is written only once the item has been read.
long xQfReadHolds(CKCBL& packet, long* holds)
{
    long flags = 0;
    if (!packet.GetItem(kQfItemHolds, KLONG, &flags, KEND))
        return Fail("Unable to read VIVU item 'QFDATA_HOLD_FLAGS'!");
    *holds = flags & kQfAllHeld;
    return 1;
}
