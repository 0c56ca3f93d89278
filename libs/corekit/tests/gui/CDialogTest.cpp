// Dialogs from scripts: the test script's window with every built control,
// the records and lookups, the look keywords, texts that are the dialog's
// own, the types still to come, and every error text of a description.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/gui/CBitmapFont.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CFrame.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CTitlebar.h"
#include "corekit/gui/CURL.h"
#include "corekit/testing/GuiScriptFiles.h"
#include "corekit/testing/GuiTestSupport.h"
#include "corekit/testing/TestFiles.h"
#include "corekit/win/CBMPPic.h"

namespace {

// Covers the dialog itself: creation from a script, lookup by id, text handling, title bar and
// frame, and the life of a dialog in relation to its script. The large table window of the shared
// script serves the broad checks, while Build makes window 1 from short texts put together by the
// Window and Button helpers. Bitmaps and fonts in a control's look are pointers into the script's
// own objects, so the script must outlive the use of the dialog; two tests free or replace it on
// purpose. The last test builds a bitmap font straight from a script's data chunk, without a
// dialog.
enum : long {
    IDW_TABLE = 100,
    IDW_EMPTY = 101,
    IDC_TITLE = 200,
    IDC_RULES = 201,
    IDC_DEAL = 202,
    IDC_STAND = 203,
    IDC_HELP = 204,
    IDC_CHIP = 205,
    IDC_BALANCE = 206,
    IDC_LOGO = 207,
    IDC_LIMITS = 208,
};

// The head of the small scripts of the error cases.
const std::string kHead = "; script\n{ = Defines\n    IDW_W = 1\n    IDC_C = 2\n}\n"
                          "{ = Colors\n    K = \"1 1 1 0\", \"2 2 2 0\", \"3 3 3 0\", \"4 4 4 0\", \"5 5 5 0\", "
                          "\"6 6 6 0\", \"7 7 7 0\", \"8 8 8 0\"\n}\n"
                          "{ = Bitmaps\n    B = pics/felt.bmp, 0, 0, 32, 32\n}\n"
                          "{ = Animations\n    A = pics/chip.bmp, 30, 0, 0, 40, 40, 8, 8, 1\n}\n";

// The default flags give the window a title bar and a frame, because many cases break the keywords
// of those two parts. The body must end with a line break.
std::string Window(const std::string& body, const char* flags = "XWIN_TITLEBAR|XWIN_FRAME")
{
    return kHead + "{ = Window, IDW_W\n    Create = \"W\", 0, 0, 200, 100, " + flags + "\n" + body + "}\n";
}

// One button with a valid "Create", so whatever stands in the look text is the part under test.
// The flags can be replaced to show which ones a keyword sets by itself.
std::string Button(const std::string& look, const char* flags = "CNTRL_EXTRUDED")
{
    return Window(std::string("    { = Button, IDC_C\n        Create = \"Go\", 1, 2, 50, 20, XKEY_G, ") + flags + "\n"
        + look + "    }\n");
}

} // namespace

class CDialogTest : public CGuiScriptTest {
protected:
    // The shared script is loaded for each test anew; when that fails, gtest does not run the test
    // body.
    void SetUp() override
    {
        CGuiScriptTest::SetUp();
        m_script = std::make_unique<CResData>();
        ASSERT_EQ(m_script->Load(kGuiTestScript), 1) << Error();
    }
    // Drops the dialog ahead of the script whose bitmaps and fonts it points to, and both ahead of
    // the base cleanup.
    void TearDown() override
    {
        m_dialog.reset();
        m_script.reset();
        CGuiScriptTest::TearDown();
    }
    // A dialog of a small script's window IDW_W.
    long Build(const std::string& text, std::unique_ptr<CResData>& script)
    {
        // The file is overwritten by each call, and assigning the new script frees the one the
        // caller's pointer held before.
        WriteTestText("small.xrs", text);
        script = std::make_unique<CResData>();
        if (!script->Load("small.xrs")) {
            ADD_FAILURE() << "the script does not load: " << Error();
            // Differs from Create's 0, so an error case cannot pass merely because its text does
            // not load.
            return -1;
        }
        m_dialog = std::make_unique<CDialog>();
        return m_dialog->Create(script.get(), 1, Callback, 0, nullptr);
    }

    // Destroyed after m_dialog, as members go in reverse order of declaration.
    std::unique_ptr<CResData> m_script;
    std::unique_ptr<CDialog> m_dialog;
};

TEST_F(CDialogTest, TheTestScriptsTableBuildsEveryControl)
{
    m_dialog = std::make_unique<CDialog>();
    ASSERT_EQ(m_dialog->Create(m_script.get(), IDW_TABLE, Callback, 0, nullptr), 1) << Error();
    EXPECT_NE(m_manager->FindEntry(m_dialog.get()), nullptr);
    EXPECT_EQ(m_dialog->IsHidden(), 0);
    // Centred in the 320 by 240 mode (the dialog is wider: x 0).
    long x = -1, y = -1, w = 0, h = 0;
    m_dialog->GetPos(x, y);
    m_dialog->GetSize(w, h);
    // Plain centring would give (320 - 460) / 2 = -70; the dialog starts at 0 instead, so its left
    // edge stays on the screen.
    EXPECT_EQ(x, 0);
    EXPECT_EQ(w, 460);
    EXPECT_EQ(h, 270);
    EXPECT_STREQ(m_dialog->Titlebar()->GetCaption()->GetText(), "Blackjack - table 12");
    EXPECT_TRUE(m_dialog->Frame()->GetFlags() & CNTRL_EXTRUDED);
    EXPECT_EQ(m_dialog->Frame()->GetLook().colors[0]->color[2], TRGBA(22, 70, 46, 0));

    // Two ids are compared: the one the record keeps from the script, and the one the control
    // reports itself. Statics report the common kStaticId, so a static can be told apart only by
    // its record.
    struct TCase {
        long id;
        long type;
        long ownId;
    };
    const TCase cases[] = {
        { IDC_TITLE, kCntrlStatic, kStaticId },
        { IDC_RULES, kCntrlStatic, kStaticId },
        { IDC_DEAL, kCntrlButton, IDC_DEAL },
        { IDC_STAND, kCntrlButton, IDC_STAND },
        { IDC_CHIP, kCntrlStatic, kStaticId },
        { IDC_BALANCE, kCntrlStatic, kStaticId },
        { IDC_LOGO, kCntrlStatic, kStaticId },
        { IDC_LIMITS, kCntrlStatic, kStaticId },
        { IDC_HELP, kCntrlURL, IDC_HELP },
    };
    for (const TCase& c : cases) {
        TGuiCtrl* record = m_dialog->GetGuiCtrl(c.id);
        ASSERT_NE(record, nullptr) << c.id;
        EXPECT_EQ(record->type, c.type) << c.id;
        EXPECT_EQ(record->control->GetID(), c.ownId) << c.id;
        // Both ways to the control, by id and through the record, must give the same object.
        EXPECT_EQ(m_dialog->GetCtrl(c.id), record->control);
    }
    EXPECT_EQ(m_dialog->NumCntrls(), 9);
    // Controls sit below the title bar and inside the border frame.
    long cx = 0, cy = 0;
    m_dialog->GetCtrl(IDC_TITLE)->GetPos(cx, cy);
    // The 2 is the frame and counts on both axes; the second 16 in the next sum is the title bar
    // and counts on y alone. That gives 18 and 28.
    EXPECT_EQ(cx, 16 + 2);
    EXPECT_EQ(cy, 10 + 16 + 2);
    // The look keywords.
    CControlBase* deal = m_dialog->GetCtrl(IDC_DEAL);
    // Address comparison: the button uses the script's own bitmap object and no copy of it.
    EXPECT_EQ(deal->GetLook().bitmaps[2], m_script->GetBm("DealLit"));
    EXPECT_EQ(deal->GetHotkey(), 'D');
    CControlBase* chip = m_dialog->GetCtrl(IDC_CHIP);
    EXPECT_TRUE(chip->GetFlags() & CNTRL_HASBITMAP);
    EXPECT_TRUE(chip->GetFlags() & CNTRL_ANIMNORMAL);
    // Fatal, because the next line follows this pointer.
    ASSERT_NE(chip->GetLook().lineLists[2], nullptr);
    EXPECT_EQ(chip->GetLook().lineLists[2]->GetNumNodes(), 2);
    CControlBase* title = m_dialog->GetCtrl(IDC_TITLE);
    // The font, too, is the object the script owns.
    EXPECT_EQ(title->GetLook().font, m_script->GetFont("Heading"));
    EXPECT_EQ(title->GetLook().textColor, TRGBA(250, 214, 110, 0));
    CControlBase* balance = m_dialog->GetCtrl(IDC_BALANCE);
    EXPECT_EQ(m_dialog->GetTextBufferSize(IDC_BALANCE), 64);
    // A buffer asked for by the script starts as an empty string.
    EXPECT_STREQ(m_dialog->GetTextBuffer(IDC_BALANCE, 1), "");
    EXPECT_TRUE(balance->GetFlags() & CNTRL_ALPHA);
    EXPECT_EQ(balance->GetLook().alpha, 10);
    EXPECT_EQ(balance->GetLook().colors[3]->color[2], TRGBA(12, 44, 28, 0));
    EXPECT_STREQ(static_cast<CURL*>(m_dialog->GetCtrl(IDC_HELP))->GetAddress(), "https://casino.example/rules/blackjack");
    // Lookups that miss, and a value for a record that is no progress bar.
    EXPECT_EQ(m_dialog->GetCtrl(999), nullptr);
    EXPECT_EQ(m_dialog->GetTextBuffer(999, 0), nullptr);
    EXPECT_EQ(m_dialog->GetTextBufferSize(999), 0);
    EXPECT_EQ(m_dialog->SetValue(IDC_DEAL, 5), 0);
    // The record walk and -1.
    long walked = 0;
    // First, Exists and Next move a position kept in the dialog, and the id -1 stands for the
    // record at that position. Once the walk has passed the last record, -1 finds nothing, as the
    // check after the loop shows.
    for (m_dialog->First(); m_dialog->Exists(); m_dialog->Next()) {
        EXPECT_EQ(m_dialog->GetCtrl(-1), m_dialog->GetGuiCtrl(-1)->control);
        ++walked;
    }
    EXPECT_EQ(walked, 9);
    EXPECT_EQ(m_dialog->GetCtrl(-1), nullptr);
}

// Compares addresses to tell a copied text from a borrowed one: the text made from the script is a
// copy, while one given to SetText is used where it lies.
TEST_F(CDialogTest, TheDialogsTextsAreItsOwn)
{
    m_dialog = std::make_unique<CDialog>();
    ASSERT_EQ(m_dialog->Create(m_script.get(), IDW_TABLE, Callback, 0, nullptr), 1) << Error();
    // Kept for the comparison below with the address of the script's string.
    const char* text = m_dialog->GetCtrl(IDC_RULES)->GetText();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "Dealer stands on all 17s. Blackjack pays 3 to 2.");
    // Not a pointer into the script's document.
    m_script->MainChunk();
    m_script->FirstItem();
    m_script->FindItem("{", "Window", "IDW_TABLE");
    // FindItem stops at a chunk's opening and EnterChunk steps inside it, so the way to the
    // static's "Create" takes one such pair for the window and one for the static.
    m_script->EnterChunk();
    m_script->FindItem("{", "Static", "IDC_RULES");
    m_script->EnterChunk();
    m_script->FindItem("Create");
    // The same words must lie at different addresses, so moving through or changing the document
    // cannot alter the control's text.
    EXPECT_NE(m_script->GetString(0), text);
    // SetText keeps the caller's pointer.
    char mine[] = "Last hand!";
    EXPECT_EQ(m_dialog->SetText(IDC_RULES, mine), 1);
    EXPECT_EQ(m_dialog->GetCtrl(IDC_RULES)->GetText(), mine);
    EXPECT_EQ(m_dialog->SetText(999, mine), 0);
}

TEST_F(CDialogTest, PutTextFillsTheControlsOwnBufferAndRedrawsOnlyAChange)
{
    std::unique_ptr<CResData> script;
    // Six bytes hold five characters and the terminating zero.
    ASSERT_EQ(Build(Button("        TextBufferSize = 6\n"), script), 1) << Error();
    CControlBase* button = m_dialog->GetCtrl(2);
    ASSERT_NE(button, nullptr);
    struct TCase {
        const char* text;
        const char* kept;
        bool redrawn;
    };
    // The rows build on each other, since the buffer keeps what the row before left. "Double" is
    // cut to "Doubl"; "Doubled" is then cut to the same five letters, so nothing changes and no
    // redraw is asked for. A null text counts as an empty one, which is why the empty string after
    // it changes nothing either.
    const TCase cases[] = {
        { "Stand", "Stand", true },
        { "Stand", "Stand", false },
        { "Double", "Doubl", true },
        { "Doubled", "Doubl", false },
        { nullptr, "", true },
        { "", "", false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        // The qualified name calls the base class's Draw directly. It clears the redraw request
        // left by the row before, so the check below sees only what PutText asked for.
        button->CControlBase::Draw(0, 0, 0);
        EXPECT_EQ(m_dialog->PutText(2, c.text), 1);
        EXPECT_STREQ(m_dialog->GetTextBuffer(2, 0), c.kept);
        EXPECT_EQ(button->IsRedrawAsked() != 0, c.redrawn);
    }
    // No such control, and a control whose text is the script's: nothing
    // is written.
    EXPECT_EQ(m_dialog->PutText(999, "x"), 0);
    // The form that takes a control instead of an id, here with no control at all.
    EXPECT_EQ(CDialog::PutText(nullptr, "x"), 0);
    m_dialog.reset();
    // This button has no TextBufferSize, so there is no buffer to fill and the script's "Go" must
    // remain.
    ASSERT_EQ(Build(Button(""), script), 1) << Error();
    EXPECT_EQ(m_dialog->PutText(2, "x"), 0);
    EXPECT_STREQ(m_dialog->GetCtrl(2)->GetText(), "Go");
}

// A repeated id finds the first control of it; after Destroy nothing is
// found, and after a new Create the new controls are.
TEST_F(CDialogTest, LookupsByIdFollowTheControlsMade)
{
    // Makes a window with two buttons that share the id IDC_C and differ in text, so the text
    // tells which one a lookup found.
    const auto buttons = [](const char* first, const char* second) {
        return Window(std::string("    { = Button, IDC_C\n        Create = \"") + first
            + "\", 1, 2, 50, 20, XKEY_G, CNTRL_EXTRUDED\n    }\n    { = Button, IDC_C\n        Create = \"" + second
            + "\", 1, 30, 50, 20, XKEY_A, CNTRL_EXTRUDED\n    }\n");
    };
    std::unique_ptr<CResData> script;
    ASSERT_EQ(Build(buttons("Go", "Again"), script), 1) << Error();
    ASSERT_NE(m_dialog->GetCtrl(2), nullptr);
    EXPECT_STREQ(m_dialog->GetCtrl(2)->GetText(), "Go");
    EXPECT_EQ(m_dialog->GetCtrl(3), nullptr);
    // Both buttons are counted, though a lookup by their id reaches just the first.
    EXPECT_EQ(m_dialog->NumCntrls(), 2);
    EXPECT_EQ(m_dialog->Destroy(), 1);
    // The dialog object is still there after Destroy, and the lookup has to return null, not a
    // deleted control.
    EXPECT_EQ(m_dialog->GetCtrl(2), nullptr);
    WriteTestText("other.xrs", buttons("New", "Newer"));
    CResData other;
    ASSERT_EQ(other.Load("other.xrs"), 1) << Error();
    // Creates the same CDialog object a second time, now from another script.
    ASSERT_EQ(m_dialog->Create(&other, 1, Callback, 0, nullptr), 1) << Error();
    ASSERT_NE(m_dialog->GetCtrl(2), nullptr);
    EXPECT_STREQ(m_dialog->GetCtrl(2)->GetText(), "New");
    // The dialog has to go while the local script is still alive; TearDown would come after the
    // end of its scope.
    m_dialog.reset();
}

// Shows that the window's flags alone bring a title bar and a frame, with no keywords for them,
// and that a dialog without a callback can be created.
TEST_F(CDialogTest, AWindowWithOnlyCreateHasItsTitleBarAndFrame)
{
    CDialog dialog;
    ASSERT_EQ(dialog.Create(m_script.get(), IDW_EMPTY, nullptr, 1, nullptr), 1) << Error();
    EXPECT_NE(dialog.Titlebar(), nullptr);
    EXPECT_NE(dialog.Frame(), nullptr);
    EXPECT_EQ(dialog.NumCntrls(), 0);
    // Flags bit 0: hidden.
    EXPECT_EQ(dialog.IsHidden(), 1);
    EXPECT_EQ(dialog.Destroy(), 1);
    // The local object still exists, so its address can be looked up; after Destroy the manager
    // must no longer know it.
    EXPECT_EQ(m_manager->FindEntry(&dialog), nullptr);
}

TEST_F(CDialogTest, ErrorTextsOfBrokenDescriptions)
{
    struct TCase {
        const char* name;
        std::string script;
        std::string error;
    };
    // The rows run from the window to its title bar and frame and on to the controls and their
    // look keywords. Colour numbers in the messages count from 0: "K, K, nope, K" fails at number
    // 2 and "K, nope, K, K" at number 1. The first row defines the window's id but has no window
    // chunk.
    const TCase cases[] = {
        { "no window of the id", kHead, "Unable to find specified window in the resource data" },
        { "no Create", kHead + "{ = Window, IDW_W\n}\n", "\"Create\" keyword missing for window" },
        { "a bad Create", kHead + "{ = Window, IDW_W\n    Create = \"W\", 0, 0, wide, 100, 0\n}\n",
            "Unable to get the windows create data" },
        { "unknown window flag", kHead + "{ = Window, IDW_W\n    Create = \"W\", 0, 0, 9, 9, XWIN_BIG\n}\n",
            "Unable to get the windows create data" },
        { "title bar flags", Window("    TitlebarFlags = CNTRL_HUGE\n"), "Unable to get the titlebar flags" },
        { "title bar bitmap keyword", Window("    TitlebarFlags = CNTRL_HASBITMAP\n"),
            "Unable to find the titlebar bitmap keyword" },
        { "title bar bitmaps", Window("    TitlebarFlags = CNTRL_HASBITMAP\n    TitlebarBitmap = B, B, B\n"),
            "Unable to get all the titlebar bitmaps" },
        { "title bar colours", Window("    TitlebarFlags = 0\n    TitlebarColors = K, K, nope, K\n"),
            "Unable to get color nr 2 of the titlebar" },
        { "title bar ink", Window("    TitlebarFlags = 0\n    TitlebarTextColor = Nothing\n"),
            "Unable to get the titlebar text color" },
        { "title bar font", Window("    TitlebarFlags = 0\n    TitlebarFont = Nothing\n"), "Unable to get the titlebar font" },
        { "frame flags", Window("    FrameFlags = x\n"), "Unable to get the frame flags" },
        { "frame bitmap keyword", Window("    FrameFlags = CNTRL_HASBITMAP\n"), "Unable to find the frame bitmap keyword" },
        { "frame colours", Window("    FrameFlags = 0\n    Colors = K, K, nope, K\n"),
            "Unable to get color nr 2 in the frame" },
        { "a control without a define", Window("    { = Button, IDC_NONE\n    }\n"), "Missing control id for : Button, IDC_NONE" },
        { "a static without a define", Window("    CreateStatic = IDC_NONE, \"x\", 0, 0, 9, 9, 0\n"),
            "Missing control id for : IDC_NONE" },
        { "a static item with bad data", Window("    CreateStatic = IDC_C, \"x\", 0, 0, 9\n"),
            "Unable to get the create data for \"IDC_C\"" },
        { "an unknown type", Window("    { = Knob, IDC_C\n    }\n"), "Unknown window control type (Knob)" },
        { "a static without Create", Window("    { = Static, IDC_C\n    }\n"), "\"Create\" keyword missing for static cntrl" },
        { "a button without Create", Window("    { = Button, IDC_C\n    }\n"), "\"Create\" keyword missing for button cntrl" },
        { "a link without Create", Window("    { = URL, IDC_C\n    }\n"), "\"Create\" keyword missing for button cntrl" },
        { "a button with a bad hot key", Window("    { = Button, IDC_C\n        Create = \"Go\", 1, 2, 50, 20, XKEY_NOPE, 0\n    }\n"),
            "Unable to get the create data for \"IDC_C\"" },
        { "bitmaps", Button("        Bitmap = B, B, nope, B\n"), "Unable to get the Bitmap's in the \"IDC_C\" button ctrl" },
        { "an anim bitmap", Button("        AnimBitmap = nope, XGUI_RELEASED, ANIM_LOOP\n"),
            "Unable to get the AnimBitmap's in the \"IDC_C\" button ctrl" },
        { "an anim line's state", Button("        AnimLine = XGUI_NOPE, a, 0, 0, None, 0, 0, End\n"),
            "Unable to get the AnimLines in the \"IDC_C\" button ctrl" },
        { "an anim line's animation", Button("        AnimLine = XGUI_RELEASED, a, 0, 0, nope, 0, 0, End\n"),
            "Unable to get the AnimLines in the \"IDC_C\" button ctrl" },
        { "an anim line without a next line", Button("        AnimLine = XGUI_RELEASED, a, 0, 0, A, 0, 0\n"),
            "Unable to get the AnimLines in the \"IDC_C\" button ctrl" },
        { "an anim line of a state without lines", Button("        AnimLine = XGUI_HIDDEN, a, 0, 0, A, 0, 0, End\n"),
            "Unable to get the AnimLines in the \"IDC_C\" button ctrl" },
        { "a buffer size", Button("        TextBufferSize = none\n"), "Unable to get the buffer size in the \"IDC_C\" button ctrl" },
        { "a huge buffer", Button("        TextBufferSize = 2000000000\n"),
            "Unable to get the buffer size in the \"IDC_C\" button ctrl" },
        { "a font", Button("        Font = nope\n"), "Unable to get the font in the \"IDC_C\" button ctrl" },
        { "a text colour", Button("        TextColor = nope\n"), "Unable to get the text color in the \"IDC_C\" button ctrl" },
        { "colours", Button("        Colors = K, nope, K, K\n"), "Unable to get color nr 1 in the \"IDC_C\" button ctrl" },
        { "alpha", Button("        Alpha = much\n"), "Unable to get the alpha value for \"IDC_C\" button ctrl" },
        { "a link without an address",
            Window("    { = URL, IDC_C\n        Create = \"Help\", 1, 2, 3, 4, 0, 0\n    }\n"),
            "Unable to get the create data for \"IDC_C\"" },
    };
    for (const TCase& c : cases) {
        std::unique_ptr<CResData> script;
        EXPECT_EQ(Build(c.script, script), 0) << c.name;
        // Compares the complete text, so extra words in a message fail the case as well.
        EXPECT_EQ(Error(), c.error) << c.name;
        // After a failed Create the manager must hold no entry for the dialog.
        EXPECT_EQ(m_manager->FindEntry(m_dialog.get()), nullptr) << c.name;
        m_dialog.reset();
    }
    std::unique_ptr<CResData> script;
    CDialog dialog;
    // Unlike the first row of the table, where the id has a define but no window, this number is
    // not known to the script, and the message differs.
    EXPECT_EQ(dialog.Create(m_script.get(), 4242, nullptr, 0, nullptr), 0);
    EXPECT_EQ(Error(), "Unknown id");
}

TEST_F(CDialogTest, KeywordsComeInAnyOrderAndBitmapSetsItsFlag)
{
    std::unique_ptr<CResData> script;
    // The button's own flags are "0", so the bitmap and alpha flags checked below can come only
    // from the keywords.
    ASSERT_EQ(Build(Button("        Alpha = 60\n        Bitmap = B, B, B, B\n        Colors = K, K, K, K\n", "0"), script), 1)
        << Error();
    CControlBase* button = m_dialog->GetCtrl(2);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->GetFlags() & CNTRL_HASBITMAP);
    EXPECT_TRUE(button->GetFlags() & CNTRL_ALPHA);
    EXPECT_EQ(button->GetLook().alpha, 60);
    // Index 7 is the last of the eight colours of K, which shows that the scheme was read to its
    // end.
    EXPECT_EQ(button->GetLook().colors[1]->color[7], TRGBA(8, 8, 8, 0));
    // Create may stand last.
    ASSERT_EQ(Build(Window("    { = Static, IDC_C\n        TextColor = \"9 9 9 0\"\n        Create = \"late\", 0, 0, 9, 9, 0\n    }\n"),
                  script),
        1)
        << Error();
    // Looked up again, because the second Build replaced the dialog and the earlier button went
    // with it.
    EXPECT_STREQ(m_dialog->GetCtrl(2)->GetText(), "late");
}

// A window's title bar may wear its own colours, centre its caption and give
// it its own ink; the
// caption stays clear of the close button on both sides, whatever the
// window's place.
TEST_F(CDialogTest, TheTitleBarsCaptionTakesTheWindowsInkAndMayStandInTheMiddle)
{
    std::unique_ptr<CResData> script;
    ASSERT_EQ(Build(Window("    TitlebarFlags = CNTRL_EXTRUDED\n"), script), 1) << Error();
    CStatic* caption = m_dialog->Titlebar()->GetCaption();
    // Taken by value, since the second Build below deletes this caption. It is the ink of a title
    // bar that names none.
    const TRGBA white = caption->GetLook().textColor;
    EXPECT_FALSE(caption->GetFlags() & CNTRL_CENTERH);
    long x = 0, y = 0, w = 0, h = 0;
    long barX = 0, barY = 0, barW = 0, barH = 0;
    caption->GetPos(x, y);
    m_dialog->Titlebar()->GetPos(barX, barY);
    EXPECT_EQ(x - barX, 3) << "at the bar's left, past its bevel";

    // Kept to compare addresses after the second Build, and not followed there.
    const TCntrlColor* framework = m_dialog->Titlebar()->GetLook().colors[1];
    ASSERT_EQ(Build(Window("    TitlebarFlags = CNTRL_EXTRUDED|CNTRL_CENTERH\n    TitlebarTextColor = \"200 160 60 0\"\n"
                           "    TitlebarColors = K, K, K, K\n",
                        "XWIN_TITLEBAR|XWIN_FRAME|XWIN_CLOSE"),
                  script),
        1)
        << Error();
    // The old pointer belonged to the dialog that Build has just replaced.
    caption = m_dialog->Titlebar()->GetCaption();
    EXPECT_TRUE(caption->GetFlags() & CNTRL_CENTERH);
    EXPECT_EQ(caption->GetLook().textColor, TRGBA(200, 160, 60, 0));
    EXPECT_NE(caption->GetLook().textColor, white);
    // The window's scheme K (its second colour 2 2 2), not the framework's.
    ASSERT_NE(m_dialog->Titlebar()->GetLook().colors[1], nullptr);
    EXPECT_NE(m_dialog->Titlebar()->GetLook().colors[1], framework);
    EXPECT_EQ(m_dialog->Titlebar()->GetLook().colors[1]->color[1], TRGBA(2, 2, 2, 0));
    m_dialog->Titlebar()->GetPos(barX, barY);
    m_dialog->Titlebar()->GetSize(barW, barH);
    caption->GetPos(x, y);
    caption->GetSize(w, h);
    // Left margin against right margin: the caption's start minus the bar's start, and the bar's
    // end minus the caption's end.
    EXPECT_EQ(x - barX, barX + barW - (x + w)) << "equal margins";
    // Checked on the left, this holds on the right too, where the margin was just found equal.
    EXPECT_GT(x - barX, kCloseButtonSize) << "clear of the close button";
    // Moved with its bar, the caption keeps its place on it.
    m_dialog->Titlebar()->SetPos(barX + 5, barY);
    long moved = 0;
    caption->GetPos(moved, y);
    EXPECT_EQ(moved, x + 5);
}

// The caption's ink is made in the caption's own font: a window that gives
// both shows its caption in that ink, whichever comes first in the script.
TEST_F(CDialogTest, TheTitleBarsCaptionShowsItsInkInItsOwnFont)
{
    const std::string fonts = "{ = Fonts\n    Bold = fonts/sans12b.xbf\n}\n";
    // The window chunk is left open here; the loop appends the two keywords in one order or the
    // other and then the closing brace.
    const std::string window = "{ = Window, IDW_W\n    Create = \"Caption\", 0, 0, 200, 100, XWIN_TITLEBAR|XWIN_FRAME\n"
                               "    TitlebarFlags = CNTRL_CENTERH\n";
    // The ink's green, as the font draws it over the bar (the bar itself is
    // the framework's navy).
    const auto Inked = [](TRGBA c) { return c.g > c.r + 80 && c.g > c.b + 60; };
    for (const char* order : { "    TitlebarTextColor = \"40 220 90 0\"\n    TitlebarFont = Bold\n",
             "    TitlebarFont = Bold\n    TitlebarTextColor = \"40 220 90 0\"\n" }) {
        SCOPED_TRACE(order);
        std::unique_ptr<CResData> script;
        ASSERT_EQ(Build(kHead + fonts + window + order + "}\n", script), 1) << Error();
        // Clears the screen to black, so pixels drawn in the first round cannot be counted in the
        // second.
        m_screen->FillRect(0, 0, 320, 240, TRGBA(0, 0, 0));
        long x = 0, y = 0, w = 0, h = 0;
        m_dialog->GetPos(x, y);
        CControlBase* bar = m_dialog->Titlebar();
        // The bar is drawn directly at the dialog's place. Its own position counts from the
        // dialog, so the loops below add both to reach the screen pixels.
        bar->Draw(x, y, 0);
        long barX = 0, barY = 0;
        bar->GetPos(barX, barY);
        bar->GetSize(w, h);
        long inked = 0;
        for (long py = y + barY; py < y + barY + h; ++py)
            for (long px = x + barX; px < x + barX + w; ++px)
                inked += Inked(Pixel(px, py)) ? 1 : 0;
        // Asks for a handful of inked pixels, not for exact glyph shapes, so the check does not
        // hang on the font's drawing.
        EXPECT_GT(inked, 10) << "the caption is not drawn in its ink";
        // Must come before the round ends, as the script is local to the loop body.
        m_dialog.reset();
    }
}

TEST_F(CDialogTest, AScriptFreedFirstTakesItsDialogDown)
{
    auto dialog = std::make_unique<CDialog>();
    ASSERT_EQ(dialog->Create(m_script.get(), IDW_TABLE, Callback, 0, nullptr), 1);
    // Lets a page flip happen with the dialog registered, before its script is taken away.
    m_screen->FlipPage();
    m_script.reset();
    EXPECT_EQ(m_manager->FindEntry(dialog.get()), nullptr);
    // The dialog object outlives its controls; a lookup must then return null.
    EXPECT_EQ(dialog->GetCtrl(IDC_DEAL), nullptr);
    // Frames go on without it, and the dialog is deleted safely later.
    m_screen->ClearBuffer();
    m_screen->FlipPage();
    dialog.reset();
}

TEST_F(CDialogTest, ABitmapFontFromTheDataChunk)
{
    CBitmapFont font;
    // The third argument is the orientation, read back on the next line.
    ASSERT_EQ(font.Create("Digits", m_script.get(), kPrintCentre), 1) << Error();
    EXPECT_EQ(font.GetOrientation(), kPrintCentre);
    EXPECT_EQ(font.GetHeight(), 20u);
    EXPECT_EQ(font.GetSpacing(), 2u);
    ASSERT_NE(font.GetCharacter('1'), nullptr);
    // x -1: the character's width times its number.
    EXPECT_EQ(font.GetCharacter('1')->x, 10);
    EXPECT_EQ(font.GetBitmap().width, 440u);
    struct TCase {
        const char* data;
        const char* error;
    };
    // Each row goes one step further into the loading: no "Font" item, too few leading values, two
    // characters announced but coordinates for one, a bitmap that does not exist, and a path that
    // climbs out of its folder.
    const TCase cases[] = {
        { "Nothing = 1\n", "CBitmapFont::Create: Unable to find font data." },
        { "Font = pics/buttons.bmp, 1\n", "CBitmapFont::Create: Couldn't start of font data." },
        { "Font = pics/buttons.bmp, 2, 20, 1, \"0\", 0, 0, 10\n", "CBitmapFont::Create: Couldn't get character coords." },
        { "Font = pics/none.bmp, 1, 20, 1, \"0\", 0, 0, 10\n", "CBitmapFont::Create: Unable to load bitmap." },
        { "Font = ../pics/buttons.bmp, 1, 20, 1, \"0\", 0, 0, 10\n", "is refused" },
    };
    for (const TCase& c : cases) {
        WriteTestText("font.xrs", std::string("; script\n{ = Data\n    ") + c.data + "}\n");
        CResData script;
        // The script must load without an error, so that the failure checked next belongs to the
        // font.
        ASSERT_EQ(script.Load("font.xrs"), 1) << Error();
        CBitmapFont broken;
        EXPECT_EQ(broken.Create("Font", &script, 0), 0) << c.data;
        // A search instead of an exact comparison, since the last row gives just a part of its
        // message.
        EXPECT_NE(Error().find(c.error), std::string::npos) << c.data << ": " << Error();
    }
    // Never loaded, so it has no data chunk to offer, and the message differs from that of a chunk
    // without the named item.
    CResData empty;
    CBitmapFont none;
    EXPECT_EQ(none.Create("Font", &empty, 0), 0);
    EXPECT_EQ(Error(), "CBitmapFont::Create: Couldn't find datachunk in res script.");
}
