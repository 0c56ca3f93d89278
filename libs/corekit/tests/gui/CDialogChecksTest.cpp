// Dialogs of check boxes, radio buttons in group boxes, sliders, progress
// bars, time-outs and scrolling texts: the test script's options window,
// the one-control windows, and the error texts of their descriptions.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "corekit/SGlobals.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CCheckbox.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CDragbutton.h"
#include "corekit/gui/CGroupbox.h"
#include "corekit/gui/CProgress.h"
#include "corekit/gui/CRadiobutton.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CScrollText.h"
#include "corekit/gui/CSlider.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CTimeout.h"
#include "corekit/testing/GuiScriptFiles.h"
#include "corekit/testing/GuiTestSupport.h"
#include "corekit/testing/TestFiles.h"
#include "corekit/win/CBMPPic.h"

namespace {

// Fixture-based tests that build dialogs from script text and read back what came out of it. SetUp
// loads the shared test script into m_script; a test either creates a window of that script by
// number or hands its own text to Build, which writes it to a file, loads it and creates window 1.
// Controls are then reached by id through the dialog's records and checked for type, position,
// flags and value, and one test sends mouse input. The dialogs depend on their script staying
// alive, so teardown drops the dialog first. The ids here have to agree with the numbers the
// scripts define.
enum : long {
    IDC_C = 2,
    IDW_OPTIONS = 102,
    IDC_TRY = 209,
    IDC_CHOICE = 210,
    IDC_SEAT = 301,
    IDC_SEAT_LEFT = 302,
    IDC_SEAT_MIDDLE = 303,
    IDC_SEAT_RIGHT = 304,
    IDC_MUSIC = 305,
    IDC_VOLUME = 309,
    IDC_CHAT_LINES = 310,
    IDC_LOADING = 312,
    IDC_BET_TIME = 313,
    IDC_TICKER = 316,
};

// IDW_W is 1 because Build asks for window 1 by that number, and IDC_C is 2 to match the enum
// above. IDC_D serves as the id of a control nested in another one.
const std::string kHead = "; script\n{ = Defines\n    IDW_W = 1\n    IDC_C = 2\n    IDC_D = 3\n}\n";

// The closing brace follows the body directly, so a body has to end with its own line break.
std::string Window(const std::string& body)
{
    return kHead + "{ = Window, IDW_W\n    Create = \"W\", 0, 0, 200, 100, 0\n" + body + "}\n";
}

// Wraps one control chunk with the id IDC_C in a window. An empty second argument gives a chunk
// with no keywords at all, which is how the cases without "Create" are made.
std::string Control(const char* type, const std::string& inside)
{
    return Window(std::string("    { = ") + type + ", IDC_C\n" + inside + "    }\n");
}

// Complete slider data with the range 0 to 100. Cases that append a broken nested chunk need this
// line to be valid, so that the nested chunk is what fails.
const std::string kSlider = "        Create = 1, 2, 16, 80, 0, 100, 50, 10, 0\n";
// Complete check box data, used in the same way in front of broken caption chunks.
const std::string kCheckbox = "        Create = \"Music\", 1, 2, 80, 16, 12, XKEY_M, 0\n";

} // namespace

class CDialogChecksTest : public CGuiScriptTest {
protected:
    // The base fixture comes first. A failed assertion here makes gtest skip the test body, so the
    // tests can rely on a loaded m_script.
    void SetUp() override
    {
        CGuiScriptTest::SetUp();
        m_script = std::make_unique<CResData>();
        ASSERT_EQ(m_script->Load(kGuiTestScript), 1) << Error();
    }
    // Members would otherwise live until the fixture object is destroyed, which is after the base
    // TearDown. The dialog goes before the script it was built from.
    void TearDown() override
    {
        m_dialog.reset();
        m_script.reset();
        CGuiScriptTest::TearDown();
    }
    // Returns what Create returned, or -1 when the script itself does not load, so a test that
    // expects 0 cannot pass on a script with broken syntax. The script goes back to the caller,
    // who must keep it alive for as long as the dialog is used.
    long Build(const std::string& text, std::unique_ptr<CResData>& script)
    {
        WriteTestText("small.xrs", text);
        script = std::make_unique<CResData>();
        if (!script->Load("small.xrs")) {
            ADD_FAILURE() << "the script does not load: " << Error();
            return -1;
        }
        // The dialog is stored before Create runs, so after a failed Create a test can still ask
        // the manager about it.
        m_dialog = std::make_unique<CDialog>();
        return m_dialog->Create(script.get(), 1, Callback, 0, nullptr);
    }
    // Looks a control up by id as the class T. The cast gives null both for an id that is not
    // found and for a control of another class, and the failure message names the id.
    template <typename T>
    T* Get(long id)
    {
        auto* control = dynamic_cast<T*>(m_dialog->GetCtrl(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }

    // Declared before m_dialog, so that even plain member destruction, which runs in reverse
    // order, would delete the dialog first.
    std::unique_ptr<CResData> m_script;
    std::unique_ptr<CDialog> m_dialog;
};

// Walks through one large window: first the record types by id, then the group, the check box
// label, the sliders, the progress bar and the ticker, and last a mouse click that changes the
// group's selection.
TEST_F(CDialogChecksTest, TheOptionsWindowBuildsEveryControl)
{
    m_dialog = std::make_unique<CDialog>();
    ASSERT_EQ(m_dialog->Create(m_script.get(), IDW_OPTIONS, Callback, 0, nullptr), 1) << Error();
    const std::pair<long, long> types[] = { { IDC_SEAT, kCntrlGroupbox }, { IDC_SEAT_LEFT, kCntrlRadio },
        { IDC_SEAT_RIGHT, kCntrlRadio }, { IDC_MUSIC, kCntrlCheckbox }, { IDC_VOLUME, kCntrlSlider },
        { IDC_LOADING, kCntrlProgress }, { IDC_BET_TIME, kCntrlTimeout }, { IDC_TICKER, kCntrlScrolltext } };
    for (auto [id, type] : types) {
        TGuiCtrl* record = m_dialog->GetGuiCtrl(id);
        ASSERT_NE(record, nullptr) << id;
        EXPECT_EQ(record->type, type) << id;
    }
    // The radio buttons sit in their group, not in the window's list.
    auto* group = Get<CGroupbox>(IDC_SEAT);
    EXPECT_EQ(group->GetCount(), 3);
    EXPECT_EQ(group->GetSelected(), IDC_SEAT_LEFT);
    auto* right = Get<CRadiobutton>(IDC_SEAT_RIGHT);
    EXPECT_EQ(right->GetGroup(), group);
    // GetPos of a radio button already includes the place of its group, so the difference to the
    // group's own position is the offset inside the group: 12 across and 64 down.
    long x = 0, y = 0, gx = 0, gy = 0;
    right->GetPos(x, y);
    group->GetPos(gx, gy);
    EXPECT_EQ(x, gx + 12);
    EXPECT_EQ(y, gy + 64);
    // The caption's flags replace the label's low flag bits.
    auto* music = Get<CCheckbox>(IDC_MUSIC);
    ASSERT_NE(music->GetLabel(), nullptr);
    // The mask cuts the comparison to the low 16 bits, which must be exactly these two flags;
    // anything set above them is ignored.
    EXPECT_EQ(music->GetLabel()->GetFlags() & 0xFFFF, CNTRL_TRANSPARENT | CNTRL_CENTERV);
    EXPECT_EQ(music->GetLabel()->GetLook().textColor, TRGBA(245, 240, 230, 0));
    auto* volume = Get<CSlider>(IDC_VOLUME);
    EXPECT_EQ(volume->GetValue(), 70);
    EXPECT_EQ(volume->GetMaxValue(), 91);
    EXPECT_EQ(Get<CSlider>(IDC_CHAT_LINES)->GetMaxValue(), 40);
    // SetValue reaches progress bars only.
    EXPECT_EQ(m_dialog->SetValue(IDC_LOADING, 140), 1);
    // The call with 140 succeeds, but the bar holds 100: a value that is too large is limited, not
    // refused.
    EXPECT_EQ(Get<CProgress>(IDC_LOADING)->GetValue(), 100);
    EXPECT_EQ(m_dialog->SetValue(IDC_VOLUME, 5), 0);
    // The slider still has the 70 read above, so the refused call left no trace.
    EXPECT_EQ(volume->GetValue(), 70);
    EXPECT_NE(Get<CTimeout>(IDC_BET_TIME)->GetLook().bitmaps[0], nullptr);
    auto* ticker = Get<CScrollText>(IDC_TICKER);
    EXPECT_TRUE(ticker->IsScrolling());
    // Searches for a part of the text, so whatever stands around it in the scrolling copy does not
    // matter.
    EXPECT_NE(std::string(ticker->GetCopy()).find("Jackpot at table 12"), std::string::npos);
    // A click on the group's third radio button.
    long wx = 0, wy = 0;
    // x and y count from the dialog's corner, so the dialog's own position is added to get screen
    // coordinates; the 5 moves the pointer inside the button. One input pass sees the pointer
    // arrive with no button down and the next sees the press. The selection is checked right after
    // that press, without a release.
    m_dialog->GetPos(wx, wy);
    m_mouse.Put(wx + x + 5, wy + y + 5, 0);
    InputPass();
    m_mouse.Put(wx + x + 5, wy + y + 5, 1);
    InputPass();
    EXPECT_EQ(group->GetSelected(), IDC_SEAT_RIGHT);
    DrawPass();
    EXPECT_EQ(m_dialog->Destroy(), 1);
}

TEST_F(CDialogChecksTest, TheOneControlWindowsBuild)
{
    // Pairs of a window number and the type expected for its control. These windows all use the
    // same control id, IDC_TRY, so one lookup serves the whole table.
    const std::pair<long, long> windows[] = { { 110, kCntrlProgress }, { 111, kCntrlGroupbox }, { 112, kCntrlRadio },
        { 113, kCntrlSlider }, { 116, kCntrlCheckbox }, { 117, kCntrlScrolltext }, { 118, kCntrlTimeout } };
    for (auto [window, type] : windows) {
        m_dialog = std::make_unique<CDialog>();
        ASSERT_EQ(m_dialog->Create(m_script.get(), window, Callback, 0, nullptr), 1) << window << ": " << Error();
        TGuiCtrl* record = m_dialog->GetGuiCtrl(IDC_TRY);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->type, type);
        // Ends this round's dialog before the next window is created.
        m_dialog.reset();
    }
    // The group's radio button is a record of its own.
    m_dialog = std::make_unique<CDialog>();
    ASSERT_EQ(m_dialog->Create(m_script.get(), 111, Callback, 0, nullptr), 1);
    EXPECT_EQ(Get<CGroupbox>(IDC_TRY)->GetSelected(), IDC_CHOICE);
    // A script freed first takes the dialog and its group down.
    m_script.reset();
    // The CDialog object still exists here; its address is used as the key of a lookup that must
    // find nothing. TearDown deletes the object afterwards.
    EXPECT_EQ(m_manager->FindEntry(m_dialog.get()), nullptr);
}

// Runs a table of faulty scripts and compares the whole error text, so a change of wording in a
// message fails here.
TEST_F(CDialogChecksTest, ErrorTextsOfBrokenDescriptions)
{
    struct TCase {
        const char* name;
        std::string script;
        std::string error;
    };
    // Three kinds of fault recur: no "Create" at all, a "Create" with too few or unreadable
    // values, and a good "Create" followed by a bad nested chunk or keyword. For example, the
    // slider of an empty range has all nine values, but its range runs from 9 to 3, so the message
    // comes from CSlider::Create and not from the reading of the data.
    const TCase cases[] = {
        { "a progress bar without Create", Control("Progress", ""),
            "\"Create\" keyword missing for progress cntrl (\"IDC_C\")" },
        { "a progress bar with bad data", Control("Progress", "        Create = 1, 2, 3\n"),
            "Unable to get the cntrl create data for \"IDC_C\"" },
        { "a time-out without Create", Control("Timeout", ""), "\"Create\" keyword missing for timeout cntrl (\"IDC_C\")" },
        { "a time-out with bad data", Control("Timeout", "        Create = 1, 2, 40, 40, 20, 20, 0\n"),
            "Unable to get the cntrl create data for \"IDC_C\"" },
        { "a group without Create", Control("Groupbox", ""), "\"Create\" keyword missing for groupbox cntrl" },
        { "a group with bad data", Control("Groupbox", "        Create = \"G\", 1, 2, 3\n"),
            "Unable to get the create data for \"IDC_C\"" },
        { "a button in a group",
            Control("Groupbox", "        Create = \"G\", 1, 2, 90, 90, 0\n        { = Button, IDC_D\n        }\n"),
            "Unable to add a Button to a groupbox" },
        { "a static item in a group",
            Control("Groupbox", "        Create = \"G\", 1, 2, 90, 90, 0\n"
                                "        CreateStatic = IDC_D, \"x\", 0, 0, 9, 9, 0\n"),
            "Unable to add a CreateStatic to a groupbox" },
        { "a broken radio button in a group",
            Control("Groupbox", "        Create = \"G\", 1, 2, 90, 90, 0\n        { = Radio, IDC_D\n        }\n"),
            "\"Create\" keyword missing for button cntrl" },
        { "a radio button without Create", Control("Radio", ""), "\"Create\" keyword missing for button cntrl" },
        { "a check box without Create", Control("Checkbox", ""), "\"Create\" keyword missing for checkbox cntrl" },
        { "a check box with a bad hot key",
            Control("Checkbox", "        Create = \"Music\", 1, 2, 80, 16, 12, XKEY_NOPE, 0\n"),
            "Unable to get the create data for \"IDC_C\"" },
        { "a caption's flags", Control("Checkbox", kCheckbox + "        { = Caption\n            Flags = CNTRL_NOPE\n        }\n"),
            "Unable to get the flags for \"IDC_C\" textfield" },
        { "a caption's font", Control("Checkbox", kCheckbox + "        { = Caption\n            Font = nope\n        }\n"),
            "Unable to get the font in the \"IDC_C\" static ctrl" },
        { "a slider without Create", Control("Slider", ""), "\"Create\" keyword missing for slider cntrl (\"IDC_C\")" },
        { "a slider with bad data", Control("Slider", "        Create = 1, 2, 16, 80, 0, 100, 50\n"),
            "Unable to get the create data for \"IDC_C\"" },
        { "a slider of an empty range", Control("Slider", "        Create = 1, 2, 16, 80, 9, 3, 5, 1, 0\n"),
            "CSlider::Create: The range 9 to 3 is empty." },
        { "a slider's up button", Control("Slider", kSlider + "        { = Up\n            Flags = nope\n        }\n"),
            "Unable to get the flags for \"IDC_C\" up button" },
        { "a slider's down button", Control("Slider", kSlider + "        { = Down\n            Flags = nope\n        }\n"),
            "Unable to get the flags for \"IDC_C\" down button" },
        { "a slider's drag button", Control("Slider", kSlider + "        { = Drag\n            Flags = nope\n        }\n"),
            "Unable to get the flags for \"IDC_C\" drag button" },
        { "a scroll text without Create", Control("Scrolltext", ""), "\"Create\" keyword missing for scrolltext cntrl" },
        { "a scroll text with bad data", Control("Scrolltext", "        Create = \"\", 1, 2, 3\n"),
            "Unable to get the create data for \"IDC_C\"" },
        { "a scroll text's delay",
            Control("Scrolltext", "        Create = \"\", 1, 2, 90, 16, 1, 0\n        Delay = soon\n"),
            "Unable to get the delay of \"IDC_C\"" },
    };
    for (const TCase& c : cases) {
        // Lives for one round only, which is why the dialog is reset at the end of the loop body,
        // before this script is freed.
        std::unique_ptr<CResData> script;
        EXPECT_EQ(Build(c.script, script), 0) << c.name;
        EXPECT_EQ(Error(), c.error) << c.name;
        // A dialog whose Create failed must not stay registered with the manager.
        EXPECT_EQ(m_manager->FindEntry(m_dialog.get()), nullptr) << c.name;
        m_dialog.reset();
    }
}

// Gives colours and flags to the drag button alone and checks that they arrive there and that the
// up button does not share them.
TEST_F(CDialogChecksTest, TheSliderPartsTakeTheirOwnLook)
{
    std::unique_ptr<CResData> script;
    // Put together by hand because the Window helper has no place for the Colors chunk, which must
    // stand outside the window. K holds eight different colours, so a wrong index would show.
    const std::string text = kHead
        + "{ = Colors\n    K = \"1 1 1 0\", \"2 2 2 0\", \"3 3 3 0\", \"4 4 4 0\", \"5 5 5 0\", \"6 6 6 0\", \"7 7 7 0\", "
          "\"8 8 8 0\"\n}\n"
        + "{ = Window, IDW_W\n    Create = \"W\", 0, 0, 200, 100, 0\n    { = Slider, IDC_C\n" + kSlider
        + "        { = Drag\n            Flags = CNTRL_EXTRUDED|CNTRL_BUTTONBORDER\n            Colors = K, K, K, K\n"
          "        }\n    }\n}\n";
    ASSERT_EQ(Build(text, script), 1) << Error();
    auto* slider = Get<CSlider>(IDC_C);
    CDragbutton* drag = slider->GetDragButton();
    // Just CNTRL_EXTRUDED may appear in the low 16 bits, so the border flag is looked for in the
    // unmasked value on the next line.
    EXPECT_EQ(drag->GetFlags() & 0xFFFF, CNTRL_EXTRUDED);
    EXPECT_NE(drag->GetFlags() & CNTRL_BUTTONBORDER, 0);
    EXPECT_EQ(drag->GetLook().colors[0]->color[0], TRGBA(1, 1, 1, 0));
    // Compares addresses: the up button must not point at the colour scheme given to the drag
    // button.
    EXPECT_NE(slider->GetUpButton()->GetLook().colors[0], drag->GetLook().colors[0]);
}
