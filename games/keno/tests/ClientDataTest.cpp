// The room's numbers and texts read from the staged main script, and a
// script whose paces, start player or formats no room could use refused.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "common/testing/CurrentError.h"
#include "corekit/gui/CResData.h"
#include "corekit/testing/TestGlobals.h"
#include "xKenoClientData.h"

namespace {

// Reads the script as staged, or a copy with one piece of text changed, so that a refusal can be
// traced to that one change.
class CKenoClientDataTest : public CGlobalsTest {
protected:
    std::string Staged() const { return std::string(CASINO_STAGE_DIR) + "/xrs/qk_main.xrs"; }

    // The staged script with `from` replaced by `to`, read.
    long ReadChanged(const std::string& from, const std::string& to, TQkClientData* data)
    {
        std::ifstream in(Staged());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Only the first match is replaced, so `from` has to be long enough to hit the intended
        // entry first.
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        // EXPECT_NE lets the function run on, and replacing at npos would throw. The script is
        // then read unchanged, with the failure already recorded.
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        const std::string path = ScratchDir() + "/changed.xrs";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load opens it.
        std::ofstream(path) << text;
        CResData script;
        // The changed script must still load, so that a 0 from this function comes from
        // xQkReadClientData and not from the parser.
        EXPECT_EQ(script.Load(path.c_str()), 1);
        return xQkReadClientData(script, data);
    }
};

TEST_F(CKenoClientDataTest, TheStagedScriptReads)
{
    CResData script;
    ASSERT_EQ(script.Load(Staged().c_str()), 1);
    TQkClientData data;
    // Stops here when the read fails, since the checks below would then compare fields that may
    // not be filled; the current error says which entry was at fault.
    ASSERT_EQ(xQkReadClientData(script, &data), 1) << xCurrentErrorText();
    EXPECT_EQ(data.startPlayer, 2);
    EXPECT_EQ(data.maxRoundsBeforeMsg, 25);
    EXPECT_EQ(data.cashierMsgTime, -1);
    EXPECT_EQ(data.ownBoard[0], 14);
    EXPECT_EQ(data.signBoard[1], 276);
    // The boards are stored flat as x, y pairs: 436, 392, 554, 392, 672, 392 puts the third
    // board's x at index 4 and its y at index 5, checked below.
    EXPECT_EQ(data.remoteBoards[4], 672);
    EXPECT_EQ(data.signBalls[2], 388);
    EXPECT_EQ(data.ballFrames[2], 12);
    EXPECT_EQ(data.remoteBoards[5], 392);
    EXPECT_EQ(data.iconWidth, 40);
    EXPECT_EQ(data.iconsOther, 4);
    EXPECT_TRUE(data.showOtherUsersCash);
    // The background's colour 0 lies outside the numbers' colours 1 to 80, so a board pixel of the
    // background can't be taken for a number.
    EXPECT_EQ(data.background, 0u);
    for (unsigned long n = 0; n < kQkNumbers; ++n)
        EXPECT_EQ(data.numberColours[n], n + 1);
    EXPECT_EQ(data.times.sign.updateDelay, 400u);
    EXPECT_EQ(data.times.waitRoundEnd, 2000u);
    // The amount comes before the text here; the test below has the same two conversions refused
    // when they are swapped.
    EXPECT_EQ(data.formats.payValue, "%.2f%s");
    EXPECT_EQ(data.texts.pickRefused, "You can pick at most 10 numbers.");
    // The fastest table (10 s a round) sees every draw shown in time.
    EXPECT_LT(CKenoPresentation::LongestMs(data.times.sign) + 1000, 10000u);
}

TEST_F(CKenoClientDataTest, RefusesWhatNoRoomCanUse)
{
    struct TCase {
        const char* from;
        const char* to;
        const char* text;
    };
    // Each row breaks one rule: an index past the five seats, a renamed key, a list one value
    // short, a negative or oversized place, a zero size or frame count, or a format with the wrong
    // conversions. The expected text depends on the entry and not on the kind of mistake:
    // PLAYERICON_WIDTH = 0 is reported as not found although the key is there, while the renamed
    // SIGNBALLS gives the general screen text.
    const TCase cases[] = {
        { "STARTPLAYER = 2", "STARTPLAYER = 5", "CKenoClient::ClientGetParams: Wrong start player index." },
        { "STARTPLAYER = 2", "STARTPOINT = 2", "CKenoClient::ClientGetParams: Couldn't find 'STARTPLAYER'." },
        { "WAITSIGN = 600", "WAITSIGN = 60000", "CKenoClient::ClientGetParams: Couldn't get params for screen." },
        { "WAITROUNDEND = 2000", "WAITROUND = 2000", "CKenoScreen::GetParams: Couldn't find 'WAITROUNDEND'." },
        { "REMOTEBOARDS = 436, 392, 554, 392, 672, 392", "REMOTEBOARDS = 436, 392, 554, 392, 672",
            "CKenoClient::ClientGetParams: Couldn't get params for screen." },
        { "REMOTEBOARDS = 436", "REMOTEBOARDS = -436", "CKenoClient::ClientGetParams: Couldn't get params for screen." },
        { "SIGNBALLFRAMES = 24, 32, 12, 50", "SIGNBALLFRAMES = 24, 32, 12, 5",
            "CKenoClient::ClientGetParams: Couldn't get params for screen." },
        { "SIGNBALLFRAMES = 24, 32, 12, 50", "SIGNBALLFRAMES = 24, 32, 0, 50",
            "CKenoClient::ClientGetParams: Couldn't get params for screen." },
        { "CARDFRAMES = 24, 32, 8, 40", "CARDFRAMES = 24, 32, 8, 4000",
            "CKenoClient::ClientGetParams: Couldn't get params for screen." },
        { "CARDFRAMES = 24, 32, 8, 40", "CARDFRAMES = 24, 0, 8, 40",
            "CKenoClient::ClientGetParams: Couldn't get params for screen." },
        { "CARDPLACES = 522", "CARDPLACES = 1522", "CKenoClient::ClientGetParams: Couldn't get params for screen." },
        { "CARDPLACES = 522, 328, 640, 328, 758, 328", "CARDPLACES = 522, 328, 640, 328, 758",
            "CKenoClient::ClientGetParams: Couldn't get params for screen." },
        { "SCROLL_BACKGROUND = 0, 0, 0, 0, 0", "SCROLL_BACKGROUND = 0, 0, 0, 0",
            "CKenoScreen::GetParams: Couldn't find 'SCROLL_BACKGROUND'." },
        { "SCROLL_BACKGROUND = 0", "SCROLL_BACKGROUND = 800", "CKenoScreen::GetParams: Couldn't find 'SCROLL_BACKGROUND'." },
        { "SIGNPICTURE = 8", "SIGNPICTURE = -8", "CKenoClient::ClientGetParams: Couldn't get params for screen." },
        { "SIGNBALLS = 84", "SIGNBALL = 84", "CKenoClient::ClientGetParams: Couldn't get params for screen." },
        { "PLAYERICON_WIDTH = 40", "PLAYERICON_WIDTH = 0", "CKenoScreen::GetParams: Couldn't find 'PLAYERICON_WIDTH'." },
        { "PLAYERICON_HEIGHT = 40", "PLAYERICON_TALL = 40", "CKenoScreen::GetParams: Couldn't find 'PLAYERICON_HEIGHT'." },
        { "FEMALEPLAYERICONS_COUNT = 4", "FEMALEPLAYERICONS_COUNT = -4",
            "CKenoClient::ClientGetParams: Couldn't get params for screen." },
        { "\"%.2f%s\"", "\"%s%.2f\"", "CKenoScreen::GetParams: Couldn't find 'STR_PAYTABLEVALUEREPRESENTATION'." },
        { "\"%ld%s\"", "\"%n\"", "CKenoScreen::GetParams: Couldn't find 'STR_HITSTABLEROUNDSRREPR'." },
    };
    for (const TCase& c : cases) {
        // Fresh data for each row, so nothing read for one case carries over into the next.
        TQkClientData data;
        EXPECT_EQ(ReadChanged(c.from, c.to, &data), 0) << c.to;
        // The whole text is compared, so a script refused for some other reason than the row's own
        // change fails the test unless both share the same text.
        EXPECT_EQ(xCurrentErrorText(), std::string(c.text)) << c.to;
    }
}

} // namespace
