/*
 * Turns chat lines into entries of name and text, newest first, and shows three of them at a time.
 * UpdateChat splits a line, breaks it to the row's width, stores the pieces, resets the slider and
 * redraws from entry 0. Later slider events reach ChatCallback, which has SliderFirst turn the
 * slider's value into the first entry to show. Enter in the input line runs SendInput, which hands
 * the text to the chat client or, at a table for fun, straight back to UpdateChat. Without a
 * dialog lines are still stored, but nothing is drawn.
 */
#include "common/table/panel/CChatDisplay.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "common/chat/CChatClient.h"
#include "common/chat/CCmdString.h"
#include "common/table/panel/CPanelTable.h"
#include "corekit/SGlobals.h"
#include "corekit/base/CFont.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CSlider.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xErrorf.h"

namespace {

constexpr long kEventKey = 0;
constexpr long kEventReleased = 2;
constexpr long kEventSlider = 14;

} // namespace

CChatDisplay::~CChatDisplay()
{
    Exit();
}

CDialog* CChatDisplay::Init(CResData* script, long dialogId, CChatClient* chat, CPanelTable* table)
{
    // A second Init starts afresh: the old dialog and all entries go first. m_dialog then stays
    // null until Create has succeeded, so ChatCallback drops any event that comes in before that.
    Exit();
    auto* dialog = new CDialog();
    if (!dialog->Create(script, dialogId, &CChatDisplay::ChatCallback, 0, this)) {
        delete dialog;
        return nullptr;
    }
    m_dialog = dialog;
    m_dialogId = dialogId;
    m_chat = chat;
    m_table = table;
    if (CControlBase* slider = m_dialog->GetCtrl(kSlider))
        slider->SetState(XGUI_DISABLED);
    return m_dialog;
}

// The line "<guest>hello" gives the name "guest" and the text "hello". Without the closing mark
// the whole rest becomes the name and the text stays empty; without an opening mark everything is
// text.
CChatDisplay::TEntry CChatDisplay::SplitLine(const char* line)
{
    TEntry entry;
    if (!line)
        return entry;
    char close = 0;
    if (line[0] == kNameStart)
        close = kNameEnd;
    else if (line[0] == '<')
        close = '>';
    if (!close) {
        entry.text = line;
        return entry;
    }
    const char* start = line + 1;
    const char* end = std::strchr(start, close);
    const size_t length = end ? static_cast<size_t>(end - start) : std::strlen(start);
    // Only the stored name is cut to kMaxName; the text still starts right after the closing mark.
    entry.name.assign(start, std::min(length, static_cast<size_t>(kMaxName)));
    if (end)
        entry.text = end + 1;
    return entry;
}

// A row at x 10 that is 200 wide, with the slider at 195, leaves 195 - 10 - 1 = 184 pixels. The
// answer is 0 without a row, and UpdateChat then breaks nothing.
long CChatDisplay::TextWidth() const
{
    CControlBase* row = m_dialog ? m_dialog->GetCtrl(kFirstText) : nullptr;
    if (!row)
        return 0;
    long x = 0, y = 0, w = 0, h = 0;
    row->GetPos(x, y);
    row->GetSize(w, h);
    long right = x + w;
    // The scroll bar may lie over the rows' right end.
    if (CControlBase* slider = m_dialog->GetCtrl(kSlider)) {
        long sx = 0, sy = 0;
        slider->GetPos(sx, sy);
        if (sx > x && sx < right)
            right = sx;
    }
    // A row draws its text a pixel in from its left edge.
    return right - x - 1;
}

long CChatDisplay::UpdateChat(const char* line)
{
    if (!line)
        return 0;
    TEntry entry = SplitLine(line);
    std::vector<TEntry> rows;
    CControlBase* row = m_dialog ? m_dialog->GetCtrl(kFirstText) : nullptr;
    CFont* font = row ? row->GetLook().font : nullptr;
    const long w = TextWidth();
    // A long line reads down as many rows as it needs; the rest continues
    // under its start, without the name again.
    while (font && w > 0 && !entry.text.empty() && static_cast<long>(rows.size()) + 1 < kMaxEntries
        && font->GetTextWidth(entry.text.c_str(), -1, -1, 0) > w) {
        // lineEnd is taken as the index of the last byte that fits. It must be at least 0, so each
        // turn cuts off at least one byte and the loop ends. If no usable break is found, the text
        // stays as one row that is too wide.
        TTextInfo info {};
        if (!font->GetLineIndex(entry.text.c_str(), static_cast<short>(w), -1, 1, &info, 0) || info.lineEnd < 0
            || static_cast<size_t>(info.lineEnd) + 1 >= entry.text.size())
            break;
        // With "hello world" and lineEnd 5 the cut is 6: "hello " loses its blank and "world"
        // becomes the next row.
        const size_t cut = static_cast<size_t>(info.lineEnd) + 1;
        TEntry rest;
        rest.text = entry.text.substr(cut);
        // The break's blanks start no row.
        rest.text.erase(0, rest.text.find_first_not_of(' '));
        entry.text.resize(cut);
        entry.text.erase(entry.text.find_last_not_of(' ') + 1);
        if (rest.text.empty())
            break;
        rows.push_back(std::move(entry));
        entry = std::move(rest);
    }
    rows.push_back(std::move(entry));
    // Newest first: the last piece goes in first, so that the line reads
    // from the top row down.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        AddEntry(std::move(*it));
    UpdateSlider();
    return DisplayChatLines(0);
}

// The front holds the newest entry, so the oldest ones fall off the back once there are more than
// kMaxEntries.
void CChatDisplay::AddEntry(TEntry entry)
{
    m_entries.push_front(std::move(entry));
    while (static_cast<long>(m_entries.size()) > kMaxEntries)
        m_entries.pop_back();
}

void CChatDisplay::UpdateSlider()
{
    auto* slider = m_dialog ? dynamic_cast<CSlider*>(m_dialog->GetCtrl(kSlider)) : nullptr;
    if (!slider)
        return;
    const long count = static_cast<long>(m_entries.size());
    if (count > kRows) {
        slider->SetRange(0, count, kRows);
        // Every new line brings the view back to the newest entries: a value of count makes
        // SliderFirst come out below 0, which it turns into 0.
        slider->SetValue(count);
        slider->Validate();
        if (slider->GetState() != XGUI_RELEASED)
            slider->SetState(XGUI_RELEASED);
    } else if (slider->GetState() != XGUI_DISABLED) {
        slider->SetState(XGUI_DISABLED);
    }
}

// With ten entries, a page of 3 and the value 4, the first entry shown is 10 - 3 - 4 = 3; the
// value 0 shows the oldest three, from entry 7 on.
long CChatDisplay::SliderFirst() const
{
    auto* slider = m_dialog ? dynamic_cast<CSlider*>(m_dialog->GetCtrl(kSlider)) : nullptr;
    if (!slider)
        return 0;
    long min = 0, max = 0, page = 0;
    slider->GetRange(min, max, page);
    // The slider's top shows the newest lines (entry 0 first).
    const long first = max - page - slider->GetValue();
    return first > 0 ? first : 0;
}

long CChatDisplay::DisplayChatLines(long first)
{
    if (!m_dialog)
        return 0;
    if (first < 0)
        first = 0;
    for (long i = 0; i < kRows; ++i) {
        // Rows past the last entry are given empty texts, so that nothing of an earlier view stays
        // in them.
        const size_t index = static_cast<size_t>(first + i);
        const bool has = index < m_entries.size();
        m_dialog->PutText(kFirstText + i, has ? m_entries[index].text.c_str() : "");
        m_dialog->PutText(kFirstName + i, has ? m_entries[index].name.c_str() : "");
    }
    return 1;
}

void CChatDisplay::ClearChatHistory()
{
    m_entries.clear();
}

// Init and the destructor both run this, so it has to work without a dialog and when called twice.
long CChatDisplay::Exit()
{
    ClearChatHistory();
    if (m_dialog) {
        m_dialog->Destroy();
        delete m_dialog;
        m_dialog = nullptr;
    }
    m_chat = nullptr;
    return 1;
}

long CChatDisplay::SendInput()
{
    char* text = m_dialog ? m_dialog->GetTextBuffer(kInput, 0) : nullptr;
    if (!text || !*text)
        return 0;
    long sent = 0;
    if (m_table && !m_table->IsPanelRealMoney()) {
        // A table for fun has no one else at it and its chat goes nowhere:
        // the player sees his own line at once, under his name.
        const char* name = m_table->GetPanelPlayerName();
        // Built with the same marks that SplitLine looks for. As the line starts with kNameStart,
        // a '<' typed by the player stays part of his text.
        std::string line(1, kNameStart);
        line += name ? name : "";
        line += kNameEnd;
        line += text;
        sent = UpdateChat(line.c_str());
    } else {
        // A display without a table sends through the chat client too.
        sent = m_chat ? m_chat->SendText(text, 0) : 0;
    }
    // The text lies in the control's own buffer, so this empties the input line. It must come
    // after the sending, and it happens even when nothing was sent.
    text[0] = '\0';
    if (CControlBase* input = m_dialog->GetCtrl(kInput))
        input->Validate();
    return sent;
}

void CChatDisplay::ChatCallback(long event, long dialogId, long controlId, long value, void* data)
{
    auto* display = static_cast<CChatDisplay*>(data);
    if (!display || !display->m_dialog)
        return;
    if (event == kEventKey && controlId == kInput) {
        // The input line passes on its keys: Enter sends what it holds.
        const auto* key = reinterpret_cast<const TQueueChar*>(value);
        if (key && key->key == XKEY_ENTER && (key->flags & kKeyFlagDown))
            display->SendInput();
        return;
    }
    // The restart button and the slider only count in the table's dialog; a chat box with another
    // dialog id ignores both.
    if (event == kEventReleased && controlId == kRestartButton && dialogId == kTableDialog) {
        if (display->m_table)
            display->m_table->RestartToForReal();
        return;
    }
    if (event == kEventSlider && controlId == kSlider && dialogId == kTableDialog)
        display->DisplayChatLines(display->SliderFirst());
}
