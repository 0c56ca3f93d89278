#pragma once
// The whole run of a client program: start-up (debug options, the single
// instance, the screen and the process script), the client object ticked
// until it ends, the end, and the updater when a game asked for a restart.
// The program casino runs it with its own steps; test programs with theirs.

class CClientSteps;

long xRunClientProgram(long count, char** words, CClientSteps& steps);
