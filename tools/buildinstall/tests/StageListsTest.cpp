/*
 * Checks StageModuleLists and MatchFilePattern against a small staged folder and a recipe of two
 * modules. The fixture writes both anew for each test, StageModuleLists turns them into
 * srvmap.lst, filemap.lst and modstatus.lst inside the folder, and the tests read the lists back
 * through CFVModuleHandler or run FVersion_ValidateFiles over them. The validator answers through
 * plain function callbacks, so its findings are gathered in static members that Check empties
 * before a pass and copies out after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "StageLists.h"
#include "common/versions/CFVModule.h"
#include "common/versions/CFVModuleHandler.h"
#include "common/versions/CFVNormFile.h"
#include "common/versions/FVersionCallbacks.h"
#include "common/versions/FVersionValidate.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xCrc.h"

namespace {

namespace fs = std::filesystem;

TEST(StageListsPatternTest, StarsStandForAnyRunOfCharacters)
{
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"qj.so", "qj.so", true},
        {"qj.so", "qj.so.1", false},
        {"qj.so", "vq.so", false},
        {"xrs/qj_*", "xrs/qj_main.xrs", true},
        {"xrs/qj_*", "xrs/vq_main.xrs", false},
        {"xrs/*", "xrs/sub/deep.xrs", true},
        {"*", "anything/at/all", true},
        {"pics/lobby/qj*", "pics/lobby/qj.bmp", true},
        {"pics/lobby/qj*", "pics/lobby/q.bmp", false},
        {"sounds/*/vq_*.wav", "sounds/dealer/vq_ace.wav", true},
        {"sounds/*/vq_*.wav", "sounds/dealer/vq_ace.mid", false},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXcYb", false},
        {"", "", true},
        {"", "x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchFilePattern(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
    // A null pattern matches nothing.
    EXPECT_FALSE(MatchFilePattern(nullptr, "x"));
}

class StageListsTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        FVersion_SetDefaultCallbacks();
        // The callbacks and the pass state belong to no object, so they are reset here lest one
        // test's leftovers reach the next in the same process.
        FVersion_ResetPassState();
        fs::create_directories("stage/xrs");
        fs::create_directories("stage/pics/lobby");
        Write("stage/qj.so", "blackjack code");
        Write("stage/xrs/qj_main.xrs", "; script\n{ = Main\n}\n");
        Write("stage/xrs/mc_main.xrs", "; script\n{ = Main\n}\n");
        Write("stage/pics/lobby/qj.bmp", "lobby button");
        Write("stage/casino", "the program, not listed");
        Write("recipe.lst", "{ = module, qj\n    Description = Blackjack\n    Classname = Game\n    Mode = Normal\n"
                            "    MustDownload = FALSE\n    File = qj.so\n    File = \"xrs/qj_*\"\n"
                            "    File = \"pics/lobby/qj*\"\n}\n"
                            "{ = module, Casino\n    Description = Client\n    Classname = Client\n"
                            "    Mode = Normal\n    MustDownload = TRUE\n    File = \"xrs/*\"\n    File = \"pics/*\"\n}\n");
    }
    void TearDown() override
    {
        // Takes the fixture's own callbacks out again before the base class tears down.
        FVersion_SetDefaultCallbacks();
        CGlobalsTest::TearDown();
    }
    // Replaces a file that is already there. Binary mode keeps the bytes, and so the size and CRC,
    // just as given, and the temporary stream closes the file before the next statement reads it.
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    static std::vector<std::string> s_available;
    static long s_missing;
    // Notes only the modules reported as available, in the order of the reports, so a test can
    // compare the order too.
    static long Available(const char* name, long available, const char*, CKCBL*)
    {
        if (available)
            s_available.emplace_back(name);
        return 1;
    }
    static void Missing() { ++s_missing; }

    // The offline pass in the folder: the modules it reports available.
    static long Check(std::vector<std::string>& available, long& missing)
    {
        s_available.clear();
        s_missing = 0;
        FVersion_SetCallBack_ModuleAvailable(Available);
        FVersion_SetCallBack_MissingCriticalFiles(Missing);
        // The list names are given relative to the staged folder, so the pass runs from inside it.
        // The old directory is restored before the caller checks anything, since the tests' own
        // paths begin with "stage/".
        const fs::path old = fs::current_path();
        fs::current_path("stage");
        const long result = FVersion_ValidateFiles("srvmap.lst", "filemap.lst", "modstatus.lst", 0, 0);
        fs::current_path(old);
        available = s_available;
        missing = s_missing;
        return result;
    }
};

std::vector<std::string> StageListsTest::s_available;
long StageListsTest::s_missing = 0;

TEST_F(StageListsTest, EachFileGoesToTheFirstModuleThatMatchesWithItsCrcAndSize)
{
    ASSERT_EQ(StageModuleLists("recipe.lst", "stage"), 1) << glb->error.GetError(nullptr);
    // Both lists must carry the same modules and files, so they go through the same checks.
    for (const char* name : {"srvmap.lst", "filemap.lst"}) {
        CFVModuleHandler list;
        ASSERT_EQ(list.ReadModuleList((std::string("stage/") + name).c_str(), 1), 1) << glb->error.GetError(nullptr);
        // An assertion rather than an expectation, because the two modules are fetched by index
        // right after.
        ASSERT_EQ(list.GetNumNormalModules(), 2);
        const CFVModule* qj = list.GetNormalModule(0);
        const CFVModule* casino = list.GetNormalModule(1);
        EXPECT_STREQ(qj->GetModClassName(), "Game");
        EXPECT_EQ(qj->GetModForcedDownload(), 0);
        EXPECT_EQ(casino->GetModForcedDownload(), 1);
        std::vector<std::string> qjFiles;
        std::vector<std::string> casinoFiles;
        for (long i = 0; i < qj->GetNumNormFiles(); ++i)
            qjFiles.emplace_back(qj->GetNormFile(i)->GetNormName());
        for (long i = 0; i < casino->GetNumNormFiles(); ++i)
            casinoFiles.emplace_back(casino->GetNormFile(i)->GetNormName());
        // The files stand in the order of their paths, not of the recipe, which names qj.so before
        // the picture.
        EXPECT_EQ(qjFiles, (std::vector<std::string>{"pics/lobby/qj.bmp", "qj.so", "xrs/qj_main.xrs"}));
        EXPECT_EQ(casinoFiles, (std::vector<std::string>{"xrs/mc_main.xrs"})) << "the program matches no pattern";
        for (long i = 0; i < qj->GetNumNormFiles(); ++i) {
            const CFVNormFile* entry = qj->GetNormFile(i);
            const std::string path = std::string("stage/") + entry->GetNormName();
            uint32_t crc = 0;
            // The CRC is worked out again from the staged file, so the entry is held against the
            // bytes on disk and not against a fixed number.
            ASSERT_EQ(xCalcFileCrc(path.c_str(), &crc, kCrcPolynomial), 1);
            EXPECT_EQ(entry->GetNormCRC(), crc) << path;
            EXPECT_EQ(entry->GetNormFileSize(), fs::file_size(path)) << path;
            // The packed name is the plain one with ".rpk" added, as "qj.so" becomes "qj.so.rpk",
            // while the packed CRC and size repeat those of the plain file.
            EXPECT_EQ(entry->GetPackedName(), std::string(entry->GetNormName()) + ".rpk");
            EXPECT_EQ(entry->GetPackedCRC(), crc);
            EXPECT_EQ(entry->GetPackedFileSize(), entry->GetNormFileSize());
        }
    }
    std::ifstream status("stage/modstatus.lst");
    const std::string text((std::istreambuf_iterator<char>(status)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("qj"), std::string::npos);
    EXPECT_NE(text.find("Casino"), std::string::npos);
}

TEST_F(StageListsTest, TheOfflineCheckFindsTheFolderCurrentAndCatchesAChangedOrMissingFile)
{
    // The lists are made once, and each later change to the folder is judged against them.
    ASSERT_EQ(StageModuleLists("recipe.lst", "stage"), 1) << glb->error.GetError(nullptr);
    std::vector<std::string> available;
    long missing = 0;
    ASSERT_EQ(Check(available, missing), 1) << glb->error.GetError(nullptr);
    EXPECT_EQ(available, (std::vector<std::string>{"qj", "Casino"}));
    EXPECT_EQ(missing, 0);

    // A damaged script of the game: the game is no longer offered.
    Write("stage/xrs/qj_main.xrs", "; script\n{ = Main\n    Damaged = 1\n}\n");
    // The pass still returns 1 with a damaged file in the folder; the harm shows only in what the
    // callbacks report, so the result alone does not tell whether a module is usable.
    ASSERT_EQ(Check(available, missing), 1) << glb->error.GetError(nullptr);
    EXPECT_EQ(available, (std::vector<std::string>{"Casino"}));
    EXPECT_EQ(missing, 0) << "a game is no critical module";

    // Put back, it is offered again.
    Write("stage/xrs/qj_main.xrs", "; script\n{ = Main\n}\n");
    // The same bytes give the same size and CRC again, and an earlier refusal does not stick to
    // the module.
    ASSERT_EQ(Check(available, missing), 1) << glb->error.GetError(nullptr);
    EXPECT_EQ(available, (std::vector<std::string>{"qj", "Casino"}));

    // A missing file of the client is a missing critical file.
    fs::remove("stage/xrs/mc_main.xrs");
    // The game stays available, as the removed script is listed under Casino alone.
    ASSERT_EQ(Check(available, missing), 1) << glb->error.GetError(nullptr);
    EXPECT_EQ(available, (std::vector<std::string>{"qj"}));
    EXPECT_EQ(missing, 1);
}

TEST_F(StageListsTest, ANamedFileThatIsNotStagedOrABadRecipeFailsTheBuildStep)
{
    // "qj.so" has no star, so it names one file that must be staged, unlike a pattern with a star.
    fs::remove("stage/qj.so");
    EXPECT_EQ(StageModuleLists("recipe.lst", "stage"), 0);
    EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("qj.so of module qj is not in stage"), std::string::npos)
        << glb->error.GetError(nullptr);
    // The step fails before srvmap.lst is written, so no list is left that describes an incomplete
    // folder.
    EXPECT_FALSE(fs::exists("stage/srvmap.lst"));

    EXPECT_EQ(StageModuleLists("no-such-recipe.lst", "stage"), 0);
    EXPECT_EQ(StageModuleLists("recipe.lst", "no-such-folder"), 0);
}

} // namespace
