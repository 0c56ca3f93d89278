// The module pipeline in a scratch working folder: modules unpacked from
// packed files that lie in the folder or on a setup medium, statuses set,
// failures named, and removals that keep the files other installed modules
// still list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "InstallerSettings.h"
#include "KException.h"
#include "KInstaller.h"
#include "common/versions/CFVModule.h"
#include "common/versions/CFVModuleHandler.h"
#include "corekit/CArchive.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xCrc.h"
#include "modstatus.h"
#include "startup.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kLocalOnly = kSettingDisableDownload | kSettingDisableInstallFromCd;

class KInstallerTest : public CGlobalsTest {
protected:
    // gtest constructs the fixture before it calls SetUp, so server already exists here; the
    // callbacks are registered before a test body adds its first module to it.
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        RegisterVersionCallbacks();
    }
    // The parent folders come first because an ofstream does not create them. Binary mode keeps
    // "\r\n" as given, and the temporary stream closes at the end of its statement, so the file is
    // complete when Write returns.
    static void Write(const std::string& name, const std::string& text)
    {
        xCreateDirsForFile(name.c_str());
        std::ofstream(name, std::ios::binary) << text;
    }
    static bool Exists(const std::string& name) { return fs::exists(name); }
    // A file that is missing reads as an empty string, so a comparison with expected text fails
    // without a crash.
    static std::string Read(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Replaces the whole status file: { "qj", 0 } becomes the line "modstatus = qj, 0", which
    // Status reads back as item 0 and item 1.
    static void WriteStatus(const std::vector<std::pair<std::string, long>>& items)
    {
        std::string text;
        for (const auto& [name, status] : items)
            text += "modstatus = " + name + ", " + std::to_string(status) + "\n";
        Write(kModStatusFile, text);
    }
    // Returns -2 when the file cannot be loaded and -1 when no entry gives a status for the name,
    // so neither can be mistaken for the 0 and 1 that the tests write and expect.
    static long Status(const char* name)
    {
        CKCBL file;
        if (!file.Load(kModStatusFile))
            return -2;
        file.MainChunk();
        for (long more = file.FirstItem(); more; more = file.NextItem(0)) {
            long status = 0;
            if (std::string(file.GetString(0)) == name && file.GetLong(1, &status))
                return status;
        }
        return -1;
    }
    // An archive of (name, text) files at path; its CRC.
    static uint32_t MakeArchive(const std::string& path, const std::vector<std::pair<std::string, std::string>>& files)
    {
        // AddFile takes files from disk, so each text is staged below src and stored under its own
        // name. The checks here are EXPECT because gtest's ASSERT macros need a function that
        // returns void.
        fs::create_directories("src");
        CArchive archive;
        EXPECT_EQ(archive.OpenNew(path.c_str()), 1);
        for (const auto& [name, text] : files) {
            Write("src/" + name, text);
            EXPECT_EQ(archive.AddFile(("src/" + name).c_str(), name.c_str()), 1);
        }
        // Closed before the checksum is taken, so that the CRC covers the finished file. The
        // medium tests pass this CRC on to Module.
        archive.Close();
        fs::remove_all("src");
        uint32_t crc = 0;
        EXPECT_EQ(xCalcFileCrc(path.c_str(), &crc, 0x04C11DB7), 1);
        return crc;
    }
    // A module of the server list, listing its plug-in and its main script,
    // and a game module for it.
    GamestxtCFVModule& Module(const std::string& name, uint32_t crc = 0)
    {
        // The tests with archives in the folder leave crc at 0 and the module is still installed;
        // the medium tests have to list the archive's real CRC.
        EXPECT_EQ(server.AddModule(name.c_str(), name.c_str(), "Game", (name + ".pak").c_str(), 100, crc,
                      CFVModule::kModeNormal, 0),
            1);
        // For "qj" these are "qj.so" and "xrs/qj_main.xrs". An archive may hold fewer files than
        // its module lists, but none that the module does not list.
        for (const std::string& file : { name + ".so", "xrs/" + name + "_main.xrs" })
            EXPECT_EQ(server.AddNormalFile(name.c_str(), 1, file.c_str(), 1, 1, 1, 1, 0, nullptr, 0, 0, 0, 0), 1);
        auto module = std::make_unique<GamestxtCFVModule>();
        module->SetModName(name.c_str());
        module->SetModPackedFileName((name + ".pak").c_str());
        // The vector holds pointers, so a reference returned earlier stays valid when a later call
        // makes the vector grow. The pipelines keep working with these addresses after this call.
        modules.push_back(std::move(module));
        return *modules.back();
    }
    // filemap.lst: each module with its files.
    static void WriteFileMap(const std::vector<std::pair<std::string, std::vector<std::string>>>& map)
    {
        // The map is built in a handler of its own, so the files listed in filemap.lst can differ
        // from those in server. A failed ASSERT leaves only this function, not the test that
        // called it.
        CFVModuleHandler handler;
        for (const auto& [name, files] : map) {
            ASSERT_EQ(handler.AddModule(name.c_str(), name.c_str(), "Game", (name + ".pak").c_str(), 100, 1,
                          CFVModule::kModeNormal, 0),
                1);
            for (const std::string& file : files)
                ASSERT_EQ(handler.AddNormalFile(name.c_str(), 1, file.c_str(), 1, 1, 1, 1, 0, nullptr, 0, 0, 0, 0), 1);
        }
        ASSERT_EQ(handler.WriteModuleList("filemap.lst", 1), 1) << glb->error.GetError(nullptr);
    }
    // Ticks until idle; the text of a KException, empty without one.
    static std::string Run(KInstaller& pipeline)
    {
        // The cap keeps a pipeline that never becomes idle from hanging the test. Reaching it also
        // gives an empty text, so tests check states, files or counts besides the text.
        try {
            for (int pass = 0; pass < 1000 && pipeline.Ticker(); ++pass) { }
        } catch (const KException& e) {
            return e.GetMessage();
        }
        return "";
    }

    // Pipelines get the address of this list, so it is a fixture member and outlives those made in
    // a test body.
    CFVModuleHandler server;
    std::vector<std::unique_ptr<GamestxtCFVModule>> modules;
};

TEST_F(KInstallerTest, ModulesLyingInTheFolderAreUnpackedAndMarkedInstalled)
{
    WriteStatus({ { "qj", 0 }, { "vq", 0 } });
    MakeArchive("qj.pak", { { "qj.so", "blackjack" }, { "xrs/qj_main.xrs", "; script" } });
    MakeArchive("vq.pak", { { "vq.so", std::string(5000, 'v') } });
    // The pipeline is given the list while it is still empty; Module fills it afterwards, before
    // the first Ticker call.
    KInstaller pipeline(&server, kLocalOnly);
    pipeline.AddDownloadModule(&Module("qj"));
    pipeline.AddDownloadModule(&Module("vq"));
    EXPECT_EQ(Run(pipeline), "");
    EXPECT_EQ(pipeline.GetState(), KInstaller::kIdle);
    EXPECT_EQ(Status("qj"), 1);
    EXPECT_EQ(Status("vq"), 1);
    EXPECT_TRUE(Exists("qj.so"));
    EXPECT_TRUE(Exists("xrs/qj_main.xrs"));
    EXPECT_EQ(fs::file_size("vq.so"), 5000u);
    // The packed files go once every file in them is written.
    EXPECT_FALSE(Exists("qj.pak"));
    EXPECT_FALSE(Exists("vq.pak"));
    EXPECT_EQ(pipeline.PipelineCount(), 0);
}

TEST_F(KInstallerTest, AModuleThatCannotBeUnpackedIsNamedAndKeepsItsStatus)
{
    WriteStatus({ { "qj", 0 }, { "vq", 0 } });
    MakeArchive("qj.pak", { { "qj.so", "blackjack" } });
    Write("vq.pak", "this is no archive at all");
    KInstaller pipeline(&server, kLocalOnly);
    // The broken module is queued first, so the test also shows that its failure does not keep the
    // next one from being installed.
    pipeline.AddDownloadModule(&Module("vq"));
    pipeline.AddDownloadModule(&Module("qj"));
    // Run stops at the first KException, yet qj must be installed and the state idle afterwards.
    // The failure is therefore thrown only when the whole queue has been worked through.
    const std::string error = Run(pipeline);
    EXPECT_NE(error.find("vq"), std::string::npos) << error;
    EXPECT_EQ(error.find("qj"), std::string::npos) << error;
    EXPECT_EQ(Status("vq"), 0);
    EXPECT_EQ(Status("qj"), 1);
    EXPECT_EQ(pipeline.GetState(), KInstaller::kIdle);
}

TEST_F(KInstallerTest, AnArchiveHoldingFilesItsModuleDoesNotListWritesNothing)
{
    WriteStatus({ { "qj", 0 }, { "vq", 1 } });
    Write("vq.so", "video poker");
    Write("c2user.db", "the player's money");
    Write("xrs/filemap.xrs", "the info server");
    // Made once before the loop, so that server gets a single qj entry which the three rounds
    // share.
    GamestxtCFVModule& qj = Module("qj");
    for (const char* stranger : { "vq.so", "c2user.db", "xrs/filemap.xrs" }) {
        // The listed qj.so comes first in the archive. Unpacking file by file would already have
        // written it when the stranger turns up, so the names have to be checked before anything
        // is written.
        MakeArchive("qj.pak", { { "qj.so", "blackjack" }, { stranger, "overwritten" } });
        // Declared inside the loop so that it is destroyed at the end of each round; a second
        // pipeline is refused while one exists.
        KInstaller pipeline(&server, kLocalOnly);
        pipeline.AddDownloadModule(&qj);
        const std::string error = Run(pipeline);
        EXPECT_NE(error.find(std::string("qj (its archive holds \"") + stranger + "\", which is no file of qj"),
            std::string::npos)
            << error;
        EXPECT_EQ(Status("qj"), 0) << stranger;
        EXPECT_FALSE(Exists("qj.so")) << stranger;
        EXPECT_FALSE(Exists("install.stage")) << stranger;
        fs::remove("qj.pak");
    }
    EXPECT_EQ(Read("vq.so"), "video poker");
    EXPECT_EQ(Read("c2user.db"), "the player's money");
    EXPECT_EQ(Read("xrs/filemap.xrs"), "the info server");
    EXPECT_EQ(Status("vq"), 1);
}

TEST_F(KInstallerTest, AnUpdateThatFailsHalfWayKeepsTheOldModuleWhole)
{
    WriteStatus({ { "qj", 1 } });
    Write("qj.so", "old blackjack");
    Write("xrs/qj_main.xrs", "; old script");
    // The archive ends inside its second file, as a disk that filled up
    // leaves it: the first file would unpack, the second cannot.
    std::string noise(4000, 0);
    // A fixed seed gives the same bytes on each run, and they hardly compress, so the second file
    // stays large enough for the cut of 100 bytes to fall inside it. The unsigned product wraps
    // and the top byte is taken: the first step gives 3429651764, whose top byte is 204.
    uint32_t seed = 7;
    for (char& c : noise)
        c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    MakeArchive("qj.pak", { { "xrs/qj_main.xrs", "; new script" }, { "qj.so", noise } });
    fs::resize_file("qj.pak", fs::file_size("qj.pak") - 100);
    GamestxtCFVModule& qj = Module("qj");
    {
        // The inner block ends this pipeline's life before the second one is constructed below.
        KInstaller pipeline(&server, kLocalOnly);
        pipeline.AddDownloadModule(&qj);
        const std::string error = Run(pipeline);
        EXPECT_NE(error.find("qj"), std::string::npos) << error;
        // The new script comes before the damage in the archive, so finding the old text here
        // shows that no file of the module is replaced until all of them have been unpacked.
        EXPECT_EQ(Read("xrs/qj_main.xrs"), "; old script");
        EXPECT_EQ(Read("qj.so"), "old blackjack");
        EXPECT_EQ(Status("qj"), 1) << "the old module is still whole";
        EXPECT_FALSE(Exists("install.stage"));
    }
    // A whole archive then replaces both.
    MakeArchive("qj.pak", { { "xrs/qj_main.xrs", "; new script" }, { "qj.so", "new blackjack" } });
    KInstaller again(&server, kLocalOnly);
    again.AddDownloadModule(&qj);
    EXPECT_EQ(Run(again), "");
    EXPECT_EQ(Read("xrs/qj_main.xrs"), "; new script");
    EXPECT_EQ(Read("qj.so"), "new blackjack");
}

TEST_F(KInstallerTest, ASecondPipelineIsRefused)
{
    KInstaller pipeline(&server, kLocalOnly);
    // The constructor throws while another KInstaller lives, which is why tests that need two
    // pipelines end the first one before they make the second.
    EXPECT_THROW(KInstaller second(&server, kLocalOnly), KException);
}

TEST_F(KInstallerTest, TheSetupMediumIsUsedWhenEveryModuleOnItIsWhole)
{
    WriteStatus({ { "qj", 0 } });
    fs::create_directories("medium");
    const uint32_t crc = MakeArchive("medium/qj.pak", { { "qj.so", "from the medium" } });
    Write("medium/setup.exe", "setup");
    // This log leads the pipeline to the medium: its Source line names setup.exe by absolute path,
    // and the packed files lie in the same folder.
    Write("INSTALL.LOG", "Language: 0\r\nSource: " + fs::absolute("medium/setup.exe").string() + "\r\nEnd: 1\r\n");
    KInstaller pipeline(&server, kSettingDisableDownload);
    pipeline.AddDownloadModule(&Module("qj", crc));
    EXPECT_EQ(Run(pipeline), "");
    EXPECT_EQ(Status("qj"), 1);
    EXPECT_TRUE(Exists("qj.so"));
    // The medium keeps its copy.
    EXPECT_TRUE(Exists("medium/qj.pak"));
}

TEST_F(KInstallerTest, AMediumFileWithAWrongChecksumIsNotCopied)
{
    WriteStatus({ { "qj", 0 } });
    fs::create_directories("medium");
    const uint32_t crc = MakeArchive("medium/qj.pak", { { "qj.so", "from the medium" } });
    Write("medium/setup.exe", "setup");
    Write("INSTALL.LOG", "Source: " + fs::absolute("medium/setup.exe").string() + "\r\n");
    KInstaller pipeline(&server, kSettingDisableDownload);
    // Flipping the lowest bit gives a CRC that is sure to differ from the archive's, while
    // everything else about the medium is as in the test before.
    pipeline.AddDownloadModule(&Module("qj", crc ^ 1));
    // The step is called directly and not through Run, so its result of 0 can be checked by
    // itself.
    EXPECT_EQ(pipeline.GetModulesFromCD(), 0);
    EXPECT_FALSE(Exists("qj.pak"));
}

// With DISABLE_INSTALLFROMCD the setup medium is never looked at, whole as
// its copy is: the module stays where it was.
TEST_F(KInstallerTest, WithInstallFromTheMediumSwitchedOffTheMediumIsNeverLookedAt)
{
    WriteStatus({ { "qj", 0 } });
    fs::create_directories("medium");
    const uint32_t crc = MakeArchive("medium/qj.pak", { { "qj.so", "from the medium" } });
    Write("medium/setup.exe", "setup");
    Write("INSTALL.LOG", "Source: " + fs::absolute("medium/setup.exe").string() + "\r\n");
    KInstaller pipeline(&server, kLocalOnly);
    // The listed CRC is the right one, so only the setting can be the reason that the medium's
    // copy is not used.
    pipeline.AddDownloadModule(&Module("qj", crc));
    const std::string error = Run(pipeline);
    EXPECT_NE(error.find("qj"), std::string::npos) << error;
    EXPECT_FALSE(Exists("qj.pak"));
    EXPECT_FALSE(Exists("qj.so"));
    EXPECT_EQ(Status("qj"), 0);
}

// A module added while the pipeline unpacks waits in the late list and is
// installed by the run that follows.
TEST_F(KInstallerTest, AModuleAddedWhileUnpackingWaitsInTheLateListAndThenRuns)
{
    WriteStatus({ { "qj", 0 }, { "vq", 0 } });
    MakeArchive("qj.pak", { { "qj.so", "blackjack" } });
    MakeArchive("vq.pak", { { "vq.so", "stud" } });
    KInstaller pipeline(&server, kLocalOnly);
    pipeline.AddDownloadModule(&Module("qj"));
    GamestxtCFVModule& vq = Module("vq");
    // Ticks one step at a time and stops on entering kUnpack. The ASSERT below guards the rest,
    // since a module added in another state would not test the late list.
    for (int pass = 0; pass < 100 && pipeline.GetState() != KInstaller::kUnpack; ++pass)
        pipeline.Ticker();
    ASSERT_EQ(pipeline.GetState(), KInstaller::kUnpack);
    pipeline.AddDownloadModule(&vq);
    EXPECT_EQ(pipeline.LateCount(), 1);
    EXPECT_EQ(pipeline.PipelineCount(), 1);
    // One Run has to finish both modules. It stops at the first zero from Ticker, so Ticker must
    // stay nonzero from the end of the first run into the late module's run.
    EXPECT_EQ(Run(pipeline), "");
    EXPECT_EQ(pipeline.LateCount(), 0);
    EXPECT_EQ(pipeline.PipelineCount(), 0);
    EXPECT_EQ(Status("qj"), 1);
    EXPECT_EQ(Status("vq"), 1);
    EXPECT_TRUE(Exists("vq.so"));
}

// Three modules, "shared.txt" listed by two of them: which files a removal
// leaves, by the statuses of the others and the removal's delete flag.
struct TRemovalCase {
    // Used as the test's name suffix, so it has to be unique and made of characters gtest accepts
    // there: letters, digits and underscores.
    const char* name;
    std::vector<std::string> removed;
    long deleteFlag;
    // With 0, vq.so and shared.txt still lie on disk and in the file map, but vq does not count as
    // installed and so protects nothing.
    long vqStatus;
    std::set<std::string> left;
};

class KInstallerRemovalTest : public KInstallerTest, public ::testing::WithParamInterface<TRemovalCase> { };

TEST_P(KInstallerRemovalTest, RemovalDeletesOnlyFilesNoRemainingInstalledModuleLists)
{
    const TRemovalCase& c = GetParam();
    WriteStatus({ { "qj", 1 }, { "vq", c.vqStatus }, { "qk", 1 } });
    WriteFileMap({ { "qj", { "qj.so", "shared.txt" } }, { "vq", { "vq.so", "shared.txt" } }, { "qk", { "qk.so" } } });
    for (const char* file : { "qj.so", "vq.so", "qk.so", "shared.txt" })
        Write(file, file);
    KInstaller pipeline(&server, kLocalOnly);
    for (const std::string& name : c.removed) {
        // Module lists only the plug-in and the main script in server. That shared.txt can be
        // deleted shows that a removal takes its files from filemap.lst.
        GamestxtCFVModule& module = Module(name);
        module.SetDeleteFlag(c.deleteFlag);
        pipeline.AddDeleteModule(&module);
    }
    EXPECT_EQ(Run(pipeline), "");
    std::set<std::string> left;
    for (const char* file : { "qj.so", "vq.so", "qk.so", "shared.txt" })
        if (Exists(file))
            left.insert(file);
    EXPECT_EQ(left, c.left);
    // The status goes to 0 in the case without the delete flag too; the flag decides about the
    // files alone.
    for (const std::string& name : c.removed)
        EXPECT_EQ(Status(name.c_str()), 0) << name;
    EXPECT_EQ(Status("qk"), 1);
    // The removed modules' entries left the file map.
    CFVModuleHandler map;
    ASSERT_EQ(map.ReadModuleList("filemap.lst", 1), 1);
    for (const std::string& name : c.removed) {
        // The module itself is still found in the map and only its file list is empty. FindModule
        // also makes it the current module, which the next line relies on.
        ASSERT_EQ(map.FindModule(name.c_str()), 1);
        EXPECT_EQ(map.GetCurrModule()->GetNumNormFiles(), 0) << name;
    }
}

// In the second case vq has status 0, so shared.txt goes with qj.so, while vq.so stays because vq
// itself is not being removed. In the third case vq has status 1 but is removed in the same run,
// so it no longer protects shared.txt.
INSTANTIATE_TEST_SUITE_P(Cases, KInstallerRemovalTest,
    ::testing::Values(
        TRemovalCase { "SharedFileStaysForAnInstalledModule", { "qj" }, 1, 1, { "vq.so", "qk.so", "shared.txt" } },
        TRemovalCase { "SharedFileGoesWhenItsOtherModuleIsNotInstalled", { "qj" }, 1, 0, { "vq.so", "qk.so" } },
        TRemovalCase { "SharedFileGoesWhenBothOwnersAreRemoved", { "qj", "vq" }, 1, 1, { "qk.so" } },
        TRemovalCase { "NothingIsDeletedWithoutTheDeleteFlag", { "qj" }, 0, 1,
            { "qj.so", "vq.so", "qk.so", "shared.txt" } }),
    [](const ::testing::TestParamInfo<TRemovalCase>& info) { return std::string(info.param.name); });

TEST_F(KInstallerTest, AModuleTheFileMapLacksOnlyLosesItsStatus)
{
    WriteStatus({ { "qj", 1 }, { "zz", 1 } });
    WriteFileMap({ { "qj", { "qj.so" } } });
    Write("qj.so", "x");
    KInstaller pipeline(&server, kLocalOnly);
    GamestxtCFVModule& module = Module("zz");
    // The flag asks for the files to be deleted, but filemap.lst has no entry for zz. That must
    // not raise an error, nor touch the files of qj.
    module.SetDeleteFlag(1);
    pipeline.AddDeleteModule(&module);
    EXPECT_EQ(Run(pipeline), "");
    EXPECT_EQ(Status("zz"), 0);
    EXPECT_EQ(Status("qj"), 1);
    EXPECT_TRUE(Exists("qj.so"));
}

TEST_F(KInstallerTest, DownloadFailuresHaveTheirTexts)
{
    EXPECT_STREQ(InstallerDownloadFailure(3), "Unable to logon to ftp server");
    EXPECT_STREQ(InstallerDownloadFailure(4), "Unable to connect to ftp server");
    EXPECT_STREQ(InstallerDownloadFailure(10), "Incorrect checksum when downloading");
    // Codes without a text give a null pointer and not an empty string, so a caller has to test
    // the result before using it as text.
    EXPECT_EQ(InstallerDownloadFailure(11), nullptr);
    EXPECT_EQ(InstallerDownloadFailure(0), nullptr);
}

} // namespace
