#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A text entry over one character buffer, edited in place. Without
// CNTRL_MULTILINE a one-line field that scrolls sideways under the caret
// (with CNTRL_PASSWORD drawn and measured as '*'); with it the text is shown
// word-wrapped (Enter types the line break 13) with a vertical slider at the
// right edge once the text is taller than the control.
//
// Events: 1 when a click takes the focus; 0 with the key record (value =
// TQueueChar*) for every key but Backspace, Delete, Home, End, Left and
// Right, before it is typed or dropped; 20 after the text changed (and after
// Delete at the end of the text).
//
// Buffer: the text is the control's text pointer, edited in place. A buffer
// whose size the control knows takes typing: its own (AllocBuffer, a
// dialog's "TextBufferSize") or the caller's given with its size
// (SetTextBuffer); the text stays below the maximum length and below the
// buffer's size, so that nothing is ever written past it, even when the
// program's key handler changed the buffer. A caller's string given without
// its size (Create, SetText) is read-only as far as its text goes (keys
// still move the caret and raise their events). The window's paste writes a
// sized buffer within its size.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "corekit/gui/CEntryBase.h"

class CScrollSlider;

// Width of an edit's slider.
constexpr long kEditSliderWidth = 13;

class CEdit : public CEntryBase {
public:
    CEdit();
    ~CEdit() override;

    // The class's own Create stands beside the base's, not instead of it.
    using CControlBase::Create;
    // The text is the caller's (not copied); see the header's note on typing.
    long Create(long id, char* text, long x, long y, long w, long h, long maxLength, long flags);
    long ClearBuf();
    // The caret's line steps of the multi-line mode; 0 when there is no
    // line to go to.
    long KeyUp(long moveCaret);
    long KeyDown(long moveCaret);
    long CalcCursorXY();

    void TimerHandler(unsigned long interval) override;
    long SetPos(long x, long y) override;
    long SetSize(long w, long h) override;
    long SetParent(long windowId, CWindowBase* window) override;
    long GuiMsgHandler(long type, long a, long b, long value, void* data) override;
    long Draw(long x, long y, long page) override;
    long Validate() override;
    using CControlBase::Validate;
    long SetState(long state) override;
    long ClearClipListIndex() override;

    // The state of the caret and the view, for programs and tests.
    // Within the text also when the window's paste shortened it since the
    // last key (every operation of the edit clamps the caret first).
    long GetCaret() const { return std::min<long>(m_caretIndex, TextLength()); }
    long GetFirstVisible() const { return m_firstVisible; }
    long GetTopLine() const { return m_topLine; }
    long GetCaretLine() const { return m_caretLine; }
    long GetCaretX() const { return m_caretX; }
    long GetCaretY() const { return m_caretY; }
    long GetMaxLength() const { return m_maxLength; }
    // The length typing may reach: the maximum length, at most the buffer's
    // size less 1; -1 when the text may not change.
    long GetTypeLimit() const;
    long GetActiveSliderWidth() const { return m_activeSliderWidth; }
    CScrollSlider* GetSlider() const { return m_slider.get(); }

protected:
    void PlaceCaretAt(long x, long y) override;

private:
    bool MultiLine() const { return (m_flags & CNTRL_MULTILINE) != 0; }
    long TextLength() const;
    // The text as drawn and measured: '*' for each byte with CNTRL_PASSWORD.
    std::string Shown() const;
    long Key(long keyValue);
    // Keeps caret and view inside the text (a paste may have shortened it).
    void ClampCaret();
    // The one-line view follows the caret.
    void ScrollToCaret();
    // Multi-line layout: the start of every line of the whole text in the
    // width the text is laid out in, and its height.
    void Layout();
    void FindLineStarts(short width);
    long LayoutWidth() const { return m_width - m_activeSliderWidth; }
    long LineStart(long line) const;
    // Last caret position of a line: before the next line's start, or the
    // text's end on the last line.
    long LineEnd(long line) const;
    long LineOf(long index) const;
    long VisibleLines() const;
    // The slider width and range from the laid-out text.
    void UpdateSlider();
    void SliderMoved();
    void RestoreSavedView();

    // Data, in this order (after the focus and caret of CEntryBase).
    int32_t m_maxLength = 0;
    int32_t m_firstVisible = 0;
    int32_t m_caretX = 0;
    int32_t m_caretY = 0;
    int32_t m_topLine = 1;
    int32_t m_lineStartIndex = 0;
    int32_t m_caretIndex = 0;
    std::unique_ptr<CScrollSlider> m_slider;
    int32_t m_sliderWidth = kEditSliderWidth;
    int16_t m_activeSliderWidth = 0;
    int32_t m_caretLine = 1;
    int32_t m_lineCount = 1;
    int32_t m_savedFirst = -1;
    int32_t m_savedTop = -1;
    int32_t m_savedCaretLine = -1;
    // The line starts of the last layout (index from the text's start).
    std::vector<long> m_starts;
    long m_layoutHeight = 0;
    // What the last layout was made of.
    std::string m_layoutText;
    CFont* m_layoutFont = nullptr;
    long m_layoutWidth = -1;
};

COREKIT_PUBLIC_END
