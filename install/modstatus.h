#pragma once
// The module status list modstatus.lst: one "modstatus" item per module,
// holding the module's name and its status, 1 installed, 0 not installed.
// The file-version checker reads and writes the same file.
//
// The installer finds an item by its name (exact comparison), adds items at
// the end and replaces them in place, and saves the whole file after each
// change: to a temporary file first, renamed over the old one, so that a
// failed write never leaves half a list.
//
// A module counts as installed only with status 1: a module the list does
// not know yet (GetModStatus -1) is not installed.

#include <cstdint>
#include <string>
#include <vector>

#include "GamestxtCFVModule.h"

class CKCBL;
class CFVModuleHandler;

constexpr const char* kModStatusFile = "modstatus.lst";
constexpr const char* kGamesFile = "games.txt";
// The installer's own module, never one of the game modules.
constexpr const char* kInstallerModuleName = "Install";

// 1 when modstatus.lst exists and loads into vivu.
long LoadModStatus(CKCBL* vivu);
// Writes vivu as modstatus.lst (temporary file, then rename); 0 through the
// current error.
long SaveModStatus(CKCBL* vivu);
// The status of the first item of that name. A name no item has gets an
// item with status 0 (saved) and the result -1. A status that is no number
// raises "Could not get flag".
long GetModStatus(CKCBL* vivu, const char* name);
// The status of the first item of that name, -1 when no item has it or its
// status is no number; the list is left as it is.
long PeekModStatus(CKCBL* vivu, const char* name);
// Every item of that name becomes (name, status); the file is saved, also
// when nothing matched. 0 through the current error when it cannot be saved.
long SetModStatus(CKCBL* vivu, const char* name, long status);
// Whether a status read by GetModStatus means installed.
inline bool IsInstalledStatus(long status)
{
    return status == 1;
}

// 0 when a forced module is not installed, else 1.
long AllForcedInstalled(CKCBL* vivu, const TArray<GamestxtCFVModule>& modules);
// 0 when any module is not installed, else 1.
long AllInstalled(CKCBL* vivu, const TArray<GamestxtCFVModule>& modules);
// 0 when a forced module is not installed; else 1 when at least one module
// that is not forced is installed, or a game of the games file that the
// modules do not force (one the site does not offer counts too), else 0.
long ForcedAndOneInstalled(
    CKCBL* vivu, const TArray<GamestxtCFVModule>& modules, const char* gamesFile = kGamesFile);
// The module names of the games file's "Game" chunks, in file order.
std::vector<std::string> GamesOfFile(const char* fileName);

// The game list: every module of modstatus.lst that the server list knows
// with a packed file, once, in the order of the game list, with the orders,
// default choices, descriptions and show names of games.txt and then of the
// parameter file. Items of modstatus.lst without a name are passed over,
// each with a line in notes; modules the server list does not know get
// status 0, except the games of games.txt, which keep theirs (a game the
// site does not offer stays installed here). With ENABLE_DOWNLOADINDIRECTFILE in settings each module also
// lists its indirect files that are missing here, with their packed names.
// Raises "Could not load the file modstatus.lst".
void BuildGameList(TGameModuleArray& games, CFVModuleHandler& server, uint32_t settings, const char* parameterFile,
    std::vector<std::string>& notes);
// Reads the "Game" chunks of a games file into the modules they name; a
// file that does not load changes nothing.
void ReadGames(TGameModuleArray& games, const char* fileName);
// Sorts the array again after orders changed.
void ResortGames(TGameModuleArray& games);
