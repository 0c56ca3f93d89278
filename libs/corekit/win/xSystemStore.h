#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// Two services of the desktop that programs share across runs and processes:
//
// Named locks: a program that must run once per user holds a lock of its
// name ("KIVO_Casino") for as long as it lives. The lock is an advisory file
// lock on a file of that name in the user's runtime folder; it goes with the
// process, however the process ends.
//
// The settings store: values under key paths ("Software\Dez\") of two roots,
// kept as small files in the user's configuration folder
// ($XDG_CONFIG_HOME/casino/store/<root>/<key path>/<value name>), each
// holding the value's bytes. Key paths take '\' or '/' between their parts;
// a part or value name that is empty, "." or "..", or holds a '/', is
// refused, so that no name reaches outside the store.

#include <cstddef>

enum class EStoreRoot { LocalMachine, CurrentUser };

// 1 when the lock of that name is now held by this call, 2 when someone else
// (another process, or another holder in this one) holds it already, 0 with
// the reason in the current error when the lock cannot be made at all.
long xCreateNamedLock(const char* name);
// Lets the lock of that name go (tests; a program keeps it to the end).
void xReleaseNamedLock(const char* name);

// The value's text into buffer (at most size - 1 bytes and a terminator):
// 1, or 0 when the key or value is missing or the names are refused.
long xStoreReadString(EStoreRoot root, const char* key, const char* name, char* buffer, size_t size);
// Creates the key when needed and writes the text with its terminator,
// flushed to the disk: 1, or 0 with the reason in the current error.
long xStoreWriteString(EStoreRoot root, const char* key, const char* name, const char* text);
// Deletes the value; a missing value counts as deleted. 1, or 0 with the
// reason in the current error.
long xStoreDeleteValue(EStoreRoot root, const char* key, const char* name);

COREKIT_PUBLIC_END
