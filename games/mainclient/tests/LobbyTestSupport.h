#pragma once
// Support of the tests of the lobby's small services: a window of a test
// script with two lights (10 and 11) and the alert text 229, whose "Data"
// chunk each test gives.

#include <memory>
#include <string>

#include "CAlertMessage.h"
#include "ClientTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CMultiEdit.h"
#include "corekit/gui/CResData.h"

// A window with two lights A and B, the alert text 229, and the step lists
// and alert data of the "Data" chunk given.
inline std::string Script(const std::string& data)
{
    return "; script\n"
           "{ = Defines\n IDW_TEST = 4000\n LIGHT_A = 10\n LIGHT_B = 11\n NOTHING = 0\n ALERT = 229\n}\n"
           "{ = Data\n"
        + data
        + "\n}\n"
          "{ = Window, IDW_TEST\n Create = \"\", 0, 0, 800, 600, 0\n"
          " { = Static, LIGHT_A\n  Create = \"A\", 10, 10, 20, 20, 0\n }\n"
          " { = Static, LIGHT_B\n  Create = \"B\", 40, 10, 20, 20, 0\n }\n"
          " { = MultiEdit, ALERT\n  Create = \"\", 40, 300, 720, 40, 250, CNTRL_TRANSPARENT|CNTRL_READONLY\n }\n"
          "}\n";
}

class CLobbyServicesTest : public CClientTest {
protected:
    void TearDown() override
    {
        if (m_window)
            m_window->Destroy();
        m_window.reset();
        m_script.reset();
        CClientTest::TearDown();
    }
    void Make(const std::string& data)
    {
        if (m_window)
            m_window->Destroy();
        m_window.reset();
        std::string text = Script(data);
        m_script = std::make_unique<CResData>();
        ASSERT_EQ(m_script->Import(text.data()), 1) << glb->error.GetError(nullptr);
        m_window = std::make_unique<CDialog>();
        ASSERT_EQ(m_window->Create(m_script.get(), 4000, nullptr, 0, nullptr), 1) << glb->error.GetError(nullptr);
    }
    long State(long id) { return m_window->GetCtrl(id)->GetState(); }
    // The alert control's text, its lines joined.
    std::string Alert()
    {
        auto* lines = dynamic_cast<CMultiEdit*>(m_window->GetCtrl(kAlertControl));
        char* text = nullptr;
        if (!lines || !lines->GetTextBuffer(text) || !text)
            return "";
        std::string joined;
        for (const char* p = text; *p; ++p)
            if (*p != '\n')
                joined += *p;
        xFreeMem(text, __FILE__, __LINE__);
        return joined;
    }
    static void Pass(unsigned long ms)
    {
        FakeClock::Advance(ms);
        xUpdateObjTimers();
    }

    std::unique_ptr<CResData> m_script;
    std::unique_ptr<CDialog> m_window;
};
