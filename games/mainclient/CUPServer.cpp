/*
 * Answers one client's requests, at most one packet a call, from the play-for-fun database.
 * Process picks the set of requests by the login state; the chosen dispatcher receives a packet,
 * searches it for known keywords, runs the matching handlers and then frees it. An answer is built
 * between SendInit and SendVIVUPacket, and handlers that use the database first drop messages left
 * by earlier requests. They share m_record, which a login loads and later requests refresh or
 * edit, and m_userId, which names the row to work on. Start must have returned 1 before Process is
 * called, because handlers use the database untested.
 */
#include "CUPServer.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"
#include "db/CDBConn.h"

namespace {

const char* const kLogFile = "UserProc.LOG";
const char* const kObjectName = "UserProcessInfoNode";
const char* const kNodeName = "InfoNode";
const char* const kConnectionType = "UserProcess";

// The texts from here down to kNoTicket are sent to the client in "Message" items; the three
// kNamePass...Failed texts after them go to xErrorf only.
const char* const kNotAlphanumeric = "Username may only consist of alphanumeric charachters\n";
const char* const kCheckDatabaseError = "DataBase error, please contact the administrator...\n";
const char* const kNameExists = "This name allready exists! please, choose another one.\n";
const char* const kWrongLogin = "Wrong username or password.\n";
const char* const kCreateFailed = "DatabaseError, please contact the administrator.\n";
const char* const kNoName = "Unable to parse login information!\n";
const char* const kNoOldNamePass = "Unable to get old name / pass";
const char* const kNamePassNotStored = "Unable to update database with new name / pass";
const char* const kNamePassRefused = "Unable to set new name / pass";
const char* const kUpdateRefused = "Unable to update user information.\n";
const char* const kTopUpFailed = "Unable to add play money to your account, please contact the administrator.\n";
const char* const kNoTicket = "Unable to give you a seat at this table now, please try again.\n";

const char* const kNamePassInitFailed =
    "CUPServer::NodeProcessingPostLogin: Unable to send NamePassChange VIVU packet. (Node->SendInit failed)";
const char* const kNamePassItemFailed =
    "CUPServer::NodeProcessingPostLogin: Unable to send NamePassChange VIVU packet. (Node->sendVIVU.NewItem failed)";
const char* const kNamePassSendFailed =
    " CUPServer::NodeProcessingPostLogin: Unable to send NamePassChange VIVU packet on node (Node->SendVIVUPacket failed";

// The text of a record field, which need not be terminated inside its width.
template <size_t N> std::string Field(const char (&field)[N])
{
    // The length is bounded by the width, so a text that fills all N characters without a
    // terminator is read whole and not beyond.
    return std::string(field, strnlen(field, N));
}

// Stores a text cut to the field: at most its width less one, then the terminator.
template <size_t N> void StoreField(char (&field)[N], const char* text)
{
    // With a field of 8, "ABCDEFGHIJ" gives length 7: seven letters are copied and the last byte
    // becomes the terminator. A shorter text clears the whole rest, so nothing of an older, longer
    // value stays in the record. The text must not be null.
    const size_t length = strnlen(text, N - 1);
    std::memcpy(field, text, length);
    std::memset(field + length, 0, N - length);
}

bool IsAlphanumeric(const char* name)
{
    // isalnum is defined only for unsigned char values and EOF, so a plain char above 127 must not
    // reach it as a negative number.
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(name); *c; ++c)
        if (!std::isalnum(*c))
            return false;
    return true;
}

// A value of the request's item as text: present and not an array.
const char* TextValue(CKCBL* item, long index)
{
    // The count is tested first, so the type of a value past the end is not asked for. Null stands
    // for both a missing value and one of another type; callers cannot tell the two apart.
    if (index >= item->GetNumStrings() || item->GetDataType(index) != 2)
        return nullptr;
    return item->GetString(index);
}

// Reads the current item's values in order into a record, stopping for good
// at the first value that is missing or not of its type.
class CValueReader {
public:
    explicit CValueReader(CKCBL* item) : m_item(item) {}

    template <size_t N> void Text(char (&field)[N])
    {
        const char* value = Next() ? TextValue(m_item, m_index) : nullptr;
        if (Take(value != nullptr))
            StoreField(field, value);
    }
    // A skipped value still holds a position: it must be there and be a text, or the reader stops
    // as it does for a stored one.
    void SkipText() { Take(Next() && TextValue(m_item, m_index)); }
    void Long(int32_t& field)
    {
        int value = 0;
        if (Take(Next() && m_item->GetLong(m_index, &value)))
            field = value;
    }
    void SkipULong()
    {
        unsigned long value = 0;
        Take(Next() && m_item->GetULong(m_index, &value));
    }
    void Bool(int32_t& field)
    {
        int value = 0;
        if (Take(Next() && m_item->GetBool(m_index, &value)))
            field = value ? 1 : 0;
    }

private:
    bool Next() const { return m_reading; }
    // The index moves only after a success, and the first failure turns m_reading off, so later
    // calls no longer look at the item. If values 0 and 1 are texts and value 2 is a number,
    // userName and password are stored, the index stays at 2, and firstName and everything after
    // it keep what they held.
    bool Take(bool read)
    {
        if (!read) {
            m_reading = false;
            return false;
        }
        ++m_index;
        return true;
    }

    CKCBL* m_item;
    long m_index = 0;
    bool m_reading = true;
};

// The sixteen texts that both forms of "SetUserInfo" begin with.
void ReadUserTexts(CValueReader& values, c2dbUser& user)
{
    // The order of these lines is the order of the values in the request, indexes 0 to 15. Adding,
    // dropping or moving one shifts the later fields in both callers, whose own values start at
    // index 16.
    values.Text(user.userName);
    values.Text(user.password);
    values.Text(user.firstName);
    values.Text(user.middleName);
    values.Text(user.lastName);
    values.Text(user.address1);
    values.Text(user.address2);
    values.Text(user.address3);
    values.Text(user.postalCode);
    values.Text(user.city);
    values.Text(user.state);
    values.Text(user.countryCode);
    values.Text(user.phone);
    values.Text(user.email);
    values.Text(user.nick);
    values.Text(user.profileText);
}

// Positions the packet at the request; searches always start at its first item.
bool FindRequest(CKCBL* packet, const char* keyword)
{
    // Rewinding before the search makes the result independent of where an earlier handler left
    // the packet. On success the packet stays at the found item, which is where the handlers read
    // value 0, 1 and so on.
    packet->MainChunk();
    packet->FirstItem();
    return packet->FindItem(keyword) != 0;
}

} // namespace

CUPServer::CUPServer() = default;

// The constructor and destructor are defined here because the header only forward-declares
// CCommNode and CDBConn, and unique_ptr needs the complete types to delete them.
CUPServer::~CUPServer() = default;

long CUPServer::Start(long, unsigned long nodeId)
{
    m_nodeId = nodeId;
    // The nothrow form gives null instead of an exception, so a lack of memory can be reported
    // through the return value like the other failures.
    m_node.reset(new (std::nothrow) CCommNode());
    if (!m_node)
        return xErrorf("%s", "CUPServer::Start: No memory for the node");
    if (!m_node->SetLogFileName(kLogFile) || !m_node->SetLog(0) || !m_node->SetId(nodeId)
        || !m_node->SetName(kNodeName) || !m_node->SetObjName(kObjectName) || !m_node->InitCommNode(2))
        return 0;
    m_node->GetRecvKCBL()->RestartMode(0);
    m_db.reset(new (std::nothrow) CDBConn());
    if (!m_db)
        return xErrorf("%s", "CUPServer::Start: No memory for the database");
    if (!m_db->Init())
        return 0;
    // The file store ignores where and as whom it connects.
    return m_db->Connect("", "", "", kConnectionType) ? 1 : 0;
}

std::string CUPServer::GetNick() const
{
    return Field(m_record.nick);
}

long CUPServer::Exit()
{
    if (m_db)
        m_db->Exit();
    return 1;
}

void CUPServer::LogOut()
{
    // State 0 sends the next packet to the requests before login, and the id -1 makes
    // MakeTableTicket refuse. Only the flag copied at login is cleared here; m_reportUnfinished,
    // the host's setting, stays and is copied again at the next login.
    m_loginState = 0;
    m_userId = -1;
    m_record = c2dbUser{};
    m_unfinishedGame = 0;
}

long CUPServer::Process()
{
    if (!m_node)
        return 1;
    // The state is looked at once, before the packet is received. A packet that carries both
    // "Login" and "BalanceCheck" therefore gets its login served but not its balance, even when
    // the login succeeds.
    if (m_loginState == 0)
        NodeProcessingPreLogin();
    else
        NodeProcessingPostLogin();
    return 1;
}

void CUPServer::NodeProcessingPreLogin()
{
    if (!m_node->IsDataAvailable() || !m_node->RecvVIVUPacket())
        return;
    CKCBL* packet = m_node->GetRecvKCBL();
    // These are separate tests and not a chain of else, so a packet with several requests gets an
    // answer packet for each, in the order of the tests and not in the order of its items.
    if (FindRequest(packet, "UsernameCheck"))
        ServeUsernameCheck(packet, false);
    if (FindRequest(packet, "Login"))
        ServeLogin(packet);
    if (FindRequest(packet, "SetUserInfo"))
        ServeNewUser(packet);
    m_node->RecvVIVUFree();
}

void CUPServer::NodeProcessingPostLogin()
{
    if (!m_node->IsDataAvailable() || !m_node->RecvVIVUPacket())
        return;
    CKCBL* packet = m_node->GetRecvKCBL();
    if (FindRequest(packet, "GetPlayerInfo"))
        ServeGetPlayerInfo(packet);
    if (FindRequest(packet, "GetUserInfo"))
        ServeGetUserInfo();
    if (FindRequest(packet, "NamePassChange"))
        ServeNamePassChange(packet);
    if (FindRequest(packet, "UsernameCheck"))
        ServeUsernameCheck(packet, true);
    if (FindRequest(packet, "SetUserInfo"))
        ServeUpdateUser(packet);
    if (FindRequest(packet, "BalanceCheck"))
        ServeBalanceCheck();
    // The hook is called once, even for a packet that holds both requests. The packet then stands
    // at "JoinTable" if there is one, otherwise at "CreateTable". Without the hook the two are
    // answered separately below, under different answer names.
    if (m_tables && (FindRequest(packet, "JoinTable") || FindRequest(packet, "CreateTable")))
        m_tables(packet, m_node.get());
    if (!m_tables && FindRequest(packet, "JoinTable"))
        ServeTableRequest(packet, "RequestAnswer");
    if (!m_tables && FindRequest(packet, "CreateTable"))
        ServeTableRequest(packet, "ProcessCreated");
    // "UserQuit" is recognised and needs nothing: the client ends on its own.
    if (m_extra)
        m_extra(packet, m_node.get());
    // Freed last, because the handlers and both hooks work on this packet. The extra hook gets it
    // wherever the last search ended, so it has to search for its own request.
    m_node->RecvVIVUFree();
}

// --- before and after login -----------------------------------------------------------

void CUPServer::ServeUsernameCheck(CKCBL* request, bool loggedIn)
{
    DropOldErrors();
    const char* name = TextValue(request, 0);
    m_node->SendInit();
    m_node->NewItem("UsernameCheck", KEND);
    // Before login a name must pass the character test first; after it the
    // database is asked at once. An empty name passes the test.
    const char* refusal = nullptr;
    if (!name)
        refusal = kNoName;
    else if (!loggedIn && !IsAlphanumeric(name))
        refusal = kNotAlphanumeric;
    // The database is asked only when no earlier test refused the name. A return of 0 means that
    // the call failed; found tells whether the name is taken.
    if (!refusal) {
        long id = 0;
        long found = 0;
        if (!m_db->GetUserId(name, &id, &found))
            refusal = kCheckDatabaseError;
        else if (found)
            refusal = kNameExists;
    }
    if (refusal)
        m_node->NewItem("Message", KSTRING, refusal, KEND);
    else
        m_node->NewItem("Success", KEND);
    m_node->SendVIVUPacket();
}

// --- before login ---------------------------------------------------------------------------

void CUPServer::ServeLogin(CKCBL* request)
{
    DropOldErrors();
    const char* name = TextValue(request, 0);
    const char* password = TextValue(request, 1);
    m_node->SendInit();
    m_node->NewItem("Login", KEND);

    long id = 0;
    long found = 0;
    bool recordRead = false;
    bool topUpFailed = false;
    // A call that works but finds nobody leaves found at 0, so a failed call and a wrong name or
    // password get the same text.
    if (m_db->UserLogin(name, password, 0, 0, 0, &id, nullptr, 0, 0, &found) && found) {
        c2dbUser* record = &m_record;
        recordRead = m_db->GetUserInfo(id, &record, nullptr) != 0;
        const double cash = m_record.cash;
        // Both amounts are compared as whole cents. With a threshold of 0.0, a balance of 0.004
        // rounds to 0 and is topped up, while 0.01 rounds to 1 and is not. The isfinite test has
        // to be there because a comparison with NaN is false and would skip the top-up. The record
        // is read again afterwards, so that the answer shows the new balance.
        if (recordRead && (!std::isfinite(cash) || std::round(cash * 100.0) <= std::round(m_threshold * 100.0))) {
            topUpFailed = !TopUp();
            recordRead = m_db->GetUserInfo(id, &record, nullptr) != 0;
        }
        // A balance that is still no amount is never handed to the client.
        if (recordRead && !std::isfinite(m_record.cash))
            recordRead = false;
        m_unfinishedGame = m_reportUnfinished;
    } else {
        m_node->NewItem("Message", KSTRING, kWrongLogin, KEND);
        found = 0;
        m_loginState = 0;
    }
    if (topUpFailed)
        m_node->NewItem("Message", KSTRING, kTopUpFailed, KEND);

    // A failed top-up alone does not stop the login: the answer then holds its "Message" item
    // followed by "Success". What stops it is a record that could not be read or has no finite
    // balance.
    if (found && recordRead) {
        m_node->NewItem("Success", KLONG, static_cast<long>(m_record.id), KDOUBLE, m_record.cash, KSTRING,
                        Field(m_record.nick), KSTRING, Field(m_record.countryCode), KLONG,
                        static_cast<long>(m_record.gender), KLONG, static_cast<long>(m_record.icon), KLONG,
                        m_unfinishedGame, KSTRING, m_loginMessage.c_str(), KEND);
        m_loginState = 1;
        m_userId = m_record.id;
    } else {
        // A wrong password also comes here; SendError adds nothing to the message above when the
        // database has queued none.
        SendError("NodeProcessingPreLogin");
        m_loginState = 0;
    }
    m_node->SendVIVUPacket();
}

bool CUPServer::TopUp()
{
    // A balance that is not a number is repaired by the booking itself: the
    // database books the top-up onto nothing and logs it.
    long ok = 0;
    // Needs m_record.id, so the record must have been read before. The call can work and still not
    // book, hence the second test on ok.
    return m_db->IncUserCash(m_record.id, static_cast<double>(m_topUp), kTopUpLogCode, &ok, 0) && ok;
}

void CUPServer::ServeNewUser(CKCBL* request)
{
    DropOldErrors();
    // The record is emptied first, so values after a gap in the request reach CreateUser as empty
    // texts and zeros and not as remains of an earlier user. Creating a user does not log in:
    // m_loginState stays 0 and the client has to send "Login".
    m_record = c2dbUser{};
    CValueReader values(request);
    ReadUserTexts(values, m_record);
    values.SkipText(); // the client sends an empty text here
    values.SkipText(); // and the campaign code
    // The two skipped texts were indexes 16 and 17, so the birth date is 18, gender, age and icon
    // are 19 to 21, the customer number is 22 and the flag is 23.
    values.Text(m_record.birthDate);
    values.Long(m_record.gender);
    values.Long(m_record.age);
    values.Long(m_record.icon);
    values.SkipULong(); // the customer number
    values.Bool(m_record.optionFlag);

    long ok = 0;
    const bool created = m_db->CreateUser(&m_record, 0, 0, 0, &ok) && ok;
    m_node->SendInit();
    m_node->NewItem("SetUserInfo", KEND);
    if (created)
        m_node->NewItem("Success", KEND);
    else
        m_node->NewItem("Message", KSTRING, kCreateFailed, KEND);
    m_node->SendVIVUPacket();
}

// --- after login ----------------------------------------------------------------------------

void CUPServer::ServeGetPlayerInfo(CKCBL* request)
{
    const char* nick = TextValue(request, 0);
    if (!nick)
        return;
    DropOldErrors();
    long id = 0;
    long found = 0;
    // Another player's data goes into a local record. Reading it into m_record would replace the
    // logged-in player's data, which GetNick and ServeUpdateUser rely on.
    c2dbUser player{};
    c2dbUser* record = &player;
    const bool read = m_db->GetUserIdNick(nick, &id, &found) && found && m_db->GetUserInfo(id, &record, nullptr);
    m_node->SendInit();
    if (read)
        m_node->NewItem("PlayerInfo", KLONG, static_cast<long>(player.gender), KLONG, static_cast<long>(player.icon),
                        KSTRING, Field(player.nick), KLONG, static_cast<long>(player.age), KSTRING,
                        Field(player.countryCode), KSTRING, Field(player.profileText), KEND);
    else
        SendError("NodeProcessingPostLogin");
    m_node->SendVIVUPacket();
}

void CUPServer::ServeGetUserInfo()
{
    DropOldErrors();
    // Reading into m_record also refreshes what GetNick, GetGender and GetIcon return. The values
    // below carry no names, so their order is part of the protocol with the client.
    c2dbUser* record = &m_record;
    m_node->SendInit();
    // The user name and the password never leave the user process.
    if (m_db->GetUserInfo(m_userId, &record, nullptr))
        m_node->NewItem("UserInfo", KSTRING, Field(m_record.firstName), KSTRING, Field(m_record.middleName), KSTRING,
                        Field(m_record.lastName), KSTRING, Field(m_record.address1), KSTRING,
                        Field(m_record.address2), KSTRING, Field(m_record.address3), KSTRING,
                        Field(m_record.postalCode), KSTRING, Field(m_record.city), KSTRING, Field(m_record.state),
                        KSTRING, Field(m_record.countryCode), KSTRING, Field(m_record.phone), KSTRING,
                        Field(m_record.email), KSTRING, Field(m_record.nick), KSTRING, Field(m_record.profileText),
                        KSTRING, Field(m_record.birthDate), KLONG, static_cast<long>(m_record.id), KLONG,
                        static_cast<long>(m_record.gender), KLONG, static_cast<long>(m_record.age), KLONG,
                        static_cast<long>(m_record.icon), KLONG, static_cast<long>(m_record.optionFlag), KEND);
    else
        SendError("NodeProcessingPostLogin");
    m_node->SendVIVUPacket();
}

void CUPServer::ServeNamePassChange(CKCBL* request)
{
    DropOldErrors();
    // A value that is missing leaves the old name or password as it is.
    const char* name = TextValue(request, 0);
    const char* password = TextValue(request, 1);
    const char* answer = nullptr;
    c2dbUser* record = &m_record;
    // The update writes a whole record, so the stored one is read first; otherwise a change of
    // name would also write back whatever older fields m_record still held.
    if (!m_db->GetUserInfo(m_userId, &record, nullptr)) {
        answer = kNoOldNamePass;
    } else {
        if (name)
            StoreField(m_record.userName, name);
        if (password)
            StoreField(m_record.password, password);
        long ok = 0;
        if (!m_db->UpdateUserInfo(m_userId, &m_record, &ok))
            answer = kNamePassNotStored;
        else if (!ok)
            answer = kNamePassRefused;
    }
    if (!m_node->SendInit()) {
        xErrorf("%s", kNamePassInitFailed);
        return;
    }
    // The heading item has to come first, and the || keeps the result from being added when the
    // heading failed. A failed item is only reported; the packet is still sent.
    if (!m_node->NewItem("NamePassChange", KEND)
        || !(answer ? m_node->NewItem("Message", KSTRING, answer, KEND) : m_node->NewItem("Success", KEND)))
        xErrorf("%s", kNamePassItemFailed);
    if (!m_node->SendVIVUPacket())
        xErrorf("%s", kNamePassSendFailed);
}

void CUPServer::ServeUpdateUser(CKCBL* request)
{
    DropOldErrors();
    // The held record is the base: its id and cash stay as they were loaded,
    // and a value that is missing leaves the fields from there on as they are.
    CValueReader values(request);
    // This form has no skipped values: after the texts 0 to 15, the birth date is 16, gender, age
    // and icon are 17 to 19 and the flag is 20.
    ReadUserTexts(values, m_record);
    values.Text(m_record.birthDate);
    values.Long(m_record.gender);
    values.Long(m_record.age);
    values.Long(m_record.icon);
    values.Bool(m_record.optionFlag);

    long ok = 0;
    // The row is chosen by the id from the login and not by anything in the request. A return of 0
    // is a failed call, while ok at 0 is an update the database refused.
    const long stored = m_db->UpdateUserInfo(m_userId, &m_record, &ok);
    m_node->SendInit();
    m_node->NewItem("SetUserInfo", KEND);
    if (!stored)
        m_node->NewItem("Message", KSTRING, kCheckDatabaseError, KEND);
    else if (!ok)
        m_node->NewItem("Message", KSTRING, kUpdateRefused, KEND);
    else
        m_node->NewItem("Success", KEND);
    m_node->SendVIVUPacket();
}

void CUPServer::ServeBalanceCheck()
{
    DropOldErrors();
    double cash = 0.0;
    long found = 0;
    m_node->SendInit();
    m_node->NewItem("BalanceCheck", KEND);
    // The balance is read afresh from the database, since m_record.cash is only as recent as the
    // last read of the record.
    if (m_db->GetUserCash(m_userId, &cash, &found) && found && std::isfinite(cash))
        m_node->NewItem("Success", KDOUBLE, cash, KEND);
    else
        SendError("NodeProcessingPostLogin");
    m_node->SendVIVUPacket();
}

void CUPServer::ServeTableRequest(CKCBL* request, const char* answer)
{
    long tableId = 0;
    request->MainChunk();
    request->FirstItem();
    // The search restarts at the first item, so "TableId" may stand before or after the request's
    // own item.
    const bool named = request->FindItem("TableId") && request->GetLong(0, &tableId);
    // A seat whose ticket cannot be made is not granted: the player could
    // not take it.
    std::string ticket;
    // Without a key the seat is granted even when no table is named, and ticket stays empty. With
    // a key, a missing "TableId" or a failed ticket gives "Answer" 0 and a message. This is
    // settled before SendInit because the answer depends on it.
    const bool granted = !m_tickets.HasKey() || (named && MakeTableTicket(tableId, &ticket));
    m_node->SendInit();
    m_node->NewItem(answer, KEND);
    m_node->NewItem("Answer", KLONG, granted ? 1L : 0L, KEND);
    if (!granted)
        m_node->NewItem("Message", KSTRING, kNoTicket, KEND);
    else if (!ticket.empty())
        m_node->NewItem(kItemTicket, KSTRING, ticket.c_str(), KEND);
    m_node->SendVIVUPacket();
}

long CUPServer::SetTicketKey(const uint8_t* key, size_t length)
{
    return m_tickets.SetKey(key, length);
}

long CUPServer::SetTicketKeyFile(const char* path)
{
    return m_tickets.LoadKeyFile(path);
}

bool CUPServer::MakeTableTicket(long tableId, std::string* ticket)
{
    // The test for a positive id also protects the cast below: the logged-out id -1 would become a
    // huge unsigned number.
    if (m_loginState != 1 || m_userId <= 0) {
        xErrorf("CUPServer: no player is logged in for a ticket to table %ld", tableId);
        return false;
    }
    return m_tickets.Issue(static_cast<unsigned long>(m_userId), tableId,
               CTableTicket::Now() + CTableTicket::kValidSeconds, ticket)
        != 0;
}

long CUPServer::AddTableTicket(CCommNode* node, long tableId)
{
    // Without a key this succeeds before the node is looked at. With one, the caller must be
    // between SendInit and SendVIVUPacket, since the ticket becomes an item of the answer being
    // built.
    if (!m_tickets.HasKey())
        return 1;
    std::string ticket;
    if (!node || !MakeTableTicket(tableId, &ticket))
        return 0;
    if (!node->NewItem(kItemTicket, KSTRING, ticket.c_str(), KEND))
        return xErrorf("CUPServer::AddTableTicket: the ticket to table %ld cannot be added", tableId);
    return 1;
}

// --- database messages ------------------------------------------------------------------------

void CUPServer::SendError(const char* operation)
{
    // GetNextError hands over ownership, so the messages taken here must be deleted.
    TDBError* message = m_db->GetNextError();
    if (!message)
        return;
    if (glb)
        glb->error.SetErrorf("%s: Unable to make db call:%s", operation, message->text);
    // The result is kept in a variable because the text must live until NewItem has used it, and
    // the message is deleted before the result is tested.
    const bool added = m_node->NewItem("Message", KSTRING, message->text, KEND) != 0;
    delete message;
    if (!added) {
        xErrorf("%s", "SendError : Node->sendVIVU.NewItem failed.");
        return;
    }
    // The client gets only the first message; the rest go to the current error. Emptying the queue
    // keeps them out of the next answer.
    while ((message = m_db->GetNextError())) {
        if (glb)
            glb->error.SetErrorf("%s: Unable to make db call:%s", operation, message->text);
        delete message;
    }
}

void CUPServer::DropOldErrors()
{
    // Handlers call this before their own database calls. Without it, SendError could report the
    // failure of an earlier request, because it takes the oldest message first.
    while (TDBError* message = m_db->GetNextError())
        delete message;
}
