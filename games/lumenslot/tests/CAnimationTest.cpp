// The frame-strip animation of the poker reel machine's windows on a
// headless window: the frames each style shows, the end it reports, the
// moves of its control and the replay that ends it at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CAnimation.h"
#include "common/testing/CurrentError.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/testing/ScreenTestSupport.h"
#include "corekit/win/CBMPPic.h"
#include "feltview/testing/CardPainter.h"

namespace {

// Must match IDC_ANIM in the window script and the control number in the script items below.
constexpr long kControl = 20;

// The fixture is the animation's owner too, so the tests can count the reported ends and switch
// replaying on.
class CAnimationTest : public CScreenTest, public CAnimationOwner {
protected:
    void SetUp() override
    {
        CScreenTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so the failure has to
        // be checked before going on.
        if (HasFatalFailure())
            return;
        MakeScreen(320, 240, 24);
        m_bmp = std::make_unique<CBMPPic>();
        ASSERT_EQ(glb->winCtrl->Create(), 1);
        // Three frames of 6 x 8 side by side, each its own colour.
        auto strip = MakeBitmap(18, 8, TRGBA(0, 0, 0));
        // The red values are 50, 130 and 210, so a single pixel tells which frame was copied.
        for (long k = 0; k < 3; ++k) {
            auto frame = MakeBitmap(6, 8, TRGBA(static_cast<uint8_t>(50 + 80 * k), 10, 10));
            strip->Blt(frame.get(), 0, 0, 6 * k, 0, 6, 8, 0, 0, 0);
        }
        ASSERT_TRUE(feltest::SaveBmp(strip.get(), "frames.bmp"));
        // The control starts at 5, 5 with a size of 40 by 40, unlike the animation's place and
        // frame size, so a test can see that Create changed both.
        std::string text = "; script\n{ = Defines\n    IDW_ONE = 10\n    IDC_ANIM = 20\n}\n"
                           "{ = Bitmaps\n    frames = frames.bmp, 0, 0, -1, -1\n}\n"
                           "{ = Window, IDW_ONE\n    Create = \"\", 0, 0, 320, 240, 0\n"
                           "    { = Static, IDC_ANIM\n        Create = \"\", 5, 5, 40, 40, CNTRL_HASBITMAP\n    }\n}\n";
        ASSERT_EQ(m_script.Import(text.data()), 1) << CurrentError();
        ASSERT_EQ(m_dialog.Create(&m_script, 10, nullptr, 0, nullptr), 1) << CurrentError();
    }
    void TearDown() override
    {
        // The animation was given the dialog and a picture of the script, so it goes before either
        // of them.
        animation.reset();
        m_dialog.Destroy();
        if (glb->winCtrl)
            glb->winCtrl->RemoveAll();
        m_bmp.reset();
        CScreenTest::TearDown();
    }
    // Three frames of 6 by 8 in one row, 50 ms each, at 30, 40; dx and dy are the move a frame. A
    // failed ASSERT here ends only Make, not the test that called it.
    void Make(long dx = 0, long dy = 0)
    {
        animation = std::make_unique<CAnimation>();
        ASSERT_EQ(animation->Create(12100, 30, 40, 6, 8, m_script.GetBm("frames"), 3, 1, 3, 50, dx, dy, &m_dialog,
                      kControl, this),
            1)
            << CurrentError();
    }
    // The frames shown at each tick until the end (at most `most` ticks).
    std::vector<long> Play(long style, int most = 12)
    {
        std::vector<long> shown;
        animation->Start(style);
        xUpdateObjTimers(); // arms the timer
        // Each pass advances the clock by exactly one frame time, so one entry is one tick. The
        // limit stops a style that never ends, and a count of ends left over from an earlier run
        // would keep the loop from starting.
        for (int i = 0; i < most && ends == 0; ++i) {
            FakeClock::Advance(50);
            xUpdateObjTimers();
            shown.push_back(animation->GetShownFrame());
        }
        return shown;
    }
    TPoint ControlPos()
    {
        long x = 0, y = 0;
        m_dialog.GetCtrl(kControl)->GetPos(x, y);
        return { static_cast<int32_t>(x), static_cast<int32_t>(y) };
    }

    // Counts instead of setting a flag, so that an end reported twice fails a test.
    void AnimationEnded(CAnimation*, long) override { ++ends; }
    long IsReplaying() override { return replaying; }

    long ends = 0;
    long replaying = 0;
    std::unique_ptr<CAnimation> animation;
    std::unique_ptr<CBMPPic> m_bmp;
    CResData m_script;
    CDialog m_dialog;
};

TEST_F(CAnimationTest, EachStyleShowsItsFramesAndReportsItsEnd)
{
    struct TCase {
        long style;
        std::vector<long> frames;
    };
    // Play records after each tick, so the lists begin with frame 1, the one reached after the
    // first 50 ms.
    const TCase cases[] = {
        // Forward, the last frame held once, back to 0, then the last.
        { CAnimation::kForwardBack, { 1, 2, 2, 1, 0, 2 } },
        // Forward once: the end comes with the step past the last frame.
        { CAnimation::kForward, { 1, 2, 2 } },
    };
    Make();
    // Twice each: a second start plays the strip again from its beginning.
    for (const TCase& c : { cases[0], cases[1], cases[1], cases[0] }) {
        SCOPED_TRACE(c.style);
        ends = 0;
        EXPECT_EQ(Play(c.style), c.frames);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(animation->IsRunning(), 0);
    }
    // The frame picture holds the last frame shown: the third colour.
    ASSERT_EQ(animation->GetShownFrame(), 2);
    const CBitmap* picture = animation->GetFramePicture();
    ASSERT_NE(picture, nullptr);
    // Two pixels in from the left and top, well inside the 6 by 8 frame.
    const uint8_t* pixel = picture->data + 2 * picture->pitch + 2 * picture->bytesPerPixel;
    // Finds the red byte from the picture's own shift: with 3 bytes a pixel, a shift of 16 is byte
    // 0 and a shift of 0 is byte 2. The third frame's red is 50 + 80 * 2 = 210.
    EXPECT_EQ(pixel[picture->bytesPerPixel - 1 - picture->redShift / 8], 210);
}

TEST_F(CAnimationTest, ForwardAndBackForEverNeverEnds)
{
    Make();
    // Nine ticks cover one full round of six (1, 2, 2, 1, 0, 0) and half of the next, so the list
    // shows both turning points and the repeat.
    const std::vector<long> shown = Play(CAnimation::kForwardBackLoop, 9);
    EXPECT_EQ(shown, (std::vector<long> { 1, 2, 2, 1, 0, 0, 1, 2, 2 }));
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(animation->IsRunning(), 1);
}

TEST_F(CAnimationTest, TheControlTakesOneFrameAndMovesEachFrameFromItsStart)
{
    Make(0, 4);
    long w = 0, h = 0;
    m_dialog.GetCtrl(kControl)->GetSize(w, h);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 8);
    EXPECT_EQ(ControlPos().x, 30);
    EXPECT_EQ(ControlPos().y, 40);
    Play(CAnimation::kForwardBack);
    // Five frames were drawn before the end, each 4 pixels lower.
    EXPECT_EQ(ControlPos().y, 40 + 5 * 4);
    // Every start begins where Create put the control.
    animation->Start(CAnimation::kForward);
    EXPECT_EQ(ControlPos().y, 40);
}

TEST_F(CAnimationTest, WhileReplayingAStartShowsTheFirstFrameAndEndsAtOnce)
{
    Make();
    replaying = 1;
    animation->Start(CAnimation::kForward);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(animation->GetShownFrame(), 0);
    // Ten frame times pass, so a timer left running by Start would have had the chance to report a
    // second end.
    FakeClock::Advance(500);
    xUpdateObjTimers();
    EXPECT_EQ(ends, 1);
}

TEST_F(CAnimationTest, AWindowWithoutTheControlOrAStripOfNoFramesIsRefused)
{
    CAnimation other;
    // The window has no control 99, which makes this the only wrong argument.
    EXPECT_EQ(other.Create(1, 0, 0, 6, 8, m_script.GetBm("frames"), 3, 1, 3, 50, 0, 0, &m_dialog, 99, this), 0);
    EXPECT_EQ(CurrentError(), "CAnimation::Create(), could not get the controlbase for animaiton");
    CAnimation none;
    EXPECT_EQ(none.Create(1, 0, 0, 6, 8, m_script.GetBm("frames"), 3, 1, 0, 50, 0, 0, &m_dialog, kControl, this), 0);
    // rfind from position 0 tests for a prefix, so only the start of the message is fixed here.
    EXPECT_EQ(CurrentError().rfind("CAnimation::Create(), 0 frames", 0), 0u) << CurrentError();
}

TEST_F(CAnimationTest, AnItemOfTheScriptPlaysOnItsControlAndABrokenOneIsRefused)
{
    // The items name: picture, control, x, y, frame size, frames a row,
    // rows, frames, ms, move a frame and style.
    std::string text = "; script\n{ = Bitmaps\n    frames = frames.bmp, 0, 0, -1, -1\n}\n{ = Data\n"
                       "    Good = frames, 20, 30, 40, 6, 8, 3, 1, 3, 50, 0, 4, 1\n"
                       "    Short = frames, 20, 30, 40, 6, 8, 3, 1, 3, 50, 0, 4\n"
                       "    NoControl = frames, 0, 30, 40, 6, 8, 3, 1, 3, 50, 0, 4, 1\n"
                       "    WiderThanPicture = frames, 20, 30, 40, 6, 8, 4, 1, 4, 50, 0, 4, 1\n"
                       "    TallerThanPicture = frames, 20, 30, 40, 6, 8, 3, 2, 3, 50, 0, 4, 1\n"
                       "    MoreFramesThanCells = frames, 20, 30, 40, 6, 8, 3, 1, 4, 50, 0, 4, 1\n"
                       "    NoDelay = frames, 20, 30, 40, 6, 8, 3, 1, 3, 0, 0, 4, 1\n"
                       "    NoSuchStyle = frames, 20, 30, 40, 6, 8, 3, 1, 3, 50, 0, 4, 4\n"
                       "    FarMove = frames, 20, 30, 40, 6, 8, 3, 1, 3, 50, 0, 5000, 1\n"
                       "    NoPicture = nothing, 20, 30, 40, 6, 8, 3, 1, 3, 50, 0, 4, 1\n}\n";
    // A separate script with its own bitmap entry; it loads the frames.bmp that SetUp saved.
    CResData items;
    ASSERT_EQ(items.Import(text.data()), 1) << CurrentError();
    animation = std::make_unique<CAnimation>();
    ASSERT_EQ(animation->CreateFromItem(12120, items, "Good", &m_dialog, this), 1) << CurrentError();
    EXPECT_EQ(animation->GetId(), 12120);
    EXPECT_EQ(animation->GetStyle(), CAnimation::kForward);
    EXPECT_EQ(ControlPos().x, 30);
    EXPECT_EQ(ControlPos().y, 40);
    EXPECT_EQ(Play(animation->GetStyle()), (std::vector<long> { 1, 2, 2 }));
    // The forward style draws two new frames and ends on the third tick without a move, so the
    // control is 8 pixels lower.
    EXPECT_EQ(ControlPos().y, 40 + 2 * 4);
    EXPECT_EQ(ends, 1);

    struct TCase {
        const char* item;
        const char* error;
    };
    // Apart from the absent one, each item departs from Good in a single respect. Four frames of 6
    // need 24 pixels where the picture has 18, two rows of 8 need 16 where it has 8, and four
    // frames do not fit in 3 * 1 cells.
    const TCase cases[] = {
        { "Short", "CMLSlotDisplay::InitAnimations: Could not read animation" },
        { "Missing", "CMLSlotDisplay::InitAnimations: Could not read animation" },
        { "NoControl", "CMLSlotDisplay::InitAnimations: the animation \"NoControl\" cannot be played." },
        { "MoreFramesThanCells",
            "CMLSlotDisplay::InitAnimations: the animation \"MoreFramesThanCells\" cannot be played." },
        { "NoDelay", "CMLSlotDisplay::InitAnimations: the animation \"NoDelay\" cannot be played." },
        { "NoSuchStyle", "CMLSlotDisplay::InitAnimations: the animation \"NoSuchStyle\" cannot be played." },
        { "FarMove", "CMLSlotDisplay::InitAnimations: the animation \"FarMove\" cannot be played." },
        { "WiderThanPicture", "CMLSlotDisplay::InitAnimations: Could not get bitmap" },
        { "TallerThanPicture", "CMLSlotDisplay::InitAnimations: Could not get bitmap" },
        { "NoPicture", "CMLSlotDisplay::InitAnimations: Could not get bitmap" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.item);
        CAnimation::TItem item;
        // No item of the script uses -7 as its control, so finding it afterwards proves that
        // nothing was written.
        item.control = -7;
        EXPECT_EQ(CAnimation::ReadItem(items, c.item, &item), 0);
        EXPECT_EQ(CurrentError(), c.error);
        // A refused item leaves what it was given alone.
        EXPECT_EQ(item.control, -7);
    }
}

} // namespace
