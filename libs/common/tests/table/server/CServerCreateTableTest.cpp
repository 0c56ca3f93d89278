// The server half of the private-table creation handshake, driven by the
// scripted client ends of the reserved player.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/table/server/CServerCreateTable.h"
#include "common/table/xTableItems.h"
#include "common/testing/ServerTableTestSupport.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/TestGlobals.h"

namespace {

// What the parser saw, and what it answers.
struct TParsed {
    long calls = 0;
    // Starts at -1 so that a parser that was never called can't pass for one called with 0
    // options.
    long count = -1;
    std::vector<std::pair<long, long>> controls;
    long reject = 0;
    long result = 1;
};

// Notes the id and value of each control item among the count items it steps through; NextItem
// runs even after a failed GetItem, so the loop moves on. It answers in two separate ways:
// rejected set to 1 refuses the options, while a result of 0 is an error that fails the handshake.
long ParseOptions(CKCBL* packet, long count, long* rejected, void* user)
{
    auto* parsed = static_cast<TParsed*>(user);
    ++parsed->calls;
    parsed->count = count;
    for (long i = 0; i < count; ++i) {
        long id = 0;
        long value = 0;
        if (packet->GetItem(kItemCntrl, KLONG, &id, KLONG, &value, KEND))
            parsed->controls.emplace_back(id, value);
        packet->NextItem(0);
    }
    *rejected = parsed->reject;
    return parsed->result;
}

class CServerCreateTableTest : public CServerTableTest {
protected:
    // Brings up a table reserved for local that waits for his reserve request. The id is set
    // before Start, after which the table creator has to exist and can be given the parser. The
    // Take at the end throws away what the client has received so far, so later TakeNode calls
    // show only the handshake's own packets.
    void Reserved()
    {
        server.SetReserveId(local);
        Start();
        ASSERT_NE(server.tableCreator, nullptr);
        server.tableCreator->SetParseFunction(&parsed, ParseOptions);
        ASSERT_TRUE(client.RequestTimeDiff(local));
        Passes(1);
        client.Take();
    }

    bool Reserve(unsigned long id)
    {
        return client.Send(client.alloc, [id](CCommNode& node) { return xAddIdRequest(node, kItemReserve, id, nullptr) != 0; });
    }

    // The count is sent as given, whatever the number of pairs, so a test can announce -1 or too
    // many options and send none.
    bool Options(long count, std::vector<std::pair<long, long>> controls)
    {
        return client.Send(client.alloc, [&](CCommNode& node) {
            if (!node.NewItem(kItemOptionsAnswer, KLONG, count, KEND))
                return false;
            for (const auto& [id, value] : controls)
                if (!node.NewItem(kItemCntrl, KLONG, id, KLONG, value, KEND))
                    return false;
            return true;
        });
    }

    TParsed parsed;
};

} // namespace

TEST_F(CServerCreateTableTest, AcceptedOptionsEndTheReservationAndTheRoundsBegin)
{
    Reserved();
    ASSERT_TRUE(Reserve(local));
    Passes(2);
    // createState is 1 while the creator's reserve is awaited, 3 while his options are, and 0
    // again once they are accepted.
    EXPECT_EQ(server.tableCreator->createState, 3);
    ASSERT_TRUE(Options(2, { { 114, 111 }, { 119, 120 } }));
    Passes(2);
    EXPECT_EQ(parsed.calls, 1);
    EXPECT_EQ(parsed.count, 2);
    EXPECT_EQ(parsed.controls, (std::vector<std::pair<long, long>> { { 114, 111 }, { 119, 120 } }));
    EXPECT_EQ(client.TakeNode("alloc"), std::vector<std::string> { "Options; Answer 1" });
    EXPECT_EQ(server.reserveId, 0u);
    EXPECT_EQ(server.tableCreator->createState, 0);
}

TEST_F(CServerCreateTableTest, RefusedOptionsWaitForANewReserve)
{
    Reserved();
    // A refusal is not an error: the parser still returns 1, so the client gets Answer 0, the
    // reservation stays, and a pass later the state is back at 1.
    parsed.reject = 1;
    ASSERT_TRUE(Reserve(local));
    Passes(2);
    ASSERT_TRUE(Options(1, { { 118, 115 } }));
    Passes(2);
    EXPECT_EQ(client.TakeNode("alloc"), std::vector<std::string> { "Options; Answer 0" });
    EXPECT_EQ(server.reserveId, local);
    Passes(1);
    EXPECT_EQ(server.tableCreator->createState, 1);
    // The new wait has its own limit.
    FakeClock::Advance(CServerCreateTable::kStartWaitMs + 1);
    EXPECT_EQ(server.ServerHandler(), 0);
}

TEST_F(CServerCreateTableTest, AReserveOfAnotherPlayerDoesNotStartTheOptionsWait)
{
    Reserved();
    ASSERT_TRUE(Reserve(playerA));
    Passes(3);
    EXPECT_EQ(server.tableCreator->createState, 1);
    // The reserve of playerA doesn't renew the wait, so the limit and one more millisecond are
    // enough to end it.
    FakeClock::Advance(CServerCreateTable::kStartWaitMs);
    Passes(1);
    FakeClock::Advance(1);
    long done = 0;
    // Called directly first, to see the creator's own message; the ServerHandler call after it
    // shows the same text behind the table's prefix.
    EXPECT_EQ(server.tableCreator->Handler(&done), 0);
    EXPECT_EQ(CurrentError(), "CServerCreateTable::Handler: Creator did not handshake within the maximum wait time!");
    EXPECT_EQ(server.ServerHandler(), 0);
    // The creator's own reason stays in the error.
    EXPECT_EQ(CurrentError(),
        "CServerTableBase::ServerHandler: Error in tableCreator->Handler: "
        "CServerCreateTable::Handler: Creator did not handshake within the maximum wait time!");
}

TEST_F(CServerCreateTableTest, TheOptionsTimeOutIsSentOnceAndTheWaitAfterItHasALimit)
{
    server.SetOptionsTimeOut(20000);
    Reserved();
    ASSERT_TRUE(Reserve(local));
    Passes(2);
    // One millisecond over the 20000 set above, so the next pass sends the time-out.
    FakeClock::Advance(20001);
    Passes(1);
    EXPECT_EQ(client.TakeNode("alloc"), std::vector<std::string> { "Options_TimeOut" });
    // At exactly this wait the handler neither fails nor sends the time-out again; the millisecond
    // after it ends the handshake with an error, and done stays 0.
    FakeClock::Advance(CServerCreateTable::kAfterTimeOutWaitMs);
    Passes(1);
    EXPECT_TRUE(client.TakeNode("alloc").empty());
    FakeClock::Advance(1);
    long done = 0;
    EXPECT_EQ(server.tableCreator->Handler(&done), 0);
    EXPECT_EQ(CurrentError(), "CServerCreateTable::Handler: No options came after the time-out");
    EXPECT_EQ(done, 0);
}

TEST_F(CServerCreateTableTest, OptionsThatComeLateAfterTheTimeOutAreStillTaken)
{
    server.SetOptionsTimeOut(1000);
    Reserved();
    ASSERT_TRUE(Reserve(local));
    Passes(2);
    FakeClock::Advance(1001);
    Passes(1);
    // The time-out message doesn't close the intake. A count of 0 without pairs is a valid set of
    // options, which the parser accepts here.
    ASSERT_TRUE(Options(0, {}));
    Passes(2);
    EXPECT_EQ(client.TakeNode("alloc"), (std::vector<std::string> { "Options_TimeOut", "Options; Answer 1" }));
    EXPECT_EQ(server.reserveId, 0u);
}

struct TBadOptions {
    // Also used as the test's name, where GoogleTest allows only letters, digits and underscores,
    // so it can't hold spaces.
    const char* name;
    long count;
    bool withParser;
    long parserResult;
};

// GoogleTest finds this by its argument type and prints the name in place of the struct's raw
// bytes.
void PrintTo(const TBadOptions& c, std::ostream* os)
{
    *os << c.name;
}

class CServerCreateTableBadOptionsTest : public CServerCreateTableTest,
                                         public ::testing::WithParamInterface<TBadOptions> {};

TEST_P(CServerCreateTableBadOptionsTest, FailTheHandshake)
{
    const TBadOptions& c = GetParam();
    Reserved();
    if (!c.withParser)
        server.tableCreator->SetParseFunction(nullptr, nullptr);
    parsed.result = c.parserResult;
    ASSERT_TRUE(Reserve(local));
    Passes(2);
    ASSERT_TRUE(Options(c.count, {}));
    // No pass runs between sending the options and this call, so the direct call is the one that
    // meets them and its error can be read.
    long done = 0;
    EXPECT_EQ(server.tableCreator->Handler(&done), 0);
    EXPECT_EQ(CurrentError(), "CServerCreateTable::Handler: WaitOptions failed");
    // The table itself goes on after the failed step, unlike after a missed wait, and the client
    // gets neither Answer 1 nor Answer 0.
    EXPECT_EQ(server.ServerHandler(), 1) << CurrentError();
    EXPECT_TRUE(client.TakeNode("alloc").empty());
}

// Each case breaks one thing: a count below 0, a count one over kMaxOptions, no parser for an
// otherwise valid count of 0, and a parser that returns 0. They all end in the same WaitOptions
// error.
INSTANTIATE_TEST_SUITE_P(Cases, CServerCreateTableBadOptionsTest,
    ::testing::Values(TBadOptions { "NegativeCount", -1, true, 1 },
        TBadOptions { "CountBeyondAnyScript", CServerCreateTable::kMaxOptions + 1, true, 1 },
        TBadOptions { "NoParser", 0, false, 1 }, TBadOptions { "ParseError", 0, true, 0 }),
    [](const auto& info) { return std::string(info.param.name); });
