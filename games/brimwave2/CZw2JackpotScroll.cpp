/*
 * Times the jackpot's scroll message and swaps it with the jackpot text. Init starts a one-shot
 * timer, which hands over to a repeating one; each turn hides the text and queues a message unless
 * the line is busy. Pass must be called regularly, since it alone notices that a message has run
 * through and shows the text again.
 */
#include "CZw2JackpotScroll.h"

// "Win %s!" with "500" gives "Win 500!"; "100%" or a second "%s" gives an empty string. A format
// without '%' comes back unchanged.
std::string xZw2ScrollMessage(const std::string& format, const std::string& amount)
{
    std::string message;
    bool placed = false;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            message += format[i];
            continue;
        }
        if (placed || i + 1 >= format.size() || format[i + 1] != 's')
            return {};
        message += amount;
        placed = true;
        ++i;
    }
    return message;
}

CZw2JackpotScroll::CZw2JackpotScroll()
{
    m_first.SetTick([this] {
        // Stopped by hand so that the first delay fires once.
        m_first.Stop();
        m_repeat.Start(static_cast<unsigned long>(m_interval));
        Repeat();
    });
    m_repeat.SetTick([this] { Repeat(); });
}

CZw2JackpotScroll::~CZw2JackpotScroll()
{
    Exit();
}

long CZw2JackpotScroll::Init(long intervalMs, const std::string& format,
    const std::function<uint32_t(uint32_t)>& chance, CScrollHandler::TScrollTarget target,
    std::function<void(long)> showJackpotText)
{
    Exit();
    if (intervalMs < 1 || format.empty() || xZw2ScrollMessage(format, "0").empty())
        return 0;
    m_interval = intervalMs;
    m_format = format;
    m_target = target;
    m_showText = std::move(showJackpotText);
    m_textShown = 1;
    m_handler.Bind(std::move(target));
    m_handler.Flush();
    // With an interval of 1000 and a draw of 250 the first delay is 1500 ms.
    const unsigned long first = static_cast<unsigned long>(intervalMs)
        + 2UL * (chance ? chance(static_cast<uint32_t>(intervalMs)) : 0U);
    return m_first.Start(first);
}

void CZw2JackpotScroll::SetJackpot(double amount, const std::string& amountText)
{
    m_amount = amount;
    m_amountText = amountText;
}

void CZw2JackpotScroll::Repeat()
{
    Text(0);
    if (m_amount <= 0 || !m_target.isScrolling || m_target.isScrolling())
        return;
    // The handler ends the message with the code that stops the line.
    const std::string message = xZw2ScrollMessage(m_format, m_amountText);
    if (m_handler.AddMessage(message.c_str()))
        ++m_sent;
}

void CZw2JackpotScroll::Pass()
{
    if (!m_target.isScrolling)
        return;
    if (m_target.isScrolling()) {
        // A message the handler put on show later hides the text too.
        Text(0);
        m_scrolling = 1;
    } else if (m_scrolling) {
        m_scrolling = 0;
        Text(1);
    }
}

void CZw2JackpotScroll::Text(long show)
{
    // Filters repeats, so the table's function hears changes only.
    if (show == m_textShown)
        return;
    m_textShown = show;
    if (m_showText)
        m_showText(show);
}

void CZw2JackpotScroll::Exit()
{
    m_first.Stop();
    m_repeat.Stop();
    m_handler.Exit();
    m_scrolling = 0;
}
