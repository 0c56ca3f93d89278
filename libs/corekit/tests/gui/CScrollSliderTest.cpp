// The scroll slider of the entry controls: drag length, maximum value and
// clamping, the buttons' steps, dragging the thumb, and the event of a
// change.
#include <gtest/gtest.h>

#include <memory>

#include "corekit/SGlobals.h"
#include "corekit/gui/CDragbutton.h"
#include "corekit/gui/CScrollSlider.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/GuiTestSupport.h"

namespace {

constexpr long kId = 61;

} // namespace

class CScrollSliderTest : public CGuiTest {
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        m_window = AddWindow(3, 0, 0, 200, 200, 0);
        m_window->log = nullptr;
    }
    void TearDown() override
    {
        m_window->RemoveAllCntrl();
        CGuiTest::TearDown();
    }
    long Changes()
    {
        long changes = 0;
        for (const TSeen& seen : m_callbacks)
            changes += seen.type == kGuiSliderChanged && seen.b == kId;
        return changes;
    }

    CRecordingWindow* m_window = nullptr;
};

TEST_F(CScrollSliderTest, RangePageAndValue)
{
    struct TCase {
        const char* name;
        long min, max, page, value;
        long dragLength, maxValue, clamped;
    };
    const TCase cases[] = {
        { "a page of ten in fifty", 1, 50, 10, 60, 14, 41, 41 },
        { "below the range", 1, 50, 10, 0, 14, 41, 1 },
        { "a page larger than the range", 1, 5, 10, 3, 148, -4, 1 },
        { "a long range keeps a thumb of 6", 1, 10000, 1, 500, 6, 10000, 500 },
        { "an empty range", 1, 0, 5, 3, 370, -4, 1 },
    };
    for (const TCase& c : cases) {
        CScrollSlider slider;
        slider.Create(kId, 10, 10, 13, 100, c.min, c.max, c.value, c.page, 0);
        EXPECT_EQ(slider.GetDragLength(), c.dragLength) << c.name;
        EXPECT_EQ(slider.GetMaxValue(), c.maxValue) << c.name;
        EXPECT_EQ(slider.GetValue(), c.clamped) << c.name;
    }
}

TEST_F(CScrollSliderTest, ButtonsStepAndTheThumbDrags)
{
    CScrollSlider slider;
    slider.Create(kId, 10, 10, 13, 100, 1, 50, 1, 10, 0);
    m_window->AddCntrl(&slider);
    // Messaging id 0: the changes reach the window's callback.
    slider.SetCntrlMessagingSystem(0);
    m_callbacks.clear();
    // The up button at the minimum raises nothing; the down button steps.
    EXPECT_EQ(slider.GuiMsgHandler(kGuiPressed, 3, kId + kSliderUpOffset, kId, nullptr), 1);
    EXPECT_EQ(slider.GetValue(), 1);
    EXPECT_EQ(Changes(), 0);
    EXPECT_EQ(slider.TakeButtonEvent(kGuiPressed, 3, kId + kSliderDownOffset, kId, nullptr), 1);
    EXPECT_EQ(slider.GetValue(), 2);
    EXPECT_EQ(Changes(), 1);
    EXPECT_EQ(slider.TakeButtonEvent(kGuiPressed, 3, kId + kSliderDragOffset, kId, nullptr), 0);
    // Pressing on the track below the thumb and dragging to the bottom.
    slider.GuiMsgHandler(kGuiMouse, 16, 60, 0, nullptr);
    slider.GuiMsgHandler(kGuiMouse, 16, 60, 1, nullptr);
    EXPECT_GT(slider.GetValue(), 2);
    slider.GuiMsgHandler(kGuiMouse, 16, 300, 1, nullptr);
    EXPECT_EQ(slider.GetValue(), 41);
    slider.GuiMsgHandler(kGuiMouse, 16, 300, 0, nullptr);
    EXPECT_EQ(slider.GetState(), XGUI_RELEASED);
    EXPECT_GE(Changes(), 3);
    // Moving the slider moves its buttons.
    slider.SetPos(30, 40);
    long x = 0, y = 0;
    slider.GetDragButton()->GetPos(x, y);
    EXPECT_EQ(x, 30);
}
