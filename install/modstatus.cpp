/*
 * Keeps each module's installed status in the modstatus list and builds from it the sorted list of
 * games the player sees. BuildGameList joins three sources: the status list names the modules, the
 * server's handler supplies their package data, and the games files add order, texts and defaults.
 * The status functions share one CKCBL whose current position each of them moves, so none may be
 * called on a list that is being walked. Changes to a status are saved to disk at once.
 */
#include "modstatus.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "InstallerSettings.h"
#include "KException.h"
#include "common/versions/CFVIndFile.h"
#include "common/versions/CFVModuleHandler.h"
#include "common/versions/CFVNormFile.h"
#include "common/versions/FVersionFiles.h"
#include "common/versions/FVersionNames.h"
#include "corekit/CKCBL.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekit/xKcblText.h"

namespace {

constexpr const char* kItemName = "modstatus";
constexpr size_t kGameNameLength = 50;
constexpr size_t kGameTextLength = 250;

bool IsStatusItem(CKCBL* vivu)
{
    const char* keyword = vivu->GetKeyword();
    return keyword && xKcblEqualNoCase(keyword, kItemName);
}

// A null name equals nothing, not even another null, so items without a name never match.
bool SameName(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

std::string Cut(const char* text, size_t length)
{
    // Null becomes an empty string, and the limit counts bytes, not characters.
    std::string value(text ? text : "");
    if (value.size() > length)
        value.resize(length);
    return value;
}

} // namespace

long LoadModStatus(CKCBL* vivu)
{
    if (!vivu || !xFileExists(kModStatusFile))
        return 0;
    return vivu->Load(kModStatusFile) ? 1 : 0;
}

long SaveModStatus(CKCBL* vivu)
{
    if (!vivu)
        return xErrorf("SaveModStatus: no list");
    return FVersion_SaveVivuAtomic(*vivu, kModStatusFile, 0);
}

long GetModStatus(CKCBL* vivu, const char* name)
{
    // A lookup that can write: a name not in the list is added with status 0 and the list is
    // saved. Use PeekModStatus where the list must stay as it is.
    vivu->MainChunk();
    for (long more = vivu->FirstItem(); more; more = vivu->NextItem(0)) {
        if (!IsStatusItem(vivu) || !SameName(vivu->GetString(0), name))
            continue;
        long status = 0;
        if (!vivu->GetLong(1, &status))
            throw KException("Could not get flag");
        return status;
    }
    vivu->MainChunk();
    // The empty loop moves the list's position past its last item before NewItem is called.
    for (long more = vivu->FirstItem(); more; more = vivu->NextItem(0)) { }
    vivu->NewItem(kItemName, KSTRING, name ? name : "", KLONG, 0L, KEND);
    SaveModStatus(vivu);
    // The stored status is 0, but this first call answers -1, so the caller can tell a new entry
    // from a known module with status 0. The next call gives 0.
    return -1;
}

long PeekModStatus(CKCBL* vivu, const char* name)
{
    vivu->MainChunk();
    for (long more = vivu->FirstItem(); more; more = vivu->NextItem(0)) {
        long status = 0;
        // Unlike GetModStatus, an entry without a readable number gives -1 here instead of
        // raising.
        if (IsStatusItem(vivu) && SameName(vivu->GetString(0), name))
            return vivu->GetLong(1, &status) ? status : -1;
    }
    return -1;
}

long SetModStatus(CKCBL* vivu, const char* name, long status)
{
    vivu->MainChunk();
    for (long more = vivu->FirstItem(); more; more = vivu->NextItem(0)) {
        // The walk does not stop at the first match, so duplicate entries of a name all take the
        // new status. A name that is absent is not added, though the list is saved all the same.
        if (IsStatusItem(vivu) && SameName(vivu->GetString(0), name))
            vivu->ReplaceItem(nullptr, KSTRING, name, KLONG, status, KEND);
    }
    return SaveModStatus(vivu);
}

long AllForcedInstalled(CKCBL* vivu, const TArray<GamestxtCFVModule>& modules)
{
    for (GamestxtCFVModule* module : modules) {
        // Only forced modules are looked up, so only they can be added to the list here. With no
        // forced module, or an empty array, the answer is 1.
        if (module->GetModForcedDownload() && !IsInstalledStatus(GetModStatus(vivu, module->GetModName())))
            return 0;
    }
    return 1;
}

long AllInstalled(CKCBL* vivu, const TArray<GamestxtCFVModule>& modules)
{
    for (GamestxtCFVModule* module : modules) {
        // Stops at the first module that is not installed; modules after it are not looked up and
        // so not added to the list. An empty array gives 1.
        if (!IsInstalledStatus(GetModStatus(vivu, module->GetModName())))
            return 0;
    }
    return 1;
}

long ForcedAndOneInstalled(CKCBL* vivu, const TArray<GamestxtCFVModule>& modules, const char* gamesFile)
{
    if (!AllForcedInstalled(vivu, modules))
        return 0;
    // Forced modules alone are not enough: at least one game the player could choose must be
    // installed as well.
    for (GamestxtCFVModule* module : modules) {
        if (!module->GetModForcedDownload() && IsInstalledStatus(GetModStatus(vivu, module->GetModName())))
            return 1;
    }
    // A game the site no longer offers (or not yet) is still installed here:
    // the games of the games file count too, unless the site forces them.
    for (const std::string& game : GamesOfFile(gamesFile)) {
        // With A forced and B optional on the site and A and C in the games file, A is skipped
        // here and C's status decides if B is not installed. Peeking keeps names the site does not
        // offer from being added to the status list.
        bool forced = false;
        for (GamestxtCFVModule* module : modules)
            forced = forced || (module->GetModForcedDownload() && module->GetModName() && game == module->GetModName());
        if (!forced && IsInstalledStatus(PeekModStatus(vivu, game.c_str())))
            return 1;
    }
    return 0;
}

std::vector<std::string> GamesOfFile(const char* fileName)
{
    std::vector<std::string> names;
    CKCBL file;
    if (!fileName || !xFileExists(fileName) || !file.Load(fileName))
        return names;
    file.MainChunk();
    file.RestartMode(0);
    for (long more = file.FirstItem(); more; more = file.NextItem(0)) {
        const char* keyword = file.GetKeyword();
        // EnterChunk stands last in the condition, so it is tried only for a "Game" chunk, and
        // each chunk entered is left again by ExitChunk below.
        if (!keyword || std::strcmp(keyword, "{") != 0 || !file.GetString(0)
            || !xKcblEqualNoCase(file.GetString(0), "Game") || !file.EnterChunk())
            continue;
        // The restart mode is 1 only while items are looked up by name inside the chunk; it goes
        // back to 0 before the walk over the chunks continues.
        file.RestartMode(1);
        if (file.FindItem("name") && file.GetString(0) && *file.GetString(0))
            names.push_back(Cut(file.GetString(0), kGameNameLength));
        file.RestartMode(0);
        file.ExitChunk();
    }
    return names;
}

namespace {

// A new game module for the server module that the handler has current.
std::unique_ptr<GamestxtCFVModule> NewGameModule(CFVModuleHandler& server)
{
    // The data comes from whichever module the handler has current, so FindModule must have
    // succeeded just before and no other module been selected since.
    auto module = std::make_unique<GamestxtCFVModule>();
    module->SetModName(server.CurrModule_GetName());
    module->SetModPackedFileName(server.CurrModule_GetPackedFileName());
    module->SetModPackedFileSize(server.CurrModule_GetPackedFileSize());
    module->SetModPackedFileCRC(server.CurrModule_GetPackedFileCRC());
    if (const char* description = server.CurrModule_GetDesc())
        module->SetModDesc(description);
    if (server.CurrModule_GetForceDownload())
        module->SetModForcedDownload(1);
    return module;
}

bool Contains(const TGameModuleArray& games, const GamestxtCFVModule& module)
{
    for (GamestxtCFVModule* game : games) {
        if (*game == module)
            return true;
    }
    return false;
}

// The server module's indirect files that are not here.
void ListMissingIndirectFiles(GamestxtCFVModule& module, const CFVModule& serverModule)
{
    for (long i = 0; i < serverModule.GetNumIndFiles(); ++i) {
        const char* name = serverModule.GetIndFile(i)->GetFileName();
        // A name that FVersion_IsSafeName refuses is neither looked for on disk nor put on the
        // download list.
        if (FVersion_IsSafeName(name) && !xFileExists(name))
            module.AddIndirectItem(name);
    }
}

// Each module's first unfilled indirect item named like a normal file of an
// indirect module takes that file's packed name, CRC and size.
void FillIndirectItems(TGameModuleArray& games, CFVModuleHandler& server)
{
    for (long m = 0; m < server.GetNumIndirectModules(); ++m) {
        const CFVModule* indirect = server.GetIndirectModule(m);
        for (long f = 0; f < indirect->GetNumNormFiles(); ++f) {
            const CFVNormFile* file = indirect->GetNormFile(f);
            if (!file->HaveNormName() || !file->HavePackedName())
                continue;
            for (GamestxtCFVModule* game : games) {
                for (SFVersionDownloadItem* item : game->IndirectFiles()) {
                    // An item that already has a packed name is passed over, so an earlier match
                    // is not overwritten; the break limits each file to one item per game.
                    if (!item->packedName && SameName(item->fileName, file->GetNormName())) {
                        game->SetItemPacked(
                            *item, file->GetPackedName(), file->GetPackedCRC(), file->GetPackedFileSize());
                        break;
                    }
                }
            }
        }
    }
}

GamestxtCFVModule* FindGame(TGameModuleArray& games, const char* name)
{
    // The comparison is exact and case counts, unlike that of the "Game" keyword.
    for (GamestxtCFVModule* game : games) {
        if (SameName(game->GetModName(), name))
            return game;
    }
    return nullptr;
}

// The optional items of one "Game" chunk, in any order.
void ReadGameItems(CKCBL& file, GamestxtCFVModule& game)
{
    // Shared by both numbers but used only after GetLong succeeds, so a missing item leaves the
    // game's value as it was.
    long value = 0;
    if (file.FindItem("order") && file.GetLong(0, &value))
        game.SetOrder(value);
    if (file.FindItem("default_inst") && file.GetLong(0, &value))
        game.SetDefaultInstall(value);
    if (file.FindItem("Description") && file.GetString(0))
        game.SetModDesc(Cut(file.GetString(0), kGameTextLength).c_str());
    if (file.FindItem("Showname") && file.GetString(0))
        game.SetShowName(Cut(file.GetString(0), kGameTextLength).c_str());
}

} // namespace

void ReadGames(TGameModuleArray& games, const char* fileName)
{
    CKCBL file;
    if (!fileName || !xFileExists(fileName) || !file.Load(fileName))
        return;
    file.MainChunk();
    file.RestartMode(0);
    for (long more = file.FirstItem(); more; more = file.NextItem(0)) {
        xHandler();
        const char* keyword = file.GetKeyword();
        if (!keyword || std::strcmp(keyword, "{") != 0 || !file.GetString(0)
            || !xKcblEqualNoCase(file.GetString(0), "Game"))
            continue;
        if (!file.EnterChunk())
            continue;
        file.RestartMode(1);
        GamestxtCFVModule* game = nullptr;
        if (file.FindItem("name") && file.GetString(0))
            game = FindGame(games, Cut(file.GetString(0), kGameNameLength).c_str());
        // Only games already in the array are filled in; a chunk for an unknown name is entered
        // and left without effect.
        if (game)
            ReadGameItems(file, *game);
        file.RestartMode(0);
        file.ExitChunk();
    }
}

void ResortGames(TGameModuleArray& games)
{
    // The order may have changed after the games were sorted in, so they are taken out and added
    // again. RemoveAll must not delete, since the temporary array holds the same pointers.
    // Prepending reverses the sequence, and AddSorted puts ties behind one another, so games that
    // tie come out in reverse of their former order.
    TArray<GamestxtCFVModule> temporary;
    for (GamestxtCFVModule* game : games)
        temporary.Prepend(game);
    games.RemoveAll(EArrayDelete::No);
    for (GamestxtCFVModule* game : temporary)
        games.AddSorted(game);
}

void BuildGameList(TGameModuleArray& games, CFVModuleHandler& server, uint32_t settings, const char* parameterFile,
    std::vector<std::string>& notes)
{
    CKCBL status;
    if (!LoadModStatus(&status))
        throw KException("Could not load the file modstatus.lst");
    const bool indirect = (settings & kSettingEnableDownloadIndirectFile) != 0;
    std::vector<std::string> unknown;
    // Counts every item of the chunk, also those that are not status items, so the note gives the
    // place in the file, starting at 1.
    long position = 0;
    status.MainChunk();
    for (long more = status.FirstItem(); more; more = status.NextItem(0), ++position) {
        if (!IsStatusItem(&status))
            continue;
        const char* name = status.GetString(0);
        if (!name) {
            notes.push_back("modstatus.lst: item " + std::to_string(position + 1) + " has no module name, passed over");
            continue;
        }
        if (!*name || std::strcmp(name, kInstallerModuleName) == 0)
            continue;
        if (!server.FindModule(name)) {
            // Only collected here: SetModStatus walks this same list and would lose the loop's
            // position.
            unknown.emplace_back(name);
            continue;
        }
        if (!server.CurrModule_GetPackedFileName())
            continue;
        std::unique_ptr<GamestxtCFVModule> module = NewGameModule(server);
        if (Contains(games, *module))
            continue;
        // Ownership passes to the array, and AddSorted may delete the module as a duplicate, so
        // its indirect files are listed before that call and the pointer is not used after it.
        GamestxtCFVModule* added = module.release();
        if (indirect)
            ListMissingIndirectFiles(*added, *server.GetCurrModule());
        games.AddSorted(added);
    }
    if (indirect)
        FillIndirectItems(games, server);
    // The parameter file is read second, so its values win over those of the games file; the new
    // sort must follow both, as either may set an order.
    ReadGames(games, kGamesFile);
    ReadGames(games, parameterFile);
    ResortGames(games);
    // A game of the games file that this site does not offer is still
    // installed here, its files in place: it keeps its status, or a site
    // that offers fewer games would leave the player's others uninstalled
    // (and the casino would not bring them up to date). Other names the
    // site does not know are no game of this folder and are cleared.
    const std::vector<std::string> local = GamesOfFile(kGamesFile);
    // If the site knows neither X nor Y and the games file lists X, X keeps its status and Y is
    // set to 0. Each cleared name saves the list once.
    for (const std::string& name : unknown)
        if (std::find(local.begin(), local.end(), name) == local.end())
            SetModStatus(&status, name.c_str(), 0);
}
