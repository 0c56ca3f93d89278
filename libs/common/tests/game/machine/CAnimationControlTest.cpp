/*
 * Tests how an animation on a dialog steps, times, moves and clips the frames of a bitmap strip.
 * The stepping rule is run alone first, on plain variables; the fixture then builds a screen, a
 * strip and a dialog from the script and plays the same styles through a control. Time comes from
 * a fake clock: a timed test starts the animation, runs the timers once with the clock still, then
 * ticks 50 ms at a time. Ended runs are reported through a callback into one list that the tests
 * share and the fixture empties.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/game/machine/CAnimationControl.h"
#include "common/game/machine/CControlSprite.h"
#include "common/testing/CurrentError.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/testing/ScreenTestSupport.h"
#include "corekit/win/CBMPPic.h"
#include "feltview/testing/CardPainter.h"

namespace {

// A strip of 10 frames of 8 x 6, four to a row (32 x 18).
const char* const kScript = "; script\n"
                            "{ = Defines\n    IDW_MACHINE = 10\n    IDC_GLASS = 11\n}\n"
                            "{ = Bitmaps\n    strip = strip.bmp, 0, 0, -1, -1\n}\n"
                            "{ = Data\n"
                            "    spin = strip, 20, 30, 8, 6, 10, 50, 0, 0, 1, IDC_GLASS\n"
                            "    four = strip, 0, 0, 8, 6, 4, 50, 0, 0, 0\n"
                            "    wide = strip, 0, 0, 64, 6, 4, 50, 0, 0, 0\n"
                            "    short = strip, 0, 0\n"
                            "    walk = strip, 20, 30, 8, 6, 4, 50, 3, 2, 0\n"
                            "}\n"
                            "{ = Window, IDW_MACHINE\n    Create = \"\", 0, 0, 200, 100, 0\n"
                            "    CreateStatic = IDC_GLASS, \"\", 0, 0, 50, 50, CNTRL_TRANSPARENT\n}\n";

TEST(xAnimationStepTest, EveryStyleStepsTurnsAndEndsAsItsRuleSays)
{
    // Four frames (the last is 3): each case starts from a frame and a
    // direction and takes steps until the run ends, wraps, or has taken
    // six; it lists the frames stepped to and what the last step came to.
    constexpr long kLast = 3;
    // The step function takes frame and reverse by pointer and changes both in place. In the
    // forth-and-back styles a reverse of 1 counts down, so reverseAfter tells whether the run was
    // left turned round.
    struct TCase {
        const char* name;
        long style;
        long frame;
        long reverse;
        std::vector<long> frames;
        EAnimStep last;
        long reverseAfter;
    };
    // Turning costs a step that keeps the frame: forth and back from 1 gives 2 and 3, then 3 again
    // with reverse now 1, then 2, 1, 0. Ending works alike: forward from 0 gives 1, 2, 3, and the
    // fourth step leaves 3 in place and returns End.
    const TCase cases[] = {
        { "forward ends on the last frame", CAnimationControl::kStyleForward, 0, 0, { 1, 2, 3, 3 }, EAnimStep::End, 0 },
        { "forth and back turns on the last frame and ends taking it", CAnimationControl::kStyleForwardBack, 1, 0,
            { 2, 3, 3, 2, 1, 0 }, EAnimStep::Go, 1 },
        { "back to the first frame, forth and back takes the last and ends", CAnimationControl::kStyleForwardBack, 1, 1,
            { 0, 3 }, EAnimStep::End, 1 },
        { "backward ends on the first frame", CAnimationControl::kStyleBackward, 3, 0, { 2, 1, 0, 0 }, EAnimStep::End,
            0 },
        { "looping forth and back turns forward at the first frame", CAnimationControl::kStyleForwardBackLoop, 1, 1,
            { 0, 0, 1, 2, 3, 3 }, EAnimStep::Go, 1 },
        { "forward looping wraps to the first frame", CAnimationControl::kStyleForwardLoop, 1, 0, { 2, 3, 0 },
            EAnimStep::Wrap, 0 },
        { "an unknown style stands still", 9, 2, 0, { 2, 2, 2, 2, 2, 2 }, EAnimStep::Go, 0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        long frame = c.frame;
        long reverse = c.reverse;
        std::vector<long> frames;
        EAnimStep step = EAnimStep::Go;
        // The cap of six stops the styles that go on returning Go. The frame is stored before the
        // result is tested, so the list includes the step that ended or wrapped.
        while (frames.size() < 6) {
            step = xAnimationStep(c.style, kLast, &frame, &reverse);
            frames.push_back(frame);
            if (step != EAnimStep::Go)
                break;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(step, c.last);
        EXPECT_EQ(reverse, c.reverseAfter);
    }
}

struct TEnd {
    long reason;
    long frame;
};
// Kept outside the fixture because OnEnd is a plain function and the tests hand it a null first
// argument, so it has no fixture to reach. SetUp must empty the list, or ends from an earlier test
// would be counted.
std::vector<TEnd> s_ends;

// Notes the frame that is current during the call, which can differ from the picture on show:
// forth and back ends with frame 3 current while the control still shows 0.
void OnEnd(void*, CAnimationControl* animation, long reason)
{
    s_ends.push_back({ reason, animation->GetCurrentFrame() });
}

// Holds one dialog made from the script and one animation that each test creates from the item it
// needs. The members are destroyed in reverse order, so the animation goes before the dialog and
// the dialog before the script.
class CAnimationControlTest : public CScreenTest {
protected:
    void SetUp() override
    {
        CScreenTest::SetUp();
        MakeScreen(320, 240, 24);
        m_bmp = std::make_unique<CBMPPic>();
        ASSERT_EQ(glb->winCtrl->Create(), 1);
        // The strip has a single colour, so its frames look alike and the tests read the control's
        // clip instead of pixels. The file must exist before the script that names it is put to
        // use.
        auto strip = MakeBitmap(32, 18, TRGBA(10, 20, 30));
        ASSERT_TRUE(feltest::SaveBmp(strip.get(), "strip.bmp"));
        // Import is given writable text, so the constant script is copied first.
        std::string text = kScript;
        ASSERT_EQ(m_script.Import(text.data()), 1) << CurrentError();
        // The 10 is IDW_MACHINE, the number that the script's window section carries.
        ASSERT_EQ(m_dialog.Create(&m_script, 10, nullptr, 0, nullptr), 1) << CurrentError();
        s_ends.clear();
    }
    void TearDown() override
    {
        // The animation goes before the dialog its control stands in, and the screen goes last.
        // StylesRunTheirWay has already destroyed its animation by this point, so Destroy must
        // bear a second call.
        m_animation.Destroy();
        m_dialog.Destroy();
        if (glb->winCtrl)
            glb->winCtrl->RemoveAll();
        m_bmp.reset();
        CScreenTest::TearDown();
    }
    // The frame on show: the control's picture clip.
    long Shown()
    {
        const CRect clip = m_animation.GetControl()->GetBkgClip();
        // Turns the clip's corner back into a frame number: left 8 and top 6 give 1 + 4 * 1 = 5.
        // This holds only for items with 8 x 6 frames, four to a row.
        return clip.left / 8 + 4 * (clip.top / 6);
    }
    // The step matches the 50 in the script items, so one call makes one animation step. The timer
    // pass shows the current frame and then steps on, which is why the first tick after a start
    // shows the starting frame.
    void Tick()
    {
        FakeClock::Advance(50);
        xUpdateObjTimers();
    }

    std::unique_ptr<CBMPPic> m_bmp;
    CResData m_script;
    CDialog m_dialog;
    CAnimationControl m_animation;
};

TEST_F(CAnimationControlTest, FramesAreCutRowByRow)
{
    ASSERT_EQ(m_animation.Create(&m_script, "spin", &m_dialog, 1, OnEnd, nullptr), 1) << CurrentError();
    EXPECT_EQ(m_animation.GetNumFrames(), 10);
    // With four frames to a row, frame 5 is column 1 of row 1, at (8, 6), and frame 9 is column 1
    // of row 2, at (8, 12).
    EXPECT_EQ(m_animation.GetFramePos(5).x, 8);
    EXPECT_EQ(m_animation.GetFramePos(5).y, 6);
    EXPECT_EQ(m_animation.GetFramePos(9).x, 8);
    EXPECT_EQ(m_animation.GetFramePos(9).y, 12);
    EXPECT_EQ(m_animation.GetOriginalPosX(), 20);
    EXPECT_EQ(m_animation.GetOriginalPosY(), 30);
    // Names match without regard to case: the script writes the item as spin.
    EXPECT_EQ(m_animation.Is("SPIN"), 1);
    // The glass stays in front of the animation: the dialog's last control.
    long index = 0, animationAt = -1, glassAt = -1;
    for (m_dialog.CntrlFirst(); m_dialog.CntrlExists(); m_dialog.CntrlNext(), ++index) {
        if (m_dialog.GetCntrl() == m_animation.GetControl())
            animationAt = index;
        if (m_dialog.GetCntrl() == m_dialog.GetCtrl(11))
            glassAt = index;
    }
    // An index of -1 would mean the control was not found, so this must hold before the comparison
    // below says anything about order.
    EXPECT_GE(animationAt, 0);
    EXPECT_GT(glassAt, animationAt);
}

TEST_F(CAnimationControlTest, ForwardAndBackOnceShowsEveryFrameTwiceOverAndEnds)
{
    ASSERT_EQ(m_animation.Create(&m_script, "four", &m_dialog, 0, OnEnd, nullptr), 1) << CurrentError();
    ASSERT_EQ(m_animation.Start(CAnimationControl::kStyleForwardBack, 1, -1), 1);
    xUpdateObjTimers();
    std::vector<long> shown;
    // The loop stops at the first reported end; the limit of 12 keeps a run that fails to end from
    // hanging the test.
    for (int i = 0; i < 12 && s_ends.empty(); ++i) {
        Tick();
        shown.push_back(Shown());
    }
    EXPECT_EQ(shown, (std::vector<long> { 0, 1, 2, 3, 3, 2, 1, 0 }));
    ASSERT_EQ(s_ends.size(), 1u);
    EXPECT_EQ(s_ends[0].reason, 0);
    // The eighth tick shows frame 0, and its step then takes the last frame and ends, so the
    // report carries 3 although 0 was the last picture.
    EXPECT_EQ(s_ends[0].frame, 3);
    EXPECT_EQ(m_animation.IsAnimating(), 0);
    EXPECT_EQ(m_animation.GetControl()->GetState(), XGUI_HIDDEN);
}

TEST_F(CAnimationControlTest, AMovingAnimationIsCutOffAtItsEdgesAndLeavesThroughThem)
{
    ASSERT_EQ(m_animation.Create(&m_script, "walk", &m_dialog, 0, OnEnd, nullptr), 1) << CurrentError();
    // Its place begins at (100, 10) of the dialog: it starts at (120, 40).
    ASSERT_EQ(m_animation.SetPos(120, 40), 1);
    // The edges count from the corner of the animation's place. That corner is the position less
    // the item's own (20, 30), so 30 and 40 fall at 100 + 30 = 130 and 10 + 40 = 50.
    m_animation.SetCutEdges(30, 40);
    ASSERT_EQ(m_animation.Start(CAnimationControl::kStyleForward, 1, -1), 1);
    xUpdateObjTimers();
    struct TSeen {
        long x, y, w, h;
        bool operator==(const TSeen&) const = default;
    };
    std::vector<TSeen> seen;
    for (int i = 0; i < 4; ++i) {
        Tick();
        long x = 0, y = 0, w = 0, h = 0;
        m_animation.GetControl()->GetPos(x, y);
        m_animation.GetControl()->GetSize(w, h);
        seen.push_back({ x, y, w, h });
    }
    // 3 and 2 pixels a frame; the edges stand at 130 and 50 of the dialog.
    const std::vector<TSeen> expected
        = { { 123, 42, 8, 6 }, { 126, 44, 5, 6 }, { 129, 46, 2, 5 }, { 132, 48, 0, 3 } };
    // The edge pixel itself still shows: at x 126 the columns 126 to 130 leave a width of 5, and
    // at 129 two are left. Beyond the edge, as at 132, the width stops at 0 instead of going
    // negative.
    EXPECT_EQ(seen, expected);
    // Without edges it has its frame's size again.
    m_animation.SetCutEdges(-1, -1);
    long w = 0, h = 0;
    m_animation.GetControl()->GetSize(w, h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 6);
}

TEST_F(CAnimationControlTest, StylesRunTheirWay)
{
    // The field ends counts calls of OnEnd, and a wrap counts as one. Looping forward shows frame
    // 3 on ticks 4 and 8 and reports both times, which makes 2 in nine ticks; looping forth and
    // back only turns and reports nothing.
    struct TCase {
        long style;
        std::vector<long> frames;
        long ends;
    };
    const TCase cases[] = {
        { CAnimationControl::kStyleForward, { 0, 1, 2, 3 }, 1 },
        { CAnimationControl::kStyleBackward, { 3, 2, 1, 0 }, 1 },
        { CAnimationControl::kStyleForwardLoop, { 0, 1, 2, 3, 0, 1, 2, 3, 0 }, 2 },
        { CAnimationControl::kStyleForwardBackLoop, { 0, 1, 2, 3, 3, 2, 1, 0, 0 }, 0 },
    };
    for (const TCase& c : cases) {
        ASSERT_EQ(m_animation.Create(&m_script, "four", &m_dialog, 1, OnEnd, nullptr), 1) << CurrentError();
        s_ends.clear();
        m_animation.Start(c.style, 1, -1);
        xUpdateObjTimers();
        std::vector<long> shown;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            Tick();
            shown.push_back(Shown());
        }
        EXPECT_EQ(shown, c.frames) << "style " << c.style;
        EXPECT_EQ(static_cast<long>(s_ends.size()), c.ends) << "style " << c.style;
        // The next case creates its animation in the same object, so this one has to be gone
        // first.
        m_animation.Destroy();
    }
}

TEST_F(CAnimationControlTest, StartWithoutRunShowsTheEndFrameAtOnce)
{
    ASSERT_EQ(m_animation.Create(&m_script, "four", &m_dialog, 1, OnEnd, nullptr), 1);
    // A 0 as second argument skips the run: no timer pass is needed, the frame the style would end
    // on shows at once, and the end is still reported.
    m_animation.Start(CAnimationControl::kStyleForward, 0, -1);
    EXPECT_EQ(Shown(), 3);
    ASSERT_EQ(s_ends.size(), 1u);
    m_animation.Start(CAnimationControl::kStyleBackward, 0, -1);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(m_animation.IsAnimating(), 0);
}

TEST_F(CAnimationControlTest, StopAtAFrameAndShowAFrame)
{
    ASSERT_EQ(m_animation.Create(&m_script, "spin", &m_dialog, 1, OnEnd, nullptr), 1);
    // Set before the start, the stop frame outlives Start. The looping run shows 0, 1, 2 and ends
    // there, so the last two of the five ticks change nothing and no wrap is reported.
    m_animation.StopAtFrame(2);
    m_animation.Start(CAnimationControl::kStyleForwardLoop, 1, -1);
    xUpdateObjTimers();
    for (int i = 0; i < 5; ++i)
        Tick();
    EXPECT_EQ(Shown(), 2);
    ASSERT_EQ(s_ends.size(), 1u);
    // The ten frames are numbered 0 to 9, so 10 is refused and the picture stays as it was.
    EXPECT_EQ(m_animation.StopAndShowFrame(10), 0);
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(m_animation.StopAndShowFrame(7), 1);
    EXPECT_EQ(Shown(), 7);
}

TEST_F(CAnimationControlTest, BrokenItemsAreRefused)
{
    // The first item does not exist and the second has only three values; both fail with the same
    // text.
    EXPECT_EQ(m_animation.Create(&m_script, "none", &m_dialog, 1, OnEnd, nullptr), 0);
    EXPECT_EQ(CurrentError(), "CAnimationControl::Create(): Unable to get animation.");
    EXPECT_EQ(m_animation.Create(&m_script, "short", &m_dialog, 1, OnEnd, nullptr), 0);
    EXPECT_EQ(CurrentError(), "CAnimationControl::Create(): Unable to get animation.");
    // The text is cleared so that a repeat of the message above would be noticed. A frame 64 wide
    // does not fit the strip of 32, and that failure leaves the error text alone.
    glb->error.Clear();
    const std::string before = CurrentError();
    EXPECT_EQ(m_animation.Create(&m_script, "wide", &m_dialog, 1, OnEnd, nullptr), 0);
    EXPECT_EQ(CurrentError(), before);
}

TEST_F(CAnimationControlTest, ASpriteShowsOneFrameOfItsBitmap)
{
    CBitmap* strip = m_script.GetBm("strip");
    ASSERT_NE(strip, nullptr);
    CControlSprite sprite;
    // Without a list of points the frames come from one row: 32 / 8 gives 4, although the strip is
    // three rows high. Frame 3 therefore starts at 24 and frame 4 is refused.
    ASSERT_EQ(sprite.Create(strip, nullptr, 8, 6, 5, 5, 0, 0, 0), 1);
    EXPECT_EQ(sprite.GetFrameCount(), 4);
    EXPECT_EQ(sprite.SetCurrentFrame(3), 1);
    EXPECT_EQ(sprite.GetBkgClip().left, 24);
    EXPECT_EQ(sprite.SetCurrentFrame(4), 0);
    // The pair -1, -1 closes the list and is not a frame, so the count is 2.
    const TPoint points[] = { { 8, 6 }, { 16, 12 }, { -1, -1 } };
    CControlSprite listed;
    ASSERT_EQ(listed.Create(strip, points, 8, 6, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(listed.GetFrameCount(), 2);
    listed.SetCurrentFrame(1);
    EXPECT_EQ(listed.GetBkgClip().top, 12);
    listed.SetPosition(40, 50);
    EXPECT_EQ(listed.GetPositionY(), 50);
    // Flag 0x80 decides whether the sprite shows: cleared it is hidden, set it is back in the
    // released state.
    listed.ClearBaseFlag(0x80);
    EXPECT_EQ(listed.GetState(), XGUI_HIDDEN);
    listed.SetBaseFlag(0x80);
    EXPECT_EQ(listed.GetState(), XGUI_RELEASED);
}

} // namespace
