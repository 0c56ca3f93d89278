// The pai gow table's script numbers: every key of the data chunk read,
// the optional ones with their defaults, and each missing, short or
// out-of-range key refused with the key named. The staged table script's
// numbers put every place of the table inside each view's table window and
// outside its limits sign, the cards of two places never on each other, and
// the views' click maps under the bet circles only.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CPaigowClientData.h"
#include "common/testing/CScriptedTableClient.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CResData.h"
#include "corekit/testing/BmpTestGlobals.h"
#include "corekit/testing/TestGlobals.h"
#include "feltview/CCamera.h"

namespace {

// Writes small scripts, reads them through CResData and xQvReadTableData, and compares the numbers
// and error texts that come out. CQvClientDataTest builds a complete data chunk from a list of
// keys and changes one key or adds lines, so a refusal can be traced to that change.
// CQvStagedScriptTest cuts the data chunk out of the staged script before each of its tests and
// projects table points through the views' cameras. The field of view is set apart from those
// cameras, so SetUp sets it from the script and TearDown sets it to fixed angles afterwards.
struct TKey {
    const char* key;
    long count;
    const char* value; // each of the count values
};

// Every required key with a usable value.
const TKey kKeys[] = {
    { "TABLEY", 1, "0.25" },
    { "CHOOSEY", 1, "0.5" },
    { "CHOICEPLAYTIME", 1, "10" },
    { "CARDWIDTH", 1, "72" },
    { "CARDHEIGHT", 1, "100" },
    { "CARDTHICKNESS", 1, "0.01" },
    { "CARDX", 1, "0.8" },
    { "CARDY", 1, "1.1" },
    { "SCALENORMAL", 1, "1" },
    { "SCALECHOOSE", 1, "1.4" },
    { "CARDHOUSEX", 5, "3" },
    { "CARDHOUSEY", 5, "0.3" },
    { "CARDHOUSEZ", 5, "5" },
    { "CARDHOUSEROTX", 1, "80" },
    { "CARDHOUSEROTY", 1, "0" },
    { "CARDHOUSEROTZ", 1, "10" },
    { "DEALERSHOWPOSX", 1, "-2" },
    { "DEALERSHOWPOSZ", 1, "6" },
    { "DEALERSHOWROTZ", 1, "0" },
    { "DEALERSHOWOFFSETX", 1, "0.6" },
    { "DEALERSHOWOFFSETZ", 1, "0" },
    { "DISCARDXPOS", 1, "-3" },
    { "DISCARDYPOS", 1, "0.05" },
    { "DISCARDZPOS", 1, "9" },
    { "DISCARDROTX", 1, "90" },
    { "DISCARDROTY", 1, "0" },
    { "DISCARDROTZ", 1, "-20" },
    { "DECKPOS", 114, "1.5" },
    { "DECKROTZ", 57, "5" },
    { "DECKOFFSET", 24, "0.1" },
    { "DECKROTZOFFSET", 12, "2" },
    { "CHOOSEYPOS", 45, "1" },
    { "CHOOSEROTX", 45, "45" },
    { "CHOOSEROTY", 45, "0" },
    { "DECKSPEED", 6, "12" },
    { "CLEARSPEEDSMALL", 1, "5" },
    { "CLEARSPEEDBIG", 1, "14" },
    { "CHOOSESPEEDBIG", 1, "12" },
    { "CHOOSESPEEDSMALL", 1, "6" },
    { "MAXRANDOMX", 1, "0.05" },
    { "MAXRANDOMZ", 1, "0.05" },
    { "MAXRANDOMROTZ", 1, "3" },
    { "TURNBEIZER", 20, "0.1" },
    { "LIFTUPBEIZER", 20, "0.1" },
    { "PUTDOWNBEIZER", 20, "0.1" },
    { "TABLEYSTRENGTH", 1, "0.6" },
    { "CARDHOLDER2DISCARDER", 4, "0.2" },
    { "CARDHOLDER2SLOT", 24, "0.2" },
    { "CHOOSESPEED", 1, "10" },
    { "DECKSPLITSPEED", 1, "10" },
    { "DECKTURNSPEED", 1, "10" },
    { "DEALERCHOOSESPEED", 1, "10" },
    { "SHOWSPEED", 1, "8" },
    { "DEALERSHOWSPEED", 1, "8" },
    { "DEALERREORGSPEED", 1, "8" },
    { "PRIVATESHOWSPEED", 1, "6" },
    { "DEALERTURNSPEED", 1, "8" },
    { "CAMERAX0", 1, "1" },
    { "CAMERAY0", 1, "2" },
    { "CAMERAZ0", 1, "3" },
    { "CAMERAX1", 1, "1" },
    { "CAMERAY1", 1, "2" },
    { "CAMERAZ1", 1, "3" },
    { "CAMERAX2", 1, "1" },
    { "CAMERAY2", 1, "2" },
    { "CAMERAZ2", 1, "3" },
    { "CAMERAX3", 1, "1" },
    { "CAMERAY3", 1, "2" },
    { "CAMERAZ3", 1, "3" },
    { "CAMERAX4", 1, "1" },
    { "CAMERAY4", 1, "2" },
    { "CAMERAZ4", 1, "34" },
    { "CAMERAROTX0", 1, "10" },
    { "CAMERAROTY0", 1, "20" },
    { "CAMERAROTZ0", 1, "30" },
    { "CAMERAROTX1", 1, "10" },
    { "CAMERAROTY1", 1, "20" },
    { "CAMERAROTZ1", 1, "30" },
    { "CAMERAROTX2", 1, "10" },
    { "CAMERAROTY2", 1, "20" },
    { "CAMERAROTZ2", 1, "30" },
    { "CAMERAROTX3", 1, "10" },
    { "CAMERAROTY3", 1, "20" },
    { "CAMERAROTZ3", 1, "30" },
    { "CAMERAROTX4", 1, "10" },
    { "CAMERAROTY4", 1, "20" },
    { "CAMERAROTZ4", 1, "35" },
    { "LIGHTPOS", 4, "0.5" },
    { "HFOV", 1, "62" },
    { "VFOV", 1, "48" },
    { "CHIP3DCOORDS", 12, "1" },
    { "WINCHIP3DCOORDS", 12, "2" },
    { "WAGERCHIP3DCOORDS", 10, "3" },
    { "BANKERPUCKCOORDS", 12, "4" },
    { "HOUSEWAYCOORDS", 12, "5" },
    { "CHIPXSIZE", 1, "30" },
    { "CHIPYSIZE", 1, "20" },
    { "PANEL_ANIMFRAMES", 1, "8" },
    { "WINWAITTIME", 1, "500" },
    { "SAYWAITTIME", 1, "500" },
    { "TABLEINFOBTN", 20, "10" },
    { "TABLEINFOPOPUP", 10, "20" },
    { "PLAYERICON_COORDS", 60, "100" },
    { "THINKBUBBLE_COORDS", 50, "90" },
    { "TAG_OFFSET", 2, "-4" },
    { "NAMETAG_OFFSET", 2, "3" },
    { "CASHTAG_OFFSET", 2, "16" },
    { "BETREMOVE_OFFSET", 2, "20" },
    { "BANKERWINDOWS_COORDS", 50, "0" },
    { "TIMEOUTMETER_POS", 10, "300" },
    { "PLAYERICONS_WIDTH", 1, "32" },
    { "PLAYERICONS_HEIGHT", 1, "36" },
    { "PLAYERICONS_MALE", 1, "5" },
    { "PLAYERICONS_FEMALE", 1, "6" },
    { "PLAYERICONS_OTHER", 1, "2" },
    { "LIMITSSIGN_POS", 10, "40" },
    { "PLAYER_START_POSITION", 1, "2" },
    { "POCKETZORDER", 24, "7" },
};

// The one value is repeated for the whole array: TAG_OFFSET with count 2 and value -4 becomes
// "TAG_OFFSET = -4, -4", indented and ended by a line break.
std::string Line(const char* key, long count, const std::string& value)
{
    std::string line = std::string("    ") + key + " = ";
    for (long i = 0; i < count; ++i)
        line += (i ? ", " : "") + value;
    return line + "\n";
}

// Read overwrites both the script file and data, so a test has to check one reading before it
// starts the next.
class CQvClientDataTest : public CGlobalsTest {
protected:
    // The chunk with every key; `key` replaced by `line` (dropped when line
    // is empty); `extra` added.
    long Read(const std::string& key = "", const std::string& line = "", const std::string& extra = "")
    {
        std::string chunk;
        for (const TKey& k : kKeys) {
            // An empty key matches no entry, so Read() without arguments writes the list as it
            // stands. A replacement takes the place of the original line, which keeps the order of
            // the keys.
            if (key == k.key) {
                if (!line.empty())
                    chunk += "    " + line + "\n";
                continue;
            }
            chunk += Line(k.key, k.count, k.value);
        }
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load opens it. A named stream would have to be closed first.
        std::ofstream("qv_test.xrs") << "; script\n{ = Data\n" << chunk << extra << "}\n";
        CResData script;
        // A script that does not load gives -1, apart from the reader's 0 for a refused key. The
        // refusal tests expect 0, so broken script text cannot pass for a refusal.
        if (!script.Load("qv_test.xrs"))
            return -1;
        // Starting from fresh defaults keeps numbers of an earlier Read from hiding a key that was
        // not taken over this time.
        data = TQvTableData {};
        return xQvReadTableData(script, &data);
    }
    TQvTableData data;
};

TEST_F(CQvClientDataTest, EveryKeyIsReadAndTheOptionalOnesKeepTheirDefaults)
{
    ASSERT_EQ(Read(), 1) << xCurrentErrorText();
    EXPECT_DOUBLE_EQ(data.tableY, 0.25);
    EXPECT_EQ(data.cardWidth, 72);
    // The checks on arrays look at the last element, which a reader that stops short would leave
    // unset. CARDHOUSEZ is row 2 of cardHouse, with one column per view.
    EXPECT_DOUBLE_EQ(data.cardHouse[2][4], 5);
    EXPECT_DOUBLE_EQ(data.deckPos[113], 1.5);
    EXPECT_DOUBLE_EQ(data.chooseRotX[44], 45);
    // View 4 has 34 and 35 as its z position and z turn where the other views have 3 and 30, so a
    // mixed-up view or axis shows here.
    EXPECT_DOUBLE_EQ(data.camera[4][2], 34);
    EXPECT_DOUBLE_EQ(data.camera[4][5], 35);
    EXPECT_DOUBLE_EQ(data.houseWayMark[11], 5);
    EXPECT_EQ(data.playerStartPosition, 2u);
    EXPECT_EQ(data.pocketZOrder[23], 7);
    // The name and cash offsets are made absolute.
    EXPECT_EQ(data.nameTagOffset[1], -1);
    // TAG_OFFSET is -4 in both directions and is added to the two others: the name's y is -4 + 3 =
    // -1, the cash's x is -4 + 16 = 12.
    EXPECT_EQ(data.cashTagOffset[0], 12);
    // Without the optional keys: chips 1, 5, 25, 100, 500 with button 2,
    // every player's cash shown, no round or cashier box.
    const std::vector<unsigned long> chips(data.chipValues, data.chipValues + 6);
    EXPECT_EQ(chips, (std::vector<unsigned long> { 1, 5, 25, 100, 500, 2 }));
    EXPECT_TRUE(data.showOtherUsersCash);
    EXPECT_EQ(data.maxRoundsBeforeMsg, -1);
    EXPECT_EQ(data.cashierMsgTime, -1);
    ASSERT_EQ(Read("", "",
                  "    CHIP_VALUES = 5, 10, 50, 100, 1000, 1\n    SHOWOTHERUSERSCASH = FALSE\n"
                  "    MAXROUNDSBEFOREMSG = 40\n    CASHIERMSGTIME = 9000\n"),
        1)
        << xCurrentErrorText();
    // The values given differ from the defaults, 1000 against 500 and button 1 against 2, so a
    // reader that ignored the optional keys would fail here.
    EXPECT_EQ(data.chipValues[4], 1000u);
    EXPECT_EQ(data.chipValues[5], 1u);
    EXPECT_FALSE(data.showOtherUsersCash);
    EXPECT_EQ(data.maxRoundsBeforeMsg, 40);
    EXPECT_EQ(data.cashierMsgTime, 9000);
}

TEST_F(CQvClientDataTest, AMissingShortOrOutOfRangeKeyFailsWithTheKeyNamed)
{
    struct TCase {
        const char* key;
        const char* line;
        const char* message;
    };
    // An empty line drops the key, a word or too few numbers make it unreadable, and a complete
    // line with a bad number is out of range. The POCKETZORDER line counts from 0 to 22 and ends
    // in 58, so the range check has to reach the last of its 24 entries.
    const TCase cases[] = {
        // A key that is never used still has to be there.
        { "CHOOSEY", "", "CPaigowClientTable::ClientGetParams: Couldn't get CHOOSEY" },
        { "TABLEY", "TABLEY = high", "CPaigowClientTable::ClientGetParams: Couldn't get TABLEY" },
        { "DECKPOS", "DECKPOS = 1, 2, 3", "CPaigowClientTable::ClientGetParams: Couldn't get DECKPOS" },
        { "CAMERAROTZ4", "", "CPaigowClientTable::ClientGetParams: Couldn't get CAMERAROTZ4" },
        { "WAGERCHIP3DCOORDS", "", "Couldn't get 3dcoords (WAGERCHIP3DCOORDS)" },
        { "BANKERPUCKCOORDS", "", "Couldn't get bankerPuck coords (BANKERPUCKCOORDS)" },
        { "HOUSEWAYCOORDS", "HOUSEWAYCOORDS = 1", "Couldn't get houseWay coords (HOUSEWAYCOORDS)" },
        { "TABLEINFOBTN", "", "Couldn't get jp scroll offset (TABLEINFOBTN)" },
        { "BANKERWINDOWS_COORDS", "", "Couldn't get cardvalue coords (BANKERWINDOWS_COORDS)" },
        { "PLAYER_START_POSITION", "", "Couldn't find players default position. (PLAYER_START_POSITION)" },
        { "POCKETZORDER", "", "Couldn't get zorder (POCKETZORDER)" },
        { "CARDWIDTH", "CARDWIDTH = 0", "CPaigowClientTable::ClientGetParams: CARDWIDTH is out of range" },
        { "CHIPYSIZE", "CHIPYSIZE = -20", "CPaigowClientTable::ClientGetParams: CHIPYSIZE is out of range" },
        { "PANEL_ANIMFRAMES", "PANEL_ANIMFRAMES = 0",
            "CPaigowClientTable::ClientGetParams: PANEL_ANIMFRAMES is out of range" },
        { "DECKTURNSPEED", "DECKTURNSPEED = -1", "CPaigowClientTable::ClientGetParams: DECKTURNSPEED is out of range" },
        { "PLAYER_START_POSITION", "PLAYER_START_POSITION = 5",
            "CPaigowClientTable::ClientGetParams: PLAYER_START_POSITION is out of range" },
        { "POCKETZORDER",
            "POCKETZORDER = 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 58",
            "CPaigowClientTable::ClientGetParams: POCKETZORDER is out of range" },
        { "HFOV", "HFOV = 0", "CPaigowClientTable::ClientGetParams: HFOV is out of range" },
    };
    // Read builds the whole chunk anew, so the cases do not depend on each other, and EXPECT lets
    // the rest run after a failure. The error text is compared in full because several keys have a
    // wording of their own.
    for (const TCase& c : cases) {
        EXPECT_EQ(Read(c.key, c.line), 0) << c.key << " / " << c.line;
        EXPECT_EQ(xCurrentErrorText(), c.message) << c.key << " / " << c.line;
    }
    // An optional key that is there must hold what it says.
    EXPECT_EQ(Read("", "", "    CHIP_VALUES = 5, 10, 50, 100, 0, 1\n"), 0);
    // The fifth chip value is 0. Leaving the key out brings the defaults, but a bad value in a key
    // that is present is refused, not replaced by them.
    EXPECT_EQ(xCurrentErrorText(), "CPaigowClientTable::ClientGetParams: CHIP_VALUES is out of range");
    // Read writes a Data chunk in any case, so this script is made by hand. It loads, and the
    // missing chunk is left for the reader itself to report.
    std::ofstream("qv_empty.xrs") << "; script\n{ = Strings\n    IDS_A = 1, \"a\"\n}\n";
    CResData script;
    ASSERT_TRUE(script.Load("qv_empty.xrs"));
    EXPECT_EQ(xQvReadTableData(script, &data), 0);
    EXPECT_EQ(xCurrentErrorText(), "Couldn't find datachunk in res script");
}

// The staged table script's data chunk alone: its fonts and pictures need
// a screen.
class CQvStagedScriptTest : public CBmpGlobalsTest {
protected:
    void SetUp() override
    {
        // The order counts: the base class first, then the reading of the chunk, and last the
        // field of view, which comes from the numbers read. A fatal failure on the way keeps the
        // test body from running.
        CBmpGlobalsTest::SetUp();
        std::ifstream in(CASINO_STAGE_DIR "/xrs/qv_main.xrs");
        // The parentheses around the first iterator keep the line from being parsed as a function
        // declaration. A file that cannot be opened gives an empty text, which the check on begin
        // and end then catches.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t begin = text.find("{ = Data");
        // The chunk ends at the first line after its start that holds a closing brace alone. If
        // the start is not found, the search from npos finds nothing either.
        const size_t end = text.find("\n}\n", begin);
        ASSERT_TRUE(begin != std::string::npos && end != std::string::npos);
        // end is the line break before the brace, so 3 more characters take in the brace and its
        // own line break: with begin 100 and end 500 the piece is 403 long and ends at 502.
        std::ofstream("qv_staged_data.xrs") << "; script\n" << text.substr(begin, end + 3 - begin);
        CResData script;
        ASSERT_EQ(script.Load("qv_staged_data.xrs"), 1) << xCurrentErrorText();
        ASSERT_EQ(xQvReadTableData(script, &data), 1) << xCurrentErrorText();
        ASSERT_EQ(SetCameraFOV(data.hfov, data.vfov), 1);
    }
    void TearDown() override
    {
        // The angles outlast the fixture, so without this call the table's own would still be set
        // for tests that run later in the same process.
        SetCameraFOV(60, 46.826766);
        CBmpGlobalsTest::TearDown();
    }
    // Where view v sees the table point (x, z); false when it cannot.
    bool See(long view, double x, double z, double* sx, double* sy) const
    {
        // A view's six numbers are its position and then its turns. The point is put at the height
        // of the table, and the depth is asked for because the call returns it, but it is not
        // used.
        CCamera camera;
        const double* c = data.camera[view];
        camera.SetPosition(c[0], c[1], c[2]);
        camera.SetRotate(c[3], c[4], c[5]);
        double depth = 0;
        return camera.ProjectToScreen({ x, data.tableY, z }, sx, sy, &depth) == 1;
    }
    // The middle of card k of pocket p (0 to 11) on the table.
    void CardAt(long pocket, long card, double* x, double* z) const
    {
        *x = data.deckPos[2 * pocket] + card * data.deckOffset[2 * pocket];
        *z = data.deckPos[2 * pocket + 1] + card * data.deckOffset[2 * pocket + 1];
    }
    TQvTableData data;
};

constexpr long kTableHeight = 464; // the table window above the panel

TEST_F(CQvStagedScriptTest, EveryViewSeesEveryPlaceOfTheTableInsideTheTableWindow)
{
    // The picture is loaded for its size alone; its position comes from the script, one pair of
    // numbers per view.
    CBitmap signPicture;
    ASSERT_EQ(signPicture.Load(CASINO_STAGE_DIR "/pics/paigow/sign1.bmp", 0), 1);
    const long signWidth = static_cast<long>(signPicture.width);
    const long signHeight = static_cast<long>(signPicture.height);
    for (long view = 0; view < kQvViews; ++view) {
        // Each place with a card's half size around it, or a pile's point.
        struct TPlace {
            std::string what;
            double x, z, half;
        };
        // The list is built again for each view because the card holder stands at another point in
        // each; the other places are the same for all views.
        std::vector<TPlace> places;
        // Half the diagonal, not half the width: a card turned by whatever angle stays within this
        // distance of its middle. A card of 0.8 by 1.1 has a diagonal of about 1.36, so half is
        // about 0.68.
        const double half = std::hypot(data.cardX, data.cardY) / 2;
        for (long pocket = 0; pocket < 12; ++pocket)
            for (long card = 0; card < (pocket < kQvHands ? kQvHandCards : kQvLowCards); ++card) {
                double x = 0;
                double z = 0;
                // Pockets step by their own offset: card 2 of pocket 3 lies at deckPos[6] + 2 *
                // deckOffset[6] and deckPos[7] + 2 * deckOffset[7]. Pockets from kQvHands on hold
                // low hands, so the loop gives them fewer cards.
                CardAt(pocket, card, &x, &z);
                places.push_back({ "pocket " + std::to_string(pocket) + " card " + std::to_string(card), x, z, half });
            }
        for (long slot = 0; slot < kQvHandCards; ++slot)
            places.push_back({ "show slot " + std::to_string(slot), data.dealerShow[0] + slot * data.dealerShowOffset[0],
                data.dealerShow[1] + slot * data.dealerShowOffset[1], half });
        places.push_back({ "discard pile", data.discard[0], data.discard[2], half });
        places.push_back({ "card holder", data.cardHouse[0][view], data.cardHouse[2][view], half });
        for (long hand = 0; hand < kQvHands; ++hand) {
            const std::string h = " of hand " + std::to_string(hand);
            places.push_back({ "bet pile" + h, data.chip3d[2 * hand], data.chip3d[2 * hand + 1], 0 });
            places.push_back({ "win pile" + h, data.winChip3d[2 * hand], data.winChip3d[2 * hand + 1], 0 });
            places.push_back({ "puck" + h, data.bankerPuck[2 * hand], data.bankerPuck[2 * hand + 1], 0 });
            places.push_back({ "house-way mark" + h, data.houseWayMark[2 * hand], data.houseWayMark[2 * hand + 1], 0 });
            // The cover piles have ten numbers where the other piles have twelve, so without this
            // condition the last hand would read past the end of the array.
            if (hand < kQvSeats)
                places.push_back({ "cover pile" + h, data.wagerChip3d[2 * hand], data.wagerChip3d[2 * hand + 1], 0 });
        }
        // The limits sign painted into the cloth covers none of them.
        const long* sign = &data.limitsSignPos[2 * view];
        // The right and lower edges do not belong to the sign: at x 40 with a width of 100 it
        // covers 40 to 139, and a point at 140 is free.
        const auto underSign = [&](double sx, double sy) {
            return sx >= sign[0] && sx < sign[0] + signWidth && sy >= sign[1] && sy < sign[1] + signHeight;
        };
        // The four corners of the square around a place are tested. A pile has half 0, so its
        // corners fall together and the same point is tested four times.
        for (const TPlace& p : places)
            for (const double dx : { -p.half, p.half })
                for (const double dz : { -p.half, p.half }) {
                    double sx = -1;
                    double sy = -1;
                    // A point that cannot be projected ends the test, since its screen position
                    // would mean nothing to the two checks that follow. Those use EXPECT, so one
                    // run lists all the places that lie wrong.
                    ASSERT_TRUE(See(view, p.x + dx, p.z + dz, &sx, &sy)) << p.what << ", view " << view;
                    EXPECT_TRUE(sx >= 0 && sx < 800 && sy >= 0 && sy < kTableHeight)
                        << p.what << " at " << sx << ", " << sy << " in view " << view;
                    EXPECT_FALSE(underSign(sx, sy)) << p.what << " under the limits sign in view " << view;
                }
    }
}

TEST_F(CQvStagedScriptTest, TheCardsOfTwoPlacesNeverLieOnEachOther)
{
    // Every card of the hands' places, the dealer's show row, which takes
    // the dealer's cards while his own places stand empty, and the discard
    // pile, which lies beside the hands until the next round's bets.
    struct TCard {
        // 0 to 11 are the pockets, 12 is the dealer's show row and 13 the discard pile.
        long place;
        double x, z;
    };
    std::vector<TCard> cards;
    for (long pocket = 0; pocket < 12; ++pocket)
        for (long card = 0; card < (pocket < kQvHands ? kQvHandCards : kQvLowCards); ++card) {
            TCard c { pocket, 0, 0 };
            CardAt(pocket, card, &c.x, &c.z);
            cards.push_back(c);
        }
    for (long slot = 0; slot < kQvHandCards; ++slot)
        cards.push_back({ 12, data.dealerShow[0] + slot * data.dealerShowOffset[0],
            data.dealerShow[1] + slot * data.dealerShowOffset[1] });
    cards.push_back({ 13, data.discard[0], data.discard[2] });
    // Pockets 5 and 11 and the show row count as the dealer's. Pairs among these three are let
    // through, but each of them is still held against the players' places and the discard pile.
    const auto dealers = [](long place) { return place == 5 || place == 11 || place == 12; };
    for (const TCard& a : cards)
        for (const TCard& b : cards) {
            // Comparing the place numbers takes two places in one order only, 2 with 7 but not 7
            // with 2, and leaves out cards of the same place, which may overlap.
            if (a.place >= b.place || (dealers(a.place) && dealers(b.place)))
                continue;
            // The places' turns differ by a few degrees at most: middles a
            // card's width apart keep two cards off each other.
            EXPECT_GE(std::hypot(a.x - b.x, a.z - b.z), data.cardX)
                << "places " << a.place << " and " << b.place << " at " << a.x << ", " << a.z;
        }
}

TEST_F(CQvStagedScriptTest, EachViewsClickMapHoldsASeatsBetCircleUnderItsBetPileAndNothingUnderItsOtherPiles)
{
    for (long view = 0; view < kQvViews; ++view) {
        CBitmap map;
        const std::string path = CASINO_STAGE_DIR "/pics/paigow/clickmap" + std::to_string(view) + ".bmp";
        ASSERT_EQ(map.Load(path.c_str(), 0), 1) << path;
        // The click map has half the screen's size in both directions, so the screen point 401,
        // 231 is read at pixel 200, 115, and the red part is the code. EXPECT is used because
        // ASSERT cannot stand in a function that returns a value; a failed lookup is recorded
        // there, even though the code then comes out as 0.
        const auto code = [&](double x, double z) {
            double sx = 0;
            double sy = 0;
            EXPECT_TRUE(See(view, x, z, &sx, &sy));
            TRGBA colour {};
            EXPECT_EQ(map.GetPixel(static_cast<long>(sx / 2), static_cast<long>(sy / 2), &colour), 1);
            return static_cast<long>(colour.r);
        };
        // The code is the seat plus one, which leaves 0 for places without a bet circle: seat 2
        // has to read 3 under its bet pile and 0 under its win and cover piles.
        for (long seat = 0; seat < kQvSeats; ++seat) {
            EXPECT_EQ(code(data.chip3d[2 * seat], data.chip3d[2 * seat + 1]), seat + 1)
                << "seat " << seat << ", view " << view;
            EXPECT_EQ(code(data.winChip3d[2 * seat], data.winChip3d[2 * seat + 1]), 0)
                << "seat " << seat << ", view " << view;
            EXPECT_EQ(code(data.wagerChip3d[2 * seat], data.wagerChip3d[2 * seat + 1]), 0)
                << "seat " << seat << ", view " << view;
            double x = 0;
            double z = 0;
            // Card 3 is the middle one of the seven, 0 to 6, so this tests the centre of the
            // seat's hand: a click there must not count as one on a bet circle.
            CardAt(seat, 3, &x, &z);
            EXPECT_EQ(code(x, z), 0) << "seat " << seat << ", view " << view;
        }
    }
}

} // namespace
