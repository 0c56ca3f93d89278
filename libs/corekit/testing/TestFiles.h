#pragma once
// Test support: whole files written and read back by plain standard-library
// streams, independent of the framework's own file layer.

#include <string>
#include <vector>

using TBytes = std::vector<unsigned char>;

void WriteTestFile(const std::string& path, const TBytes& bytes);
void WriteTestText(const std::string& path, const std::string& text);
// The file's bytes; empty when it cannot be read.
TBytes ReadTestFile(const std::string& path);
std::string ReadTestText(const std::string& path);

// The data folder of the running test program's own tests (tests/data of
// its folder), compiled into each program from process/TestDataFolder.cpp.
const char* TestDataFolder();
