// Combo boxes: the drop button opens and closes the list (the open list is
// the pressed state), a click in the list selects and closes with one event
// 15, the slider of a long list, SetSelected's bounds, DeleteFirst, an
// empty combo box, and the open list drawn below the box.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CCombobox.h"
#include "corekit/gui/CScrollSlider.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/GuiTestSupport.h"

namespace {

constexpr long kId = 51;
// The box at (10, 10), 120 by 20; the drop button at its right end.
constexpr long kDropX = 10 + 120 - 8;
constexpr long kDropY = 20;

} // namespace

class CComboboxTest : public CGuiTest {
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        m_window = AddWindow(3, 0, 0, 300, 220, 0);
        m_window->log = nullptr;
        for (int i = 0; i < 20; ++i)
            m_names.push_back("game " + std::to_string(i + 1));
    }
    void TearDown() override
    {
        m_window->RemoveAllCntrl();
        CGuiTest::TearDown();
    }
    std::unique_ptr<CCombobox> Make(long count, long dropHeight = 80)
    {
        auto box = std::make_unique<CCombobox>();
        box->Create(kId, 10, 10, 120, 20, dropHeight, 0, CNTRL_EXTRUDED);
        m_window->AddCntrl(box.get());
        for (long i = 0; i < count; ++i)
            EXPECT_EQ(box->Add(m_names[static_cast<size_t>(i)].data()), 1);
        return box;
    }
    // Mouse steps; the events the callback heard of the box.
    std::vector<long> Mouse(CCombobox& box, std::vector<std::tuple<long, long, long>> steps)
    {
        m_callbacks.clear();
        for (auto [x, y, buttons] : steps)
            box.GuiMsgHandler(kGuiMouse, x, y, buttons, nullptr);
        std::vector<long> heard;
        for (const TSeen& seen : m_callbacks)
            if (seen.b == kId)
                heard.push_back(seen.type);
        return heard;
    }
    std::vector<long> ClickDrop(CCombobox& box)
    {
        return Mouse(box, { { kDropX, kDropY, 0 }, { kDropX, kDropY, 1 }, { kDropX, kDropY, 0 } });
    }

    CRecordingWindow* m_window = nullptr;
    std::vector<std::string> m_names;
};

TEST_F(CComboboxTest, TheDropButtonOpensAndClosesTheList)
{
    auto box = Make(3);
    ASSERT_NE(box->GetDropButton(), nullptr);
    EXPECT_EQ(box->GetDropButton()->GetID(), kId + kComboDropOffset);
    EXPECT_EQ(ClickDrop(*box), std::vector<long> {});
    EXPECT_EQ(box->IsOpen(), 1);
    EXPECT_EQ(box->GetState(), XGUI_PRESSED);
    EXPECT_EQ(box->GetSelectedControl()->GetState(), XGUI_RELEASED);
    ClickDrop(*box);
    EXPECT_EQ(box->IsOpen(), 0);
    EXPECT_EQ(box->GetState(), XGUI_RELEASED);
}

TEST_F(CComboboxTest, AClickInTheListSelectsAndCloses)
{
    auto box = Make(3);
    ClickDrop(*box);
    // Rows of 18 pixels from y 30: the second row from 48. Hovering
    // highlights it; press and let go select it.
    EXPECT_EQ(Mouse(*box, { { 50, 55, 0 } }), std::vector<long> {});
    EXPECT_EQ(box->GetHighlightedRow(), 2);
    EXPECT_EQ(Mouse(*box, { { 50, 55, 1 }, { 50, 55, 0 } }), std::vector<long> { kGuiSelectionChanged });
    EXPECT_EQ(box->GetSelected(), 2);
    EXPECT_STREQ(box->GetSelectedControl()->GetText(), "game 2");
    EXPECT_EQ(box->IsOpen(), 0);
    // The same row again closes without an event.
    ClickDrop(*box);
    EXPECT_EQ(Mouse(*box, { { 50, 55, 0 }, { 50, 55, 1 }, { 50, 55, 0 } }), std::vector<long> {});
    EXPECT_EQ(box->IsOpen(), 0);
    // A press outside the open list closes it.
    ClickDrop(*box);
    EXPECT_EQ(box->IsOpen(), 1);
    Mouse(*box, { { 250, 200, 0 }, { 250, 200, 1 } });
    EXPECT_EQ(box->IsOpen(), 0);
}

TEST_F(CComboboxTest, ALongListOpensAtTheSelectedEntry)
{
    auto box = Make(20);
    EXPECT_TRUE(box->SliderNeeded());
    EXPECT_EQ(box->SetSelected(7), 1);
    ClickDrop(*box);
    // The slider's page is 80 / 20 rows: the list starts at entry 7.
    EXPECT_EQ(box->GetFirstVisible(), 7);
    ClickDrop(*box);
    EXPECT_EQ(box->SetSelected(19), 1);
    ClickDrop(*box);
    // Clamped to the last page: 20 - 4 + 1.
    EXPECT_EQ(box->GetFirstVisible(), 17);
    // A row of the list picks its entry.
    Mouse(*box, { { 50, 35, 0 }, { 50, 35, 1 }, { 50, 35, 0 } });
    EXPECT_EQ(box->GetSelected(), 17);
}

TEST_F(CComboboxTest, SetSelectedAndDeleteFirst)
{
    auto box = Make(5);
    m_callbacks.clear();
    EXPECT_EQ(box->SetSelected(6), 0);
    EXPECT_EQ(box->GetSelected(), 1);
    EXPECT_EQ(box->SetSelected(3), 1);
    EXPECT_EQ(box->DeleteFirst(), 1);
    EXPECT_EQ(box->GetSelected(), 2);
    EXPECT_STREQ(box->GetSelectedControl()->GetText(), "game 3");
    EXPECT_EQ(box->SetSelected(1), 1);
    EXPECT_EQ(box->DeleteFirst(), 1);
    EXPECT_EQ(box->GetSelected(), 1);
    EXPECT_STREQ(box->GetSelectedControl()->GetText(), "game 3");
    EXPECT_EQ(box->GetNumEntries(), 3);
    long events = 0;
    for (const TSeen& seen : m_callbacks)
        events += seen.type == kGuiSelectionChanged;
    EXPECT_EQ(events, 2);
    EXPECT_EQ(m_names[0], "game 1");
}

TEST_F(CComboboxTest, AnEmptyComboOpensAnEmptyListAndClosesOnTheNextClick)
{
    auto box = Make(0);
    ClickDrop(*box);
    EXPECT_EQ(box->IsOpen(), 1);
    EXPECT_EQ(box->GetSelectedControl(), nullptr);
    m_window->Validate();
    m_screen->ClearBuffer();
    m_screen->FlipPage();
    Mouse(*box, { { 50, 31, 0 }, { 50, 31, 1 }, { 50, 31, 0 } });
    EXPECT_EQ(box->IsOpen(), 0);
}

TEST_F(CComboboxTest, TheOpenListDrawsBelowTheBox)
{
    auto box = Make(3);
    box->SetSelected(2);
    ClickDrop(*box);
    Mouse(*box, { { 50, 37, 0 } });
    m_window->Validate();
    m_screen->ClearBuffer();
    m_screen->FlipPage();
    const TCntrlColor* face = m_manager->m_defaultButton[0];
    const TCntrlColor* lit = m_manager->m_defaultButton[2];
    // The box's face, the list's face, the highlighted first row.
    EXPECT_EQ(Pixel(100, 15), face->color[2]);
    EXPECT_EQ(Pixel(100, 37), lit->color[2]);
    EXPECT_EQ(Pixel(100, 60), face->color[5]);
    // The list's area belongs to the box while it is open only.
    CRect below(20, 50, 60, 60);
    EXPECT_EQ(box->Validate(&below, 0), 1);
    box->ClearClipListIndex();
    ClickDrop(*box);
    EXPECT_EQ(box->Validate(&below, 0), 0);
}
