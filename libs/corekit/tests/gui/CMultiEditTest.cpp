// Multi-line edits of separate lines: line breaking of SetTextBuffer, a full
// control without vertical slider, the log operations, the text buffer and
// the line accessors, and key sequences against lines, caret and view.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/gui/CMultiEdit.h"
#include "corekit/gui/CScrollSlider.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/GuiTestSupport.h"

namespace {

// Type picks the edit's own events out of the recorded ones by this id, and the hand-made slider
// message further down carries it next to the slider's id, kMultiEditVSliderId.
constexpr long kId = 31;

// Copies the rows into strings, so the result stays valid whatever the edit does afterwards.
// GetTextOnLine counts from 1 and gives nullptr for 0 and past the last row, hence the loop from 1
// up to and including GetNumRows. An edit without rows gives an empty vector, which is not the
// same as one empty line, { "" }.
std::vector<std::string> Lines(CMultiEdit& edit)
{
    std::vector<std::string> lines;
    for (long i = 1; i <= edit.GetNumRows(); ++i)
        lines.emplace_back(edit.GetTextOnLine(i));
    return lines;
}

using Lines_t = std::vector<std::string>;

} // namespace

// Keys and mouse steps go straight to the edit's GuiMsgHandler, and the tests read lines, caret
// and view back through its accessors. The unique_ptr from Make owns the edit, while the window is
// handed a plain pointer. A test that makes several edits in a loop therefore empties the window
// before the unique_ptr of that round ends.
class CMultiEditTest : public CGuiTest {
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        m_window = AddWindow(3, 0, 0, 300, 200, 0);
        m_window->log = nullptr;
    }
    void TearDown() override
    {
        m_window->RemoveAllCntrl();
        CGuiTest::TearDown();
    }
    // A control at (10, 10); 60 pixels high shows 5 lines of 12.
    std::unique_ptr<CMultiEdit> Make(const char* text, long w, long h, long maxLine, long flags)
    {
        auto edit = std::make_unique<CMultiEdit>();
        // Create takes a writable buffer, so the literal is copied first. The copy is gone once
        // Make returns, yet the tests read the lines later, so the edit must hold text of its own.
        std::string copy(text);
        edit->Create(kId, copy.data(), 10, 10, w, h, maxLine, flags);
        m_window->AddCntrl(edit.get());
        // The edit starts with the focus. A test about how the focus comes or stays away has to
        // clear it first with SetFocus(nullptr).
        m_window->SetFocus(edit.get());
        return edit;
    }
    // Sends one key-down message per code, without a release, and returns the types of the events
    // this edit raised, in order. The callbacks are cleared first, so events from creating the
    // edit or from an earlier call do not count. The message carries the address of a local
    // TQueueChar as a long, which is valid just for the length of the call.
    std::vector<long> Type(CMultiEdit& edit, const std::vector<long>& codes)
    {
        m_callbacks.clear();
        for (long code : codes) {
            TQueueChar down { static_cast<uint16_t>(code), kKeyFlagDown };
            edit.GuiMsgHandler(kGuiKey, 0, 0, reinterpret_cast<long>(&down), nullptr);
        }
        std::vector<long> heard;
        for (const TSeen& seen : m_callbacks)
            if (seen.b == kId)
                heard.push_back(seen.type);
        return heard;
    }

    CRecordingWindow* m_window = nullptr;
};

TEST_F(CMultiEditTest, SetTextBufferBreaksLines)
{
    // Width 50 without bevel leaves 48 pixels: "aaa bbb" is 40, with " c" 50.
    struct TCase {
        const char* name;
        const char* text;
        long flags;
        long maxLine;
        long result;
        Lines_t lines;
    };
    // The widths follow from letters of 6 pixels and a blank of 4: "aaa bbb" is 6 * 6 + 4 = 40.
    // Without word wrap the blank still fits at 44 and stays on the first line, while the next
    // letter would make 50 and starts the second. A line buffer of 5 holds four characters and the
    // terminator, so "abcdefghij" becomes "abcd", "efgh" and "ij".
    const TCase cases[] = {
        { "line feeds", "ab\ncd\n", CNTRL_EDITVSLIDER, 20, 1, { "ab", "cd", "" } },
        { "an empty text is one line", "", CNTRL_EDITVSLIDER, 20, 1, { "" } },
        { "a word that does not fit wraps at the blank", "aaa bbb ccc", CNTRL_EDITVSLIDER, 20, 1,
            { "aaa bbb", "ccc" } },
        { "without word wrap the line is cut", "aaa bbb ccc", CNTRL_EDITVSLIDER | CNTRL_NOWORDWRAP, 20, 1,
            { "aaa bbb ", "ccc" } },
        { "a word longer than the line is cut", "abcdefghij", CNTRL_EDITVSLIDER, 20, 1, { "abcdefg", "hij" } },
        { "a horizontal slider never breaks by width", "aaa bbb ccc", CNTRL_EDITVSLIDER | CNTRL_EDITHSLIDER, 20, 1,
            { "aaa bbb ccc" } },
        { "the line buffer is the limit", "abcdefghij", CNTRL_EDITVSLIDER | CNTRL_EDITHSLIDER, 5, 1,
            { "abcd", "efgh", "ij" } },
        { "a full control keeps its rows", "1\n2\n3\n4\n5\n6\n7\n8", 0, 20, 0, { "1", "2", "3", "4", "5" } },
        { "five lines fit five rows", "1\n2\n3\n4\n5", 0, 20, 1, { "1", "2", "3", "4", "5" } },
    };
    for (const TCase& c : cases) {
        // A slider takes 13 pixels, so the control grows by that much in the slider's direction:
        // 73 high instead of 60, 63 wide instead of 50. That leaves the text the same room in each
        // case and keeps the five visible lines asserted below.
        const long h = (c.flags & CNTRL_EDITHSLIDER) ? 73 : 60;
        const long w = (c.flags & CNTRL_EDITVSLIDER) ? 63 : 50;
        auto edit = Make("", w, h, c.maxLine, c.flags);
        ASSERT_EQ(edit->GetVisibleLines(), 5) << c.name;
        std::string text(c.text);
        EXPECT_EQ(edit->SetTextBuffer(text.data(), 0), c.result) << c.name;
        EXPECT_EQ(Lines(*edit), c.lines) << c.name;
        EXPECT_EQ(edit->GetNumAddedRows(), static_cast<long>(c.lines.size())) << c.name;
        // The caret's line counts from 0, unlike the row numbers of GetTextOnLine, which count
        // from 1. Loading a text leaves the caret on the first line even when the load returned 0.
        EXPECT_EQ(edit->GetCurrentLine(), 0) << c.name;
        m_window->RemoveAllCntrl();
    }
}

TEST_F(CMultiEditTest, TheWrittenTextKeepsOnlyItsOwnLineBreaks)
{
    // The lines of "aaa bbb ccc" at this width are "aaa bbb" and "ccc".
    struct TCase {
        const char* name;
        const char* text;
        long flags;
        std::vector<long> keys;
        Lines_t lines;
        // What GetWrittenText must give: a line feed where the text or Enter put one, a blank
        // where a line wrapped at a blank, and nothing where a word was cut by width or by the
        // buffer.
        const char* written;
    };
    const long v = CNTRL_EDITVSLIDER;
    // Each line remembers how it ended, and the edits move that mark along. Enter at the start of
    // "ccc" puts an empty line before it: "aaa bbb" still ends in a wrap and gives its blank, the
    // empty line ends in a real break, so the text is "aaa bbb \nccc". A join takes the end of the
    // lower line and does not wrap again: "abaaa bbb" is 52 pixels wide in a room of 48 and stays
    // one line.
    const TCase cases[] = {
        { "a wrap at a blank gives the blank back", "aaa bbb ccc", v, {}, { "aaa bbb", "ccc" }, "aaa bbb ccc" },
        { "a word cut by width is whole again", "abcdefghij", v, {}, { "abcdefg", "hij" }, "abcdefghij" },
        { "a word cut without word wrap", "aaa bbb ccc", v | CNTRL_NOWORDWRAP, {}, { "aaa bbb ", "ccc" },
            "aaa bbb ccc" },
        { "line breaks of the text stay, the last one too", "ab\ncd\n", v, {}, { "ab", "cd", "" }, "ab\ncd\n" },
        { "a wrap and a line break", "aaa bbb ccc\nd", v, {}, { "aaa bbb", "ccc", "d" }, "aaa bbb ccc\nd" },
        { "a line cut by its buffer", "abcdefghij", v | CNTRL_EDITHSLIDER, {}, { "abcd", "efgh", "ij" },
            "abcdefghij" },
        { "Enter in a wrapped line breaks it there only", "aaa bbb ccc", v, { XKEY_RIGHT, XKEY_ENTER },
            { "a", "aa bbb", "ccc" }, "a\naa bbb ccc" },
        { "Enter at the start of a wrapped line", "aaa bbb ccc", v, { XKEY_DOWN, XKEY_ENTER },
            { "aaa bbb", "", "ccc" }, "aaa bbb \nccc" },
        { "a join keeps the end of the joined line", "ab\naaa bbb ccc", v, { XKEY_DOWN, XKEY_BSPACE },
            { "abaaa bbb", "ccc" }, "abaaa bbb ccc" },
        { "typing at the end of a line", "ab\ncd", v, { XKEY_RIGHT, XKEY_RIGHT, 'x' }, { "abx", "cd" },
            "abx\ncd" },
    };
    for (const TCase& c : cases) {
        const long h = (c.flags & CNTRL_EDITHSLIDER) ? 73 : 60;
        auto edit = Make("", 63, h, (c.flags & CNTRL_EDITHSLIDER) ? 5 : 20, c.flags);
        std::string text(c.text);
        ASSERT_EQ(edit->SetTextBuffer(text.data(), 0), 1) << c.name;
        Type(*edit, c.keys);
        EXPECT_EQ(Lines(*edit), c.lines) << c.name;
        EXPECT_EQ(edit->GetWrittenText(), c.written) << c.name;
        m_window->RemoveAllCntrl();
    }
}

TEST_F(CMultiEditTest, CreateLoadsTheTextAndTheVerticalSliderFollowsTheLines)
{
    auto edit = Make("one\ntwo\nthree", 63, 60, 40, CNTRL_EDITVSLIDER | CNTRL_EXTRUDED);
    EXPECT_EQ(Lines(*edit), (Lines_t { "one", "two", "three" }));
    // Neither flag was passed to Make, so Create adds both by itself.
    EXPECT_TRUE(edit->GetFlags() & CNTRL_MULTILINE);
    EXPECT_TRUE(edit->GetFlags() & CNTRL_TABSTOP);
    CScrollSlider* slider = edit->GetVSlider();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetID(), kMultiEditVSliderId);
    long min = 0, max = 0, page = 0;
    slider->GetRange(min, max, page);
    // The range is longer than the text by a page less one. With 3 lines and a page of 5 the
    // maximum is 7, so the slider's last position, 7 - 5 + 1 = 3, puts the third line at the top
    // of the view.
    EXPECT_EQ(max, 3 + 5 - 1);
    EXPECT_EQ(page, 5);
    EXPECT_EQ(edit->GetHSlider(), nullptr);
}

TEST_F(CMultiEditTest, TheLogKeepsItsLastLineInView)
{
    auto edit = Make("", 63, 60, 40, CNTRL_EDITVSLIDER);
    // An edit made from an empty text still has one empty line. Without KillText the log would
    // start with that line and end up with nine rows.
    edit->KillText();
    for (int i = 1; i <= 8; ++i) {
        std::string line = "line " + std::to_string(i);
        EXPECT_EQ(edit->AddNewLine(line.data()), 1);
    }
    EXPECT_EQ(edit->GetNumRows(), 8);
    // With eight lines and five rows the top line is index 3, the caret stands on index 7 and so
    // in row 7 - 3 = 4. The slider counts from 1 and shows 3 + 1 = 4.
    EXPECT_EQ(edit->GetUpperLineNr(), 3);
    EXPECT_EQ(edit->GetCurrentLine(), 7);
    EXPECT_EQ(edit->GetCaretRow(), 4);
    EXPECT_EQ(edit->GetVSlider()->GetValue(), 4);
    EXPECT_EQ(edit->DeleteFirstLine(), 1);
    EXPECT_STREQ(edit->GetTextOnLine(1), "line 2");
    EXPECT_EQ(edit->GetUpperLineNr(), 2);
    // A one-line log emptied: no line, and keys and drawing touch none.
    auto log = Make("only", 63, 60, 40, CNTRL_EDITVSLIDER);
    EXPECT_EQ(log->DeleteFirstLine(), 1);
    EXPECT_EQ(log->GetNumRows(), 0);
    // Without lines there is no valid index, and -1 says so. Code that uses the current line as an
    // index has to test for it first.
    EXPECT_EQ(log->GetCurrentLine(), -1);
    EXPECT_EQ(Type(*log, { 'a', XKEY_ENTER, XKEY_BSPACE, XKEY_DELETE, XKEY_LEFT, XKEY_DOWN }), std::vector<long> {});
    m_window->Validate();
    m_screen->ClearBuffer();
    m_screen->FlipPage();
    EXPECT_EQ(log->GetNumRows(), 0);
}

TEST_F(CMultiEditTest, TheTextBufferAndTheLineAccessors)
{
    auto edit = Make("ab\n", 63, 60, 6, CNTRL_EDITVSLIDER);
    char* text = nullptr;
    ASSERT_EQ(edit->GetTextBuffer(text), 1);
    // GetTextBuffer ends each line with a line feed, the last one too: the lines "ab" and "" give
    // "ab\n\n", one more than the text that was loaded. The buffer belongs to the caller and is
    // released with xFreeMem.
    EXPECT_STREQ(text, "ab\n\n");
    xFreeMem(text, __FILE__, __LINE__);
    EXPECT_EQ(edit->GetTextOnLine(0), nullptr);
    EXPECT_EQ(edit->GetTextOnLine(3), nullptr);
    char longer[] = "0123456789";
    EXPECT_EQ(edit->SetTextOnLine(2, longer), 1);
    // The line buffer of 6 leaves five characters and the terminator. Too long a text is cut and
    // still reported as success, while a row that does not exist gives 0.
    EXPECT_STREQ(edit->GetTextOnLine(2), "01234");
    EXPECT_EQ(edit->SetTextOnLine(3, longer), 0);
    TRGBA gold(250, 214, 110);
    EXPECT_EQ(edit->SetTextColorOnLine(1, &gold), 1);
    EXPECT_EQ(edit->SetTextColorOnLine(5, &gold), 0);
}

TEST_F(CMultiEditTest, KeySequencesMoveJoinAndSplitLines)
{
    struct TCase {
        const char* name;
        const char* text;
        long flags;
        std::vector<long> keys;
        Lines_t lines;
        long line;
        long column;
    };
    const long v = CNTRL_EDITVSLIDER;
    // Line and column are where the caret stands after the last key, both from 0. Down from column
    // 3 of "abcd" lands at column 1, the end of "x". A join leaves the caret at the seam: "abc"
    // and "def" become "abcde", cut to five characters, with the caret at 3. In the full line the
    // caret is still at column 0 after XKEY_END and the dropped character.
    const TCase cases[] = {
        { "typing", "", v, { 'a', 'b' }, { "ab" }, 0, 2 },
        { "Left at column 0 of line 3 goes to the end of line 2", "a\nbcd\nef", v,
            { XKEY_DOWN, XKEY_DOWN, XKEY_LEFT }, { "a", "bcd", "ef" }, 1, 3 },
        { "Right at the end of the last line", "ab", v, { XKEY_RIGHT, XKEY_RIGHT, XKEY_RIGHT }, { "ab" }, 0, 2 },
        { "Right at the end goes to the next line", "ab\ncd", v, { XKEY_RIGHT, XKEY_RIGHT, XKEY_RIGHT },
            { "ab", "cd" }, 1, 0 },
        { "Down keeps the column within the line", "abcd\nx", v, { XKEY_RIGHT, XKEY_RIGHT, XKEY_RIGHT, XKEY_DOWN },
            { "abcd", "x" }, 1, 1 },
        { "Backspace at column 0 joins", "ab\ncd", v, { XKEY_DOWN, XKEY_BSPACE }, { "abcd" }, 0, 2 },
        { "Delete at the end joins", "ab\ncd", v, { XKEY_RIGHT, XKEY_RIGHT, XKEY_DELETE }, { "abcd" }, 0, 2 },
        { "Backspace and Delete in a line", "abcd", v, { XKEY_RIGHT, XKEY_RIGHT, XKEY_BSPACE, XKEY_DELETE },
            { "ad" }, 0, 1 },
        { "Enter splits", "abcd", v, { XKEY_RIGHT, XKEY_ENTER }, { "a", "bcd" }, 1, 0 },
        { "Enter at column 0 inserts before", "ab", v, { XKEY_ENTER }, { "", "ab" }, 1, 0 },
        { "Enter on a full control does nothing", "1\n2\n3\n4\n5", 0, { XKEY_ENTER }, { "1", "2", "3", "4", "5" },
            0, 0 },
        { "a full line drops characters", "abcde", v, { XKEY_END, 'x' }, { "abcde" }, 0, 0 },
        { "read-only takes no typing", "ab", v | CNTRL_READONLY, { 'x', XKEY_ENTER, XKEY_DELETE, XKEY_RIGHT },
            { "ab" }, 0, 1 },
        { "controls and bytes the font lacks", "", v, { 1, 9, 200, 'a' }, { "a" }, 0, 1 },
        { "a join is cut to the line buffer", "abc\ndef", v, { XKEY_DOWN, XKEY_BSPACE }, { "abcde" }, 0, 3 },
    };
    for (const TCase& c : cases) {
        auto edit = Make(c.text, 63, 60, 6, c.flags);
        Type(*edit, c.keys);
        EXPECT_EQ(Lines(*edit), c.lines) << c.name;
        EXPECT_EQ(edit->GetCurrentLine(), c.line) << c.name;
        EXPECT_EQ(edit->GetColumn(), c.column) << c.name;
        m_window->RemoveAllCntrl();
    }
}

TEST_F(CMultiEditTest, TheViewFollowsTheCaretAndTypingRaisesKeyEvents)
{
    auto edit = Make("1\n2\n3\n4\n5\n6\n7", 63, 60, 40, CNTRL_EDITVSLIDER);
    Type(*edit, std::vector<long>(6, XKEY_DOWN));
    EXPECT_EQ(edit->GetCurrentLine(), 6);
    // Six steps down reach index 6, and the view moves just far enough to show it in the last of
    // five rows: 6 - 4 = 2 at the top, which the slider shows as 3.
    EXPECT_EQ(edit->GetUpperLineNr(), 2);
    EXPECT_EQ(edit->GetCaretRow(), 4);
    EXPECT_EQ(edit->GetVSlider()->GetValue(), 3);
    Type(*edit, std::vector<long>(6, XKEY_UP));
    EXPECT_EQ(edit->GetUpperLineNr(), 0);
    EXPECT_EQ(edit->GetCaretRow(), 0);
    // Event 0 after a typed character only.
    EXPECT_EQ(Type(*edit, { 'a', XKEY_LEFT, 200 }), std::vector<long> { 0 });
    // The slider scrolls; the caret's line left the view: it goes to the
    // last line shown.
    edit->GetVSlider()->SetValue(3);
    // The message gives the slider's value from 1, so 3 means top index 2. The caret was on index
    // 0, above the new view, and moves to 2 + 4 = 6.
    edit->GuiMsgHandler(kGuiSliderChanged, 3, kMultiEditVSliderId, kId, nullptr);
    EXPECT_EQ(edit->GetUpperLineNr(), 2);
    EXPECT_EQ(edit->GetCurrentLine(), 6);
    EXPECT_EQ(edit->GetCaretRow(), 4);
}

TEST_F(CMultiEditTest, TheLineScrollsSidewaysUnderTheCaret)
{
    // 48 pixels of room: 7 characters and the caret.
    auto edit = Make("", 50, 60, 40, CNTRL_EDITHSLIDER);
    Type(*edit, std::vector<long>(12, 'a'));
    EXPECT_STREQ(edit->GetTextOnLine(1), "aaaaaaaaaaaa");
    // The sideways scroll counts characters, not pixels: 12 typed less the 7 that fit beside the
    // caret make 5. The slider again shows one more.
    EXPECT_EQ(edit->GetHScroll(), 5);
    EXPECT_EQ(edit->GetHSlider()->GetValue(), 6);
    Type(*edit, std::vector<long>(12, XKEY_LEFT));
    EXPECT_EQ(edit->GetHScroll(), 0);
}

TEST_F(CMultiEditTest, AClickPlacesTheCaretOnItsRow)
{
    auto edit = Make("abc\ndefg\nh", 63, 60, 40, CNTRL_EDITVSLIDER);
    // Without this the edit would already have the focus from Make, and HasFocus below would prove
    // nothing about the click.
    m_window->SetFocus(nullptr);
    // Row 1, inside the third character.
    for (long buttons : { 0, 1 })
        edit->GuiMsgHandler(kGuiMouse, 10 + 2 + 14, 10 + 1 + 12 + 3, buttons, nullptr);
    EXPECT_EQ(edit->HasFocus(), 1);
    // The click lies 14 pixels into the text, and 14 / 6 gives column 2. The message with no
    // button down comes first because the edit has to be armed before a press counts.
    EXPECT_EQ(edit->GetCurrentLine(), 1);
    EXPECT_EQ(edit->GetColumn(), 2);
    // Below the last line: the last line.
    for (long buttons : { 0, 1 })
        edit->GuiMsgHandler(kGuiMouse, 10 + 40, 10 + 50, buttons, nullptr);
    EXPECT_EQ(edit->GetCurrentLine(), 2);
    EXPECT_EQ(edit->GetColumn(), 1);
}

// A hidden multi-line edit (text a window carries for the program) hears
// nothing: neither the pointer passing or clicking, nor the focus coming or
// going, nor keys give it a state that would draw it over what stands in
// its place, or change its text.
TEST_F(CMultiEditTest, AHiddenEditHearsNothing)
{
    struct TCase {
        const char* name;
        long type;
        long x, y, value;
    };
    // Kept outside the table because the last case stores its address as a number, so it must live
    // as long as the loop.
    TQueueChar key { 'x', kKeyFlagDown };
    const TCase cases[] = {
        { "the pointer over it", kGuiMouse, 30, 20, 0 },
        { "a click on it", kGuiMouse, 30, 20, 1 },
        { "a click elsewhere", kGuiMouse, 250, 150, 1 },
        { "the focus coming", kGuiFocus, 0, 0, 1 },
        { "the focus going", kGuiFocus, 0, 0, 0 },
        { "a key", kGuiKey, 0, 0, reinterpret_cast<long>(&key) },
    };
    auto edit = Make("kept\ntext", 100, 60, 40, 0);
    m_window->SetFocus(nullptr);
    edit->SetState(XGUI_HIDDEN);
    // Taken after the edit is hidden, since SetState may itself change the pending state. The
    // cases then have to leave exactly this value.
    const long pending = edit->GetPendingState();
    m_callbacks.clear();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer first arms the edit, as a player's click would.
        edit->GuiMsgHandler(kGuiMouse, c.x, c.y, 0, nullptr);
        EXPECT_EQ(edit->GuiMsgHandler(c.type, c.x, c.y, c.value, nullptr), 0);
        EXPECT_EQ(edit->GetState(), XGUI_HIDDEN);
        EXPECT_EQ(edit->GetPendingState(), pending);
        EXPECT_EQ(edit->HasFocus(), 0);
        EXPECT_EQ(Lines(*edit), (Lines_t { "kept", "text" }));
    }
    EXPECT_TRUE(m_callbacks.empty());
}
