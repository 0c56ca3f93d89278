// The roulette table's view on an off-screen screen with the staged
// pictures: every pocket of the American and the European wheel is reached
// by a spin, and the drawn end frame shows the ball on that number's pocket
// (in both wheel directions); the layout with chips, the dolly and the
// history against a golden picture that was looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CFrenchRouletteClientTable.h"
#include "CRouletteCallBetForm.h"
#include "CRouletteClientTable.h"
#include "CRouletteClientView.h"
#include "CRouletteLayoutMap.h"
#include "CRouletteWheelMotion.h"
#include "common/testing/CurrentError.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CJPGPic.h"
#include "corekit/base/CMemScreen.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CResData.h"
#include "corekit/testing/ScreenTestSupport.h"
#include "corekit/win/CBMPPic.h"
#include "corekit/xHandler.h"

namespace {

// Each test gets a working directory with links to the staged pictures and scripts and a 24-bit
// screen with a persistent layer. Tables here have no server: a test writes seats, limits, history
// and wheel state into the table directly, then has a view draw it and reads the pixels back.
class CRouletteClientViewTest : public CScreenTest {
protected:
    void SetUp() override
    {
        CScreenTest::SetUp();
        m_bmp = std::make_unique<CBMPPic>();
        m_jpeg = std::make_unique<CJPGPic>();
        // The tests name files by relative paths such as xrs/wq_main.xrs, so the stage is linked
        // into the current directory. This call throws if the name already exists, so the
        // directory must not hold an earlier link.
        std::filesystem::create_directory_symlink(std::string(CASINO_STAGE_DIR) + "/pics", "pics");
        std::filesystem::create_directory_symlink(std::string(CASINO_STAGE_DIR) + "/xrs", "xrs");
        CMemScreen& screen = MakeScreen(kWqTableWidth, kWqTableHeight, 24);
        screen.SetPersistent(1);
        screen.SetPersistentMode(1);
    }

    void TearDown() override
    {
        // The base class tears down first, while the picture objects still exist; they then go in
        // the reverse of the order they were made in.
        CScreenTest::TearDown();
        m_jpeg.reset();
        m_bmp.reset();
    }

    // The table's view drawn and shown.
    void Show(CRouletteClientView& view)
    {
        // A failed assertion here leaves only this helper, not the test that called it. The pixels
        // are read after xHandler has run on the drawing.
        ASSERT_EQ(view.Draw(), 1);
        xHandler();
    }

    // The colour class of a screen pixel: 'r' red, 'k' black, 'g' green, '?'.
    char ColourAt(double x, double y)
    {
        const TRGBA c = Pixel(std::lround(x), std::lround(y));
        // The order of the tests matters: a dark green such as (10, 55, 20) leads by enough to be
        // green but counts as black, because that test comes first. A pixel that fits none gives
        // '?', which matches no expected colour.
        if (c.r > 120 && c.g < 70 && c.b < 70)
            return 'r';
        if (c.r < 60 && c.g < 60 && c.b < 60)
            return 'k';
        if (c.g > c.r + 40 && c.g > c.b + 30)
            return 'g';
        return '?';
    }

    std::unique_ptr<CBMPPic> m_bmp;
    std::unique_ptr<CJPGPic> m_jpeg;

    // Every number spun from a wheel frame of its own in the direction;
    // the end frame's ball lies on the number's pocket and its field shows
    // the number's colour.
    void SpinEveryNumber(CRouletteClientTable& table, long direction)
    {
        CRouletteClientView view(table);
        ASSERT_EQ(view.InitPictures(), 1) << xCurrentErrorText();
        CRouletteWheelMotion& wheel = *table.wheel;
        const long pockets = table.GetPocketCount();
        for (long number = 0; number < pockets; ++number) {
            // 7 shares no factor with 37 or 38, so the start frames are all different and each
            // frame is used once. With 37 pockets number 0 starts at frame 3, number 1 at 10 and
            // number 5 at 38 % 37 = 1.
            wheel.Reset((number * 7 + 3) % pockets, direction);
            unsigned sounds = 0;
            ASSERT_EQ(wheel.Start(number, wheel.WheelFrame(), &sounds), 1);
            long calls = 0;
            // The cap turns a ball that never comes to rest into a failed phase check naming the
            // number, instead of a test that hangs.
            while (!wheel.Step(&sounds) && calls < 100000)
                ++calls;
            ASSERT_EQ(wheel.Phase(), EWqBallPhase::Pocket) << number;
            double x = 0;
            double y = 0;
            // The end position is checked twice: the computed point must map back to the number at
            // this wheel frame, and the picture must then show the ball at that same point.
            xWqBallPoint(wheel, pockets, table.GetSpinFrameCount(), table.Variant().dropFrames, &x, &y);
            EXPECT_EQ(xWqNumberAt(table.Variant().variant, wheel.WheelFrame(), x, y), number) << "number " << number;
            Show(view);
            const TRGBA ball = Pixel(std::lround(x), std::lround(y));
            // The sum of the three channels can reach 765, so over 480 means a light pixel, above
            // 160 a channel on average. A red field of (200, 30, 30) gives only 260.
            EXPECT_GT(ball.r + ball.g + ball.b, 480) << "no ball drawn for " << number;
            // The number's field lies outside the pocket, on the same ray.
            const double dx = x - kWqWheelCentreX;
            const double dy = y - kWqWheelCentreY;
            // Stretches the ball's offset from the wheel centre to the radius of the number ring
            // and keeps its angle. At a radius of 100, an offset of (30, 40) has length 50, so the
            // scale is 2 and the field lies at (60, 80).
            const double scale = kWqNumberRadius / std::hypot(dx, dy);
            const double fx = kWqWheelCentreX + dx * scale;
            const double fy = kWqWheelCentreY + dy * scale;
            // Off the number's glyph: a little sideways along the ring.
            const double sx = fx - dy * scale * 0.05;
            const double sy = fy + dx * scale * 0.05;
            // The zeros are sorted out before xWqIsRed is asked, since they are neither red nor
            // black. One matching probe of the two is enough, because the printed number may cover
            // the other.
            const char expected = number == 0 || number == kWqDoubleZero ? 'g' : xWqIsRed(number) ? 'r' : 'k';
            EXPECT_TRUE(ColourAt(fx + 0, fy - 5) == expected || ColourAt(sx, sy) == expected)
                << "number " << number << " shows another field";
        }
    }
};

} // namespace

TEST_F(CRouletteClientViewTest, EveryPocketOfTheAmericanWheelIsReachedAndShownInBothDirections)
{
    CRouletteClientTable table;
    SpinEveryNumber(table, 0);
    // The same table serves both directions: SpinEveryNumber builds a new view and resets the
    // wheel before each spin, so nothing carries over from the first run.
    SpinEveryNumber(table, 1);
}

TEST_F(CRouletteClientViewTest, EveryPocketOfTheEuropeanWheelIsReachedAndShownInBothDirections)
{
    CEuroRouletteClientTable table;
    SpinEveryNumber(table, 0);
    SpinEveryNumber(table, 1);
}

// The persistent layer's rows as bytes.
std::vector<uint8_t> LayerBytes(const CBitmap& layer)
{
    std::vector<uint8_t> bytes;
    // Rows are copied without the padding between width and pitch, whose bytes are no part of the
    // picture and could make equal layers differ. A row of 10 pixels at 3 bytes gives 30 bytes
    // even when the pitch is 32.
    for (uint32_t y = 0; y < layer.height; ++y)
        bytes.insert(bytes.end(), layer.data + y * layer.pitch,
            layer.data + y * layer.pitch + static_cast<long>(layer.width) * layer.bytesPerPixel);
    return bytes;
}

// How many pixels of the wheel's square the layer's listed changes cover,
// counted once each.
long ChangedWheelPixels(const CScreenBase& screen)
{
    // One flag for each pixel of the square keeps overlapping areas from counting twice. The
    // areas' right and bottom edges are inclusive, and parts outside the wheel are clipped: an
    // area from 5 pixels left of the square to its fifth column adds 5 columns.
    std::vector<bool> covered(static_cast<size_t>(kWqWheelSize * kWqWheelSize));
    for (int32_t i = 0; i < screen.m_persistentCount[0]; ++i) {
        const CRect& a = screen.m_persistentAreas[0][i];
        for (long y = std::max<long>(a.top, kWqWheelTop); y <= std::min<long>(a.bottom, kWqWheelTop + kWqWheelSize - 1);
             ++y)
            for (long x = std::max<long>(a.left, kWqWheelLeft);
                 x <= std::min<long>(a.right, kWqWheelLeft + kWqWheelSize - 1); ++x)
                covered[static_cast<size_t>((y - kWqWheelTop) * kWqWheelSize + x - kWqWheelLeft)] = true;
    }
    return static_cast<long>(std::count(covered.begin(), covered.end(), true));
}

// The idle wheel turned frame by frame forwards and back, then a spin run
// (the ball round the rim, falling, in its pocket): each step drawn by the
// view's pass leaves the layer as the whole table drawn at that moment
// would, at 24 and at 16 bits, and an idle step redraws less than the
// wheel's square.
TEST_F(CRouletteClientViewTest, AWheelStepLeavesTheLayerAsTheWholeTableDrawnThenWould)
{
    for (long depth : { 24L, 16L }) {
        CEuroRouletteClientTable european;
        CRouletteClientTable american;
        for (CRouletteClientTable* table : { static_cast<CRouletteClientTable*>(&european), &american }) {
            CMemScreen& screen = MakeScreen(kWqTableWidth, kWqTableHeight, depth);
            screen.SetPersistent(1);
            screen.SetPersistentMode(1);
            CRouletteClientView view(*table);
            ASSERT_EQ(view.InitPictures(), 1) << xCurrentErrorText();
            CRouletteWheelMotion& wheel = *table->wheel;
            wheel.Reset(3, 0);
            // The first pass and its xHandler come before any comparison, so that the drawing of a
            // new view is not counted as a wheel step.
            ASSERT_EQ(view.Pass(), 1);
            xHandler();
            const long pockets = table->GetPocketCount();
            long steps = 0;
            long idleSteps = 0;
            // Holds one pass against a full drawing. The listed changes and the layer's bytes must
            // be taken before Draw, which paints the same layer again and would hide what the pass
            // had left wrong.
            const auto compare = [&](const char* what) {
                const long before = screen.m_persistentCount[0];
                ASSERT_EQ(view.Pass(), 1);
                const long changed = ChangedWheelPixels(screen);
                // A grown list of areas is the sign that the pass drew something; idle ticks that
                // draw nothing are compared too but not counted as steps.
                const bool drew = screen.m_persistentCount[0] != before;
                const std::vector<uint8_t> stepped = LayerBytes(*screen.m_persistent);
                ASSERT_EQ(view.Draw(), 1);
                ASSERT_TRUE(LayerBytes(*screen.m_persistent) == stepped)
                    << what << " step " << steps << " at " << depth << " bits, wheel frame " << wheel.WheelFrame();
                ++steps;
                // The label also picks the rule: only idle steps must stay below the whole square,
                // while the rim and spin steps may redraw as much as they need.
                if (drew && std::string(what) == "idle") {
                    ++idleSteps;
                    EXPECT_LT(changed, kWqWheelSize * kWqWheelSize) << "a whole square redrawn for an idle step";
                }
                // The next step lists only its own changes.
                xHandler();
            };
            for (long direction : { 0L, 1L }) {
                wheel.SetDirection(direction);
                for (long tick = 0; tick < 4 * pockets + 3; ++tick) {
                    wheel.IdleTick();
                    // An assertion inside the lambda only returns from the lambda, so this wrapper
                    // is needed to stop the test at the first differing step.
                    ASSERT_NO_FATAL_FAILURE(compare("idle"));
                }
            }
            // Proves that the size limit was really tested. The two directions run 302 ticks for
            // 37 pockets, of which at least 74 must have drawn; a wheel that stood still would
            // otherwise pass every comparison.
            EXPECT_GE(idleSteps, 2 * pockets);
            unsigned sounds = 0;
            wheel.LaunchBall();
            for (long tick = 0; tick < 30; ++tick) {
                wheel.IdleTick();
                ASSERT_NO_FATAL_FAILURE(compare("rim"));
            }
            ASSERT_EQ(wheel.Start(17, wheel.WheelFrame(), &sounds), 1);
            long calls = 0;
            while (!wheel.Step(&sounds) && calls < 100000) {
                ++calls;
                // Comparing at every third step lets the ball move several times between two
                // passes, so a pass must also clear the ball from where it was last drawn, not
                // just from the step before.
                if (calls % 3 == 0) {
                    ASSERT_NO_FATAL_FAILURE(compare("spin"));
                }
            }
            // The step that ends the spin leaves the loop before its comparison, so the resting
            // ball is compared here.
            ASSERT_NO_FATAL_FAILURE(compare("spin"));
            view.Exit();
        }
    }
}

TEST_F(CRouletteClientViewTest, TheLayoutShowsEverySeatsChipsTheDollyAndTheHistory)
{
    CRouletteClientTable table;
    CRouletteClientView view(table);
    ASSERT_EQ(view.InitPictures(), 1) << xCurrentErrorText();
    const CRouletteLayoutMap& map = CRouletteLayoutMap::Of(EWqVariant::American);
    const long straight = table.GetStraightPosition(17);
    const long split = map.PositionAt(kWqGridLeft + 6 * kWqCellWidth, kWqGridTop + 78);
    table.seats.Seat(0).bets[straight] = 25;
    table.seats.Seat(2).bets[straight] = 6;
    table.seats.Seat(2).bets[split] = 105;
    table.seats.Seat(3).bets[kWqFirstColumnDozen + 3] = 500;
    table.seats.Seat(3).bets[kWqFirstEvenChance + 2] = 30;
    unsigned long history[kWqHistoryLength];
    // Six numbers, then empty places: 17, 30, 5, 18, 31 and 6, from (i * 13 + 17) % 38. The first
    // entry is the number spun below.
    for (long i = 0; i < kWqHistoryLength; ++i)
        history[i] = i < 6 ? static_cast<unsigned long>((i * 13 + 17) % kWqAmericanPockets) : kWqNoNumber;
    ASSERT_EQ(table.history.Set(history, kWqAmericanPockets), 1);
    // A fixed frame and direction make the wheel end in the same place on every run, which the
    // golden picture depends on.
    table.wheel->Reset(5, 0);
    unsigned sounds = 0;
    ASSERT_EQ(table.wheel->Start(17, table.wheel->WheelFrame(), &sounds), 1);
    while (!table.wheel->Step(&sounds)) { }
    table.winningNumber = 17;
    table.markerDue = 1;
    Show(view);
    // CompareGolden gives an empty text for a match, so a failure prints what it reported.
    EXPECT_EQ(CompareGolden(*m_screen, "roulette_bets_american"), "");
    // The win tables in place of the bets: the dolly on 17's stack.
    table.seats.Seat(0).winTable[straight] = 25;
    table.seats.Seat(2).winTable[straight] = 6;
    table.seats.Seat(2).winTable[split] = 105;
    table.showWins = 1;
    Show(view);
    EXPECT_EQ(CompareGolden(*m_screen, "roulette_wins_american"), "");
}

TEST_F(CRouletteClientViewTest, TheEuropeanLayoutShowsANeighbourBetsChipsOnItsFiveNumbers)
{
    CEuroRouletteClientTable table;
    CRouletteClientView view(table);
    ASSERT_EQ(view.InitPictures(), 1) << xCurrentErrorText();
    // 26 with two neighbours on each side: 3, 35, 26, 0 and 32 on the wheel.
    CRouletteCallBetForm form(EWqCallForm::Neighbours);
    form.Open();
    ASSERT_EQ(form.SetCentre(26), 1);
    ASSERT_EQ(form.SetNeighbours(2), 1);
    // No server has sent this table its limits, so they are set by hand before the form checks
    // against them: 5 on a number lies within 1 to 100, and five numbers make 25, within 1 to 500.
    table.limits.minTable = 1;
    table.limits.maxTable = 500;
    table.limits.minNr = 1;
    table.limits.maxNr = 100;
    table.limits.minExtern = 1;
    table.limits.max2to1 = 100;
    table.limits.maxEven = 100;
    ASSERT_EQ(form.Up(5, table.seats.Seat(0).bets, 1000, table.limits), 1);
    double total = 0;
    const char* message = nullptr;
    // Up only raises the form's amount; Lay is what writes the stakes into the seat's bets and
    // reports their total.
    ASSERT_EQ(form.Lay(table.seats.Seat(0).bets, 1000, table.limits, &total, &message), 1);
    EXPECT_EQ(total, 25);
    for (long number : { 3L, 35L, 26L, 0L, 32L })
        EXPECT_EQ(table.seats.Seat(0).bets[table.GetStraightPosition(number)], 5) << number;
    table.wheel->Reset(0, 1);
    Show(view);
    EXPECT_EQ(CompareGolden(*m_screen, "roulette_neighbours_european"), "");
}

TEST_F(CRouletteClientViewTest, TheViewFindsTheBetPositionUnderAPointOfItsVariant)
{
    CEuroRouletteClientTable european;
    CRouletteClientView view(european);
    // The European zero takes the whole zero field; the American has 00 on top.
    EXPECT_EQ(view.PositionAt(kWqGridLeft - 20, kWqGridTop + 10), european.GetStraightPosition(0));
    CRouletteClientTable american;
    CRouletteClientView americanView(american);
    EXPECT_EQ(americanView.PositionAt(kWqGridLeft - 20, kWqGridTop + 10), american.GetStraightPosition(kWqDoubleZero));
    // A point off every bet field gives 0, the value for no position.
    EXPECT_EQ(americanView.PositionAt(10, 10), 0);
}

TEST_F(CRouletteClientViewTest, TheMainScriptsGiveTheTimesAndAMissingOneIsNamed)
{
    for (const char* path : { "xrs/wq_main.xrs", "xrs/euro_main.xrs", "xrs/fwq_main.xrs" }) {
        CResData script;
        ASSERT_EQ(script.Load(path), 1) << path;
        TWqScriptData data;
        ASSERT_EQ(xWqReadScriptData(script, &data), 1) << xCurrentErrorText();
        EXPECT_GT(data.spinStart, 3000) << path; // the ball goes before the last call
        EXPECT_GT(data.sayWait, 0);
        EXPECT_GT(data.winWait, 0);
        EXPECT_EQ(data.iconWidth, 40);
        // The play-for-real offer comes after the script's rounds; the
        // cashier's time is the table's own.
        EXPECT_EQ(data.maxRoundsBeforeMsg, 25) << path;
        // -1 stands for an item the script does not give.
        EXPECT_EQ(data.cashierMsgTime, -1) << path;
    }
    // The temporary stream closes at the end of the statement, so the file is complete before Load
    // reads it. The spin start and icon items are missing too, but the error names the say wait
    // time.
    std::ofstream("short.xrs") << "; script\n{ = Data\n    PANEL_ANIMFRAMES = 8\n    WINWAITTIME = 2400\n}\n";
    CResData script;
    ASSERT_EQ(script.Load("short.xrs"), 1);
    TWqScriptData data;
    EXPECT_EQ(xWqReadScriptData(script, &data), 0);
    EXPECT_EQ(xCurrentErrorText(), "Couldn't get say wait time");
    // Only SAYWAITTIME is out of range here; the same items with 1600 in its place are accepted in
    // the cases below.
    std::ofstream("long.xrs") << "; script\n{ = Data\n    PANEL_ANIMFRAMES = 8\n    WINWAITTIME = 2400\n"
                                 "    SAYWAITTIME = 900000\n    SPINSTARTTIME = 5000\n    PLAYERICONS_WIDTH = 40\n"
                                 "    PLAYERICONS_HEIGHT = 40\n    PLAYERICONS_MALE = 4\n    PLAYERICONS_FEMALE = 4\n"
                                 "    PLAYERICONS_OTHER = 2\n}\n";
    CResData tooLong;
    ASSERT_EQ(tooLong.Load("long.xrs"), 1);
    EXPECT_EQ(xWqReadScriptData(tooLong, &data), 0);

    // The optional counts and chips: read when given, refused out of their
    // ranges.
    const struct {
        const char* items;
        // The expected return value; where it is 0 the columns after it are fillers that are not
        // compared.
        long ok;
        long rounds;
        long cashierMs;
        unsigned long largestChip;
        // The sixth item of CHIP_VALUES is a place among the five chips, counted from 1, not a
        // value: 3 in the second list means the chip of 50. Places 0 and 6 are refused.
        unsigned long startChip;
    } kCases[] = {
        { "", 1, -1, -1, 500, 1 },
        { "    MAXROUNDSBEFOREMSG = 0\n    CASHIERMSGTIME = 9000\n", 1, 0, 9000, 500, 1 },
        { "    MAXROUNDSBEFOREMSG = 40\n    CHIP_VALUES = 5, 10, 50, 250, 1000, 3\n", 1, 40, -1, 1000, 3 },
        { "    MAXROUNDSBEFOREMSG = -2\n", 0, 0, 0, 0, 0 },
        { "    MAXROUNDSBEFOREMSG = 100001\n", 0, 0, 0, 0, 0 },
        { "    CASHIERMSGTIME = 86400001\n", 0, 0, 0, 0, 0 },
        { "    CHIP_VALUES = 1, 5, 25, 100, 500, 0\n", 0, 0, 0, 0, 0 },
        { "    CHIP_VALUES = 1, 5, 25, 100, 500, 6\n", 0, 0, 0, 0, 0 },
        { "    CHIP_VALUES = 0, 5, 25, 100, 500, 1\n", 0, 0, 0, 0, 0 },
        { "    CHIP_VALUES = 1, 5, 25, 100, 1000001, 1\n", 0, 0, 0, 0, 0 },
    };
    for (const auto& c : kCases) {
        // Opening the stream empties the file, so each case holds the same required items plus its
        // own and a refusal can only come from the latter.
        std::ofstream("counts.xrs")
            << "; script\n{ = Data\n    PANEL_ANIMFRAMES = 8\n    WINWAITTIME = 2400\n"
               "    SAYWAITTIME = 1600\n    SPINSTARTTIME = 5000\n    PLAYERICONS_WIDTH = 40\n"
               "    PLAYERICONS_HEIGHT = 40\n    PLAYERICONS_MALE = 4\n    PLAYERICONS_FEMALE = 4\n"
               "    PLAYERICONS_OTHER = 2\n"
            << c.items << "}\n";
        CResData counts;
        ASSERT_EQ(counts.Load("counts.xrs"), 1);
        TWqScriptData read;
        ASSERT_EQ(xWqReadScriptData(counts, &read), c.ok) << c.items;
        if (!c.ok)
            continue;
        EXPECT_EQ(read.maxRoundsBeforeMsg, c.rounds) << c.items;
        EXPECT_EQ(read.cashierMsgTime, c.cashierMs) << c.items;
        EXPECT_EQ(read.chipValues[4], c.largestChip) << c.items;
        EXPECT_EQ(read.chipValues[5], c.startChip) << c.items;
    }
}

// Each variant's cloth and wheel are staged pictures; the French table's
// cloth is its own (its title), not the European one's.
TEST_F(CRouletteClientViewTest, EveryVariantsClothAndWheelAreStagedPictures)
{
    for (EWqVariant variant : { EWqVariant::American, EWqVariant::European, EWqVariant::French }) {
        const TWqPictures pictures = xWqPictures(variant);
        for (const char* file : { pictures.table, pictures.wheel })
            EXPECT_TRUE(std::filesystem::is_regular_file(std::string(CASINO_STAGE_DIR) + "/" + file)) << file;
    }
    // These compare the text of the paths, not the pointers.
    EXPECT_STRNE(xWqPictures(EWqVariant::French).table, xWqPictures(EWqVariant::European).table);
    EXPECT_STREQ(xWqPictures(EWqVariant::French).wheel, xWqPictures(EWqVariant::European).wheel);
}

TEST_F(CRouletteClientViewTest, EverySampleOfATableIsAStagedSound)
{
    // Linked here because only this test needs the sounds; the script's file names are looked up
    // from the current directory.
    std::filesystem::create_directory_symlink(std::string(CASINO_STAGE_DIR) + "/sounds", "sounds");
    CRouletteClientTable american;
    CEuroRouletteClientTable european;
    CFrenchRouletteClientTable french;
    CRouletteClientTable* const tables[] = { &american, &european, &french };
    for (CRouletteClientTable* table : tables) {
        CResData script;
        ASSERT_EQ(script.Load(table->GetMainScript()), 1) << table->GetMainScript();
        for (long sample = 0; sample < table->GetSampleCount(); ++sample) {
            // No sample 45; 00 is the American wheel's alone.
            if (sample == 45 || (sample == kWqDoubleZero && table->GetPocketCount() == kWqEuropeanPockets))
                continue;
            // A sample's sound stands in the script under 10000 plus its number, so 17 is entry
            // 10017. The null default tells a missing entry from one that names a missing file,
            // and must be caught before a path is built from it.
            const char* file = script.GetResString(10000 + sample, nullptr);
            ASSERT_NE(file, nullptr) << table->GetMainScript() << " sample " << sample;
            EXPECT_TRUE(std::filesystem::is_regular_file(file)) << table->GetMainScript() << ": " << file;
        }
    }
}
