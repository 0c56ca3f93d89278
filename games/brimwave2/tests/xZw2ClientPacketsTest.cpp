// The pirate slot client's reading of a spin result, from packet text: the
// server's figures as they are, figures beyond the game shown as nothing,
// and a result without its reels refused.
#include <gtest/gtest.h>

#include <string>

#include "common/table/xTableItems.h"
#include "common/testing/CurrentError.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/ProcessGlobals.h"
#include "xZw2ClientPackets.h"

namespace {

// The spin result chunk of `items`, opened as the client opens it.
long Read(const std::string& items, TZw2SpinResult* result)
{
    xEnsureProcessGlobals();
    // `items` must end with a newline, because the closing brace is appended straight after it and
    // would otherwise join the last item's line.
    const std::string text = "{ = PlayerData, SpinnResult, 41, 1\n" + items + "}\n";
    CKCBL packet;
    packet.Import(text.c_str(), static_cast<long>(text.size()));
    packet.RestartMode(1);
    packet.MainChunk();
    packet.FirstItem();
    // Starts at -1 so that the seat of 1 expected below can only have been written by the call.
    long seat = -1;
    unsigned long id = 0;
    // EXPECT and not ASSERT: gtest's fatal checks return without a value, which a function
    // returning long cannot do.
    EXPECT_EQ(xRecvEnterPlayerChunk(packet, kChunkPlayerData, kZw2BrcSpin, &seat, &id), 1);
    EXPECT_EQ(seat, 1);
    return xZw2ReadSpinResult(packet, result);
}

// All nine figures are strings, so a test can send text such as "-1" or "0.004" exactly as
// written. They share one type, so swapped arguments would still compile; keep to the order of the
// parameters.
std::string Items(const std::string& win, const std::string& reels, const std::string& winId,
    const std::string& bonusId, const std::string& bonusWin, const std::string& credits, const std::string& bet,
    const std::string& collected, const std::string& money)
{
    return "WinAmount = " + win + "\nReelPos = " + reels + "\nWinID = " + winId + "\nBonusID = " + bonusId
        + "\nBonusWinAmount = " + bonusWin + "\nCredits = " + credits + "\nCoinsBetted = " + bet
        + "\nBonusItemsCollected = " + collected + "\nHandlePull = 1\nqfdata_special_virtualmoney = " + money + "\n";
}

} // namespace

TEST(xZw2ClientPacketsTest, TheServersFiguresAreReadAsTheyAre)
{
    TZw2SpinResult result;
    ASSERT_EQ(Read(Items("30", "0, 14, 20", "103", "0", "0", "67", "3", "5", "990.5"), &result), 1);
    EXPECT_EQ(result.win, 30);
    EXPECT_EQ(result.stops[1], 14);
    EXPECT_EQ(result.stops[2], 20);
    EXPECT_EQ(result.winId, 103);
    EXPECT_EQ(result.credits, 67);
    EXPECT_EQ(result.bet, 3);
    // The 5 collected is a bit mask, one bit a reel from the lowest up: binary 101 sets the first
    // and third flags and leaves the second clear.
    EXPECT_EQ(result.flags[0], 1);
    EXPECT_EQ(result.flags[1], 0);
    EXPECT_EQ(result.flags[2], 1);
    EXPECT_EQ(result.handlePull, 1);
    EXPECT_DOUBLE_EQ(result.virtualMoney, 990.5);
    // A bonus takes all three reels' items.
    ASSERT_EQ(Read(Items("0", "1, 1, 10", "108", "4", "400", "0", "4", "0", "0.004"), &result), 1);
    EXPECT_EQ(result.bonusId, 4);
    EXPECT_EQ(result.bonusWin, 400);
    // This packet sends 0 as collected, so the three ones come from the bonus id and not from the
    // mask.
    for (long flag : result.flags)
        EXPECT_EQ(flag, 1);
    EXPECT_DOUBLE_EQ(result.virtualMoney, 0.0);
}

TEST(xZw2ClientPacketsTest, FiguresBeyondTheGameAreShownAsNothing)
{
    struct TCase {
        const char* name;
        std::string items;
        long bet;
        long winId;
        long bonusId;
        long stop0;
    };
    // A bet moves to the nearer end of 1 to 4 (9 gives 4, 0 gives 1), while a bad win id becomes
    // 100 and a bad bonus id or stop becomes 0. The win ids have a gap: 114 is turned away but 123
    // is kept, so one upper limit would not do.
    const TCase cases[] = {
        { "bet of 9, win id 114, stop 22", Items("5", "22, 0, 0", "114", "0", "0", "1", "9", "0", "1"), 4, 100, 0, 0 },
        { "bet of 0, win id 99, bonus 5", Items("5", "-1, 0, 0", "99", "5", "9", "1", "0", "0", "1"), 1, 100, 0, 0 },
        { "three J kept", Items("1000", "4, 4, 4", "123", "0", "0", "1", "1", "0", "1"), 1, 123, 0, 4 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TZw2SpinResult result;
        ASSERT_EQ(Read(c.items, &result), 1);
        EXPECT_EQ(result.bet, c.bet);
        EXPECT_EQ(result.winId, c.winId);
        EXPECT_EQ(result.bonusId, c.bonusId);
        EXPECT_EQ(result.stops[0], c.stop0);
    }
    TZw2SpinResult result;
    ASSERT_EQ(Read(Items("-7", "0, 0, 0", "100", "0", "-1", "-3", "1", "0", "-5.0"), &result), 1);
    EXPECT_EQ(result.win, 0);
    EXPECT_EQ(result.bonusWin, 0);
    EXPECT_EQ(result.credits, 0);
    // Money differs from the other negative figures: -5.0 comes back as -1.0, not as 0.
    EXPECT_DOUBLE_EQ(result.virtualMoney, -1.0);
}

TEST(xZw2ClientPacketsTest, AResultWithoutItsReelsIsRefused)
{
    TZw2SpinResult result;
    // Two stops where three are needed; the chunk itself still opens, so the 0 comes from reading
    // its items.
    EXPECT_EQ(Read("WinAmount = 0\nReelPos = 1, 1\nWinID = 100\n", &result), 0);
    EXPECT_NE(xCurrentErrorText().find("incomplete spin result"), std::string::npos) << xCurrentErrorText();
}
