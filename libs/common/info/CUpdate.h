#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The file download of the real-money start: fetches the packed files that
// the validation pass found missing or changed from the casino's FTP sites,
// through the download client of the communication library. Sites are
// tried in the order of the site list; each one gets every file whose local
// copy is missing or has the wrong CRC-32, then every file is verified and
// the next site gets whatever is still wrong.
//
// A file is fetched under a temporary name beside its place (see
// FVersion_TempName) and renamed over the packed name only once its CRC-32
// is the list's; a cut transfer leaves the temporary file, which the next
// site resumes. A resumed file that then fails its CRC is fetched again from
// its start by the same site, once, before the next site is tried: the bytes
// an earlier site left may be the wrong ones. Names are checked as safe
// relative names before any path is built from them.
//
// The window (dialog 4020 of the client's resource script) is an
// IUpdateView: the progress bar 105 (0 to 1000), the speed 4021, the file
// 4022, the site 4023, the status 104 and the log 4024. The lines of the
// download client's log (never a password) are shown, at most 64 of them,
// and appended to ftp.log.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CDownloadClient;
class CLList;
class CMilesSample;
class CUpdate;
struct SFVersionDownloadItem;
struct SFVersionFtpSite;

// The client's debug settings for the download clients (from the client's
// debug option file; all 0 or empty at start).
struct SDownloadDebug {
    // A download host used instead of each site's own (test builds only:
    // it sends every site's login elsewhere).
    std::string site;
    long ftpLog = 0;
    long stopConnect = 0;
    long stopFileConnect = 0;
    long stopLogin = 0;
    long stopPassword = 0;
    long stopPort = 0;
    long stopRecv = 0;
    long stopFileSize = 0;
    // 1: the download client's normal mode instead of its passive mode.
    long downloadMode = 0;
    std::string downloadFileLocal;
    // (local, remote) pairs fetched before everything else.
    std::deque<std::pair<std::string, std::string>> downloadPairs;
    long alwaysStopFileSize = 0;
    long alwaysStopPassive = 0;
    long alwaysStopNormal = 0;
    std::string alwaysStopSite;
};

// The window of the download. Texts are cut to the control's capacity by
// the view; the view's cancel button and close box call CUpdate::Cancel
// (and play the click sample).
class IUpdateView {
public:
    virtual ~IUpdateView() = default;
    // Opens the window; false when it cannot be made.
    virtual bool Open(CUpdate& update, CMilesSample* clickSample) = 0;
    virtual void Close() = 0;
    // Greys the window out (while the failure text stays visible).
    virtual void Disable() = 0;
    virtual void SetProgress(long value) = 0;
    virtual void SetText(long control, const char* text) = 0;
    // The log window's lines, oldest first.
    virtual void SetLog(const std::deque<std::string>& lines) = 0;
    // A text of the client's resource script, or fallback.
    virtual const char* GetString(long id, const char* fallback) = 0;
};

class CUpdate {
public:
    enum : long {
        kControlStatus = 104,
        kControlProgress = 105,
        kControlSpeed = 4021,
        kControlFile = 4022,
        kControlSite = 4023,
        kControlLog = 4024,
    };
    static constexpr long kLogLines = 64;
    static constexpr unsigned long kConnectWaitMs = 35000;
    static constexpr unsigned long kFailureShowMs = 4000;
    static constexpr const char* kLogName = "ftp.log";
    static constexpr const char* kFailureText = "Unable to get all the new files. Please try again later";

    // The view is borrowed and must outlive the object.
    explicit CUpdate(IUpdateView* view);
    ~CUpdate();
    CUpdate(const CUpdate&) = delete;
    CUpdate& operator=(const CUpdate&) = delete;

    // sites: SFVersionFtpSite pointers; items: SFVersionDownloadItem
    // pointers (both the caller's, left as they are). 1 when every packed
    // file is present with its CRC, or when the player cancelled (aborted
    // is then 1); 0 on failure, F11 or the player's quit request.
    long Start(CLList* sites, CLList* items, long& aborted, CMilesSample* clickSample);
    // The window's cancel button or close box.
    void Cancel();

    // One line of the client's debug option file: keys compare without
    // regard to case, numbers read as "%ld" (a key without value counts 1),
    // a remote download name pairs with the local name before it (a lone
    // remote name adds nothing), other keys are passed over. Process-wide;
    // ResetDebugOptions forgets them.
    static void SetDebugOption(const char* name, const char* value);
    static void ResetDebugOptions();
    static const SDownloadDebug& GetDebugOptions();

    // The speed shown after a refresh: a higher speed at once, a lower one
    // by half the difference (divided toward zero).
    static int64_t NextShownSpeed(int64_t shown, int64_t reported);
    // "<whole>.<hundredths> Kb/s" of a speed in bytes a second.
    static std::string SpeedText(int64_t shown);
    // The log function of the download clients: a line shorter than 99
    // characters goes to the window (the last 64 kept) and to ftp.log while
    // the window is open. user is the CUpdate.
    static void LogLine(const char* line, void* user);

    // The lines logged by this object (for its window), oldest first.
    const std::deque<std::string>& GetLogLines() const { return m_logLines; }

private:
    enum class EEngine { Done, Failed, Stopped };

    EEngine RunEngine();
    bool EngineStep(long& result);
    bool RefreshDisplay();
    long NextSite();
    long ConnectWait();
    long Queue();
    long Transfer();
    long Verify(long& allGood);
    void ShowText(long control, const std::string& text);
    const char* String(long id, const char* fallback);
    bool CheckCrc(const std::string& path, uint32_t expected, bool& equal);
    bool StopRequested();
    void ArmDebug(CDownloadClient& client, const char* siteName);
    long RetrieveDebugFiles();

    IUpdateView* m_view;
    bool m_viewOpen = false;
    std::vector<const SFVersionFtpSite*> m_sites;
    std::vector<const SFVersionDownloadItem*> m_items;
    size_t m_nextSite = 0;
    const SFVersionFtpSite* m_site = nullptr;
    std::unique_ptr<CDownloadClient> m_client;
    long m_outer = 0;
    long m_transfer = 1;
    uint64_t m_total = 0;
    uint64_t m_finished = 0;
    uint64_t m_running = 0;
    unsigned long m_lastRefresh = 0;
    bool m_refreshed = false;
    unsigned long m_lastActivity = 0;
    unsigned long m_connectStart = 0;
    bool m_connectTimerStarted = false;
    unsigned long m_failureStart = 0;
    int64_t m_shownSpeed = 0;
    std::string m_remoteFolder;
    bool m_failureShown = false;
    bool m_cancel = false;
    bool m_logStarted = false;
    long* m_aborted = nullptr;
    CMilesSample* m_click = nullptr;
    std::deque<std::string> m_logLines;
    // The temporary local names of the queued files and their items.
    std::vector<std::pair<std::string, const SFVersionDownloadItem*>> m_queued;
    // The queued items this site resumes; one of them failed its CRC; the
    // site fetched them again from their start already.
    std::vector<const SFVersionDownloadItem*> m_resumed;
    bool m_resumedFailed = false;
    bool m_siteRetried = false;
};

COMMON_PUBLIC_END
