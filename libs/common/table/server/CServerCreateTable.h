#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The server half of a private table's creation handshake on the
// seat-allocation node. The table waits for its reserved player's "Reserve",
// then for his "OptionsAnswer", hands the options to the game's parse
// function and answers "Options" with "Answer" 1 (accepted) or 0 (refused,
// after which a new "Reserve" is awaited). The server table owns it and runs
// Handler in its idle round state while the table is reserved.
//
// Waits: the creator has kStartWaitMs to send "Reserve"; once the table's
// options time-out has passed without options he is sent "Options_TimeOut",
// and after kAfterTimeOutWaitMs more without options the handshake fails.
//
// Who asks: "Reserve" and "OptionsAnswer" count only when they came on the
// reserved player's link (the server table given to SetRequestTable says
// whose link a packet came on); others stay unread and are dropped by the
// table once it is created.

class CCommNode;
class CKCBL;
class CServerTableBase;

// The game's reader of the creator's options: the received packet positioned
// at its "OptionsAnswer" item, the number of "Cntrl" items, the rejected
// flag to set to 1 to refuse the options, the user pointer given with
// SetParseFunction (the server table). 0 is a parse error.
using TOptionsParser = long (*)(CKCBL* packet, long count, long* rejected, void* user);

class CServerCreateTable {
public:
    static constexpr unsigned long kStartWaitMs = 45000;
    static constexpr unsigned long kAfterTimeOutWaitMs = 45000;
    // More "Cntrl" items than any options script holds: the count is refused.
    static constexpr long kMaxOptions = 64;

    // The node is not owned.
    long Init(CCommNode* node);
    long SetReserveId(unsigned long playerId);
    // user is handed to the parser (the games give their server table).
    long SetParseFunction(void* user, TOptionsParser parser);
    // The server table that owns the handshake: its links say who sent a
    // packet, and its options time-out bounds the wait for the options.
    long SetRequestTable(CServerTableBase* table);
    long Exit();

    // One step; *done is 1 once the options were accepted, else left alone.
    // 0 with the current error when a step failed.
    long Handler(long* done);

    long GetCreateState() const { return createState; }

    CCommNode* node = nullptr;
    long createState = 0;
    unsigned long reserveId = 0;
    void* user = nullptr;
    unsigned long startTime = 0; // ms
    // When the options wait began; kTimeOutSent once "Options_TimeOut" went.
    unsigned long optionsStartTime = 0;
    TOptionsParser parser = nullptr;

private:
    static constexpr unsigned long kTimeOutSent = static_cast<unsigned long>(-1);

    long WaitStart();
    long WaitOptions();
    long SendAnswer(long answer);
    long SendTimeOut();
    // Peeks the waiting packets for the first that holds keyword and came
    // from the reserved player; it is left in the node's receive document
    // and taken out of the queue. 0 when there is none.
    long TakePacket(const char* keyword);

    CServerTableBase* m_requestTable = nullptr;
    unsigned long m_timeOutSentAt = 0;
};

COMMON_PUBLIC_END
