// Framed windows: the draw pass draws each part only in the areas recorded
// for it in this pass, frame first, then the title bar, then the controls;
// an idle pass draws nothing.
#include <gtest/gtest.h>

#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CFrame.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CTitlebar.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/GuiTestSupport.h"

namespace {

// A control that paints its clip in one colour and counts its draws.
class CPaintingControl : public CControlBase {
public:
    long Draw(long x, long y, long page) override
    {
        ++draws;
        const CRect clip = glb->activeScreen->m_clip;
        clips.push_back(clip);
        glb->activeScreen->FillRect(x + m_x, y + m_y, m_width, m_height, colour);
        return CControlBase::Draw(x, y, page);
    }
    long draws = 0;
    std::vector<CRect> clips;
    TRGBA colour { 200, 30, 30, 0 };
};

} // namespace

class CWindowTest : public CGuiTest {
protected:
    void TearDown() override
    {
        for (auto& w : m_windows)
            w->RemoveAllCntrl();
        CGuiTest::TearDown();
    }
    // One frame of the main loop on the off-screen screen: the draw buffer
    // then holds the picture presented.
    void Frame()
    {
        m_screen->ClearBuffer();
        m_screen->FlipPage();
    }
};

TEST_F(CWindowTest, AShownWindowDrawsAllItsPartsOnceAndThenNothing)
{
    CRecordingWindow* window = AddWindow(1, 20, 20, 200, 120, XWIN_TITLEBAR | XWIN_FRAME | XWIN_BORDER | XWIN_CLOSE);
    CPaintingControl control;
    control.SetPos(10, 10);
    control.SetSize(30, 20);
    window->AddCntrl(&control);
    window->Validate();
    Frame();
    EXPECT_EQ(control.draws, 1);
    // The parts show: the control's colour, the title bar's colour 1 of its
    // active scheme, the frame's fill.
    long cx = 0, cy = 0;
    control.GetPos(cx, cy);
    EXPECT_EQ(Pixel(20 + cx + 5, 20 + cy + 5), control.colour);
    const TCntrlColor* bar = m_manager->m_defaultTitlebar[2];
    EXPECT_EQ(Pixel(20 + 60, 20 + 10), bar->color[1]);
    const TCntrlColor* frame = m_manager->m_defaultFrame[0];
    EXPECT_EQ(Pixel(20 + 150, 20 + 100), frame->color[2]);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(control.draws, 1);
}

TEST_F(CWindowTest, APartDrawsOnlyWhereItsAreaWasAskedFor)
{
    CRecordingWindow* window = AddWindow(1, 0, 0, 200, 100, 0);
    CPaintingControl control;
    control.SetPos(0, 0);
    control.SetSize(100, 50);
    window->AddCntrl(&control);
    Frame();
    control.draws = 0;
    control.clips.clear();
    m_screen->AddShadowArea(10, 10, 19, 19);
    m_screen->AddShadowArea(60, 30, 69, 39);
    Frame();
    ASSERT_EQ(control.draws, 2);
    const CRect first(10, 10, 19, 19);
    const CRect second(60, 30, 69, 39);
    EXPECT_TRUE(control.clips[0].IsEqual(&first));
    EXPECT_TRUE(control.clips[1].IsEqual(&second));
    // The screen's clip is back to the whole screen afterwards.
    const CRect whole(0, 0, 319, 239);
    EXPECT_TRUE(m_screen->m_clip.IsEqual(&whole));
    EXPECT_EQ(control.GetClipCount(), 0);
}

TEST_F(CWindowTest, HiddenWindowsAreNotDrawn)
{
    CRecordingWindow* window = AddWindow(1, 0, 0, 200, 100, 0);
    CPaintingControl control;
    control.SetSize(10, 10);
    window->AddCntrl(&control);
    window->HideWindow();
    window->Validate();
    Frame();
    EXPECT_EQ(control.draws, 0);
    window->ShowWindow();
    Frame();
    EXPECT_EQ(control.draws, 1);
}

TEST_F(CWindowTest, MovingAWindowRedrawsItAtItsNewPlaceAndRestoresTheOld)
{
    ASSERT_EQ(m_screen->SetPersistentMode(1), 1);
    const TRGBA felt(10, 90, 40);
    m_screen->m_persistent->Fill(&felt);
    m_screen->AddClearAreaPersistent(0, 0, 319, 239);
    CRecordingWindow* window = AddWindow(1, 10, 10, 60, 40, 0);
    CPaintingControl control;
    control.SetSize(60, 40);
    window->AddCntrl(&control);
    window->Validate();
    Frame();
    EXPECT_EQ(Pixel(15, 15), control.colour);
    window->SetPos(100, 100);
    Frame();
    Frame();
    EXPECT_EQ(Pixel(15, 15), felt);
    EXPECT_EQ(Pixel(105, 105), control.colour);
}

TEST_F(CWindowTest, TheMessageBoxPartsDraw)
{
    // The shared static and button draw text in the default font.
    CRecordingWindow* window = AddWindow(1, 10, 10, 200, 100, XWIN_TITLEBAR | XWIN_FRAME);
    char text[] = "Hi";
    CStatic label;
    label.Create(text, 5, 5, 60, 14, CNTRL_EXTRUDED);
    CButton ok;
    ok.Create(1, text, 80, 5, 40, 20, 13, CNTRL_EXTRUDED | CNTRL_CENTERH | CNTRL_CENTERV | CNTRL_BUTTONBORDER);
    window->AddCntrl(&label);
    window->AddCntrl(&ok);
    window->Validate();
    Frame();
    // The button's face is colour 2 of its released scheme; its border
    // colour 0 just outside.
    long bx = 0, by = 0;
    ok.GetPos(bx, by);
    const TCntrlColor* released = m_manager->m_defaultButton[0];
    EXPECT_EQ(Pixel(10 + bx + 2, 10 + by + 18), released->color[2]);
    EXPECT_EQ(Pixel(10 + bx - 1, 10 + by + 5), released->color[0]);
    // The text is drawn in the middle of the face.
    long inked = 0;
    for (long y = 2; y < 18; ++y)
        for (long x = 2; x < 38; ++x)
            inked += Pixel(10 + bx + x, 10 + by + y) != released->color[2];
    EXPECT_GT(inked, 20);
}
