/*
 * Runs the application's two message boxes from a timer. A pending server message is shown on a
 * tick and stays pending if showing fails. A press on a close button only sets a flag in
 * BoxCallback, and the next tick closes the box. The boxes and their script are created on first
 * use, shared through s_boxes, and freed by the destructor.
 */
#include "CApplication.h"

#include <cstring>
#include <memory>
#include <new>

#include "CException.h"
#include "common/core/CMessageBox.h"
#include "corekit/CErrorBase.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"

CApplication* CApplication::s_instance = nullptr;

namespace {

constexpr long kServerCloseControl = 13;
constexpr long kOwnCloseControl = 15;

// The message boxes are class-wide: one script and two windows, whatever
// application shows them.
struct TBoxes {
    // Declared first so that it is destroyed last: both boxes are shown with a pointer to this
    // script.
    std::unique_ptr<CResData> script;
    CMessageBox server;
    CMessageBox own;
    bool serverCloseRequested = false;
    bool ownCloseRequested = false;
};

TBoxes* s_boxes = nullptr;

// The boxes with the script loaded; null with the current error when the
// script cannot be loaded.
TBoxes* Boxes()
{
    if (!s_boxes)
        s_boxes = new (std::nothrow) TBoxes();
    if (!s_boxes)
        return nullptr;
    // The script is kept only after it has loaded, so a failed load is tried again on the next
    // call.
    if (!s_boxes->script) {
        std::unique_ptr<CResData> script(new (std::nothrow) CResData());
        if (!script || !script->Load(kMessageScript)) {
            xErrorTxt_Func("Failed to load message resource.", nullptr, 0);
            return nullptr;
        }
        s_boxes->script = std::move(script);
    }
    return s_boxes;
}

} // namespace

CApplication::CApplication(long count, char** list) : m_count(count), m_list(list)
{
    // Checked before anything is allocated. A constructor that throws runs no destructor, so
    // s_instance must still belong to the first application here.
    if (s_instance)
        throw CException("CApplication::CApplication()", "An instance of this object already exists (Singleton).",
                         __FILE__, __LINE__);
    m_serverMsg = new (std::nothrow) TServerMsg();
    if (!m_serverMsg)
        throw CException("CApplication::CApplication()", "Out of memory while creating the server message record.",
                         __FILE__, __LINE__);
    // Set last, so a construction that failed leaves no instance behind.
    s_instance = this;
}

CApplication::~CApplication()
{
    // Timers go first, so that no tick reaches the boxes or the message record while they are
    // being freed.
    RemoveAllTimers();
    if (s_boxes) {
        s_boxes->server.Close();
        s_boxes->own.Close();
        delete s_boxes;
        s_boxes = nullptr;
    }
    delete m_serverMsg;
    m_serverMsg = nullptr;
    if (s_instance == this)
        s_instance = nullptr;
}

void CApplication::TimerHandler(unsigned long interval)
{
    // Ticks of other intervals are left to the derived application's own timers.
    if (interval != kApplicationTimer)
        return;
    // A box that cannot show now leaves the message pending for the next tick.
    if (m_serverMsg->pending && ShowServerMessage())
        m_serverMsg->pending = 0;
    // Null until a box has first been asked for.
    if (!s_boxes)
        return;
    if (s_boxes->serverCloseRequested) {
        s_boxes->serverCloseRequested = false;
        s_boxes->server.Close();
    }
    if (s_boxes->ownCloseRequested) {
        s_boxes->ownCloseRequested = false;
        s_boxes->own.Close();
    }
}

long CApplication::ShowServerMessage()
{
    TBoxes* boxes = Boxes();
    if (!boxes)
        return 0;
    // Drops a close request left from an earlier showing, which would otherwise close the new box
    // on the next tick.
    boxes->serverCloseRequested = false;
    // The record's texts are read no further than their fields.
    const std::string title(m_serverMsg->title, strnlen(m_serverMsg->title, sizeof(m_serverMsg->title)));
    // strnlen stops at the field's size, so a text that fills its field without a terminator is
    // still copied correctly.
    const std::string text(m_serverMsg->text, strnlen(m_serverMsg->text, sizeof(m_serverMsg->text)));
    return boxes->server.Show(boxes->script.get(), kMessageBoxServer, BoxCallback, this, title.c_str(), text.c_str(),
                              m_serverMsg->icon);
}

long CApplication::ShowMessageBox(const char* title, const char* text, long icon)
{
    TBoxes* boxes = Boxes();
    if (!boxes)
        return 0;
    // As for the server box, an old close request must not hit the new showing.
    boxes->ownCloseRequested = false;
    return boxes->own.Show(boxes->script.get(), kMessageBoxOwn, BoxCallback, this, title, text, icon);
}

long CApplication::IsMessageBoxOpen() const
{
    return s_boxes && s_boxes->own.IsOpen() ? 1 : 0;
}

long CApplication::IsServerMessageOpen() const
{
    return s_boxes && s_boxes->server.IsOpen() ? 1 : 0;
}

void CApplication::BoxCallback(long type, long, long controlId, long, void*)
{
    // Only the release of a button counts, and a call that comes once the boxes are freed is
    // ignored.
    if (type != kGuiReleased || !s_boxes)
        return;
    // The boxes close from the timer, outside the window manager's pass.
    if (controlId == kServerCloseControl)
        s_boxes->serverCloseRequested = true;
    else if (controlId == kOwnCloseControl)
        s_boxes->ownCloseRequested = true;
}
