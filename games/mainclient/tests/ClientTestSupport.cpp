/*
 * Builds the surroundings in which the client's tests run and takes them down again. SetUp goes
 * from the comm library over the staged folders, the picture types and the off-screen screen to
 * the window manager and the scripts; TearDown starts with the windows and ends with the library.
 * The free functions replace one script of the working folder and read text files back.
 */
#include "ClientTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CJPGPic.h"
#include "corekit/base/CMemScreen.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/win/CBMPPic.h"
#include "corekit/xShade.h"
#include "xClientSystem.h"

CClientTest::CClientTest() = default;
CClientTest::~CClientTest() = default;

void CClientTest::SetUp()
{
    CInfoNodeTest::SetUp();
    for (const char* folder : { "xrs", "pics", "fonts", "sounds", "music" })
        std::filesystem::create_directory_symlink(std::string(CASINO_STAGE_DIR) + "/" + folder, folder);
    // The picture types register themselves while they exist.
    m_bmp = std::make_unique<CBMPPic>();
    m_jpeg = std::make_unique<CJPGPic>();
    m_screen = std::make_unique<CMemScreen>(1);
    ASSERT_EQ(m_screen->AddWindowVideoMode(800, 600, 24, -1), 1);
    ASSERT_EQ(m_screen->InitModeRez(800, 600, 24, 1), 1);
    PreCalcShade24();
    glb->activeScreen = m_screen.get();
    ASSERT_EQ(glb->winCtrl->Create(), 1);
    ASSERT_EQ(LoadClientScripts(), 1) << glb->error.GetError(nullptr);
}

void CClientTest::TearDown()
{
    // Runs even when an assertion stopped SetUp halfway, so glb and winCtrl may be null here. The
    // windows go while the screen still exists.
    if (glb && glb->winCtrl)
        glb->winCtrl->RemoveAll();
    FreeClientScripts();
    // activeScreen is a plain pointer to the object m_screen owns, so it is cleared before that
    // object is deleted.
    if (glb)
        glb->activeScreen = nullptr;
    m_screen.reset();
    m_jpeg.reset();
    m_bmp.reset();
    DeleteShade();
    CInfoNodeTest::TearDown();
}

void OwnScriptFolder(const char* file, const std::string& text)
{
    namespace fs = std::filesystem;
    // A link is removed, not followed; a folder of an earlier call goes whole.
    fs::remove_all("xrs");
    fs::create_directory("xrs");
    for (const fs::directory_entry& entry : fs::directory_iterator(std::string(CASINO_STAGE_DIR) + "/xrs"))
        if (entry.path().filename() != file)
            fs::create_symlink(entry.path(), "xrs" / entry.path().filename());
    std::ofstream(fs::path("xrs") / file) << text;
}

std::string StagedScript(const char* file)
{
    std::ifstream in(std::string(CASINO_STAGE_DIR) + "/xrs/" + file);
    // A missing file gives an empty string, not a failure.
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void CFormClientTest::SetUp()
{
    CClientTest::SetUp();
    // The client values outlive the test, so the old wait is kept for TearDown.
    m_timeout = ClientValues().networkMaxTimeout;
    ClientValues().networkMaxTimeout = 50;
}

void CFormClientTest::TearDown()
{
    ClientValues().networkMaxTimeout = m_timeout;
    CClientTest::TearDown();
}

std::vector<std::string> FileLines(const char* file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
