/*
 * Lets a panel run without a real game: SetUp makes the staged scripts, pictures and fonts
 * reachable from the scratch folder and installs a headless screen and a hand-moved mouse.
 * GameScript supplies the small game script a panel needs, SetUsers fills the chat's user list,
 * and the fake table notes the panel's requests as text in its calls.
 */
#include "common/testing/PanelTestSupport.h"

#include <filesystem>
#include <fstream>

#include "common/chat/CCmdString.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/win/CBMPPic.h"

namespace fs = std::filesystem;

std::string PanelStageDir()
{
    return CASINO_STAGE_DIR;
}

CFakePanelTable::CFakePanelTable() : chat("%s is ignored", "%s is heard again") {}

long CFakePanelTable::ShowServerMsg(const char* title, const char* text, long icon)
{
    // Null texts become empty: a null title with text "Hi" and icon 2 is noted as "msg |Hi|2".
    return Note(std::string("msg ") + (title ? title : "") + "|" + (text ? text : "") + "|" + std::to_string(icon));
}

void CPanelFixture::SetUp()
{
    CScreenTest::SetUp();
    // Links rather than copies, so relative paths such as fonts/sans12.xbf lead to the staged
    // files.
    for (const char* folder : { "xrs", "pics", "fonts" })
        fs::create_directory_symlink(fs::path(PanelStageDir()) / folder, folder);
    MakeScreen(800, 600, 24);
    glb->mouse = &m_mouse;
    ASSERT_NE(glb->winCtrl, nullptr);
    ASSERT_EQ(glb->winCtrl->Create(), 1);
    m_bmp = std::make_unique<CBMPPic>();
}

void CPanelFixture::TearDown()
{
    m_game.reset();
    if (glb) {
        if (glb->winCtrl)
            glb->winCtrl->RemoveAll();
        // The mouse is a member of the fixture, so the global pointer must not outlive it.
        glb->mouse = nullptr;
    }
    m_bmp.reset();
    CScreenTest::TearDown();
}

CResData& CPanelFixture::GameScript()
{
    // Written and loaded on the first call only; later calls return the same object, which lasts
    // until TearDown.
    if (!m_game) {
        const char* text = "; script\n"
                           "{ = Strings\n    IDS_PANEL = 11000, \"xrs/panel.xrs\"\n}\n"
                           "{ = Values\n    TABLESPERROOM = 20001, 6\n}\n"
                           "{ = Fonts\n    mainFont = fonts/sans12.xbf\n}\n";
        std::ofstream("game.xrs") << text;
        m_game = std::make_unique<CResData>();
        EXPECT_EQ(m_game->Load("game.xrs"), 1) << glb->error.GetError(nullptr);
    }
    return *m_game;
}

void CPanelFixture::SetUsers(const std::vector<std::string>& names)
{
    std::string list;
    // Every name ends with the separator, the last one too: Ann and Bob give "Ann", 0x02, "Bob",
    // 0x02.
    for (const std::string& n : names)
        list += n + '\x02';
    CCmdString command;
    command.AddCommand(0x82, list.c_str());
    command.AddCommand(0x00, nullptr);
    m_table.chat.HandleCmdString(command);
}

TRGBA CPanelFixture::BitmapPixel(CBitmap* bitmap, long x, long y)
{
    TRGBA c {};
    bitmap->GetPixel(x, y, &c);
    return c;
}
