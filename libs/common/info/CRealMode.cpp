/*
 * Drives the start as a state machine: Start loops over m_state, and a pass runs one request
 * through RunRequest or, in the last state, the file validation. A request that fails sends the
 * machine back to RM_INFOCONNECT_INIT, where the next server is taken, until SetNextserver has
 * none left. The validation reports back through plain function callbacks without a user pointer,
 * so Start leaves its UI and click sample in file-level statics that the callbacks read. The
 * update flags are static too and stay set until ResetUpdateFlags.
 */
#include "common/info/CRealMode.h"

#include <memory>
#include <new>

#include "common/info/CUpdate.h"
#include "common/info/xInfoUi.h"
#include "common/versions/FVersionCallbacks.h"
#include "common/versions/FVersionValidate.h"
#include "corekit/CErrorBase.h"
#include "corekit/CLList.h"
#include "corekit/SGlobals.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"

namespace {

// The start whose pass runs the callbacks, and the process's update flags.
IRealModeUi* s_ui = nullptr;
CMilesSample* s_click = nullptr;
bool s_restart = false;
bool s_fullRestart = false;
bool s_downloadComplete = false;

constexpr const char* kNoConnection = "Couldn't connect to casino";

// Runs one CUpdate over the checker's lists. Missing lists are a failure (0), an empty file list
// is a success (1) without opening a window. The lists arrive as items, sites, while
// CUpdate::Start takes the sites first. The update lives only for this call, and its destructor
// closes a download window that a failure left open.
long CB_Download(CLList* items, CLList* sites, long& aborted)
{
    if (!items || !sites)
        return 0;
    if (items->GetNumNodes() == 0)
        return 1;
    std::unique_ptr<CUpdate> update(new (std::nothrow) CUpdate(s_ui ? s_ui->GetUpdateView() : nullptr));
    if (!update)
        return xErrorf("CRealMode::CB_Download: Not enough memory for update object");
    return update->Start(sites, items, aborted, s_click);
}

long CB_AskNewModule(const char*, const char*, long& wanted)
{
    wanted = 0;
    xHandler();
    return 1;
}

long CB_CheckDownload(CKCBL*)
{
    xHandler();
    return 1;
}

long CB_CheckStart(long, long files, long)
{
    if (!s_ui || !s_ui->OpenCheckWindow(files))
        return xErrorf("CRealMode::CB_CheckStart: Not enough memory for check object");
    return 1;
}

long CB_CheckProgress()
{
    if (s_ui)
        s_ui->StepCheckWindow();
    return 1;
}

long CB_CheckEnd()
{
    if (s_ui)
        s_ui->CloseCheckWindow();
    xHandler();
    xHandler();
    return 1;
}

long CB_UnpackStart(long files)
{
    if (!s_ui || !s_ui->OpenUnpackWindow(files, s_click))
        return xErrorf("CRealMode::CB_UnpackStart: Not enough memory for unpack object");
    return 1;
}

long CB_UnpackProgress(const char* packedName)
{
    if (s_ui)
        s_ui->StepUnpackWindow(packedName);
    return 1;
}

long CB_UnpackEnd()
{
    if (s_ui)
        s_ui->CloseUnpackWindow();
    xHandler();
    xHandler();
    return 1;
}

// Both flags are only raised here, so a later call with another value does not take back a full
// restart asked for earlier. Only the value 1 asks for the full one.
void CB_Restart(long fullRestart)
{
    s_restart = true;
    if (fullRestart == 1)
        s_fullRestart = true;
}

void CB_DownloadComplete()
{
    s_downloadComplete = true;
}

void CB_MessageBox(const char* title, const char* text)
{
    xInfoMessageBox(title, text);
}

// Polled on each pass of Start's loop, thus between requests. Without glb or a keyboard only the
// quit request counts.
bool StopRequested()
{
    if (glb && glb->keyboard && glb->keyboard->IsPressed(XKEY_F11))
        return true;
    return xDoUserWantToQuit() != 0;
}

} // namespace

CRealMode::CRealMode(IRealModeUi* ui) : m_ui(ui) {}

// The callbacks stay registered after the object is gone, so the static must not keep pointing to
// a UI that may die next. It is left alone when a later Start has put another UI there.
CRealMode::~CRealMode()
{
    if (s_ui == m_ui)
        s_ui = nullptr;
}

bool CRealMode::RestartRequested()
{
    return s_restart;
}

bool CRealMode::FullRestartRequested()
{
    return s_fullRestart;
}

bool CRealMode::DownloadCompleted()
{
    return s_downloadComplete;
}

void CRealMode::ResetUpdateFlags()
{
    s_restart = s_fullRestart = s_downloadComplete = false;
}

CMilesSample* CRealMode::GetClickSample()
{
    return s_click;
}

void CRealMode::RegisterCallbacks()
{
    // The library's defaults for the file steps (the unpack included), the
    // client's own for the rest.
    FVersion_SetDefaultCallbacks();
    FVersion_SetCallBack_Download(CB_Download);
    FVersion_SetCallBack_AskNewModule(CB_AskNewModule);
    FVersion_SetCallBack_CheckDownload(CB_CheckDownload);
    FVersion_SetCallBack_CheckStart(CB_CheckStart);
    FVersion_SetCallBack_CheckProgress(CB_CheckProgress);
    FVersion_SetCallBack_CheckEnd(CB_CheckEnd);
    FVersion_SetCallBack_UnpackStart(CB_UnpackStart);
    FVersion_SetCallBack_UnpackProgress(CB_UnpackProgress);
    FVersion_SetCallBack_UnpackEnd(CB_UnpackEnd);
    FVersion_SetCallBack_Restart(CB_Restart);
    FVersion_SetCallBack_DownloadComplete(CB_DownloadComplete);
    FVersion_SetCallback_MessageBox(CB_MessageBox);
}

// Returns the request's own result, or -1 when there is no UI or no dialog. Start tells the two
// apart: 0 moves on to the next server, a negative value ends the start, as the next server would
// need the same dialog.
long CRealMode::RunRequest(const char* text, long request)
{
    CProgress* bar = nullptr;
    CStatic* status = nullptr;
    if (!m_ui || !m_ui->OpenRequestDialog(m_info, text, &bar, &status)) {
        xErrorf("CRealMode::Start(): Couldn't create dialog");
        return -1;
    }
    long result = 0;
    switch (request) {
    case RM_REQUESTCONNECT:
        result = m_info.RequestCasinoConnection(bar, status,
                                                m_ui->GetString(12044, "Please wait...  Step 2(8)."));
        break;
    case RM_REQUESTINFO:
        result = m_info.RequestCasinoConnectInfo(bar);
        break;
    default:
        result = m_info.RequestCasinoFilemap(bar);
        break;
    }
    // bar and status belong to the dialog, so it closes only after the request that draws on them
    // has returned.
    m_ui->CloseRequestDialog();
    return result;
}

int CRealMode::Start(CMilesSample* clickSample)
{
    // Set before the validation can call back: CB_Download and the window callbacks find the UI
    // and the sample only here.
    s_click = clickSample;
    s_ui = m_ui;
    m_info.Flush();
    for (;;) {
        xHandler();
        if (StopRequested())
            return 0;
        long result = 0;
        switch (m_state) {
        case RM_INFOCONNECT_INIT:
            if (m_info.SetNextserver()) {
                m_state = RM_REQUESTCONNECT;
                break;
            }
            // No server is left. The connection's own message is preferred; a null or empty one
            // gives kNoConnection.
            if (m_ui) {
                const char* text = m_info.GetErrorMessage();
                m_ui->ShowMessage(text && *text ? text : kNoConnection);
            }
            return 0;
        case RM_REQUESTCONNECT:
            result = RunRequest(m_ui ? m_ui->GetString(12040, "Please wait...  Step 1(8).") : "", m_state);
            if (result < 0)
                return 0;
            // A failed request moves on to the next server.
            m_state = result ? RM_REQUESTINFO : RM_INFOCONNECT_INIT;
            break;
        case RM_REQUESTINFO:
            result = RunRequest(m_ui ? m_ui->GetNamedString("STR_REQUESTINFO", "Please wait...  Step 3(8).") : "",
                                m_state);
            if (result < 0)
                return 0;
            m_state = result ? RM_GETFILEMAP : RM_INFOCONNECT_INIT;
            break;
        case RM_GETFILEMAP:
            result = RunRequest(
                m_ui ? m_ui->GetNamedString("STR_REQUESTFILEMAP", "Please wait...  Step 4(8).") : "", m_state);
            if (result < 0)
                return 0;
            m_state = result ? RM_PROCESSFILEMAP : RM_INFOCONNECT_INIT;
            break;
        case RM_PROCESSFILEMAP: {
#ifdef CASINO_TEST_OPTIONS
            // The debug option "validate" off skips the file check: tests only.
            if (glb && glb->skipValidation) {
                m_state = RM_INFOCONNECT_INIT;
                return 1;
            }
#endif
            RegisterCallbacks();
            const long validated = FVersion_ValidateFiles("srvmap.lst", "filemap.lst", "modstatus.lst", 1, 0);
            // Reset before the result is looked at, so a further Start on this object begins with
            // choosing a server whichever way the validation went.
            m_state = RM_INFOCONNECT_INIT;
            if (validated)
                return 1;
            const char* text = glb ? glb->error.GetError(nullptr) : nullptr;
            if (text && *text && m_ui)
                m_ui->ShowMessage(text);
            return 0;
        }
        default:
            m_state = RM_INFOCONNECT_INIT;
            break;
        }
    }
}
