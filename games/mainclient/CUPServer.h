#pragma once
// The local user process of play for fun. With no casino server and no user
// process on the network, the client builds one inside its own process: it
// holds the server end of the information node "InfoNode" (the client's end
// of the same name and id pairs with it in the process) and answers the
// client's requests from the file database of play for fun (c2user.db):
// login with the play-money top-up, the user-name check, creating and
// updating the player's record, the player's own and another player's
// information, the name and password change and the balance. Table requests
// are granted at once: the game plug-in builds its own server table. With
// a ticket key (a user process that grants seats at tables of other
// processes), each granted seat's answer carries the player's table ticket
// (item "Ticket", CTableTicket.h); the local user process of play for fun
// has none, since its player's link to the table never leaves the process.
//
// It has no thread: the client's ticker and every modal loop that waits for
// an answer on the node call Process once a pass. Before a successful login
// it serves "UsernameCheck", "Login" and "SetUserInfo" (a new user); after
// it, "GetPlayerInfo", "GetUserInfo", "NamePassChange", "UsernameCheck",
// "SetUserInfo" (the logged-in user), "BalanceCheck", "JoinTable",
// "CreateTable" and "UserQuit". Anything else is passed over unanswered.
//
// Nothing of a login or a member record reaches a log: the node's log stays
// off, and the database's messages go to answers and the current error only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/table/CTableTicket.h"
#include "db/c2dbRecords.h"

class CCommNode;
class CDBConn;
class CKCBL;

class CUPServer {
public:
    static constexpr unsigned long kDefaultForFunCash = 5000;
    static constexpr const char* kForFunOnly = "PLAY FOR FUN ONLY";
    // Cash-log code of the play money added at login.
    static constexpr long kTopUpLogCode = 0;

    CUPServer();
    ~CUPServer();
    CUPServer(const CUPServer&) = delete;
    CUPServer& operator=(const CUPServer&) = delete;

    // The play money added at a login whose balance is at or below the
    // threshold (FORFUNCASH and MINFORFUNCASH of the main script's "Data"
    // chunk; 5000 and 0.0 when missing).
    void SetForFunCash(unsigned long amount) { m_topUp = amount; }
    void SetMinForFunCash(double threshold) { m_threshold = threshold; }

    // Makes the node's server end with the node id and the database
    // connection. 1, or 0 with the reason in the current error (what was made
    // stays for the destructor).
    long Start(long unused, unsigned long nodeId);
    // Serves one waiting packet; 1 always.
    long Process();
    // Closes the database connection; 1.
    long Exit();
    // The player's client has gone: the next client starts before the login
    // again, with nobody logged in.
    void LogOut();

    // A loopback user process serves the same requests over a link and
    // adds its own: extra sees every packet received after the login, before
    // it is freed, and answers on the node itself. The unfinished-game flag
    // goes into the answer of every later login.
    void SetExtraRequests(std::function<void(CKCBL* request, CCommNode* node)> extra) { m_extra = std::move(extra); }
    void SetUnfinishedGame(long flag) { m_reportUnfinished = flag; }
    // The line the lobby shows after a login: the local user process says
    // that it plays for fun only; a loopback one of the real-money road says
    // its own.
    void SetLoginMessage(std::string text) { m_loginMessage = std::move(text); }
    // A loopback user process whose players share tables decides "JoinTable"
    // and "CreateTable" itself: with tables set, both go to it, unanswered
    // here, and it answers on the node.
    void SetTableRequests(std::function<void(CKCBL* request, CCommNode* node)> tables) { m_tables = std::move(tables); }

    // The key the tables check tickets with (a setting shared with them);
    // 0 with the current error when it does not read.
    long SetTicketKey(const uint8_t* key, size_t length);
    long SetTicketKeyFile(const char* path);
    bool IssuesTickets() const { return m_tickets.HasKey(); }
    // Adds the logged-in player's "Ticket" for the table to the answer being
    // built on the node (valid CTableTicket::kValidSeconds). 1; without a key
    // nothing is added; 0 with the current error when the ticket could not
    // be made or added (the seat is then not to be granted).
    long AddTableTicket(CCommNode* node, long tableId);

    // For the host and its tests.
    long IsLoggedIn() const { return m_loginState; }
    long GetUserId() const { return m_userId; }
    // The logged-in player's nick, gender and icon as the last login or
    // request read them (the rest of the record stays inside).
    std::string GetNick() const;
    long GetGender() const { return m_record.gender; }
    long GetIcon() const { return m_record.icon; }
    CCommNode* GetNode() const { return m_node.get(); }

private:
    void NodeProcessingPreLogin();
    void NodeProcessingPostLogin();

    // Requests, each answered in its own packet.
    void ServeUsernameCheck(CKCBL* request, bool loggedIn);
    void ServeLogin(CKCBL* request);
    void ServeNewUser(CKCBL* request);
    void ServeGetPlayerInfo(CKCBL* request);
    void ServeGetUserInfo();
    void ServeNamePassChange(CKCBL* request);
    void ServeUpdateUser(CKCBL* request);
    void ServeBalanceCheck();
    void ServeTableRequest(CKCBL* request, const char* answer);
    // The logged-in player's ticket for the table; false with the current
    // error when none can be made.
    bool MakeTableTicket(long tableId, std::string* ticket);

    // The top-up of a login, booked and logged; a balance that is not a
    // number (a damaged record) is booked onto 0. False when the booking
    // failed.
    bool TopUp();
    // Adds the oldest message of the database as a "Message" item of the
    // answer being built and empties the queue into the current error.
    void SendError(const char* operation);
    // Messages of earlier requests: each answer reports its own.
    void DropOldErrors();

    std::unique_ptr<CCommNode> m_node;
    std::unique_ptr<CDBConn> m_db;
    long m_loginState = 0;
    long m_unfinishedGame = 0;
    unsigned long m_nodeId = 0;
    long m_userId = -1;
    c2dbUser m_record{};
    unsigned long m_topUp = kDefaultForFunCash;
    double m_threshold = 0.0;
    std::function<void(CKCBL*, CCommNode*)> m_extra;
    std::function<void(CKCBL*, CCommNode*)> m_tables;
    long m_reportUnfinished = 0;
    std::string m_loginMessage = kForFunOnly;
    CTableTicket m_tickets;
};
