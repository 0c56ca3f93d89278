/*
 * Prepares the working folder and the window manager for tests that use the programs' staged
 * files.
 */
#include "corekit/testing/StagedScreenTest.h"

#include <filesystem>
#include <string>

#include "corekit/SGlobals.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/win/CBMPPic.h"

// Defined here, where CBMPPic is a complete type, because the header only declares it and the
// unique_ptr member must be able to delete it.
CStagedScreenTest::CStagedScreenTest() = default;
CStagedScreenTest::~CStagedScreenTest() = default;

void CStagedScreenTest::SetUp()
{
    CScreenTest::SetUp();
    // The links have relative names, so the base SetUp must already have moved into the test's own
    // folder.
    for (const char* folder : { "xrs", "pics", "fonts" })
        std::filesystem::create_directory_symlink(std::string(CASINO_STAGE_DIR) + "/" + folder, folder);
    m_bmp = std::make_unique<CBMPPic>();
    MakeScreen(800, 600, 24);
    ASSERT_EQ(glb->winCtrl->Create(), 1);
}

void CStagedScreenTest::TearDown()
{
    if (glb && glb->winCtrl)
        glb->winCtrl->RemoveAll();
    // Released before the base TearDown, which frees the globals.
    m_bmp.reset();
    CScreenTest::TearDown();
}
