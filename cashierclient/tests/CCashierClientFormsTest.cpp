// The registered cards and wire banks in their windows, the change windows,
// the bank search and the form a found bank fills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCashierClient.h"
#include "CashierTestSupport.h"
#include "corekit/CKCBL.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CEdit.h"
#include "corekit/gui/xGuiFlags.h"

namespace {

using Texts = std::vector<std::string>;

// Each entry's header gives the name, a flag, the expiry year and the month; the lines below pair
// a control's name with its text. The two cards differ on purpose: 2027 lies past the years
// ReadLists allows (2024 to 2026) and 2025 lies within them, and only the second carries the flag
// -1. NOSUCH stands between two good pairs to show that the filling goes on after it.
const char* const kCards = "{ = ReggedCreditcards\n"
                           "    { = \"My Visa\", 0, 2027, 11\n"
                           "        IDE_CARDHOLDER = Ann\n"
                           "        NOSUCH = lost\n"
                           "        IDE_CARDNUMBER = \"**** 1111\"\n"
                           "    }\n"
                           "    { = \"Old Master\", -1, 2025, 02\n"
                           "        IDE_CARDHOLDER = Bob\n"
                           "    }\n"
                           "}\n";
// A bank's header has only a name and a flag. IDE_NOTE stands before IDE_WB_BRANCH so that an
// empty branch proves the filling ended there; moving the branch up would make that check
// meaningless.
const char* const kBanks = "{ = ReggedWirebanks\n"
                           "    { = \"Home bank\", -1\n"
                           "        IDE_WB_ACCOUNT = 123\n"
                           "        IDE_WB_IBAN = \"NL00 HOME\"\n"
                           "        IDE_NOTE = elsewhere\n"
                           "        IDE_WB_BRANCH = Centre\n"
                           "    }\n"
                           "    { = \"Far bank\", 0\n"
                           "        IDE_WB_ACCOUNT = 456\n"
                           "    }\n"
                           "}\n";
// The number after each country is its code type: 1 to 4 lead to the SWIFT, ABA, sorting code and
// BLZ scripts, -1 to the disable mode and 0 to the free choice. The window puts a placeholder
// first, so the country in row n here is entry n + 1.
const char* const kCountries = "{ = FoundBankCountries\n"
                               "    C = Netherlands, 1\n"
                               "    C = \"United States\", 2\n"
                               "    C = \"United Kingdom\", 3\n"
                               "    C = Germany, 4\n"
                               "    C = Nowhere, -1\n"
                               "    C = Elsewhere, 0\n"
                               "}\n";

// Two found banks; every position named by a control of the search window
// but the fifth (no open window holds IDE_NOTE).
std::string FoundBanks(int codeType)
{
    std::string text = "{ = FoundBanks\n    CodeType = " + std::to_string(codeType) + "\n";
    for (const char* bank : {"First", "Second"}) {
        // The copy is needed because two C strings cannot be joined with +; with a std::string on
        // one side the whole chain below builds up.
        const std::string b = bank;
        // The values carry the bank's name and their own role, as in "Second-zip", so a field
        // filled from the wrong bank or the wrong position shows at once. When the bank is taken
        // over, position counts and not the control's name: the text under IDS_FOUNDNAME ends up
        // as the state and the one under IDS_FOUNDCITY as the fund status.
        text += "    { = \"" + b + " Bank\"\n"
                "        IDE_BANKADDRESS = \"" + b + " street 1\"\n"
                "        IDE_BANKZIP = " + b + "-zip\n"
                "        IDE_BANKCITY = " + b + "-city\n"
                "        IDS_FOUNDNAME = " + b + "-state\n"
                "        IDE_NOTE = unused\n"
                "        IDS_FOUNDCITY = " + b + "-fund\n"
                "        IDE_ADDWIREBANKSWIFTNO = " + b + "-swift\n"
                "        IDE_ADDWIREBANKABAROUTINGNO = " + b + "-aba\n"
                "        IDE_ADDWIREBANKSORTINGCODENO = " + b + "-sorting\n"
                "        IDE_ADDWIREBANKCODE = " + b + "-code\n"
                "    }\n";
    }
    return text + "}\n";
}

// Adds to the script fixture the server's replies and direct access to controls. The helpers that
// set a control do not check that it was found, so a test must open the window holding it first.
class CCashierClientFormsTest : public CCashierScriptTest {
protected:
    // Takes the reader as a member pointer, so one helper serves all the reply kinds. A failed
    // ASSERT leaves only this helper, not the calling test, which then goes on with a list that
    // was not read.
    void Read(long (CCashierClient::*reader)(CKCBL*), const std::string& text)
    {
        auto reply = MakeReply(text);
        ASSERT_EQ((client.*reader)(reply.get()), 1) << text;
    }
    // Called before the windows open, since they take their entries from these lists. The text
    // codes give the expiry years: 2024 plus 2 makes 2024, 2025 and 2026.
    void ReadLists()
    {
        Read(&CCashierClient::ReadReggedCreditcards, kCards);
        Read(&CCashierClient::ReadReggedWirebanks, kBanks);
        Read(&CCashierClient::ReadTextCodes, "{ = TextCodes\n    ServerYear = 2024\n    CardExpireYears = 2\n}\n");
    }
    // Gives -1 for a control that is not found, so a missing control fails the comparison instead
    // of crashing the test. The 0 passed for the window leaves the search free of one particular
    // window.
    long State(const char* control)
    {
        CControlBase* found = client.FindControl(0, Id(control));
        return found ? found->GetState() : -1;
    }
    // The radio button of the search's code type checked; "" none.
    void CheckRadio(const char* radio)
    {
        client.FindControl(0, Id("IDG_ADDWIREBANKSRA"))->SetSelected(*radio ? Id(radio) : 0);
    }
    // Only puts the text in place; it sends no text-changed event of its own, so a test that needs
    // the event must send it as well.
    void Type(const char* control, const char* text) { CDialog::PutText(client.FindControl(0, Id(control)), text); }
};

TEST_F(CCashierClientFormsTest, TheChangeCommandsNameTheirFailures)
{
    ReadLists();
    struct Case {
        const char* script;
        const char* box;
        const char* before; // the card or bank chosen first, counting from 1 ("" none)
    };
    // The order matters, as the windows opened and the entries chosen carry over from row to row.
    // ChangeCard fails on its resource id before OpenRegged, then on the placeholder as entry 1,
    // then, with a real card as entry 2, on the change window that is still closed. Each step gets
    // one check further than the one before.
    const Case cases[] = {
        {"ChangeCardBad", "Cashier error: Unknow resource id in the ChangeCreditcard command", ""},
        {"ChangeBankBad", "Cashier error: Unknow resource id in the ChangeWireBank command", ""},
        {"ChangeCard", "Cashier error: Unknow resource id in the ChangeCreditcard command", ""},
        {"OpenRegged", nullptr, ""},
        {"ChangeCard", "Cashier error: Unable to find this card in the creditcard list", "IDC_CCLIST 1"},
        {"ChangeCard", "Cashier error: Unable to find the Change Creditcard dialog in the windows list",
         "IDC_CCLIST 2"},
        {"ChangeBank", "Cashier error: Unable to find this wire bank in the wire bank list", "IDC_WBLIST 1"},
        {"ChangeBank", "Cashier error: Unable to find the Change Wire Bank dialog in the windows list",
         "IDC_WBLIST 3"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        // Splits "IDC_CCLIST 2" at its space into the list's name and the entry 2. An empty text
        // has no space to find and must not get here.
        if (*c.before) {
            const std::string what = c.before;
            const std::string list = what.substr(0, what.find(' '));
            Choose(list.c_str(), std::stol(what.substr(what.find(' ') + 1)));
        }
        EXPECT_EQ(client.RunScript(c.script, nullptr), c.box ? 0 : 1) << c.script;
        // The null test comes before the text is built, because a std::string may not be made from
        // a null pointer. A row without a box expects no box at all and a result of 1.
        EXPECT_EQ(boxes, c.box ? Texts{c.box} : Texts{}) << c.script << " after " << c.before;
    }
}

TEST_F(CCashierClientFormsTest, TheChangeWindowsShowTheChosenCardAndBank)
{
    ReadLists();
    ASSERT_EQ(client.RunScript("OpenRegged", nullptr), 1);
    ASSERT_EQ(client.RunScript("OpenChanges", nullptr), 1);
    EXPECT_EQ(Entries("IDC_CCLIST"), (Texts{"Choose a card", "My Visa", "Old Master"}));
    EXPECT_EQ(Entries("IDC_CHANGECARDEXPYEAR"), (Texts{"2024", "2025", "2026"}));
    Choose("IDC_CCLIST", 2);
    ASSERT_EQ(client.RunScript("ChangeCard", nullptr), 1);
    // The window is named here because the window of registered cards has an IDE_CARDHOLDER too; a
    // search by the control alone could read that one.
    const long change = Id("IDW_CHANGECC");
    EXPECT_STREQ(client.FindControl(change, Id("IDE_CARDHOLDER"))->GetText(), "Ann");
    EXPECT_EQ(Text("IDE_CHANGECARDNAME"), "My Visa");
    EXPECT_EQ(Text("IDE_CARDNAMEOLD"), "My Visa");
    // A year the list lacks is added and chosen; the month is chosen.
    EXPECT_EQ(Entries("IDC_CHANGECARDEXPYEAR"), (Texts{"2024", "2025", "2026", "2027"}));
    EXPECT_EQ(Selected("IDC_CHANGECARDEXPYEAR"), "2027");
    EXPECT_EQ(Selected("IDC_CHANGECARDEXPMONTH"), "11");
    // A year the list has is only chosen.
    Choose("IDC_CCLIST", 3);
    ASSERT_EQ(client.RunScript("ChangeCard", nullptr), 1);
    // The list keeps the 2027 added for the card before, so it stays at four years and 2025 is not
    // added twice.
    EXPECT_EQ(Entries("IDC_CHANGECARDEXPYEAR"), (Texts{"2024", "2025", "2026", "2027"}));
    EXPECT_EQ(Selected("IDC_CHANGECARDEXPYEAR"), "2025");
    EXPECT_EQ(Selected("IDC_CHANGECARDEXPMONTH"), "02");
    EXPECT_EQ(Text("IDE_CARDNAMEOLD"), "Old Master");

    // Entry 3 is the second bank, as the placeholder still counts as entry 1.
    Choose("IDC_WBLIST", 3);
    ASSERT_EQ(client.RunScript("ChangeBank", nullptr), 1);
    EXPECT_EQ(Text("IDE_CHANGEWIREREFERNAME"), "Far bank");
    EXPECT_EQ(Text("IDE_WIREREFERNAMEOLD"), "Far bank");
    EXPECT_STREQ(client.FindControl(Id("IDW_CHANGEWIREBANK"), Id("IDE_WB_ACCOUNT"))->GetText(), "456");
}

TEST_F(CCashierClientFormsTest, ChoosingACardOrBankFillsItsFieldsAndSwitchesTheAmount)
{
    ReadLists();
    ASSERT_EQ(client.RunScript("OpenRegged", nullptr), 1);
    // The placeholder is no card: nothing runs, nothing is filled.
    Choose("IDC_CCLIST", 1);
    EXPECT_EQ(Ran(), Texts{});
    EXPECT_EQ(Text("IDE_CARDHOLDER"), "");
    Choose("IDC_CCLIST", 2);
    EXPECT_EQ(Text("IDE_CARDHOLDER"), "Ann");
    EXPECT_EQ(Text("IDE_CARDNUMBER"), "**** 1111") << "a pair of no define is skipped, the next one still fills";
    EXPECT_EQ(Ran(), Texts{});
    // A card flagged -1 switches the amount off; the next choice switches
    // it on again and drops the list's first entry.
    Choose("IDC_CCLIST", 3);
    EXPECT_EQ(Ran(), Texts{"SetCCAmount_disablemode"});
    EXPECT_EQ(Text("IDE_CARDHOLDER"), "Bob");
    // The entry is counted while the placeholder is still there, so 2 is "My Visa"; the
    // placeholder goes only in answer to this choice. A later choice of the same card would have
    // to use 1.
    Choose("IDC_CCLIST", 2);
    EXPECT_EQ(Ran(), (Texts{"SetCCAmount_disablemode", "SetCCAmount_enablemode"}));
    EXPECT_EQ(Entries("IDC_CCLIST"), (Texts{"My Visa", "Old Master"}));

    // The bank's filling stops at the first control no open window holds.
    Choose("IDC_WBLIST", 2);
    // The card choices have already left their scripts in the record, so only the last one is
    // compared. "Home bank" has the flag -1 and therefore switches the amount off.
    EXPECT_EQ(Ran().back(), "SetWBAmount_disablemode");
    EXPECT_EQ(Text("IDE_WB_ACCOUNT"), "123");
    EXPECT_EQ(Text("IDE_WB_IBAN"), "NL00 HOME\n") << "a multi-line edit takes the text as its lines";
    // IDE_NOTE is a known id without a control, which ends the filling, whereas the card's NOSUCH
    // is no id at all and is passed over. The branch behind it therefore stays empty.
    EXPECT_EQ(Text("IDE_WB_BRANCH"), "");
    Choose("IDC_WBLIST", 3);
    EXPECT_EQ(Ran().back(), "SetWBAmount_enablemode");
    EXPECT_EQ(Text("IDE_WB_ACCOUNT"), "456");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CCashierClientFormsTest, ACountryOfTheBankSearchRunsTheScriptOfItsCodeType)
{
    Read(&CCashierClient::ReadFoundBankCountries, kCountries);
    ASSERT_EQ(client.RunScript("OpenSearch", nullptr), 1);
    EXPECT_EQ(Entries("IDC_ADDWIREBANKCOUNTRIES"), (Texts{"Choose a country", "Netherlands", "United States",
                                                         "United Kingdom", "Germany", "Nowhere", "Elsewhere"}));
    struct Case {
        long entry;
        Texts ran; // the last scripts run
    };
    // Entry 7 is tried before entry 6 so that the disable mode comes directly before the last row.
    // That row still counts the placeholder, so 2 is the Netherlands again, and the choice first
    // runs the enable mode and then the country's own script.
    const Case cases[] = {
        {2, {"SetRA_SWIFTonly"}},        {3, {"SetRA_ABAROUTINGonly"}},
        {4, {"SetRA_SORTINGCODEonly"}},  {5, {"SetRA_BLZonly"}},
        {7, {"SetRA_selectable"}},       {6, {"SetRA_disablemode"}},
        // After the disable mode: the first entry goes, the enable mode runs.
        {2, {"SetRA_enablemode", "SetRA_SWIFTonly"}},
    };
    for (const Case& c : cases) {
        // Typed anew for each row, as otherwise the field would already be empty and the check
        // below would pass without anything being cleared.
        Type("IDE_BANKNAME", "typed");
        Choose("IDC_ADDWIREBANKCOUNTRIES", c.entry);
        const Texts ran = Ran();
        // Guards the step back from the end below: with fewer scripts run than expected, it would
        // start before the first element.
        ASSERT_GE(ran.size(), c.ran.size());
        // The record grows over the rows, so just its tail is compared, as long as the row's own
        // list.
        EXPECT_EQ(Texts(ran.end() - static_cast<long>(c.ran.size()), ran.end()), c.ran) << c.entry;
        EXPECT_EQ(Text("IDE_BANKNAME"), "") << "the window's edits are emptied";
    }
    EXPECT_EQ(Entries("IDC_ADDWIREBANKCOUNTRIES").front(), "Netherlands");
}

TEST_F(CCashierClientFormsTest, TheBankSearchsRequestsCheckTheirFields)
{
    Read(&CCashierClient::ReadFoundBankCountries, kCountries);
    struct Case {
        const char* script;
        const char* radio; // "" none, null as it was
        const char* code;
        const char* box;
    };
    // Used as the sign of success here: this box appears only once the request's own checks are
    // behind it.
    const char* const notSent = "Cashier error: Unable to init sending of a VIVU packet";
    // With the search window closed, both requests stop at the code type's radio group, before any
    // field is looked at.
    const Case closed[] = {
        {"ByCode", "", "", "Cashier error: Can not find \"IDG_ADDWIREBANKSRA\" control"},
        {"ByName", "", "", "Cashier error: Can not find \"IDG_ADDWIREBANKSRA\" control"},
    };
    for (const Case& c : closed) {
        boxes.clear();
        EXPECT_EQ(client.RunScript(c.script, nullptr), 0) << c.script;
        EXPECT_EQ(boxes, Texts{c.box}) << c.script;
    }
    ASSERT_EQ(client.RunScript("OpenSearch", nullptr), 1);
    // This cashier has no node: a request that passes its checks fails to
    // be sent.
    const Case open[] = {
        {"ByCode", "", "RABONL2U", "Cashier error: Unable to get bankcode data"},
        {"ByCode", "IDR_SWIFT", "", "Cashier error: You have to enter a bankcode"},
        {"ByCode", "IDR_BLZ", "10020030", notSent},
        {"ByName", nullptr, "", notSent},
        {"ByName", "", "", notSent},
    };
    for (const Case& c : open) {
        boxes.clear();
        if (c.radio)
            CheckRadio(c.radio);
        Type("IDE_ADDWIREBANKCODE", c.code);
        EXPECT_EQ(client.RunScript(c.script, nullptr), 0) << c.script << " " << (c.radio ? c.radio : "-");
        EXPECT_EQ(boxes, Texts{c.box}) << c.script << " " << (c.radio ? c.radio : "-") << " " << c.code;
    }
}

TEST_F(CCashierClientFormsTest, FoundBanksAreListedAndTheChosenOneFillsTheForm)
{
    ASSERT_EQ(client.RunScript("OpenSearch", nullptr), 1);
    // The window must be open before the banks are read, since the reader fills its list box at
    // once.
    Read(&CCashierClient::ReadFoundBanks, FoundBanks(4));
    EXPECT_EQ(Entries("IDLB_BANKNAMES"), (Texts{"First Bank", "Second Bank"}));
    EXPECT_EQ(Text("IDS_SELBANKCODETYPE"), "BLZ: ") << "the code type's name labels the list";
    EXPECT_EQ(Ran(), Texts{"SelBanks_SetSORTING"});
    EXPECT_EQ(Text("IDE_BANKCITY"), "First-city") << "the first bank is shown";
    Choose("IDLB_BANKNAMES", 2);
    EXPECT_EQ(Text("IDE_BANKCITY"), "Second-city");
    EXPECT_EQ(Text("IDS_FOUNDCITY"), "Second-fund");
    EXPECT_EQ(Text("IDE_ADDWIREBANKSORTINGCODENO"), "Second-sorting");

    // The chosen bank becomes the one found bank and fills the form; the
    // BLZ radio takes its code from the sorting code's number.
    CheckRadio("IDR_BLZ");
    ASSERT_EQ(client.RunScript("TakeBank", nullptr), 1);
    EXPECT_EQ(Entries("IDLB_BANKNAMES"), Texts{});
    ASSERT_EQ(client.GetFoundBanks().size(), 1u);
    const Texts form = {Text("IDE_ADDWIREBANKNAME"),  Text("IDE_ADDWIREBANKADDRESS"),
                        Text("IDE_ADDWIREBANKZIP"),   Text("IDE_ADDWIREBANKCITY"),
                        Text("IDE_ADDWIREBANKSTATE"), Text("IDE_ADDWIREBANKFUNDSTATUS"),
                        Text("IDE_ADDWIREBANKCODE")};
    // The code is "Second-sorting" and not "Second-code", the text in the bank's last position,
    // because the radio button decides which number is taken.
    EXPECT_EQ(form, (Texts{"Second Bank", "Second street 1", "Second-zip", "Second-city", "Second-state",
                           "Second-fund", "Second-sorting"}));
    for (const char* off : {"IDE_ADDWIREBANKNAME", "IDE_ADDWIREBANKCITY", "IDC_ADDWIREBANKCOUNTRIES",
                            "IDB_SEARCHBYBANKCODE", "IDB_SEARCHBYBANKADDRESS", "IDG_ADDWIREBANKSRA",
                            "IDE_ADDWIREBANKCODE"})
        EXPECT_EQ(State(off), XGUI_DISABLED) << off;
    EXPECT_EQ(State("IDB_REGISTERNEWWIREBANK"), 18);
    // Focus is asked of the CEdit, so the cast is needed. It gives null both for a missing control
    // and for one of another class, and the ASSERT stops the test before it is used.
    auto* first = dynamic_cast<CEdit*>(client.FindControl(0, Id("IDE_ADDWIREACCOUNTNAMEFIRST")));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->HasFocus(), 1) << "the player goes on with the account's name";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CCashierClientFormsTest, FoundBanksNameTheirCodeTypesScript)
{
    struct Case {
        int codeType;
        const char* script;
        const char* label;
    };
    // Types 2 and 3 run a script but have no label. Type 2 follows "SWIFT: " and type 0 follows
    // "BLZ: ", so the empty label also proves that the old one is wiped. Type 0 falls back to the
    // SWIFT script.
    const Case cases[] = {
        {1, "SelBanks_SetSWIFT", "SWIFT: "}, {2, "SelBanks_SetABA", ""}, {3, "SelBanks_SetSORTING", ""},
        {4, "SelBanks_SetSORTING", "BLZ: "}, {0, "SelBanks_SetSWIFT", ""},
    };
    ASSERT_EQ(client.RunScript("OpenSearch", nullptr), 1);
    for (const Case& c : cases) {
        Read(&CCashierClient::ReadFoundBanks, FoundBanks(c.codeType));
        EXPECT_EQ(Ran().back(), c.script) << c.codeType;
        EXPECT_EQ(Text("IDS_SELBANKCODETYPE"), c.label) << c.codeType;
    }
    // Without the window the list cannot be filled; the banks are kept.
    ASSERT_EQ(client.RunScript("CloseAll", nullptr), 1);
    boxes.clear();
    // Read still expects 1 here: the missing list box brings up a box, but the reply counts as
    // read.
    Read(&CCashierClient::ReadFoundBanks, FoundBanks(1));
    EXPECT_EQ(boxes, Texts{"Cashier error: Unable to get the IDLB_BANKNAMES listbox"});
    EXPECT_EQ(client.GetFoundBanks().size(), 2u);
    boxes.clear();
    EXPECT_EQ(client.RunScript("TakeBank", nullptr), 0);
    EXPECT_EQ(boxes, Texts{"Cashier error: Can not get the banksListbox control in the GetSelectedWirebank command"});
}

TEST_F(CCashierClientFormsTest, TheLocalBanksCountryListsItsBanksAndTheChosenOneFillsTheFields)
{
    // Each row holds the country, bank, city, account number, special id, SWIFT code and currency.
    // NL comes twice to show that a country is listed once and gathers both its banks.
    Read(&CCashierClient::ReadGlobalCollectAccounts,
         "{ = GlobalCollectAccounts\n"
         "    A = NL, \"Bank One\", Amsterdam, 123, S1, SWIFT1, EUR\n"
         "    A = NL, \"Bank Two\", Utrecht, 456, S2, SWIFT2, EUR\n"
         "    A = DE, \"Bank Drei\", Berlin, 789, S3, SWIFT3, EUR\n"
         "}\n");
    ASSERT_EQ(client.RunScript("OpenLocalDeposit", nullptr), 1);
    // This test has no country list: the countries go by their codes.
    EXPECT_EQ(Entries("IDC_GLOBALCOLLECTCOUNTRY"), (Texts{"Choose a country", "NL", "DE"}));
    EXPECT_EQ(Entries("IDC_GLOBALCOLLECTBANKS"), Texts{});
    // Disabled by hand first, so that the released state below can only come from choosing a
    // country.
    client.FindControl(0, Id("IDB_LOCALBANKTRANSFER_PROCEED"))->SetState(XGUI_DISABLED);
    Choose("IDC_GLOBALCOLLECTCOUNTRY", 2);
    EXPECT_EQ(Entries("IDC_GLOBALCOLLECTBANKS"), (Texts{"Bank One", "Bank Two"}));
    EXPECT_EQ(State("IDB_LOCALBANKTRANSFER_PROCEED"), XGUI_RELEASED);
    // The bank the list shows chosen fills the fields at once.
    ASSERT_NE(client.GetGcAccount(), nullptr);
    EXPECT_EQ(client.GetGcAccount()->bank, "Bank One");
    EXPECT_EQ(Text("IDE_GC_CITY"), "Amsterdam");
    Choose("IDC_GLOBALCOLLECTBANKS", 2);
    ASSERT_NE(client.GetGcAccount(), nullptr);
    const Texts fields = {Text("IDE_GC_BANK"), Text("IDE_GC_CITY"), Text("IDE_GC_ACCOUNTNO"),
                          Text("IDE_GC_ACCOUNTHOLDER"), Text("IDE_GC_CURRENCY")};
    // The account holder is not part of the rows read above; the client supplies that text itself.
    EXPECT_EQ(fields, (Texts{"Bank Two", "Utrecht", "456", "GlobalCollect", "EUR"}));

    // The reference number's button passes the account to the hidden fields.
    CCashierClient::WindowCallback(kGuiReleased, Id("IDW_LOCALDEPOSIT"), Id("IDB_LOCALBANKTRANSFER_GETREFNO"), 0,
                                   &client);
    const Texts hidden = {Text("IDE_GC_AMOUNT"), Text("IDE_GC_SPECIALID"), Text("IDE_GC_SWIFTCODE"),
                          Text("IDE_GC_ISO"), Text("IDE_GC_CUSTID"), Text("IDE_GC_CURRENCY")};
    // The amount "0" and the customer id "1" do not come from the row; the other four are those of
    // "Bank Two", with the country's code as the ISO field.
    EXPECT_EQ(hidden, (Texts{"0", "S2", "SWIFT2", "NL", "1", "EUR"}));

    // An entry of no country leaves one blank bank, chosen at once, which
    // blanks the fields but the bank's name.
    Choose("IDC_GLOBALCOLLECTCOUNTRY", 1);
    EXPECT_EQ(Entries("IDC_GLOBALCOLLECTBANKS"), Texts{" "});
    EXPECT_EQ(client.GetGcAccount(), nullptr);
    const Texts blank = {Text("IDE_GC_BANK"), Text("IDE_GC_CITY"), Text("IDE_GC_ACCOUNTNO"),
                         Text("IDE_GC_ACCOUNTHOLDER"), Text("IDE_GC_DEPOSITREFNO"), Text("IDE_GC_CURRENCY")};
    // The blanked fields hold a single space, not an empty text, and the bank's name still shows
    // the earlier choice. The null account, not that field, tells that no bank is chosen.
    EXPECT_EQ(blank, (Texts{"Bank Two", " ", " ", " ", " ", " "}));
    // Without an account the button passes nothing.
    CDialog::PutText(client.FindControl(0, Id("IDE_GC_SPECIALID")), "kept");
    CCashierClient::WindowCallback(kGuiReleased, Id("IDW_LOCALDEPOSIT"), Id("IDB_LOCALBANKTRANSFER_GETREFNO"), 0,
                                   &client);
    // "kept" differs from both the "S2" passed earlier and the blank, so a write of either kind
    // would show.
    EXPECT_EQ(Text("IDE_GC_SPECIALID"), "kept");
    EXPECT_TRUE(boxes.empty());
}

} // namespace
