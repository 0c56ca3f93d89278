#pragma once
// The process's table of node ends and of links that carry node packets
// (internal to the library). It pairs ends by name, id and kind, sends a
// packet to its local partner or over a link, and holds packets for ends that
// do not exist yet, within bounds.

#include <cstddef>
#include <cstdint>
#include <deque>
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

    void AddLink(CCommRemoteClient* link);
    void RemoveLink(CCommRemoteClient* link);
    bool HasLink(const CCommRemoteClient* link) const;

    // A packet of a local end (sent by `from`) for its partner: to the local
    // partner, else over a link, else held until the partner opens.
    long Route(CCommEndpoint* from, TCommPacketPtr packet);
    // A node packet that arrived on a link; 0 when it cannot be kept (the
    // link is then dropped as a flooding peer).
    long FromLink(CCommRemoteClient* link, TCommPacketPtr packet);

    void FreeHeld();
    size_t HeldCount() const { return m_held.size(); }

    // Bounds of the packets held for ends that do not exist yet.
    static constexpr size_t kMaxHeldPackets = 4096;
    static constexpr size_t kMaxHeldBytes = 16u << 20;

private:
    struct THeld {
        TCommPacketPtr packet;
        CCommRemoteClient* from;
        uint64_t fromLink; // its GetLinkSerial, 0 from this process
    };

    CCommRemoteClient* ChooseLink(CCommEndpoint* from) const;
    long Hold(TCommPacketPtr packet, CCommRemoteClient* from);

    std::vector<CCommEndpoint*> m_ends;
    std::vector<CCommRemoteClient*> m_links;
    std::deque<THeld> m_held;
    size_t m_heldBytes = 0;
};
