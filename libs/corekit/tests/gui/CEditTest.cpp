// One-line and multi-line edits: key sequences against buffer, caret and
// view, the flags, the events, the bounded buffer (a full edit, a paste of
// 10 000 bytes, an edit over a caller's string or sized buffer, a key handler
// that shrinks the buffer), the mouse and focus, the
// slider of the multi-line mode, and the drawing of a password.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CEdit.h"
#include "corekit/gui/CScrollSlider.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/GuiTestSupport.h"

namespace {

using Events = std::vector<long>;
constexpr long kEditId = 21;

// Key codes of a test case: characters as themselves, the XKEY_ codes as
// they are.
std::vector<long> Codes(const std::string& text)
{
    return std::vector<long>(text.begin(), text.end());
}

std::vector<long> Join(std::vector<long> a, const std::vector<long>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

class CEditTest : public CGuiTest {
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        // The scripts' fonts lay out Enter (13) as a line break.
        ASSERT_EQ(m_font.font.SetBasic('\r', kFontLineBreak, 12), 1);
        m_window = AddWindow(3, 0, 0, 300, 200, 0);
        m_window->log = nullptr;
    }
    void TearDown() override
    {
        m_window->RemoveAllCntrl();
        CGuiTest::TearDown();
    }
    // An edit at (10, 10) with a buffer of its own of bufferSize bytes
    // holding text, focused.
    std::unique_ptr<CEdit> Make(long w, long h, long maxLength, long flags, long bufferSize, const char* text = "")
    {
        auto edit = std::make_unique<CEdit>();
        edit->Create(kEditId, nullptr, 10, 10, w, h, maxLength, flags);
        if (bufferSize > 0) {
            char* buffer = edit->AllocBuffer(bufferSize);
            std::strncpy(buffer, text, static_cast<size_t>(bufferSize - 1));
        }
        m_window->AddCntrl(edit.get());
        m_window->SetFocus(edit.get());
        return edit;
    }
    // Key presses straight to the edit; the events the callback heard of it.
    Events Type(CEdit& edit, const std::vector<long>& codes)
    {
        m_callbacks.clear();
        for (long code : codes) {
            TQueueChar down { static_cast<uint16_t>(code), kKeyFlagDown };
            edit.GuiMsgHandler(kGuiKey, 0, 0, reinterpret_cast<long>(&down), nullptr);
            TQueueChar up { static_cast<uint16_t>(code), 0 };
            edit.GuiMsgHandler(kGuiKey, 0, 0, reinterpret_cast<long>(&up), nullptr);
        }
        return Heard();
    }
    Events Heard()
    {
        Events heard;
        for (const TSeen& seen : m_callbacks)
            if (seen.b == kEditId)
                heard.push_back(seen.type);
        return heard;
    }
    std::string Text(CEdit& edit) { return edit.GetTextBuffer(0) ? edit.GetTextBuffer(0) : ""; }

    CRecordingWindow* m_window = nullptr;
};

TEST_F(CEditTest, OneLineKeySequencesEditTheBufferInPlace)
{
    // The box font: 6 pixels a character; an edit 60 wide with a bevel shows
    // 9 characters before the caret.
    struct TCase {
        const char* name;
        long flags;
        long maxLength;
        long bufferSize;
        const char* start;
        std::vector<long> keys;
        const char* text;
        long caret;
        long first;
    };
    const TCase cases[] = {
        { "typing", 0, 20, 21, "", Codes("abc"), "abc", 3, 0 },
        { "typing in the middle", 0, 20, 21, "", Join(Codes("abc"), { XKEY_LEFT, XKEY_LEFT, 'x' }), "axbc", 2, 0 },
        { "Home and Delete", 0, 20, 21, "abc", { XKEY_END, XKEY_HOME, XKEY_DELETE }, "bc", 0, 0 },
        { "Delete at the end changes nothing", 0, 20, 21, "abc", { XKEY_END, XKEY_DELETE }, "abc", 3, 0 },
        { "Backspace", 0, 20, 21, "abc", { XKEY_END, XKEY_BSPACE, XKEY_LEFT, XKEY_BSPACE }, "b", 0, 0 },
        { "Backspace at 0", 0, 20, 21, "abc", { XKEY_BSPACE }, "abc", 0, 0 },
        { "Left at 0 and Right at the end", 0, 20, 21, "ab", { XKEY_LEFT, XKEY_END, XKEY_RIGHT }, "ab", 2, 0 },
        { "the maximum length", 0, 5, 21, "", Codes("abcdefg"), "abcde", 5, 0 },
        { "the buffer below the maximum length", 0, 20, 4, "", Codes("abcdefg"), "abc", 3, 0 },
        { "numeric", CNTRL_NUMERIC, 20, 21, "", Codes("1a2- 3"), "123", 3, 0 },
        { "upper case", CNTRL_UPPERCASE, 20, 21, "", Codes("abC"), "ABC", 3, 0 },
        { "initial capital", CNTRL_INITIALCAPITAL, 20, 21, "", Codes("hELLO"), "Hello", 5, 0 },
        { "read-only", CNTRL_READONLY, 20, 21, "abc", Join(Codes("x"), { XKEY_END, XKEY_RIGHT, XKEY_DELETE }), "abc",
            1, 0 },
        { "read-only Home", CNTRL_READONLY, 20, 21, "abc", { XKEY_RIGHT, XKEY_RIGHT, XKEY_HOME }, "abc", 2, 0 },
        { "Enter, Tab, Shift and controls are not typed", 0, 20, 21, "",
            { XKEY_ENTER, XKEY_TAB, XKEY_SHIFT, 1, 27, 127, XKEY_UP, XKEY_INSERT }, "", 0, 0 },
        { "bytes the font lacks", 0, 20, 21, "", { 0xC3, 0xA9, 200, 'a' }, "a", 1, 0 },
        { "scrolling under the caret", 0, 20, 21, "", Codes("abcdefghijkl"), "abcdefghijkl", 12, 3 },
        { "Home shows the start", 0, 20, 21, "", Join(Codes("abcdefghijkl"), { XKEY_HOME }), "abcdefghijkl", 0, 0 },
        { "Left past the view scrolls back", 0, 20, 21, "",
            Join(Codes("abcdefghijkl"), { XKEY_LEFT, XKEY_LEFT, XKEY_LEFT, XKEY_LEFT }), "abcdefghijkl", 8, 3 },
        { "Left before the first visible", 0, 20, 21, "",
            Join(Codes("abcdefghijkl"), std::vector<long>(10, XKEY_LEFT)), "abcdefghijkl", 2, 2 },
        { "a password scrolls by its stars", CNTRL_PASSWORD, 20, 21, "", Codes("abcdefghijkl"), "abcdefghijkl", 12,
            3 },
    };
    for (const TCase& c : cases) {
        auto edit = Make(60, 20, c.maxLength, CNTRL_EXTRUDED | c.flags, c.bufferSize, c.start);
        Type(*edit, c.keys);
        EXPECT_EQ(Text(*edit), c.text) << c.name;
        EXPECT_EQ(edit->GetCaret(), c.caret) << c.name;
        EXPECT_EQ(edit->GetFirstVisible(), c.first) << c.name;
        m_window->RemoveAllCntrl();
    }
}

TEST_F(CEditTest, KeysRaiseTheirEvents)
{
    struct TCase {
        const char* name;
        long flags;
        const char* start;
        std::vector<long> keys;
        Events events;
    };
    const TCase cases[] = {
        { "a typed character", 0, "", { 'a' }, { 0, 20 } },
        { "a dropped character", CNTRL_NUMERIC, "", { 'a' }, { 0 } },
        { "Backspace at 0", 0, "ab", { XKEY_BSPACE }, {} },
        { "Backspace", 0, "ab", { XKEY_END, XKEY_BSPACE }, { 20 } },
        { "Delete at the end", 0, "ab", { XKEY_END, XKEY_DELETE }, { 20 } },
        { "moving keys", 0, "ab", { XKEY_LEFT, XKEY_RIGHT, XKEY_HOME, XKEY_END }, {} },
        { "Up and Down of a one-line edit", 0, "ab", { XKEY_UP, XKEY_DOWN }, { 0, 0 } },
        { "read-only raises nothing", CNTRL_READONLY, "ab", { 'a', XKEY_UP, XKEY_DELETE }, {} },
    };
    for (const TCase& c : cases) {
        auto edit = Make(100, 20, 20, c.flags, 21, c.start);
        EXPECT_EQ(Type(*edit, c.keys), c.events) << c.name;
        m_window->RemoveAllCntrl();
    }
}

TEST_F(CEditTest, AFullEditDropsKeysButStillReportsThem)
{
    auto edit = Make(100, 20, 10, 0, 64, "0123456789");
    EXPECT_EQ(Type(*edit, Codes("abc")), (Events { 0, 0, 0 }));
    EXPECT_EQ(Text(*edit), "0123456789");
}

TEST_F(CEditTest, APasteOfTenThousandBytesStaysInTheBuffer)
{
    auto edit = Make(100, 20, 30, 0, 21, "ab");
    Type(*edit, { XKEY_END });
    std::string big(10000, 'x');
    EXPECT_EQ(m_window->CWindow::GuiMsgHandler(kGuiPaste, 3, 0, 0, big.data()), 1);
    EXPECT_EQ(Text(*edit), std::string(20, 'x'));
    // The caret stays inside the shorter or longer text, and typing adds
    // nothing to a full buffer.
    Type(*edit, Codes("yz"));
    EXPECT_EQ(Text(*edit), std::string(20, 'x'));
    EXPECT_LE(edit->GetCaret(), 20);
    EXPECT_EQ(edit->GetTypeLimit(), 20);
    // A paste of bytes the font cannot show is refused as a whole.
    char high[] = "caf\xc3\xa9";
    m_window->CWindow::GuiMsgHandler(kGuiPaste, 3, 0, 0, high);
    EXPECT_EQ(Text(*edit), std::string(20, 'x'));
}

TEST_F(CEditTest, AnEditOverACallersStringDoesNotChangeIt)
{
    char text[] = "abc";
    auto edit = std::make_unique<CEdit>();
    edit->Create(kEditId, text, 10, 10, 100, 20, 50, 0);
    m_window->AddCntrl(edit.get());
    m_window->SetFocus(edit.get());
    EXPECT_EQ(edit->GetTypeLimit(), -1);
    EXPECT_EQ(Type(*edit, Join(Codes("xyz"), { XKEY_BSPACE, XKEY_DELETE, XKEY_END })), (Events { 0, 0, 0 }));
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(edit->GetCaret(), 3);
}

TEST_F(CEditTest, AnEditOverACallersSizedBufferIsTypedInPlace)
{
    std::vector<char> text(6, '\0');
    std::strcpy(text.data(), "ab");
    auto edit = std::make_unique<CEdit>();
    edit->Create(kEditId, nullptr, 10, 10, 100, 20, 50, 0);
    ASSERT_EQ(edit->SetTextBuffer(text.data(), static_cast<long>(text.size())), 1);
    m_window->AddCntrl(edit.get());
    m_window->SetFocus(edit.get());
    EXPECT_EQ(edit->GetTypeLimit(), 5) << "the buffer's size less its terminator";
    EXPECT_EQ(edit->GetTextBufferSize(), 6);
    Type(*edit, Join({ XKEY_END }, Codes("cdefg")));
    EXPECT_STREQ(text.data(), "abcde") << "typed in place up to the buffer's size";
    Type(*edit, { XKEY_HOME, XKEY_DELETE, XKEY_END, XKEY_BSPACE });
    EXPECT_STREQ(text.data(), "bcd");
    // A paste stays inside the caller's buffer.
    std::string big(100, 'x');
    EXPECT_EQ(m_window->CWindow::GuiMsgHandler(kGuiPaste, 3, 0, 0, big.data()), 1);
    EXPECT_STREQ(text.data(), "xxxxx");
    EXPECT_EQ(edit->SetTextBuffer(nullptr, 6), 0);
    EXPECT_EQ(edit->SetTextBuffer(text.data(), 0), 0);
    m_window->RemoveAllCntrl();
}

namespace {

// What the program's key handler does to the edit's buffer before the key
// is typed.
CEdit* s_shrunk = nullptr;
std::vector<char>* s_smaller = nullptr;
enum class EShrink { OwnBuffer, CallersSizedBuffer, CallersString } s_shrink = EShrink::OwnBuffer;
char s_string[] = "abc";

void ShrinkOnKey(long type, long /*window*/, long /*control*/, long /*value*/, void* /*data*/)
{
    if (type != 0 || !s_shrunk)
        return;
    switch (s_shrink) {
    case EShrink::OwnBuffer:
        std::strcpy(s_shrunk->AllocBuffer(4), "abc");
        break;
    case EShrink::CallersSizedBuffer:
        std::strcpy(s_smaller->data(), "abc");
        s_shrunk->SetTextBuffer(s_smaller->data(), static_cast<long>(s_smaller->size()));
        break;
    case EShrink::CallersString:
        s_shrunk->SetText(s_string);
        break;
    }
}

} // namespace

// The key handler runs before the key is typed and may give the edit a
// smaller buffer: the typing limit is the new buffer's, so nothing is written
// past it (the sanitizer sees any write beyond the 4 bytes).
TEST_F(CEditTest, AKeyHandlerThatShrinksTheBufferLimitsTheTyping)
{
    for (EShrink shrink : { EShrink::OwnBuffer, EShrink::CallersSizedBuffer, EShrink::CallersString }) {
        SCOPED_TRACE(static_cast<int>(shrink));
        auto window = std::make_unique<CRecordingWindow>();
        window->Create(4, nullptr, 0, 0, 300, 200, 0);
        ASSERT_EQ(m_manager->AddWindow(window.get(), ShrinkOnKey, nullptr), 1);
        auto edit = std::make_unique<CEdit>();
        edit->Create(kEditId, nullptr, 10, 10, 100, 20, 60, 0);
        std::strcpy(edit->AllocBuffer(64), "0123456789");
        window->AddCntrl(edit.get());
        window->SetFocus(edit.get());
        std::vector<char> smaller(4, '\0');
        s_shrunk = edit.get();
        s_smaller = &smaller;
        s_shrink = shrink;
        Type(*edit, { 'x' });
        s_shrunk = nullptr;
        EXPECT_STREQ(edit->GetTextBuffer(0), "abc") << "a full smaller buffer takes no key";
        EXPECT_LE(edit->GetCaret(), 3);
        window->RemoveAllCntrl();
        m_manager->RemoveWindow(4);
    }
    EXPECT_STREQ(s_string, "abc");
}

TEST_F(CEditTest, KeysNeedTheFocusAndTheHighlight)
{
    auto edit = Make(100, 20, 20, 0, 21, "");
    m_window->SetFocus(nullptr);
    EXPECT_EQ(Type(*edit, Codes("a")), Events {});
    EXPECT_EQ(edit->GetState(), XGUI_RELEASED);
    m_window->SetFocus(edit.get());
    EXPECT_EQ(edit->GetState(), XGUI_HIGHLIGHT);
    edit->SetState(XGUI_DISABLED);
    EXPECT_EQ(Type(*edit, Codes("a")), Events {});
    EXPECT_EQ(edit->GuiMsgHandler(kGuiMouse, 20, 20, 0, nullptr), 0);
    EXPECT_EQ(Text(*edit), "");
}

TEST_F(CEditTest, AClickFocusesAndPlacesTheCaret)
{
    auto edit = Make(100, 20, 20, 0, 21, "abcdef");
    m_window->SetFocus(nullptr);
    m_callbacks.clear();
    // Text starts 2 pixels in: x 10 + 2 + 13 lies in the third character.
    edit->GuiMsgHandler(kGuiMouse, 25, 15, 0, nullptr);
    edit->GuiMsgHandler(kGuiMouse, 25, 15, 1, nullptr);
    edit->GuiMsgHandler(kGuiMouse, 25, 15, 1, nullptr);
    edit->GuiMsgHandler(kGuiMouse, 25, 15, 0, nullptr);
    EXPECT_EQ(Heard(), (Events { 1 }));
    EXPECT_EQ(edit->HasFocus(), 1);
    EXPECT_EQ(m_window->GetFocus(), edit.get());
    EXPECT_EQ(edit->GetCaret(), 2);
    EXPECT_EQ(edit->GetState(), XGUI_HIGHLIGHT);
    // A click beyond the text puts the caret at its end.
    edit->GuiMsgHandler(kGuiMouse, 100, 15, 1, nullptr);
    edit->GuiMsgHandler(kGuiMouse, 100, 15, 0, nullptr);
    edit->GuiMsgHandler(kGuiMouse, 100, 15, 1, nullptr);
    EXPECT_EQ(edit->GetCaret(), 6);
    // Pressing elsewhere drops the focus.
    edit->GuiMsgHandler(kGuiMouse, 200, 150, 0, nullptr);
    edit->GuiMsgHandler(kGuiMouse, 200, 150, 1, nullptr);
    EXPECT_EQ(edit->HasFocus(), 0);
    EXPECT_EQ(edit->GetState(), XGUI_RELEASED);
}

TEST_F(CEditTest, MultiLineEnterUpAndDownMoveOverTheLines)
{
    // 3 lines of 12 pixels show; the text grows to 4 lines and scrolls.
    auto edit = Make(62, 36, 100, CNTRL_MULTILINE, 101, "");
    ASSERT_NE(edit->GetSlider(), nullptr);
    Type(*edit, Join(Join(Codes("ab"), { XKEY_ENTER }), Join(Codes("cd"), { XKEY_ENTER })));
    Type(*edit, Codes("ef"));
    EXPECT_EQ(Text(*edit), "ab\rcd\ref");
    EXPECT_EQ(edit->GetCaret(), 8);
    EXPECT_EQ(edit->GetCaretLine(), 3);
    EXPECT_EQ(edit->GetActiveSliderWidth(), 0);
    struct TCase {
        std::vector<long> keys;
        long caret;
        long caretLine;
        long topLine;
        long caretX;
    };
    const TCase cases[] = {
        // Up keeps the offset in the line: "cd" from index 3.
        { { XKEY_UP }, 5, 2, 1, 11 },
        { { XKEY_UP }, 2, 1, 1, 11 },
        { { XKEY_UP }, 2, 1, 1, 11 },
        { { XKEY_LEFT }, 1, 1, 1, 5 },
        { { XKEY_DOWN, XKEY_DOWN }, 7, 3, 1, 5 },
        { { XKEY_DOWN }, 7, 3, 1, 5 },
        // A fourth line: the view scrolls one line down.
        { { XKEY_END, XKEY_ENTER, 'g' }, 10, 3, 2, 5 },
        { { XKEY_UP, XKEY_UP }, 4, 1, 2, 5 },
        { { XKEY_UP }, 1, 1, 1, 5 },
    };
    for (const TCase& c : cases) {
        Type(*edit, c.keys);
        EXPECT_EQ(edit->GetCaret(), c.caret) << edit->GetCaret();
        EXPECT_EQ(edit->GetCaretLine(), c.caretLine);
        EXPECT_EQ(edit->GetTopLine(), c.topLine);
        EXPECT_EQ(edit->GetCaretX(), c.caretX);
        EXPECT_EQ(edit->GetCaretY(), 12 * (c.caretLine - 1));
    }
    EXPECT_EQ(Text(*edit), "ab\rcd\ref\rg");
    // Four lines are taller than the edit: the slider shows, its range
    // counts the lines and its page the rows.
    EXPECT_EQ(edit->GetActiveSliderWidth(), kEditSliderWidth);
    long min = 0, max = 0, page = 0;
    edit->GetSlider()->GetRange(min, max, page);
    EXPECT_EQ(min, 1);
    EXPECT_EQ(max, 4);
    EXPECT_EQ(page, 3);
}

TEST_F(CEditTest, MultiLineWrapsWordsAndBackspaceJoinsLines)
{
    // "aaa " is 22 pixels, "bbb" 18: in 38 pixels the second word wraps.
    auto edit = Make(38, 60, 100, CNTRL_MULTILINE, 101, "");
    Type(*edit, Codes("aaa bbb"));
    EXPECT_EQ(edit->GetCaretLine(), 2);
    EXPECT_EQ(edit->GetCaretX(), 17);
    Type(*edit, { XKEY_HOME, XKEY_END, XKEY_LEFT, XKEY_LEFT, XKEY_LEFT });
    EXPECT_EQ(edit->GetCaret(), 4);
    EXPECT_EQ(edit->GetCaretLine(), 2);
    // Backspace takes the blank: the words join into one line.
    Type(*edit, { XKEY_BSPACE });
    EXPECT_EQ(Text(*edit), "aaabbb");
    EXPECT_EQ(edit->GetCaretLine(), 1);
    EXPECT_EQ(edit->GetCaret(), 3);
}

TEST_F(CEditTest, TheSliderScrollsTheViewAndAKeyBringsTheCaretBack)
{
    auto edit = Make(62, 36, 100, CNTRL_MULTILINE, 101, "1\r2\r3\r4\r5\r6");
    Type(*edit, { XKEY_END });
    EXPECT_EQ(edit->GetCaretLine(), 3);
    EXPECT_EQ(edit->GetTopLine(), 4);
    // The slider shows lines 1 to 3: the caret (line 6) leaves the view.
    edit->GetSlider()->SetValue(1);
    edit->GuiMsgHandler(kGuiSliderChanged, 3, kEditId, kEditId, nullptr);
    EXPECT_EQ(edit->GetTopLine(), 1);
    EXPECT_EQ(edit->GetFirstVisible(), 0);
    EXPECT_GT(edit->GetCaretX(), 62);
    // A key brings back the view that holds the caret.
    Type(*edit, { XKEY_LEFT });
    EXPECT_EQ(edit->GetTopLine(), 4);
    EXPECT_EQ(edit->GetCaret(), 10);
    EXPECT_EQ(edit->GetCaretLine(), 3);
    // The slider's down button scrolls as well (through the window).
    m_callbacks.clear();
    const long before = edit->GetSlider()->GetValue();
    edit->GetSlider()->SetValue(1);
    edit->GuiMsgHandler(kGuiPressed, 3, kEditId + kSliderDownOffset, kEditId, nullptr);
    EXPECT_EQ(edit->GetSlider()->GetValue(), 2);
    EXPECT_EQ(edit->GetTopLine(), 2);
    EXPECT_NE(before, 2);
}

TEST_F(CEditTest, APasswordDrawsOneStarPerCharacter)
{
    auto edit = Make(100, 20, 20, CNTRL_PASSWORD, 21, "");
    Type(*edit, Codes("ab c"));
    EXPECT_EQ(Text(*edit), "ab c");
    m_window->Validate();
    m_screen->ClearBuffer();
    m_screen->FlipPage();
    // Text from (12, 12): four stars of 6 pixels, nothing of 'a' or 'b'.
    for (long i = 0; i < 4; ++i)
        EXPECT_EQ(Pixel(14 + 6 * i, 15), TBoxFont::Colour('*')) << i;
}
