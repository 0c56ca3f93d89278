#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// One sound file of the process-wide sound file cache: the kit's playable
// image of the file, shared by reference count (see CMilesFile).

#include <cstdint>

class CMilesCachedFile {
public:
    // Takes over the image (a block of the framework allocator) and copies
    // both names; a null buddy name means no instrument bank.
    CMilesCachedFile(const char* fileName, uint32_t fileType, void* image, uint32_t imageSize,
                     const char* buddyFileName);
    // Frees the names and the image.
    virtual ~CMilesCachedFile();
    CMilesCachedFile(const CMilesCachedFile&) = delete;
    CMilesCachedFile& operator=(const CMilesCachedFile&) = delete;

    void* GetImage() const { return m_pImage; }
    uint32_t GetImageSize() const { return m_ulImageSize; }
    uint32_t GetReferenceCounter() const { return m_ulReferenceCounter; }
    uint32_t IncReferenceCounter() { return ++m_ulReferenceCounter; }
    // Remembers when the count reached 0, for the cache's sweep.
    uint32_t DecReferenceCounter();
    uint32_t GetRefZeroTimeStamp() const { return m_ulTimeStamp; }
    uint32_t GetFileType() const { return m_ulFileType; }
    const char* GetFileName() const { return m_szFileName; }
    const char* GetBuddyFileName() const { return m_szBuddyFileName; }

private:
    uint32_t m_ulFileType;
    char* m_szFileName;
    char* m_szBuddyFileName;
    void* m_pImage;
    uint32_t m_ulImageSize;
    uint32_t m_ulReferenceCounter;
    uint32_t m_ulTimeStamp;
};

COREKIT_PUBLIC_END
