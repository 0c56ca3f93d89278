// The cashier's scripts: named and reply scripts, the failing and unknown
// commands, the window commands and the window events.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CCashierClient.h"
#include "CashierTestSupport.h"
#include "corekit/CKCBL.h"
#include "corekit/gui/CCombobox.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CEntryList.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CEdit.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xHandler.h"

namespace {

using Texts = std::vector<std::string>;

class CCashierClientScriptTest : public CCashierScriptTest {
protected:
    std::string SelectedEntry()
    {
        auto* box = static_cast<CCombobox*>(client.FindControl(0, Id("IDC_CARDS")));
        CControlBase* shown = box ? box->GetSelectedControl() : nullptr;
        const char* name = shown ? client.GetScript()->GetResName(shown->GetID()) : nullptr;
        return name ? name : "<none>";
    }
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

TEST_F(CCashierClientScriptTest, EveryFailingCommandShowsItsTextAndEndsTheScript)
{
    struct Case {
        const char* script;
        const char* box;
    };
    const Case cases[] = {
        {"ClearBad", "Cashier error: Corrupt \"ClearWindowControls\" command"},
        {"PickNoEntry", "Cashier error: SelectComboCtrl needs a 2:st argument!"},
        {"PickNoBox", "Cashier error: SelectComboCtrl unable to find combobox!"},
        {"SendNoItem", "Cashier error: Corrupt \"SendItemToServer\" command"},
        {"SendItem", "Cashier error: Unable to init sending of a VIVU packet"},
        {"UrlMissing", "Cashier errorr: ShowUrl: Specified URL is NULL"},
        {"UrlOtherHost", "Cashier error: Unable to open the www browser"},
        {"UrlUserTrick", "Cashier error: Unable to open the www browser"},
        {"UrlLocal", "Cashier error: Unable to open the www browser"},
        {"UrlFile", "Cashier error: Unable to open the www browser"},
        {"MoveFour", "Cashier error: Corrupt \"Move\" command"},
        {"NewMissing", "Cashier error: Corrupt \"New transfer\" command"},
        {"RemoveCardBad", "Cashier error: Unknow resource id in the RemoveCreditcard command"},
        {"RemoveBankBad", "Cashier error: Unknow resource id in the RemoveWirebank command"},
        {"RemoveCard", "Cashier error: Unknow resource id in the RemoveCreditcard command"},
    };
    ASSERT_EQ(client.RunScript("OpenCards", nullptr), 1);
    for (const Case& c : cases) {
        boxes.clear();
        EXPECT_EQ(client.RunScript(c.script, nullptr), 0) << c.script;
        EXPECT_EQ(boxes, Texts{c.box}) << c.script;
    }
    EXPECT_TRUE(s_opened.empty()) << "no refused address reaches the browser";
}

TEST_F(CCashierClientScriptTest, ShowUrlOpensWebPagesOfTheListedHostsOnly)
{
    EXPECT_EQ(client.RunScript("UrlGood", nullptr), 1);
    EXPECT_EQ(client.RunScript("UrlHttpOtherCase", nullptr), 1);
    EXPECT_EQ(s_opened, (Texts{"https://pay.example.org/deposit?x=1", "http://WWW.EXAMPLE.COM"}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CCashierClientScriptTest, ClearWindowControlsEmptiesTheEditsOfEveryWindowOfThatId)
{
    ASSERT_EQ(client.RunScript("OpenTwo", nullptr), 1);
    ASSERT_EQ(client.RunScript("OpenTwo", nullptr), 1);
    ASSERT_EQ(client.GetSlot(3)->GetID(), Id("IDW_DEPOSIT"));
    CDialog::PutText(client.GetSlot(1)->GetCtrl(Id("IDE_AMOUNT")), "12.50");
    CDialog::PutText(client.GetSlot(3)->GetCtrl(Id("IDE_AMOUNT")), "7.00");
    ASSERT_EQ(client.RunScript("ClearDeposit", nullptr), 1);
    EXPECT_STREQ(client.GetSlot(1)->GetCtrl(Id("IDE_AMOUNT"))->GetText(), "");
    EXPECT_STREQ(client.GetSlot(3)->GetCtrl(Id("IDE_AMOUNT"))->GetText(), "");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CCashierClientScriptTest, RecreateWindowRebuildsAnOpenWindowInItsSlot)
{
    ASSERT_EQ(client.RunScript("OpenTwo", nullptr), 1);
    CDialog::PutText(client.FindControl(Id("IDW_DEPOSIT"), Id("IDE_AMOUNT")), "12.50");
    ASSERT_EQ(client.RunScript("Recreate", nullptr), 1);
    ASSERT_NE(client.GetSlot(1), nullptr);
    EXPECT_EQ(client.GetSlot(1)->GetID(), Id("IDW_DEPOSIT"));
    EXPECT_EQ(Text("IDE_AMOUNT"), "") << "built anew from its description";
    // Names that are no define, or windows no slot shows: nothing.
    const std::vector<long> open = OpenWindows();
    EXPECT_EQ(client.RunScript("RecreateUnknown", nullptr), 1);
    EXPECT_EQ(OpenWindows(), open);
    // Without a name: the foreground window, when there is one, in the next pass.
    EXPECT_EQ(client.RunScript("RecreateForeground", nullptr), 1);
    EXPECT_EQ(client.GetState(), CCashierClient::kIdle);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CCashierClientScriptTest, SelectComboCtrlChoosesTheFirstEntryWhoseNameBeginsAlike)
{
    ASSERT_EQ(client.RunScript("OpenCards", nullptr), 1);
    struct Case {
        const char* script;
        const char* selected;
    };
    const Case cases[] = {
        {"PickMaster", "IDX_MASTER"},
        {"PickVisaStar", "IDX_VISA_GOLD"},
        {"PickMaster", "IDX_MASTER"},
        {"PickVisa", "IDX_VISA_GOLD"}, // a longer define name still begins alike
        {"PickNone", "IDX_VISA_GOLD"}, // no match: unchanged
        {"PickMaster", "IDX_MASTER"},
        {"PickLowerCase", "IDX_MASTER"}, // letter case counts: unchanged
    };
    // The entries as the client's list fills make them: texts with define ids.
    auto* box = static_cast<CCombobox*>(client.FindControl(0, Id("IDC_CARDS")));
    ASSERT_NE(box, nullptr);
    for (const char* name : {"IDX_VISA_GOLD", "IDX_VISA", "IDX_MASTER"}) {
        CStatic* entry = CEntryList::NewText(const_cast<char*>(name), 140, 20, CNTRL_TRANSPARENT);
        ASSERT_NE(entry, nullptr);
        entry->SetID(Id(name));
        ASSERT_EQ(box->Add(entry), 1);
    }
    for (const Case& c : cases) {
        EXPECT_EQ(client.RunScript(c.script, nullptr), 1) << c.script;
        EXPECT_EQ(SelectedEntry(), c.selected) << c.script;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CCashierClientScriptTest, MoveSkipsUnknownControlsAndWantsTriples)
{
    ASSERT_EQ(client.RunScript("OpenTwo", nullptr), 1);
    CControlBase* amount = client.FindControl(0, Id("IDE_AMOUNT"));
    CControlBase* send = client.FindControl(0, Id("IDB_SEND"));
    long x = 0, y = 0;
    EXPECT_EQ(client.RunScript("MoveFour", nullptr), 0);
    amount->GetPos(x, y);
    EXPECT_EQ(x, 10) << "a broken command moves nothing";
    EXPECT_EQ(client.RunScript("MoveThree", nullptr), 1);
    amount->GetPos(x, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, -4);
    send->GetPos(x, y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 60);
}

TEST_F(CCashierClientScriptTest, SelectRadioOrCheckChecksAndRunsTheControlsScript)
{
    ASSERT_EQ(client.RunScript("OpenTwo", nullptr), 1);
    ASSERT_EQ(client.RunScript("CheckAgree", nullptr), 1);
    EXPECT_EQ(client.FindControl(0, Id("IDC_AGREE"))->GetState(), kGuiChecked);
    // The event comes through the window manager, as the player's would.
    xHandler();
    EXPECT_EQ(client.GetState(), CCashierClient::kRunScript);
    EXPECT_EQ(client.GetScriptToRun(), "IDC_AGREE");
}

TEST_F(CCashierClientScriptTest, FocusAndColourCommandsSkipUnknownNames)
{
    ASSERT_EQ(client.RunScript("OpenTwo", nullptr), 1);
    EXPECT_EQ(client.RunScript("Focus", nullptr), 1);
    EXPECT_EQ(client.RunScript("Colour", nullptr), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CCashierClientScriptTest, NewTransferKeepsTheOldOneForOldTransfer)
{
    ASSERT_EQ(client.RunScript("NewDeposit", nullptr), 1);
    ASSERT_NE(client.GetCurrentTransfer(), nullptr);
    TCashierTransfer* deposit = client.GetCurrentTransfer();
    EXPECT_EQ(deposit->windowId, Id("IDW_DEPOSIT"));
    ASSERT_EQ(client.RunScript("NewOther", nullptr), 1);
    EXPECT_EQ(client.GetCurrentTransfer()->windowId, Id("IDW_OTHER"));
    EXPECT_EQ(client.RunScript("NewUnknown", nullptr), 1);
    EXPECT_EQ(client.GetCurrentTransfer()->windowId, Id("IDW_OTHER"));
    EXPECT_EQ(client.RunScript("NewDeposit", nullptr), 1);
    EXPECT_EQ(client.GetCurrentTransfer(), deposit) << "an existing system is meant again";
    EXPECT_EQ(client.GetTransfers().size(), 2u);
    ASSERT_EQ(client.RunScript("Old", nullptr), 1);
    EXPECT_EQ(client.GetCurrentTransfer()->windowId, Id("IDW_OTHER"));
    ASSERT_EQ(client.RunScript("Old", nullptr), 1);
    EXPECT_EQ(client.GetCurrentTransfer()->windowId, Id("IDW_OTHER")) << "nothing saved: the current stays";
    CKCBL* list = client.GetCurrentTransfer()->list.get();
    list->MainChunk();
    list->FirstItem();
    EXPECT_STREQ(list->GetString(0), "ReqTransfer");
    EXPECT_STREQ(list->GetString(1), "IDW_OTHER");
}

// A reply script of `count` commands, each made by `command` from its index,
// entered and ready to run.
std::unique_ptr<CKCBL> ReplyScript(long count, const std::function<std::string(long)>& command)
{
    std::string text = "{ = CashierScript\n";
    for (long i = 0; i < count; ++i)
        text += "    " + command(i) + "\n";
    text += "}\n";
    auto reply = MakeReply(text);
    reply->FirstItem();
    EXPECT_EQ(reply->FindSubChunk("CashierScript"), 1);
    EXPECT_EQ(reply->EnterChunk(), 1);
    return reply;
}

TEST_F(CCashierClientScriptTest, AReplyOfManyTextCodesKeepsEachKeyOnceWithItsLastValue)
{
    // Four MiB of codes, each key twice, the second time in other letters:
    // every key stays once, with its later value, in the order of the later.
    constexpr long kKeys = 100000;
    auto reply = ReplyScript(2 * kKeys, [](long i) {
        const long key = i < kKeys ? i : 2 * kKeys - 1 - i;
        return std::string(i < kKeys ? "TextCode = code" : "textcode = CODE") + std::to_string(key) + ", value"
            + std::to_string(i);
    });
    ASSERT_EQ(client.RunScript(nullptr, reply.get()), 1);
    const auto& codes = client.GetTextCodes();
    ASSERT_EQ(codes.size(), static_cast<size_t>(kKeys));
    EXPECT_EQ(codes.front().code + "=" + codes.front().text, "CODE99999=value100000");
    EXPECT_EQ(codes.back().code + "=" + codes.back().text, "CODE0=value199999");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CCashierClientScriptTest, AReplyShowsABoundedNumberOfBoxesAndTellsOfTheRest)
{
    // Messages, then unknown commands (each shown as well): the player sees
    // ten boxes and then one that says the rest was left.
    for (const char* command : {"ShowMessage = hello", "NoSuchCommand = 1"}) {
        boxes.clear();
        auto reply = ReplyScript(1000, [command](long) { return std::string(command); });
        EXPECT_EQ(client.RunScript(nullptr, reply.get()), 0) << command;
        ASSERT_EQ(boxes.size(), 11u) << command;
        EXPECT_EQ(boxes.back(), "Cashier error: The server's reply asks for more messages than one reply may show; "
                                "the rest of it was not run")
            << command;
    }
    // Ten are fine.
    boxes.clear();
    auto reply = ReplyScript(10, [](long) { return std::string("ShowMessage = hello"); });
    EXPECT_EQ(client.RunScript(nullptr, reply.get()), 1);
    EXPECT_EQ(boxes, Texts(10, "Cashier message: hello"));
}

} // namespace
