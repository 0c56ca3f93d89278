/*
 * Checks the cashier's packet envelope with two communication nodes, one as the client end and one
 * as the server end. Requests go out through BeginCashierRequest() and SendCashierRequest() and
 * are read raw at the server. Replies are sent as plain text by Reply() and read through
 * RecvCashierPacket(), which also gives the request id the reply echoes, or 0 when it answers no
 * request. A received packet is freed before the next is read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "corekit/SGlobals.h"
#include "corekit/testing/TestGlobals.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/SXPacket.h"
#include "corekitcomm/xComm.h"
#include "xCashierPacket.h"

namespace {

class xCashierPacketTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        ASSERT_EQ(xCommStartup(glb, sglb), 1);
        m_client = std::make_unique<CCommNode>();
        m_server = std::make_unique<CCommNode>();
        // Both ends get the same id and name, set before InitCommNode() gives each its role.
        for (CCommNode* node : {m_client.get(), m_server.get()}) {
            ASSERT_EQ(node->SetId(7100), 1);
            ASSERT_EQ(node->SetName("CashierCommNode"), 1);
        }
        ASSERT_EQ(client().InitCommNode(kCommClientEnd), 1);
        ASSERT_EQ(server().InitCommNode(kCommServerEnd), 1);
    }
    void TearDown() override
    {
        // The nodes belong to the communication library, so they go before it is closed down.
        m_client.reset();
        m_server.reset();
        xCommClosedown();
        CGlobalsTest::TearDown();
    }
    // The server end sends the text as its packet.
    void Reply(const std::string& text)
    {
        ASSERT_EQ(server().SendInit(), 1);
        ASSERT_EQ(server().Import(text.c_str(), static_cast<long>(text.size())), 1);
        ASSERT_EQ(server().SendVIVUPacket(), 1);
    }

    // Valid from SetUp() until TearDown(), which drops the nodes.
    CCommNode& client() { return *m_client; }
    CCommNode& server() { return *m_server; }
    std::unique_ptr<CCommNode> m_client;
    std::unique_ptr<CCommNode> m_server;
};

TEST_F(xCashierPacketTest, ARequestTravelsInsideItsEnvelopeWithPlayerAndRequestId)
{
    ASSERT_EQ(BeginCashierRequest(&client(), 4711, 12), 1);
    ASSERT_EQ(client().NewItem("ReqLog", KLONG, 7, KLONG, 0, KEND), 1);
    ASSERT_EQ(SendCashierRequest(&client()), 1);

    ASSERT_EQ(server().IsDataAvailable(), 1);
    ASSERT_EQ(server().RecvVIVUPacket(), 1);
    CKCBL* packet = server().GetRecvKCBL();
    packet->MainChunk();
    packet->FirstItem();
    ASSERT_EQ(packet->FindSubChunk("PrivatePlayerData", "Cashier"), 1);
    long player = 0, id = 0;
    // Values are counted from the chunk's name as 0: "Cashier" is 1, the player 2 and the request
    // id 3. They are read before EnterChunk() moves on to the items inside.
    EXPECT_EQ(packet->GetLong(2, &player), 1);
    EXPECT_EQ(packet->GetLong(3, &id), 1);
    EXPECT_EQ(player, 4711);
    EXPECT_EQ(id, 12);
    ASSERT_EQ(packet->EnterChunk(), 1);
    long day = 0;
    EXPECT_EQ(packet->GetItem("ReqLog", KLONG, &day, KEND), 1);
    EXPECT_EQ(day, 7);
    server().RecvVIVUFree();
}

TEST_F(xCashierPacketTest, AReplyIsReadInsideItsEnvelopeWithTheIdItEchoes)
{
    Reply("{ = PrivatePlayerData, Cashier, 4711, 12\n    Answer = 1\n}\nOutside = 2\n");
    // Starts at -1, which no case here expects, so the check also shows that the id was written.
    long id = -1;
    ASSERT_EQ(RecvCashierPacket(&client(), 1, &id), 1);
    EXPECT_EQ(id, 12);
    CKCBL* reply = client().GetRecvKCBL();
    EXPECT_EQ(reply->FindItem("Answer"), 1);
    EXPECT_EQ(reply->FindItem("Outside"), 0) << "the items outside the envelope are not the reply's";
    FreeCashierPacket(&client(), 1);
    EXPECT_EQ(client().IsDataAvailable(), 0);
}

// The id 0 marks a packet that belongs to no request; its items can be read all the same.
TEST_F(xCashierPacketTest, AReplyWithoutEnvelopeIsReadAtItsTopLevelAndAnswersNothing)
{
    Reply("Answer = 1\n");
    long id = -1;
    ASSERT_EQ(RecvCashierPacket(&client(), 1, &id), 1);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(client().GetRecvKCBL()->FindItem("Answer"), 1);
    FreeCashierPacket(&client(), 1);
}

// The id is missing, not a number or negative. The receive still succeeds with 1, and only the id
// falls back to 0.
TEST_F(xCashierPacketTest, AnEnvelopeWithABadIdAnswersNothing)
{
    for (const char* text : {"{ = PrivatePlayerData, Cashier, 4711\n}\n", "{ = PrivatePlayerData, Cashier, 4711, x\n}\n",
                             "{ = PrivatePlayerData, Cashier, 4711, -3\n}\n"}) {
        Reply(text);
        long id = -1;
        ASSERT_EQ(RecvCashierPacket(&client(), 1, &id), 1) << text;
        EXPECT_EQ(id, 0) << text;
        FreeCashierPacket(&client(), 1);
    }
}

TEST_F(xCashierPacketTest, AReceiveWithoutAPacketFailsWithItsText)
{
    // The id pointer may be null when the caller does not need it.
    EXPECT_EQ(RecvCashierPacket(&client(), 1, nullptr), 0);
    // Compared letter for letter, so a change of the message has to be made here too.
    EXPECT_STREQ(glb->error.GetError(nullptr), "CCashierClient - Unable to recive pVivu packet");
}

} // namespace
