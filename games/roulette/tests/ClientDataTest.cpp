// The client's readers of the server's table info and spin chunks: what
// reads, what is refused, and which table info the client takes over.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "CRouletteLayout.h"
#include "CRouletteLimits.h"
#include "TableFixture.h"
#include "common/table/xTableItems.h"
#include "common/testing/CScriptedTableClient.h"
#include "common/testing/CurrentError.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/TestGlobals.h"
#include "xRouletteClientData.h"

namespace {

using xWqClientDataTest = CGlobalsTest;

// These are indices into the layout's table of positions, not roulette numbers: 94 is the straight
// bet on 17.
constexpr long kRed = 178;
constexpr long kStraight17 = 94;

CRouletteLimits Limits()
{
    // The readers take the limits along with the packet, so the limits get a layout before a
    // packet is read.
    CRouletteLimits limits;
    limits.SetLayout(&CRouletteLayout::Of(EWqVariant::European));
    return limits;
}

using TFill = std::function<void(CKCBL&)>;

void AddTable(CKCBL& packet, const std::string& text, long length)
{
    // The table travels as two items, its text and its length. The length is a separate argument
    // so that a case can send one that does not fit the text.
    packet.NewItem("Table", KSTRING, text.c_str(), KEND);
    packet.NewItem("TableLen", KLONG, length, KEND);
}

} // namespace

TEST_F(xWqClientDataTest, TableInfoReadsAWholeTableOrOnePositionWithTheSuccessFlag)
{
    // The packet comes in two forms, a whole table or a single position with its stake, and
    // wholeTable tells which of the two was filled in.
    CRouletteLimits limits = Limits();
    const std::string text = xWqTableText({ { kRed, 10 }, { kStraight17, 2.5 } });
    {
        CKCBL packet;
        packet.NewItem("SuccessFlag", KLONG, 0L, KEND);
        AddTable(packet, text, static_cast<long>(text.size()));
        TWqTableInfo info;
        // The return value says whether the packet could be read, while info.success carries the
        // server's own answer. A packet that reports a refusal, with a flag of 0, still reads with
        // 1.
        ASSERT_EQ(xWqReadTableInfo(packet, limits, &info), 1);
        EXPECT_EQ(info.success, 0);
        EXPECT_EQ(info.wholeTable, 1);
        EXPECT_EQ(info.table[kRed], 10);
        EXPECT_EQ(info.table[kStraight17], 2.5);
    }
    {
        CKCBL packet;
        packet.NewItem("SuccessFlag", KLONG, 1L, KEND);
        // One item carries two values, the position and then its stake, so both have to be written
        // in this order in a single call.
        packet.NewItem("index", KLONG, kRed, KDOUBLE, 12.5, KEND);
        TWqTableInfo info;
        ASSERT_EQ(xWqReadTableInfo(packet, limits, &info), 1);
        EXPECT_EQ(info.success, 1);
        EXPECT_EQ(info.wholeTable, 0);
        EXPECT_EQ(info.position, kRed);
        EXPECT_EQ(info.stake, 12.5);
    }
}

TEST_F(xWqClientDataTest, ACorruptTableInfoOrSpinChunkIsRefused)
{
    // The cases aim at one fault apiece and start from the same table text. That text reads
    // without trouble in the good packet at the end, so the refusals are not caused by it.
    CRouletteLimits limits = Limits();
    const std::string text = xWqTableText({ { kRed, 10 } });
    const long length = static_cast<long>(text.size());
    struct TCase {
        const char* name;
        TFill fill;
    };
    const TCase tableInfos[] = {
        { "no success flag", [&](CKCBL& p) { AddTable(p, text, length); } },
        { "a success flag that is no flag",
            [&](CKCBL& p) {
                // The flag takes 0 or 1; a 3 is refused, not read as "true".
                p.NewItem("SuccessFlag", KLONG, 3L, KEND);
                AddTable(p, text, length);
            } },
        { "a position off the layout",
            [](CKCBL& p) {
                p.NewItem("SuccessFlag", KLONG, 1L, KEND);
                p.NewItem("index", KLONG, 193L, KDOUBLE, 5.0, KEND);
            } },
        { "a stake that cannot stand",
            [](CKCBL& p) {
                p.NewItem("SuccessFlag", KLONG, 1L, KEND);
                // The position is a good one here, so the negative stake alone has to cause the
                // refusal.
                p.NewItem("index", KLONG, kRed, KDOUBLE, -5.0, KEND);
            } },
        { "a position without its stake",
            [](CKCBL& p) {
                p.NewItem("SuccessFlag", KLONG, 1L, KEND);
                // The item exists but lacks its second value. The reader must refuse it, not go on
                // with a stake of 0.
                p.NewItem("index", KLONG, kRed, KEND);
            } },
        { "a length beyond the text",
            [&](CKCBL& p) {
                p.NewItem("SuccessFlag", KLONG, 1L, KEND);
                // The length claims ten characters more than the text has; trusting it would mean
                // reading past the end.
                AddTable(p, text, length + 10);
            } },
        { "a short table",
            [&](CKCBL& p) {
                p.NewItem("SuccessFlag", KLONG, 1L, KEND);
                // Here the length does agree with the text, so the fault lies in the table itself,
                // which breaks off after ten characters.
                AddTable(p, text.substr(0, 10), 10);
            } },
        { "no table length",
            [&](CKCBL& p) {
                p.NewItem("SuccessFlag", KLONG, 1L, KEND);
                p.NewItem("Table", KSTRING, text.c_str(), KEND);
            } },
    };
    for (const TCase& c : tableInfos) {
        CKCBL packet;
        c.fill(packet);
        // A fresh record for each packet, so nothing read from one case can carry over into the
        // next.
        TWqTableInfo info;
        EXPECT_EQ(xWqReadTableInfo(packet, limits, &info), 0) << c.name;
    }
    const TCase spins[] = {
        { "no payout", [&](CKCBL& p) { AddTable(p, text, length); } },
        { "a payout below 0",
            [&](CKCBL& p) {
                // A payout of 0 is a normal result for a seat that lost, as the spin packet below
                // shows, so the bound lies just under it.
                p.NewItem("WinAmount", KDOUBLE, -1.0, KEND);
                AddTable(p, text, length);
            } },
        { "no table", [](CKCBL& p) { p.NewItem("WinAmount", KDOUBLE, 10.0, KEND); } },
        { "a short table",
            [&](CKCBL& p) {
                p.NewItem("WinAmount", KDOUBLE, 10.0, KEND);
                AddTable(p, text.substr(0, 10), 10);
            } },
    };
    for (const TCase& c : spins) {
        CKCBL packet;
        c.fill(packet);
        TWqSpinSeat seat;
        EXPECT_EQ(xWqReadSpinSeat(packet, limits, &seat), 0) << c.name;
    }
    // The counterpart to the refusals: the same table with a payout of 360 is read, which puts the
    // payout and the winning stakes into the record.
    CKCBL packet;
    packet.NewItem("WinAmount", KDOUBLE, 360.0, KEND);
    AddTable(packet, text, length);
    TWqSpinSeat seat;
    ASSERT_EQ(xWqReadSpinSeat(packet, limits, &seat), 1);
    EXPECT_EQ(seat.payout, 360);
    EXPECT_EQ(seat.winTable[kRed], 10);
}

TEST_F(xWqClientDataTest, TheServersAnswerToTheOwnSeatIsTakenWhenItRefusedTheBet)
{
    struct TCase {
        bool own;
        long success;
        bool replaying;
        bool taken;
    };
    // The info is left aside in one case: it is for the own seat, it reports success and no replay
    // is running. Another seat's info, a refusal or a replay is enough to have it taken, so {
    // true, 0, false } is taken although the seat is the player's own.
    const TCase cases[] = {
        { false, 1, false, true },
        { false, 0, false, true },
        { true, 1, false, false },
        { true, 0, false, true },
        { true, 1, true, true },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(xWqTakesTableInfo(c.own, c.success, c.replaying), c.taken)
            << c.own << " " << c.success << " " << c.replaying;
}

namespace {

// A spin packet as the server builds it: the seats' chunks, then the
// number, the wheel's direction and the history.
struct TSpinPart {
    // The seat is a plain number and the table is raw text, so a case can name a seat that does
    // not exist or cut the table short.
    long seat;
    double payout;
    std::string table;
};

void BuildSpin(CKCBL& packet, const std::vector<TSpinPart>& seats, const TFill& tail)
{
    for (const TSpinPart& part : seats) {
        // The seat's number is the last argument; the one before it is an id, made different for
        // each seat by adding the seat to 100.
        xEnterPlayerChunk(
            packet, kChunkPlayerData, "WqPlayerSpin", 100 + static_cast<unsigned long>(part.seat), part.seat);
        packet.NewItem("WinAmount", KDOUBLE, part.payout, KEND);
        AddTable(packet, part.table, static_cast<long>(part.table.size()));
        // Closes the seat's chunk, so that the next seat and the items of the tail are not written
        // inside it.
        packet.ExitChunk();
    }
    // The caller writes the number, the direction and the history, and can leave any of them out
    // to build a packet that lacks them.
    tail(packet);
}

} // namespace

TEST_F(xWqClientDataTest, ASpinPacketGivesEachSeatsWinTheNumberTheDirectionAndTheHistory)
{
    CRouletteLimits limits = Limits();
    const std::string won = xWqTableText({ { kStraight17, 10 } });
    // A table without stakes is still a full table text, so a seat that won nothing sends one too.
    const std::string lost = xWqTableText({});
    unsigned long history[kWqHistoryLength];
    // Two spins so far, 17 and then 16. The rest of the history is filled with the mark for "no
    // number", which the reader has to accept.
    for (long i = 0; i < kWqHistoryLength; ++i)
        history[i] = i < 2 ? static_cast<unsigned long>(17 - i) : kWqNoNumber;
    CKCBL packet;
    BuildSpin(packet, { { 0, 360, won }, { 2, 0, lost } }, [&](CKCBL& p) {
        p.NewItem("Number", KLONG, 17L, KEND);
        p.NewItem("WheelDir", KLONG, 1L, KEND);
        p.NewItem("WinHistoryArray", KULONGARRAY, kWqHistoryLength, history, KEND);
    });
    TWqSpin spin;
    ASSERT_EQ(xWqReadSpin(packet, limits, kWqEuropeanPockets, &spin), 1) << CurrentError();
    // seats[] tells whether a seat was in the packet, and seat[] holds its data. Seat 2 shows why
    // both are needed: its payout is 0, yet it took part.
    EXPECT_EQ(spin.seats[0], 1);
    EXPECT_EQ(spin.seats[1], 0);
    EXPECT_EQ(spin.seats[2], 1);
    EXPECT_EQ(spin.seat[0].payout, 360);
    EXPECT_EQ(spin.seat[0].winTable[kStraight17], 10);
    EXPECT_EQ(spin.seat[2].payout, 0);
    EXPECT_EQ(spin.number, 17);
    EXPECT_EQ(spin.direction, 1);
    EXPECT_EQ(spin.hasHistory, 1);
    EXPECT_EQ(spin.history[0], 17u);
    EXPECT_EQ(spin.history[1], 16u);
    EXPECT_EQ(spin.history[2], static_cast<unsigned long>(kWqNoNumber));

    // No seat played, no direction and no history: the number alone.
    CKCBL bare;
    bare.NewItem("Number", KLONG, 0L, KEND);
    // The record from the packet before is used again on purpose. Its direction and history were
    // set, so the -1 and the 0 below show that the reader resets what a packet does not bring.
    ASSERT_EQ(xWqReadSpin(bare, limits, kWqEuropeanPockets, &spin), 1);
    EXPECT_EQ(spin.number, 0);
    EXPECT_EQ(spin.direction, -1);
    EXPECT_EQ(spin.hasHistory, 0);
}

TEST_F(xWqClientDataTest, ACorruptSpinPacketIsRefused)
{
    CRouletteLimits limits = Limits();
    const std::string won = xWqTableText({ { kStraight17, 10 } });
    unsigned long badHistory[kWqHistoryLength];
    for (unsigned long& entry : badHistory)
        entry = 37; // 00 on a wheel of 37 numbers
    // A tail with nothing wrong in it, for the cases whose fault lies in the seats.
    const TFill number = [](CKCBL& p) { p.NewItem("Number", KLONG, 17L, KEND); };
    struct TCase {
        const char* name;
        std::vector<TSpinPart> seats;
        TFill tail;
    };
    const TCase cases[] = {
        { "no number", { { 0, 360, won } }, [](CKCBL&) {} },
        { "a number off the wheel", {}, [](CKCBL& p) { p.NewItem("Number", KLONG, 37L, KEND); } },
        { "a seat twice", { { 1, 360, won }, { 1, 360, won } }, number },
        { "no seat", { { 4, 360, won } }, number },
        { "a seat's short table", { { 0, 360, won.substr(0, 5) } }, number },
        { "a direction that is none", {},
            [](CKCBL& p) {
                p.NewItem("Number", KLONG, 17L, KEND);
                // The direction is optional, but one that is sent has to be valid: 1 is read above
                // and 2 is refused.
                p.NewItem("WheelDir", KLONG, 2L, KEND);
            } },
        { "a history with 00 on a European wheel", {},
            [&](CKCBL& p) {
                p.NewItem("Number", KLONG, 17L, KEND);
                p.NewItem("WinHistoryArray", KULONGARRAY, kWqHistoryLength, badHistory, KEND);
            } },
        { "a short history", {},
            [&](CKCBL& p) {
                p.NewItem("Number", KLONG, 17L, KEND);
                // The array holds three entries where the reader expects kWqHistoryLength of them.
                p.NewItem("WinHistoryArray", KULONGARRAY, 3L, badHistory, KEND);
            } },
    };
    for (const TCase& c : cases) {
        CKCBL packet;
        BuildSpin(packet, c.seats, c.tail);
        TWqSpin spin;
        EXPECT_EQ(xWqReadSpin(packet, limits, kWqEuropeanPockets, &spin), 0) << c.name;
        // A refusal has to leave an error text as well as return 0.
        EXPECT_NE(CurrentError(), "") << c.name;
    }
}

TEST_F(xWqClientDataTest, ASpinPacketReadsFromItsWireText)
{
    // The tests above hand the reader the packet they have just built. Here it goes through its
    // text form and is imported again, so the types and the nesting of the items have to survive
    // the trip.
    CRouletteLimits limits = Limits();
    const std::string text = xWqTableText({ { kStraight17, 10 } });
    CKCBL out;
    xEnterPlayerChunk(out, kChunkPlayerData, "WqPlayerSpin", 5, 1);
    out.NewItem("WinAmount", KDOUBLE, 360.0, KEND);
    AddTable(out, text, static_cast<long>(text.size()));
    out.ExitChunk();
    out.NewItem("Number", KLONG, 17L, KEND);
    unsigned long history[kWqHistoryLength];
    // The whole array is filled first because all kWqHistoryLength entries are sent, and an entry
    // left unset would put a random value into the packet.
    std::fill(std::begin(history), std::end(history), static_cast<unsigned long>(kWqNoNumber));
    history[0] = 17;
    out.NewItem("WinHistoryArray", KULONGARRAY, kWqHistoryLength, history, KEND);
    const std::string wire = xPacketText(out);
    ASSERT_FALSE(wire.empty());
    CKCBL in;
    // The import gets the length along with the text, and the text is printed if it fails, as the
    // packet itself cannot be seen.
    ASSERT_EQ(in.Import(wire.c_str(), static_cast<long>(wire.size())), 1) << wire;
    TWqSpin spin;
    ASSERT_EQ(xWqReadSpin(in, limits, kWqEuropeanPockets, &spin), 1) << CurrentError() << "\n" << wire;
    EXPECT_EQ(spin.seats[1], 1);
    EXPECT_EQ(spin.seat[1].payout, 360);
    EXPECT_EQ(spin.history[0], 17u);
}
