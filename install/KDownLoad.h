#pragma once
// The installer's FTP downloader: fetches a queue of packed files from the
// FTP sites of a module list into the working folder, one protocol step per
// Ticker call so that the windows stay live. It tries the sites in turn,
// resumes a partly fetched file, checks each finished file against its
// CRC-32, measures the transfer speed and ends with a result code.
//
//   KDownLoad download(&modules);          // the module list lends its sites
//   download.AddDownloadItem(&entry);      // starts a stopped downloader
//   while (download.GetState() != KDownLoad::kStopped && download.GetState() != KDownLoad::kDone)
//       { download.Ticker(); xHandler(); }
//   if (download.GetResult() != KDownLoad::kResultNone) ... the code says why
//
// Entries: a packed name (a safe relative name, refused otherwise), a packed
// CRC and a packed size. A size of 0 means the size is not known: such an
// entry must carry the CRC -1 ("no check") and is always fetched whole. An
// entry with a size is always checked against its CRC, and it needs one.
// The queue keeps copies of the entries with their own texts.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "common/versions/SFVersionDownloadItem.h"

class CDownloadClient;
class CFVModuleHandler;

// One speed sample: bytes of the running file, and when (xGetTime).
struct SpeedDataArray {
    uint64_t m_lByte = 0;
    uint32_t m_lMs = 0;
};

class KDownLoad {
public:
    // States.
    static constexpr long kStopped = 0;
    static constexpr long kConnect = 1;
    static constexpr long kWaitLogin = 2;
    static constexpr long kNextFile = 3;
    static constexpr long kTransfer = 4;
    static constexpr long kDone = 5;
    // Result codes.
    static constexpr long kResultNone = 0;
    static constexpr long kResultWrongState = 1;
    static constexpr long kResultStartupFailed = 2;
    static constexpr long kResultNoSite = 4;
    static constexpr long kResultLoginRefused = 5;
    static constexpr long kResultPasswordRefused = 6;
    static constexpr long kResultQueueEmpty = 7;
    static constexpr long kResultRequestFailed = 8;
    static constexpr long kResultLinkBroke = 9;
    static constexpr long kResultWrongChecksum = 10;
    static constexpr long kResultPartOpenFailed = 11;
    static constexpr long kResultBadEntry = 12;

    static constexpr uint32_t kNoCheck = 0xFFFFFFFFu;
    static constexpr uint32_t kLoginWaitMs = 30000;
    static constexpr uint32_t kSampleSpacingMs = 500;
    static constexpr size_t kMaxSamples = 30;

    // The module list is lent: its sites are read while the downloader runs.
    explicit KDownLoad(CFVModuleHandler* modules);
    virtual ~KDownLoad();
    KDownLoad(const KDownLoad&) = delete;
    KDownLoad& operator=(const KDownLoad&) = delete;

    // Queues a copy of the entry: 0 for a null entry, a packed name already
    // queued, or one that is not a safe relative name (current error). 1
    // when it started a stopped downloader.
    long AddDownloadItem(const SFVersionDownloadItem* entry);
    // Queues the module's packed file from the module list: 0 when the list
    // lacks the module, its packed file is queued, has no name or is no safe
    // name. 1 when it started a stopped or finished downloader.
    long AddDownloadItem(const char* moduleName);
    // One step.
    void Ticker();
    // 1 when it stopped a running downloader (the queue is dropped).
    long Abort();
    // Deletes the client, drops the queue and the site, and sets the speed,
    // the byte counts, the finished files and the site failures to 0; the
    // total stays.
    void Reset();
    long HasFile(const char* packedName) const;
    // Bytes of the finished files and of the running one.
    uint64_t GetBytesDone() const { return m_BytesDone + m_CurrentBytes; }
    // Bytes a second over the kept samples; never negative.
    uint64_t GetSpeed();

    long GetState() const { return m_State; }
    long GetResult() const { return m_Result; }
    uint64_t GetTotalBytes() const { return m_TotalBytes; }
    // The site in use ("" for none) and the entry being fetched (null for
    // none; it lives until the queue is dropped).
    const char* GetSiteName() const { return m_SiteName.c_str(); }
    const SFVersionDownloadItem* GetCurrentEntry() const { return m_CurrentEntry; }
    long GetFinishedFiles() const { return m_FinishedFiles; }
    // The client's transfer speed of the running file (bytes a second).
    uint64_t GetClientSpeed() const { return m_ClientSpeed; }

private:
    // A queued entry with its own copies of the names.
    struct TQueued {
        SFVersionDownloadItem item;
        std::string fileName;
        std::string packedName;
    };

    long Queue(const char* fileName, const char* packedName, uint32_t packedCrc, uint32_t packedSize);
    void Stop(long result);
    void DropClient();
    static bool IsValidEntry(const SFVersionDownloadItem& item);
    void StepConnect();
    void StepWaitLogin();
    void StepNextFile();
    void StepTransfer();
    // 1 when the file's CRC-32 is the entry's.
    static bool MatchesCrc(const char* file, uint32_t crc);
    void FileDone(uint64_t bytes);

    std::deque<SpeedDataArray> m_Samples;
    std::unique_ptr<CDownloadClient> m_Client;
    std::string m_SiteName;
    std::string m_LoginName;
    std::string m_Password;
    std::string m_SubDir;
    bool m_HaveSite = false;
    std::string m_LocalName;
    uint32_t m_LoginWaitStart = 0;
    bool m_LoginWaiting = false;
    CFVModuleHandler* m_Modules;
    std::vector<std::unique_ptr<TQueued>> m_Queue;
    const SFVersionDownloadItem* m_CurrentEntry = nullptr;
    long m_State = kStopped;
    long m_Result = kResultNone;
    uint32_t m_LastSampleTime = 0;
    bool m_Sampling = false;
    uint64_t m_ClientSpeed = 0;
    uint64_t m_LastRate = 0;
    uint64_t m_CurrentBytes = 0;
    uint64_t m_BytesDone = 0;
    uint64_t m_TotalBytes = 0;
    long m_FinishedFiles = 0;
    long m_SiteFailures = 0;
};
