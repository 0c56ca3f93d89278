/*
 * Holds the loopback casino's list of games and answers from it which game a table id belongs to;
 * it also names the program that runs a game's tables.
 */
#include <cctype>
#include <cstring>

#include "corekit/xErrorf.h"

#include "xTableProcessGames.h"

const std::vector<TLoopbackGame>& xLoopbackGames()
{
    // The ids of the lobby's games list (data/games.txt).
    static const std::vector<TLoopbackGame> kGames {
        { 1000, "MQJ", 5 },
        { 2000, "MCRP", 5 },
        { 3000, "MQV", 6 },
        { 4000, "MZQT", 6 },
        { 5000, "MJZ", 4 },
        { 1010000, "MWQ", 4 },
        { 2010000, "MEURO", 4 },
        { 1100000, "MFWQ", 4 },
        { 11000, "MQK", 5 },
        { 1080000, "MVZ", 4 },
        { 8000, "MX3Q", 4 },
        { 7000, "MQF", 4 },
        { 12000, "MQ7", 4 },
        { 10000, "MZW", 4 },
    };
    return kGames;
}

const TLoopbackGame* xLoopbackGameOf(long tableId)
{
    // Both bounds are exclusive: for 1000 the ids 1001 to 1999 match, while 1000 and 2000 match no
    // game.
    for (const TLoopbackGame& game : xLoopbackGames())
        if (tableId > game.tableType && tableId < game.tableType + 1000)
            return &game;
    return nullptr;
}

bool xIsTableOfGame(long tableId, const char* code)
{
    const TLoopbackGame* game = xLoopbackGameOf(tableId);
    // A null game fails before strcmp could read its code.
    if (game && std::strcmp(game->code, code) == 0)
        return true;
    xErrorf("table %ld is no table of %s", tableId, code);
    return false;
}

std::string xTableProcessProgram(const std::string& folder, const std::string& code)
{
    std::string name = "table_process_";
    // tolower needs an unsigned char value, as other negative values than EOF are undefined; "MQJ"
    // gives "table_process_mqj".
    for (char c : code)
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folder + "/" + name;
}
