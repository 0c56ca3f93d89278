#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The windows of the real-money start on the GUI: dialog 120 while one
// request to the info servers runs, dialog 4020 for the file download, and
// the framework's message box for the start's messages. The dialogs come
// from the client's resource script (borrowed; it must outlive this object).
//
// Control 105 of both dialogs is the progress bar; the request's progress
// steps reach it through the info connection's screen steps (xInfoUi.h),
// which this object registers while it lives. The log of dialog 4020
// (control 4024) is a multi-line static showing the newest lines that fit.
//
// The check and unpack windows of the validation pass belong to the client's
// file check windows; until they exist, their steps show nothing.

#include <deque>
#include <string>

#include "common/info/CRealMode.h"
#include "common/info/CUpdate.h"
#include "common/info/xInfoUi.h"

class CControlBase;
class CDialog;
class CProgress;
class CResData;

class CRealModeWindows : public IRealModeUi, public IUpdateView {
public:
    enum : long {
        kRequestDialog = 120,
        kDownloadDialog = 4020,
        kControlStatus = 104,
        kControlProgress = 105,
        kControlCancel = 106,
        kControlClose = 1002,
        kLogShown = 8,
    };

    explicit CRealModeWindows(CResData* script);
    ~CRealModeWindows() override;
    CRealModeWindows(const CRealModeWindows&) = delete;
    CRealModeWindows& operator=(const CRealModeWindows&) = delete;

    // IRealModeUi
    bool OpenRequestDialog(CInfoConnection& info, const char* text, CProgress** bar, CStatic** status) override;
    void CloseRequestDialog() override;
    void ShowMessage(const char* text) override;
    IUpdateView* GetUpdateView() override { return this; }
    bool OpenCheckWindow(long) override { return true; }
    void StepCheckWindow() override {}
    void CloseCheckWindow() override {}
    bool OpenUnpackWindow(long, CMilesSample*) override { return true; }
    void StepUnpackWindow(const char*) override {}
    void CloseUnpackWindow() override {}
    const char* GetString(long id, const char* fallback) override;
    const char* GetNamedString(const char* name, const char* fallback) override;

    // IUpdateView
    bool Open(CUpdate& update, CMilesSample* clickSample) override;
    void Close() override;
    void Disable() override;
    void SetProgress(long value) override;
    void SetText(long control, const char* text) override;
    void SetLog(const std::deque<std::string>& lines) override;

    // The open dialog (null when none), for tests and screenshots.
    CDialog* GetOpenDialog() const { return m_dialog; }

private:
    CDialog* OpenDialog(long id);
    void CloseDialog();
    CProgress* Bar() const;
    static void RequestEvent(long type, long windowId, long controlId, long value, void* data);
    static void DownloadEvent(long type, long windowId, long controlId, long value, void* data);
    static void HookRange(CProgress* bar, long low, long high);
    static void HookValue(CProgress* bar, long value);
    static void HookStatus(CStatic* control, const char* text);
    static void HookMessageBox(const char* title, const char* text);

    CResData* m_script;
    CDialog* m_dialog = nullptr;
    CInfoConnection* m_info = nullptr;
    CUpdate* m_update = nullptr;
    CMilesSample* m_click = nullptr;
    SInfoUi m_previousUi;
};

COMMON_PUBLIC_END
