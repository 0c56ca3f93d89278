// Slide shows on the fake clock: reading a show from a script's "Data"
// chunk and its errors, a timed show's phases, effect frames forward and
// backward, a picture coming over the previous one, and program-driven
// shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CSlideShow.h"
#include "corekit/gui/CStatic.h"
#include "corekit/testing/GuiTestSupport.h"
#include "corekit/testing/TestFiles.h"
#include "corekit/win/CBMPPic.h"
#include "corekit/xRandom.h"

namespace {

// The pictures use 200 as their strongest channel, so no picture pixel can be mistaken for the
// map's pure green or its key colour when columns are counted.
const TRGBA kRed(200, 0, 0);
const TRGBA kBlue(0, 0, 200);
const TRGBA kGreen(0, 255, 0);
const TRGBA kKey(255, 0, 255);

// A show item names its mode, its slide list and, where it has one, its effect list. Slides come
// in groups of six: two bounds of the delay before the picture, the picture, two bounds of its
// showing time, and the index of its effect, -1 for none. An effect is four values: map, frames a
// row, last frame, milliseconds a frame. NO and FALSE shows run by time, a YES show waits for the
// program.
const char kScript[] = "; script\n"
                       "{ = Bitmaps\n"
                       "    Red = pics/red.bmp, 0, 0, -1, -1\n"
                       "    Blue = pics/blue.bmp, 0, 0, -1, -1\n"
                       "    Wipe = pics/wipe.bmp, 0, 0, -1, -1\n"
                       "}\n"
                       "{ = Data\n"
                       "    Timed = FALSE, Slides\n"
                       "    Slides = 100, 100, Red, 300, 300, -1\n"
                       "    Show = NO, Fades, Wipes\n"
                       "    Fades = 0, 0, Red, 500, 500, 0, 0, 0, Blue, 500, 500, 0\n"
                       "    Wipes = Wipe, 4, 9, 20\n"
                       "    Driven = YES, Slides, Wipes\n"
                       "    Broken = maybe, Slides\n"
                       "    NoSettings = FALSE\n"
                       "    LostSettings = FALSE, Nowhere\n"
                       "    LostEffects = FALSE, Slides, Nowhere\n"
                       "    BadMap = FALSE, Slides, NoMap\n"
                       "    NoMap = Ghost, 4, 9, 20\n"
                       "    ShortMap = FALSE, Slides, FewNumbers\n"
                       "    FewNumbers = Wipe, 4\n"
                       "    ZeroColumns = FALSE, Slides, NoColumns\n"
                       "    NoColumns = Wipe, 0, 9, 20\n"
                       "    ShortSlide = FALSE, FewDelays\n"
                       "    FewDelays = 100, 100, Red\n"
                       "    GhostSlide = FALSE, Ghosts\n"
                       "    Ghosts = 100, 100, Red, 300, 300, -1, 5, 5, Ghost, 1, 1, -1\n"
                       "    NoIndex = FALSE, Indexless\n"
                       "    Indexless = 100, 100, Red, 300, 300\n"
                       "    Leaving = NO, Paused, Wipes\n"
                       "    Paused = 0, 0, Red, 100, 100, 0, 50, 50, Blue, 100, 100, -1\n"
                       "}\n";

std::unique_ptr<CBitmap> Plain(long w, long h, const TRGBA& c)
{
    auto b = std::make_unique<CBitmap>();
    b->CreateRGB(w, h, 24, 8, 8, 8, 16, 8, 0, 0);
    b->Fill(&c);
    return b;
}

// Frames of 32 by 32, four a row: frame k is pure green but for the key
// coloured band of columns 3k to 3k + 2.
std::unique_ptr<CBitmap> Wipe()
{
    // 128 by 96 holds four by three frames; frame 9, for example, starts at x = 1 * 32 and y = 2 *
    // 32.
    auto map = Plain(128, 96, kGreen);
    // The bound x < 32 keeps a band inside its own frame: frame 10 gets only columns 30 and 31,
    // frame 11 none. The shows stop at frame 9, whose band 27 to 29 is whole.
    for (long k = 0; k < 12; ++k)
        for (long y = 0; y < 32; ++y)
            for (long x = 3 * k; x < 3 * k + 3 && x < 32; ++x)
                map->PutPixel((k % 4) * 32 + x, (k / 4) * 32 + y, &kKey);
    return map;
}

// Kept at file level because the callback is a plain function without access to the fixture. A 0
// is recorded when a picture has finished coming, a 1 when it has finished going.
std::vector<unsigned long> s_heard;

void Heard(void* /*data*/, CControlBase* /*control*/, unsigned long gone)
{
    s_heard.push_back(gone);
}

} // namespace

class CSlideShowTest : public CGuiScriptTest {
protected:
    // The base set-up comes first and the pictures are written before the script that names them
    // is loaded. The control is 32 by 32, the size of a picture and of one map frame, so picture
    // columns and map columns coincide.
    void SetUp() override
    {
        CGuiScriptTest::SetUp();
        s_heard.clear();
        ASSERT_EQ(Plain(32, 32, kRed)->Save("pics/red.bmp", nullptr, nullptr, nullptr, 0), 1);
        ASSERT_EQ(Plain(32, 32, kBlue)->Save("pics/blue.bmp", nullptr, nullptr, nullptr, 0), 1);
        ASSERT_EQ(Wipe()->Save("pics/wipe.bmp", nullptr, nullptr, nullptr, 0), 1);
        WriteTestText("show.xrs", kScript);
        ASSERT_EQ(m_script.Load("show.xrs"), 1) << Error();
        m_control.Create(nullptr, 10, 10, 32, 32, CNTRL_HASBITMAP);
    }
    // Time passes a millisecond a pass.
    static void Run(long ms)
    {
        // Small steps let each timer fire close to its due time. Timers may still start counting a
        // pass late, so the tests look some milliseconds before and after a change, not exactly on
        // it.
        for (long i = 0; i < ms; ++i) {
            FakeClock::Advance(1);
            xUpdateObjTimers();
        }
    }
    // The shown picture's colour at (x, y), without alpha.
    TRGBA Shown(long x, long y)
    {
        // This start value equals none of the test colours, so a control without a bitmap matches
        // no column.
        TRGBA c(1, 2, 3);
        CBitmap* b = m_control.GetLook().bitmaps[0];
        if (b)
            b->GetPixel(x, y, &c);
        return TRGBA(c.r, c.g, c.b);
    }
    // The columns of the shown picture that are of colour c, on row 5.
    std::vector<long> ColumnsOf(const TRGBA& c)
    {
        // Bands run the full height of a frame, so one row is enough. Columns are gathered from
        // left to right and can be compared directly with Band().
        std::vector<long> columns;
        for (long x = 0; x < 32; ++x)
            if (Shown(x, 5) == c)
                columns.push_back(x);
        return columns;
    }
    // Holds for frames 0 to 9 only; from frame 10 on the map cuts the band at the frame's edge.
    static std::vector<long> Band(long k) { return { 3 * k, 3 * k + 1, 3 * k + 2 }; }

    // Declared before the control, so it is destroyed after it: the control may still point at the
    // script's pictures.
    CResData m_script;
    CStatic m_control;
    // Only its address matters: it gives the callback a non-null data pointer, without which the
    // callback is not called.
    int m_data = 0;
};

TEST_F(CSlideShowTest, ReadingAShowFromTheDataChunk)
{
    CSlideShow show;
    ASSERT_EQ(show.Create(&m_control, &m_script, "Show", Heard, &m_data), 1) << Error();
    EXPECT_EQ(show.GetNumOfSlides(), 2);
    EXPECT_EQ(show.GetNumOfEffects(), 1);
    EXPECT_EQ(show.IsProgramDriven(), 0);
    // The same pointer as the script's own bitmap: the show refers to the picture and makes no
    // copy.
    EXPECT_EQ(show.GetEntryBitmap(1), m_script.GetBm("Blue"));
    EXPECT_EQ(show.GetEntryBitmap(2), nullptr);
    CSlideShow::TEFFECTDATA* effect = show.GetEffect(0);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->map, m_script.GetBm("Wipe"));
    EXPECT_EQ(effect->columns, 4);
    EXPECT_EQ(effect->lastFrame, 9);
    EXPECT_EQ(effect->interval, 20ul);
    EXPECT_EQ(show.GetEffect(1), nullptr);
    EXPECT_EQ(show.GetCurrentSlideNr(), 0);
    // The first slide's delay bounds are 0 and 0, yet the delay reads 1: a delay of zero is raised
    // to one millisecond.
    EXPECT_EQ(show.GetCurrentDelay(), 1ul);
    CSlideShow driven;
    ASSERT_EQ(driven.Create(&m_control, &m_script, "Driven", Heard, &m_data), 1) << Error();
    EXPECT_EQ(driven.IsProgramDriven(), 1);
    // A program-driven show refuses to start by time.
    EXPECT_EQ(driven.Start(), 0);
}

TEST_F(CSlideShowTest, ErrorTextsOfBrokenShows)
{
    struct TCase {
        const char* item;
        const char* error;
    };
    // Each item breaks one step of the reading, and the error text tells which. A column count of
    // 0 is refused with the same text as a map with too few numbers. The texts are compared whole,
    // prefix included.
    const TCase cases[] = {
        { "Missing", "CSlideShow::Create(): Unable to find slide show data" },
        { "Broken", "CSlideShow::Create(): Unable to get slideshow mode." },
        { "NoSettings", "CSlideShow::Create(): Unable to get slideshow settings" },
        { "LostEffects", "CSlideShow::Create(): Unable to find slideshow effect settings" },
        { "BadMap", "CSlideShow::Create(): Unable to get effect data" },
        { "ShortMap", "CSlideShow::Create(): Unable to get effect map data" },
        { "ZeroColumns", "CSlideShow::Create(): Unable to get effect map data" },
        { "LostSettings", "CSlideShow::Create(): Unable to find slideshow settings" },
        { "ShortSlide", "CSlideShow::Create(): Unable to get slide show delay data" },
        { "GhostSlide", "CSlideShow::Init(): Unable to get slide show picture data" },
        { "NoIndex", "CSlideShow::Create(): Unable to get slide show effect index" },
    };
    for (const TCase& c : cases) {
        CSlideShow show;
        EXPECT_EQ(show.Create(&m_control, &m_script, c.item, Heard, &m_data), 0) << c.item;
        EXPECT_EQ(Error(), c.error) << c.item;
    }
    // The slides read before a missing picture stay.
    CSlideShow ghosts;
    // The first group, Red, is complete; the second names a picture the script lacks, so one slide
    // remains although the call fails.
    ghosts.Create(&m_control, &m_script, "GhostSlide", Heard, &m_data);
    EXPECT_EQ(ghosts.GetNumOfSlides(), 1);
    CResData empty;
    WriteTestText("empty.xrs", "; script\n");
    ASSERT_EQ(empty.Load("empty.xrs"), 1);
    CSlideShow show;
    EXPECT_EQ(show.Create(&m_control, &empty, "Show", Heard, &m_data), 0);
    EXPECT_EQ(Error(), "Unable to enter VIVU data chunk");
    EXPECT_EQ(show.CreateEmpty(&m_control, &empty, "Show", Heard, &m_data), 0);
}

TEST_F(CSlideShowTest, OneSlideWithoutEffectsShowsWaitsHidesAndComesBack)
{
    CSlideShow show;
    ASSERT_EQ(show.Create(&m_control, &m_script, "Timed", Heard, &m_data), 1) << Error();
    // The delay is already chosen at Create(), but Start() without an argument skips it for the
    // first picture.
    EXPECT_EQ(show.GetCurrentDelay(), 100ul);
    ASSERT_EQ(show.Start(), 1);
    // Shown at once, for its showing time.
    EXPECT_EQ(m_control.GetLook().bitmaps[0], m_script.GetBm("Red"));
    EXPECT_EQ(m_control.GetState(), XGUI_RELEASED);
    EXPECT_EQ(show.GetPhase(), 3);
    EXPECT_EQ(show.GetShowTime(), 300ul);
    Run(290);
    EXPECT_EQ(m_control.GetState(), XGUI_RELEASED);
    Run(20);
    EXPECT_EQ(m_control.GetState(), XGUI_HIDDEN);
    EXPECT_EQ(show.GetPhase(), 2);
    // The pause counts from the hiding at about 300 ms, so the looks at 400 and 420 ms lie on
    // either side of its end.
    Run(90);
    EXPECT_EQ(m_control.GetState(), XGUI_HIDDEN);
    Run(20);
    EXPECT_EQ(m_control.GetState(), XGUI_RELEASED);
    EXPECT_EQ(show.GetPhase(), 3);
    // Without effects the callback hears nothing.
    EXPECT_TRUE(s_heard.empty());
    show.StopAndHide();
    EXPECT_EQ(m_control.GetState(), XGUI_HIDDEN);
    // Longer than a whole round of 100 ms pause and 300 ms showing, so a timer still running would
    // bring the picture back.
    Run(1000);
    EXPECT_EQ(m_control.GetState(), XGUI_HIDDEN);
}

TEST_F(CSlideShowTest, AStartDelayComesFirst)
{
    CSlideShow show;
    ASSERT_EQ(show.Create(&m_control, &m_script, "Timed", Heard, &m_data), 1);
    // Hidden by hand, so that the later released state can only come from the show.
    m_control.SetState(XGUI_HIDDEN);
    // The given 50 ms replace the slide's own delay of 100: the picture is there after 60.
    ASSERT_EQ(show.Start(50), 1);
    Run(40);
    EXPECT_EQ(m_control.GetState(), XGUI_HIDDEN);
    Run(20);
    EXPECT_EQ(m_control.GetState(), XGUI_RELEASED);
}

TEST_F(CSlideShowTest, EffectFramesRunForwardThenBackward)
{
    CSlideShow show;
    // CreateEmpty() takes the effects of the item but leaves its slide list unread.
    ASSERT_EQ(show.CreateEmpty(&m_control, &m_script, "Driven", Heard, &m_data), 1) << Error();
    EXPECT_EQ(show.GetNumOfSlides(), 0);
    EXPECT_EQ(show.GetNumOfEffects(), 1);
    // The bitmap is given up with release(), so the fixture no longer deletes it. The last
    // argument picks effect 0.
    ASSERT_EQ(show.AddEntry(0, 0, 0, 0, Plain(32, 32, kBlue).release(), 0), 1);
    ASSERT_EQ(show.Goto(0), 1);
    // Goto() only selects a slide; Exchange() brings it onto the control.
    ASSERT_EQ(show.Exchange(), 1);
    // A pass without moving the clock lets the effect's timer start counting, so each Run(20)
    // below moves exactly one frame.
    xUpdateObjTimers();
    // Frame k of the map leaves band k of the picture; the map's green
    // shows through the control.
    for (long k = 0; k <= 9; ++k) {
        EXPECT_EQ(ColumnsOf(kBlue), Band(k)) << k;
        EXPECT_EQ(static_cast<long>(ColumnsOf(kGreen).size()), 29) << k;
        Run(20);
    }
    // The last frame also stays its 20 ms; the callback comes after that, not when the frame
    // appears.
    EXPECT_EQ(s_heard, (std::vector<unsigned long> { 0 }));
    EXPECT_EQ(show.IsKeepOld(), 1);
    EXPECT_FALSE(show.IsEffectRunning());
    // With 1 the picture leaves through its effect, from frame 9 down to 0, and the control is
    // hidden only after frame 0 has had its time.
    ASSERT_EQ(show.RemovePicture(1), 1);
    xUpdateObjTimers();
    for (long k = 9; k >= 0; --k) {
        EXPECT_EQ(ColumnsOf(kBlue), Band(k)) << k;
        Run(20);
    }
    EXPECT_EQ(s_heard, (std::vector<unsigned long> { 0, 1 }));
    EXPECT_EQ(m_control.GetState(), XGUI_HIDDEN);
}

TEST_F(CSlideShowTest, ASlideWithoutPauseComesOverThePreviousPicture)
{
    CSlideShow show;
    ASSERT_EQ(show.Create(&m_control, &m_script, "Show", Heard, &m_data), 1) << Error();
    ASSERT_EQ(show.Start(), 1);
    // Red comes in ten frames, stays 500 ms, then blue comes over it.
    Run(10 * 20 + 30);
    EXPECT_EQ(s_heard, (std::vector<unsigned long> { 0 }));
    EXPECT_EQ(show.GetPhase(), 3);
    Run(500);
    EXPECT_EQ(show.GetCurrentSlideNr(), 1);
    EXPECT_EQ(show.IsKeepOld(), 1);
    EXPECT_TRUE(show.IsEffectRunning());
    // Blue shows in its band, red through the map's green.
    const long step = show.GetEffectStep() - 1;
    // While frames run forward, the effect step is the frame to come next, so one less is the
    // frame on the screen.
    ASSERT_GE(step, 0);
    EXPECT_EQ(ColumnsOf(kBlue), Band(step));
    // The old picture fills the 29 columns outside the band, so no green is left and the control
    // need not be transparent.
    EXPECT_EQ(static_cast<long>(ColumnsOf(kRed).size()), 29);
    EXPECT_EQ(m_control.GetFlags() & CNTRL_BMTRANS, 0);
}

TEST_F(CSlideShowTest, AProgramDrivenShowMovesOnlyWhenTold)
{
    CSlideShow show;
    ASSERT_EQ(show.CreateEmpty(&m_control, &m_script, "Driven", Heard, nullptr), 1);
    EXPECT_EQ(show.GetEntryBitmap(-1), nullptr);
    EXPECT_EQ(show.Goto(0), 0);
    // Effect index -1: these slides change at once, without frames.
    for (const TRGBA& c : { kRed, kBlue, kGreen })
        ASSERT_EQ(show.AddEntry(10, 10, 10, 10, Plain(32, 32, c).release(), -1), 1);
    EXPECT_EQ(show.Goto(3), 0);
    EXPECT_EQ(show.Goto(2), 1);
    EXPECT_EQ(show.GetCurrentSlideNr(), 2);
    // Next() wraps from the last slide to the first, and Prev() wraps back.
    EXPECT_EQ(show.Next(), 1);
    EXPECT_EQ(show.GetCurrentSlideNr(), 0);
    EXPECT_EQ(show.Prev(), 1);
    EXPECT_EQ(show.GetCurrentSlideNr(), 2);
    ASSERT_EQ(show.Exchange(), 1);
    EXPECT_EQ(Shown(3, 3), kGreen);
    EXPECT_EQ(show.IsKeepOld(), 1);
    // Far beyond the slide's times of 10 ms: passing time does not move a program-driven show.
    Run(500);
    EXPECT_EQ(Shown(3, 3), kGreen);
    EXPECT_EQ(show.Start(), 0);
    EXPECT_EQ(show.RemoveCurrentEntry(1), 1);
    EXPECT_EQ(show.GetNumOfSlides(), 2);
    // The removed slide 2 was the last one, so the selection falls back to slide 1.
    EXPECT_EQ(show.GetCurrentSlideNr(), 1);
    show.RemovePicture(0);
    EXPECT_EQ(m_control.GetState(), XGUI_HIDDEN);
    // The callback came with a null data pointer: it is never called.
    EXPECT_TRUE(s_heard.empty());
}

TEST_F(CSlideShowTest, RandomTimesComeFromTheFrameworksGenerator)
{
    EXPECT_EQ(CSlideShow::RandomLong(7, 7), 7ul);
    xSetRandomSource(xDeterministicRand);
    xSeedRandomizer(3);
    std::vector<unsigned long> first;
    for (int i = 0; i < 200; ++i) {
        // Both bounds belong to the range, and the draw below passes them in reverse order, which
        // must give the same kind of range.
        const unsigned long v = CSlideShow::RandomLong(100, 110);
        EXPECT_GE(v, 100ul);
        EXPECT_LE(v, 110ul);
        first.push_back(v);
        const unsigned long w = CSlideShow::RandomLong(50, 40);
        EXPECT_GE(w, 40ul);
        EXPECT_LE(w, 50ul);
    }
    xSeedRandomizer(3);
    // The same seed repeats the first draw, which shows that the numbers come from the installed
    // source.
    EXPECT_EQ(CSlideShow::RandomLong(100, 110), first[0]);
    // The source is shared by the whole process and would otherwise stay in place for later tests.
    xSetRandomSource(nullptr);
}

TEST_F(CSlideShowTest, APictureBeforeAPauseLeavesThroughItsEffectAndTheNextComesPlain)
{
    // Set before the show begins, so the test can see the flag dropped for a plain picture and
    // restored on stopping.
    m_control.SetFlag(CNTRL_BMTRANS);
    CSlideShow show;
    ASSERT_EQ(show.Create(&m_control, &m_script, "Leaving", Heard, &m_data), 1) << Error();
    ASSERT_EQ(show.Start(), 1);
    // Red comes in ten frames of 20 ms and stays 100 ms.
    EXPECT_TRUE(show.IsEffectRunning());
    Run(10 * 20 + 10);
    EXPECT_EQ(s_heard, (std::vector<unsigned long> { 0 }));
    EXPECT_EQ(show.GetPhase(), 3);
    EXPECT_EQ(show.GetShowTime(), 100ul);
    // Blue waits 50 ms: red goes backward through its frames first, over
    // nothing (the control shows what lies behind it through the green).
    Run(100);
    ASSERT_TRUE(show.IsEffectRunning());
    EXPECT_EQ(show.IsKeepOld(), 0);
    // The leaving picture remains the current slide until its last backward frame is done; only
    // then does the number move to 1.
    EXPECT_EQ(show.GetCurrentSlideNr(), 0);
    // Running backward, the next step lies one below the frame on the screen, hence plus one here.
    const long step = show.GetEffectStep() + 1;
    EXPECT_EQ(ColumnsOf(kRed), Band(step));
    EXPECT_EQ(static_cast<long>(ColumnsOf(kGreen).size()), 29);
    EXPECT_NE(m_control.GetFlags() & CNTRL_BMTRANS, 0);
    Run(10 * 20);
    EXPECT_EQ(s_heard, (std::vector<unsigned long> { 0, 1 }));
    EXPECT_EQ(show.GetCurrentSlideNr(), 1);
    EXPECT_EQ(m_control.GetState(), XGUI_HIDDEN);
    EXPECT_EQ(show.GetCurrentDelay(), 50ul);
    // Blue has no effect: after its pause it is shown whole, the control
    // no longer lets the background through.
    Run(60);
    EXPECT_EQ(m_control.GetState(), XGUI_RELEASED);
    EXPECT_EQ(m_control.GetLook().bitmaps[0], m_script.GetBm("Blue"));
    EXPECT_EQ(m_control.GetFlags() & CNTRL_BMTRANS, 0);
    EXPECT_EQ(show.GetPhase(), 3);
    // Red follows without a pause and comes over blue.
    Run(100);
    EXPECT_EQ(show.GetCurrentSlideNr(), 0);
    EXPECT_EQ(show.IsKeepOld(), 1);
    EXPECT_TRUE(show.IsEffectRunning());
    EXPECT_EQ(static_cast<long>(ColumnsOf(kBlue).size()), 29);
    // Stopping puts the control back as the show found it, at the first slide.
    show.StopAndHide();
    EXPECT_EQ(m_control.GetState(), XGUI_HIDDEN);
    EXPECT_NE(m_control.GetFlags() & CNTRL_BMTRANS, 0);
    EXPECT_EQ(show.IsKeepOld(), 0);
    EXPECT_FALSE(show.IsEffectRunning());
    EXPECT_EQ(show.GetCurrentSlideNr(), 0);
    EXPECT_EQ(show.GetPhase(), 2);
    // Stopping cuts an effect off halfway; the count is taken afterwards to show that the cut
    // effect never reports an end.
    const size_t heard = s_heard.size();
    Run(1000);
    EXPECT_EQ(s_heard.size(), heard);
    EXPECT_EQ(m_control.GetState(), XGUI_HIDDEN);
}

TEST_F(CSlideShowTest, StopReturnsToTheFirstSlideAndAZeroStartDelayWaitsForItsTimer)
{
    CSlideShow show;
    ASSERT_EQ(show.Create(&m_control, &m_script, "Leaving", Heard, &m_data), 1) << Error();
    ASSERT_EQ(show.Start(), 1);
    // Red comes for 200 ms, stays 100 and leaves for 200; 20 ms more end inside blue's pause of
    // 50.
    Run(10 * 20 + 100 + 10 * 20 + 20);
    ASSERT_EQ(show.GetCurrentSlideNr(), 1);
    ASSERT_EQ(show.Stop(), 1);
    EXPECT_EQ(show.GetCurrentSlideNr(), 0);
    EXPECT_EQ(show.GetCurrentSlide(), show.GetSelectedSlide());
    m_control.SetState(XGUI_HIDDEN);
    // Blue's pause had about 30 ms left, so 200 ms would reveal a timer that survived Stop().
    Run(200);
    EXPECT_EQ(m_control.GetState(), XGUI_HIDDEN);
    // A start delay of 0 still waits for its timer.
    ASSERT_EQ(show.Start(0), 1);
    // Start() without an argument has the effect running on return; an explicit 0 does not.
    EXPECT_FALSE(show.IsEffectRunning());
    Run(2);
    EXPECT_TRUE(show.IsEffectRunning());
    EXPECT_EQ(m_control.GetState(), XGUI_RELEASED);
    EXPECT_EQ(ColumnsOf(kRed), Band(0));
}

TEST_F(CSlideShowTest, AProgramDrivenShowWithoutASelectedSlideDoesNothing)
{
    CSlideShow show;
    ASSERT_EQ(show.CreateEmpty(&m_control, &m_script, "Driven", Heard, &m_data), 1) << Error();
    m_control.SetState(XGUI_HIDDEN);
    show.Exchange();
    EXPECT_EQ(m_control.GetState(), XGUI_HIDDEN);
    // With nothing selected the slide number is -1 and there is nothing to remove.
    EXPECT_EQ(show.RemoveCurrentEntry(1), 0);
    EXPECT_EQ(show.GetCurrentSlideNr(), -1);
    ASSERT_EQ(show.AddEntry(0, 0, 0, 0, Plain(32, 32, kRed).release(), -1), 1);
    ASSERT_EQ(show.Goto(0), 1);
    ASSERT_EQ(show.RemoveCurrentEntry(1), 1);
    EXPECT_EQ(show.GetNumOfSlides(), 0);
    // Removing the only slide leaves no selection, so a second removal and an exchange are again
    // without effect.
    EXPECT_EQ(show.RemoveCurrentEntry(1), 0);
    show.Exchange();
    EXPECT_EQ(m_control.GetState(), XGUI_HIDDEN);
    // The data pointer is not null here, so the silence means that no effect ran.
    EXPECT_TRUE(s_heard.empty());
}
