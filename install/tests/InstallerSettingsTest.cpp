#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "InstallerSettings.h"
#include "corekit/ansi/xDebug.h"
#include "corekit/gui/CResData.h"
#include "corekit/testing/TestGlobals.h"

namespace {

class InstallerSettingsTest : public CGlobalsTest {
protected:
    // A script whose data chunk holds these lines.
    static void Load(CResData& script, const std::string& data)
    {
        std::filesystem::create_directories("xrs");
        std::ofstream("xrs/install.xrs", std::ios::binary) << "; script\n{ = Data\n" << data << "}\n";
        ASSERT_EQ(script.Load("xrs/install.xrs"), 1);
    }
};

} // namespace

TEST_F(InstallerSettingsTest, EachKeyPresentSetsItsBit)
{
    struct TCase {
        const char* data;
        bool validationOff;
        uint32_t settings;
    };
    const TCase cases[] = {
        { "", false, 0 },
        { "    DISABLE_SHORE_EXIT\n", false, 0x1 },
        { "    DISABLE_PREREGISTER_PROFILE = 0\n    DISABLE_PREREGISTER = 0\n", false, 0x2010 },
        { "    DISABLE_DELETCASINOFILE\n    DISABLE_GETFORCEDMODULEDIRECTLY\n    DISABLE_ASKDELETEFILE\n"
          "    DISABLE_INSTALLFROMCD\n    DISABLE_DOWNLOAD\n    DISABLE_INSTALLGAMEDIALOG\n"
          "    DISABLE_GETPARAMETER_FILE\n    DISABLE_PREREGISTER_CONFIDENTIAL\n    ENABLE_QORTRACKER\n"
          "    ENABLE_DEBUGQORTRACKER\n    ENABLE_DOWNLOADINDIRECTFILE\n",
            false, 0x3D3A6 },
        // Validation off skips the info servers, the self check and the
        // parameter file.
        { "", true, 0x1C00 },
        { "    DISABLE_GETPARAMETER_FILE\n    ENABLE_QORTRACKER\n", true, 0x9C00 },
    };
    for (const TCase& c : cases) {
        CResData script;
        Load(script, c.data);
        EXPECT_EQ(ReadInstallerSettings(&script, c.validationOff), c.settings) << c.data;
    }
    EXPECT_EQ(ReadInstallerSettings(nullptr, false), 0u);
}

TEST_F(InstallerSettingsTest, TheWindowStyleComesFromTitleBarAndFrame)
{
    struct TCase {
        const char* data;
        long style;
    };
    const TCase cases[] = {
        { "", 0 },
        { "    WINDOW_TITLEBAR\n", 1 },
        { "    WINDOW_FRAME\n", 2 },
        { "    WINDOW_FRAME\n    DISABLE_DOWNLOAD\n    WINDOW_TITLEBAR\n", 3 },
    };
    for (const TCase& c : cases) {
        CResData script;
        Load(script, c.data);
        EXPECT_EQ(ReadWindowStyle(&script), c.style) << c.data;
    }
}

TEST_F(InstallerSettingsTest, TheValidateOptionSkipsTheChecksOfATestBuild)
{
    EXPECT_FALSE(InstallerValidationOff());
    std::ofstream("Install_debugoptions.cfg") << "validate=off\n";
    xGetDebugOptions("Install_debugoptions.cfg", nullptr);
    EXPECT_TRUE(InstallerValidationOff());
}
