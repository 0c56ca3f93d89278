// The lists a window gets when it opens, their selection events, the log
// with its time frames and the security limit on the amount typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCashierClient.h"
#include "CashierTestSupport.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"

namespace {

using Texts = std::vector<std::string>;

const char* const kTransfers = "{ = TextCodes\n}\n{ = TransferInfo\n"
                               "    { = IDW_DEPOSIT\n    }\n    { = IDW_OTHER\n    }\n    { = IDW_CARDS\n    }\n"
                               "}\n";
// Rows of the log: three texts, two texts, none.
const char* const kLog = "CashierLogIds = IDC_LOGNUMBER, IDC_LOGKIND, IDC_LOGAMOUNT\n"
                         "{ = CashierLog\n"
                         "    Row = 7, Deposit, 50.00\n"
                         "    Row = 8, Withdrawal\n"
                         "    Row\n"
                         "}\n";

class CCashierClientListsTest : public CCashierScriptTest {
protected:
    void Read(long (CCashierClient::*reader)(CKCBL*), const std::string& text)
    {
        auto reply = MakeReply(text);
        ASSERT_EQ((client.*reader)(reply.get()), 1) << text;
    }
    // The player types into the amount the security limit checks.
    void TypeAmount(const char* text)
    {
        CDialog::PutText(client.FindControl(0, Id("IDE_SECAMOUNT")), text);
        glb->winCtrl->SendMessageA(kGuiTextChanged, Id("IDW_SECURE"), Id("IDE_SECAMOUNT"), 0, nullptr);
    }
};

TEST_F(CCashierClientListsTest, ATransferSystemsEntryIsOfferedInTheModesItsMarkNames)
{
    Read(&CCashierClient::ReadTransferInfo, kTransfers);
    struct Case {
        const char* mode; // script setting the mode ("" none)
        Texts entries;
    };
    const Case cases[] = {
        {"", {"Choose a way"}},
        {"Mode", {"Choose a way", "Card deposit", "Everywhere"}},
        {"ModeWithdraw", {"Choose a way", "Other withdrawal", "Everywhere"}},
    };
    for (const Case& c : cases) {
        boxes.clear();
        if (*c.mode) {
            ASSERT_EQ(client.RunScript(c.mode, nullptr), 1);
        }
        ASSERT_EQ(client.RunScript("OpenMethods", nullptr), 1);
        EXPECT_EQ(Entries("IDC_METHODS"), c.entries) << c.mode;
        // A name that is no define is skipped with its box; a system the
        // server did not send is not offered.
        EXPECT_EQ(boxes, Texts{"Cashier error: Unable to find the resource id for a combobox entry"}) << c.mode;
        ASSERT_EQ(client.RunScript("CloseAll", nullptr), 1);
    }
    ASSERT_EQ(client.RunScript("OpenMethods", nullptr), 1);
    // Choosing an entry opens its system's window in the foreground.
    Choose("IDC_METHODS", 1);
    EXPECT_EQ(client.GetState(), CCashierClient::kIdle) << "the first entry names no window";
    Choose("IDC_METHODS", 2);
    EXPECT_EQ(client.GetState(), CCashierClient::kReplaceForeground);
    EXPECT_EQ(client.Ticker(), 1);
    ASSERT_NE(client.GetSlot(kCashierForegroundSlot), nullptr);
    EXPECT_EQ(client.GetSlot(kCashierForegroundSlot)->GetID(), Id("IDW_OTHER"));
}

TEST_F(CCashierClientListsTest, OneWindowListsTheRegisteredCardsAtATime)
{
    Read(&CCashierClient::ReadReggedCreditcards, "{ = ReggedCreditcards\n    { = Visa, 0, 2030, 01\n    }\n}\n");
    ASSERT_EQ(client.RunScript("OpenRegged", nullptr), 1);
    EXPECT_EQ(Entries("IDC_CCLIST"), (Texts{"Choose a card", "Visa"}));
    EXPECT_EQ(client.GetCardCombo(), client.FindControl(0, Id("IDC_CCLIST")));
    ASSERT_EQ(client.RunScript("OpenMethods", nullptr), 1);
    EXPECT_EQ(boxes, Texts{"Cashier error: We can only have one registered\ncreditcards combobox at a time"});
    EXPECT_EQ(Entries("IDC_METHODS2"), Texts{}) << "the second list stays empty";
    EXPECT_EQ(Entries("IDC_METHODS"), Texts{"Choose a way"}) << "the filling stopped there";
    // Closing the window forgets its list; the next window may have one.
    ASSERT_EQ(client.RunScript("CloseAll", nullptr), 1);
    EXPECT_EQ(client.GetCardCombo(), nullptr);
    boxes.clear();
    ASSERT_EQ(client.RunScript("OpenMethods", nullptr), 1);
    EXPECT_EQ(Entries("IDC_METHODS2"), Texts{"Visa"});
    EXPECT_EQ(boxes, Texts{"Cashier error: Unable to find the resource id for a combobox entry"})
        << "the next list is filled";
}

TEST_F(CCashierClientListsTest, ExpiryListsFollowTheServersDate)
{
    struct Case {
        const char* codes;
        Texts years;
        const char* month;
    };
    const Case cases[] = {
        {"ServerYear = 2003\n    CardExpireYears = 5\n    ServerMonth = 11\n",
         {"2003", "2004", "2005", "2006", "2007", "2008"}, "11"},
        // Keys count by their letters, case ignored, and may be cut short.
        {"SERVERyear = 2030\n    CardExp = 1\n    servermonth = 02\n", {"2030", "2031"}, "02"},
        {"ServerYear = 2010\n", {"2010"}, nullptr},
    };
    for (const Case& c : cases) {
        Read(&CCashierClient::ReadTextCodes, std::string("{ = TextCodes\n    ") + c.codes + "}\n");
        ASSERT_EQ(client.RunScript("OpenChanges", nullptr), 1);
        EXPECT_EQ(Entries("IDC_CHANGECARDEXPYEAR"), c.years) << c.codes;
        if (c.month) {
            EXPECT_EQ(Selected("IDC_CHANGECARDEXPMONTH"), c.month) << c.codes;
        }
        ASSERT_EQ(client.RunScript("CloseAll", nullptr), 1);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CCashierClientListsTest, TheLogListsItsRowsAndShowsTheChosenOne)
{
    ASSERT_EQ(client.RunScript("OpenLog", nullptr), 1);
    Read(&CCashierClient::ReadCashierLog, kLog);
    // The overview's places: the kind, a name that is no column, the amount,
    // the number.
    EXPECT_EQ(Entries("IDLB_LOG"), (Texts{"Deposit  50.00  7  ", "Withdrawal  8  ", ""}));
    EXPECT_EQ(Selected("IDLB_LOG"), "Deposit  50.00  7  ");
    EXPECT_EQ((Texts{Text("IDC_LOGNUMBER"), Text("IDC_LOGKIND"), Text("IDC_LOGAMOUNT")}),
              (Texts{"7", "Deposit", "50.00"}));
    Choose("IDLB_LOG", 2);
    EXPECT_EQ((Texts{Text("IDC_LOGNUMBER"), Text("IDC_LOGKIND"), Text("IDC_LOGAMOUNT")}),
              (Texts{"8", "Withdrawal", ""}))
        << "a text the row lacks shows empty";
    Choose("IDLB_LOG", 3);
    EXPECT_EQ(Text("IDC_LOGNUMBER"), "");
    // A new foreground window forgets the rows.
    ASSERT_EQ(client.RunScript("IDB_GO", nullptr), 1);
    EXPECT_EQ(client.Ticker(), 1);
    EXPECT_TRUE(client.GetLogRows().empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CCashierClientListsTest, ATimeFrameAsksForTheLogAndThePlaceholderGoes)
{
    ASSERT_EQ(client.RunScript("OpenLog", nullptr), 1);
    EXPECT_EQ(Entries("IDC_LOGFRAME"), (Texts{"Choose a period", "Last week", "Last month", "Broken"}));
    // The first entry is taken at once: a placeholder asks for nothing.
    EXPECT_EQ(client.GetTimeFrame()[0], -1);
    EXPECT_EQ(client.GetTimeFrame()[1], -1);
    EXPECT_EQ(client.GetState(), CCashierClient::kIdle);
    Choose("IDC_LOGFRAME", 2);
    EXPECT_EQ(client.GetTimeFrame()[0], 7);
    EXPECT_EQ(client.GetTimeFrame()[1], 0);
    EXPECT_EQ(client.GetState(), CCashierClient::kSendLog);
    EXPECT_EQ(client.GetDropFirstTimeFrame(), 1);
    // This cashier has no node: the pass drops the placeholder only.
    client.SetState(CCashierClient::kIdle);
    EXPECT_EQ(client.Ticker(), 1);
    EXPECT_EQ(Entries("IDC_LOGFRAME"), (Texts{"Last week", "Last month", "Broken"}));
    Choose("IDC_LOGFRAME", 2);
    EXPECT_EQ(client.GetTimeFrame()[1], 1);
    EXPECT_EQ(client.GetState(), CCashierClient::kSendLog);
    EXPECT_EQ(client.GetDropFirstTimeFrame(), 0) << "no further entry goes";
    client.SetState(CCashierClient::kIdle);
    // A frame whose numbers do not read changes nothing.
    Choose("IDC_LOGFRAME", 3);
    EXPECT_EQ(boxes, Texts{"Cashier error: Unable to get the day and/or month of a log time frame"});
    EXPECT_EQ(client.GetTimeFrame()[0], 0);
    EXPECT_EQ(client.GetTimeFrame()[1], 1);
    EXPECT_EQ(client.GetState(), CCashierClient::kIdle);
}

TEST_F(CCashierClientListsTest, TheAmountRunsTheScriptOfItsSideOfTheSecurityLimit)
{
    struct Case {
        const char* typed;
        const char* ran; // null: nothing runs
    };
    const Case withLimit[] = {
        {"499.99", "UnderSecuritLimit"}, {"500", "OverSecuritLimit"}, {"0.5", "UnderSecuritLimit"},
        {"499,99", "UnderSecuritLimit"}, {"500,00", "OverSecuritLimit"}, {"abc", nullptr},
        {"", nullptr},
        // What is no amount as typed is on neither side: "1e3" is no 1000.
        {"500.004", nullptr}, {"1e3", nullptr}, {"499.994", nullptr}, {"600x", nullptr},
    };
    Read(&CCashierClient::ReadTextCodes, "{ = TextCodes\n    SecCodeAmount = 500.00\n}\n");
    ASSERT_EQ(client.RunScript("OpenSecure", nullptr), 1);
    for (const Case& c : withLimit) {
        client.RunScript("Forget", nullptr);
        TypeAmount(c.typed);
        EXPECT_EQ(Ran(), c.ran ? Texts{c.ran} : Texts{}) << c.typed;
    }
    // Another window's edit of the same id is no amount.
    client.RunScript("Forget", nullptr);
    glb->winCtrl->SendMessageA(kGuiTextChanged, Id("IDW_LOG"), Id("IDE_SECAMOUNT"), 0, nullptr);
    EXPECT_EQ(Ran(), Texts{});
}

TEST_F(CCashierClientListsTest, WithoutALimitEveryAmountIsOverIt)
{
    ASSERT_EQ(client.RunScript("OpenSecure", nullptr), 1);
    TypeAmount("0");
    EXPECT_EQ(Ran(), Texts{"OverSecuritLimit"});
}

TEST_F(CCashierClientListsTest, ATransferIsSentOnlyWithARegisteredCardAndAccountChosen)
{
    Read(&CCashierClient::ReadReggedCreditcards, "{ = ReggedCreditcards\n    { = Visa, 0, 2030, 01\n    }\n}\n");
    Read(&CCashierClient::ReadReggedWirebanks, "{ = ReggedWirebanks\n    { = Home, 0\n    }\n}\n");
    ASSERT_EQ(client.RunScript("OpenRegged", nullptr), 1);
    ASSERT_EQ(client.RunScript("NewRegged", nullptr), 1);
    // Still on "Choose a card": nothing goes.
    EXPECT_EQ(client.RunScript("Send", nullptr), 0);
    EXPECT_EQ(boxes, Texts{"Cashier error: Please choose one of your cards first."});
    Choose("IDC_CCLIST", 2);
    boxes.clear();
    EXPECT_EQ(client.RunScript("Send", nullptr), 0);
    EXPECT_EQ(boxes, Texts{"Cashier error: Please choose one of your bank accounts first."});
    // Both chosen, the request would go (this cashier has no node to send
    // it on).
    Choose("IDC_WBLIST", 2);
    boxes.clear();
    EXPECT_EQ(client.RunScript("Send", nullptr), 0);
    EXPECT_EQ(boxes, Texts{"Cashier error: Unable to init sending of a VIVU packet"});
}

TEST_F(CCashierClientListsTest, ATransferIsSentOnlyWithTheAmountTypedWhole)
{
    ASSERT_EQ(client.RunScript("OpenTwo", nullptr), 1);
    ASSERT_EQ(client.RunScript("NewDeposit", nullptr), 1);
    CControlBase* amount = client.FindControl(Id("IDW_DEPOSIT"), Id("IDE_AMOUNT"));
    ASSERT_NE(amount, nullptr);
    for (const char* typed : {"1e2", "15.505", "-20", "20 EUR", "", "1,000.00"}) {
        boxes.clear();
        CDialog::PutText(amount, typed);
        EXPECT_EQ(client.RunScript("Send", nullptr), 0) << typed;
        EXPECT_EQ(boxes, Texts{"Cashier error: Please type the amount in figures, with at most two decimals, as 15.50."})
            << typed;
    }
    // A decimal comma is the point the server reads.
    boxes.clear();
    CDialog::PutText(amount, "15,50");
    EXPECT_EQ(client.RunScript("Send", nullptr), 0);
    EXPECT_EQ(boxes, Texts{"Cashier error: Unable to init sending of a VIVU packet"});
    EXPECT_STREQ(amount->GetText(), "15.50");
}

} // namespace

namespace {

TEST_F(CCashierClientListsTest, AWindowWithAPeriodOpenedBeforeTheForegroundLeavesTheScriptWhereWindowsAreFound)
{
    ASSERT_EQ(client.RunScript("IDB_GO", nullptr), 1);
    ASSERT_EQ(client.RunScript("OpenLog", nullptr), 1);
    EXPECT_EQ(client.Ticker(), 1);
    ASSERT_NE(client.GetSlot(kCashierForegroundSlot), nullptr);
    EXPECT_EQ(client.GetSlot(kCashierForegroundSlot)->GetID(), Id("IDW_OTHER"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CCashierClientListsTest, AButtonOfNothingAfterAButtonOfAWindowLeavesTheCashierRunning)
{
    ASSERT_EQ(client.RunScript("Init", nullptr), 1);
    // Both in one pass: the second takes the window back, and the pass
    // opens none instead of ending the cashier.
    CCashierClient::WindowCallback(kGuiReleased, Id("IDW_MAIN"), Id("IDW_DEPOSIT"), 0, &client);
    CCashierClient::WindowCallback(kGuiReleased, Id("IDW_MAIN"), Id("IDB_NOTHING"), 0, &client);
    EXPECT_EQ(client.Ticker(), 1);
    EXPECT_EQ(client.GetSlot(kCashierForegroundSlot), nullptr);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
