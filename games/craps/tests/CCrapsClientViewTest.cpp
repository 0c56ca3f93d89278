// The craps table's view on an off-screen screen with the staged script and
// pictures, the client table playing against the real server table in this
// process: every position's stacks stand in a box of the click map that
// names that position, in every view; the layout with bets, markers, the
// puck and the dice drawn into the persistent picture (against golden
// pictures that were looked at); the dice flying along their paths and
// resting on the values the server rolled.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "CCrapsClientView.h"
#include "ClientFixture.h"
#include "common/game/xScriptItems.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CJPGPic.h"
#include "corekit/base/CMemScreen.h"
#include "corekit/gui/CResData.h"
#include "corekit/testing/ScreenTestSupport.h"
#include "corekit/win/CBMPPic.h"
#include "corekit/xHandler.h"
#include "corekit/xShade.h"
#include "feltview/CCamera.h"
#include "xCrapsClientData.h"

namespace {

// The table stands above the panel.
constexpr long kTableHeight = 464;

class CJzClientViewTest : public CJzClientTest {
protected:
    void SetUp() override
    {
        CJzClientTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* folder : { "xrs", "pics", "fonts" })
            std::filesystem::create_directory_symlink(std::string(CASINO_STAGE_DIR) + "/" + folder, folder);
        m_bmp = std::make_unique<CBMPPic>();
        m_jpeg = std::make_unique<CJPGPic>();
        m_screen = std::make_unique<CMemScreen>(1);
        ASSERT_EQ(m_screen->AddWindowVideoMode(800, 600, 24, -1), 1);
        ASSERT_EQ(m_screen->InitModeRez(800, 600, 24, 1), 1);
        m_screen->SetPersistent(1);
        m_screen->SetPersistentMode(1);
        PreCalcShade24();
        glb->activeScreen = m_screen.get();
        ASSERT_EQ(m_script.Load("xrs/jz_main.xrs"), 1) << xCurrentErrorText();
        ASSERT_EQ(xJzReadClientData(m_script, &m_data), 1) << xCurrentErrorText();
        ASSERT_EQ(SetCameraFOV(m_data.hfov, m_data.vfov), 1);
    }
    void TearDown() override
    {
        m_view.reset();
        if (client) {
            client->ExitTable();
            client.reset();
        }
        SetCameraFOV(60, 46.826766);
        m_script.Free();
        if (glb)
            glb->activeScreen = nullptr;
        m_screen.reset();
        m_jpeg.reset();
        m_bmp.reset();
        DeleteShade();
        CJzClientTest::TearDown();
    }

    // The view of the client table from the player's seat.
    void MakeView()
    {
        m_view = std::make_unique<CCrapsClientView>(*client, m_data, m_script);
        ASSERT_EQ(m_view->Init(), 1) << xCurrentErrorText();
        ASSERT_EQ(m_view->SetView(kSeat), 1) << xCurrentErrorText();
    }
    void Draw()
    {
        ASSERT_EQ(m_view->DrawLayout(nullptr, true, true), 1);
        xHandler();
    }
    // A chip of `chip` on the area under the seat's stack of the position,
    // as the player's press there places it.
    void PlaceAt(long position, long chip, long clicks)
    {
        long x = 0;
        long y = 0;
        m_view->StackPoint(kSeat, position, &x, &y);
        const long code = m_view->AreaAt(x, y);
        ASSERT_GT(code, 0) << kJzPositionNames[position];
        Place(code, chip, clicks);
    }

    std::unique_ptr<CBMPPic> m_bmp;
    std::unique_ptr<CJPGPic> m_jpeg;
    std::unique_ptr<CMemScreen> m_screen;
    CResData m_script;
    TJzClientData m_data;
    std::unique_ptr<CCrapsClientView> m_view;
};

TEST_F(CJzClientViewTest, EveryStackStandsInABoxThatNamesItsPositionInEveryView)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    MakeView();
    ASSERT_FALSE(HasFatalFailure());
    for (long view = 0; view < kJzViews; ++view) {
        ASSERT_EQ(m_view->SetView(view), 1) << xCurrentErrorText();
        // Every area code of a box is somewhere on the map: all but the
        // come odds, which the come boxes take.
        std::set<long> codes;
        for (long y = 0; y < 600; y += 2)
            for (long x = 0; x < 800; x += 2)
                codes.insert(m_view->AreaAt(x, y));
        for (long code = 1; code <= kJzPositions; ++code)
            EXPECT_EQ(codes.count(code), code >= 12 && code <= 17 ? 0u : 1u) << "view " << view << ", code " << code;
        for (long seat = 0; seat < kJzSeats; ++seat)
            for (long position = 0; position < kJzPositions; ++position) {
                if (xJzIsOdds(position) && position != kJzPassOdds && position != kJzDontPassOdds)
                    continue;
                long x = 0;
                long y = 0;
                m_view->StackPoint(seat, position, &x, &y);
                EXPECT_TRUE(x >= 0 && x < 800 && y >= 0 && y < kTableHeight) << x << ", " << y;
                const long code = m_view->AreaAt(x, y);
                // The don't pass area and the come boxes decide by what
                // lies there: on an empty layout a press names the bet.
                const long expected = position == kJzDontPassOdds ? 4
                    : position >= kJzComePoint && position < kJzComePoint + kJzPointCount
                    ? 6 + position - kJzComePoint
                    : client->AreaPosition(code, seat, 1) == position ? code
                                                                      : -1;
                EXPECT_EQ(code, expected) << "view " << view << ", seat " << seat << ", " << kJzPositionNames[position];
                const CRect& area = m_view->ChipArea();
                EXPECT_TRUE(area.IsPntInRect(x, y)) << kJzPositionNames[position];
            }
        // The puck's places lie on the layout: the off place beside the
        // don't come box, the points on their number boxes.
        for (long place = 1; place < kJzPuckPlaces; ++place) {
            long x = 0;
            long y = 0;
            m_view->PuckPlace(place, &x, &y);
            EXPECT_EQ(m_view->AreaAt(x, y), 34 + place - 1) << "view " << view << ", place " << place;
        }
    }
}

TEST_F(CJzClientViewTest, TheCamerasOfTheViewsAreTheOnesThePicturesWereMadeWith)
{
    // The picture generator reads each view's camera by the per-axis keys;
    // the table by CAMERAPOSITIONS. They must not drift apart.
    ASSERT_EQ(m_script.EnterDataChunk(), 1);
    static const char* const kKeys[6] = { "CAMERAX%ld", "CAMERAY%ld", "CAMERAZ%ld", "CAMERAROTX%ld", "CAMERAROTY%ld",
        "CAMERAROTZ%ld" };
    for (long view = 0; view < kJzViews; ++view)
        for (long k = 0; k < 6; ++k) {
            char key[32];
            std::snprintf(key, sizeof(key), kKeys[k], view);
            double value = 0;
            const TScriptItem item { key, EScriptItem::Double, 1, &value, nullptr };
            ASSERT_EQ(xReadScriptItem(m_script, item), 1) << key;
            EXPECT_DOUBLE_EQ(value, m_data.cameraPositions[6 * view + k]) << key;
        }
    m_script.ExitDataChunk();
}

TEST_F(CJzClientViewTest, ALayoutOnTheComeOutLooksLikeTheGolden)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    MakeView();
    ASSERT_FALSE(HasFatalFailure());
    PlaceAt(kJzPassLine, 5, 2);
    PlaceAt(kJzField, 25, 1);
    PlaceAt(kJzPlace + 2, 5, 3); // place 6: 15, off on the come-out
    PlaceAt(kJzBuy, 25, 1); // buy 4
    PlaceAt(kJzHard8, 1, 3);
    PlaceAt(kJzAny7, 100, 1);
    EXPECT_EQ(Own().bets[kJzPlace + 2], 15);
    EXPECT_EQ(Own().bets[kJzHard8], 3);
    EXPECT_EQ(Own().bets[kJzAny7], 100);
    Draw();
    EXPECT_EQ(CompareGoldenHalf(*m_screen, kTableHeight, "craps_comeout_seat1"), "");
}

TEST_F(CJzClientViewTest, ThePointOfSixPutsThePuckOnItAndTheDiceRestOnTheRolledValues)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    MakeView();
    ASSERT_FALSE(HasFatalFailure());
    PlaceAt(kJzPassLine, 5, 2);
    PlaceAt(kJzField, 5, 1);
    Dice({ { 2, 4 } });
    Roll();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(client->point, 6);
    EXPECT_EQ(Own().bets[kJzField], 0);
    PlaceAt(kJzPassOdds, 5, 2);
    // The dice fly from the start of their paths until both rest.
    ASSERT_EQ(m_view->SetDiceRest(), 1);
    long restX[2] = {};
    long restY[2] = {};
    for (long die = 0; die < 2; ++die) {
        m_view->DiceRest(die, &restX[die], &restY[die]);
        EXPECT_GE(restX[die], 0);
    }
    long passes = 0;
    while (m_view->ThrowStep(1) == 0 && passes < 1000)
        ++passes;
    EXPECT_GT(passes, 10);
    EXPECT_LT(passes, 1000);
    for (long die = 0; die < 2; ++die) {
        long x = 0;
        long y = 0;
        m_view->DiceRest(die, &x, &y);
        EXPECT_EQ(x, restX[die]);
        EXPECT_EQ(y, restY[die]);
    }
    // Both dice never share a path.
    EXPECT_NE(client->dicePaths[0], client->dicePaths[1]);
    Draw();
    EXPECT_EQ(CompareGoldenHalf(*m_screen, kTableHeight, "craps_point6_seat1"), "");
}

TEST_F(CJzClientViewTest, AViewThatDoesNotExistIsRefusedAndTheViewStays)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    MakeView();
    ASSERT_FALSE(HasFatalFailure());
    for (const long view : { -1L, kJzViews }) {
        EXPECT_EQ(m_view->SetView(view), 0);
        EXPECT_EQ(m_view->CurrentView(), kSeat);
    }
}

TEST_F(CJzClientViewTest, AScriptWithoutAKeyOrPictureFailsWithItsMessage)
{
    std::ifstream in("xrs/jz_main.xrs");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const struct {
        const char* line; // the start of the script line taken out
        const char* error;
        bool data; // the data chunk's reader fails (else the view's set-up)
    } cases[] = {
        { "    CAMERAPOSITIONS =", "Couldn't get marker postions", true },
        { "    MARKERPOSITIONS =", "Couldn't get marker postions", true },
        { "    PUCKMOVESPEED =", "Couldn't get PUCKNUMFRAMES postions", true },
        { "    CHIPXSIZE =", "Couldn't get chip x size", true },
        { "    DPSWild =", "CCrapsClientTable::ClientGetParams: Couldn't get DPSWild", true },
        { "    DiceTypes =", "Couldn't get DiceTypes", true },
        { "    DEALER_COORDS =", "Couldn't get dealer position", true },
        { "    CHIPWINDELAY =", "Couldn't get CHIPWINDELAY postions", true },
        { "    CASHTAG_OFFSET =", "Couldn't get cashtag offset", true },
        { "    TableInfoPopup =", "Couldn't get TableInfoPopup", true },
        { "    stickBms =", "Couldn't get stickBms", true },
        { "    PLAYERICONS_FEMALE =", "Couldn't find picture number of female pictures", true },
        { "    THINKBUBBLE_COORDS =", "Couldn't get thinkbubble coords", true },
        { "    NUM_CLEARAREAS =", "Couldn't get number of clearareas", true },
        { "    CLEAR_COORDS =", "Couldn't get cleararea coords", true },
        { "    HANDOUT_Y =", "Couldn't get handout y coords", true },
        { "    SAYWAITTIME =", "Couldn't get say wait time", true },
        { "    SMALLDICE_OFFSET =", "Couldn't get cashtag offset", true },
        { "    TIMEOUTMETER_POS =", "Couldn't get time out meter positions", true },
        { "    SCROLLWINPOS =", "Couldn't get SCROLLWINPOS postions", true },
        { "    DiceCollectTime =", "Couldn't get diceCollectTime postions", true },
        { "    smallChipBm3 =", "CCrapsClientTable::ClientLoadBitmaps: Couldn't get small chip bitmap 3", false },
        { "    dpDiceAnim =", "CCrapsClientTable::ClientLoadBitmaps: Couldn't get dpDiceAnim", false },
    };
    CCrapsClientTable table;
    for (const auto& c : cases) {
        const size_t begin = text.find(std::string("\n") + c.line);
        ASSERT_NE(begin, std::string::npos) << c.line;
        std::string cut = text;
        cut.erase(begin + 1, cut.find('\n', begin + 1) - begin);
        CResData script;
        ASSERT_EQ(script.Import(cut.data()), 1) << c.line << ": " << xCurrentErrorText();
        TJzClientData data;
        if (c.data) {
            EXPECT_EQ(xJzReadClientData(script, &data), 0) << c.line;
        } else {
            ASSERT_EQ(xJzReadClientData(script, &data), 1) << c.line;
            CCrapsClientView view(table, data, script);
            EXPECT_EQ(view.Init(), 0) << c.line;
        }
        EXPECT_EQ(xCurrentErrorText(), c.error) << c.line;
    }
}

TEST_F(CJzClientViewTest, AStackOfFiveThousandNineHundredNinetyNineFitsTheChipArea)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    MakeView();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(CCrapsClientTable::CountChips(5999), 26);
    const CRect& area = m_view->ChipArea();
    for (long seat = 0; seat < kJzSeats; ++seat)
        for (long position = 0; position < kJzPositions; ++position) {
            long x = 0;
            long y = 0;
            m_view->StackPoint(seat, position, &x, &y);
            // The top chip of 26 stands 50 pixels above the first.
            EXPECT_GE(y - m_data.chipYSize / 2 - 2 * 25, area.top) << kJzPositionNames[position];
            EXPECT_LE(x + m_data.chipXSize / 2, area.right);
        }
}

} // namespace
