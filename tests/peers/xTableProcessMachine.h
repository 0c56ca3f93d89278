#pragma once
// What the machine games' table processes share: a machine table set up
// from its limits script as the game's plug-in sets up its table for play
// for fun.

class CMachineServerTable;
class CServerTableBase;

// The table (new'd by the caller; null: no memory) with the coin values of
// the script at path (and its options time-out when asked); null with the
// reason in the current error, the table then deleted. A table that nobody
// reserves gets no creator's options: it plays its first coin value until
// a creator's options choose another.
CServerTableBase* xSetUpMachineTable(CMachineServerTable* server, const char* path, bool readOptionsTimeOut);
