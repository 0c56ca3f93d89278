// Sliders: the range and drag-length arithmetic, value and position both
// ways, the buttons and their ids, refused ranges, and event 14.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CDragbutton.h"
#include "corekit/gui/CSlider.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/GuiTestSupport.h"

namespace {

constexpr long kId = 40;

struct TRangeCase {
    const char* name;
    long w, h, min, max, value, page;
    unsigned long flags;
    // The slider's long side less two square buttons, times page over the count of values, rounded
    // down: (100 - 26) * 10 / 50 gives 14. It is held between the shortest drag and the whole
    // track, so 68 * 20 / 10 = 136 becomes 68.
    long dragLength;
    // The last value at which a full page still fits, max - page + 1: 50 - 10 + 1 = 41. A page
    // larger than the range puts it below min, as in 9 - 20 + 1 = -10.
    long maxValue;
    // The asked value, cut to maxValue first and raised to min second. The order matters when
    // maxValue is under min: 5 is cut to -10, then raised to 0; the reverse order would end at
    // -10.
    long valueAfterCreate;
};

const TRangeCase kRangeCases[] = {
    { "vertical 13 by 100, 1 to 50, page 10", 13, 100, 1, 50, 20, 10, 0, 14, 41, 20 },
    { "value above the max value is cut", 13, 100, 1, 50, 60, 10, 0, 14, 41, 41 },
    { "value below min is raised", 13, 100, 1, 50, 0, 10, 0, 14, 41, 1 },
    { "a long range gives the shortest drag", 16, 100, 0, 9999, 5, 1, 0, 6, 9999, 5 },
    { "page larger than the range", 16, 100, 0, 9, 5, 20, 0, 68, -10, 0 },
    { "one value, one page", 16, 100, 3, 3, 9, 1, 0, 68, 3, 3 },
    { "horizontal 200 by 20, 0 to 99, page 25", 200, 20, 0, 99, 50, 25, CNTRL_HSLIDER, 40, 75, 50 },
};

} // namespace

class CSliderTest : public CGuiTest {
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        m_window = AddWindow(3, 0, 0, 300, 220, 0);
        m_window->log = nullptr;
    }
    void TearDown() override
    {
        m_window->RemoveAllCntrl();
        CGuiTest::TearDown();
    }
    // The window gets a raw pointer while the caller keeps ownership, so the slider must live as
    // long as the window uses it. Loops that make one slider per case take it out of the window
    // before its pointer goes out of scope.
    std::unique_ptr<CSlider> Make(long x, long y, long w, long h, long min, long max, long value, long page,
        unsigned long flags = 0)
    {
        auto slider = std::make_unique<CSlider>();
        EXPECT_EQ(slider->Create(kId, x, y, w, h, min, max, value, page, flags), 1);
        m_window->AddCntrl(slider.get());
        return slider;
    }
    long Changes()
    {
        long count = 0;
        for (const TSeen& seen : m_callbacks)
            count += seen.type == kGuiSliderChanged && seen.b == kId;
        return count;
    }
    // Left button up then down at (x, y), in window coordinates.
    void Press(CSlider& slider, long x, long y)
    {
        slider.GuiMsgHandler(kGuiMouse, x, y, 0, nullptr);
        slider.GuiMsgHandler(kGuiMouse, x, y, 1, nullptr);
    }

    CRecordingWindow* m_window = nullptr;
};

TEST_F(CSliderTest, RangeAndDragLengthFollowTheArithmetic)
{
    for (const TRangeCase& c : kRangeCases) {
        SCOPED_TRACE(c.name);
        auto slider = Make(10, 10, c.w, c.h, c.min, c.max, c.value, c.page, c.flags);
        EXPECT_EQ(slider->GetDragLength(), c.dragLength);
        EXPECT_GE(slider->GetDragLength(), kSliderMinDrag);
        EXPECT_EQ(slider->GetMaxValue(), c.maxValue);
        EXPECT_EQ(slider->GetValue(), c.valueAfterCreate);
        EXPECT_EQ(slider->GetSelected(), c.valueAfterCreate);
        m_window->RemoveCntrl(slider.get());
    }
}

TEST_F(CSliderTest, SetValueClampsToTheMaxValueThenToMin)
{
    auto slider = Make(10, 10, 13, 100, 1, 50, 20, 10);
    const std::pair<long, long> cases[] = { { 60, 41 }, { 0, 1 }, { 41, 41 }, { 1, 1 }, { 25, 25 } };
    for (auto [asked, got] : cases) {
        EXPECT_EQ(slider->SetValue(asked), 1);
        EXPECT_EQ(slider->GetValue(), got) << asked;
    }
    // A value set by the program sends no change event. Clearing first leaves only what this one
    // call sends.
    m_callbacks.clear();
    slider->SetValue(30);
    EXPECT_EQ(Changes(), 0);
}

TEST_F(CSliderTest, SetRangeResizesTheDragButtonAndClampsAgain)
{
    auto slider = Make(10, 10, 16, 100, 0, 99, 90, 10);
    // The old value of 90 is far past the new max value, 19 - 5 + 1 = 15, so SetRange has to clamp
    // again and not merely store the numbers.
    EXPECT_EQ(slider->SetRange(0, 19, 5), 1);
    long min = -1, max = -1, page = -1;
    slider->GetRange(min, max, page);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 19);
    EXPECT_EQ(page, 5);
    EXPECT_EQ(slider->GetMaxValue(), 15);
    EXPECT_EQ(slider->GetValue(), 15);
    EXPECT_EQ(slider->GetDragLength(), (100 - 32) * 5 / 20);
    long w = 0, h = 0;
    slider->GetDragButton()->GetSize(w, h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, slider->GetDragLength());
}

TEST_F(CSliderTest, AnEmptyRangeIsRefusedWithoutChange)
{
    CSlider refused;
    EXPECT_EQ(refused.Create(kId, 0, 0, 16, 100, 10, 5, 0, 1, 0), 0);
    EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("CSlider::Create"), std::string::npos);
    auto slider = Make(10, 10, 16, 100, 0, 99, 50, 10);
    EXPECT_EQ(slider->SetRange(10, 5, 1), 0);
    EXPECT_EQ(slider->GetMaxValue(), 90);
    EXPECT_EQ(slider->GetValue(), 50);
    // A page larger than the range is taken: the value stays min and
    // nothing moves it.
    EXPECT_EQ(slider->SetRange(0, 4, 50), 1);
    EXPECT_EQ(slider->GetValue(), 0);
    // Row 90 is still track, as the down button starts at row 94. The thumb now fills all 68
    // pixels, so the pointer arithmetic has no free run to work with and must leave the value at
    // min.
    Press(*slider, 18, 90);
    EXPECT_EQ(slider->GetValue(), 0);
}

TEST_F(CSliderTest, ButtonsCarryTheirIdsAndSendToTheSlider)
{
    auto slider = Make(10, 10, 16, 100, 0, 99, 50, 10);
    EXPECT_EQ(slider->GetUpButton()->GetID(), kId + 10000);
    EXPECT_EQ(slider->GetDownButton()->GetID(), kId + 10001);
    EXPECT_EQ(slider->GetDragButton()->GetID(), kId + 10002);
    // Their own ids, 10040 to 10042 here, tell the parts apart, while the shared messaging id
    // names the slider as the receiver of what they send.
    for (CControlBase* button : { static_cast<CControlBase*>(slider->GetUpButton()),
             static_cast<CControlBase*>(slider->GetDownButton()),
             static_cast<CControlBase*>(slider->GetDragButton()) })
        EXPECT_EQ(button->GetMessagingId(), kId);
    long x = 0, y = 0;
    slider->GetDownButton()->GetPos(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10 + 100 - 16);
    slider->SetPos(20, 30);
    slider->GetDownButton()->GetPos(x, y);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 30 + 100 - 16);
}

TEST_F(CSliderTest, TheArrowButtonsStepByOneAndStopAtTheEnds)
{
    auto slider = Make(10, 10, 16, 100, 0, 99, 1, 10);
    m_callbacks.clear();
    // The up button at (10, 10): each press is one step down to min.
    Press(*slider, 15, 15);
    EXPECT_EQ(slider->GetValue(), 0);
    EXPECT_EQ(Changes(), 1);
    // Another message with the button still down, already at min: the value stays and no event is
    // sent.
    slider->GuiMsgHandler(kGuiMouse, 15, 15, 1, nullptr);
    EXPECT_EQ(slider->GetValue(), 0);
    EXPECT_EQ(Changes(), 1);
    slider->GuiMsgHandler(kGuiMouse, 15, 15, 0, nullptr);
    // The down button up to the max value.
    slider->SetValue(89);
    Press(*slider, 15, 105);
    EXPECT_EQ(slider->GetValue(), 90);
    slider->GuiMsgHandler(kGuiMouse, 15, 105, 1, nullptr);
    EXPECT_EQ(slider->GetValue(), 90);
    // One event for each step that changed the value, 1 to 0 and 89 to 90; SetValue(89) and the
    // held messages at the ends add none.
    EXPECT_EQ(Changes(), 2);
}

TEST_F(CSliderTest, ThePointerGivesTheValueAlongTheTrack)
{
    // Track of 100 - 32 = 68 pixels, drag 6, free 62; values 0 to 90.
    struct TCase {
        long y;
        long value;
    };
    // The track starts at row 10 + 16 = 26. Row 57 is 31 pixels in, so 31 * 90 / 62 = 45; rows
    // before the track or past its free run give the nearest end.
    const TCase cases[] = { { 26, 0 }, { 10, 0 }, { 26 + 31, 45 }, { 26 + 62, 90 }, { 109, 90 }, { 300, 90 } };
    for (const TCase& c : cases) {
        auto slider = Make(10, 10, 16, 100, 0, 99, 20, 10);
        ASSERT_EQ(slider->GetDragLength(), 6);
        // The press lands on the track first, so the move that follows belongs to a drag. That is
        // why row 10, over the up button, gives 0 as a position; a single step down from the 34 of
        // row 50 would give 33.
        Press(*slider, 18, 50);
        slider->GuiMsgHandler(kGuiMouse, 18, c.y, 1, nullptr);
        EXPECT_EQ(slider->GetValue(), c.value) << c.y;
        EXPECT_EQ(slider->GetPendingState(), XGUI_PRESSED);
        m_window->RemoveCntrl(slider.get());
    }
}

TEST_F(CSliderTest, DraggingPastTheEndGivesTheMaxValueAndLettingGoReleases)
{
    auto slider = Make(10, 10, 16, 100, 0, 99, 0, 10);
    m_callbacks.clear();
    Press(*slider, 18, 30);
    // The pointer leaves the slider with the button held: the value follows.
    slider->GuiMsgHandler(kGuiMouse, 120, 200, 1, nullptr);
    EXPECT_EQ(slider->GetValue(), 90);
    // Offsets count from the slider's own top. At the max value the thumb ends where the down
    // button begins, 100 - 16 - 6 = 78; at min it starts right after the up button, at 16.
    EXPECT_EQ(slider->DragOffset(), 100 - 16 - 6);
    // The release happens outside the slider and still has to count, or the slider would stay
    // pressed.
    slider->GuiMsgHandler(kGuiMouse, 120, 200, 0, nullptr);
    EXPECT_EQ(slider->GetState(), XGUI_RELEASED);
    EXPECT_EQ(slider->GetArming(), kArmIdle);
    EXPECT_GE(Changes(), 1);
    slider->SetValue(0);
    EXPECT_EQ(slider->DragOffset(), 16);
}

TEST_F(CSliderTest, AHorizontalSliderReadsAcross)
{
    auto slider = Make(10, 10, 200, 20, 0, 99, 0, 25, CNTRL_HSLIDER);
    long x = 0, y = 0;
    slider->GetDownButton()->GetPos(x, y);
    EXPECT_EQ(x, 10 + 200 - 20);
    EXPECT_EQ(y, 10);
    // Free track 200 - 40 - 40 = 120 for values 0 to 75.
    Press(*slider, 30 + 60, 15);
    EXPECT_EQ(slider->GetValue(), 60 * 75 / 120);
}

TEST_F(CSliderTest, ADisabledSliderTakesNothing)
{
    auto slider = Make(10, 10, 16, 100, 0, 99, 50, 10);
    slider->SetState(XGUI_DISABLED);
    EXPECT_EQ(slider->GetDownButton()->GetState(), XGUI_DISABLED);
    m_callbacks.clear();
    // This press is on the down button and the next message on the track, so both ways to change
    // the value are tried; the answer 0 leaves the mouse untaken.
    Press(*slider, 15, 105);
    EXPECT_EQ(slider->GuiMsgHandler(kGuiMouse, 18, 60, 1, nullptr), 0);
    EXPECT_EQ(slider->GetValue(), 50);
    EXPECT_EQ(Changes(), 0);
}

TEST_F(CSliderTest, DrawsTrackButtonsAndThumb)
{
    auto slider = Make(10, 10, 16, 100, 0, 99, 0, 10, CNTRL_EXTRUDED);
    TCntrlColor scheme {};
    scheme.color[3] = TRGBA(10, 20, 30);
    slider->SetColors(&scheme, &scheme, &scheme, &scheme);
    m_screen->FillRect(0, 0, 320, 240, TRGBA(200, 0, 0));
    slider->Draw(0, 0, 0);
    // The track's colour where the thumb is not.
    EXPECT_EQ(Pixel(18, 80), TRGBA(10, 20, 30));
    // The thumb at the top of the track is drawn over it.
    EXPECT_NE(Pixel(18, 28), TRGBA(10, 20, 30));
}
