// The process-wide cache of converted sound files.
#include "corekit/win/CMilesFile.h"

#include <strings.h>

#include <cstdio>
#include <string>

#include "corekit/ansi/xFileName.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/win/CMilesApi.h"
#include "corekit/win/CMilesCachedFile.h"
#include "corekit/xCrypt.h"
#include "corekit/xHandler.h"

CLList CMilesFile::m_listCachedFiles;
uint32_t CMilesFile::m_ulObjectCounter = 0;
uint32_t CMilesFile::m_ulLastSweep = 0;

namespace {

// The instrument bank of sequences that bring none of their own.
constexpr char kStandardBank[] = ".\\std.mls";
// The one WAVE_OTHER format tag that Convert decodes; a wave with another tag fails to load.
constexpr int32_t kImaAdpcm = 0x11;

// Replaces the image by a new one that the kit made.
void Replace(void*& image, uint32_t& size, void* newImage, uint32_t newSize)
{
    // The old block is freed here, so the kit must have finished reading it. The new one comes
    // from KitAlloc and is later freed with xFreeMem as well.
    xFreeMem(image, __FILE__, __LINE__);
    image = newImage;
    size = newSize;
}

} // namespace

CMilesFile::CMilesFile()
    : m_pCachedFile(nullptr)
    , m_pBuddyFile(nullptr)
    , m_bLoadingBuddy(false)
{
    ++m_ulObjectCounter;
}

CMilesFile::~CMilesFile()
{
    // Unload comes first: the forced sweep drops only entries whose count is 0, so this object's
    // references must be gone before it.
    Unload();
    if (m_ulObjectCounter > 0 && --m_ulObjectCounter == 0)
        UpdateCache(true);
}

long CMilesFile::Load(const char* fileName)
{
    // Reloading the same name is cheap: its count may fall to 0 here, but the fresh time stamp
    // keeps the entry in the cache for the lookup below.
    Unload();
    // The private Load and Convert call the kit's pointers unchecked, and these are null without a
    // kit.
    if (!CMilesApi::IsBound())
        return 0;
    uint32_t type = 0;
    void* image = nullptr;
    uint32_t size = 0;
    m_pCachedFile = Load(fileName, type, image, size);
    if (!m_pCachedFile) {
        Unload();
        return 0;
    }
    return 1;
}

void CMilesFile::Unload()
{
    if (m_pCachedFile)
        m_pCachedFile->DecReferenceCounter();
    if (m_pBuddyFile)
        m_pBuddyFile->DecReferenceCounter();
    m_pCachedFile = nullptr;
    m_pBuddyFile = nullptr;
    // No timer runs the sweep: an expired entry stays in the list until some CMilesFile unloads.
    UpdateCache(false);
}

void CMilesFile::Clone(CMilesFile* other)
{
    Unload();
    if (!other)
        return;
    // Each object holds its own reference, so either may unload first without taking the entry
    // from the other.
    m_pCachedFile = other->m_pCachedFile;
    m_pBuddyFile = other->m_pBuddyFile;
    if (m_pCachedFile)
        m_pCachedFile->IncReferenceCounter();
    if (m_pBuddyFile)
        m_pBuddyFile->IncReferenceCounter();
}

void* CMilesFile::GetImage() const
{
    return m_pCachedFile ? m_pCachedFile->GetImage() : nullptr;
}

uint32_t CMilesFile::GetImageSize() const
{
    return m_pCachedFile ? m_pCachedFile->GetImageSize() : 0;
}

uint32_t CMilesFile::GetFileType() const
{
    return m_pCachedFile ? m_pCachedFile->GetFileType() : 0;
}

void* CMilesFile::GetImageBuddy() const
{
    return m_pBuddyFile ? m_pBuddyFile->GetImage() : nullptr;
}

uint32_t CMilesFile::GetImageSizeBuddy() const
{
    return m_pBuddyFile ? m_pBuddyFile->GetImageSize() : 0;
}

// Returns an entry that carries one reference for the caller, or null. A null image means the file
// is read and converted; a given image is taken over and cached unconverted under fileType. Either
// way image is null on return, so the caller has nothing to free.
CMilesCachedFile* CMilesFile::Load(const char* fileName, uint32_t& fileType, void*& image, uint32_t& imageSize)
{
    if (!fileName) {
        if (image)
            xFreeMem(image, __FILE__, __LINE__);
        image = nullptr;
        return nullptr;
    }
    if (CMilesCachedFile* hit = FindInCache(fileName)) {
        // The cached copy wins, so a bank split off again by a later conversion is freed here.
        if (image) {
            xFreeMem(image, __FILE__, __LINE__);
            image = nullptr;
        }
        if (hit->GetBuddyFileName()) {
            if (CMilesCachedFile* buddy = FindInCache(hit->GetBuddyFileName())) {
                if (m_pBuddyFile)
                    m_pBuddyFile->DecReferenceCounter();
                m_pBuddyFile = buddy;
                buddy->IncReferenceCounter();
            }
        }
        hit->IncReferenceCounter();
        return hit;
    }

    CMilesCachedFile* buddy = nullptr;
    if (!image) {
        std::string path = xResolveFileName(fileName);
        int32_t size = CMilesApi::AIL_file_size(path.c_str());
        if (size <= 0)
            return nullptr;
        image = CMilesApi::AIL_file_read(path.c_str(), nullptr);
        if (!image)
            return nullptr;
        imageSize = static_cast<uint32_t>(size);
        // A scrambled file is unscrambled in place and its trailer dropped,
        // so that the image is byte for byte the plain file.
        if (xIsCrypt(image, imageSize)) {
            xDecrypt(static_cast<char*>(image), imageSize);
            imageSize -= static_cast<uint32_t>(kScrambleTrailerSize);
        }
        // Convert leaves the image it was given in place when it fails, so this branch frees it.
        if (!Convert(fileName, fileType, image, imageSize, buddy)) {
            if (image)
                xFreeMem(image, __FILE__, __LINE__);
            image = nullptr;
            if (buddy)
                buddy->DecReferenceCounter();
            return nullptr;
        }
    }
    CMilesCachedFile* entry =
        XNEW(CMilesCachedFile(fileName, fileType, image, imageSize, buddy ? buddy->GetFileName() : nullptr));
    image = nullptr;  // the entry owns it now
    // Catches a failed name copy too, because FindInCache compares names without a null check.
    // Deleting the entry also frees the image.
    if (!entry->GetFileName() || (buddy && !entry->GetBuddyFileName()) || !m_listCachedFiles.InsertLast(entry)) {
        delete entry;
        if (buddy)
            buddy->DecReferenceCounter();
        return nullptr;
    }
    if (buddy) {
        if (m_pBuddyFile)
            m_pBuddyFile->DecReferenceCounter();
        // LoadBuddy already counted this reference, so it is only handed over; the cache hit above
        // has to add one.
        m_pBuddyFile = buddy;
    }
    entry->IncReferenceCounter();
    return entry;
}

long CMilesFile::Convert(const char* fileName, uint32_t& fileType, void*& image, uint32_t& imageSize,
                         CMilesCachedFile*& buddy)
{
    buddy = nullptr;
    void* out = nullptr;
    uint32_t outSize = 0;
    void* bank = nullptr;
    uint32_t bankSize = 0;
    int32_t type = CMilesApi::AIL_file_type(image, imageSize);
    switch (type) {
    case AIL_FILE_WAVE_PCM:
        fileType = AIL_FILE_WAVE_PCM;
        return 1;
    case AIL_FILE_WAVE_OTHER: {
        TAilWaveInfo info{};
        // Decoding has to come before Replace, which frees the wave that info describes.
        if (!CMilesApi::AIL_WAV_info(image, &info) || info.format != kImaAdpcm ||
            !CMilesApi::AIL_decompress_ADPCM(&info, &out, &outSize))
            return 0;
        Replace(image, imageSize, out, outSize);
        fileType = AIL_FILE_WAVE_PCM;
        return 1;
    }
    case AIL_FILE_MIDI:
        if (m_bLoadingBuddy || !CMilesApi::AIL_MIDI_to_XMI(image, imageSize, &out, &outSize, 2))
            return 0;
        Replace(image, imageSize, out, outSize);
        fileType = AIL_FILE_XMI;
        return 1;
    case AIL_FILE_XMI: {
        if (m_bLoadingBuddy)
            return 0;
        fileType = AIL_FILE_XMI;
        // A bank that fails to load is not an error: buddy stays null and the entry records no
        // bank name, so later hits look for none.
        buddy = LoadBuddy(kStandardBank, AIL_FILE_DLS, nullptr, 0);
        return 1;
    }
    case AIL_FILE_XMI_DLS:
    case AIL_FILE_XMI_MLS: {
        if (m_bLoadingBuddy)
            return 0;
        int32_t ok = type == AIL_FILE_XMI_DLS
                         ? CMilesApi::AIL_find_DLS(image, imageSize, &out, &outSize, &bank, &bankSize)
                         : CMilesApi::AIL_extract_DLS(image, imageSize, &out, &outSize, &bank, &bankSize, nullptr);
        if (!ok)
            return 0;
        Replace(image, imageSize, out, outSize);
        fileType = AIL_FILE_XMI;
        char bankName[1024];
        // With a bank image passed along, the name is just a cache key: "song.xmi" gives
        // "song.xmi.dls". A later hit on the sequence finds its bank by it.
        std::snprintf(bankName, sizeof(bankName), "%s.dls", fileName);
        buddy = LoadBuddy(bankName, AIL_FILE_DLS, bank, bankSize);
        return 1;
    }
    case AIL_FILE_DLS:
        fileType = AIL_FILE_DLS;
        return 1;
    case AIL_FILE_MLS:
        if (!CMilesApi::AIL_extract_DLS(image, imageSize, nullptr, nullptr, &bank, &bankSize, nullptr))
            return 0;
        Replace(image, imageSize, bank, bankSize);
        fileType = AIL_FILE_DLS;
        return 1;
    case AIL_FILE_MP3:
        if (!CMilesApi::AIL_decompress_ASI(image, imageSize, ".mp3", &out, &outSize, nullptr))
            return 0;
        Replace(image, imageSize, out, outSize);
        fileType = AIL_FILE_WAVE_PCM;
        return 1;
    default:
        return 0;
    }
}

CMilesCachedFile* CMilesFile::LoadBuddy(const char* fileName, uint32_t fileType, void* image, uint32_t imageSize)
{
    // A bank brings no buddy of its own; anything but a bank is refused, so
    // that a sequence posing as a bank cannot pull in itself.
    m_bLoadingBuddy = true;
    CMilesCachedFile* buddy = Load(fileName, fileType, image, imageSize);
    m_bLoadingBuddy = false;
    // Needed besides the flag: Convert accepts waves and MP3 while a bank loads, and a cache hit
    // skips Convert altogether. The refused entry stays cached until a sweep drops it.
    if (buddy && buddy->GetFileType() != AIL_FILE_DLS) {
        buddy->DecReferenceCounter();
        return nullptr;
    }
    return buddy;
}

CMilesCachedFile* CMilesFile::FindInCache(const char* fileName)
{
    for (m_listCachedFiles.First(); m_listCachedFiles.Exists(); m_listCachedFiles.Next()) {
        auto* entry = static_cast<CMilesCachedFile*>(m_listCachedFiles.Get());
        // Case does not matter: "Song.WAV" finds "song.wav". No reference is added, so the caller
        // must take one before a sweep can run.
        if (strcasecmp(entry->GetFileName(), fileName) == 0)
            return entry;
    }
    return nullptr;
}

void CMilesFile::UpdateCache(bool forced)
{
    uint32_t now = static_cast<uint32_t>(xGetTime());
    if (!forced) {
        // Unsigned subtraction survives the wrap of the 32-bit time: from 4294967000 to 704 is
        // 1000 ms, under 30000, so no sweep.
        if (now - m_ulLastSweep < kSweepIntervalMs)
            return;
        m_ulLastSweep = now;
    }
    m_listCachedFiles.First();
    while (m_listCachedFiles.Exists()) {
        auto* entry = static_cast<CMilesCachedFile*>(m_listCachedFiles.Get());
        // A forced sweep ignores the age but still spares held entries. Otherwise an entry
        // released at 1000 ms goes at the first sweep from 301000 ms on.
        if (entry->GetReferenceCounter() == 0 && (forced || now - entry->GetRefZeroTimeStamp() >= kKeepUnusedMs)) {
            delete entry;
            m_listCachedFiles.Delete(1);
            // No Next() here: the loop relies on Delete leaving the cursor at the following entry,
            // which a further step would skip.
            continue;
        }
        m_listCachedFiles.Next();
    }
}
