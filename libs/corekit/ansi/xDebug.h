#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// Debug switches of the process globals and the debug option files.
//
// A debug option file is a text file of name=value lines beside a program.
// xGetDebugOptions applies the framework's own names ("validate",
// "debugscreen", "debugflag", "debuglevel") and hands every other name and
// value to the program's callback. Nothing in such a file is ever reported as
// an error: a missing file, and unreadable or malformed lines, are skipped.

#include <cstdint>

// Bits of glb->debugLevel, named by the "debuglevel" option.
constexpr long DBGL_NONE = 0;
constexpr long DBGL_MEMORY = 1;
constexpr long DBGL_RESDATA = 2;
constexpr long DBGL_VIVU = 4;
constexpr long DBGL_ALL = -1;

// name and value are valid only during the call.
using TDebugOptionFn = void (*)(const char* name, const char* value);

void xGetDebugOptions(const char* path, TDebugOptionFn callback);

void xStartStdDebug(long on);
void xSetDebugLevel(long level);
// 1 when any of the given bits is set in the debug level.
long xGetDebugLevel(long bits);
// Replace the output hooks (the defaults append to "DbgStd.txt" and
// "DbgLevel.txt" and write to the standard error stream).
void xSetDbgStdOut(void (*out)(char* text));
void xSetDbgLvlOut(void (*out)(char* text));
void xDeleteDbgFiles();
// The framework's trace output: accepted and dropped.
void xDebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

COREKIT_PUBLIC_END
