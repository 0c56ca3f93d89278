#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CMainClient.h"
#include "CProgramSteps.h"
#include "CValidate.h"
#include "ClientTestSupport.h"
#include "common/FVersionCallbacks.h"
#include "common/FVersionValidate.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/win/SGlobals.h"
#include "corekit/win/xHandler.h"
#include "xClientSystem.h"

namespace {

class CValidateTest : public CClientTest {
protected:
    void SetUp() override
    {
        CClientTest::SetUp();
        FVersion_ResetPassState();
        xSetUserWantToQuit(0);
    }
    void TearDown() override
    {
        glb->skipValidation = 0;
        xSetUserWantToQuit(0);
        CClientTest::TearDown();
    }
};

TEST_F(CValidateTest, WithTheSwitchOffNothingIsCheckedAndNoGameListed)
{
    glb->skipValidation = 1;
    CValidate validate;
    EXPECT_EQ(CValidate::Current(), &validate);
    EXPECT_EQ(validate.Validate(ClientScript()), 1);
    EXPECT_TRUE(validate.GetGames().empty());
    EXPECT_EQ(glb->winCtrl->FindEntry(kValidateWindow), nullptr);
}

TEST_F(CValidateTest, OnlyAvailableGamesEnterTheListAndTheStepsThatChangeFilesRefuse)
{
    glb->skipValidation = 1;
    CValidate validate;
    ASSERT_EQ(validate.Validate(ClientScript()), 1);
    const SFVersionCallbacks& callbacks = FVersion_Callbacks();
    ASSERT_NE(callbacks.moduleAvailable, nullptr);
    EXPECT_EQ(callbacks.moduleAvailable("qj", 1, "Game", nullptr), 1);
    EXPECT_EQ(callbacks.moduleAvailable("vq", 0, "Game", nullptr), 1);
    EXPECT_EQ(callbacks.moduleAvailable("cashier", 1, "Cashier", nullptr), 1);
    EXPECT_EQ(callbacks.moduleAvailable("games", 1, "Games", nullptr), 1);
    EXPECT_EQ(validate.GetGames(), (std::vector<std::string>{"qj"}));
    char* name = nullptr;
    EXPECT_EQ(callbacks.packFile(".", ".", "x", name), 0);
    EXPECT_EQ(callbacks.unpackFile(".", ".", "x.zpk", name), 0);
    EXPECT_EQ(callbacks.eraseFile("x"), 0);
    long aborted = 0;
    EXPECT_EQ(callbacks.download(nullptr, nullptr, aborted), 0);
    EXPECT_EQ(callbacks.copyFile("a", "b", "c"), 0);
    EXPECT_EQ(callbacks.checkProgress(), 1);
}

TEST_F(CValidateTest, AMissingCriticalFileFailsTheValidation)
{
    CProgramSteps steps;
    CMainClient client;
    ASSERT_EQ(client.StartUp(&steps, "", 0, "", 0, "", 0, nullptr, 0, 0), 1);
    // Without module lists the check itself fails; a missing critical file
    // reported by the checker fails it too.
    CValidate validate;
    xSetUserWantToQuit(1);
    EXPECT_EQ(validate.Validate(ClientScript()), 0);
    EXPECT_EQ(client.OwnMessageOpen(), 1) << "the player is told";
    client.CloseOwnMessage();
    FVersion_Callbacks().missingCriticalFiles();
    EXPECT_EQ(validate.GetMissingCritical(), 1);
}

TEST_F(CValidateTest, TheProgressWindowsCountTheirFiles)
{
    CCheckFiles check;
    ASSERT_EQ(check.Show(ClientScript(), 2, 40, 0), 1) << glb->error.GetError(nullptr);
    for (int i = 0; i < 40; ++i)
        check.Progress();
    EXPECT_EQ(check.GetCount(), 40);
    check.Close();
    check.Progress();
    EXPECT_EQ(check.GetCount(), 40) << "no window, no count";

    CUnpackFiles unpack;
    ASSERT_EQ(unpack.Show(ClientScript(), 3, nullptr), 1) << glb->error.GetError(nullptr);
    unpack.Progress("pics/client/lobby.jpg");
    unpack.Progress(std::string(500, 'n').c_str());
    EXPECT_EQ(unpack.GetCount(), 2);
    unpack.Close();

    CResData bare;
    EXPECT_EQ(check.Show(&bare, 1, 1, 0), 0);
    EXPECT_STREQ(glb->error.GetError(nullptr), "CCheckFiles::Show: Unable to create check files window\n");
    EXPECT_EQ(unpack.Show(&bare, 1, nullptr), 0);
    EXPECT_STREQ(glb->error.GetError(nullptr), "CUnpackFiles::Show: Unable to create check files window\n");
}

} // namespace
