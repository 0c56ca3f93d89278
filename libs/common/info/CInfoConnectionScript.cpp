// Reading xrs/filemap.xrs, a resource script of the client: its strings
// through the script's string list, the time-outs from its "Data" chunk and
// the servers from the chunk "FileMapServers".
#include <strings.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "common/info/CInfoConnection.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"

namespace {

// A wait longer than this many passes (an hour at 20 ms a pass) is cut to it.
constexpr unsigned long kMaxTimeoutPasses = 180000;

void ReadTimeouts(CResData& script, TInfoTimeouts& timeouts)
{
    struct TName {
        const char* name;
        unsigned long* value;
    };
    const TName names[] = {
        {"IC_CONNECT_TIMEOUT", &timeouts.connect}, {"RCF_TIMEOUT", &timeouts.fileMap},
        {"RCFS_TIMEOUT", &timeouts.fileMapSize},   {"RCC_TIMEOUT", &timeouts.connection},
        {"RCI_TIMEOUT", &timeouts.info},           {"MIN_TIMEOUT", &timeouts.minimum},
    };
    if (!script.EnterDataChunk())
        return;
    for (long more = script.ItemExists(); more; more = script.NextItem(0)) {
        const char* keyword = script.GetKeyword();
        unsigned long value = 0;
        if (!keyword || script.IsComment() || !script.GetULong(0, &value))
            continue;
        for (const TName& name : names)
            if (strcasecmp(keyword, name.name) == 0)
                *name.value = std::min(value, kMaxTimeoutPasses);
    }
    script.ExitDataChunk();
}

// The "server" items of the chunk "FileMapServers"; an item without all
// seven texts is passed over.
void ReadServers(CResData& script, std::vector<std::vector<std::string>>& servers)
{
    script.MainChunk();
    script.FirstItem();
    if (!script.FindSubChunk("FileMapServers") || !script.EnterChunk())
        return;
    for (long more = script.ItemExists(); more; more = script.NextItem(0)) {
        const char* keyword = script.GetKeyword();
        if (!keyword || script.IsComment() || strcasecmp(keyword, "server") != 0 || script.GetNumStrings() < 7)
            continue;
        std::vector<std::string> server;
        for (long i = 0; i < 7; ++i) {
            const char* text = script.GetString(i);
            server.emplace_back(text ? text : "");
        }
        servers.push_back(std::move(server));
    }
    script.MainChunk();
}

} // namespace

long xInfoReadScript(const char* path, TInfoScript& out)
{
    std::unique_ptr<CResData> script(new (std::nothrow) CResData());
    if (!script)
        return xErrorf("CInfoConnection::SetNextserver() Failed to create CResData");
    if (!script->Load(path))
        return xErrorf("xInfoReadScript: \"%s\" cannot be loaded", path ? path : "(null)");
    out = TInfoScript();
    ReadTimeouts(*script, out.timeouts);
    // The first server comes from strings 10000 to 10006, whose crypt flag
    // (10004) and proxy host (10005) stand in the other order.
    const char* first[7];
    bool complete = true;
    for (long i = 0; i < 7; ++i) {
        first[i] = script->GetResString(10000 + i);
        complete = complete && first[i];
    }
    if (complete)
        out.servers.push_back({first[0], first[1], first[2], first[3], first[5], first[4], first[6]});
    ReadServers(*script, out.servers);
    for (long i = 0; i < 4; ++i) {
        const char* text = script->GetResString(10007 + i);
        out.messages[i] = text ? text : "";
    }
    return 1;
}
