#pragma once
// Test support of the file-version checker: a fixture with fresh globals, a
// scratch working folder and the default callbacks registered, and small
// helpers for list files.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/testing/CurrentError.h"
#include "corekit/testing/TestFiles.h"

#include "corekit/testing/TestGlobals.h"

class CFVersionTest : public CGlobalsTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// A fixture file of tests/data/modulelist.
std::string ModuleListFixture(const char* name);

// An LZSS decoder written from the stream format alone, to check what the
// framework packs: 4096-byte window that starts zeroed with the write
// position at 1; bits most significant first; a 1 bit and 8 bits are a
// literal, a 0 bit, 12 bits of position and 4 bits of length are a copy of
// length + 2 bytes; position 0 ends the stream. False when the data ends
// before the end mark.
bool Unlzss(const TBytes& packed, TBytes& out);

// CRC-32/BZIP2 (polynomial 0x04C11DB7, most significant bit first, preset
// and final complement), computed bit by bit.
uint32_t TestCrc32(const TBytes& bytes);

// A build folder of the casino in miniature: the client (must be
// downloaded, casino.so a restart file), two games that share a picture
// through the indirect module "Shared", and the short-form build list
// "filemap.lst" (tests/data/modulelist/casino_build.lst). The version changes
// every file's content but not its size.
extern const char* const kBuildFiles[7];
void MakeBuildFolder(const std::string& folder, int version);
// The content of one build file of that version.
TBytes BuildFileContent(const std::string& name, int version);
