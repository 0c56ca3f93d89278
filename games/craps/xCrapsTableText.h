#pragma once
// The text form of a craps bet or win table inside a table message, and the
// amounts of the wire: each of the 66 positions becomes an 18-bit field
// holding the amount in tenths, or 262143, 262142, 262141 for the win codes
// -1, -2, -3, carried by the layout games' text (common/game/xLayoutTableText.h).
//
// Only what travels exactly is sent: an amount off the tenth, below 0 (other
// than a code) or above 16383 is refused, never cut. Receivers read a table
// text into a buffer of kJzTableTextSize characters.

#include "GameTables.h"

constexpr long kJzTableTextSize = 726;
constexpr long kJzFieldBits = 18;

// An amount from the wire or a file as tenths: 1 when it is a number, not
// below 0, on the tenth and no larger than `most` tenths; 0 otherwise.
long xJzToTenths(double amount, TJzTenths most, TJzTenths* tenths);
// Tenths (or a win code) as the double that the wire and the store carry.
double xJzAmount(TJzTenths tenths);
// A player's cash as the tenths it covers (rounded down to the tenth); 0 for
// cash that is no amount.
TJzTenths xJzCashTenths(double cash);

// The table (tenths or codes) as a text in text, which holds capacity
// characters: the text's length, "Z" counted, the terminating zero not. 0
// with the current error when a value cannot travel or the text does not fit.
long xJzEncodeTable(const TJzTenths* table, char* text, long capacity);
// The table of a text of length characters: the number of positions read,
// kJzPositions when it is complete. A field that is neither an amount of a
// table nor a code ends the reading.
long xJzDecodeTable(TJzTenths* table, const char* text, long length);

// The same for tables of 66 doubles (money units, or the codes -1, -2, -3).
long EncodeBetTable(const double* table, char* text, long capacity);
long DecodeBetTable(double* table, const char* text, long length);
