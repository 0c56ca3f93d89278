// The GUI in a real X window: a framed window and the message box, driven
// by xdotool. The screenshot must equal the frame buffer, and the frame
// buffer the golden picture (tests/xvfb/data/gui/), which was looked at
// before it was committed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xShell.h"
#include "corekit/base/CFont.h"
#include "corekit/base/CMsgSys.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CCombobox.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CDragbutton.h"
#include "corekit/gui/CGroupbox.h"
#include "corekit/gui/CMultiEdit.h"
#include "corekit/gui/CProgress.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CScrollText.h"
#include "corekit/gui/CSlider.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CTimeout.h"
#include "corekit/gui/CTitlebar.h"
#include "corekit/gui/CURL.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindow.h"
#include "corekit/testing/GuiScriptFiles.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/testing/xvfb/GoldenPicture.h"
#include "corekit/testing/xvfb/StandInOpener.h"
#include "corekit/testing/xvfb/XvfbSession.h"
#include "corekit/testing/xvfb/XvfbWindowTest.h"
#include "corekit/win/CDibScreen.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xHandler.h"
#include "corekit/xShade.h"

namespace {

constexpr int kWaitMs = 10000;

// The events the controls' window heard: (type, control id).
std::vector<std::pair<long, long>> s_heard;

void Heard(long type, long /*windowId*/, long controlId, long /*value*/, void* /*data*/)
{
    if (type != kGuiMouse)
        s_heard.emplace_back(type, controlId);
}

// A scheme from eight colours.
TCntrlColor Scheme(std::initializer_list<TRGBA> colours)
{
    TCntrlColor scheme {};
    int i = 0;
    for (const TRGBA& c : colours)
        scheme.color[i++] = c;
    return scheme;
}

} // namespace

class XvfbGuiTest : public CXvfbWindowTest {
protected:
    XvfbGuiTest()
        : CXvfbWindowTest({ "XvfbGui", {}, "sans12.xbf" })
    {
    }
    void SetUp() override
    {
        CXvfbWindowTest::SetUp();
        if (!Ready())
            return;
        Felt();
        ASSERT_EQ(m_bold.Load(CASINO_STAGE_DIR "/fonts/sans12b.xbf", 0), 1) << glb->error.GetError(nullptr);
    }
    void TearDown() override
    {
        if (glb && glb->winCtrl)
            glb->winCtrl->RemoveAll();
        m_window.reset();
        CXvfbWindowTest::TearDown();
    }
    // A green felt in the persistent layer: what lies behind the windows.
    void Felt()
    {
        CBitmap* layer = m_screen->m_persistent;
        ASSERT_NE(layer, nullptr);
        for (long y = 0; y < 600; ++y)
            for (long x = 0; x < 800; ++x) {
                const long dx = x - 400, dy = y - 300;
                const long fade = (dx * dx + dy * dy) / 9000;
                const TRGBA c(static_cast<uint8_t>(18), static_cast<uint8_t>(110 - (fade > 60 ? 60 : fade)),
                    static_cast<uint8_t>(58 - (fade > 30 ? 30 : fade)));
                layer->PutPixel(x, y, &c);
            }
        m_screen->AddClearAreaPersistent(0, 0, 799, 599);
    }
    // A framed window behind the message box.
    void Backdrop()
    {
        m_window = std::make_unique<CWindow>();
        static char title[] = "Lobby";
        m_window->Create(
            10, title, 60, 50, 420, 260, XWIN_TITLEBAR | XWIN_FRAME | XWIN_CLOSE | XWIN_BORDER | XWIN_DRAG);
        ASSERT_EQ(glb->winCtrl->AddWindow(m_window.get(), nullptr, nullptr), 1);
    }
    // A dialog of the test script, with the framework's default script and
    // the staged fonts, its events heard from now on.
    void OpenTestDialog(CResData& defaults, CResData& script, CDialog& dialog, long id)
    {
        std::filesystem::create_directory_symlink(CASINO_STAGE_DIR "/fonts", "fonts");
        std::string reason;
        ASSERT_TRUE(xWriteGuiTestFiles(nullptr, reason)) << reason;
        ASSERT_EQ(defaults.Load(CASINO_STAGE_DIR "/xrs/defaults.xrs"), 1) << glb->error.GetError(nullptr);
        ASSERT_EQ(script.Load(kGuiTestScript), 1) << glb->error.GetError(nullptr);
        s_heard.clear();
        ASSERT_EQ(dialog.Create(&script, id, Heard, 0, nullptr), 1) << glb->error.GetError(nullptr);
    }
    // The screenshot's part where the window shows the picture.
    std::string ShownEqualsFrame(const std::vector<uint8_t>& frame)
    {
        long w = 0, h = 0;
        std::vector<uint8_t> shot;
        std::string reason;
        if (!Screenshot(w, h, shot, reason))
            return reason;
        int wx = 0, wy = 0;
        xPlatGetWindowRect(sglb->mainWindow, &wx, &wy, nullptr, nullptr);
        long differ = 0;
        for (long y = 0; y < 600; ++y)
            for (long x = 0; x < 800; ++x)
                for (long c = 0; c < 3; ++c)
                    if (shot[static_cast<size_t>(((wy + y) * w + wx + x) * 3 + c)]
                        != frame[static_cast<size_t>((y * 800 + x) * 3 + c)])
                        ++differ;
        return differ ? std::to_string(differ) + " values differ" : "";
    }
    CFont m_bold;
    std::unique_ptr<CWindow> m_window;
};

// An address longer than the widest box goes on over the next lines of
// the box: nothing of the text passes the box's right edge, and its end is
// shown. The box must equal the golden picture messagebox_address.png.
TEST_F(XvfbGuiTest, AWordWiderThanTheWidestMessageBoxGoesOnOverItsNextLines)
{
    std::string golden;
    long x = -1, y = -1, w = 0, h = 0;
    long textRight = -1;
    CPassHook hook([&](long pass) {
        if (pass != 8)
            return;
        glb->msgBoxWindow->GetPos(x, y);
        glb->msgBoxWindow->GetSize(w, h);
        const std::vector<uint8_t> frame = Frame();
        golden = CompareGoldenPng(frame, 800, 600, "messagebox_address");
        // The text is drawn in black (1, 0, 0) on the box's face: the
        // rightmost column that holds it between the title bar and the
        // button, inside the box's border.
        long ox = 0, oy = 0;
        glb->defaultButton->GetPos(ox, oy);
        for (long row = y + 24; row < y + oy; ++row)
            for (long col = x + 3; col < x + w - 3; ++col) {
                const uint8_t* p = &frame[static_cast<size_t>((row * 800 + col) * 3)];
                if (p[0] > 8 || p[1] > 8 || p[2] > 8)
                    continue;
                textRight = std::max(textRight, col);
            }
        Tool({ "key", "Return" });
    });
    char title[] = "Failed to find browser";
    std::string address = "https://www.example.com/help/";
    while (address.size() < 150)
        address += "blackjack-rules-and-pays/";
    std::string text = "The help pages cannot be opened.\n" + address;
    EXPECT_EQ(xMessageBox(title, text.data(), 0), 1);
    EXPECT_EQ(golden, "");
    ASSERT_GT(w, 0);
    EXPECT_LE(w, 640) << "the box is no wider than the widest";
    EXPECT_GT(textRight, x) << "no text was seen";
    EXPECT_LT(textRight, x + w - 6) << "the text runs past the box's edge";
}

TEST_F(XvfbGuiTest, MessageBoxComesUpCentredAndEnterAnswersOne)
{
    Backdrop();
    std::string shown;
    std::string golden;
    long x = -1, y = -1, w = 0, h = 0;
    CPassHook hook([&](long pass) {
        if (pass == 0) {
            glb->msgBoxWindow->GetPos(x, y);
            glb->msgBoxWindow->GetSize(w, h);
        }
        // Some frames on, the picture has settled: compare, then answer.
        if (pass == 8) {
            const std::vector<uint8_t> frame = Frame();
            shown = ShownEqualsFrame(frame);
            golden = CompareGoldenPng(frame, 800, 600, "messagebox");
            Tool({ "key", "Return" });
        }
        if (pass > 500)
            glb->msgBoxResult = 3;
    });
    char title[] = "Welcome";
    char text[] = "Your seat at the blackjack table is ready.\nGood luck!";
    EXPECT_EQ(xMessageBox(title, text, XWIN_CLOSE), 1);
    EXPECT_EQ(shown, "");
    EXPECT_EQ(golden, "");
    EXPECT_EQ(x, (800 - w) / 2);
    EXPECT_EQ(y, (600 - h) / 2);
}

TEST_F(XvfbGuiTest, ControlsAnswerTheMouseAndShowTheirLook)
{
    // A stand-in of the desktop's opener records what the link opened.
    std::optional<CStandInOpener> opener(std::in_place);

    // The colours of a casino table: green felt frames, burgundy title bars,
    // dark green buttons with light edges.
    TCntrlColor frame = Scheme({ { 8, 28, 18 }, { 96, 160, 118 }, { 22, 70, 46 }, { 4, 16, 10 }, { 130, 190, 150 },
        { 40, 96, 66 }, { 0, 8, 4 }, { 1, 1, 1 } });
    TCntrlColor barIdle = Scheme({ { 20, 8, 10 }, { 74, 40, 46 }, { 120, 90, 96 }, { 10, 4, 6 }, { 140, 110, 116 },
        { 200, 180, 184 }, { 0, 0, 0 }, { 1, 1, 1 } });
    TCntrlColor barActive = Scheme({ { 40, 6, 10 }, { 132, 22, 34 }, { 214, 150, 80 }, { 16, 2, 4 }, { 200, 120, 70 },
        { 250, 220, 150 }, { 0, 0, 0 }, { 1, 1, 1 } });
    TCntrlColor buttonUp = Scheme({ { 6, 20, 12 }, { 150, 200, 160 }, { 34, 96, 62 }, { 4, 30, 16 }, { 200, 230, 205 },
        { 70, 120, 86 }, { 0, 12, 4 }, { 1, 1, 1 } });
    TCntrlColor buttonDown = Scheme({ { 6, 20, 12 }, { 4, 30, 16 }, { 22, 70, 44 }, { 150, 200, 160 }, { 0, 12, 4 },
        { 70, 120, 86 }, { 200, 230, 205 }, { 1, 1, 1 } });
    TCntrlColor buttonLit = Scheme({ { 6, 20, 12 }, { 190, 235, 200 }, { 48, 128, 82 }, { 4, 30, 16 },
        { 230, 250, 235 }, { 90, 150, 110 }, { 0, 12, 4 }, { 1, 1, 1 } });
    TCntrlColor buttonOff = Scheme({ { 40, 40, 40 }, { 110, 110, 110 }, { 70, 74, 72 }, { 30, 30, 30 },
        { 120, 120, 120 }, { 80, 80, 80 }, { 20, 20, 20 }, { 1, 1, 1 } });
    CWinCtrl* manager = glb->winCtrl;
    manager->SetDefaultFrame(&frame, &frame, &frame, &frame);
    manager->SetDefaultTitlebar(&barIdle, &barActive, &barActive, &barIdle);
    manager->SetDefaultButton(&buttonUp, &buttonDown, &buttonLit, &buttonOff);

    static char title[] = "Blackjack table 12";
    static char deal[] = "Deal";
    static char stand[] = "Stand";
    static char label[] = "Place your bets: minimum 5, maximum 500.";
    static char help[] = "Table rules";
    static char address[] = "https://casino.example/rules";
    static char drag[] = "";
    m_window = std::make_unique<CWindow>();
    m_window->Create(
        20, title, 0, 0, 420, 230, XWIN_TITLEBAR | XWIN_FRAME | XWIN_CLOSE | XWIN_BORDER | XWIN_CENTER | XWIN_DRAG);
    CStatic text;
    text.Create(label, 16, 14, 388, 20, CNTRL_TRANSPARENT | CNTRL_CENTERV);
    CButton dealButton;
    dealButton.Create(
        31, deal, 16, 60, 110, 34, 'D', CNTRL_EXTRUDED | CNTRL_CENTERH | CNTRL_CENTERV | CNTRL_BUTTONBORDER);
    CButton standButton;
    standButton.Create(
        32, stand, 140, 60, 110, 34, 'S', CNTRL_EXTRUDED | CNTRL_CENTERH | CNTRL_CENTERV | CNTRL_BUTTONBORDER);
    standButton.SetState(XGUI_DISABLED);
    CURL link;
    link.Create(33, help, address, 16, 170, 120, 20, 0, CNTRL_TRANSPARENT | CNTRL_CENTERV);
    link.SetFont(&m_bold, nullptr);
    link.SetTextColor(TRGBA(250, 214, 110));
    CDragbutton dragButton;
    dragButton.Create(34, drag, 280, 120, 24, 60, 0, CNTRL_EXTRUDED);
    std::unique_ptr<CBitmap> strip = xTestChipStrip(8);
    TCntrlAnim* chip = xCreateCntrlAnim(strip.get(), 40, 40, 8, 8, 1, 1, 0);
    ASSERT_NE(chip, nullptr);
    chip->delay = 80;
    CStatic spinner;
    spinner.Create(nullptr, 340, 60, 40, 40, CNTRL_TRANSPARENT | CNTRL_HASBITMAP | CNTRL_BMTRANS);
    spinner.SetAnimBitmap(chip, XGUI_RELEASED, ANIM_LOOP);
    for (CControlBase* c :
        std::initializer_list<CControlBase*> { &text, &dealButton, &standButton, &link, &dragButton, &spinner })
        m_window->AddCntrl(c);
    s_heard.clear();
    ASSERT_EQ(manager->AddWindow(m_window.get(), Heard, nullptr), 1);
    PumpUntil([] { return false; }, 300);

    long wx = 0, wy = 0;
    m_window->GetPos(wx, wy);
    auto at = [&](CControlBase& c, long dx, long dy) {
        long x = 0, y = 0;
        c.GetPos(x, y);
        MoveTo(wx + x + dx, wy + y + dy);
        PumpUntil([] { return false; }, 150);
    };
    auto button = [](const char* what) {
        Tool({ what, "1" });
        PumpUntil([] { return false; }, 150);
    };
    auto heardOf = [](long id) {
        std::vector<long> types;
        for (auto [type, control] : s_heard)
            if (control == id)
                types.push_back(type);
        return types;
    };
    // Hover, press, let go outside: no click.
    at(dealButton, 50, 17);
    button("mousedown");
    at(text, 5, 5);
    button("mouseup");
    std::vector<long> deals = heardOf(31);
    ASSERT_FALSE(deals.empty());
    EXPECT_EQ(deals.front(), kGuiHighlighted);
    EXPECT_EQ(deals.back(), kGuiHighlightLost);
    EXPECT_EQ(std::count(deals.begin(), deals.end(), kGuiReleased), 0);
    // Press and let go on it: a click.
    s_heard.clear();
    at(dealButton, 50, 17);
    button("mousedown");
    button("mouseup");
    deals = heardOf(31);
    ASSERT_FALSE(deals.empty());
    EXPECT_EQ(deals.back(), kGuiReleased);
    EXPECT_GE(std::count(deals.begin(), deals.end(), kGuiPressed), 1);
    // The disabled button hears nothing.
    at(standButton, 50, 17);
    button("mousedown");
    button("mouseup");
    EXPECT_TRUE(heardOf(32).empty());
    // The drag button repeats pressed while held and moved, then releases.
    s_heard.clear();
    at(dragButton, 12, 10);
    button("mousedown");
    at(dragButton, 12, 30);
    at(dragButton, 12, 50);
    button("mouseup");
    const std::vector<long> drags = heardOf(34);
    ASSERT_GE(drags.size(), 3u);
    EXPECT_EQ(std::count(drags.begin(), drags.end(), kGuiHighlighted), 0);
    EXPECT_EQ(drags.back(), kGuiReleased);
    // The link opens its address.
    at(link, 30, 10);
    button("mousedown");
    button("mouseup");
    xWaitForStartedPrograms();
    EXPECT_EQ(opener->Opened(), "https://casino.example/rules\n");
    opener.reset();

    // The chip turns on its own.
    CBitmap* before = spinner.GetLook().bitmaps[0];
    PumpUntil([&] { return spinner.GetLook().bitmaps[0] != before; }, 2000);
    EXPECT_NE(spinner.GetLook().bitmaps[0], before);

    // The picture, with the chip stopped at its first frame and the pointer
    // away: deal highlighted by a hover, the rest at rest.
    spinner.RemoveAllTimers();
    chip->frames.First();
    spinner.SetBitmap(static_cast<CBitmap*>(chip->frames.Get()), nullptr, nullptr, nullptr);
    at(dealButton, 50, 17);
    MoveTo(790, 590);
    PumpUntil([] { return false; }, 300);
    at(dealButton, 50, 17);
    PumpUntil([] { return false; }, 300);
    const std::vector<uint8_t> frameRgb = Frame();
    EXPECT_EQ(ShownEqualsFrame(frameRgb), "");
    EXPECT_EQ(CompareGoldenPng(frameRgb, 800, 600, "controls"), "");

    manager->RemoveAll();
    m_window->Destroy();
    xFreeCntrlAnim(chip);
}

TEST_F(XvfbGuiTest, TheTestScriptsDialogShowsEveryBuiltControl)
{
    // The working folder as programs find it: the build's fonts and scripts,
    // and the pictures the test script names.
    CResData defaults;
    CResData script;
    CDialog dialog;
    ASSERT_NO_FATAL_FAILURE(OpenTestDialog(defaults, script, dialog, 100));
    long built = 0;
    for (dialog.First(); dialog.Exists(); dialog.Next())
        ++built;
    EXPECT_EQ(built, 9);
    static char balance[] = "Balance: 1,250.00";
    std::snprintf(dialog.GetTextBuffer(206, 1), dialog.GetTextBufferSize(206), "%s", balance);
    // The chip's animation at its first frame for the picture.
    CControlBase* chip = dialog.GetCtrl(205);
    chip->RemoveAllTimers();
    TCntrlAnim* turn = chip->GetLook().anims[0];
    ASSERT_NE(turn, nullptr);
    turn->frames.First();
    chip->SetBitmap(static_cast<CBitmap*>(turn->frames.Get()), nullptr, nullptr, nullptr);
    chip->Validate();
    MoveTo(790, 590);
    PumpUntil([] { return false; }, 400);
    const std::vector<uint8_t> frameRgb = Frame();
    EXPECT_EQ(ShownEqualsFrame(frameRgb), "");
    EXPECT_EQ(CompareGoldenPng(frameRgb, 800, 600, "dialog"), "");
    // The bitmap button takes a click on its face.
    long wx = 0, wy = 0, bx = 0, by = 0;
    dialog.GetPos(wx, wy);
    dialog.GetCtrl(202)->GetPos(bx, by);
    ClickAt(wx + bx + 55, wy + by + 17);
    bool clicked = false;
    for (auto [type, control] : s_heard)
        clicked |= type == kGuiReleased && control == 202;
    EXPECT_TRUE(clicked);
    dialog.Destroy();
}

TEST_F(XvfbGuiTest, TheCloseButtonOfTheMessageBoxAnswersZero)
{
    // Separate passes for the move, the press and the release: the window
    // manager reads the buttons held at each pass.
    CPassHook hook([&](long pass) {
        if (pass == 5) {
            CButton* close = glb->msgBoxWindow->Titlebar()->GetCloseButton();
            long bx = 0, by = 0, wx = 0, wy = 0;
            close->GetPos(bx, by);
            glb->msgBoxWindow->GetPos(wx, wy);
            MoveTo(wx + bx + 7, wy + by + 7);
        }
        if (pass == 10)
            Tool({ "mousedown", "1" });
        if (pass == 15)
            Tool({ "mouseup", "1" });
        if (pass > 500)
            glb->msgBoxResult = 3;
    });
    char title[] = "Note";
    char text[] = "Close me.";
    EXPECT_EQ(xMessageBox(title, text, XWIN_CLOSE), 0);
}

TEST_F(XvfbGuiTest, TheOptionsDialogTakesChecksSeatsAndSliders)
{
    CResData defaults;
    CResData script;
    CDialog dialog;
    ASSERT_NO_FATAL_FAILURE(OpenTestDialog(defaults, script, dialog, 102));
    PumpUntil([] { return false; }, 300);
    long wx = 0, wy = 0;
    dialog.GetPos(wx, wy);
    auto at = [&](CControlBase* c, long dx, long dy) {
        long x = 0, y = 0;
        c->GetPos(x, y);
        MoveTo(wx + x + dx, wy + y + dy);
        PumpUntil([] { return false; }, 150);
    };
    auto button = [](const char* what) {
        Tool({ what, "1" });
        PumpUntil([] { return false; }, 150);
    };
    auto heard
        = [](long type, long id) { return std::count(s_heard.begin(), s_heard.end(), std::make_pair(type, id)); };
    // Check the music, choose the right seat.
    at(dialog.GetCtrl(305), 8, 8);
    button("mousedown");
    button("mouseup");
    EXPECT_EQ(heard(kGuiCheckedEvent, 305), 1);
    EXPECT_EQ(dialog.GetCtrl(305)->GetState(), kGuiChecked);
    at(dialog.GetCtrl(304), 40, 8);
    button("mousedown");
    button("mouseup");
    EXPECT_EQ(heard(kGuiCheckedEvent, 304), 1);
    EXPECT_EQ(heard(kGuiUncheckedEvent, 302), 1);
    EXPECT_EQ(dialog.GetCtrl(301)->GetSelected(), 304);
    // Drag the chat slider's thumb to the bottom, then step back up.
    auto* lines = static_cast<CSlider*>(dialog.GetCtrl(310));
    at(lines, 8, lines->DragOffset() + 3);
    button("mousedown");
    at(lines, 8, 200);
    button("mouseup");
    EXPECT_EQ(lines->GetValue(), lines->GetMaxValue());
    EXPECT_GE(heard(kGuiSliderChanged, 310), 1);
    at(lines->GetUpButton(), 8, 8);
    button("mousedown");
    button("mouseup");
    EXPECT_LT(lines->GetValue(), lines->GetMaxValue());
    EXPECT_GT(lines->GetValue(), 0);
    // The picture: the chat slider in the middle, cards two thirds loaded,
    // a third of the betting time gone, the ticker's text from its start.
    lines->SetValue(18);
    lines->Validate();
    EXPECT_EQ(dialog.SetValue(312, 65), 1);
    auto* bet = static_cast<CTimeout*>(dialog.GetCtrl(313));
    bet->SetRange(0, 60);
    bet->SetValue(40);
    auto* ticker = static_cast<CScrollText*>(dialog.GetCtrl(316));
    ticker->RemoveAllTimers();
    static char news[] = "Jackpot at table 12: 12,000.00 - good luck!";
    ticker->SetText(news);
    for (long i = 0; i < 5000 && ticker->GetPosition() < ticker->GetLead(); ++i)
        ticker->TimerHandler(30);
    ticker->Validate();
    MoveTo(790, 590);
    PumpUntil([] { return false; }, 400);
    const std::vector<uint8_t> frameRgb = Frame();
    EXPECT_EQ(ShownEqualsFrame(frameRgb), "");
    EXPECT_EQ(CompareGoldenPng(frameRgb, 800, 600, "options"), "");
    dialog.Destroy();
}

TEST_F(XvfbGuiTest, TypingIntoTheEntriesOfADialogAndTheOpenComboBox)
{
    enum : long { kEntries = 103, kName = 220, kPassword = 221, kTables = 222, kChat = 223, kGame = 224 };
    CResData defaults;
    CResData script;
    CDialog dialog;
    ASSERT_NO_FATAL_FAILURE(OpenTestDialog(defaults, script, dialog, kEntries));
    PumpUntil([] { return false; }, 300);
    long wx = 0, wy = 0;
    dialog.GetPos(wx, wy);
    auto click = [&](long id, long dx, long dy) {
        long x = 0, y = 0;
        dialog.GetCtrl(id)->GetPos(x, y);
        ClickAt(wx + x + dx, wy + y + dy);
    };
    auto typed = [&](long id, const std::string& text) {
        return PumpUntil([&] { return std::string(dialog.GetTextBuffer(id, 0)) == text; }, kWaitMs);
    };
    // The one-line edits: Enter is not typed into them.
    click(kName, 20, 10);
    ASSERT_EQ(dialog.GetFocus(), dialog.GetCtrl(kName));
    Tool({ "type", "--delay", "30", "Anna Lee" });
    Tool({ "key", "Return" });
    EXPECT_TRUE(typed(kName, "Anna Lee")) << dialog.GetTextBuffer(kName, 0);
    click(kPassword, 20, 10);
    Tool({ "type", "--delay", "30", "Secret7" });
    EXPECT_TRUE(typed(kPassword, "Secret7")) << dialog.GetTextBuffer(kPassword, 0);
    // The chat: a click after the last line's end, a word, Enter, a new line.
    auto* chat = static_cast<CMultiEdit*>(dialog.GetCtrl(kChat));
    click(kChat, 190, 40);
    EXPECT_EQ(chat->GetCurrentLine(), 2);
    Tool({ "type", "--delay", "30", " Hi" });
    Tool({ "key", "Return" });
    Tool({ "type", "--delay", "30", "Anna: Bet big" });
    EXPECT_TRUE(PumpUntil(
        [&] { return chat->GetNumRows() == 4 && std::string(chat->GetTextOnLine(4)) == "Anna: Bet big"; }, kWaitMs));
    EXPECT_STREQ(chat->GetTextOnLine(3), "Ben: Thanks, same to you. Hi");
    // A table picked from the list, then the game's list opened.
    s_heard.clear();
    click(kTables, 60, 18 * 2 + 9);
    EXPECT_EQ(dialog.GetCtrl(kTables)->GetSelected(), 3);
    bool selected = false;
    for (auto [type, control] : s_heard)
        selected |= type == kGuiSelectionChanged && control == kTables;
    EXPECT_TRUE(selected);
    dialog.SetFocus(nullptr);
    click(kGame, 142 - 8, 11);
    auto* game = static_cast<CCombobox*>(dialog.GetCtrl(kGame));
    EXPECT_EQ(game->IsOpen(), 1);
    // The picture: the pointer away, no caret.
    MoveTo(790, 590);
    PumpUntil([] { return false; }, 400);
    const std::vector<uint8_t> frameRgb = Frame();
    EXPECT_EQ(ShownEqualsFrame(frameRgb), "");
    EXPECT_EQ(CompareGoldenPng(frameRgb, 800, 600, "entries"), "");
    // A row of the open list picks its game and closes it.
    click(kGame, 40, 22 + 20 * 2 + 8);
    EXPECT_EQ(game->IsOpen(), 0);
    EXPECT_EQ(game->GetSelected(), 3);
    dialog.Destroy();
}

TEST_F(XvfbGuiTest, AScrollingTextStaysBehindAWindowInFrontOfIt)
{
    CResData defaults;
    CResData script;
    CDialog dialog;
    ASSERT_NO_FATAL_FAILURE(OpenTestDialog(defaults, script, dialog, 102));
    auto* ticker = static_cast<CScrollText*>(dialog.GetCtrl(316));
    static char news[] = "Jackpot at table 12: 12,000.00 - good luck! Jackpot at table 12: 12,000.00 - good luck!";
    ticker->SetText(news);
    long wx = 0, wy = 0, tx = 0, ty = 0, tw = 0, th = 0;
    dialog.GetPos(wx, wy);
    ticker->GetPos(tx, ty);
    ticker->GetSize(tw, th);
    // A framed window over the ticker's middle, in front of the dialog.
    Backdrop();
    m_window->SetPos(wx + tx + tw / 4, wy + ty - 40);
    m_window->Validate();
    PumpUntil([] { return false; }, 400);
    const long left = wx + tx + tw / 4 + 10;
    const long top = wy + ty;
    auto covered = [&] {
        const std::vector<uint8_t> rgb = Frame();
        std::vector<uint8_t> part;
        for (long y = top; y < top + th; ++y)
            for (long x = left; x < left + tw / 2 - 20; ++x)
                for (long c = 0; c < 3; ++c)
                    part.push_back(rgb[static_cast<size_t>((y * 800 + x) * 3 + c)]);
        return part;
    };
    const std::vector<uint8_t> before = covered();
    // The framework's clock is the fake one here: the ticker's steps come
    // by hand, a pass of the window manager after each few.
    ticker->Start(30);
    for (long i = 0; i < 5000 && ticker->GetPosition() < ticker->GetLead(); ++i)
        ticker->TimerHandler(30);
    const long position = ticker->GetPosition();
    for (int i = 0; i < 10; ++i) {
        for (int step = 0; step < 4; ++step)
            ticker->TimerHandler(30);
        PumpUntil([] { return false; }, 100);
        ASSERT_EQ(covered(), before) << "after " << (i + 1) * 4 << " steps the text shows through";
    }
    EXPECT_NE(ticker->GetPosition(), position) << "the text scrolled";
    glb->winCtrl->RemoveAll();
    dialog.Destroy();
}
