// The application frame: one application at a time, its own box and the
// server's messages in the windows of xrs/message.xrs, closed from the
// frame's timer.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "CApplication.h"
#include "CException.h"
#include "common/core/CMessageBox.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindowBase.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/StagedScreenTest.h"
#include "corekit/xHandler.h"

namespace {

// The smallest application the frame accepts: each phase just reports 1. Its constructor adds the
// frame's timer, so plain passes of xHandler drive the message boxes and Run is not called.
class CTestApp : public CApplication {
public:
    CTestApp() : CApplication(0, nullptr) { AddTimer(kApplicationTimer); }
    long Initialize() override { return 1; }
    long Exit() override { return 1; }
    long Run() override { return 1; }
    long Ticker() override { return 1; }
};

// Holds the application under test and looks at its windows through the window controller, the way
// a player's clicks and the screen would meet them.
class CApplicationTest : public CStagedScreenTest {
protected:
    void SetUp() override
    {
        CStagedScreenTest::SetUp();
        // The same 20 by which Passes moves the fake clock, so that each pass is a full frame
        // later than the one before.
        SetMinimumFrameTime(20);
    }
    void TearDown() override
    {
        // The application goes first, while the globals and the staged screen it was made on still
        // stand.
        m_app.reset();
        CStagedScreenTest::TearDown();
    }
    static CWindowBase* Window(long id)
    {
        // An entry already marked as removed counts as closed, though the controller may still
        // list it.
        TWinEntry* entry = glb->winCtrl->FindEntry(id);
        return entry && !entry->removed ? entry->window : nullptr;
    }
    static std::string Text(CWindowBase* window, long id)
    {
        auto* dialog = dynamic_cast<CDialog*>(window);
        CControlBase* control = dialog ? dialog->GetCtrl(id) : nullptr;
        if (!control)
            return "<none>";
        return control->GetText() ? control->GetText() : "";
    }
    // Handles first and moves the clock afterwards: ten passes take the fake clock on by 200.
    static void Passes(long count)
    {
        for (long i = 0; i < count; ++i) {
            xHandler();
            FakeClock::Advance(20);
        }
    }

    std::unique_ptr<CTestApp> m_app;
};

TEST_F(CApplicationTest, OnlyOneApplicationMayExist)
{
    m_app = std::make_unique<CTestApp>();
    EXPECT_EQ(CApplication::Instance(), m_app.get());
    try {
        // The constructor has to throw; reaching the next line fails the test.
        CTestApp second;
        FAIL() << "a second application was made";
    } catch (const CException& failure) {
        EXPECT_STREQ(failure.GetMessage(), "An instance of this object already exists (Singleton).");
    }
    EXPECT_EQ(CApplication::Instance(), m_app.get()) << "the failed second one leaves the first";
    m_app.reset();
    EXPECT_EQ(CApplication::Instance(), nullptr);
    // The failed second application and the destroyed first one must both leave the place free.
    // This one is a local, so it is gone before TearDown.
    CTestApp again;
    EXPECT_EQ(CApplication::Instance(), &again);
}

TEST_F(CApplicationTest, TheOwnBoxShowsItsTextsAndIconAndClosesFromTheTimer)
{
    m_app = std::make_unique<CTestApp>();
    ASSERT_EQ(m_app->ShowMessageBox("Cashier", "Your deposit was booked.", 3), 1);
    CWindowBase* box = Window(kMessageBoxOwn);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Text(box, kMessageBoxTitleControl), "Cashier");
    EXPECT_EQ(Text(box, kMessageBoxTextControl), "Your deposit was booked.");
    EXPECT_EQ(m_app->IsMessageBoxOpen(), 1);
    // The close button asks; the timer closes.
    glb->winCtrl->SendMessageA(kGuiReleased, kMessageBoxOwn, 15, 0, nullptr);
    // No pass has run since the button's message, so the box must still stand.
    EXPECT_EQ(m_app->IsMessageBoxOpen(), 1);
    Passes(10);
    EXPECT_EQ(m_app->IsMessageBoxOpen(), 0);
    EXPECT_EQ(Window(kMessageBoxOwn), nullptr);
}

TEST_F(CApplicationTest, APendingServerMessageShowsAtTheNextTickAndStaysUntilClosed)
{
    m_app = std::make_unique<CTestApp>();
    TServerMsg& record = m_app->ServerMsg();
    EXPECT_EQ(record.pending, 0);
    EXPECT_STREQ(record.title, "");
    std::snprintf(record.title, sizeof(record.title), "%s", "News");
    std::snprintf(record.text, sizeof(record.text), "%s", "The cashier closes at midnight.");
    record.icon = 12; // beyond the strip: icon 0
    record.action = kServerMsgLeaveCasino;
    // The flag makes the tick take up the record, so it is set after the texts; the tick puts it
    // back to 0.
    record.pending = 1;
    Passes(10);
    EXPECT_EQ(record.pending, 0);
    CWindowBase* box = Window(kMessageBoxServer);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Text(box, kMessageBoxTextControl), "The cashier closes at midnight.");
    glb->winCtrl->SendMessageA(kGuiReleased, kMessageBoxServer, 13, 0, nullptr);
    Passes(10);
    EXPECT_EQ(Window(kMessageBoxServer), nullptr);
    EXPECT_EQ(record.leave, 0) << "the cashier acts on neither action nor leave flag";
}

TEST_F(CApplicationTest, WithoutTheMessageScriptTheBoxFails)
{
    // remove() throws on a folder with content, so xrs must be something it can delete by itself,
    // such as a link. The empty folder then leaves no script to load.
    std::filesystem::remove("xrs");
    std::filesystem::create_directory("xrs");
    m_app = std::make_unique<CTestApp>();
    EXPECT_EQ(m_app->ShowMessageBox("Cashier", "text", 0), 0);
    EXPECT_STREQ(glb->error.GetError(nullptr), "Failed to load message resource.");
}

TEST_F(CApplicationTest, TheIconIsTheStripsCellInTheScreensFormat)
{
    CResData script;
    ASSERT_EQ(script.Load("xrs/message.xrs"), 1);
    CBitmap* strip = script.GetBm("iconBm");
    ASSERT_NE(strip, nullptr);
    // The first and last cell, then one step past either end; all four must give a picture of full
    // size. The pixels are not compared.
    for (long icon : {0L, 9L, 10L, -1L}) {
        // The picture belongs to the caller, who deletes it.
        std::unique_ptr<CBitmap> picture(xNewMessageIcon(&script, icon));
        ASSERT_NE(picture, nullptr) << icon;
        EXPECT_EQ(picture->width, kMessageBoxIconSize);
        EXPECT_EQ(picture->height, kMessageBoxIconSize);
    }
    // A script that has loaded nothing, and no script at all, give null instead of a picture.
    CResData empty;
    EXPECT_EQ(xNewMessageIcon(&empty, 0), nullptr);
    EXPECT_EQ(xNewMessageIcon(nullptr, 0), nullptr);
}

} // namespace
