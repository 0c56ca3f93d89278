#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The bet tables of the layout games (craps, roulette) as they travel inside
// table messages: the letter "Z", then the uu lines (corekit/xUUCode.h) of the
// run-length packing (corekit/CRle.h) of the table's fields, each field a
// whole number of `width` bits, most significant bit first. The game scales
// its amounts into fields and back (roulette: quarter units in 14 bits).
//
// The decoder reads nothing beyond the length it is given and writes nothing
// beyond the fields it is given; a damaged text gives fewer fields, never
// more than asked for.

#include <cstdint>

// The narrowest and widest field the texts carry.
constexpr long kBetTextMinWidth = 8;
constexpr long kBetTextMaxWidth = 31;

// Characters the text of count fields of width bits can need at most, its
// terminating zero included; 0 for a width or count it cannot carry.
long xBetTableTextSize(long count, long width);

// Writes the text of count fields (their low width bits) and a terminating
// zero into text, which holds size characters. The text's length without
// the zero; 0 with the current error when the width is not 8 to 31, count
// is below 1 or the text does not fit.
long xEncodeBetTableText(const uint32_t* fields, long count, long width, char* text, long size);

// Reads the fields of a text of length characters (its first character is
// not looked at) into fields, at most count of them; fields after the
// count are passed over. How many fields were written: fewer than count
// for a short text, 0 for one that carries none or is damaged (with the
// current error when a layer refused it).
long xDecodeBetTableText(const char* text, long length, long width, uint32_t* fields, long count);

COMMON_PUBLIC_END
