// Text codes in the cashier's texts, and the values of a window that its
// transfer system keeps and gives back.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CCashierClient.h"
#include "CashierTestSupport.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CCombobox.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CGroupbox.h"
#include "corekit/gui/CMultiEdit.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"

namespace {

using Texts = std::vector<std::string>;

// Each test starts from a client that has read the test script and one reply holding both groups,
// TextCodes and TransferInfo. The expected strings in the tests trace back to the literals in
// SetUp.
class CCashierClientTextsTest : public CCashierTest {
protected:
    void SetUp() override
    {
        CCashierTest::SetUp();
        // The copy lands in the current directory under the bare name that Init gets. copy_file
        // throws when the target exists, so a leftover script stops the test here.
        std::filesystem::copy_file(CASINO_TEST_DATA "/cashiertest.xrs", "cashiertest.xrs");
        // The last argument comes back in front of the pin code: the 1234 of the reply is shown as
        // P-1234 in a window.
        ASSERT_EQ(client.Init("cashiertest.xrs", nullptr, 1, "P-"), 1);
        client.SetState(CCashierClient::kIdle);
        // Four backslashes in this source leave two in the reply, and the cases below expect one
        // real line break for them. BonusBalance stands here twice, in two spellings, to show
        // which one a lookup finds.
        auto codes = MakeReply("{ = TextCodes\n    Balance = 250.00\n    Bal = short\n    UserEmail = \"a\\\\nb\"\n"
                               "    BonusBalance = 5\n    BONUSBALANCE = 99\n    Pincode = 1234\n    Multi = \"x\\\\ny\\\\nz\"\n}\n"
                               "{ = TransferInfo\n    { = IDW_DEPOSIT\n        Disable = IDC_AGREE\n        1 = \"10 to 50\"\n"
                               "        2 = ab\n        4 = \"@Read this\"\n    }\n}\n");
        ASSERT_EQ(client.ReadTextCodes(codes.get()), 1);
        ASSERT_EQ(client.ReadTransferInfo(codes.get()), 1);
    }
    void TearDown() override
    {
        // The client is a member, so its destructor runs after TearDown has returned. Exit has to
        // come first, while what the base fixture set up is still there.
        client.Exit();
        CCashierTest::TearDown();
    }
    // The expansion of the text, or "<none>" when it holds no code.
    std::string Expand(const char* text, CDialog* window = nullptr, long size = 1000)
    {
        // The filler is not zero, so a missing terminator would show up as trailing # signs
        // instead of passing unnoticed.
        std::vector<char> out(static_cast<size_t>(size), '#');
        const long length = client.ExpandTextCodes(window, out.data(), text, size);
        // The length counts the terminator. A text whose code expands to nothing therefore gives
        // 1, and 0 is left to mean that no code was found.
        if (!length)
            return "<none>";
        EXPECT_EQ(length, client.ExpandTextCodes(window, nullptr, text, 0)) << "counting gives the same length";
        return out.data();
    }
    long Id(const char* name)
    {
        // The result of GetResId is dropped, so a name it leaves unresolved comes back as 0 and
        // not as an undefined value.
        long id = 0;
        client.GetScript()->GetResId(name, &id);
        return id;
    }
    CDialog* OpenForeground(const char* name)
    {
        // Acts as if a button bearing the window's own id had been released. The window is read
        // from the foreground slot after one tick, and the slot may be null, which the callers
        // check.
        CCashierClient::WindowCallback(kGuiReleased, 0, Id(name), 0, &client);
        EXPECT_EQ(client.Ticker(), 1);
        return client.GetSlot(kCashierForegroundSlot);
    }

    CCashierClient client;
};

TEST_F(CCashierClientTextsTest, CodesAreReplacedByTheirValues)
{
    struct TCase {
        const char* text;
        const char* expanded;
    };
    // Server codes match in any case, built-in ones by exact case. So %BONUSBALANCE% gives the
    // built-in 5.00, while %bonusbalance% falls through to the first server entry, 5, and the
    // later 99 does not appear. A percent sign that starts no code stays as it is.
    const TCase cases[] = {
        {"no code here", "<none>"},
        {"100%% sure", "100% sure"},
        {"%Balance% EUR", "250.00 EUR"},
        {"%balance%", "250.00"},
        // A shorter key that comes first wins; the character behind it is skipped.
        {"%Bal%", "short"},
        {"%Bal", "short"},
        // The built-in code is tried first: the server's text code of the same name is never used.
        {"%BONUSBALANCE%", "5.00"},
        {"%bonusbalance%", "5"},
        {"%USEREMAIL%", "a\nb"},
        {"%NOSUCH% stays", "<none>"},
        {"50% off %Balance%", "50% off 250.00"},
        {"%GCBANK%|", "|"},
        {"%AMOUNT%", ""},
        {"%Multi%", "x\ny\nz"},
        {"%HELPTEXT%", ""},
        {"end %", "<none>"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Expand(c.text), c.expanded) << c.text;
}

TEST_F(CCashierClientTextsTest, AnExpansionIsCutToItsOutput)
{
    // The size includes the terminator: 5 leaves room for the four characters "250.". Expand also
    // checks that the cut call still returns the full length.
    EXPECT_EQ(Expand("%Balance% EUR", nullptr, 5), "250.");
    // "250.00 EUR" has ten characters, and the terminator makes 11.
    EXPECT_EQ(client.ExpandTextCodes(nullptr, nullptr, "%Balance% EUR", 0), 11);
}

TEST_F(CCashierClientTextsTest, ThePinCodeShowsInWindowsOnly)
{
    CDialog* window = OpenForeground("IDW_OTHER");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Expand("[%Pincode%]", window), "[P-1234]");
    // Without a window the code is still recognised but expands to nothing, so the brackets close
    // up instead of keeping the raw code.
    EXPECT_EQ(Expand("[%Pincode%]"), "[]");
}

TEST_F(CCashierClientTextsTest, TheTransferInformationFollowsTheCurrentSystem)
{
    // No transfer window has been opened yet, so there is no current system and the expansion is
    // an error text, not an empty one.
    EXPECT_EQ(Expand("%TRANSFERINFO%"), "Error: Current transfer == NULL");
    CDialog* deposit = OpenForeground("IDW_DEPOSIT");
    ASSERT_NE(deposit, nullptr);
    // The time "ab" is too short to be shown; "@" drops the label.
    EXPECT_EQ(Expand("%TRANSFERINFO%"), "Amount:\n10 to 50\n\nRead this\n\n");
    // The control's text was expanded when the window opened, so both ways must agree.
    EXPECT_EQ(Expand("%TRANSFERINFO%"), deposit->GetCtrl(Id("IDC_HELPTEXT"))->GetText());
    // The amount of the foreground window in cents.
    CDialog::PutText(deposit->GetCtrl(Id("IDE_AMOUNT")), "12.5");
    EXPECT_EQ(Expand("%AMOUNT%"), "12.50");
    CDialog::PutText(deposit->GetCtrl(Id("IDE_AMOUNT")), "abc");
    // A text that is no number counts as zero.
    EXPECT_EQ(Expand("%AMOUNT%"), "0.00");
}

TEST_F(CCashierClientTextsTest, AControlTextTooLongForTheBufferStopsTheWindow)
{
    CDialog* window = OpenForeground("IDW_OTHER");
    ASSERT_NE(window, nullptr);
    CControlBase* text = window->GetCtrl(Id("IDC_TEXT"));
    char* buffer = text->AllocBuffer(5000);
    // The text has nine characters and would fit easily. What is refused is the size of the
    // control's buffer, 5000, whatever it holds at the moment.
    std::strcpy(buffer, "%Balance%");
    EXPECT_EQ(client.ExpandWindowTexts(window), 0);
    EXPECT_STREQ(glb->error.GetError(nullptr), "Temporary cashier text convertion buffer to small");
    // The refusal comes before any change, so the raw code is still in the control.
    EXPECT_STREQ(text->GetText(), "%Balance%");
}

TEST_F(CCashierClientTextsTest, AWindowsValuesAreStoredAndComeBack)
{
    CDialog* deposit = OpenForeground("IDW_DEPOSIT");
    ASSERT_NE(deposit, nullptr);
    // The system's disabled control.
    EXPECT_EQ(deposit->GetCtrl(Id("IDC_AGREE"))->GetState(), XGUI_DISABLED);
    CDialog::PutText(deposit->GetCtrl(Id("IDE_AMOUNT")), "42.00");
    std::string lines = "first\nsecond";
    static_cast<CMultiEdit*>(deposit->GetCtrl(Id("IDE_NOTE")))->SetTextBuffer(lines.data(), 0);
    deposit->GetCtrl(Id("IDC_CHOICE"))->SetSelected(2);
    // A group is selected by the id of its radio button, the combobox above by the index of its
    // entry.
    deposit->GetCtrl(Id("IDC_GROUP"))->SetSelected(Id("IDR_SLOW"));

    CKCBL list;
    ASSERT_EQ(list.NewChunk(KSTRING, "ReqTransfer", KSTRING, "IDW_DEPOSIT", KEND), 1);
    ASSERT_EQ(client.StoreWindowValues(&list, deposit), 1);
    ASSERT_EQ(client.StoreWindowValues(&list, deposit), 1) << "a second store replaces the items";
    list.FirstItem();
    Texts items;
    for (long more = list.FirstItem(); more; more = list.NextItem(0))
        items.push_back(std::string(list.GetKeyword()) + "=" + (list.GetString(0) ? list.GetString(0) : ""));
    // Choices are stored by name, not by number: index 2 becomes Maestro and the radio button its
    // resource name. The note gains a closing line break, and a null value is written here as an
    // empty one.
    EXPECT_EQ(items, (Texts{"IDE_AMOUNT=42.00", "IDE_NOTE=first\nsecond\n", "IDC_CHOICE=Maestro", "IDC_GROUP=IDR_SLOW",
                            "IDC_AGREE=4", "IDC_DEPOSITCARD="}));

    // Another window and back: the values come back, and the radio
    // button's script runs.
    ASSERT_NE(OpenForeground("IDW_OTHER"), nullptr);
    // The pointer is fetched again because the one from before the switch may belong to a window
    // that is gone.
    deposit = OpenForeground("IDW_DEPOSIT");
    ASSERT_NE(deposit, nullptr);
    EXPECT_STREQ(deposit->GetCtrl(Id("IDE_AMOUNT"))->GetText(), "42.00");
    EXPECT_EQ(static_cast<CCombobox*>(deposit->GetCtrl(Id("IDC_CHOICE")))->GetSelected(), 2);
    EXPECT_EQ(deposit->GetCtrl(Id("IDC_GROUP"))->GetSelected(), Id("IDR_SLOW"));
    EXPECT_STREQ(static_cast<CMultiEdit*>(deposit->GetCtrl(Id("IDE_NOTE")))->GetTextOnLine(2), "second");
    // SetUp's reply has no code named Slow, so finding one shows that the radio button's script
    // ran during the restore.
    bool slow = false;
    for (const TCashierTextCode& code : client.GetTextCodes())
        slow = slow || code.code == "Slow";
    EXPECT_TRUE(slow);
}

TEST_F(CCashierClientTextsTest, AStoredChoiceThatNoEntryHasLeavesTheSelection)
{
    CDialog* deposit = OpenForeground("IDW_DEPOSIT");
    ASSERT_NE(deposit, nullptr);
    TCashierTransfer* current = client.GetCurrentTransfer();
    ASSERT_NE(current, nullptr);
    ASSERT_EQ(current->list->NewItem("IDC_CHOICE", KSTRING, "Amex", KEND), 1);
    // Entry 2 is chosen beforehand so that an untouched selection can be told from one reset to a
    // default.
    deposit->GetCtrl(Id("IDC_CHOICE"))->SetSelected(2);
    ASSERT_EQ(client.RestoreTransferValues(deposit), 1);
    EXPECT_EQ(deposit->GetCtrl(Id("IDC_CHOICE"))->GetSelected(), 2);
}

} // namespace
