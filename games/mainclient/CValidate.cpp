/*
 * Checks the client's files offline and shows the windows that go with checking and unpacking.
 * Validate opens a window, installs callbacks in the version checker that refuse to change or
 * fetch files, runs the check, and shows a message box if it failed. The callbacks are plain
 * functions, so what they learn reaches the object through s_current. The progress calls run the
 * main loop from inside the work, which keeps the windows alive without a thread.
 */
#include "CValidate.h"

#include <cstring>
#include <new>

#include "CMainClient.h"
#include "common/versions/FVersionCallbacks.h"
#include "common/versions/FVersionValidate.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CProgress.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/win/CMilesSample.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"

namespace {

constexpr long kTitleString = 10100;
constexpr long kFailedString = 10101;
constexpr long kCheckingString = 10102;

// The object built last. Validate must run on that one: the callbacks write their results here,
// while Validate reads its own members.
CValidate* s_current = nullptr;
unsigned long s_lastCheckPass = 0;
unsigned long s_lastOfflinePass = 0;

// One main-loop pass when the check has worked more than kCheckPassMs since
// the last one ended. The pass sleeps out the rest of its frame, so the time
// is taken after it: taken before, the sleep itself would count as work and
// every file would get a whole frame of its own.
void PassNowAndThen(unsigned long& last)
{
    if (xGetTime() - last > kCheckPassMs) {
        xHandler();
        last = xGetTime();
    }
}

// This and the functions below fill the checker's slots for changing steps. They return 0 and
// leave their reference arguments untouched.
long Refuse(const char*, const char*, const char*, char*&)
{
    return 0;
}
long RefuseUnpack(const char*, const char*, const char*, char*&)
{
    return 0;
}
long RefuseErase(const char*)
{
    return 0;
}
long RefuseDownload(CLList*, CLList*, long&)
{
    return 0;
}
long RefuseCopy(const char*, const char*, const char*)
{
    return 0;
}
long OfflineCheckProgress()
{
    PassNowAndThen(s_lastOfflinePass);
    return 1;
}
long OfflineUnpackProgress(const char*)
{
    xHandler();
    return 1;
}

} // namespace

// --- CCheckFiles -----------------------------------------------------------------------

CCheckFiles::~CCheckFiles()
{
    Close();
}

int CCheckFiles::Show(CResData* script, long, long files, long)
{
    // Closing first lets Show be called again while an older window is still open.
    Close();
    m_window.reset(new (std::nothrow) CDialog());
    if (!m_window || !m_window->Create(script, kCheckFilesWindow, nullptr, 0, nullptr)) {
        m_window.reset();
        return static_cast<int>(xErrorf("%s", "CCheckFiles::Show: Unable to create check files window\n"));
    }
    // The cast gives null both when the control is missing and when it is of another type. The
    // window then stays until Close, and Progress does nothing without the bar.
    m_bar = dynamic_cast<CProgress*>(m_window->GetCtrl(kFileProgress));
    if (!m_bar)
        return static_cast<int>(xErrorf("%s", "CCheckFiles::Show: Unable to get progress control, aborting\n"));
    m_bar->SetRange(0, files);
    m_bar->SetValue(0);
    m_count = 0;
    m_running = 1;
    return 1;
}

void CCheckFiles::Progress()
{
    if (!m_window || !m_bar)
        return;
    // The count goes up before it is shown, so with 3 files the bar goes 1, 2, 3 and ends full.
    // The bar moves for each file, but the main loop runs only when enough time has passed.
    m_bar->SetValue(++m_count);
    PassNowAndThen(s_lastCheckPass);
}

void CCheckFiles::Close()
{
    if (m_window)
        m_window->Destroy();
    m_window.reset();
    m_bar = nullptr;
}

// --- CUnpackFiles ----------------------------------------------------------------------

CUnpackFiles::~CUnpackFiles()
{
    Close();
}

void CUnpackFiles::WinCallback(long type, long, long controlId, long, void* data)
{
    // The data is the object that Show passed to Create, since a static callback has no this.
    auto* unpack = static_cast<CUnpackFiles*>(data);
    if (!unpack || type != kGuiReleased || controlId != 106)
        return;
    if (unpack->m_click)
        unpack->m_click->Start(0, 0);
    // The unpacking cannot be stopped half way; the flag only notes the wish.
    unpack->m_running = 0;
}

int CUnpackFiles::Show(CResData* script, long count, CMilesSample* click)
{
    Close();
    // The sample is only borrowed: it must outlive the window, because WinCallback plays it. It
    // may be null.
    m_click = click;
    m_window.reset(new (std::nothrow) CDialog());
    if (!m_window || !m_window->Create(script, kUnpackFilesWindow, WinCallback, 0, this)) {
        m_window.reset();
        return static_cast<int>(xErrorf("%s", "CUnpackFiles::Show: Unable to create check files window\n"));
    }
    m_bar = dynamic_cast<CProgress*>(m_window->GetCtrl(kFileProgress));
    if (!m_bar)
        return static_cast<int>(xErrorf("%s", "CUnpackFiles::Show: Unable to get progress control, aborting\n"));
    if (!m_window->GetTextBuffer(kUnpackName, 0))
        return static_cast<int>(xErrorf("%s", "CUnpackFiles::Show: Unable to get text control, aborting\n"));
    m_bar->SetRange(0, count);
    m_bar->SetValue(0);
    m_count = 0;
    m_running = 1;
    return 1;
}

void CUnpackFiles::Progress(const char* fileName)
{
    if (!m_window || !m_bar)
        return;
    m_bar->SetValue(++m_count);
    char* text = m_window->GetTextBuffer(kUnpackName, 0);
    const long room = m_window->GetTextBufferSize(kUnpackName);
    if (text && room > 0) {
        // One place is kept for the terminator: with room for 8, "client.exe" is cut to "client."
        // and a 0. A null name shows as an empty text.
        const size_t length = fileName ? strnlen(fileName, static_cast<size_t>(room - 1)) : 0;
        if (length)
            std::memcpy(text, fileName, length);
        text[length] = 0;
        m_window->GetTextBuffer(kUnpackName, 1);
    }
    // Unlike the file check, this runs a full main-loop pass for each file, so each name gets its
    // own frame.
    xHandler();
}

void CUnpackFiles::Close()
{
    if (m_window)
        m_window->Destroy();
    m_window.reset();
    m_bar = nullptr;
}

// --- CValidate -------------------------------------------------------------------------

CValidate::CValidate()
{
    s_current = this;
}

CValidate::~CValidate()
{
    if (m_window)
        m_window->Destroy();
    // An object built later may have taken over s_current; only the object still registered may
    // clear it.
    if (s_current == this)
        s_current = nullptr;
}

CValidate* CValidate::Current()
{
    return s_current;
}

void CValidate::MissingCriticalFiles()
{
    // This only sets a flag. Validate looks at it after the check has ended, so the check itself
    // runs on.
    if (s_current)
        s_current->m_missingCritical = 1;
}

long CValidate::ModuleAvailable(const char* name, long available, const char* className, CKCBL*)
{
    // Only available modules of class "Game" are noted. The others also return 1, so they do not
    // count as an error.
    if (s_current && name && available && className && std::strcmp(className, "Game") == 0)
        s_current->m_games.emplace_back(name);
    return 1;
}

int CValidate::Validate(CResData* script)
{
    m_missingCritical = 0;
    m_window.reset(new (std::nothrow) CDialog());
    if (!m_window || !m_window->Create(script, kValidateWindow, nullptr, 0, nullptr)) {
        m_window.reset();
        return 0;
    }
    if (const char* text = script->GetResString(kCheckingString))
        if (char* buffer = m_window->GetTextBuffer(kValidateText, 0)) {
            const long room = m_window->GetTextBufferSize(kValidateText);
            std::snprintf(buffer, static_cast<size_t>(room > 0 ? room : 1), "%s", text);
            m_window->GetTextBuffer(kValidateText, 1);
        }

    // Offline: every step that would change or fetch a file refuses.
    const TFVersionMessageBox messageBox = FVersion_Callbacks().messageBox;
    // The defaults replace the whole set, so the message box was saved before and is put back
    // after. The refusing callbacks must also come after this call, or the defaults would
    // overwrite them.
    FVersion_SetDefaultCallbacks();
    FVersion_SetCallback_MessageBox(messageBox);
    FVersion_SetCallBack_PackFile(Refuse);
    FVersion_SetCallBack_UnpackFile(RefuseUnpack);
    FVersion_SetCallBack_EraseFile(RefuseErase);
    FVersion_SetCallBack_Download(RefuseDownload);
    FVersion_SetCallBack_CopyFile(RefuseCopy);
    FVersion_SetCallBack_CheckProgress(OfflineCheckProgress);
    FVersion_SetCallBack_UnpackProgress(OfflineUnpackProgress);
    FVersion_SetCallBack_MissingCriticalFiles(MissingCriticalFiles);
    FVersion_SetCallBack_ModuleAvailable(ModuleAvailable);
    m_games.clear();

    // This stays 1 when glb is null or validation is switched off. The check then counts as
    // passed, and m_games stays empty.
    long result = 1;
    if (glb && !glb->skipValidation)
        result = FVersion_ValidateFiles("srvmap.lst", "filemap.lst", "modstatus.lst", 0, 0);

    m_window->Destroy();
    m_window.reset();
    // A result of 1 is not enough: the missing-files callback can have set the flag during the
    // same run.
    if (result == 1 && !m_missingCritical)
        return 1;
    const char* title = script->GetResString(kTitleString);
    const char* text = script->GetResString(kFailedString);
    // The message box does not block, so the main loop is run here until it is closed or the user
    // wants to quit. Without the second test, quitting would leave this loop waiting for the box.
    if (ClientMessageBox(title ? title : "", text ? text : "", 0))
        while (ClientMessageBoxOpen() && !xDoUserWantToQuit())
            xHandler();
    return 0;
}
