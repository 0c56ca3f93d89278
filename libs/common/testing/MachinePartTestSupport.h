#pragma once
// A machine screen's double for the tests of its parts (counters, reels): a
// dialog on a headless screen, the script the parts read, and a record of
// the samples and reports they give.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/game/machine/CMachinePartOwner.h"
#include "common/testing/CurrentError.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/testing/ScreenTestSupport.h"
#include "corekit/win/CBMPPic.h"
#include "feltview/testing/CardPainter.h"

struct TPartEvent {
    std::string what; // "play", "stop" or "stopped"
    long sample;
};

class CMachinePartTest : public CScreenTest, public CMachinePartOwner {
protected:
    // `data` goes into the script's "Data" chunk; "digits" (10 frames of 6 x
    // 8), "flashdigits" (the same with the eight frames of a win flash after
    // them) and "strip" (44 frames of 10 x 12, eleven to a row) are its
    // bitmaps.
    void Open(const std::string& data, const std::string& sections = "")
    {
        CScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        MakeScreen(320, 240, 24);
        m_bmp = std::make_unique<CBMPPic>();
        ASSERT_EQ(glb->winCtrl->Create(), 1);
        ASSERT_TRUE(feltest::SaveBmp(MakeBitmap(60, 8, TRGBA(200, 0, 0)).get(), "digits.bmp"));
        ASSERT_TRUE(feltest::SaveBmp(MakeBitmap(108, 8, TRGBA(200, 0, 0)).get(), "flashdigits.bmp"));
        ASSERT_TRUE(feltest::SaveBmp(MakeBitmap(110, 48, TRGBA(0, 0, 200)).get(), "strip.bmp"));
        std::string text = "; script\n" + sections
            + "{ = Defines\n    IDW_MACHINE = 10\n}\n"
              "{ = Bitmaps\n    digits = digits.bmp, 0, 0, -1, -1\n    flashdigits = flashdigits.bmp, 0, 0, -1, -1\n"
              "    strip = strip.bmp, 0, 0, -1, -1\n}\n"
              "{ = Data\n"
            + data + "}\n{ = Window, IDW_MACHINE\n    Create = \"\", 0, 0, 320, 240, 0\n}\n";
        ASSERT_EQ(m_script.Import(text.data()), 1) << CurrentError();
        ASSERT_EQ(m_dialog.Create(&m_script, 10, nullptr, 0, nullptr), 1) << CurrentError();
    }
    void TearDown() override
    {
        CloseParts();
        m_dialog.Destroy();
        if (glb->winCtrl)
            glb->winCtrl->RemoveAll();
        m_bmp.reset();
        CScreenTest::TearDown();
    }
    // The parts are deleted before the dialog.
    virtual void CloseParts() { }
    void Tick(uint32_t ms)
    {
        FakeClock::Advance(ms);
        xUpdateObjTimers();
    }

    CDialog* GetPartDialog() override { return &m_dialog; }
    long IsReplaying() override { return replaying; }
    long PlaySample(long sample, long) override
    {
        events.push_back({ "play", sample });
        return 1;
    }
    long StopSample(long sample, long) override
    {
        events.push_back({ "stop", sample });
        return 1;
    }
    long ReelsStopped() override
    {
        events.push_back({ "stopped", 10599 });
        return 1;
    }
    long Count(const std::string& what, long sample) const
    {
        long n = 0;
        for (const TPartEvent& e : events)
            n += e.what == what && e.sample == sample ? 1 : 0;
        return n;
    }

    long replaying = 0;
    std::vector<TPartEvent> events;
    std::unique_ptr<CBMPPic> m_bmp;
    CResData m_script;
    CDialog m_dialog;
};
