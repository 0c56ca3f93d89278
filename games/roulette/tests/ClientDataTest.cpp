// The client's readers of the server's table info and spin chunks: what
// reads, what is refused, and which table info the client takes over.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CRouletteLayout.h"
#include "CRouletteLimits.h"
#include "TableFixture.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/TestGlobals.h"
#include "xRouletteClientData.h"

namespace {

using xWqClientDataTest = CGlobalsTest;

constexpr long kRed = 178;
constexpr long kStraight17 = 94;

CRouletteLimits Limits()
{
    CRouletteLimits limits;
    limits.SetLayout(&CRouletteLayout::Of(EWqVariant::European));
    return limits;
}

using TFill = std::function<void(CKCBL&)>;

void AddTable(CKCBL& packet, const std::string& text, long length)
{
    packet.NewItem("Table", KSTRING, text.c_str(), KEND);
    packet.NewItem("TableLen", KLONG, length, KEND);
}

} // namespace

TEST_F(xWqClientDataTest, TableInfoReadsAWholeTableOrOnePositionWithTheSuccessFlag)
{
    CRouletteLimits limits = Limits();
    const std::string text = xWqTableText({ { kRed, 10 }, { kStraight17, 2.5 } });
    {
        CKCBL packet;
        packet.NewItem("SuccessFlag", KLONG, 0L, KEND);
        AddTable(packet, text, static_cast<long>(text.size()));
        TWqTableInfo info;
        ASSERT_EQ(xWqReadTableInfo(packet, limits, &info), 1);
        EXPECT_EQ(info.success, 0);
        EXPECT_EQ(info.wholeTable, 1);
        EXPECT_EQ(info.table[kRed], 10);
        EXPECT_EQ(info.table[kStraight17], 2.5);
    }
    {
        CKCBL packet;
        packet.NewItem("SuccessFlag", KLONG, 1L, KEND);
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
                p.NewItem("index", KLONG, kRed, KDOUBLE, -5.0, KEND);
            } },
        { "a position without its stake",
            [](CKCBL& p) {
                p.NewItem("SuccessFlag", KLONG, 1L, KEND);
                p.NewItem("index", KLONG, kRed, KEND);
            } },
        { "a length beyond the text",
            [&](CKCBL& p) {
                p.NewItem("SuccessFlag", KLONG, 1L, KEND);
                AddTable(p, text, length + 10);
            } },
        { "a short table",
            [&](CKCBL& p) {
                p.NewItem("SuccessFlag", KLONG, 1L, KEND);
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
        TWqTableInfo info;
        EXPECT_EQ(xWqReadTableInfo(packet, limits, &info), 0) << c.name;
    }
    const TCase spins[] = {
        { "no payout", [&](CKCBL& p) { AddTable(p, text, length); } },
        { "a payout below 0",
            [&](CKCBL& p) {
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
