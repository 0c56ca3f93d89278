// Fuzz target: stored round packets of arbitrary text, edited for a player
// and bounded as the server table's log does, and each packet as one player
// may see it: never a crash, never more than the log's bounds, and a
// player's view holds no other player's private chunk.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/table/server/CPacketLog.h"
#include "corekit/testing/ProcessGlobals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    if (size < 2)
        return 0;
    // The first byte picks the player and the edit; the rest are packets
    // separated by zero bytes.
    const unsigned long player = data[0] & 0x3f;
    const bool except = (data[0] & 0x40) != 0;
    const bool withPrivate = (data[0] & 0x80) != 0;
    CPacketLog log;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    for (size_t start = 0; start <= rest.size();) {
        size_t end = rest.find('\0', start);
        if (end == std::string::npos)
            end = rest.size();
        if (!log.Store(rest.c_str() + start, static_cast<long>(end - start)))
            std::abort();
        // A player's view holds nothing more to take out.
        std::string own;
        std::string again;
        if (CPacketLog::PacketForPlayer(rest.c_str() + start, static_cast<long>(end - start), player, &own)
            && !own.empty() && CPacketLog::PacketForPlayer(own.c_str(), static_cast<long>(own.size()), player, &again))
            std::abort();
        start = end + 1;
    }
    if (except)
        log.ErasePacketsExceptForPlayer(player, 1, withPrivate ? 1 : 0);
    else
        log.ErasePacketsForPlayer(player, 1, withPrivate ? 1 : 0);
    if (log.GetCount() > CPacketLog::kMaxPackets || log.GetBytes() > CPacketLog::kMaxBytes)
        std::abort();
    size_t bytes = 0;
    for (size_t i = 0; i < log.GetCount(); ++i)
        bytes += log.Get(i).size();
    if (bytes != log.GetBytes())
        std::abort();
    return 0;
}
