/*
 * Runs the client's start-up file check against a staged build and tests which games it offers,
 * when it stops the start, and how its progress windows count. The fixture resets the version
 * state before each test. The damage test mirrors the stage into the working folder, changes files
 * there and validates again. A CValidate gathers its games and its count of missing critical files
 * through callbacks, which two tests call by hand. The stage is only read, because the working
 * folders of other client tests link to it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CMainClient.h"
#include "CProgramSteps.h"
#include "CValidate.h"
#include "ClientTestSupport.h"
#include "common/versions/CFVModule.h"
#include "common/versions/CFVModuleHandler.h"
#include "common/versions/CFVNormFile.h"
#include "common/versions/FVersionCallbacks.h"
#include "common/versions/FVersionValidate.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/xCrc.h"
#include "corekit/xHandler.h"
#include "xClientSystem.h"

namespace {

namespace fs = std::filesystem;

const std::string kStage = CASINO_STAGE_DIR;

class CValidateTest : public CClientTest {
protected:
    void SetUp() override
    {
        CClientTest::SetUp();
        FVersion_ResetPassState();
        FVersion_SetDefaultCallbacks();
        xSetUserWantToQuit(0);
    }
    void TearDown() override
    {
        glb->skipValidation = 0;
        xSetUserWantToQuit(0);
        CClientTest::TearDown();
    }

    // The working folder as the staged one: its module lists (copies, the
    // check writes them back) and a link for every file they name, so
    // that a test can change one file of its own.
    static void MirrorStage()
    {
        // CClientTest::SetUp made these names links to the staged folders. Only the links go here;
        // if they stayed, the files below would be linked and damaged inside the stage itself.
        for (const char* folder : {"xrs", "pics", "fonts", "sounds", "music"})
            fs::remove(folder);
        for (const char* list : {"srvmap.lst", "filemap.lst", "modstatus.lst"})
            fs::copy_file(kStage + "/" + list, list);
        CFVModuleHandler local;
        // A fatal assertion leaves only this helper, so a caller has to wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_EQ(local.ReadModuleList("filemap.lst", 1), 1) << glb->error.GetError(nullptr);
        for (long m = 0; m < local.GetNumNormalModules(); ++m) {
            const CFVModule* module = local.GetNormalModule(m);
            for (long f = 0; f < module->GetNumNormFiles(); ++f) {
                const fs::path name = module->GetNormFile(f)->GetNormName();
                // A name such as vq.so has no folder, and its empty parent path cannot be created.
                if (name.has_parent_path())
                    fs::create_directories(name.parent_path());
                // The system resolves a relative link target from the link's own folder, so names
                // below xrs or pics need kStage to be an absolute path.
                fs::create_symlink(kStage + "/" + name.string(), name);
            }
        }
    }
    // A file of the folder replaced by a changed copy of the staged one.
    static void Damage(const std::string& name)
    {
        std::ifstream in(kStage + "/" + name, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The 11 extra bytes change both the size and the CRC, the two values the lists hold for a
        // file.
        bytes += "\n; damaged\n";
        // The name is a link so far; writing through it would change the staged file, so it is
        // removed first and a plain file takes its place.
        fs::remove(name);
        std::ofstream(name, std::ios::binary) << bytes;
    }
};

// The module lists the build stages describe the staged files as they are.
TEST_F(CValidateTest, TheStagedListsCarryTheStagedFilesWithTheirCrcs)
{
    for (const char* list : {"srvmap.lst", "filemap.lst"}) {
        CFVModuleHandler handler;
        ASSERT_EQ(handler.ReadModuleList((kStage + "/" + list).c_str(), 1), 1) << glb->error.GetError(nullptr);
        std::vector<std::string> games;
        long files = 0;
        for (long m = 0; m < handler.GetNumNormalModules(); ++m) {
            const CFVModule* module = handler.GetNormalModule(m);
            // Modules of class Game give the list of games in file order; a module of another
            // class must be a forced download.
            if (std::string(module->GetModClassName()) == "Game")
                games.emplace_back(module->GetModName());
            else
                EXPECT_EQ(module->GetModForcedDownload(), 1) << "the client's own files are critical";
            for (long f = 0; f < module->GetNumNormFiles(); ++f, ++files) {
                const CFVNormFile* entry = module->GetNormFile(f);
                const std::string path = kStage + "/" + entry->GetNormName();
                uint32_t crc = 0;
                ASSERT_EQ(xCalcFileCrc(path.c_str(), &crc, kCrcPolynomial), 1) << path;
                EXPECT_EQ(entry->GetNormCRC(), crc) << path;
                EXPECT_EQ(entry->GetNormFileSize(), fs::file_size(path)) << path;
            }
        }
        EXPECT_EQ(games, (std::vector<std::string>{"qj", "vq", "wq", "euro", "fwq", "qv", "zqt", "jz", "qk", "vz", "x3q", "zw2", "qf", "q7"})) << list;
        // Guards against modules without files, for which the inner loop would compare nothing and
        // pass.
        EXPECT_GT(files, 100) << list;
    }
}

TEST_F(CValidateTest, ADamagedOrMissingGameFileTakesTheGameOutAndAClientFileStopsTheStart)
{
    CProgramSteps steps;
    CMainClient client;
    ASSERT_EQ(client.StartUp(&steps, "", 0, "", 0, "", 0, nullptr, 0, 0), 1);
    ASSERT_NO_FATAL_FAILURE(MirrorStage());
    // A failed check waits for the player no longer than one pass.
    xSetUserWantToQuit(1);
    {
        CValidate validate;
        ASSERT_EQ(validate.Validate(ClientScript()), 1) << glb->error.GetError(nullptr);
        EXPECT_EQ(validate.GetGames(), (std::vector<std::string>{"qj", "vq", "wq", "euro", "fwq", "qv", "zqt", "jz", "qk", "vz", "x3q", "zw2", "qf", "q7"}));
        EXPECT_EQ(validate.GetMissingCritical(), 0);
    }
    Damage("xrs/qj_lobby.xrs");
    fs::remove("vq.so");
    // The European table's own script goes; the American and French tables
    // stay.
    Damage("xrs/euro_main.xrs");
    // The limits of one of the three-reel slot's variants are damaged: the
    // whole slot goes.
    Damage("xrs/vz2_limits.xrs");
    {
        CValidate validate;
        ASSERT_EQ(validate.Validate(ClientScript()), 1) << glb->error.GetError(nullptr);
        // Of the 14 games qj, vq, euro and vz are gone, which leaves 10 in their old order.
        EXPECT_EQ(validate.GetGames(), (std::vector<std::string>{"wq", "fwq", "qv", "zqt", "jz", "qk", "x3q", "zw2", "qf", "q7"})) << "only the whole game is offered";
        EXPECT_EQ(client.OwnMessageOpen(), 0) << "the games are not critical";
    }
    Damage("xrs/mc_main.xrs");
    {
        CValidate validate;
        EXPECT_EQ(validate.Validate(ClientScript()), 0);
        // The four games are still damaged here, so a count of 1 shows that game files do not add
        // to it.
        EXPECT_EQ(validate.GetMissingCritical(), 1);
        EXPECT_EQ(client.OwnMessageOpen(), 1) << "the player is told";
        client.CloseOwnMessage();
    }
}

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
    // With the check off Validate passes without module lists and lists nothing, so a name found
    // below comes from the calls made here.
    glb->skipValidation = 1;
    CValidate validate;
    ASSERT_EQ(validate.Validate(ClientScript()), 1);
    const SFVersionCallbacks& callbacks = FVersion_Callbacks();
    ASSERT_NE(callbacks.moduleAvailable, nullptr);
    EXPECT_EQ(callbacks.moduleAvailable("qj", 1, "Game", nullptr), 1);
    // The second argument tells whether the module is available. With 0 the callback still returns
    // 1, but vq stays out of the list.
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
    // Only the report adds to the count: the failed Validate above left it at 0.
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
    // After Close a call is accepted but leaves the count at 40.
    check.Progress();
    EXPECT_EQ(check.GetCount(), 40) << "no window, no count";

    CUnpackFiles unpack;
    ASSERT_EQ(unpack.Show(ClientScript(), 3, nullptr), 1) << glb->error.GetError(nullptr);
    unpack.Progress("pics/client/lobby.jpg");
    unpack.Progress(std::string(500, 'n').c_str());
    EXPECT_EQ(unpack.GetCount(), 2);
    unpack.Close();

    // Resources without any window definition, so Show cannot create its window and returns 0 with
    // an error text.
    CResData bare;
    EXPECT_EQ(check.Show(&bare, 1, 1, 0), 0);
    EXPECT_STREQ(glb->error.GetError(nullptr), "CCheckFiles::Show: Unable to create check files window\n");
    EXPECT_EQ(unpack.Show(&bare, 1, nullptr), 0);
    EXPECT_STREQ(glb->error.GetError(nullptr), "CUnpackFiles::Show: Unable to create check files window\n");
}

} // namespace
