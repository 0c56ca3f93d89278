/*
 * Starts the comm library around each test and turns its packets into plain lists of items, so
 * that tests can compare whole packets with ==.
 */
#include "InfoNodeTestSupport.h"

#include <ostream>

#include "corekit/SGlobals.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/xComm.h"

void PrintTo(const TItem& item, std::ostream* out)
{
    *out << item.keyword;
    for (const std::string& value : item.values)
        *out << " \"" << value << '"';
}

void CInfoNodeTest::SetUp()
{
    CGlobalsTest::SetUp();
    ASSERT_EQ(xCommStartup(glb, sglb), 1);
}

void CInfoNodeTest::TearDown()
{
    xCommClosedown();
    CGlobalsTest::TearDown();
}

bool SendPacket(CCommNode& node, const std::function<bool(CKCBL&)>& fill)
{
    // Stops at the first step that fails, so a packet that could not be filled is not sent.
    return node.SendInit() && fill(node) && node.SendVIVUPacket();
}

std::vector<TPacket> ReceiveAll(CCommNode& node)
{
    std::vector<TPacket> packets;
    while (node.IsDataAvailable()) {
        if (!node.RecvVIVUPacket()) {
            ADD_FAILURE() << "a waiting packet could not be received";
            // Without the break a packet that cannot be received could stay waiting and keep the
            // loop running.
            break;
        }
        CKCBL* received = node.GetRecvKCBL();
        received->MainChunk();
        TPacket packet;
        for (long more = received->FirstItem(); more; more = received->NextItem(0)) {
            TItem item;
            item.keyword = received->GetKeyword();
            for (long i = 0; i < received->GetNumStrings(); ++i)
                item.values.emplace_back(received->GetString(i));
            packet.push_back(std::move(item));
        }
        // The strings were copied into the items, so the packet can be freed.
        node.RecvVIVUFree();
        packets.push_back(std::move(packet));
    }
    return packets;
}
