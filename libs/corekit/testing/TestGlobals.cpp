/*
 * Gives each test its own folder, user directories, clock and globals. SetUp saves the working
 * folder and the environment, changes both, installs the fake clock and then creates the globals;
 * TearDown undoes these steps with the globals first, so they live wholly under the fake clock.
 */
#include "TestGlobals.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <utility>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/win/xPlatform.h"

namespace {

// Shared by the whole process; Install resets both, so no test starts with another's time or
// sleeps.
uint32_t s_now = 0;
std::vector<uint32_t> s_sleeps;

uint32_t FakeNow()
{
    return s_now;
}

// Returns at once: at time 100, a sleep of 50 is logged and the clock reads 150.
void FakeSleep(uint32_t ms)
{
    s_sleeps.push_back(ms);
    s_now += ms;
}

} // namespace

CTestGlobals::CTestGlobals()
{
    m_created = xMakeGlobals();
    ThisInstance = this;
}

CTestGlobals::~CTestGlobals()
{
    // A program stops the platform side before it frees the globals; xExit
    // releases only what exists.
    xExit();
    xDestroyGlobals();
    ThisInstance = nullptr;
}

void CGlobalsTest::SetUp()
{
    namespace fs = std::filesystem;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string leaf = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterized test names contain '/', which would otherwise make nested folders: "A/B.C/0"
    // becomes "A_B.C_0".
    for (char& c : leaf)
        if (c == '/' || c == ' ')
            c = '_';
    fs::path dir = fs::current_path() / "scratch" / leaf;
    // Clears what an earlier run left behind, so the test starts in an empty folder.
    fs::remove_all(dir);
    fs::create_directories(dir);
    m_oldCwd = fs::current_path().string();
    m_scratch = dir.string();
    // Sits beside the test's folder, not in it, and is worked out before the working folder
    // changes.
    const fs::path user = fs::current_path() / "scratch" / (leaf + ".user");
    fs::remove_all(user);
    m_savedVars.clear();
    for (const auto& [name, sub] : { std::pair { "XDG_RUNTIME_DIR", "run" }, std::pair { "XDG_CONFIG_HOME", "config" },
             std::pair { "XDG_DATA_HOME", "data" }, std::pair { "XDG_STATE_HOME", "state" } }) {
        const char* old = std::getenv(name);
        // Whether the variable was set is kept apart from its value, so TearDown can tell an empty
        // variable from a missing one.
        m_savedVars.push_back({ name, old ? old : "", old != nullptr });
        fs::create_directories(user / sub);
        fs::permissions(user / sub, fs::perms::owner_all);
        setenv(name, (user / sub).c_str(), 1);
    }
    fs::current_path(dir);
    FakeClock::Install();
    m_globals = new CTestGlobals();
    // gtest still calls TearDown after a fatal failure here, so the steps above are undone.
    ASSERT_TRUE(m_globals->created());
}

void CGlobalsTest::TearDown()
{
    delete m_globals;
    m_globals = nullptr;
    FakeClock::Uninstall();
    std::filesystem::current_path(m_oldCwd);
    for (const TSavedVar& var : m_savedVars) {
        if (var.set)
            setenv(var.name, var.value.c_str(), 1);
        else
            unsetenv(var.name);
    }
    m_savedVars.clear();
}

namespace FakeClock {

void Install(uint32_t start)
{
    s_now = start;
    s_sleeps.clear();
    xPlatSetClock(FakeNow, FakeSleep);
}

void Uninstall()
{
    // Null pointers end the use of FakeNow and FakeSleep; s_now and the logged sleeps stay
    // readable until the next Install.
    xPlatSetClock(nullptr, nullptr);
}

uint32_t Now()
{
    return s_now;
}

void Set(uint32_t now)
{
    s_now = now;
}

void Advance(uint32_t ms)
{
    s_now += ms;
}

const std::vector<uint32_t>& Sleeps()
{
    return s_sleeps;
}

void ClearSleeps()
{
    s_sleeps.clear();
}

} // namespace FakeClock
