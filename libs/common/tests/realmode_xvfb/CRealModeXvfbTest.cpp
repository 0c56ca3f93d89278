// The real-money start in a real X window: from the loopback info server
// through the file check and the download from the loopback FTP site over
// TLS, with the request dialog and the download dialog of the client's
// script on the screen. The frames of both dialogs are written beside the
// test (realmode-request.png, realmode-download.png) for the README.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/info/CRealMode.h"
#include "common/info/CRealModeWindows.h"
#include "common/testing/InfoTestSupport.h"
#include "common/versions/CFVModuleHandler.h"
#include "common/versions/FVersionValidate.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CProgress.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/testing/TestFiles.h"
#include "corekit/testing/xvfb/XvfbSession.h"
#include "corekit/win/CDibScreen.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xHandler.h"
#include "corekit/xShade.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 10000;

class CRealModeXvfbTest : public CInfoTest {
protected:
    void SetUp() override
    {
        CInfoTest::SetUp();
        std::string reason;
        if (!m_server.Start(reason))
            GTEST_SKIP() << "Xvfb cannot start: " << reason;
        SetApplicationName("RealModeXvfb");
        ASSERT_EQ(xInit(0, nullptr), 1) << Error();
        SetMinimumFrameTime(20);
        SetUpdateTime(20);
        m_screen = static_cast<CDibScreen*>(sglb->dibScreen);
        ASSERT_EQ(m_screen->InitModeRez(800, 600, 24, 1), 1) << Error();
        ASSERT_EQ(m_screen->SetScreenWindowProperties(3, -1, -1), 1);
        PreCalcShade24();
        glb->activeScreen = m_screen;
        ASSERT_TRUE(PumpUntil(
            [] {
                int w = 0;
                xPlatGetClientSize(sglb->mainWindow, &w, nullptr);
                return w == 800;
            },
            kWaitMs));
        ASSERT_EQ(m_screen->SetPersistentMode(1), 1);
        Felt();
        ASSERT_EQ(glb->winCtrl->Create(), 1);
        m_ready = true;
    }

    void TearDown() override
    {
        if (m_ready) {
            glb->winCtrl->RemoveAll();
            glb->activeScreen = nullptr;
            DeleteShade();
        }
        CInfoTest::TearDown();
    }

    // The lobby's green felt behind the dialogs.
    void Felt()
    {
        CBitmap* layer = m_screen->m_persistent;
        ASSERT_NE(layer, nullptr);
        for (long y = 0; y < 600; ++y)
            for (long x = 0; x < 800; ++x) {
                const long dx = x - 400, dy = y - 300;
                const long fade = (dx * dx + dy * dy) / 9000;
                const TRGBA c(static_cast<uint8_t>(18), static_cast<uint8_t>(110 - (fade > 60 ? 60 : fade)),
                              static_cast<uint8_t>(58 - (fade > 30 ? 30 : fade)));
                layer->PutPixel(x, y, &c);
            }
        m_screen->AddClearAreaPersistent(0, 0, 799, 599);
    }

    // The frame buffer as RGB rows.
    std::vector<uint8_t> Frame()
    {
        const SVmode* m = m_screen->GetActiveMode();
        const uint8_t* buffer = m_screen->LockScreenBuffer();
        std::vector<uint8_t> rgb;
        rgb.reserve(static_cast<size_t>(m->width * m->height * 3));
        for (long y = 0; y < m->height; ++y)
            for (long x = 0; x < m->width; ++x) {
                const uint8_t* p = buffer + y * m->pitch + x * 3;
                rgb.push_back(p[2 - m->redShift / 8]);
                rgb.push_back(p[2 - m->greenShift / 8]);
                rgb.push_back(p[2 - m->blueShift / 8]);
            }
        return rgb;
    }

    // Writes an 800 x 600 frame as a PNG file (through ImageMagick).
    static bool WritePng(const std::vector<uint8_t>& rgb, const std::string& path)
    {
        const std::string raw = path + ".rgb";
        {
            std::ofstream out(raw, std::ios::binary);
            out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
        }
        const int status = RunProgram({"convert", "-size", "800x600", "-depth", "8", "rgb:" + raw, path}, 20000);
        std::remove(raw.c_str());
        return status == 0;
    }

    CXvfbSession m_server;
    CDibScreen* m_screen = nullptr;
    bool m_ready = false;
};

TEST_F(CRealModeXvfbTest, TheStartRunsThroughItsDialogsToSuccess)
{
    BuildInstallSet(1);
    // Paced, so that the download can be watched (and pictured) under way.
    TFtpSiteOptions paced;
    paced.rate = 4000;
    CFtpSite& site = AddFtpSite(nullptr, paced);
    CInfoPeer& peer = AddPeer();
    {
        CFVModuleHandler list;
        ASSERT_EQ(list.ReadModuleList("site/filemap.lst", 1), 1) << Error();
        ASSERT_EQ(list.AddFtpSite(site.Address().c_str(), kFtpLogin, kFtpPassword, "casino/"), 1);
        ASSERT_EQ(list.WriteModuleList("server-srvmap.lst", 1), 1) << Error();
        peer.Script().fileMap = ReadTestText("server-srvmap.lst");
    }

    // The client's working folder: the build's fonts and scripts, and its
    // list of info servers.
    fs::create_directories("client/xrs");
    fs::current_path("client");
    WriteScript({Line(peer.Port(), "KIVO")});
    fs::create_directory_symlink(CASINO_STAGE_DIR "/fonts", "fonts");
    fs::copy_file(CASINO_STAGE_DIR "/xrs/realmode.xrs", "xrs/realmode.xrs");
    CResData defaults;
    ASSERT_EQ(defaults.Load(CASINO_STAGE_DIR "/xrs/defaults.xrs"), 1) << Error();
    CResData script;
    ASSERT_EQ(script.Load("xrs/realmode.xrs"), 1) << Error();

    CRealModeWindows windows(&script);
    CRealMode mode(&windows);
    long requestDialogs = 0;
    CDialog* lastDialog = nullptr;
    bool sawDownload = false;
    bool sawFill = false;
    std::vector<uint8_t> requestFrame;
    std::vector<uint8_t> downloadFrame;
    onPass = [&](long) {
        // A message box would wait for a player: answer it.
        if (glb->msgBoxWindow)
            glb->msgBoxResult = 3;
        CDialog* dialog = windows.GetOpenDialog();
        if (!dialog)
            return;
        const bool download = dialog->GetCtrl(CUpdate::kControlLog) != nullptr;
        if (dialog != lastDialog && !download)
            ++requestDialogs;
        lastDialog = dialog;
        auto* bar = static_cast<CProgress*>(dialog->GetCtrl(CRealModeWindows::kControlProgress));
        long low = 0, high = 0;
        if (bar)
            bar->GetRange(low, high);
        const bool filled = bar && bar->GetValue() > low;
        if (!download) {
            // The first request's last frame: its bar as far as it got.
            if (filled && requestDialogs == 1)
                requestFrame = Frame();
            return;
        }
        sawDownload = true;
        sawFill = sawFill || filled;
        // The picture: the first frame with the bar half full.
        const char* file = dialog->GetTextBuffer(CUpdate::kControlFile, 0);
        if (filled && file && *file && downloadFrame.empty() && bar->GetValue() * 2 >= high)
            downloadFrame = Frame();
    };
    EXPECT_EQ(mode.Start(nullptr), 1) << Error();
    fs::current_path("..");
    EXPECT_EQ(requestDialogs, 3);
    EXPECT_TRUE(sawDownload);
    EXPECT_TRUE(sawFill);
    EXPECT_EQ(windows.GetOpenDialog(), nullptr);
    EXPECT_EQ(ReadTestFile("client/readme.txt"), ReadTestFile("dist/readme.txt"));
    EXPECT_TRUE(CRealMode::DownloadCompleted());

    ASSERT_FALSE(requestFrame.empty());
    ASSERT_FALSE(downloadFrame.empty());
    EXPECT_TRUE(WritePng(requestFrame, CASINO_SHOTS_DIR "/realmode-request.png"));
    EXPECT_TRUE(WritePng(downloadFrame, CASINO_SHOTS_DIR "/realmode-download.png"));
}

} // namespace
