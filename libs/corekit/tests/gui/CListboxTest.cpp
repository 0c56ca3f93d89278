// List boxes: the slider once the rows do not fit, selection once per press
// and its event, SetSelected's bounds, scrolling through the slider's
// buttons, removing entries and the selected row's look.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/gui/CListbox.h"
#include "corekit/gui/CScrollSlider.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/GuiTestSupport.h"

namespace {

constexpr long kId = 41;

} // namespace

class CListboxTest : public CGuiTest {
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        m_window = AddWindow(3, 0, 0, 300, 200, 0);
        m_window->log = nullptr;
    }
    void TearDown() override
    {
        m_window->RemoveAllCntrl();
        CGuiTest::TearDown();
    }
    // A box at (10, 10), 120 by 100, rows of 20, with count entries.
    std::unique_ptr<CListbox> Make(long count)
    {
        auto box = std::make_unique<CListbox>();
        box->Create(kId, 10, 10, 120, 100, 20, 0);
        m_window->AddCntrl(box.get());
        for (long i = 0; i < count; ++i)
            EXPECT_EQ(box->Add(m_names[static_cast<size_t>(i)]), 1);
        return box;
    }
    // Mouse steps in window coordinates; the selection events heard.
    long Mouse(CListbox& box, std::vector<std::tuple<long, long, long>> steps)
    {
        m_callbacks.clear();
        for (auto [x, y, buttons] : steps)
            box.GuiMsgHandler(kGuiMouse, x, y, buttons, nullptr);
        long heard = 0;
        for (const TSeen& seen : m_callbacks)
            heard += seen.type == kGuiSelectionChanged && seen.b == kId;
        return heard;
    }

    CRecordingWindow* m_window = nullptr;
    char m_names[8][8] = { "one", "two", "three", "four", "five", "six", "seven", "eight" };
};

TEST_F(CListboxTest, TheSliderShowsOnceTheRowsDoNotFit)
{
    auto four = Make(4);
    EXPECT_FALSE(four->SliderShown());
    auto six = Make(6);
    EXPECT_TRUE(six->SliderShown());
    long min = 0, max = 0, page = 0;
    six->GetSlider()->GetRange(min, max, page);
    EXPECT_EQ(min, 1);
    EXPECT_EQ(max, 6);
    EXPECT_EQ(page, 5);
    long height = 0;
    EXPECT_EQ(six->GetFieldHeight(height), 1);
    EXPECT_EQ(height, 20);
    EXPECT_EQ(six->GetSelected(), 1);
    EXPECT_STREQ(six->GetSelectedControl()->GetText(), "one");
}

TEST_F(CListboxTest, APressSelectsItsRowOnce)
{
    auto box = Make(4);
    // Row 2 lies from y 30: arm, press.
    EXPECT_EQ(Mouse(*box, { { 40, 35, 0 }, { 40, 35, 1 } }), 1);
    EXPECT_EQ(box->GetSelected(), 2);
    EXPECT_STREQ(box->GetSelectedControl()->GetText(), "two");
    // Held down and moved over other rows: no change.
    EXPECT_EQ(Mouse(*box, { { 40, 55, 1 }, { 40, 75, 1 } }), 0);
    EXPECT_EQ(box->GetSelected(), 2);
    // Let go and press on row 3.
    EXPECT_EQ(Mouse(*box, { { 40, 55, 0 }, { 40, 55, 1 } }), 1);
    EXPECT_EQ(box->GetSelected(), 3);
    // The same row again raises nothing; below the last entry nothing.
    EXPECT_EQ(Mouse(*box, { { 40, 55, 0 }, { 40, 55, 1 } }), 0);
    EXPECT_EQ(Mouse(*box, { { 40, 100, 0 }, { 40, 100, 1 } }), 0);
    EXPECT_EQ(box->GetSelected(), 3);
    // A disabled box takes nothing.
    box->SetState(XGUI_DISABLED);
    EXPECT_EQ(Mouse(*box, { { 40, 15, 0 }, { 40, 15, 1 } }), 0);
    EXPECT_EQ(box->GetSelected(), 3);
}

TEST_F(CListboxTest, SetSelectedKeepsToTheEntries)
{
    auto box = Make(4);
    m_callbacks.clear();
    EXPECT_EQ(box->SetSelected(0), 1);
    EXPECT_EQ(box->GetSelected(), 0);
    EXPECT_EQ(box->GetSelectedControl(), nullptr);
    EXPECT_EQ(box->SetSelected(4), 1);
    EXPECT_STREQ(box->GetSelectedControl()->GetText(), "four");
    EXPECT_EQ(box->SetSelected(5), 0);
    EXPECT_EQ(box->SetSelected(-1), 0);
    EXPECT_EQ(box->GetSelected(), 4);
    long events = 0;
    for (const TSeen& seen : m_callbacks)
        events += seen.type == kGuiSelectionChanged;
    EXPECT_EQ(events, 2);
}

TEST_F(CListboxTest, TheSlidersButtonsScrollTheRows)
{
    auto box = Make(8);
    ASSERT_TRUE(box->SliderShown());
    // The down button at the bottom of the slider: press and hold it; its
    // event reaches the box through the window.
    const long bx = 10 + 120 - 7;
    const long by = 10 + 100 - 7;
    box->GuiMsgHandler(kGuiMouse, bx, by, 0, nullptr);
    box->GuiMsgHandler(kGuiMouse, bx, by, 1, nullptr);
    EXPECT_EQ(box->GetSlider()->GetValue(), 2);
    EXPECT_EQ(box->GetFirstVisible(), 2);
    box->GuiMsgHandler(kGuiMouse, bx, by, 1, nullptr);
    box->GuiMsgHandler(kGuiMouse, bx, by, 1, nullptr);
    box->GuiMsgHandler(kGuiMouse, bx, by, 1, nullptr);
    // At the last page the value stops: 8 entries, 5 rows.
    EXPECT_EQ(box->GetFirstVisible(), 4);
    box->GuiMsgHandler(kGuiMouse, bx, by, 0, nullptr);
    // A press on the top row now selects entry 4.
    EXPECT_EQ(Mouse(*box, { { 40, 15, 0 }, { 40, 15, 1 } }), 1);
    EXPECT_EQ(box->GetSelected(), 4);
}

TEST_F(CListboxTest, RemoveAllDeletesTheEntriesButNotTheCallersTexts)
{
    auto box = Make(3);
    auto* own = new CStatic();
    char label[] = "mine";
    own->Create(label, 0, 0, 100, 20, 0);
    EXPECT_EQ(box->Add(own), 1);
    EXPECT_EQ(box->GetNumEntries(), 4);
    EXPECT_EQ(box->RemoveAll(), 1);
    EXPECT_EQ(box->GetNumEntries(), 0);
    EXPECT_EQ(box->GetSelectedControl(), nullptr);
    EXPECT_STREQ(m_names[0], "one");
    EXPECT_STREQ(label, "mine");
    EXPECT_EQ(box->Add(static_cast<CControlBase*>(nullptr)), 0);
}

TEST_F(CListboxTest, TheSelectedRowShowsTheHighlightFace)
{
    auto box = Make(3);
    box->SetSelected(2);
    m_window->Validate();
    m_screen->ClearBuffer();
    m_screen->FlipPage();
    const TCntrlColor* face = m_manager->m_defaultButton[0];
    const TCntrlColor* lit = m_manager->m_defaultButton[2];
    // Right of the texts: row 1 the list's face, row 2 the highlight.
    EXPECT_EQ(Pixel(100, 20), face->color[5]);
    EXPECT_EQ(Pixel(100, 40), lit->color[2]);
    EXPECT_EQ(Pixel(100, 60), face->color[5]);
}
