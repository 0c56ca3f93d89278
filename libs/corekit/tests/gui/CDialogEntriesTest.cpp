// Dialogs with edits, multi-line edits, list boxes and combo boxes: the test
// script's windows, entries from "Text" items and nested controls (owned by
// their box, deleted once), the optional state, and the error texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "corekit/SGlobals.h"
#include "corekit/gui/CCombobox.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CEdit.h"
#include "corekit/gui/CListbox.h"
#include "corekit/gui/CMultiEdit.h"
#include "corekit/gui/CResData.h"
#include "corekit/testing/GuiScriptFiles.h"
#include "corekit/testing/GuiTestSupport.h"
#include "corekit/testing/TestFiles.h"
#include "corekit/win/CBMPPic.h"

namespace {

// Tests dialogs whose controls hold text or lists of entries. Windows of the shared script are
// created one after another on local dialogs, while Build turns a small script text into m_small
// and m_dialog for the nested and the faulty cases. Both scripts belong to the fixture, and a
// dialog is let go before the script it came from. The checks go from the dialog's record to the
// control itself, since a nested control has a record but is reached through its box.
enum : long {
    IDW_TRY_COMBOBOX = 114,
    IDW_TRY_EDIT = 115,
    IDW_TRY_LISTBOX = 119,
    IDW_TRY_MULTIEDIT = 120,
    IDC_TRY = 209,
};

const std::string kHead = "; script\n{ = Defines\n    IDW_W = 1\n    IDC_C = 2\n    IDC_D = 3\n}\n";

// Puts a body into window 1; the body has to end with a line break, because the closing brace is
// appended directly.
std::string Window(const std::string& body)
{
    return kHead + "{ = Window, IDW_W\n    Create = \"W\", 0, 0, 200, 150, 0\n" + body + "}\n";
}

} // namespace

class CDialogEntriesTest : public CGuiScriptTest {
protected:
    void SetUp() override
    {
        CGuiScriptTest::SetUp();
        m_script = std::make_unique<CResData>();
        ASSERT_EQ(m_script->Load(kGuiTestScript), 1) << Error();
    }
    // The dialog goes first, then the two scripts, and the base fixture's own cleanup runs last.
    void TearDown() override
    {
        m_dialog.reset();
        m_small.reset();
        m_script.reset();
        CGuiScriptTest::TearDown();
    }
    // Creates window 1 of the given text and returns Create's result, or -1 if the text does not
    // load. Each call replaces m_small and so frees the previous script; callers that loop reset
    // m_dialog first.
    long Build(const std::string& text)
    {
        WriteTestText("small.xrs", text);
        m_small = std::make_unique<CResData>();
        if (!m_small->Load("small.xrs")) {
            ADD_FAILURE() << "the script does not load: " << Error();
            return -1;
        }
        m_dialog = std::make_unique<CDialog>();
        return m_dialog->Create(m_small.get(), 1, Callback, 0, nullptr);
    }

    std::unique_ptr<CResData> m_script;
    std::unique_ptr<CResData> m_small;
    std::unique_ptr<CDialog> m_dialog;
};

TEST_F(CDialogEntriesTest, TheTestScriptsWindowsOfEachTypeBuild)
{
    struct TCase {
        long window;
        long type;
    };
    const TCase cases[] = {
        { IDW_TRY_COMBOBOX, kCntrlCombobox },
        { IDW_TRY_EDIT, kCntrlEdit },
        { IDW_TRY_LISTBOX, kCntrlListbox },
        { IDW_TRY_MULTIEDIT, kCntrlMultiEdit },
    };
    for (const TCase& c : cases) {
        CDialog dialog;
        ASSERT_EQ(dialog.Create(m_script.get(), c.window, Callback, 0, nullptr), 1) << c.window << Error();
        TGuiCtrl* record = dialog.GetGuiCtrl(IDC_TRY);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->type, c.type);
        // The window must hold the tried control and nothing else.
        EXPECT_EQ(dialog.NumCntrls(), 1);
        dialog.Destroy();
    }
    CDialog dialog;
    ASSERT_EQ(dialog.Create(m_script.get(), IDW_TRY_LISTBOX, Callback, 0, nullptr), 1);
    auto* list = static_cast<CListbox*>(dialog.GetCtrl(IDC_TRY));
    EXPECT_EQ(list->GetNumEntries(), 2);
    EXPECT_STREQ(list->GetSelectedControl()->GetText(), "Table 1");
    dialog.Destroy();
    // The same object is created again after Destroy, this time for another window, so this also
    // covers reuse of a dialog.
    ASSERT_EQ(dialog.Create(m_script.get(), IDW_TRY_EDIT, Callback, 0, nullptr), 1);
    auto* edit = static_cast<CEdit*>(dialog.GetCtrl(IDC_TRY));
    // The buffer is one larger than the type limit of 20 checked next, which leaves room for the
    // terminating zero.
    EXPECT_EQ(dialog.GetTextBufferSize(IDC_TRY), 21);
    EXPECT_EQ(edit->GetTypeLimit(), 20);
    dialog.Destroy();
}

TEST_F(CDialogEntriesTest, NestedControlsBecomeEntriesOwnedByTheirBox)
{
    // The nested static stands between two "Text" items to show that both kinds of entry go into
    // one list in script order. The last value of "Create" is the optional state, which the combo
    // box in the error table below leaves out.
    ASSERT_EQ(Build(Window("    { = Combobox, IDC_C\n"
                           "        Create = 10, 10, 120, 20, 60, XKEY_NONE, CNTRL_EXTRUDED, XGUI_DISABLED\n"
                           "        Text = \"Blackjack\"\n"
                           "        { = Static, IDC_D\n"
                           "            Create = \"Roulette\", 0, 0, 120, 20, CNTRL_TRANSPARENT\n"
                           "        }\n"
                           "        Text = \"Craps\"\n"
                           "    }\n")),
        1)
        << Error();
    auto* box = static_cast<CCombobox*>(m_dialog->GetCtrl(2));
    ASSERT_NE(box, nullptr);
    // Two "Text" items and one nested static make three entries.
    EXPECT_EQ(box->GetNumEntries(), 3);
    EXPECT_EQ(box->GetState(), XGUI_DISABLED);
    // The record of the nested static keeps its type and id; its control
    // belongs to the box.
    TGuiCtrl* nested = m_dialog->GetGuiCtrl(3);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->type, kCntrlStatic);
    EXPECT_EQ(nested->control, nullptr);
    // Entries count from 1: Blackjack is 1, Roulette 2 and Craps 3.
    box->SetSelected(2);
    EXPECT_STREQ(box->GetSelectedControl()->GetText(), "Roulette");
    // Destroying deletes every entry once (the sanitizer would tell).
    EXPECT_EQ(m_dialog->Destroy(), 1);
}

// Faults in the box's own data, in a nested control and in a keyword after a nested control must
// all make Create return 0.
TEST_F(CDialogEntriesTest, ABrokenEntryOrLookEndsTheBox)
{
    struct TCase {
        const char* name;
        std::string script;
        std::string error;
    };
    // The last two rows fail late. In one, a "Text" entry precedes the broken button; in the
    // other, a sound static precedes a font that does not exist, so the failure has to be handled
    // with an entry already described.
    const TCase cases[] = {
        { "edit without Create", Window("    { = Edit, IDC_C\n    }\n"),
            "\"Create\" keyword missing for edit cntrl (\"IDC_C\")" },
        { "edit with a bad length", Window("    { = Edit, IDC_C\n        Create = \"\", 1, 2, 50, 20, long, 0\n    }\n"),
            "Unable to get the cntrl create data for \"IDC_C\"" },
        { "multi-edit without Create", Window("    { = MultiEdit, IDC_C\n    }\n"),
            "\"Create\" keyword missing for edit cntrl (\"IDC_C\")" },
        { "multi-edit with a huge line",
            Window("    { = MultiEdit, IDC_C\n        Create = \"\", 1, 2, 50, 20, 100000, 0\n    }\n"),
            "Unable to get the cntrl create data for \"IDC_C\"" },
        { "list box without Create", Window("    { = Listbox, IDC_C\n    }\n"),
            "\"Create\" keyword missing for listbox cntrl" },
        { "list box with row height 0",
            Window("    { = Listbox, IDC_C\n        Create = 1, 2, 50, 60, 0, 0, 0\n    }\n"),
            "Unable to get the create data for \"IDC_C\"" },
        { "combo box without Create", Window("    { = Combobox, IDC_C\n    }\n"),
            "\"Create\" keyword missing for combobox cntrl" },
        { "a broken nested control",
            Window("    { = Listbox, IDC_C\n        Create = 1, 2, 50, 60, 20, 0, 0\n        Text = \"a\"\n"
                   "        { = Button, IDC_D\n        }\n    }\n"),
            "\"Create\" keyword missing for button cntrl" },
        { "a broken look after nested entries",
            Window("    { = Combobox, IDC_C\n        Create = 1, 2, 50, 20, 60, XKEY_NONE, 0\n"
                   "        { = Static, IDC_D\n            Create = \"x\", 0, 0, 50, 20, 0\n        }\n"
                   "        Font = Missing\n    }\n"),
            "Unable to get the font in the \"IDC_C\" combobox ctrl" },
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Build(c.script), 0) << c.name;
        // Looks for the text anywhere in the message, so more words around it are allowed.
        EXPECT_NE(Error().find(c.error), std::string::npos) << c.name << ": " << Error();
        // Deletes the failed dialog before the next Build replaces the script.
        m_dialog.reset();
    }
}
