/*
 * Shows an alert in a window control, first growing it a character per timer tick and then
 * blinking it. TypingStep and TimerHandler form a small state machine: m_typing says whether ticks
 * add characters, and m_shown says which half of the blink is on. Timers are told apart by their
 * interval alone, so the order in which they are removed and added matters.
 */
#include "CAlertMessage.h"

#include <cstring>
#include <strings.h>

#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CMultiEdit.h"
#include "corekit/gui/CResData.h"

namespace {

// The script makes 229 a multi-line edit, whose lines are its own copies.
void PutText(CControlBase* control, char* text)
{
    if (auto* lines = dynamic_cast<CMultiEdit*>(control))
        lines->SetTextBuffer(text, 0);
    else
        control->SetText(text);
}

}

CAlertMessage::~CAlertMessage()
{
    RemoveAllTimers();
}

CControlBase* CAlertMessage::Control()
{
    return m_window ? m_window->GetCtrl(kAlertControl) : nullptr;
}

void CAlertMessage::Setup(CResData* script, CDialog* window, const char* text)
{
    RemoveAllTimers();
    m_typing = 0;
    m_position = 0;
    m_shown = 0;
    m_window = window;
    if (!window || !script || !script->EnterDataChunk())
        return;
    // Emptied first, so without an ALERTDATA item the default text is an empty string.
    m_own[0] = 0;
    if (script->FindItem("ALERTDATA")) {
        script->GetULong(0, &m_showTime);
        script->GetULong(1, &m_hideTime);
        script->GetULong(2, &m_typeInterval);
        if (const char* value = script->GetString(3)) {
            std::strncpy(m_own, value, sizeof(m_own) - 1);
            m_own[sizeof(m_own) - 1] = 0;
        }
    }
    script->ExitDataChunk();
    m_text = (!text || !text[0] || strcasecmp(text, "NO_WINDOW") == 0) ? m_own : text;
    if (Control())
        TypingStep();
}

void CAlertMessage::Restart()
{
    RemoveAllTimers();
    m_typing = 0;
    m_position = 0;
    TypingStep();
}

void CAlertMessage::StartBlinking()
{
    if (m_showTime > 0 && m_hideTime > 0)
        AddTimer(m_showTime);
}

// The first call starts the timer and types a character at once; each tick then adds one. "Hi"
// shows "H" immediately and is complete after one tick.
void CAlertMessage::TypingStep()
{
    CControlBase* control = Control();
    if (!control)
        return;
    if (!m_typing) {
        // An empty text has nothing to type.
        if (m_typeInterval == 0 || !m_text[0]) {
            ShowWhole();
            StartBlinking();
            return;
        }
        AddTimer(m_typeInterval);
        m_typing = 1;
        m_typed[0] = 0;
        m_position = 0;
    }
    m_typed[m_position] = m_text[m_position];
    ++m_position;
    m_typed[m_position] = 0;
    PutText(control, m_typed);
    control->Validate();
    // The buffer holds 199 characters and a terminator. A longer text stops typing there, and
    // ShowWhole then shows all of it from m_text.
    if (!m_text[m_position] || m_position >= kAlertBufferSize - 1) {
        m_position = 0;
        m_typing = 0;
        // Must precede StartBlinking: if the show time equals the typing interval, removing it
        // afterwards would stop the blinking.
        RemoveTimer(m_typeInterval);
        ShowWhole();
        StartBlinking();
    }
}

void CAlertMessage::ShowWhole()
{
    CControlBase* control = Control();
    if (!control)
        return;
    PutText(control, const_cast<char*>(m_text));
    control->SetState(XGUI_DISABLED);
    control->Invalidate();
    m_shown = 1;
    control->Validate();
}

void CAlertMessage::Clear()
{
    CControlBase* control = Control();
    if (!control)
        return;
    PutText(control, m_empty);
    control->Validate();
    m_shown = 0;
}

// Typing is tested first because its interval may equal a blink time.
void CAlertMessage::TimerHandler(unsigned long interval)
{
    if (m_typing && interval == m_typeInterval) {
        TypingStep();
        return;
    }
    if (m_typing || (interval != m_showTime && interval != m_hideTime))
        return;
    // Only one blink timer runs at a time. With 800 and 200 ms the text stands for 800 ms and is
    // gone for 200. The old timer is removed before the new one is added, which also works when
    // both times are equal.
    if (m_shown) {
        Clear();
        RemoveTimer(m_showTime);
        AddTimer(m_hideTime);
    } else {
        ShowWhole();
        RemoveTimer(m_hideTime);
        AddTimer(m_showTime);
    }
}
