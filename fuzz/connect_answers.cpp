// Fuzz target: one packet of the casino server or of the user process as the
// real-money connection reads it: raw answers to "MayEnter",
// "RequestUserProcess" and "PingPong", and the same bytes as a node packet
// of the restore of an unfinished game. Whatever is kept stays within its
// bounds.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CReconnect.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/ProcessGlobals.h"
#include "common/core/xConnectAnswers.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    if (size > (1u << 20))
        return 0;
    const std::string_view text = xConnectAnswerText(data, static_cast<long>(size));
    Check(text.size() <= size);
    std::string refusal;
    if (!xConnectParseAdmission(text, refusal))
        Check(refusal.size() <= kConnectRefusalMax);
    std::string host;
    long port = 0;
    if (xConnectParseUserProcess(text, host, port)) {
        Check(!host.empty() && host.size() <= kConnectHostMax);
        Check(port >= 1 && port <= 65535);
        for (char c : host)
            Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
        xConnectTrustedHost(host, "127.0.0.1", "up.example.org;localhost");
    }
    xConnectParsePing(text);

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CKCBL packet;
    packet.Import(bytes.c_str(), static_cast<long>(bytes.size()));
    const TReconnectAnswer answer = ReadReconnectAnswer(&packet);
    Check(std::isfinite(answer.amount));
    Check(answer.message.size() <= kMaxQuestionReason);
    if (answer.kind == TReconnectAnswer::kCreateFailed)
        Check(answer.message.size() <= kMaxCreateReason);
    return 0;
}
