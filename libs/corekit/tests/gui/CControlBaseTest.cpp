// The control base: the state machine, the redraw requests and the clip
// list, text formatting, frame animations and animation lines.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/GuiTestSupport.h"
#include "corekit/xGlobalFlags.h"
#include "corekit/xRandom.h"

namespace {

// Frames 0..count-1 of an animation, each filled with a grey of its number.
struct TStrip {
    // The frames lie side by side in one row, so frame f starts at x = f * w. Its number is stored
    // as red = f * 10, which has to fit a byte: frame 25 gives 250, so a strip may hold 26 frames
    // at most.
    explicit TStrip(long count, long w = 4, long h = 3)
    {
        strip.CreateRGB(w * count, h, 24, 8, 8, 8, 16, 8, 0, 0);
        for (long f = 0; f < count; ++f) {
            const TRGBA c(static_cast<uint8_t>(f * 10), 0, 0);
            for (long y = 0; y < h; ++y)
                for (long x = 0; x < w; ++x)
                    strip.PutPixel(f * w + x, y, &c);
        }
        // With 0 for the frames per row and for the rows, the total alone decides how many frames
        // are cut.
        anim = xCreateCntrlAnim(&strip, w, h, count, 0, 0, 1, 0);
    }
    ~TStrip() { xFreeCntrlAnim(anim); }
    // The frame number a bitmap shows.
    static long FrameOf(CBitmap* bitmap)
    {
        // Each frame is filled with one colour, so a single pixel is enough, and dividing by 10
        // undoes the factor used in the constructor: red 20 is frame 2.
        TRGBA c;
        bitmap->GetPixel(0, 0, &c);
        return c.r / 10;
    }
    CBitmap strip;
    TCntrlAnim* anim = nullptr;
};

// Random draws: a fixed sequence of values for xSysRand.
std::vector<uint32_t> s_draws;
// This position outlives a single test. A test that fills s_draws also sets it back to 0, or its
// draws would start in the middle of the sequence.
size_t s_next = 0;
uint32_t FixedDraw()
{
    // The sequence repeats from its start when it runs out. The check for an empty list also keeps
    // the modulo from dividing by zero.
    return s_draws.empty() ? 0 : s_draws[s_next++ % s_draws.size()];
}

} // namespace

// Puts every test on a fake clock, so that delays pass only when a test advances it, and gives
// each one a fresh m_control. That control belongs to no window until a test adds it to one.
class CControlBaseTest : public CGuiTest {
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        FakeClock::Install();
    }
    void TearDown() override
    {
        // Done after every test, so that FixedDraw does not stay installed for a later test that
        // draws at random. The clock is then released before the base class tears down, the
        // reverse of SetUp.
        xSetRandomSource(nullptr);
        FakeClock::Uninstall();
        CGuiTest::TearDown();
    }
    CRecordingControl m_control;
};

TEST_F(CControlBaseTest, DisablingRemembersTheStateAndEnablingReturnsToIt)
{
    struct TCase {
        const char* name;
        long before;
        long after;
    };
    const TCase cases[] = {
        { "highlighted", XGUI_HIGHLIGHT, XGUI_HIGHLIGHT },
        { "pressed is not kept", XGUI_PRESSED, XGUI_RELEASED },
        { "hidden is not kept", XGUI_HIDDEN, XGUI_RELEASED },
        { "checked", kGuiChecked, kGuiChecked },
    };
    for (const TCase& c : cases) {
        // A new control for each case, so that a state saved by the case before cannot decide the
        // result.
        CRecordingControl control;
        control.SetState(c.before);
        EXPECT_EQ(control.SetState(XGUI_DISABLED), 1) << c.name;
        EXPECT_EQ(control.GetState(), XGUI_DISABLED) << c.name;
        // Asking a disabled control for the released state is how it is enabled. The call reports
        // a change with 1, yet the control may end in the saved state instead: highlighted,
        // disabled, released gives highlighted.
        EXPECT_EQ(control.SetState(XGUI_RELEASED), 1) << c.name;
        EXPECT_EQ(control.GetState(), c.after) << c.name;
    }
    // Setting the state a control has changes nothing.
    EXPECT_EQ(m_control.SetState(XGUI_RELEASED), 0);
    // Another state in between forgets the saved one.
    m_control.SetState(XGUI_HIGHLIGHT);
    m_control.SetState(XGUI_DISABLED);
    // Leaving the disabled state for pressed drops the saved highlight. If it were kept, the
    // released state asked for next would bring the highlight back.
    m_control.SetState(XGUI_PRESSED);
    m_control.SetState(XGUI_RELEASED);
    EXPECT_EQ(m_control.GetState(), XGUI_RELEASED);
}

TEST_F(CControlBaseTest, ValidateAsksForTheControlsScreenRectangle)
{
    // The window's origin is added to the control's position, and right and bottom are inclusive:
    // 100 + 10 = 110 on the left, 110 + 50 - 1 = 159 on the right. The button border adds one
    // pixel on each side, which gives 109 to 160.
    CRecordingWindow* window = AddWindow(1, 100, 100, 200, 100, 0);
    m_control.SetPos(10, 10);
    m_control.SetSize(50, 20);
    window->AddCntrl(&m_control);
    struct TCase {
        long flags;
        CRect shadow;
    };
    const TCase cases[] = {
        { 0, CRect(110, 110, 159, 129) },
        { CNTRL_BUTTONBORDER, CRect(109, 109, 160, 130) },
    };
    for (const TCase& c : cases) {
        // -1 has all bits set, so this clears every flag the case before left behind.
        m_control.RemoveFlag(-1);
        m_control.SetFlag(c.flags);
        // Starting the count again at 0 makes this case's request land in entry 0, the one
        // compared below.
        m_screen->m_shadowCount[0] = 0;
        m_control.Validate();
        ASSERT_EQ(m_screen->m_shadowCount[0], 1);
        EXPECT_TRUE(m_screen->m_shadowAreas[0][0].IsEqual(&c.shadow)) << c.flags;
        EXPECT_EQ(m_control.IsRedrawAsked(), 1);
    }
    // The control is a member of the fixture, not the window's property, so the window has to let
    // go of it before the fixture is destroyed.
    window->RemoveAllCntrl();
}

TEST_F(CControlBaseTest, ASeeThroughControlRestoresItsBackgroundOnlyWhenNothingOpaqueLiesBehind)
{
    ASSERT_EQ(m_screen->SetPersistentMode(1), 1);
    CRecordingWindow* plain = AddWindow(1, 0, 0, 100, 100, 0);
    CRecordingWindow* framed = AddWindow(2, 0, 0, 100, 100, XWIN_FRAME);
    // This window has a frame as well, but being an alpha window it does not count as opaque, so
    // the background behind the control must still be restored.
    CRecordingWindow* alpha = AddWindow(3, 0, 0, 100, 100, XWIN_FRAME | XWIN_ALPHA);
    struct TCase {
        const char* name;
        CRecordingWindow* window;
        long restored;
    };
    const TCase cases[] = {
        { "nothing behind", plain, 1 },
        { "an opaque frame behind", framed, 0 },
        { "an alpha window always", alpha, 1 },
    };
    for (const TCase& c : cases) {
        CRecordingControl control;
        control.SetPos(5, 5);
        control.SetSize(10, 10);
        control.SetFlag(CNTRL_TRANSPARENT);
        c.window->AddCntrl(&control);
        // The restore is seen as a clear request on page 0, so the count has to start at 0 for
        // each case.
        m_screen->m_clearCount[0] = 0;
        control.Validate();
        EXPECT_EQ(m_screen->m_clearCount[0], c.restored) << c.name;
        // The control lives for one pass of the loop. Without this the window would keep a pointer
        // to a destroyed control.
        c.window->RemoveAllCntrl();
    }
}

TEST_F(CControlBaseTest, TheClipListRecordsPartsMergesAlphaPartsAndIsBounded)
{
    m_control.SetPos(0, 0);
    m_control.SetSize(300, 200);
    // The control covers 0 to 299 by 0 to 199. An area wholly outside it is answered with 0 and
    // takes no entry in the list.
    CRect far(500, 500, 510, 510);
    EXPECT_EQ(m_control.Validate(&far, 0), 0);
    EXPECT_EQ(m_control.GetClipCount(), 0);
    CRect a(0, 0, 9, 9);
    CRect b(5, 5, 14, 14);
    m_control.Validate(&a, 0);
    m_control.Validate(&b, 1);
    // The two areas share the pixels 5 to 9, but an opaque control may draw these twice without
    // harm, so both entries stay.
    EXPECT_EQ(m_control.GetClipCount(), 2);
    m_control.ClearClipListIndex();
    // Blended parts are merged so that no pixel is blended twice.
    m_control.SetFlag(CNTRL_ALPHA);
    m_control.Validate(&a, 0);
    m_control.Validate(&b, 1);
    ASSERT_EQ(m_control.GetClipCount(), 1);
    // The merged entry is the rectangle around both parts: the smaller left and top, 0, and the
    // larger right and bottom, 14.
    const CRect merged(0, 0, 14, 14);
    EXPECT_TRUE(m_control.GetClip(0).IsEqual(&merged));
    m_control.ClearClipListIndex();
    m_control.RemoveFlag(CNTRL_ALPHA);
    // 101 apart areas: the last one grows to hold the one that does not fit.
    for (long i = 0; i < 101; ++i) {
        // The cells are 2 pixels wide and start 10 apart, 25 to a row, so no two touch. Cell 99 is
        // (240, 30, 241, 31) and fills the last entry; cell 100 is (0, 40, 1, 41). The rectangle
        // around these two is (0, 30, 241, 41), as checked below.
        CRect cell(i % 25 * 10, i / 25 * 10, i % 25 * 10 + 1, i / 25 * 10 + 1);
        m_control.Validate(&cell, i);
    }
    EXPECT_EQ(m_control.GetClipCount(), kClipListSize);
    const CRect& got = m_control.GetClip(kClipListSize - 1);
    EXPECT_EQ(got.left, 0);
    EXPECT_EQ(got.top, 30);
    EXPECT_EQ(got.right, 241);
    EXPECT_EQ(got.bottom, 41);
}

TEST_F(CControlBaseTest, FormatTextChangesTheCallersText)
{
    struct TCase {
        long flags;
        const char* text;
        const char* result;
    };
    const TCase cases[] = {
        { CNTRL_INITIALCAPITAL, "hELLO wORLD", "Hello world" },
        { CNTRL_UPPERCASE, "Stake 25", "STAKE 25" },
        { CNTRL_LOWERCASE, "Stake 25", "stake 25" },
        { 0, "Stake 25", "Stake 25" },
        { CNTRL_INITIALCAPITAL, "", "" },
    };
    for (const TCase& c : cases) {
        CRecordingControl control;
        control.SetFlag(c.flags);
        // SetText formats in place and the control keeps the caller's pointer, not a copy. The
        // text therefore has to be a writable array that lives as long as the control uses it; a
        // string literal would not do.
        char text[32];
        std::strcpy(text, c.text);
        control.SetText(text);
        EXPECT_STREQ(text, c.result);
        EXPECT_EQ(control.GetText(), text);
    }
}

TEST_F(CControlBaseTest, AnOwnedBufferReplacesTheText)
{
    char script[] = "from the script";
    m_control.SetText(script);
    // A size of 0 tells that the text belongs to the caller. AllocBuffer switches the control to a
    // buffer of its own, which starts out as an empty string.
    EXPECT_EQ(m_control.GetTextBufferSize(), 0);
    char* buffer = m_control.AllocBuffer(16);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(m_control.GetTextBuffer(0), buffer);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(m_control.GetTextBufferSize(), 16);
    // A request for 0 characters yields no buffer. From here on the old pointer is not used again.
    EXPECT_EQ(m_control.AllocBuffer(0), nullptr);
    // Giving the control a text again frees the buffer.
    m_control.SetText(script);
    EXPECT_EQ(m_control.GetTextBufferSize(), 0);
    // Neither taking nor dropping the owned buffer writes to the caller's text.
    EXPECT_STREQ(script, "from the script");
}

TEST_F(CControlBaseTest, TheBackgroundClipIsCutToTheControl)
{
    m_control.SetSize(100, 20);
    CRect wide(0, 0, 200, 50);
    m_control.SetBkgClip(&wide);
    // The cut ends at the control's width and height themselves, 100 and 20, not at 99 and 19 as
    // the inclusive areas of Validate would.
    const CRect cut(0, 0, 100, 20);
    const CRect got = m_control.GetBkgClip();
    EXPECT_TRUE(got.IsEqual(&cut));
}

TEST_F(CControlBaseTest, FrameAnimationsStepByTheirMode)
{
    struct TCase {
        const char* name;
        long mode;
        std::vector<long> shown;
    };
    // Ping-pong shows the frame at each end twice, since turning round takes a step of its own: 2,
    // 2 and later 0, 0. Backward still starts at frame 0 and then wraps to the last one.
    const TCase cases[] = {
        { "loop", ANIM_LOOP, { 0, 1, 2, 0, 1, 2, 0 } },
        { "once", ANIM_ONCE, { 0, 1, 2, 2, 2, 2, 2 } },
        { "ping-pong", ANIM_PINGPONG, { 0, 1, 2, 2, 1, 0, 0, 1 } },
        { "backward", kAnimBackward, { 0, 2, 1, 0, 2, 1 } },
    };
    CScreenBase* screen = glb->activeScreen;
    ASSERT_NE(screen, nullptr);
    for (const TCase& c : cases) {
        TStrip strip(3);
        ASSERT_NE(strip.anim, nullptr);
        // The delay is moved away from the default of 20, so that the call with 20 below proves
        // that a step needs the animation's own interval.
        strip.anim->delay = 50;
        CRecordingControl control;
        control.SetAnimBitmap(strip.anim, XGUI_RELEASED, c.mode);
        EXPECT_TRUE(control.GetFlags() & CNTRL_ANIMNORMAL);
        // The frame visible before any timer call opens the list. It also ensures that there are
        // two entries to compare after the first step.
        std::vector<long> shown { TStrip::FrameOf(control.GetLook().bitmaps[0]) };
        while (shown.size() < c.shown.size()) {
            // Cleared before each step, so that a count above 0 can only come from this step's
            // redraw request.
            screen->m_shadowCount[screen->m_page] = 0;
            // Other intervals leave the animation alone.
            control.TimerHandler(20);
            control.TimerHandler(50);
            shown.push_back(TStrip::FrameOf(control.GetLook().bitmaps[0]));
            // A step that shows the frame already shown draws nothing.
            const bool stepped = shown[shown.size() - 1] != shown[shown.size() - 2];
            EXPECT_EQ(screen->m_shadowCount[screen->m_page] > 0, stepped) << c.name << " step " << shown.size() - 1;
        }
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

TEST_F(CControlBaseTest, OnlyTheCurrentStatesAnimationRunsOnTheObjectTimers)
{
    TStrip released(3);
    TStrip highlight(2);
    released.anim->delay = 40;
    highlight.anim->delay = 40;
    m_control.SetAnimBitmap(released.anim, XGUI_RELEASED, ANIM_LOOP);
    m_control.SetAnimBitmap(highlight.anim, XGUI_HIGHLIGHT, ANIM_LOOP);
    // This call comes before the clock moves and the next one after exactly one delay of 40, so
    // the released animation advances by one frame. Slot 0 of the look is the released state and
    // slot 2 the highlight.
    xUpdateObjTimers();
    FakeClock::Advance(40);
    xUpdateObjTimers();
    EXPECT_EQ(TStrip::FrameOf(m_control.GetLook().bitmaps[0]), 1);
    EXPECT_EQ(TStrip::FrameOf(m_control.GetLook().bitmaps[2]), 0);
    // The highlight starts at its first frame and runs from there.
    m_control.SetState(XGUI_HIGHLIGHT);
    FakeClock::Advance(40);
    xUpdateObjTimers();
    EXPECT_EQ(TStrip::FrameOf(m_control.GetLook().bitmaps[2]), 1);
    // The released animation stood still while the highlight was current, so it still shows the
    // frame it had reached.
    EXPECT_EQ(TStrip::FrameOf(m_control.GetLook().bitmaps[0]), 1);
}

TEST_F(CControlBaseTest, SetFrameRateChangesTheSharedDelayOfFlaggedStates)
{
    TStrip released(3);
    TStrip pressed(3);
    m_control.SetAnimBitmap(released.anim, XGUI_RELEASED, ANIM_LOOP);
    m_control.SetAnimBitmap(pressed.anim, XGUI_PRESSED, ANIM_LOOP);
    // The delay is stored in the animation itself, which is why the change can be read through the
    // strip. Naming the pressed state leaves the released one at its default of 20.
    EXPECT_EQ(m_control.SetFrameRate(XGUI_PRESSED, 70), 1);
    EXPECT_EQ(pressed.anim->delay, 70);
    EXPECT_EQ(released.anim->delay, 20);
    // The released state reaches further than the others: its rate is also given to the pressed
    // animation, which falls from 70 to 30.
    EXPECT_EQ(m_control.SetFrameRate(XGUI_RELEASED, 30), 1);
    EXPECT_EQ(released.anim->delay, 30);
    EXPECT_EQ(pressed.anim->delay, 30);
    // A state whose animation flag is not set has nothing to change, and that counts as success.
    EXPECT_EQ(m_control.SetFrameRate(XGUI_DISABLED, 10), 1);
    // A flagged state without an animation fails.
    m_control.SetFlag(CNTRL_ANIMHIGHLIGHT);
    EXPECT_EQ(m_control.SetFrameRate(XGUI_HIGHLIGHT, 10), 0);
}

TEST_F(CControlBaseTest, XCreateCntrlAnimCutsFramesRowByRow)
{
    CBitmap strip;
    // At 10 by 10 a frame, this strip holds 6 frames in a row and 2 rows.
    strip.CreateRGB(60, 20, 24, 8, 8, 8, 16, 8, 0, 0);
    struct TCase {
        long total, perRow, rows;
        long frames;
    };
    // A total of 0 is worked out as 4 * 2 = 8, and 3 frames at 2 per row wrap into a second row.
    // Twelve at 4 per row would need three rows, but the strip has two, so 8 are cut; of 7 in one
    // row, 6 fit the width of 60.
    const TCase cases[] = {
        { 0, 4, 2, 8 },
        { 5, 0, 0, 5 },
        { 3, 2, 0, 3 },
        { 0, 0, 0, 0 },
        // Frames beyond the strip are not cut.
        { 12, 4, 0, 8 },
        { 7, 7, 0, 6 },
    };
    for (const TCase& c : cases) {
        TCntrlAnim* anim = xCreateCntrlAnim(&strip, 10, 10, c.total, c.perRow, c.rows, 1, 0);
        // A null result and an animation without frames both count as 0 here.
        EXPECT_EQ(anim ? anim->frames.GetNumNodes() : 0, c.frames) << c.total << "," << c.perRow << "," << c.rows;
        if (anim) {
            EXPECT_EQ(anim->delay, 20);
        }
        xFreeCntrlAnim(anim);
    }
    EXPECT_EQ(xCreateCntrlAnim(nullptr, 10, 10, 1, 1, 1, 1, 0), nullptr);
    EXPECT_EQ(xCreateCntrlAnim(&strip, 0, 10, 1, 1, 1, 1, 0), nullptr);
}

// --- animation lines -------------------------------------------------------------------

TEST_F(CControlBaseTest, SetAnimLineRefusesOtherStates)
{
    char name[] = "idle";
    // The name that ends the lines is matched without regard to case: these tests write it as
    // "End", "end" and "END".
    char end[] = "End";
    EXPECT_EQ(m_control.SetAnimLine(XGUI_HIDDEN, name, 0, 0, nullptr, 0, 0, end, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_STREQ(glb->error.GetError(nullptr), "CControlBase::SetAnimLine: Invalid type.");
    EXPECT_EQ(m_control.SetAnimLine(XGUI_DISABLED, name, 0, 0, nullptr, 0, 0, end, nullptr, nullptr, nullptr, nullptr), 1);
}

TEST_F(CControlBaseTest, LinesWhoseNextIsEndPlayOnceAndStop)
{
    TStrip strip(3);
    char first[] = "first";
    char second[] = "second";
    char end[] = "end";
    // first: no waits, plays the strip, goes to second; second: no
    // animation, ends.
    ASSERT_EQ(m_control.SetAnimLine(XGUI_RELEASED, first, 0, 0, strip.anim, 0, 0, second, nullptr, nullptr, nullptr,
                  nullptr),
        1);
    ASSERT_EQ(
        m_control.SetAnimLine(XGUI_RELEASED, second, 0, 0, nullptr, 0, 0, end, nullptr, nullptr, nullptr, nullptr), 1);
    // 20 is also the strip's default delay, so each of these calls both runs the line's steps and
    // advances its frames.
    m_control.TimerHandler(20);
    // Held by reference, so the checks after each timer call read the control's current look.
    const TCntrlLook& look = m_control.GetLook();
    ASSERT_NE(look.currentLines[0], nullptr);
    EXPECT_EQ(look.anims[0], strip.anim);
    EXPECT_TRUE(m_control.GetFlags() & CNTRL_ANIMNORMAL);
    EXPECT_EQ(look.animModes[0], ANIM_ONCE);
    std::vector<long> shown;
    // The bound of 6 keeps the test from hanging if the lines never end; normally the loop stops
    // when the current line becomes null.
    for (int i = 0; i < 6 && look.currentLines[0]; ++i) {
        // The second line has no animation, so nothing is recorded while it runs.
        if (look.anims[0])
            shown.push_back(TStrip::FrameOf(look.bitmaps[0]));
        m_control.TimerHandler(20);
    }
    // The first frame gives way at once: the same timer call that starts
    // the line's animation also steps it.
    EXPECT_EQ(shown, (std::vector<long> { 1, 2 }));
    // The lines stopped for good: no line, no animation, the list empty.
    EXPECT_EQ(look.currentLines[0], nullptr);
    EXPECT_EQ(look.anims[0], nullptr);
    // The list object stays in place and only its lines are removed.
    EXPECT_EQ(look.lineLists[0]->GetNumNodes(), 0);
    EXPECT_FALSE(m_control.GetFlags() & CNTRL_ANIMNORMAL);
}

TEST_F(CControlBaseTest, LineDelaysAreDrawnBetweenTheirBoundsAndWaitedOnTheClock)
{
    s_draws = { 0, 0, 0, 0 };
    s_next = 0;
    xSetRandomSource(FixedDraw);
    char name[] = "wait";
    char end[] = "End";
    // The two numbers after the name are the shortest and the longest wait. A draw of 0 picks 100,
    // the lower bound.
    ASSERT_EQ(m_control.SetAnimLine(XGUI_RELEASED, name, 100, 300, nullptr, 0, 0, end, nullptr, nullptr, nullptr,
                  nullptr),
        1);
    m_control.TimerHandler(20);
    const TAnimLine* line = m_control.GetLook().currentLines[0];
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->step, 3);
    // Four zero bytes draw 0: the delay is the minimum.
    EXPECT_EQ(line->delay, 100u);
    // The wait ends only once more than the delay has passed: at exactly 100 the line is still
    // current, and at 101 it goes on and ends within the same call.
    FakeClock::Advance(100);
    m_control.TimerHandler(20);
    EXPECT_EQ(m_control.GetLook().currentLines[0], line);
    FakeClock::Advance(1);
    m_control.TimerHandler(20);
    EXPECT_EQ(m_control.GetLook().currentLines[0], nullptr);
}

TEST_F(CControlBaseTest, TheNextLineIsChosenAtRandomAmongTheCandidates)
{
    char a[] = "a";
    char b[] = "b";
    char c[] = "c";
    char end[] = "END";
    // The names from here on are the candidates for the next line, and the unused places are null.
    // They may name lines that are not set yet, as b and c are here, because a name is looked up
    // when the line before it ends.
    ASSERT_EQ(m_control.SetAnimLine(XGUI_RELEASED, a, 0, 0, nullptr, 0, 0, b, c, nullptr, nullptr, nullptr), 1);
    ASSERT_EQ(m_control.SetAnimLine(XGUI_RELEASED, b, 0, 0, nullptr, 0, 0, end, nullptr, nullptr, nullptr, nullptr), 1);
    ASSERT_EQ(m_control.SetAnimLine(XGUI_RELEASED, c, 0, 0, nullptr, 0, 0, end, nullptr, nullptr, nullptr, nullptr), 1);
    // xRand(2) of the draw bytes 1, 0, 0, 0 is 1: the second candidate.
    s_draws = { 1, 0, 0, 0 };
    s_next = 0;
    xSetRandomSource(FixedDraw);
    // One call runs five steps: line a (0 to 4, no animation: on to 6),
    // then 6 and 8 the next call.
    m_control.TimerHandler(20);
    m_control.TimerHandler(20);
    const TAnimLine* line = m_control.GetLook().currentLines[0];
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line->name, "c");
}

TEST_F(CControlBaseTest, AnUnknownNextLineEndsTheLinesWithAnError)
{
    char a[] = "a";
    char missing[] = "nowhere";
    // An unknown next name is accepted here and fails only when the line has run and the name is
    // looked up.
    ASSERT_EQ(m_control.SetAnimLine(XGUI_RELEASED, a, 0, 0, nullptr, 0, 0, missing, nullptr, nullptr, nullptr, nullptr), 1);
    for (int i = 0; i < 3; ++i)
        m_control.TimerHandler(20);
    EXPECT_STREQ(glb->error.GetError(nullptr), "Unable to find any animation matching the name");
    EXPECT_EQ(m_control.GetLook().currentLines[0], nullptr);
    // The failed lookup cleans up just as the end name does: no current line and an empty list.
    EXPECT_EQ(m_control.GetLook().lineLists[0]->GetNumNodes(), 0);
}

TEST_F(CControlBaseTest, GlobalFlagHooksOfLinesAnswerZero)
{
    for (const char* name : { "wait_7", "set3", "flag:12", "" }) {
        // The answer is 0 whatever the name looks like, with or without a number in it and even
        // when empty, while the name itself comes back unchanged.
        EXPECT_EQ(CControlBase::SetAnimLine_GetObj_WaitForVariableSet(name), 0);
        EXPECT_EQ(CControlBase::SetAnimLine_GetObj_WaitForVariableZero(name), 0);
        EXPECT_EQ(CControlBase::SetAnimLine_GetObj_VariableSetTrue(name), 0);
        EXPECT_EQ(CControlBase::SetAnimLine_GetObj_VariableSetFalse(name), 0);
        EXPECT_EQ(CControlBase::SetAnimLine_GetObj_Name(name), name);
    }
}

TEST_F(CControlBaseTest, ACopyRunsLinesOfItsOwn)
{
    char a[] = "a";
    char end[] = "End";
    ASSERT_EQ(m_control.SetAnimLine(XGUI_RELEASED, a, 0, 0, nullptr, 0, 0, end, nullptr, nullptr, nullptr, nullptr), 1);
    CRecordingControl copy;
    copy.Copy(&m_control);
    ASSERT_NE(copy.GetLook().lineLists[0], nullptr);
    // The list must be a separate object. With a shared one, the original would empty it at its
    // end and take the copy's line away.
    EXPECT_NE(copy.GetLook().lineLists[0], m_control.GetLook().lineLists[0]);
    // The original's lines end; the copy's are untouched and run.
    for (int i = 0; i < 3; ++i)
        m_control.TimerHandler(20);
    EXPECT_EQ(m_control.GetLook().lineLists[0]->GetNumNodes(), 0);
    EXPECT_EQ(copy.GetLook().lineLists[0]->GetNumNodes(), 1);
    // One call makes the line current but does not yet finish it, so the copy can be seen running.
    copy.TimerHandler(20);
    EXPECT_NE(copy.GetLook().currentLines[0], nullptr);
}

TEST_F(CControlBaseTest, EnterAndLeaveEvents)
{
    CRecordingWindow* window = AddWindow(1, 0, 0, 100, 100, 0);
    CControlBase plain;
    plain.Create(9);
    plain.SetPos(10, 10);
    plain.SetSize(10, 10);
    window->AddCntrl(&plain);
    m_callbacks.clear();
    // The control covers 10 to 19. The step to x = 12 enters it, the one to 13 stays inside and
    // sends nothing, and the one to 30 leaves it. Two events are therefore expected, each with
    // window 1 and control 9.
    plain.GuiMsgHandler(kGuiMouse, 12, 12, 0, nullptr);
    plain.GuiMsgHandler(kGuiMouse, 13, 12, 0, nullptr);
    plain.GuiMsgHandler(kGuiMouse, 30, 12, 0, nullptr);
    EXPECT_EQ(m_callbacks,
        (std::vector<TSeen> { { -1, kGuiMouseEnter, 1, 9, 0 }, { -1, kGuiMouseLeave, 1, 9, 0 } }));
    // The control is local to the test and is gone before TearDown runs, so the window has to drop
    // it here.
    window->RemoveAllCntrl();
}
