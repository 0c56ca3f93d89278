#pragma once
// The items of the keno server's messages as a client reads them from a
// received packet: a seat's record (QkPlayerChange, inside the section the
// caller has entered) and the round's draw (QkWinNumbers). Each reader checks
// what it reads and refuses what no table could have sent (numbers off the
// board, a value index the table has not, amounts that are no amounts), with
// the client's text for it as the current error.

#include <cstdint>
#include <vector>

#include "CKenoNumbers.h"

class CKCBL;

// The longest hits record a seat may carry: a play is at most this many
// rounds.
constexpr unsigned long kQkMaxHitsValues = 2 * 1000;

struct TQkSeatRecord {
    double cash = -1.0; // -1.0: the table does not show it
    CKenoNumbers numbers; // the picks, capacity 10
    CKenoNumbers correct; // the picks of the last draw, capacity 10
    long valueIndex = 0;
    unsigned long playTimes = 0;
    std::vector<uint32_t> hits; // round, hits, round, hits, ...
    bool won = false;
    double bet = 0;
    double totalBet = 0;
    double totalWon = 0;
    long sound = -1;
};

// The record's items, in the order the server writes them; amounts rounded
// to whole cents.
long xQkReadSeatRecord(CKCBL& section, TQkSeatRecord* record);

// The packet's draw, wherever it stands in its main chunk: *found is false
// (and 1 returned) when it holds none. A draw is a round number below 1000
// and 20 distinct numbers of the board in draw order.
long xQkReadWinNumbers(CKCBL& packet, bool* found, unsigned long* round, CKenoNumbers* draw);
