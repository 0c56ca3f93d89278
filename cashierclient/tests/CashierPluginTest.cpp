// The cashier plug-in as the casino runs it: loaded by its file, handed the
// host's globals, started with the words the casino builds, ticked once per
// pass of the host's loop until it ends, and freed. Against the loopback
// cashier server and process: login, the first answer, the cashier window,
// the server's raw packets, a lost link and a start without a server.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CashierTestSupport.h"
#include "common/core/CMessageBox.h"
#include "common/options/CCountryList.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xHandler.h"
#include "xGameLaunch.h"

namespace {

using Texts = std::vector<std::string>;

class CashierPluginTest : public CCashierTest {
protected:
    void SetUp() override
    {
        CCashierTest::SetUp();
        m_module = dlopen(CASHIER_PLUGIN, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_module, nullptr) << dlerror();
        auto inherit = reinterpret_cast<long (*)(SGlobals*, SSysGlobals*, const char**)>(
            dlsym(m_module, "DynamicLibraryInheritCorekit"));
        m_init = reinterpret_cast<TCashierInit>(dlsym(m_module, "CashierInit"));
        m_ticker = reinterpret_cast<TCashierTicker>(dlsym(m_module, "CashierTicker"));
        m_exit = reinterpret_cast<TCashierExit>(dlsym(m_module, "CashierExit"));
        ASSERT_TRUE(inherit && m_init && m_ticker && m_exit);
        const char* error = nullptr;
        ASSERT_EQ(inherit(glb, sglb, &error), 1);
        StartPeers();
        m_player = CreateAccount("ann", "pw of ann", 250.0);
    }
    void TearDown() override
    {
        if (m_module) {
            m_exit();
            dlclose(m_module);
        }
        CCountryList::DumpList();
        CCashierTest::TearDown();
    }
    // CashierInit with the casino's words for these servers and player.
    long Init(const std::vector<std::string>& words)
    {
        std::vector<std::vector<char>> copies;
        std::vector<char*> list;
        for (const std::string& word : words) {
            copies.emplace_back(word.begin(), word.end());
            copies.back().push_back(0);
        }
        for (std::vector<char>& copy : copies)
            list.push_back(copy.data());
        list.push_back(nullptr);
        return m_init(nullptr, 0, static_cast<long>(words.size()), list.data());
    }
    std::vector<std::string> Words(const char* user = "ann", const char* password = "pw of ann")
    {
        return CashierArguments("127.0.0.1", server.Port(), "", user, password);
    }
    // The host's loop: xHandler and one CashierTicker a pass, until the
    // cashier ends (false when it did not in time).
    bool RunCashier(const std::function<void()>& each = nullptr, long count = 5000)
    {
        for (long pass = 0; pass < count; ++pass) {
            xHandler();
            if (each)
                each();
            if (!m_ticker())
                return true;
        }
        return false;
    }
    static void Press(long window, long control)
    {
        glb->winCtrl->SendMessageA(kGuiReleased, window, control, 0, nullptr);
    }

    void* m_module = nullptr;
    TCashierInit m_init = nullptr;
    TCashierTicker m_ticker = nullptr;
    TCashierExit m_exit = nullptr;
    long m_player = 0;
};

TEST_F(CashierPluginTest, TheCashierLogsInShowsTheFirstAnswerAndLeaves)
{
    CFont* font = glb->winCtrl->GetDefaultFont();
    ASSERT_EQ(Init(Words()), 1);
    bool mainShown = false;
    bool endShown = false;
    ASSERT_TRUE(RunCashier([&] {
        if (WindowOpen(kCashierMainWindow) && !mainShown) {
            mainShown = true;
            Press(kCashierMainWindow, kCashierCloseButton);
        }
        if (WindowOpen(kCashierEndWindow) && !endShown) {
            endShown = true;
            Press(kCashierEndWindow, kCashierEndLeave);
        }
    }));
    EXPECT_TRUE(mainShown);
    EXPECT_TRUE(endShown);
    EXPECT_EQ(m_exit(), 1);
    EXPECT_EQ(glb->winCtrl->GetDefaultFont(), font) << "the host's font is given back";
    // The process here hears the last packet in the host's next passes.
    RunUntil([&] { return !process.Items().empty() && process.Items().back() == "CashierQuit"; }, 50);
    EXPECT_EQ(server.Received(), (Texts{"MayEnter", "RequestCashierServer"}));
    EXPECT_EQ(process.Received(), (Texts{"PingPong", "RequestNode"}));
    const Texts& items = process.Items();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front(), "SendCountryList");
    EXPECT_NE(std::find(items.begin(), items.end(), "ReqTextCodes"), items.end());
    EXPECT_EQ(items.back(), "CashierQuit");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_FALSE(WindowOpen(kCashierMainWindow));
}

TEST_F(CashierPluginTest, TheServersRawPacketsAreAnsweredAndShown)
{
    std::vector<uint8_t> msg = {'M', 's', 'g', 0, 3};
    for (char c : std::string("Cashier news"))
        msg.push_back(static_cast<uint8_t>(c));
    msg.push_back(1);
    for (char c : std::string("Deposits are free today."))
        msg.push_back(static_cast<uint8_t>(c));
    msg.push_back(0);
    process.Script().rawAfterLogin = {{'P', 'i', 'n', 'g', 0}, msg};
    ASSERT_EQ(Init(Words()), 1);
    // The close is pressed in every pass once the message showed: the
    // cashier's quit stands whatever clicks follow it.
    ASSERT_TRUE(RunCashier([&] {
        if (WindowOpen(kCashierMainWindow) && !boxes.empty())
            Press(kCashierMainWindow, kCashierCloseButton);
        if (WindowOpen(kCashierEndWindow))
            Press(kCashierEndWindow, kCashierEndLeave);
    }));
    EXPECT_EQ(boxes, Texts{"Cashier news: Deposits are free today."});
    EXPECT_EQ(process.Received(), (Texts{"PingPong", "RequestNode", "Ping"}));
}

TEST_F(CashierPluginTest, ALostLinkSaysSoAndEndsTheCashier)
{
    ASSERT_EQ(Init(Words()), 1);
    bool stopped = false;
    ASSERT_TRUE(RunCashier([&] {
        if (WindowOpen(kCashierMainWindow) && !stopped) {
            stopped = true;
            process.Stop();
        }
    }));
    EXPECT_TRUE(stopped);
    EXPECT_EQ(boxes, Texts{"You were disconnected: Please restart the cashier"});
    EXPECT_FALSE(WindowOpen(kCashierEndWindow));
}

TEST_F(CashierPluginTest, AStartWithoutAServerFailsInItsFirstStageAndEnds)
{
    ASSERT_EQ(Init({"127.0.0.1"}), 1);
    ASSERT_TRUE(RunCashier());
    EXPECT_EQ(boxes, Texts{"Cashier: The cashier cannot be reached now. Please try again later."});
    EXPECT_EQ(server.Served(), 0);
}

TEST_F(CashierPluginTest, OneCashierAtATime)
{
    ASSERT_EQ(Init(Words()), 1);
    EXPECT_EQ(Init(Words()), 0);
    EXPECT_EQ(m_exit(), 1);
    EXPECT_EQ(m_ticker(), 0) << "no cashier runs after its exit";
    EXPECT_EQ(Init({"", "7100"}), 0) << "bad words fail the start";
    ASSERT_EQ(Init(Words()), 1) << "a new one may start";
}

} // namespace
