/*
 * Gives a cached sound file its own copies of both names and ownership of the image, and notes the
 * time when its last reference goes.
 */
#include "corekit/win/CMilesCachedFile.h"

#include <cstring>

#include "corekit/ansi/xMemory.h"
#include "corekit/xHandler.h"

namespace {

char* CopyName(const char* name)
{
    if (!name)
        return nullptr;
    // Counts the terminator: "a.wav" takes 6 bytes. A failed allocation yields null, which the
    // cache's loader checks for.
    size_t n = std::strlen(name) + 1;
    char* copy = static_cast<char*>(xAllocMem(static_cast<unsigned long>(n), __FILE__, __LINE__));
    if (copy)
        std::memcpy(copy, name, n);
    return copy;
}

} // namespace

CMilesCachedFile::CMilesCachedFile(const char* fileName, uint32_t fileType, void* image, uint32_t imageSize,
                                   const char* buddyFileName)
    : m_ulFileType(fileType)
    , m_szFileName(CopyName(fileName))
    , m_szBuddyFileName(CopyName(buddyFileName))
    , m_pImage(image)
    , m_ulImageSize(imageSize)
    , m_ulReferenceCounter(0)
    , m_ulTimeStamp(0)
{
}

CMilesCachedFile::~CMilesCachedFile()
{
    if (m_szFileName)
        xFreeMem(m_szFileName, __FILE__, __LINE__);
    if (m_szBuddyFileName)
        xFreeMem(m_szBuddyFileName, __FILE__, __LINE__);
    if (m_pImage)
        xFreeMem(m_pImage, __FILE__, __LINE__);
}

uint32_t CMilesCachedFile::DecReferenceCounter()
{
    // A count of 0 stays 0 and keeps its time stamp, so an extra call neither wraps it nor delays
    // the sweep.
    if (m_ulReferenceCounter > 0 && --m_ulReferenceCounter == 0)
        m_ulTimeStamp = static_cast<uint32_t>(xGetTime());
    return m_ulReferenceCounter;
}
