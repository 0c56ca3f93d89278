/*
 * Checks the loading, lookup and freeing of plug-in modules, using the small libraries built from
 * TestPlugin.cpp. A load returns an id, or 0 with a text in the caller's error slot; the id is
 * then used to look up functions and to free the library. The tests follow the ids closely,
 * because these show how far a failed load got before it was given up. Folder settings are shared
 * by the whole process, so the fixture sets the program folder and clears all three after each
 * test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xShell.h"
#include "corekit/ansi/xWorkFolder.h"
#include "corekit/testing/TestGlobals.h"
#include "xDynamicLibrary.h"

namespace {

// The texts are compared character by character, so a change of wording in the loader has to be
// made here as well.
const char* const kNameWithDot = "LoadDynamicLibrary: filename included '.', no extension is allowed";
const char* const kCannotLoad = "LoadDynamicLibrary: Unable to load dynamic library";
const char* const kInvalidMode = "LoadDynamicLibrary: Invalid library mode";
const char* const kNoFunction = "GetLibraryFunction: Unable to receive pointer to function";
const char* const kNoLibrary = "GetLibraryFunction: Unable to find the specified dynamic library";
const char* const kFreeNoLibrary = "FreeDynamicLibrary: Unable to find specified library (handle)";
// A start value for the error slot. If it is still there after a call, the call wrote nothing, not
// even null.
const char* const kUntouched = "untouched";

using TGlobalsQuery = void (*)(SGlobals**, SSysGlobals**);
using TKindQuery = long (*)();
using TMain = long (*)(long, long, void*, void*, char*, void*, void*, long);

class xDynamicLibraryTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        // MC_TEST_PLUGINS comes from the build and names the folder with the test modules.
        xSetProgramFolder(MC_TEST_PLUGINS);
    }
    void TearDown() override
    {
        xSetProgramFolder(nullptr);
        xSetWorkFolder(nullptr);
        xSetLogFolder(nullptr);
        CGlobalsTest::TearDown();
    }

    // The id the next successful load gets (this probe takes one).
    long ProbeId()
    {
        const char* error = nullptr;
        // The returned id is already used up, so the next load that takes an id gets the following
        // one. If the probe returns 5, that load gets 6 and a probe after it 7.
        const long id = LoadDynamicLibrary("mcplugininit", kLibraryModePlain, &error);
        EXPECT_NE(id, 0) << (error ? error : "");
        EXPECT_EQ(FreeDynamicLibrary(id, &error), 1);
        return id;
    }

    long Kind(long id)
    {
        // The number tells which build of the plug-in answered: 1 for the inheriting one, 4 for
        // the init and exit ones. It is -1 when the function cannot be found, and the null slot
        // drops the error text.
        auto kind = reinterpret_cast<TKindQuery>(GetLibraryFunction(id, "TestPluginKind", nullptr));
        return kind ? kind() : -1;
    }
};

TEST_F(xDynamicLibraryTest, ModeTwoLoadsTheLowerCaseModuleFromTheProgramFolderAndHandsOverTheGlobals)
{
    const char* error = kUntouched;
    // The module file has a lower-case name, so this mixed-case name must be converted before the
    // search.
    const long id = LoadDynamicLibrary("MCPluginInherit", kLibraryModeInherit, &error);
    ASSERT_NE(id, 0) << error;
    EXPECT_STREQ(error, kUntouched) << "success leaves the slot";
    EXPECT_EQ(Kind(id), 1);
    auto globals = reinterpret_cast<TGlobalsQuery>(GetLibraryFunction(id, "TestPluginGlobals", &error));
    ASSERT_NE(globals, nullptr);
    SGlobals* g = nullptr;
    SSysGlobals* s = nullptr;
    globals(&g, &s);
    // Comparing addresses shows that the plug-in received the host's own objects and not copies.
    EXPECT_EQ(g, glb);
    EXPECT_EQ(s, sglb);
    auto main = reinterpret_cast<TMain>(GetLibraryFunction(id, "xMain", &error));
    ASSERT_NE(main, nullptr);
    // This xMain returns 1 only if its last argument is 6, so the result shows that the flags
    // arrive in their place through the cast pointer.
    EXPECT_EQ(main(1, 2, nullptr, nullptr, nullptr, nullptr, nullptr, 6), 1);
    EXPECT_EQ(FreeDynamicLibrary(id, &error), 1);
    EXPECT_STREQ(error, kUntouched);
}

TEST_F(xDynamicLibraryTest, RefusedNamesLoadNothingAndTakeNoId)
{
    struct TCase {
        const char* name;
        const char* text;
    };
    // A dot anywhere in the name has its own text, even when the name also holds a path. Names
    // with a slash or backslash but no dot fail with the same text as a missing module.
    const TCase cases[] = {
        {"mcplugininherit.dll", kNameWithDot},
        {"mcplugininherit.so", kNameWithDot},
        {"..", kNameWithDot},
        {"../tests/mainclient_plugins/mcplugininherit", kNameWithDot},
        {"mainclient_plugins/mcplugininherit", kCannotLoad},
        {"\\mcplugininherit", kCannotLoad},
        {"", kCannotLoad},
        {nullptr, kCannotLoad},
        {"mcpluginmissing", kCannotLoad},
    };
    const long before = ProbeId();
    for (const TCase& c : cases) {
        const char* error = nullptr;
        EXPECT_EQ(LoadDynamicLibrary(c.name, kLibraryModeInherit, &error), 0) << (c.name ? c.name : "null");
        EXPECT_STREQ(error, c.text) << (c.name ? c.name : "null");
    }
    // Had any of the names used up an id, this probe would be further on than one.
    EXPECT_EQ(ProbeId(), before + 1) << "a refused name takes no id";
}

TEST_F(xDynamicLibraryTest, OnlyTheProgramFolderIsLookedIn)
{
    // A copy in the working folder and a program folder without it: the copy
    // is never found.
    std::filesystem::copy_file(std::string(MC_TEST_PLUGINS) + "/mcplugininherit.so", "mcplugininherit.so");
    std::filesystem::create_directory("program");
    // The working folder is the scratch folder, so the copy lies right there while the program
    // folder is empty. Later the scratch folder itself becomes the program folder, and the same
    // file loads.
    xSetProgramFolder((ScratchDir() + "/program").c_str());
    const char* error = nullptr;
    EXPECT_EQ(LoadDynamicLibrary("mcplugininherit", kLibraryModeInherit, &error), 0);
    EXPECT_STREQ(error, kCannotLoad);
    xSetProgramFolder(ScratchDir().c_str());
    const long id = LoadDynamicLibrary("mcplugininherit", kLibraryModeInherit, &error);
    EXPECT_NE(id, 0) << "the same file is loaded once it lies in the program folder";
    EXPECT_EQ(FreeDynamicLibrary(id, &error), 1);
}

TEST_F(xDynamicLibraryTest, AModuleOnlyInThePlayersChosenFolderLoadsAndAMissingOneIsNamedInTheLog)
{
    // The installer puts the modules it adds into the player's folder; the
    // program's own folder lacks them.
    std::filesystem::create_directories("player");
    std::filesystem::create_directory("program");
    std::filesystem::copy_file(std::string(MC_TEST_PLUGINS) + "/mcplugininherit.so", "player/mcplugininherit.so");
    // This folder stays empty, so the load can succeed only through the work folder set next.
    xSetProgramFolder((ScratchDir() + "/program").c_str());
    xSetWorkFolder((ScratchDir() + "/player").c_str());
    xSetLogFolder((ScratchDir() + "/state").c_str());
    const char* error = nullptr;
    const long id = LoadDynamicLibrary("MCPluginInherit", kLibraryModeInherit, &error);
    EXPECT_NE(id, 0) << (error ? error : "");
    EXPECT_EQ(FreeDynamicLibrary(id, &error), 1);

    EXPECT_EQ(LoadDynamicLibrary("mcpluginabsent", kLibraryModeInherit, &error), 0);
    EXPECT_STREQ(error, kCannotLoad) << "the error keeps its text";
    std::string log;
    // The texts of all files in the log folder are joined, so the test does not depend on the
    // log's file name.
    for (const auto& entry : std::filesystem::directory_iterator(ScratchDir() + "/state")) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        log += text.str();
    }
    // The log gives the full path that was tried, with the ".so" ending; the error text names no
    // module.
    EXPECT_NE(log.find(ScratchDir() + "/program/mcpluginabsent.so"), std::string::npos) << log;
}

TEST_F(xDynamicLibraryTest, TheSameModuleTwiceHasTwoIdsAndFreeingOneKeepsTheOther)
{
    const char* error = nullptr;
    const long first = LoadDynamicLibrary("mcplugininherit", kLibraryModeInherit, &error);
    // One file, two entries in the loader's list. Each id needs its own free, and the code must
    // stay mapped until the second one is gone.
    const long second = LoadDynamicLibrary("mcplugininherit", kLibraryModeInherit, &error);
    ASSERT_NE(first, 0);
    ASSERT_EQ(second, first + 1);
    EXPECT_EQ(FreeDynamicLibrary(first, &error), 1);
    EXPECT_EQ(Kind(second), 1) << "the other one is still loaded and usable";
    error = nullptr;
    // The id has left the list, so freeing it again is an error and does not touch the second
    // entry.
    EXPECT_EQ(FreeDynamicLibrary(first, &error), 0);
    EXPECT_STREQ(error, kFreeNoLibrary);
    EXPECT_EQ(FreeDynamicLibrary(second, &error), 1);
    EXPECT_GT(ProbeId(), second) << "ids are never given out again";
}

TEST_F(xDynamicLibraryTest, AnUnknownModeIsRefusedAfterLoadingAndItsIdIsSpent)
{
    const long before = ProbeId();
    const char* error = nullptr;
    // The mode is judged only after the id is taken, unlike a bad name, which costs none. With a
    // probe of 5, this load uses up 6 and the last probe gets 7.
    EXPECT_EQ(LoadDynamicLibrary("mcplugininherit", 3, &error), 0);
    EXPECT_STREQ(error, kInvalidMode);
    EXPECT_EQ(FreeDynamicLibrary(before + 1, &error), 0) << "the refused library is not listed";
    EXPECT_STREQ(error, kFreeNoLibrary);
    EXPECT_EQ(ProbeId(), before + 2);
}

TEST_F(xDynamicLibraryTest, FailedInheritOrInitKeepsTheLibrarysTextAndListsNothing)
{
    struct TCase {
        const char* module;
        long mode;
        const char* text;
    };
    // The first two modules fail by their own decision, and their own text must come through. The
    // last two lack the entry point that the mode calls for, so the loader's text for a missing
    // function appears.
    const TCase cases[] = {
        {"mcpluginrefuse", kLibraryModeInherit, "TestPlugin: refused the host's globals"},
        {"mcplugininitfails", kLibraryModeInit, "TestPlugin: init failed"},
        {"mcplugininit", kLibraryModeInherit, kNoFunction},
        {"mcplugininherit", kLibraryModeInit, kNoFunction},
    };
    for (const TCase& c : cases) {
        // Probed afresh for each case, since every failed load uses up an id: before + 1 is the
        // failed one and before + 2 the closing probe.
        const long before = ProbeId();
        const char* error = nullptr;
        EXPECT_EQ(LoadDynamicLibrary(c.module, c.mode, &error), 0) << c.module;
        EXPECT_STREQ(error, c.text) << c.module;
        EXPECT_EQ(FreeDynamicLibrary(before + 1, &error), 0) << c.module << " is not listed";
        EXPECT_EQ(ProbeId(), before + 2) << c.module;
    }
}

TEST_F(xDynamicLibraryTest, AMissingExportShowsOnlyWhenItIsLookedUp)
{
    const char* error = nullptr;
    // The load succeeds because inheriting needs only DynamicLibraryInheritCorekit; xMain is not
    // asked for at that point.
    const long id = LoadDynamicLibrary("mcpluginnomain", kLibraryModeInherit, &error);
    ASSERT_NE(id, 0);
    EXPECT_EQ(GetLibraryFunction(id, "xMain", &error), nullptr);
    EXPECT_STREQ(error, kNoFunction);
    error = nullptr;
    EXPECT_EQ(GetLibraryFunction(id, nullptr, &error), nullptr);
    EXPECT_STREQ(error, kNoFunction);
    // 0 is what a failed load returns, so it is never a valid id. The error then names the library
    // and not the function.
    EXPECT_EQ(GetLibraryFunction(0, "xMain", &error), nullptr);
    EXPECT_STREQ(error, kNoLibrary);
    EXPECT_EQ(FreeDynamicLibrary(id, &error), 1);
    EXPECT_EQ(GetLibraryFunction(id, "TestPluginKind", &error), nullptr) << "gone once freed";
    EXPECT_STREQ(error, kNoLibrary);
}

TEST_F(xDynamicLibraryTest, ModeOneCallsInitAndExit)
{
    const char* error = kUntouched;
    const long id = LoadDynamicLibrary("mcplugininit", kLibraryModeInit, &error);
    ASSERT_NE(id, 0);
    EXPECT_STREQ(error, kUntouched);
    EXPECT_EQ(FreeDynamicLibrary(id, &error), 1);
    // The plug-in writes this text while reporting success. It proves that freeing made the exit
    // call, and is not an error.
    EXPECT_STREQ(error, "TestPlugin: exit ran");
}

TEST_F(xDynamicLibraryTest, ModeOneWithoutExitStaysLoadedAndAFailedExitStillUnloads)
{
    const char* error = nullptr;
    const long noExit = LoadDynamicLibrary("mcpluginnoexit", kLibraryModeInit, &error);
    ASSERT_NE(noExit, 0);
    // Without an exit function the free stops before unloading, so the id stays valid and Kind can
    // still call into the module.
    EXPECT_EQ(FreeDynamicLibrary(noExit, &error), 0);
    EXPECT_STREQ(error, kNoFunction);
    EXPECT_EQ(Kind(noExit), 4) << "still loaded and listed";

    const long exitFails = LoadDynamicLibrary("mcpluginexitfails", kLibraryModeInit, &error);
    ASSERT_NE(exitFails, 0);
    // Here the exit function exists and reports failure. The free returns 0 as well, but the
    // library is gone, so the return value alone does not tell whether an id is still usable.
    EXPECT_EQ(FreeDynamicLibrary(exitFails, &error), 0);
    EXPECT_STREQ(error, "TestPlugin: exit failed");
    EXPECT_EQ(FreeDynamicLibrary(exitFails, &error), 0);
    EXPECT_STREQ(error, kFreeNoLibrary) << "unloaded and unlisted all the same";
}

TEST_F(xDynamicLibraryTest, FreeingAnUnknownIdIsRefused)
{
    // The value of a failed load, a negative number and a number far above the ids given out here.
    for (long id : {0L, -1L, 1L << 30}) {
        const char* error = nullptr;
        EXPECT_EQ(FreeDynamicLibrary(id, &error), 0);
        EXPECT_STREQ(error, kFreeNoLibrary);
    }
    EXPECT_EQ(FreeDynamicLibrary(0, nullptr), 0) << "a null slot is allowed";
}

} // namespace
