/*
 * Implements a text entry with one line or, when MultiLine() holds, wrapped lines with a scroll
 * slider at the right. Keys and mouse change the text buffer and m_caretIndex; the layout then
 * turns that index into a line, a position and a first visible character for Draw. The caret's
 * line is counted from the top visible line, so m_topLine + m_caretLine - 1 is its line in the
 * text, and both must change together. The program can change the text between calls, which is why
 * the entry points clamp the caret and refresh the layout before using either. Handlers that call
 * the program check that the edit still exists afterwards.
 */
#include "corekit/gui/CEdit.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "corekit/SGlobals.h"
#include "corekit/base/CFont.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CScrollSlider.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiParts.h"

namespace {

// The font's layout keeps character indexes in 16 bits: a wrapped text stays
// below this length.
constexpr long kMaxWrappedLength = 32000;
// Room of the text box when only the start of the layout matters.
constexpr short kNoLimit = -1;

// A layout width as the font takes it: at least 1, at most what 16 bits hold.
short FontWidth(long width)
{
    // Clamped before the cast, since a larger value would not fit a short: 0 becomes 1 and 40000
    // becomes 32000.
    return static_cast<short>(std::clamp<long>(width, 1, 32000));
}

} // namespace

CEdit::CEdit() = default;

CEdit::~CEdit()
{
    // Destroys the slider while the other members of the edit still exist.
    m_slider.reset();
}

// Sets up the edit and puts all view state back to the start, so an edit can be created again.
// Begin comes first because MultiLine, LineHeight and the font depend on what it stores.
long CEdit::Create(long id, char* text, long x, long y, long w, long h, long maxLength, long flags)
{
    Begin(id, text, x, y, w, h, flags);
    m_maxLength = static_cast<int32_t>(maxLength < 0 ? 0 : maxLength);
    m_caretIndex = 0;
    m_firstVisible = 0;
    m_topLine = 1;
    m_caretLine = 1;
    // -1 means that no view is saved; see SliderMoved and RestoreSavedView.
    m_savedFirst = m_savedTop = m_savedCaretLine = -1;
    // Dropped before MultiLine is asked, so an edit created again as a single line does not keep
    // an old slider.
    m_slider.reset();
    if (MultiLine()) {
        m_slider.reset(new (std::nothrow) CScrollSlider());
        if (!m_slider)
            return xError_Func(kErrOutOfMemory, nullptr, 0);
        const long lh = LineHeight();
        long lineCount = 1;
        // A first estimate at the width left beside the slider: a text height of 100 with lines of
        // 20 gives 6. UpdateSlider replaces it with the figures of the real layout.
        if (m_look.font && m_text)
            lineCount = m_look.font->GetTextHeight(m_text, FontWidth(w - kEditSliderWidth), kNoLimit, 0) / lh
                + 1;
        m_slider->Create(id, x + w - kEditSliderWidth, y, kEditSliderWidth, h, 1, lineCount, 1, h / lh, 0);
        // The slider works under the edit's own id, and GuiMsgHandler takes up its changes as
        // kGuiSliderChanged.
        m_slider->SetCntrlMessagingSystem(id);
        // An edit may be created before it has a window; SetParent then passes the window on to
        // the slider later.
        if (CWindowBase* window = GetWindow())
            m_slider->SetParent(m_windowId, window);
        Layout();
    }
    return 1;
}

// Empties the text but keeps the buffer and its size, so typing can go on at once. Caret and view
// return to the start with it, as they would otherwise point past the end.
long CEdit::ClearBuf()
{
    if (m_text)
        m_text[0] = '\0';
    m_caretIndex = 0;
    m_firstVisible = 0;
    m_topLine = 1;
    m_caretLine = 1;
    Validate();
    return 1;
}

long CEdit::TextLength() const
{
    return m_text ? static_cast<long>(std::strlen(m_text)) : 0;
}

// Gives the longest text that may be typed, or -1 when there is no buffer to type into. One byte
// is kept for the terminator: a maximum of 100 with a buffer of 64 gives 63. Wrapped text is
// limited to 32000 as well.
long CEdit::GetTypeLimit() const
{
    if (!m_text || m_textSize <= 0)
        return -1;
    long limit = std::min<long>(m_maxLength, m_textSize - 1L);
    if (MultiLine())
        limit = std::min(limit, kMaxWrappedLength);
    return limit;
}

std::string CEdit::Shown() const
{
    if (!m_text)
        return std::string();
    // One star for each byte, so that character indexes into the shown string are the same as into
    // m_text.
    if (m_flags & CNTRL_PASSWORD)
        return std::string(static_cast<size_t>(TextLength()), '*');
    return std::string(m_text);
}

// Brings the caret back into the text and the first visible character to the caret or before it.
// With a text of 5, a caret of 9 and a first character of 7, both become 5.
void CEdit::ClampCaret()
{
    const long length = TextLength();
    m_caretIndex = static_cast<int32_t>(std::clamp<long>(m_caretIndex, 0, length));
    m_firstVisible = static_cast<int32_t>(std::clamp<long>(m_firstVisible, 0, m_caretIndex));
}

// --- keys -----------------------------------------------------------------------------

long CEdit::GuiMsgHandler(long type, long a, long b, long value, void* data)
{
    // A hidden edit (a value a window carries for the program) hears
    // nothing: the focus going elsewhere or the pointer passing over it
    // would give it a state that shows it, over what it stands behind.
    if (m_state == XGUI_DISABLED || m_state == XGUI_HIDDEN)
        return 0;
    switch (type) {
    case kGuiKey:
        return Key(value);
    case kGuiMouse:
        // The slider gets the mouse first, but just while it is shown; a width of 0 means the
        // whole text fits and the slider is hidden.
        if (m_slider && MultiLine() && m_activeSliderWidth) {
            // The slider's handler can reach the program, which may delete this edit. After a
            // false Alive no member may be used.
            const TGuiRef self(Life());
            const long took = m_slider->GuiMsgHandler(type, a, b, value, data);
            if (!self.Alive())
                return 1;
            if (took) {
                // The slider has taken the event, so a press begun in the text must not be carried
                // on.
                m_arming = kArmIdle;
                if (glb && glb->mouse && m_slider->GetCursorSlot())
                    glb->mouse->SetCursor(*m_slider->GetCursorSlot(), 0);
                return 1;
            }
        }
        ClampCaret();
        return EntryMouse(a, b, value);
    case kGuiFocus:
        return EntryFocus(value);
    case kGuiSliderChanged:
        if (m_slider && MultiLine())
            SliderMoved();
        return 1;
    case kGuiPressed:
    case kGuiReleased:
    case kGuiHighlighted:
        if (m_slider) {
            const TGuiRef self(Life());
            // An event that belongs to neither of the slider's buttons gives 0 and is left for
            // others to handle.
            if (!m_slider->TakeButtonEvent(type, a, b, value, data))
                return 0;
            if (self.Alive())
                Validate();
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

// Handles one key in three steps: change the text or the caret, let the program know, then bring
// the view to the caret. The value is a pointer to a TQueueChar carried in a long. Key releases
// are ignored, and so are keys while the edit is not highlighted or has no focus.
long CEdit::Key(long keyValue)
{
    const auto* key = reinterpret_cast<const TQueueChar*>(keyValue);
    if (!key || m_state != XGUI_HIGHLIGHT || !m_hasFocus || !(key->flags & kKeyFlagDown))
        return 0;
    ClampCaret();
    const long code = key->key;
    const bool readOnly = (m_flags & CNTRL_READONLY) != 0;
    // A limit below 0 stands for both read-only and no buffer, so the editing cases test this one
    // value.
    long limit = readOnly ? -1 : GetTypeLimit();
    const TGuiRef self(Life());
    long length = TextLength();
    // Moves the rest of the text and its terminator one place left: with "abcd" and the caret at
    // 1, three bytes move and "acd" remains. At the end of the text it does nothing.
    auto removeAtCaret = [&]() {
        if (limit >= 0 && m_caretIndex < length) {
            std::memmove(m_text + m_caretIndex, m_text + m_caretIndex + 1, static_cast<size_t>(length - m_caretIndex));
            --length;
        }
    };
    switch (code) {
    case XKEY_BSPACE:
        if (limit < 0 || m_caretIndex == 0)
            break;
        // Backspace is a step to the left followed by a delete at the caret. The view follows if
        // the caret would leave it on the left.
        --m_caretIndex;
        if (m_caretIndex < m_firstVisible)
            --m_firstVisible;
        removeAtCaret();
        // The program may have deleted the edit in answer to this, so a failed send returns
        // without touching a member.
        if (!SendChanged())
            return 1;
        break;
    case XKEY_DELETE:
        if (limit < 0)
            break;
        removeAtCaret();
        if (!SendChanged())
            return 1;
        break;
    case XKEY_HOME:
        if (!readOnly)
            m_caretIndex = m_firstVisible = 0;
        break;
    case XKEY_END:
        if (!readOnly)
            m_caretIndex = static_cast<int32_t>(length);
        break;
    case XKEY_LEFT:
        // Left and right also work in a read-only edit, unlike Home and End above.
        if (m_caretIndex > 0) {
            --m_caretIndex;
            if (m_caretIndex < m_firstVisible)
                --m_firstVisible;
        }
        break;
    case XKEY_RIGHT:
        if (m_caretIndex < length)
            ++m_caretIndex;
        break;
    default: {
        if (readOnly)
            break;
        // The program hears of the key before the character is inserted.
        if (!SendKey(keyValue))
            return 1;
        // The program may have changed the text, or its buffer, in its
        // handler: what may be typed is asked again.
        ClampCaret();
        length = TextLength();
        limit = GetTypeLimit();
        const bool enter = code == XKEY_ENTER && MultiLine();
        // Enter counts as text just in a multi-line edit; other keys depend on what the font can
        // show.
        const bool typed = enter || (Typeable(m_look.font, code) && code != XKEY_SHIFT);
        // Numeric edits take the digits 0 to 9 and nothing else, so a sign, a decimal point and
        // Enter are refused.
        const bool numericOk = !(m_flags & CNTRL_NUMERIC) || (code >= '0' && code <= '9');
        if (!typed || !numericOk || limit < 0 || length >= limit)
            break;
        // The + 1 moves the terminator too. As length is below limit, and limit is at most the
        // buffer size less 1, the longer text still fits.
        std::memmove(m_text + m_caretIndex + 1, m_text + m_caretIndex, static_cast<size_t>(length - m_caretIndex + 1));
        m_text[m_caretIndex++] = static_cast<char>(code);
        if (!SendChanged())
            return 1;
        break;
    }
    }
    if (!self.Alive())
        return 1;
    ClampCaret();
    if (!MultiLine()) {
        // Skipped when the text may not be changed, as in a read-only edit.
        if (limit >= 0)
            FormatText();
        ScrollToCaret();
    } else {
        Layout();
        // With the top line at 3 and 5 visible lines, the last one shown is 7.
        const long lastShown = m_topLine + VisibleLines() - 1;
        const bool outside = m_caretIndex < m_firstVisible
            || (lastShown < m_lineCount && m_caretIndex > LineEnd(lastShown));
        // The slider had moved the view away from the caret. A key brings back the view saved
        // then, before up or down moves on from it.
        if (outside && m_savedFirst != -1)
            RestoreSavedView();
        if (code == XKEY_UP)
            KeyUp(1);
        else if (code == XKEY_DOWN)
            KeyDown(1);
        // The slider is updated last, because finding the caret's place may still move the top
        // line.
        CalcCursorXY();
        UpdateSlider();
    }
    AskRedraw();
    Validate();
    return 1;
}

void CEdit::ScrollToCaret()
{
    // Measured on the shown text, so a password scrolls by the width of its stars.
    const std::string shown = Shown();
    // A width of 100 gives 97, and 93 with a bevel of 2 on both sides.
    long room = m_width - 1 - 2;
    if (m_flags & CNTRL_EXTRUDED)
        room -= 2L * m_look.bevelSize;
    if (m_firstVisible > m_caretIndex)
        m_firstVisible = m_caretIndex;
    // Drops characters on the left until the text up to the caret, and the caret itself, fit. It
    // stops at the caret at the latest, even if the room is too small for anything.
    while (m_firstVisible < m_caretIndex
        && Advance(m_look.font, shown.c_str() + m_firstVisible, m_caretIndex - m_firstVisible) + CaretWidth() > room)
        ++m_firstVisible;
}

// --- multi-line layout ----------------------------------------------------------------

void CEdit::Layout()
{
    CFont* font = m_look.font;
    if (!font || !m_text || !MultiLine()) {
        // Without a font or a text there is still one line that starts at 0, so code that asks for
        // a line finds one. Clearing m_layoutFont makes the next usable call lay out the text
        // afresh.
        m_starts.assign(1, 0);
        m_layoutHeight = 0;
        m_layoutText.clear();
        m_layoutFont = nullptr;
        m_activeSliderWidth = 0;
        m_lineCount = 1;
        m_topLine = 1;
        m_firstVisible = 0;
        return;
    }
    // The layout only changes with the text, the width and the font; the
    // caret's moves, the blinking and the drawing reuse it.
    if (font != m_layoutFont || m_width != m_layoutWidth || m_layoutText != m_text) {
        // The text is measured at full width first. If it is too tall the slider takes its share,
        // and the text is measured again at the width that is left, which can add lines.
        const long full = font->GetTextHeight(m_text, FontWidth(m_width), kNoLimit, 0);
        m_activeSliderWidth = static_cast<int16_t>(full > m_height ? m_sliderWidth : 0);
        const short width = FontWidth(LayoutWidth());
        m_layoutHeight = font->GetTextHeight(m_text, width, kNoLimit, 0);
        FindLineStarts(width);
        m_layoutText = m_text;
        m_layoutFont = font;
        m_layoutWidth = m_width;
    }
    m_lineCount = static_cast<int32_t>(m_starts.size());
    // Without a slider the whole text fits, so the view must start at the top.
    if (!m_activeSliderWidth) {
        m_firstVisible = 0;
        m_topLine = 1;
    }
    // The text may have become shorter. The top line is settled first, since the other two depend
    // on it: with 10 lines and the top at 8, the caret's line may be 1 to 3.
    m_topLine = static_cast<int32_t>(std::clamp<long>(m_topLine, 1, m_lineCount));
    m_firstVisible = static_cast<int32_t>(LineStart(m_topLine));
    m_caretLine = static_cast<int32_t>(std::clamp<long>(m_caretLine, 1, m_lineCount - m_topLine + 1));
}

void CEdit::FindLineStarts(short width)
{
    // Each line is found as the second line of the text from the previous
    // line's start, laid out over a piece of the text that grows until it
    // holds that line: a piece cut short can only end a line later, never
    // earlier, so a line found in a piece is the line of the whole text.
    // This keeps the work near one pass over the text.
    m_starts.assign(1, 0);
    const long length = TextLength();
    long start = 0;
    while (start < length) {
        bool found = false;
        // The piece doubles, 256, 512 and so on, when it holds no second line yet.
        for (long piece = 256;; piece *= 2) {
            const long n = std::min(piece, length - start);
            const std::string part(m_text + start, static_cast<size_t>(n));
            TTextInfo info {};
            if (m_look.font->GetLineIndex(part.c_str(), width, kNoLimit, 2, &info, 0)) {
                // A line that starts where the previous did would never end.
                if (info.lineStart > 0) {
                    // The start found is relative to the piece, so it is added to the start of the
                    // previous line.
                    start += info.lineStart;
                    m_starts.push_back(start);
                    found = true;
                }
                break;
            }
            // The piece already reached the end of the text, so the line at start is the last one.
            if (n == length - start)
                break;
        }
        if (!found)
            break;
    }
}

// Lines count from 1. A line below 1 gives 0 and a line past the last gives the text length, so
// callers need no test of their own.
long CEdit::LineStart(long line) const
{
    if (line < 1 || m_starts.empty())
        return 0;
    if (line > static_cast<long>(m_starts.size()))
        return TextLength();
    return m_starts[static_cast<size_t>(line - 1)];
}

long CEdit::LineEnd(long line) const
{
    if (line < static_cast<long>(m_starts.size()))
        return std::max(LineStart(line), m_starts[static_cast<size_t>(line)] - 1);
    return TextLength();
}

long CEdit::LineOf(long index) const
{
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), index);
    const long line = static_cast<long>(after - m_starts.begin());
    return line < 1 ? 1 : line;
}

long CEdit::VisibleLines() const
{
    // Just whole lines count: a height of 50 with lines of 16 gives 3. At least 1 is returned, so
    // a very low edit can still scroll.
    const long lines = m_height / LineHeight();
    return lines < 1 ? 1 : lines;
}

// Moves up one line, within the view or by scrolling it. With moveCaret at 0 just the line numbers
// change, which CalcCursorXY uses to find the line of a caret that has already moved. Returns 0
// when there is no line above.
long CEdit::KeyUp(long moveCaret)
{
    const long line = m_topLine + m_caretLine - 1;
    if (m_caretLine > 1) {
        // The caret keeps its distance from the line start in characters, not pixels. With starts
        // 0, 5 and 9, a caret at 7 goes to 2; a shorter line above stops it at its end.
        const long offset = m_caretIndex - LineStart(line);
        --m_caretLine;
        if (moveCaret)
            m_caretIndex = static_cast<int32_t>(
                std::clamp(LineStart(line - 1) + offset, LineStart(line - 1), LineEnd(line - 1)));
        return 1;
    }
    if (m_firstVisible == 0 || m_topLine <= 1)
        return 0;
    const long offset = m_caretIndex - LineStart(line);
    // The caret is on the top visible row, so the view moves instead and m_caretLine stays 1.
    m_topLine = static_cast<int32_t>(std::max<long>(1, m_topLine - 1));
    if (moveCaret)
        m_caretIndex = static_cast<int32_t>(
            std::clamp(LineStart(m_topLine) + offset, LineStart(m_topLine), LineEnd(m_topLine)));
    m_firstVisible = static_cast<int32_t>(LineStart(m_topLine));
    return 1;
}

// The counterpart of KeyUp, with the same meaning of moveCaret. Returns 0 on the last line.
long CEdit::KeyDown(long moveCaret)
{
    const long line = m_topLine + m_caretLine - 1;
    if (line + 1 > m_lineCount)
        return 0;
    const long offset = m_caretIndex - LineStart(line);
    ++m_caretLine;
    if (moveCaret)
        m_caretIndex = static_cast<int32_t>(
            std::clamp(LineStart(line + 1) + offset, LineStart(line + 1), LineEnd(line + 1)));
    // The caret went below the last visible row: with 3 visible lines, row 4 becomes row 3 of a
    // view that starts one line later.
    if (m_caretLine > VisibleLines() && m_topLine + 1 <= m_lineCount) {
        ++m_topLine;
        m_firstVisible = static_cast<int32_t>(LineStart(m_topLine));
        --m_caretLine;
    }
    return 1;
}

// Works out the caret's line and pixel position from m_caretIndex, scrolling the view if the caret
// lies outside it.
long CEdit::CalcCursorXY()
{
    if (!MultiLine())
        return 1;
    if (m_starts.empty())
        Layout();
    m_caretLine = static_cast<int32_t>(std::clamp<long>(m_caretLine, 1, m_lineCount - m_topLine + 1));
    // Each step moves a line or returns 0, so both walks end.
    while (m_caretIndex > LineEnd(m_topLine + m_caretLine - 1) && KeyDown(0)) {
    }
    while (m_caretIndex < LineStart(m_topLine + m_caretLine - 1) && KeyUp(0)) {
    }
    // Counted from the top of the visible text, not of the whole text; Draw adds the place of the
    // edit.
    m_caretY = static_cast<int32_t>(LineHeight() * (m_caretLine - 1));
    m_lineStartIndex = static_cast<int32_t>(LineStart(m_topLine + m_caretLine - 1));
    m_caretX = static_cast<int32_t>(
        Advance(m_look.font, m_text ? m_text + m_lineStartIndex : nullptr, m_caretIndex - m_lineStartIndex) - 1);
    return 1;
}

void CEdit::UpdateSlider()
{
    if (!m_slider)
        return;
    const long lh = LineHeight();
    // The range is set before the value, so the value is judged against the current text: a layout
    // of 100 with lines of 20 gives 1 to 6.
    m_slider->SetRange(1, m_layoutHeight / lh + 1, m_height / lh);
    m_slider->SetValue(m_topLine);
}

// Goes back to the view from before the slider was moved. The text may have changed since, so the
// lines are clamped and the first character is worked out anew from the top line.
void CEdit::RestoreSavedView()
{
    m_firstVisible = m_savedFirst;
    m_topLine = m_savedTop;
    m_caretLine = m_savedCaretLine;
    m_savedFirst = m_savedTop = m_savedCaretLine = -1;
    m_topLine = static_cast<int32_t>(std::clamp<long>(m_topLine, 1, m_lineCount));
    m_firstVisible = static_cast<int32_t>(LineStart(m_topLine));
    m_caretLine = static_cast<int32_t>(std::clamp<long>(m_caretLine, 1, m_lineCount - m_topLine + 1));
}

void CEdit::SliderMoved()
{
    ClampCaret();
    Layout();
    // Saved at the first move alone, so a long drag still leads back to where it began.
    if (m_savedFirst == -1) {
        m_savedFirst = m_firstVisible;
        m_savedTop = m_topLine;
        m_savedCaretLine = m_caretLine;
    }
    m_topLine = static_cast<int32_t>(std::clamp<long>(m_slider->GetValue(), 1, m_lineCount));
    m_firstVisible = static_cast<int32_t>(LineStart(m_topLine));
    const long caretLine = LineOf(m_caretIndex);
    // The caret's line is visible in the new view, so this view becomes the one to return to.
    if (caretLine >= m_topLine && caretLine < m_topLine + VisibleLines()) {
        m_caretLine = static_cast<int32_t>(caretLine - m_topLine + 1);
        CalcCursorXY();
        m_savedFirst = m_firstVisible;
        m_savedTop = m_topLine;
        m_savedCaretLine = m_caretLine;
    } else {
        // The caret's line is out of view, so the caret is placed outside the edit, where the clip
        // hides it. m_caretIndex stays as it is.
        m_caretX = m_width + 100;
        m_caretY = m_height + 100;
    }
    Validate();
}

// --- mouse, focus, timer --------------------------------------------------------------

void CEdit::PlaceCaretAt(long x, long y)
{
    ClampCaret();
    const std::string shown = Shown();
    // The same 2 pixels and bevel that Draw leaves before the text; if they differ, clicks land
    // beside the character.
    long textLeft = m_x + 2;
    long textTop = m_y + 2;
    if (m_flags & CNTRL_EXTRUDED) {
        textLeft += m_look.bevelSize;
        textTop += m_look.bevelSize;
    }
    // Widths are summed until they reach the click; the caret stands before
    // the byte that reached it.
    auto place = [&](long from, long end) {
        // With three characters of 8 pixels and a click at 12, the sum reaches 16 at the second
        // one, so the caret stands before it.
        long sum = 0;
        long i = from;
        while (i < end) {
            sum += Advance(m_look.font, static_cast<unsigned char>(shown[static_cast<size_t>(i)]));
            if (sum >= x - textLeft)
                break;
            ++i;
        }
        return i;
    };
    if (!MultiLine()) {
        m_caretIndex = static_cast<int32_t>(place(m_firstVisible, TextLength()));
        ScrollToCaret();
        return;
    }
    Layout();
    // A click above the text counts as row 1.
    const long row = std::max<long>(0, (y - textTop) / LineHeight()) + 1;
    const long line = m_topLine + row - 1;
    if (line <= m_lineCount) {
        m_caretLine = static_cast<int32_t>(row);
        m_caretIndex = static_cast<int32_t>(place(LineStart(line), LineEnd(line)));
    } else {
        // A click below the last line puts the caret at the end of the text.
        m_caretIndex = static_cast<int32_t>(TextLength());
        m_caretLine = static_cast<int32_t>(m_lineCount - m_topLine + 1);
    }
    // The click has chosen a new place, so there is no earlier view to return to.
    m_savedFirst = m_savedTop = m_savedCaretLine = -1;
    CalcCursorXY();
}

void CEdit::TimerHandler(unsigned long interval)
{
    CControlBase::TimerHandler(interval);
    // Other timers go to the base class alone; just the blink timer turns the caret on or off.
    if (interval != kCaretBlinkMs)
        return;
    m_blink ^= 1;
    if (m_hasFocus && m_state != XGUI_RELEASED)
        Validate();
}

long CEdit::SetState(long state)
{
    const long result = CControlBase::SetState(state);
    if (m_slider)
        m_slider->SetState(state);
    DropFocusIfReleased(state);
    return result;
}

long CEdit::SetPos(long x, long y)
{
    // The slider moves by the difference between the new and the old position, so this must come
    // before the base class stores the new one.
    xMovePartBy(m_slider.get(), x - m_x, y - m_y);
    return CControlBase::SetPos(x, y);
}

long CEdit::SetSize(long w, long h)
{
    if (m_slider)
        m_slider->SetSize(kEditSliderWidth, h);
    return CControlBase::SetSize(w, h);
}

long CEdit::SetParent(long windowId, CWindowBase* window)
{
    if (m_slider)
        m_slider->SetParent(windowId, window);
    return CControlBase::SetParent(windowId, window);
}

long CEdit::ClearClipListIndex()
{
    if (m_slider)
        m_slider->ClearClipListIndex();
    return CControlBase::ClearClipListIndex();
}

long CEdit::Validate()
{
    // Takes up a text the program has changed before the redraw: first the caret, then the lines,
    // then the slider that depends on both.
    if (m_slider && MultiLine()) {
        ClampCaret();
        Layout();
        UpdateSlider();
        m_slider->Validate();
    }
    return CControlBase::Validate();
}

// --- drawing --------------------------------------------------------------------------

long CEdit::Draw(long x, long y, long page)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || m_state == XGUI_HIDDEN)
        return CControlBase::Draw(x, y, page);
    ClampCaret();
    if (MultiLine())
        Layout();
    const long cx = x + m_x;
    const long cy = y + m_y;
    // The face has two schemes: number 3 when disabled and number 0 otherwise.
    DrawFace(cx, cy, m_look.colors[m_state == XGUI_DISABLED ? 3 : 0]);
    const CRect inner = InnerRect(x, y);
    screen->PushClip();
    // Keeps long text and a caret placed out of view from being drawn over the bevel or beyond the
    // edit.
    screen->SetSubClip(inner.left, inner.top, inner.right, inner.bottom);
    CFont* font = m_look.font;
    const std::string shown = Shown();
    if (font && !shown.empty()) {
        if (!MultiLine())
            font->Text(kTextScreenGui, shown.c_str() + m_firstVisible, static_cast<short>(inner.left + 2),
                static_cast<short>(inner.top + 2), FontWidth(inner.Width() - 2),
                FontWidth(inner.Height()), &m_look.textColor, nullptr, kTextOneLine);
        else
            font->Text(kTextScreenGui, shown.c_str() + m_firstVisible, static_cast<short>(inner.left + 2),
                static_cast<short>(inner.top + 2), FontWidth(LayoutWidth()),
                FontWidth(inner.Height() - 1), &m_look.textColor, nullptr, 0);
    }
    // Drawn in every second blink phase, and also when the text is empty.
    if (m_hasFocus && m_blink) {
        if (!MultiLine())
            DrawCaret(inner.left + Advance(font, shown.c_str() + m_firstVisible, m_caretIndex - m_firstVisible) + 1,
                inner.top + 2);
        else
            DrawCaret(inner.left + m_caretX + 2, inner.top + m_caretY + 2);
    }
    screen->PopClip();
    CControlBase::Draw(x, y, page);
    // Drawn after PopClip, so the clip set for the text does not cut the slider.
    if (m_slider && MultiLine() && m_activeSliderWidth)
        m_slider->Draw(x, y, page);
    return 1;
}
