/*
 * Checks the installed status kept in modstatus.lst and the game list built from it. The tests
 * write the file, load it into a CKCBL, call a status function and mostly read the file back
 * through a fresh object, so they see what was saved and not just what is in memory. BuildGameList
 * then joins that file with the server's module list and the games files, fills an array of
 * modules and writes corrected statuses back. Reading a status can change the file too, which is
 * why some tests write it anew before each call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "InstallerSettings.h"
#include "KException.h"
#include "common/versions/CFVModuleHandler.h"
#include "common/versions/FVersionFiles.h"
#include "corekit/CKCBL.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/testing/TestGlobals.h"
#include "modstatus.h"

namespace {

class ModStatusTest : public CGlobalsTest {
protected:
    static void Write(const char* name, const std::string& text)
    {
        // Some names hold a folder, such as pics/here.bmp, and an ofstream does not create
        // folders.
        xCreateDirsForFile(name);
        std::ofstream(name, std::ios::binary) << text;
    }
    static std::string Read(const char* name)
    {
        std::ifstream in(name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // modstatus.lst with these (name, status) items.
    static void WriteStatus(const std::vector<std::pair<const char*, const char*>>& items)
    {
        // Order and repeated names are kept as given, since several tests depend on them. The pair
        // qj and 1 becomes the line "modstatus = qj, 1".
        std::string text;
        for (const auto& [name, status] : items)
            text += std::string("modstatus = ") + name + ", " + status + "\n";
        Write(kModStatusFile, text);
    }
    // The (name, status) items of modstatus.lst as text.
    static std::vector<std::string> StatusItems()
    {
        CKCBL file;
        std::vector<std::string> items;
        // A file that cannot be loaded gives an empty list, so a lost file shows up as a mismatch
        // in the comparison.
        if (!file.Load(kModStatusFile))
            return items;
        file.MainChunk();
        // Value 0 of an item is the name and value 1 the status, so the line "modstatus = qj, 1"
        // is returned as qj=1.
        for (long more = file.FirstItem(); more; more = file.NextItem(0))
            items.push_back(std::string(file.GetString(0)) + "=" + file.GetString(1));
        return items;
    }
    // A server module list: normal modules (name, forced) with packed files.
    void AddServerModule(const char* name, long forced = 0, const char* packed = "")
    {
        // Without a packed name the archive is modules/<name>.zpk, which the merge test expects to
        // find again in the game list.
        const std::string file = *packed ? packed : std::string("modules/") + name + ".zpk";
        // A failed assertion here leaves only this helper; the calling test still runs on.
        ASSERT_EQ(server.AddModule(name, (std::string("the game ") + name).c_str(), "", file.c_str(), 1000, 0xABCD,
                      CFVModule::kModeNormal, forced),
            1);
    }
    // Keeps the order of the array, so comparing the result also checks how the games were sorted.
    static std::vector<std::string> Names(const TGameModuleArray& games)
    {
        std::vector<std::string> names;
        for (GamestxtCFVModule* g : games)
            names.emplace_back(g->GetModName());
        return names;
    }
    void TearDown() override
    {
        // The array holds plain pointers, and this deletes the modules a test left in it, also
        // when an assertion ended the test early.
        games.RemoveAll(EArrayDelete::Yes);
        CGlobalsTest::TearDown();
    }

    // The server's side of the merge; a test fills it before it calls BuildGameList.
    CFVModuleHandler server;
    TGameModuleArray games;
    // Receives the remarks of BuildGameList about items it passed over; it stays empty when all
    // were usable.
    std::vector<std::string> notes;
};

} // namespace

TEST_F(ModStatusTest, GetFindsTheFirstItemOfTheExactName)
{
    // The first qj must win over the later 0. QJ has its own status, so a search that ignored case
    // would find the 1 of qj and fail.
    WriteStatus({ { "qj", "1" }, { "vq", "0" }, { "qj", "0" }, { "QJ", "0" } });
    CKCBL status;
    ASSERT_EQ(LoadModStatus(&status), 1);
    EXPECT_EQ(GetModStatus(&status, "qj"), 1);
    EXPECT_EQ(GetModStatus(&status, "vq"), 0);
    EXPECT_EQ(GetModStatus(&status, "QJ"), 0);
}

TEST_F(ModStatusTest, AnUnknownModuleIsAddedWithStatusZeroAndIsNotInstalled)
{
    WriteStatus({ { "qj", "1" } });
    CKCBL status;
    ASSERT_EQ(LoadModStatus(&status), 1);
    // The first query answers -1 for "not known" but saves the name with status 0, so the same
    // query below finds the item and answers 0.
    EXPECT_EQ(GetModStatus(&status, "wq"), -1);
    // -1 is not zero, so a plain truth test would take an unknown module for an installed one.
    EXPECT_FALSE(IsInstalledStatus(-1));
    EXPECT_EQ(StatusItems(), (std::vector<std::string> { "qj=1", "wq=0" }));
    EXPECT_EQ(GetModStatus(&status, "wq"), 0);
    // A finished save leaves no temporary file behind.
    EXPECT_FALSE(xFileExists(FVersion_TempName(kModStatusFile).c_str()));
}

TEST_F(ModStatusTest, AStatusThatIsNoNumberRaises)
{
    WriteStatus({ { "qj", "yes" } });
    CKCBL status;
    ASSERT_EQ(LoadModStatus(&status), 1);
    try {
        GetModStatus(&status, "qj");
        FAIL() << "no exception";
    } catch (const KException& e) {
        EXPECT_STREQ(e.GetMessage(), "Could not get flag");
    }
}

TEST_F(ModStatusTest, SetReplacesEveryItemOfTheNameInPlaceAndSaves)
{
    WriteStatus({ { "qj", "0" }, { "vq", "1" }, { "qj", "0" } });
    CKCBL status;
    ASSERT_EQ(LoadModStatus(&status), 1);
    EXPECT_EQ(SetModStatus(&status, "qj", 1), 1);
    // Both qj items change and vq keeps its place between them; updating only the first would
    // leave a stale 0 later in the file.
    EXPECT_EQ(StatusItems(), (std::vector<std::string> { "qj=1", "vq=1", "qj=1" }));
    // Unlike reading, setting an unknown name adds nothing, and it still reports success.
    EXPECT_EQ(SetModStatus(&status, "none", 1), 1);
    EXPECT_EQ(StatusItems(), (std::vector<std::string> { "qj=1", "vq=1", "qj=1" }));
}

TEST_F(ModStatusTest, AFailedSaveLeavesTheOldFile)
{
    WriteStatus({ { "qj", "0" } });
    CKCBL status;
    ASSERT_EQ(LoadModStatus(&status), 1);
    // A folder in the temporary file's place: the write fails.
    std::filesystem::create_directory(FVersion_TempName(kModStatusFile));
    // The new text goes to the temporary file first, so a failure there is reported as 0 and never
    // touches the list itself.
    EXPECT_EQ(SetModStatus(&status, "qj", 1), 0);
    EXPECT_EQ(StatusItems(), (std::vector<std::string> { "qj=0" }));
}

TEST_F(ModStatusTest, TheInstalledQueriesCountOnlyStatusOne)
{
    struct TCase {
        std::vector<std::pair<const char*, const char*>> status;
        // The first wants every forced module at status 1, the second every module, the third all
        // the forced ones and at least one other. With f=1, a=0, b=1 that gives 1, 0, 1; with a
        // and b both 0 the third becomes 0 as well.
        long allForced, all, forcedAndOne;
    };
    // Modules: f (forced), a, b. A module missing from the file reads -1.
    const TCase cases[] = {
        { { { "f", "1" }, { "a", "1" }, { "b", "1" } }, 1, 1, 1 },
        { { { "f", "1" }, { "a", "0" }, { "b", "1" } }, 1, 0, 1 },
        { { { "f", "1" }, { "a", "0" }, { "b", "0" } }, 1, 0, 0 },
        { { { "f", "0" }, { "a", "1" }, { "b", "1" } }, 0, 0, 0 },
        { { { "a", "1" }, { "b", "1" } }, 0, 0, 0 },
        { { { "f", "1" }, { "a", "1" } }, 1, 0, 1 },
        { { { "f", "1" } }, 1, 0, 0 },
    };
    for (const TCase& c : cases) {
        TArray<GamestxtCFVModule> modules;
        for (const char* name : { "f", "a", "b" }) {
            auto* m = new GamestxtCFVModule;
            m->SetModName(name);
            m->SetModForcedDownload(name[0] == 'f');
            modules.Append(m);
        }
        for (long query = 0; query < 3; ++query) {
            // Written afresh for each query, because reading a missing module adds it with status
            // 0 and the next query would no longer meet the -1.
            WriteStatus(c.status);
            CKCBL status;
            ASSERT_EQ(LoadModStatus(&status), 1);
            const long got = query == 0 ? AllForcedInstalled(&status, modules)
                : query == 1            ? AllInstalled(&status, modules)
                                        : ForcedAndOneInstalled(&status, modules);
            const long want = query == 0 ? c.allForced : query == 1 ? c.all : c.forcedAndOne;
            EXPECT_EQ(got, want) << "query " << query << ", case " << (&c - cases);
        }
        modules.RemoveAll(EArrayDelete::Yes);
    }
}

// Games installed here that the site does not offer (not in its list) still
// make the casino installed once the game list is built: building it keeps
// their status, while a name the games file does not list is cleared. A game
// the site forces does not count as the one game.
TEST_F(ModStatusTest, AGameInstalledThatTheSiteDoesNotOfferCountsAsInstalled)
{
    AddServerModule("f", 1);
    AddServerModule("a");
    const struct {
        std::vector<std::pair<const char*, const char*>> status;
        long forcedAndOne;
        // The file's expected items after the build. In the third row "other" is in neither the
        // games file nor the server's list, so its 1 becomes 0; qk is in the games file and keeps
        // its 1.
        std::vector<std::string> after;
    } kCases[] = {
        { { { "f", "1" }, { "a", "0" }, { "qk", "1" } }, 1, { "f=1", "a=0", "qk=1" } },
        { { { "f", "1" }, { "a", "0" }, { "qk", "0" } }, 0, { "f=1", "a=0", "qk=0" } },
        { { { "f", "1" }, { "a", "0" }, { "other", "1" } }, 0, { "f=1", "a=0", "other=0" } },
        { { { "f", "0" }, { "qk", "1" } }, 0, { "f=0", "qk=1" } },
    };
    Write("games.txt", "{ = Game\n name = qk\n order = 1\n}\n{ = Game\n name = f\n order = 2\n}\n");
    for (const auto& c : kCases) {
        WriteStatus(c.status);
        BuildGameList(games, server, 0, "param.txt", notes);
        CKCBL status;
        ASSERT_EQ(LoadModStatus(&status), 1);
        EXPECT_EQ(ForcedAndOneInstalled(&status, games), c.forcedAndOne) << "case " << (&c - kCases);
        EXPECT_EQ(StatusItems(), c.after) << "case " << (&c - kCases);
        // The next case fills the same array, so the modules of this one are deleted first.
        games.RemoveAll(EArrayDelete::Yes);
    }
}

TEST_F(ModStatusTest, TheGameListMergesTheStatusListTheServerListAndTheGamesFiles)
{
    AddServerModule("qj");
    AddServerModule("vq");
    AddServerModule("wq");
    AddServerModule("zz", 1);
    AddServerModule("Install");
    AddServerModule("new");
    // gone: not on the server any more; qj twice; new: not in the file.
    WriteStatus({ { "Install", "1" }, { "qj", "1" }, { "gone", "1" }, { "vq", "0" }, { "qj", "0" }, { "wq", "1" },
        { "zz", "0" } });
    // "nothere" is known to neither the server nor the status file, so its chunk must not bring a
    // game into the list.
    Write("games.txt",
        "{ = Game\n name = wq\n order = 1\n}\n"
        "{ = Game\n name = nothere\n order = 1\n}\n"
        "{ = Game\n name = vq\n order = 2\n Showname = \"Caribbean\"\n default_inst = 1\n}\n"
        "{ = Game\n name = qj\n order = 3\n}\n");
    // The parameter file comes second and wins.
    Write("param.txt", "{ = Game\n Description = \"Twenty-one\"\n order = 9\n name = qj\n}\n");
    BuildGameList(games, server, 0, "param.txt", notes);
    // zz has no chunk in the games files and comes first; the others follow by order: wq 1, vq 2,
    // qj 9. "Install" is left out although both lists hold it, "new" because the status file lacks
    // it, and the repeated qj gives one game.
    EXPECT_EQ(Names(games), (std::vector<std::string> { "zz", "wq", "vq", "qj" }));
    GamestxtCFVModule* qj = games.GetAt(3);
    // games.txt says 3 and param.txt says 9; the later file replaces the value.
    EXPECT_EQ(qj->GetOrder(), 9);
    EXPECT_STREQ(qj->GetModDesc(), "Twenty-one");
    EXPECT_STREQ(qj->GetModPackedFileName(), "modules/qj.zpk");
    EXPECT_EQ(qj->GetModPackedFileSize(), 1000);
    GamestxtCFVModule* vq = games.GetAt(2);
    EXPECT_STREQ(vq->GetShowName(), "Caribbean");
    EXPECT_EQ(vq->GetDefaultInstall(), 1);
    // No games file describes vq, so the server's text stays.
    EXPECT_STREQ(vq->GetModDesc(), "the game vq");
    EXPECT_EQ(games.GetAt(0)->GetModForcedDownload(), 1);
    EXPECT_TRUE(notes.empty());
    // Only "gone" changes, from 1 to 0. "Install" keeps its status though it is no game, both qj
    // items stay, and "new" is not added.
    EXPECT_EQ(
        StatusItems(), (std::vector<std::string> { "Install=1", "qj=1", "gone=0", "vq=0", "qj=0", "wq=1", "zz=0" }));
}

TEST_F(ModStatusTest, AnItemWithoutANameIsPassedOverWithANote)
{
    AddServerModule("qj");
    AddServerModule("vq");
    // The second item has no values at all; the games on both sides of it must still be listed.
    Write(kModStatusFile, "modstatus = qj, 1\nmodstatus\nmodstatus = vq, 0\n");
    BuildGameList(games, server, 0, "param.txt", notes);
    EXPECT_EQ(Names(games), (std::vector<std::string> { "qj", "vq" }));
    ASSERT_EQ(notes.size(), 1u);
    // The note counts items from 1.
    EXPECT_NE(notes[0].find("item 2"), std::string::npos) << notes[0];
    EXPECT_TRUE(xFileExists(kModStatusFile));
}

TEST_F(ModStatusTest, WithoutTheStatusListTheGameListRaises)
{
    // No status file was written, and the build must raise here instead of returning an empty
    // list.
    try {
        BuildGameList(games, server, 0, "param.txt", notes);
        FAIL() << "no exception";
    } catch (const KException& e) {
        EXPECT_STREQ(e.GetMessage(), "Could not load the file modstatus.lst");
    }
}

TEST_F(ModStatusTest, MissingIndirectFilesAreListedWithTheirPackedNamesOnlyWhenEnabled)
{
    AddServerModule("qj");
    ASSERT_EQ(server.AddModule("shared", "", "", "modules/shared.zpk", 10, 1, CFVModule::kModeIndirect, 0), 1);
    // The two files differ in packed CRC (7 and 8) and packed size (3 and 4), so a mix-up between
    // them would show in the checks below.
    ASSERT_EQ(server.AddNormalFile("shared", 1, "pics/here.bmp", 1, 5, 1, 5, 1, "pics/here.zpk", 1, 7, 1, 3), 1);
    ASSERT_EQ(server.AddNormalFile("shared", 1, "pics/gone.bmp", 1, 5, 1, 5, 1, "pics/gone.zpk", 1, 8, 1, 4), 1);
    ASSERT_EQ(server.AddIndirectFile("qj", "pics/here.bmp"), 1);
    ASSERT_EQ(server.AddIndirectFile("qj", "pics/gone.bmp"), 1);
    // Only this file exists on disk, which leaves pics/gone.bmp as the one to fetch.
    Write("pics/here.bmp", "x");
    WriteStatus({ { "qj", "1" } });
    for (const bool enabled : { false, true }) {
        BuildGameList(games, server, enabled ? kSettingEnableDownloadIndirectFile : 0, "param.txt", notes);
        ASSERT_EQ(games.GetCount(), 1u);
        const TArray<SFVersionDownloadItem>& items = games.GetAt(0)->IndirectFiles();
        if (!enabled) {
            // Without the setting the missing file is not reported, though the game itself is
            // still listed.
            EXPECT_EQ(items.GetCount(), 0u);
        } else {
            ASSERT_EQ(items.GetCount(), 1u);
            EXPECT_STREQ(items.GetAt(0)->fileName, "pics/gone.bmp");
            EXPECT_STREQ(items.GetAt(0)->packedName, "pics/gone.zpk");
            EXPECT_EQ(items.GetAt(0)->packedCrc, 8u);
            EXPECT_EQ(items.GetAt(0)->packedSize, 4u);
        }
        games.RemoveAll(EArrayDelete::Yes);
    }
}
