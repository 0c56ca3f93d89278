#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// One packed file that the validation pass wants fetched, handed to the
// Download callback in a CLList of SFVersionDownloadItem pointers. Names are
// relative to the working folder and were checked as safe relative names.
//
// The item does not own its texts: copies share them and the destructor frees
// nothing. Whoever makes the items keeps the texts alive as long as the items
// (the validation pass owns both for the length of a pass).

#include <cstdint>
#include <cstring>

struct SFVersionDownloadItem {
    const char* fileName = nullptr; // the unpacked file's normal name
    uint32_t crc = 0; // CRC-32 of the unpacked file
    uint32_t size = 0; // bytes of the unpacked file
    const char* packedName = nullptr; // the file to fetch
    uint32_t packedCrc = 0;
    uint32_t packedSize = 0;

    SFVersionDownloadItem() = default;
    SFVersionDownloadItem(const SFVersionDownloadItem&) = default;
    SFVersionDownloadItem& operator=(const SFVersionDownloadItem&) = default;
    ~SFVersionDownloadItem() = default;

    // 1 when both file names are equal, letter case counting (two items
    // without names are equal too).
    long operator==(const SFVersionDownloadItem& other) const
    {
        if (!fileName || !other.fileName)
            return fileName == other.fileName ? 1 : 0;
        return std::strcmp(fileName, other.fileName) == 0 ? 1 : 0;
    }
};

COMMON_PUBLIC_END
