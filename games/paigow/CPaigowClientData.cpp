/*
 * Fills a TQvTableData from the data chunk of the table's resource script and refuses the set-up
 * when a checked number cannot be used. A list of items ties script keys to a kind, a count and a
 * place in the struct; the camera keys are generated and appended, and a single call to
 * xReadScriptItems then reads the whole list. The range checks come after that call because they
 * look at the stored values. When they pass, the tag offsets are made absolute and the chunk is
 * left. The result is 1, or 0 with the current error set.
 */
#include "CPaigowClientData.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "common/game/xScriptItems.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"

namespace {

// Goes to xReadScriptItems as the caller's name and stands in front of the range errors. The
// messages about entering and leaving the chunk do without it.
constexpr const char* kWho = "CPaigowClientTable::ClientGetParams";

// Ends the read after a bad value: the chunk is left first, so the script does not stay inside it,
// and the 0 of xErrorf becomes the caller's result. Call it only once EnterDataChunk has
// succeeded. The message is passed through "%s", so a percent sign in it would not be taken for a
// format.
long Fail(CResData& s, const std::string& message)
{
    s.ExitDataChunk();
    return xErrorf("%s", message.c_str());
}

// The message of a key that has one of its own: the key is named with it.
std::string Named(const char* text, const char* key)
{
    // "Couldn't get tag offset" with TAG_OFFSET becomes "Couldn't get tag offset (TAG_OFFSET)".
    return std::string(text) + " (" + key + ")";
}

// Both ends belong to the range: with 1 to 1000, the value 1000 passes and 0 does not.
bool InRange(long value, long low, long high)
{
    return value >= low && value <= high;
}

// Stops at the first value outside the range, both ends included. The count must not exceed the
// array, and a count of 0 gives true.
bool AllIn(const long* values, long count, long low, long high)
{
    for (long i = 0; i < count; ++i)
        if (!InRange(values[i], low, high))
            return false;
    return true;
}

// Refuses NaN and both infinities, which a plain comparison with one limit could let through. As
// with AllIn, the count is taken on trust and 0 gives true.
bool AllFinite(const double* values, long count)
{
    for (long i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

} // namespace

// When a range check fails, d already holds the values of the script, the bad one among them, so a
// caller must not use d after a 0. The struct must outlive the call to the reader, as the list
// holds bare pointers into it.
long xQvReadTableData(CResData& s, TQvTableData* d)
{
    // Returns directly and not through Fail, since there is no open chunk to leave yet.
    if (!s.EnterDataChunk())
        return xErrorf("%s", "Couldn't find datachunk in res script");
    using K = EScriptItem;
    // A row gives the key, the kind, the number of values, the destination and an error text of
    // its own, or nullptr for none. The destination is a bare pointer, so kind and count must
    // agree with the field: DECKPOS stores 2 * 57 = 114 doubles and deckPos has exactly that many.
    // CARDHOUSEX, Y and Z each fill one row of cardHouse, which is therefore indexed by axis first
    // and view second.
    std::vector<TScriptItem> items = {
        { "TABLEY", K::Double, 1, &d->tableY, nullptr },
        { "CHOOSEY", K::Double, 1, &d->chooseY, nullptr },
        { "CHOICEPLAYTIME", K::Long, 1, &d->choicePlayTime, nullptr },
        { "CARDWIDTH", K::Long, 1, &d->cardWidth, nullptr },
        { "CARDHEIGHT", K::Long, 1, &d->cardHeight, nullptr },
        { "CARDTHICKNESS", K::Double, 1, &d->cardThickness, nullptr },
        { "CARDX", K::Double, 1, &d->cardX, nullptr },
        { "CARDY", K::Double, 1, &d->cardY, nullptr },
        { "SCALENORMAL", K::Double, 1, &d->scaleNormal, nullptr },
        { "SCALECHOOSE", K::Double, 1, &d->scaleChoose, nullptr },
        { "CARDHOUSEX", K::DoubleArray, kQvViews, d->cardHouse[0], nullptr },
        { "CARDHOUSEY", K::DoubleArray, kQvViews, d->cardHouse[1], nullptr },
        { "CARDHOUSEZ", K::DoubleArray, kQvViews, d->cardHouse[2], nullptr },
        { "CARDHOUSEROTX", K::Double, 1, &d->cardHouseRot[0], nullptr },
        { "CARDHOUSEROTY", K::Double, 1, &d->cardHouseRot[1], nullptr },
        { "CARDHOUSEROTZ", K::Double, 1, &d->cardHouseRot[2], nullptr },
        { "DEALERSHOWPOSX", K::Double, 1, &d->dealerShow[0], nullptr },
        { "DEALERSHOWPOSZ", K::Double, 1, &d->dealerShow[1], nullptr },
        { "DEALERSHOWROTZ", K::Double, 1, &d->dealerShow[2], nullptr },
        { "DEALERSHOWOFFSETX", K::Double, 1, &d->dealerShowOffset[0], nullptr },
        { "DEALERSHOWOFFSETZ", K::Double, 1, &d->dealerShowOffset[1], nullptr },
        { "DISCARDXPOS", K::Double, 1, &d->discard[0], nullptr },
        { "DISCARDYPOS", K::Double, 1, &d->discard[1], nullptr },
        { "DISCARDZPOS", K::Double, 1, &d->discard[2], nullptr },
        { "DISCARDROTX", K::Double, 1, &d->discard[3], nullptr },
        { "DISCARDROTY", K::Double, 1, &d->discard[4], nullptr },
        { "DISCARDROTZ", K::Double, 1, &d->discard[5], nullptr },
        { "DECKPOS", K::DoubleArray, 2 * kQvPlacedPockets, d->deckPos, nullptr },
        { "DECKROTZ", K::DoubleArray, kQvPlacedPockets, d->deckRotZ, nullptr },
        { "DECKOFFSET", K::DoubleArray, 24, d->deckOffset, nullptr },
        { "DECKROTZOFFSET", K::DoubleArray, 12, d->deckRotZOffset, nullptr },
        { "CHOOSEYPOS", K::DoubleArray, kQvChoosingPlaces, d->chooseYPos, nullptr },
        { "CHOOSEROTX", K::DoubleArray, kQvChoosingPlaces, d->chooseRotX, nullptr },
        { "CHOOSEROTY", K::DoubleArray, kQvChoosingPlaces, d->chooseRotY, nullptr },
        { "DECKSPEED", K::DoubleArray, kQvHands, d->deckSpeed, nullptr },
        { "CLEARSPEEDSMALL", K::Double, 1, &d->clearSpeedSmall, nullptr },
        { "CLEARSPEEDBIG", K::Double, 1, &d->clearSpeedBig, nullptr },
        { "CHOOSESPEEDBIG", K::Long, 1, &d->chooseSpeedBig, nullptr },
        { "CHOOSESPEEDSMALL", K::Long, 1, &d->chooseSpeedSmall, nullptr },
        { "MAXRANDOMX", K::Double, 1, &d->maxRandom[0], nullptr },
        { "MAXRANDOMZ", K::Double, 1, &d->maxRandom[1], nullptr },
        { "MAXRANDOMROTZ", K::Double, 1, &d->maxRandom[2], nullptr },
        { "TURNBEIZER", K::DoubleArray, 20, d->turnBends, nullptr },
        { "LIFTUPBEIZER", K::DoubleArray, 20, d->liftUpBends, nullptr },
        { "PUTDOWNBEIZER", K::DoubleArray, 20, d->putDownBends, nullptr },
        { "TABLEYSTRENGTH", K::Double, 1, &d->tableYStrength, nullptr },
        { "CARDHOLDER2DISCARDER", K::DoubleArray, 4, d->holderToDiscard, nullptr },
        { "CARDHOLDER2SLOT", K::DoubleArray, 24, d->holderToSlot, nullptr },
        { "CHOOSESPEED", K::Double, 1, &d->chooseSpeed, nullptr },
        { "DECKSPLITSPEED", K::Long, 1, &d->deckSplitSpeed, nullptr },
        { "DECKTURNSPEED", K::Long, 1, &d->deckTurnSpeed, nullptr },
        { "DEALERCHOOSESPEED", K::Long, 1, &d->dealerChooseSpeed, nullptr },
        { "SHOWSPEED", K::Long, 1, &d->showSpeed, nullptr },
        { "DEALERSHOWSPEED", K::Long, 1, &d->dealerShowSpeed, nullptr },
        { "DEALERREORGSPEED", K::Long, 1, &d->dealerReorgSpeed, nullptr },
        { "PRIVATESHOWSPEED", K::Long, 1, &d->privateShowSpeed, nullptr },
        { "DEALERTURNSPEED", K::Long, 1, &d->dealerTurnSpeed, nullptr },
    };
    // CAMERAX0 .. CAMERAZ4, CAMERAROTX0 .. CAMERAROTZ4.
    static char cameraNames[2][kQvViews][3][16];
    // Indexed by a below: 0 gives X, 1 gives Y and 2 gives Z, the same order as the three places
    // within camera.
    static const char* const kAxis = "XYZ";
    for (int rot = 0; rot < 2; ++rot)
        for (int v = 0; v < kQvViews; ++v)
            for (int a = 0; a < 3; ++a) {
                // The longest names, such as CAMERAROTZ4, have 11 characters and fit the 16 of a
                // slot with their end mark. Each name has a slot of its own, because the buffers
                // must still hold their text when the list is read after the loops.
                std::snprintf(cameraNames[rot][v][a], sizeof(cameraNames[rot][v][a]), "CAMERA%s%c%d", rot ? "ROT" : "",
                    kAxis[a], v);
                // The three positions come first and the three turns after them: rot 1, axis 2 and
                // view 4 make CAMERAROTZ4, stored in camera[4][5].
                items.push_back({ cameraNames[rot][v][a], K::Double, 1, &d->camera[v][3 * rot + a], nullptr });
            }
    // These texts are static so that the c_str() pointers placed in the rows below stay valid
    // during the read. They are built on the first call and then reused; as temporaries they would
    // be gone before the reader could report one.
    static const std::string k3d = Named("Couldn't get 3dcoords", "CHIP3DCOORDS");
    static const std::string kWin3d = Named("Couldn't get 3dcoords", "WINCHIP3DCOORDS");
    static const std::string kWager3d = Named("Couldn't get 3dcoords", "WAGERCHIP3DCOORDS");
    static const std::string kPuck = Named("Couldn't get bankerPuck coords", "BANKERPUCKCOORDS");
    static const std::string kHouseWay = Named("Couldn't get houseWay coords", "HOUSEWAYCOORDS");
    static const std::string kChipX = Named("Couldn't get chip x size", "CHIPXSIZE");
    static const std::string kChipY = Named("Couldn't get chip y size", "CHIPYSIZE");
    static const std::string kFrames = Named("Couldn't get panel anim frames", "PANEL_ANIMFRAMES");
    static const std::string kWinWait = Named("Couldn't get win wait time", "WINWAITTIME");
    static const std::string kSayWait = Named("Couldn't get say wait time", "SAYWAITTIME");
    static const std::string kInfoBtn = Named("Couldn't get jp scroll offset", "TABLEINFOBTN");
    static const std::string kInfoPopup = Named("Couldn't get jp static offset", "TABLEINFOPOPUP");
    static const std::string kIcons = Named("Couldn't get playericon coords", "PLAYERICON_COORDS");
    static const std::string kBubbles = Named("Couldn't get thinkbubble coords", "THINKBUBBLE_COORDS");
    static const std::string kTag = Named("Couldn't get tag offset", "TAG_OFFSET");
    static const std::string kNameTag = Named("Couldn't get nametag offset", "NAMETAG_OFFSET");
    static const std::string kCashTag = Named("Couldn't get cashtag offset", "CASHTAG_OFFSET");
    static const std::string kBetRemove = Named("Couldn't get bet remove offset", "BETREMOVE_OFFSET");
    static const std::string kBankerWindows = Named("Couldn't get cardvalue coords", "BANKERWINDOWS_COORDS");
    static const std::string kMeter = Named("Couldn't get time out meter positions", "TIMEOUTMETER_POS");
    static const std::string kIconWidth = Named("Couldn't find picture width", "PLAYERICONS_WIDTH");
    static const std::string kIconHeight = Named("Couldn't find picture height", "PLAYERICONS_HEIGHT");
    static const std::string kMale = Named("Couldn't find picture number of male pictures", "PLAYERICONS_MALE");
    static const std::string kFemale = Named("Couldn't find picture number of female pictures", "PLAYERICONS_FEMALE");
    static const std::string kOther = Named("Couldn't find picture number of other pictures", "PLAYERICONS_OTHER");
    static const std::string kSign = Named("Couldn't find positions for limits sign", "LIMITSSIGN_POS");
    static const std::string kStart = Named("Couldn't find players default position.", "PLAYER_START_POSITION");
    static const std::string kZOrder = Named("Couldn't get zorder", "POCKETZORDER");
    // The rows that end in true are CHIP_VALUES, SHOWOTHERUSERSCASH, MAXROUNDSBEFOREMSG and
    // CASHIERMSGTIME, the same four that the header marks optional. A new optional key needs that
    // sixth value here and a usable initial value in the struct.
    items.insert(items.end(),
        {
            { "LIGHTPOS", K::DoubleArray, 4, d->lightPos, nullptr },
            { "HFOV", K::Double, 1, &d->hfov, nullptr },
            { "VFOV", K::Double, 1, &d->vfov, nullptr },
            { "CHIP3DCOORDS", K::DoubleArray, 12, d->chip3d, k3d.c_str() },
            { "WINCHIP3DCOORDS", K::DoubleArray, 12, d->winChip3d, kWin3d.c_str() },
            { "WAGERCHIP3DCOORDS", K::DoubleArray, 10, d->wagerChip3d, kWager3d.c_str() },
            { "BANKERPUCKCOORDS", K::DoubleArray, 12, d->bankerPuck, kPuck.c_str() },
            { "HOUSEWAYCOORDS", K::DoubleArray, 12, d->houseWayMark, kHouseWay.c_str() },
            { "CHIPXSIZE", K::Long, 1, &d->chipXSize, kChipX.c_str() },
            { "CHIPYSIZE", K::Long, 1, &d->chipYSize, kChipY.c_str() },
            { "PANEL_ANIMFRAMES", K::Long, 1, &d->panelAnimFrames, kFrames.c_str() },
            { "WINWAITTIME", K::Long, 1, &d->winWaitTime, kWinWait.c_str() },
            { "SAYWAITTIME", K::Long, 1, &d->sayWaitTime, kSayWait.c_str() },
            { "TABLEINFOBTN", K::LongArray, 20, d->tableInfoButton, kInfoBtn.c_str() },
            { "TABLEINFOPOPUP", K::LongArray, 10, d->tableInfoPopup, kInfoPopup.c_str() },
            { "PLAYERICON_COORDS", K::LongArray, 60, d->playerIconCoords, kIcons.c_str() },
            { "THINKBUBBLE_COORDS", K::LongArray, 50, d->thinkBubbleCoords, kBubbles.c_str() },
            { "TAG_OFFSET", K::LongArray, 2, d->tagOffset, kTag.c_str() },
            { "NAMETAG_OFFSET", K::LongArray, 2, d->nameTagOffset, kNameTag.c_str() },
            { "CASHTAG_OFFSET", K::LongArray, 2, d->cashTagOffset, kCashTag.c_str() },
            { "BETREMOVE_OFFSET", K::LongArray, 2, d->betRemoveOffset, kBetRemove.c_str() },
            { "BANKERWINDOWS_COORDS", K::LongArray, 50, d->bankerWindowsCoords, kBankerWindows.c_str() },
            { "TIMEOUTMETER_POS", K::LongArray, 10, d->timeoutMeterPos, kMeter.c_str() },
            { "PLAYERICONS_WIDTH", K::Long, 1, &d->iconWidth, kIconWidth.c_str() },
            { "PLAYERICONS_HEIGHT", K::Long, 1, &d->iconHeight, kIconHeight.c_str() },
            { "PLAYERICONS_MALE", K::Long, 1, &d->iconsMale, kMale.c_str() },
            { "PLAYERICONS_FEMALE", K::Long, 1, &d->iconsFemale, kFemale.c_str() },
            { "PLAYERICONS_OTHER", K::Long, 1, &d->iconsOther, kOther.c_str() },
            { "LIMITSSIGN_POS", K::LongArray, 10, d->limitsSignPos, kSign.c_str() },
            { "CHIP_VALUES", K::ULongArray, 6, d->chipValues, nullptr, true },
            { "PLAYER_START_POSITION", K::ULongArray, 1, &d->playerStartPosition, kStart.c_str() },
            { "POCKETZORDER", K::LongArray, kQvZOrderPockets, d->pocketZOrder, kZOrder.c_str() },
            { "SHOWOTHERUSERSCASH", K::Bool, 1, &d->showOtherUsersCash, nullptr, true },
            { "MAXROUNDSBEFOREMSG", K::Long, 1, &d->maxRoundsBeforeMsg, nullptr, true },
            { "CASHIERMSGTIME", K::Long, 1, &d->cashierMsgTime, nullptr, true },
        });
    // The list must be complete by now, camera rows included, because this one call fills the
    // struct. A failure is passed on without a second message.
    if (!xReadScriptItems(s, items.data(), static_cast<long>(items.size()), kWho))
        return 0;

    // Numbers that size, divide, index or count: each in its range, or the
    // set-up fails with the key named.
    struct TRange {
        // The script key that the error names when the check fails.
        const char* key;
        // Worked out while the table is built, so all the checks have run before the first result
        // is looked at.
        bool ok;
    };
    // For sizes in whole units: 1 to 10000, so a zero width or height cannot reach a division.
    const auto positive = [](long value) { return value > 0 && value <= 10000; };
    // For times counted in frames: 0 to 1000. Zero is allowed and makes a step take no time.
    const auto frames = [](long value) { return value >= 0 && value <= 1000; };
    // The same limits for times kept as doubles. The table multiplies such values by the length of
    // a frame and casts the product to long, which has no defined result for NaN or for a number
    // too large for the type.
    const auto frameSpeed = [](double value) { return std::isfinite(value) && value >= 0 && value <= 1000; };
    // The speeds of all the hands are folded into one verdict, so the error names DECKSPEED and
    // not the hand concerned.
    bool deckSpeeds = true;
    for (double speed : d->deckSpeed)
        deckSpeeds = deckSpeeds && frameSpeed(speed);
    // Five chip values and the index of the chosen button. The values must be above zero, the
    // fifth is also capped at 1000000, and the index must be 0 to 4. The defaults 1, 5, 25, 100,
    // 500 and 2 pass. The type is unsigned, so the index needs no test against negative numbers.
    const bool chips = d->chipValues[0] > 0 && d->chipValues[1] > 0 && d->chipValues[2] > 0 && d->chipValues[3] > 0
        && d->chipValues[4] > 0 && d->chipValues[4] <= 1000000 && d->chipValues[5] < 5;
    // Values used as an index are held to the size of what they index: a POCKETZORDER entry may be
    // 0 to 57 and PLAYER_START_POSITION 0 to 4. The view angles lie strictly between 0 and 180,
    // and PANEL_ANIMFRAMES starts at 1 where other frame counts may be 0.
    const TRange ranges[] = {
        { "CHOICEPLAYTIME", InRange(d->choicePlayTime, 0, 3600) },
        { "CARDWIDTH", positive(d->cardWidth) },
        { "CARDHEIGHT", positive(d->cardHeight) },
        { "CARDX", std::isfinite(d->cardX) && d->cardX > 0 },
        { "CARDY", std::isfinite(d->cardY) && d->cardY > 0 },
        { "SCALENORMAL", std::isfinite(d->scaleNormal) && d->scaleNormal > 0 },
        { "SCALECHOOSE", std::isfinite(d->scaleChoose) && d->scaleChoose > 0 },
        { "DECKPOS", AllFinite(d->deckPos, 2 * kQvPlacedPockets) },
        { "DECKSPEED", deckSpeeds },
        { "CLEARSPEEDSMALL", frameSpeed(d->clearSpeedSmall) },
        { "CLEARSPEEDBIG", frameSpeed(d->clearSpeedBig) },
        { "CHOOSESPEEDBIG", frames(d->chooseSpeedBig) },
        { "CHOOSESPEEDSMALL", frames(d->chooseSpeedSmall) },
        { "CHOOSESPEED", frameSpeed(d->chooseSpeed) },
        { "DECKSPLITSPEED", frames(d->deckSplitSpeed) },
        { "DECKTURNSPEED", frames(d->deckTurnSpeed) },
        { "DEALERCHOOSESPEED", frames(d->dealerChooseSpeed) },
        { "SHOWSPEED", frames(d->showSpeed) },
        { "DEALERSHOWSPEED", frames(d->dealerShowSpeed) },
        { "DEALERREORGSPEED", frames(d->dealerReorgSpeed) },
        { "PRIVATESHOWSPEED", frames(d->privateShowSpeed) },
        { "HFOV", std::isfinite(d->hfov) && d->hfov > 0 && d->hfov < 180 },
        { "VFOV", std::isfinite(d->vfov) && d->vfov > 0 && d->vfov < 180 },
        { "CHIPXSIZE", positive(d->chipXSize) },
        { "CHIPYSIZE", positive(d->chipYSize) },
        { "PANEL_ANIMFRAMES", InRange(d->panelAnimFrames, 1, 1000) },
        { "PLAYERICONS_WIDTH", positive(d->iconWidth) },
        { "PLAYERICONS_HEIGHT", positive(d->iconHeight) },
        { "PLAYERICONS_MALE", InRange(d->iconsMale, 0, 1000) },
        { "PLAYERICONS_FEMALE", InRange(d->iconsFemale, 0, 1000) },
        { "PLAYERICONS_OTHER", InRange(d->iconsOther, 0, 1000) },
        { "CHIP_VALUES", chips },
        { "PLAYER_START_POSITION", d->playerStartPosition < static_cast<unsigned long>(kQvViews) },
        { "POCKETZORDER", AllIn(d->pocketZOrder, kQvZOrderPockets, 0, kQvPockets - 1) },
    };
    // The first bad row in table order is the one reported; a script with several bad values shows
    // them one run at a time.
    for (const TRange& range : ranges)
        if (!range.ok)
            return Fail(s, std::string(kWho) + ": " + range.key + " is out of range");
    // The script gives both offsets relative to TAG_OFFSET. With a tag offset of 10, 4 and a name
    // tag offset of -3, 20 the name tag ends at 7, 24. This must happen once per read, as a second
    // pass would add the tag offset again.
    for (int i = 0; i < 2; ++i) {
        d->nameTagOffset[i] += d->tagOffset[i];
        d->cashTagOffset[i] += d->tagOffset[i];
    }
    // Reported without Fail, which would try to leave the same chunk a second time.
    if (!s.ExitDataChunk())
        return xErrorf("%s", "Couldn't exit data chunk");
    return 1;
}
