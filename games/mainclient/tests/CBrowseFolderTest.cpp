/*
 * Tests the music folder browser on a small folder tree made under the current folder. The tests
 * open it with the client's script and then call its static callback or its methods directly, so
 * no mouse or keyboard input is needed. They check the lists of folders and files, the way down
 * and back up, and how paths are made absolute, shortened or replaced by the root.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CBrowseFolder.h"
#include "ClientTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/xGuiFlags.h"
#include "xClientSystem.h"

namespace {

namespace fs = std::filesystem;

class CBrowseFolderTest : public CClientTest {
protected:
    void SetUp() override
    {
        CClientTest::SetUp();
        // The browser reports absolute folders, so the expected paths must be absolute too.
        m_root = fs::absolute("browse_root").string();
        // Clears what an interrupted run may have left, since a stray file would change the
        // expected lists.
        fs::remove_all(m_root);
        fs::create_directories(m_root + "/music/rock");
        fs::create_directories(m_root + "/music/jazz");
        for (const char* file : {"b.mid", "a.mp3", "c.txt", "d.xmi"})
            std::ofstream(m_root + "/music/rock/" + file) << "x";
    }
    void TearDown() override
    {
        fs::remove_all(m_root);
        CClientTest::TearDown();
    }
    // Gives a position from 0, or -1 when the name is not in the list.
    static long IndexOf(const std::vector<std::string>& names, const std::string& name)
    {
        const auto at = std::find(names.begin(), names.end(), name);
        return at == names.end() ? -1 : static_cast<long>(at - names.begin());
    }
    std::string m_root;
};

TEST_F(CBrowseFolderTest, TheBrowserWalksIntoAMusicFolderAndBackUp)
{
    CBrowseFolder browser;
    ASSERT_EQ(browser.Open(ClientScript(), {}, (m_root + "/music").c_str()), 1) << glb->error.GetError(nullptr);
    EXPECT_STREQ(browser.GetFolder(), (m_root + "/music").c_str());
    EXPECT_NE(IndexOf(browser.GetFolders(), ".."), -1);
    EXPECT_NE(IndexOf(browser.GetFolders(), "jazz"), -1);
    const long rock = IndexOf(browser.GetFolders(), "rock");
    ASSERT_NE(rock, -1);
    EXPECT_TRUE(browser.GetFiles().empty());
    EXPECT_FALSE(browser.GetDrives().empty()) << "the root folder at least";

    // The list's selection event enters the folder (positions from 1).
    CBrowseFolder::WinCallback(kGuiSelectionChanged, kBrowseWindow, kBrowseFolders, rock + 1, &browser);
    EXPECT_STREQ(browser.GetFolder(), (m_root + "/music/rock").c_str());
    // Sorting by name alone would put b.mid before d.xmi, so this order shows that the type counts
    // first.
    EXPECT_EQ(browser.GetFiles(), (std::vector<std::string>{"a.mp3", "d.xmi", "b.mid"}))
        << "mp3 first, then xmi, then mid; other files are left out";

    // EnterFolder takes the position from 0, while the selection event above needed rock + 1.
    browser.EnterFolder(IndexOf(browser.GetFolders(), ".."));
    EXPECT_STREQ(browser.GetFolder(), (m_root + "/music").c_str());
    CBrowseFolder::WinCallback(kGuiReleased, kBrowseWindow, 101, 0, &browser);
    EXPECT_EQ(browser.GetResult(), CBrowseFolder::kOk);
    browser.Close();
}

TEST_F(CBrowseFolderTest, FoldersAreMadeAbsoluteShortenedAndClimbed)
{
    EXPECT_EQ(CBrowseFolder::ParentFolder("/music/rock"), "/music");
    EXPECT_EQ(CBrowseFolder::ParentFolder("/music"), "/");
    // The root is its own parent, so climbing ends there.
    EXPECT_EQ(CBrowseFolder::ParentFolder("/"), "/");

    CBrowseFolder browser;
    ASSERT_EQ(browser.Open(ClientScript(), {}, "./browse_root/music"), 1);
    EXPECT_STREQ(browser.GetFolder(), (fs::current_path().string() + "/browse_root/music").c_str());
    // A folder that does not exist starts at the root.
    browser.Close();
    CBrowseFolder missing;
    ASSERT_EQ(missing.Open(ClientScript(), {}, "/no/such/folder"), 1);
    EXPECT_STREQ(missing.GetFolder(), "/");
    // A long path keeps its first and last parts with "..." between.
    std::string longPath = "/one";
    // Makes a path of 264 characters, which is too long to be shown whole.
    for (int i = 0; i < 30; ++i)
        longPath += "/folder" + std::to_string(i);
    missing.SetFolder(longPath.c_str());
    const std::string shown = missing.GetShownPath();
    // rfind with position 0 only looks at the start, so this checks that the shown path begins
    // with "/...".
    EXPECT_EQ(shown.rfind("/...", 0), 0u) << shown;
    EXPECT_NE(shown.find("folder29"), std::string::npos) << shown;
    EXPECT_LT(shown.size(), longPath.size());
    missing.Close();
    // Without a script Init returns 0 and leaves the reason in the global error.
    EXPECT_EQ(CBrowseFolder().Init(nullptr, {}, "/"), 0);
    EXPECT_STREQ(glb->error.GetError(nullptr), "CBrowseFolder::Init: No resdata object.");
}

} // namespace
