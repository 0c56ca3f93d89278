// The server table's side of a process-manager link: the table connects to
// its manager, takes the manager's commands (join requests, crashed and
// quitting players, server messages) and tells it of its players and seats.
// No program of the system gives a table a manager.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "common/table/CPlayerConnection.h"
#include "common/table/CProcessClient.h"
#include "common/table/server/CServerTableBase.h"
#include "common/table/xTableItems.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "db/c2dbRecords.h"

namespace {

// The manager's join data comes at most this often.
constexpr unsigned long kJoinDataTrigMs = 3000;
// Join requests waiting for the owner's answer; more are answered no.
constexpr long kMaxQueuedRequests = 32;

constexpr const char* kWhoPass = "CServerTableBase::ManagerPass:";

// A player id as the manager writes it: decimal, 1 to 2^32 - 1.
bool ParseId(const char* text, unsigned long* id)
{
    // strtoull would accept leading blanks and a sign, and would turn "-1" into a huge number.
    // Asking for a digit first rules both out, along with null and empty text.
    if (!text || *text < '0' || *text > '9')
        return false;
    // strtoull sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure.
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    // The end check refuses trailing text such as "12x". 4294967295 passes and 4294967296 is
    // refused. On failure *id is left untouched.
    if (errno != 0 || *end != '\0' || value == 0 || value > 0xffffffffull)
        return false;
    *id = static_cast<unsigned long>(value);
    return true;
}

// snprintf ends the text with a zero within size, so a long text is cut: with size 4, "Peter"
// becomes "Pet". Null is copied as an empty text.
void CopyCut(char* to, size_t size, const char* from)
{
    std::snprintf(to, size, "%s", from ? from : "");
}

} // namespace

long CServerTableBase::ManagerInit(long managerFlag, long logFlag)
{
    // The mode is set before the checks, so it stays 1 even when the rest of the initialization
    // fails.
    mode = 1;
    if (!managerAddress || !managerAddress[0] || managerPort == 0)
        return xErrorf("%s", "CServerTableBase::Init: processmanager ip and port is not initialized");
    // A repeated call replaces the earlier client. If the allocation then fails, the pointer is
    // null and the other manager methods treat the table as having no client.
    delete processClient;
    processClient = new (std::nothrow) CProcessClient;
    if (!processClient)
        return xErrorf("%s", "CServerTableBase::Init: Couldn't allocate memory for processclient");
    processClient->SetManagerIPPort(managerAddress, managerPort);
    if (!processClient->Initialize(managerFlag, PROCESSTYPE_TABLE, logFlag))
        return xErrorf("%s", "CServerTableBase::Init: Processclient initialize failed!");
    return 1;
}

void CServerTableBase::ManagerExit()
{
    if (!processClient)
        return;
    processClient->Ticker();
    delete processClient;
    // Null is the mark for "no manager" that the other methods test, so calls after this one do
    // nothing and return 1.
    processClient = nullptr;
}

long CServerTableBase::ManagerCommand(const char* command)
{
    // Having no client is success, so callers need not ask whether the table has a manager.
    if (!processClient)
        return 1;
    return processClient->SendData(command);
}

long CServerTableBase::ManagerUserCommand(const char* command, unsigned long playerId)
{
    if (!processClient)
        return 1;
    char id[16];
    std::snprintf(id, sizeof(id), "%lu", playerId);
    const c2dbUser* user = FindUser(playerId, "CServerTableBase::ManagerUserCommand:");
    // sizeof looks at the type only, so this is valid even when user is null. An unknown player
    // goes out with his id and an empty nick.
    char nick[sizeof(user->nick) + 1];
    CopyCut(nick, sizeof(nick), user ? user->nick : "");
    // The data strings are added first, id before nick, and SendData then sends them under the
    // command's name.
    processClient->AddDataString(id);
    processClient->AddDataString(nick);
    return processClient->SendData(command);
}

long CServerTableBase::ManagerRequestAnswer(long request, long answer)
{
    if (!processClient)
        return 1;
    char id[16];
    // The id is kept as a long, which is negative for large ids where long has 32 bits. Going
    // through uint32_t restores it: -1 is written as 4294967295.
    std::snprintf(id, sizeof(id), "%lu", static_cast<unsigned long>(static_cast<uint32_t>(request)));
    processClient->AddDataString(id);
    processClient->AddDataString(answer ? "1" : "0");
    return processClient->SendData(kPmRequestAnswerCommand);
}

// Handles at most one manager command, one queued join request and one join-data trigger per call.
// It returns 0 only when the process client no longer allows running; other failures are logged or
// answered no, and the pass goes on.
long CServerTableBase::ManagerPass()
{
    if (!processClient)
        return 1;
    processClient->Ticker();
    if (!processClient->AllowRunning())
        return xErrorf("%s",
            "CServerTableBase::ServerHandler: We aren't allowed to run by ProcessClient! NORMAL "
            "TERMINATION!");

    const long command = processClient->PacketPending();
    // These three commands share the player id as their first field, so it is read and checked
    // once for all of them.
    if (command == kPmRequestPermission || command == kPmRemoveCrashedUser || command == kPmUserQuit) {
        unsigned long id = 0;
        const char* field = processClient->GetDataString();
        if (!ParseId(field, &id)) {
            xErrorf("%s The manager's command %ld names no player (\"%.20s\")", kWhoPass, command, field ? field : "");
        } else if (command == kPmRemoveCrashedUser) {
            DoReconnect(id);
        } else if (command == kPmUserQuit) {
            SendExitSignal(id);
        } else if (tableOwner) {
            // The fields are taken one after the other, so the reason can be read only after the
            // id.
            const char* reason = processClient->GetDataString();
            // A null user stands for each ground to refuse: the owner is not seated, there is no
            // queue, 32 requests already wait, or the player cannot be found.
            const c2dbUser* user
                = IsPlayerSeated(tableOwner) && requestQueue && requestQueue->GetNumNodes() < kMaxQueuedRequests
                ? FindUser(id, kWhoPass)
                : nullptr;
            auto* request = user ? new (std::nothrow) TJoinRequest {} : nullptr;
            if (request) {
                request->playerId = id;
                CopyCut(request->nick, sizeof(request->nick), user->nick);
                CopyCut(request->reason, sizeof(request->reason), reason);
            }
            // After a successful insert the queue holds the request. Otherwise it still belongs to
            // this code and is deleted, which does nothing for null, and the manager gets a no.
            if (!request || !requestQueue->InsertLast(request)) {
                delete request;
                ManagerRequestAnswer(static_cast<long>(id), kAnswerNo);
            }
        }
    } else if (command == kPmServerMsg) {
        char text[kServerMsgLineLength + 1];
        CopyCut(text, sizeof(text), processClient->GetDataString());
        // A server message that cannot be sent is logged and does not end the pass.
        if (!playerNode || !playerNode->SendInit() || !playerNode->NewItem(kItemServerMsg, KSTRING, text, KEND)
            || !playerNode->SendVIVUPacket())
            xErrorf("%s playerNode: the server message cannot be sent", kWhoPass);
    }

    // The queued join requests, one at a time, to the table's owner.
    if (requestId == 0 && requestQueue && requestQueue->First()) {
        auto* request = static_cast<TJoinRequest*>(requestQueue->Get());
        // This takes the entry off the queue but leaves the request object alive; it is used below
        // and freed at the end of the block.
        requestQueue->Delete();
        // The owner may have left while the request was waiting, so his seat is checked again.
        if (tableOwner && IsPlayerSeated(tableOwner)) {
            CCommNode* node = slotAllocNode;
            if (node && node->SendInit()
                && xAddJoinRequest(*node, tableOwner, static_cast<long>(request->playerId), request->nick,
                    request->reason, "CServerTableBase::ManagerPass: slotAllocNode")
                && node->SendVIVUPacket())
                requestId = static_cast<long>(request->playerId);
            else
                ManagerRequestAnswer(static_cast<long>(request->playerId), kAnswerNo);
        } else {
            ManagerRequestAnswer(static_cast<long>(request->playerId), kAnswerNo);
        }
        delete request;
    }

    if (joinDataPending) {
        const unsigned long now = xGetTime();
        // The first trigger goes at once. After one sent at 10000, a change at 11000 stays pending
        // until a pass at 13000 or later, so it is delayed and not lost.
        if (!m_joinDataTrigSent || xTimeDiff(m_lastJoinDataTrig, now) >= kJoinDataTrigMs) {
            ManagerCommand(kPmDbSeatTrig);
            m_lastJoinDataTrig = now;
            m_joinDataTrigSent = true;
            joinDataPending = 0;
        }
    }
    return 1;
}
