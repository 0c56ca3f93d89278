/*
 * Checks the packets CCreator sends to ask for a table or a seat, and how it reads the answers
 * that come back on the same node. A request adds its number to the base id given to Init, and the
 * matching wait call then looks for an answer and reports through its result and a found flag. A
 * granted seat also passes its ticket to a holder shared by the whole process, from which the game
 * for that table takes it. Init must come before any request.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCreator.h"
#include "JoinTableTestSupport.h"
#include "common/table/xHeldTicket.h"
#include "corekit/SGlobals.h"
#include "corekitcomm/CCommNode.h"

namespace {

class CCreatorTest : public CJoinTableNodeTest {
protected:
    void SetUp() override
    {
        CJoinTableNodeTest::SetUp();
        // The base id of 5000 is added to the numbers the tests pass in. It needs the client node,
        // so the base class is set up first.
        ASSERT_EQ(creator.Init(ClientNode(), 5000), 1);
    }
    CCreator creator;
};

TEST_F(CCreatorTest, RequestsCarryTheTableId)
{
    ASSERT_EQ(creator.CreateTable(3), 1);
    // 5000 + 3. The sum is also what goes out as TableId, as the packets below show.
    EXPECT_EQ(creator.GetTableId(), 5003);
    ASSERT_EQ(creator.JoinTable(401), 1);
    EXPECT_EQ(creator.GetTableId(), 5401);
    ASSERT_EQ(creator.RequestJoin(7, "let me in"), 1);
    EXPECT_EQ(Sent(), (std::vector<TPacket> {
                          { { "CreateTable", {} }, { "TableId", { "5003" } } },
                          { { "JoinTable", {} }, { "TableId", { "5401" } } },
                          { { "RequestJoin", {} }, { "TableId", { "5007", "let me in" } } },
                      }));
}

TEST_F(CCreatorTest, RequestTextsAreCutTo100Characters)
{
    ASSERT_EQ(creator.RequestJoin(7, std::string(300, 'q').c_str()), 1);
    const std::vector<TPacket> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // Value 0 is the table id and value 1 the text, of which 100 of the 300 characters are left.
    EXPECT_EQ(sent[0][1].values[1], std::string(100, 'q'));
}

TEST_F(CCreatorTest, NothingWaitingIsNoAnswer)
{
    // Starts at 1 so that the 0 below must have been written by the call. A result of 1 with found
    // 0 means that there was no error and no answer either.
    long found = 1;
    EXPECT_EQ(creator.WaitCreated(&found), 1);
    EXPECT_EQ(found, 0);
}

struct TAnswerCase {
    const char* name;
    const char* text;
    // A member pointer, so one test body can serve WaitCreated, WaitAnswer and WaitPending.
    long (CCreator::*wait)(long*);
    long result;
    long found;
    long answer;
    const char* message;
};

class CCreatorAnswerTest : public CCreatorTest, public ::testing::WithParamInterface<TAnswerCase> {};

TEST_P(CCreatorAnswerTest, IsRead)
{
    const TAnswerCase& c = GetParam();
    Send(c.text);
    // A value no case expects, so found has to be written even when the call fails.
    long found = -1;
    EXPECT_EQ((creator.*c.wait)(&found), c.result);
    EXPECT_EQ(found, c.found);
    // The answer and message are compared only for an answer that was read; in the other rows
    // those two columns are fillers.
    if (c.result && c.found) {
        EXPECT_EQ(creator.GetAnswer(), c.answer);
        EXPECT_STREQ(creator.GetMessage(), c.message);
    }
    if (!c.result) {
        EXPECT_STREQ(glb->error.GetError(nullptr), "Couldn't get answer");
    }
    EXPECT_FALSE(ClientNode()->IsDataAvailable()) << "the packet was taken";
}

// Pending sends 7 and expects 1, so there a nonzero answer is reported as plain 1. A packet for
// another wait is taken and dropped with result 1 and found 0, while a missing or non-numeric
// Answer is an error with result 0. The case names become test names and may hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Answers, CCreatorAnswerTest,
    ::testing::Values(
        TAnswerCase { "Created", "ProcessCreated\nAnswer = 1\n", &CCreator::WaitCreated, 1, 1, 1, "" },
        TAnswerCase { "RefusedWithoutMessage", "ProcessCreated\nAnswer = 0\n", &CCreator::WaitCreated, 1, 1, 0, "" },
        TAnswerCase { "JoinRefused", "RequestAnswer\nAnswer = 0\nMessage = \"Table full\"\n", &CCreator::WaitAnswer,
                      1, 1, 0, "Table full" },
        TAnswerCase { "Pending", "RequestPending\nAnswer = 7\n", &CCreator::WaitPending, 1, 1, 1, "" },
        TAnswerCase { "OtherAnswerIsDropped", "ProcessCreated\nAnswer = 1\n", &CCreator::WaitAnswer, 1, 0, 0, "" },
        TAnswerCase { "AnswerMissing", "RequestAnswer\n", &CCreator::WaitAnswer, 0, 0, 0, "" },
        TAnswerCase { "AnswerNotANumber", "RequestPending\nAnswer = \"yes\"\n", &CCreator::WaitPending, 0, 0, 0, "" }),
    [](const ::testing::TestParamInfo<TAnswerCase>& info) { return info.param.name; });

TEST_F(CCreatorTest, AGrantedSeatsTicketIsHeldForTheGame)
{
    // The user process's ticket comes with the granted seat; the game
    // launched for that table takes it, once.
    struct TCase {
        const char* name;
        long (CCreator::*request)(long);
        const char* answer;
        long (CCreator::*wait)(long*);
        long table;
        // What the holder must give out for the table after the answer was read; empty means that
        // nothing is held.
        const char* held;
    };
    const TCase cases[] = {
        { "created", &CCreator::CreateTable, "ProcessCreated\nAnswer = 1\nTicket = \"1900000300:0a:ff\"\n",
            &CCreator::WaitCreated, 5003, "1900000300:0a:ff" },
        { "joined", &CCreator::JoinTable, "RequestAnswer\nAnswer = 1\nTicket = \"17:01:02\"\n", &CCreator::WaitAnswer,
            5003, "17:01:02" },
        { "granted without a ticket", &CCreator::JoinTable, "RequestAnswer\nAnswer = 1\n", &CCreator::WaitAnswer, 5003,
            "" },
        // A refusal leaves what was held: it is nobody's seat.
        { "refused", &CCreator::JoinTable, "RequestAnswer\nAnswer = 0\nTicket = \"17:01:02\"\n",
            &CCreator::WaitAnswer, 5003, "an older ticket" },
    };
    for (const TCase& c : cases) {
        // An older ticket is put in first, which makes three outcomes distinguishable: replaced by
        // the new one, cleared by a grant without a ticket, or kept after a refusal.
        xHoldTableTicket(5003, "an older ticket");
        ASSERT_EQ((creator.*c.request)(3), 1);
        // The request's own packet is fetched and ignored; this test is about the answer.
        Sent();
        Send(c.answer);
        long found = 0;
        ASSERT_EQ((creator.*c.wait)(&found), 1) << c.name;
        ASSERT_EQ(found, 1) << c.name;
        // The requests ask for table 3, so the ticket is held under 5000 + 3 = 5003.
        EXPECT_EQ(xTakeTableTicket(c.table), c.held) << c.name;
        EXPECT_EQ(xTakeTableTicket(c.table), "") << c.name << ": taken once";
    }
    // Held for one table, it is not another table's.
    xHoldTableTicket(5003, "17:01:02");
    EXPECT_EQ(xTakeTableTicket(5004), "");
    // Asking for 5004 returned nothing and also gave up the held ticket, so table 5003 no longer
    // gets it. A caller must not probe with another table's id.
    EXPECT_EQ(xTakeTableTicket(5003), "");
}

TEST_F(CCreatorTest, LongMessagesAreCut)
{
    // A message of 400 characters must come back as its first 255, without making the answer an
    // error.
    Send("RequestAnswer\nAnswer = 0\nMessage = \"" + std::string(400, 'm') + "\"\n");
    long found = 0;
    ASSERT_EQ(creator.WaitAnswer(&found), 1);
    EXPECT_EQ(std::string(creator.GetMessage()), std::string(255, 'm'));
}

}
