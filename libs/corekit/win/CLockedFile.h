#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A file held open exclusively by one holder at a time, for stores that
// several objects and processes share (the file database of play for fun).
// Exclusivity is an advisory lock on the open file: another CLockedFile on the
// same file, in this process or another, finds it busy until Close.
// Writes go straight through to the disk. Names go through xResolveFileName.
// The file is its owner's alone: it is made readable and writable by the
// owner only, and an existing file that others may read or write is made so
// when its owner opens it (what the stores keep, passwords and money among
// it, is nobody else's business).

#include <cstdint>

class CLockedFile {
public:
    enum class EOpen { Ok, Busy, Failed };
    // Through: every write is on disk when it returns. Cached: writes wait in
    // the system's cache until Sync (for a store whose journal makes them
    // safe).
    enum class EWrites { Through, Cached };

    CLockedFile() = default;
    CLockedFile(const CLockedFile&) = delete;
    CLockedFile& operator=(const CLockedFile&) = delete;
    ~CLockedFile();

    // Opens for reading and writing, creating the file when missing, and takes
    // the lock without waiting: Busy while another holder has it.
    EOpen TryOpen(const char* name, EWrites writes = EWrites::Through);
    // Opens a file that every holder keeps open at once, each with a shared
    // lock: *alone tells that no other holder had it open, and then the lock
    // is exclusive until Share, so that the first holder can put the file in
    // order before others come. Never Busy.
    EOpen OpenShared(const char* name, EWrites writes, bool* alone);
    void Share();
    // Releases the lock and the file; 0 when the close failed (the handle
    // counts as closed all the same).
    long Close();
    bool IsOpen() const { return m_fd >= 0; }

    // Reads up to length bytes at offset; `done` gets the count. 0 on a failed read.
    long ReadAt(uint64_t offset, void* buffer, uint32_t length, uint32_t* done);
    // Writes length bytes at offset; `done` gets the count. 0 on a failed write.
    long WriteAt(uint64_t offset, const void* data, uint32_t length, uint32_t* done);
    long GetSize(uint64_t* size);
    // Cuts the file to size bytes (or extends it with zero bytes); 0 on failure.
    long SetSize(uint64_t size);
    // Waits until the disk holds every byte written and the file's size; 0
    // on failure.
    long Sync();

private:
    int m_fd = -1;
};

COREKIT_PUBLIC_END
