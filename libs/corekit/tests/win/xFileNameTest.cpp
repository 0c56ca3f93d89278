/*
 * Checks that file names with backslashes or the wrong case resolve to the spelling really on
 * disk. The fixture builds a small tree in the current directory, and the tests compare the
 * resolver's text with it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "corekit/ansi/xFileName.h"
#include "corekit/testing/TestGlobals.h"

class xFileNameTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        std::filesystem::create_directories("xrs/Sub");
        std::ofstream("xrs/mc_main.xrs") << "x";
        // Mixed case on disk shows that the answer comes from the directory and not from
        // lower-casing the name.
        std::ofstream("xrs/Sub/File.TXT") << "y";
        std::ofstream("exact.txt") << "z";
        // Differs from the file above in case alone, so the test needs a file system that tells
        // the two apart.
        std::ofstream("EXACT.txt") << "w";
    }
};

TEST_F(xFileNameTest, Resolution)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"xrs/mc_main.xrs", "xrs/mc_main.xrs"},
        {"xrs\\mc_main.xrs", "xrs/mc_main.xrs"},
        {"XRS\\MC_Main.XRS", "xrs/mc_main.xrs"},
        {"xrs/sub/file.txt", "xrs/Sub/File.TXT"},
        {"exact.txt", "exact.txt"},      // the exact name wins over a case match
        {"EXACT.txt", "EXACT.txt"},
        {"XRS/new.xrs", "xrs/new.xrs"},  // missing file: found folders resolved
        {"nope/none.txt", "nope/none.txt"},
        {"./xrs/MC_MAIN.xrs", "./xrs/mc_main.xrs"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xResolveFileName(c.in), c.out) << c.in;
    EXPECT_EQ(xResolveFileName(nullptr), "");
}

TEST_F(xFileNameTest, AbsoluteNames)
{
    std::string dir = ScratchDir();
    EXPECT_EQ(xResolveFileName((dir + "/XRS/MC_MAIN.xrs").c_str()), dir + "/xrs/mc_main.xrs");
}
