// The roulette server table's intake of bets (whole tables and single
// positions, checked, cleaned, refused), what it says of the seats and the
// limits, the options of a private table, and what the bets' close does.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TableFixture.h"
#include "common/table/CPlayerConnection.h"
#include "common/testing/GameSetupChecks.h"

namespace {

using TLines = std::vector<std::string>;
// NaN compares false with every number, so a refusal written only as "below the minimum" or "above
// the maximum" would let it through. The row that sends it shows that such a stake is refused.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Stakes are keyed by position on the layout, not by wheel number. 178 and 179 are the two even
// chances used here, and 173 to 175 are the three dozens.
constexpr long kRed = 178;
constexpr long kBlack = 179;
constexpr long kFirstDozen = 173;

// Turns a wheel number into the position its straight bet has on the American layout. A bare 17
// used as a key would name position 17, not the number 17.
long Straight(long number)
{
    return CRouletteLayout::Of(EWqVariant::American).StraightPosition(number);
}

class CWqServerTableTest : public CWqAmericanTest {
protected:
    // A request with the items `add` writes, from the local player for
    // seat 1, taken by the table.
    void Send(const std::function<bool(CCommNode&)>& add)
    {
        // A failed ASSERT leaves only this helper, not the test that called it. Take() is then
        // skipped, but the caller's own checks still run.
        ASSERT_TRUE(Request("WqPlayerBet", 1, add));
        Take();
    }
};

} // namespace

TEST_F(CWqServerTableTest, AFinishedTableIsTakenAndShownToEverybody)
{
    Start({});
    Seat({ 1 });
    // The result is dropped on purpose. Table() hands out what has been sent since its last call,
    // so this empties it and the next call holds only the answer to the bet.
    Table();
    const TWqStakes stakes = { { Straight(17), 10 }, { kRed, 10 } };
    ASSERT_TRUE(BetTable(1, stakes, 1));
    Take();
    EXPECT_EQ(Table(), TLines({ xWqTableInfo(1, 1, stakes) }));
    EXPECT_EQ(Stakes(1), stakes);
    EXPECT_EQ(server.players[1]->finalFlag, 1);
    EXPECT_EQ(server.playerConnection[1]->betFlag, 1);
    // 10 on the number and 10 on red make 20.
    EXPECT_EQ(server.GetPlayerTotalBet(local), 20);
    EXPECT_EQ(server.IsPlayerPlaying(local), 1);
}

TEST_F(CWqServerTableTest, AFinishedTableThatBreaksTheLimitsIsCleaned)
{
    Start({});
    Seat({ 1 });
    Table();
    // The inside total 2 is below MinTable 5, the dozen's 1 below MinExtern 2.
    ASSERT_TRUE(BetTable(1, { { Straight(17), 2 }, { kRed, 10 }, { kFirstDozen, 1 } }, 1));
    Take();
    // The 2 and the 1 are gone from the answer and red's 10 stays. That alone reaches MinTable 5,
    // so the cleaned table still counts as finished, with flag 1.
    EXPECT_EQ(Table(), TLines({ xWqTableInfo(1, 1, { { kRed, 10 } }) }));
    EXPECT_EQ(Stakes(1), (TWqStakes { { kRed, 10 } }));
    EXPECT_EQ(server.players[1]->finalFlag, 1);
}

TEST_F(CWqServerTableTest, ATableThatStillFailsWhenCleanedStandsUnfinished)
{
    Start({});
    Seat({ 1 });
    Table();
    // 3 on red is a valid stake, but the outside total is below MinTable.
    ASSERT_TRUE(BetTable(1, { { kRed, 3 }, { kBlack, 300 } }, 1));
    Take();
    // Cleaning drops the 300 on black and keeps the 3 on red. The remaining 3 is still under
    // MinTable 5, so the answer carries final flag 0 although the request asked for 1.
    EXPECT_EQ(Table(), TLines({ xWqTableInfo(1, 0, { { kRed, 3 } }) }));
    EXPECT_EQ(Stakes(1), (TWqStakes { { kRed, 3 } }));
    EXPECT_EQ(server.players[1]->finalFlag, 0);
    EXPECT_EQ(server.playerConnection[1]->betFlag, 0);
}

TEST_F(CWqServerTableTest, SinglePositionsStandOrKeepTheirOldStake)
{
    Start({});
    Seat({ 1 });
    Table();
    // The rows build on each other, so their order matters. After the third dozen, 10.25 + 200 +
    // 200 + 3 * 150 = 860.25 is laid; 150 more would make 1010.25, above the cash of 1000, and is
    // refused with 0 standing. A refused change of Straight(5) is answered with the stake that
    // stood before, such as 10 after the try with 101.
    const struct {
        const char* name;
        long position;
        double stake;
        long success;
        double standing;
    } kRows[] = {
        { "a chip laid", Straight(5), 10, 1, 10 },
        { "above MaxNr", Straight(5), 101, 0, 10 },
        { "no number", Straight(5), kNaN, 0, 10 },
        { "below nothing", Straight(5), -10, 0, 10 },
        { "off the quarter unit", Straight(5), 10.1, 0, 10 },
        { "beyond what travels", Straight(5), 5000, 0, 10 },
        { "a quarter more", Straight(5), 10.25, 1, 10.25 },
        { "red", kRed, 200, 1, 200 },
        { "black", kBlack, 200, 1, 200 },
        { "the first dozen", 173, 150, 1, 150 },
        { "the second dozen", 174, 150, 1, 150 },
        { "the third dozen", 175, 150, 1, 150 },
        { "beyond the cash", 171, 150, 0, 0 },
        { "taken back", Straight(5), 0, 1, 0 },
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(BetOne(1, row.position, row.stake));
        Take();
        EXPECT_EQ(Table(), TLines({ xWqPositionInfo(1, row.success, row.position, row.standing) }));
        // Comparing doubles exactly works here because the stakes that stand are multiples of
        // 0.25, which binary floating point holds without rounding.
        EXPECT_EQ(server.players[1]->bets[row.position], row.standing);
    }
}

TEST_F(CWqServerTableTest, APlayersSeatsTogetherStayWithinHisCash)
{
    Start({});
    // Both seats belong to the local player, so their stakes draw on one cash balance.
    Seat({ 1, 2 });
    Table();
    // 3 * 100 + 2 * 200 = 700, which the cash of 1000 covers.
    const TWqStakes first
        = { { Straight(1), 100 }, { Straight(2), 100 }, { Straight(3), 100 }, { kRed, 200 }, { kBlack, 200 } };
    ASSERT_TRUE(BetTable(1, first, 1));
    Take();
    EXPECT_EQ(Table(), TLines({ xWqTableInfo(1, 1, first) }));
    // 700 on seat 1; seat 2's 400 would take him to 1100 of his 1000. The
    // refused table stands as it is, unfinished.
    const TWqStakes second = { { Straight(4), 100 }, { 173, 150 }, { 174, 150 } };
    ASSERT_TRUE(BetTable(2, second, 1));
    Take();
    EXPECT_EQ(Table(), TLines({ xWqTableInfo(2, 0, second) }));
    EXPECT_EQ(server.players[2]->finalFlag, 0);
    // With 1100 already laid, even 1 more is refused. The answer shows 0 because nothing stood on
    // that position before.
    ASSERT_TRUE(BetOne(2, Straight(5), 1));
    Take();
    EXPECT_EQ(Table(), TLines({ xWqPositionInfo(2, 0, Straight(5), 0) }));
    // Taking a stake back must work even while the total is above the cash, or the player could
    // never get under it again. Removing 150 brings 1100 down to 950.
    ASSERT_TRUE(BetOne(2, 174, 0));
    Take();
    EXPECT_EQ(Table(), TLines({ xWqPositionInfo(2, 1, 174, 0) }));
    EXPECT_EQ(server.GetPlayerTotalBet(local), 950);
}

TEST_F(CWqServerTableTest, CorruptRequestsAreRefusedWithoutAnAnswer)
{
    Start({});
    Seat({ 1 });
    // This stake stands before the corrupt requests arrive, so each row can show that its refusal
    // left the seat untouched.
    ASSERT_TRUE(BetOne(1, Straight(9), 5));
    Take();
    Table();
    const std::string good = xWqTableText({ { kRed, 20 } });
    const std::string shortText = good.substr(0, 8);
    // Builds a complete request whose stated length need not match its text. The text is captured
    // by value, so the returned function still owns it when Send calls it later.
    const auto whole = [](std::string text, long length, long final) {
        return [text, length, final](CCommNode& node) {
            return node.NewItem("bet", KSTRING, text.c_str(), KEND) && node.NewItem("TableLen", KLONG, length, KEND)
                && node.NewItem("finalFlag", KLONG, final, KEND);
        };
    };
    const struct {
        const char* name;
        std::function<bool(CCommNode&)> items;
        // A part of the expected error text. It is searched for rather than compared whole, so the
        // words around it may differ.
        const char* error;
    } kRows[] = {
        { "no table", [](CCommNode& node) { return node.NewItem("finalFlag", KLONG, 1L, KEND) != 0; },
            "CrouletteServerPlayer::GetIncomingBets:Corrupt message" },
        { "no length",
            [&](CCommNode& node) {
                return node.NewItem("bet", KSTRING, good.c_str(), KEND) && node.NewItem("finalFlag", KLONG, 1L, KEND);
            },
            "Wrong data! (3)" },
        { "no final flag",
            [&](CCommNode& node) {
                return node.NewItem("bet", KSTRING, good.c_str(), KEND)
                    && node.NewItem("TableLen", KLONG, static_cast<long>(good.size()), KEND);
            },
            "missing finalbet flag" },
        { "a length beyond the text", whole(good, static_cast<long>(good.size()) + 40, 1),
            "Unable to get all bet positions" },
        { "a length of nothing", whole(good, 0, 1), "Unable to get all bet positions" },
        { "a short table", whole(shortText, static_cast<long>(shortText.size()), 1),
            "Unable to get all bet positions" },
        { "a final flag of 2", whole(good, static_cast<long>(good.size()), 2), "finalFlag 2 is no flag" },
        { "a table longer than it may be", whole(std::string(3000, 'Z'), 3000, 1), "Corrupt message" },
        { "a position off the layout",
            [](CCommNode& node) {
                // 31 lies inside the index range of 0 to 192 but names no bet, so a range check
                // alone would not catch it.
                return node.NewItem("index", KLONG, 31L, KEND) && node.NewItem("bet", KDOUBLE, 5.0, KEND);
            },
            "position 31 is not on the layout" },
        { "a position beyond the layout",
            [](CCommNode& node) {
                // A seat has 193 entries, so 193 is the first index past the end.
                return node.NewItem("index", KLONG, 193L, KEND) && node.NewItem("bet", KDOUBLE, 5.0, KEND);
            },
            "position 193 is not on the layout" },
        { "a position without its stake", [](CCommNode& node) { return node.NewItem("index", KLONG, 50L, KEND) != 0; },
            "Couldn't get bet" },
    };
    // Each row starts from the same state because each refusal must change nothing: the 5 on
    // number 9 stays and the table stays unfinished.
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        Send(row.items);
        // A refused request sends nothing to the table; its reason shows only in the error text.
        EXPECT_EQ(Table(), TLines {});
        EXPECT_NE(xCurrentErrorText().find(row.error), std::string::npos) << xCurrentErrorText();
        EXPECT_EQ(Stakes(1), (TWqStakes { { Straight(9), 5 } }));
        EXPECT_EQ(server.players[1]->finalFlag, 0);
    }
}

TEST_F(CWqServerTableTest, TheGameSpecificDataCarryTheLimits)
{
    Start({}, [](CRouletteServerTable& table) { table.SetExtBetLimits(kWqTestExtLimits); });
    // Levels count from 0, so this is the second one, with MinTable 10 and MaxNr 200.
    server.SetLimitLevel(1);
    Seat({ 1 });
    Player();
    ASSERT_EQ(server.TrigSendGameSpecData(local), 1) << xCurrentErrorText();
    // The extended limits as an array item reads.
    CKCBL extended;
    // These are the five extended limits of level 1. The 0 among them has to be carried like any
    // other value.
    const double limits[kWqExtLimits] = { 120, 180, 240, 0, 360 };
    extended.NewItem("ExtLimits", KDOUBLEARRAY, kWqExtLimits, limits, KEND);
    // The array is packed alone and summarized to get its printed form, so the expected text needs
    // no hand-written copy of it. The brace added below ties the array to the end of the data.
    const std::string text = xPacketText(extended);
    const std::string expected
        = "MinTable 10.000000; MaxTable 1000.000000; MinNr 2.000000; MaxNr 200.000000; MinExtern "
          "10.000000; MaxEven 400.000000; Max2to1 300.000000; BetSign 1; WheelDir 0; "
        + xSummarizePacket(text.c_str(), static_cast<long>(text.size())) + "}";
    bool found = false;
    const TLines lines = Player();
    for (const std::string& line : lines)
        found = found || line.find(expected) != std::string::npos;
    // On failure all the collected lines are printed, since no single line can be named as the
    // wrong one.
    EXPECT_TRUE(found) << ::testing::PrintToString(lines);
}

TEST_F(CWqServerTableTest, TheOptionsChooseTheLevelTheBetTimeAndTheOwner)
{
    const struct {
        const char* name;
        bool extended;
        // Each pair is a question and the chosen answer. 114 asks for the level, 118 for the bet
        // time and 119 for the owner: { 118, 117 } gives 30 seconds and { 118, 116 } gives 40.
        std::vector<std::pair<long, long>> answers;
        double minTable, maxNr, split;
        long betTime;
        // 1 stands for the local player and 0 for nobody. The second row leaves 119 unanswered and
        // expects 0 although the first row made the table owned, so ownership does not carry over
        // as level and bet time do.
        unsigned long owner;
        // Counted from 0, while the row names count from 1: "level 3" is 2 here.
        long level;
    } kRows[] = {
        { "level 3, 30 seconds, owned", false, { { 114, 113 }, { 118, 117 }, { 119, 121 } }, 25, 400, 400, 30, 1, 2 },
        { "unknown answers change nothing", false, { { 500, 1 }, { 118, 999 } }, 25, 400, 400, 30, 0, 2 },
        { "level 2 by group, 40 seconds", true, { { 114, 111 }, { 118, 116 }, { 119, 122 } }, 10, 200, 120, 40, 0, 1 },
    };
    Start({}, [this](CRouletteServerTable& table) { table.SetReserveId(local); });
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        // The rows share one server and nothing takes the extended limits away again, so the row
        // that needs them has to come last. Without them the split limit equals MaxNr, 400; with
        // them it is 120.
        if (row.extended)
            server.SetExtBetLimits(kWqTestExtLimits);
        TOptionsAnswer options(row.answers);
        // Starts at a value other than 0, so that the 0 expected below proves the parser wrote it.
        // Unknown answers are ignored and do not count as rejected.
        long rejected = 7;
        ASSERT_EQ(ParseTableOptions(&options.packet, options.count, &rejected, &server), 1) << xCurrentErrorText();
        EXPECT_EQ(rejected, 0);
        EXPECT_EQ(server.limits.minTable, row.minTable);
        EXPECT_EQ(server.limits.maxNr, row.maxNr);
        EXPECT_EQ(server.limits.extLimits[0], row.split);
        EXPECT_EQ(server.limitLevel, row.level);
        EXPECT_EQ(server.betTimeout, row.betTime);
        EXPECT_EQ(server.tableOwner, row.owner ? local : 0u);
    }
}

TEST_F(CWqServerTableTest, StakesNeverFinishedAreGoneWhenTheBetsClose)
{
    // The ball falls on 17, the very number staked. If the unfinished stake still counted, it
    // would win and show in the cash.
    Start({ 17 });
    Seat({ 1 });
    ASSERT_TRUE(BetOne(1, Straight(17), 10));
    Take();
    RunToSpin();
    // Without this flag the test would pass unnoticed if no spin line were ever sent, because the
    // check inside the loop would not run.
    bool spun = false;
    for (const std::string& line : Table())
        if (line.find("WqPlayerSpin") != std::string::npos) {
            spun = true;
            EXPECT_NE(line.find(xWqSpinChunk(1, 0, {})), std::string::npos) << line;
        }
    EXPECT_TRUE(spun);
    EXPECT_EQ(CashLog(), TLines {});
    // The stake was never taken from the cash, so there is nothing to give back.
    EXPECT_EQ(xTestUserCash(local), kCash);
}

TEST_F(CWqServerTableTest, AFinishedTableThatNoLongerPassesIsCleanedWhenTheBetsClose)
{
    Start({ 17 });
    // Seat 2 holds the bets open until their time is over.
    Seat({ 1, 2 });
    // When it is sent the table passes: 10 inside and 20 outside both reach MinTable 5.
    ASSERT_TRUE(BetTable(1, { { Straight(17), 10 }, { kRed, 20 } }, 1));
    Take();
    // The table's limits rise before the bets close: the inside stake is
    // now below MinTable and goes; red stays and loses on 17.
    server.limits.minTable = 15;
    RunToSpin();
    // Only red's 20 is settled, with nothing won. The 10 on 17 would have won, so a payout here
    // would mean that the cleaning had not happened before the spin.
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 20.00 100 0.00 101" }));
}
