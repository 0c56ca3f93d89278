/*
 * Opens the options window from a loaded script and steers it by calling its callback directly,
 * without real clicks. The fixture loads the script, gives it to the names and only then loads the
 * options, as each step uses the one before.
 */
#include <gtest/gtest.h>

#include "common/options/COptions.h"
#include "common/options/CScriptNames.h"
#include "common/testing/CurrentError.h"
#include "common/testing/PanelTestSupport.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/xGuiFlags.h"

namespace {

class COptionsWinTest : public CPanelFixture {
protected:
    void SetUp() override
    {
        CPanelFixture::SetUp();
        ASSERT_EQ(m_script.Load("xrs/panel.xrs"), 1) << CurrentError();
        m_names.SetScript(&m_script);
        ASSERT_EQ(m_options.Load(&m_names, "tt", ""), 1);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the options end before the script that their names read is freed.
        m_options.Exit();
        m_script.Free();
        CPanelFixture::TearDown();
    }

    CResData m_script;
    CScriptNames m_names { nullptr };
    COptions m_options;
};

TEST_F(COptionsWinTest, TheWindowOpensAndItsButtonsCloseIt)
{
    ASSERT_EQ(m_options.ShowWin(&m_script, 306, 401, 0, nullptr, 0, nullptr), 1) << CurrentError();
    ASSERT_NE(m_options.GetDialog(), nullptr);
    EXPECT_EQ(m_options.UpdateWin(), 1);
    // Another control leaves it open; OK stores the window and closes it.
    COptions::WinCallback(2, 306, 900, 0, &m_options);
    EXPECT_EQ(m_options.UpdateWin(), 1);
    COptions::WinCallback(2, 306, 401, 0, &m_options);
    // OK ends the window's run but does not remove the dialog: its controls can still be set until
    // ExitWin.
    EXPECT_EQ(m_options.UpdateWin(), 0);
    EXPECT_EQ(m_options.SetCntrlState(401, XGUI_DISABLED), 1);
    EXPECT_EQ(m_options.SetCntrlState(12345, XGUI_DISABLED), 0);
    EXPECT_EQ(m_options.ExitWin(), 1);
    EXPECT_EQ(m_options.GetDialog(), nullptr);
    EXPECT_EQ(m_options.UpdateWin(), 0);
}

TEST_F(COptionsWinTest, AWindowTheScriptLacksIsRefused)
{
    EXPECT_EQ(m_options.ShowWin(&m_script, 999, 1, 2, nullptr, 0, nullptr), 0);
    // A refused window leaves no dialog behind, so no ExitWin is needed.
    EXPECT_EQ(m_options.GetDialog(), nullptr);
    EXPECT_EQ(m_options.GetDlgState(), 0);
}

TEST_F(COptionsWinTest, ReloadingKeepsTheWindow)
{
    ASSERT_EQ(m_options.ShowWin(&m_script, 306, 401, 0, nullptr, 0, nullptr), 1);
    // Reloading reads options.cfg back without adding the defaults: the
    // window's options are there once they were saved.
    ASSERT_EQ(m_options.Save(), 1) << CurrentError();
    EXPECT_EQ(m_options.Reset(), 1);
    EXPECT_NE(m_options.GetDialog(), nullptr);
    EXPECT_EQ(m_options.GetDlgState(), 1) << CurrentError();
}

} // namespace
