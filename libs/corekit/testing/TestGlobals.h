#pragma once
// Test support: process globals made the way the start-up code makes them,
// and a fake clock that the main loop reads instead of the real one.
//
//   class MyTest : public CGlobalsTest {};   // glb/sglb exist in every test
//   FakeClock::Advance(600);                 // time passes without sleeping

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Makes glb and sglb (through xAllocMem, as the start-up code does) and calls
// xCreateGlobals; the destructor undoes it with xFreeGlobals.
class CTestGlobals {
public:
    CTestGlobals();
    ~CTestGlobals();
    CTestGlobals(const CTestGlobals&) = delete;
    CTestGlobals& operator=(const CTestGlobals&) = delete;
    bool created() const { return m_created; }

private:
    bool m_created = false;
};

// A gtest fixture with fresh globals per test and the fake clock installed.
// Each test also runs in a scratch folder of its own (see ScratchDir()), and
// the user's folders (XDG_RUNTIME_DIR, XDG_CONFIG_HOME, XDG_DATA_HOME,
// XDG_STATE_HOME) are folders of its own beside it: locks, settings and logs
// of a casino the user runs meanwhile are never shared.
class CGlobalsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh empty folder for this test; the working folder during the test.
    const std::string& ScratchDir() const { return m_scratch; }

private:
    CTestGlobals* m_globals = nullptr;
    std::string m_scratch;
    std::string m_oldCwd;
    // The user's folders as they were before the test (name, value, set).
    struct TSavedVar {
        const char* name;
        std::string value;
        bool set;
    };
    std::vector<TSavedVar> m_savedVars;
};

// The fake clock: xGetTime reads Now(); xSleep advances the time and records
// the requested duration.
namespace FakeClock {
void Install(uint32_t start = 100000);
void Uninstall();
uint32_t Now();
void Set(uint32_t now);
void Advance(uint32_t ms);
// Every sleep requested since Install or ClearSleeps.
const std::vector<uint32_t>& Sleeps();
void ClearSleeps();
} // namespace FakeClock
