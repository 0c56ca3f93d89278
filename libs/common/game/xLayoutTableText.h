#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The text form in which the layout games (craps, roulette) carry a bet or
// win table inside a table message: the letter "Z", then the uuencoded,
// run-length-packed sequence of fixed-width fields, one field a position.
// The game decides what a field means (its unit, its codes, its width:
// roulette quarter units in 14 bits, craps tenths in 18); this is only the
// carriage. The fields are written most significant bit first, the packer's
// tokens are a 0 bit and a field, or a 1 bit, four bits of run length less 1
// and a field, and the uu lines hold at most 45 bytes.
//
// Both directions are bounded: the encoder writes nothing beyond the text's
// capacity, the decoder reads nothing beyond the length it is given (nor
// beyond a terminating zero before it) and never more fields than asked for.

#include <cstdint>

// The narrowest and widest field the texts carry: a field at least a byte
// wide leaves the last byte's padding shorter than a field, so a text holds
// whole fields only.
constexpr long kLayoutTextMinWidth = 8;
constexpr long kLayoutTextMaxWidth = 31;

// Characters a text of count fields of width bits may need, the leading "Z"
// and the terminating zero counted; 0 for a width or count it cannot carry.
long xLayoutTextSize(long count, long width);

// Writes the fields (each below 2 to the width) as a text into text, which
// holds capacity characters with its terminating zero. The text's length
// ("Z" counted, the zero not); 0 with the current error when the width is
// not 8 to 31, count is below 1, a field is too wide for its width or the
// text does not fit.
long xEncodeLayoutFields(const uint32_t* fields, long count, long width, char* text, long capacity);

// Reads the fields of a text of length characters (the length its sender
// gave) into fields, at most count of them. The character before the uu
// lines is skipped unread. The number of fields written: count when the text
// holds them all, fewer for a text that is cut short or damaged (the current
// error then says why), 0 for one that carries none. A text that holds more
// than count fields gives its first count and sets *more (when given), so
// that the game passes the rest over or refuses the text.
long xDecodeLayoutFields(const char* text, long length, long width, uint32_t* fields, long count, bool* more = nullptr);

COMMON_PUBLIC_END
