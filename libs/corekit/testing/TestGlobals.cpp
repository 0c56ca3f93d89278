#include "TestGlobals.h"

#include <unistd.h>

#include <filesystem>
#include <new>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/win/xPlatform.h"

namespace {

uint32_t s_now = 0;
std::vector<uint32_t> s_sleeps;

uint32_t FakeNow()
{
    return s_now;
}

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
    for (char& c : leaf)
        if (c == '/' || c == ' ')
            c = '_';
    fs::path dir = fs::current_path() / "scratch" / leaf;
    fs::remove_all(dir);
    fs::create_directories(dir);
    m_oldCwd = fs::current_path().string();
    m_scratch = dir.string();
    fs::current_path(dir);
    FakeClock::Install();
    m_globals = new CTestGlobals();
    ASSERT_TRUE(m_globals->created());
}

void CGlobalsTest::TearDown()
{
    delete m_globals;
    m_globals = nullptr;
    FakeClock::Uninstall();
    std::filesystem::current_path(m_oldCwd);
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
