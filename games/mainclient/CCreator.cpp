/*
 * Turns a table number into a request packet on a borrowed node and, on later passes, looks for
 * the named answer to it. The request methods share Send and the waits share Wait, differing only
 * in item names and two flags. Init has to come first: without a node both Send and Wait do
 * nothing and still return 1. The outcome stays in m_answer and m_message until a later answer
 * replaces it.
 */
#include "CCreator.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "CMainClient.h"
#include "common/table/xHeldTicket.h"
#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekitcomm/CCommNode.h"
#include "corekit/xErrorf.h"

namespace {

constexpr const char* kCreateFailedTitle = "Create Table Failed!";

}

long CCreator::Init(CCommNode* node, long tableType)
{
    m_node = node;
    m_tableType = tableType;
    m_tableId = 0;
    m_answer = 0;
    m_message[0] = '\0';
    return 1;
}

long CCreator::Exit()
{
    m_node = nullptr;
    m_tableType = 0;
    m_tableId = 0;
    m_answer = 0;
    return 1;
}

long CCreator::Send(const char* request, long table, const char* text)
{
    // Table 5 with table type 200 goes out as 205. The id is kept even if nothing is sent, and
    // Wait later holds a granted ticket under it.
    m_tableId = table + m_tableType;
    if (!m_node)
        return 1;
    if (!m_node->SendInit() || !m_node->NewItem(request, KEND))
        return 1;
    long added = 0;
    if (text) {
        const std::string cut(text, std::min(std::strlen(text), static_cast<size_t>(kMaxRequestText)));
        added = m_node->NewItem("TableId", KLONG, m_tableId, KSTRING, cut.c_str(), KEND);
    } else {
        added = m_node->NewItem("TableId", KLONG, m_tableId, KEND);
    }
    if (added)
        m_node->SendVIVUPacket();
    return 1;
}

long CCreator::CreateTable(long table)
{
    return Send("CreateTable", table, nullptr);
}

long CCreator::JoinTable(long table)
{
    return Send("JoinTable", table, nullptr);
}

long CCreator::RequestJoin(long table, const char* text)
{
    // A null text becomes an empty one, because Send takes null to mean that the packet has no
    // string after the id.
    return Send("RequestJoin", table, text ? text : "");
}

long CCreator::Wait(const char* answer, long* found, bool showMessage, bool grantsSeat)
{
    *found = 0;
    // No data is the normal case of a pass: the result is 1 with *found still 0, and the caller
    // polls again.
    if (!m_node || !m_node->IsDataAvailable())
        return 1;
    if (!m_node->RecvVIVUPacket())
        return xErrorf("CCreator: Couldn't recv packet from infonode");
    CKCBL* packet = m_node->GetRecvKCBL();
    packet->MainChunk();
    packet->FirstItem();
    packet->RestartMode(1);
    long result = 1;
    // A packet without the awaited item is used up all the same: it is freed below and *found
    // stays 0.
    if (packet->FindItem(answer)) {
        long value = 0;
        if (!packet->GetItem("Answer", KLONG, &value, KEND)) {
            result = xErrorf("Couldn't get answer");
        } else if (value) {
            m_answer = 1;
            m_message[0] = '\0';
            *found = 1;
            // A granted seat's ticket (when the user process gives one) goes
            // to the game launched for it; "RequestPending" grants nothing.
            if (grantsSeat) {
                // The search goes back to the first item, so the ticket need not stand after the
                // answer. Without a ticket the hold is still called, with null.
                packet->MainChunk();
                packet->FirstItem();
                xHoldTableTicket(m_tableId, packet->FindItem(kItemTicket) ? packet->GetString(0) : nullptr);
            }
        } else {
            m_answer = 0;
            m_message[0] = '\0';
            packet->MainChunk();
            packet->FirstItem();
            if (packet->FindItem("Message")) {
                const char* text = packet->GetString(0);
                if (text) {
                    // A text of 300 characters is cut to 255, which leaves the last byte of
                    // m_message for the terminator.
                    const size_t length = std::min(std::strlen(text), static_cast<size_t>(kMaxMessage));
                    std::memcpy(m_message, text, length);
                    m_message[length] = '\0';
                }
            }
            if (showMessage && m_message[0])
                ClientMessageBox(kCreateFailedTitle, m_message, 0);
            *found = 1;
        }
    }
    m_node->RecvVIVUFree();
    return result;
}

long CCreator::WaitCreated(long* found)
{
    return Wait("ProcessCreated", found, true, true);
}

long CCreator::WaitPending(long* found)
{
    // Pending is no seat yet, so no ticket is held, and a refusal is left in m_message instead of
    // being shown here.
    return Wait("RequestPending", found, false, false);
}

long CCreator::WaitAnswer(long* found)
{
    return Wait("RequestAnswer", found, false, true);
}
