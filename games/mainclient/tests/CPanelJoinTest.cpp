/*
 * Checks the join table's panel: filling numbers into a text pattern, the user count line, the
 * exit flag, and the options window that slides in and out. The first fixture builds a small
 * script in memory, so the size of the text buffer can be chosen; the second loads the staged
 * script and moves a fake clock to run the slide. In both, Init must succeed on a loaded script
 * before events are sent, and Exit comes before the base class is torn down.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CPanelJoin.h"
#include "ClientTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"

namespace {

// One row of the pattern table. The name becomes part of the test's name, so it has to be unique
// and made of letters and digits; the pattern may be null.
struct TFormatCase {
    const char* name;
    const char* pattern;
    std::string expected;
};

class CFormatLongsTest : public ::testing::TestWithParam<TFormatCase> {};

// The pattern is used only if it has exactly two %ld; "%%" is not counted and prints one percent
// sign. Too few, too many, another conversion or a null pattern all give the fallback text.
// "Percent" is the row that proves the given pattern is used, as "Plain" equals the fallback.
TEST_P(CFormatLongsTest, OnlyLongConversionsAreFilledIn)
{
    EXPECT_EQ(xFormatLongs(GetParam().pattern, "Room %ld Users %ld", { 2, 14 }), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Patterns, CFormatLongsTest,
    ::testing::Values(TFormatCase { "Plain", "Room %ld Users %ld", "Room 2 Users 14" },
                      TFormatCase { "Percent", "%ld%% of room %ld", "2% of room 14" },
                      TFormatCase { "StringConversion", "Room %s Users %ld", "Room 2 Users 14" },
                      TFormatCase { "TooFew", "Room %ld", "Room 2 Users 14" },
                      TFormatCase { "TooMany", "%ld %ld %ld", "Room 2 Users 14" },
                      TFormatCase { "Missing", nullptr, "Room 2 Users 14" },
                      TFormatCase { "Wide", "Room %n Users %ld", "Room 2 Users 14" }),
    [](const ::testing::TestParamInfo<TFormatCase>& info) { return info.param.name; });

class CPanelJoinTest : public CClientTest {
protected:
    // A panel script whose user count line holds `buffer` bytes.
    void Load(long buffer)
    {
        // The buffer size is the one thing that varies; the windows 300, 302 and 303 are the same
        // for each test.
        script = "; script\n{ = Defines\n    IDD_SCROLL = 300\n    IDD_USERS = 302\n    IDD_BUTTONS = 303\n"
                 "    IDC_USERS = 430\n}\n"
                 "{ = Window, IDD_SCROLL\n    Create = \"\", 0, 0, 10, 10, 0\n}\n"
                 "{ = Window, IDD_BUTTONS\n    Create = \"\", 0, 20, 10, 10, 0\n}\n"
                 "{ = Window, IDD_USERS\n    Create = \"\", 0, 40, 200, 30, 0\n"
                 "    { = Static, IDC_USERS\n        Create = \"\", 0, 0, 200, 20, CNTRL_TRANSPARENT\n"
                 "        TextBufferSize = "
            + std::to_string(buffer) + "\n    }\n}\n";
        ASSERT_EQ(res.Import(script.data()), 1) << glb->error.GetError(nullptr);
        ASSERT_EQ(panel.Init(&res, nullptr, nullptr, nullptr), 1) << glb->error.GetError(nullptr);
    }
    std::string Line() { return panel.GetUsersWindow()->GetTextBuffer(kPanelUsersText, 0); }
    void TearDown() override
    {
        panel.Exit();
        CClientTest::TearDown();
    }

    std::string script;
    CResData res;
    CPanelJoin panel;
};

TEST_F(CPanelJoinTest, TheUserCountNamesTheRoom)
{
    Load(32);
    ASSERT_EQ(panel.SetRoomUsers(2, 7), 1);
    EXPECT_EQ(Line(), "Room 2 Users 7");
    // Room 0 has no number in the line: it is named "VIP Room" instead.
    ASSERT_EQ(panel.SetRoomUsers(0, 3), 1);
    EXPECT_EQ(Line(), "VIP Room Users 3");
}

TEST_F(CPanelJoinTest, AShortLineStaysAsItWas)
{
    // "Room 2 Users 7" needs 15 bytes with its end mark and would fit into 19, yet the line stays
    // empty. The limit is thus not the length of the text at hand, and the call still returns 1.
    Load(19);
    ASSERT_EQ(panel.SetRoomUsers(2, 7), 1);
    EXPECT_EQ(Line(), "");
}

TEST_F(CPanelJoinTest, TheExitButtonSetsTheExitFlag)
{
    Load(32);
    // The two events differ only in the control id, so the flag must depend on the button and not
    // on any release in this window.
    panel.Event(kGuiReleased, kPanelButtonsWindow, kPanelOptions);
    EXPECT_EQ(panel.WantsExit(), 0);
    panel.Event(kGuiReleased, kPanelButtonsWindow, kPanelExit);
    EXPECT_EQ(panel.WantsExit(), 1);
}


// The join table's own panel script: "Options" slides the options window up
// from below the screen with the music and sound the caller gave; "Close"
// sends it back and hands the player's choice on.
class CPanelJoinOptionsTest : public CClientTest {
protected:
    void SetUp() override
    {
        CClientTest::SetUp();
        ASSERT_EQ(res.Load(CASINO_STAGE_DIR "/xrs/jointable.xrs"), 1) << glb->error.GetError(nullptr);
        // The last argument is the pointer that Apply gets back as user, so it must be this
        // fixture.
        ASSERT_EQ(panel.Init(&res, nullptr, nullptr, this), 1) << glb->error.GetError(nullptr);
    }
    void TearDown() override
    {
        panel.Exit();
        CClientTest::TearDown();
    }
    static void Apply(void* user, long music, long sound)
    {
        // Each call adds a pair, so the test can check how often the choice was handed on as well
        // as its values.
        static_cast<CPanelJoinOptionsTest*>(user)->applied.push_back({ music, sound });
    }
    void Slide()
    {
        // The first pass starts the timer's count. Two ticks more than the slide has steps make
        // sure it has come to rest.
        xUpdateObjTimers();
        for (long step = 0; step < kPanelOptionsSlideSteps + 2; ++step) {
            FakeClock::Advance(20);
            xUpdateObjTimers();
        }
    }
    long Y()
    {
        long x = 0, y = 0;
        panel.GetOptionsWindow()->GetPos(x, y);
        return y;
    }
    long State(CDialog* window, long id) { return window->GetCtrl(id)->GetState(); }

    CResData res;
    CPanelJoin panel;
    std::vector<std::pair<long, long>> applied;
};

TEST_F(CPanelJoinOptionsTest, OptionsSlidesTheWindowUpAndCloseSendsItBackWithTheChoice)
{
    CDialog* options = panel.GetOptionsWindow();
    ASSERT_NE(options, nullptr) << "the join table has no options window";
    // Music and sound both on, which the two check boxes 420010 and 420011 must show before the
    // window is ever opened.
    panel.SetApply(Apply, 1, 1);
    EXPECT_GE(Y(), 600) << "it waits below the screen";
    EXPECT_EQ(State(options, kPanelOptionsClose), XGUI_DISABLED);
    EXPECT_EQ(State(options, 420010), kGuiChecked);
    EXPECT_EQ(State(options, 420011), kGuiChecked);

    panel.Event(kGuiReleased, kPanelButtonsWindow, kPanelOptions);
    Slide();
    // The resting height is read from the same script the panel uses, so a new layout there does
    // not break the test.
    long upY = 0;
    ASSERT_TRUE(res.EnterDataChunk());
    ASSERT_TRUE(res.GetItem("PANELRIGHTUPY", KLONG, &upY, KEND));
    res.ExitDataChunk();
    EXPECT_EQ(Y(), upY);
    EXPECT_EQ(panel.IsOptionsUp(), 1);
    // The two buttons take turns: Options is off while the window is up, and Close is off while it
    // is down.
    EXPECT_EQ(State(panel.GetButtonsWindow(), kPanelOptions), XGUI_DISABLED);
    EXPECT_EQ(State(options, kPanelOptionsClose), XGUI_RELEASED);
    EXPECT_TRUE(applied.empty()) << "nothing is applied while it is up";

    // Sound off, music on.
    options->GetCtrl(420011)->SetState(kGuiUnchecked);
    panel.Event(kGuiReleased, kPanelOptionsWindow, kPanelOptionsClose);
    Slide();
    EXPECT_GE(Y(), 600);
    EXPECT_EQ(panel.IsOptionsUp(), 0);
    EXPECT_EQ(State(panel.GetButtonsWindow(), kPanelOptions), XGUI_RELEASED);
    EXPECT_EQ(State(options, kPanelOptionsClose), XGUI_DISABLED);
    // Comparing the whole list shows that closing applied the choice exactly once, with music 1
    // and sound 0.
    EXPECT_EQ(applied, (std::vector<std::pair<long, long>> { { 1, 0 } }));
}

}

