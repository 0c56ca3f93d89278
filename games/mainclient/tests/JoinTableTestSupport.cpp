/*
 * Puts both ends of one information node into the test's process, so that a test plays the user
 * process by hand against the client end.
 */
#include "JoinTableTestSupport.h"

#include "CInfoNode.h"
#include "corekit/CKCBL.h"
#include "corekitcomm/CCommNode.h"

void CJoinTableNodeTest::SetUp()
{
    CInfoNodeTest::SetUp();
    server = std::make_unique<CCommNode>();
    ASSERT_TRUE(server->SetLog(0) && server->SetId(kNodeId) && server->SetName("InfoNode")
                && server->SetObjName("ScriptedUserProcess") && server->InitCommNode(2));
    client = std::make_unique<CInfoNode>();
    ASSERT_EQ(client->Create(kNodeId, 0), 1);
}

void CJoinTableNodeTest::TearDown()
{
    // Both ends go before the base class closes down the comm library they run on.
    client.reset();
    server.reset();
    CInfoNodeTest::TearDown();
}

CCommNode* CJoinTableNodeTest::ClientNode()
{
    return client->GetNode();
}

void CJoinTableNodeTest::Send(const std::string& text)
{
    ASSERT_TRUE(SendPacket(*server, [&](CKCBL& node) { return node.Import(text.c_str(), 0) == 1; })) << text;
}
