#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// Feeds a queue of messages, one after the other, into a scrolling text
// control: each message ends in the byte 7, which stops the scroll text at
// its end; every 100 ms the handler looks whether the control still scrolls
// and, once it has stopped, shows the next message.
//
// The control is any scroll text with SetText (char*), Start (interval) and
// IsScrolling (); it stays the caller's and must outlive the binding (Exit).

#include <deque>
#include <functional>
#include <string>

#include "corekit/ansi/CTimer.h"

class CScrollHandler : public CTimer {
public:
    static constexpr unsigned long kInterval = 100; // ms
    static constexpr unsigned long kScrollInterval = 20; // ms, the control's
    static constexpr char kStopCode = 7;

    // What the handler uses of its control.
    struct TScrollTarget {
        std::function<long(char*)> setText;
        std::function<long(unsigned long)> start;
        std::function<long()> isScrolling;
    };

    CScrollHandler() = default;
    ~CScrollHandler() override;

    // Binds the scroll text and subscribes the timer; 0 without a control.
    template <class TScroll> long Init(TScroll* text)
    {
        if (!text)
            return Bind(TScrollTarget {});
        return Bind(TScrollTarget {
            [text](char* s) -> long { return text->SetText(s); },
            [text](unsigned long ms) -> long { return text->Start(ms); },
            [text]() -> long { return text->IsScrolling(); },
        });
    }
    long Bind(TScrollTarget target);
    // Queues a copy of the text; the only message goes on show at once.
    long AddMessage(const char* text);
    // Drops the queued messages; the one on show keeps scrolling (and a
    // message added meanwhile waits for its end).
    long Flush();
    // Drops every message and stops the timer; the binding stays.
    long Exit();

    void TimerHandler(unsigned long interval) override;

    long GetMessageCount() const { return static_cast<long>(m_messages.size()); }
    bool IsBound() const { return static_cast<bool>(m_target.setText); }

private:
    void ShowFirst();

    TScrollTarget m_target;
    // The first is the one on show (the control reads it while it scrolls).
    std::deque<std::string> m_messages;
};

COMMON_PUBLIC_END
