/*
 * Fills a TJzClientData from the table script's data chunk, in stages, because some counts must be
 * known before the arrays they size can be read. Each stage lists keys with their type, count and
 * destination, has xReadScriptItems fetch them, and then checks ranges. The clear areas come
 * first, then the fixed-size items, the dice paths of each style, the stick and the name lists,
 * and last the collect time and the display switches. Values go straight into the caller's struct,
 * so after a 0 it may be partly filled.
 */
#include "xCrapsClientData.h"

#include <cmath>
#include <string>

#include "common/game/xScriptItems.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"

namespace {

constexpr const char* kWho = "CCrapsClientTable::ClientGetParams";

// For checks that fail while the data chunk is entered: it leaves the chunk first, then sets the
// error, and hands back the failure value so that callers can return it directly.
long Fail(CResData& script, const std::string& message)
{
    script.ExitDataChunk();
    return xErrorf("%s", message.c_str());
}

// Catches NaN as well as both infinities. A plain range test can miss NaN, since every ordered
// comparison with it is false.
bool AllFinite(const double* values, long count)
{
    for (long i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

} // namespace

long xJzReadClientData(CResData& s, TJzClientData* d)
{
    // Nothing has been entered yet when this fails, so it reports the error without going through
    // Fail.
    if (!s.EnterDataChunk())
        return xErrorf("%s", "Couldn't find datachunk in res script");
    using K = EScriptItem;
    // Read on its own because the count decides how many coordinates the next stage asks for.
    const TScriptItem clear[] = {
        { "NUM_CLEARAREAS", K::Long, 1, &d->clearAreas, "Couldn't get number of clearareas" },
    };
    if (!xReadScriptItems(s, clear, 1, kWho))
        return 0;
    // The limit also bounds the allocation below: 64 areas make 256 numbers.
    if (d->clearAreas < 1 || d->clearAreas > 64)
        return Fail(s, "Couldn't get cleararea coords");
    // The vector must have its full size before the item table takes data(), since the reader
    // writes through that pointer. Three areas give 12 numbers, four for each. Resizing it after
    // the table is built could leave the pointer dangling.
    d->clearCoords.assign(static_cast<size_t>(4 * d->clearAreas), 0);
    const TScriptItem coords[] = {
        { "CLEAR_COORDS", K::LongArray, 4 * d->clearAreas, d->clearCoords.data(), "Couldn't get cleararea coords" },
    };
    if (!xReadScriptItems(s, coords, 1, kWho))
        return 0;
    // The destinations are raw pointers, so each count has to agree with the array's size in
    // TJzClientData. When an array changes there, change its count here too. TIMEOUTMETER_POS, for
    // example, asks for 2 * kJzViews = 8 numbers, which is the length of timeMeterPos.
    const TScriptItem items[] = {
        { "CHIPXSIZE", K::Long, 1, &d->chipXSize, "Couldn't get chip x size" },
        { "CHIPYSIZE", K::Long, 1, &d->chipYSize, "Couldn't get chip y size" },
        { "HANDOUT_X", K::LongArray, 5, d->handoutX, "Couldn't get handout x coords" },
        { "HANDOUT_Y", K::LongArray, 5, d->handoutY, "Couldn't get handout y coords" },
        { "DEALER_COORDS", K::LongArray, 2 * kJzViews, d->dealerCoords, "Couldn't get dealer position" },
        { "PANEL_ANIMFRAMES", K::Long, 1, &d->panelAnimFrames, "Couldn't get panel anim frames" },
        { "WINWAITTIME", K::Long, 1, &d->winWaitTime, "Couldn't get win wait time" },
        { "SAYWAITTIME", K::Long, 1, &d->sayWaitTime, "Couldn't get say wait time" },
        { "PLAYERICONS_WIDTH", K::Long, 1, &d->iconWidth, "Couldn't find picture width" },
        { "PLAYERICONS_HEIGHT", K::Long, 1, &d->iconHeight, "Couldn't find picture height" },
        { "PLAYERICONS_MALE", K::Long, 1, &d->iconsMale, "Couldn't find picture number of male pictures" },
        { "PLAYERICONS_FEMALE", K::Long, 1, &d->iconsFemale, "Couldn't find picture number of female pictures" },
        { "PLAYERICONS_OTHER", K::Long, 1, &d->iconsOther, "Couldn't find picture number of other pictures" },
        { "PLAYERICON_COORDS", K::LongArray, 2 * kJzViews * kJzSeats, d->playerIconCoords,
            "Couldn't get playericon coords" },
        { "THINKBUBBLE_COORDS", K::LongArray, 2 * kJzViews * kJzSeats, d->thinkBubbleCoords,
            "Couldn't get thinkbubble coords" },
        { "TAG_OFFSET", K::LongArray, 2, d->tagOffset, "Couldn't get tag offset" },
        { "NAMETAG_OFFSET", K::LongArray, 2, d->nameTagOffset, "Couldn't get nametag offset" },
        { "CASHTAG_OFFSET", K::LongArray, 2, d->cashTagOffset, "Couldn't get cashtag offset" },
        { "TIMEOUTMETER_POS", K::LongArray, 2 * kJzViews, d->timeMeterPos, "Couldn't get time out meter positions" },
        { "SMALLDICE_OFFSET", K::LongArray, 4, d->smallDiceOffset, "Couldn't get cashtag offset" },
        { "HFOV", K::Double, 1, &d->hfov, nullptr },
        { "VFOV", K::Double, 1, &d->vfov, nullptr },
        { "TABLEY", K::Double, 1, &d->tableY, nullptr },
        { "MARKERPOSITIONS", K::DoubleArray, 2 * kJzSeats * kJzPositions, d->markerPositions,
            "Couldn't get marker postions" },
        { "CAMERAPOSITIONS", K::DoubleArray, 6 * kJzViews, d->cameraPositions, "Couldn't get marker postions" },
        { "CHIPREMOVESPEED", K::Long, 1, &d->chipRemoveSpeed, nullptr },
        { "ONOFFPUCKCOORDS", K::DoubleArray, 2 * kJzPuckPlaces, d->puckCoords, "Couldn't get ONOFFPUCKCOORDS postions" },
        { "PUCKDATA", K::LongArray, 6 * kJzViews, d->puckData, "Couldn't get PUCKDATA postions" },
        { "PUCKNUMFRAMES", K::Long, 1, &d->puckFrames, "Couldn't get PUCKNUMFRAMES postions" },
        { "PUCKTURNDELAY", K::Long, 1, &d->puckTurnDelay, "Couldn't get PUCKNUMFRAMES postions" },
        { "PUCKMOVESPEED", K::Long, 1, &d->puckMoveSpeed, "Couldn't get PUCKNUMFRAMES postions" },
        { "INFOWINPOS", K::LongArray, 2 * kJzViews, d->infoWinPos, "Couldn't get INFOWINPOS postions" },
        { "SCROLLWINPOS", K::LongArray, 2 * kJzViews, d->scrollWinPos, "Couldn't get SCROLLWINPOS postions" },
        { "CHIPWINSPEED", K::Long, 1, &d->chipWinSpeed, "Couldn't get CHIPWINSPEED postions" },
        { "CHIPWINDELAY", K::Long, 1, &d->chipWinDelay, "Couldn't get CHIPWINDELAY postions" },
        { "CHIPCOMESPEED", K::Long, 1, &d->chipComeSpeed, "Couldn't get CHIPCOMESPEED postions" },
        { "CHIPDONTCOMESPEED", K::Long, 1, &d->chipDontComeSpeed, "Couldn't get CHIPDONTCOMESPEED postions" },
        { "TableInfoBtn", K::LongArray, 4 * kJzViews, d->tableInfoButton, "Couldn't get TableInfoBtn" },
        { "TableInfoPopup", K::LongArray, 2 * kJzViews, d->tableInfoPopup, "Couldn't get TableInfoPopup" },
        { "DPDiceAnim", K::LongArray, 7, d->diceAnim, nullptr },
        { "DPDiceAnimShadow", K::LongArray, 2, d->diceAnimShadow, nullptr },
        { "DPTableDiceSize", K::LongArray, 2 * kJzViews, d->tableDiceSize, nullptr },
        { "DPTableDicePos", K::LongArray, 2 * kJzViews, d->tableDicePos, nullptr },
        { "DPNum", K::LongArray, kJzShootStyles, d->pathCount, nullptr },
        { "DPSpeed", K::DoubleArray, kJzShootStyles, d->pathSpeed, nullptr },
    };
    if (!xReadScriptItems(s, items, static_cast<long>(std::size(items)), kWho))
        return 0;
    if (d->chipXSize <= 0 || d->chipYSize <= 0)
        return Fail(s, std::string(kWho) + ": the chip size must be above 0");
    // The speeds are step counts of a move, so 1 is the smallest accepted. The two delays may be
    // 0, which means no waiting.
    if (d->chipRemoveSpeed < 1 || d->chipWinSpeed < 1 || d->chipComeSpeed < 1 || d->chipDontComeSpeed < 1
        || d->chipWinDelay < 0 || d->puckMoveSpeed < 1 || d->puckTurnDelay < 0)
        return Fail(s, std::string(kWho) + ": the chip and puck speeds must be above 0");
    if (d->iconWidth <= 0 || d->iconHeight <= 0)
        return Fail(s, std::string(kWho) + ": the player icons need a size");
    if (d->puckFrames < 2)
        return Fail(s, std::string(kWho) + ": the puck strip needs two frames (PUCKNUMFRAMES)");
    // Entries 3 to 6 are the frame width, frame height, number of frames and frames a row. The
    // delay and the source point in entries 0 to 2 are not tested here.
    if (d->diceAnim[3] <= 0 || d->diceAnim[4] <= 0 || d->diceAnim[5] <= 0 || d->diceAnim[6] <= 0)
        return Fail(s, std::string(kWho) + ": DPDiceAnim needs a frame size, frames and frames a row");
    if (!AllFinite(d->markerPositions, 2 * kJzSeats * kJzPositions) || !AllFinite(d->cameraPositions, 6 * kJzViews)
        || !AllFinite(d->puckCoords, 2 * kJzPuckPlaces))
        return Fail(s, std::string(kWho) + ": a table point is not a number");
    // Both name arrays are indexed by throw style, in the same order as DPNum and DPSpeed: the
    // first entry of each belongs to DPSlow and DPSSlow.
    static const char* const kPaths[kJzShootStyles] = { "DPSlow", "DPFast", "DPWild" };
    static const char* const kSounds[kJzShootStyles] = { "DPSSlow", "DPSFast", "DPSWild" };
    for (long style = 0; style < kJzShootStyles; ++style) {
        const long count = d->pathCount[style];
        // The count sizes the two vectors below, so it is checked before they are allocated. Ten
        // paths, the most allowed, make 3000 coordinates.
        if (count < 1 || count > kJzMaxPaths)
            return Fail(s, std::string(kWho) + ": DPNum must be 1 to 10 paths a style");
        // Written as a negated "above 0" so that NaN is refused too. Infinity would pass that
        // half, which is why isfinite follows.
        if (!(d->pathSpeed[style] > 0) || !std::isfinite(d->pathSpeed[style]))
            return Fail(s, std::string(kWho) + ": DPSpeed must be above 0");
        // A DPNum of 4 gives 3 * 100 * 4 = 1200 coordinates and 2 * 10 * 4 = 80 sound mark
        // numbers. Both vectors get their size before the item table below takes their addresses.
        d->paths[style].assign(static_cast<size_t>(3 * kJzPathPoints * count), 0.0);
        d->pathSounds[style].assign(static_cast<size_t>(2 * kJzPathSoundMarks * count), 0);
        const TScriptItem path[] = {
            { kPaths[style], K::DoubleArray, 3 * kJzPathPoints * count, d->paths[style].data(), nullptr },
            { kSounds[style], K::LongArray, 2 * kJzPathSoundMarks * count, d->pathSounds[style].data(), nullptr },
        };
        if (!xReadScriptItems(s, path, 2, kWho))
            return 0;
        // The sound marks are integers, so only the coordinates can hold NaN or infinity.
        if (!AllFinite(d->paths[style].data(), 3 * kJzPathPoints * count))
            return Fail(s, std::string(kWho) + ": a dice path point is not a number");
    }
    const TScriptItem stick[] = {
        { "StickHOffset", K::LongArray, 4 * kJzViews, d->stickHeadOffset, "Couldn't get StickHOffset" },
        { "StickOffset", K::LongArray, 4 * kJzViews, d->stickOffset, "Couldn't get StickOffset" },
    };
    s.FirstItem();
    if (!xReadScriptItems(s, stick, 2, kWho))
        return 0;
    // These keys hold strings, which are fetched one at a time below instead of through a
    // TScriptItem table. The counts come to 16 throw names, 24 stick heads (six for each of four
    // views) and 4 shafts.
    const struct {
        const char* key;
        long count;
        std::vector<std::string>* out;
        const char* message;
    } lists[] = {
        { "DiceTypes", kJzDiceTypes, &d->diceTypes, "Couldn't get DiceTypes" },
        { "StickHeadBMs", 6 * kJzViews, &d->stickHeads, "Couldn't get StickHeadBMs" },
        { "stickBms", kJzViews, &d->stickShafts, "Couldn't get stickBms" },
    };
    for (const auto& list : lists) {
        // Each search starts from the first item, so the lists may stand in the script in any
        // order.
        s.FirstItem();
        // The number of strings must match exactly. Too many is refused as well as too few, so a
        // list that was read has its full length when indexed by roll code or view.
        if (!s.FindItem(list.key) || s.GetNumStrings() != list.count)
            return Fail(s, list.message);
        // Emptied first because the names are appended: a struct that is filled a second time
        // would otherwise keep the old names in front.
        list.out->clear();
        for (long i = 0; i < list.count; ++i) {
            const char* name = s.GetString(i);
            // A null name is stored as an empty string, since building a std::string from a null
            // pointer is undefined. The entry keeps its place, so the names after it do not shift.
            list.out->emplace_back(name ? name : "");
        }
    }
    const TScriptItem speed[] = {
        { "DiceCollectTime", K::Double, 1, &d->diceCollectTime, "Couldn't get diceCollectTime postions" },
        { "SHOWOTHERUSERSCASH", K::Bool, 1, &d->showOtherUsersCash, nullptr, true },
        { "SHOWALLCHIPS", K::Bool, 1, &d->showAllChips, nullptr, true },
        { "SHOWALLPUCKS", K::Bool, 1, &d->showAllPucks, nullptr, true },
        { "SHOWTSTWIN", K::Bool, 1, &d->showTestWindow, nullptr, true },
    };
    s.FirstItem();
    if (!xReadScriptItems(s, speed, static_cast<long>(std::size(speed)), kWho))
        return 0;
    // The same test as for DPSpeed: 0, negative values, NaN and infinity are all refused.
    if (!(d->diceCollectTime > 0) || !std::isfinite(d->diceCollectTime))
        return Fail(s, std::string(kWho) + ": DiceCollectTime must be above 0");
    // Success also depends on leaving the chunk: if that fails the result is 0, although the
    // values have all been read by then.
    if (!s.ExitDataChunk())
        return xErrorf("%s", "Couldn't exit data chunk");
    return 1;
}
