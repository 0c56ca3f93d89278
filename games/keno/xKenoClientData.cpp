/*
 * Fills a TQkClientData from a resource script and refuses values outside fixed ranges. The
 * script's data chunk is entered, read in two passes (required items, then optional ones) and left
 * again; after that the numbers are checked, the ones held in locals are converted and stored, and
 * the resource strings are read last. The first problem ends the call. Since items and strings go
 * straight into the caller's structure, a failed call can leave it partly filled, so its contents
 * count only after a return of 1.
 */
#include "xKenoClientData.h"

#include "common/game/xScriptItems.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"

namespace {

constexpr const char* kWho = "CKenoClient::ClientGetParams:";
// The bound itself is refused: a pace of 59999 passes, 60000 does not.
constexpr unsigned long kLongestPaceMs = 60000;

// A resource string, or null.
const char* Text(CResData& script, long id)
{
    // The null default lets the caller tell a string that was not found from one that was, and the
    // loop over the texts relies on that.
    return script.GetResString(id, nullptr);
}

} // namespace

long xQkReadClientData(CResData& script, TQkClientData* data)
{
    if (!script.EnterDataChunk())
        return xErrorf("%s Couldn't find datachunk in res script.", kWho);
    using K = EScriptItem;
    // The four delays wait here as signed values, so that a negative one can still be seen and
    // refused before the cast to uint32_t. Their order is fixed by the item table: clear sign,
    // wait sign, update sign, round end. The stores further down use the same indices, so change
    // both together.
    long paces[4] = {};
    long colours[kQkNumbers] = {};
    long background = 0;
    // Each row gives the item's name, its kind, how many values it has, where they go and the
    // message for it. The count has to match the room at the destination: REMOTEBOARDS, for
    // example, takes two values for each of the kQkRemoteWindows windows.
    const TScriptItem items[] = {
        { "PANEL_ANIMFRAMES", K::Long, 1, &data->panelAnimFrames,
            "CKenoClient::ClientGetParams: Couldn't find 'PANEL_ANIMFRAMES'." },
        { "STARTPLAYER", K::Long, 1, &data->startPlayer, "CKenoClient::ClientGetParams: Couldn't find 'STARTPLAYER'." },
        { "OWNBOARD", K::LongArray, 2, data->ownBoard, nullptr },
        { "SIGNBOARD", K::LongArray, 2, data->signBoard, nullptr },
        { "SIGNPICTURE", K::LongArray, 2, data->signPicture,
            "CKenoClient::ClientGetParams: Couldn't get params for screen." },
        { "SCROLL_BACKGROUND", K::LongArray, kQkSeats, data->scrollBackground,
            "CKenoScreen::GetParams: Couldn't find 'SCROLL_BACKGROUND'." },
        { "SIGNBALLS", K::LongArray, 4, data->signBalls,
            "CKenoClient::ClientGetParams: Couldn't get params for screen." },
        { "SIGNBALLFRAMES", K::LongArray, 4, data->ballFrames,
            "CKenoClient::ClientGetParams: Couldn't get params for screen." },
        { "REMOTEBOARDS", K::LongArray, 2 * kQkRemoteWindows, data->remoteBoards,
            "CKenoClient::ClientGetParams: Couldn't get params for screen." },
        { "CARDPLACES", K::LongArray, 2 * kQkRemoteWindows, data->cardPlaces,
            "CKenoClient::ClientGetParams: Couldn't get params for screen." },
        { "CARDFRAMES", K::LongArray, 4, data->cardFrames,
            "CKenoClient::ClientGetParams: Couldn't get params for screen." },
        { "PLAYERICON_WIDTH", K::Long, 1, &data->iconWidth, "CKenoScreen::GetParams: Couldn't find 'PLAYERICON_WIDTH'." },
        { "PLAYERICON_HEIGHT", K::Long, 1, &data->iconHeight,
            "CKenoScreen::GetParams: Couldn't find 'PLAYERICON_HEIGHT'." },
        { "MALEPLAYERICONS_COUNT", K::Long, 1, &data->iconsMale,
            "CKenoScreen::GetParams: Couldn't find 'MALEPLAYERICONS_COUNT'." },
        { "FEMALEPLAYERICONS_COUNT", K::Long, 1, &data->iconsFemale,
            "CKenoScreen::GetParams: Couldn't find 'FEMALEPLAYERICONS_COUNT'." },
        { "BACKGROUNDCOLORINDEX", K::Long, 1, &background,
            "CKenoDisplayNumbers::Create: Unable to get QKBACKGROUNDCOLORINDEX." },
        { "NUMBERTOCOLORINDEX", K::LongArray, static_cast<long>(kQkNumbers), colours,
            "CKenoDisplayNumbers::Create: Unable to load m_pcNumberToColorIndex." },
        { "CLEARSIGNDELAY", K::Long, 1, &paces[0], "CKenoScreen::GetParams: Couldn't find 'CLEARSIGNDELAY'." },
        { "WAITSIGN", K::Long, 1, &paces[1], "CKenoScreen::GetParams: Couldn't find 'WAITSIGN'." },
        { "UPDATESIGNDELAY", K::Long, 1, &paces[2], "CKenoScreen::GetParams: Couldn't find 'UPDATESIGNDELAY'." },
        { "WAITROUNDEND", K::Long, 1, &paces[3], "CKenoScreen::GetParams: Couldn't find 'WAITROUNDEND'." },
    };
    if (!xReadScriptItems(script, items, static_cast<long>(std::size(items)), kWho))
        return 0;
    // Read in a second pass while the chunk is still open, so a new item of either sort has to be
    // read before ExitDataChunk. The count of other icons is range-checked below along with the
    // required counts, so whatever the field holds after this pass must lie within 0 to 1000.
    const TScriptItem optional[] = {
        { "MAXROUNDSBEFOREMSG", K::Long, 1, &data->maxRoundsBeforeMsg, nullptr, true },
        { "CASHIERMSGTIME", K::Long, 1, &data->cashierMsgTime, nullptr, true },
        { "OTHERPLAYERICONS_COUNT", K::Long, 1, &data->iconsOther, nullptr, true },
        { "SHOWOTHERUSERSCASH", K::Bool, 1, &data->showOtherUsersCash, nullptr, true },
    };
    if (!xReadScriptItems(script, optional, static_cast<long>(std::size(optional)), kWho))
        return 0;
    if (!script.ExitDataChunk())
        return xErrorf("%s Couldn't exit data chunk.", kWho);
    // A seat index runs from 0 to kQkSeats - 1. From here on the values are only checked, not
    // corrected, and several checks reuse the message of the item's table row: a PANEL_ANIMFRAMES
    // of 101 reports the same text as a missing one.
    if (data->startPlayer < 0 || data->startPlayer >= kQkSeats)
        return xErrorf("%s Wrong start player index.", kWho);
    // The panel's slide and the boards' places must be ones a screen has.
    if (data->panelAnimFrames < 0 || data->panelAnimFrames > 100)
        return xErrorf("%s Couldn't find 'PANEL_ANIMFRAMES'.", kWho);
    // One limit serves both coordinates of a place, with both ends allowed: 0 and 800 pass, -1 and
    // 801 fail.
    for (long value : { data->ownBoard[0], data->ownBoard[1], data->signBoard[0], data->signBoard[1] })
        if (value < 0 || value > 800)
            return xErrorf("%s Couldn't get params for screen.", kWho);
    for (long value : data->signPicture)
        if (value < 0 || value > 800)
            return xErrorf("%s Couldn't get params for screen.", kWho);
    // The sign moves a little as the room turns, not off the screen.
    for (long value : data->scrollBackground)
        if (value < -100 || value > 100)
            return xErrorf("%s", "CKenoScreen::GetParams: Couldn't find 'SCROLL_BACKGROUND'.");
    for (long value : data->remoteBoards)
        if (value < 0 || value > 800)
            return xErrorf("%s Couldn't get params for screen.", kWho);
    for (long value : data->signBalls)
        if (value < 0 || value > 800)
            return xErrorf("%s Couldn't get params for screen.", kWho);
    for (long value : data->cardPlaces)
        if (value < 0 || value > 800)
            return xErrorf("%s Couldn't get params for screen.", kWho);
    // A ball's or a card's frame fits the screen, and it moves on at most
    // once a frame and at least once a second.
    for (const long* frames : { data->ballFrames, data->cardFrames })
        if (frames[0] <= 0 || frames[0] > 800 || frames[1] <= 0 || frames[1] > 600 || frames[2] <= 0
            || frames[2] > 100 || frames[3] < 10 || frames[3] > 1000)
            return xErrorf("%s Couldn't get params for screen.", kWho);
    // An icon is cut from the sheet by its size and counts: none may be
    // negative, and an icon fits a screen.
    if (data->iconWidth <= 0 || data->iconWidth > 200)
        return xErrorf("%s", "CKenoScreen::GetParams: Couldn't find 'PLAYERICON_WIDTH'.");
    if (data->iconHeight <= 0 || data->iconHeight > 200)
        return xErrorf("%s", "CKenoScreen::GetParams: Couldn't find 'PLAYERICON_HEIGHT'.");
    // Unlike the icon's size, a count may be zero, so a kind of icon can be left out.
    for (long count : { data->iconsMale, data->iconsFemale, data->iconsOther })
        if (count < 0 || count > 1000)
            return xErrorf("%s Couldn't get params for screen.", kWho);
    // This check has to stay ahead of the casts to uint32_t below: once a pace is known to lie
    // within 0 to 59999, the conversion cannot change it.
    for (long pace : paces)
        if (pace < 0 || static_cast<unsigned long>(pace) >= kLongestPaceMs)
            return xErrorf("%s Couldn't get params for screen.", kWho);
    // Map pixels are 8 bits wide, so only the low byte of a colour can ever match one: 0x1FF is
    // kept as 0xFF. The numbers' colours are cut the same way, which keeps them comparable with
    // the background.
    data->background = static_cast<unsigned long>(background) & 0xff;
    for (unsigned long n = 0; n < kQkNumbers; ++n)
        data->numberColours[n] = static_cast<unsigned long>(colours[n]) & 0xff;
    // The initialiser goes by position, so the order of the fields in times.sign must stay that of
    // the first three paces.
    data->times.sign = { static_cast<uint32_t>(paces[0]), static_cast<uint32_t>(paces[1]),
        static_cast<uint32_t>(paces[2]) };
    data->times.waitRoundEnd = static_cast<uint32_t>(paces[3]);

    // One string to fetch: its resource id, where it is copied, the name shown in the error
    // message and, for a format string, the kinds that xQkFormatTakes must accept before the
    // string is stored.
    struct TText {
        long id;
        std::string* out;
        const char* name;
        const char* kinds; // null: any text
    };
    std::string value;
    const TText texts[] = {
        { 10200, &data->texts.welcome, "10200", nullptr },
        { 10203, &data->texts.mayNotLeave, "10203", nullptr },
        { 10205, &data->texts.pickRefused, "10205", nullptr },
        { 10300, &data->helpUrl, "10300", nullptr },
        { 10301, &data->helpError, "10301", nullptr },
        { 10500, &value, "STR_VALUEREPRESENTATION", "f" },
        { 10501, &data->formats.payValue, "STR_PAYTABLEVALUEREPRESENTATION", "fs" },
        { 10502, &data->formats.rounds, "STR_HITSTABLEROUNDSRREPR", "ds" },
        { 10503, &data->formats.bet, "STR_HITSTABLEBETRREPR", "f" },
    };
    for (const TText& text : texts) {
        // The null test comes before the format check, so xQkFormatTakes is not handed a missing
        // string. The text is then copied into a std::string, so no pointer into the script's
        // resources is kept.
        const char* read = Text(script, text.id);
        if (!read || (text.kinds && !xQkFormatTakes(read, text.kinds)))
            return xErrorf("CKenoScreen::GetParams: Couldn't find '%s'.", text.name);
        *text.out = read;
    }
    return 1;
}
