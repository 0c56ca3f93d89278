#include "CCaribbeanPokerClientData.h"

#include "GameTables.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"

namespace {

bool Long(CResData& s, const char* key, long* out)
{
    return s.FindItem(key) && s.GetLong(0, out);
}

bool Longs(CResData& s, const char* key, long* out, long count)
{
    if (!s.FindItem(key) || s.GetNumStrings() < count)
        return false;
    for (long i = 0; i < count; ++i)
        if (!s.GetLong(i, out + i))
            return false;
    return true;
}

long Fail(CResData& s, const char* message)
{
    s.ExitDataChunk();
    return xErrorf("%s", message);
}

} // namespace

long xVqReadTableData(CResData& s, TVqTableData* d)
{
    if (!s.EnterDataChunk())
        return xErrorf("%s", "Couldn't find datachunk in res script");
    // The counter divides by its steps and the timers run on the
    // intervals: none of them may be 0 or less.
    if (!Long(s, "ServerUpdateInterval", &d->serverUpdateInterval) || d->serverUpdateInterval <= 0)
        return Fail(s, "Couldn't get jpCounterServerUpdateInterval!");
    if (!Long(s, "JPCounterSteps", &d->counterSteps) || d->counterSteps <= 0)
        return Fail(s, "Couldn't get jpCounterNumberOfSteps!");
    if (!Long(s, "JPscrollInterval", &d->scrollInterval) || d->scrollInterval <= 0)
        return Fail(s, "Couldn't get jpScrollInterval!");
    if (!s.FindItem("JPScrollText") || s.GetNumStrings() < 1 || !s.GetString(0))
        return Fail(s, "Couldn't get JPScrollText!");
    d->scrollText.assign(s.GetString(0));
    if (!Long(s, "MAXNUMHANDS", &d->maxNumHands) || d->maxNumHands < 1 || d->maxNumHands > kVqSeats)
        return Fail(s, "Couldn't find max num hands");
    if (!Long(s, "PLAYERICONS_WIDTH", &d->iconWidth) || d->iconWidth <= 0)
        return Fail(s, "Couldn't find picture width");
    if (!Long(s, "PLAYERICONS_HEIGHT", &d->iconHeight) || d->iconHeight <= 0)
        return Fail(s, "Couldn't find picture height");
    if (!Long(s, "PLAYERICONS_MALE", &d->iconsMale) || d->iconsMale < 0)
        return Fail(s, "Couldn't find picture number of male pictures");
    if (!Long(s, "PLAYERICONS_FEMALE", &d->iconsFemale) || d->iconsFemale < 0)
        return Fail(s, "Couldn't find picture number of female pictures");
    if (!Long(s, "PLAYERICONS_OTHER", &d->iconsOther) || d->iconsOther < 0)
        return Fail(s, "Couldn't find picture number of other pictures");
    if (!Longs(s, "TableInfoBtn", d->tableInfoButton, 20))
        return Fail(s, "Couldn't get TableInfoBtn");
    if (!Longs(s, "TableInfoPopup", d->tableInfoPopup, 10))
        return Fail(s, "Couldn't get TableInfoPopup");
    if (!Long(s, "MoveBTPDelay", &d->moveDelay) || !Long(s, "JPBCOINDELAY", &d->coinDelay) || d->moveDelay < 0
        || d->coinDelay < 0)
        return Fail(s, "Couldn't get discardMaskPos");
    // The optional ones keep their defaults.
    if (s.FindItem("SHOWOTHERUSERSCASH"))
        s.GetBool(0, &d->showOtherUsersCash);
    if (s.FindItem("MAXROUNDSBEFOREMSG"))
        s.GetLong(0, &d->maxRoundsBeforeMsg);
    if (s.FindItem("CASHIERMSGTIME"))
        s.GetLong(0, &d->cashierMsgTime);
    if (!s.ExitDataChunk())
        return xErrorf("%s", "Couldn't exit data chunk");
    return 1;
}
