#pragma once
// The module lists of a working folder as it stands: srvmap.lst and
// filemap.lst in the full form, each file with the CRC-32 and size it has
// now, and modstatus.lst wanting every module, so that the client's offline
// file check finds exactly these files current.
//
// The modules come from a short-form module list (the recipe) whose "File"
// items are patterns: '*' stands for any run of characters, '/' included.
// Each file of the folder goes to the first module, in recipe order, with a
// pattern that matches it; a file no pattern matches is not listed. A
// pattern without '*' names one file, which must be there.
//
// A build has no server set to fetch from, so each file's packed form is
// given as its stored copy (the file under its name plus ".rpk", which the
// checker's unpacker copies as it is): same CRC and size as the file.

#include <string>

// 1, or 0 with the reason in the current error. Writes the three lists into
// the folder (each replaced whole).
long StageModuleLists(const std::string& recipe, const std::string& folder);

// The '*' pattern match of the recipe's "File" items.
bool MatchFilePattern(const char* pattern, const char* name);
