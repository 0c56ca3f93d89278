#pragma once
// A game's client table with its window, headless: the harness of
// ClientTableHarness.h, but the client table is no bot. It makes its window,
// pictures, counters and reels from the staged working folder (xrs/, pics/,
// fonts/, sounds/ and music/ of CASINO_STAGE_DIR, seen from the test's
// folder) on an off-screen 800 x 600 screen of 24 bits, as the program does
// in a real window.
//
//   class CMyTableTest : public TStagedClientTableHarness<CMyServerTable, CMyClientTable> {
//   protected:
//       CMyTableTest() : TStagedClientTableHarness({ "Ann", 1000, 1009 }) {}
//   };
//
// Header only: the test target defines CASINO_STAGE_DIR and depends on the
// staged data.

#include <filesystem>
#include <memory>
#include <string>

#include "common/testing/ClientTableHarness.h"
#include "corekit/SGlobals.h"
#include "corekit/base/CMemScreen.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/testing/ScreenTestSupport.h"
#include "corekit/win/CBMPPic.h"
#include "corekit/xShade.h"

template <class TServer, class TClient> class TStagedClientTableHarness : public CClientTableHarness<TServer, TClient> {
protected:
    explicit TStagedClientTableHarness(TClientTableSetup setup)
        : CClientTableHarness<TServer, TClient>(setup)
    {
        this->botMode = false;
    }
    void SetUp() override
    {
        CClientTableHarness<TServer, TClient>::SetUp();
        if (this->HasFatalFailure())
            return;
        for (const char* folder : { "xrs", "pics", "fonts", "sounds", "music" })
            std::filesystem::create_directory_symlink(std::string(CASINO_STAGE_DIR) + "/" + folder, folder);
        m_bmp = std::make_unique<CBMPPic>();
        m_screen = xMakeActiveScreen(800, 600, 24);
        ASSERT_NE(m_screen, nullptr);
        ASSERT_EQ(glb->winCtrl->Create(), 1);
    }
    // The tables go first, then their windows, the screen and the picture
    // type.
    void TearDown() override
    {
        if (this->client) {
            this->client->ExitTable();
            this->client.reset();
        }
        if (glb && glb->winCtrl)
            glb->winCtrl->RemoveAll();
        if (glb && glb->activeScreen == m_screen.get())
            glb->activeScreen = nullptr;
        m_screen.reset();
        DeleteShade();
        m_bmp.reset();
        CClientTableHarness<TServer, TClient>::TearDown();
    }

    std::unique_ptr<CBMPPic> m_bmp;
    std::unique_ptr<CMemScreen> m_screen;
};
