#pragma once
// A loopback info server for the tests and for trying the real-money road on
// one machine: it listens on 127.0.0.1 only, over the communication
// library's TLS links (raw packets), and answers the client's three
// requests with the texts the client reads:
//   "RequestConnection = <casino>"   "Connection = Accepted", or
//                                    "Connection = Refused = <reason>"
//   "RequestInfo = <casino>{proxy}"  the address answer of the script
//   "GetFileMap = <crc>"/"GetFileMap" "Skip" when the CRC-32 is that of its
//                                    map, else "Filesize = <n>" and the map
//                                    packed with LZSS as one packet of n bytes
// Every answer text goes with its terminating zero byte.
//
//   CInfoPeer peer; peer.Listen();   // the process's server certificate
//   each pass: peer.Pass();

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCommRemoteClient;
class CCommRemoteServer;

struct TInfoPeerScript {
    enum class EAdmission { Accept, Refuse, Silent, Drop };
    EAdmission admission = EAdmission::Accept;
    std::string refusal = "Refused = The casino is closed for maintenance";
    // The address answer; empty: no answer.
    std::string addresses = "Casino = 127.0.0.1,4000;Chat = 127.0.0.1,4001;Cashier = 127.0.0.1,4002";
    // The server's srvmap.lst.
    std::string fileMap;
    // When set, sent instead of the size answer (with a zero byte) and, when
    // fileMapData is set too, instead of the packed map (as it stands).
    std::string sizeAnswer;
    std::vector<uint8_t> fileMapData;
    bool overrideData = false;
    // Raw packets sent before each answer, as they stand (malformed answers).
    std::vector<std::vector<uint8_t>> junkBefore;
};

class CInfoPeer {
public:
    CInfoPeer();
    ~CInfoPeer();
    CInfoPeer(const CInfoPeer&) = delete;
    CInfoPeer& operator=(const CInfoPeer&) = delete;

    // Listens on 127.0.0.1:port (0: a free port) with the certificate files,
    // or the process's server certificate when they are null.
    bool Listen(long port = 0, const char* certFile = nullptr, const char* keyFile = nullptr);
    long Port() const;
    TInfoPeerScript& Script() { return m_script; }
    void Pass();
    // Passes until nobody has been connected for idleMs or maxMs passed;
    // the number of links served.
    long Run(uint32_t idleMs, uint32_t maxMs);
    void Stop();

    // Every request text received, in order, and the links served.
    const std::vector<std::string>& Received() const { return m_received; }
    long Served() const { return m_served; }

private:
    struct TLink;
    static long OnAccept(CCommRemoteServer* server, void* self, long value);
    void Handle(TLink& link, const std::string& text);
    bool SendText(TLink& link, const std::string& text);
    bool SendBytes(TLink& link, const void* data, size_t length);

    std::unique_ptr<CCommRemoteServer> m_server;
    std::vector<std::unique_ptr<TLink>> m_links;
    TInfoPeerScript m_script;
    std::vector<std::string> m_received;
    long m_served = 0;
};
