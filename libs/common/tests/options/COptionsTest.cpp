/*
 * Checks the options store against a real options.cfg in the current folder. Load reads the file,
 * adds the user's chunks and the missing defaults; getters and setters turn an id into a name
 * through CTestNames and look that name up in the levels; Save writes everything back as text.
 * Many tests compare that text, so the file's layout is fixed here as well as the values. Changes
 * live in memory until Save, which is why several tests read the file again or load a second
 * store.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "common/options/COptions.h"
#include "common/options/CResNames.h"
#include "common/testing/TableTestSupport.h"
#include "corekit/ansi/xString.h"
#include "corekit/testing/TestFiles.h"

namespace {

constexpr long kSpeed = 500; // a long option of a game
constexpr long kVolume = 501; // a float option
constexpr long kDealer = 502; // a string option
constexpr long kTips = 503; // a bool option
// Has no entry in CTestNames, so looking up its name fails.
constexpr long kNoName = 999;

// The defines of a small options script.
class CTestNames : public CResNames {
public:
    // The pointer leads into the map's string, so it holds as long as this object lives and the
    // map is not changed. An unknown id gives null, which the store reports as an option without a
    // name.
    const char* GetResName(long id) override
    {
        auto found = m_names.find(id);
        return found == m_names.end() ? nullptr : found->second.c_str();
    }
    // The way back from a name to its id, ignoring case. A null or unknown name returns 0 and
    // leaves *id as it was.
    long GetResId(const char* name, long* id) override
    {
        for (const auto& [key, value] : m_names)
            if (name && xStricmp(value.c_str(), name) == 0) {
                *id = key;
                return 1;
            }
        return 0;
    }

private:
    // These names, not the numbers, are the keywords in options.cfg: option 500 is written as
    // OPT_SPEED.
    std::map<long, std::string> m_names = {
        {kOptionScreenMode, "OPT_SCREENMODE"},
        {kOptionWindowed, "OPT_WINDOWED"},
        {kOptionFullScreen, "OPT_FULLSCREEN"},
        {kOptionMusicOn, "OPT_MUSIC"},
        {kOptionSoundOn, "OPT_SOUND"},
        {kOptionMusicSource, "OPT_MUSICSOURCE"},
        {kOptionOwnMusic, "OPT_OWNMUSIC"},
        {kOptionMusicFolder, "OPT_MUSICFOLDER"},
        {kOptionLastUserName, "OPT_LASTUSER"},
        {kSpeed, "OPT_SPEED"},
        {kVolume, "OPT_VOLUME"},
        {kDealer, "OPT_DEALER"},
        {kTips, "OPT_TIPS"},
    };
};

class COptionsTest : public CGlobalsTest {
protected:
    // A member of the fixture, so it outlives the stores that the test bodies create and load with
    // its address.
    CTestNames names;
};



// The exact text after a first load and save: bob's chunk with an empty Global and an empty qj
// inside, then the defaults on the machine-wide level. The music folder is a dot and one
// backslash; the rest of that line is C++ escaping.
const char* const kFirstFile = "{ = User, bob\n"
                               "    { = Global\n"
                               "    }\n"
                               "    { = qj\n"
                               "    }\n"
                               "}\n"
                               "OPT_SCREENMODE = 420100\n"
                               "OPT_MUSIC = TRUE\n"
                               "OPT_SOUND = TRUE\n"
                               "OPT_MUSICSOURCE = 420013\n"
                               "OPT_MUSICFOLDER = .\\\n"
                               "OPT_LASTUSER = \"\"\n";

TEST_F(COptionsTest, AFirstLoadMakesTheUsersChunksAndTheDefaults)
{
    COptions options;
    ASSERT_EQ(options.Load(&names, "qj", "bob"), 1) << CurrentError();
    EXPECT_EQ(CurrentError(), "No error");
    long mode = 0;
    bool music = false;
    ASSERT_EQ(options.GetLong(kOptionScreenMode, &mode), 1);
    // The default mode, which the file above holds as 420100.
    EXPECT_EQ(mode, kOptionWindowed);
    ASSERT_EQ(options.GetBool(kOptionMusicOn, &music), 1);
    EXPECT_TRUE(music);
    EXPECT_STREQ(options.GetString(kOptionMusicFolder), ".\\");
    EXPECT_STREQ(options.GetString(kOptionLastUserName), "");
    ASSERT_EQ(options.Save(), 1) << CurrentError();
    EXPECT_EQ(ReadTestText("options.cfg"), kFirstFile);
    // Save writes to the temporary file first; none may be left behind after a success.
    EXPECT_FALSE(std::filesystem::exists("options.cfg.tmp"));

    // Loading again finds everything and adds nothing.
    COptions again;
    ASSERT_EQ(again.Load(&names, "qj", "bob"), 1);
    ASSERT_EQ(again.Save(), 1);
    // A second set of chunks or defaults would show up here as a longer text.
    EXPECT_EQ(ReadTestText("options.cfg"), kFirstFile);
}

TEST_F(COptionsTest, WithoutResourceNamesNothingLoads)
{
    COptions options;
    EXPECT_EQ(options.Load(nullptr, "qj", "bob"), 0);
}

TEST_F(COptionsTest, AnIdWithoutANameIsReported)
{
    COptions options;
    // Names are required, but a module and a user are not: Load takes null for both.
    ASSERT_EQ(options.Load(&names, nullptr, nullptr), 1);
    bool value = true;
    EXPECT_EQ(options.GetBool(kNoName, &value), 0);
    EXPECT_EQ(CurrentError(), "Unable to find the name of option 999");
    // A failed get does not write to its output, so the caller's starting value survives.
    EXPECT_TRUE(value);
    EXPECT_EQ(options.SetLong(kNoName, 1), 0);
    EXPECT_EQ(CurrentError(), "Unable to find the name of option 999");
    // GetString has no result code; null is its sign of failure.
    EXPECT_EQ(options.GetString(kNoName), nullptr);
}

TEST_F(COptionsTest, DefaultsGoToTheirLevelAndNeverReplaceAnOption)
{
    COptions options;
    ASSERT_EQ(options.Load(&names, "qj", "bob"), 1);
    // Machine-wide already: nothing changes.
    EXPECT_EQ(options.SetDefaultLong(kOptionScreenMode, kOptionFullScreen, COptions::kLevelUser), 0);
    long mode = 0;
    options.GetLong(kOptionScreenMode, &mode);
    EXPECT_EQ(mode, kOptionWindowed);

    // The result tells whether the default was added. The module level takes 3, and the 4 for the
    // user level is then refused because the option already exists on another level, so the value
    // read below is 3.
    EXPECT_EQ(options.SetDefaultLong(kSpeed, 3, COptions::kLevelModule), 1);
    EXPECT_EQ(options.SetDefaultLong(kSpeed, 4, COptions::kLevelUser), 0);
    EXPECT_EQ(options.SetDefaultFloat(kVolume, 0.75f, COptions::kLevelUser), 1);
    EXPECT_EQ(options.SetDefaultString(kDealer, "Ann Lee", COptions::kLevelModule), 1);
    EXPECT_EQ(options.SetDefaultBool(kTips, false, 5), 0); // no such level
    ASSERT_EQ(options.Save(), 1);
    const std::string text = ReadTestText("options.cfg");
    // The user level is the Global chunk inside the user's chunk, and the module level is the
    // chunk named after the module beside it. Floats are written with six decimals.
    EXPECT_NE(text.find("    { = Global\n        OPT_VOLUME = 0.750000\n    }\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    { = qj\n        OPT_SPEED = 3\n        OPT_DEALER = \"Ann Lee\"\n    }\n"), std::string::npos)
        << text;

    long speed = 0;
    float volume = 0;
    ASSERT_EQ(options.GetLong(kSpeed, &speed), 1);
    EXPECT_EQ(speed, 3);
    ASSERT_EQ(options.GetFloat(kVolume, &volume), 1);
    EXPECT_FLOAT_EQ(volume, 0.75f);
    EXPECT_STREQ(options.GetString(kDealer), "Ann Lee");
}

TEST_F(COptionsTest, TheModuleLevelNeedsAModuleAndTheUserLevelsAUser)
{
    COptions noModule;
    ASSERT_EQ(noModule.Load(&names, nullptr, "bob"), 1);
    EXPECT_EQ(noModule.SetDefaultLong(kSpeed, 1, COptions::kLevelModule), 0);
    EXPECT_EQ(noModule.SetDefaultLong(kSpeed, 1, COptions::kLevelUser), 1);

    // Lets the second store start without a file from the first. Removing a file that does not
    // exist is no error here.
    std::filesystem::remove("options.cfg");
    COptions noUser;
    ASSERT_EQ(noUser.Load(&names, "qj", nullptr), 1);
    EXPECT_EQ(noUser.SetDefaultLong(kSpeed, 1, COptions::kLevelUser), 0);
    // The module's chunk lies inside the user's, so without a user this level is missing too, even
    // though a module was given.
    EXPECT_EQ(noUser.SetDefaultLong(kSpeed, 1, COptions::kLevelModule), 0);
    EXPECT_EQ(noUser.SetDefaultLong(kSpeed, 1, COptions::kLevelMachine), 1);
}

TEST_F(COptionsTest, AMachineWideOptionHidesTheUsersAndEachUserHasHisOwn)
{
    WriteTestText("options.cfg",
        "{ = User, bob\n    { = Global\n        OPT_SPEED = 5\n    }\n    { = qj\n        OPT_TIPS = FALSE\n    }\n}\n"
        "{ = User, ann\n    { = Global\n        OPT_SPEED = 6\n    }\n}\n");
    struct TCase {
        const char* user;
        const char* module;
        long speed;
        bool haveTips;
    };
    // The speed comes from the user's Global chunk whatever the module is: 5 for bob under both qj
    // and vq, 6 for ann. Tips stand only in bob's qj chunk, so neither vq nor ann sees them.
    const TCase cases[] = {
        {"bob", "qj", 5, true},
        {"bob", "vq", 5, false},
        {"ann", "qj", 6, false},
    };
    for (const TCase& c : cases) {
        COptions options;
        ASSERT_EQ(options.Load(&names, c.module, c.user), 1);
        long speed = 0;
        ASSERT_EQ(options.GetLong(kSpeed, &speed), 1) << c.user;
        EXPECT_EQ(speed, c.speed) << c.user;
        // Starts as true, so that the FALSE from the file can be told from a value never written.
        bool tips = true;
        EXPECT_EQ(options.GetBool(kTips, &tips), c.haveTips ? 1 : 0) << c.user << c.module;
        if (c.haveTips) {
            EXPECT_FALSE(tips);
        }
    }
    // A machine-wide option of the same id comes first.
    COptions options;
    ASSERT_EQ(options.Load(&names, "qj", "bob"), 1);
    // Moves to the machine-wide level, so that the new item lands there and not in a user's chunk.
    // Its 9 then hides bob's 5.
    options.MainChunk();
    ASSERT_EQ(options.NewItem("OPT_SPEED", KLONG, 9, KEND), 1);
    long speed = 0;
    ASSERT_EQ(options.GetLong(kSpeed, &speed), 1);
    EXPECT_EQ(speed, 9);
}

TEST_F(COptionsTest, SettersReplaceTheValueWhereTheOptionIs)
{
    COptions options;
    ASSERT_EQ(options.Load(&names, "qj", "bob"), 1);
    ASSERT_EQ(options.SetDefaultLong(kSpeed, 3, COptions::kLevelModule), 1);
    ASSERT_EQ(options.SetDefaultBool(kTips, true, COptions::kLevelUser), 1);
    EXPECT_EQ(options.SetLong(kSpeed, 7), 1);
    EXPECT_EQ(options.SetBool(kTips, false), 1);
    EXPECT_EQ(options.SetString(kOptionLastUserName, "bob"), 1);
    // A setter only changes an option that exists. The volume was never given a default, so it is
    // not created, and the get below fails in the same way.
    EXPECT_EQ(options.SetFloat(kVolume, 0.5f), 0);
    EXPECT_EQ(CurrentError(), "Unable to find the option");
    float volume = 1;
    EXPECT_EQ(options.GetFloat(kVolume, &volume), 0);
    EXPECT_EQ(CurrentError(), "Unable to find the option");

    ASSERT_EQ(options.Save(), 1);
    // A second store sees only what reached the file, which proves that the new values were saved.
    COptions reread;
    ASSERT_EQ(reread.Load(&names, "qj", "bob"), 1);
    long speed = 0;
    bool tips = true;
    ASSERT_EQ(reread.GetLong(kSpeed, &speed), 1);
    ASSERT_EQ(reread.GetBool(kTips, &tips), 1);
    EXPECT_EQ(speed, 7);
    EXPECT_FALSE(tips);
    EXPECT_STREQ(reread.GetString(kOptionLastUserName), "bob");
    // The value stayed at its level.
    const std::string text = ReadTestText("options.cfg");
    EXPECT_NE(text.find("    { = qj\n        OPT_SPEED = 7\n    }\n"), std::string::npos) << text;
}

TEST_F(COptionsTest, ResourceIdsAreStoredByTheirNames)
{
    COptions options;
    ASSERT_EQ(options.Load(&names, "qj", "bob"), 1);
    // The option's value is the name of the other id, so it reads as a plain string. GetResId
    // turns that string back into the number through the names' GetResId.
    ASSERT_EQ(options.SetDefaultResId(kDealer, kOptionFullScreen, COptions::kLevelUser), 1);
    EXPECT_STREQ(options.GetString(kDealer), "OPT_FULLSCREEN");
    long id = 0;
    ASSERT_EQ(options.GetResId(kDealer, &id), 1);
    EXPECT_EQ(id, kOptionFullScreen);
    ASSERT_EQ(options.SetResId(kDealer, kOptionWindowed), 1);
    ASSERT_EQ(options.GetResId(kDealer, &id), 1);
    EXPECT_EQ(id, kOptionWindowed);

    // Two different failures: here the new value has no name, while below the value is fine but
    // the tips option is not in the store.
    EXPECT_EQ(options.SetResId(kDealer, kNoName), 0);
    EXPECT_EQ(CurrentError(), "SetResId - Unable to get the resource name");
    EXPECT_EQ(options.SetResId(kTips, kOptionWindowed), 0);
    EXPECT_EQ(CurrentError(), "SetResId - Unable to find the option");
    // The string is stored without a check against the names, so the mismatch only shows when it
    // is read as an id.
    ASSERT_EQ(options.SetString(kDealer, "NOT_A_DEFINE"), 1);
    EXPECT_EQ(options.GetResId(kDealer, &id), 0);
    EXPECT_EQ(CurrentError(), "Unable to get the resource id");
}

TEST_F(COptionsTest, AValueOfAnotherTypeIsNoValue)
{
    COptions options;
    ASSERT_EQ(options.Load(&names, nullptr, nullptr), 1);
    long number = 0;
    // The option exists, but as a string, and the screen mode below is a number: getters do not
    // convert between types.
    EXPECT_EQ(options.GetLong(kOptionLastUserName, &number), 0);
    bool flag = false;
    EXPECT_EQ(options.GetBool(kOptionScreenMode, &flag), 0);
}

TEST_F(COptionsTest, AFailedSaveLeavesTheOldFile)
{
    COptions options;
    ASSERT_EQ(options.Load(&names, "qj", "bob"), 1);
    ASSERT_EQ(options.Save(), 1);
    // Changed in memory only. The failed save must keep this value in the store, because the
    // second Save below writes it out.
    ASSERT_EQ(options.SetLong(kOptionScreenMode, kOptionFullScreen), 1);
    // The temporary file cannot be made: a folder stands in its place.
    std::filesystem::create_directory("options.cfg.tmp");
    EXPECT_EQ(options.Save(), 0);
    EXPECT_EQ(ReadTestText("options.cfg"), kFirstFile);
    std::filesystem::remove("options.cfg.tmp");
    ASSERT_EQ(options.Save(), 1);
    EXPECT_NE(ReadTestText("options.cfg").find("OPT_SCREENMODE = 420101\n"), std::string::npos);
}

TEST_F(COptionsTest, ADamagedFileIsKeptAsideAndTheStoreStartsAfresh)
{
    // The quote is never closed, so the file cannot be read as a whole.
    const std::string damaged = "OPT_SPEED = 4\nOPT_TIPS = \"open\n";
    WriteTestText("options.cfg", damaged);
    COptions options;
    ASSERT_EQ(options.Load(&names, nullptr, nullptr), 1);
    EXPECT_EQ(CurrentError(), "No error");
    long speed = 0;
    // The intact first line is not taken over either: nothing of a damaged file is used.
    EXPECT_EQ(options.GetLong(kSpeed, &speed), 0);
    EXPECT_EQ(ReadTestText("options.cfg.bad"), damaged);
    ASSERT_EQ(options.Save(), 1);
    // The copy set aside keeps the player's old text even after a new options.cfg is written.
    EXPECT_EQ(ReadTestText("options.cfg.bad"), damaged);
}

TEST_F(COptionsTest, ResetReadsTheFileAgainWithoutDefaults)
{
    WriteTestText("options.cfg", "OPT_SPEED = 4\n");
    COptions options;
    ASSERT_EQ(options.Load(&names, "qj", "bob"), 1);
    ASSERT_EQ(options.SetLong(kSpeed, 8), 1);
    // Throws away the unsaved 8 and takes the 4 from the file. The defaults that Load had added
    // were never saved, so the music folder is gone as well.
    ASSERT_EQ(options.Reset(), 1);
    long speed = 0;
    ASSERT_EQ(options.GetLong(kSpeed, &speed), 1);
    EXPECT_EQ(speed, 4);
    EXPECT_EQ(options.GetString(kOptionMusicFolder), nullptr);
    ASSERT_EQ(options.Exit(), 1);
    // After Exit the store is empty, and lookups fail instead of returning old values.
    EXPECT_EQ(options.GetLong(kSpeed, &speed), 0);
}

} // namespace
