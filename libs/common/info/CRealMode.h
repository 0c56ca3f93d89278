#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The real-money start that the launcher begins when the player chooses to
// play for real money: find a working info server, learn the addresses of
// the casino, chat and cashier servers and the proxy configuration, fetch
// the server file map, and have the file-version checker bring the local
// files up to date, with the client's callbacks for its online pass
// (downloads through CUpdate). After a successful Start the launcher reads
// the addresses from GetInfoConnection(), and restarts the client through
// the updater when restart, full restart and download complete are all set.
//
// The windows of the start (dialog 120 of each request, the message window,
// the download, check and unpack windows) are reached through an
// IRealModeUi that the client supplies.

#include "common/info/CInfoConnection.h"

class CMilesSample;
class CProgress;
class CStatic;
class IUpdateView;

class IRealModeUi {
public:
    virtual ~IRealModeUi() = default;
    // Opens dialog 120 with text in its control 104 and hands out its
    // progress bar 105 and control 104 (either may be null). Its control 106
    // and its close box set the info connection's state to 12. False when
    // the dialog cannot be made.
    virtual bool OpenRequestDialog(CInfoConnection& info, const char* text, CProgress** bar, CStatic** status) = 0;
    virtual void CloseRequestDialog() = 0;
    // The client's message window; returns once the player closed it.
    virtual void ShowMessage(const char* text) = 0;
    // The download window of CUpdate (owned by the UI).
    virtual IUpdateView* GetUpdateView() = 0;
    // The check progress window with the number of files as its range.
    virtual bool OpenCheckWindow(long files) = 0;
    virtual void StepCheckWindow() = 0;
    virtual void CloseCheckWindow() = 0;
    // The unpack progress window.
    virtual bool OpenUnpackWindow(long files, CMilesSample* clickSample) = 0;
    virtual void StepUnpackWindow(const char* packedName) = 0;
    virtual void CloseUnpackWindow() = 0;
    // Texts of the client's resource script by id and by name, or fallback.
    virtual const char* GetString(long id, const char* fallback) = 0;
    virtual const char* GetNamedString(const char* name, const char* fallback) = 0;
};

class CRealMode {
public:
    enum : long {
        RM_INFOCONNECT_INIT = 0,
        RM_REQUESTCONNECT = 1,
        RM_REQUESTINFO = 2,
        RM_GETFILEMAP = 3,
        RM_PROCESSFILEMAP = 4,
    };

    // The UI is borrowed and must outlive the object.
    explicit CRealMode(IRealModeUi* ui);
    ~CRealMode();
    CRealMode(const CRealMode&) = delete;
    CRealMode& operator=(const CRealMode&) = delete;

    // 1 when the server addresses are known and the local files are
    // current; 0 on failure, F11 or the player's quit request.
    int Start(CMilesSample* clickSample);

    CInfoConnection& GetInfoConnection() { return m_info; }
    long GetState() const { return m_state; }

    // The update flags of the process: set by the checker's callbacks,
    // never cleared while the program runs (ResetUpdateFlags: tests).
    static bool RestartRequested();
    static bool FullRestartRequested();
    static bool DownloadCompleted();
    static void ResetUpdateFlags();
    // The click sample of the last Start (the windows of the start play it).
    static CMilesSample* GetClickSample();

private:
    // Runs one request inside dialog 120; 0 on failure, -1 when the dialog
    // cannot be made.
    long RunRequest(const char* text, long request);
    void RegisterCallbacks();

    long m_state = RM_INFOCONNECT_INIT;
    CInfoConnection m_info;
    IRealModeUi* m_ui;
};

COMMON_PUBLIC_END
