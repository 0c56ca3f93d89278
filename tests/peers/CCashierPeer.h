#pragma once
// The loopback cashier process for the tests and for trying the cashier on
// one machine: it listens on 127.0.0.1 over the communication library's TLS
// links, and serves the player's cashier over the node "CashierCommNode"
// (its id the peer's port) from a small account book: the players and their
// money in the file database of the working folder (the same c2user.db a
// loopback user process serves, so that the lobby shows what the cashier
// booked) and the cashier's own list of the transfers it booked.
//
// The cashier server in front of it is a CCasinoPeer asked
// "RequestCashierServer" (see MakeCashierServer).
//
// Raw texts: "PingPong" is answered "PingPong", "RequestNode" is noted.
// Node items:
//   "SendCountryList"      "CountryList" (name, ISO code items)
//   "Login" name password ip
//                          "Login" with "Success" (player id, text) or
//                          "Message"; the link then speaks for that player
//   the cashier's requests, in "PrivatePlayerData", "Cashier", player id,
//   request id (the player must be the link's; every reply echoes the id):
//     "ReqTextCodes" ...   the first answer: "TextCodes" (UserCountry,
//                          UserEmail, Nick, Balance, Currency, BonusBalance,
//                          SecCodeAmount, ServerYear, ServerMonth,
//                          CardExpireYears), "TransferInfo", "HelpTexts",
//                          "ReggedCreditcards" and "ReggedWirebanks" (one
//                          card, one bank account, each bank account with
//                          its account and country), "FoundBankCountries",
//                          "GlobalCollectAccounts"
//     "ReqLog" day month   "CashierLogIds" and "CashierLog", the booked
//                          transfers newest first
//     "ReqGlobalCollectRefNo"  "GlobalCollectRefNo" with a new reference
//                          number ("GC1", "GC2", ...)
//     chunk "ReqTransfer" IDW_DLOCALBANK_CONFIRM with
//       "IDE_GC_DEPOSITREFNO", "IDE_GC_SPECIALID", "IDE_GC_CUSTID"
//                          a deposit by bank transfer announced: a number
//                          given to the player (each once), to one of the
//                          cashier's banks; a script that says so. A
//                          refusal blanks the number
//                          ("LocalBankDepositFailed")
//     "RemoveCreditcard" name, "RemoveWirebank" name
//                          the card or bank account is no longer
//                          registered: those left in "ReggedCreditcards" or
//                          "ReggedWirebanks", and a script that makes the
//                          window anew and says so
//     chunk "ReqTransfer" IDW_CHANGECC with "IDE_CARDNAMEOLD",
//       "IDE_CHANGECARDNAME", "IDC_CHANGECARDEXPYEAR",
//       "IDC_CHANGECARDEXPMONTH"; or IDW_CHANGEWIREBANK with
//       "IDE_WIREREFERNAMEOLD", "IDE_CHANGEWIREREFERNAME"
//                          the registered card or bank account takes its new
//                          name (and expiry); the lists as above, a script
//                          that closes the change window, makes the
//                          foreground window anew and says so
//     chunk "ReqTransfer" IDW_ADDWIREBANK or IDW_ADDLOCALBANK with
//       "IDE_ADDWIREBANKNAME", "IDE_ADDWIREACCOUNTNAMEFIRST",
//       "IDE_ADDWIREACCOUNTNO"
//                          a new bank account, named after its bank, is
//                          registered; the banks and a script that opens
//                          IDW_BANKS. A refusal leaves the window as it is
//     "ReqWireBankByCode", "ReqWireBankByName"
//                          "FoundBanks" of the request's code type with one
//                          bank of the code, or of the name, asked for
//     chunk "ReqTransfer" IDW_DEPOSIT, IDW_WITHDRAW or IDW_WLOCALBANK
//       with "IDE_AMOUNT" (IDW_WLOCALBANK: "IDC_WITHDRAWLOCALBANK" too, one
//       of the player's bank accounts in a country of the cashier's banks):
//                          the amount (whole cents, 10.00 to 5000.00; a
//                          withdrawal no more than the balance; a deposit
//                          of the security limit "SecCodeAmount" or more
//                          only with the player's security code in
//                          "IDE_SECURITYCODE") is booked, and a
//                          "CashierScript" tells the player, sets the text
//                          code "Balance", rebuilds the main window and
//                          empties the transfer's; a refusal says why
//   "CashierQuit"          noted

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CCasinoPeer.h"

class CCommNode;
class CCommRemoteClient;
class CCommRemoteServer;
class CKCBL;
struct c2dbUser;

struct TCashierPeerScript {
    bool answerPing = true;
    bool answerCountries = true;
    // Logins refused before one is let in ("Message" with refusal).
    long refuseLogins = 0;
    std::string refusal = "Wrong user name or password.";
    // False: logins wait unanswered.
    bool answerLogin = true;
    // Set: the answer to every login is this VIVU text as it stands (a
    // malformed answer); the link then speaks for nobody.
    std::string loginReply;
    // False: the cashier's requests wait unanswered.
    bool answerRequests = true;
    // False: replies carry the request id 0 (they answer nothing).
    bool echoRequestId = true;
    // Raw packets sent on the link right after a login was let in, as they
    // stand (a "Msg", a "Ping").
    std::vector<std::vector<uint8_t>> rawAfterLogin;
    // Items put into the first answer's "TextCodes" beside the player's own
    // (code, text); a code given here replaces the player's.
    std::vector<std::pair<std::string, std::string>> textCodes;
    // The security limit the first answer names, and the code a deposit of
    // that much or more must carry.
    double securityLimit = 500.0;
    std::string securityCode = "737";
};

// A registered card or bank account of a player.
struct TCashierPeerCard {
    std::string name;
    std::string year;
    std::string month;
};
struct TCashierPeerBank {
    std::string name;
    std::string account;
    std::string country;
};

// One transfer the peer booked.
struct TCashierPeerTransfer {
    long player = 0;
    std::string kind; // "Deposit" or "Withdrawal"
    double amount = 0.0;
    double balance = 0.0;
};

class CCashierPeer {
public:
    CCashierPeer();
    ~CCashierPeer();
    CCashierPeer(const CCashierPeer&) = delete;
    CCashierPeer& operator=(const CCashierPeer&) = delete;

    // Listens on 127.0.0.1:port (0: a free port) with the certificate files,
    // or the process's server certificate when they are null, and starts the
    // node's server end with the port as its id.
    bool Listen(long port = 0, const char* certFile = nullptr, const char* keyFile = nullptr);
    long Port() const;
    TCashierPeerScript& Script() { return m_script; }
    void Pass();
    bool Busy() const { return !m_links.empty(); }
    void Stop();

    // Raw texts and node items received (keywords), in order.
    const std::vector<std::string>& Received() const { return m_received; }
    const std::vector<std::string>& Items() const { return m_items; }
    // The cashier's request items with their values ("ReqLog 7|0"), in order.
    const std::vector<std::string>& ItemTexts() const { return m_itemTexts; }
    // The request ids of the cashier's requests, in order.
    const std::vector<long>& RequestIds() const { return m_requestIds; }
    const std::vector<TCashierPeerTransfer>& Transfers() const { return m_transfers; }
    long Served() const { return m_served; }
    // What changed in the players' registered cards and bank accounts, in
    // order ("card Visa ending 1111 is Visa private 2030/01").
    const std::vector<std::string>& Registrations() const { return m_registrations; }

    // Sends a raw packet on every link (a "Msg" or a "Ping" of the tests).
    void SendRaw(const std::vector<uint8_t>& bytes);

private:
    static long OnAccept(CCommRemoteServer* server, void* self, long value);
    static long LinkFilter(CCommNode* node, uint64_t link, const char* text, long length, std::string* out,
                           void* self);
    void Serve(CKCBL* request, uint64_t link);
    void Login(CKCBL* request, uint64_t link);
    void CashierRequest(CKCBL* request, uint64_t link);
    void FirstAnswer(long player);
    void Log(long player);
    // The answer to a bank search: the request's keyword and values.
    void FoundBanks(const std::vector<std::string>& search);
    // The player's registered cards ("ReggedCreditcards"), and one removed.
    void Cards(long player, const c2dbUser& user);
    void Banks(long player);
    void Remove(bool card, const std::string& name, long player);
    // A change of a registered card or bank account, or a new bank
    // account; false when the transfer is none of these.
    bool Register(CKCBL* request, long player, const char* window);
    // A deposit by bank transfer announced with its reference number;
    // false when the transfer is none.
    bool LocalDeposit(CKCBL* request, long player, const char* window);
    void Transfer(CKCBL* request, long player);
    // A reply to the link alone: SendInit and the envelope opened; SendReply
    // leaves it and sends.
    void BeginReply(uint64_t link, long player, long requestId);
    void SendReply();
    CCommRemoteClient* LinkOf(uint64_t serial);

    std::unique_ptr<CCommRemoteServer> m_server;
    std::vector<std::unique_ptr<CCommRemoteClient>> m_links;
    std::unique_ptr<CCommNode> m_node;
    TCashierPeerScript m_script;
    // The player each link speaks for.
    std::map<uint64_t, long> m_players;
    uint64_t m_replyLink = 0;
    std::vector<std::string> m_received;
    std::vector<std::string> m_items;
    std::vector<std::string> m_itemTexts;
    std::vector<long> m_requestIds;
    std::vector<TCashierPeerTransfer> m_transfers;
    // Each player's registered cards and bank accounts.
    std::map<long, std::vector<TCashierPeerCard>> m_cards;
    std::map<long, std::vector<TCashierPeerBank>> m_banks;
    std::vector<std::string> m_registrations;
    // The GlobalCollect reference numbers given ("GC1", "GC2", ...), and
    // those of each player not yet used for a deposit.
    long m_refNos = 0;
    std::map<long, std::vector<std::string>> m_refNosGiven;
    long m_served = 0;
};

// The cashier server in front of a cashier process: a casino server asked
// "RequestCashierServer" that names the process on 127.0.0.1.
void MakeCashierServer(CCasinoPeer& server, long processPort);
