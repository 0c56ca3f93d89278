// The poker reel broadcasts as the client reads and checks them: a table of
// chunks, each read or refused with the missing item's text, and checked or
// dropped for figures no machine can show.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "common/table/xTableItems.h"
#include "common/testing/CScriptedTableClient.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/TestGlobals.h"
#include "xLumenSlotBroadcast.h"

namespace {

// One chunk and what must become of it. Reading and checking are separate stages: a chunk can be
// complete and still be refused for its figures.
struct TCase {
    const char* name;
    EQ7Broadcast message;
    const char* items;
    long read; // 1 read, 0 an item missing
    // A missing item is named in quotes and capitals. The win amount is reported as
    // MLPAYLINESWINAMOUNT, although the chunks spell it MlWinAmount.
    const char* error; // part of the error text when not read or not shown
    // Not looked at when read is 0, because the test returns before the check.
    long shown; // what the check says of what read
};

// Many rows sit on either side of a limit: stop 9 passes and 10 is refused on a strip of ten, win
// 14 passes and 15 is refused, hold button 4 passes and 5 is refused. Figures out of range still
// read as 1, since only the check judges them; even inf is read as cash and refused afterwards. A
// row meant to fail in the check must therefore carry all the items its message needs, or it fails
// in the reading with another text.
const TCase kCases[] = {
    { "insert", EQ7Broadcast::MoneyInsert,
        "MlCredits = 4\nMlTotCredits = 8\nMlChipSelected = 1\nMlVirtualCash = 98.5\n", 1, "", 1 },
    { "insert without cash", EQ7Broadcast::MoneyInsert, "MlCredits = 4\nMlTotCredits = 8\nMlChipSelected = 1\n", 0,
        "'MLVIRTUALCASH'", 0 },
    { "insert of negative cash", EQ7Broadcast::MoneyInsert,
        "MlCredits = 4\nMlTotCredits = 8\nMlChipSelected = 1\nMlVirtualCash = -1\n", 1, "out of range", 0 },
    { "bet", EQ7Broadcast::Bet, "MlTotCredits = 3\n", 1, "", 1 },
    { "bet beyond a machine's credits", EQ7Broadcast::Bet, "MlTotCredits = 100000001\n", 1, "out of range", 0 },
    { "first spin", EQ7Broadcast::SpinFirst,
        "MlReelPositions = {0, 1, 2, 3, 9}\nMlReelDelays = {0, 1, 2, 3, 4}\nMlSpinHandlePull = TRUE\n"
        "MlTotCredits = 3\nMlSpinBet = 2\nMlVirtualCash = 1\n",
        1, "", 1 },
    { "first spin without delays", EQ7Broadcast::SpinFirst,
        "MlReelPositions = {0, 1, 2, 3, 9}\nMlSpinHandlePull = TRUE\nMlTotCredits = 3\nMlSpinBet = 2\n", 0,
        "'MLREELDELAYS'", 0 },
    { "first spin beyond the strip", EQ7Broadcast::SpinFirst,
        "MlReelPositions = {0, 1, 2, 3, 10}\nMlReelDelays = {0, 1, 2, 3, 4}\nMlSpinHandlePull = TRUE\n"
        "MlTotCredits = 3\nMlSpinBet = 2\nMlVirtualCash = 1\n",
        1, "reel stops", 0 },
    { "first spin of six coins", EQ7Broadcast::SpinFirst,
        "MlReelPositions = {0, 1, 2, 3, 4}\nMlReelDelays = {0, 1, 2, 3, 4}\nMlSpinHandlePull = FALSE\n"
        "MlTotCredits = 3\nMlSpinBet = 6\nMlVirtualCash = 1\n",
        1, "bet out of range", 0 },
    { "second spin", EQ7Broadcast::SpinAgain,
        "MlReelPositions = {0, 1, 2, 3, 4}\nMlReelDelays = {0, 1, 2, 3, 4}\nMlSpinHandlePull = FALSE\n"
        "MlWinID = 14\nMlWinAmount = 40\nMlTotCredits = 3\n",
        1, "", 1 },
    { "second spin of no class", EQ7Broadcast::SpinAgain,
        "MlReelPositions = {0, 1, 2, 3, 4}\nMlReelDelays = {0, 1, 2, 3, 4}\nMlSpinHandlePull = FALSE\n"
        "MlWinID = 15\nMlWinAmount = 40\nMlTotCredits = 3\n",
        1, "a result", 0 },
    { "second spin without its win", EQ7Broadcast::SpinAgain,
        "MlReelPositions = {0, 1, 2, 3, 4}\nMlReelDelays = {0, 1, 2, 3, 4}\nMlSpinHandlePull = FALSE\n"
        "MlWinID = 1\nMlTotCredits = 3\n",
        0, "'MLPAYLINESWINAMOUNT'", 0 },
    { "bet max needs no bet", EQ7Broadcast::BetMax,
        "MlReelPositions = {0, 1, 2, 3, 4}\nMlReelDelays = {0, 1, 2, 3, 4}\nMlTotCredits = 3\nMlVirtualCash = 2\n", 1,
        "", 1 },
    { "old bet without its bet", EQ7Broadcast::OldBet,
        "MlReelPositions = {0, 1, 2, 3, 4}\nMlReelDelays = {0, 1, 2, 3, 4}\nMlTotCredits = 3\nMlVirtualCash = 2\n", 0,
        "'MLSPINBET'", 0 },
    { "old bet of a stop beyond any strip", EQ7Broadcast::OldBet,
        "MlReelPositions = {0, 1, 2, 3, 4294967295}\nMlReelDelays = {0, 1, 2, 3, 4}\nMlTotCredits = 3\n"
        "MlSpinBet = 1\nMlVirtualCash = 2\n",
        1, "reel stops", 0 },
    { "cash-out of cash that is no number", EQ7Broadcast::CashOut, "MlVirtualCash = inf\n", 1, "cash", 0 },
    { "hold", EQ7Broadcast::Hold, "MlHoldButton = 4\nMlHoldButtonStatus = TRUE\n", 1, "", 1 },
    { "hold of a sixth reel", EQ7Broadcast::Hold, "MlHoldButton = 5\nMlHoldButtonStatus = TRUE\n", 1, "reel", 0 },
    { "hold without its flag", EQ7Broadcast::Hold, "MlHoldButton = 1\n", 0, "'MLHOLDBUTTONSTATUS'", 0 },
};

class xLumenSlotBroadcastTest : public ::testing::TestWithParam<TCase> {
protected:
    // GoogleTest builds a new fixture for each row, so each row has its own globals, which live
    // until its test body has ended.
    CTestGlobals globals;
};

TEST_P(xLumenSlotBroadcastTest, ReadsAndChecksAChunk)
{
    const TCase& c = GetParam();
    // Wraps the row's items in a player chunk. The header takes its name from the same call that
    // is used to enter the chunk below, so the row's message decides both.
    const std::string text
        = std::string("{ = PlayerData, ") + xQ7BroadcastName(c.message) + ", 41, 1\n" + c.items + "}\n";
    CKCBL packet;
    ASSERT_EQ(packet.Import(text.c_str(), static_cast<long>(text.size())), 1) << text;
    // The packet has to stand at its first item before the player chunk can be entered.
    packet.RestartMode(1);
    packet.MainChunk();
    packet.FirstItem();
    long seat = -1;
    unsigned long id = 0;
    // Stops here on failure, since the results of the reading below would mean nothing outside the
    // chunk. Of the header's numbers 41 and 1, the seat is the 1.
    ASSERT_EQ(xRecvEnterPlayerChunk(packet, kChunkPlayerData, xQ7BroadcastName(c.message), &seat, &id), 1);
    ASSERT_EQ(seat, 1);
    TQ7Broadcast broadcast;
    // On a mismatch the error text is printed, which names the item when a row unexpectedly fails
    // to read.
    ASSERT_EQ(xReadQ7Broadcast(packet, c.message, &broadcast), c.read) << xCurrentErrorText();
    if (!c.read) {
        EXPECT_NE(xCurrentErrorText().find(c.error), std::string::npos) << xCurrentErrorText();
        // A broadcast with an item missing is not passed on to the check.
        return;
    }
    // The 10 is the number of stops on the strip, so valid stops run from 0 to 9.
    EXPECT_EQ(xCheckQ7Broadcast(c.message, broadcast, 10), c.shown);
    if (!c.shown) {
        EXPECT_NE(xCurrentErrorText().find(c.error), std::string::npos) << xCurrentErrorText();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, xLumenSlotBroadcastTest, ::testing::ValuesIn(kCases), [](const ::testing::TestParamInfo<TCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them
        // unique. Spaces and signs are dropped, so "hold of a sixth reel" becomes
        // "holdofasixthreel", and two rows that differ only in spacing or punctuation would clash.
        std::string name;
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold.
        for (const char* p = info.param.name; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)))
                name += *p;
        return name;
    });

} // namespace
