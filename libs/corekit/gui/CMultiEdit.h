#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A text of separate lines, each a buffer of the maximum line length with an
// optional colour of its own: an editable multi-line text (Enter splits a
// line, Backspace and Delete join lines) and a log that programs fill line
// by line (AddNewLine, DeleteFirstLine). With CNTRL_EDITVSLIDER a vertical
// slider (id 100) scrolls the lines; with CNTRL_EDITHSLIDER a horizontal one
// (id 200) scrolls every line sideways and lines are never broken by width.
// Without a vertical slider the control holds only the lines it can show.
//
// Events: 1 when a click takes the focus; 0 with the key record (value =
// TQueueChar*) after a character was typed.
//
// The text given to Create and SetTextBuffer is only read. Line buffers
// belong to the control; a line's colour is the caller's and must stay
// alive while the line shows it. After KillText or DeleteFirstLine of the
// last line the control holds no line: keys do nothing and no caret shows
// until text comes again.

#include <memory>
#include <string>
#include <vector>

#include "corekit/ansi/TRGBA.h"
#include "corekit/gui/CEntryBase.h"

class CScrollSlider;

// How a line ends: at a line break of the text (or where Enter split it), or
// early where breaking by width ended it, taking the blank there or cutting
// a word.
enum class ERowEnd : int32_t { LineBreak, WrapAtBlank, WrapInWord };

// One line: two reserved words (0), the text buffer (owned, the maximum line
// length in bytes), the colour (not owned; null: the text colour) and how the
// line ends.
struct TRowEntry {
    int32_t reserved[2];
    char* text;
    TRGBA* colour;
    ERowEnd end;
};

// Ids and thickness of the sliders.
constexpr long kMultiEditVSliderId = 100;
constexpr long kMultiEditHSliderId = 200;
constexpr long kMultiEditSliderSize = 13;

class CMultiEdit : public CEntryBase {
public:
    CMultiEdit();
    ~CMultiEdit() override;

    // The class's own Create stands beside the base's, not instead of it.
    using CControlBase::Create;
    long Create(long id, char* text, long x, long y, long w, long h, long maxLineLength, long flags);
    // Breaks text into lines (at "\n" and, without a horizontal slider, at
    // the text width) and appends them; append 0 replaces the old lines. 0
    // when a control without vertical slider became full (the lines so far
    // stay).
    long SetTextBuffer(char* text, long append);
    long AddNewLine(char* text);
    long DeleteFirstLine();
    // Every line followed by "\n", in a buffer of the framework allocator
    // that the caller frees (xFreeMem). 0 when out of memory.
    long GetTextBuffer(char*& text);
    using CControlBase::GetTextBuffer;
    // The text as it was written: lines joined again where breaking by width
    // ended them (the blank taken there put back), a "\n" only where a line
    // break ended a line, none after the last.
    std::string GetWrittenText() const;
    // Lines count from 1.
    char* GetTextOnLine(long line);
    long SetTextOnLine(long line, char* text);
    long SetTextColorOnLine(long line, TRGBA* colour);
    long KillText();
    long GetNumRows() const { return static_cast<long>(m_lines.size()); }
    long GetNumAddedRows() const { return m_addedRows; }
    long GetUpperLineNr() const { return m_topLine; }
    long SetUpperLineNr(long line);
    long GetVisibleLines() const { return m_visibleLines; }

    void TimerHandler(unsigned long interval) override;
    long Destroy() override;
    long SetPos(long x, long y) override;
    long SetSize(long w, long h) override;
    long SetParent(long windowId, CWindowBase* window) override;
    long GuiMsgHandler(long type, long a, long b, long value, void* data) override;
    long Draw(long x, long y, long page) override;
    long Validate() override;
    long Validate(CRect* area, long index) override;
    long SetState(long state) override;
    long ClearClipListIndex() override;

    // The caret, for programs and tests: line index from 0 (-1 without
    // lines), column, row among the visible lines, sideways scroll.
    long GetCurrentLine() const { return m_current; }
    long GetColumn() const { return m_column; }
    long GetCaretRow() const { return m_caretRow; }
    long GetHScroll() const { return m_hScroll; }
    CScrollSlider* GetVSlider() const { return m_vSlider.get(); }
    CScrollSlider* GetHSlider() const { return m_hSlider.get(); }

protected:
    void PlaceCaretAt(long x, long y) override;

private:
    long Key(long keyValue);
    // A new line holding up to n bytes of text; null when out of memory.
    TRowEntry* NewRow(const char* text, long n);
    void FreeRow(TRowEntry* row);
    char* Line(long index) const { return m_lines[static_cast<size_t>(index)]->text; }
    long LineLength(long index) const;
    // Appends a finished line; false when the control is full (or out of
    // memory).
    bool AppendRow(const char* text, long n);
    bool Full() const;
    // Joins line index + 1 onto line index; the caret stands at the join.
    void JoinNext(long index);
    void Split();
    // The view follows the caret: rows, sideways scroll, the sliders.
    void FollowCaret();
    void ShowLastLine();
    void UpdateVSlider();
    bool CanType(long code) const;
    std::vector<CScrollSlider*> Sliders() const;

    // Data, in this order (after the focus and caret of CEntryBase).
    int32_t m_topLine = 0;
    int32_t m_caretRow = 0;
    int32_t m_visibleLines = 1;
    int32_t m_column = 0;
    int32_t m_maxLineLength = 2;
    int32_t m_hScroll = 0;
    int32_t m_addedRows = 0;
    std::unique_ptr<CScrollSlider> m_vSlider;
    std::unique_ptr<CScrollSlider> m_hSlider;
    int32_t m_vSliderId = kMultiEditVSliderId;
    int32_t m_hSliderId = kMultiEditHSliderId;
    int32_t m_textWidth = 0;
    int32_t m_textHeight = 0;
    int32_t m_sliderSize = kMultiEditSliderSize;
    // Owned rows; the caret's line is m_current (-1 without lines).
    std::vector<TRowEntry*> m_lines;
    int32_t m_current = -1;
};

COREKIT_PUBLIC_END
