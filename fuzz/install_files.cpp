// Fuzz target: the installer's readers of the working folder's files. The
// input is read as INSTALL.LOG (every value of its keys), as modstatus.lst
// (the game list built against a small server list) and as games.txt.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "GamestxtCFVModule.h"
#include "KException.h"
#include "common/versions/CFVModule.h"
#include "common/versions/CFVModuleHandler.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/ProcessGlobals.h"
#include "functions.h"
#include "modstatus.h"

namespace {

void WriteFile(const char* name, const uint8_t* data, size_t size)
{
    FILE* out = std::fopen(name, "wb");
    if (!out)
        return;
    if (size)
        std::fwrite(data, 1, size, out);
    std::fclose(out);
}

void ReadLog()
{
    InstalLog log;
    if (!log.Open(kInstallLogFile))
        return;
    for (const char* key : { kLogKeyShellLink, kLogKeyCasinoName, kLogKeySource }) {
        const long count = log.GetCount(key);
        for (long i = 0; i <= count; ++i) {
            const std::optional<std::string> value = log.sGetValue(key, i);
            // Only the occurrence after the last has no value, and no value
            // reaches past its line.
            if ((i == count) != !value.has_value() || (value && value->find('\n') != std::string::npos))
                std::abort();
        }
    }
}

void BuildList()
{
    CFVModuleHandler server;
    for (const char* name : { "qj", "vq", "wq" })
        server.AddModule(name, "", "", (std::string("modules/") + name + ".zpk").c_str(), 10, 1, CFVModule::kModeNormal,
            name[0] == 'w');
    TGameModuleArray games;
    std::vector<std::string> notes;
    try {
        BuildGameList(games, server, 0, "games.txt", notes);
    } catch (const KException&) {
        // A status that is no number, or a file that does not load.
    }
    // The list holds each known module once, forced ones first.
    bool others = false;
    for (GamestxtCFVModule* game : games) {
        if (game->GetModForcedDownload() && others)
            std::abort();
        others = others || !game->GetModForcedDownload();
    }
    if (games.GetCount() > 3)
        std::abort();
    games.RemoveAll(EArrayDelete::Yes);
}

// The input's folder goes when the process ends.
void RemoveFolder()
{
    for (const char* name : { kInstallLogFile, kModStatusFile, "games.txt" })
        std::remove(name);
    if (chdir("..") == 0)
        rmdir(("install_files_" + std::to_string(getpid())).c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string s_folder = "install_files_" + std::to_string(getpid());
    static bool s_made = false;
    if (!s_made) {
        if (mkdir(s_folder.c_str(), 0700) != 0 && errno != EEXIST)
            return 0;
        if (chdir(s_folder.c_str()) != 0)
            return 0;
        s_made = true;
        std::atexit(RemoveFolder);
    }
    if (!xMakeGlobals()) {
        xDestroyGlobals();
        return 0;
    }
    WriteFile(kInstallLogFile, data, size);
    ReadLog();
    WriteFile(kModStatusFile, data, size);
    WriteFile("games.txt", data, size);
    BuildList();
    // The same text as the games file beside a plain status list.
    const char status[] = "modstatus = qj, 1\nmodstatus = wq, 0\nmodstatus = vq, 1\n";
    WriteFile(kModStatusFile, reinterpret_cast<const uint8_t*>(status), sizeof(status) - 1);
    BuildList();
    xDestroyGlobals();
    return 0;
}
