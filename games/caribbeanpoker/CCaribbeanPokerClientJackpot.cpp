// The caribbean stud client table's jackpot counter, which counts up in even
// steps to each size the server reports, the scroll text that advertises the
// jackpot and names its winners, and the table-info pop-up's tick.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "CCaribbeanPokerClientTable.h"

#include "common/core/xCheckedFormat.h"
#include "common/options/xMoneyText.h"
#include "corekit/gui/CDialog.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekit/xRandom.h"

long CVqScrollLine::SetText(char* text)
{
    // Null text gives an empty line, which still runs for kLineMs once started.
    m_text = text ? text : "";
    // The line runs up to its stop byte.
    const size_t stop = m_text.find(CScrollHandler::kStopCode);
    if (stop != std::string::npos)
        m_text.erase(stop);
    return 1;
}

// Set the text before calling this: the duration is worked out here from the text's length, and a
// later SetText leaves it as it was.
long CVqScrollLine::Start(unsigned long)
{
    m_startedAt = xGetTime();
    m_duration = kLineMs + kMsPerChar * static_cast<unsigned long>(m_text.size());
    m_running = true;
    return 1;
}

long CVqScrollLine::Stop()
{
    m_running = false;
    return 1;
}

long CVqScrollLine::IsScrolling() const
{
    // The line ends by the clock alone; m_running stays true after the time is up, until Stop
    // clears it.
    return m_running && xGetTime() - m_startedAt < m_duration ? 1 : 0;
}

// Cuts a window of the display's width out of the text padded with that many blanks on both sides,
// and slides it right with time. With 10 columns and 5 letters the travel is 15; at half time the
// shift is 7, which shows 3 blanks, the 5 letters and 2 blanks.
std::string CVqScrollLine::Visible(long columns) const
{
    // The checks keep a negative width out of the cast to size_t and a zero duration out of the
    // division below.
    if (!IsScrolling() || columns <= 0 || m_duration == 0)
        return std::string();
    const auto width = static_cast<size_t>(columns);
    const std::string blanks(width, ' ');
    const std::string padded = blanks + m_text + blanks;
    // Over its time the line moves by the display's width and its own length.
    const unsigned long long travel = width + m_text.size();
    const size_t shift = static_cast<size_t>(
        static_cast<unsigned long long>(xGetTime() - m_startedAt) * travel / m_duration);
    // The clock is read again after IsScrolling, so the shift could pass the travel; capped there,
    // the window still lies wholly inside the padded text.
    return padded.substr(std::min(shift, static_cast<size_t>(travel)), width);
}

// Stores nothing until the four settings have passed, so a refused call leaves the old counter as
// it was. InitScrollText relies on the scrollInterval set here.
long CCaribbeanPokerClientTable::InitJackpotCounter(long serverInterval, long steps, long interval, const char* text)
{
    // Values that would divide by nothing or never step are refused.
    if (serverInterval <= 0)
        return xErrorf("%s", "Couldn't get jpCounterServerUpdateInterval!");
    if (steps <= 0)
        return xErrorf("%s", "Couldn't get jpCounterNumberOfSteps!");
    if (interval <= 0)
        return xErrorf("%s", "Couldn't get jpScrollInterval!");
    if (!text)
        return xErrorf("%s", "Couldn't get JPScrollText!");
    serverUpdateInterval = serverInterval;
    counterSteps = steps;
    scrollInterval = interval;
    std::snprintf(scrollText, sizeof(scrollText), "%s", text);
    displayedJackpot = 0;
    stepIncrement = 0;
    stepsDone = 0;
    counterInterval = 0;
    // Makes SetJackpotTarget show the first reported size at once instead of counting up to it
    // from 0.
    firstReport = 1;
    counterShown = 1;
    counterText[0] = 0;
    return 1;
}

long CCaribbeanPokerClientTable::InitScrollText()
{
    jackpotScroll.Init(&scrollLine);
    scrollLine.Stop();
    jackpotScroll.Flush();
    const unsigned long interval = static_cast<unsigned long>(scrollInterval);
    // The first wait is the regular interval plus a random part. It must differ from the other
    // timers' intervals, because TimerHandler tells its timers apart by the interval alone.
    firstScrollDelay = interval + 2 * xRand(static_cast<uint32_t>(interval));
    // Every task keeps an interval of its own.
    while (firstScrollDelay == kVqPopupTick || firstScrollDelay == interval)
        ++firstScrollDelay;
    return AddTimer(firstScrollDelay);
}

void CCaribbeanPokerClientTable::ExitScrollText()
{
    jackpotScroll.Flush();
    jackpotScroll.Exit();
}

long CCaribbeanPokerClientTable::SetJackpotTarget(float size)
{
    // A new size during a count drops the old timer; the new count sets out from the amount shown
    // at that moment.
    if (counterInterval)
        RemoveTimer(counterInterval);
    if (size > displayedJackpot && !firstReport) {
        stepsDone = 0;
        stepIncrement = (size - displayedJackpot) / static_cast<float>(counterSteps);
        counterInterval = static_cast<unsigned long>(serverUpdateInterval) / static_cast<unsigned long>(counterSteps);
        // More steps than the update interval holds would divide to 0, and 0 stands for no count
        // running here and in TimerHandler.
        if (counterInterval == 0)
            counterInterval = 1;
        // Moves the interval on until it matches no other timer of the table; otherwise
        // TimerHandler would take one timer's call for the other's.
        while (counterInterval == static_cast<unsigned long>(scrollInterval) || counterInterval == kVqPopupTick
            || counterInterval == firstScrollDelay)
            ++counterInterval;
        AddTimer(counterInterval);
        return 1;
    }
    firstReport = 0;
    displayedJackpot = size;
    return DrawJackpotCounter();
}

long CCaribbeanPokerClientTable::StepJackpotCounter()
{
    displayedJackpot += stepIncrement;
    ++stepsDone;
    DrawJackpotCounter();
    if (stepsDone >= counterSteps) {
        RemoveTimer(counterInterval);
        // With 0 here TimerHandler no longer looks for a counter timer, and the next target has
        // none to remove.
        counterInterval = 0;
    }
    return 1;
}

// Splits the amount before its last six characters to put in the thousands comma. 123.45 is six
// characters and takes the short pattern; 12345.67 is eight, so front gets "12" and the rest is
// "345.67", giving "$ 12,345.67" with the default pattern.
long CCaribbeanPokerClientTable::DrawJackpotCounter()
{
    char work[64];
    std::snprintf(work, sizeof(work), "%6.2f", static_cast<double>(displayedJackpot));
    const size_t length = std::strlen(work);
    if (length <= 6) {
        xCheckedFormat(counterText, sizeof(counterText), texts.counterShort.c_str(), "$%10s", "s", work);
        return 1;
    }
    char front[64];
    std::snprintf(front, sizeof(front), "%.*s", static_cast<int>(length - 6), work);
    xCheckedFormat(counterText, sizeof(counterText), texts.counterLong.c_str(), "$%3s,%6s", "ss", front,
        work + length - 6);
    return 1;
}

long CCaribbeanPokerClientTable::QueueJackpotScroll()
{
    // Until a jackpot other than 0 is known there is nothing to advertise, and that is no failure.
    if (jackpotSize == 0)
        return 1;
    // The text, then the stop byte, within the queue's buffer.
    char text[kVqScrollBufferSize];
    // The precision leaves two bytes free, for the stop byte and the closing null, so a long text
    // is cut and never loses its stop byte.
    std::snprintf(text, sizeof(text), "%.*s%c", static_cast<int>(kVqScrollBufferSize - 2), scrollText,
        CScrollHandler::kStopCode);
    // No new advert is queued while a line is running, so adverts do not pile up behind it.
    if (!scrollLine.IsScrolling())
        jackpotScroll.AddMessage(text);
    return 1;
}

long CCaribbeanPokerClientTable::QueueJackpotWinner(const char* name, double amount)
{
    char cut[kVqWinnerNameSize + 1];
    std::snprintf(cut, sizeof(cut), "%s", name ? name : "");
    char text[kVqWinnerNameSize + 128];
    xCheckedFormat(text, sizeof(text), texts.winMessage.c_str(), "%s won $%.2f from the jackpot!", "sf", cut, amount);
    jackpotScroll.AddMessage(text);
    // Makes room for the winner's line; WatchJackpotScroll brings the counter back after a scroll
    // has run.
    counterShown = 0;
    return 1;
}

long CCaribbeanPokerClientTable::WatchJackpotScroll()
{
    // The counter comes back once the scroll text has run out.
    const bool scrolling = scrollLine.IsScrolling() != 0;
    if (scrolling) {
        scrollState = 1;
        return 1;
    }
    // The counter returns only on the change from scrolling to still. A counter hidden for a line
    // that has not started yet therefore stays hidden.
    if (scrollState)
        counterShown = 1;
    scrollState = 0;
    return 1;
}

bool CCaribbeanPokerClientTable::EndsRest(unsigned long interval) const
{
    return interval != kVqPopupTick;
}

// Serves the frame tick, the counter's steps, the first scroll delay and the regular scroll
// interval, told apart by their interval.
void CCaribbeanPokerClientTable::TimerHandler(unsigned long interval)
{
    if (interval == kVqPopupTick) {
        if (popupRequest == 1)
            ShowInfoPopup();
        else if (popupRequest == 2)
            HideInfoPopup();
        // A request is used up by one tick, even when the pop-up could not be shown.
        popupRequest = 0;
        // The tick comes once a frame, before the client's pass: the scroll
        // watch and the window's redraw ride on it.
        WatchJackpotScroll();
        ViewPass();
    }
    if (counterInterval && interval == counterInterval) {
        StepJackpotCounter();
        return;
    }
    // The random first delay runs once and is then replaced by the regular interval. Nothing is
    // queued here, so the first advert comes one scrollInterval later.
    if (firstScrollDelay && interval == firstScrollDelay) {
        RemoveTimer(firstScrollDelay);
        firstScrollDelay = 0;
        AddTimer(static_cast<unsigned long>(scrollInterval));
        return;
    }
    if (interval == static_cast<unsigned long>(scrollInterval)) {
        // The same test as in QueueJackpotScroll: the counter must not be hidden when no text will
        // be queued to take its place.
        if (jackpotSize != 0)
            counterShown = 0;
        QueueJackpotScroll();
    }
}

void CCaribbeanPokerClientTable::ShowInfoPopup()
{
    // A pop-up needs the window and its script, and there is one at a time.
    if (!m_gui || !m_script || m_infoPopup)
        return;
    auto* popup = new CDialog;
    // The pop-up only shows; its controls answer nothing.
    if (!popup->Create(m_script, kVqWindowInfo, [](long, long, long, long, void*) { }, 0, nullptr)) {
        delete popup;
        xErrorf("%s", "CCaribbeanPokerClientTable::ClientGUIInit: Couldn't create popup dlg");
        return;
    }
    // Falls back to the middle view when no valid view is set. The positions lie in pairs, so view
    // 3 reads entries 6 and 7.
    const long view = cameraView >= 0 && cameraView < kVqSeats ? cameraView : 2;
    popup->SetPos(tableData.tableInfoPopup[2 * view], tableData.tableInfoPopup[2 * view + 1]);
    // The limits of this table as they stand now; the controls keep
    // pointers to the table's copies of the lines.
    m_infoLines[0] = InfoAnteLine();
    m_infoLines[1] = InfoJackpotLine();
    popup->SetText(kVqCtrlInfoAnte, m_infoLines[0].data());
    popup->SetText(kVqCtrlInfoJackpot, m_infoLines[1].data());
    m_infoPopup = popup;
}

std::string CCaribbeanPokerClientTable::Currency(double amount)
{
    // When the translator cannot write the amount, the plain kMoneyFormat is used.
    char text[64] = {};
    if (!xCreateMoneyStr(translate, text, sizeof(text), amount))
        std::snprintf(text, sizeof(text), kMoneyFormat, amount);
    return text;
}

std::string CCaribbeanPokerClientTable::InfoAnteLine()
{
    return texts.infoAnte + Currency(minTable) + texts.infoAnteTo + Currency(maxTable);
}

std::string CCaribbeanPokerClientTable::InfoJackpotLine()
{
    if (!HasJackpot())
        return "";
    return texts.infoJackpot + Currency(jackpotBetAmount) + texts.infoJackpotPays;
}

void CCaribbeanPokerClientTable::HideInfoPopup()
{
    if (!m_infoPopup)
        return;
    m_infoPopup->Destroy();
    delete m_infoPopup;
    // Null lets ShowInfoPopup create the next one and makes a further call here return at the top.
    m_infoPopup = nullptr;
}
