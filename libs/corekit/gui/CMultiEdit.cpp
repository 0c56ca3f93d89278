/*
 * Edits text held as separately allocated rows, with optional sliders at the right and bottom
 * edges. SetTextBuffer breaks incoming text into rows and notes how each one ended, so that
 * GetWrittenText can undo the wrapping. m_current and m_column place the caret in the text, while
 * m_topLine and m_hScroll say how far the view is scrolled. Keys and clicks move the caret and
 * then call FollowCaret, which brings the view and the sliders after it, and Validate. Create has
 * to run first, since it sets the buffer size NewRow uses.
 */
#include "corekit/gui/CMultiEdit.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/base/CFont.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CScrollSlider.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiParts.h"

CMultiEdit::CMultiEdit() = default;

CMultiEdit::~CMultiEdit()
{
    // A derived class's part is already gone by now, so this class's own Destroy is named
    // outright.
    CMultiEdit::Destroy();
}

long CMultiEdit::Create(long id, char* text, long x, long y, long w, long h, long maxLineLength, long flags)
{
    // Create may run again on an edit in use, so the old rows and sliders go before the new sizes
    // are set.
    KillText();
    m_vSlider.reset();
    m_hSlider.reset();
    Begin(id, text, x, y, w, h, flags | CNTRL_MULTILINE);
    m_maxLineLength = static_cast<int32_t>(std::max<long>(1, maxLineLength));
    // The sliders take their strips off the text area: with a slider size of 14, a box of 300 by
    // 200 with both sliders leaves 286 by 186.
    m_textWidth = static_cast<int32_t>(w - ((flags & CNTRL_EDITVSLIDER) ? m_sliderSize : 0));
    m_textHeight = static_cast<int32_t>(h - ((flags & CNTRL_EDITHSLIDER) ? m_sliderSize : 0));
    // Whole lines only: a height of 186 with lines of 15 shows 12. At least one line counts as
    // visible, however low the box is.
    m_visibleLines = static_cast<int32_t>(std::max<long>(1, m_textHeight / LineHeight()));
    m_topLine = m_caretRow = m_column = m_hScroll = m_addedRows = 0;
    if (flags & CNTRL_EDITVSLIDER) {
        m_vSlider.reset(new (std::nothrow) CScrollSlider());
        if (!m_vSlider)
            return xError_Func(kErrOutOfMemory, nullptr, 0);
        m_vSlider->Create(m_vSliderId, x + m_textWidth, y, m_sliderSize, m_textHeight, 1, m_visibleLines, 1,
            m_visibleLines, 0);
        m_vSlider->SetCntrlMessagingSystem(id);
    }
    if (flags & CNTRL_EDITHSLIDER) {
        m_hSlider.reset(new (std::nothrow) CScrollSlider());
        if (!m_hSlider)
            return xError_Func(kErrOutOfMemory, nullptr, 0);
        m_hSlider->Create(m_hSliderId, x, y + m_textHeight, m_textWidth, m_sliderSize, 1, m_maxLineLength, 1, 1,
            CNTRL_HSLIDER);
        m_hSlider->SetCntrlMessagingSystem(id);
    }
    if (CWindowBase* window = GetWindow())
        for (CScrollSlider* slider : Sliders())
            slider->SetParent(m_windowId, window);
    // Without a text the edit still gets one empty row, so that the caret has a line to stand on.
    if (text && *text)
        SetTextBuffer(text, 0);
    else
        AppendRow("", 0);
    m_current = m_lines.empty() ? -1 : 0;
    return 1;
}

// Lists the sliders that exist, the vertical one first, so that callers need not ask which were
// made. The pointers stay owned by the edit and die with it.
std::vector<CScrollSlider*> CMultiEdit::Sliders() const
{
    std::vector<CScrollSlider*> sliders;
    if (m_vSlider)
        sliders.push_back(m_vSlider.get());
    if (m_hSlider)
        sliders.push_back(m_hSlider.get());
    return sliders;
}

// --- lines ----------------------------------------------------------------------------

TRowEntry* CMultiEdit::NewRow(const char* text, long n)
{
    auto* row = new (std::nothrow) TRowEntry { { 0, 0 }, nullptr, nullptr, ERowEnd::LineBreak };
    if (!row)
        return nullptr;
    // Each row gets the full m_maxLineLength bytes whatever its text, so typing and joining later
    // never have to reallocate. One byte is the terminator's.
    row->text = static_cast<char*>(xAllocMem(static_cast<unsigned long>(m_maxLineLength), __FILE__, __LINE__));
    if (!row->text) {
        delete row;
        return nullptr;
    }
    // Longer text is cut to fit, and a negative count makes an empty row.
    n = std::clamp<long>(n, 0, m_maxLineLength - 1L);
    if (n > 0)
        std::memcpy(row->text, text, static_cast<size_t>(n));
    row->text[n] = '\0';
    return row;
}

// The buffer came from xAllocMem and the entry from new, so each is given back in its own way.
void CMultiEdit::FreeRow(TRowEntry* row)
{
    if (!row)
        return;
    xFreeMem(row->text, __FILE__, __LINE__);
    delete row;
}

// Answers 0 for an index outside the rows, so m_current may be passed even while it is -1.
long CMultiEdit::LineLength(long index) const
{
    if (index < 0 || index >= static_cast<long>(m_lines.size()))
        return 0;
    return static_cast<long>(std::strlen(Line(index)));
}

// Without a vertical slider the text may hold only as many rows as the box shows.
bool CMultiEdit::Full() const
{
    return !m_vSlider && static_cast<long>(m_lines.size()) >= m_visibleLines;
}

bool CMultiEdit::AppendRow(const char* text, long n)
{
    if (Full())
        return false;
    TRowEntry* row = NewRow(text, n);
    if (!row)
        return false;
    // Until push_back succeeds nobody else holds the row, so a failure has to free it here.
    try {
        m_lines.push_back(row);
    } catch (const std::bad_alloc&) {
        FreeRow(row);
        return false;
    }
    ++m_addedRows;
    return true;
}

// Collects characters in work and closes a row at a line feed, at the width or at the length
// limit. What is left at the end becomes the last row, so "a\nb" gives two rows and "a\n" gives
// "a" and an empty one. Stops with 0 at the first row that cannot be kept; the rows before it
// stay.
long CMultiEdit::SetTextBuffer(char* text, long append)
{
    if (!append)
        KillText();
    m_addedRows = 0;
    const long limit = m_maxLineLength - 1L;
    // Breaking by width keeps the caret's room at the right edge free.
    long room = m_textWidth - 2;
    if (m_flags & CNTRL_EXTRUDED)
        room -= 2L * m_look.bevelSize;
    // With a horizontal slider lines may run past the edge, and then only the length limit breaks
    // them.
    const bool byWidth = !m_hSlider && m_look.font;
    long result = 1;
    std::string work;
    long width = 0;
    const char* p = text ? text : "";
    for (; *p; ++p) {
        const char c = *p;
        if (c == '\n') {
            if (!AppendRow(work.data(), static_cast<long>(work.size()))) {
                result = 0;
                break;
            }
            work.clear();
            width = 0;
            continue;
        }
        work.push_back(c);
        width += Advance(m_look.font, static_cast<unsigned char>(c));
        // A lone character stands however narrow the room is; cutting before it would leave an
        // empty row.
        const bool tooWide = byWidth && width >= room && work.size() > 1;
        const bool tooLong = static_cast<long>(work.size()) > limit;
        if (!tooWide && !tooLong)
            continue;
        // The character just added is the one too many, so by default it begins the next row.
        size_t cut = work.size() - 1;
        size_t resume = cut;
        if (tooWide && !(m_flags & CNTRL_NOWORDWRAP) && work.size() > 1) {
            // If "hello big" overflows at its last letter, the blank at 5 gives cut = 5 and resume
            // = 6: the row is "hello" and "big" is carried on. The blank lands in neither row.
            const size_t blank = work.rfind(' ', work.size() - 2);
            if (blank != std::string::npos) {
                cut = blank;
                resume = blank + 1;
            }
        }
        if (!AppendRow(work.data(), static_cast<long>(cut))) {
            result = 0;
            break;
        }
        // resume lies beyond cut only when a blank was dropped, and this mark lets GetWrittenText
        // put it back.
        m_lines.back()->end = resume > cut ? ERowEnd::WrapAtBlank : ERowEnd::WrapInWord;
        work.erase(0, resume);
        width = Advance(m_look.font, work.data(), static_cast<long>(work.size()));
    }
    if (result && !AppendRow(work.data(), static_cast<long>(work.size())))
        result = 0;
    // A new text sends caret and view to the start; appended text leaves them where they were.
    if (!append || m_current < 0) {
        m_current = m_lines.empty() ? -1 : 0;
        m_column = m_topLine = m_caretRow = m_hScroll = 0;
    }
    UpdateVSlider();
    Validate();
    return result;
}

// Puts the caret on the last line and that line at the bottom of the view: 20 lines with 12
// visible give m_topLine 8 and m_caretRow 11. With no lines m_current becomes -1.
void CMultiEdit::ShowLastLine()
{
    const long count = static_cast<long>(m_lines.size());
    m_current = static_cast<int32_t>(count - 1);
    m_column = static_cast<int32_t>(std::min<long>(m_column, LineLength(m_current)));
    m_topLine = static_cast<int32_t>(std::max<long>(0, count - m_visibleLines));
    m_caretRow = m_current < 0 ? 0 : m_current - m_topLine;
    UpdateVSlider();
    Validate();
}

void CMultiEdit::UpdateVSlider()
{
    if (!m_vSlider)
        return;
    // Slider values count from 1 and m_topLine from 0. With 20 lines and 12 visible the range is 1
    // to 31, longer than the text by the visible lines less one.
    m_vSlider->SetRange(1, static_cast<long>(m_lines.size()) + m_visibleLines - 1, m_visibleLines);
    m_vSlider->SetValue(m_topLine + 1L);
}

long CMultiEdit::AddNewLine(char* text)
{
    const long result = SetTextBuffer(text, 1);
    // The view goes to the end even when only part of the text could be added; the result still
    // tells of that.
    ShowLastLine();
    return result;
}

// Afterwards the caret and the view go to the last line, wherever they stood before. An empty text
// counts as done.
long CMultiEdit::DeleteFirstLine()
{
    if (m_lines.empty())
        return 1;
    FreeRow(m_lines.front());
    m_lines.erase(m_lines.begin());
    ShowLastLine();
    return 1;
}

// Hands the caller a new buffer from xAllocMem, which is the caller's to free. Every row is
// followed by a line feed, wrapped ones too, so the wrapping shows in the result.
long CMultiEdit::GetTextBuffer(char*& text)
{
    // Rows "ab" and "c" need 1 + 3 + 2 = 6 bytes: the characters, a line feed after each row and
    // the terminator.
    unsigned long size = 1;
    for (const TRowEntry* row : m_lines)
        size += static_cast<unsigned long>(std::strlen(row->text)) + 1;
    text = static_cast<char*>(xAllocMem(size, __FILE__, __LINE__));
    if (!text)
        return 0;
    char* out = text;
    for (const TRowEntry* row : m_lines) {
        const size_t n = std::strlen(row->text);
        std::memcpy(out, row->text, n);
        out += n;
        *out++ = '\n';
    }
    *out = '\0';
    return 1;
}

// Joins the rows as they were before wrapping: a line feed after a real break, a blank where the
// wrap dropped one, nothing where a word was cut. No separator follows the last row.
std::string CMultiEdit::GetWrittenText() const
{
    std::string text;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        text += m_lines[i]->text;
        if (i + 1 == m_lines.size())
            break;
        if (m_lines[i]->end == ERowEnd::LineBreak)
            text += '\n';
        else if (m_lines[i]->end == ERowEnd::WrapAtBlank)
            text += ' ';
    }
    return text;
}

// Lines count from 1 here and from 0 inside. The pointer leads into the row's own buffer and is
// good only until that row is freed.
char* CMultiEdit::GetTextOnLine(long line)
{
    if (line < 1 || line > static_cast<long>(m_lines.size()))
        return nullptr;
    return Line(line - 1);
}

long CMultiEdit::SetTextOnLine(long line, char* text)
{
    char* buffer = GetTextOnLine(line);
    if (!buffer)
        return 0;
    const long n = text ? std::min<long>(static_cast<long>(std::strlen(text)), m_maxLineLength - 1L) : 0;
    // The text may lie in this very buffer, as GetTextOnLine hands it out, so the copy has to
    // allow for overlap.
    std::memmove(buffer, text, static_cast<size_t>(n));
    buffer[n] = '\0';
    // A shorter text must not leave the caret beyond the end of its line.
    if (line - 1 == m_current)
        m_column = static_cast<int32_t>(std::min<long>(m_column, n));
    Validate();
    return 1;
}

long CMultiEdit::SetTextColorOnLine(long line, TRGBA* colour)
{
    if (line < 1 || line > static_cast<long>(m_lines.size()))
        return 0;
    // The row keeps the caller's pointer and makes no copy, so the colour has to live as long as
    // the row uses it. Null gives the line the common text colour again.
    m_lines[static_cast<size_t>(line - 1)]->colour = colour;
    if (colour && m_look.font)
        m_look.font->CreateColor(*colour);
    Validate();
    return 1;
}

long CMultiEdit::KillText()
{
    for (TRowEntry* row : m_lines)
        FreeRow(row);
    m_lines.clear();
    // An index of -1 stands for no caret line; Key, FollowCaret and Draw test for it before they
    // use a row.
    m_current = -1;
    m_topLine = m_caretRow = m_column = m_hScroll = 0;
    return 1;
}

// Here line counts from 0. The caret stays on its line, so m_caretRow may fall outside the view,
// and Draw then leaves the caret out.
long CMultiEdit::SetUpperLineNr(long line)
{
    m_topLine = static_cast<int32_t>(std::clamp<long>(line, 0, std::max<long>(0, GetNumRows() - 1)));
    m_caretRow = m_current - m_topLine;
    UpdateVSlider();
    Validate();
    return 1;
}

long CMultiEdit::Destroy()
{
    KillText();
    m_vSlider.reset();
    m_hSlider.reset();
    return CControlBase::Destroy();
}

// --- keys -----------------------------------------------------------------------------

bool CMultiEdit::CanType(long code) const
{
    if (!Typeable(m_look.font, code))
        return false;
    const long length = LineLength(m_current);
    if (length >= m_maxLineLength - 1L)
        return false;
    if (m_hSlider)
        return true;
    long room = m_textWidth - 2;
    if (m_flags & CNTRL_EXTRUDED)
        room -= 2L * m_look.bevelSize;
    // Typing does not wrap: without a horizontal slider a character is refused once the line, the
    // character and the caret no longer fit together. With 280 of room, a line of 270, a character
    // of 8 and a caret of 2 just fit.
    return Advance(m_look.font, Line(m_current), length) + Advance(m_look.font, static_cast<unsigned char>(code))
        + CaretWidth()
        <= room;
}

// Adds row index + 1 to the end of row index and removes it, with the caret left at the seam: "ab"
// and "cd" give "abcd" and column 2. The caller makes sure that the next row exists. Characters
// beyond m_maxLineLength - 1 are dropped.
void CMultiEdit::JoinNext(long index)
{
    char* line = Line(index);
    const long at = LineLength(index);
    const char* next = Line(index + 1);
    const long n = std::min<long>(static_cast<long>(std::strlen(next)), m_maxLineLength - 1L - at);
    if (n > 0)
        std::memcpy(line + at, next, static_cast<size_t>(n));
    line[at + std::max<long>(0, n)] = '\0';
    // The joined line ends where the second one did.
    m_lines[static_cast<size_t>(index)]->end = m_lines[static_cast<size_t>(index + 1)]->end;
    // Freed only now that its text and its way of ending have been taken over.
    FreeRow(m_lines[static_cast<size_t>(index + 1)]);
    m_lines.erase(m_lines.begin() + index + 1);
    m_current = static_cast<int32_t>(index);
    m_column = static_cast<int32_t>(at);
}

// Breaks the caret's row in two: "abcd" at column 2 becomes "ab" and "cd". At column 0 an empty
// row goes in above instead, and no text has to move. Either way the caret ends at the start of
// the lower row. Nothing happens when the rows are full or memory runs out.
void CMultiEdit::Split()
{
    if (!m_vSlider && static_cast<long>(m_lines.size()) >= m_visibleLines)
        return;
    // This pointer stays good across the insert below, which moves the list's pointers but not the
    // buffers they lead to.
    char* line = Line(m_current);
    const bool atStart = m_column == 0;
    TRowEntry* row = atStart ? NewRow("", 0) : NewRow(line + m_column, LineLength(m_current) - m_column);
    if (!row)
        return;
    const long at = atStart ? m_current : m_current + 1L;
    try {
        m_lines.insert(m_lines.begin() + at, row);
    } catch (const std::bad_alloc&) {
        FreeRow(row);
        return;
    }
    if (!atStart) {
        // The rest of the line keeps the line's end; the player's Enter ends
        // the first part.
        line[m_column] = '\0';
        row->end = m_lines[static_cast<size_t>(m_current)]->end;
        m_lines[static_cast<size_t>(m_current)]->end = ERowEnd::LineBreak;
    }
    ++m_current;
    m_column = 0;
}

// keyValue carries the address of a TQueueChar. Only a key going down counts, and only while the
// edit is highlighted and has the focus. The answer is 0 in each case, so it does not tell whether
// the key was used.
long CMultiEdit::Key(long keyValue)
{
    const auto* key = reinterpret_cast<const TQueueChar*>(keyValue);
    if (!key || m_state != XGUI_HIGHLIGHT || !m_hasFocus || !(key->flags & kKeyFlagDown))
        return 0;
    if (m_current < 0 || m_lines.empty())
        return 0;
    m_current = static_cast<int32_t>(std::min<long>(m_current, GetNumRows() - 1));
    const bool readOnly = (m_flags & CNTRL_READONLY) != 0;
    const long code = key->key;
    const long count = GetNumRows();
    long length = LineLength(m_current);
    // Keeps length - m_column from going negative in the moves below.
    m_column = static_cast<int32_t>(std::clamp<long>(m_column, 0, length));
    switch (code) {
    case XKEY_BSPACE:
        if (readOnly)
            break;
        if (m_column == 0) {
            // At the start of a line Backspace joins it to the one above; the first line has none.
            if (m_current > 0)
                JoinNext(m_current - 1L);
        } else {
            --m_column;
            if (m_column < m_hScroll)
                --m_hScroll;
            char* line = Line(m_current);
            // The count takes the terminator along: in "abc" with the caret at 2, m_column is now
            // 1, and the two bytes moved are "c" and the terminator.
            std::memmove(line + m_column, line + m_column + 1, static_cast<size_t>(length - m_column));
        }
        break;
    case XKEY_DELETE:
        if (readOnly)
            break;
        if (m_column >= length) {
            if (m_current + 1L < count)
                JoinNext(m_current);
        } else {
            char* line = Line(m_current);
            std::memmove(line + m_column, line + m_column + 1, static_cast<size_t>(length - m_column));
        }
        break;
    case XKEY_ENTER:
        if (!readOnly)
            Split();
        break;
    case XKEY_LEFT:
        if (m_column > 0) {
            --m_column;
        } else if (m_current > 0) {
            --m_current;
            m_column = static_cast<int32_t>(LineLength(m_current));
        }
        break;
    case XKEY_RIGHT:
        if (m_column < length) {
            ++m_column;
        } else if (m_current + 1L < count) {
            ++m_current;
            m_column = 0;
        }
        break;
    case XKEY_UP:
    case XKEY_DOWN: {
        const long next = code == XKEY_UP ? m_current - 1L : m_current + 1L;
        if (next >= 0 && next < count) {
            m_current = static_cast<int32_t>(next);
            // The caret keeps its column by character count, not by pixels, and stops at the end
            // of a shorter line.
            m_column = static_cast<int32_t>(std::min<long>(m_column, LineLength(next)));
        }
        break;
    }
    default:
        if (readOnly || code > 255 || !CanType(code))
            break;
        {
            char* line = Line(m_current);
            // Moves the tail and its terminator up by one; CanType has made sure that the buffer
            // has a byte left for this.
            std::memmove(line + m_column + 1, line + m_column, static_cast<size_t>(length - m_column + 1));
            line[m_column++] = static_cast<char>(code);
        }
        FollowCaret();
        Validate();
        // Only a typed character is passed on, once row, view and redraw are settled; the object
        // is not touched after it.
        SendKey(keyValue);
        return 0;
    }
    FollowCaret();
    Validate();
    return 0;
}

void CMultiEdit::FollowCaret()
{
    if (m_current < 0)
        return;
    m_caretRow = m_current - m_topLine;
    if (m_caretRow < 0) {
        m_topLine = m_current;
        m_caretRow = 0;
    } else if (m_caretRow >= m_visibleLines) {
        m_topLine = m_current - m_visibleLines + 1;
        m_caretRow = m_visibleLines - 1;
    }
    // A caret left of the view starts again from column 0; the loop below then drops one character
    // at a time from the left until the text up to the caret, and the caret itself, fit the room.
    if (m_column < m_hScroll)
        m_hScroll = 0;
    long room = m_textWidth - 2;
    if (m_flags & CNTRL_EXTRUDED)
        room -= 2L * m_look.bevelSize;
    const char* line = Line(m_current);
    while (m_hScroll < m_column && Advance(m_look.font, line + m_hScroll, m_column - m_hScroll) + CaretWidth() > room)
        ++m_hScroll;
    UpdateVSlider();
    if (m_hSlider)
        m_hSlider->SetValue(m_hScroll + 1L);
}

// --- events ---------------------------------------------------------------------------

long CMultiEdit::GuiMsgHandler(long type, long a, long b, long value, void* data)
{
    // A hidden edit (lines a window carries for the program) hears nothing:
    // the focus or the pointer would give it a state that shows it, over
    // what stands in its place.
    if (m_state == XGUI_DISABLED || m_state == XGUI_HIDDEN)
        return 0;
    const TGuiRef self(Life());
    switch (type) {
    case kGuiKey:
        return Key(value);
    case kGuiMouse:
        for (CScrollSlider* slider : Sliders()) {
            const long took = slider->GuiMsgHandler(type, a, b, value, data);
            // The slider pointers in the loop die with the edit, so its life is asked before the
            // next step.
            if (!self.Alive())
                return 1;
            if (took) {
                // The slider took the mouse, so the text must not treat the same press as a click
                // that moves the caret.
                m_arming = kArmIdle;
                if (glb && glb->mouse && slider->GetCursorSlot())
                    glb->mouse->SetCursor(*slider->GetCursorSlot(), 0);
                return 1;
            }
        }
        return EntryMouse(a, b, value);
    case kGuiFocus:
        return EntryFocus(value);
    case kGuiSliderChanged:
        // b tells which slider moved. Slider values count from 1, rows and columns from 0.
        if (m_vSlider && b == m_vSliderId && !m_lines.empty()) {
            m_topLine = static_cast<int32_t>(std::clamp<long>(m_vSlider->GetValue() - 1, 0, GetNumRows() - 1));
            m_caretRow = m_current - m_topLine;
            if (m_caretRow < 0 || m_caretRow >= m_visibleLines) {
                // The caret's line left the view: the caret goes to the last
                // line shown.
                m_current = static_cast<int32_t>(std::min<long>(m_topLine + m_visibleLines - 1L, GetNumRows() - 1));
                m_column = static_cast<int32_t>(std::min<long>(m_column, LineLength(m_current)));
                m_caretRow = m_current - m_topLine;
            }
            Validate();
        } else if (m_hSlider && b == m_hSliderId) {
            m_hScroll = static_cast<int32_t>(std::max<long>(0, m_hSlider->GetValue() - 1));
            Validate();
        }
        return 1;
    case kGuiPressed:
    case kGuiReleased:
    case kGuiHighlighted:
        for (CScrollSlider* slider : Sliders()) {
            if (slider->TakeButtonEvent(type, a, b, value, data)) {
                if (self.Alive())
                    Validate();
                return 1;
            }
        }
        return 0;
    default:
        return 0;
    }
}

// Turns a point, in the coordinates of m_x and m_y, into a caret position. Points above or below
// the text pick the first or last visible row, and never a row past the last line.
void CMultiEdit::PlaceCaretAt(long x, long y)
{
    if (m_lines.empty())
        return;
    long inset = 0;
    if (m_flags & CNTRL_EXTRUDED)
        inset = m_look.bevelSize;
    const long row = std::clamp<long>((y - m_y - inset - 1) / LineHeight(), 0, m_visibleLines - 1L);
    m_current = static_cast<int32_t>(std::min<long>(m_topLine + row, GetNumRows() - 1));
    const char* line = Line(m_current);
    const long length = LineLength(m_current);
    const long target = x - m_x - inset - 2;
    long sum = 0;
    long column = std::min<long>(m_hScroll, length);
    // Stops at the character whose right edge reaches the target, which puts the caret before it:
    // with advances of 8 and a target of 20 the sums 8, 16, 24 stop at column 2. A point past the
    // text gives the line's end.
    while (column < length) {
        sum += Advance(m_look.font, static_cast<unsigned char>(line[column]));
        if (sum >= target)
            break;
        ++column;
    }
    m_column = static_cast<int32_t>(column);
    FollowCaret();
    Validate();
}

void CMultiEdit::TimerHandler(unsigned long interval)
{
    CControlBase::TimerHandler(interval);
    if (interval != kCaretBlinkMs)
        return;
    // The blink goes on without the focus too, but only an edit that shows a caret asks for its
    // area to be drawn again.
    m_blink ^= 1;
    if (m_hasFocus && m_state != XGUI_RELEASED) {
        if (CScreenBase* screen = glb ? glb->activeScreen : nullptr) {
            const CRect r = ScreenRect(false);
            screen->AddClearAreaGui(r.left, r.top, r.right, r.bottom);
        }
    }
}

long CMultiEdit::SetState(long state)
{
    const long result = CControlBase::SetState(state);
    // The sliders follow the edit's state, so they are hidden and disabled together with it.
    for (CScrollSlider* slider : Sliders())
        slider->SetState(state);
    DropFocusIfReleased(state);
    return result;
}

long CMultiEdit::SetPos(long x, long y)
{
    // The sliders hold positions of their own and move by the same distance, measured before the
    // base's SetPos.
    for (CScrollSlider* slider : Sliders())
        xMovePartBy(slider, x - m_x, y - m_y);
    return CControlBase::SetPos(x, y);
}

long CMultiEdit::SetSize(long w, long h)
{
    if (m_vSlider)
        m_vSlider->SetSize(m_sliderSize, m_textHeight);
    if (m_hSlider)
        m_hSlider->SetSize(m_textWidth, m_sliderSize);
    return CControlBase::SetSize(w, h);
}

long CMultiEdit::SetParent(long windowId, CWindowBase* window)
{
    for (CScrollSlider* slider : Sliders())
        slider->SetParent(windowId, window);
    return CControlBase::SetParent(windowId, window);
}

long CMultiEdit::ClearClipListIndex()
{
    for (CScrollSlider* slider : Sliders())
        slider->ClearClipListIndex();
    return CControlBase::ClearClipListIndex();
}

long CMultiEdit::Validate()
{
    for (CScrollSlider* slider : Sliders())
        slider->Validate();
    return CControlBase::Validate();
}

long CMultiEdit::Validate(CRect* area, long index)
{
    for (CScrollSlider* slider : Sliders())
        slider->Validate(area, index);
    return CControlBase::Validate(area, index);
}

// --- drawing --------------------------------------------------------------------------

long CMultiEdit::Draw(long x, long y, long page)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || m_state == XGUI_HIDDEN)
        return CControlBase::Draw(x, y, page);
    const long cx = x + m_x;
    const long cy = y + m_y;
    DrawFace(cx, cy, m_look.colors[0]);
    CRect area = InnerRect(x, y);
    // Keeps the text out of the slider strips, which InnerRect need not know about.
    area.right = std::min<long>(area.right, cx + m_textWidth - 1);
    area.bottom = std::min<long>(area.bottom, cy + m_textHeight - 1);
    screen->PushClip();
    screen->SetSubClip(area.left, area.top, area.right, area.bottom);
    CFont* font = m_look.font;
    const long lh = LineHeight();
    const long count = GetNumRows();
    for (long row = 0; font && row < m_visibleLines && m_topLine + row < count; ++row) {
        const TRowEntry* entry = m_lines[static_cast<size_t>(m_topLine + row)];
        // Nothing of this line is left in view. The test also keeps entry->text + m_hScroll inside
        // the string.
        if (LineLength(m_topLine + row) <= m_hScroll)
            continue;
        font->Text(kTextScreenGui, entry->text + m_hScroll, static_cast<short>(area.left + 2),
            static_cast<short>(area.top + 1 + row * lh), static_cast<short>(std::clamp<long>(area.Width(), 1, 32000)), static_cast<short>(lh),
            entry->colour ? entry->colour : &m_look.textColor, nullptr, kTextOneLine);
    }
    if (m_hasFocus && m_blink && m_current >= 0 && m_current < count && m_caretRow >= 0
        && m_caretRow < m_visibleLines) {
        const long column = std::min<long>(m_column, LineLength(m_current));
        // The line may be scrolled past the caret; starting no further than its column keeps the
        // measured length from going negative.
        const long from = std::min<long>(m_hScroll, column);
        DrawCaret(area.left + 2 + Advance(font, Line(m_current) + from, column - from) - 1,
            area.top + 1 + m_caretRow * lh);
    }
    // The clip covers only the text area, so it has to go before the sliders beside it are drawn.
    screen->PopClip();
    CControlBase::Draw(x, y, page);
    for (CScrollSlider* slider : Sliders())
        slider->Draw(x, y, page);
    return 1;
}
