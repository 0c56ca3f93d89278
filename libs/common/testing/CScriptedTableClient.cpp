/*
 * Plays the client ends of one player's table nodes: it sends requests as a client would and turns
 * received packets into lines of text. OpenNode gives each node the same static callback, which
 * finds the owner by the node's address among the living clients and adds a labelled summary to
 * that client's m_arrived. The Take functions empty that list wholly or in part. The constructor
 * and destructor keep the list of clients up to date, so an object has to stay at its address
 * while it lives.
 */
#include "common/testing/CScriptedTableClient.h"

#include <algorithm>
#include <cstring>

#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/xKcblText.h"

namespace {

// The clients alive in this process; the receive callback finds the owner of
// a node among them.
std::vector<CScriptedTableClient*> s_clients;

// A value as written down: an array as "{a,b,c}".
std::string ValueText(const char* value)
{
    if (!xKcblIsArray(value))
        return value;
    std::string text = "{";
    // The text is just "{" before the first element, so a size above 1 means a comma is due.
    for (const char* e = xKcblFirstElement(value); e; e = xKcblNextElement(e))
        text += (text.size() > 1 ? "," : "") + std::string(e);
    return text + "}";
}

// Writes from the packet's current position to the end of the current chunk, calling itself for
// nested chunks. A chunk with the values Bet and 1 around an item Amount 5 gives "{Bet 1: Amount
// 5}". The chunk's values are written before EnterChunk moves the position, and ExitChunk brings
// it back so that the loop can go on with the next item.
void WalkChunk(CKCBL& packet, std::string& out)
{
    bool first = true;
    for (bool more = packet.ItemExists() != 0; more; more = packet.NextItem(0) != 0) {
        TKCBLKeyword* item = packet.GetCurKeyword();
        if (!item)
            break;
        if (!first)
            out += "; ";
        first = false;
        if (item->subChunk) {
            out += "{";
            for (long i = 0; i < item->numValues; ++i)
                out += (i ? " " : "") + std::string(item->values[i]);
            out += ": ";
            if (packet.EnterChunk()) {
                WalkChunk(packet, out);
                packet.ExitChunk();
            }
            out += "}";
            continue;
        }
        out += item->keyword;
        for (long i = 0; i < item->numValues; ++i)
            out += " " + ValueText(item->values[i]);
    }
}

} // namespace

std::string xPacketText(CKCBL& packet)
{
    long size = 0;
    if (!packet.ExportSize(&size) || size < 0)
        return {};
    // One character more than the exported size leaves room for the terminator; the resize below
    // then cuts the text at its first zero.
    std::string text(static_cast<size_t>(size) + 1, '\0');
    long written = 0;
    if (!packet.Export(text.data(), size + 1, &written, 0))
        return {};
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string xSummarizePacket(const char* text, long length)
{
    CKCBL packet;
    if (!packet.Import(text, length))
        return "<unreadable>";
    // WalkChunk starts wherever the packet stands, so the position is put on the first item of the
    // main chunk.
    packet.MainChunk();
    packet.FirstItem();
    std::string out;
    WalkChunk(packet, out);
    return out;
}

std::string xCurrentErrorText()
{
    long code = 0;
    const char* text = glb ? glb->error.GetError(&code) : nullptr;
    return text ? text : "";
}

CScriptedTableClient::CScriptedTableClient(const char* tableType, long tableId)
    : m_type(tableType)
    , m_tableId(tableId)
{
    s_clients.push_back(this);
}

CScriptedTableClient::~CScriptedTableClient()
{
    std::erase(s_clients, this);
}

const char* CScriptedTableClient::Label(const CCommNode* node) const
{
    // Compares addresses, not names. A null result tells RecordArrival that the node belongs to
    // another client.
    if (node == &player)
        return "player";
    if (node == &table)
        return "table";
    if (node == &status)
        return "status";
    if (node == &alloc)
        return "alloc";
    if (node == &reconnect)
        return "reconnect";
    return nullptr;
}

// The summary is made during the call, so nothing here holds on to the packet's text afterwards. A
// packet on a node that no living client owns is not recorded.
long CScriptedTableClient::RecordArrival(CCommNode* node, char** text, long* length, long* keep)
{
    *keep = 0;
    for (CScriptedTableClient* client : s_clients) {
        if (const char* label = client->Label(node)) {
            client->m_arrived.push_back(std::string(label) + ": " + xSummarizePacket(*text, *length));
            break;
        }
    }
    return 1;
}

bool CScriptedTableClient::OpenNode(CCommNode& node, const char* suffix, unsigned long id)
{
    node.SetLog(0);
    node.SetId(id);
    // A null suffix picks the name form without one, used for the table and reconnect nodes. The
    // chain below stops at the first step that fails.
    const bool named = suffix ? node.SetName(m_type.c_str(), suffix, m_tableId, 0, 0)
                              : node.SetName(m_type.c_str(), m_tableId, 0, 0);
    return named && node.SetObjName(m_type.c_str(), kSubTypeClient) && node.InitCommNode(kNodeTypeClient)
        && node.SetPacketCallbackRecv(RecordArrival);
}

bool CScriptedTableClient::Open()
{
    return OpenNode(player, kPlayerNodeSuffix, 0) && OpenNode(table, nullptr, 0)
        && OpenNode(status, kSlotStatusNodeSuffix, 0) && OpenNode(alloc, kSlotAllocNodeSuffix, 0);
}

bool CScriptedTableClient::OpenReconnect(unsigned long playerId)
{
    return OpenNode(reconnect, nullptr, playerId);
}

bool CScriptedTableClient::Send(CCommNode& node, const std::function<bool(CCommNode&)>& add)
{
    // When add returns false the chain ends before SendVIVUPacket, so a partly written packet is
    // not sent.
    return node.SendInit() && add(node) && node.SendVIVUPacket();
}

bool CScriptedTableClient::SendChunk(CCommNode& node, const char* kind, const char* name, unsigned long id, long seat,
    const std::function<bool(CCommNode&)>& add)
{
    // The chunk is opened and closed around add; a failure in any of the three makes Send give up
    // the packet.
    return Send(node, [&](CCommNode& packet) {
        return xEnterPlayerChunk(packet, kind, name, id, seat) && add(packet) && packet.ExitChunk();
    });
}

bool CScriptedTableClient::RequestTimeDiff(unsigned long id)
{
    return Send(alloc, [id](CCommNode& node) { return xAddIdRequest(node, kItemRequestTimeDiff, id, nullptr) != 0; });
}

bool CScriptedTableClient::RequestReconnect(unsigned long id)
{
    return Send(alloc, [id](CCommNode& node) { return xAddIdRequest(node, kItemRequestReconnect, id, nullptr) != 0; });
}

bool CScriptedTableClient::SlotRequest(const char* kind, unsigned long id, long slot)
{
    return Send(alloc, [=](CCommNode& node) { return xAddSlotRequest(node, kind, id, slot, nullptr) != 0; });
}

std::vector<std::string> CScriptedTableClient::Take()
{
    std::vector<std::string> taken;
    taken.swap(m_arrived);
    return taken;
}

std::vector<std::string> CScriptedTableClient::TakeNodeKeepOthers(const char* label)
{
    // The separator belongs to the prefix, so a label matches whole: "tab" does not take the lines
    // of "table".
    const std::string prefix = std::string(label) + ": ";
    std::vector<std::string> taken;
    std::vector<std::string> rest;
    // One pass that sorts lines into two lists keeps the arrival order in both.
    for (std::string& line : m_arrived) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            taken.push_back(line.substr(prefix.size()));
        else
            rest.push_back(std::move(line));
    }
    m_arrived.swap(rest);
    return taken;
}

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Replaces each whole number `number` in the line by `mark`.
void ReplaceNumber(std::string& line, const std::string& number, const std::string& mark)
{
    // A match with a digit on either side is part of a longer number and is left: for 12, "12 112"
    // becomes "{L} 112". Other neighbours do not protect it, so "12.50" becomes "{L}.50". The mark
    // holds no digits, so searching on from the next character cannot match inside it.
    for (size_t at = line.find(number); at != std::string::npos; at = line.find(number, at + 1)) {
        const size_t end = at + number.size();
        if ((at > 0 && IsDigit(line[at - 1])) || (end < line.size() && IsDigit(line[end])))
            continue;
        line.replace(at, number.size(), mark);
    }
}

} // namespace

std::vector<std::string> xNormalizeLines(std::vector<std::string> lines, unsigned long playerId)
{
    static const std::string kTime = "ServerTime ";
    for (std::string& line : lines) {
        // The clock is masked before the id, since a clock value equal to the player's id would
        // otherwise turn into "{L}" and no longer read as digits. "ServerTime 12345; Seat 2"
        // becomes "ServerTime *; Seat 2". Only the first clock in a line is masked.
        const size_t at = line.find(kTime);
        if (at != std::string::npos) {
            size_t end = at + kTime.size();
            while (end < line.size() && (IsDigit(line[end]) || line[end] == '-'))
                ++end;
            line.replace(at + kTime.size(), end - at - kTime.size(), "*");
        }
        ReplaceNumber(line, std::to_string(playerId), "{L}");
    }
    return lines;
}

std::vector<std::string> CScriptedTableClient::TakeNode(const char* label)
{
    const std::string prefix = std::string(label) + ": ";
    std::vector<std::string> lines;
    // Take hands over the whole list, and the loop keeps that vector alive while the matching
    // lines are copied out.
    for (const std::string& line : Take())
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line.substr(prefix.size()));
    return lines;
}
