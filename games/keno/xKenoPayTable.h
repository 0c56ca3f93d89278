#pragma once
// Keno's pay table: the amount a round pays for its stake value, picks and
// hits, and the text form the clients get it in: "Z", then the uu lines of
// the run-length packed 300 amounts, each as the whole number of halves it
// holds in 17 bits (common/game/xLayoutTableText.h carries it). The server
// pays from its own exact table; the text shows the clients the amounts in
// steps of 0.5 from 0 to 65535.5.

#include "GameTables.h"

// Characters a pay table text may need, "Z" and the terminating zero counted.
constexpr long kQkPayTextSize = 1200;
constexpr long kQkPayFieldBits = 17;

// The amount one round pays: the table's entry for (value index, picks,
// hits), 0 for no hits or for a value index, picks or hits outside the
// table.
double xQkPay(const double* payTable, long valueIndex, unsigned long picks, unsigned long hits);

// The table's own pay table (kQkPayMultiples at kQkDefaultValues).
void xQkDefaultPayTable(double* payTable);

// An amount the pay table may hold: a finite number from 0 to
// kQkMaxPayAmount on whole cents.
bool xQkIsPayAmount(double amount);

// The table as text in text (capacity characters with the zero): the text's
// length; 0 with the current error when an amount is no pay amount or the
// text does not fit.
long xQkEncodePayTable(const double* payTable, char* text, long capacity);
// The 300 amounts of a text of length characters (the first character is
// not looked at): 1, or 0 with the current error when the text holds fewer;
// the table is then left as it was.
long xQkDecodePayTable(const char* text, long length, double* payTable);
