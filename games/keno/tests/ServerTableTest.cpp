// The keno server table driven by the scripted client end of its player:
// draws that come whether or not anybody plays, picks, stakes and plays
// checked before the stake is taken, each draw settled and counted down,
// the rounds of a player who leaves given back, and the requests it refuses
// or passes over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableFixture.h"

namespace {

using TLines = std::vector<std::string>;

class CKenoServerTest : public CKenoTableFixture { };

} // namespace

TEST_F(CKenoServerTest, DrawsComeWithNobodyPlaying)
{
    Open(2);
    for (unsigned long round = 0; round < 3; ++round) {
        RunToDraw();
        const TLines draws = LinesWith("QkWinNumbers");
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].rfind("QkWinNumbers " + std::to_string(round) + " {", 0), 0u) << draws[0];
    }
    EXPECT_EQ(server.roundNumber, 3u);
    EXPECT_TRUE(CashLog().empty());
}

TEST_F(CKenoServerTest, APlayIsPaidAtOnceAndCountedDownDrawByDraw)
{
    Open(1);
    ASSERT_TRUE(SendPicks(1, { 5, 17, 33, 80 }));
    ASSERT_TRUE(SendPlay(1, 1));
    Pass();
    const TLines after = LinesWith("QkPlayerChange");
    for (const auto& l : after)
        printf("%s\n", l.c_str());
    EXPECT_EQ(CashLog(), TLines({ "dec {L} 5.00 190" }));
    EXPECT_EQ(server.seats[1].playTimes, 5u);
    EXPECT_EQ(server.seats[1].bet, 5.0);
    EXPECT_EQ(server.IsPlayerPlaying(local), 1);
    for (unsigned long left = 4;; --left) {
        RunToDraw();
        EXPECT_EQ(server.seats[1].playTimes, left);
        EXPECT_EQ(server.seats[1].bet, static_cast<double>(left));
        if (left == 0)
            break;
    }
    EXPECT_EQ(server.IsPlayerPlaying(local), 0);
    EXPECT_EQ(server.seats[1].hits.GetArraySize(), 10u);
}
