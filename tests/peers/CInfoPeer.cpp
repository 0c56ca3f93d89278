/*
 * Plays a scripted info server over raw-packet links, driven by repeated calls of Pass. Pass lets
 * the server accept, which lands in OnAccept and adds a link, then reads each link's packets and
 * hands them as text to Handle, which picks the answers from the script. A link that Handle drops
 * is marked and swept out at the end of the pass. Run repeats Pass until the peer is idle and then
 * stops it.
 */
#include "CInfoPeer.h"

#include <algorithm>
#include <cstring>

#include "corekit/CLzss.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/xCrc.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/CCommRemoteServer.h"
#include "xPeerServer.h"
#include "corekitcomm/SXPacket.h"

// dropped keeps the link in m_links until Pass has finished with it, since Handle works on a
// reference that Pass goes on using.
struct CInfoPeer::TLink {
    std::unique_ptr<CCommRemoteClient> link;
    bool dropped = false;
};

CInfoPeer::CInfoPeer() = default;

CInfoPeer::~CInfoPeer()
{
    Stop();
}

bool CInfoPeer::Listen(long port, const char* certFile, const char* keyFile)
{
    return xPeerListen(m_server, port, certFile, keyFile, OnAccept, this);
}

long CInfoPeer::Port() const
{
    return m_server ? m_server->GetPortA() : 0;
}

long CInfoPeer::OnAccept(CCommRemoteServer* server, void* self, long)
{
    auto link = std::make_unique<TLink>();
    link->link = std::make_unique<CCommRemoteClient>();
    // The link must be set up and started before it takes the connection over from the server; a
    // step that fails returns 0, and the half-made link is freed and not counted.
    if (!(link->link->SetPacketTypes(1, 0) && link->link->SetMaxPacketSize(kCommHardMaxPacket)
            && link->link->SetObjName("InfoPeerToClient") && link->link->Startup()
            && link->link->SetConnectFromServer(server)))
        return 0;
    auto* peer = static_cast<CInfoPeer*>(self);
    peer->m_links.push_back(std::move(link));
    ++peer->m_served;
    return 1;
}

void CInfoPeer::Pass()
{
    if (!m_server)
        return;
    m_server->NonBlockedHandler();
    // Taken after the server's handler, so links that OnAccept has added by now are read in this
    // pass.
    const size_t count = m_links.size();
    for (size_t i = 0; i < count; ++i) {
        TLink& link = *m_links[i];
        if (link.dropped || !link.link->NonBlockedHandler())
            continue;
        void* data = nullptr;
        long length = 0;
        while (!link.dropped && link.link->RecvRawData(&data, &length)) {
            const char* bytes = static_cast<const char*>(data);
            // A request counts up to its first zero byte, or as the whole packet when it has none.
            Handle(link, std::string(bytes, strnlen(bytes, static_cast<size_t>(length))));
            xFreeMem(data, __FILE__, __LINE__);
        }
    }
    std::erase_if(m_links, [](const std::unique_ptr<TLink>& link) {
        return link->dropped || !link->link->IsConnected();
    });
}

void CInfoPeer::Handle(TLink& link, const std::string& text)
{
    m_received.push_back(text);
    const bool known = xPeerStartsWith(text, "RequestConnection") || xPeerStartsWith(text, "RequestInfo")
        || xPeerStartsWith(text, "GetFileMap");
    if (known)
        for (const std::vector<uint8_t>& junk : m_script.junkBefore)
            SendBytes(link, junk.data(), junk.size());
    if (xPeerStartsWith(text, "RequestConnection = ")) {
        switch (m_script.admission) {
        case TInfoPeerScript::EAdmission::Accept:
            SendText(link, "Connection = Accepted");
            break;
        case TInfoPeerScript::EAdmission::Refuse:
            SendText(link, "Connection = " + m_script.refusal);
            break;
        case TInfoPeerScript::EAdmission::Silent:
            break;
        case TInfoPeerScript::EAdmission::Drop:
            link.link->Disconnect();
            link.dropped = true;
            break;
        }
    } else if (xPeerStartsWith(text, "RequestInfo = ")) {
        if (!m_script.addresses.empty())
            SendText(link, m_script.addresses);
    } else if (xPeerStartsWith(text, "GetFileMap")) {
        if (!m_script.sizeAnswer.empty()) {
            SendText(link, m_script.sizeAnswer);
            if (m_script.overrideData)
                SendBytes(link, m_script.fileMapData.data(), m_script.fileMapData.size());
            return;
        }
        uint32_t crc = 0;
        xCalcCrc(m_script.fileMap.data(), static_cast<unsigned long>(m_script.fileMap.size()), &crc, kCrcPolynomial);
        // The whole text must match, with the CRC in decimal; a bare GetFileMap or another number
        // gets the map.
        if (text == "GetFileMap = " + std::to_string(crc)) {
            SendText(link, "Skip");
            return;
        }
        CLzss lzss;
        unsigned long length = static_cast<unsigned long>(m_script.fileMap.size());
        // length goes in as the plain size and comes back as the packed size, which is the number
        // announced.
        char* packed = lzss.CompressBuffer(m_script.fileMap.data(), &length);
        if (!packed)
            return;
        SendText(link, "Filesize = " + std::to_string(length));
        SendBytes(link, packed, length);
        xFreeMem(packed, __FILE__, __LINE__);
    }
}

bool CInfoPeer::SendText(TLink& link, const std::string& text)
{
    // One byte more than the text for its zero byte: Skip goes out as 5 bytes.
    return SendBytes(link, text.c_str(), text.size() + 1);
}

bool CInfoPeer::SendBytes(TLink& link, const void* data, size_t length)
{
    return link.link->IsConnected() && link.link->SendRawData(data, static_cast<long>(length));
}

long CInfoPeer::Run(uint32_t idleMs, uint32_t maxMs)
{
    xPeerRun([this] { Pass(); }, [this] { return !m_links.empty(); }, idleMs, maxMs);
    Stop();
    // The count covers the object's life: Stop does not reset it.
    return m_served;
}

void CInfoPeer::Stop()
{
    for (auto& link : m_links)
        link->link->Disconnect();
    m_links.clear();
    if (m_server)
        m_server->Closedown();
    m_server.reset();
}
