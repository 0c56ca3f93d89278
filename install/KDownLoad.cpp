/*
 * Fetches queued packed files over FTP as a state machine that Ticker moves one step at a time.
 * StepConnect picks a site, StepWaitLogin waits for the client, StepNextFile asks for the entry
 * whose index is m_FinishedFiles, and StepTransfer watches it arrive and checks it. A broken link
 * or a bad file leads back to StepConnect; the queue and the finished count survive that, so the
 * run goes on where it was. Stop ends a run with a result code, and both it and the normal end
 * call Reset, which empties the queue.
 */
#include "KDownLoad.h"

#include <cstring>

#include "common/versions/CFVModuleHandler.h"
#include "common/versions/FVersionCallbacks.h"
#include "common/versions/FVersionNames.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/xClock.h"
#include "corekitcomm/CDownloadClient.h"

KDownLoad::KDownLoad(CFVModuleHandler* modules)
    : m_Modules(modules)
{
}

KDownLoad::~KDownLoad()
{
    if (m_Client && m_State != kStopped)
        m_Client->Disconnect();
}

// StepConnect runs this over the whole queue before it touches a site, so one bad entry ends the
// run with kResultBadEntry.
bool KDownLoad::IsValidEntry(const SFVersionDownloadItem& item)
{
    if (!item.packedName || !*item.packedName || !FVersion_IsSafeName(item.packedName))
        return false;
    // Without a size only the no-check form can be fetched; with one, a
    // CRC must be given (kNoCheck is compared like any other value).
    if (item.packedSize == 0)
        return item.packedCrc == kNoCheck;
    return item.packedCrc != 0;
}

long KDownLoad::Queue(const char* fileName, const char* packedName, uint32_t packedCrc, uint32_t packedSize)
{
    if (!FVersion_CheckSafeName("KDownLoad::AddDownloadItem", "packed name", packedName))
        return 0;
    if (HasFile(packedName))
        return 0;
    // Reset leaves the total standing, so the first entry of a new queue has to start it again
    // from 0.
    if (m_Queue.empty())
        m_TotalBytes = 0;
    auto queued = std::make_unique<TQueued>();
    queued->fileName = fileName ? fileName : "";
    queued->packedName = packedName;
    // The item's pointers lead into the strings of the same TQueued. It lives on the heap and does
    // not move when m_Queue grows, so they stay valid; holding TQueued by value would break them
    // for short strings.
    queued->item.fileName = fileName ? queued->fileName.c_str() : nullptr;
    queued->item.packedName = queued->packedName.c_str();
    queued->item.packedCrc = packedCrc;
    queued->item.packedSize = packedSize;
    m_Queue.push_back(std::move(queued));
    m_TotalBytes += packedSize;
    return 1;
}

long KDownLoad::AddDownloadItem(const SFVersionDownloadItem* entry)
{
    if (!entry || !Queue(entry->fileName, entry->packedName, entry->packedCrc, entry->packedSize))
        return 0;
    TQueued& queued = *m_Queue.back();
    queued.item.crc = entry->crc;
    queued.item.size = entry->size;
    // The entry is in the queue even when this returns 0: a run under way reaches it, as
    // StepNextFile compares with the queue's present size.
    if (m_State != kStopped)
        return 0;
    m_Result = kResultNone;
    m_State = kConnect;
    return 1;
}

long KDownLoad::AddDownloadItem(const char* moduleName)
{
    // FindModule must come first: the CurrModule_ getters below read the module it found.
    if (!m_Modules || !moduleName || !m_Modules->FindModule(moduleName))
        return 0;
    const char* packedName = m_Modules->CurrModule_GetPackedFileName();
    if (!packedName)
        return 0;
    const long size = m_Modules->CurrModule_GetPackedFileSize();
    // A size of 0 or less is queued as 0, unknown, and StepConnect then accepts the entry only
    // with the CRC kNoCheck.
    if (!Queue(
            nullptr, packedName, m_Modules->CurrModule_GetPackedFileCRC(), size > 0 ? static_cast<uint32_t>(size) : 0))
        return 0;
    if (m_State != kStopped && m_State != kDone)
        return 0;
    m_Result = kResultNone;
    m_State = kConnect;
    return 1;
}

long KDownLoad::HasFile(const char* packedName) const
{
    if (!packedName)
        return 0;
    for (const auto& queued : m_Queue) {
        if (queued->packedName == packedName)
            return 1;
    }
    return 0;
}

void KDownLoad::DropClient()
{
    if (!m_Client)
        return;
    m_Client->Disconnect();
    m_Client.reset();
}

void KDownLoad::Reset()
{
    m_Client.reset();
    m_Queue.clear();
    m_CurrentEntry = nullptr;
    m_HaveSite = false;
    m_SiteName.clear();
    m_LoginName.clear();
    m_Password.clear();
    m_SubDir.clear();
    m_Samples.clear();
    m_ClientSpeed = 0;
    m_LastRate = 0;
    m_CurrentBytes = 0;
    m_BytesDone = 0;
    m_FinishedFiles = 0;
    m_SiteFailures = 0;
}

void KDownLoad::Stop(long result)
{
    if (m_Client)
        m_Client->Disconnect();
    // Reset touches neither state nor result, so both remain readable after the stop.
    m_State = kStopped;
    m_Result = result;
    Reset();
}

long KDownLoad::Abort()
{
    if (!m_Client || m_State == kStopped)
        return 0;
    Stop(kResultNone);
    return 1;
}

uint64_t KDownLoad::GetSpeed()
{
    // Example: 100000 bytes at 1000 ms and 400000 at 2500 ms give 300000 * 1000 / 1500 = 200000
    // bytes a second. With fewer than two samples, no time between them or a falling count, the
    // last rate found is returned.
    if (m_Samples.size() > 1) {
        const SpeedDataArray& oldest = m_Samples.front();
        const SpeedDataArray& newest = m_Samples.back();
        const uint32_t ms = newest.m_lMs - oldest.m_lMs;
        if (ms != 0 && newest.m_lByte >= oldest.m_lByte) {
            const uint64_t rate = (newest.m_lByte - oldest.m_lByte) * 1000 / ms;
            if (rate != 0)
                m_LastRate = rate;
        }
    }
    return m_LastRate;
}

bool KDownLoad::MatchesCrc(const char* file, uint32_t crc)
{
    uint32_t actual = 0;
    return Callback_FileCalcCRC(file, actual) && actual == crc;
}

void KDownLoad::FileDone(uint64_t bytes)
{
    m_BytesDone += bytes;
    m_CurrentBytes = 0;
    ++m_FinishedFiles;
    m_State = kNextFile;
}

void KDownLoad::Ticker()
{
    switch (m_State) {
    case kStopped:
    case kDone:
        break;
    case kConnect:
        StepConnect();
        break;
    case kWaitLogin:
        StepWaitLogin();
        break;
    case kNextFile:
        StepNextFile();
        break;
    case kTransfer:
        StepTransfer();
        break;
    default:
        m_Result = kResultWrongState;
        break;
    }
}

void KDownLoad::StepConnect()
{
    for (const auto& queued : m_Queue) {
        if (!IsValidEntry(queued->item)) {
            Stop(kResultBadEntry);
            return;
        }
    }
    if (!m_Modules) {
        Stop(kResultNoSite);
        return;
    }
    DropClient();
    // The same site once more after its first failure, else the next one.
    if (!m_HaveSite) {
        m_Modules->FirstFtpSite();
        m_SiteFailures = 0;
    } else if (m_SiteFailures != 1) {
        // A first broken link leaves the count at 1 and keeps the site; a second makes it 2, so
        // the next site is taken and the count starts over.
        m_Modules->NextFtpSite();
        m_SiteFailures = 0;
    }
    m_HaveSite = true;
    for (; m_Modules->ExistsFtpSite(); m_Modules->NextFtpSite()) {
        m_Modules->FetchFtpSite();
        const char* name = m_Modules->FtpSite_GetSiteName();
        const char* subDir = m_Modules->FtpSite_GetSubDir();
        // An unsafe sub-directory rules out the whole site, since it becomes part of the path
        // asked for in StepNextFile.
        if (!name || (subDir && *subDir && !FVersion_IsSafeName(subDir)))
            continue;
        m_SiteName = name;
        m_LoginName = m_Modules->FtpSite_GetLoginName() ? m_Modules->FtpSite_GetLoginName() : "";
        m_Password = m_Modules->FtpSite_GetPassword() ? m_Modules->FtpSite_GetPassword() : "";
        m_SubDir = subDir ? subDir : "";
        m_Client.reset(CDownloadClient::New(name));
        if (!m_Client || !m_Client->Startup()) {
            Stop(kResultStartupFailed);
            return;
        }
        m_Client->SetPassiveMode();
        m_Client->SetBlockingConnectOff();
        if (m_Client->Connect(name))
            break;
        // An empty client after the loop is the sign that no site took the connection.
        m_Client.reset();
    }
    if (!m_Client) {
        // Out of sites after a file came wrong or a link broke: the player
        // is told that cause, not that no site answered.
        const bool failed = m_Result == kResultWrongChecksum || m_Result == kResultLinkBroke;
        Stop(failed ? m_Result : kResultNoSite);
        return;
    }
    if (!m_Client->SetLoginName(m_LoginName.c_str())) {
        Stop(kResultLoginRefused);
        return;
    }
    if (!m_Client->SetLoginPassword(m_Password.c_str())) {
        Stop(kResultPasswordRefused);
        return;
    }
    m_LoginWaiting = false;
    m_State = kWaitLogin;
}

void KDownLoad::StepWaitLogin()
{
    const uint32_t now = static_cast<uint32_t>(xGetTime());
    if (!m_LoginWaiting) {
        m_LoginWaiting = true;
        m_LoginWaitStart = now;
    } else if (now - m_LoginWaitStart > kLoginWaitMs) {
        // The unsigned difference stays right when the clock wraps: from 0xFFFFFF00 to 0x100 is
        // 512 ms. A timeout is not counted in m_SiteFailures.
        m_State = kConnect;
        return;
    }
    if (!m_Client->Update()) {
        m_State = kConnect;
        ++m_SiteFailures;
        return;
    }
    if (m_Client->IsWaitingForUserCommands() == 1)
        m_State = kNextFile;
}

void KDownLoad::StepNextFile()
{
    if (m_Queue.empty()) {
        Stop(kResultQueueEmpty);
        return;
    }
    if (m_FinishedFiles >= static_cast<long>(m_Queue.size())) {
        m_CurrentEntry = nullptr;
        if (m_Client)
            m_Client->Disconnect();
        m_State = kDone;
        // Clears the cause left by a link or file that failed earlier but was made good by a later
        // try.
        m_Result = kResultNone;
        Reset();
        return;
    }
    const SFVersionDownloadItem& entry = m_Queue[static_cast<size_t>(m_FinishedFiles)]->item;
    m_CurrentEntry = &entry;
    m_LocalName = entry.packedName;
    // No separator is put in, so the sub-directory must end with its own.
    const std::string remote = m_SubDir + entry.packedName;
    m_CurrentBytes = 0;
    m_Sampling = false;
    m_LastSampleTime = 0;
    const bool sized = entry.packedSize != 0;
    uint64_t start = 0;
    if (xFileExists(m_LocalName.c_str())) {
        xRemoveReadOnly(m_LocalName.c_str());
        unsigned long size = 0;
        if (!xFileSize(m_LocalName.c_str(), &size)) {
            Stop(kResultPartOpenFailed);
            return;
        }
        // A file of full size is settled without a transfer: with the right CRC it counts as
        // fetched, otherwise it is deleted and the next tick, still in kNextFile, fetches it from
        // the start.
        if (sized && size == entry.packedSize) {
            if (MatchesCrc(m_LocalName.c_str(), entry.packedCrc))
                FileDone(size);
            else
                xFileDelete(m_LocalName.c_str());
            return;
        }
        if (sized && size < entry.packedSize) {
            // With 400 of 1000 bytes on disk the transfer starts at 400. The CRC of the whole file
            // is still checked at the end.
            start = size;
        } else {
            // Longer than the file, or a file whose size nobody knows: what
            // is here cannot be trusted as its beginning.
            xFileDelete(m_LocalName.c_str());
        }
    }
    if (sized)
        m_Client->SetDownloadSize(entry.packedSize);
    if (start) {
        m_Client->SetDownloadStartPosition(start);
        m_CurrentBytes = start;
    }
    if (!m_Client->RetrieveFile(m_LocalName.c_str(), remote.c_str())) {
        Stop(kResultRequestFailed);
        return;
    }
    // Samples hold byte counts of one file, so they must not mix with the next file's. m_LastRate
    // stays, and GetSpeed returns it until two new samples exist.
    m_Samples.clear();
    m_State = kTransfer;
}

void KDownLoad::StepTransfer()
{
    // The part fetched so far stays on disk, and StepNextFile resumes it after the reconnect when
    // the entry has a size.
    if (!m_Client->Update()) {
        m_Client->Disconnect();
        m_State = kConnect;
        m_Result = kResultLinkBroke;
        ++m_SiteFailures;
        m_CurrentBytes = 0;
        return;
    }
    if (m_Client->IsDownloading()) {
        const uint32_t now = static_cast<uint32_t>(xGetTime());
        const uint64_t transferred = m_Client->GetDownloadBytesTransfered();
        if (!m_Sampling) {
            m_Sampling = true;
            m_LastSampleTime = now;
        } else if (transferred != m_CurrentBytes && now - m_LastSampleTime > kSampleSpacingMs) {
            // At most 30 samples, more than 500 ms apart, are kept, so a full set covers over 14.5
            // s and the rate follows the recent speed.
            if (m_Samples.size() >= kMaxSamples)
                m_Samples.pop_front();
            m_Samples.push_back({ transferred, now });
            m_LastSampleTime = now;
        }
        m_CurrentBytes = transferred;
        m_ClientSpeed = m_Client->GetDownloadSpeed();
        return;
    }
    if (m_Client->IsUserCommands())
        return;
    while (m_Client->IsDownloadedNote())
        m_Client->GetDownloadedNote(nullptr, nullptr, nullptr, nullptr, nullptr);
    const SFVersionDownloadItem& entry = *m_CurrentEntry;
    unsigned long size = 0;
    const bool present = xFileSize(m_LocalName.c_str(), &size) != 0;
    const bool good = present
        && (entry.packedSize == 0 ? entry.packedCrc == kNoCheck
                                  : size == entry.packedSize && MatchesCrc(m_LocalName.c_str(), entry.packedCrc));
    if (good) {
        FileDone(size);
        return;
    }
    // Left in place, the bad file would be met again by StepNextFile on the next try. The failure
    // is not counted in m_SiteFailures, so with that at 0 StepConnect moves on to the next site.
    xFileDelete(m_LocalName.c_str());
    m_CurrentBytes = 0;
    m_Client->Disconnect();
    m_State = kConnect;
    m_Result = kResultWrongChecksum;
}
