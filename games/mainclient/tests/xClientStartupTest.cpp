/*
 * Checks how the client's start-up inputs become values: the argument words, the debug options,
 * the campaign file and the customer number in the settings store. The tests share a fixture that
 * adds a reset of the download debug options to the globals of CGlobalsTest. Command lines go
 * through its Parse, which builds a writable argument list and returns the filled record. The
 * store test points XDG_CONFIG_HOME at the scratch folder, so that it reads and writes there and
 * not in the user's own settings.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "common/info/CUpdate.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CResData.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/xSystemStore.h"
#include "xClientStartup.h"

namespace {

// CUpdate keeps the debug options behind static calls, so they outlive a test. The reset on both
// sides keeps a value set here from reaching the next test.
class ClientStartupTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        CUpdate::ResetDebugOptions();
    }
    void TearDown() override
    {
        CUpdate::ResetDebugOptions();
        CGlobalsTest::TearDown();
    }
    // The argument list as the start-up code hands it over.
    TClientCommandLine Parse(std::vector<std::string> words, CResData* script = nullptr)
    {
        // The words move into a member because the result holds proxyText as a pointer, which may
        // point into them; locals would be gone on return. The next Parse replaces the words, so
        // use a result before parsing again.
        m_words = std::move(words);
        std::vector<char*> list;
        // The loop needs a non-const reference: the list takes writable char pointers into m_words
        // itself, not into copies. Without words the list is empty and the count is 0.
        for (std::string& w : m_words)
            list.push_back(w.data());
        TClientCommandLine line;
        ParseClientCommandLine(static_cast<long>(list.size()), list.data(), script, line);
        return line;
    }
    std::vector<std::string> m_words;
};

TEST_F(ClientStartupTest, CommandLineWords)
{
    const std::string host60(60, 'h');
    struct TCase {
        const char* name;
        std::vector<std::string> words;
        // A null casinoHost marks the case that is compared with the first 51 characters of host60
        // instead. A null proxy means that proxyText itself has to be null, not an empty text.
        const char* casinoHost;
        long casinoPort;
        const char* cashierHost;
        long cashierPort;
        const char* proxy;
    };
    const TCase cases[] = {
        { "no words: the launcher", {}, "", 0, "", 0, nullptr },
        { "five words are a define name only", { "a", "1", "b", "2", "c" }, "", 0, "", 0, nullptr },
        { "six words: hosts and ports, no proxy", { "casino.test", "7000", "chat.test", "7001", "cash.test", "7002" },
          "casino.test", 7000, "cash.test", 7002, nullptr },
        { "seven words: the proxy text",
          { "casino.test", "7000", "chat.test", "7001", "cash.test", "7002", "([ServerProxy=1,0,p,8080])" },
          "casino.test", 7000, "cash.test", 7002, "([ServerProxy=1,0,p,8080])" },
        { "a 60-character host keeps 51", { host60, "1", "c", "2", "k", "3" }, nullptr, 1, "k", 3, nullptr },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TClientCommandLine line = Parse(c.words);
        if (c.casinoHost)
            EXPECT_STREQ(line.casinoHost, c.casinoHost);
        else
            EXPECT_EQ(std::string(line.casinoHost), host60.substr(0, 51));
        EXPECT_EQ(line.casinoPort, c.casinoPort);
        EXPECT_STREQ(line.cashierHost, c.cashierHost);
        EXPECT_EQ(line.cashierPort, c.cashierPort);
        if (c.proxy)
            EXPECT_STREQ(line.proxyText, c.proxy);
        else
            EXPECT_EQ(line.proxyText, nullptr);
        // Holds for the one-to-five-word case too, since Parse gets no script here in which the
        // name could be looked up.
        EXPECT_EQ(line.autoClick, 0);
    }
}

TEST_F(ClientStartupTest, OneToFiveWordsNameTheAutoClickControl)
{
    CResData script;
    // Import takes a writable buffer, hence an array and not a pointer to a string literal.
    static char text[] = "{ = Defines\n    IDC_LC_FORFUN = 4002\n}\n";
    ASSERT_EQ(script.Import(text), 1) << glb->error.GetError(nullptr);
    EXPECT_EQ(Parse({ "IDC_LC_FORFUN" }, &script).autoClick, 4002);
    // Only the first word is the define name: "x" and "y" change nothing, and the result is still
    // 4002.
    EXPECT_EQ(Parse({ "IDC_LC_FORFUN", "x", "y" }, &script).autoClick, 4002);
    EXPECT_EQ(Parse({ "IDC_NOT_DEFINED" }, &script).autoClick, 0);
    EXPECT_STREQ(Parse({ "IDC_LC_FORFUN" }, &script).casinoHost, "");
}

TEST_F(ClientStartupTest, DebugOptions)
{
    // "SITE" here and "AlwaysStopPassive" below differ in letter case from the other keys and must
    // still be recognised.
    ClientDebugOption("SITE", "ftp.test");
    ClientDebugOption("stopLogin", "3");
    ClientDebugOption("stopport", nullptr);
    ClientDebugOption("stoprecv", "not a number");
    ClientDebugOption("downloadmode", "passive");
    // A pair needs the local name first. "orphan.bin" finds none and is dropped, "a.bin" replaces
    // "first.bin", and "remote/a.bin" completes the pair and clears the local name. That leaves
    // "remote/b.bin" without a partner, so one pair remains.
    ClientDebugOption("downloadfileremote", "orphan.bin");
    ClientDebugOption("downloadfilelocal", "first.bin");
    ClientDebugOption("downloadfilelocal", "a.bin");
    ClientDebugOption("downloadfileremote", "remote/a.bin");
    ClientDebugOption("downloadfileremote", "remote/b.bin");
    ClientDebugOption("alwaysstopsite", "site.test");
    ClientDebugOption("nosuchkey", "1");
    ClientDebugOption("ftplog", "0");
    ClientDebugOption("AlwaysStopPassive", nullptr);
    // A reference, not a copy: the change to "normal" at the end of the test shows through d
    // without asking again.
    const SDownloadDebug& d = CUpdate::GetDebugOptions();
    EXPECT_EQ(d.site, "ftp.test");
    EXPECT_EQ(d.stopLogin, 3);
    EXPECT_EQ(d.stopPort, 1) << "a key without value counts 1";
    EXPECT_EQ(d.stopRecv, 0);
    EXPECT_EQ(d.downloadMode, 0);
    ASSERT_EQ(d.downloadPairs.size(), 1u) << "a remote name without a local one adds nothing";
    EXPECT_EQ(d.downloadPairs[0].first, "a.bin");
    EXPECT_EQ(d.downloadPairs[0].second, "remote/a.bin");
    EXPECT_TRUE(d.downloadFileLocal.empty());
    EXPECT_EQ(d.alwaysStopSite, "site.test");
    EXPECT_EQ(d.ftpLog, 1) << "a switch is on whatever its value";
    EXPECT_EQ(d.alwaysStopPassive, 1);
    EXPECT_EQ(d.alwaysStopNormal, 0);
    ClientDebugOption("downloadmode", "normal");
    EXPECT_EQ(d.downloadMode, 1);
}

TEST_F(ClientStartupTest, CampaignFile)
{
    char buffer[kCampaignBufferSize];
    // Filled with non-zero bytes so that a '\0' at the start can only come from the call.
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(ReadCampaignFile(buffer), 0) << "no cam.cas";
    EXPECT_EQ(buffer[0], '\0') << "the buffer is cleared first";
    EXPECT_EQ(ReadCampaignFile(nullptr), 0);
    // The temporary stream closes at the end of the statement, which writes the text out before
    // the file is read. Only the first line is expected back, with its newline.
    std::ofstream(kCampaignFile) << "SPRING24\nsecond line\n";
    ASSERT_EQ(ReadCampaignFile(buffer), 1);
    EXPECT_STREQ(buffer, "SPRING24\n");
    // Opening the file again replaces the old content. The 150 characters without a newline are
    // cut so that the last byte of the buffer is left for the terminator.
    std::ofstream(kCampaignFile) << std::string(150, 'c');
    ASSERT_EQ(ReadCampaignFile(buffer), 1);
    EXPECT_EQ(std::strlen(buffer), static_cast<size_t>(kCampaignBufferSize - 1));
}

TEST_F(ClientStartupTest, CustomerNumberInTheSettingsStore)
{
    const std::string config = ScratchDir() + "/config";
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // A copy is needed because setenv may invalidate the text that getenv returned.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    SetCustomerNumber(77);
    EXPECT_EQ(ReadCustomerNumber(), 0) << "nothing stored yet";
    EXPECT_EQ(GetCustomerNumber(), 77) << "kept when nothing was read";
    SetCustomerNumber(123456);
    ASSERT_EQ(WriteCustomerNumber(), 1) << glb->error.GetError(nullptr);
    // Set to 0 so that the 123456 below can only come from the store.
    SetCustomerNumber(0);
    ASSERT_EQ(ReadCustomerNumber(), 1);
    EXPECT_EQ(GetCustomerNumber(), 123456);
    std::ifstream stored(config + "/casino/store/HKEY_LOCAL_MACHINE/Software/Dez/Dez", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
    // The length 7 takes in the literal's own '\0': six digits and the terminator.
    EXPECT_EQ(bytes, std::string("123456", 7)) << "decimal text with its terminator";

    char buffer[16];
    // Key and value names become parts of a file path, so ".." as a key part, a slash in a value
    // name and ".." as a value name must all be refused.
    EXPECT_EQ(xStoreWriteString(EStoreRoot::CurrentUser, "Software\\..\\x", "v", "1"), 0);
    EXPECT_EQ(xStoreWriteString(EStoreRoot::CurrentUser, "Software", "../v", "1"), 0);
    EXPECT_EQ(xStoreReadString(EStoreRoot::CurrentUser, "Software\\Dez", "..", buffer, sizeof(buffer)), 0);
    SetCustomerNumber(0);
    // A variable that was unset is removed again rather than set to an empty text, which is a
    // different state.
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

}
