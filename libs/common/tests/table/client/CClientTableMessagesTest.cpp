// The client table's boxes from the staged message script on an off-screen
// screen: the server message box with its icon, the max-round box of a
// play-money table and the deposit box of a real-money table, and what
// their answers do.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "common/core/TServerMsg.h"
#include "common/table/panel/CPanel.h"
#include "common/testing/CTestGame.h"
#include "common/testing/PanelTestSupport.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CScrollText.h"
#include "corekit/gui/xGuiFlags.h"
#include <string>
#include "common/testing/CScriptedTableClient.h"
#include "corekit/SGlobals.h"
#include "corekit/xHandler.h"
#include "corekitcomm/xComm.h"

namespace {

long s_boxEvents = 0;

void GameBoxCallback(long, long, long, long, void*)
{
    ++s_boxEvents;
}

class CClientTableMessagesTest : public CPanelFixture {
protected:
    void SetUp() override
    {
        CPanelFixture::SetUp();
        ASSERT_EQ(xCommStartup(glb, sglb), 1);
    }

    void TearDown() override
    {
        if (client)
            client->ExitTable();
        client.reset();
        xCommClosedown();
        CPanelFixture::TearDown();
    }

    // ownCallback: the game gives the server message box a callback of its
    // own.
    void Start(long realMoney, bool ownCallback = true)
    {
        client = std::make_unique<CTestGameClient>();
        client->SetPlayerId(5);
        client->SetServerMsgPointer(&record);
        if (ownCallback)
            client->SetMsgBoxCallback(GameBoxCallback);
        ASSERT_EQ(client->InitTable(79, realMoney, 0, 0, 0), 1) << xCurrentErrorText();
        ASSERT_NE(client->messageRes, nullptr);
    }

    void Message(uint8_t action, uint8_t icon)
    {
        record = {};
        record.action = action;
        record.icon = icon;
        std::strcpy(record.title, "Casino news");
        std::strcpy(record.text, "The tables close for maintenance at midnight.");
        record.pending = 1;
    }

    // The icon's pixel against the strip's pixel of that icon.
    void ExpectIcon(long index)
    {
        ASSERT_NE(client->serverMsgIcon, nullptr);
        CBitmap* strip = client->messageRes->GetBm("iconBm");
        ASSERT_NE(strip, nullptr);
        for (long y : { 10L, 24L, 40L }) {
            TRGBA want = BitmapPixel(strip, index * kServerMsgIconSize + 24, y);
            TRGBA got = BitmapPixel(client->serverMsgIcon, 24, y);
            EXPECT_EQ((std::array<int, 3> { got.r, got.g, got.b }), (std::array<int, 3> { want.r, want.g, want.b }))
                << "icon " << index << " row " << y;
        }
    }

    TServerMsg record {};
    std::unique_ptr<CTestGameClient> client;
};

} // namespace

TEST_F(CClientTableMessagesTest, AServerMessageShowsInItsBoxAndItsClosingLeavesTheTable)
{
    Start(0);
    Message(kServerMsgLeaveTable, 3);
    ASSERT_EQ(client->ClientHandler(), 1) << xCurrentErrorText();
    ASSERT_EQ(client->ServerMsgShowing(), 1);
    EXPECT_EQ(record.pending, 0);
    EXPECT_STREQ(client->serverMsgBox->GetCtrl(kServerMsgTextCtrl)->GetTextBuffer(0), record.text);
    EXPECT_STREQ(client->serverMsgBox->GetCtrl(kServerMsgTitleCtrl)->GetTextBuffer(0), "Casino news");
    ExpectIcon(3);
    // The player closes it: the game's callback asks for its end.
    client->WantDestroyServerMsg();
    ASSERT_EQ(client->ClientHandler(), 1);
    EXPECT_EQ(client->ServerMsgShowing(), 0);
    EXPECT_EQ(client->leaveSent, 1);
    EXPECT_EQ(record.leave, 0);
}

// A game that gives the box no callback of its own (Help's "Failed to find
// browser" and the server's word at most tables) still shows it, and the
// player's press and release on its OK close it at the next pass.
TEST_F(CClientTableMessagesTest, WithoutAGamesCallbackTheServerMessageStillShowsAndItsOkClosesIt)
{
    Start(0, false);
    Message(0, 0);
    ASSERT_EQ(client->ClientHandler(), 1) << xCurrentErrorText();
    ASSERT_EQ(client->ServerMsgShowing(), 1);
    EXPECT_EQ(record.pending, 0);
    EXPECT_STREQ(client->serverMsgBox->GetCtrl(kServerMsgTextCtrl)->GetTextBuffer(0), record.text);
    CControlBase* ok = client->serverMsgBox->GetCtrl(kServerMsgCloseCtrl);
    ASSERT_NE(ok, nullptr);
    long x = 0;
    long y = 0;
    long width = 0;
    long height = 0;
    ok->GetPos(x, y);
    ok->GetSize(width, height);
    for (long buttons : { 0L, 1L, 0L })
        ok->GuiMsgHandler(kGuiMouse, x + width / 2, y + height / 2, buttons, nullptr);
    EXPECT_EQ(client->WantToDestroyServerMsg(), 1);
    ASSERT_EQ(client->ClientHandler(), 1) << xCurrentErrorText();
    EXPECT_EQ(client->ServerMsgShowing(), 0);
    EXPECT_EQ(client->leaveSent, 0) << "a message without an action leaves nothing";
    // Another control of the box (its icon) closes nothing.
    ASSERT_EQ(client->ShowServerMsg("Failed to find browser", "No browser", 0), 1);
    CControlBase* icon = client->serverMsgBox->GetCtrl(kServerMsgIconCtrl);
    ASSERT_NE(icon, nullptr);
    icon->GetPos(x, y);
    for (long buttons : { 0L, 1L, 0L })
        icon->GuiMsgHandler(kGuiMouse, x + 4, y + 4, buttons, nullptr);
    ASSERT_EQ(client->ClientHandler(), 1) << xCurrentErrorText();
    EXPECT_EQ(client->ServerMsgShowing(), 1);
}

TEST_F(CClientTableMessagesTest, AnIconBeyondTheStripTakesTheFirstAndActionThreeRaisesTheLeaveFlag)
{
    Start(0);
    Message(kServerMsgLeaveCasino, 200);
    ASSERT_EQ(client->ClientHandler(), 1) << xCurrentErrorText();
    ExpectIcon(0);
    ASSERT_EQ(client->DestroyServerMsg(), 1);
    EXPECT_EQ(record.leave, 1);
    EXPECT_EQ(client->leaveSent, 1);
}

TEST_F(CClientTableMessagesTest, APlayMoneyTableOffersRealMoneyEverySixthRound)
{
    Start(0);
    for (int round = 1; round <= 5; ++round) {
        client->CheckMaxRound();
        EXPECT_EQ(client->maxRoundBox, nullptr) << round;
    }
    client->CheckMaxRound();
    ASSERT_NE(client->maxRoundBox, nullptr);
    EXPECT_EQ(client->IsAllowedToBet(), 0);
    CClientTableBase::BoxCallback(2, kMaxRoundWindow, kBoxButtonYes, 0, client.get());
    ASSERT_EQ(client->ClientHandler(), 1);
    EXPECT_EQ(client->maxRoundBox, nullptr);
    EXPECT_EQ(client->WantRestart(), 1);
    EXPECT_EQ(client->leaveSent, 1);
}

TEST_F(CClientTableMessagesTest, ARealMoneyPlayerWithoutMoneyIsOfferedTheCashierAfterTheDelay)
{
    Start(1);
    for (int round = 1; round <= 7; ++round)
        client->CheckMaxRound();
    EXPECT_EQ(client->maxRoundBox, nullptr) << "never at a real-money table";
    client->money = 0.0;
    client->reconnectEnded = 1;
    client->reconnectEndTime = xGetTime();
    FakeClock::Advance(30000);
    ASSERT_EQ(client->ClientHandler(), 1);
    EXPECT_EQ(client->depositBox, nullptr);
    FakeClock::Advance(1);
    ASSERT_EQ(client->ClientHandler(), 1);
    ASSERT_NE(client->depositBox, nullptr);
    // "Not now" hides it until new money is known.
    CClientTableBase::BoxCallback(2, kDepositWindow, kBoxButtonNo, 0, client.get());
    ASSERT_EQ(client->ClientHandler(), 1);
    EXPECT_EQ(client->depositBox, nullptr);
    EXPECT_EQ(client->money, -1.0);
    ASSERT_EQ(client->ClientHandler(), 1);
    EXPECT_EQ(client->depositBox, nullptr);
    EXPECT_EQ(client->WantCashier(), 0);
}

TEST_F(CClientTableMessagesTest, TheScrollHandlerRunsThePanelsScrollText)
{
    Start(1);
    // Before the game set its panel up there is no scroll text to bind.
    EXPECT_EQ(client->ClientInitScroll(), 0);
    EXPECT_EQ(xCurrentErrorText(), "CClientTableBase::ClientInitScroll: The panel has no scroll text");
    ASSERT_EQ(client->panel->Init(&GameScript(), client.get(), 4, nullptr), 1) << xCurrentErrorText();
    ASSERT_EQ(client->ClientInitScroll(), 1) << xCurrentErrorText();
    auto* text = dynamic_cast<CScrollText*>(
        client->panel->GetDialog(CPanel::kScrollDlg)->GetCtrl(CPanel::kScrollText));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->IsScrolling(), 0);
    ASSERT_EQ(client->scrollHandler.AddMessage("Welcome to table 79"), 1);
    EXPECT_EQ(text->IsScrolling(), 1);
    EXPECT_NE(std::string(text->GetCopy()).find("Welcome to table 79"), std::string::npos);
    EXPECT_EQ(client->ClientExitScroll(), 1);
    EXPECT_EQ(text->IsScrolling(), 0);
    EXPECT_EQ(client->scrollHandler.GetMessageCount(), 0);
}

namespace {

// The released face of a box's button, as colour values.
std::vector<int> Face(CDialog* box, long control)
{
    CControlBase* button = box ? box->GetCtrl(control) : nullptr;
    const TCntrlColor* scheme = button ? button->GetLook().colors[0] : nullptr;
    std::vector<int> face;
    if (scheme)
        for (const TRGBA& c : scheme->color)
            face.insert(face.end(), { c.r, c.g, c.b });
    return face;
}

} // namespace

// A game's options script gives the buttons its look while it is loaded and
// takes the look with it when it goes (the options window closes): the
// boxes that come later still wear the message script's own buttons.
TEST_F(CClientTableMessagesTest, TheBoxesKeepTheirButtonsLookAfterAnotherScriptsLookCameAndWent)
{
    Start(0);
    ASSERT_EQ(client->ShowServerMsg("Casino news", "Before", 0), 1);
    const std::vector<int> own = Face(client->serverMsgBox, kServerMsgCloseCtrl);
    ASSERT_FALSE(own.empty());
    ASSERT_EQ(client->DestroyServerMsg(), 1);
    {
        std::ofstream("other.xrs") << "; script\n"
                                      "{ = Colors\n"
                                      "    Grey = \"1 2 3 0\", \"4 5 6 0\", \"7 8 9 0\", \"10 11 12 0\", \"13 14 15 0\", "
                                      "\"16 17 18 0\", \"19 20 21 0\", \"22 23 24 0\"\n"
                                      "}\n"
                                      "{ = Defaults\n"
                                      "    Button = Grey, Grey, Grey, Grey\n"
                                      "}\n";
        CResData other;
        ASSERT_EQ(other.Load("other.xrs"), 1) << xCurrentErrorText();
    }
    ASSERT_EQ(client->ShowServerMsg("Casino news", "After", 0), 1);
    EXPECT_EQ(Face(client->serverMsgBox, kServerMsgCloseCtrl), own) << "the server message's OK";
    for (int round = 0; round < 6 && !client->maxRoundBox; ++round)
        client->CheckMaxRound();
    ASSERT_NE(client->maxRoundBox, nullptr);
    for (long button : { kBoxButtonYes, kBoxButtonNo })
        EXPECT_EQ(Face(client->maxRoundBox, button), own) << button;
}
