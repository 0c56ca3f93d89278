/*
 * Turns a bet request's chunk into a TWqBetRequest, in one of two forms chosen by the items it
 * carries. The first check that fails returns at once with an error, so after a 0 the request may
 * be half filled and must not be used. A 1 vouches for the form only; the stakes are not judged
 * here.
 */
#include "xRouletteBetRequest.h"

#include <cstring>

#include "CRouletteLimits.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"

namespace {

// Items are looked for from the chunk's first item, whatever their order.
template <class... A> long Get(CKCBL& packet, const char* keyword, A&&... args)
{
    packet.FirstItem();
    return packet.GetItem(keyword, static_cast<A&&>(args)...);
}

} // namespace

long xWqReadBetRequest(CKCBL& packet, const CRouletteLimits& limits, TWqBetRequest* request)
{
    *request = TWqBetRequest {};
    packet.FirstItem();
    // The presence of "index" alone picks the form, and with it the type of "bet": a number here,
    // a text below.
    if (packet.FindItem("index")) {
        if (!Get(packet, "index", KLONG, &request->index, KEND))
            return xErrorf("%s", "CRouletteServerPlayer::GetIncomingBets: Couldn't get index");
        if (!Get(packet, "bet", KDOUBLE, &request->stake, KEND))
            return xErrorf("%s", "CRouletteServerPlayer::GetIncomingBets:Couldn't get bet");
        if (request->index < kWqFirstPosition || request->index > kWqLastPosition)
            return xErrorf("CRouletteServerPlayer::GetIncomingBets: position %ld is not on the layout", request->index);
        return 1;
    }

    request->wholeTable = 1;
    char text[kWqBetTextSize] = {};
    long length = 0;
    if (!Get(packet, "bet", KSTRING, sizeof(text), text, KEND))
        return xErrorf("%s", "CrouletteServerPlayer::GetIncomingBets:Corrupt message");
    if (!Get(packet, "TableLen", KLONG, &length, KEND))
        return xErrorf("%s", "Wrong data! (3)");
    if (!Get(packet, "finalFlag", KLONG, &request->final, KEND))
        return xErrorf("%s", "CRouletteServerPlayer::GetIncomingBets:Corrupt message (missing finalbet flag)");
    if (request->final != 0 && request->final != 1)
        return xErrorf("CRouletteServerPlayer::GetIncomingBets: finalFlag %ld is no flag", request->final);
    // The text is read within what arrived: a length beyond it is a lie.
    const long received = static_cast<long>(std::strlen(text));
    // The order of these tests matters: the decoder runs only once the length is known to lie
    // within the text. Ten characters with a TableLen of 12 are refused undecoded, and an empty
    // text fails whatever the length.
    if (length < 1 || length > received || limits.DecodeBetTable(request->table, text, length) != kWqTableEntries)
        return xErrorf("%s", "CRouletteServerPlayer::GetIncomingBets:Unable to get all bet positions");
    return 1;
}
