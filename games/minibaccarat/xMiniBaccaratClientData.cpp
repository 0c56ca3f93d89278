/*
 * Loads the table's layout numbers from the data chunk of a resource script into a TZqtClientData.
 * Everything goes into a local copy: ReadItems fills it from tables of named items, InRange checks
 * it, the chunk is left, and the tag offsets are made relative to the icon. Only then is the copy
 * assigned to the caller's struct, so a failure at any step leaves that struct as it was.
 */
#include "xMiniBaccaratClientData.h"

#include <cmath>
#include <iterator>

#include "common/game/xScriptItems.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"

namespace {

// Handed to the script reader with both item tables. The range message in xZqtReadClientData
// spells the same name out by hand, so change the two together.
constexpr const char* kWho = "CMiniBaccaratClientTable::ClientGetParams";

// For failures after the chunk was entered: it leaves the chunk before reporting. The exit's own
// result is ignored because the load has already failed. The message goes through "%s", so a
// percent sign in it is not taken as a format.
long Fail(CResData& s, const char* message)
{
    s.ExitDataChunk();
    return xErrorf("%s", message);
}

// N is deduced from the array itself, so the whole field stays covered if its size changes, and a
// bare pointer does not compile.
template <size_t N> bool AllFinite(const double (&values)[N])
{
    for (double value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

// Reads in three steps: the main table, the card shoe position on its own, then the optional
// table. A failure in either table fails the load, while the shoe position cannot.
long ReadItems(CResData& s, TZqtClientData* d)
{
    using K = EScriptItem;
    // Each row gives the script name, the kind, the number of values, the destination and a
    // message. An array passed as a destination carries no length, so the count must fit the field
    // in TZqtClientData; a larger one would write past its end. Some arrays are gathered from
    // single items: CARDHOUSEX goes to cardHouse[0] and CARDHOUSEROTZ to cardHouse[5].
    const TScriptItem first[] = {
        { "CAMPERPOS", K::LongArray, 6, d->camPerPos, "ERRRRRRRRRRRRRRROOOOOOOOORRRRRRRRRRR!!!!!!!!" },
        { "PANEL_ANIMFRAMES", K::Long, 1, &d->panelAnimFrames, "Couldn't get panel anim frames" },
        { "CHIPXSIZE", K::Long, 1, &d->chipXSize, "Couldn't get chip x size" },
        { "CHIPYSIZE", K::Long, 1, &d->chipYSize, "Couldn't get chip y size" },
        { "PLAYERICONS_WIDTH", K::Long, 1, &d->iconWidth, "Couldn't find picture width" },
        { "PLAYERICONS_HEIGHT", K::Long, 1, &d->iconHeight, "Couldn't find picture height" },
        { "PLAYERICONS_MALE", K::Long, 1, &d->iconsMale, "Couldn't find picture number of male pictures" },
        { "PLAYERICONS_FEMALE", K::Long, 1, &d->iconsFemale, "Couldn't find picture number of female pictures" },
        { "PLAYERICONS_OTHER", K::Long, 1, &d->iconsOther, "Couldn't find picture number of other pictures" },
        { "PLAYERICON_COORDS", K::LongArray, 36, d->playerIconCoords, "Couldn't get playericon coords" },
        { "THINKBUBBLE_COORDS", K::LongArray, 36, d->thinkBubbleCoords, "Couldn't get thinkbubble coords" },
        { "TAG_OFFSET", K::LongArray, 2, d->tagOffset, "Couldn't get nametag coords" },
        { "SIGN_OFFSET", K::LongArray, 2, d->signOffset, "Couldn't get sign coords" },
        { "NAMETAG_OFFSET", K::LongArray, 2, d->nameTagOffset, "Couldn't get nametag coords" },
        { "CASHTAG_OFFSET", K::LongArray, 2, d->cashTagOffset, "Couldn't get nametag coords" },
        { "SEATNO_OFFSET", K::LongArray, 2, d->seatNoOffset, "Couldn't get seat no coords" },
        { "CARDHOUSEX", K::Double, 1, &d->cardHouse[0], nullptr },
        { "CARDHOUSEY", K::Double, 1, &d->cardHouse[1], nullptr },
        { "CARDHOUSEZ", K::Double, 1, &d->cardHouse[2], nullptr },
        { "CARDHOUSEROTX", K::Double, 1, &d->cardHouse[3], nullptr },
        { "CARDHOUSEROTY", K::Double, 1, &d->cardHouse[4], nullptr },
        { "CARDHOUSEROTZ", K::Double, 1, &d->cardHouse[5], nullptr },
        { "DEALORGX", K::Double, 1, &d->dealOrigin[0], nullptr },
        { "DEALORGY", K::Double, 1, &d->dealOrigin[1], nullptr },
        { "DEALORGZ", K::Double, 1, &d->dealOrigin[2], nullptr },
        { "DEALORGROTX", K::Double, 1, &d->dealOrigin[3], nullptr },
        { "DEALORGROTY", K::Double, 1, &d->dealOrigin[4], nullptr },
        { "DEALORGROTZ", K::Double, 1, &d->dealOrigin[5], nullptr },
        { "CARDWIDTH", K::Long, 1, &d->cardWidth, nullptr },
        { "CARDHEIGHT", K::Long, 1, &d->cardHeight, nullptr },
        { "CARDX", K::Double, 1, &d->cardX, nullptr },
        { "CARDY", K::Double, 1, &d->cardY, nullptr },
        { "SCALESMALL", K::Double, 1, &d->scaleSmall, nullptr },
        { "SCALEBIG", K::Double, 1, &d->scaleBig, nullptr },
        { "TABLEY", K::Double, 1, &d->tableY, nullptr },
        { "TABLEYSTRENGTH", K::Double, 1, &d->tableYStrength, nullptr },
        { "LIGHTPOS", K::DoubleArray, 4, d->lightPos, nullptr },
        { "HFOV", K::Double, 1, &d->hfov, nullptr },
        { "VFOV", K::Double, 1, &d->vfov, nullptr },
        { "CAMERAPOSITIONS", K::DoubleArray, 18, d->cameraPositions, nullptr },
        { "CHIP3DCOORDS", K::DoubleArray, 36, d->chip3d, "Couldn't get 3dcoords" },
        { "DISCARDBUCKET", K::DoubleArray, 4, d->discardBucket, "Couldn't get discard bucket" },
        { "BANKERCARDS3DPOS", K::DoubleArray, 9, d->bankerCards3d, "Couldn't get card 3d positions" },
        { "PLAYERCARDS3DPOS", K::DoubleArray, 9, d->playerCards3d, "Couldn't get card 3d positions" },
        { "CUTDECKLINE", K::LongArray, 4, d->cutDeckLine, nullptr },
        { "CUTCARDOFFSET", K::LongArray, 2, d->cutCardOffset, nullptr },
        { "DEALER_COORDS", K::LongArray, 6, d->dealerCoords, "Couldn't get seat no coords" },
        { "TIMEOUTMETER_POS", K::LongArray, 6, d->timeoutMeterPos, "Couldn't get table value pos" },
        { "TableInfoBtn", K::LongArray, 12, d->tableInfoButton, "Couldn't get jp scroll offset" },
        { "TableInfoPopup", K::LongArray, 6, d->tableInfoPopup, "Couldn't get jp static offset" },
        { "InfoStatics", K::LongArray, 12, d->infoStatics, "Couldn't get info statics coords" },
        { "DEALERSHOE_3D", K::DoubleArray, 6, d->dealerShoe3d, "Couldn't get playericon coords" },
        { "CUTOBJPOLYS", K::DoubleArray, 60, d->cutObjPolys, "Couldn't get cut obj polygons" },
    };
    if (!xReadScriptItems(s, first, static_cast<long>(std::size(first)), kWho))
        return 0;
    // The result is kept as a flag instead of ending the load, so a script without this item is
    // still accepted. Test hasCardShoePos before using cardShoePos.
    d->hasCardShoePos = xReadScriptItem(s, { "CARDSHOEPOS", K::LongArray, 12, d->cardShoePos, nullptr }) != 0;
    // The trailing true sets these rows apart from those of the first table.
    const TScriptItem optional[] = {
        { "CHINESEMODE", K::Bool, 1, &d->chineseMode, nullptr, true },
        { "SHOWOTHERUSERSCASH", K::Bool, 1, &d->showOtherUsersCash, nullptr, true },
        { "MAXROUNDSBEFOREMSG", K::Long, 1, &d->maxRoundsBeforeMsg, nullptr, true },
        { "CASHIERMSGTIME", K::Long, 1, &d->cashierMsgTime, nullptr, true },
    };
    return xReadScriptItems(s, optional, static_cast<long>(std::size(optional)), kWho);
}

// Numbers the table divides by, indexes with or draws at.
bool InRange(const TZqtClientData& d)
{
    // Camera numbers run from 0 to 2; a single 3 among the six refuses the whole load.
    for (long camera : d.camPerPos)
        if (camera < 0 || camera > 2)
            return false;
    // Sizes must be at least 1, while the picture counts may be 0. The angles need no isfinite
    // test: NaN fails both comparisons and infinity fails the upper one. Both bounds are
    // exclusive, so 180 itself is refused.
    return d.panelAnimFrames >= 1 && d.chipXSize > 0 && d.chipYSize > 0 && d.iconWidth > 0 && d.iconHeight > 0
        && d.iconsMale >= 0 && d.iconsFemale >= 0 && d.iconsOther >= 0 && d.cardWidth > 0 && d.cardHeight > 0
        && d.hfov > 0 && d.hfov < 180 && d.vfov > 0 && d.vfov < 180 && AllFinite(d.cardHouse) && AllFinite(d.dealOrigin)
        && std::isfinite(d.cardX) && std::isfinite(d.cardY) && std::isfinite(d.tableY) && AllFinite(d.lightPos)
        && AllFinite(d.cameraPositions) && AllFinite(d.chip3d) && AllFinite(d.discardBucket)
        && AllFinite(d.bankerCards3d) && AllFinite(d.playerCards3d) && AllFinite(d.dealerShoe3d)
        && AllFinite(d.cutObjPolys);
}

} // namespace

long xZqtReadClientData(CResData& s, TZqtClientData* d)
{
    if (!s.EnterDataChunk())
        return xErrorf("%s", "Couldn't find datachunk in res script");
    // Starts from the caller's values rather than from blanks, so a field that no item writes
    // keeps what it held before the call.
    TZqtClientData read = *d;
    if (!ReadItems(s, &read))
        return 0;
    // Runs while the chunk is still open, which is why the failure goes through Fail and not
    // straight to xErrorf.
    if (!InRange(read))
        return Fail(s, "CMiniBaccaratClientTable::ClientGetParams: a number of the data chunk is out of range");
    if (!s.ExitDataChunk())
        return xErrorf("%s", "Couldn't exit data chunk");
    // The name and cash texts are placed from the icon.
    for (int i = 0; i < 2; ++i) {
        // With a tagOffset of 10, 20 and a nameTagOffset of 5, -4 the name ends up at 15, 16. Both
        // offsets were freshly read into the copy, so loading again into the same struct does not
        // add tagOffset twice. signOffset and seatNoOffset stay as the script gives them.
        read.nameTagOffset[i] += read.tagOffset[i];
        read.cashTagOffset[i] += read.tagOffset[i];
    }
    *d = read;
    return 1;
}
