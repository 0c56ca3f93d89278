/*
 * Drives the GUI without real devices and logs what happens. CGuiTest::SetUp puts the fake mouse
 * and keyboard into glb and creates the window manager over an off-screen screen. Tests then add
 * windows and run InputPass or DrawPass, which send system messages 3 and 2; m_seen collects what
 * the windows receive and m_callbacks what reaches Callback. TearDown takes it all down in the
 * reverse sense, manager first, windows after.
 */
#include "corekit/testing/GuiTestSupport.h"

#include <ostream>

#include "corekit/SGlobals.h"
#include "corekit/testing/GuiScriptFiles.h"
#include "corekit/win/CBMPPic.h"

// Callback is static and has no test object to write to, so it finds the running test's list here;
// while this is null it drops the event.
std::vector<TSeen>* CGuiTest::s_callbacks = nullptr;

std::ostream& operator<<(std::ostream& out, const TSeen& seen)
{
    return out << "{" << seen.who << ": " << seen.type << ", " << seen.a << ", " << seen.b << ", " << seen.value
               << "}";
}

long CRecordingWindow::GuiMsgHandler(long type, long a, long b, long value, void* data)
{
    // Keys carry a pointer: the log keeps the key code.
    const long logged = type == 0 && value ? reinterpret_cast<const TQueueChar*>(value)->key : value;
    if (log)
        log->push_back({ GetID(), type, a, b, logged });
    // Runs after the event is logged but before the answer is chosen, so onEvent can still change
    // mouseAnswer for this same event.
    if (onEvent)
        onEvent(type);
    if (type == 8 && mouseAnswer >= 0)
        return mouseAnswer;
    return CWindow::GuiMsgHandler(type, a, b, value, data);
}

long CRecordingControl::GuiMsgHandler(long type, long a, long b, long value, void* /*data*/)
{
    const long logged = type == 0 && value ? reinterpret_cast<const TQueueChar*>(value)->key : value;
    if (log)
        log->push_back({ GetID(), type, a, b, logged });
    if (onEvent)
        onEvent(type);
    // Nothing is routed on to CControlBase: type 8 gets mouseAnswer, every other type gets 1.
    return type == 8 ? mouseAnswer : 1;
}

CInputScript::CInputScript(std::function<void(long pass)> step)
    : m_step(std::move(step))
{
    RegisterMsgSys(this, 3, 200);
}

CInputScript::~CInputScript()
{
    UnRegisterMsgSysAll(this);
}

long CInputScript::MsgHandler(unsigned long type, long /*a*/, long /*b*/)
{
    if (type == 3)
        m_step(m_pass++);
    return 1;
}

void CGuiTest::SetUp()
{
    CScreenTest::SetUp();
    MakeScreen(320, 240, 24);
    glb->mouse = &m_mouse;
    glb->keyboard = &m_keyboard;
    m_manager = glb->winCtrl;
    ASSERT_NE(m_manager, nullptr);
    ASSERT_EQ(m_manager->Create(), 1);
    m_manager->SetDefaultFont(&m_font.font);
    s_callbacks = &m_callbacks;
}

void CGuiTest::TearDown()
{
    if (glb) {
        // The manager must let go of the windows while they still exist, so this comes before
        // m_windows.clear().
        if (glb->winCtrl)
            glb->winCtrl->RemoveAll();
        glb->mouse = nullptr;
        glb->keyboard = nullptr;
    }
    m_windows.clear();
    s_callbacks = nullptr;
    CScreenTest::TearDown();
}

CRecordingWindow* CGuiTest::AddWindow(long id, long x, long y, long w, long h, long flags, bool callback)
{
    // Each window has its own heap block, so the returned pointer stays valid when m_windows
    // grows.
    m_windows.push_back(std::make_unique<CRecordingWindow>());
    CRecordingWindow* window = m_windows.back().get();
    window->Create(id, nullptr, x, y, w, h, flags);
    window->log = &m_seen;
    EXPECT_EQ(m_manager->AddWindow(window, callback ? Callback : nullptr, nullptr), 1);
    return window;
}

std::vector<long> CGuiTest::Order()
{
    std::vector<long> ids;
    // This walk moves the manager's own current position, so a call from inside another First/Next
    // loop would lose that loop's place.
    for (m_manager->First(); m_manager->Exists(); m_manager->Next())
        ids.push_back(m_manager->GetWindow()->GetID());
    return ids;
}

void CGuiTest::InputPass()
{
    SendMsgSys(3, 0, 0);
}

void CGuiTest::DrawPass()
{
    SendMsgSys(2, 0, 0);
}

void CGuiTest::Callback(long type, long windowId, long controlId, long value, void* /*data*/)
{
    // -1 in the first field marks a callback entry; a and b then hold the window id and the
    // control id.
    if (s_callbacks)
        s_callbacks->push_back({ -1, type, windowId, controlId, value });
}

void CGuiScriptTest::SetUp()
{
    CGuiTest::SetUp();
    m_bmp = std::make_unique<CBMPPic>();
    std::string reason;
    ASSERT_TRUE(xWriteGuiTestFiles(&m_font.font, reason)) << reason;
}

void CGuiScriptTest::TearDown()
{
    m_bmp.reset();
    CGuiTest::TearDown();
}

std::string CGuiScriptTest::Error()
{
    return glb->error.GetError(nullptr);
}
