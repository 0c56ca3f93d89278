#pragma once
#include "corekit/xExport.h"
COREKITCOMM_PUBLIC_BEGIN
// The process's table of node ends and of links that carry node packets
// (internal to the library). It pairs ends by name, id and kind, sends a
// packet to its local partner or over a link, and holds packets for ends that
// do not exist yet, within bounds: each link has its own share of them, and
// so do the ends of this process, so that a flooding peer fills only its
// own; a link's held packets go with the link, and every held packet expires
// (xCommGetLimits). It tells the peer of every link of each
// client end that opens or closes here, and keeps what the peers told of
// theirs, so that a server end reaches a client end that never sent anything.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "corekitcomm/SXPacket.h"

class CCommEndpoint;
class CCommRemoteClient;

class CCommRouter {
public:
    static CCommRouter& Get();

    // 0 with the reason when an end of the same name, id and kind is open.
    long Register(CCommEndpoint* end);
    void Unregister(CCommEndpoint* end);
    CCommEndpoint* Find(const char* name, uint32_t id, long type) const;
    // Grows whenever an end opens or closes, so that an end may keep the
    // partner it found until the table changes.
    uint64_t EndsGeneration() const { return m_endsGeneration; }

    void AddLink(CCommRemoteClient* link);
    void RemoveLink(CCommRemoteClient* link);
    bool HasLink(const CCommRemoteClient* link) const;

    // A packet of a local end (sent by `from`) for its partner: to the local
    // partner, else over a link, else held until the partner opens.
    long Route(CCommEndpoint* from, TCommPacketPtr packet);
    // A node packet that arrived on a link; 0 when it cannot be kept (the
    // link is then dropped as a flooding peer).
    long FromLink(CCommRemoteClient* link, TCommPacketPtr packet);
    // An end notice that arrived on a link (the peer opened or closed an
    // end); 0 when the peer made more ends known than are kept (the link is
    // then dropped as a flooding peer).
    long NoticeFromLink(CCommRemoteClient* link, SXPacketCNode* notice);

    void FreeHeld();
    size_t HeldCount() const { return m_held.size(); }
    // Held packets that came on the link (its serial; 0: this process's).
    size_t HeldCountFrom(uint64_t fromLink) const;
    // Drops the held packets that have expired.
    void ExpireHeld();

    // Bound of the client ends one peer may have made known at a time.
    static constexpr size_t kMaxKnownEndsPerLink = 4096;

private:
    struct THeld {
        TCommPacketPtr packet;
        CCommRemoteClient* from;
        uint64_t fromLink; // its GetLinkSerial, 0 from this process
        uint32_t since; // framework time it was held at
    };
    struct TShare {
        size_t packets = 0;
        size_t bytes = 0;
    };

    using TEndKey = std::pair<uint32_t, std::string>; // id, name

    CCommRemoteClient* ChooseLink(CCommEndpoint* from) const;
    // The links to a server end's partners: those the partner's packets came
    // on, then those whose peer made the partner known.
    std::vector<CCommRemoteClient*> PartnerLinks(CCommEndpoint* from) const;
    void TellLinks(CCommEndpoint* end, bool opened);
    long Hold(TCommPacketPtr packet, CCommRemoteClient* from);
    // Takes the entry's packet out of the counts (the caller erases it).
    void Unshare(const THeld& held);

    std::vector<CCommEndpoint*> m_ends;
    uint64_t m_endsGeneration = 1;
    std::vector<CCommRemoteClient*> m_links;
    std::map<const CCommRemoteClient*, std::set<TEndKey>> m_peerClients;
    std::deque<THeld> m_held; // in the order they were held
    std::map<uint64_t, TShare> m_shares; // by source link serial
    size_t m_heldBytesOfLinks = 0;
};

COREKITCOMM_PUBLIC_END
