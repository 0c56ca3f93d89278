// The poker reel machine's reels: the script's strip, delays and pay table
// (read, and refused with a reason), the pay table kept by coins, the first
// spin anywhere and the second that moves every reel not held (also on a
// strip of two stops), and the valuation.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "CMLSlotHandCalc.h"
#include "CMLSlotReelHandler.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/CurrentError.h"
#include "corekit/testing/TestGlobals.h"
#include "xLumenSlotScript.h"

namespace {

// The macro has to expand to a string literal, because the rest of the path is joined to it at
// compile time.
const std::string kStagedLimits = CASINO_TEST_DATA "/../../../../data/xrs/q7_limits.xrs";

// Each entry's value is its own index, so a number read back from the pay table tells which place
// of the list it came from.
std::string PayList()
{
    std::string pays;
    for (long i = 0; i < kQ7PayEntries; ++i)
        pays += (i ? ", " : "") + std::to_string(i);
    return pays;
}

// A script whose items are the good ones with `item` replaced by `line`
// (empty: left out).
std::string Script(const std::string& item = "", const std::string& line = "")
{
    // An empty `item` matches no name and leaves the good script whole. A `line` may bring more
    // than one item, as the row does that sets REELSIZE to 1 together with a single symbol.
    const std::pair<std::string, std::string> items[] = {
        { "BETLIMITS", "BETLIMITS = 0.25, 0.5, 1.0, 5.0" },
        { "REELSIZE", "REELSIZE = 3" },
        { "REEL_SYMBOLS", "REEL_SYMBOLS = 0, 13, 51" },
        { "REEL_DELAY", "REEL_DELAY = 300" },
        { "PAYTABLE", "PAYTABLE = " + PayList() },
    };
    std::string text = "{ = Data\n";
    for (const auto& [name, good] : items)
        text += (name == item ? line : good) + "\n";
    return text + "}\n";
}

std::string WriteScript(const std::string& text)
{
    // The count runs on across calls, so no script overwrites one written earlier by the same
    // process.
    static int made = 0;
    const std::string path = "q7_script_" + std::to_string(++made) + ".xrs";
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the caller loads the path.
    std::ofstream(path) << text;
    return path;
}

// Runs in a scratch folder of its own: the scripts it writes go there.
class CMLSlotReelTest : public CGlobalsTest {
protected:
    // Reels on `strip` with pays[coins - 1][class] = class * 10 + coins.
    void Make(const char* strip)
    {
        data.strip = xCardIds(strip);
        data.reelDelay = 200;
        // Coins stay below ten, so no two cells hold the same pay: class 14 at five coins pays
        // 145, and a mixed-up row or column shows.
        for (long coins = 1; coins <= kQ7MaxBet; ++coins)
            for (long c = 0; c < kQ7Classes; ++c)
                data.pays[coins - 1][c] = c * 10 + coins;
        reels.Init(data, calc, {});
    }
    TQ7ReelData data;
    CMLSlotHandCalc calc;
    // Declared after the data and the calculator that Init is handed, so it is destroyed before
    // them.
    CMLSlotReelHandler reels;
};

} // namespace

TEST_F(CMLSlotReelTest, TheScriptsStripDelayAndPaysRead)
{
    TQ7ReelData read;
    ASSERT_EQ(xLoadQ7ReelData(WriteScript(Script()).c_str(), &read), 1) << xCurrentErrorText();
    EXPECT_EQ(read.strip, (std::vector<long> { 0, 13, 51 }));
    EXPECT_EQ(read.reelDelay, 300);
    // Listed class by class, kept by coins.
    EXPECT_EQ(read.pays[0][0], 0);
    // The list gives five entries to a class, so an entry's index is class * 5 + coins - 1: index
    // 4 is class 0 at five coins, 5 is class 1 at one coin, and 14 * 5 + 2 = 72 is class 14 at
    // three coins.
    EXPECT_EQ(read.pays[4][0], 4);
    EXPECT_EQ(read.pays[0][1], 5);
    EXPECT_EQ(read.pays[2][14], 72);
    EXPECT_EQ(read.pays[4][14], 74);
}

TEST_F(CMLSlotReelTest, AScriptThatCannotBePlayedIsRefusedWithItsReason)
{
    struct TBad {
        const char* item;
        std::string line;
        const char* reason;
    };
    // In the last row "-1" takes the place of the list's first character, the "0", so the number
    // of entries stays right and only the negative pay can be the reason.
    const TBad bad[] = {
        { "REELSIZE", "REELSIZE = 1\nREEL_SYMBOLS = 0", "REELSIZE 1 is no reel" },
        { "REELSIZE", "REELSIZE = 0", "REELSIZE 0 is no reel" },
        { "REELSIZE", "REELSIZE = 5000", "REELSIZE 5000 is no reel" },
        { "REELSIZE", "", "REELSIZE missing" },
        { "REEL_SYMBOLS", "REEL_SYMBOLS = 0, 13", "REEL_SYMBOLS missing" },
        { "REEL_SYMBOLS", "REEL_SYMBOLS = 0, 13, 52", "REEL_SYMBOLS holds 52 at stop 2" },
        { "REEL_SYMBOLS", "REEL_SYMBOLS = 0, -1, 5", "REEL_SYMBOLS holds -1 at stop 1" },
        { "REEL_SYMBOLS", "REEL_SYMBOLS = 0, 1.5, 5", "REEL_SYMBOLS missing" },
        { "REEL_DELAY", "", "REEL_DELAY missing" },
        { "REEL_DELAY", "REEL_DELAY = 0", "REEL_DELAY 0 is out of" },
        { "PAYTABLE", "PAYTABLE = 1, 2, 3", "PAYTABLE missing" },
        { "PAYTABLE", "PAYTABLE = -1" + PayList().substr(1), "PAYTABLE pays -1 for class 0 at 1 coins" },
    };
    for (const TBad& b : bad) {
        TQ7ReelData read;
        // A delay that no row contains, so a loader that fills the data before it has checked the
        // whole script is caught.
        read.reelDelay = -7;
        EXPECT_EQ(xLoadQ7ReelData(WriteScript(Script(b.item, b.line)).c_str(), &read), 0) << b.line;
        EXPECT_NE(xCurrentErrorText().find(b.reason), std::string::npos) << b.line << ": " << xCurrentErrorText();
        EXPECT_EQ(read.reelDelay, -7) << "a refused script changed the data";
    }
    TQ7ReelData read;
    EXPECT_EQ(xLoadQ7ReelData("no_such_script.xrs", &read), 0);
    EXPECT_NE(xCurrentErrorText().find("does not load"), std::string::npos) << xCurrentErrorText();
}

TEST_F(CMLSlotReelTest, TheStagedScriptReads)
{
    TQ7ReelData read;
    ASSERT_EQ(xLoadQ7ReelData(kStagedLimits.c_str(), &read), 1) << xCurrentErrorText();
    EXPECT_EQ(read.strip.size(), 30u);
    EXPECT_EQ(read.pays[4][kQ7FiveIdentical], 1500);
    EXPECT_EQ(read.pays[0][kQ7Nothing], 0);
}

TEST_F(CMLSlotReelTest, ANewReelMovesOffStopZeroAndAHeldReelKeepsItsStop)
{
    // With two stops the only one other than 0 is 1, so the result is certain without a fixed
    // draw.
    Make("Ac Ad");
    long stops[kQ7Reels];
    reels.GetStops(stops);
    for (long stop : stops)
        EXPECT_EQ(stop, 1);
    reels.SetReelHold(2, 1);
    for (int spin = 0; spin < 20; ++spin) {
        reels.SpinReels(spin % 2 == 0, {});
        long now[kQ7Reels];
        reels.GetStops(now);
        EXPECT_EQ(now[2], 1);
    }
    // The toggle answers with the new state, so 0 also shows that the hold outlasted all twenty
    // spins, first and second kind alike.
    EXPECT_EQ(reels.ToggleReelHold(2), 0);
    // There is no reel 7; the toggle answers 0 for it too.
    EXPECT_EQ(reels.ToggleReelHold(7), 0);
    EXPECT_FALSE(reels.IsReelHeld(2));
}

TEST_F(CMLSlotReelTest, TheSecondSpinAlwaysMovesTheReelsNotHeld)
{
    // The last strip repeats Kh and 9d: the rule is about stops, so a move between two stops with
    // the same card counts as a move.
    for (const char* strip : { "Ac Ad", "Ac Ad Kh", "Ac Ad Kh Kh Qs 9d 9d 8c" }) {
        Make(strip);
        const long size = static_cast<long>(data.strip.size());
        std::set<long> reached;
        reels.SetReelHold(4, 1);
        long held[kQ7Reels];
        reels.GetStops(held);
        // Four free reels give 1600 draws a strip, enough that a missed stop points to the draw
        // and not to chance.
        for (int spin = 0; spin < 400; ++spin) {
            long before[kQ7Reels];
            reels.GetStops(before);
            reels.SpinReels(false, {});
            long after[kQ7Reels];
            reels.GetStops(after);
            for (long reel = 0; reel < 4; ++reel) {
                ASSERT_NE(after[reel], before[reel]) << strip;
                ASSERT_GE(after[reel], 0);
                ASSERT_LT(after[reel], size);
                reached.insert(after[reel]);
            }
            ASSERT_EQ(after[4], held[4]);
        }
        // Every stop is reached.
        EXPECT_EQ(static_cast<long>(reached.size()), size) << strip;
    }
}

TEST_F(CMLSlotReelTest, TheDrawPicksAmongTheOtherStops)
{
    Make("Ac Ad Kh Qs 9d");
    const long first[kQ7Reels] = { 0, 1, 2, 3, 4 };
    reels.SetStops(first);
    // The draw's 0 to 3 name the four other stops in order.
    reels.SpinReels(false, [](long, long stops) { return stops - 1; });
    long after[kQ7Reels];
    reels.GetStops(after);
    // Draw 3 counts past the reel's own stop: from stops 0 to 3 it lands on 4, while from stop 4
    // nothing is skipped and it lands on 3.
    EXPECT_EQ(std::vector<long>(after, after + 5), (std::vector<long> { 4, 4, 4, 4, 3 }));
    reels.SpinReels(false, [](long, long) { return 0L; });
    reels.GetStops(after);
    EXPECT_EQ(std::vector<long>(after, after + 5), (std::vector<long> { 0, 0, 0, 0, 0 }));
    // A first spin may stay.
    reels.SpinReels(true, [](long, long) { return 0L; });
    reels.GetStops(after);
    // The same draw on a second spin would have skipped stop 0 and gone to 1.
    EXPECT_EQ(after[0], 0);
}

TEST_F(CMLSlotReelTest, TheValuationPaysTheTableForTheBet)
{
    Make("Ac Ad Kh Qs Jd Td 5d 5d");
    // Ac Kh Qs Jd Td; stop 1, the second ace, is left out.
    const long broadway[kQ7Reels] = { 0, 2, 3, 4, 5 };
    reels.SetStops(broadway);
    reels.EvaluateReels(3);
    EXPECT_EQ(reels.HandClass(), kQ7Straight);
    EXPECT_EQ(reels.Pay(), kQ7Straight * 10 + 3);
    // Stops 6 and 7 both hold 5d, so identical cards are told by the card and not by the stop.
    const long fives[kQ7Reels] = { 6, 7, 6, 7, 6 };
    reels.SetStops(fives);
    reels.EvaluateReels(5);
    EXPECT_EQ(reels.HandClass(), kQ7FiveIdentical);
    EXPECT_EQ(reels.Pay(), kQ7FiveIdentical * 10 + 5);
    // A bet outside 1 to 5 is valued as nothing.
    reels.EvaluateReels(6);
    // The hand is still five identical cards, so the 145 of the valuation before must not linger.
    EXPECT_EQ(reels.Pay(), 0);
    // Stops outside the strip read as stop 0.
    const long outside[kQ7Reels] = { 8, -1, 0, 0, 0 };
    // The strip has eight stops, 0 to 7, so 8 is the first one past its end.
    reels.SetStops(outside);
    long stops[kQ7Reels];
    reels.GetStops(stops);
    EXPECT_EQ(stops[0], 0);
    EXPECT_EQ(stops[1], 0);
    long delays[kQ7Reels];
    // Each delay is drawn below the reelDelay of 200 that Make sets.
    reels.DrawDelays(delays);
    for (long delay : delays) {
        EXPECT_GE(delay, 0);
        EXPECT_LT(delay, 200);
    }
}
