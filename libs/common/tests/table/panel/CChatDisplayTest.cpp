#include <gtest/gtest.h>

#include <string>

#include "common/table/panel/CChatDisplay.h"
#include "common/testing/CurrentError.h"
#include "common/testing/PanelTestSupport.h"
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
        m_display.Exit();
        m_script.Free();
        CPanelFixture::TearDown();
    }
    std::string Row(long id) { return m_dialog->GetCtrl(id)->GetText(); }

    CResData m_script;
    CChatDisplay m_display;
    CDialog* m_dialog = nullptr;
};

TEST_F(CChatDisplayTest, ANameIsSplitOffTheLine)
{
    struct TCase {
        const char* line;
        const char* name;
        const char* text;
    };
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

TEST_F(CChatDisplayTest, ALineWiderThanItsRowReadsDownTwoRowsUnderItsName)
{
    m_display.UpdateChat("<Ann>hello");
    m_display.UpdateChat("<Dealer>The table closes in five minutes, please finish your last round and collect "
                         "your chips");
    ASSERT_EQ(m_display.GetEntries().size(), 3u);
    // The start on the top row with the name, the rest under it without.
    EXPECT_EQ(Row(CChatDisplay::kFirstName), "Dealer");
    EXPECT_EQ(Row(CChatDisplay::kFirstName + 1), "");
    EXPECT_EQ(Row(CChatDisplay::kFirstText).rfind("The table closes", 0), 0u);
    EXPECT_EQ(Row(CChatDisplay::kFirstText + 1).back(), 's');
    EXPECT_EQ(Row(CChatDisplay::kFirstText) + " " + Row(CChatDisplay::kFirstText + 1),
              "The table closes in five minutes, please finish your last round and collect your chips");
    EXPECT_EQ(Row(CChatDisplay::kFirstName + 2), "Ann");
    EXPECT_EQ(Row(CChatDisplay::kFirstText + 2), "hello");
}

TEST_F(CChatDisplayTest, TheRestartButtonAsksTheTable)
{
    CChatDisplay::ChatCallback(2, CChatDisplay::kTableDialog, CChatDisplay::kRestartButton, 0, &m_display);
    ASSERT_EQ(m_table.calls.size(), 1u);
    EXPECT_EQ(m_table.calls[0], "forReal");
}

} // namespace
