#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The options of a private table as the table games (blackjack, caribbean
// stud, roulette, craps) read them from the creator's "OptionsAnswer" packet:
// each answered (group, choice) pair names a row of the game's table, which
// sets the table's owner, its bet level (a pair of the game's bet limits) or
// its decision time (one of its time limits); a game whose levels and times
// mean more takes those rows itself (TTableOptionTargets::choose). Under a
// process manager the table's record in the database is rewritten with the
// choices.

#include <cstddef>
#include <functional>

class CKCBL;
class CServerTableBase;

enum class ETableOption { Owner, BetLevel, Time };

struct TTableOptionRow {
    long group;
    long choice;
    ETableOption what;
    long level; // owner: 0 none, 1 the creator; bet level and time level from 1
    long value1; // owner: the table record's two values; bet level: the
    long value2; // bet limits' pair; time level: the time limits' index
};

// What the options change on the game's table; every pointer is the
// table's own field.
struct TTableOptionTargets {
    const TTableOptionRow* rows;
    size_t rowCount;
    long timeGroup; // a group that sets the bet time whatever its choice (-1: none)
    long optionsBetSeconds; // that bet time
    const long* betLimits;
    const long* timeLimits;
    double* minTable;
    double* maxTable;
    long* decisionTime;
    // Given, the bet-level and time rows go to it instead, and the three
    // fields above and the limits are not used.
    std::function<void(const TTableOptionRow&)> choose = {};
};

// Reads `count` "Cntrl" items from the packet's current item on and applies
// them; then the database record (under a process manager) and the table's
// owner. 1, or 0 after a database failure (logged under "ParseTableOptions:").
long xParseTableOptions(CKCBL* packet, long count, CServerTableBase& table, const TTableOptionTargets& targets);

COMMON_PUBLIC_END
