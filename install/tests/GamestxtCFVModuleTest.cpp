/*
 * Checks the installer's module record and the sorted array that holds it: the order of the game
 * list, what a copy takes along, the refusal of a null show name, and that indirect items own
 * their texts. The order test builds its modules from a table through Make and compares only the
 * resulting names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GamestxtCFVModule.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/TestGlobals.h"

namespace {

class GamestxtCFVModuleTest : public CGlobalsTest { };

// One row of the order test: the three values the sorting depends on.
struct TModule {
    const char* name;
    long order;
    long forced;
};

// Returns a module allocated with new; the array it is added to has to release it.
GamestxtCFVModule* Make(const TModule& m)
{
    auto* module = new GamestxtCFVModule;
    module->SetModName(m.name);
    module->SetOrder(m.order);
    module->SetModForcedDownload(m.forced);
    return module;
}

} // namespace

TEST_F(GamestxtCFVModuleTest, TheGameListPutsForcedFirstThenOrdersThenNoOrderThenNames)
{
    struct TCase {
        std::vector<TModule> modules;
        std::vector<std::string> listed;
    };
    // Order 0 means no order and sorts last, not first: with a=2, b=0 and c=1 the list is c, a, b.
    // Forced modules form a group in front, sorted by the same rule, so f2 with order 9 precedes
    // f1 with 0, and both precede n with 1. Equal orders fall back to the name.
    const std::vector<TCase> cases = {
        { { { "a", 2, 0 }, { "b", 0, 0 }, { "c", 1, 0 } }, { "c", "a", "b" } },
        { { { "qj", 5, 0 }, { "zz", 0, 1 }, { "vq", 1, 0 } }, { "zz", "vq", "qj" } },
        { { { "b", 3, 0 }, { "a", 3, 0 }, { "c", 3, 0 } }, { "a", "b", "c" } },
        { { { "b", 0, 0 }, { "a", 0, 0 } }, { "a", "b" } },
        // Byte order: upper case before lower case.
        { { { "b", 1, 0 }, { "B", 1, 0 } }, { "B", "b" } },
        { { { "f2", 9, 1 }, { "f1", 0, 1 }, { "n", 1, 0 } }, { "f2", "f1", "n" } },
    };
    for (const TCase& c : cases) {
        TGameModuleArray games;
        for (const TModule& m : c.modules)
            games.AddSorted(Make(m));
        std::vector<std::string> listed;
        for (GamestxtCFVModule* g : games)
            listed.emplace_back(g->GetModName());
        EXPECT_EQ(listed, c.listed);
        // Nothing else deletes the modules made for this case.
        games.RemoveAll(EArrayDelete::Yes);
    }
}

TEST_F(GamestxtCFVModuleTest, TheCopyTakesTheDisplayDataButNoFileLists)
{
    GamestxtCFVModule module;
    module.SetModName("qj");
    module.SetModPackedFileName("modules/qj.zpk");
    module.SetOrder(7);
    module.SetDefaultInstall(1);
    module.SetDeleteFlag(1);
    // Unlike the other setters used here, this one reports whether it took the value.
    EXPECT_EQ(module.SetShowName("Blackjack"), 1);
    module.AddIndirectItem("pics/a.bmp");
    GamestxtCFVModule copy(module);
    EXPECT_STREQ(copy.GetModName(), "qj");
    EXPECT_STREQ(copy.GetModPackedFileName(), "modules/qj.zpk");
    EXPECT_EQ(copy.GetOrder(), 7);
    EXPECT_EQ(copy.GetDefaultInstall(), 1);
    EXPECT_EQ(copy.GetDeleteFlag(), 1);
    EXPECT_STREQ(copy.GetShowName(), "Blackjack");
    EXPECT_EQ(copy.IndirectFiles().GetCount(), 0u);
    // The original keeps its list: copying neither shares nor moves it.
    EXPECT_EQ(module.IndirectFiles().GetCount(), 1u);
}

TEST_F(GamestxtCFVModuleTest, AMissingShowNameIsRefused)
{
    GamestxtCFVModule module;
    EXPECT_EQ(module.SetShowName(nullptr), 0);
    // The refusal also leaves its text as the current error of the globals, which the fixture
    // provides.
    EXPECT_STREQ(glb->error.GetError(nullptr), "GamestxtCFVModule::SetShowName: ShowName is NULL");
    EXPECT_EQ(module.GetShowName(), nullptr);
}

TEST_F(GamestxtCFVModuleTest, IndirectItemsKeepTheirOwnTexts)
{
    GamestxtCFVModule module;
    SFVersionDownloadItem* item = nullptr;
    {
        // Both strings die at the end of this block, so an item that had merely kept their
        // pointers would fail the comparisons below.
        std::string name = "pics/a.bmp";
        std::string packed = "pics/a.zpk";
        item = module.AddIndirectItem(name.c_str());
        module.SetItemPacked(*item, packed.c_str(), 0x1234, 99);
    }
    EXPECT_STREQ(item->fileName, "pics/a.bmp");
    EXPECT_STREQ(item->packedName, "pics/a.zpk");
    EXPECT_EQ(item->packedCrc, 0x1234u);
    EXPECT_EQ(item->packedSize, 99u);
}
