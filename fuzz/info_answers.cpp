// Fuzz target: one raw packet of an info server read as every answer the
// client waits for (admission, addresses with the proxy part and the
// configuration list, file map size) and as a packed file map. Whatever is
// kept stays within its bounds.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/info/xInfoAnswers.h"
#include "corekit/testing/ProcessGlobals.h"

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
    std::string_view text;
    if (xInfoAnswerText(data, static_cast<long>(size), text)) {
        Check(text.size() < size);
        std::string reason;
        const EInfoAdmission admission = xInfoParseAdmission(text, reason);
        Check(admission != EInfoAdmission::Refused || (!reason.empty() && reason.size() <= kInfoReasonMax));
        TInfoAddresses addresses;
        if (xInfoParseAddresses(text, addresses)) {
            for (const std::string* field : {&addresses.casinoHost, &addresses.casinoPort, &addresses.chatHost,
                                             &addresses.chatPort, &addresses.cashierHost, &addresses.cashierPort})
                Check(!field->empty() && field->size() <= kInfoFieldMax);
            Check(addresses.proxyConfig.size() <= kInfoProxyConfigMax);
            Check(addresses.message.size() <= kInfoMessageMax);
        }
        int64_t fileMapSize = 0;
        if (xInfoParseSize(text, fileMapSize))
            Check(fileMapSize >= -1 || text.substr(0, 8) == "Filesize");
        xInfoConfValue(text, "lmessage");
    }
    std::string map;
    if (xInfoExpandFileMap(reinterpret_cast<const char*>(data), size, map))
        Check(!map.empty() && map.size() <= kInfoFileMapMax);
    return 0;
}
