/*
 * Fetches the packed files from a list of sites, taken in order. Start runs the outer states in
 * m_outer: open the window, transfer, close, or show a failure for a while. Inside the transfer
 * state RunEngine steps a second machine, m_transfer: connect to a site, queue what is missing,
 * transfer, verify by CRC, and go on to the next site when something is still wrong. Both loops
 * poll, calling xHandler on each pass before they test for a stop or a cancel. Partial downloads
 * stay in temporary files, so a later site can go on where an earlier one stopped.
 */
#include "common/info/CUpdate.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <system_error>
#include <limits>

#include "common/versions/FVersionFiles.h"
#include "common/versions/FVersionNames.h"
#include "common/versions/SFVersionDownloadItem.h"
#include "common/versions/SFVersionFtpSite.h"
#include "corekit/CErrorBase.h"
#include "corekit/CLList.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xFileName.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/ansi/xWorkFolder.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/xCrc.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CDownloadClient.h"

namespace {

// Longest local path ("./" and the packed name) and remote path (the sub
// folder and the packed name).
constexpr size_t kMaxLocalPath = 251;
constexpr size_t kMaxRemotePath = 760;
constexpr size_t kMaxLogLine = 98;
constexpr unsigned long kRefreshMs = 500;
constexpr unsigned long kIdleClearMs = 2000;
constexpr size_t kFileTextRoom = 511;
constexpr size_t kFileNameWithSize = 447;

SDownloadDebug& Debug()
{
    static SDownloadDebug debug;
    return debug;
}

// The download clients' old log is deleted once a run, by the first client.
bool s_logDeleted = false;

// A missing or empty value counts as 1, so naming the option is enough. Text that does not start
// with a number gives 0, which ArmDebug takes as off. "3" gives 3.
long Count(const char* value)
{
    if (!value || !*value)
        return 1;
    long n = 0;
    return std::sscanf(value, "%ld", &n) == 1 ? n : 0;
}

// The resource text with the first "%s" replaced by the name (the text is
// never used as a format).
std::string FormatWithName(const char* text, const char* name)
{
    std::string result = text ? text : "";
    const size_t at = result.find("%s");
    if (at != std::string::npos)
        result.replace(at, 2, name ? name : "");
    return result;
}

bool HasLetterOrDigit(const char* text)
{
    for (; text && *text; ++text)
        if (std::isalnum(static_cast<unsigned char>(*text)))
            return true;
    return false;
}

// The size of an existing file; false when there is none.
bool FileSize(const std::string& path, uint64_t& size)
{
    std::error_code error;
    const std::string resolved = xResolveFileName(path.c_str());
    if (!std::filesystem::is_regular_file(resolved, error))
        return false;
    size = std::filesystem::file_size(resolved, error);
    return !error;
}

} // namespace

CUpdate::CUpdate(IUpdateView* view) : m_view(view) {}

// Closes the window only if state 2 has not done so already; a failed or stopped Start returns
// with it open and relies on this.
CUpdate::~CUpdate()
{
    if (m_viewOpen && m_view)
        m_view->Close();
    if (m_client)
        m_client->Disconnect();
}

// Names are compared without regard to case, and an unknown name is ignored. The switches come
// first and ignore their value, then the counters, read through Count, then the options with text.
void CUpdate::SetDebugOption(const char* name, const char* value)
{
    if (!name)
        return;
    SDownloadDebug& d = Debug();
    const char* text = value ? value : "";
    struct TNumberKey {
        const char* key;
        long SDownloadDebug::*field;
    };
    // Keys whose value does not matter switch their setting on.
    static const TNumberKey kSwitches[] = {
        { "ftplog", &SDownloadDebug::ftpLog },
        { "alwaysstopfilesize", &SDownloadDebug::alwaysStopFileSize },
        { "alwaysstoppassive", &SDownloadDebug::alwaysStopPassive },
        { "alwaysstopnormal", &SDownloadDebug::alwaysStopNormal },
    };
    for (const TNumberKey& k : kSwitches) {
        if (strcasecmp(name, k.key) == 0) {
            d.*k.field = 1;
            return;
        }
    }
    static const TNumberKey kNumbers[] = {
        { "stopconnect", &SDownloadDebug::stopConnect },
        { "stopfileconnect", &SDownloadDebug::stopFileConnect },
        { "stoplogin", &SDownloadDebug::stopLogin },
        { "stoppassword", &SDownloadDebug::stopPassword },
        { "stopport", &SDownloadDebug::stopPort },
        { "stoprecv", &SDownloadDebug::stopRecv },
        { "stopfilesize", &SDownloadDebug::stopFileSize },
    };
    for (const TNumberKey& k : kNumbers) {
        if (strcasecmp(name, k.key) == 0) {
            d.*k.field = Count(value);
            return;
        }
    }
    if (strcasecmp(name, "site") == 0) {
#ifdef CASINO_TEST_OPTIONS
        d.site = text;
#endif
    } else if (strcasecmp(name, "downloadmode") == 0) {
        // Anything but "passive" selects normal mode, a missing value included.
        d.downloadMode = strcasecmp(text, "passive") == 0 ? 0 : 1;
    } else if (strcasecmp(name, "downloadfilelocal") == 0) {
        d.downloadFileLocal = text;
    } else if (strcasecmp(name, "downloadfileremote") == 0) {
        // A pair takes two calls: the local name waits in downloadFileLocal until the remote name
        // arrives. A remote name without a waiting local one adds nothing, and the local name is
        // used up either way.
        if (!d.downloadFileLocal.empty())
            d.downloadPairs.emplace_back(d.downloadFileLocal, text);
        d.downloadFileLocal.clear();
    } else if (strcasecmp(name, "alwaysstopsite") == 0) {
        d.alwaysStopSite = text;
    }
}

void CUpdate::ResetDebugOptions()
{
    Debug() = SDownloadDebug();
    s_logDeleted = false;
}

const SDownloadDebug& CUpdate::GetDebugOptions()
{
    return Debug();
}

// The shown speed rises at once but falls by half the gap per refresh, which steadies the display.
// With 1000 shown and 400 reported the next values are 700 and 550. Integer division halts the
// fall one above the reported value: 401 against 400 stays 401.
int64_t CUpdate::NextShownSpeed(int64_t shown, int64_t reported)
{
    if (reported > shown)
        return reported;
    return shown - (shown - reported) / 2;
}

// Works in integers with the remainder cut, not rounded: 1100 gives 1 and 76 * 100 / 1024 = 7,
// thus "1.07 Kb/s". A negative speed is shown as 0.00.
std::string CUpdate::SpeedText(int64_t shown)
{
    int64_t whole = shown / 1024;
    int64_t hundredths = (shown % 1024) * 100 / 1024;
    if (whole < 0)
        whole = 0;
    if (hundredths < 0)
        hundredths = 0;
    char text[64];
    std::snprintf(text, sizeof(text), "%lld.%02lld Kb/s", static_cast<long long>(whole),
                  static_cast<long long>(hundredths));
    return text;
}

// Only sets state, so a button event may call it while Start is running. RunEngine sees m_cancel
// and turns it into state 4; a cancel that Start meets between two of its own passes goes straight
// to state 2. Both paths set the caller's aborted flag.
void CUpdate::Cancel()
{
    // The window is greyed out while the failure text is shown.
    if (m_outer == 3 || m_outer == 5)
        return;
    m_outer = 2;
    m_cancel = true;
}

const char* CUpdate::String(long id, const char* fallback)
{
    const char* text = m_view ? m_view->GetString(id, fallback) : nullptr;
    return text ? text : fallback;
}

void CUpdate::ShowText(long control, const std::string& text)
{
    if (m_view && m_viewOpen)
        m_view->SetText(control, text.c_str());
}

bool CUpdate::StopRequested()
{
    if (glb && glb->keyboard && glb->keyboard->IsPressed(XKEY_F11))
        return true;
    return xDoUserWantToQuit() != 0;
}

// --- the outer states ----------------------------------------------------------------------

long CUpdate::Start(CLList* sites, CLList* items, long& aborted, CMilesSample* clickSample)
{
    if (!sites || !items)
        return xErrorf("CUpdate::Start: no site list or file list");
    // The vectors hold the lists' own pointers. The data behind them must stay alive until Start
    // returns, as the engine walks it again for each site.
    m_sites.clear();
    m_items.clear();
    for (sites->First(); sites->Exists(); sites->Next())
        m_sites.push_back(static_cast<const SFVersionFtpSite*>(sites->Get()));
    for (items->First(); items->Exists(); items->Next())
        m_items.push_back(static_cast<const SFVersionDownloadItem*>(items->Get()));
    // Start writes only 1 through this pointer, in states 2 and 4, so the caller sets the starting
    // value. A cancel also returns 1: the flag, not the result, tells it from a finished download.
    m_aborted = &aborted;
    m_click = clickSample;
    for (;;) {
        xHandler();
        if (StopRequested())
            return 0;
        switch (m_outer) {
        case 0:
            if (!m_view || !m_view->Open(*this, m_click))
                return xErrorf("CUpdate::Start: Unable to create dlg");
            m_viewOpen = true;
            m_view->SetProgress(0);
            m_total = 0;
            for (const SFVersionDownloadItem* item : m_items)
                m_total += item->packedSize;
            m_finished = m_running = 0;
            m_outer = 1;
            break;
        case 1:
            switch (RunEngine()) {
            case EEngine::Done:
                m_outer = 2;
                break;
            case EEngine::Stopped:
                return 0;
            case EEngine::Failed:
                // State 4 was set by RunEngine for a cancel, which must not be shown as a failure.
                if (m_outer == 4)
                    break;
                if (!m_failureShown)
                    ShowText(kControlStatus, String(12034, kFailureText));
                m_outer = 3;
                break;
            }
            break;
        case 2:
            // A cancel seen here, before the engine's own pass, is still a
            // cancel: the caller must not take the files for fetched.
            if (m_cancel)
                *m_aborted = 1;
            if (m_client)
                m_client->Disconnect();
            if (m_viewOpen)
                m_view->Close();
            m_viewOpen = false;
            xHandler();
            xHandler();
            return 1;
        // States 3 and 5 keep the failure on screen: 3 notes the time and disables the window
        // once, 5 polls until more than kFailureShowMs has passed. The window is then closed by
        // the destructor. F11 or a quit request ends the wait early.
        case 3:
            m_failureStart = xGetTime();
            m_view->Disable();
            m_outer = 5;
            break;
        case 4:
            *m_aborted = 1;
            m_outer = 2;
            break;
        case 5:
            if (xTimeDiff(m_failureStart, xGetTime()) > kFailureShowMs)
                return 0;
            break;
        default:
            return xErrorf("CUpdate::Start: state %ld is unknown", m_outer);
        }
    }
}

// --- the transfer engine -----------------------------------------------------------------------

CUpdate::EEngine CUpdate::RunEngine()
{
    // The order in a pass matters: stop, cancel, display, then one step. A cancel that arrives
    // during xHandler is thus seen before another step starts.
    for (;;) {
        xHandler();
        // F11 and the quit request end the whole download at once.
        if (StopRequested())
            return EEngine::Stopped;
        if (m_cancel) {
            m_outer = 4;
            if (m_client)
                m_client->Disconnect();
            return EEngine::Failed;
        }
        if (!RefreshDisplay())
            return EEngine::Failed;
        long result = 0;
        if (!EngineStep(result))
            return result ? EEngine::Done : EEngine::Failed;
    }
}

// One transfer state; false when the engine ends with result.
bool CUpdate::EngineStep(long& result)
{
    switch (m_transfer) {
    case 1:
        result = NextSite();
        return result != 0;
    case 2:
        result = ConnectWait();
        return true;
    case 3:
        result = Queue();
        // Queue moves to state 4 only when it queued something. If it leaves state 3 with result
        // 1, the files are already in place and the engine ends as done.
        if (result && m_transfer == 4)
            return true;
        return false; // a failure, or nothing to fetch (result 1)
    case 4:
        result = Transfer();
        return true;
    case 5: {
        long allGood = 0;
        if (!Verify(allGood)) {
            result = 0;
            return false;
        }
        if (allGood) {
            m_transfer = 6;
            result = 1;
            return false;
        }
        m_running = 0;
        // A file that this site resumed and that then failed its CRC may
        // hold bytes of an earlier site that are wrong: this site fetches it
        // again from its start, once, before the next site is tried.
        if (m_resumedFailed && !m_siteRetried && m_client && m_client->IsWaitingForUserCommands()) {
            // The client had to be ready for commands, as the repeat goes back to Queue on the
            // same connection. NextSite clears m_siteRetried for the site after this one.
            m_siteRetried = true;
            m_transfer = 3;
            return true;
        }
        m_transfer = 1;
        return true;
    }
    default:
        result = 1;
        return false;
    }
}

bool CUpdate::RefreshDisplay()
{
    if (!m_client) {
        ShowText(kControlSite, "");
        ShowText(kControlStatus, "");
        ShowText(kControlSpeed, "");
        return true;
    }
    const unsigned long now = xGetTime();
    // Handled before the refresh limit below, so a finished file is counted on the pass that sees
    // its note.
    if (m_client->IsDownloadedNote()) {
        unsigned long time = 0;
        long hasSize = 0;
        uint64_t size = 0;
        std::string local;
        std::string remote;
        if (!m_client->GetDownloadedNote(&time, &hasSize, &size, &local, &remote))
            return false;
        // Without a size in the note, the packed size is looked up by local name, which must be
        // spelled as Queue stored it, with the leading "./". A debug download is not in m_queued
        // and adds 0.
        if (!hasSize) {
            size = 0;
            for (const auto& [name, item] : m_queued)
                if (name == local)
                    size = item->packedSize;
        }
        ShowText(kControlStatus, "Downloaded file " + remote);
        m_finished += size;
        m_running = 0;
    }
    if (m_client->IsDownloading()) {
        // Draws at most about twice a second while a file is loading: 500 ms after the last
        // refresh still returns, 501 draws. m_refreshed lets the first pass draw at once, while
        // m_lastRefresh holds no real time yet.
        if (m_refreshed && xTimeDiff(m_lastRefresh, now) <= kRefreshMs)
            return true;
        const uint64_t reported = m_client->GetDownloadSpeed();
        m_shownSpeed = NextShownSpeed(m_shownSpeed, reported > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                                                        ? std::numeric_limits<int64_t>::max()
                                                        : static_cast<int64_t>(reported));
        ShowText(kControlSpeed, SpeedText(m_shownSpeed));

        const char* name = m_client->GetDownloadRemoteFileName();
        if (name) {
            const size_t length = std::strlen(name);
            std::string text;
            if (length < kFileTextRoom) {
                text = name;
                if (m_client->GetDownloadHasFileSize() && length < kFileNameWithSize) {
                    char sizes[96];
                    std::snprintf(sizes, sizeof(sizes), "   (%llu/%llu bytes)",
                                  static_cast<unsigned long long>(m_client->GetDownloadBytesTransfered()),
                                  static_cast<unsigned long long>(m_client->GetDownloadFileSize()));
                    if (text.size() + std::strlen(sizes) < kFileTextRoom)
                        text += sizes;
                }
            }
            ShowText(kControlFile, text);
            if (HasLetterOrDigit(name))
                ShowText(kControlStatus, FormatWithName(String(12033, "Downloading %s"), name));
        } else {
            ShowText(kControlStatus, "");
            ShowText(kControlFile, "");
        }
        m_running = m_client->GetDownloadBytesTransfered();
        long progress = 0;
        // Thousandths of all packed bytes: 3 MB finished and 1 MB running of 8 MB give 500. The
        // cap is needed because a file fetched again after a failed CRC is counted again in
        // m_finished.
        if (m_total > 0) {
            const double share = static_cast<double>(m_finished + m_running) / static_cast<double>(m_total) * 1000.0;
            progress = share >= 1000.0 ? 1000 : static_cast<long>(share);
        }
        m_view->SetProgress(progress);
        m_lastActivity = now;
    } else if (xTimeDiff(m_lastActivity, now) > kIdleClearMs) {
        // More than two seconds without a transfer clear the texts. Shorter gaps, as between two
        // files, keep them.
        ShowText(kControlSpeed, "");
        ShowText(kControlStatus, "");
        m_lastActivity = now;
    }
    m_lastRefresh = now;
    m_refreshed = true;
    return true;
}

// Must run after SetPassiveMode in NextSite, since downloadMode switches the client back to normal
// mode. A count of 0 leaves that stop unarmed.
void CUpdate::ArmDebug(CDownloadClient& client, const char* siteName)
{
    const SDownloadDebug& debug = Debug();
    if (!debug.alwaysStopSite.empty() && strcasecmp(debug.alwaysStopSite.c_str(), siteName) == 0)
        client.DebugAlwaysStopSite();
    if (debug.stopConnect > 0)
        client.DebugStopConnect(debug.stopConnect);
    if (debug.stopFileConnect > 0)
        client.DebugStopFileConnect(debug.stopFileConnect);
    if (debug.stopLogin > 0)
        client.DebugStopLogin(debug.stopLogin);
    if (debug.stopPassword > 0)
        client.DebugStopPassword(debug.stopPassword);
    if (debug.stopPort > 0)
        client.DebugStopPort(debug.stopPort);
    if (debug.stopRecv > 0)
        client.DebugStopRecv(debug.stopRecv);
    if (debug.stopFileSize > 0)
        client.DebugStopFileSize(debug.stopFileSize);
    if (debug.downloadMode)
        client.SetNormalMode();
    if (debug.alwaysStopFileSize)
        client.DebugAlwaysStopFileSize();
    if (debug.alwaysStopPassive)
        client.DebugAlwaysStopPassive();
    if (debug.alwaysStopNormal)
        client.DebugAlwaysStopNormal();
}

long CUpdate::RetrieveDebugFiles()
{
    SDownloadDebug& debug = Debug();
    while (!debug.downloadPairs.empty()) {
        // Each pair is removed before it is tried, so it is asked for once and not again on the
        // next site. The binding holds copies, as pop_front destroys the originals.
        const auto [local, remote] = debug.downloadPairs.front();
        debug.downloadPairs.pop_front();
        if (remote.empty())
            return xErrorf("CUpdate: a debug download lacks its remote name");
        if (!FVersion_CheckSafeName("CUpdate", "the debug download", local.c_str()))
            return 0;
        if (!m_client->RetrieveFile(local.c_str(), remote.c_str()))
            return xErrorf("RetrieveFile failed.");
    }
    return 1;
}

// Returns 1 with m_transfer 2 when the connection is under way, and 1 with m_transfer still 1 when
// Connect failed, so the next pass takes the next site. 0 ends the whole download: no site is
// left, or the client could not be set up.
long CUpdate::NextSite()
{
    if (m_client) {
        m_client->Disconnect();
        m_client.reset();
    }
    if (m_nextSite >= m_sites.size()) {
        ShowText(kControlStatus, String(12034, kFailureText));
        m_failureShown = true;
        return xErrorTxt_Func(kFailureText, nullptr, 0);
    }
    // Advanced before the attempt, so a failed site is not taken again.
    m_site = m_sites[m_nextSite++];
    m_siteRetried = false;
    // The debug site replaces only the host to connect to; login, folder and shown name still come
    // from the list entry.
    const std::string name = Debug().site.empty() ? m_site->siteName : Debug().site;
    m_client.reset(CDownloadClient::New(name.c_str()));
    if (!m_client)
        return 0;
    if (Debug().ftpLog) {
        if (!s_logDeleted) {
            m_client->LogDelete();
            s_logDeleted = true;
        }
        m_client->LogEnable();
    }
    if (!m_client->Startup())
        return 0;
    m_client->SetAppLogCallback(LogLine, this);
    m_client->SetPassiveMode();
    m_client->SetBlockingConnectOff();
    ArmDebug(*m_client, m_site->siteName.c_str());
    if (m_client->Connect(name.c_str()) != 1)
        return 1; // the next pass tries the next site
    if (!m_client->SetLoginName(m_site->loginName.c_str()) || !m_client->SetLoginPassword(m_site->password.c_str()))
        return 0;
    if (!RetrieveDebugFiles())
        return 0;
    ShowText(kControlSite, m_site->siteName);
    ShowText(kControlStatus, String(12032, "Connected, checking the files..."));
    m_remoteFolder = m_site->subDir;
    m_connectTimerStarted = false;
    m_transfer = 2;
    return 1;
}

long CUpdate::ConnectWait()
{
    const unsigned long now = xGetTime();
    if (!m_connectTimerStarted) {
        m_connectStart = now;
        m_connectTimerStarted = true;
    }
    // A timeout and a failed Update both give up this site. Until one of them or readiness comes,
    // the state stays 2 and the engine polls again.
    if (xTimeDiff(m_connectStart, now) > kConnectWaitMs || !m_client->Update())
        m_transfer = 1;
    else if (m_client->IsWaitingForUserCommands())
        m_transfer = 3;
    return 1;
}

// The return value says whether the CRC could be computed, equal whether it matches. equal is left
// untouched on failure, and the callers then end the download instead of trying another site.
bool CUpdate::CheckCrc(const std::string& path, uint32_t expected, bool& equal)
{
    uint32_t crc = 0;
    if (!xCalcFileCrc(path.c_str(), &crc, kCrcPolynomial)) {
        xErrorTxt_Func("Unable to do CRC test on file.", nullptr, 0);
        return false;
    }
    equal = crc == expected;
    return true;
}

// 1 with files queued (state 4) or with nothing to fetch; 0 on failure.
long CUpdate::Queue()
{
    m_queued.clear();
    m_resumed.clear();
    m_resumedFailed = false;
    for (const SFVersionDownloadItem* item : m_items) {
        if (!FVersion_CheckSafeName("CUpdate", "the packed file", item->packedName))
            return 0;
        if (!m_remoteFolder.empty() && !FVersion_CheckSafeName("CUpdate", "the site folder", m_remoteFolder.c_str()))
            return 0;
        const std::string packed = item->packedName;
        bool equal = false;
        if (xFileExists(packed.c_str())) {
            if (!CheckCrc(packed, item->packedCrc, equal))
                return 0;
            if (equal)
                continue;
        }
        const std::string temp = FVersion_TempName(packed.c_str());
        uint64_t have = 0;
        uint64_t resumeAt = 0;
        // A temporary file shorter than the packed size is resumed: with 400 of 1000 bytes the
        // transfer starts at 400. An empty one gives resumeAt 0, a plain fetch. One of full length
        // or more is either moved into place, if its CRC fits, or removed and fetched from the
        // start.
        if (FileSize(temp, have)) {
            if (have < item->packedSize) {
                resumeAt = have;
            } else {
                if (!CheckCrc(temp, item->packedCrc, equal))
                    return 0;
                if (equal && FVersion_ReplaceFile(packed.c_str(), temp.c_str()))
                    continue;
                FVersion_RemoveQuietly(temp.c_str());
            }
        }
        const std::string local = "./" + temp;
        const std::string remote = m_remoteFolder + packed;
        if (local.size() > kMaxLocalPath || remote.size() > kMaxRemotePath)
            return xErrorf("CUpdate: the path of \"%s\" is too long", FVersion_PrintableName(item->packedName).c_str());
        m_client->SetDownloadSize(item->packedSize);
        if (resumeAt > 0)
            m_client->SetDownloadStartPosition(resumeAt);
        if (!m_client->RetrieveFile(local.c_str(), remote.c_str()))
            return 0;
        // The kept bytes were not checked; Verify uses this list to tell a bad resume from a bad
        // fresh fetch.
        if (resumeAt > 0)
            m_resumed.push_back(item);
        m_queued.emplace_back(local, item);
    }
    if (m_queued.empty())
        return 1;
    m_running = 0;
    m_transfer = 4;
    return 1;
}

long CUpdate::Transfer()
{
    // A failed Update gives up the site but leaves the temporary files, from which the next site's
    // Queue can resume. Verification follows only when nothing is downloading and no command is
    // waiting.
    if (!m_client->Update()) {
        m_running = 0;
        m_transfer = 1;
    } else if (!m_client->IsDownloading() && !m_client->IsUserCommands()) {
        m_transfer = 5;
    }
    return 1;
}

// Every file present with its CRC (a whole temporary file that is right
// takes its place); allGood 0 when one is still missing or wrong.
long CUpdate::Verify(long& allGood)
{
    allGood = 1;
    // The loop goes on after a bad file, so that each complete file is moved into place and the
    // next Queue skips it.
    for (const SFVersionDownloadItem* item : m_items) {
        const std::string packed = item->packedName;
        bool equal = false;
        if (xFileExists(packed.c_str())) {
            if (!CheckCrc(packed, item->packedCrc, equal))
                return 0;
            if (equal)
                continue;
        }
        const std::string temp = FVersion_TempName(packed.c_str());
        uint64_t have = 0;
        if (FileSize(temp, have)) {
            // A shorter file is left alone as a resume point for the next Queue.
            if (have >= item->packedSize) {
                if (!CheckCrc(temp, item->packedCrc, equal))
                    return 0;
                if (equal && have == item->packedSize && FVersion_ReplaceFile(packed.c_str(), temp.c_str()))
                    continue;
                // A whole file that is wrong is fetched again from its start.
                FVersion_RemoveQuietly(temp.c_str());
                if (std::find(m_resumed.begin(), m_resumed.end(), item) != m_resumed.end())
                    m_resumedFailed = true;
            }
        }
        allGood = 0;
    }
    return 1;
}

// Called by the client with the CUpdate given to SetAppLogCallback. A line that comes without an
// open window goes neither to the window nor to the file.
void CUpdate::LogLine(const char* line, void* self)
{
    auto* update = static_cast<CUpdate*>(self);
    if (!update || !line || !update->m_viewOpen)
        return;
    std::string text = line;
    if (text.size() > kMaxLogLine)
        return;
    // The client never logs the password; a line that would still hold it
    // is masked.
    if (update->m_site && update->m_site->password.size() >= 3)
        for (size_t at = text.find(update->m_site->password); at != std::string::npos;
             at = text.find(update->m_site->password, at))
            text.replace(at, update->m_site->password.size(), "****");
    if (!update->m_logStarted) {
        FVersion_RemoveQuietly(xLogFilePath(kLogName).c_str());
        update->m_logLines.clear();
        update->m_logStarted = true;
    }
    update->m_logLines.push_back(text);
    while (static_cast<long>(update->m_logLines.size()) > kLogLines)
        update->m_logLines.pop_front();
    update->m_view->SetLog(update->m_logLines);
    // Opened and closed for each line, so the lines written so far have left the program's buffers
    // if it ends abruptly. A log that cannot be opened is skipped without affecting the download.
    if (std::FILE* file = std::fopen(xResolveFileName(xLogFilePath(kLogName).c_str()).c_str(), "a")) {
        std::fprintf(file, "%s\n", text.c_str());
        std::fclose(file);
    }
}
