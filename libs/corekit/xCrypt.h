#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// Scrambled data files. A scrambled file is the original bytes combined by
// exclusive or with kScrambleKey, followed by the 13-byte trailer
// kScrambleTrailer combined the same way. Scrambling and unscrambling are the
// same operation (xDecrypt).
//
// The key is shared by every reader and by the install builder that
// scrambles files: this is its one definition.

#include <cstdint>

class CFile;

constexpr uint8_t kScrambleKey = 0xA7;
constexpr char kScrambleTrailer[] = "XICRYPTEDFILE";
constexpr unsigned long kScrambleTrailerSize = sizeof(kScrambleTrailer) - 1;
static_assert(kScrambleTrailerSize == 13);

// Scrambles or unscrambles the buffer in place.
void xDecrypt(char* buffer, unsigned long length);
// 1 when the buffer ends in the scrambled trailer; 0 otherwise (also for
// null or fewer than 13 bytes).
long xIsCrypt(const void* data, unsigned long length);
// xIsCrypt of the last 13 bytes of the file's bounds window. The file is left
// at the start of its window.
long xIsFileCrypt(CFile* file);

COREKIT_PUBLIC_END
