#pragma once
// Loopback servers of the casino connection for the tests and for trying
// the real-money road on one machine; both listen on 127.0.0.1 only, over
// the communication library's TLS links.
//
// CCasinoPeer, the casino server (raw packets, each text with its zero byte):
//   "MayEnter"            "Yes", or the refusal text of the script
//   "RequestUserProcess"  the user-process answer of the script, e.g.
//                         "UserProcess=127.0.0.1:7000"
// (the cashier server is the same with "RequestCashierServer" and
// "CashierServer=127.0.0.1:7100", see CCashierPeer.h)
//
// CUserProcessPeer, the player's user process: raw "PingPong" is answered
// "PingPong", "RequestNode" is taken note of; the information node
// "InfoNode" (its id the peer's port) is served by the local user process of
// play for fun (CUPServer) over its own file database in the working
// folder, plus the restore of an unfinished game:
//   "GetReconnectInfo"   "ReconnectAnswer" with "Success" (amount, table id)
//                        or "Message"
//   "RestoreReconnect"   "ReconnectCreated" with "Success" (table id) or "Message";
//                        with a ticket key (UserProcess()->SetTicketKey) the
//                        success carries the player's "Ticket" for the table
//   "DeleteReconnect"    "DeleteReconnect"
// It serves one player's client at a time, as the casino's user process
// does: once its last link has gone, the player's seat is freed and the next
// client logs in as to a fresh user process.
//
// When the world's table processes report to a process manager
// (CProcessManagerPeer.h) and one of them stored the round of a player whose
// client went, his next login is told of an unfinished game, and the
// restore items are answered for it: "RestoreReconnect" opens the table
// again in a table process that restores the round.
//
// When the world runs its tables in table processes, the user process
// issues the players' tickets with the key the table processes check, and
// carries each table's nodes between the player's link and the table's
// process (CTableRelay.h).
//
// The table items ("Navigator", "CreateTable", "JoinTable", "RequestJoin",
// the seat news) are served by a table world (CPeerTables.h) that the user
// processes of several players may share, one user process a player:
//
//   auto tables = std::make_shared<CPeerTables>(); tables->AddGame(1, "MQJ", 5);
//   ann.ShareTables(tables); bob.ShareTables(tables);
//   ann.Listen(); bob.Listen(); each pass: ann.Pass(); bob.Pass();

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCommNode;
class CCommRemoteClient;
class CCommRemoteServer;
class CKCBL;
class CPeerTables;
class CTableRelay;
class CUPServer;

struct TCasinoPeerScript {
    enum class EAdmission { Accept, Refuse, Silent };
    EAdmission admission = EAdmission::Accept;
    std::string refusal = "Sorry, the casino is closed for maintenance.";
    // The word that asks for the next server's address, and the answer to
    // it (empty: none). A cashier server is a casino server that is asked
    // "RequestCashierServer" and answers "CashierServer=<host>:<port>".
    std::string addressRequest = "RequestUserProcess";
    std::string userProcess;
    // Raw packets sent before the user-process answer, as they stand
    // (malformed answers).
    std::vector<std::vector<uint8_t>> junkBefore;
};

class CCasinoPeer {
public:
    CCasinoPeer();
    ~CCasinoPeer();
    CCasinoPeer(const CCasinoPeer&) = delete;
    CCasinoPeer& operator=(const CCasinoPeer&) = delete;

    // Listens on 127.0.0.1:port (0: a free port) with the certificate files,
    // or the process's server certificate when they are null.
    bool Listen(long port = 0, const char* certFile = nullptr, const char* keyFile = nullptr);
    long Port() const;
    TCasinoPeerScript& Script() { return m_script; }
    void Pass();
    bool Busy() const { return !m_links.empty(); }
    void Stop();

    const std::vector<std::string>& Received() const { return m_received; }
    long Served() const { return m_served; }

private:
    static long OnAccept(CCommRemoteServer* server, void* self, long value);
    void Handle(CCommRemoteClient& link, const std::string& text);

    std::unique_ptr<CCommRemoteServer> m_server;
    std::vector<std::unique_ptr<CCommRemoteClient>> m_links;
    TCasinoPeerScript m_script;
    std::vector<std::string> m_received;
    long m_served = 0;
};

struct TUserProcessScript {
    bool answerPing = true;
    // False: what arrives on the node waits unanswered.
    bool serveNode = true;
    // The unfinished game offered after the next login (table id 0: none),
    // and the money at stake.
    long unfinishedTable = 0;
    double amount = 0.0;
    // Set: the answer to "GetReconnectInfo" is this "Message".
    std::string reconnectFailure;
    // Set: the answer to "RestoreReconnect" is this "Message".
    std::string restoreFailure;
    // False: "GetReconnectInfo" or the choice goes unanswered.
    bool answerReconnectInfo = true;
    bool answerChoice = true;
};

// Whether the round a table stored for the player is whole in the working
// folder's database: its table id, written last, is there.
bool xStoredRoundWhole(unsigned long player);
// The table the player's round is stored for, as the store's "tableId"
// record says; 0 when no round stands stored whole.
long xStoredRoundTable(unsigned long player);
// Deletes every record of the player's stored round.
void xDeleteStoredRound(unsigned long player);

class CUserProcessPeer {
public:
    // The line the lobby shows after a login here: the road is real money.
    static constexpr const char* kLoginMessage = "REAL MONEY";

    CUserProcessPeer();
    ~CUserProcessPeer();
    CUserProcessPeer(const CUserProcessPeer&) = delete;
    CUserProcessPeer& operator=(const CUserProcessPeer&) = delete;

    // The table world this user process takes part in (before Listen);
    // without one it has a world of its own, without games.
    void ShareTables(std::shared_ptr<CPeerTables> tables);
    CPeerTables& Tables();
    // Listens as CCasinoPeer does and starts the node's server end with the
    // port as its id over the database of the working folder.
    bool Listen(long port = 0, const char* certFile = nullptr, const char* keyFile = nullptr);
    long Port() const;
    TUserProcessScript& Script() { return m_script; }
    // Takes the script's unfinished game into the next login's answer.
    void OfferUnfinishedGame();
    void Pass();
    bool Busy() const { return !m_links.empty(); }
    void Stop();

    // Raw texts and the restore items received, in order.
    const std::vector<std::string>& Received() const { return m_received; }
    const std::vector<std::string>& Choices() const { return m_choices; }
    long Served() const { return m_served; }
    CUPServer* UserProcess() { return m_up.get(); }
    // Its relay to the table processes of its world (CTableRelay.h).
    const CTableRelay& Relay() const { return *m_relay; }

private:
    static long OnAccept(CCommRemoteServer* server, void* self, long value);
    void Serve(CKCBL* request, CCommNode* node);
    // The restore items for a round the world's process manager knows to be
    // stored for the player; false when there is none (the script answers).
    bool ServeStoredRound(CKCBL* request, CCommNode* node);

    std::unique_ptr<CCommRemoteServer> m_server;
    std::vector<std::unique_ptr<CCommRemoteClient>> m_links;
    std::unique_ptr<CUPServer> m_up;
    std::shared_ptr<CPeerTables> m_tables;
    std::unique_ptr<CTableRelay> m_relay;
    TUserProcessScript m_script;
    std::vector<std::string> m_received;
    std::vector<std::string> m_choices;
    long m_served = 0;
};
