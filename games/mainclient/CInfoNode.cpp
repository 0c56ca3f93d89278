/*
 * Wraps a single CCommNode, either made and owned here or borrowed from another owner, and is the
 * client's way to and from its user process. Create or Borrow sets m_node, the pointer that the
 * sends and Receive work through; while it is null a send returns 0 and Receive reports nothing. A
 * send begins a packet, puts one item in it and sends it, and stops at the first step that fails.
 * Receive goes the other way: it takes at most one waiting packet and sorts its items into a
 * TInfoNodeNews.
 */
#include "CInfoNode.h"

#include <strings.h>

#include <new>

#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"

namespace {

const char* const kLogFile = "INFONODE.LOG";
const char* const kObjectName = "ClientInfoNode";

} // namespace

CInfoNode::CInfoNode() = default;
CInfoNode::~CInfoNode() = default;

long CInfoNode::Create(unsigned long id, long logOn)
{
    // Cleared before the old node is destroyed and set again only after the whole setup has
    // worked, so a failed Create leaves no pointer to a dead node.
    m_node = nullptr;
    m_owned.reset(new (std::nothrow) CCommNode());
    if (!m_owned)
        return xErrorf("%s", "CInfoNode::Create: No memory for the node");
    if (!m_owned->SetLogFileName(kLogFile) || !m_owned->SetLog(logOn ? 1 : 0) || !m_owned->SetId(id)
        || !m_owned->SetName(kInfoNodeName) || !m_owned->SetObjName(kObjectName) || !m_owned->InitCommNode(3)) {
        m_owned.reset();
        return 0;
    }
    m_owned->GetRecvKCBL()->RestartMode(1);
    m_node = m_owned.get();
    return 1;
}

void CInfoNode::Borrow(CCommNode* node)
{
    // An owned node dies here before the new pointer is stored, so the caller must not pass the
    // node this object owns.
    m_owned.reset();
    m_node = node;
}

long CInfoNode::SendBalanceCheck()
{
    return m_node && m_node->SendInit() && m_node->NewItem("BalanceCheck", KEND) && m_node->SendVIVUPacket() ? 1 : 0;
}

long CInfoNode::SendNavigator(long place)
{
    return m_node && m_node->SendInit() && m_node->NewItem("Navigator", KLONG, place, KEND) && m_node->SendVIVUPacket()
        ? 1
        : 0;
}

long CInfoNode::SendGetPlayerInfo(const char* nick)
{
    return m_node && nick && m_node->SendInit() && m_node->NewItem("GetPlayerInfo", KSTRING, nick, KEND)
            && m_node->SendVIVUPacket()
        ? 1
        : 0;
}

long CInfoNode::SendUserQuit()
{
    return m_node && m_node->SendInit() && m_node->NewItem("UserQuit", KEND) && m_node->SendVIVUPacket() ? 1 : 0;
}

long CInfoNode::SendReferAFriend(const char* name, const char* email)
{
    return m_node && name && email && m_node->SendInit()
            && m_node->NewItem("ReferAFriend", KSTRING, name, KSTRING, email, KEND) && m_node->SendVIVUPacket()
        ? 1
        : 0;
}

void CInfoNode::Receive(TInfoNodeNews& news)
{
    // Wipes the last pass's news first, so an early return reports nothing old.
    news = TInfoNodeNews{};
    if (!m_node || !m_node->IsDataAvailable())
        return;
    if (!m_node->RecvVIVUPacket()) {
        news.receiveFailed = true;
        return;
    }
    CKCBL* packet = m_node->GetRecvKCBL();
    packet->MainChunk();

    packet->RestartMode(1);
    packet->FirstItem();
    double cash = 0.0;
    if (packet->FindItem("BalanceCheck") && packet->GetItem("Success", KDOUBLE, &cash, KEND)) {
        news.haveBalance = true;
        news.cash = cash;
    }

    packet->FirstItem();
    // Filled as a local and copied only when the whole item reads, so a half-read record does not
    // reach the caller.
    TPlayerInfo info;
    if (packet->GetItem("PlayerInfo", KLONG, &info.gender, KLONG, &info.icon, KSTRING, sizeof(info.nick), info.nick,
                        KLONG, &info.age, KSTRING, sizeof(info.countryCode), info.countryCode, KSTRING,
                        sizeof(info.profile), info.profile, KEND)) {
        news.havePlayerInfo = true;
        news.playerInfo = info;
    }

    packet->RestartMode(0);
    packet->FirstItem();
    if (packet->FindItem("UserList")) {
        news.haveUserList = true;
        // The walk ends at the first item that is not a "User", in upper or lower case. A "User"
        // whose values do not read is left out and the walk goes on.
        while (packet->NextItem(0)) {
            const char* keyword = packet->GetKeyword();
            if (!keyword || strcasecmp(keyword, "User") != 0)
                break;
            TInfoUser user;
            if (packet->GetItem(nullptr, KLONG, &user.place, KSTRING, sizeof(user.name), user.name, KSTRING,
                                sizeof(user.second), user.second, KEND))
                news.users.push_back(user);
        }
    }

    packet->FirstItem();
    if (packet->FindItem("ReferAFriend")) {
        bool sent = false;
        // One char more than the limit, for the closing zero: 1001 bytes for 1000 characters.
        char text[kMaxReferralText + 1] = {};
        if (packet->GetItem(nullptr, KBOOL, &sent, KSTRING, sizeof(text), text, KEND)) {
            news.haveReferral = true;
            news.referralSent = sent;
            news.referralText = text;
        }
    }

    // Puts back the mode that Create sets on this receive buffer, since the list walk above
    // switched it to 0.
    packet->RestartMode(1);
    m_node->RecvVIVUFree();
}
