#pragma once
// Support of the cashier's tests: an off-screen 800 x 600 screen with the
// window manager, the staged scripts, pictures and fonts in the test's
// folder, the communication library trusting a test authority made for the
// test, and the loopback cashier server and cashier process served inside
// the main loop's passes (the loop's wait step runs them and moves the fake
// clock). The cashier process's account book is the test's folder.
//
// The framework's message boxes and the cashier's own boxes are answered by
// the fixture's input script while answerBoxes is set (the default), and
// every box shown is recorded as "title: text".

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CApplication.h"
#include "CCashierClient.h"
#include "CCashierClientApp.h"
#include "CCashierPeer.h"
#include "corekit/testing/StagedScreenTest.h"
#include "corekitcomm/testing/TestPki.h"

class CControlBase;
class CConnection;
class CKCBL;
class CResData;
class CCommNode;
class CInputScript;

// The staged cashier's main window a player meets, with the balance and the
// close button (the end window's ids are the application's).
constexpr long kCashierMainWindow = 1001;
constexpr long kCashierBalanceText = 1011;
constexpr long kCashierCloseButton = 1016;

class CCashierTest : public CStagedScreenTest {
public:
    CCashierTest();
    ~CCashierTest() override;

protected:
    void SetUp() override;
    void TearDown() override;

    // Both peers listening; the server names the process on 127.0.0.1.
    void StartPeers();
    // A player of the account book; his id.
    long CreateAccount(const char* name, const char* password, double cash = 250.0, const char* nick = "Lucky",
                       const char* country = "NLD", const char* email = "lucky@example.org");
    // The cashier's script and a connection made with it to the peers
    // (started); null with a test failure when it does not become ready.
    std::unique_ptr<CConnection> ConnectToPeers(CResData* script, unsigned long limit = 100);
    // Runs main-loop passes until the condition holds or the passes are used
    // up; whether it holds.
    bool RunUntil(const std::function<bool()>& done, long passes = 3000);
    static std::string Error();
    // The screen as 800 x 600 RGB pixels, rows top to bottom.
    static std::vector<uint8_t> ScreenRgb();
    // Whether a window of that id is registered with the window manager.
    static bool WindowOpen(long windowId);
    // A control of a registered dialog, by its define id; null when none.
    static CControlBase* WindowControl(long windowId, long controlId);
    // The texts of the entries of a combobox or listbox (none without it),
    // looked at while its window's callback is away.
    static std::vector<std::string> EntriesOf(CControlBase* list);

    CCasinoPeer server;
    CCashierPeer process;
    // Runs in every pass of the main loop, after the peers.
    std::function<void(long pass)> onPass;
    long passes = 0;
    bool answerBoxes = true;
    std::vector<std::string> boxes;

private:
    static void Pump(unsigned long ms);
    void AnswerBoxes();
    std::unique_ptr<CInputScript> m_input;
    TTestPki m_pki;
};

// A cashier of the test script (cashiertest.xrs) without a node, idle, its
// browser the test's (the addresses it was asked to open are kept).
class CCashierScriptTest : public CCashierTest {
protected:
    void SetUp() override;
    void TearDown() override;
    long Id(const char* name);
    // Whether a text code of that key (exact) is kept; the value of the
    // code, "<none>" when there is none.
    bool HasCode(const char* key);
    std::string Code(const char* key);
    // The scripts of the test script that ran (each marks itself with a
    // text code "<name>, ran"), the last run last.
    std::vector<std::string> Ran();
    // The window id of every slot, 0 where it is empty.
    std::vector<long> OpenWindows();
    // The text of a control of any open window; "<none>" without one.
    std::string Text(const char* control);
    // The texts of the entries of a combobox or listbox of any open window.
    std::vector<std::string> Entries(const char* control);
    // The text of its selected entry; "<none>" without one.
    std::string Selected(const char* control);
    // The player selects the entry (counting from 1) as with the mouse: the
    // window callback hears event 15.
    void Choose(const char* control, long entry);

    static std::vector<std::string> s_opened;
    CCashierClient client;
};

// An application frame for the parts of the cashier that show its boxes.
class CTestApplication : public CApplication {
public:
    CTestApplication() : CApplication(0, nullptr) { AddTimer(kApplicationTimer); }
    long Initialize() override { return 1; }
    long Exit() override { return 1; }
    long Run() override { return 1; }
    long Ticker() override { return 1; }
};

// Items of a VIVU document for the readers' tests: the reply is parsed from
// text and positioned inside its envelope as the cashier's receive leaves it.
std::unique_ptr<CKCBL> MakeReply(const std::string& text);
