#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The packet log messages.log in the current folder: one line a packet,
// "<date> <time> <module>: <text>", appended and closed again at once. Only
// the links a table accepts on a listening port and the process-manager link
// write it.

// Limits of one line: the formatted text is cut at 16402 characters, and the
// module text and the text together at 16384.
constexpr int kMessagesLogFormatted = 16402;
constexpr int kMessagesLogLine = 16384;

// Appends one line; module null or empty reads "Unknown Module". A file that
// cannot be opened skips the line, quietly.
void xMessagesLog(const char* module, const char* format, ...) __attribute__((format(printf, 2, 3)));

COMMON_PUBLIC_END
