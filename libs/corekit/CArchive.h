#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The system's simple archives: entries back to back, no file header, no
// trailer, no index. An entry (all values little-endian):
//   0  4  packed size, signed; -1 when the data is stored as it is
//   4  4  original size, unsigned
//   8  2  name length, signed
//  10  .. the name (a relative path, no terminating zero), then the data:
//         the LZSS stream of CLzss, or the original bytes when stored.
// Files whose extension is "mp3", "jpg" or "xrs" (any case) or that hold at
// most 2048 bytes are stored; every other file is packed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "corekit/CLzss.h"

class CFile;

class CArchive {
public:
    static constexpr unsigned long kEntryHeaderSize = 10;
    static constexpr unsigned long kStoreLimit = 2048;
    // Longest entry name taken from an archive (the platform's path limit).
    static constexpr long kMaxNameLength = 259;

    CArchive();
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    // Creates (or empties) the archive file; size 0. 0 when an archive is
    // already open or the file cannot be created.
    long OpenNew(const char* path);
    // Opens an existing archive for reading and writing; the size is the
    // file's. 0 when an archive is already open or the file cannot be opened.
    long Open(const char* path);
    long IsOpen();
    // The file's size after Open, the bytes written so far after OpenNew.
    unsigned long GetSize();
    // Appends one entry for the file source, at the end of the archive, under
    // name (under the source path itself when name is null).
    long AddFile(const char* source, const char* name);
    void Close();

    // Extracts every entry into files below destination (the working folder
    // when null); names that are absolute or hold a ".." part are refused.
    // Each file is written under a temporary name and renamed into place only
    // when it is whole. An existing file that cannot be written is left alone
    // and the remaining entries are extracted, but the result is then 0. 1
    // when every entry was extracted and the archive ended exactly after the
    // last one; then, with deleteAfter set, the archive file is deleted.
    long ExtractArchive(const char* archive, const char* destination, long deleteAfter);

    // Progress: the packer's while AddFile packs, and once per extracted entry
    // (entry bytes, entry bytes, 1). Returns 1.
    long SetCallback(TLzssCallback callback, long interval);

private:
    long ExtractEntry(CFile& archive, uint32_t archiveSize, const char* destination, std::string* skipped);
    long WriteTarget(const std::string& target, const uint8_t* data, uint32_t length, std::string* skipped);

    CLzss m_lzss;
    std::unique_ptr<CFile> m_file;
    uint32_t m_size;
    TLzssCallback m_callback;
    int32_t m_interval;
    std::vector<uint8_t> m_data;
    std::vector<uint8_t> m_packed;
};

COREKIT_PUBLIC_END
