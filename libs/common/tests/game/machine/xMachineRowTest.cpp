/*
 * Tests how a row of machines is shown and heard around the one in view. Window and machine
 * numbers convert into each other by their distance to the view, and the same distance sets each
 * machine's pan and volume. The last test loads sample sets from a script, with a sound device
 * held open, and checks which file names are let in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/game/machine/xMachineRow.h"
#include "common/testing/CurrentError.h"
#include "corekit/gui/CResData.h"
#include "corekit/testing/sound/MilesTestKit.h"
#include "corekit/win/CMilesMusic.h"
#include "corekit/win/CSampleContainer.h"

namespace {

TEST(xMachineRowTest, EachMachineHasItsWindowAroundTheViewAndEachWindowItsMachine)
{
    constexpr long kSeats = 4;
    struct TCase {
        long view;
        // The window of machines 0 to 3, and the machine of windows 0 to 2.
        std::vector<long> windows;
        // The inverse of windows. The view sits in the middle window, 1, so a machine's window is
        // its number less the view plus 1. From view 2, machine 3 gets window 2 and window 0 shows
        // machine 1; results off either end become -1.
        std::vector<long> seats;
    };
    const TCase cases[] = {
        { 0, { 1, 2, -1, -1 }, { -1, 0, 1 } },
        { 1, { 0, 1, 2, -1 }, { 0, 1, 2 } },
        { 2, { -1, 0, 1, 2 }, { 1, 2, 3 } },
        { 3, { -1, -1, 0, 1 }, { 2, 3, -1 } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.view);
        std::vector<long> windows;
        for (long seat = 0; seat < kSeats; ++seat)
            windows.push_back(xMachineRowWindow(seat, c.view, kSeats));
        EXPECT_EQ(windows, c.windows);
        std::vector<long> seats;
        for (long window = 0; window < kMachineRowWindows; ++window)
            seats.push_back(xMachineRowSeat(window, c.view, kSeats));
        EXPECT_EQ(seats, c.seats);
    }
    // Machines and windows that do not exist have no place.
    EXPECT_EQ(xMachineRowWindow(-1, 0, kSeats), -1);
    // By distance alone machine 4 would land in window 2 here, so the count of machines has to
    // refuse it.
    EXPECT_EQ(xMachineRowWindow(4, 3, kSeats), -1);
    EXPECT_EQ(xMachineRowSeat(-1, 1, kSeats), -1);
    // Window 3 would reach machine 3, which exists; the number of windows is what rules it out.
    EXPECT_EQ(xMachineRowSeat(3, 1, kSeats), -1);
}

TEST(xMachineRowTest, TheViewIsTheOwnMachineElseTheShownOne)
{
    EXPECT_EQ(xMachineViewSeat(2, 0), 2);
    // Machine 0 is a real seat and must not be taken for having none.
    EXPECT_EQ(xMachineViewSeat(0, 3), 0);
    EXPECT_EQ(xMachineViewSeat(-1, 3), 3);
}

TEST(xMachineRowTest, EachMachineSoundsFromItsDistanceToTheView)
{
    TMachineSoundSets sets;
    xLoadMachineSoundSets(nullptr, 4, 8, sets);
    ASSERT_EQ(sets.size(), 4u);
    const long untouched = sets[0]->GetVolume();
    struct TCase {
        long view;
        TMachineSoundPlace place;
        std::vector<long> pans;
        std::vector<long> volumes;
    };
    // Pan is the signed distance times the first step; volume is 255 less the unsigned distance
    // times the second, unless that step is 0. From view 0 with steps of 96, machine 3 gets pan
    // 288 and volume 255 - 288 = -33, so neither is clamped.
    const TCase cases[] = {
        // Pan only: the volume stays as it was.
        { 1, { 64, 0 }, { -64, 0, 64, 128 }, { untouched, untouched, untouched, untouched } },
        { 3, { 64, 0 }, { -192, -128, -64, 0 }, { untouched, untouched, untouched, untouched } },
        // Pan and volume.
        { 2, { 96, 96 }, { -192, -96, 0, 96 }, { 63, 159, 255, 159 } },
        { 0, { 96, 96 }, { 0, 96, 192, 288 }, { 255, 159, 63, -33 } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.view);
        // New sets for each case, since a pan-only case must find a volume no earlier case has
        // changed.
        TMachineSoundSets placed;
        xLoadMachineSoundSets(nullptr, 4, 8, placed);
        xPlaceMachineSoundSets(placed, c.view, c.place);
        std::vector<long> pans, volumes;
        for (const auto& set : placed) {
            pans.push_back(set->GetPan());
            volumes.push_back(set->GetVolume());
        }
        EXPECT_EQ(pans, c.pans);
        EXPECT_EQ(volumes, c.volumes);
    }
}

class xMachineSoundSetsTest : public CMilesTest { };

TEST_F(xMachineSoundSetsTest, EverySetLoadsTheScriptsSoundsButNoneNamedOutsideTheWorkingFolder)
{
    // Something must keep the device open while the sets are empty.
    const auto device = std::make_unique<CMilesMusic>(nullptr);
    Hold();
    const std::string inside = Write("word.wav", msstest::Wave16(1, 44100, msstest::Sine(1, 44100, 100, 6000)));
    // The same file by its absolute path and from a folder up: both are
    // outside what a script may name.
    std::string text = "; script\n{ = Strings\n    IDS_SOUND0 = 10000, \"word.wav\"\n    IDS_SOUND1 = 10001, \""
        + inside + "\"\n    IDS_SOUND2 = 10002, \"../" + ScratchDir().substr(ScratchDir().rfind('/') + 1)
        + "/word.wav\"\n}\n";
    CResData script;
    ASSERT_EQ(script.Import(text.data()), 1) << CurrentError();
    TMachineSoundSets sets;
    xLoadMachineSoundSets(&script, 4, 4, sets);
    ASSERT_EQ(sets.size(), 4u);
    // The first three names lead to the same readable file, so sample 0 loading shows that 1 and 2
    // are turned away for their paths.
    for (const auto& set : sets) {
        EXPECT_NE(set->FindSample(0), nullptr);
        EXPECT_EQ(set->FindSample(1), nullptr);
        EXPECT_EQ(set->FindSample(2), nullptr);
        // A string the script does not have: silent too.
        EXPECT_EQ(set->FindSample(3), nullptr);
    }
    sets.clear();
}

} // namespace
