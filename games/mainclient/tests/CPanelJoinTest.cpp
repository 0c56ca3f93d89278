#include <gtest/gtest.h>

#include <string>

#include "CPanelJoin.h"
#include "ClientTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"

namespace {

struct TFormatCase {
    const char* name;
    const char* pattern;
    std::string expected;
};

class CFormatLongsTest : public ::testing::TestWithParam<TFormatCase> {};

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
    ASSERT_EQ(panel.SetRoomUsers(0, 3), 1);
    EXPECT_EQ(Line(), "VIP Room Users 3");
}

TEST_F(CPanelJoinTest, AShortLineStaysAsItWas)
{
    Load(19);
    ASSERT_EQ(panel.SetRoomUsers(2, 7), 1);
    EXPECT_EQ(Line(), "");
}

TEST_F(CPanelJoinTest, TheExitButtonSetsTheExitFlag)
{
    Load(32);
    panel.Event(kGuiReleased, kPanelButtonsWindow, kPanelOptions);
    EXPECT_EQ(panel.WantsExit(), 0);
    panel.Event(kGuiReleased, kPanelButtonsWindow, kPanelExit);
    EXPECT_EQ(panel.WantsExit(), 1);
}

}
