/*
 * Checks the chat box of a table from the incoming line to the rows on screen. UpdateChat splits a
 * line into name and text, wraps it if needed and stores it ahead of the older ones; the tests
 * then read the stored entries or the row controls of the dialog. The fixture loads the panel
 * script, from which Init makes the dialog, and hands the display the chat and the table of the
 * base fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/table/panel/CChatDisplay.h"
#include "common/testing/CurrentError.h"
#include "common/testing/PanelTestSupport.h"
#include "corekit/base/CFont.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"

namespace {

class CChatDisplayTest : public CPanelFixture {
protected:
    void SetUp() override
    {
        CPanelFixture::SetUp();
        ASSERT_EQ(m_script.Load("xrs/panel.xrs"), 1) << CurrentError();
        m_dialog = m_display.Init(&m_script, CChatDisplay::kTableDialog, &m_table.chat, &m_table);
        ASSERT_NE(m_dialog, nullptr) << CurrentError();
    }
    void TearDown() override
    {
        // The display was given pointers to the script and the table, so it ends before the script
        // is freed and before the base fixture takes the table down.
        m_display.Exit();
        m_script.Free();
        CPanelFixture::TearDown();
    }
    std::string Row(long id) { return m_dialog->GetCtrl(id)->GetText(); }

    CResData m_script;
    CChatDisplay m_display;
    // Comes from Init and is not deleted here; it is of use only until Exit in TearDown.
    CDialog* m_dialog = nullptr;
};

TEST_F(CChatDisplayTest, ANameIsSplitOffTheLine)
{
    // A name is marked by angle brackets or by the bytes 3 and 4. Only the marks are dropped, so
    // the space after the bracket stays in the text, and an unclosed mark turns the whole rest
    // into the name.
    struct TCase {
        const char* line;
        const char* name;
        const char* text;
    };
    // The second literal is broken after \x03 because the B of the name is a hex digit and would
    // be read as part of the escape.
    const TCase cases[] = {
        { "<Bob> hello", "Bob", " hello" },
        { "\x03" "Bob\x04" "hello", "Bob", "hello" },
        { "plain words", "", "plain words" },
        { "<unfinished", "unfinished", "" },
        { "", "", "" },
    };
    for (const TCase& c : cases) {
        const CChatDisplay::TEntry e = CChatDisplay::SplitLine(c.line);
        EXPECT_EQ(e.name, c.name) << c.line;
        EXPECT_EQ(e.text, c.text) << c.line;
    }
}

TEST_F(CChatDisplayTest, TheNewestThreeOfTenLinesShowNewestFirst)
{
    for (int i = 1; i <= 12; ++i)
        m_display.UpdateChat(("<P" + std::to_string(i) + ">line " + std::to_string(i)).c_str());
    ASSERT_EQ(m_display.GetEntries().size(), 10u);
    EXPECT_EQ(m_display.GetEntries().back().text, "line 3");
    EXPECT_EQ(Row(CChatDisplay::kFirstText), "line 12");
    EXPECT_EQ(Row(CChatDisplay::kFirstName), "P12");
    EXPECT_EQ(Row(CChatDisplay::kFirstText + 2), "line 10");
    ASSERT_EQ(m_display.DisplayChatLines(8), 1);
    EXPECT_EQ(Row(CChatDisplay::kFirstText), "line 4");
    EXPECT_EQ(Row(CChatDisplay::kFirstText + 1), "line 3");
    EXPECT_EQ(Row(CChatDisplay::kFirstText + 2), "");
    EXPECT_EQ(Row(CChatDisplay::kFirstName + 2), "");
}

TEST_F(CChatDisplayTest, ALineWiderThanItsRowReadsDownTheRowsUnderItsName)
{
    const std::string line = "The table closes in five minutes, please finish your last round and collect your chips";
    m_display.UpdateChat("<Ann>hello");
    m_display.UpdateChat(("<Dealer>" + line).c_str());
    const auto& entries = m_display.GetEntries();
    // The hello line takes one entry, so more than three means the long line was broken into at
    // least three.
    ASSERT_GT(entries.size(), 3u);
    // The start on the top row with the name, the rest under it without.
    EXPECT_EQ(Row(CChatDisplay::kFirstName), "Dealer");
    EXPECT_EQ(Row(CChatDisplay::kFirstName + 1), "");
    EXPECT_EQ(Row(CChatDisplay::kFirstText).rfind("The table closes", 0), 0u);
    std::string joined = entries[0].text;
    // Lines are stored newest first, but the pieces of one line in reading order. The last entry
    // is the hello line, so the loop stops before it, and joining puts back the space lost at each
    // break.
    for (size_t i = 1; i + 1 < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, "");
        joined += " " + entries[i].text;
    }
    EXPECT_EQ(joined, line);
    EXPECT_EQ(entries.back().name, "Ann");
    EXPECT_EQ(entries.back().text, "hello");
}

TEST_F(CChatDisplayTest, EveryRowFitsWhereItsTextIsDrawn)
{
    CControlBase* row = m_dialog->GetCtrl(CChatDisplay::kFirstText);
    CControlBase* slider = m_dialog->GetCtrl(CChatDisplay::kSlider);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(slider, nullptr);
    CFont* font = row->GetLook().font;
    ASSERT_NE(font, nullptr);
    long x = 0, y = 0, w = 0, h = 0, sliderX = 0, sliderY = 0;
    row->GetPos(x, y);
    row->GetSize(w, h);
    slider->GetPos(sliderX, sliderY);
    // A row's text starts a pixel in and is clipped at the row's edge and
    // at the scroll bar beside it.
    const long visible = std::min(x + w, sliderX) - x - 1;
    auto width = [&](const std::string& text) { return font->GetTextWidth(text.c_str(), -1, -1, 0); };
    // The same line, shifted letter by letter, breaks at every place the
    // row's edge can fall.
    const std::string sentence = "until the rounds you paid for have been played.";
    long edgeLines = 0;
    for (size_t pad = 0; pad < 20; ++pad) {
        for (const char fill : { 'i', 'l', 'e', 'a' }) {
            const std::string text = std::string(pad, fill) + " " + sentence;
            m_display.UpdateChat(("<Ann>" + text).c_str());
            for (long r = 0; r < CChatDisplay::kRows; ++r) {
                const std::string shown = Row(CChatDisplay::kFirstText + r);
                // A row within two pixels of the limit counts as having reached the edge.
                if (width(shown) > visible - 2)
                    ++edgeLines;
                EXPECT_LE(width(shown), visible) << '"' << shown << '"';
            }
        }
    }
    // The table above must reach the edge, or it proves nothing.
    EXPECT_GT(edgeLines, 0);
}

TEST_F(CChatDisplayTest, TheRestartButtonAsksTheTable)
{
    // Event 2 is a button press; the static callback finds its display through the last argument.
    CChatDisplay::ChatCallback(2, CChatDisplay::kTableDialog, CChatDisplay::kRestartButton, 0, &m_display);
    ASSERT_EQ(m_table.calls.size(), 1u);
    EXPECT_EQ(m_table.calls[0], "forReal");
}

} // namespace
