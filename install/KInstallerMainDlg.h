#pragma once
// The installer's main window (window 110) and the driver of its whole run:
// a state machine ticked once per main-loop pass. It builds the windows,
// fetches the server's module list from the info servers, lets the version
// checker bring the installer's own files up to date, fetches the parameter
// file, builds the game list, shows the wizard pages, drives the module
// pipeline while the player installs and removes games, asks before
// quitting and at the end removes the packed files of installed modules.
//
// States: 1 start, 2 windows and module lists, 3 parameter file and pages,
// 4 forced modules and the speed measurement, 5 running, 6 quit question,
// 7 exit pass (Ticker gives 0).

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GamestxtCFVModule.h"
#include "KInstaller.h"
#include "KWizardPage.h"
#include "TArray.h"
#include "common/versions/CFVModuleHandler.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/gui/CDialog.h"
#include "main.h"

class CControlBase;
class KDownLoad;

// Windows and controls of the installer script.
constexpr long kMainWindow = 110;
constexpr long kValidatingWindow = 120;
constexpr long kProgressWindow = 140;
constexpr long kScrollWindow = 200;
constexpr long kMessageWindow = 210;
constexpr long kBusyQuestionWindow = 220;
constexpr long kQuestionWindow = 230;
constexpr long kSummaryWindow = 420;
constexpr long kSummaryFirstWindow = 440;
constexpr long kStepText = 104;
constexpr long kProgressBar = 105;
constexpr long kScrollText = 201;
constexpr long kModalTitle = 211;
constexpr long kModalText = 212;
constexpr long kSummaryCheck = 421;
constexpr long kButtonYes = 101;
constexpr long kButtonNo = 106;
constexpr long kButtonHelp = 221;
constexpr long kCancelButton = 106;
constexpr long kBackButton = 111;
constexpr long kNextButton = 112;
constexpr long kTimeText = 113;
constexpr long kRateText = 114;
constexpr long kPercentText = 115;
constexpr long kHintText = 116;
constexpr long kInstallButton = 117;

class KInstallerMainDlg : public CDialog, public CTimer, public IInstallerMainWindow {
public:
    KInstallerMainDlg();
    ~KInstallerMainDlg() override;

    long Ticker() override;
    void TimerHandler(unsigned long interval) override;

    long CreateMyGUI();
    long ToggleGUI(long show);
    void ShowWizzardWindow(long enable);
    void RaisePage();
    void UpdateButtons(long mode);
    void Next();
    long Back();
    long GoTo(long page);
    long SetupModalDialog(const char* title, const char* text, long windowId);
    long HandleModalDialog(long force);
    void GetFileMap();
    void ProcessFilemap();
    void SetUpScrollText();
    void SetupInstallGame();
    void TrackInstall(long kind);
    long GetDownloadingSpeed() const;

    static void Callback(long type, long windowId, long controlId, long value, void* data);

    // For the tests.
    long GetState() const { return m_state; }
    long GetCurrentPage() const { return m_currentPage; }
    long PageCount() const { return static_cast<long>(m_pages.GetCount()); }
    KWizardPage* GetPage(long index) const { return m_pages.GetAt(index); }
    uint32_t GetSettings() const { return m_settings; }
    TGameModuleArray& Games() { return m_games; }

private:
    long Step();
    void StateStartUp();
    bool StateParameterFile();
    void StateForced();
    void StateRunning();
    void StateQuit();
    long StateExit();
    void EndOfJob();
    void StartSpeedMeasurement();
    // Stops the speed measurement and removes the archives it fetched of
    // games that are neither installed nor on their way.
    void EndSpeedMeasurement();
    // The modal loop: the window shown, the main loop run until a button
    // closed it; false when it could not be shown. With a speed downloader
    // each pass also steps it.
    bool ModalLoop(const char* title, const char* text, long windowId, bool stepDownloader = false,
        CDialog** shown = nullptr);
    void StepText(long id, const char* fallback);
    void ShowError(const char* text);
    bool OnGameListPage() const;
    CControlBase* Ctrl(long id) { return GetCtrl(id); }
    void SetButtonState(CControlBase* button, long state);

    std::unique_ptr<CDialog> m_modal;
    std::unique_ptr<CDialog> m_scroll;
    std::unique_ptr<CDialog> m_progress;
    std::unique_ptr<CDialog> m_validating;
    std::unique_ptr<KInstaller> m_installer;
    std::unique_ptr<KDownLoad> m_speedDownload;
    std::unique_ptr<CFVModuleHandler> m_parameterSites;
    CFVModuleHandler m_serverModules;
    TArray<KWizardPage> m_pages;
    TGameModuleArray m_games;
    TArray<GamestxtCFVModule> m_installList;
    TArray<GamestxtCFVModule> m_removalList;
    TArray<GamestxtCFVModule> m_forcedList;
    TArray<SFVersionDownloadItem> m_indirectItems;
    uint32_t m_settings = 0;
    long m_currentPage = 0;
    long m_pressed = 0;
    long m_installCount = 0;
    long m_forcedCount = 0;
    long m_removalCount = 0;
    long m_installed = 1;
    long m_jobReady = 1;
    long m_state = 1;
    bool m_windowMade = false;
    std::string m_scrollText;
    // The speed measurement's archives: module name and packed file name.
    std::vector<std::pair<std::string, std::string>> m_measured;
};
