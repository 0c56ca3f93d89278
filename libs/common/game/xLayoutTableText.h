#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The text form in which the layout games (craps, roulette) carry a bet or
// win table inside a table message: the letter "Z", then the uuencoded,
// run-length-packed sequence of fixed-width fields, one field a position.
// The game decides what a field means (its unit, its codes); this is only the
// carriage. The fields are written most significant bit first, the packer's
// tokens are a 0 bit and a field, or a 1 bit, four bits of run length less 1
// and a field, and the uu lines hold at most 45 bytes.
//
// Both directions are bounded: the encoder writes nothing beyond the text's
// capacity, the decoder reads nothing beyond the length it is given (nor
// beyond a terminating zero before it) and never more fields than asked for.

#include <cstdint>

// Characters a text of count fields of width bits may need, the leading "Z"
// and the terminating zero counted.
long xLayoutTextSize(long count, long width);

// Writes the fields (each below 2 to the width; width 1 to 31) as a text into
// text, which holds capacity characters with its terminating zero. The text's
// length ("Z" counted, the zero not); 0 with the current error when a field is
// too wide for its width or the text does not fit.
long xEncodeLayoutFields(const uint32_t* fields, long count, long width, char* text, long capacity);

// Reads the fields of a text of length characters (the length its sender
// gave). The character before the uu lines is skipped unread. The number of
// fields read, count when the text holds them all; fewer for a text that is
// cut short, damaged or holds more than count fields (the current error then
// says why).
long xDecodeLayoutFields(const char* text, long length, long width, uint32_t* fields, long count);

COMMON_PUBLIC_END
