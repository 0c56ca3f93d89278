#pragma once
// The play-for-fun database's files of a folder checked whole after a crash
// campaign: every file a whole number of records, every user record's cash
// a number of whole cents, every raw record's header in place.

#include <string>
#include <vector>

// One line a problem; empty when the files are whole. A file that does not
// exist is whole.
std::vector<std::string> xDatabaseFileProblems(const std::string& folder);
