#pragma once
// The whole run of a client program: start-up (debug options, the single
// instance, the screen and the process script), the client object ticked
// until it ends, the end, and the program's new start when the client asked
// for one. The program casino runs it with its own steps; test programs with
// theirs.

#include <string>
#include <vector>

class CClientSteps;

long xRunClientProgram(long count, char** words, CClientSteps& steps);

// The words of the program's new start for a restart text (what the client
// hands over when it ends for a restart): the words before its settings
// (" updateconf=..."), split at blanks. "IDB_REAL" gives that one word (the
// launcher starts the real-money road by itself); only settings give none
// (the launcher).
std::vector<std::string> RestartWords(const std::string& restartText);

// Starts the running program anew in this process with the words (the same
// environment, so the same working folder). Returns only when it cannot,
// with the reason in the current error.
long xRestartProgram(const std::vector<std::string>& words);

// Says why a restart could not happen: the reason in a box (and on the
// terminal and in the program's log), and that the player can start the
// casino again himself.
void ReportFailedRestart();
