#pragma once
// The server's raw packets on the user-process link: "Ping", answered at
// once, and "Msg", a message put in front of the player (their layout in
// common/core/xServerMsgPacket.h). The client owns one TServerMsg record,
// shows its pending message (or lends the record to the game that runs,
// which shows it) and clears the pending flag when shown.
//
// A message that arrives while the record still holds one not yet shown
// waits in a short queue and moves into the record once the pending one was
// shown. A forced quit (action 3) is never lost: a full queue drops an older
// ordinary message first, and a message put into the record while an
// action-3 message there has not been closed yet keeps action 3.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "common/core/TServerMsg.h"

class CCommRemoteClient;
class SXPacket;
class SXPacketCNode;

class CServerMessages {
public:
    // Messages waiting behind the record, at most.
    static constexpr size_t kMaxQueued = 8;

    CServerMessages() = default;
    CServerMessages(const CServerMessages&) = delete;
    CServerMessages& operator=(const CServerMessages&) = delete;
    // Leaves the process's receiver slot when it is this object.
    ~CServerMessages();

    // Makes the record (action 0, icon 0, empty title and text, both flags
    // 0). Until then messages are taken off the link and dropped.
    void MakeRecord();
    // The record, owned here and lent to games; null before MakeRecord.
    TServerMsg* GetRecord() { return m_hasRecord ? &m_record : nullptr; }

    // The link the "Ping" answer goes on (borrowed; null: no answer).
    void SetLink(CCommRemoteClient* link) { m_link = link; }

    // One raw packet's data (without the link's header): 1 when it was a
    // "Ping" or a "Msg" and is taken, 0 when it is left to the library.
    long HandleRawData(const uint8_t* data, size_t length);
    // Moves the next waiting message into the record when the record's
    // message has been shown (its pending flag cleared). The client's 100 ms
    // timer calls it before it looks at the pending flag.
    void Pump();
    size_t QueuedCount() const { return m_queue.size(); }

    // RawDataCallback reaches this object once it is the process's receiver.
    static void SetProcessReceiver(CServerMessages* receiver);
    static CServerMessages* GetProcessReceiver();

private:
    struct TMessage {
        uint8_t action;
        uint8_t icon;
        std::string title;
        std::string text;
    };

    static TMessage Parse(const uint8_t* data, size_t length);
    void Receive(TMessage message);
    void Enqueue(TMessage message);
    void PutIntoRecord(const TMessage& message);

    TServerMsg m_record{};
    bool m_hasRecord = false;
    std::deque<TMessage> m_queue;
    CCommRemoteClient* m_link = nullptr;
};

// The packet callback of the user-process link: "Ping" and "Msg" raw packets
// go to the process's receiver and are taken (keep 0); everything else is
// kept (keep 1) and goes on as usual. Always 1.
long RawDataCallback(SXPacket* packet, SXPacketCNode* node, long* keep);
