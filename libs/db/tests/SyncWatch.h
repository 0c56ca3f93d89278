#pragma once
// A power-cut model for the tests of the database: what a write puts down is
// on disk only when it went through a descriptor opened for writes that go
// straight to the disk, or when the file was synced after it. The shim sees
// every pwrite of the test program (through FailingWrites) and every fsync
// and fdatasync; writes of the C library's streams it does not see, so for
// those files what counts is the size the file had at its last sync.

#include <cstdint>
#include <string>

namespace SyncWatch {
// Forgets everything seen so far.
void Reset();
// Called by the pwrite shim before a write to fd.
void NoteWrite(int fd);
// Writes to the file (a name in the working folder) not on disk yet.
int UnsyncedWrites(const std::string& name);
// Writes to the file that went straight to the disk.
int WritesThrough(const std::string& name);
// The file's size at its last sync; -1 when it was never synced.
int64_t SyncedSize(const std::string& name);
// The next sync fails with this error (EIO, ...); 0: syncs work.
void FailNextSync(int error);
// Calls of the test program that read a file's times (stat and its kin, and
// statx asked for a time). Where file times are fine-grained, reading them
// makes every later write stamp an exact time: a file written straight
// through then has its inode put on disk with every write as well.
int TimesRead();
} // namespace SyncWatch
