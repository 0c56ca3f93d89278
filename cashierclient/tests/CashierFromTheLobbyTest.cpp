// The real-money road into the cashier without a window system: the casino's
// lobby, its "Cashier" button, the client's own steps loading the cashier
// plug-in from the program's folder with the player's words, the loopback
// cashier server and process, the automatic login, the first answer in the
// cashier's window, the player's leave, and the lobby again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CLobby.h"
#include "CMainClient.h"
#include "CProgramSteps.h"
#include "CashierTestSupport.h"
#include "common/options/CCountryList.h"
#include "corekit/ansi/CJPGPic.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xShell.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xHandler.h"
#include "xClientSystem.h"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;
constexpr long kCashierButton = 202;
constexpr long kOpenCashier = 28;
constexpr long kCashierRunning = 29;
constexpr long kCloseCashier = 30;

class CashierFromTheLobbyTest : public CCashierTest {
protected:
    void SetUp() override
    {
        CCashierTest::SetUp();
        for (const char* folder : {"sounds", "music"})
            fs::create_directory_symlink(std::string(CASINO_STAGE_DIR) + "/" + folder, folder);
        fs::copy_file(std::string(CASINO_STAGE_DIR) + "/games.txt", "games.txt");
        // The lobby's pictures are JPEG files.
        m_jpeg = std::make_unique<CJPGPic>();
        ASSERT_EQ(LoadClientScripts(), 1) << Error();
        // The plug-in is looked for beside the program only.
        xSetProgramFolder(fs::path(CASHIER_PLUGIN).parent_path().c_str());
        StartPeers();
        CreateAccount("ann", "pw of ann", 250.0);
    }
    void TearDown() override
    {
        m_client.reset();
        m_steps.reset();
        xSetProgramFolder(nullptr);
        FreeClientScripts();
        CCountryList::DumpList();
        m_jpeg.reset();
        CCashierTest::TearDown();
    }
    // A real-money client standing in its lobby, its cashier the peers'.
    void EnterLobby()
    {
        m_steps = std::make_unique<CProgramSteps>();
        m_client = std::make_unique<CMainClient>();
        ASSERT_EQ(m_client->StartUp(m_steps.get(), "127.0.0.1", 1, "127.0.0.1", 1, "127.0.0.1", server.Port(), nullptr,
                                    0, 0),
                  1)
            << Error();
        ASSERT_EQ(m_client->GetMode(), kModeRealMoney);
        TLoginRecord& login = m_client->GetLoginRecord();
        login.userName = "ann";
        login.password = "pw of ann";
        login.cash = 250.0;
        m_lobby = &m_steps->Lobby(*m_client);
        ASSERT_EQ(m_lobby->LoadGameMenu(), 1) << Error();
        ASSERT_EQ(m_lobby->Create(), 1) << Error();
        m_client->SetState(kStateLobby);
    }
    // The client's steps, one a pass, until it stands in the lobby again;
    // the states it went through.
    std::vector<unsigned long> RunToLobby(long count = 5000)
    {
        std::vector<unsigned long> states{static_cast<unsigned long>(m_client->GetState())};
        for (long pass = 0; pass < count; ++pass) {
            xHandler();
            const unsigned long next = m_steps->LobbyStep(*m_client, m_client->GetState());
            m_client->SetState(next);
            if (states.back() != next)
                states.push_back(next);
            if (next == kStateLobby)
                break;
        }
        return states;
    }
    static void Press(long window, long control)
    {
        glb->winCtrl->SendMessageA(kGuiReleased, window, control, 0, nullptr);
    }

    std::unique_ptr<CJPGPic> m_jpeg;
    std::unique_ptr<CProgramSteps> m_steps;
    std::unique_ptr<CMainClient> m_client;
    CLobby* m_lobby = nullptr;
};

TEST_F(CashierFromTheLobbyTest, TheLobbysCashierLogsInShowsTheFirstAnswerAndLeavesToTheLobby)
{
    ASSERT_NO_FATAL_FAILURE(EnterLobby());
    m_lobby->Event(kGuiReleased, kLobbyWindow, kCashierButton, 0);
    ASSERT_EQ(m_client->GetState(), kOpenCashier);

    std::string balance;
    bool left = false;
    onPass = [&](long) {
        // The first answer's balance in the cashier's window, then the
        // player leaves through the end window.
        CControlBase* shown = balance.empty() ? WindowControl(kCashierMainWindow, kCashierBalanceText) : nullptr;
        if (shown && shown->GetText() && std::string(shown->GetText()).find("250.00") != std::string::npos) {
            balance = shown->GetText();
            Press(kCashierMainWindow, kCashierCloseButton);
        }
        if (WindowOpen(kCashierEndWindow) && !left) {
            left = true;
            Press(kCashierEndWindow, kCashierEndLeave);
        }
    };
    const std::vector<unsigned long> states = RunToLobby();
    onPass = nullptr;
    EXPECT_EQ(states, (std::vector<unsigned long>{kOpenCashier, kCashierRunning, kCloseCashier, kStateLobby}))
        << Error();
    // One currency: the cashier names the one the lobby writes the same
    // account's money in.
    EXPECT_EQ(balance, "Your balance:  250.00 USD");
    const CControlBase* lobbyCash = WindowControl(kLobbyWindow, kLobbyCash);
    ASSERT_NE(lobbyCash, nullptr);
    EXPECT_STREQ(lobbyCash->GetText(), "$250.00");
    EXPECT_TRUE(left);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_FALSE(WindowOpen(kCashierMainWindow));
    EXPECT_FALSE(WindowOpen(kCashierEndWindow));

    // The process hears the leave in the passes after it.
    RunUntil([&] { return !process.Items().empty() && process.Items().back() == "CashierQuit"; }, 50);
    EXPECT_EQ(server.Received(), (Texts{"MayEnter", "RequestCashierServer"}));
    const Texts& items = process.Items();
    ASSERT_FALSE(items.empty());
    EXPECT_NE(std::find(items.begin(), items.end(), "Login"), items.end()) << "the automatic login";
    EXPECT_NE(std::find(items.begin(), items.end(), "ReqTextCodes"), items.end());
    EXPECT_EQ(items.back(), "CashierQuit");
}

} // namespace
