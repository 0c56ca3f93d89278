/*
 * Checks the installer's helpers for grouping digits, reading its log, repairing Start menu
 * shortcuts and noticing a running casino. The file-based tests write their input under relative
 * names in the current folder, run one helper, then compare its return value, the exception text
 * or the file it left. The shortcut tests build on state left by their own earlier steps, so the
 * order of the steps matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "InstallerGlobals.h"
#include "KException.h"
#include "corekit/ansi/xShell.h"
#include "corekit/gui/CResData.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/xSystemStore.h"
#include "functions.h"

namespace {

class FunctionsTest : public CGlobalsTest {
protected:
    static void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(name, std::ios::binary) << text;
    }
    static std::string Read(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::string UserMenu()
    {
        char folder[4096] = {};
        EXPECT_EQ(xGetStartMenuForUser(folder), 1);
        // The helper only names the folder; it has to exist before a shortcut can be put into it.
        std::filesystem::create_directories(folder);
        return folder;
    }
    // Turns a raised KException into its text so that a fixup can be checked in one line. An empty
    // result means nothing was raised; exceptions of other types pass through and fail the test.
    static std::string Message(void (*action)())
    {
        try {
            action();
        } catch (const KException& e) {
            return e.GetMessage();
        }
        return "";
    }
};

} // namespace

TEST(FormatThousands, GroupsEveryThreeDigits)
{
    struct TCase {
        long number;
        const char* separator;
        const char* text;
    };
    // Groups count from the right and the sign takes no part: -1234 gives -1,234, not -,123,4. The
    // lowest value is written as a subtraction because 2147483648 does not fit a 32-bit long.
    const TCase cases[] = {
        { 0, ",", "0" },
        { 999, ",", "999" },
        { 1000, ",", "1,000" },
        { 1234567, ",", "1,234,567" },
        { 100000, ".", "100.000" },
        { -1234, ",", "-1,234" },
        { 2147483647, ",", "2,147,483,647" },
        { -2147483647 - 1, ",", "-2,147,483,648" },
        { 1234567, "", "1234567" },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FormatThousands(c.number, c.separator), c.text) << c.number;
}

TEST_F(FunctionsTest, FormatThousandsTakesItsSeparatorFromTheInstallerScript)
{
    char buffer[32];
    // With no installer script set there is no separator to look up, and the buffer form returns
    // null.
    EXPECT_EQ(FormatThousands(1000, buffer, sizeof(buffer)), nullptr);
    std::filesystem::create_directories("xrs");
    Write("xrs/a.xrs", "; script\n{ = Strings\n    OTHER = 10351, \"x\"\n}\n");
    Write("xrs/b.xrs", "; script\n{ = Strings\n    SEPARATOR = 10350, \"'\"\n}\n");
    // The first script has no SEPARATOR item, so the comma stands in; the second gives an
    // apostrophe, so 12345 becomes 12'345.
    for (const auto& [file, text] : { std::pair { "xrs/a.xrs", "12,345" }, std::pair { "xrs/b.xrs", "12'345" } }) {
        CResData script;
        ASSERT_EQ(script.Load(file), 1) << file;
        g_installScript = &script;
        EXPECT_STREQ(FormatThousands(12345, buffer, sizeof(buffer)), text);
        EXPECT_EQ(FormatThousands(12345, nullptr, 0), nullptr);
        // The script dies at the end of this pass, so the global must not keep pointing at it.
        g_installScript = nullptr;
    }
}

TEST_F(FunctionsTest, TheLogGivesEachOccurrenceOfAKey)
{
    // The last line has no line end on purpose: it must still count and give its value.
    Write("INSTALL.LOG", "Source: /media/cd\r\nShell Link: /a/One.lnk\r\nShell Link: /b/Two.lnk\r\nShell Link: last");
    InstalLog log;
    ASSERT_EQ(log.Open("INSTALL.LOG"), 1);
    EXPECT_EQ(log.GetCount("Shell Link: "), 3);
    EXPECT_EQ(log.GetCount("Missing: "), 0);
    EXPECT_EQ(log.sGetValue("Source: ", 0), "/media/cd");
    EXPECT_EQ(log.sGetValue("Shell Link: ", 1), "/b/Two.lnk");
    EXPECT_EQ(log.sGetValue("Shell Link: ", 2), "last");
    // Occurrences count from 0. With three of them, index 3, just past the end, gives no value,
    // while index 4 raises.
    EXPECT_EQ(log.sGetValue("Shell Link: ", 3), std::nullopt);
    try {
        log.sGetValue("Shell Link: ", 4);
        FAIL() << "no exception";
    } catch (const KException& e) {
        EXPECT_STREQ(e.GetMessage(), "InstalLog::sGetValue() Out of range");
    }
    InstalLog missing;
    EXPECT_EQ(missing.Open("NONE.LOG"), 0);
}

TEST_F(FunctionsTest, TheInstallerGainsOneShortcutBesideTheCasinos)
{
    const std::string menu = UserMenu();
    const std::string casinoLink = menu + "/Casino.lnk";
    // Two links share the name Casino.lnk, but only the second lies in the user's menu; the new
    // shortcut must go beside that one.
    const std::string log
        = "QuorvelCasinoName: Casino\r\nShell Link: /elsewhere/Casino.lnk\r\nShell Link: " + casinoLink + "\r\n";
    Write("INSTALL.LOG", log);
    EXPECT_EQ(Message(FixupOurShortCut), "");
    const std::string ourLink = menu + "/Casino Installer.lnk";
    EXPECT_EQ(Read("INSTALL.LOG"), log + "Shell Link: " + ourLink + "\r\n");
    EXPECT_TRUE(std::filesystem::exists(menu + "/Casino Installer.desktop"));
    // A second run finds it and adds nothing.
    EXPECT_EQ(Message(FixupOurShortCut), "");
    EXPECT_EQ(Read("INSTALL.LOG"), log + "Shell Link: " + ourLink + "\r\n");
}

TEST_F(FunctionsTest, TheFixupsRaiseWithoutALogOrItsKeys)
{
    UserMenu();
    EXPECT_EQ(Message(FixupOurShortCut), "Can't open install.log");
    Write("INSTALL.LOG", "Source: x\r\n");
    EXPECT_EQ(Message(FixupOurShortCut), "FixupOurShortCut Can't fixup ICON for NT 3.51");
    // Without the casino program the casino's shortcut is left alone.
    EXPECT_EQ(Message(FixupCasinoShortCut), "");
    // An empty file is enough, as only its presence counts here. From now on the casino's fixup
    // needs the log's keys.
    Write("casino.exe", "");
    EXPECT_EQ(Message(FixupCasinoShortCut), "Can't get QuorvelCasinoName: key name in install.log");
    Write("INSTALL.LOG", "QuorvelCasinoName: Casino\r\n");
    // The name is now there but no shell link is, and this ends in the same text as the other
    // fixup.
    EXPECT_EQ(Message(FixupCasinoShortCut), "FixupOurShortCut Can't fixup ICON for NT 3.51");
}

TEST_F(FunctionsTest, TheCasinoRunsWhileItsLockIsHeld)
{
    EXPECT_EQ(IsCasinoRunning(), 0);
    // Asked twice because a check that kept the lock itself would answer 1 the second time.
    EXPECT_EQ(IsCasinoRunning(), 0);
    ASSERT_EQ(xCreateNamedLock("KIVO_Casino"), 1);
    EXPECT_EQ(IsCasinoRunning(), 1);
    xReleaseNamedLock("KIVO_Casino");
    EXPECT_EQ(IsCasinoRunning(), 0);
}
