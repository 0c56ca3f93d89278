#pragma once
// The loopback casino's process manager: the table processes it starts
// connect to it over the process-manager link of the table framework
// (CProcessClient: raw texts, each a command word and its fields, each field
// followed by the byte 0xA3), announce themselves ("TableProcessID:<table
// id>") and tell it of their players: "UserConnected", "UserLeft" and
// "UserCrashed", each with the player's id and nick, and "SeatTaken" with
// the seat and the id of a player who sat down. A crashed player's
// round is stored by his table; the manager keeps which table holds it, so
// that his user process offers it for restore at his next login.
//
// A table keeps a play whose stake it has booked stored while the play is
// open, without a word (its player is still there). When a table's link
// goes (its process ended or died), the manager looks for such records: a
// player of that table whose round stands stored whole for that table, and
// was not announced by it as crashed, left a play open at a table that is
// gone; it waits for him as a crashed player's round does
// ("<table> OpenPlayStored <id>" among what came).

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CCommRemoteClient;
class CCommRemoteServer;

class CProcessManagerPeer {
public:
    CProcessManagerPeer();
    ~CProcessManagerPeer();
    CProcessManagerPeer(const CProcessManagerPeer&) = delete;
    CProcessManagerPeer& operator=(const CProcessManagerPeer&) = delete;

    // Listens on 127.0.0.1 at a free port with the certificate files.
    bool Listen(const char* certFile, const char* keyFile);
    long Port() const;
    void Pass();
    void Stop();

    // What came, in order: "<table id> <command>" and " <field>" for each
    // field ("TableProcessID" for an announcement, "ended" once the table's
    // link has gone).
    const std::vector<std::string>& Received() const { return m_received; }
    // The table that stored the player's round when he crashed; 0 when none
    // waits for him.
    long CrashedTable(unsigned long playerId) const;
    bool AnyCrashed() const { return !m_crashed.empty(); }
    // Every crashed player whose round waits, with its table.
    const std::map<unsigned long, long>& Crashed() const { return m_crashed; }
    // His stored round was taken up (or given up).
    void Forget(unsigned long playerId) { m_crashed.erase(playerId); }
    // His stored round is being taken up by a table process of its own
    // (its restore was granted): it is not offered meanwhile. Should that
    // table's link go while the round still stands stored (he never came to
    // it, or it died before the round went on), the round waits for him
    // again ("<table> StoredRoundLeft <id>" among what came).
    void Restoring(unsigned long playerId, long table);
    // A manager started again learns from the casino's database which
    // table holds a player's stored round, as a casino's manager keeps them
    // across its own restarts.
    void Remember(unsigned long playerId, long table) { m_crashed[playerId] = table; }
    // The seats the tables said their players took ("SeatTaken" with the
    // seat and the player's id), oldest first; taking them empties the list.
    struct TSeatTaken {
        long table = 0;
        long seat = 0;
        long playerId = 0;
    };
    std::vector<TSeatTaken> TakeSeats() { return std::exchange(m_seats, {}); }

private:
    static long OnAccept(CCommRemoteServer* server, void* self, long value);
    void Handle(CCommRemoteClient& link, const std::string& text);
    // The table's link has gone: the open plays its players left stored.
    void TableGone(const CCommRemoteClient* link, long table);

    std::unique_ptr<CCommRemoteServer> m_server;
    std::vector<std::unique_ptr<CCommRemoteClient>> m_links;
    std::map<const CCommRemoteClient*, long> m_tableOf;
    // Per table link: the players it told of, and those it announced as
    // crashed (their store is its crash store, already known).
    std::map<const CCommRemoteClient*, std::set<unsigned long>> m_playersOf;
    std::map<const CCommRemoteClient*, std::set<unsigned long>> m_announcedBy;
    std::map<unsigned long, long> m_crashed;
    // The links in the order they announced their tables, and the link of
    // the table taking each restored round up.
    std::map<const CCommRemoteClient*, long> m_announcedAt;
    long m_announcements = 0;
    std::map<unsigned long, const CCommRemoteClient*> m_restoring;
    std::vector<std::string> m_received;
    std::vector<TSeatTaken> m_seats;
};
