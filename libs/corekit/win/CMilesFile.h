#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The sound file cache. Each sound object reads its file through a
// CMilesFile: the file is read once, unscrambled when it is scrambled,
// converted by the sound kit into a form it plays directly (waves and MP3 to
// PCM, MIDI to the kit's sequence form) and kept in a process-wide list of
// entries shared by reference count. A sequence may bring a buddy: the
// instrument bank it plays with, cached as an entry of its own. Entries that
// nobody holds are dropped five minutes after their last user let go, by the
// sweeps that run when files are unloaded. Main thread only.

#include <cstdint>

#include "corekit/CLList.h"

class CMilesCachedFile;

class CMilesFile {
public:
    CMilesFile();
    // Unloads; the last CMilesFile of the process drops every unused entry.
    virtual ~CMilesFile();
    CMilesFile(const CMilesFile&) = delete;
    CMilesFile& operator=(const CMilesFile&) = delete;

    // 1 when the file (or its cached entry) is loaded; 0 with nothing loaded
    // and no message for a missing, unreadable or unconvertible file.
    long Load(const char* fileName);
    void Unload();
    // Shares the other object's entries.
    void Clone(CMilesFile* other);

    void* GetImage() const;
    uint32_t GetImageSize() const;
    uint32_t GetFileType() const;
    void* GetImageBuddy() const;
    uint32_t GetImageSizeBuddy() const;

    // Every cached entry of the process.
    static CLList m_listCachedFiles;
    static uint32_t m_ulObjectCounter;
    static uint32_t m_ulLastSweep;

    // Drop an unreferenced entry this long after its count fell to 0; sweep
    // at most this often.
    static constexpr uint32_t kKeepUnusedMs = 300000;
    static constexpr uint32_t kSweepIntervalMs = 30000;

private:
    CMilesCachedFile* Load(const char* fileName, uint32_t& fileType, void*& image, uint32_t& imageSize);
    static CMilesCachedFile* FindInCache(const char* fileName);
    static void UpdateCache(bool forced);
    // Converts the image in place to a type the kit plays; may load the buddy.
    long Convert(const char* fileName, uint32_t& fileType, void*& image, uint32_t& imageSize,
                 CMilesCachedFile*& buddy);

    // Loads an instrument bank for the file being converted: from disk when
    // image is null, else the bank image split off by the conversion.
    CMilesCachedFile* LoadBuddy(const char* fileName, uint32_t fileType, void* image, uint32_t imageSize);

    CMilesCachedFile* m_pCachedFile;
    CMilesCachedFile* m_pBuddyFile;
    bool m_bLoadingBuddy;
};

COREKIT_PUBLIC_END
