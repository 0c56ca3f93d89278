#pragma once
// The game whose server tables a loopback table process runs: each game's
// table process is the same program built with its game's own library (the
// games' libraries cannot go into one program: they share names), and its
// table is built with the limits of its script, not yet initialised, as the
// game's plug-in builds its table for play for fun.
//
// The program of a game is "table_process_<code>", its table-type code in
// lower case (TableProcessProgram).

#include <string>
#include <vector>

class CServerTableBase;

struct TTableProcessGame {
    long game = 0; // table type / 1000, as the lobby numbers the games
    const char* code = ""; // the table-type code of its nodes
    long maxTimeOuts = 0;
};

// The game of this program.
TTableProcessGame xTableProcessGame();
// A new server table of the game with its limits script read from the
// working folder (Xrs/...), dealing the cards given in their order when there
// are any (test support's fixed-order deck); null with the reason in the
// current error.
CServerTableBase* xMakeTableProcessServer(const std::vector<long>& cards);

// The program of the game with that table-type code in the folder.
std::string xTableProcessProgram(const std::string& folder, const std::string& code);
