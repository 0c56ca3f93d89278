/*
 * Checks which ChipValues lines the chip reader accepts, first on small scripts built in memory
 * and then on staged main scripts loaded from disk. Both tests go through one helper, which walks
 * to the script's Data chunk and hands over to the reader with the prefix that refusals are
 * expected to carry. Accepted values land in the caller's array; a refusal returns 0 and must
 * leave the array alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/game/machine/xMachineLimits.h"
#include "common/testing/CurrentError.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/TestGlobals.h"

namespace {

class CMachineChipValuesTest : public CGlobalsTest { };

// The chip values of a main script's "Data" chunk.
long ReadChips(CKCBL& script, float out[kMachineChips])
{
    script.MainChunk();
    script.RestartMode(1);
    // A script without the chunk gives 0 before the reader runs, so out keeps what the caller put
    // in it.
    if (!script.FindSubChunk("Data") || !script.EnterChunk())
        return 0;
    return xReadMachineChipValues(script, "chips:", out);
}

TEST_F(CMachineChipValuesTest, OnlyFourRisingAmountsAboveNothingAreRead)
{
    struct TCase {
        const char* line;
        bool read;
    };
    const TCase cases[] = {
        { "ChipValues = 0.5, 2, 10, 50", true },
        { "", false },
        { "ChipValues = 1, 5, 25", false },
        { "ChipValues = 1, 5, 25, 100, 500", false },
        { "ChipValues = 0, 5, 25, 100", false },
        { "ChipValues = -1, 5, 25, 100", false },
        { "ChipValues = 1, 5, 5, 100", false },
        { "ChipValues = 1, 25, 5, 100", false },
        { "ChipValues = 1, 5, 25, 100001", false },
        { "ChipValues = 1, five, 25, 100", false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.line);
        CKCBL script;
        const std::string text = std::string("{ = Data\n    DefaultChip = 1\n    ") + c.line + "\n}\n";
        ASSERT_EQ(script.Import(text.c_str(), 0), 1);
        // No row's line holds a 7, so even a single slot overwritten by a refused line shows up in
        // the count below.
        float values[kMachineChips] = { 7, 7, 7, 7 };
        // Cleared for each row, so the text checked after a refusal cannot be left over from the
        // row before.
        glb->error.Clear();
        EXPECT_EQ(ReadChips(script, values), c.read ? 1 : 0);
        if (c.read) {
            EXPECT_FLOAT_EQ(values[0], 0.5f);
            EXPECT_FLOAT_EQ(values[3], 50.0f);
        } else {
            // Refused with its reason; nothing half read.
            const std::string error = xCurrentErrorText();
            EXPECT_NE(error.find("chips:"), std::string::npos) << error;
            EXPECT_NE(error.find("'ChipValues'"), std::string::npos) << error;
            EXPECT_EQ(std::count(values, values + kMachineChips, 7.0f), kMachineChips);
        }
    }
}

// Every machine game's staged main script gives chips its panel can show.
TEST_F(CMachineChipValuesTest, EveryMachineGamesMainScriptGivesChipsThatRead)
{
    for (const char* game : { "vz", "x3q", "zw2", "qf", "q7" }) {
        SCOPED_TRACE(game);
        CKCBL script;
        const std::string path = std::string(CASINO_STAGE_DIR "/xrs/") + game + "_main.xrs";
        ASSERT_EQ(script.Load(path.c_str()), 1) << xCurrentErrorText();
        float values[kMachineChips] = {};
        EXPECT_EQ(ReadChips(script, values), 1) << xCurrentErrorText();
    }
}

} // namespace
