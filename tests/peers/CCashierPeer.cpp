/*
 * Plays the cashier's server for a client, with the money booked in the folder's database and the
 * cards, bank accounts and transfer log kept in memory. Pass serves the links and hands the node's
 * waiting requests to Serve, which answers logins and the country list itself and gives envelopes
 * to CashierRequest. A login ties a link to a player, and an envelope is answered only for that
 * player. The answers to one envelope are written between BeginReply and SendReply, so they travel
 * as a single packet. While it is sent, m_replyLink tells LinkFilter which link may have it.
 */
#include "CCashierPeer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/core/xMoney.h"
#include "corekit/CKCBL.h"
#include "corekit/xKcblText.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/CCommRemoteServer.h"
#include "db/CDBConn.h"
#include "xPeerServer.h"

namespace {

const char* const kNodeName = "CashierCommNode";
const char* const kEnvelope = "PrivatePlayerData";
// The codes a booking is handed to the database with, one for each direction.
constexpr long kDepositCode = 300;
constexpr long kWithdrawalCode = 301;
// Both limits are themselves allowed. The texts of FirstAnswer and the refusal in Transfer spell
// out the same numbers, so a change here has to be made there too.
constexpr double kMinTransfer = 10.0;
constexpr double kMaxTransfer = 5000.0;
constexpr int kLogRows = 20;

// Name and code of each country. The client is sent both, and GcCountry uses the table to get from
// a bank's country, kept by name, to the code the cashier's own accounts are listed under.
const char* const kCountries[][2] = {
    {"Australia", "AUS"}, {"Austria", "AUT"}, {"Belgium", "BEL"}, {"Canada", "CAN"}, {"Denmark", "DNK"},
    {"Finland", "FIN"}, {"France", "FRA"}, {"Germany", "DEU"}, {"Ireland", "IRL"}, {"Italy", "ITA"},
    {"Netherlands", "NLD"}, {"New Zealand", "NZL"}, {"Norway", "NOR"}, {"Spain", "ESP"}, {"Sweden", "SWE"},
    {"Switzerland", "CHE"}, {"United Kingdom", "GBR"}, {"United States", "USA"},
};

// Brings the amount onto the cent grid before printing it, so the text agrees with the values the
// checks compare: 10 reads "10.00".
std::string Money(double amount)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.2f", xCents(amount));
    return text;
}

// The player's record in the folder's database; false when he is not there.
bool ReadPlayer(long player, c2dbUser& record)
{
    // Opens the database for this one read and closes it again. When it cannot be opened the
    // record stays as the caller made it, which is why callers pass a zeroed one.
    CDBConn db;
    if (!db.Init())
        return false;
    // GetUserInfo wants the address of a pointer to the record, hence the local pointer.
    c2dbUser* buffer = &record;
    long ok = 0;
    const bool found = db.GetUserInfo(player, &buffer, &ok) && ok;
    db.Exit();
    return found;
}

// The values of a transfer's controls, by their define names; the request
// stands on the transfer's chunk.
std::map<std::string, std::string> TransferValues(CKCBL* request)
{
    // Stays empty when the chunk cannot be entered. Sub-chunks are passed over, an item without
    // text reads as "", and of two items with the same name the later one counts.
    std::map<std::string, std::string> values;
    if (request->EnterChunk()) {
        for (long more = request->FirstItem(); more; more = request->NextItem(0))
            if (request->ItemType() == 1 && request->GetKeyword())
                values[request->GetKeyword()] = request->GetString(0) ? request->GetString(0) : "";
        // Steps back out to the transfer's chunk, so the caller finds the request where it left it
        // and may read the values again.
        request->ExitChunk();
    }
    return values;
}

// The players' accounts are kept in US dollars, the currency the client's
// lobby writes every amount in ("$%s"): the cashier names the same one, and
// its banks take the same, since what a player pays in is booked as it is.
constexpr const char* kCurrency = "USD";

// The cashier's banks in the players' countries that a deposit by bank
// transfer is paid to: country code, bank, city, account, special id,
// SWIFT code, currency.
const char* const kGcAccounts[][7] = {
    {"NLD", "Loopback Bank", "Amsterdam", "NL00LOOP0123456789", "GC-NL-1", "LOOPNL2A", kCurrency},
    {"DEU", "Ruecklauf Bank", "Berlin", "DE00LOOP0123456789", "GC-DE-1", "LOOPDEBB", kCurrency},
};

// Whether the cashier has a bank in the country of that name.
bool GcCountry(const std::string& name)
{
    // Goes from name to code to account: "Germany" gives DEU, which has an account, so true;
    // "France" gives FRA, which has none, so false. The name has to match exactly, case included.
    for (const auto& country : kCountries)
        if (name == country[0])
            for (const auto& account : kGcAccounts)
                if (std::strcmp(account[0], country[1]) == 0)
                    return true;
    return false;
}

} // namespace

void MakeCashierServer(CCasinoPeer& server, long processPort)
{
    server.Script().addressRequest = "RequestCashierServer";
    server.Script().userProcess = "CashierServer=127.0.0.1:" + std::to_string(processPort);
}

CCashierPeer::CCashierPeer() = default;

CCashierPeer::~CCashierPeer()
{
    Stop();
}

// Opens the port and then sets up the node that reads and writes the packets. The first step that
// fails ends the chain and gives false; what was set up by then stays until Stop.
bool CCashierPeer::Listen(long port, const char* certFile, const char* keyFile)
{
    if (!xPeerListen(m_server, port, certFile, keyFile, OnAccept, this))
        return false;
    m_node = std::make_unique<CCommNode>();
    // The node's id is the port the server reports, so the server has to be listening before this
    // line.
    return m_node->SetId(static_cast<unsigned long>(Port())) && m_node->SetName(kNodeName)
        && m_node->SetObjName("CashierPeerNode") && m_node->InitCommNode(kCommServerEnd)
        && m_node->SetLinkFilter(LinkFilter, this);
}

// Gives 0 while nothing is listening.
long CCashierPeer::Port() const
{
    return m_server ? m_server->GetPortA() : 0;
}

// The server takes a plain function and a pointer, so the peer comes back through self. A link
// that cannot be set up is turned away with 0 and is not counted as served.
long CCashierPeer::OnAccept(CCommRemoteServer* server, void* self, long)
{
    auto link = xPeerAccept(server, 1, "CashierPeerToClient");
    if (!link)
        return 0;
    auto* peer = static_cast<CCashierPeer*>(self);
    // From here the peer owns the link.
    peer->m_links.push_back(std::move(link));
    ++peer->m_served;
    return 1;
}

// Decides what one link gets of a packet the node is sending. It returns 1 when it has put the
// link's share into out, and 0 when it has no say.
long CCashierPeer::LinkFilter(CCommNode*, uint64_t link, const char* text, long length, std::string* out, void* self)
{
    auto* peer = static_cast<CCashierPeer*>(self);
    // Outside a reply, and in a reply to link 0, the cashier in this process, nothing is narrowed
    // to one link.
    if (!peer->m_replyLink)
        return 0;
    // A reply goes to the link of the request alone.
    if (link == peer->m_replyLink)
        out->assign(text, static_cast<size_t>(length));
    else
        out->clear();
    return 1;
}

// Players and requests refer to a link by its serial, which may outlive the link; null means that
// it is gone.
CCommRemoteClient* CCashierPeer::LinkOf(uint64_t serial)
{
    for (auto& link : m_links)
        if (link->GetLinkSerial() == serial)
            return link.get();
    return nullptr;
}

// Writes the bytes to every link as they are, past the node and its filter, so a test can send
// what the node would not compose.
void CCashierPeer::SendRaw(const std::vector<uint8_t>& bytes)
{
    for (auto& link : m_links)
        xPeerSendBytes(*link, bytes.data(), bytes.size());
}

void CCashierPeer::Pass()
{
    // Before Listen and after Stop there is nothing to serve.
    if (!m_server)
        return;
    xPeerServeLinks(*m_server, m_links, [this](CCommRemoteClient& link, const std::string& text) {
        // Kept before any answer, so a test sees the text even when the script leaves the ping
        // unanswered.
        m_received.push_back(text);
        if (xPeerStartsWith(text, "PingPong") && m_script.answerPing)
            xPeerSendText(link, "PingPong");
    });
    // At most eight requests a pass, so that a busy client cannot hold the caller; the rest wait
    // for the next pass.
    for (int request = 0; request < 8 && m_node && m_node->IsDataAvailable(); ++request) {
        if (!m_node->RecvVIVUPacket())
            break;
        Serve(m_node->GetRecvKCBL(), m_node->GetRecvLink());
        // Comes after Serve, which reads straight from the received request.
        m_node->RecvVIVUFree();
    }
    // The players of links that are gone are forgotten; a cashier in this
    // process (link 0, the tests) stays until the peer stops.
    std::erase_if(m_players, [this](const auto& entry) { return entry.first && !LinkOf(entry.first); });
}

void CCashierPeer::Stop()
{
    // Cards, bank accounts, transfers and reference numbers are not cleared, so a peer that
    // listens again still knows them; the players have to log in anew.
    xPeerStopLinks(m_server, m_links);
    m_node.reset();
    m_players.clear();
}

// Walks the top level of one request. Several questions in a packet are answered in their order,
// each with a packet of its own.
void CCashierPeer::Serve(CKCBL* request, uint64_t link)
{
    request->MainChunk();
    for (long more = request->FirstItem(); more; more = request->NextItem(0)) {
        const char* keyword = request->GetKeyword();
        // Type 2 is a sub-chunk: its name is the first string and its kind the second. Anything
        // but a cashier's envelope is skipped.
        if (request->ItemType() == 2) {
            const char* name = request->GetString(0);
            const char* kind = request->GetString(1);
            // CashierRequest leaves the chunk it enters, so the loop can go on with the item after
            // the envelope.
            if (name && kind && xKcblEqualNoCase(name, kEnvelope) && xKcblEqualNoCase(kind, "Cashier"))
                CashierRequest(request, link);
            continue;
        }
        // Noted before the script is asked, so a question left unanswered on purpose still shows
        // in the record.
        m_items.push_back(keyword);
        if (xKcblEqualNoCase(keyword, "SendCountryList") && m_script.answerCountries) {
            m_node->SendInit();
            m_node->NewChunk(KSTRING, "CountryList", KEND);
            for (const auto& country : kCountries)
                m_node->NewItem("Country", KSTRING, country[0], KSTRING, country[1], KEND);
            m_node->ExitChunk();
            // The filter reads this during the send. It goes back to 0 straight afterwards, or
            // later packets would be kept from the other links.
            m_replyLink = link;
            m_node->SendVIVUPacket();
            m_replyLink = 0;
        } else if (xKcblEqualNoCase(keyword, "Login")) {
            Login(request, link);
        }
    }
}

// Answers a login from the script or from the database. Success ties the link to the player,
// without which CashierRequest ignores whatever the link sends.
void CCashierPeer::Login(CKCBL* request, uint64_t link)
{
    if (!m_script.answerLogin)
        return;
    // A reply given by the script goes out as it stands. The database is not asked and the link is
    // not tied to a player, even if the text reports a success.
    if (!m_script.loginReply.empty()) {
        m_node->SendInit();
        m_node->Import(m_script.loginReply.c_str(), static_cast<long>(m_script.loginReply.size()));
        m_replyLink = link;
        m_node->SendVIVUPacket();
        m_replyLink = 0;
        return;
    }
    const char* name = request->GetString(0);
    const char* password = request->GetString(1);
    long player = 0;
    long ok = 0;
    // Counts down one for each login and does not look at name or password: with 2, two logins are
    // refused and the third is checked.
    if (m_script.refuseLogins > 0) {
        --m_script.refuseLogins;
    } else if (name && password) {
        CDBConn db;
        if (db.Init()) {
            // The answer is taken from ok, which is still 0 when the database could not be opened,
            // so that case ends as a refusal too.
            db.UserLogin(name, password, 0, 0, 0, &player, nullptr, 0, 0, &ok);
            db.Exit();
        }
    }
    m_node->SendInit();
    m_node->NewItem("Login", KEND);
    if (ok) {
        // Another login on the same link replaces its player; a refused one leaves the earlier
        // player in place.
        m_players[link] = player;
        m_node->NewItem("AlertMsg", KSTRING, "Deposits are booked at once.", KEND);
        m_node->NewItem("Success", KLONG, player, KSTRING, "Welcome to the cashier.", KEND);
    } else {
        m_node->NewItem("Message", KSTRING, m_script.refusal.c_str(), KEND);
    }
    m_replyLink = link;
    m_node->SendVIVUPacket();
    m_replyLink = 0;
    if (!ok)
        return;
    // The raw packets go on the player's link; a cashier in this process
    // hears them on every link.
    for (const std::vector<uint8_t>& bytes : m_script.rawAfterLogin) {
        // Link 0 stands for a cashier in this process and has no entry among the links, so LinkOf
        // could not find it.
        if (!link)
            SendRaw(bytes);
        else if (CCommRemoteClient* raw = LinkOf(link))
            xPeerSendBytes(*raw, bytes.data(), bytes.size());
    }
}

// Opens the envelope the whole answer is written into. Player and request id stand in the places
// CashierRequest reads them from, after name and kind. The link stays chosen until SendReply, so
// the two calls belong together.
void CCashierPeer::BeginReply(uint64_t link, long player, long requestId)
{
    m_node->SendInit();
    // With the echo switched off the id is 0, which lets a test see how the client takes an answer
    // that names no request.
    m_node->NewChunk(KSTRING, kEnvelope, KSTRING, "Cashier", KLONG, player, KLONG,
                     m_script.echoRequestId ? requestId : 0, KEND);
    m_replyLink = link;
}

// Closes the chunk BeginReply opened, sends the packet and lets go of the link. Chunks opened in
// between must be closed by then.
void CCashierPeer::SendReply()
{
    m_node->ExitChunk();
    m_node->SendVIVUPacket();
    m_replyLink = 0;
}

// Reads the whole envelope first and answers afterwards, in a fixed order that does not depend on
// the order of the questions. A question asked twice is answered once; of several removals, or
// several bank searches, the last one counts.
void CCashierPeer::CashierRequest(CKCBL* request, uint64_t link)
{
    long player = 0;
    long requestId = 0;
    // The link speaks for its player only.
    const auto known = m_players.find(link);
    // A link that has not logged in, or that names another player, gets no reply, and its request
    // leaves no trace in the record.
    if (!request->GetLong(2, &player) || known == m_players.end() || known->second != player)
        return;
    request->GetLong(3, &requestId);
    m_requestIds.push_back(requestId);
    if (!request->EnterChunk())
        return;
    bool first = false;
    bool log = false;
    bool transfer = false;
    bool refNo = false;
    std::vector<std::string> search;
    std::string removeName;
    bool removeCard = false;
    bool removeBank = false;
    for (long more = request->FirstItem(); more; more = request->NextItem(0)) {
        // A sub-chunk carries its name as its first string, an item as its keyword; this puts both
        // under one name.
        const char* keyword = request->ItemType() == 2 ? request->GetString(0) : request->GetKeyword();
        m_items.push_back(keyword ? keyword : "");
        std::string text = keyword ? keyword : "";
        // Builds the readable form for the tests: a blank before the first value and a bar before
        // each further one, as in "Name a|b". For a sub-chunk the count starts at 1, since string
        // 0 is the name already written.
        for (long i = request->ItemType() == 2 ? 1 : 0; i < request->GetNumStrings(); ++i)
            text += std::string(i == (request->ItemType() == 2 ? 1 : 0) ? " " : "|")
                + (request->GetString(i) ? request->GetString(i) : "");
        m_itemTexts.push_back(text);
        first = first || xKcblEqualNoCase(keyword, "ReqTextCodes");
        log = log || xKcblEqualNoCase(keyword, "ReqLog");
        transfer = transfer || (request->ItemType() == 2 && xKcblEqualNoCase(keyword, "ReqTransfer"));
        refNo = refNo || xKcblEqualNoCase(keyword, "ReqGlobalCollectRefNo");
        if (request->ItemType() == 1
            && (xKcblEqualNoCase(keyword, "RemoveCreditcard") || xKcblEqualNoCase(keyword, "RemoveWirebank"))) {
            // Exactly one of the two flags is set, so a later removal of the other kind takes the
            // place of the earlier one.
            removeCard = xKcblEqualNoCase(keyword, "RemoveCreditcard");
            removeBank = !removeCard;
            removeName = request->GetString(0) ? request->GetString(0) : "";
        }
        if (request->ItemType() == 1
            && (xKcblEqualNoCase(keyword, "ReqWireBankByCode") || xKcblEqualNoCase(keyword, "ReqWireBankByName"))) {
            // The keyword stays in front of the values, because FoundBanks tells the two kinds of
            // search apart by it.
            search.assign({keyword});
            for (long i = 0; i < request->GetNumStrings(); ++i)
                search.emplace_back(request->GetString(i) ? request->GetString(i) : "");
        }
    }
    // With answers switched off the request is recorded and nothing more: no number is given out,
    // nothing is removed and no money moves.
    if (m_script.answerRequests) {
        BeginReply(link, player, requestId);
        if (first)
            FirstAnswer(player);
        if (log)
            Log(player);
        if (refNo) {
            // The count runs over all players, GC1, GC2 and so on, so no two share a number. Each
            // is also kept under its player, where LocalDeposit looks it up.
            const std::string number = "GC" + std::to_string(++m_refNos);
            m_refNosGiven[player].push_back(number);
            m_node->NewChunk(KSTRING, "GlobalCollectRefNo", KEND);
            m_node->NewItem("Ref", KSTRING, number.c_str(), KEND);
            m_node->ExitChunk();
        }
        if (!search.empty())
            FoundBanks(search);
        if (removeCard || removeBank)
            Remove(removeCard, removeName, player);
        if (transfer) {
            // The loop above has run to the end of the envelope, so the search for the transfer
            // starts again from the first item.
            request->FirstItem();
            // Register and LocalDeposit return true for the windows that are theirs, even when
            // they refuse the form. What neither takes goes to Transfer, which turns down windows
            // it does not know.
            if (request->FindSubChunk("ReqTransfer") && !Register(request, player, request->GetString(1))
                && !LocalDeposit(request, player, request->GetString(1)))
                Transfer(request, player);
        }
        SendReply();
    }
    // Back to the level Serve is walking.
    request->ExitChunk();
}

// Sends what the client's windows are filled with: text codes, transfer notes, help, the player's
// cards and accounts, and the countries and banks he can choose from. Order matters in one place:
// the starting card and account must be set before the lists are written.
void CCashierPeer::FirstAnswer(long player)
{
    // Zeroed first, so a player who cannot be read gets empty texts and a balance of 0.00.
    c2dbUser user{};
    ReadPlayer(player, user);
    std::vector<std::pair<std::string, std::string>> codes = {
        {"UserCountry", user.countryCode},
        {"UserEmail", user.email},
        {"Nick", user.nick},
        {"Balance", Money(user.cash)},
        {"Currency", kCurrency},
        {"BonusBalance", "0.00"},
        {"SecCodeAmount", Money(m_script.securityLimit)},
        {"ServerYear", "2024"},
        {"ServerMonth", "06"},
        {"CardExpireYears", "8"},
    };
    // The script's codes go over the standard ones: a known name such as "Currency" has its text
    // replaced in place, an unknown one is added at the end. Names are compared with their case.
    for (const auto& [code, text] : m_script.textCodes) {
        bool replaced = false;
        for (auto& known : codes)
            if (known.first == code) {
                known.second = text;
                replaced = true;
            }
        if (!replaced)
            codes.emplace_back(code, text);
    }
    m_node->NewChunk(KSTRING, "TextCodes", KEND);
    for (const auto& [code, text] : codes)
        m_node->NewItem(code.c_str(), KSTRING, text.c_str(), KEND);
    m_node->ExitChunk();

    m_node->NewChunk(KSTRING, "TransferInfo", KEND);
    m_node->NewChunk(KSTRING, "IDW_DEPOSIT", KEND);
    m_node->NewItem("1", KSTRING, "From 10.00 to 5000.00 a deposit", KEND);
    m_node->NewItem("2", KSTRING, "At once", KEND);
    m_node->NewItem("3", KSTRING, "None", KEND);
    m_node->NewItem("4", KSTRING, "@Deposits are booked to your casino account at once.", KEND);
    m_node->ExitChunk();
    // Both withdrawal windows get the same notes, each under its own name.
    for (const char* window : {"IDW_WITHDRAW", "IDW_WLOCALBANK"}) {
        m_node->NewChunk(KSTRING, window, KEND);
        m_node->NewItem("1", KSTRING, "From 10.00 up to your balance", KEND);
        m_node->NewItem("2", KSTRING, "At once", KEND);
        m_node->NewItem("3", KSTRING, "None", KEND);
        m_node->ExitChunk();
    }
    m_node->ExitChunk();

    m_node->NewChunk(KSTRING, "HelpTexts", KEND);
    m_node->NewChunk(KSTRING, "IDW_CASHIERMAIN", KEND);
    m_node->NewItem("CtrlID", KSTRING, "IDC_CASHIERHELP", KEND);
    m_node->NewItem("1", KSTRING, "Deposit money to play for real, or withdraw your winnings.", KEND);
    m_node->NewItem("2", KSTRING, "Every transfer shows in your cashier log.", KEND);
    m_node->ExitChunk();
    m_node->ExitChunk();

    // The player's registered card and bank account: what choosing them
    // shows in the deposit's and the withdrawal's window.
    if (!m_cards.count(player))
        m_cards[player] = {{"Visa ending 1111", "2029", "12"}};
    // Asks for the player's entry, not for what is in it: someone who has removed his last account
    // keeps an empty list and is not given the starting one again.
    if (!m_banks.count(player))
        m_banks[player] = {{"Loopback Bank", "NL00 LOOP 0123 4567 89", "Netherlands"}};
    Cards(player, user);
    Banks(player);
    // The countries a bank is searched in, with the code their banks go by.
    m_node->NewChunk(KSTRING, "FoundBankCountries", KEND);
    // The number is the code type the client sends back in its search; FoundBanks returns it
    // unchanged.
    const std::pair<const char*, long> countries[] = {
        {"Germany", 4}, {"Netherlands", 1}, {"United Kingdom", 3}, {"United States", 2}, {"Elsewhere", 0}};
    for (const auto& [name, codeType] : countries)
        m_node->NewItem("Country", KSTRING, name, KLONG, codeType, KEND);
    m_node->ExitChunk();
    m_node->NewChunk(KSTRING, "GlobalCollectAccounts", KEND);
    // The values go out in the order of the table. The special id, the fifth, is the one
    // LocalDeposit later compares.
    for (const auto& account : kGcAccounts)
        m_node->NewItem("Account", KSTRING, account[0], KSTRING, account[1], KSTRING, account[2], KSTRING, account[3],
                        KSTRING, account[4], KSTRING, account[5], KSTRING, account[6], KEND);
    m_node->ExitChunk();
}

// Writes the player's full list into the open reply, one chunk a card. It is used for the first
// answer and again after each change or removal, so the client sees the list as it then stands.
void CCashierPeer::Cards(long player, const c2dbUser& user)
{
    // The card itself keeps no holder, so the line is made from the nick: "Ann" gives "Card
    // holder: Ann".
    const std::string holder = std::string("Card holder: ") + user.nick;
    m_node->NewChunk(KSTRING, "ReggedCreditcards", KEND);
    for (const TCashierPeerCard& card : m_cards[player]) {
        m_node->NewChunk(KSTRING, card.name.c_str(), KLONG, 0L, KSTRING, card.year.c_str(), KSTRING, card.month.c_str(),
                         KEND);
        m_node->NewItem("IDC_CARDHOLDER", KSTRING, holder.c_str(), KEND);
        m_node->ExitChunk();
    }
    m_node->ExitChunk();
}

// The counterpart of Cards for bank accounts; it too needs an open reply.
void CCashierPeer::Banks(long player)
{
    m_node->NewChunk(KSTRING, "ReggedWirebanks", KEND);
    for (const TCashierPeerBank& bank : m_banks[player]) {
        m_node->NewChunk(KSTRING, bank.name.c_str(), KLONG, 0L, KEND);
        // The joined text is a temporary that lives to the end of this call, long enough for
        // NewItem to read it.
        m_node->NewItem("IDC_BANKACCOUNT", KSTRING, ("Account " + bank.account).c_str(), KEND);
        m_node->NewItem("IDC_BANKCOUNTRY", KSTRING, bank.country.c_str(), KEND);
        m_node->ExitChunk();
    }
    m_node->ExitChunk();
}

// Takes one card or account off the player's list by its exact name, then sends the list that is
// left and a message. An unknown name changes nothing but is answered all the same.
void CCashierPeer::Remove(bool card, const std::string& name, long player)
{
    bool known = false;
    if (card) {
        std::vector<TCashierPeerCard>& cards = m_cards[player];
        const auto found = std::find_if(cards.begin(), cards.end(), [&](const auto& c) { return c.name == name; });
        known = found != cards.end();
        if (known)
            cards.erase(found);
        // Read for the nick alone, which Cards needs for the holder's line.
        c2dbUser user{};
        ReadPlayer(player, user);
        Cards(player, user);
    } else {
        std::vector<TCashierPeerBank>& banks = m_banks[player];
        const auto found = std::find_if(banks.begin(), banks.end(), [&](const auto& b) { return b.name == name; });
        known = found != banks.end();
        if (known)
            banks.erase(found);
        Banks(player);
    }
    const std::string what = card ? "card" : "bank account";
    // The record notes real removals, so a test can tell one from a refused request.
    if (known)
        m_registrations.push_back(what + " " + name + " removed");
    // The window is made anew with those that are left.
    m_node->NewChunk(KSTRING, "CashierScript", KEND);
    if (known)
        m_node->NewItem("RecreateWindow", KEND);
    const std::string message =
        known ? "Your " + what + " " + name + " has been removed." : "This " + what + " is not registered.";
    m_node->NewItem("ShowMessage", KSTRING, message.c_str(), KEND);
    m_node->ExitChunk();
}

// Handles the four forms that change or add a card or account. False means the window is not one
// of them and nothing was written; true means the form was answered, be it accepted or refused.
bool CCashierPeer::Register(CKCBL* request, long player, const char* window)
{
    const bool card = window && xKcblEqualNoCase(window, "IDW_CHANGECC");
    const bool bank = window && xKcblEqualNoCase(window, "IDW_CHANGEWIREBANK");
    const bool added = window && (xKcblEqualNoCase(window, "IDW_ADDWIREBANK") || xKcblEqualNoCase(window, "IDW_ADDLOCALBANK"));
    if (!card && !bank && !added)
        return false;
    std::map<std::string, std::string> values = TransferValues(request);
    // Looks a value up without adding it: a control the client did not send reads as empty and
    // fails the checks below like one left blank.
    const auto value = [&](const char* keyword) {
        const auto found = values.find(keyword);
        return found == values.end() ? std::string() : found->second;
    };
    std::string message;
    std::string closed;
    bool done = false;
    if (card) {
        closed = "IDW_CHANGECC";
        const std::string old = value("IDE_CARDNAMEOLD");
        const std::string name = value("IDE_CHANGECARDNAME");
        const std::string year = value("IDC_CHANGECARDEXPYEAR");
        const std::string month = value("IDC_CHANGECARDEXPMONTH");
        std::vector<TCashierPeerCard>& cards = m_cards[player];
        // The form sends the old name along, and that is the key to the entry; the new name may
        // differ.
        const auto found = std::find_if(cards.begin(), cards.end(), [&](const auto& c) { return c.name == old; });
        if (found == cards.end()) {
            message = "This card is not registered.";
        } else if (name.empty() || year.size() != 4 || month.size() != 2) {
            // Year and month are checked by length alone, four and two characters, as in "2029"
            // and "12".
            message = "Please give the card a name and its expiry date.";
        } else {
            *found = {name, year, month};
            // The entry has been overwritten in place, so the card keeps its position in the list.
            done = true;
            m_registrations.push_back("card " + old + " is " + name + " " + year + "/" + month);
            message = "Your card " + name + " has been changed.";
        }
        c2dbUser user{};
        ReadPlayer(player, user);
        Cards(player, user);
    } else {
        std::vector<TCashierPeerBank>& banks = m_banks[player];
        if (bank) {
            closed = "IDW_CHANGEWIREBANK";
            const std::string old = value("IDE_WIREREFERNAMEOLD");
            const std::string name = value("IDE_CHANGEWIREREFERNAME");
            const auto found = std::find_if(banks.begin(), banks.end(), [&](const auto& b) { return b.name == old; });
            if (found == banks.end()) {
                message = "This bank account is not registered.";
            } else if (name.empty()) {
                message = "Please give the bank account a name.";
            } else {
                // Just the name changes; account number and country stay as they were registered.
                found->name = name;
                done = true;
                m_registrations.push_back("bank account " + old + " is " + name);
                message = "Your bank account " + name + " has been changed.";
            }
        } else {
            const std::string name = value("IDE_ADDWIREBANKNAME");
            // The holder must be given, but goes into the record alone; the list of accounts has
            // no place for it.
            const std::string holder = value("IDE_ADDWIREACCOUNTNAMEFIRST");
            const std::string account = value("IDE_ADDWIREACCOUNTNO");
            if (name.empty() || holder.empty() || account.empty()) {
                message = "Please choose a bank and give the account's holder and number.";
            } else if (std::any_of(banks.begin(), banks.end(), [&](const auto& b) { return b.name == name; })) {
                // Names must differ, since accounts are found by name when they are changed,
                // removed or paid to.
                message = "A bank account at " + name + " is registered already.";
            } else {
                // The country is kept by name, the form GcCountry expects when a local withdrawal
                // is checked.
                banks.push_back({name, account, value("IDC_ADDWIREBANKCOUNTRIES")});
                done = true;
                m_registrations.push_back("bank account " + name + " " + account + " of " + holder + " added");
                message = "Your bank account at " + name + " has been registered.";
            }
        }
        // Sent after a refusal as well; the list is then the same as before.
        Banks(player);
    }
    // Done, the change window closes and the list stands anew: the window
    // it was opened from is made again, a new account shows among the
    // player's accounts. A refusal leaves the form as the player filled it.
    m_node->NewChunk(KSTRING, "CashierScript", KEND);
    if (done && !closed.empty())
        m_node->NewItem("CloseWindows", KSTRING, closed.c_str(), KEND);
    if (done && !closed.empty())
        m_node->NewItem("RecreateWindow", KEND);
    else if (done)
        m_node->NewItem("SetFGWindow", KSTRING, "IDW_BANKS", KEND);
    m_node->NewItem("ShowMessage", KSTRING, message.c_str(), KEND);
    m_node->ExitChunk();
    return true;
}

// Takes the form in which a player says he has paid by bank transfer. No money is booked here: a
// valid number is noted and used up. False means another window's form, true that this one was
// answered.
bool CCashierPeer::LocalDeposit(CKCBL* request, long player, const char* window)
{
    if (!window || !xKcblEqualNoCase(window, "IDW_DLOCALBANK_CONFIRM"))
        return false;
    std::map<std::string, std::string> values = TransferValues(request);
    const std::string number = values["IDE_GC_DEPOSITREFNO"];
    const std::string specialId = values["IDE_GC_SPECIALID"];
    std::vector<std::string>& given = m_refNosGiven[player];
    // Searched among this player's own numbers, so one given to somebody else counts as unknown.
    const auto issued = std::find(given.begin(), given.end(), number);
    const bool knownAccount = std::any_of(std::begin(kGcAccounts), std::end(kGcAccounts),
                                          [&](const auto& account) { return specialId == account[4]; });
    std::string message;
    bool noted = false;
    if (number.empty() || issued == given.end()) {
        message = "This reference number was not given to you.";
    } else if (!knownAccount) {
        message = "Please choose the bank you pay to.";
    } else if (values["IDE_GC_CUSTID"] != std::to_string(player)) {
        // The customer number on the form must be the player the link is logged in as.
        message = "This deposit is not yours.";
    } else {
        // A number is noted once.
        given.erase(issued);
        noted = true;
        m_registrations.push_back("bank transfer " + number + " to " + specialId + " noted");
        message = "Your reference number " + number
            + " is noted. Your deposit is booked to your casino account when the transfer arrives.";
    }
    m_node->NewChunk(KSTRING, "CashierScript", KEND);
    // The failure item goes out for each of the three refusals; the message says which it was.
    if (!noted)
        m_node->NewItem("LocalBankDepositFailed", KEND);
    m_node->NewItem("ShowMessage", KSTRING, message.c_str(), KEND);
    m_node->ExitChunk();
    return true;
}

// Lists the player's latest transfers, newest first and at most kLogRows of them.
void CCashierPeer::Log(long player)
{
    // Names the control for each column, in the order in which the rows give their values.
    m_node->NewItem("CashierLogIds", KSTRING, "IDC_LOGNUMBER", KSTRING, "IDC_LOGKIND", KSTRING, "IDC_LOGAMOUNT",
                    KSTRING, "IDC_LOGBALANCE", KEND);
    m_node->NewChunk(KSTRING, "CashierLog", KEND);
    int rows = 0;
    // Counts down from the size and reads at i - 1, so the unsigned counter stops at 0 instead of
    // wrapping. The row's number is the place among all players' transfers: with the first and
    // fourth his, a player sees 4 and then 1.
    for (size_t i = m_transfers.size(); i > 0 && rows < kLogRows; --i) {
        const TCashierPeerTransfer& transfer = m_transfers[i - 1];
        if (transfer.player != player)
            continue;
        ++rows;
        m_node->NewItem("Row", KSTRING, std::to_string(i).c_str(), KSTRING, transfer.kind.c_str(), KSTRING,
                        Money(transfer.amount).c_str(), KSTRING, Money(transfer.balance).c_str(), KEND);
    }
    m_node->ExitChunk();
}

// Checks a deposit or withdrawal, books it in the database and writes the outcome. The checks form
// one chain in which the first failure picks the message, and the booking stands in the last
// branch, so no refusal can reach it.
void CCashierPeer::Transfer(CKCBL* request, long player)
{
    const char* name = request->GetString(1);
    const bool deposit = name && xKcblEqualNoCase(name, "IDW_DEPOSIT");
    const bool local = name && xKcblEqualNoCase(name, "IDW_WLOCALBANK");
    // A withdrawal to a local bank is a withdrawal too: it shares the balance check and the
    // booking and differs in the account it needs.
    const bool withdrawal = local || (name && xKcblEqualNoCase(name, "IDW_WITHDRAW"));
    std::map<std::string, std::string> values = TransferValues(request);
    double amount = 0.0;
    // The amount as the player typed it, whole or not at all.
    const bool readable = values.count("IDE_AMOUNT") && xKcblParseTypedAmount(values["IDE_AMOUNT"].c_str(), &amount);
    const std::string code = values["IDE_SECURITYCODE"];
    // A withdrawal to the player's own country goes to one of his bank
    // accounts there, where the cashier has a bank to pay from.
    const std::vector<TCashierPeerBank>& banks = m_banks[player];
    // The account must be the player's own and lie in a country where the cashier has a bank: one
    // in the Netherlands will do, one in France will not.
    const bool localAccount = std::any_of(banks.begin(), banks.end(), [&](const TCashierPeerBank& bank) {
        return bank.name == values["IDC_WITHDRAWLOCALBANK"] && GcCountry(bank.country);
    });
    // A deposit comes from one of the player's cards, a withdrawal goes to
    // one of his bank accounts: the request names it.
    const std::vector<TCashierPeerCard>& cards = m_cards[player];
    const bool hasCard = std::any_of(cards.begin(), cards.end(),
                                     [&](const TCashierPeerCard& card) { return card.name == values["IDC_DEPOSITCARD"]; });
    const bool hasAccount = std::any_of(banks.begin(), banks.end(),
                                        [&](const TCashierPeerBank& bank) { return bank.name == values["IDC_WITHDRAWBANK"]; });
    std::string message;
    bool booked = false;
    c2dbUser user{};
    const bool known = ReadPlayer(player, user);
    // Check, then book: the amount on the cent grid within the limits, a
    // withdrawal covered by the balance.
    if (!known) {
        message = "Your account cannot be read. Please try again later.";
    } else if (!deposit && !withdrawal) {
        message = "This way of payment is not offered.";
    } else if (!readable || !std::isfinite(amount) || std::fabs(xCents(amount) - amount) > 1e-9
               || xCents(amount) < kMinTransfer || xCents(amount) > kMaxTransfer) {
        // An amount of 12.345 lies about 0.005 off the cent grid and is refused; the tolerance of
        // 1e-9 is there for amounts like 12.34, which a double cannot hold exactly. Of the limits,
        // 9.99 fails while 10.00 and 5000.00 pass.
        message = "Please give an amount from 10.00 to 5000.00 in whole cents.";
    } else if (deposit && xCents(amount) >= xCents(m_script.securityLimit) && code != m_script.securityCode) {
        // The limit the player's window shows is kept here too: a client
        // that skips its script books nothing.
        message = code.empty() ? "Deposits of " + Money(m_script.securityLimit) + " or more need your security code."
                               : std::string("The security code is not right. Nothing was booked.");
    } else if (deposit && !hasCard) {
        message = "Please choose one of your cards. Nothing was booked.";
    } else if (withdrawal && !local && !hasAccount) {
        message = "Please choose one of your bank accounts. Nothing was booked.";
    } else if (local && !localAccount) {
        message = "Please choose one of your bank accounts in your country.";
    } else if (withdrawal && xCents(user.cash) < xCents(amount)) {
        // Both sides are compared in cents, so the whole balance can be withdrawn.
        message = "You cannot withdraw more than your balance of " + Money(user.cash) + ".";
    } else {
        CDBConn db;
        // Stays 0 when the database cannot be opened, which then counts as not booked.
        long ok = 0;
        if (db.Init()) {
            if (deposit)
                db.IncUserCash(player, xCents(amount), kDepositCode, &ok, 0);
            else
                db.DecUserCash(player, xCents(amount), kWithdrawalCode, &ok, 0);
            db.Exit();
        }
        // The record read before the booking holds the old balance. The log, the message and the
        // balance code below all need the new one.
        ReadPlayer(player, user);
        booked = ok != 0;
        if (!ok) {
            message = "The transfer could not be booked. Nothing was changed.";
        } else {
            // Logged after the booking has succeeded, with the balance it led to; Log shows these
            // entries.
            m_transfers.push_back({player, deposit ? "Deposit" : "Withdrawal", xCents(amount), xCents(user.cash)});
            message = std::string(deposit ? "Your deposit of " : "Your withdrawal of ") + Money(amount)
                + " has been booked. Your balance is " + Money(user.cash) + ".";
        }
    }
    m_node->NewChunk(KSTRING, "CashierScript", KEND);
    // The balance goes out after a refusal too, as long as the player could be read.
    if (known)
        m_node->NewItem("TextCode", KSTRING, "Balance", KSTRING, Money(user.cash).c_str(), KEND);
    if (booked) {
        // The main window shows the new balance; the form is emptied.
        m_node->NewItem("RecreateWindow", KSTRING, "IDW_CASHIERMAIN", KEND);
        // The form to empty is the one the request came from, so the local withdrawal is asked for
        // before the ordinary one.
        m_node->NewItem("ClearWindowControls", KSTRING, deposit ? "IDW_DEPOSIT" : local ? "IDW_WLOCALBANK" : "IDW_WITHDRAW",
                        KEND);
    }
    m_node->NewItem("ShowMessage", KSTRING, message.c_str(), KEND);
    m_node->ExitChunk();
}

void CCashierPeer::FoundBanks(const std::vector<std::string>& search)
{
    // One bank answers every search: by its code (code type, code, country)
    // or by its name (code type, country, name, address, city, zip code).
    const bool byCode = xKcblEqualNoCase(search[0].c_str(), "ReqWireBankByCode");
    // The counts include the keyword in front: three values make four, six make seven.
    const size_t values = byCode ? 4 : 7;
    m_node->NewChunk(KSTRING, "FoundBanks", KEND);
    // Written even when values are missing; the answer then holds the code type and no bank.
    m_node->NewItem("CodeType", KSTRING, search.size() > 1 ? search[1].c_str() : "0", KEND);
    if (search.size() >= values) {
        // By code the values are type, code and country, so the country is at 3; by name the
        // country comes straight after the type, at 2.
        const std::string country = byCode ? search[3] : search[2];
        // A search by code makes up the bank's name from the country: "Germany" gives "Loopback
        // Bank Germany". A search by name gets its own name back.
        const std::string name = byCode ? "Loopback Bank " + country : search[3];
        const std::string code = byCode ? search[2] : "LOOPNL2A";
        const std::pair<const char*, std::string> items[] = {
            {"IDE_ADDWIREBANKADDRESS", byCode ? "Loop street 1" : search[4]},
            {"IDE_ADDWIREBANKZIP", byCode ? "1000 AA" : search[6]},
            {"IDE_ADDWIREBANKCITY", byCode ? "Amsterdam" : search[5]},
            {"IDE_ADDWIREBANKSTATE", "-"},
            {"Unused", ""},
            {"IDE_ADDWIREBANKFUNDSTATUS", "Open"},
            {"IDE_ADDWIREBANKSWIFTNO", code},
            {"IDE_ADDWIREBANKABAROUTINGNO", ""},
            {"IDE_ADDWIREBANKSORTINGCODENO", code},
            {"IDE_ADDWIREBANKCODE", code},
        };
        // The bank's name is the name of the chunk, and the items inside carry the names of the
        // form's controls they fill.
        m_node->NewChunk(KSTRING, name.c_str(), KEND);
        for (const auto& [keyword, text] : items)
            m_node->NewItem(keyword, KSTRING, text.c_str(), KEND);
        m_node->ExitChunk();
    }
    m_node->ExitChunk();
}
