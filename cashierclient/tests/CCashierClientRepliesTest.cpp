// The reply readers: what the client keeps of each part, how a missing,
// short or damaged part leaves it, and that the parts of one reply are
// found whatever comes before them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CCashierClient.h"
#include "CashierTestSupport.h"
#include "common/options/CCountryList.h"
#include "corekit/CKCBL.h"
#include "corekit/gui/CResData.h"
#include "xCashierPacket.h"

namespace {

using Texts = std::vector<std::string>;

class CCashierClientRepliesTest : public CCashierTest {
protected:
    void SetUp() override
    {
        CCashierTest::SetUp();
        ASSERT_EQ(CCountryList::LoadFromRes(Countries().get()), 1);
        ASSERT_EQ(client.Init("xrs/cashier.xrs", nullptr, 4711, "C-"), 1);
    }
    void TearDown() override
    {
        client.Exit();
        CCountryList::DumpList();
        CCashierTest::TearDown();
    }
    static std::unique_ptr<CKCBL> Countries()
    {
        auto list = std::make_unique<CKCBL>();
        const std::string text = "{ = CountryList\n    Country = Netherlands, NLD\n    Country = Germany, DEU\n"
                                 "    Country = \"United Kingdom\", GBR\n    Country = Netherlands, NL\n"
                                 "    Country = Germany, DE\n}\n";
        list->Import(text.c_str(), static_cast<long>(text.size()));
        list->MainChunk();
        return list;
    }
    static std::string Reply(const std::string& parts)
    {
        return "{ = PrivatePlayerData, Cashier, 4711, 3\n" + parts + "}\n";
    }
    long Id(const char* name)
    {
        long id = 0;
        client.GetScript()->GetResId(name, &id);
        return id;
    }

    CCashierClient client;
};

TEST_F(CCashierClientRepliesTest, TextCodesKeepTheirOrderAndSetThePlayersData)
{
    auto reply = MakeReply(Reply("{ = TextCodes\n    Balance = 250.00\n    usercountry = nld\n"
                                 "    UserEmail = ann@example.org\n    BonusBalance = 12.5\n"
                                 "    SECCODEAMOUNT = 499.999\n    Pincode = 0123456789012345678901234567890123\n"
                                 "    ; a comment\n    { = Chunk\n    }\n}\n"));
    ASSERT_EQ(client.ReadTextCodes(reply.get()), 1);
    Texts codes;
    for (const TCashierTextCode& code : client.GetTextCodes())
        codes.push_back(code.code + "=" + code.text);
    EXPECT_EQ(codes, (Texts{"Balance=250.00", "usercountry=nld", "UserEmail=ann@example.org", "BonusBalance=12.5",
                            "SECCODEAMOUNT=499.999", "Pincode=C-012345678901234567890123456789"}));
    EXPECT_EQ(client.GetCountry(), "Netherlands");
    EXPECT_EQ(client.GetEmail(), "ann@example.org");
    EXPECT_FLOAT_EQ(client.GetBonusBalance(), 12.5f);
    EXPECT_DOUBLE_EQ(client.GetSecurityLimit(), 500.0) << "kept in whole cents";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CCashierClientRepliesTest, SpecialTextCodesThatDoNotReadFailTheReader)
{
    struct TCase {
        const char* codes;
        const char* box;
    };
    const TCase cases[] = {
        {"UserCountry = XYZ", "Cashier error: Unable to retrive user country"},
        {"UserCountry = NLDX", "Cashier error: Unable to retrive user country"},
        {"UserCountry = \"\"", "Cashier error: Unable to retrive user country"},
        {"SecCodeAmount = lots", "Cashier error: Unable to retrive the secure code amount"},
        {"SecCodeAmount = -5", "Cashier error: Unable to retrive the secure code amount"},
        {"SecCodeAmount = nan", "Cashier error: Unable to retrive the secure code amount"},
    };
    for (const TCase& c : cases) {
        boxes.clear();
        auto reply = MakeReply(Reply(std::string("{ = TextCodes\n    ") + c.codes + "\n}\n"));
        EXPECT_EQ(client.ReadTextCodes(reply.get()), 0) << c.codes;
        EXPECT_EQ(boxes, Texts{c.box}) << c.codes;
    }
    // An unreadable bonus is no number at all: 0.
    auto reply = MakeReply(Reply("{ = TextCodes\n    BonusBalance = many\n}\n"));
    EXPECT_EQ(client.ReadTextCodes(reply.get()), 1);
    EXPECT_FLOAT_EQ(client.GetBonusBalance(), 0.0f);
}

TEST_F(CCashierClientRepliesTest, TransferSystemsAreMadeForKnownWindowsOnly)
{
    auto reply = MakeReply(Reply("{ = TransferInfo\n    { = IDW_DEPOSIT\n        Disable = IDE_AMOUNT, NOSUCH, IDB_CASHIERCLOSE\n"
                                 "        1 = \"From 10.00\"\n        2 = Now\n        3 = None\n        4 = @Careful\n    }\n"
                                 "    { = IDW_NOSUCHWINDOW\n        1 = x\n    }\n    { = IDW_WITHDRAW\n    }\n}\n"));
    ASSERT_EQ(client.ReadTransferInfo(reply.get()), 1);
    ASSERT_EQ(client.GetTransfers().size(), 2u);
    const TCashierTransfer& deposit = *client.GetTransfers()[0];
    EXPECT_EQ(deposit.windowId, Id("IDW_DEPOSIT"));
    ASSERT_EQ(deposit.disabledCount, 2);
    EXPECT_EQ(deposit.disabled[0], Id("IDE_AMOUNT"));
    EXPECT_EQ(deposit.disabled[1], Id("IDB_CASHIERCLOSE"));
    EXPECT_EQ(deposit.amount, "From 10.00");
    EXPECT_EQ(deposit.time, "Now");
    EXPECT_EQ(deposit.charge, "None");
    EXPECT_EQ(deposit.important, "@Careful");
    // Its own list stands in the open "ReqTransfer" chunk named after it.
    deposit.list->MainChunk();
    deposit.list->FirstItem();
    EXPECT_EQ(deposit.list->FindSubChunk("ReqTransfer", "IDW_DEPOSIT"), 1);
    EXPECT_EQ(client.GetTransfers()[1]->windowId, Id("IDW_WITHDRAW"));
    EXPECT_EQ(boxes, Texts{"Cashier error: Unknown control!"});
}

TEST_F(CCashierClientRepliesTest, TwentyDisabledControlsOrMoreAreCutWithAMessage)
{
    std::string names;
    for (int i = 0; i < 25; ++i)
        names += std::string(i ? ", " : "") + "IDE_AMOUNT";
    auto reply = MakeReply(Reply("{ = TransferInfo\n    { = IDW_DEPOSIT\n        Disable = " + names + "\n    }\n}\n"));
    ASSERT_EQ(client.ReadTransferInfo(reply.get()), 1);
    EXPECT_EQ(client.GetTransfers()[0]->disabledCount, kCashierDisabledMax);
    EXPECT_EQ(boxes, Texts{"Cashier error: A transfer system is trying to disable to many controls!"});
}

TEST_F(CCashierClientRepliesTest, TheFirstAnswerWithoutItsPartsEndsWithItsMessage)
{
    auto reply = MakeReply(Reply("{ = TextCodes\n}\n"));
    EXPECT_EQ(client.ReadTransferInfo(reply.get()), 0);
    EXPECT_EQ(client.ReadHelpTexts(reply.get()), 0);
    EXPECT_EQ(boxes, (Texts{"Cashier error: Corrupt packet - Unable to find the TransferInfo chunk!",
                            "Cashier error: Corrupt packet - Unable to find the HelpText chunk!"}));
}

TEST_F(CCashierClientRepliesTest, HelpTextsAreKeptPerKnownWindowAndCut)
{
    const std::string longText(300, 'h');
    auto reply = MakeReply(Reply("{ = HelpTexts\n    { = IDW_CASHIERMAIN\n        CtrlID = IDC_CASHIERHELP\n"
                                 "        1 = First\n        5 = " + longText + "\n        6 = ignored\n    }\n"
                                 "    { = IDW_UNKNOWN\n        1 = x\n    }\n}\n"));
    ASSERT_EQ(client.ReadHelpTexts(reply.get()), 1);
    ASSERT_EQ(client.GetHelpTexts().size(), 1u);
    const TCashierHelpText& help = client.GetHelpTexts()[0];
    EXPECT_EQ(help.window, "IDW_CASHIERMAIN");
    EXPECT_EQ(help.ctrlId, "IDC_CASHIERHELP");
    EXPECT_EQ(help.texts[0], "First");
    EXPECT_EQ(help.texts[4], longText.substr(0, 254));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CCashierClientRepliesTest, RegisteredCardsKeepTwentyPositionsAndNoDefineIsAnEmptyPosition)
{
    std::string items = "        IDE_AMOUNT = 25.00\n        ; a comment\n        NOTADEFINE = x\n";
    for (int i = 0; i < 22; ++i)
        items += "        IDW_DEPOSIT = item" + std::to_string(i) + "\n";
    const std::string longName(40, 'c');
    auto reply = MakeReply(Reply("{ = ReggedCreditcards\n    { = " + longName + ", 3, 2027, 11\n" + items +
                                 "    }\n    { = Short\n    }\n}\n"));
    ASSERT_EQ(client.ReadReggedCreditcards(reply.get()), 1);
    ASSERT_EQ(client.GetCards().size(), 2u);
    const TCashierCard& card = client.GetCards()[0];
    EXPECT_EQ(card.name, longName.substr(0, 30));
    EXPECT_EQ(card.flag, 3);
    EXPECT_EQ(card.year, "2027");
    EXPECT_EQ(card.month, "11");
    EXPECT_EQ(card.itemCount, 20);
    EXPECT_EQ(card.ids[0], Id("IDE_AMOUNT"));
    EXPECT_EQ(card.texts[0], "25.00");
    EXPECT_EQ(card.ids[1], 0) << "a comment takes a position";
    EXPECT_EQ(card.ids[2], 0);
    EXPECT_EQ(card.texts[2], "");
    EXPECT_EQ(card.texts[19], "item16");
    const TCashierCard& empty = client.GetCards()[1];
    EXPECT_EQ(empty.flag, 0);
    EXPECT_EQ(empty.year, "");
    EXPECT_EQ(empty.itemCount, 0);

    // A reply without cards empties the list; one without the part keeps it.
    auto none = MakeReply(Reply("{ = ReggedCreditcards\n}\n"));
    auto absent = MakeReply(Reply("Nothing = 1\n"));
    EXPECT_EQ(client.ReadReggedCreditcards(absent.get()), 0);
    EXPECT_EQ(client.GetCards().size(), 2u);
    EXPECT_EQ(client.ReadReggedCreditcards(none.get()), 1);
    EXPECT_TRUE(client.GetCards().empty());
}

TEST_F(CCashierClientRepliesTest, RegisteredWireBanksAndFoundBanksKeepTheirLimits)
{
    std::string items;
    for (int i = 0; i < 12; ++i)
        items += "        IDE_AMOUNT = " + std::string(200, static_cast<char>('a' + i)) + "\n";
    auto reply = MakeReply(Reply("{ = ReggedWirebanks\n    { = MyBank, 1\n        IDE_AMOUNT = x\n    }\n}\n"
                                 "{ = FoundBanks\n    CodeType = 4\n    { = " + std::string(120, 'b') + "\n" + items +
                                 "    }\n}\n{ = FoundBank\n    IDE_AMOUNT = single\n}\n"));
    ASSERT_EQ(client.ReadReggedWirebanks(reply.get()), 1);
    ASSERT_EQ(client.GetWireBanks().size(), 1u);
    EXPECT_EQ(client.GetWireBanks()[0].name, "MyBank");
    EXPECT_EQ(client.GetWireBanks()[0].flag, 1);
    ASSERT_EQ(client.ReadFoundBanks(reply.get()), 1);
    ASSERT_EQ(client.GetFoundBanks().size(), 1u) << "FoundBanks wins over FoundBank";
    const TCashierFoundBank& bank = client.GetFoundBanks()[0];
    EXPECT_EQ(client.GetFoundBankCodeType(), 4);
    EXPECT_EQ(bank.name, std::string(105, 'b'));
    EXPECT_EQ(bank.itemCount, 11);
    EXPECT_EQ(bank.texts[10], std::string(140, 'k'));
    // No bank search stands open: the banks are kept, the list and the form
    // they would fill say so.
    EXPECT_EQ(boxes, Texts{"Cashier error: Unable to get the IDLB_BANKNAMES listbox"});

    auto single = MakeReply(Reply("{ = FoundBank\n    IDE_AMOUNT = single\n}\n"));
    ASSERT_EQ(client.ReadFoundBanks(single.get()), 1);
    ASSERT_EQ(client.GetFoundBanks().size(), 1u);
    EXPECT_EQ(client.GetFoundBanks()[0].name, "");
    EXPECT_EQ(client.GetFoundBanks()[0].texts[0], "single");
    EXPECT_EQ(boxes.back(), "Cashier error: Unable to get the IDC_ADDWIREBANKCOUNTRIES combobox");

    boxes.clear();
    auto noType = MakeReply(Reply("{ = FoundBanks\n    { = Bank\n    }\n}\n"));
    EXPECT_EQ(client.ReadFoundBanks(noType.get()), 0);
    EXPECT_TRUE(client.GetFoundBanks().empty());
    EXPECT_EQ(boxes, Texts{"Cashier error: Error in FoundBanks-message: CodeType is missing"});
}

TEST_F(CCashierClientRepliesTest, FoundBankCountriesTakeOnlyReadableCodeTypes)
{
    auto reply = MakeReply(Reply("{ = FoundBankCountries\n    C = Netherlands, 1\n    C = Germany, 4\n"
                                 "    C = Nowhere, 9\n    C = Broken, x\n    C = NoType\n    C = Any, -1\n}\n"));
    ASSERT_EQ(client.ReadFoundBankCountries(reply.get()), 1);
    Texts countries;
    for (const TCashierBankCountry& country : client.GetBankCountries())
        countries.push_back(country.name + ":" + std::to_string(country.codeType));
    EXPECT_EQ(countries, (Texts{"Netherlands:1", "Germany:4", "Any:-1"}));
}

TEST_F(CCashierClientRepliesTest, GlobalCollectAccountsAreGroupedByCountryInOrder)
{
    auto reply = MakeReply(Reply("{ = GlobalCollectAccounts\n"
                                 "    A = NL, \"Bank One\", Amsterdam, 111, S1, SW1, EUR\n"
                                 "    A = DE, \"Bank Two\", Berlin, 222, S2, SW2, EUR\n"
                                 "    A = nl, \"Bank Three\", Utrecht, 333, S3, SW3, EURO\n"
                                 "    A = XX, \"Bank Four\"\n}\n"));
    ASSERT_EQ(client.ReadGlobalCollectAccounts(reply.get()), 1);
    ASSERT_EQ(client.GetGcAccounts().size(), 4u);
    EXPECT_EQ(client.GetGcAccounts()[2].currency, "EUR") << "cut to three characters";
    EXPECT_EQ(client.GetGcAccounts()[3].city, "");
    ASSERT_EQ(client.GetGcCountries().size(), 3u);
    EXPECT_EQ(client.GetGcCountries()[0].name, "Netherlands");
    EXPECT_EQ(client.GetGcCountries()[0].accounts, (std::vector<size_t>{0, 2}));
    EXPECT_EQ(client.GetGcCountries()[1].name, "Germany");
    EXPECT_EQ(client.GetGcCountries()[2].name, "XX") << "a code without a name stands for itself";
}

TEST_F(CCashierClientRepliesTest, TheReferenceNumberAndTheLogAreRead)
{
    auto reply = MakeReply(Reply("{ = GlobalCollectRefNo\n    ; none\n    Ref = 000123\n    Ref = 999\n}\n"
                                 "CashierLogIds = IDC_LOGNUMBER, NOSUCH, IDC_LOGAMOUNT\n"
                                 "{ = CashierLog\n    Row = 1, Deposit, 50.00, 300.00\n    Row = 2\n}\n"));
    ASSERT_EQ(client.ReadGlobalCollectRefNo(reply.get()), 1);
    EXPECT_EQ(client.GetGcRefNo(), "000123");
    ASSERT_EQ(client.ReadCashierLog(reply.get()), 1);
    EXPECT_EQ(client.GetLogIds()[0], Id("IDC_LOGNUMBER"));
    EXPECT_EQ(client.GetLogIds()[1], 0);
    EXPECT_EQ(client.GetLogIds()[2], Id("IDC_LOGAMOUNT"));
    ASSERT_EQ(client.GetLogRows().size(), 2u);
    EXPECT_EQ(client.GetLogRows()[0].texts[2], "50.00");
    EXPECT_EQ(client.GetLogRows()[1].count, 1);
    // The overview's places: number, kind (no column of it), amount, balance.
    EXPECT_EQ(client.GetLogColumns()[0], 0);
    EXPECT_EQ(client.GetLogColumns()[1], -1);
    EXPECT_EQ(client.GetLogColumns()[2], 2);
    EXPECT_EQ(client.GetLogColumns()[3], -1);

    // Without "CashierLogIds" nothing changes.
    auto noIds = MakeReply(Reply("{ = CashierLog\n    Row = 9\n}\n"));
    EXPECT_EQ(client.ReadCashierLog(noIds.get()), 0);
    EXPECT_EQ(client.GetLogRows().size(), 2u);
}

TEST_F(CCashierClientRepliesTest, APartIsFoundWhateverTheReplyHoldsBeforeIt)
{
    // The readers of one packet run in a row: each finds its part wherever
    // the one before it left the reply.
    auto reply = MakeReply(Reply("{ = GlobalCollectAccounts\n    A = NL, B, C, D, E, F, EUR\n}\n"
                                 "{ = ReggedCreditcards\n    { = Card\n    }\n}\n"
                                 "{ = FoundBankCountries\n    C = Germany, 4\n}\n"));
    EXPECT_EQ(client.ReadGlobalCollectAccounts(reply.get()), 1);
    EXPECT_EQ(client.ReadReggedCreditcards(reply.get()), 1);
    EXPECT_EQ(client.ReadFoundBankCountries(reply.get()), 1);
    EXPECT_EQ(client.GetCards().size(), 1u);
    EXPECT_EQ(client.GetBankCountries().size(), 1u);
}

// Each reader against parts whose records lack values, carry values of the
// wrong kind or hold items of the other kind: what it keeps, and that it
// leaves the reply where it found it, so that a part standing before the
// damaged one (found only by wrapping around) is still read.
TEST_F(CCashierClientRepliesTest, EveryReaderTakesItsDamagedPartsAndTheNextReaderStillFindsItsOwn)
{
    using TReader = long (CCashierClient::*)(CKCBL*);
    struct TCase {
        const char* name;
        TReader reader;
        const char* part;
        long result;
        std::function<std::string(CCashierClient&)> kept;
        const char* expected;
        const char* box;
    };
    const auto codes = [](CCashierClient& c) {
        std::string out;
        for (const TCashierTextCode& code : c.GetTextCodes())
            out += code.code + "=" + code.text + ";";
        return out;
    };
    const auto transfers = [](CCashierClient& c) {
        std::string out;
        for (const auto& t : c.GetTransfers())
            out += std::to_string(t->windowId) + ":" + std::to_string(t->disabledCount) + ":" + t->amount + ":"
                + t->time + ";";
        return out;
    };
    const auto help = [](CCashierClient& c) {
        std::string out;
        for (const TCashierHelpText& h : c.GetHelpTexts())
            out += h.window + ":" + h.ctrlId + ":" + h.texts[0] + ":" + h.texts[4] + ";";
        return out;
    };
    const auto cards = [](CCashierClient& c) {
        std::string out;
        for (const TCashierCard& card : c.GetCards())
            out += card.name + ":" + std::to_string(card.flag) + ":" + card.year + ":" + card.month + ":"
                + std::to_string(card.itemCount) + ":" + std::to_string(card.ids[0]) + ":" + card.texts[0] + ";";
        return out;
    };
    const auto wireBanks = [](CCashierClient& c) {
        std::string out;
        for (const TCashierWireBank& bank : c.GetWireBanks())
            out += bank.name + ":" + std::to_string(bank.flag) + ":" + std::to_string(bank.itemCount) + ";";
        return out;
    };
    const auto foundBanks = [](CCashierClient& c) {
        std::string out = std::to_string(c.GetFoundBankCodeType()) + "|";
        for (const TCashierFoundBank& bank : c.GetFoundBanks())
            out += bank.name + ":" + std::to_string(bank.itemCount) + ";";
        return out;
    };
    const auto countries = [](CCashierClient& c) {
        std::string out;
        for (const TCashierBankCountry& country : c.GetBankCountries())
            out += country.name + ":" + std::to_string(country.codeType) + ";";
        return out;
    };
    const auto accounts = [](CCashierClient& c) {
        std::string out;
        for (const TCashierGcAccount& account : c.GetGcAccounts())
            out += account.iso + ":" + account.bank + ":" + account.currency + ";";
        size_t grouped = 0;
        for (const TCashierGcCountry& country : c.GetGcCountries())
            grouped += country.accounts.size();
        return out + "grouped " + std::to_string(grouped);
    };
    const auto refNo = [](CCashierClient& c) { return c.GetGcRefNo(); };
    const auto log = [](CCashierClient& c) {
        std::string out;
        for (const TCashierLogRow& row : c.GetLogRows())
            out += std::to_string(row.count) + ":" + row.texts[0] + ":" + row.texts[9] + ";";
        return out;
    };
    const std::string amount = std::to_string(Id("IDE_AMOUNT"));
    const std::string deposit = std::to_string(Id("IDW_DEPOSIT"));
    const std::string cardsKept = "Card:0:2027:12:2:" + amount + ":;";
    const std::string transferKept = deposit + ":0::;";
    const TCase cases[] = {
        {"text codes without values, a chunk among them", &CCashierClient::ReadTextCodes,
         "{ = TextCodes\n    NoValue\n    Empty = \"\"\n    { = Nested\n        UserCountry = XYZ\n    }\n"
         "    Last = z\n}\n",
         1, codes, "NoValue=;Empty=;Last=z;", nullptr},
        {"text codes as a plain item", &CCashierClient::ReadTextCodes, "TextCodes = UserCountry, XYZ\n", 0, codes, "",
         nullptr},
        {"a transfer system whose items lack values", &CCashierClient::ReadTransferInfo,
         "{ = TransferInfo\n    { = IDW_DEPOSIT\n        Disable\n        1\n        { = 2\n        }\n    }\n"
         "    IDW_WITHDRAW = 1\n}\n",
         1, transfers, transferKept.c_str(), nullptr},
        {"help texts whose items lack values", &CCashierClient::ReadHelpTexts,
         "{ = HelpTexts\n    { = IDW_CASHIERMAIN\n        CtrlID\n        1\n        55 = not five\n    }\n"
         "    IDW_DEPOSIT = 1\n}\n",
         1, help, "IDW_CASHIERMAIN:::;", nullptr},
        {"a card with values of the wrong kind", &CCashierClient::ReadReggedCreditcards,
         "{ = ReggedCreditcards\n    { = Card, flag, 202712, 123\n        IDE_AMOUNT\n        { = IDE_AMOUNT\n"
         "        }\n    }\n    Stray = 1\n}\n",
         1, cards, cardsKept.c_str(), nullptr},
        {"cards as a plain item", &CCashierClient::ReadReggedCreditcards, "ReggedCreditcards = Card, 1\n", 0, cards,
         "", nullptr},
        {"wire banks without values", &CCashierClient::ReadReggedWirebanks,
         "{ = ReggedWirebanks\n    { = Bank\n    }\n    { = Other, none\n        ; only a comment\n    }\n"
         "    Stray\n}\n",
         1, wireBanks, "Bank:0:0;Other:0:1;", nullptr},
        {"found banks whose code type is a word", &CCashierClient::ReadFoundBanks,
         "{ = FoundBanks\n    CodeType = SWIFT\n    { = Bank\n    }\n}\n", 0, foundBanks, "0|",
         "Cashier error: Error in FoundBanks-message: CodeType is missing"},
        {"found banks with only the code type", &CCashierClient::ReadFoundBanks,
         "{ = FoundBanks\n    CodeType = 3\n    Bank = x\n}\n", 1, foundBanks, "3|",
         "Cashier error: Unable to get the IDLB_BANKNAMES listbox"},
        {"one found bank without items", &CCashierClient::ReadFoundBanks, "{ = FoundBank\n}\n", 1, foundBanks,
         "0|:0;", "Cashier error: Unable to get the IDC_ADDWIREBANKCOUNTRIES combobox"},
        {"countries without their code type", &CCashierClient::ReadFoundBankCountries,
         "{ = FoundBankCountries\n    C\n    C = OnlyName\n    { = C, x, 1\n    }\n    C = Fine, 0\n}\n", 1,
         countries, "Fine:0;", nullptr},
        {"accounts without their texts", &CCashierClient::ReadGlobalCollectAccounts,
         "{ = GlobalCollectAccounts\n    A\n    A = NLD, \"Bank\"\n    { = A, NL\n    }\n}\n", 1, accounts,
         "::;NLD:Bank:;grouped 2", nullptr},
        {"a reference number without a value", &CCashierClient::ReadGlobalCollectRefNo,
         "{ = GlobalCollectRefNo\n    R\n    { = R, 1\n    }\n}\n", 0, refNo, "", nullptr},
        {"log ids without values, a row with too many", &CCashierClient::ReadCashierLog,
         "CashierLogIds\n{ = CashierLog\n    Row = 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12\n    Empty\n"
         "    { = Row, 1\n    }\n}\n",
         1, log, "10:1:10;0::;", nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        CCashierClient fresh;
        ASSERT_EQ(fresh.Init("xrs/cashier.xrs", nullptr, 4711, ""), 1);
        // The part that stands before the damaged one: the reference number,
        // or the countries when those are damaged.
        const bool countriesDamaged = c.reader == &CCashierClient::ReadFoundBankCountries;
        const std::string before = countriesDamaged ? "{ = GlobalCollectRefNo\n    R = before\n}\n"
                                                    : "{ = FoundBankCountries\n    C = Germany, 4\n}\n";
        auto reply = MakeReply(Reply(before + c.part));
        // The damaged part is found from the top, as the readers of a packet
        // find theirs one after the other.
        reply->FirstItem();
        EXPECT_EQ((fresh.*c.reader)(reply.get()), c.result);
        EXPECT_EQ(c.kept(fresh), c.expected);
        EXPECT_EQ(boxes, c.box ? Texts{c.box} : Texts{});
        if (countriesDamaged) {
            EXPECT_EQ(fresh.ReadGlobalCollectRefNo(reply.get()), 1);
            EXPECT_EQ(fresh.GetGcRefNo(), "before");
        } else {
            EXPECT_EQ(fresh.ReadFoundBankCountries(reply.get()), 1);
            ASSERT_EQ(fresh.GetBankCountries().size(), 1u);
            EXPECT_EQ(fresh.GetBankCountries()[0].name, "Germany");
        }
        fresh.Exit();
    }
}

// A reply cut anywhere: whatever the readers take of what is left stays
// within its records, and nothing reads beyond the text.
TEST_F(CCashierClientRepliesTest, AReplyCutAnywhereIsReadWithinItsRecords)
{
    const std::string full = Reply(
        "{ = TextCodes\n    UserCountry = NLD\n    UserEmail = ann@example.org\n    SecCodeAmount = 250.00\n"
        "    Pincode = 0123456789\n}\n"
        "{ = TransferInfo\n    { = IDW_DEPOSIT\n        Disable = IDE_AMOUNT\n        1 = \"From 10.00\"\n    }\n}\n"
        "{ = HelpTexts\n    { = IDW_CASHIERMAIN\n        CtrlID = IDC_CASHIERHELP\n        1 = First\n    }\n}\n"
        "{ = ReggedCreditcards\n    { = Card, 3, 2027, 11\n        IDE_AMOUNT = 25.00\n    }\n}\n"
        "{ = ReggedWirebanks\n    { = MyBank, 1\n        IDE_AMOUNT = x\n    }\n}\n"
        "{ = FoundBanks\n    CodeType = 4\n    { = Bank\n        IDE_AMOUNT = Street 1\n    }\n}\n"
        "{ = FoundBankCountries\n    C = Netherlands, 1\n}\n"
        "{ = GlobalCollectAccounts\n    A = NL, \"Bank One\", Amsterdam, 111, S1, SW1, EUR\n}\n"
        "{ = GlobalCollectRefNo\n    Ref = 000123\n}\n"
        "CashierLogIds = IDC_LOGNUMBER, IDC_LOGAMOUNT\n{ = CashierLog\n    Row = 1, Deposit, 50.00\n}\n");
    long imported = 0;
    for (size_t length = 0; length <= full.size(); ++length) {
        SCOPED_TRACE(length);
        // The text is copied to a block of its own size, so that a read
        // beyond the cut shows.
        std::unique_ptr<char[]> text(new char[length + 1]);
        std::memcpy(text.get(), full.data(), length);
        text[length] = 0;
        CKCBL reply;
        if (!reply.Import(text.get(), static_cast<long>(length)))
            continue;
        ++imported;
        text.reset();
        EnterCashierReply(&reply);
        CCashierClient& cut = client;
        for (auto reader : {&CCashierClient::ReadTextCodes, &CCashierClient::ReadTransferInfo,
                            &CCashierClient::ReadHelpTexts, &CCashierClient::ReadReggedCreditcards,
                            &CCashierClient::ReadReggedWirebanks, &CCashierClient::ReadFoundBanks,
                            &CCashierClient::ReadFoundBankCountries, &CCashierClient::ReadGlobalCollectAccounts,
                            &CCashierClient::ReadGlobalCollectRefNo, &CCashierClient::ReadCashierLog}) {
            const long result = (cut.*reader)(&reply);
            EXPECT_TRUE(result == 0 || result == 1);
        }
        EXPECT_LE(cut.GetCountry().size(), CCashierClient::kCountryMax);
        for (const TCashierTextCode& code : cut.GetTextCodes())
            EXPECT_LE(code.text.size(), full.size());
        for (const TCashierCard& card : cut.GetCards()) {
            EXPECT_LE(card.itemCount, TCashierCard::kMaxItems);
            EXPECT_LE(card.year.size(), 4u);
            EXPECT_LE(card.month.size(), 2u);
        }
        for (const TCashierFoundBank& bank : cut.GetFoundBanks())
            EXPECT_LE(bank.itemCount, TCashierFoundBank::kMaxItems);
        for (const TCashierLogRow& row : cut.GetLogRows())
            EXPECT_LE(row.count, kCashierLogColumns);
    }
    // The whole reply and the cuts behind its last closing brace read.
    EXPECT_GE(imported, 1);
}

} // namespace

namespace {

// The registered bank accounts a window's list offers: a withdrawal to the
// player's own country offers, after its entry for none, only those whose
// country (their item IDC_BANKCOUNTRY, letter case ignored) is one where
// the cashier has a bank; any other withdrawal offers every account.
TEST_F(CCashierClientRepliesTest, ALocalWithdrawalOffersOnlyAccountsInACountryOfTheCashiersBanks)
{
    auto lists = MakeReply(Reply("{ = ReggedWirebanks\n"
                                 "    { = Home, 0\n        IDC_BANKACCOUNT = 1\n        IDC_BANKCOUNTRY = Netherlands\n    }\n"
                                 "    { = Far, 0\n        IDC_BANKCOUNTRY = \"United Kingdom\"\n    }\n"
                                 "    { = Shouting, 0\n        IDC_BANKACCOUNT = 3\n        IDC_BANKCOUNTRY = GERMANY\n    }\n"
                                 "    { = Nowhere, 0\n        IDC_BANKACCOUNT = 4\n    }\n"
                                 "    { = Elsewhere, 0\n        IDC_BANKACCOUNT = Netherlands\n    }\n"
                                 "}\n"
                                 "{ = GlobalCollectAccounts\n    A = NLD, One, Amsterdam, 1, S1, SW1, EUR\n"
                                 "    A = DEU, Two, Berlin, 2, S2, SW2, EUR\n}\n"));
    ASSERT_EQ(client.ReadReggedWirebanks(lists.get()), 1);
    ASSERT_EQ(client.ReadGlobalCollectAccounts(lists.get()), 1);
    struct TCase {
        const char* window;
        const char* list;
        Texts entries;
    };
    const TCase cases[] = {
        {"IDW_WLOCALBANK", "IDC_WITHDRAWLOCALBANK", {"<No wire banks registered>", "Home", "Shouting"}},
        {"IDW_WITHDRAW", "IDC_WITHDRAWBANK",
         {"Choose a bank account", "Home", "Far", "Shouting", "Nowhere", "Elsewhere"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.window);
        auto script = MakeReply(Reply("{ = CashierScript\n    Windows = " + std::string(c.window) + "\n}\n"));
        script->FirstItem();
        ASSERT_EQ(script->FindSubChunk("CashierScript"), 1);
        ASSERT_EQ(script->EnterChunk(), 1);
        ASSERT_EQ(client.RunScript(nullptr, script.get()), 1);
        EXPECT_EQ(EntriesOf(client.FindControl(Id(c.window), Id(c.list))), c.entries);
        ASSERT_EQ(client.RunScript("IDB_TRANSFERBACK", nullptr), 1);
    }
}

} // namespace
