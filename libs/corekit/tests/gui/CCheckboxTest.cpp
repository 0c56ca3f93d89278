// Check boxes, radio buttons and group boxes: toggling once per press, the
// hot keys, read-only and disabled boxes, the label's mouse area, and the
// group's selection rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/gui/CCheckbox.h"
#include "corekit/gui/CGroupbox.h"
#include "corekit/gui/CRadiobutton.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/GuiTestSupport.h"

namespace {

using Events = std::vector<std::pair<long, long>>;

TQueueChar Key(uint16_t code, bool down)
{
    return TQueueChar { code, down ? kKeyFlagDown : 0u };
}

} // namespace

class CCheckboxTest : public CGuiTest {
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
    // (event, control id) of what the callback heard, mouse enter and leave
    // left out.
    Events Heard()
    {
        Events heard;
        for (const TSeen& seen : m_callbacks)
            if (seen.type != kGuiMouseEnter && seen.type != kGuiMouseLeave && seen.type != kGuiToFront)
                heard.emplace_back(seen.type, seen.b);
        m_callbacks.clear();
        return heard;
    }
    void Mouse(CControlBase& c, long x, long y, long buttons) { c.GuiMsgHandler(kGuiMouse, x, y, buttons, nullptr); }
    void KeyTo(CControlBase& c, uint16_t code, bool down)
    {
        TQueueChar key = Key(code, down);
        c.GuiMsgHandler(kGuiKey, 0, 0, reinterpret_cast<long>(&key), nullptr);
    }
    // A group at (10, 10) of three radio buttons 20 pixels apart.
    void MakeGroup()
    {
        m_group.Create(50, m_text, 10, 10, 150, 80, CNTRL_EXTRUDED);
        for (long i = 0; i < 3; ++i) {
            m_radios[i].Create(51 + i, m_text, 5, 5 + 20 * i, 80, 16, 12, static_cast<short>('A' + i), 0);
            EXPECT_NE(m_group.Add(&m_radios[i]), 0);
        }
        m_window->AddCntrl(&m_group);
        m_callbacks.clear();
    }

    CRecordingWindow* m_window = nullptr;
    char m_text[8] = "Music";
    CGroupbox m_group;
    CRadiobutton m_radios[3];
};

TEST_F(CCheckboxTest, AHeldButtonTogglesOncePerPress)
{
    CCheckbox box;
    box.Create(21, m_text, 10, 10, 80, 16, 0, 0, 0);
    m_window->AddCntrl(&box);
    EXPECT_EQ(box.GetState(), kGuiUnchecked);
    Mouse(box, 20, 15, 0);
    Mouse(box, 20, 15, 1);
    Mouse(box, 20, 15, 1);
    Mouse(box, 20, 15, 1);
    EXPECT_EQ(box.GetState(), kGuiChecked);
    EXPECT_EQ(Heard(), (Events { { kGuiCheckedEvent, 21 } }));
    Mouse(box, 20, 15, 0);
    Mouse(box, 20, 15, 1);
    EXPECT_EQ(box.GetState(), kGuiUnchecked);
    EXPECT_EQ(Heard(), (Events { { kGuiUncheckedEvent, 21 } }));
    // Pressed outside and moved in: no toggle until let go over it.
    Mouse(box, 200, 150, 0);
    Mouse(box, 200, 150, 1);
    Mouse(box, 20, 15, 1);
    EXPECT_TRUE(Heard().empty());
}

TEST_F(CCheckboxTest, TheHotKeyTogglesAndItsReleaseRaisesReleased)
{
    CCheckbox box;
    box.Create(21, m_text, 10, 10, 80, 16, 0, 'M', 0);
    m_window->AddCntrl(&box);
    KeyTo(box, 'm', true);
    KeyTo(box, 'm', false);
    EXPECT_EQ(Heard(), (Events { { kGuiCheckedEvent, 21 }, { kGuiReleased, 21 } }));
    EXPECT_EQ(box.GetPendingState(), kGuiChecked);
    box.Invalidate();
    KeyTo(box, 'M', true);
    EXPECT_EQ(Heard(), (Events { { kGuiUncheckedEvent, 21 } }));
    KeyTo(box, 'X', true);
    EXPECT_TRUE(Heard().empty());
}

TEST_F(CCheckboxTest, ReadOnlyAndDisabledBoxesIgnoreClicksAndTheHotKey)
{
    for (long mode : { 0L, 1L }) {
        CCheckbox box;
        box.Create(21, m_text, 10, 10, 80, 16, 0, 'M', mode == 0 ? static_cast<long>(CNTRL_READONLY) : 0L);
        if (mode == 1)
            box.SetState(XGUI_DISABLED);
        m_window->AddCntrl(&box);
        EXPECT_EQ(box.GuiMsgHandler(kGuiMouse, 20, 15, 0, nullptr), 0);
        EXPECT_EQ(box.GuiMsgHandler(kGuiMouse, 20, 15, 1, nullptr), 0);
        KeyTo(box, 'M', true);
        EXPECT_TRUE(Heard().empty());
        EXPECT_NE(box.GetState(), kGuiChecked);
        m_window->RemoveCntrl(&box);
    }
}

TEST_F(CCheckboxTest, ALabelTakesClicksOnItsTextOnly)
{
    // The box font's glyphs are 5 wide with 1 between: "Music" is 29 wide.
    CCheckbox box;
    box.Create(21, m_text, 10, 10, 150, 16, 20, 0, 0);
    m_window->AddCntrl(&box);
    ASSERT_NE(box.GetLabel(), nullptr);
    EXPECT_NE(box.GetFlags() & CNTRL_HASBITMAP, 0);
    CRect area;
    box.GetMouseArea(&area);
    EXPECT_EQ(area.left, 10);
    EXPECT_EQ(area.top, 10);
    EXPECT_EQ(area.bottom, 29);
    EXPECT_GT(area.right, 10 + 20 + 20);
    EXPECT_LT(area.right, 10 + 20 + 40);
    // On the text: a toggle.
    Mouse(box, 45, 15, 0);
    Mouse(box, 45, 15, 1);
    EXPECT_EQ(Heard(), (Events { { kGuiCheckedEvent, 21 } }));
    Mouse(box, 45, 15, 0);
    // Right of the text, still inside the control: nothing.
    Mouse(box, 120, 15, 0);
    Mouse(box, 120, 15, 1);
    EXPECT_TRUE(Heard().empty());
    // Moving the box moves the label with it.
    long lx0 = 0, ly0 = 0;
    box.GetLabel()->GetPos(lx0, ly0);
    box.SetPos(40, 50);
    long lx = 0, ly = 0;
    box.GetLabel()->GetPos(lx, ly);
    EXPECT_EQ(lx - lx0, 30);
    EXPECT_EQ(ly - ly0, 40);
}

// The label's text starts a few clear pixels right of the box, made at its
// place and moved there alike: text that touches its box reads as part of
// it. The text's first column is where a box with a label and one without
// any text draw differently.
TEST_F(CCheckboxTest, ALabelsTextStandsClearOfItsBox)
{
    char empty[1] = "";
    CCheckbox box, bare;
    CRadiobutton radio, bareRadio;
    struct Case {
        const char* name;
        CCheckbox* labelled;
        CCheckbox* unlabelled;
    };
    const Case cases[] = { { "check box", &box, &bare }, { "radio button", &radio, &bareRadio } };
    box.Create(21, m_text, 10, 10, 150, 16, 16, 0, CNTRL_EXTRUDED);
    bare.Create(22, empty, 10, 10, 150, 16, 16, 0, CNTRL_EXTRUDED);
    radio.Create(23, m_text, 10, 10, 150, 16, 16, 0, CNTRL_EXTRUDED);
    bareRadio.Create(24, empty, 10, 10, 150, 16, 16, 0, CNTRL_EXTRUDED);
    const TRGBA red(255, 0, 0);
    // The first column from x on where the two draw differently, -1 when none.
    const auto firstInk = [&](CCheckbox* labelled, CCheckbox* unlabelled, long x, long y) {
        std::vector<TRGBA> plain;
        m_screen->FillRect(0, 0, 300, 220, red);
        unlabelled->Draw(0, 0, 0);
        for (long px = x; px < x + 150; ++px)
            for (long py = y; py < y + 16; ++py)
                plain.push_back(Pixel(px, py));
        m_screen->FillRect(0, 0, 300, 220, red);
        labelled->Draw(0, 0, 0);
        size_t i = 0;
        for (long px = x; px < x + 150; ++px)
            for (long py = y; py < y + 16; ++py)
                if (Pixel(px, py) != plain[i++])
                    return px;
        return -1L;
    };
    for (const Case& c : cases) {
        for (CCheckbox* control : { c.labelled, c.unlabelled })
            m_window->AddCntrl(control);
        const long made = firstInk(c.labelled, c.unlabelled, 10, 10);
        ASSERT_GT(made, 0) << c.name;
        EXPECT_GE(made - (10 + 16), 4) << c.name << ": clear pixels between the box and its text";
        EXPECT_LE(made - (10 + 16), 6) << c.name << ": the text strays from its box";
        for (CCheckbox* control : { c.labelled, c.unlabelled })
            control->SetPos(60, 100);
        EXPECT_EQ(firstInk(c.labelled, c.unlabelled, 60, 100) - 60, made - 10) << c.name << ", moved";
        for (CCheckbox* control : { c.labelled, c.unlabelled })
            m_window->RemoveCntrl(control);
    }
}

TEST_F(CCheckboxTest, ACheckedBoxShowsTheTick)
{
    CCheckbox box;
    box.Create(21, m_text, 10, 10, 150, 16, 16, 0, CNTRL_EXTRUDED);
    TCntrlColor scheme {};
    scheme.color[2] = TRGBA(240, 240, 240);
    box.SetColors(&scheme, &scheme, &scheme, &scheme);
    m_window->AddCntrl(&box);
    auto inked = [&] {
        long count = 0;
        for (long y = 11; y < 25; ++y)
            for (long x = 11; x < 25; ++x)
                count += Pixel(x, y) != TRGBA(240, 240, 240);
        return count;
    };
    box.Draw(0, 0, 0);
    EXPECT_EQ(inked(), 0);
    box.SetState(kGuiChecked);
    box.Draw(0, 0, 0);
    EXPECT_GT(inked(), 10);
}

// A radio button's box is a disc with a dot when checked; a check box's is a
// square with a tick. Drawn on red, 16 pixels at (10, 10).
TEST_F(CCheckboxTest, ARadioButtonIsRoundWithADotAndACheckBoxSquare)
{
    const TRGBA red(255, 0, 0), paper(240, 240, 240), ink(90, 40, 20), lit(200, 200, 210);
    TCntrlColor scheme {};
    scheme.color[0] = lit;
    scheme.color[1] = ink;
    scheme.color[2] = paper;
    CCheckbox box;
    box.Create(21, m_text, 10, 10, 150, 16, 16, 0, CNTRL_EXTRUDED);
    CRadiobutton radio;
    radio.Create(22, m_text, 10, 10, 150, 16, 16, 0, CNTRL_EXTRUDED);
    for (CCheckbox* c : { &box, static_cast<CCheckbox*>(&radio) }) {
        c->SetColors(&scheme, &scheme, &scheme, &scheme);
        m_window->AddCntrl(c);
    }
    struct Case {
        const char* name;
        CCheckbox* control;
        long state;
        TRGBA corner, middle, rim;
    };
    const Case cases[] = {
        // The square's corner is its frame; the disc leaves the corner alone.
        { "check box, unchecked", &box, kGuiUnchecked, ink, paper, ink },
        { "radio button, unchecked", &radio, kGuiUnchecked, red, paper, ink },
        { "radio button, checked", &radio, kGuiChecked, red, ink, ink },
    };
    for (const Case& c : cases) {
        m_screen->FillRect(0, 0, 320, 240, red);
        c.control->SetState(c.state);
        c.control->Invalidate();
        c.control->Draw(0, 0, 0);
        EXPECT_EQ(Pixel(10, 10), c.corner) << c.name;
        EXPECT_EQ(Pixel(18, 18), c.middle) << c.name;
        // The middle of the left edge: the frame's lit-side ink on both.
        EXPECT_EQ(Pixel(10, 18), c.rim) << c.name;
        // Between the dot and the rim the paper shows.
        EXPECT_EQ(Pixel(13, 18), paper) << c.name;
    }
    // Checked, the check box shows the tick, not a dot: its middle keeps paper
    // at the dot's place above the tick's stroke.
    m_screen->FillRect(0, 0, 320, 240, red);
    box.SetState(kGuiChecked);
    box.Draw(0, 0, 0);
    EXPECT_EQ(Pixel(18, 14), paper);
    m_window->RemoveCntrl(&box);
    m_window->RemoveCntrl(&radio);
}

TEST_F(CCheckboxTest, TheFirstRadioButtonOfAGroupStartsChecked)
{
    MakeGroup();
    EXPECT_EQ(m_group.GetCount(), 3);
    EXPECT_EQ(m_group.GetSelected(), 51);
    for (CRadiobutton& radio : m_radios)
        EXPECT_EQ(radio.GetGroup(), &m_group);
    long x = 0, y = 0;
    m_radios[2].GetPos(x, y);
    EXPECT_EQ(x, 15);
    EXPECT_EQ(y, 55);
}

TEST_F(CCheckboxTest, ClickingTheThirdRaisesSixForItAndSevenForTheOthers)
{
    MakeGroup();
    Mouse(m_group, 20, 60, 0);
    Mouse(m_group, 20, 60, 1);
    Events heard = Heard();
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (Events { { kGuiCheckedEvent, 53 }, { kGuiUncheckedEvent, 51 }, { kGuiUncheckedEvent, 52 } }));
    EXPECT_EQ(m_group.GetSelected(), 53);
    // A checked radio button clicked again raises nothing and stays checked.
    Mouse(m_group, 20, 60, 0);
    Mouse(m_group, 20, 60, 1);
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(m_group.GetSelected(), 53);
}

TEST_F(CCheckboxTest, AHotKeyReachesTheRadioButtonsThroughTheGroup)
{
    MakeGroup();
    KeyTo(m_group, 'B', true);
    Events heard = Heard();
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (Events { { kGuiCheckedEvent, 52 }, { kGuiUncheckedEvent, 51 }, { kGuiUncheckedEvent, 53 } }));
    Mouse(m_group, 200, 200, 0);
    EXPECT_EQ(m_group.GetSelected(), 52);
}

TEST_F(CCheckboxTest, SetSelectedChoosesOneOrNone)
{
    MakeGroup();
    EXPECT_EQ(m_group.SetSelected(52), 1);
    EXPECT_EQ(m_group.GetSelected(), 52);
    EXPECT_EQ(m_radios[0].GetState(), kGuiUnchecked);
    EXPECT_EQ(m_radios[2].GetState(), kGuiUnchecked);
    EXPECT_EQ(m_group.SetSelected(99), 0);
    EXPECT_EQ(m_group.GetSelected(), -1);
    CGroupbox empty;
    empty.Create(60, nullptr, 0, 0, 10, 10, 0);
    EXPECT_EQ(empty.GetSelected(), -1);
    EXPECT_EQ(empty.SetSelected(1), 0);
}

TEST_F(CCheckboxTest, ARadioButtonLeavesItsGroupWhenDeleted)
{
    MakeGroup();
    {
        CRadiobutton extra;
        extra.Create(70, m_text, 5, 70, 80, 16, 12, 0, 0);
        m_group.Add(&extra);
        EXPECT_EQ(m_group.GetCount(), 4);
    }
    EXPECT_EQ(m_group.GetCount(), 3);
    EXPECT_EQ(m_group.Remove(&m_radios[1]), 1);
    EXPECT_EQ(m_radios[1].GetGroup(), nullptr);
    EXPECT_EQ(m_group.GetCount(), 2);
    // Without its group the radio button checks alone.
    m_radios[1].SetState(kGuiChecked);
    EXPECT_EQ(m_group.GetSelected(), 51);
}

TEST_F(CCheckboxTest, TheGroupDrawsItsFrameThenItsRadioButtons)
{
    MakeGroup();
    TCntrlColor frame {};
    frame.color[4] = TRGBA(30, 60, 40);
    m_group.SetColors(&frame, &frame, &frame, &frame);
    m_screen->FillRect(0, 0, 320, 240, TRGBA(255, 0, 0));
    m_group.Draw(0, 0, 0);
    EXPECT_EQ(Pixel(150, 80), TRGBA(30, 60, 40));
    // The first radio button's box is drawn over the group.
    EXPECT_NE(Pixel(20, 20), TRGBA(30, 60, 40));
}
