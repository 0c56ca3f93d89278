/*
 * Fills TVqTableData from the data chunk of a loaded script and checks numbers that serve as
 * sizes, counts or intervals. xVqReadTableData enters the chunk, lets ReadTableItems read the card
 * table's and the views' items, then reads the player icons, the places, the delays and the
 * jackpot counter's settings, and leaves the chunk. Tables of name, type, count and target drive
 * the bulk of the reading, while single numbers with a range go through Long. The first failure
 * ends the reading and fields already set keep their new values, so data is complete only after a
 * result of 1.
 */
#include "CCaribbeanPokerClientData.h"

#include <cstdio>
#include <vector>

#include "GameTables.h"
#include "common/game/xScriptItems.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"

namespace {

constexpr const char* kWho = "CCaribbeanPokerClientTable::ClientGetParams";

// False when the item is missing or its first value cannot be read. The callers test this before
// the range, so an old default is not taken for the script's value.
bool Long(CResData& s, const char* key, long* out)
{
    return s.FindItem(key) && s.GetLong(0, out);
}

// Leaves the chunk before the error is reported, so it may be used only between EnterDataChunk and
// ExitDataChunk.
long Fail(CResData& s, const char* message)
{
    s.ExitDataChunk();
    return xErrorf("%s", message);
}

// The card table's and the views' items, in the order they are read.
long ReadTableItems(CResData& s, TVqTableData* d)
{
    using K = EScriptItem;
    // The count must fit the target, because the reader gets a bare pointer. The last field is the
    // item's own error text, or nullptr where it has none.
    std::vector<TScriptItem> items = {
        { "MAXCARDSINPOCKET", K::Long, 1, &d->maxCardsInPocket, nullptr },
        { "NUMPOCKETS", K::Long, 1, &d->numPockets, nullptr },
        { "TABLEY", K::Double, 1, &d->tableY, nullptr },
        { "CARDWIDTH", K::Long, 1, &d->cardWidth, nullptr },
        { "CARDHEIGHT", K::Long, 1, &d->cardHeight, nullptr },
        { "CARDX", K::Double, 1, &d->cardX, nullptr },
        { "CARDY", K::Double, 1, &d->cardY, nullptr },
    };
    static const char* const kHouse[] = { "CARDHOUSEX", "CARDHOUSEY", "CARDHOUSEZ", "CARDHOUSEROTX", "CARDHOUSEROTY",
        "CARDHOUSEROTZ" };
    static const char* const kOrigin[] = { "DEALORGX", "DEALORGY", "DEALORGZ", "DEALORGROTX", "DEALORGROTY",
        "DEALORGROTZ" };
    static const char* const kDiscard[] = { "DISCARDXPOS", "DISCARDYPOS", "DISCARDZPOS", "DISCARDROTX", "DISCARDROTY",
        "DISCARDROTZ" };
    // The names follow the order of the target's entries. BuildCardMove reads dealOrigin by index,
    // with entry 3 as the x rotation, so a name out of order would turn or shift the deal.
    for (int i = 0; i < 6; ++i)
        items.push_back({ kHouse[i], K::Double, 1, &d->house[i], nullptr });
    for (int i = 0; i < 6; ++i)
        items.push_back({ kOrigin[i], K::Double, 1, &d->dealOrigin[i], nullptr });
    for (int i = 0; i < 6; ++i)
        items.push_back({ kDiscard[i], K::Double, 1, &d->discard[i], nullptr });
    // The counts follow from the layout: 50 is five views of five seats with an x and a y, 12 is
    // six pockets with an x and a z.
    items.insert(items.end(), {
        { "JPBETPOS", K::LongArray, 50, d->jpBetPos, nullptr },
        { "JPBETSIZE", K::LongArray, 2, d->jpBetSize, nullptr },
        { "DECKPOS", K::DoubleArray, 12, d->deckPos, nullptr },
        { "DECKROTZ", K::DoubleArray, 6, d->deckRotZ, nullptr },
        { "DECKOFFSET", K::DoubleArray, 12, d->deckOffset, nullptr },
        { "DECKSPEED", K::DoubleArray, 6, d->deckSpeed, nullptr },
        { "CLEARSPEEDSMALL", K::Double, 1, &d->clearSpeedSmall, nullptr },
        { "CLEARSPEEDBIG", K::Double, 1, &d->clearSpeedBig, nullptr },
        { "TABLEYSTRENGTH", K::Double, 1, &d->tableYStrength, nullptr },
        { "DECK5TURNSPEED", K::Double, 1, &d->deck5TurnSpeed, nullptr },
    });
    // CAMERAX0, CAMERAY0, CAMERAZ0 .. CAMERAZ4, then the rotations.
    static char cameraNames[2][5][3][16];
    static const char* const kAxis = "XYZ";
    for (int rot = 0; rot < 2; ++rot)
        for (int v = 0; v < 5; ++v)
            for (int a = 0; a < 3; ++a) {
                // The items keep pointers to these names, so they need storage that outlives the
                // loop. rot 1, v 2 and a 1 make CAMERAROTY2; its eleven characters and the end
                // mark fit into 16.
                std::snprintf(cameraNames[rot][v][a], sizeof(cameraNames[rot][v][a]), "CAMERA%s%c%d",
                    rot ? "ROT" : "", kAxis[a], v);
                // Positions take entries 0-2 of a view and rotations 3-5, so CAMERAROTY2 goes to
                // camera[2][3 * 1 + 1], which is camera[2][4].
                items.push_back({ cameraNames[rot][v][a], K::Double, 1, &d->camera[v][3 * rot + a], nullptr });
            }
    items.insert(items.end(), {
        { "LIGHTPOS", K::DoubleArray, 4, d->lightPos, nullptr },
        { "HFOV", K::Double, 1, &d->hfov, nullptr },
        { "VFOV", K::Double, 1, &d->vfov, nullptr },
        { "CHIP3DCOORDS", K::DoubleArray, 40, d->chip3d, "Couldn't get 3dcoords" },
        { "NUM_CLEARAREAS", K::Long, 1, &d->numClearAreas, "Couldn't get number of clearareas" },
    });
    if (!xReadScriptItems(s, items.data(), static_cast<long>(items.size()), kWho))
        return 0;
    // The clear areas are counted before they are read.
    if (d->numClearAreas < 0 || d->numClearAreas > 64)
        return Fail(s, "Couldn't get number of clearareas");
    // The range check keeps a negative count from turning into a huge size_t. The reader writes
    // straight into the vector's storage, so it must have its full size first: three areas give 12
    // entries.
    d->clearCoords.assign(static_cast<size_t>(4 * d->numClearAreas), 0);
    if (d->numClearAreas > 0
        && !xReadScriptItem(s, { "CLEAR_COORDS", K::LongArray, 4 * d->numClearAreas, d->clearCoords.data(), nullptr }))
        return Fail(s, "Couldn't get cleararea coords");
    const TScriptItem rest[] = {
        { "CHIPXSIZE", K::Long, 1, &d->chipXSize, "Couldn't get chip x size" },
        { "CHIPYSIZE", K::Long, 1, &d->chipYSize, "Couldn't get chip y size" },
        { "DEALER_COORDS", K::LongArray, 10, d->dealerCoords, "Couldn't get dealer position" },
        { "PANEL_ANIMFRAMES", K::Long, 1, &d->panelAnimFrames, "Couldn't get panel anim frames" },
        { "ARROWCOORDS", K::DoubleArray, 20, d->arrowCoords, "Couldn't get arrow coords" },
        { "ARROWROT", K::DoubleArray, 15, d->arrowRot, "Couldn't get arrow rotation angles" },
        { "ARROWXSIZE", K::Double, 1, &d->arrowXSize, nullptr },
        { "ARROWYSIZE", K::Double, 1, &d->arrowYSize, nullptr },
        { "SHADOWOFFSET", K::Double, 1, &d->shadowOffset, nullptr },
        { "PLAYERICON_COORDS", K::LongArray, 50, d->playerIconCoords, "Couldn't get playericon coords" },
        { "THINKBUBBLE_COORDS", K::LongArray, 50, d->thinkBubbleCoords, "Couldn't get thinkbubble coords" },
        { "TAG_OFFSET", K::LongArray, 2, d->tagOffset, "Couldn't get tag offset" },
        { "NAMETAG_OFFSET", K::LongArray, 2, d->nameTagOffset, "Couldn't get nametag offset" },
        { "CASHTAG_OFFSET", K::LongArray, 2, d->cashTagOffset, "Couldn't get cashtag offset" },
        { "BETREMOVE_OFFSET", K::LongArray, 2, d->betRemoveOffset, "Couldn't get bet remove offset" },
        { "TIMEOUTMETER_POS", K::LongArray, 10, d->timeoutMeterPos, "Couldn't get time out meter positions" },
    };
    return xReadScriptItems(s, rest, static_cast<long>(std::size(rest)), kWho);
}

} // namespace

long xVqReadTableData(CResData& s, TVqTableData* d)
{
    if (!s.EnterDataChunk())
        return xErrorf("%s", "Couldn't find datachunk in res script");
    if (!ReadTableItems(s, d))
        return 0;
    // The card table holds the five seats' and the dealer's pockets of
    // five cards each; a card sheet cell and a chip need a size.
    if (d->maxCardsInPocket < kVqHandCards || d->maxCardsInPocket > 16 || d->numPockets < kVqSeats + 1
        || d->numPockets > 24 || d->cardWidth <= 0 || d->cardHeight <= 0 || d->chipXSize <= 0 || d->chipYSize <= 0
        || d->panelAnimFrames < 1 || d->jpBetSize[0] <= 0 || d->jpBetSize[1] <= 0)
        return Fail(s, "CCaribbeanPokerClientTable::ClientGetParams: a number of the data chunk is out of range");
    // The icon size must be above 0, while the picture counts below may be 0, so a script can
    // leave a group of pictures empty.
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
    if (!Long(s, "MAXNUMHANDS", &d->maxNumHands) || d->maxNumHands < 1 || d->maxNumHands > kVqSeats)
        return Fail(s, "Couldn't find max num hands");
    using K = EScriptItem;
    // The counts cover five views: the mask's 30 are six numbers a view, which DrawDiscardMask
    // indexes with 6 * cameraView.
    const TScriptItem places[] = {
        { "JackpotPos", K::LongArray, 10, d->jackpotPos, "Couldn't get jackpot pos" },
        { "JPScrollOffset", K::LongArray, 2, d->jpScrollOffset, "Couldn't get jp scroll offset" },
        { "JPStaticOffset", K::LongArray, 2, d->jpStaticOffset, "Couldn't get jp static offset" },
        { "TableInfoBtn", K::LongArray, 20, d->tableInfoButton, "Couldn't get TableInfoBtn" },
        { "TableInfoPopup", K::LongArray, 10, d->tableInfoPopup, "Couldn't get TableInfoPopup" },
        { "DiscardMaskPos", K::LongArray, 30, d->discardMaskPos, "Couldn't get discardMaskPos" },
    };
    if (!xReadScriptItems(s, places, static_cast<long>(std::size(places)), kWho))
        return 0;
    if (!Long(s, "MoveBTPDelay", &d->moveDelay) || !Long(s, "JPBCOINDELAY", &d->coinDelay) || d->moveDelay < 0
        || d->coinDelay < 0)
        return Fail(s, "Couldn't get discardMaskPos");
    // Turns both offsets from relative to the tag into relative to the icon. A tag offset of (10,
    // -4) and a name offset of (2, 3) give (12, -1). This must happen once a reading; another call
    // reads both afresh first, so the sums do not pile up.
    for (int i = 0; i < 2; ++i) {
        d->nameTagOffset[i] += d->tagOffset[i];
        d->cashTagOffset[i] += d->tagOffset[i];
    }
    // The optional ones keep their defaults.
    if (s.FindItem("SHOWOTHERUSERSCASH"))
        s.GetBool(0, &d->showOtherUsersCash);
    // Without the item the field keeps the value it came in with, which is -1 in a fresh
    // TVqTableData.
    if (s.FindItem("MAXROUNDSBEFOREMSG"))
        s.GetLong(0, &d->maxRoundsBeforeMsg);
    if (s.FindItem("CASHIERMSGTIME"))
        s.GetLong(0, &d->cashierMsgTime);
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
    // The std::string takes a copy, so the text does not depend on the script's storage.
    d->scrollText.assign(s.GetString(0));
    // All values are in place by now, but a chunk that cannot be left still counts as a failure.
    // Fail is not used here, as it would try to leave the chunk a second time.
    if (!s.ExitDataChunk())
        return xErrorf("%s", "Couldn't exit data chunk");
    return 1;
}
