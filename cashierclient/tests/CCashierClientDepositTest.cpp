// The local bank deposit: the kept bank values, pages made from templates
// (escaped values, the help folder only) and the commands around them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CCashierClient.h"
#include "CashierTestSupport.h"
#include "corekit/CKCBL.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"

namespace {

using Texts = std::vector<std::string>;

// Binary mode keeps line ends as they are, so that comparisons are byte for byte. A file that
// can't be opened reads as an empty string.
std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class CCashierClientDepositTest : public CCashierTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, and the paths after it are relative to the working
        // directory. copy_file without options throws if its target exists, so each test needs a
        // directory without the copies of an earlier one.
        CCashierTest::SetUp();
        std::filesystem::copy_file(CASINO_TEST_DATA "/cashiertest.xrs", "cashiertest.xrs");
        std::filesystem::create_directory("help");
        std::filesystem::copy_file(CASINO_TEST_DATA "/gcdeposittemplate.html", "help/gcdeposittemplate.html");
        // A fatal failure here makes the test framework skip the test's body, while TearDown still
        // runs.
        ASSERT_EQ(client.Init("cashiertest.xrs", nullptr, 1, ""), 1);
        client.SetState(CCashierClient::kIdle);
    }
    void TearDown() override
    {
        client.Exit();
        CCashierTest::TearDown();
    }
    long Id(const char* name)
    {
        // Controls are looked up by their names in the loaded script, so the tests hold no control
        // numbers.
        long id = 0;
        client.GetScript()->GetResId(name, &id);
        return id;
    }

    CCashierClient client;
};

TEST_F(CCashierClientDepositTest, TheDepositPageEscapesEveryValue)
{
    // The values reach the page by two ways: the nick, with angle brackets, an ampersand and
    // single quotes, comes from a reply, and the city, with double quotes, from the window's edit.
    auto reply = MakeReply("{ = TextCodes\n    Nick = \"<script>alert(1) & 'y'</script>\"\n"
                           "    Pincode = 1234\n}\n");
    ASSERT_EQ(client.ReadTextCodes(reply.get()), 1);
    ASSERT_EQ(client.RunScript("OpenLocalBank", nullptr), 1);
    CDialog::PutText(client.FindControl(0, Id("IDE_GC_CITY")), "Den \"Haag\"");
    // Must follow PutText and precede the page: the command keeps what the window holds at that
    // moment.
    ASSERT_EQ(client.RunScript("StoreBank", nullptr), 1);
    ASSERT_EQ(client.CreateFileFromTemplate(".\\help\\gcdeposittemplate.html", ".\\help\\gcdepositinfo.html"), 1);
    EXPECT_EQ(ReadWhole("help/gcdepositinfo.html"), ReadWhole(CASINO_TEST_DATA "/gcdepositinfo.golden.html"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CCashierClientDepositTest, ATemplateWithoutCodesIsCopiedAsItIs)
{
    {
        // The inner block closes the stream, and so writes the text out, before the client reads
        // the file.
        std::ofstream plain("help/plain.html", std::ios::binary);
        plain << "<p>No codes & nothing to <b>change</b></p>\n";
    }
    // The page is expected in "help" although the name says "HELP" and uses forward slashes:
    // neither the folder's case nor the kind of slash may matter. The markup and the bare
    // ampersand stay as they are, since they belong to the template and are not inserted values.
    ASSERT_EQ(client.CreateFileFromTemplate("./help/plain.html", "./HELP/copy.html"), 1);
    EXPECT_EQ(ReadWhole("help/copy.html"), ReadWhole("help/plain.html"));
}

TEST_F(CCashierClientDepositTest, NamesOutsideTheHelpFolderAreRefused)
{
    struct Case {
        const char* templateName;
        const char* output;
        const char* box;
    };
    // The first six cases pair a good template with a bad output name, the last three a bad
    // template with a good output name. "helpx" shows that beginning with the folder's name is not
    // enough, and ".\help\" names no file. A template missing from the folder gives the same box
    // as one outside it.
    const Case cases[] = {
        {".\\help\\gcdeposittemplate.html", ".\\help\\..\\page.html", "Cashier error: Unable to create output file"},
        {".\\help\\gcdeposittemplate.html", "..\\page.html", "Cashier error: Unable to create output file"},
        {".\\help\\gcdeposittemplate.html", "page.html", "Cashier error: Unable to create output file"},
        {".\\help\\gcdeposittemplate.html", "/tmp/page.html", "Cashier error: Unable to create output file"},
        {".\\help\\gcdeposittemplate.html", ".\\helpx\\page.html", "Cashier error: Unable to create output file"},
        {".\\help\\gcdeposittemplate.html", ".\\help\\", "Cashier error: Unable to create output file"},
        {".\\help\\..\\cashiertest.xrs", ".\\help\\page.html", "Cashier error: Unable to open template file"},
        {"cashiertest.xrs", ".\\help\\page.html", "Cashier error: Unable to open template file"},
        {".\\help\\missing.html", ".\\help\\page.html", "Cashier error: Unable to open template file"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the comparison below demands exactly one box.
        boxes.clear();
        EXPECT_EQ(client.CreateFileFromTemplate(c.templateName, c.output), 0) << c.output;
        EXPECT_EQ(boxes, Texts{c.box}) << c.templateName << " " << c.output;
    }
    // These are the places where the refused names would have landed: ".\help\..\page.html" leads
    // to "page.html", and the cases with a bad template aim at "help/page.html". A refusal must
    // leave no file there, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists("page.html"));
    EXPECT_FALSE(std::filesystem::exists("help/page.html"));
}

TEST_F(CCashierClientDepositTest, TheCommandWantsBothNamesAndGoesOnAfterAFileFailure)
{
    // A missing name makes the script return 0, whereas a file that can't be opened only shows its
    // box and the script still returns 1. The boxes are not emptied in between, so the list below
    // also checks their order.
    EXPECT_EQ(client.RunScript("TemplateMissing", nullptr), 0);
    EXPECT_EQ(client.RunScript("OutputMissing", nullptr), 0);
    EXPECT_EQ(client.RunScript("TemplateOutside", nullptr), 1);
    EXPECT_EQ(boxes, (Texts{"Cashier error: CreateFileFromTemplate: No template file name found",
                            "Cashier error: CreateFileFromTemplate: No output file name found",
                            "Cashier error: Unable to open template file"}));
    // The code "AfterFile" among the text codes is taken as the sign that the script went on after
    // the failed file.
    bool after = false;
    for (const TCashierTextCode& code : client.GetTextCodes())
        after = after || code.code == "AfterFile";
    EXPECT_TRUE(after);
}

TEST_F(CCashierClientDepositTest, StoreLocalBankValuesKeepsOnlyWhatTheWindowHolds)
{
    // No window: nothing stored.
    ASSERT_EQ(client.RunScript("StoreBank", nullptr), 1);
    // Without a buffer only the needed size is returned: the empty value leaves "[]", two
    // characters, and the terminator makes three.
    EXPECT_EQ(client.ExpandTextCodes(nullptr, nullptr, "[%GCBANK%]", 0), 3);
    ASSERT_EQ(client.RunScript("OpenLocalBank", nullptr), 1);
    CDialog::PutText(client.FindControl(0, Id("IDE_GC_CITY")), "Leiden");
    CDialog::PutText(client.FindControl(0, Id("IDE_GC_ACCOUNTHOLDER")), "Ann");
    ASSERT_EQ(client.RunScript("StoreBank", nullptr), 1);
    char out[128] = {};
    // The bank's name is not typed by the test but comes with the window, and its angle brackets
    // stay unescaped in this expansion, unlike values put into a page. The bar at the end of the
    // expected text is followed by the empty account number.
    client.ExpandTextCodes(nullptr, out, "%GCBANK%|%GCCITY%|%GCACCOUNTHOLDER%|%GCACCOUNTNO%", sizeof(out));
    EXPECT_STREQ(out, "Bank <One>|Leiden|Ann|") << "a window without the account edit leaves it empty";
}

} // namespace
