// The numbers of the blackjack table's script: where the camera looks from
// in each view, where the cards lie and how fast they move, where the chips,
// texts and windows go.
#include <cstdio>
#include <vector>

#include "CBlackJackClientView.h"
#include "common/game/xScriptItems.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"

// Fills the struct in stages: one table of fixed-size items is read in a single call, then the
// clear areas, whose length is known only after that call, then the ranges are checked and the tag
// offsets added up. Values go straight into the caller's struct as they are read, so after a 0 it
// may be partly filled or hold numbers that were just rejected, and must not be used.
long xQjReadViewData(CResData& s, TQjViewData* d)
{
    // The items below are read between this call and ExitDataChunk. When entering fails there is
    // no chunk to leave, so this return needs no exit.
    if (!s.EnterDataChunk())
        return xErrorf("%s", "Couldn't find datachunk in res script");
    using K = EScriptItem;
    // Each row gives the script's name, the kind, the number of values, where they go, an error
    // text or null, and a flag. The destination is a bare pointer, so kind and count must agree
    // with the field in TQjViewData: CHIP3DCOORDS asks for 90 doubles because chip3d holds 90. The
    // flag is true only for the last four rows here, whose fields start with defaults in the
    // struct, such as -1 for cashierMsgTime.
    std::vector<TScriptItem> items = {
        { "MAXCARDSINPOCKET", K::Long, 1, &d->maxCardsInPocket, nullptr, false },
        { "NUMPOCKETS", K::Long, 1, &d->numPockets, nullptr, false },
        { "TABLEY", K::Double, 1, &d->tableY, nullptr, false },
        { "CARDWIDTH", K::Long, 1, &d->cardWidth, nullptr, false },
        { "CARDHEIGHT", K::Long, 1, &d->cardHeight, nullptr, false },
        { "CARDX", K::Double, 1, &d->cardX, nullptr, false },
        { "CARDY", K::Double, 1, &d->cardY, nullptr, false },
        { "CARDROTANGLE", K::Double, 1, &d->cardRotAngle, nullptr, false },
        { "DECKPOS", K::DoubleArray, 32, d->deckPos, nullptr, false },
        { "DECKROTZ", K::DoubleArray, 16, d->deckRotZ, nullptr, false },
        { "DECKOFFSET", K::DoubleArray, 32, d->deckOffset, nullptr, false },
        { "DECKSPEED", K::DoubleArray, 6, d->deckSpeed, nullptr, false },
        { "CLEARSPEEDSMALL", K::Double, 1, &d->clearSpeedSmall, nullptr, false },
        { "CLEARSPEEDBIG", K::Double, 1, &d->clearSpeedBig, nullptr, false },
        { "TABLEYSTRENGTH", K::Double, 1, &d->tableYStrength, nullptr, false },
        { "SPLITSPEED", K::Double, 1, &d->splitSpeed, nullptr, false },
        { "DECK5TURNSPEED", K::Double, 1, &d->turnSpeed, nullptr, false },
        { "SCANSPEED", K::Double, 1, &d->scanSpeed, nullptr, false },
        { "LIGHTPOS", K::DoubleArray, 4, d->lightPos, nullptr, false },
        { "SCANXOFFSET", K::Double, 1, &d->scan[0], nullptr, false },
        { "SCANYOFFSET", K::Double, 1, &d->scan[1], nullptr, false },
        { "SCANXROT", K::Double, 1, &d->scan[2], nullptr, false },
        { "XDEALEROFFSET", K::DoubleArray, 5, d->dealerOffsetX, nullptr, false },
        { "YDEALEROFFSET", K::DoubleArray, 5, d->dealerOffsetY, nullptr, false },
        { "HFOV", K::Double, 1, &d->hfov, nullptr, false },
        { "VFOV", K::Double, 1, &d->vfov, nullptr, false },
        { "CHIP3DCOORDS", K::DoubleArray, 90, d->chip3d, "Couldn't get 3dcoords", false },
        { "HANDOUT3DCOORDS", K::DoubleArray, 30, d->handout3d, "Couldn't get 3dcoords", false },
        { "NUM_CLEARAREAS", K::Long, 1, &d->numClearAreas, "Couldn't get number of clearareas", false },
        { "CHIPXSIZE", K::Long, 1, &d->chipXSize, "Couldn't get chip x size", false },
        { "CHIPYSIZE", K::Long, 1, &d->chipYSize, "Couldn't get chip y size", false },
        { "DEALER_COORDS", K::LongArray, 10, d->dealerCoords, "Couldn't get dealer position", false },
        { "PANEL_ANIMFRAMES", K::Long, 1, &d->panelAnimFrames, "Couldn't get panel anim frames", false },
        { "WINWAITTIME", K::Long, 1, &d->winWaitTime, "Couldn't get win wait time", false },
        { "SAYWAITTIME", K::Long, 1, &d->sayWaitTime, "Couldn't get say wait time", false },
        { "INSURANCECOORDS", K::DoubleArray, 20, d->insurance3d, "Couldn't get insurance coords", false },
        { "ARROWCOORDS", K::DoubleArray, 60, d->arrowCoords, "Couldn't get arrow coords", false },
        { "ARROWROT", K::DoubleArray, 45, d->arrowRot, "Couldn't get arrow rotation angles", false },
        { "ARROWXSIZE", K::Double, 1, &d->arrowXSize, nullptr, false },
        { "ARROWYSIZE", K::Double, 1, &d->arrowYSize, nullptr, false },
        { "SHADOWOFFSET", K::Double, 1, &d->shadowOffset, nullptr, false },
        { "SPOTCOORDS", K::LongArray, 100, d->spotCoords, "Couldn't get spot coords", false },
        { "PLAYERICON_COORDS", K::LongArray, 50, d->playerIconCoords, "Couldn't get playericon coords", false },
        { "THINKBUBBLE_COORDS", K::LongArray, 50, d->thinkBubbleCoords, "Couldn't get thinkbubble coords", false },
        { "TAG_OFFSET", K::LongArray, 2, d->tagOffset, "Couldn't get tag offset", false },
        { "NAMETAG_OFFSET", K::LongArray, 2, d->nameTagOffset, "Couldn't get nametag offset", false },
        { "CASHTAG_OFFSET", K::LongArray, 2, d->cashTagOffset, "Couldn't get cashtag offset", false },
        { "BETREMOVE_OFFSET", K::LongArray, 2, d->betRemoveOffset, "Couldn't get bet remove offset", false },
        { "CARDVALUE_COORDS", K::LongArray, 160, d->cardValueCoords, "Couldn't get cardvalue coords", false },
        { "INSURANCEWINDOWS_COORDS", K::LongArray, 50, d->insuranceWindowCoords, "Couldn't get cardvalue coords",
            false },
        { "TIMEOUTMETER_POS", K::LongArray, 10, d->timeoutMeterPos, "Couldn't get time out meter positions", false },
        { "PLAYERICONS_WIDTH", K::Long, 1, &d->iconWidth, "Couldn't find picture width", false },
        { "PLAYERICONS_HEIGHT", K::Long, 1, &d->iconHeight, "Couldn't find picture height", false },
        { "PLAYERICONS_MALE", K::Long, 1, &d->iconsMale, "Couldn't find picture number of male pictures", false },
        { "PLAYERICONS_FEMALE", K::Long, 1, &d->iconsFemale, "Couldn't find picture number of female pictures",
            false },
        { "PLAYERICONS_OTHER", K::Long, 1, &d->iconsOther, "Couldn't find picture number of other pictures", false },
        { "MAXNUMHANDS", K::Long, 1, &d->maxNumHands, "Couldn't find max num hands", false },
        { "SHOWOTHERUSERSCASH", K::Bool, 1, &d->showOtherUsersCash, nullptr, true },
        { "CHIP_VALUES", K::ULongArray, 6, d->chipValues, nullptr, true },
        { "MAXROUNDSBEFOREMSG", K::Long, 1, &d->maxRoundsBeforeMsg, nullptr, true },
        { "CASHIERMSGTIME", K::Long, 1, &d->cashierMsgTime, nullptr, true },
    };
    // The order in these four name lists is the layout of the six-number arrays: x, y, z at 0 to 2
    // and the rotations about x, y, z at 3 to 5. Swapping two names would silently swap the
    // numbers.
    static const char* const kHouse[] = { "CARDHOUSEX", "CARDHOUSEY", "CARDHOUSEZ", "CARDHOUSEROTX", "CARDHOUSEROTY",
        "CARDHOUSEROTZ" };
    static const char* const kOrigin[] = { "DEALORGX", "DEALORGY", "DEALORGZ", "DEALORGROTX", "DEALORGROTY",
        "DEALORGROTZ" };
    static const char* const kDiscard[] = { "DISCARDXPOS", "DISCARDYPOS", "DISCARDZPOS", "DISCARDROTX", "DISCARDROTY",
        "DISCARDROTZ" };
    static const char* const kCamera[] = { "CAMERAX", "CAMERAY", "CAMERAZ", "CAMERAROTX", "CAMERAROTY", "CAMERAROTZ" };
    // One index serves all three lists: i = 4 sends CARDHOUSEROTY to house[4], DEALORGROTY to
    // dealOrigin[4] and DISCARDROTY to discard[4].
    for (int i = 0; i < 6; ++i) {
        items.push_back({ kHouse[i], K::Double, 1, &d->house[i], nullptr, false });
        items.push_back({ kOrigin[i], K::Double, 1, &d->dealOrigin[i], nullptr, false });
        items.push_back({ kDiscard[i], K::Double, 1, &d->discard[i], nullptr, false });
    }
    // Static storage keeps the built names in place after the loops, while the rows are still in
    // use. Every call writes the same texts again. The longest, such as CAMERAROTX4, takes 12 of
    // the 24 bytes with its terminator.
    static char cameraNames[5][6][24];
    for (int v = 0; v < 5; ++v)
        for (int i = 0; i < 6; ++i) {
            // The view number is appended to the name: v = 2 and i = 3 give CAMERAROTX2, which
            // lands in camera[2][3].
            std::snprintf(cameraNames[v][i], sizeof(cameraNames[v][i]), "%s%d", kCamera[i], v);
            items.push_back({ cameraNames[v][i], K::Double, 1, &d->camera[v][i], nullptr, false });
        }
    // Runs only once all rows are in the vector, since a later push_back could move the storage
    // that data() points to. The count comes from the vector, so a new row needs no other change
    // here.
    if (!xReadScriptItems(s, items.data(), static_cast<long>(items.size()),
            "CBlackJackClientTable::ClientGetParams"))
        return 0;
    // Must come before the count is used as a size: a negative one would turn into a huge size_t.
    // The upper limit keeps the list to 256 numbers.
    if (d->numClearAreas < 0 || d->numClearAreas > 64) {
        // The chunk is still open here and in the next failure, so both leave it before reporting.
        s.ExitDataChunk();
        return xErrorf("%s", "Couldn't get number of clearareas");
    }
    // Four numbers per area, so 3 areas make 12. The vector is sized first because the read below
    // writes through its data pointer. With 0 areas it ends up empty and CLEAR_COORDS isn't asked
    // for at all.
    d->clearCoords.assign(static_cast<size_t>(4 * d->numClearAreas), 0);
    if (d->numClearAreas > 0
        && !xReadScriptItem(s, { "CLEAR_COORDS", K::LongArray, 4 * d->numClearAreas, d->clearCoords.data(), nullptr,
            false })) {
        s.ExitDataChunk();
        return xErrorf("%s", "Couldn't get cleararea coords");
    }
    if (!s.ExitDataChunk())
        return xErrorf("%s", "Couldn't exit data chunk");
    // The chunk is already closed, so a failure here just returns. Both ends are allowed: 2 to 21
    // cards in a pocket and 1 to 5 hands pass, as do exactly 16 pockets and a single panel frame.
    if (d->maxCardsInPocket < 2 || d->maxCardsInPocket > 21 || d->numPockets < 16 || d->maxNumHands < 1
        || d->maxNumHands > 5 || d->chipXSize <= 0 || d->chipYSize <= 0 || d->panelAnimFrames < 1)
        return xErrorf("%s", "CBlackJackClientTable::ClientGetParams: a number of the data chunk is out of range");
    // The script gives the name and cash tags relative to the tag; from here on they include its
    // offset. A tag at 10, 20 with a name tag at 3, -5 gives 13, 15. The bet remove offset stays
    // as read.
    for (int i = 0; i < 2; ++i) {
        d->nameTagOffset[i] += d->tagOffset[i];
        d->cashTagOffset[i] += d->tagOffset[i];
    }
    return 1;
}
