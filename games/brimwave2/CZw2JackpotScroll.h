#pragma once
// The mega jackpot's scroll message on the machine in the middle: after a
// random first delay and then every interval the jackpot text makes way for
// a scrolling message that names the jackpot's amount; once the message has
// run through, the jackpot text comes back. A jackpot of 0 sends no message.
//
// The scroll line is bound through the scroll handler's target; the
// function of the table hears when the line takes the jackpot text's place
// (0) and gives it back (1).

#include <cstdint>
#include <functional>
#include <string>

#include "common/game/machine/CRoleTimer.h"
#include "common/table/panel/CScrollHandler.h"

// The message of `format` (at most one "%s", for the amount, and no other
// '%') with `amount` put in; empty when the format is not such a text.
std::string xZw2ScrollMessage(const std::string& format, const std::string& amount);

class CZw2JackpotScroll {
public:
    CZw2JackpotScroll();
    ~CZw2JackpotScroll();
    CZw2JackpotScroll(const CZw2JackpotScroll&) = delete;
    CZw2JackpotScroll& operator=(const CZw2JackpotScroll&) = delete;

    // Starts the first delay of interval + 2 x chance(interval) ms; 0 for an
    // interval below 1 or a format xZw2ScrollMessage refuses.
    long Init(long intervalMs, const std::string& format, const std::function<uint32_t(uint32_t)>& chance,
        CScrollHandler::TScrollTarget target, std::function<void(long show)> showJackpotText);
    // The amount the next message names, as the table writes money.
    void SetJackpot(double amount, const std::string& amountText);
    // Once a pass: the jackpot text comes back when a message has run.
    void Pass();
    void Exit();
    long GetMessagesSent() const { return m_sent; }
    long IsScrolling() const { return m_scrolling; }

private:
    void Repeat();
    // Shows or hides the jackpot text when it changes.
    void Text(long show);

    CScrollHandler m_handler;
    CScrollHandler::TScrollTarget m_target;
    std::function<void(long)> m_showText;
    CRoleTimer m_first;
    CRoleTimer m_repeat;
    long m_interval = 0;
    std::string m_format;
    double m_amount = 0.0;
    std::string m_amountText;
    long m_scrolling = 0;
    long m_textShown = 1;
    long m_sent = 0;
};
