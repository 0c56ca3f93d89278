#pragma once
// A fixture of the installer's windows: the staged screen test with the
// staged installer script loaded as the installer's script.

#include <gtest/gtest.h>

#include <memory>

#include "InstallerGlobals.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/testing/StagedScreenTest.h"

class CInstallScriptTest : public CStagedScreenTest {
protected:
    void SetUp() override
    {
        CStagedScreenTest::SetUp();
        m_script = std::make_unique<CResData>();
        ASSERT_EQ(m_script->Load(kInstallScriptFile), 1) << glb->error.GetError(nullptr);
        g_installScript = m_script.get();
    }
    void TearDown() override
    {
        g_installScript = nullptr;
        if (glb && glb->winCtrl)
            glb->winCtrl->RemoveAll();
        m_script.reset();
        CStagedScreenTest::TearDown();
    }

    std::unique_ptr<CResData> m_script;
};
