#pragma once
// Support of the join table's tests: a scripted user process on the server
// end of an information node and the client end for the join table.

#include <memory>
#include <string>
#include <vector>

#include "CInfoNode.h"
#include "InfoNodeTestSupport.h"

class CCommNode;

class CJoinTableNodeTest : public CInfoNodeTest {
protected:
    static constexpr unsigned long kNodeId = 4343;
    void SetUp() override;
    void TearDown() override;

    // The user process sends one packet written as VIVU text, one item a
    // line: `Table = 5003, 1`.
    void Send(const std::string& text);
    // What reached the user process, packet by packet.
    std::vector<TPacket> Sent() { return ReceiveAll(*server); }
    CCommNode* ClientNode();

    std::unique_ptr<CCommNode> server;
    std::unique_ptr<CInfoNode> client;
};
