#pragma once
// The games whose server tables a loopback table process runs: each game's
// table process is the same program built with its game's own library (the
// games' libraries cannot go into one program: they share names), and its
// table is built with the limits of its script, not yet initialised, as the
// game's plug-in builds its table for play for fun.
//
// The program of a game is "table_process_<code>", its table-type code in
// lower case (TableProcessProgram).

#include <cstddef>
#include <string>
#include <vector>

class CServerTableBase;

// A game of the loopback casino as the lobby's games list names it: its
// table type (the list's "id", a whole thousand: 1000 blackjack, 1010000
// roulette, 11000 keno), the code of its table nodes and its seats. A table
// id is its game's table type plus the table's number, 1 to 999, and the
// lobby names the game by its table type / 1000 when it asks for its tables.
struct TLoopbackGame {
    long tableType;
    const char* code;
    long seats;
};

// Every game the loopback casino can run in table processes.
const std::vector<TLoopbackGame>& xLoopbackGames();
// The game of a table id; null when no game's tables have that id.
const TLoopbackGame* xLoopbackGameOf(long tableId);

// Whether the table id is of the game with that code; false with the reason
// in the current error.
bool xIsTableOfGame(long tableId, const char* code);

// The program's own game: how many rounds a seat may sit out.
long xTableProcessMaxTimeOuts();
// A new server table for the table id, of the program's game, with its limits
// script read from the working folder (Xrs/...), dealing the cards given in
// their order when there are any (test support's fixed-order deck); null
// with the reason in the current error, also when the table id is not of
// the program's game.
CServerTableBase* xMakeTableProcessServer(long tableId, const std::vector<long>& cards);

// The program of the game with that table-type code in the folder.
std::string xTableProcessProgram(const std::string& folder, const std::string& code);
