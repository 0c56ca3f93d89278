// Links: a click or the hot key let go opens the address; only http, https
// and mailto addresses reach the desktop's opener (a stand-in here that
// writes what it was given), everything else is refused with an error.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xShell.h"
#include "corekit/gui/CURL.h"
#include "corekit/testing/GuiTestSupport.h"
#include "corekit/testing/TestFiles.h"

// Runs CURL against a shell script named xdg-open, put first on PATH, so that each address handed
// to the desktop becomes a line in opened.txt. The tests drive a link through Open or through
// GuiMsgHandler events, then compare the lines that Opened reads back. The script runs as its own
// process, so Opened waits for it before reading. PATH belongs to the whole process, which is why
// TearDown puts the old value back.
class CURLTest : public CGuiTest {
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        // Each argument gets its own line and >> appends, so a second opening or a stray extra
        // argument shows up as an extra line.
        WriteTestText("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> opened.txt\n");
        ::chmod("xdg-open", 0700);
        // Kept as a string because setenv may invalidate the pointer getenv returned.
        m_oldPath = std::getenv("PATH");
        ::setenv("PATH", (ScratchDir() + ":" + m_oldPath).c_str(), 1);
        m_window = AddWindow(2, 0, 0, 200, 100, 0);
        m_window->log = nullptr;
    }
    void TearDown() override
    {
        xWaitForStartedPrograms();
        ::setenv("PATH", m_oldPath.c_str(), 1);
        m_window->RemoveAllCntrl();
        CGuiTest::TearDown();
    }
    std::vector<std::string> Opened()
    {
        xWaitForStartedPrograms();
        std::vector<std::string> lines;
        // If the script never ran there is no file; the first getline fails and the result is
        // empty.
        std::ifstream in(ScratchDir() + "/opened.txt");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::string m_oldPath;
    CRecordingWindow* m_window = nullptr;
    char m_label[8] = "Help";
};

TEST_F(CURLTest, CreateCopiesTheAddressAndNeedsOne)
{
    CURL link;
    EXPECT_EQ(link.Create(5, m_label, nullptr, 0, 0, 10, 10, 0, 0), 0);
    EXPECT_STREQ(glb->error.GetError(nullptr), "CURL::Create: Missing URL.");
    char address[] = "https://casino.example/help";
    EXPECT_EQ(link.Create(5, m_label, address, 0, 0, 10, 10, 0, 0), 1);
    // Had Create kept the caller's pointer, this change would show in GetAddress.
    address[0] = 'x';
    EXPECT_STREQ(link.GetAddress(), "https://casino.example/help");
}

TEST_F(CURLTest, OnlyWebAndMailAddressesAreOpened)
{
    struct TCase {
        const char* address;
        // Null marks an address that must be refused.
        const char* opened;
    };
    const TCase cases[] = {
        { "https://casino.example/rules", "https://casino.example/rules" },
        { "HTTP://casino.example/", "HTTP://casino.example/" },
        { "support@casino.example", "mailto:support@casino.example" },
        { "mailto:support@casino.example", "mailto:support@casino.example" },
        { "/bin/sh", nullptr },
        { "../setup.exe", nullptr },
        { "javascript:alert(1)", nullptr },
        { "file:///etc/passwd", nullptr },
        { "xterm", nullptr },
        { "https://casino.example/a b", nullptr },
        { "https://casino.example/\tx", nullptr },
        { "me@x; rm -rf ~", nullptr },
        { "", nullptr },
    };
    for (const TCase& c : cases) {
        CURL link;
        char address[64];
        std::snprintf(address, sizeof(address), "%s", c.address);
        // Create accepts every row, even the empty address; the refusal comes from Open.
        ASSERT_EQ(link.Create(5, m_label, address, 0, 0, 10, 10, 0, 0), 1);
        const long result = link.Open();
        const std::vector<std::string> opened = Opened();
        if (c.opened) {
            EXPECT_EQ(result, 1) << c.address << ": " << glb->error.GetError(nullptr);
            EXPECT_EQ(opened, std::vector<std::string> { c.opened }) << c.address;
        } else {
            EXPECT_EQ(result, 0) << c.address;
            EXPECT_TRUE(opened.empty()) << c.address;
            EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("Refused"), std::string::npos) << c.address;
        }
        // Without this the second row would read two lines instead of one.
        std::remove((ScratchDir() + "/opened.txt").c_str());
    }
}

TEST_F(CURLTest, AClickOrTheHotKeyLetGoOpensTheLink)
{
    CURL link;
    char address[] = "https://casino.example/";
    // The link covers x 10 to 50 and y 10 to 30, so 20,20 hits it and 150,90 misses.
    link.Create(8, m_label, address, 10, 10, 40, 20, 'h', 0);
    m_window->AddCntrl(&link);
    // Press and move off: no click, nothing opened.
    for (auto [x, y, b] : { std::tuple { 20L, 20L, 0L }, { 20L, 20L, 1L }, { 150L, 90L, 1L }, { 150L, 90L, 0L } })
        link.GuiMsgHandler(kGuiMouse, x, y, b, nullptr);
    EXPECT_TRUE(Opened().empty());
    for (auto [x, y, b] : { std::tuple { 20L, 20L, 0L }, { 20L, 20L, 1L }, { 20L, 20L, 0L } })
        link.GuiMsgHandler(kGuiMouse, x, y, b, nullptr);
    EXPECT_EQ(Opened().size(), 1u);
    // The hot key: down, a pass, then up.
    TQueueChar down { 'h', kKeyFlagDown };
    TQueueChar up { 'h', 0 };
    // The key event travels as a pointer in the value, so long must be as wide as a pointer.
    link.GuiMsgHandler(kGuiKey, 0, 0, reinterpret_cast<long>(&down), nullptr);
    // A pointer away from the link must not cancel the pending hot key.
    link.GuiMsgHandler(kGuiMouse, 150, 90, 0, nullptr);
    link.GuiMsgHandler(kGuiKey, 0, 0, reinterpret_cast<long>(&up), nullptr);
    // The count includes the click's line, as the file was not removed in between.
    EXPECT_EQ(Opened().size(), 2u);
}
