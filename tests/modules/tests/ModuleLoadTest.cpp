#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "corekit/win/CMilesApi.h"

namespace fs = std::filesystem;

// Every plug-in stays loaded for good here, and past a dozen modules with
// thread-local storage the leak scan at exit walks glibc's grown dynamic TLS
// vector into a bad address and dies. What this binary checks is binding and
// exports; leaks are every other test binary's job.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace {

std::vector<fs::path> ModulesIn(const fs::path& folder)
{
    std::vector<fs::path> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".so")
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

// Loaded for good: a module's static objects stay valid until the test ends.
void* Load(const fs::path& module, std::string& error)
{
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        const char* reason = dlerror();
        error = reason ? reason : "no reason";
    }
    return handle;
}

std::vector<std::string> Missing(void* handle, const std::vector<std::string>& names)
{
    std::vector<std::string> missing;
    for (const std::string& name : names)
        if (!dlsym(handle, name.c_str()))
            missing.push_back(name);
    return missing;
}

std::string Join(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Whether the module itself exports the symbol: dlsym also finds what the
// libraries it depends on export.
bool Exports(void* handle, const char* module, const char* symbol)
{
    void* address = dlsym(handle, symbol);
    Dl_info info {};
    return address && dladdr(address, &info) && info.dli_fname && fs::path(info.dli_fname).filename() == module;
}

bool IsLibrary(const fs::path& module)
{
    return module.filename().string().rfind("lib", 0) == 0;
}

} // namespace

TEST(ModuleLoadTest, StageHoldsTheFrameworkTheKitAndTheGames)
{
    std::set<std::string> names;
    for (const fs::path& module : ModulesIn(CASINO_STAGE_DIR))
        names.insert(module.filename().string());
    for (const char* expected :
        { "libcorekit.so", "libcorekitcomm.so", "libcommon.so", "libfeltview.so", "mss32.so", "qj.so", "vq.so" })
        EXPECT_TRUE(names.count(expected)) << expected << " is not staged";
}

TEST(ModuleLoadTest, EveryStagedModuleBindsAllItsSymbols)
{
    const std::vector<fs::path> modules = ModulesIn(CASINO_STAGE_DIR);
    ASSERT_FALSE(modules.empty());
    for (const fs::path& module : modules) {
        std::string error;
        EXPECT_NE(Load(module, error), nullptr) << module << ": " << error;
    }
}

TEST(ModuleLoadTest, PluginsExportWhatTheClientBinds)
{
    // The cashier plug-in is launched by its own three entry points; every
    // other plug-in is a game.
    const std::vector<std::string> game = { "DynamicLibraryInheritCorekit", "xMain" };
    const std::vector<std::string> cashier = { "DynamicLibraryInheritCorekit", "CashierInit", "CashierTicker",
        "CashierExit" };
    long games = 0;
    long cashiers = 0;
    for (const fs::path& module : ModulesIn(CASINO_STAGE_DIR)) {
        if (IsLibrary(module) || module.filename() == "mss32.so")
            continue;
        const bool isCashier = module.filename() == "cashier.so";
        ++(isCashier ? cashiers : games);
        std::string error;
        void* handle = Load(module, error);
        ASSERT_NE(handle, nullptr) << module << ": " << error;
        EXPECT_EQ(Join(Missing(handle, isCashier ? cashier : game)), "") << module << " lacks these entry points";
    }
    EXPECT_GE(games, 2);
    EXPECT_EQ(cashiers, 1);
}

TEST(ModuleLoadTest, SoundKitExportsEveryEntryPointTheFrameworkBinds)
{
    const std::vector<std::string> entries = {
#define MODULE_LOAD_NAME(name) #name,
        CASINO_MILES_ENTRY_POINTS(MODULE_LOAD_NAME)
#undef MODULE_LOAD_NAME
    };
    std::string error;
    void* handle = Load(fs::path(CASINO_STAGE_DIR) / "mss32.so", error);
    ASSERT_NE(handle, nullptr) << error;
    EXPECT_EQ(Join(Missing(handle, entries)), "");
}

TEST(ModuleLoadTest, TestPluginsBindAllTheirSymbols)
{
    const std::vector<fs::path> modules = ModulesIn(CASINO_TEST_PLUGIN_DIRS);
    ASSERT_FALSE(modules.empty()) << CASINO_TEST_PLUGIN_DIRS;
    for (const fs::path& module : modules) {
        std::string error;
        EXPECT_NE(Load(module, error), nullptr) << module << ": " << error;
    }
}

// What the headers declare is exported by the library that defines it, the
// module rule's wrappers included; the allocator's record of live blocks,
// declared for its own sources only, stays inside the framework. The table
// framework exports its classes (a game's dynamic_cast needs their type
// information) but not its copies of the framework's inline helpers, which
// the framework itself exports.
TEST(ModuleLoadTest, FrameworkExportsItsInterfaceOnly)
{
    struct Case {
        const char* module;
        const char* symbol;
        bool exported;
    };
    const Case cases[] = {
        { "libcorekit.so", "_Z9xAllocMemmPKcl", true },
        { "libcorekit.so", "_Z8xFreeMemPvPKcl", true },
        { "libcorekit.so", "__wrap__ZdlPv", true },
        { "libcorekit.so", "__wrap__Znwm", true },
        { "libcorekitcomm.so", "_Z12xCommStartupP8SGlobalsP11SSysGlobals", true },
        { "libcorekit.so", "_ZN4xmem8AddBlockEPvNS_10EBlockKindE", false },
        { "libcorekit.so", "_ZN4xmem11RemoveBlockEPKv", false },
        { "libcommon.so", "_ZN5CDeck7ShuffleEv", true },
        { "libcommon.so", "_ZTI5CDeck", true },
        { "libcorekit.so", "_Z7xErrorfPKcz", true },
        { "libcommon.so", "_Z7xErrorfPKcz", false },
        { "libcommon.so", "_ZN7CDBConn10DisconnectEv", true },
    };
    for (const Case& c : cases) {
        std::string error;
        void* handle = Load(fs::path(CASINO_STAGE_DIR) / c.module, error);
        ASSERT_NE(handle, nullptr) << error;
        EXPECT_EQ(Exports(handle, c.module, c.symbol), c.exported) << c.module << " " << c.symbol;
    }
}

// The file database has one home in a process: libcommon carries it and the
// client binds to that copy. A second copy in the program would keep a
// second error queue and bind the games' bookings to whichever copy the
// loader met first.
TEST(ModuleLoadTest, TheFileDatabaseLivesInTheTableFrameworkOnly)
{
    const std::string program = std::string(CASINO_STAGE_DIR) + "/casino";
    const std::string command = "nm --defined-only '" + program + "'";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::vector<std::string> copies;
    long symbols = 0;
    char line[4096];
    while (std::fgets(line, sizeof(line), out)) {
        ++symbols;
        if (std::strstr(line, "7CDBConn"))
            copies.push_back(line);
    }
    ASSERT_EQ(pclose(out), 0) << command;
    EXPECT_GT(symbols, 100) << "nm read the program";
    EXPECT_TRUE(copies.empty()) << copies.size() << " symbols of CDBConn defined in the program, e.g. " << copies[0];
}
