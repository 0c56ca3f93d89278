#pragma once
// Support of the panel tests: an off-screen 800 x 600 screen with the window
// manager, the BMP picture type, the staged working folder's scripts,
// pictures and fonts reachable from the test's scratch folder, and a table
// that records what the panel asks of it.

#include <memory>
#include <string>
#include <vector>

#include "common/chat/CChatClient.h"
#include "common/table/panel/CPanelTable.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/gui/CResData.h"
#include "corekit/testing/ScreenTestSupport.h"
#include "corekit/win/CBMPPic.h"


// A mouse the test puts by hand.
class CPanelMouse : public CMouseBase {
public:
    long Init() override { return 1; }
    // buttons: bit 0 left, bit 1 right.
    void Put(long x, long y, long buttons = 0)
    {
        m_x = static_cast<int32_t>(x);
        m_y = static_cast<int32_t>(y);
        UpdateButtons(buttons & 1, buttons & 2, buttons & 4);
    }
};

class CFakePanelTable : public CPanelTable {
public:
    CFakePanelTable();

    double GetCash() override { return cash; }
    long CheckCash(double amount) override { return cash >= amount ? 1 : 0; }
    long SetCurrentChip(long value) override
    {
        currentChip = value;
        return 1;
    }
    long GetCurrentChip() const override { return currentChip; }
    long PlayButtonSound() override { return Note("sound"); }
    long RightUpCallback() override { return Note("rightUp"); }
    const char* GetHelpURL() override { return helpUrl.c_str(); }
    const char* GetHelpErrText() override { return helpError; }
    const char* helpError = "No browser: ";
    long ShowServerMsg(const char* title, const char* text, long icon) override;
    long ExitGame() override { return Note("exit"); }
    long FinishBet() override { return Note("finishBet"); }
    long SetOldBet() override { return Note("oldBet"); }
    long OptionsChanged() override { return Note("options"); }
    long SendRequestAnswer(long answer) override { return Note("answer " + std::to_string(answer)); }
    long RestartToForReal() override { return Note("forReal"); }
    long GetPanelTableId() override { return tableId; }
    const char* GetPanelTableType() override { return "tt"; }
    CChatClient* GetPanelChatClient() override { return &chat; }
    long IsPanelRealMoney() override { return realMoney; }
    const char* GetPanelPlayerName() override { return playerName.c_str(); }

    long Note(const std::string& what)
    {
        calls.push_back(what);
        return 1;
    }

    double cash = 1000;
    long currentChip = 0;
    long tableId = 1007;
    long realMoney = 1;
    std::string helpUrl;
    std::string playerName = "Quinn";
    std::vector<std::string> calls;
    CChatClient chat;
};

class CPanelFixture : public CScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the game's script: the staged panel script named by string
    // 11000, "mainFont" and value 20001.
    CResData& GameScript();
    // Gives the chat client the user list (names in order).
    void SetUsers(const std::vector<std::string>& names);
    // The colour of a pixel of a bitmap.
    static TRGBA BitmapPixel(CBitmap* bitmap, long x, long y);

    CPanelMouse m_mouse;
    std::unique_ptr<CBMPPic> m_bmp;
    std::unique_ptr<CResData> m_game;
    CFakePanelTable m_table;
};

// The staged working folder (build/stage).
std::string PanelStageDir();
