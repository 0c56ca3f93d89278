// Named locks and the settings store as the tests meet them: every test has
// user folders of its own, so that a casino the user runs meanwhile (its lock,
// its settings) never meets the test's.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "corekit/SGlobals.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/xSystemStore.h"

namespace {

class xSystemStoreTest : public CGlobalsTest {};

} // namespace

TEST_F(xSystemStoreTest, ATestsUserFoldersAreItsOwn)
{
    namespace fs = std::filesystem;
    const fs::path user = fs::path(ScratchDir()).string() + ".user";
    for (const auto& [name, sub] : { std::pair { "XDG_RUNTIME_DIR", "run" }, std::pair { "XDG_CONFIG_HOME", "config" },
             std::pair { "XDG_DATA_HOME", "data" }, std::pair { "XDG_STATE_HOME", "state" } }) {
        SCOPED_TRACE(name);
        const char* value = std::getenv(name);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(fs::path(value), user / sub);
        struct stat info {};
        ASSERT_EQ(stat(value, &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << "the runtime folder must be private";
    }
    ASSERT_EQ(xStoreWriteString(EStoreRoot::CurrentUser, "Software\\Dez\\", "probe", "x"), 1);
    EXPECT_TRUE(fs::exists(user / "config")) << "settings land in the test's own folder";
}

TEST_F(xSystemStoreTest, ALockHeldByTheUsersOwnCasinoLeavesTheTestsFree)
{
    // A process of this user holds the casino's lock in the user's default
    // runtime folder, as a running casino does.
    int toChild[2], fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        unsetenv("XDG_RUNTIME_DIR");
        char held = xCreateNamedLock("KIVO_Casino") == 0 ? '0' : '1';
        (void)!write(fromChild[1], &held, 1);
        char done;
        (void)!read(toChild[0], &done, 1);
        _exit(0);
    }
    char held = 0;
    ASSERT_EQ(read(fromChild[0], &held, 1), 1);
    EXPECT_EQ(held, '1');
    EXPECT_EQ(xCreateNamedLock("KIVO_Casino"), 1) << "the test's lock lives in its own runtime folder";
    xReleaseNamedLock("KIVO_Casino");
    (void)!write(toChild[1], "x", 1);
    int status = 0;
    waitpid(child, &status, 0);
    for (int fd : { toChild[0], toChild[1], fromChild[0], fromChild[1] })
        close(fd);
}
