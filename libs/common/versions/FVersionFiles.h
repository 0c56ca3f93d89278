#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// Files of the file-version checker that must never be seen half written:
// the module lists, the module status file and unpacked module files are
// first written under a temporary name beside their place and renamed over
// the old file only once they are whole.

#include <string>

class CKCBL;

// The temporary name used beside path: path + ".xtmp".
std::string FVersion_TempName(const char* path);

// Moves temp over target, replacing an existing target in one step.
// 0 through the current error when the rename fails (temp is then left).
long FVersion_ReplaceFile(const char* target, const char* temp);

// Writes length bytes to path (missing folders are created) through the
// temporary name. With ownerOnly the file may be read and written by its
// owner only (lists that hold FTP logins). A failure leaves an existing file
// as it was and removes the temporary file.
long FVersion_WriteFileAtomic(const char* path, const void* data, unsigned long length, long ownerOnly);

// The document's text written with FVersion_WriteFileAtomic.
long FVersion_SaveVivuAtomic(CKCBL& document, const char* path, long ownerOnly);

// Removes a file if it exists; nothing is reported.
void FVersion_RemoveQuietly(const char* path);

COMMON_PUBLIC_END
