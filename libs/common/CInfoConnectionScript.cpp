// Reading xrs/filemap.xrs, in one place: the script is read as a plain VIVU
// document here, so that only this function changes when the client's
// resource scripts take it over.
#include <strings.h>

#include <algorithm>
#include <string>

#include "common/CInfoConnection.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"

namespace {

// A wait longer than this many passes (an hour at 20 ms a pass) is cut to it.
constexpr unsigned long kMaxTimeoutPasses = 180000;

// The text of string id of the "Strings" section, or null.
const char* FindString(CKCBL& script, long id)
{
    script.MainChunk();
    script.FirstItem();
    if (!script.FindSubChunk("Strings") || !script.EnterChunk())
        return nullptr;
    const char* found = nullptr;
    for (long more = script.ItemExists(); more && !found; more = script.NextItem(0)) {
        long value = 0;
        if (!script.IsComment() && script.GetNumStrings() >= 2 && script.GetLong(0, &value) && value == id)
            found = script.GetString(1);
    }
    script.MainChunk();
    return found;
}

void ReadTimeouts(CKCBL& script, TInfoTimeouts& timeouts)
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
    script.MainChunk();
    script.FirstItem();
    if (!script.FindSubChunk("Data") || !script.EnterChunk())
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
    script.MainChunk();
}

// The "server" items of the chunk "FileMapServers" (at the top or inside
// "Data"); an item without all seven texts is passed over.
void ReadServers(CKCBL& script, std::vector<std::vector<std::string>>& servers)
{
    script.MainChunk();
    script.FirstItem();
    if (!script.FindSubChunk("FileMapServers")) {
        script.MainChunk();
        script.FirstItem();
        if (!script.FindSubChunk("Data") || !script.EnterChunk() || !script.FirstItem()
            || !script.FindSubChunk("FileMapServers"))
            return;
    }
    if (!script.EnterChunk())
        return;
    for (long more = script.ItemExists(); more; more = script.NextItem(0)) {
        const char* keyword = script.GetKeyword();
        if (!keyword || strcasecmp(keyword, "server") != 0 || script.GetNumStrings() < 7)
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
    CKCBL script;
    if (!script.Load(path))
        return xErrorf("xInfoReadScript: \"%s\" cannot be loaded", path ? path : "(null)");
    out = TInfoScript();
    ReadTimeouts(script, out.timeouts);
    // The first server comes from strings 10000 to 10006, whose crypt flag
    // (10004) and proxy host (10005) stand in the other order.
    const char* first[7];
    bool complete = true;
    for (long i = 0; i < 7; ++i) {
        first[i] = FindString(script, 10000 + i);
        complete = complete && first[i];
    }
    if (complete)
        out.servers.push_back({first[0], first[1], first[2], first[3], first[5], first[4], first[6]});
    ReadServers(script, out.servers);
    for (long i = 0; i < 4; ++i) {
        const char* text = FindString(script, 10007 + i);
        out.messages[i] = text ? text : "";
    }
    return 1;
}
