// Fuzz target: raw packets of the user-process link as the client's receiver
// takes them. The input is one packet, and then the packets between its
// bytes 0xFF; every second one arrives after the waiting message was shown.
// The record's texts always end inside their fields, the icon lies on the
// strip, the queue stays bounded, and a forced quit that was taken is in the
// record or still waiting.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "CServerMessages.h"
#include "corekit/testing/ProcessGlobals.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckRecord(const TServerMsg& record)
{
    Check(std::memchr(record.title, '\0', sizeof(record.title)) != nullptr);
    Check(std::memchr(record.text, '\0', sizeof(record.text)) != nullptr);
    Check(record.icon < kServerMsgIconCount);
    Check(record.pending == 0 || record.pending == 1);
}

bool IsMsg(const uint8_t* data, size_t size)
{
    return size >= 3 && std::memcmp(data, "Msg", 3) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    CServerMessages messages;
    messages.MakeRecord();
    TServerMsg* record = messages.GetRecord();

    // The whole input, in a block of exactly its size.
    const std::vector<uint8_t> whole(data, data + size);
    const long taken = messages.HandleRawData(whole.data(), whole.size());
    Check(taken == ((size == 5 && std::memcmp(data, "Ping", 5) == 0) || IsMsg(data, size) ? 1 : 0));
    CheckRecord(*record);
    Check(record->pending == (IsMsg(data, size) ? 1 : 0));

    bool quitTaken = IsMsg(data, size) && size > 3 && data[3] == kServerMsgLeaveCasino;
    size_t start = 0;
    int count = 0;
    for (size_t i = 0; i <= size; ++i) {
        if (i < size && data[i] != 0xFF)
            continue;
        const std::vector<uint8_t> packet(data + start, data + i);
        if (count++ % 2)
            record->pending = 0;
        messages.HandleRawData(packet.data(), packet.size());
        quitTaken = quitTaken || (IsMsg(packet.data(), packet.size()) && packet.size() > 3 && packet[3] == 3);
        CheckRecord(*record);
        Check(messages.QueuedCount() <= CServerMessages::kMaxQueued);
        start = i + 1;
    }
    // Showing every waiting message in turn reaches the quit.
    bool quitSeen = record->action == kServerMsgLeaveCasino;
    for (size_t n = 0; n <= CServerMessages::kMaxQueued; ++n) {
        record->pending = 0;
        messages.Pump();
        quitSeen = quitSeen || record->action == kServerMsgLeaveCasino;
        CheckRecord(*record);
    }
    Check(messages.QueuedCount() == 0);
    Check(!quitTaken || quitSeen);
    return 0;
}
