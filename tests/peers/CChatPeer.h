#pragma once
// A loopback chat server for the tests and for trying the real-money road on
// one machine: it listens on 127.0.0.1 only, over the communication
// library's TLS links, and speaks the chat's command strings (CCmdString).
//
// What it understands from a client (0x11 texts):
//   "/connect" with the nick, country and casino, each enclosed in the byte 1
//   "/join <channel>"   leave the channel, join the named one
//   any other "/..."   answered with a line of kind 1 "Unknown command"
//   anything else      sent to everyone in the sender's channel as a line of
//                      kind 0: the byte 3, the nick, the byte 4, the text
// What it sends: lines (0x80), the channel's user list to a joiner (0x82),
// users coming (0x84) and going (0x85); a user entry is the nick, the byte 3
// and the country code.
//
//   CChatPeer peer; peer.Listen();   // the process's server certificate
//   each pass: peer.Pass();

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCommRemoteClient;
class CCommRemoteServer;

class CChatPeer {
public:
    CChatPeer();
    ~CChatPeer();
    CChatPeer(const CChatPeer&) = delete;
    CChatPeer& operator=(const CChatPeer&) = delete;

    // Listens on 127.0.0.1:port (0: a free port) with the certificate files,
    // or the process's server certificate when they are null.
    bool Listen(long port = 0, const char* certFile = nullptr, const char* keyFile = nullptr);
    long Port() const;
    // One pass: new connections, what the users sent, users gone.
    void Pass();
    // Passes until no user has been connected for idleMs (counted from the
    // start and from the last user leaving) or maxMs have passed; the number
    // of users served.
    long Run(uint32_t idleMs, uint32_t maxMs);
    // Closes every link and the listener, as a server that goes away.
    void Stop();

    // Tests: the users connected (logged in or not), the nicks of a channel,
    // every text received, in order, and raw bytes sent to every user as
    // one packet.
    long UserCount() const { return static_cast<long>(m_users.size()); }
    std::vector<std::string> Channel(const std::string& channel) const;
    const std::vector<std::string>& Received() const { return m_received; }
    bool SendRaw(const std::vector<uint8_t>& bytes);
    // A line of the given kind to everyone in the channel.
    bool SendLine(const std::string& channel, uint8_t kind, const std::string& text);

private:
    struct TUser;

    static long OnAccept(CCommRemoteServer* server, void* user, long value);
    void Handle(TUser& user, const std::string& text);
    void Join(TUser& user, const std::string& channel);
    void Leave(TUser& user);
    bool Send(TUser& user, const std::vector<uint8_t>& string);

    std::unique_ptr<CCommRemoteServer> m_server;
    std::vector<std::unique_ptr<TUser>> m_users;
    std::vector<std::string> m_received;
    long m_served = 0;
};
