#pragma once
// The lobby's alert text: typed character by character into the lobby
// window's text control 229, then shown whole and, when the script gives a
// show and a hide time, blinking. The times and the default text come from
// the process script's "ALERTDATA" (show ms, hide ms, typing ms, text). The
// window and the text handed to Setup are the caller's and must outlive the
// object (or a new Setup).

#include "corekit/ansi/CTimer.h"

class CControlBase;
class CDialog;
class CResData;

constexpr long kAlertControl = 229;
constexpr long kAlertBufferSize = 200;

class CAlertMessage : public CTimer {
public:
    CAlertMessage() = default;
    ~CAlertMessage() override;

    // text: the login answer's alert text; empty or "NO_WINDOW" (any case)
    // shows the script's default text.
    void Setup(CResData* script, CDialog* window, const char* text);
    // Typing starts again from the first character.
    void Restart();
    void TimerHandler(unsigned long interval) override;

    // What the tests read.
    const char* GetText() const { return m_text; }
    long IsShown() const { return m_shown; }
    long IsTyping() const { return m_typing; }
    unsigned long GetShowTime() const { return m_showTime; }
    unsigned long GetHideTime() const { return m_hideTime; }
    unsigned long GetTypingInterval() const { return m_typeInterval; }

private:
    CControlBase* Control();
    void TypingStep();
    void ShowWhole();
    void Clear();
    void StartBlinking();

    CDialog* m_window = nullptr;
    const char* m_text = m_own;
    long m_shown = 0;
    long m_typing = 0;
    long m_position = 0;
    unsigned long m_showTime = 0;
    unsigned long m_hideTime = 0;
    unsigned long m_typeInterval = 0;
    char m_own[kAlertBufferSize] = {};
    char m_typed[kAlertBufferSize] = {};
    char m_empty[1] = {};
};
