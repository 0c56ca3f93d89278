// The cashier's scripts: named and reply scripts, the failing and unknown
// commands, the window commands and the window events.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CCashierClient.h"
#include "CashierTestSupport.h"
#include "corekit/CKCBL.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"

namespace {

using Texts = std::vector<std::string>;

class CCashierClientScriptTest : public CCashierTest {
protected:
    void SetUp() override
    {
        CCashierTest::SetUp();
        std::filesystem::copy_file(CASINO_TEST_DATA "/cashiertest.xrs", "cashiertest.xrs");
        ASSERT_EQ(client.Init("cashiertest.xrs", nullptr, 1, ""), 1);
        client.SetState(CCashierClient::kIdle);
    }
    void TearDown() override
    {
        client.Exit();
        CCashierTest::TearDown();
    }
    long Id(const char* name)
    {
        long id = 0;
        client.GetScript()->GetResId(name, &id);
        return id;
    }
    bool HasCode(const char* key)
    {
        for (const TCashierTextCode& code : client.GetTextCodes())
            if (code.code == key)
                return true;
        return false;
    }
    std::vector<long> OpenWindows()
    {
        std::vector<long> ids;
        for (int slot = 0; slot < kCashierSlots; ++slot)
            ids.push_back(client.GetSlot(slot) ? client.GetSlot(slot)->GetID() : 0);
        return ids;
    }

    CCashierClient client;
};

TEST_F(CCashierClientScriptTest, AnUnknownCommandIsShownAndTheScriptGoesOn)
{
    EXPECT_EQ(client.RunScript("Unknown", nullptr), 1);
    EXPECT_EQ(boxes, Texts{"Unknown script command: Frobnicate"});
    EXPECT_TRUE(HasCode("After"));
}

TEST_F(CCashierClientScriptTest, AFailingCommandEndsTheScriptAndKeepsWhatRanBefore)
{
    EXPECT_EQ(client.RunScript("Failing", nullptr), 0);
    EXPECT_EQ(boxes, Texts{"Cashier error: Corrupt \"SetFGWindow\" command"});
    EXPECT_TRUE(HasCode("Before"));
    EXPECT_FALSE(HasCode("After"));
}

TEST_F(CCashierClientScriptTest, AMissingScriptIsASetupError)
{
    EXPECT_EQ(client.RunScript("NoSuchScript", nullptr), 0);
    EXPECT_EQ(boxes, Texts{"Cashier setup error: Unable to find the script"});
    EXPECT_EQ(client.ScriptExists("NoSuchScript"), 0);
    EXPECT_EQ(client.ScriptExists("bye"), 1) << "names of scripts compare without case";
}

TEST_F(CCashierClientScriptTest, WindowsFillTheLowestFreeSlotsButTheForegroundsOne)
{
    ASSERT_EQ(client.RunScript("OpenTwo", nullptr), 1);
    std::vector<long> expected(kCashierSlots, 0);
    expected[0] = Id("IDW_OTHER");
    expected[1] = Id("IDW_DEPOSIT");
    EXPECT_EQ(OpenWindows(), expected);
    // A name that is no define opens none of the windows, not even those before it.
    EXPECT_EQ(client.RunScript("OpenBad", nullptr), 0);
    EXPECT_EQ(OpenWindows(), expected);
    EXPECT_EQ(boxes, Texts{"Cashier error: script - Windows - Unknown window id"});
    // Every slot but the foreground's taken: the next fails.
    boxes.clear();
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(client.RunScript("OpenTwo", nullptr), 1) << i;
    EXPECT_EQ(client.RunScript("OpenTwo", nullptr), 0);
    EXPECT_EQ(boxes, Texts{"Cashier error: Couldn't find a free window spot!"});
    EXPECT_EQ(client.GetSlot(kCashierForegroundSlot), nullptr);
}

TEST_F(CCashierClientScriptTest, CloseWindowsClosesTheNamedOrEveryWindow)
{
    ASSERT_EQ(client.RunScript("OpenTwo", nullptr), 1);
    ASSERT_EQ(client.RunScript("OpenTwo", nullptr), 1);
    ASSERT_EQ(client.RunScript("CloseOne", nullptr), 1);
    std::vector<long> expected(kCashierSlots, 0);
    expected[1] = Id("IDW_DEPOSIT");
    expected[3] = Id("IDW_DEPOSIT");
    EXPECT_EQ(OpenWindows(), expected);
    ASSERT_EQ(client.RunScript("CloseAll", nullptr), 1);
    EXPECT_EQ(OpenWindows(), std::vector<long>(kCashierSlots, 0));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CCashierClientScriptTest, ControlStatesFollowTheirCommands)
{
    ASSERT_EQ(client.RunScript("OpenTwo", nullptr), 1);
    ASSERT_EQ(client.RunScript("States", nullptr), 1);
    EXPECT_EQ(client.FindControl(0, Id("IDB_SEND"))->GetState(), XGUI_DISABLED);
    EXPECT_EQ(client.FindControl(0, Id("IDE_NOTE"))->GetState(), XGUI_HIDDEN);
    EXPECT_EQ(client.FindControl(0, Id("IDE_AMOUNT"))->GetState(), XGUI_RELEASED);
}

TEST_F(CCashierClientScriptTest, TheCashierModeIsADefine)
{
    EXPECT_EQ(client.RunScript("Mode", nullptr), 1);
    EXPECT_EQ(client.GetCashierMode(), 1);
    EXPECT_EQ(client.RunScript("BadMode", nullptr), 0);
    EXPECT_EQ(client.GetCashierMode(), 0);
    EXPECT_EQ(boxes, Texts{"Cashier error: Unable to get Cashier Mode value"});
}

TEST_F(CCashierClientScriptTest, TextCodeReplacesTheCodesOfItsKeyAndWantsAValue)
{
    auto reply = MakeReply("{ = TextCodes\n    balance = 1.00\n    Other = x\n    BALANCE = 2.00\n}\n");
    ASSERT_EQ(client.ReadTextCodes(reply.get()), 1);
    EXPECT_EQ(client.RunScript("NewCode", nullptr), 0);
    Texts codes;
    for (const TCashierTextCode& code : client.GetTextCodes())
        codes.push_back(code.code + "=" + code.text);
    EXPECT_EQ(codes, (Texts{"Other=x", "Balance=9.00"}));
    EXPECT_EQ(boxes, Texts{"Cashier error: Malformed textcode command"});
}

TEST_F(CCashierClientScriptTest, AReplysScriptRunsInPlace)
{
    auto reply = MakeReply("{ = CashierScript\n    TextCode = FromServer, 1\n    quit\n}\n");
    reply->FirstItem();
    ASSERT_EQ(reply->FindSubChunk("CashierScript"), 1);
    ASSERT_EQ(reply->EnterChunk(), 1);
    EXPECT_EQ(client.RunScript(nullptr, reply.get()), 1);
    EXPECT_TRUE(HasCode("FromServer"));
    EXPECT_EQ(client.GetState(), CCashierClient::kFinish) << "a command in other letter case is the same";
    // An empty script does nothing.
    auto empty = MakeReply("{ = CashierScript\n}\n");
    empty->FirstItem();
    empty->FindSubChunk("CashierScript");
    empty->EnterChunk();
    EXPECT_EQ(client.RunScript(nullptr, empty.get()), 1);
}

TEST_F(CCashierClientScriptTest, ButtonsOpenTheirWindowOrRunTheirScriptInTheNextPass)
{
    ASSERT_EQ(client.RunScript("Init", nullptr), 1);
    // A button named as a window: that window, in the foreground.
    CCashierClient::WindowCallback(kGuiReleased, Id("IDW_MAIN"), Id("IDW_DEPOSIT"), 0, &client);
    EXPECT_EQ(client.GetState(), CCashierClient::kReplaceForeground);
    // A button with a script of its name.
    client.SetState(CCashierClient::kIdle);
    CCashierClient::WindowCallback(kGuiReleased, Id("IDW_MAIN"), Id("IDB_GO"), 0, &client);
    EXPECT_EQ(client.GetState(), CCashierClient::kRunScript);
    EXPECT_EQ(client.GetScriptToRun(), "IDB_GO");
    // A button with neither: nothing.
    client.SetState(CCashierClient::kIdle);
    CCashierClient::WindowCallback(kGuiReleased, Id("IDW_MAIN"), Id("IDB_NOTHING"), 0, &client);
    EXPECT_EQ(client.GetState(), CCashierClient::kIdle);
    // The script runs in the next pass and opens its window in the one after.
    CCashierClient::WindowCallback(kGuiReleased, Id("IDW_MAIN"), Id("IDB_GO"), 0, &client);
    EXPECT_EQ(client.Ticker(), 1);
    EXPECT_EQ(client.GetState(), CCashierClient::kReplaceForeground);
    EXPECT_EQ(client.Ticker(), 1);
    ASSERT_NE(client.GetSlot(kCashierForegroundSlot), nullptr);
    EXPECT_EQ(client.GetSlot(kCashierForegroundSlot)->GetID(), Id("IDW_OTHER"));
    // Without user data an event does nothing.
    CCashierClient::WindowCallback(kGuiReleased, Id("IDW_MAIN"), Id("IDB_GO"), 0, nullptr);
    EXPECT_EQ(client.GetState(), CCashierClient::kIdle);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
