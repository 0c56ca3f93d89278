/*
 * Runs a handshake as a small state machine in createState, one step per Handler call. State 0
 * stamps the clock, 1 waits for "Reserve", 3 waits for the options, and 4 or 5 sends the yes or no
 * answer and goes back to 0. WaitStart and WaitOptions get their packets through TakePacket, which
 * leaves the match in the node's receive document, so both must free it on every path. Init and
 * the setters come before the first Handler call.
 */
#include "common/table/server/CServerCreateTable.h"

#include <cstdint>

#include "common/table/server/CServerTableBase.h"
#include "common/table/xNodePeek.h"
#include "common/table/xTableItems.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"

namespace {

// The options wait of a table whose owner set none.
constexpr long kDefaultOptionsTimeOut = 30000;

} // namespace

long CServerCreateTable::Init(CCommNode* given)
{
    node = given;
    createState = 0;
    optionsStartTime = 0;
    return 1;
}

long CServerCreateTable::SetReserveId(unsigned long playerId)
{
    reserveId = playerId;
    return 1;
}

long CServerCreateTable::SetParseFunction(void* userPointer, TOptionsParser function)
{
    user = userPointer;
    parser = function;
    return 1;
}

long CServerCreateTable::SetRequestTable(CServerTableBase* owner)
{
    m_requestTable = owner;
    return 1;
}

long CServerCreateTable::Exit()
{
    node = nullptr;
    createState = 0;
    return 1;
}

long CServerCreateTable::Handler(long* done)
{
    switch (createState) {
    case 0:
        // The start wait is counted from the first Handler call, not from Init, and begins afresh
        // here after an answer was sent.
        startTime = xGetTime();
        createState = 1;
        return 1;
    case 1:
        if (!WaitStart())
            return xErrorf("%s", "CServerCreateTable::Handler: WaitStart failed");
        // WaitStart may just have moved on to state 3, so the state is looked at again. The 32-bit
        // cast keeps the elapsed time right when the clock wraps: from 0xFFFFFF00 to 0x100 is 512
        // ms.
        if (createState == 1 && static_cast<uint32_t>(xGetTime() - startTime) > kStartWaitMs)
            return xErrorf("%s", "CServerCreateTable::Handler: Creator did not handshake within the maximum wait time!");
        return 1;
    case 3:
        if (!WaitOptions())
            return xErrorf("%s", "CServerCreateTable::Handler: WaitOptions failed");
        // A creator who was told the time is up and still sends nothing has
        // gone; the table does not wait for him for ever.
        if (createState == 3 && optionsStartTime == kTimeOutSent
            && static_cast<uint32_t>(xGetTime() - m_timeOutSentAt) > kAfterTimeOutWaitMs)
            return xErrorf("%s", "CServerCreateTable::Handler: No options came after the time-out");
        return 1;
    case 4:
        // A failed send leaves the state at 4, and *done is set only after the answer has gone.
        if (!SendAnswer(kAnswerYes))
            return xErrorf("%s", "CServerCreateTable::Handler: SendOK failed");
        *done = 1;
        createState = 0;
        return 1;
    case 5:
        if (!SendAnswer(kAnswerNo))
            return xErrorf("%s", "CServerCreateTable::Handler: SendOK failed");
        *done = 0;
        createState = 0;
        return 1;
    default:
        return xErrorf("CServerCreateTable::Handler: No step %ld", createState);
    }
}

long CServerCreateTable::TakePacket(const char* keyword)
{
    // Refused packets are freed and the search goes on, so another player's packet at the front
    // does not hide the right one behind it.
    while (node && xTakeWaitingPacket(*node, keyword)) {
        if (!m_requestTable || m_requestTable->IsRequestFrom(node, reserveId))
            return 1;
        xErrorf("CServerCreateTable: %s refused: it did not come from player %lu", keyword, reserveId);
        node->SnoopFreeVIVU();
    }
    return 0;
}

long CServerCreateTable::WaitStart()
{
    if (TakePacket(kItemReserve)) {
        CKCBL& packet = *node->GetRecvKCBL();
        unsigned long id = 0;
        // The result is kept so that the packet is freed before either outcome is handled.
        const bool read = packet.GetItem(kItemId, KULONG, &id, KEND);
        node->SnoopFreeVIVU();
        if (!read)
            return xErrorf("%s", "CServerCreateTable::WaitStart: GetItem 'Id' failed");
        // Another id changes nothing: the state stays 1 and the first start time keeps running.
        if (id == reserveId) {
            createState = 3;
            optionsStartTime = xGetTime();
            return 1;
        }
    }
    return 1;
}

long CServerCreateTable::WaitOptions()
{
    // Options are looked for before the clock, so a packet already waiting counts even when the
    // limit has passed, and also after "Options_TimeOut" was sent.
    if (TakePacket(kItemOptionsAnswer)) {
        CKCBL& packet = *node->GetRecvKCBL();
        long count = 0;
        // The parser reads on from the "OptionsAnswer" item.
        if (!packet.GetItem(kItemOptionsAnswer, KLONG, &count, KEND) || count < 0 || count > kMaxOptions) {
            node->SnoopFreeVIVU();
            return xErrorf("%s", "CServerCreateTable::WaitOptions: Couldn't get number of cntrls");
        }
        if (!parser) {
            node->SnoopFreeVIVU();
            return xErrorf("%s", "CServerCreateTable::WaitOptions: OptionsParser function not set");
        }
        // Only exactly 1 refuses the options; a parser that leaves the flag alone accepts them.
        long rejected = 0;
        const long parsed = parser(&packet, count, &rejected, user);
        node->SnoopFreeVIVU();
        if (!parsed)
            return xErrorf("%s", "CServerCreateTable::WaitOptions: Error parsing options");
        createState = rejected == 1 ? 5 : 4;
        return 1;
    }
    const unsigned long now = xGetTime();
    if (optionsStartTime == kTimeOutSent)
        return 1;
    const long limit = m_requestTable ? m_requestTable->GetOptionsTimeOut() : kDefaultOptionsTimeOut;
    // With a limit of 30000, an elapsed 30000 ms still waits and 30001 sends the time-out.
    if (static_cast<long>(static_cast<uint32_t>(now - optionsStartTime)) > limit) {
        if (!SendTimeOut())
            return 0;
        // The start time now serves as the sent mark, which stops a second message, so the moment
        // of sending needs its own field for Handler's last wait.
        optionsStartTime = kTimeOutSent;
        m_timeOutSentAt = now;
    }
    return 1;
}

long CServerCreateTable::SendAnswer(long answer)
{
    if (!node || !node->SendInit())
        return xErrorf("%s", "CServerCreateTable::SendOk: SendInit failed");
    if (!node->NewItem(kItemOptions, KEND))
        return xErrorf("%s", "CServerCreateTable::SendOk: NewItem 'Options' failed");
    if (!node->NewItem(kItemAnswer, KLONG, answer, KEND))
        return xErrorf("%s", "CServerCreateTable::SendOk: NewItem 'Answer' failed");
    if (!node->SendVIVUPacket())
        return xErrorf("%s", "CServerCreateTable::SendOk: SendVIVUPacket failed");
    return 1;
}

long CServerCreateTable::SendTimeOut()
{
    if (!node || !node->SendInit())
        return xErrorf("%s", "CServerCreateTable::WaitOptions: SendInit failed");
    if (!node->NewItem(kItemOptionsTimeOut, KEND))
        return xErrorf("%s", "CServerCreateTable::WaitOptions: NewItem 'Options_TimeOut' failed");
    if (!node->SendVIVUPacket())
        return xErrorf("%s", "CServerCreateTable::WaitOptions: SendVIVUPacket failed");
    return 1;
}
