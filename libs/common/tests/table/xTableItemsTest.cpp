/*
 * Checks the helpers that write table messages into a CKCBL packet and read them out again. Most
 * tests build a packet, export it as text, import that text into a second packet and read it
 * there, so both the text form and the values are covered. A reader expects the caller to have
 * placed the packet first, with FindItem on the heading item or by entering the chunk. Readers
 * answer 0 for damaged data and put a text into the global error object, which the last test
 * compares.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/TestGlobals.h"

namespace {

std::string ErrorText()
{
    long code = 0;
    // The error object is global, so this gives whatever the latest failing call left there; a
    // null text becomes an empty string.
    const char* text = glb->error.GetError(&code);
    return text ? text : "";
}

// Exports in two steps: ask for the size, then export into a buffer with one more byte for the
// closing zero. The resize drops the spare bytes, so that comparisons with literals see only the
// written text. The checks are EXPECT because ASSERT cannot be used in a function that returns a
// value.
std::string Text(CKCBL& packet)
{
    long size = 0;
    EXPECT_EQ(packet.ExportSize(&size), 1);
    std::string text(static_cast<size_t>(size) + 1, '\0');
    long written = 0;
    EXPECT_EQ(packet.Export(text.data(), size + 1, &written, 0), 1);
    text.resize(static_cast<size_t>(written));
    return text;
}

// Reads the text as a received packet is read: restart mode off, at the first
// item.
void Receive(CKCBL& packet, const std::string& text)
{
    // A failed ASSERT leaves only this function, not the test that called it.
    ASSERT_EQ(packet.Import(text.c_str(), 0), 1);
    packet.RestartMode(0);
    packet.MainChunk();
    packet.FirstItem();
}

} // namespace

class xTableItemsTest : public CGlobalsTest {};

TEST_F(xTableItemsTest, PlayerChunkTextAndReading)
{
    CKCBL out;
    // Values are passed as a type tag followed by the value, and KEND closes the list; Tail below
    // has no values and passes KEND alone.
    ASSERT_EQ(out.NewItem("Round", KLONG, 1, KEND), 1);
    // Leaves the packet inside the new chunk, so Amount lands between the braces until ExitChunk
    // is called. The id is passed before the seat, and the header text has the same order: 77, 2.
    ASSERT_EQ(xEnterPlayerChunk(out, kChunkPlayerData, "Bet", 77, 2), 1);
    ASSERT_EQ(out.NewItem("Amount", KLONG, 5, KEND), 1);
    ASSERT_EQ(out.ExitChunk(), 1);
    ASSERT_EQ(out.NewItem("Tail", KEND), 1);
    EXPECT_EQ(Text(out), "Round = 1\n{ = PlayerData, Bet, 77, 2\n    Amount = 5\n}\nTail\n");

    CKCBL in;
    Receive(in, Text(out));
    long seat = 99;
    unsigned long id = 0;
    // The outputs come seat first and id second, the reverse of the order in which
    // xEnterPlayerChunk takes them.
    ASSERT_EQ(xRecvEnterPlayerChunk(in, kChunkPlayerData, "bet", &seat, &id), 1); // names without regard to case
    EXPECT_EQ(seat, 2);
    EXPECT_EQ(id, 77u);
    long amount = 0;
    EXPECT_EQ(in.GetItem("Amount", KLONG, &amount, KEND), 1);
    EXPECT_EQ(amount, 5);
    EXPECT_EQ(in.ExitChunk(), 1);
    EXPECT_EQ(in.FindItem("Tail"), 1);

    // The private kind is another chunk: not found here.
    Receive(in, Text(out));
    // A chunk that is not there is no error: the result is 1 and only seat = -1 tells the caller.
    // Nothing was entered, so the ExitChunk that follows answers 0.
    EXPECT_EQ(xRecvEnterPlayerChunk(in, kChunkPrivatePlayerData, "Bet", &seat, &id), 1);
    EXPECT_EQ(seat, -1);
    EXPECT_EQ(in.ExitChunk(), 0);
}

TEST_F(xTableItemsTest, CorruptPlayerChunks)
{
    const char* const kTexts[] = {
        "{ = PlayerData, Bet, 77\n}\n", // no seat
        "{ = PlayerData, Bet, 77, two\n}\n", // seat not a number
        "{ = PlayerData, Bet, , 2\n}\n", // id empty
    };
    for (const char* text : kTexts) {
        SCOPED_TRACE(text);
        CKCBL in;
        Receive(in, text);
        long seat = 5;
        unsigned long id = 0;
        // Here the chunk is found but its header is bad, so the result is 0. The seat is -1 as for
        // an absent chunk, so a caller needs both values to tell the two apart.
        EXPECT_EQ(xRecvEnterPlayerChunk(in, kChunkPlayerData, "Bet", &seat, &id), 0);
        EXPECT_EQ(seat, -1);
    }
}

TEST_F(xTableItemsTest, PlayerIdsKeepAllThirtyTwoBits)
{
    CKCBL out;
    // Both ids lie above 2147483647, the largest signed 32-bit value. They would come back changed
    // or be refused if any step on the way limited them to the signed range.
    ASSERT_EQ(xEnterPlayerChunk(out, kChunkPrivatePlayerData, "X", 3000000000u, 0), 1);
    out.ExitChunk();
    ASSERT_EQ(xAddIdAnswer(out, kItemRequestTimeDiffAnswer, 4000000000u, 1, nullptr), 1);
    CKCBL in;
    Receive(in, Text(out));
    long seat = 0;
    unsigned long id = 0;
    ASSERT_EQ(xRecvEnterPlayerChunk(in, kChunkPrivatePlayerData, "X", &seat, &id), 1);
    EXPECT_EQ(id, 3000000000u);
    in.ExitChunk();
    ASSERT_EQ(in.FindItem(kItemRequestTimeDiffAnswer), 1);
    long answer = 0;
    // Reads the Id and Answer items that follow the heading, which is why FindItem has to find the
    // heading first.
    ASSERT_EQ(xReadIdAnswer(in, &id, &answer), 1);
    EXPECT_EQ(id, 4000000000u);
}

TEST_F(xTableItemsTest, SeatAllocationItemsRoundTrip)
{
    CKCBL out;
    ASSERT_EQ(xAddIdRequest(out, kItemRequestTimeDiff, 41, nullptr), 1);
    // Writes a complete chunk and closes it, so the next item is back on the outer level. The
    // wanted slot is an item inside, with -1 for kSlotAny, while the seat in the header is 0.
    ASSERT_EQ(xAddSlotRequest(out, kChunkAllocateSlot, 41, kSlotAny, nullptr), 1);
    ASSERT_EQ(xAddRequestAnswer(out, 9, kAnswerYes, nullptr), 1);
    ASSERT_EQ(xAddSlotAnswer(out, kItemAllocateSlotAnswer, 3, 41, kAnswerNo, nullptr), 1);
    ASSERT_EQ(xAddDeallocateSlot(out, 4, 42, kDeallocReasonFramework, nullptr), 1);
    ASSERT_EQ(xAddExit(out, 42, nullptr), 1);
    EXPECT_EQ(Text(out), "RequestTimeDiff\n"
                         "Id = 41\n"
                         "{ = PrivatePlayerData, AllocateSlot, 41, 0\n"
                         "    Slot = -1\n"
                         "}\n"
                         "RequestAnswer = 9, 1\n"
                         "AllocateSlotAnswer\n"
                         "Slot = 3\n"
                         "Id = 41\n"
                         "Answer = 0\n"
                         "DeallocateSlot\n"
                         "Slot = 4\n"
                         "Id = 42\n"
                         "Reason = 0\n"
                         "Exit\n"
                         "Id = 42\n");

    CKCBL in;
    Receive(in, Text(out));
    long seat = 0;
    unsigned long id = 0;
    ASSERT_EQ(xRecvEnterPlayerChunk(in, kChunkPrivatePlayerData, kChunkAllocateSlot, &seat, &id), 1);
    // This is the fixed 0 of the header, not the wanted slot; that one comes from xReadSlot.
    EXPECT_EQ(seat, 0);
    EXPECT_EQ(id, 41u);
    long slot = 0;
    ASSERT_EQ(xReadSlot(in, &slot), 1);
    EXPECT_EQ(slot, kSlotAny);
    in.ExitChunk();
    long value = 0;
    ASSERT_EQ(in.FindItem(kItemAllocateSlotAnswer), 1);
    // The name of the third item is an argument, so one reader serves both the Answer of an
    // allocation and the Reason of a deallocation.
    ASSERT_EQ(xReadSlotAnswer(in, kItemAnswer, &seat, &id, &value), 1);
    EXPECT_EQ(seat, 3);
    EXPECT_EQ(id, 41u);
    EXPECT_EQ(value, 0);
    ASSERT_EQ(in.FindItem(kItemDeallocateSlot), 1);
    ASSERT_EQ(xReadSlotAnswer(in, kItemReason, &seat, &id, &value), 1);
    EXPECT_EQ(seat, 4);
    EXPECT_EQ(id, 42u);
}

TEST_F(xTableItemsTest, JoinRequestKeepsBoundedTexts)
{
    const std::string name(150, 'n');
    const std::string reason(1200, 'r');
    CKCBL out;
    ASSERT_EQ(xAddJoinRequest(out, 8, 77, name.c_str(), reason.c_str(), nullptr), 1);
    CKCBL in;
    Receive(in, Text(out));
    long seat = 0;
    unsigned long owner = 0;
    ASSERT_EQ(xRecvEnterPlayerChunk(in, kChunkPrivatePlayerData, kChunkJoinRequest, &seat, &owner), 1);
    EXPECT_EQ(owner, 8u);
    long requestId = 0;
    // The reader gets no buffer sizes, so the arrays must have room for the full length constants
    // and the closing zero.
    char nameOut[kJoinNameLength + 1];
    char reasonOut[kJoinReasonLength + 1];
    ASSERT_EQ(xReadJoinRequest(in, &requestId, nameOut, reasonOut), 1);
    EXPECT_EQ(requestId, 77);
    // Texts that are too long are cut, not refused: 150 characters come back as the first 100, and
    // 1200 as the first 1000.
    EXPECT_EQ(std::string(nameOut), name.substr(0, 100));
    EXPECT_EQ(std::string(reasonOut), reason.substr(0, 1000));
}

TEST_F(xTableItemsTest, PlayerNodeListsRoundTrip)
{
    const double cash[3] = {0, 12.5, 1000.25};
    const long think[3] = {0, 1, 1};
    const long ids[3] = {0, 41, 42};
    const unsigned long status[3] = {0, 1, 42};
    TSeatIcon icon{2, 7, kIconFlagSecondSeat, "Ann Lee"};
    std::vector<long> called;
    CKCBL out;
    ASSERT_EQ(xAddSlotStatusList(out, status, 3, nullptr), 1);
    // The callback runs once for each seat, in rising order, and its 1 lets the writing go on.
    ASSERT_EQ(xAddMoneyList(
                  out, cash, 3,
                  [&](long seat) {
                      called.push_back(seat);
                      return 1L;
                  },
                  nullptr),
              1);
    EXPECT_EQ(called, (std::vector<long>{0, 1, 2}));
    // Unlike the full money list, this writes a single row that names its seat, so the other seats
    // are not touched when it is read.
    ASSERT_EQ(xAddMoneyJoin(out, 1, 12.5, nullptr), 1);
    ASSERT_EQ(xAddSeatList(out, kItemThink, think, 3, nullptr), 1);
    ASSERT_EQ(xAddSeatList(out, kItemPlayerIds, ids, 3, nullptr), 1);
    ASSERT_EQ(xAddIcon(out, icon, nullptr), 1);
    ASSERT_EQ(xEnterPlayerChunk(out, kChunkPrivatePlayerData, kChunkGameSpec, 41, 0), 1);
    ASSERT_EQ(xAddGameSpec(out, 3, 250.75, nullptr), 1);
    out.ExitChunk();
    const std::string text = Text(out);
    // A list row has no seat number: its place after the heading is the seat. The three D rows
    // under T therefore belong to seats 0, 1 and 2, while the MJ row starts with seat 1.
    EXPECT_NE(text.find("MJ\nD = 1, 12.500000\nT\nD = 0\nD = 1\nD = 1\nPI\n"), std::string::npos) << text;
    // The name has a blank in it and is written in quotes, so that it comes back as one value.
    EXPECT_NE(text.find("IC\nD = 2, 7, 4, \"Ann Lee\"\n"), std::string::npos) << text;

    CKCBL in;
    Receive(in, text);
    long statusIn[3];
    ASSERT_EQ(in.FindItem(kItemSlotAllocStatus), 1);
    ASSERT_EQ(xReadSlotStatusList(in, statusIn, 3), 1);
    EXPECT_EQ(statusIn[2], 42);
    // The -1 marks seats for which the callback was not called.
    std::vector<double> money(3, -1);
    const auto store = [&](long seat, double value) {
        money[static_cast<size_t>(seat)] = value;
        return 1L;
    };
    ASSERT_EQ(in.FindItem(kItemMoney), 1);
    ASSERT_EQ(xReadMoneyList(in, 3, store), 1);
    EXPECT_EQ(money, (std::vector<double>{0, 12.5, 1000.25}));
    // Back to -1, so that the join row shows up as one changed seat: {-1, 12.5, -1}.
    money.assign(3, -1);
    ASSERT_EQ(in.FindItem(kItemMoneyJoin), 1);
    ASSERT_EQ(xReadMoneyJoin(in, 3, store), 1);
    EXPECT_EQ(money, (std::vector<double>{-1, 12.5, -1}));
    long thinkIn[3];
    ASSERT_EQ(in.FindItem(kItemThink), 1);
    ASSERT_EQ(xReadThinkList(in, thinkIn, 3), 1);
    EXPECT_EQ(thinkIn[1], 1);
    unsigned long idsIn[3];
    ASSERT_EQ(in.FindItem(kItemPlayerIds), 1);
    ASSERT_EQ(xReadPlayerIdList(in, idsIn, 3), 1);
    EXPECT_EQ(idsIn[2], 42u);
    TSeatIcon iconIn{};
    long inTable = 0;
    ASSERT_EQ(in.FindItem(kItemIcon), 1);
    // The 3 is the number of seats. Seat 2 is below it, so inTable becomes 1.
    ASSERT_EQ(xReadIcon(in, 3, &iconIn, &inTable), 1);
    EXPECT_EQ(inTable, 1);
    EXPECT_EQ(iconIn.seat, 2);
    EXPECT_EQ(iconIn.picture, 7);
    EXPECT_EQ(iconIn.flags, kIconFlagSecondSeat);
    EXPECT_STREQ(iconIn.name, "Ann Lee");
    long seat = 0;
    unsigned long id = 0;
    // xReadGameSpec reads items inside the chunk, so the chunk has to be entered first.
    ASSERT_EQ(xRecvEnterPlayerChunk(in, kChunkPrivatePlayerData, kChunkGameSpec, &seat, &id), 1);
    long maxIdle = 0;
    double own = 0;
    ASSERT_EQ(xReadGameSpec(in, &maxIdle, &own), 1);
    EXPECT_EQ(maxIdle, 3);
    EXPECT_EQ(own, 250.75);
}

TEST_F(xTableItemsTest, SeatsOutsideTheTableAreIgnored)
{
    CKCBL out;
    TSeatIcon icon{5, 1, 0, "Far"};
    // With three seats the valid range is 0 to 2. The writers take -2 and 5 without complaint; the
    // readers sort them out.
    ASSERT_EQ(xAddMoneyJoin(out, -2, 10, nullptr), 1);
    ASSERT_EQ(xAddIcon(out, icon, nullptr), 1);
    CKCBL in;
    Receive(in, Text(out));
    bool stored = false;
    ASSERT_EQ(in.FindItem(kItemMoneyJoin), 1);
    // A seat outside the table gives success without a call to the callback. A caller cannot
    // conclude from the 1 that something was stored.
    EXPECT_EQ(xReadMoneyJoin(in, 3,
                             [&](long, double) {
                                 stored = true;
                                 return 1L;
                             }),
              1);
    EXPECT_FALSE(stored);
    TSeatIcon iconIn{};
    // Starts at 1, so the 0 below must have been set by xReadIcon.
    long inTable = 1;
    ASSERT_EQ(in.FindItem(kItemIcon), 1);
    EXPECT_EQ(xReadIcon(in, 3, &iconIn, &inTable), 1);
    EXPECT_EQ(inTable, 0);
}

TEST_F(xTableItemsTest, TableNodeItemsRoundTrip)
{
    const TPlayerSeatRow rows[2] = {{1, 0, 0, 41}, {1, 1, 1, 41}};
    CKCBL out;
    // The server time is written as a signed 32-bit number: 3000000123 - 4294967296 = -1294967173.
    // xReadNewRound turns it back into the unsigned value.
    ASSERT_EQ(xAddNewRound(out, 15, 3000000123u, nullptr), 1);
    ASSERT_EQ(xAddPlayerSeats(out, rows, 2, nullptr), 1);
    EXPECT_EQ(Text(out), "Command = NewRound\nTimeOut = 15\nServerTime = -1294967173\n"
                         "PlayerSeats\nS = 1, 0, 0, 41\nS = 1, 1, 1, 41\n");
    CKCBL in;
    Receive(in, Text(out));
    ASSERT_EQ(in.FindItem(kItemCommand, kCommandNewRound), 1);
    long seconds = 0;
    unsigned long serverTime = 0;
    ASSERT_EQ(xReadNewRound(in, &seconds, &serverTime), 1);
    EXPECT_EQ(seconds, 15);
    EXPECT_EQ(serverTime, 3000000123u);
    TPlayerSeatRow rowsIn[2]{};
    ASSERT_EQ(in.FindItem(kItemPlayerSeats), 1);
    // The packet does not say how many rows it has, so the reader must be given the same count as
    // the writer.
    ASSERT_EQ(xReadPlayerSeats(in, rowsIn, 2), 1);
    EXPECT_EQ(rowsIn[1].secondSeat, 1);
    EXPECT_EQ(rowsIn[1].playerId, 41u);
}

TEST_F(xTableItemsTest, BadListsGiveTheirTexts)
{
    // One damaged packet, the reader that must refuse it, and the exact text it has to leave.
    struct TBad {
        const char* text; // the packet
        // Null where the data sits in a chunk; the read function then does the positioning itself.
        const char* head; // item the caller found
        std::function<long(CKCBL&)> read;
        const char* error;
    };
    long values[3];
    unsigned long ids[3];
    TSeatIcon icon{};
    long inTable = 0;
    long maxIdle = 0;
    double money = 0;
    unsigned long id = 0;
    long answer = 0;
    unsigned long time = 0;
    const auto storeOk = [](long, double) { return 1L; };
    // A callback that answers 0 makes the reader fail too, and its usual text gets "Callback
    // failed: " in front. This keeps a refused value apart from an unreadable one.
    const auto storeFails = [](long, double) { return 0L; };
    // The damage covers lists with too few rows, a foreign row between two good ones, rows without
    // a value and values that are not numbers. The money text "nan" counts as unreadable too. The
    // functions hold references to the locals above, which must outlive the loop.
    const TBad kBad[] = {
        {"SlotAllocStatus\nSlotStatus = 0\n", "SlotAllocStatus", [&](CKCBL& p) { return xReadSlotStatusList(p, values, 3); },
         "CClientTableBase::CheckAllocStatusData couldn't get slotstatus"},
        {"SlotAllocStatus\nSlotStatus = 0\nD = 1\nSlotStatus = 1\n", "SlotAllocStatus",
         [&](CKCBL& p) { return xReadSlotStatusList(p, values, 3); },
         "CClientTableBase::CheckAllocStatusData couldn't get slotstatus"},
        {"M\nD = 1.0\nD = x\nD = 2\n", "M", [&](CKCBL& p) { return xReadMoneyList(p, 3, storeOk); },
         "Can't get money on playernode"},
        {"M\nD = nan\nD = 1\nD = 2\n", "M", [&](CKCBL& p) { return xReadMoneyList(p, 3, storeOk); },
         "Can't get money on playernode"},
        {"M\nD = 1.0\nD = 1\nD = 2\n", "M", [&](CKCBL& p) { return xReadMoneyList(p, 3, storeFails); },
         "Callback failed: Can't get money on playernode"},
        {"MJ\nD = 1\n", "MJ", [&](CKCBL& p) { return xReadMoneyJoin(p, 3, storeOk); },
         "Can't get money (join) on playernode"},
        {"MJ\nD = 1, 5\n", "MJ", [&](CKCBL& p) { return xReadMoneyJoin(p, 3, storeFails); },
         "Callback failed: Can't get money (join) on playernode"},
        {"T\nD = 1\nD = 1\n", "T", [&](CKCBL& p) { return xReadThinkList(p, values, 3); },
         "Can't get thinkbubble on playernode"},
        {"PI\nD = 1\nD\nD = 3\n", "PI", [&](CKCBL& p) { return xReadPlayerIdList(p, ids, 3); },
         "Can't get player ids on playernode"},
        {"IC\nD = 1, 2, 3\n", "IC", [&](CKCBL& p) { return xReadIcon(p, 3, &icon, &inTable); },
         "Can't get icon on playernode"},
        {"{ = PrivatePlayerData, GameSpec, 1, 0\n    Money = 5\n}\n", nullptr,
         [&](CKCBL& p) {
             p.FindSubChunk(kChunkPrivatePlayerData, kChunkGameSpec);
             p.EnterChunk();
             return xReadGameSpec(p, &maxIdle, &money);
         },
         "Couldn't get max idle time in game spec packet"},
        {"{ = PrivatePlayerData, GameSpec, 1, 0\n    maxIdle = 5\n    Money = lots\n}\n", nullptr,
         [&](CKCBL& p) {
             // maxIdle is good here, so the reader gets past it and fails at Money, with a text of
             // its own.
             p.FindSubChunk(kChunkPrivatePlayerData, kChunkGameSpec);
             p.EnterChunk();
             return xReadGameSpec(p, &maxIdle, &money);
         },
         "Couldn't get money in game spec packet"},
        {"RequestTimeDiffAnswer\nAnswer = 1\n", "RequestTimeDiffAnswer",
         [&](CKCBL& p) { return xReadIdAnswer(p, &id, &answer); }, "Can't get id"},
        {"RequestReconnectAnswer\nId = 4\nAnswer = yes\n", "RequestReconnectAnswer",
         [&](CKCBL& p) { return xReadIdAnswer(p, &id, &answer); }, "Can't get answer"},
        {"Command = NewRound\nServerTime = 5\n", "Command", [&](CKCBL& p) { return xReadNewRound(p, values, &time); },
         "Couldn't extract timeout time in newround"},
        {"Command = NewRound\nTimeOut = 5\n", "Command", [&](CKCBL& p) { return xReadNewRound(p, values, &time); },
         "Couldn't extract servertime time in newround"},
    };
    for (const TBad& bad : kBad) {
        SCOPED_TRACE(bad.text);
        // Without this, the text of the case before could satisfy the comparison although the
        // current reader left none.
        glb->error.Clear();
        CKCBL in;
        Receive(in, bad.text);
        if (bad.head) {
            ASSERT_EQ(in.FindItem(bad.head), 1);
        }
        EXPECT_EQ(bad.read(in), 0);
        EXPECT_EQ(ErrorText(), bad.error);
    }
}
