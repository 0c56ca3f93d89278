#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The uu text form of binary data, for putting packed tables into text
// messages. Lines hold at most 45 bytes: one length character (32 + the
// number of bytes), four characters (32 + a 6-bit value each) per group of
// three bytes, then a line feed. The encoder writes no terminating line; the
// decoder stops at a line whose length character gives 0 (a blank, a '`', an
// empty line or the end of the text).

// Encodes length bytes into text; returns the number of characters written
// (no terminator). The text needs 1 + 4 * ceil(n / 3) + 1 characters for each
// line of n bytes.
unsigned long UUEncode(const char* data, char* text, unsigned long length);

// Decodes the lines of a text of length characters into data, which holds
// capacity bytes; returns the number of bytes. 0 with the current error when
// the decoded bytes would not fit. Nothing is read beyond length characters.
unsigned long UUDecode(const char* text, char* data, unsigned long length, unsigned long capacity);

COREKIT_PUBLIC_END
