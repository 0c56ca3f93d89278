// The framework's message box: its size rules, its answers (Enter presses
// OK through the button's hot key, the close button closes), the rule of
// one box at a time, and its text drawn after scripts that set the default
// font have gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CTitlebar.h"
#include "corekit/testing/GuiScriptFiles.h"
#include "corekit/testing/GuiTestSupport.h"
#include "corekit/win/CBMPPic.h"
#include "corekit/xHandler.h"

class xMessageBoxTest : public CGuiScriptTest {
protected:
    void SetUp() override
    {
        CGuiScriptTest::SetUp();
        FakeClock::Install();
        SetMinimumFrameTime(0);
    }
    void TearDown() override
    {
        FakeClock::Uninstall();
        CGuiScriptTest::TearDown();
    }
    // Runs a box whose input comes from the script; the box's size as it
    // was shown.
    long Run(const std::string& title, const std::string& text, std::function<void(long)> step, long flags = 0)
    {
        std::string t = title;
        std::string b = text;
        CInputScript script([&](long pass) {
            if (pass == 0)
                glb->msgBoxWindow->GetSize(m_width, m_height);
            m_passes = pass + 1;
            step(pass);
            // A box that never closes ends the test instead of hanging it.
            if (pass > 200)
                glb->msgBoxResult = 3;
        });
        return xMessageBox(t.data(), b.data(), flags);
    }

    long m_width = 0;
    long m_height = 0;
    // Passes the box ran: far below the fallback's 200 when the input closed it.
    long m_passes = 0;
};

TEST_F(xMessageBoxTest, EnterPressesOkAndAnswersOne)
{
    const long answer = Run("Note", "Your table is ready.", [&](long pass) {
        if (pass == 1)
            m_keyboard.Press(XKEY_ENTER);
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(m_manager->FindEntry(glb->msgBoxWindow), nullptr);
    EXPECT_EQ(glb->msgBoxWindow->Titlebar(), nullptr);
}

TEST_F(xMessageBoxTest, ABoxHasACloseButtonOnlyWhenAskedFor)
{
    bool close = true;
    Run("Note", "No close button.", [&](long pass) {
        if (pass == 0)
            close = glb->msgBoxWindow->Titlebar()->GetCloseButton() != nullptr;
        if (pass == 1)
            m_keyboard.Press(XKEY_ENTER);
    });
    EXPECT_FALSE(close);
}

TEST_F(xMessageBoxTest, TheCloseButtonAnswersZero)
{
    long x = 0, y = 0;
    const long answer = Run("Note", "Closing.", [&](long pass) {
        if (pass == 0) {
            // The close button's middle, on the screen.
            long bx = 0, by = 0, wx = 0, wy = 0;
            glb->msgBoxWindow->Titlebar()->GetCloseButton()->GetPos(bx, by);
            glb->msgBoxWindow->GetPos(wx, wy);
            x = wx + bx + 7;
            y = wy + by + 7;
        }
        const long buttons[] = { 0, 0, 1, 0 };
        if (pass < 4)
            m_mouse.Put(x, y, buttons[pass]);
    }, XWIN_CLOSE);
    EXPECT_EQ(answer, 0);
    EXPECT_LT(m_passes, 10) << "the close button ended the box, not the test's fallback";
}

TEST_F(xMessageBoxTest, SizeFollowsTheTextWithinBounds)
{
    // The test font: 5 pixels a character and 1 of spacing after each,
    // glyphs 10 high and lines 12 apart.
    struct TCase {
        const char* name;
        std::string title;
        std::string text;
        long width;
        long height;
    };
    const TCase cases[] = {
        { "short texts give the least width", "T", "Hi", 100, 10 + 65 },
        { "a middle text gives its width + 20", "T", std::string(30, 'x'), 30 * 6 + 20, 10 + 65 },
        // It goes on over a second line rather than past the box's edge.
        { "a long word gives 630 and two lines", "T", std::string(200, 'x'), 630, 10 + 12 + 65 },
        { "a wide title widens the box", std::string(40, 'y'), "Hi", 40 * 6 + 20, 10 + 65 },
        { "a high text gives 470", "T", std::string(40, '\n') + "x", 100, 470 },
    };
    for (const TCase& c : cases) {
        Run(c.title, c.text, [&](long pass) {
            if (pass == 1)
                m_keyboard.Press(XKEY_ENTER);
        });
        EXPECT_EQ(m_width, c.width) << c.name;
        EXPECT_EQ(m_height, c.height) << c.name;
    }
}

TEST_F(xMessageBoxTest, EveryBoxHoldsItsWholeTextAndItsButton)
{
    std::string words;
    for (int i = 0; i < 60; ++i)
        words += "wait ";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        { "one line", "Connection lost." },
        { "two lines", "The server did not answer.\nPlease try again." },
        { "three lines", "a\nb\nc" },
        { "four lines", "a\nb\nc\nd" },
        { "five lines", "a\nb\nc\nd\ne" },
        { "six lines", "a\nb\nc\nd\ne\nf" },
        { "words wider than the box wrap", words },
        { "a word wider than the box", std::string(150, 'w') + " end" },
    };
    // Once with the default font, once with a default font that has gone
    // (its script was unloaded) while the look templates still carry one:
    // the box must be measured with the font its controls draw with.
    CStatic staticModel;
    CButton buttonModel;
    for (int templates = 0; templates < 2; ++templates) {
        if (templates) {
            staticModel.Create(nullptr, 0, 0, 10, 10, 0);
            staticModel.SetFont(&m_font.font, nullptr);
            staticModel.SetDefault();
            buttonModel.Create(1, nullptr, 0, 0, 10, 10, 0, 0);
            buttonModel.SetFont(&m_font.font, nullptr);
            buttonModel.SetDefault();
            m_manager->SetDefaultFont(nullptr);
        }
        for (const auto& c : cases) {
            long textW = 0, textH = 0, okX = 0, okY = 0, okW = 0, okH = 0, bodyX = 0, bodyY = 0;
            Run("Connection", c.text, [&](long pass) {
                if (pass == 0) {
                    glb->defaultStatic->GetSize(textW, textH);
                    glb->defaultStatic->GetPos(bodyX, bodyY);
                    glb->defaultButton->GetPos(okX, okY);
                    glb->defaultButton->GetSize(okW, okH);
                }
                if (pass == 1)
                    m_keyboard.Press(XKEY_ENTER);
            });
            const std::string name = std::string(c.name) + (templates ? " (template font)" : "");
            ASSERT_GT(textW, 0) << name;
            const unsigned long needed = m_font.font.GetTextSize(c.text.c_str(), static_cast<short>(textW), 32000, 0);
            EXPECT_LE(static_cast<long>(needed >> 16), textH) << name << ": the text is cut";
            EXPECT_GE(okH, 10) << name << ": the button is lower than its text";
            EXPECT_LE(okY + okH, m_height) << name << ": the button is cut";
            EXPECT_LE(bodyY + textH, okY + okH) << name;
        }
    }
    m_manager->m_staticTemplate = nullptr;
    m_manager->m_buttonTemplate = nullptr;
}

TEST_F(xMessageBoxTest, TheBoxIsCentredAndModalInFront)
{
    AddWindow(1, 0, 0, 50, 50, 0);
    long x = -1, y = -1;
    std::vector<long> order;
    Run("Note", "Centred.", [&](long pass) {
        if (pass == 0) {
            glb->msgBoxWindow->GetPos(x, y);
            order = Order();
        }
        if (pass == 1)
            m_keyboard.Press(XKEY_ENTER);
    });
    EXPECT_EQ(x, (320 - m_width) / 2);
    EXPECT_EQ(y, (240 - m_height) / 2);
    EXPECT_EQ(order, (std::vector<long> { 0, 1 }));
    EXPECT_EQ(Order(), (std::vector<long> { 1 }));
}

TEST_F(xMessageBoxTest, ASecondBoxWhileOneIsOpenIsRefusedAndLeavesTheFirstAlone)
{
    long second = -1;
    std::string error;
    const long answer = Run("First", "One.", [&](long pass) {
        if (pass == 1) {
            char title[] = "Second";
            char text[] = "Two.";
            second = xMessageBox(title, text, 0);
            error = glb->error.GetError(nullptr);
            EXPECT_STREQ(glb->defaultStatic->GetText(), "One.");
        }
        if (pass == 2)
            m_keyboard.Press(XKEY_ENTER);
    });
    EXPECT_EQ(second, 0);
    EXPECT_NE(error.find("Another message box is open"), std::string::npos) << error;
    EXPECT_EQ(answer, 1);
}

TEST_F(xMessageBoxTest, ABoxDrawsItsTextWithTheDefaultFontThatIsLeftWhenScriptsThatSetOneHaveGone)
{
    // The main script, then scripts over it (an options window's, a
    // table's), each setting its own default font, freed in the case's order.
    const struct {
        const char* name;
        long over;
        std::vector<long> freed;
    } cases[] = {
        { "one script over the main one went", 1, { 0 } },
        { "two went, the later first", 2, { 1, 0 } },
        { "two went, the earlier first", 2, { 0, 1 } },
    };
    for (const auto& c : cases) {
        auto main = std::make_unique<CResData>();
        ASSERT_EQ(main->Load(kGuiTestScript), 1) << Error();
        ASSERT_NE(main->GetDefaultFont(), nullptr);
        std::vector<std::unique_ptr<CResData>> over;
        for (long i = 0; i < c.over; ++i) {
            over.push_back(std::make_unique<CResData>());
            ASSERT_EQ(over.back()->Load(kGuiTestScript), 1) << Error();
        }
        ASSERT_EQ(m_manager->m_defaultFont, over.back()->GetDefaultFont()) << c.name;
        for (long i : c.freed)
            over[static_cast<size_t>(i)].reset();
        EXPECT_EQ(m_manager->m_defaultFont, main->GetDefaultFont()) << c.name;

        CFont* drawnWith = nullptr;
        long inked = 0;
        Run("Note", "Hi", [&](long pass) {
            if (pass == 0)
                drawnWith = glb->defaultStatic->GetLook().font;
            if (pass == 2) {
                // The pixels of the text's ink (1, 0, 0) inside the body.
                long wx = 0, wy = 0, x = 0, y = 0, w = 0, h = 0;
                glb->msgBoxWindow->GetPos(wx, wy);
                glb->defaultStatic->GetPos(x, y);
                glb->defaultStatic->GetSize(w, h);
                for (long py = wy + y; py < wy + y + h; ++py)
                    for (long px = wx + x; px < wx + x + w; ++px) {
                        const TRGBA seen = Pixel(px, py);
                        inked += seen.r < 8 && seen.g < 8 && seen.b < 8;
                    }
            }
            if (pass == 3)
                m_keyboard.Press(XKEY_ENTER);
        });
        EXPECT_EQ(drawnWith, main->GetDefaultFont()) << c.name;
        EXPECT_GT(inked, 0) << c.name << ": the box's text was not drawn";
        over.clear();
        main.reset();
    }
}
