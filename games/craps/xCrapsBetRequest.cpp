/*
 * Turns a player's bet chunk into a TJzBetRequest and gives up at the first item that is missing
 * or out of range. The presence of "index" picks the branch: one position with a numeric "bet", or
 * a whole table with "bet" as text. ReadWorking joins in for a final table. A return of 0 can
 * leave the request half filled, so its fields count only after a 1.
 */
#include "xCrapsBetRequest.h"

#include <cstring>

#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"
#include "xCrapsTableText.h"

namespace {

const char* const kWho = "CCrapsServerPlayer::GetIncomingBets:";

// Flags are stored one after another, so a failure on the third item leaves the first two already
// written.
long ReadWorking(CKCBL& chunk, TJzWorking* working)
{
    const struct {
        const char* item;
        long* flag;
        const char* name;
    } kFlags[] = {
        { "BuyWorking", &working->buy, "buy working" },
        { "PlaceWorking", &working->place, "place working" },
        { "ComeOddsWorking", &working->comeOdds, "come odds working" },
        { "HardWorking", &working->hard, "hardways working" },
    };
    for (const auto& flag : kFlags) {
        bool value = false;
        if (!chunk.GetItem(flag.item, KBOOL, &value, KEND))
            return xErrorf("%s Couldn't get %s", kWho, flag.name);
        *flag.flag = value ? 1 : 0;
    }
    return 1;
}

} // namespace

long xJzReadBetRequest(CKCBL& chunk, TJzBetRequest* request)
{
    *request = TJzBetRequest {};
    chunk.FirstItem();
    // "bet" is a double in one form and a string in the other, so the form must be known before
    // "bet" is read.
    request->single = chunk.FindItem("index") != 0;
    chunk.FirstItem();

    if (request->single) {
        long index = -1;
        double amount = 0;
        if (!chunk.GetItem("index", KLONG, &index, KEND))
            return xErrorf("%s Couldn't get index", kWho);
        if (!chunk.GetItem("bet", KDOUBLE, &amount, KEND))
            return xErrorf("%s Couldn't get bet", kWho);
        if (index < 0 || index >= kJzPositions)
            return xErrorf("%s index %ld is no bet position", kWho, index);
        request->index = index;
        // A bad amount still returns 1 with amountOk false, while a bad index returns 0.
        request->amountOk = xJzToTenths(amount, kJzMaxTravelTenths, &request->amount) != 0;
        return 1;
    }

    char text[kJzTableTextSize] = {};
    long length = 0;
    long final = 0;
    if (!chunk.GetItem("bet", KSTRING, kJzTableTextSize, text, KEND))
        return xErrorf("%s", "CcrapsServerPlayer::GetIncomingBets:Corrupt message");
    if (!chunk.GetItem("TableLen", KLONG, &length, KEND))
        return xErrorf("%s", "Wrong data! (3)");
    if (!chunk.GetItem("finalFlag", KLONG, &final, KEND))
        return xErrorf("%s", "CCrapsServerPlayer::GetIncomingBets:Corrupt message (missing finalbet flag)");
    // No character beyond the text that came is read, whatever length it claims.
    const long given = static_cast<long>(std::strlen(text));
    // With 200 characters received, a TableLen of -1 or 500 becomes 200, while 150 stays 150.
    if (length < 0 || length > given)
        length = given;
    if (xJzDecodeTable(request->table, text, length) != kJzPositions)
        return xErrorf("%s", "CCrapsServerPlayer::GetIncomingBets:Unable to get all bet positions");
    request->final = final ? 1 : 0;
    // Without the final flag the working flags keep the defaults set at the top.
    if (request->final && !ReadWorking(chunk, &request->working))
        return 0;
    return 1;
}
