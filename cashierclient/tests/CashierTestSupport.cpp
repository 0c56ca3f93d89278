/*
 * Runs the cashier client against loopback peers from within the client's own main loop. Each wait
 * of xHandler() lands in Pump(), which serves the casino and cashier peers, calls the test's hook
 * and advances the fake clock, so a test makes progress only by running passes, as RunUntil() and
 * ConnectToPeers() do. The input script calls AnswerBoxes(), which records and closes message
 * boxes that would otherwise hold the loop up. CCashierScriptTest adds a client with the test
 * script on top and reads its windows and text codes. Setup goes from the base fixture outwards,
 * and teardown must undo it before the base fixture goes.
 */
#include "CashierTestSupport.h"

#include <poll.h>

#include <cstring>
#include <filesystem>

#include "CApplication.h"
#include "CConnection.h"
#include "common/core/CMessageBox.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/base/CMemScreen.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/gui/CCombobox.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CListbox.h"
#include "corekit/gui/CMultiEdit.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CTitlebar.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindow.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/GuiTestSupport.h"
#include "corekit/xHandler.h"
#include "corekitcomm/xComm.h"
#include "db/CDBConn.h"
#include "xCashierPacket.h"

namespace {

// Pump() is a static callback without a context argument, so it finds the running fixture here.
// Null outside a test, which makes Pump() do nothing.
CCashierTest* s_test = nullptr;
// The control ids AnswerBoxes() sends with kGuiReleased to close each kind of box.
constexpr long kOwnBoxClose = 15;
constexpr long kServerBoxClose = 13;

// Gives "" for a null window, a window that is no dialog, a missing control or a null text, so
// callers can join the result without checks.
std::string ControlText(CWindowBase* window, long id)
{
    auto* dialog = dynamic_cast<CDialog*>(window);
    CControlBase* control = dialog ? dialog->GetCtrl(id) : nullptr;
    return control && control->GetText() ? control->GetText() : "";
}

} // namespace

CCashierTest::CCashierTest() = default;
CCashierTest::~CCashierTest() = default;

void CCashierTest::SetUp()
{
    CStagedScreenTest::SetUp();
    ASSERT_EQ(xCommStartup(glb, sglb), 1);
    // Set before Pump is installed below, since Pump() reaches the peers through it.
    s_test = this;
    m_pki = MakeTestPki();
    ASSERT_FALSE(m_pki.caPem.empty());
    // The client side trusts the same test authority that signed the server certificate set next;
    // both come from one MakeTestPki() call, so they belong together.
    ASSERT_EQ(xCommSetTrustPem(m_pki.caPem.c_str()), 1);
    ASSERT_EQ(xCommSetServerCertificatePem(m_pki.serverCertPem.c_str(), m_pki.serverKeyPem.c_str()), 1);
    SetMinimumFrameTime(20);
    xSetXHandlerWaitMode(1);
    SetWaitTimeOrSocketsCallback(Pump);
    m_input = std::make_unique<CInputScript>([this](long) { AnswerBoxes(); });
}

void CCashierTest::TearDown()
{
    // The input script's lambda holds this fixture and the callback reaches the peers, so both are
    // taken away before the peers stop.
    m_input.reset();
    SetWaitTimeOrSocketsCallback(nullptr);
    xSetXHandlerWaitMode(0);
    server.Stop();
    process.Stop();
    xCommSetTrustPem(nullptr);
    // gtest runs TearDown() even after an ASSERT in SetUp() failed, so the globals or the window
    // manager may be missing here. The windows go while the communication library is still up.
    if (glb && glb->winCtrl)
        glb->winCtrl->RemoveAll();
    xCommClosedown();
    s_test = nullptr;
    CStagedScreenTest::TearDown();
}

void CCashierTest::Pump(unsigned long ms)
{
    if (!s_test)
        return;
    s_test->server.Pass();
    s_test->process.Pass();
    // The hook gets the number of passes already finished: 0 in the first pass, 1 in the second.
    if (s_test->onPass)
        s_test->onPass(s_test->passes);
    ++s_test->passes;
    // Fake time moves by exactly the wait the loop asked for, however long the pass really took.
    // Timeouts in a test therefore depend on passes and not on the machine's speed.
    FakeClock::Advance(static_cast<uint32_t>(ms));
    // A poll without descriptors is a real sleep of about 1 ms, which gives the loopback sockets
    // time to deliver between passes.
    poll(nullptr, 0, 1);
}

void CCashierTest::AnswerBoxes()
{
    if (!answerBoxes)
        return;
    CWinCtrl* manager = glb->winCtrl;
    // The framework's modal box.
    if (glb->msgBoxWindow && manager->FindEntry(glb->msgBoxWindow) && glb->msgBoxResult == 0) {
        const CTitlebar* bar = glb->msgBoxWindow->Titlebar();
        const char* title = bar && bar->GetCaption() ? bar->GetCaption()->GetText() : nullptr;
        const char* text = glb->defaultStatic ? glb->defaultStatic->GetText() : nullptr;
        boxes.push_back(std::string(title ? title : "") + ": " + (text ? text : ""));
        // A nonzero result answers the box. It also fails the test for 0 above, so a box that is
        // still registered at the next call is not recorded again.
        glb->msgBoxResult = 1;
    }
    // The cashier's own and server-message boxes.
    for (const auto& [window, close] : {std::pair{kMessageBoxOwn, kOwnBoxClose}, {kMessageBoxServer, kServerBoxClose}}) {
        TWinEntry* entry = manager->FindEntry(window);
        // A removed entry is already closing; it must be neither recorded nor clicked once more.
        if (!entry || entry->removed)
            continue;
        const std::string seen =
            ControlText(entry->window, kMessageBoxTitleControl) + ": " + ControlText(entry->window, kMessageBoxTextControl);
        // A box may still be open at the next call, so the same text is not added twice in a row.
        // Two separate boxes with equal texts, one right after the other, therefore count as one
        // entry in boxes.
        if (boxes.empty() || boxes.back() != seen)
            boxes.push_back(seen);
        manager->SendMessageA(kGuiReleased, window, close, 0, nullptr);
    }
}

void CCashierTest::StartPeers()
{
    // The process listens first because the server is given its port, which is read once it
    // listens.
    ASSERT_TRUE(process.Listen()) << Error();
    ASSERT_TRUE(server.Listen()) << Error();
    MakeCashierServer(server, process.Port());
}

// Writes through a database connection of its own, closed before returning. The checks are EXPECTs
// because ASSERT cannot be used in a function that returns a value; after a failure the id may be
// meaningless.
long CCashierTest::CreateAccount(const char* name, const char* password, double cash, const char* nick,
                                 const char* country, const char* email)
{
    CDBConn db;
    EXPECT_EQ(db.Init(), 1);
    c2dbUser record{};
    std::strcpy(record.userName, name);
    std::strcpy(record.password, password);
    std::strcpy(record.nick, nick);
    std::strcpy(record.countryCode, country);
    std::strcpy(record.email, email);
    long ok = 0;
    EXPECT_EQ(db.CreateUser(&record, 0, 0, 0, &ok), 1);
    // CreateUser() got the record by pointer, and its id is read only after that call.
    EXPECT_EQ(db.SetUserCash(record.id, cash, &ok), 1);
    db.Exit();
    return record.id;
}

std::unique_ptr<CConnection> CCashierTest::ConnectToPeers(CResData* script, unsigned long limit)
{
    auto connection = std::make_unique<CConnection>(script, limit);
    connection->SetTrustedHosts("127.0.0.1");
    if (!connection->Start("127.0.0.1", server.Port(), {}, {}, 0)) {
        ADD_FAILURE() << Error();
        return nullptr;
    }
    // Connect() is tried before each pass and the loop ends as soon as it succeeds. The default
    // limit of 100 allows 20 * 100 = 2000 passes.
    for (long pass = 0; pass < 20 * static_cast<long>(limit) && !connection->Connect(); ++pass)
        xHandler();
    if (!connection->IsReady()) {
        ADD_FAILURE() << "the connection did not become ready: " << Error();
        return nullptr;
    }
    connection->CloseStatusWindow();
    return connection;
}

// The condition is tested before each pass and once more after the last, so a change made by the
// final pass still counts. If it holds at the start, no pass runs; with a count of 0 it is only
// tested.
bool CCashierTest::RunUntil(const std::function<bool()>& done, long count)
{
    for (long pass = 0; pass < count; ++pass) {
        if (done())
            return true;
        xHandler();
    }
    return done();
}

std::string CCashierTest::Error()
{
    const char* text = glb ? glb->error.GetError(nullptr) : nullptr;
    return text ? text : "";
}

CControlBase* CCashierTest::WindowControl(long windowId, long controlId)
{
    // An entry marked as removed can still be found by its id, so it is treated as closed here and
    // in WindowOpen().
    TWinEntry* entry = glb->winCtrl->FindEntry(windowId);
    auto* dialog = entry && !entry->removed ? dynamic_cast<CDialog*>(entry->window) : nullptr;
    return dialog ? dialog->GetCtrl(controlId) : nullptr;
}

bool CCashierTest::WindowOpen(long windowId)
{
    TWinEntry* entry = glb->winCtrl->FindEntry(windowId);
    return entry && !entry->removed;
}

std::vector<uint8_t> CCashierTest::ScreenRgb()
{
    auto* screen = static_cast<CMemScreen*>(glb->activeScreen);
    const SVmode* mode = screen->GetActiveMode();
    const uint8_t* front = screen->GetFrontBuffer();
    // Turns a channel's bit shift into its byte within a 3-byte pixel: a shift of 16 gives 2 - 2 =
    // byte 0, a shift of 0 gives byte 2. The result is in red, green, blue order whatever order
    // the mode uses.
    const int red = 2 - static_cast<int>(mode->redShift / 8);
    const int green = 2 - static_cast<int>(mode->greenShift / 8);
    const int blue = 2 - static_cast<int>(mode->blueShift / 8);
    std::vector<uint8_t> rgb;
    rgb.reserve(800 * 600 * 3);
    for (long y = 0; y < 600; ++y) {
        // Rows are stepped by the pitch, which may be larger than the 2400 bytes of 800 pixels.
        const uint8_t* row = front + y * mode->pitch;
        for (long x = 0; x < 800; ++x)
            for (int channel : {red, green, blue})
                rgb.push_back(row[3 * x + channel]);
    }
    return rgb;
}

std::unique_ptr<CKCBL> MakeReply(const std::string& text)
{
    auto reply = std::make_unique<CKCBL>();
    EXPECT_EQ(reply->Import(text.c_str(), static_cast<long>(text.size())), 1) << text;
    // Moves into the envelope, so that a reader under test starts at the reply's own items.
    EnterCashierReply(reply.get());
    return reply;
}

// --- the test script's cashier ------------------------------------------------------------

std::vector<std::string> CCashierScriptTest::s_opened;

void CCashierScriptTest::SetUp()
{
    CCashierTest::SetUp();
    // copy_file throws if the target exists, so each test needs a fresh folder.
    std::filesystem::copy_file(CASINO_TEST_DATA "/cashiertest.xrs", "cashiertest.xrs");
    ASSERT_EQ(client.Init("cashiertest.xrs", nullptr, 1, ""), 1);
    client.SetState(CCashierClient::kIdle);
    // The list is static because the browser callback captures nothing; it would otherwise keep
    // the addresses of the previous test.
    s_opened.clear();
    CCashierClient::SetBrowser([](const char* address) -> long {
        s_opened.emplace_back(address);
        return 1;
    });
}

void CCashierScriptTest::TearDown()
{
    CCashierClient::SetBrowser(nullptr);
    // The client goes before the base teardown removes the windows and closes the communication
    // library.
    client.Exit();
    CCashierTest::TearDown();
}

long CCashierScriptTest::Id(const char* name)
{
    long id = 0;
    client.GetScript()->GetResId(name, &id);
    return id;
}

bool CCashierScriptTest::HasCode(const char* key)
{
    return Code(key) != "<none>";
}

std::string CCashierScriptTest::Code(const char* key)
{
    // The first code with the key wins if there are several.
    for (const TCashierTextCode& code : client.GetTextCodes())
        if (code.code == key)
            return code.text;
    return "<none>";
}

std::vector<std::string> CCashierScriptTest::Ran()
{
    std::vector<std::string> names;
    for (const TCashierTextCode& code : client.GetTextCodes())
        if (code.text == "ran")
            names.push_back(code.code);
    return names;
}

std::vector<long> CCashierScriptTest::OpenWindows()
{
    std::vector<long> ids;
    // The position in the result is the slot number, so empty slots are kept as 0.
    for (int slot = 0; slot < kCashierSlots; ++slot)
        ids.push_back(client.GetSlot(slot) ? client.GetSlot(slot)->GetID() : 0);
    return ids;
}

std::string CCashierScriptTest::Text(const char* control)
{
    CControlBase* found = client.FindControl(0, Id(control));
    if (auto* lines = dynamic_cast<CMultiEdit*>(found)) {
        char* text = nullptr;
        if (!lines->GetTextBuffer(text) || !text)
            return "";
        std::string copy = text;
        xFreeMem(text, __FILE__, __LINE__);
        return copy;
    }
    return found && found->GetText() ? found->GetText() : "<none>";
}

std::vector<std::string> CCashierScriptTest::Entries(const char* control)
{
    return EntriesOf(client.FindControl(0, Id(control)));
}

std::vector<std::string> CCashierTest::EntriesOf(CControlBase* found)
{
    std::vector<std::string> texts;
    long windowId = 0;
    CWindowBase* window = nullptr;
    if (!found || !found->GetParent(&windowId, &window))
        return texts;
    // The entries are looked at by selecting one after the other while the
    // window's callback is away: the client hears none of it. The
    // selection is put back.
    TWinEntry* entry = glb->winCtrl->FindEntry(windowId);
    const TWinCallback callback = entry ? entry->callback : nullptr;
    if (entry)
        entry->callback = nullptr;
    auto walk = [&texts](auto* list) {
        const long selected = list->GetSelected();
        for (long index = 1; index <= list->GetNumEntries(); ++index) {
            list->SetSelected(index);
            CControlBase* shown = list->GetSelectedControl();
            // An entry without a control or text still adds "", so the n-th text belongs to entry
            // n.
            texts.push_back(shown && shown->GetText() ? shown->GetText() : "");
        }
        // Must come before the callback is restored, or the client would hear this selection as a
        // player's choice.
        list->SetSelected(selected);
    };
    if (auto* box = dynamic_cast<CCombobox*>(found))
        walk(box);
    else if (auto* list = dynamic_cast<CListbox*>(found))
        walk(list);
    if (entry)
        entry->callback = callback;
    return texts;
}

std::string CCashierScriptTest::Selected(const char* control)
{
    CControlBase* found = client.FindControl(0, Id(control));
    CControlBase* shown = nullptr;
    if (auto* box = dynamic_cast<CCombobox*>(found))
        shown = box->GetSelectedControl();
    else if (auto* list = dynamic_cast<CListbox*>(found))
        shown = list->GetSelectedControl();
    return shown && shown->GetText() ? shown->GetText() : "<none>";
}

void CCashierScriptTest::Choose(const char* control, long entry)
{
    CControlBase* found = client.FindControl(0, Id(control));
    ASSERT_NE(found, nullptr) << control;
    // SetSelected raises event 15 through the window manager, as a click
    // in the list does.
    ASSERT_EQ(found->SetSelected(entry), 1) << control << " " << entry;
}
