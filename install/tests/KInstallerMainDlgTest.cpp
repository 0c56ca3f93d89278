// The installer's main window: the wizard's Back, Next and install buttons
// page by page over an off-screen screen with the staged installer script,
// and the file map's request against loopback info servers: the reason of
// the servers that failed, and F11 that stops it before any server is asked.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "InstallScriptTest.h"
#include "InstallerGlobals.h"
#include "KException.h"
#include "KInstallerMainDlg.h"
#include "common/testing/InfoTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"

namespace {

using KInstallerWizardTest = CInstallScriptTest;

TEST_F(KInstallerWizardTest, BackNextAndInstallFollowThePage)
{
    KInstallerMainDlg main;
    ASSERT_EQ(main.CreateMyGUI(), 1) << glb->error.GetError(nullptr);
    // The game list page and the two pre-registration pages.
    ASSERT_EQ(main.PageCount(), 3);
    const struct {
        long page;
        long back, next, install;
    } kRows[] = {
        // An installed casino with nothing chosen: the install button
        // decides on the game list page, and has nothing to do.
        { 0, XGUI_DISABLED, XGUI_HIDDEN, XGUI_DISABLED },
        { 1, XGUI_RELEASED, XGUI_RELEASED, XGUI_HIDDEN },
        // The last page: no Next.
        { 2, XGUI_RELEASED, XGUI_DISABLED, XGUI_HIDDEN },
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(testing::Message() << "page " << row.page);
        main.GoTo(row.page);
        main.UpdateButtons(0);
        EXPECT_EQ(main.GetCurrentPage(), row.page);
        EXPECT_EQ(main.GetCtrl(kBackButton)->GetState(), row.back);
        EXPECT_EQ(main.GetCtrl(kNextButton)->GetState(), row.next);
        EXPECT_EQ(main.GetCtrl(kInstallButton)->GetState(), row.install);
    }
    // Next past the last page comes back to the first; Back on the first
    // stays there.
    main.Next();
    EXPECT_EQ(main.GetCurrentPage(), 0);
    EXPECT_EQ(main.Back(), 0);
    EXPECT_EQ(main.GetCurrentPage(), 0);
    // While the installer waits for its start-up, Back and Cancel rest.
    main.GoTo(1);
    main.UpdateButtons(4);
    EXPECT_EQ(main.GetCtrl(kBackButton)->GetState(), XGUI_DISABLED);
    EXPECT_EQ(main.GetCtrl(kCancelButton)->GetState(), XGUI_DISABLED);
}

// A keyboard on which F11 is held.
class CF11Keyboard : public CKeyboardBase {
public:
    long IsPressed(unsigned short key) override { return key == XKEY_F11 ? 1 : 0; }
    void AddKeyToQueue(unsigned short, short, short) override { }
    void SetKeyState(unsigned short, short) override { }
};

using KInstallerFileMapTest = CInfoTest;

TEST_F(KInstallerFileMapTest, TheRequestEndsWithTheReasonOfTheServersThatFailedOrAtF11)
{
    CInfoPeer& refusing = AddPeer();
    refusing.Script().admission = TInfoPeerScript::EAdmission::Refuse;
    const struct {
        const char* what;
        std::vector<TInfoServerLine> servers;
        bool f11;
        const char* reason;
        long served;
    } kRows[] = {
        { "nobody answers", { Line(DeadPort()), Line(DeadPort()) }, false, "The info server cannot be reached.", 0 },
        { "one refuses, the next cannot be reached", { Line(refusing.Port()), Line(DeadPort()) }, false,
            "The casino is closed for maintenance", 1 },
        { "F11 held", { Line(refusing.Port()) }, true, "Aborted", 1 },
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.what);
        WriteScript(row.servers);
        CF11Keyboard keyboard;
        if (row.f11)
            glb->keyboard = &keyboard;
        KInstallerMainDlg main;
        std::string reason;
        try {
            main.GetFileMap();
        } catch (const KException& e) {
            reason = e.GetMessage();
        }
        glb->keyboard = nullptr;
        EXPECT_NE(reason.find(row.reason), std::string::npos) << reason;
        EXPECT_EQ(refusing.Served(), row.served);
    }
}

} // namespace
