// Whole spins of the three tables with the numbers the test names, through
// the table framework and the scripted client of the local player: what the
// table node says of the spin, what the cash log books (one settlement a
// player), la partage, the wheel's direction, the history, a refused
// booking, and a round that comes back after a crash.
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"
#include "common/testing/GameSetupChecks.h"

namespace {

using TLines = std::vector<std::string>;
constexpr long kRed = 178;
constexpr long kBlack = 179;
constexpr long kFirstDozen = 173;

long Straight(long number)
{
    return CRouletteLayout::Of(EWqVariant::American).StraightPosition(number);
}

// "WinHistoryArray" as the scripted client writes it: the newest numbers,
// then no number.
std::string History(std::vector<long> numbers)
{
    std::vector<unsigned long> entries(numbers.begin(), numbers.end());
    entries.resize(kWqHistoryLength, kWqNoNumber);
    CKCBL packet;
    packet.NewItem("WinHistoryArray", KULONGARRAY, kWqHistoryLength, entries.data(), KEND);
    const std::string text = xPacketText(packet);
    return xSummarizePacket(text.c_str(), static_cast<long>(text.size()));
}

// The spin packet's line: the seats' chunks, then the number, the wheel's
// direction and the history.
std::string SpinLine(
    const std::vector<std::string>& chunks, long number, long direction, const std::vector<long>& history)
{
    std::string line;
    for (const std::string& chunk : chunks)
        line += chunk + "; ";
    return line + "Number " + std::to_string(number) + "; WheelDir " + std::to_string(direction) + "; "
        + History(history);
}

// The lines of the table node from the bets' close to the spin packet.
template <class TFixture> TLines SpinLines(TFixture& test)
{
    TLines lines = test.TakeTable();
    TLines spin;
    bool from = false;
    for (const std::string& line : lines) {
        from = from || line == "ChangeGameState 1";
        if (from)
            spin.push_back(line);
    }
    return spin;
}

template <class TBase> class TWqScenarioTest : public TBase {
public:
    TLines TakeTable() { return this->Table(); }

protected:
    // The local player in seat 2 bets the stakes (finished); the wheel spins.
    void PlayOne(const TWqStakes& stakes)
    {
        this->Seat({ 2 });
        ASSERT_TRUE(this->BetTable(2, stakes, 1));
        this->Take();
        this->Table();
        this->RunToSpin();
    }
};

using CWqAmericanScenarioTest = TWqScenarioTest<CWqAmericanTest>;
using CWqEuropeanScenarioTest = TWqScenarioTest<CWqEuropeanTest>;
using CWqFrenchScenarioTest = TWqScenarioTest<CWqFrenchTest>;

} // namespace

TEST_F(CWqAmericanScenarioTest, SeventeenPaysTheStraightTheSplitAndBlack)
{
    Start({ 17 });
    // 17: its straight-up, the split 16/17, black; the first dozen loses.
    const TWqStakes stakes = { { Straight(17), 10 }, { 93, 5 }, { kBlack, 20 }, { kFirstDozen, 10 } };
    PlayOne(stakes);
    EXPECT_EQ(SpinLines(*this),
        TLines({ "ChangeGameState 1",
            SpinLine({ xWqSpinChunk(2, 490, { { Straight(17), 10 }, { 93, 5 }, { kBlack, 20 } }) }, 17, 0, { 17 }) }));
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 45.00 100 490.00 101" }));
    EXPECT_EQ(xTestUserCash(local), kCash - 45 + 490);
    EXPECT_EQ(server.GetPlayerTotalBet(local), 0) << "nothing is at stake once the spin is booked";
}

TEST_F(CWqAmericanScenarioTest, DoubleZeroPaysEveryPositionThatHoldsIt)
{
    Start({ kWqDoubleZero });
    const TWqStakes won = { { 183, 5 }, { 184, 10 }, { 185, 5 }, { 189, 5 }, { 190, 5 }, { 191, 5 }, { 192, 5 } };
    TWqStakes stakes = won;
    stakes[182] = 5;
    stakes[188] = 5;
    PlayOne(stakes);
    // 18 x 5 three times, 36 x 10, 7 x 5 and 12 x 5 twice.
    EXPECT_EQ(SpinLines(*this),
        TLines({ "ChangeGameState 1", SpinLine({ xWqSpinChunk(2, 785, won) }, kWqDoubleZero, 0, { kWqDoubleZero }) }));
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 50.00 100 785.00 101" }));
}

TEST_F(CWqAmericanScenarioTest, ZeroReturnsNothingOfTheOutsideBets)
{
    Start({ 0 }, [](CRouletteServerTable& table) { table.SetSingleZeroPayback(1); });
    PlayOne({ { kRed, 10 }, { kFirstDozen, 10 }, { 182, 5 } });
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 25.00 100 180.00 101" }));
}

TEST_F(CWqEuropeanScenarioTest, LaPartageReturnsHalfOfTheColumnsDozensAndEvenChances)
{
    Start({ 0 }, [](CRouletteServerTable& table) { table.SetSingleZeroPayback(1); });
    PlayOne({ { kRed, 10 }, { kFirstDozen, 10 }, { 182, 5 } });
    // 5 x 36 + 0.5 x (10 + 10); only the straight-up shows as won.
    EXPECT_EQ(SpinLines(*this),
        TLines({ "ChangeGameState 1", SpinLine({ xWqSpinChunk(2, 190, { { 182, 5 } }) }, 0, 0, { 0 }) }));
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 25.00 210 190.00 211" }));
}

TEST_F(CWqEuropeanScenarioTest, WithoutLaPartageTheZeroKeepsEverything)
{
    Start({ 0 });
    PlayOne({ { kRed, 10 }, { kFirstDozen, 10 }, { 182, 5 } });
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 25.00 210 180.00 211" }));
}

TEST_F(CWqEuropeanScenarioTest, TheEuropeanZeroAreaPaysItsOwnOdds)
{
    Start({ 2 });
    // 0/1/2/3 pays 8, 0/2 pays 17, 0/2/3 11, 0/1/2 11.
    const TWqStakes won = { { 185, 4 }, { 187, 4 }, { 189, 4 }, { 191, 4 }, { Straight(2), 4 } };
    PlayOne(won);
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 20.00 210 348.00 211" }));
}

TEST_F(CWqFrenchScenarioTest, LaPartageReturnsHalfOfTheEvenChancesOnly)
{
    Start({ 0 }, [](CRouletteServerTable& table) { table.SetSingleZeroPayback(1); });
    PlayOne({ { kRed, 10 }, { kFirstDozen, 10 }, { 182, 5 } });
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 25.00 110 185.00 111" }));
}

TEST_F(CWqFrenchScenarioTest, TheWheelTurnsTheOtherWayEverySpinAndTheHistoryGrows)
{
    Start({ 5, 0, 36 });
    Seat({ 1 });
    std::vector<long> history;
    for (long direction : { 1, 0, 1 }) {
        Table();
        RunToSpin();
        history.insert(history.begin(), history.empty() ? 5 : history.size() == 1 ? 0 : 36);
        const TLines lines = SpinLines(*this);
        ASSERT_EQ(lines.size(), 2u);
        // A seat without stakes is told it won nothing, and books nothing.
        EXPECT_EQ(lines[1], SpinLine({ xWqSpinChunk(1, 0, {}) }, history.front(), direction, history));
        RunUntil([this] { return server.roundState == kRoundBets; });
    }
    EXPECT_EQ(CashLog(), TLines {});
}

TEST_F(CWqEuropeanScenarioTest, TheWheelOfTheEuropeanTableTurnsOneWay)
{
    Start({ 5, 6 });
    Seat({ 1 });
    for (long number : { 5, 6 }) {
        Table();
        RunToSpin();
        const TLines lines = SpinLines(*this);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[1].find("Number " + std::to_string(number) + "; WheelDir 0;"), std::string::npos) << lines[1];
        RunUntil([this] { return server.roundState == kRoundBets; });
    }
}

TEST_F(CWqAmericanScenarioTest, APlayersSeatsAreBookedInOneSettlement)
{
    Start({ 12 });
    Seat({ 1, 3 });
    ASSERT_TRUE(BetTable(1, { { kRed, 20 } }, 1));
    ASSERT_TRUE(BetTable(3, { { Straight(12), 5 }, { kBlack, 10 } }, 1));
    Take();
    Table();
    RunToSpin();
    EXPECT_EQ(SpinLines(*this),
        TLines({ "ChangeGameState 1",
            SpinLine({ xWqSpinChunk(1, 40, { { kRed, 20 } }), xWqSpinChunk(3, 180, { { Straight(12), 5 } }) }, 12, 0,
                { 12 }) }));
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 35.00 100 220.00 101" }));
}

TEST_F(CWqAmericanScenarioTest, ARefusedSettlementPaysNothingShowsNothingAndTellsThePlayer)
{
    Start({ 12 });
    Seat({ 1, 3 });
    ASSERT_TRUE(BetTable(1, { { kRed, 20 } }, 1));
    ASSERT_TRUE(BetTable(3, { { Straight(12), 5 } }, 1));
    Take();
    Table();
    Player();
    db->refuseBookings = { 1 };
    RunToSpin();
    EXPECT_EQ(SpinLines(*this), TLines({ "ChangeGameState 1", SpinLine({}, 12, 0, { 12 }) }));
    bool told = false;
    for (const std::string& line : Player())
        told = told || line.find("Your bets of this spin could not be booked") != std::string::npos;
    EXPECT_TRUE(told);
    EXPECT_EQ(CashLog(), TLines {});
    EXPECT_EQ(xTestUserCash(local), kCash);
}

TEST_F(CWqEuropeanScenarioTest, ATableTheCreatorOwnsComesBackAfterACrashAndIsSettled)
{
    Start({ 14 }, [](CRouletteServerTable& table) { table.SetSingleZeroPayback(1); });
    // The player created the table: he owns it, and he chose level 2.
    TOptionsAnswer options({ { 118, 116 }, { 119, 121 } });
    long rejected = 0;
    ASSERT_EQ(ParseTableOptions(&options.packet, options.count, &rejected, &server), 1);
    server.SetTableOwner(local);
    Seat({ 2 });
    const TWqStakes stakes = { { Straight(14), 10 }, { kRed, 20 } };
    ASSERT_TRUE(BetTable(2, stakes, 1));
    Take();
    // The crash store, as a process manager has it made; the seat goes, and
    // nothing was booked.
    ASSERT_EQ(server.DoReconnect(local), 1) << xCurrentErrorText();
    EXPECT_EQ(CashLog(), TLines {});
    server.ExitTable();
    started = false;

    CEuroserverRouletteServerTable restored;
    restored.SetBetLimits(kWqTestBetLimits);
    restored.SetWheel([](long) { return 14L; });
    restored.db = new CScriptedDB;
    restored.SetRestoreMode(1);
    restored.SetReserveId(local);
    ASSERT_EQ(restored.InitTable(xWqTestTableId(EWqVariant::European), 0, 0, 0, 0), 1) << xCurrentErrorText();
    ASSERT_TRUE(client.OpenReconnect(local));
    client.Take();
    ASSERT_TRUE(client.RequestTimeDiff(local));
    ASSERT_TRUE(xRunPasses(restored, 1));
    ASSERT_TRUE(client.RequestReconnect(local));
    ASSERT_TRUE(xRunPasses(restored, 1));
    ASSERT_TRUE(client.Send(client.table, [](CCommNode& node) { return node.NewItem(kItemReconnectEnd, KEND) != 0; }));
    ASSERT_TRUE(xRunPasses(restored, 2));
    EXPECT_EQ(restored.restorePhase, 0);
    EXPECT_EQ(restored.tableOwner, local);
    EXPECT_EQ(restored.playerConnection[2]->playerId, local);
    EXPECT_EQ(restored.limitLevel, 1);
    EXPECT_EQ(restored.limits.minTable, 10);
    for (const auto& [position, stake] : stakes)
        EXPECT_EQ(restored.players[2]->bets[position], stake) << position;
    EXPECT_EQ(restored.players[2]->finalFlag, 1);
    client.Take();

    ASSERT_TRUE(xRunUntil(
        restored, [&] { return restored.gameState == kWqStepNextRound; }, 5000, 100));
    // 14 is red: 36 x 10 and 2 x 20.
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 30.00 210 400.00 211" }));
    restored.ExitTable();
}
