/*
 * Runs the installer's main window as a state machine: each Ticker call carries out one state,
 * from building the windows and fetching the file map, through the parameter file and the forced
 * modules, to the running state 5 and out by way of 6 and 7. Button events reach Callback, which
 * records an answer, turns the page or changes the state. The install, removal and forced lists
 * are shared with the game list page; SetupInstallGame hands them to the KInstaller pipeline, and
 * EndOfJob works out what was achieved. Modal dialogs run their own loops around xHandler, so
 * events can arrive while a state is still being carried out.
 */
#include "KInstallerMainDlg.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "InstallerGlobals.h"
#include "InstallTracker.h"
#include "InstallerSettings.h"
#include "KDownLoad.h"
#include "KException.h"
#include "KGameListDlg.h"
#include "KPersonalInfo_1.h"
#include "KPersonalInfo_Confidential.h"
#include "common/core/xCheckedFormat.h"
#include "common/info/CInfoConnection.h"
#include "common/versions/FVersionNames.h"
#include "common/versions/FVersionValidate.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xFileName.h"
#include "corekit/ansi/xShell.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CCheckbox.h"
#include "corekit/gui/CControlWalk.h"
#include "corekit/gui/CProgress.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CScrollText.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xHandler.h"
#include "functions.h"
#include "modstatus.h"

namespace {

// TimerHandler tells the timers apart by their interval alone, so these three values must differ
// from one another.
constexpr unsigned long kProgressMs = 400;
constexpr unsigned long kButtonsMs = 600;
constexpr unsigned long kSpeedMs = 15000;
constexpr long kSlowFrameMs = 20;
constexpr long kVersionFrameMs = 1;
constexpr const char* kParameterSitesFile = "install_ftp.lst";
// Counted in bytes of the string, without the terminator; SetUpScrollText cuts longer
// descriptions.
constexpr long kScrollDescriptionLength = 250;

// The texts of the counts and figures when the script's own is missing or
// is no format of the values given (a script cannot make printf read what
// it was not given).
constexpr const char* kRemainingFormat = "%ld min %02ld s left (%s of %s KB)";
constexpr const char* kRateFormat = "Transfer rate: %s";
constexpr const char* kPercentFormat = "%.0f %%";
// Plural and singular fallbacks. EndOfJob takes the plural from 2 upward; each of the four takes
// one long, as the "d" it gives xCheckedFormat says.
constexpr const char* kInstalledFormat = "%ld games were installed.";
constexpr const char* kInstalledOneFormat = "%ld game was installed.";
constexpr const char* kRemovedFormat = "%ld games were removed.";
constexpr const char* kRemovedOneFormat = "%ld game was removed.";

} // namespace

KInstallerMainDlg::KInstallerMainDlg()
    : m_games(1)
{
    m_settings = ReadInstallerSettings(g_installScript, InstallerValidationOff());
    // With downloads or the game list switched off this starts at 0, and the first pass of
    // StateRunning that finds the pipeline idle goes straight to EndOfJob.
    m_jobReady = (m_settings & (kSettingDisableDownload | kSettingDisableInstallGameDialog)) == 0 ? 1 : 0;
    // Needs m_settings from above. The pipeline is lent m_serverModules while that is still empty;
    // StateStartUp fills it later.
    m_installer = std::make_unique<KInstaller>(&m_serverModules, m_settings);
    m_state = 1;
    g_downloadSpeed = 0;
}

KInstallerMainDlg::~KInstallerMainDlg()
{
    // The timers go first, so that TimerHandler does not run against windows that are being taken
    // down.
    RemoveAllTimers();
    // The game list page holds the addresses of the lists emptied further down, so the pages are
    // deleted before the lists.
    m_pages.RemoveAll(EArrayDelete::Yes);
    for (auto* window : { &m_modal, &m_scroll, &m_progress, &m_validating })
        if (*window) {
            (*window)->Destroy();
            window->reset();
        }
    m_installer.reset();
    // Reads m_installList, m_forcedList and m_games to decide which archives stay, so it has to
    // come before they are emptied.
    EndSpeedMeasurement();
    m_installList.RemoveAll(EArrayDelete::Yes);
    m_removalList.RemoveAll(EArrayDelete::Yes);
    m_forcedList.RemoveAll(EArrayDelete::Yes);
    m_indirectItems.RemoveAll(EArrayDelete::Yes);
    m_games.RemoveAll(EArrayDelete::Yes);
    // Set once Create has succeeded; a start that failed earlier has no main window to destroy.
    if (m_windowMade)
        Destroy();
}

long KInstallerMainDlg::GetDownloadingSpeed() const
{
    return g_downloadSpeed;
}

// Goes by the page's name and not by its index: with kSettingDisableInstallGameDialog set, page 0
// is a personal info page or does not exist.
bool KInstallerMainDlg::OnGameListPage() const
{
    KWizardPage* page = m_pages.GetAt(m_currentPage);
    const char* name = page ? page->GetPageName() : nullptr;
    return name && std::strcmp(name, kGameListPageName) == 0;
}

// Does nothing once the validating window is gone, so callers need not check for it.
void KInstallerMainDlg::StepText(long id, const char* fallback)
{
    if (m_validating && m_validating->GetCtrl(kStepText))
        m_validating->PutText(kStepText, InstallString(id, fallback));
}

// Builds the main window, then the wizard pages, then the scroll and progress windows. A missing
// window or control raises KException, which ends the installer, because the state is still below
// 5.
long KInstallerMainDlg::CreateMyGUI()
{
    xHandler();
    if (!Create(g_installScript, kMainWindow, Callback, 0, this))
        throw KException("Could not create main window");
    m_windowMade = true;
    if (!Ctrl(kCancelButton) || !Ctrl(kNextButton) || !Ctrl(kBackButton) || !Ctrl(kInstallButton))
        throw KException("KInstallerMainDlg::CreateMyGUI() Unable to get buttons, aborting\n");
    xHandler();
    if (!Ctrl(kTimeText) || !Ctrl(kRateText) || !Ctrl(kPercentText) || !Ctrl(kHintText))
        throw KException("KInstallerMainDlg::CreateMyGUI() Unable to get static control, aborting\n");
    PutText(kHintText, InstallString(10104));

    // The order of the Append calls is the order in which Next walks the pages: game list,
    // confidential page, profile page, less those the settings switch off.
    if (!(m_settings & kSettingDisableInstallGameDialog))
        m_pages.Append(new KGameListDlg(&m_serverModules, &m_games, [this]() { return GetDownloadingSpeed(); },
            &m_installList, &m_removalList, &m_forcedList, &m_indirectItems));
    if (!(m_settings & kSettingDisablePreregister)) {
        if (!(m_settings & kSettingDisablePreregisterConfidential)) {
            auto* page = new (std::nothrow) KPersonalInfo_Confidential();
            if (!page)
                throw KException("KInstallerMainDlg::CreateMyGUI() Not enough memory KPersonalInfo_Confidential");
            m_pages.Append(page);
        }
        if (!(m_settings & kSettingDisablePreregisterProfile)) {
            auto* page = new (std::nothrow) KPersonalInfo_1();
            if (!page)
                throw KException("KInstallerMainDlg::CreateMyGUI() Not enough memory KPersonalInfo_Profile");
            m_pages.Append(page);
        }
    }
    for (long i = PageCount() - 1; i >= 0; --i) {
        KWizardPage* page = m_pages.GetAt(i);
        xHandler();
        if (!page->CreateGUI()) {
            xErrorTxt_Func("KInstallerMainDlg::CreateMyGUI()  Error trying to create CreateGUI for Wizzard", nullptr, 0);
            // The page stays in m_pages although its window was not made, so the indexes of the
            // others do not shift.
            continue;
        }
        page->HideWindow();
        page->Enable(0);
        page->Validate();
    }
    // Shows the first page but leaves it disabled; StateParameterFile enables it once the game
    // list has been built.
    ShowWizzardWindow(0);

    m_scroll = std::make_unique<CDialog>();
    if (!m_scroll->Create(g_installScript, kScrollWindow, nullptr, 0, nullptr)) {
        // Reset before the throw, so that a non-null pointer means a window that was created; the
        // destructor calls Destroy on each one it finds. The other windows made here and in
        // StateStartUp follow the same rule.
        m_scroll.reset();
        throw KException("Could not create scroll window");
    }
    xHandler();
    m_progress = std::make_unique<CDialog>();
    if (!m_progress->Create(g_installScript, kProgressWindow, nullptr, 0, nullptr)) {
        m_progress.reset();
        throw KException("Could not create PROGRESS  window");
    }
    m_progress->HideWindow();
    xHandler();
    return 1;
}

// Returns 1 while the installer should go on and 0 when StateExit has run. A KException from a
// state is logged and shown to the player here, so the states can simply throw.
long KInstallerMainDlg::Ticker()
{
    try {
        return Step();
    } catch (const KException& e) {
        xErrorTxt_Func(e.GetMessage(), nullptr, 0);
        ToggleGUI(0);
        ModalLoop(InstallString(10079, "Error"), e.GetMessage(), kMessageWindow);
        ToggleGUI(1);
        // From state 5 on the windows and lists exist, so a failed job returns to the running
        // state. Before that there is nothing to go on with: a server failure in state 2, for
        // example, gives the second message and state 7.
        if (m_state >= 5) {
            m_state = 5;
        } else {
            m_state = 7;
            ModalLoop(InstallString(10079, "Error"), InstallString(10080, "The installer has ended early."), kMessageWindow);
        }
        return 1;
    }
}

long KInstallerMainDlg::Step()
{
    switch (m_state) {
    case 1:
        xHandler();
        m_state = 2;
        return 1;
    case 2:
        StateStartUp();
        return 1;
    case 3:
        // State 3 is repeated until the download has ended, one downloader step per call. The
        // other states set m_state themselves.
        if (StateParameterFile())
            m_state = 4;
        return 1;
    case 4:
        StateForced();
        return 1;
    case 5:
        StateRunning();
        return 1;
    case 6:
        StateQuit();
        return 1;
    default:
        return StateExit();
    }
}

// The order matters: the validating window must exist for StepText, the file map must be read
// before the version check, and state 3 takes over the download that is started last.
void KInstallerMainDlg::StateStartUp()
{
    CreateMyGUI();
    m_validating = std::make_unique<CDialog>();
    if (!m_validating->Create(g_installScript, kValidatingWindow, nullptr, 0, nullptr)) {
        m_validating.reset();
        throw KException("Could not create IDW_VALIDATING window");
    }
    SetUpScrollText();
    // Mode 4 greys out Back and Cancel while the start-up work runs.
    UpdateButtons(4);
    if (!(m_settings & kSettingDisableFileMap))
        GetFileMap();
    // With kSettingDisableFileMap set nothing is fetched, and a server map already on the disk has
    // to be there.
    if (!xFileExists("srvmap.lst"))
        throw KException("Could not find servermap");
    if (!m_serverModules.ReadModuleList("srvmap.lst", 1))
        throw KException("Could not read servermap");
    xHandler();
    StepText(10097, "Please wait...  Step 5(7).");
    if (!(m_settings & kSettingDisableVersionCheck)) {
        ProcessFilemap();
        // ProcessFilemap returns normally in this case too, so the exit action has to be looked at
        // here. State 7 is taken without starting the parameter download or the progress timer.
        if (g_exitAction == kExitRestartUpdate) {
            m_state = 7;
            return;
        }
        if (g_exitAction == kExitSelfUpdateFailed)
            throw KException("Failed to update the installer.");
    }
    if (!(m_settings & kSettingDisableGetParameterFile)) {
        StepText(10098, "Please wait...  Step 6(7).");
        // m_speedDownload serves two jobs in turn, this parameter file and later the speed
        // measurement, so it must be empty before each.
        if (m_speedDownload)
            throw KException("KDownLoad was already created");
        if (!m_parameterSites) {
            m_parameterSites = std::make_unique<CFVModuleHandler>();
            if (!m_parameterSites->ReadModuleList(kParameterSitesFile, 1)) {
                m_parameterSites.reset();
                throw KException("Unable to load INSTALLER_PARAM_FTP");
            }
        }
        // The downloader gets a bare pointer to the site list, which is why the list is a member:
        // it has to outlive the downloads that run over later Ticker calls.
        m_speedDownload = std::make_unique<KDownLoad>(m_parameterSites.get());
        SFVersionDownloadItem item;
        item.packedName = InstallString(10064, "install_param.txt");
        item.packedCrc = KDownLoad::kNoCheck;
        m_speedDownload->AddDownloadItem(&item);
    }
    xHandler();
    // If the parameter file is switched off, m_speedDownload is null and state 3 goes straight on
    // to building the game list.
    m_state = 3;
    AddTimer(kProgressMs);
}

// Tries the servers one after another. Connection, connect info and file map must all succeed on
// the same server; a failure in any of them moves on to the next, and only when none is left does
// it raise KException.
void KInstallerMainDlg::GetFileMap()
{
    // Holding F11 while this begins gives up before any connection is made.
    if (glb && glb->keyboard && glb->keyboard->IsPressed(XKEY_F11))
        throw KException("Aborted");
    xHandler();
    auto connection = std::make_unique<CInfoConnection>();
    xHandler();
    CStatic* status = m_validating ? dynamic_cast<CStatic*>(m_validating->GetCtrl(kStepText)) : nullptr;
    while (connection->SetNextserver()) {
        StepText(10120, "Please wait...  Step 1(7).");
        xHandler();
        if (!connection->RequestCasinoConnection(nullptr, status, InstallString(10121, "Please wait...  Step 2(7).")))
            continue;
        StepText(10122, "Please wait...  Step 3(7).");
        if (!connection->RequestCasinoConnectInfo(nullptr))
            continue;
        StepText(10096, "Please wait...  Step 4(7).");
        if (!connection->RequestCasinoFilemap(nullptr))
            continue;
        return;
    }
    // The connection may have no message or an empty one; the fixed text keeps the error box from
    // being blank.
    const char* reason = connection->GetErrorMessage();
    throw KException(reason && *reason ? reason : "Error when connecting casino");
}

void KInstallerMainDlg::ProcessFilemap()
{
    CResData common;
    const char* title = common.Load(kCommonScriptFile) ? common.GetResString(10001) : nullptr;
    if (!IsCasinoRunning() && title && xFindWindow(title))
        return;
    // Both frame settings drop to 1 ms for the validation and are put to 20 ms after it, whatever
    // they were before.
    SetMinimumFrameTime(kVersionFrameMs);
    SetUpdateTime(kVersionFrameMs);
    if (!FVersion_ValidateFiles("srvmap.lst", "filemap.lst", kModStatusFile, 1, 1))
        throw KException("Process Filemap failed!");
    SetMinimumFrameTime(kSlowFrameMs);
    SetUpdateTime(kSlowFrameMs);
}

// Called at start-up with whatever parameter file is on the disk, and again when a new one has
// arrived. A missing file or an empty description falls back to string 10000.
void KInstallerMainDlg::SetUpScrollText()
{
    std::string text;
    CKCBL file;
    if (file.Load(InstallString(10064, "install_param.txt"))) {
        file.RestartMode(0);
        file.MainChunk();
        for (long more = file.FirstItem(); more; more = file.NextItem(0)) {
            xHandler();
            if (file.ItemType() != 2 || !file.GetString(0) || std::strcmp(file.GetString(0), "Scroll") != 0)
                continue;
            if (!file.EnterChunk())
                continue;
            if (file.FindItem("Description", nullptr, nullptr, nullptr) && file.GetString(0)) {
                // The loop does not stop at a match, so the last "Scroll" chunk with a description
                // wins.
                text = file.GetString(0);
                if (text.size() > kScrollDescriptionLength)
                    text.resize(kScrollDescriptionLength);
            }
            // Each chunk entered must be left again, or NextItem would go on inside it instead of
            // at the top level.
            file.ExitChunk();
        }
    }
    if (text.empty())
        text = InstallString(10000);
    auto* scroll = m_scroll ? dynamic_cast<CScrollText*>(m_scroll->GetCtrl(kScrollText)) : nullptr;
    if (!scroll)
        return;
    // The control shows the text where it lies: the window keeps it.
    m_scrollText = text;
    // Until this call the control still points at the replaced text, so no xHandler call may come
    // between the assignment above and here.
    scroll->SetText(m_scrollText.data());
    scroll->Start(40);
}

// False while the parameter file is still on its way, which keeps the machine in state 3. True
// once the game list is built and the pages are ready.
bool KInstallerMainDlg::StateParameterFile()
{
    if (m_speedDownload) {
        m_speedDownload->Ticker();
        const long state = m_speedDownload->GetState();
        if (state != KDownLoad::kStopped && state != KDownLoad::kDone)
            return false;
        // A failed download is logged and no more: BuildGameList then works with the parameter
        // file that is on the disk, if there is one.
        if (m_speedDownload->GetResult() == KDownLoad::kResultNone)
            SetUpScrollText();
        else
            xErrorTxt_Func("KInstallerMainDlg::Ticker() Didn't download Install.par \n", nullptr, 0);
        // Must be gone before state 4, which raises KException if a downloader is left and then
        // uses the pointer for the measurement.
        m_speedDownload.reset();
    }
    std::vector<std::string> notes;
    BuildGameList(m_games, m_serverModules, m_settings, InstallString(10064, "install_param.txt"), notes);
    ShowWizzardWindow(1);
    // Comes after BuildGameList, because the game list page works on m_games.
    for (KWizardPage* page : m_pages)
        if (!page->InitDialog())
            throw KException("KInstallerMainDlg::Ticker() Wasn't possibly to init wizzardialog");
    if (KWizardPage* page = m_pages.GetAt(m_currentPage))
        page->Refresh();
    UpdateButtons(0);
    xHandler();
    return true;
}

void KInstallerMainDlg::StateForced()
{
    // Forced modules are fetched at once, before the player chooses anything. With the setting on
    // they wait for SetupInstallGame.
    if (!(m_settings & kSettingDisableGetForcedModuleDirectly) && !m_forcedList.IsEmpty()) {
        m_installer->AbortAll();
        for (GamestxtCFVModule* module : m_forcedList)
            m_installer->AddDownloadModule(module);
        if (auto* bar = dynamic_cast<CProgress*>(m_progress ? m_progress->GetCtrl(kProgressBar) : nullptr)) {
            m_progress->ShowWindow();
            const uint64_t total = m_installer->GetTotalBytes();
            // The bar counts bytes in a long, so a total of 3,000,000,000 is cut to 2,147,483,647.
            // TimerHandler cuts the value in the same way, which keeps it within the range.
            bar->SetRange(0, total > INT32_MAX ? INT32_MAX : static_cast<long>(total));
            bar->SetValue(0);
        }
    }
    xHandler();
    // Set before the steps that can throw: Ticker then shows the error and carries on in state 5
    // instead of ending the installer.
    m_state = 5;
    try {
        FixupOurShortCut();
    } catch (const KException& e) {
        // A shortcut that cannot be made is logged and does not stop the start.
        xErrorTxt_Func(e.GetMessage(), nullptr, 0);
    }
    CKCBL status;
    if (LoadModStatus(&status)) {
        m_installed = ForcedAndOneInstalled(&status, m_games);
        StepText(10099, "Please wait...  Step 7(7).");
        if (m_speedDownload)
            throw KException("KDownLoad should be NULL\n");
        StartSpeedMeasurement();
        // Passing true keeps the measurement downloading while the player reads the message.
        if (!m_installed)
            ModalLoop(InstallString(10094), InstallString(10095), kMessageWindow, true);
    }
    UpdateButtons(2);
    AddTimer(kButtonsMs);
}

// Measures the line by downloading archives of games whose status is 0. Their file names are kept
// in m_measured, so that EndSpeedMeasurement can remove what nobody asked for.
void KInstallerMainDlg::StartSpeedMeasurement()
{
    CKCBL status;
    if (!LoadModStatus(&status))
        return;
    for (GamestxtCFVModule* module : m_games) {
        if (GetModStatus(&status, module->GetModName()) != 0)
            continue;
        // Created with the first game that qualifies: when there is none, neither a downloader nor
        // the 15 second timer is started.
        if (!m_speedDownload) {
            AddTimer(kSpeedMs);
            m_speedDownload = std::make_unique<KDownLoad>(&m_serverModules);
        }
        m_speedDownload->AddDownloadItem(module->GetModName());
        // FindModule selects the module that the CurrModule call below reads, so no other lookup
        // may come between them.
        if (m_serverModules.FindModule(module->GetModName())) {
            const char* packed = m_serverModules.CurrModule_GetPackedFileName();
            if (packed && *packed)
                m_measured.emplace_back(module->GetModName(), packed);
        }
    }
}

// May be called at any time: a second call finds no downloader and an empty m_measured, and
// removes nothing.
void KInstallerMainDlg::EndSpeedMeasurement()
{
    if (m_speedDownload) {
        // Stopped before the clean-up, so that no transfer is writing to an archive while it is
        // being removed.
        m_speedDownload->Abort();
        m_speedDownload.reset();
    }
    // The measurement fetched archives only to time them: an archive of a
    // game that is not installed and not on its way is the player's no more
    // than the download was. A forced game or one of the job keeps its
    // archive, which the pipeline may be fetching into this very name.
    CKCBL status;
    const bool statusRead = LoadModStatus(&status) != 0;
    for (const auto& [module, packed] : m_measured) {
        // When the status file cannot be read every archive is kept. Otherwise one with status 0
        // that is neither queued nor forced is removed, while the same archive stays if the player
        // has just put its game on the install list.
        bool keep = !statusRead || IsInstalledStatus(GetModStatus(&status, module.c_str()));
        for (const TArray<GamestxtCFVModule>* list : { &m_installList, &m_forcedList })
            for (GamestxtCFVModule* queued : *list)
                keep = keep || (queued->GetModName() && module == queued->GetModName());
        for (GamestxtCFVModule* game : m_games)
            keep = keep || (game->GetModForcedDownload() && game->GetModName() && module == game->GetModName());
        if (!keep) {
            std::error_code error;
            // The error_code form does not throw when the archive is missing, which happens if its
            // download never began.
            std::filesystem::remove(InstallerPath(packed.c_str()), error);
        }
    }
    m_measured.clear();
}

void KInstallerMainDlg::StateRunning()
{
    // The validating window stays up as long as the measurement runs; the first pass without a
    // downloader closes it and brings the page to the front.
    if (!m_speedDownload && m_validating) {
        m_validating->Destroy();
        m_validating.reset();
        if (CControlBase* hint = Ctrl(kHintText))
            hint->Validate();
        RaisePage();
    }
    if (m_installer) {
        m_installer->Ticker();
        if (!m_installer->IsBusy()) {
            // An idle pipeline with m_jobReady at 0 means that a job has just ended. The summary
            // is shown once, because m_jobReady is then 1 until the next SetupInstallGame.
            if (!m_jobReady) {
                EndOfJob();
                m_jobReady = 1;
            } else if (m_speedDownload) {
                const long state = m_speedDownload->GetState();
                if (state == KDownLoad::kStopped || state == KDownLoad::kDone)
                    EndSpeedMeasurement();
                else
                    m_speedDownload->Ticker();
            }
        } else if (m_speedDownload) {
            // A job and the measurement do not run side by side: as soon as the pipeline is busy,
            // the measurement is given up.
            EndSpeedMeasurement();
        }
    }
    // The wish to quit comes before starting the casino, so the player is still asked in state 6.
    if (xDoUserWantToQuit())
        m_state = 6;
    else if (g_exitAction == kExitStartCasino)
        m_state = 7;
}

void KInstallerMainDlg::StateQuit()
{
    ToggleGUI(0);
    // Leaving is the default: each return below ends the installer unless a branch has put the
    // state back to 5. That includes a question window that could not be created.
    m_state = 7;
    if (m_installer && m_installer->IsBusy()) {
        if (!ModalLoop(InstallString(10087), InstallString(10088), kBusyQuestionWindow))
            return;
        if (m_pressed == kButtonNo) {
            m_state = 5;
            // Without clearing the wish, the next pass of StateRunning would return to state 6 and
            // ask again.
            xSetUserWantToQuit(0);
            ToggleGUI(1);
        } else if (m_pressed == kButtonYes) {
            // "Stop" answers a question that asks to stop and leave: the job
            // is cancelled and the installer ends (state 7).
            TrackInstall(1);
            m_installer->AbortAll();
        } else if (m_pressed == kButtonHelp) {
            xShowURL(InstallString(10089));
        }
        return;
    }
    if (m_settings & kSettingDisableShoreExit)
        return;
    if (!ModalLoop(InstallString(10085), InstallString(10086), kQuestionWindow))
        return;
    if (m_pressed == kButtonYes) {
        xSetUserWantToQuit(1);
    } else if (m_pressed == kButtonNo) {
        m_state = 5;
        xSetUserWantToQuit(0);
        ToggleGUI(1);
    }
}

// The last state: saves the page, removes the archives named in the server's list and returns 0,
// which ends the caller's Ticker loop. If the status file cannot be read, the archives are left
// alone.
long KInstallerMainDlg::StateExit()
{
    // Quitting does not pass through Next or Back, which otherwise save the page being left.
    if (KWizardPage* page = m_pages.GetAt(m_currentPage))
        page->Save();
    xHandler();
    CKCBL status;
    if (!LoadModStatus(&status))
        return 0;
    for (long i = 0; i < m_serverModules.GetNumNormalModules(); ++i) {
        const CFVModule* module = m_serverModules.GetNormalModule(i);
        xHandler();
        const char* name = module ? module->GetModName() : nullptr;
        const char* packed = module ? module->GetModPackedFileName() : nullptr;
        // The name comes from the server's list and is about to become the path of a file to
        // delete, so one that FVersion_IsSafeName rejects is skipped.
        if (!name || !packed || !FVersion_IsSafeName(packed))
            continue;
        const std::string path = InstallerPath(packed);
        // An installed game's archive has been unpacked; one of a game that
        // is not installed (a job stopped on its way, a measurement) is of
        // no use to the player: neither stays.
        GetModStatus(&status, name);
        if (xFileExists(path.c_str())) {
            xHandler();
            xFileDelete(path.c_str());
        }
    }
    return 0;
}

// Handles the three timers. SetupInstallGame and EndOfJob also call it with kProgressMs, to bring
// the figures up to date without waiting for the next interval.
void KInstallerMainDlg::TimerHandler(unsigned long interval)
{
    CControlBase* time = Ctrl(kTimeText);
    CControlBase* rate = Ctrl(kRateText);
    CControlBase* percent = Ctrl(kPercentText);
    // While a modal dialog is open nothing is updated; a call that falls in that time is dropped.
    if (!time || !rate || !percent || !Ctrl(kHintText) || !m_progress || !m_installer || m_modal)
        return;
    if (interval == kButtonsMs) {
        // The page changes the shared lists on its own, so the buttons are checked against them at
        // each interval.
        if (!m_installer->IsBusy() && OnGameListPage())
            UpdateButtons(0);
        return;
    }
    if (interval == kSpeedMs) {
        EndSpeedMeasurement();
        if (OnGameListPage()) {
            ShowWizzardWindow(1);
            // The page was given GetDownloadingSpeed as a callback, so a refresh lets it read the
            // speed just measured.
            m_pages.GetAt(m_currentPage)->Refresh();
        }
        return;
    }
    if (interval != kProgressMs)
        return;
    auto* bar = dynamic_cast<CProgress*>(m_progress->GetCtrl(kProgressBar));
    if (!bar)
        throw KException("Could not get valid control for progress");
    if (m_state < 5) {
        m_progress->HideWindow();
        return;
    }
    if (m_state != 5)
        return;
    const bool busy = m_installer->IsBusy() != 0;
    const bool unpacking = m_installer->GetState() == KInstaller::kUnpack;
    uint64_t speed = 0;
    uint64_t done = 0;
    if (busy) {
        speed = m_installer->GetSpeed();
        done = m_installer->GetBytesDone();
    } else if (m_speedDownload) {
        // During the measurement only the speed is taken. The byte count stays 0, which keeps the
        // progress window hidden below.
        speed = m_speedDownload->GetSpeed();
    }
    const uint64_t kilobytes = done / 1000;
    // A reading of 0 keeps the last known rate, so a short stall does not blank the figures. The
    // tests of g_downloadSpeed further down keep it from being a divisor of 0.
    if (speed)
        g_downloadSpeed = speed > INT32_MAX ? INT32_MAX : static_cast<long>(speed);
    if (busy)
        PutText(kHintText, "");
    const uint64_t total = m_installer->GetTotalBytes();
    char buffer[256] = "";
    if (unpacking) {
        std::snprintf(buffer, sizeof(buffer), "%s", InstallString(10076));
    } else if (busy && g_downloadSpeed) {
        // With 10,000,000 bytes in all, 4,000,000 done and 80,000 per second, 6,000,000 / 80,000
        // gives 75 seconds, shown as 1 min 15 s. More done than expected counts as 0 left, since
        // the unsigned difference would wrap round.
        const uint64_t left = total > done ? (total - done) / static_cast<uint64_t>(g_downloadSpeed) : 0;
        const long minutes = static_cast<long>(left / 60);
        const long seconds = static_cast<long>(left % 60);
        // With less than a second to go the line is left empty.
        if (minutes || seconds)
            xCheckedFormat(buffer, sizeof(buffer), InstallString(10070), kRemainingFormat, "ddss", minutes, seconds,
                FormatThousands(static_cast<long>(kilobytes)).c_str(), FormatThousands(static_cast<long>(total / 1000)).c_str());
    }
    PutText(kTimeText, buffer);
    buffer[0] = 0;
    if (!unpacking && busy && g_downloadSpeed) {
        // Fewer decimals for larger rates: 256,000 bytes per second gives "256 KB/s", 45,600 gives
        // "45.6 KB/s" and 1,230 gives "1.23 KB/s".
        const double kbs = g_downloadSpeed * 0.001;
        char number[32];
        // The rate is shown with its unit: a bare number says nothing.
        std::snprintf(number, sizeof(number), kbs >= 100 ? "%.0f KB/s" : kbs >= 10 ? "%.1f KB/s" : "%.2f KB/s", kbs);
        xCheckedFormat(buffer, sizeof(buffer), InstallString(10071), kRateFormat, "s", number);
    }
    PutText(kRateText, buffer);
    buffer[0] = 0;
    // The test of total avoids a division by 0. In the other busy states, such as queueing or
    // deleting, no percentage is shown.
    if (busy && total && (m_installer->GetState() == KInstaller::kDownload || unpacking))
        xCheckedFormat(buffer, sizeof(buffer), InstallString(10100), kPercentFormat, "f",
            static_cast<double>(done) * 100.0 / static_cast<double>(total));
    PutText(kPercentText, buffer);
    // Hidden until 1000 bytes are done; as the count is 0 when the pipeline is idle, this also
    // puts the window away after a job.
    if (kilobytes) {
        m_progress->ShowWindow();
        bar->SetValue(done > INT32_MAX ? INT32_MAX : static_cast<long>(done));
        bar->Validate();
    } else {
        m_progress->HideWindow();
    }
}

// Clears the windows away for a modal dialog and brings them back after it. The progress window is
// not touched here.
long KInstallerMainDlg::ToggleGUI(long show)
{
    if (show) {
        xHandler();
        ShowWindow();
        // Decides anew which page is visible and whether it is enabled, as a job may have begun or
        // ended in the meantime.
        ShowWizzardWindow(1);
        if (m_scroll)
            m_scroll->ShowWindow();
        if (m_validating)
            m_validating->ShowWindow();
        return 1;
    }
    if (glb && glb->activeScreen)
        glb->activeScreen->SetScreenToPersistentGrey();
    xHandler();
    HideWindow();
    for (KWizardPage* page : m_pages)
        page->HideWindow();
    if (m_scroll)
        m_scroll->HideWindow();
    if (m_validating)
        m_validating->HideWindow();
    xHandler();
    xHandler();
    return 1;
}

// Makes m_currentPage the one page on show and hides and disables the rest, then brings the hint,
// the buttons and the focus into line. Call it after each change of m_currentPage.
void KInstallerMainDlg::ShowWizzardWindow(long enable)
{
    for (long i = 0; i < PageCount(); ++i) {
        KWizardPage* page = m_pages.GetAt(i);
        if (i != m_currentPage) {
            page->HideWindow();
            page->Enable(0);
            continue;
        }
        page->ShowWindow();
        // While a job runs the game list is locked, so the choices cannot change under it; the
        // other pages can still be filled in.
        const bool off = !enable || (m_installer && m_installer->IsBusy() && OnGameListPage());
        page->Enable(off ? 0 : 1);
    }
    // The hint under the page tells how to use the game list: the other
    // pages go without it, and so does the list while a job runs.
    const bool listIdle = OnGameListPage() && !(m_installer && m_installer->IsBusy());
    PutText(kHintText, listIdle ? InstallString(10104) : "");
    UpdateButtons(0);
    RaisePage();
}

void KInstallerMainDlg::RaisePage()
{
    // Keys go to the active front window only: the page comes to the front
    // once nothing stands over it, so that its edit hears the player's
    // typing without a click first. A window that stood over the page took
    // its focus away; the page's first edit gets it back.
    if (m_validating || m_modal)
        return;
    KWizardPage* page = m_pages.GetAt(m_currentPage);
    if (!page || page->IsHidden())
        return;
    page->ToFront();
    // A page that still has a focused control keeps it, so the player's place is not lost.
    if (page->GetFocus())
        return;
    CControlWalk walk(*page, CControlWalk::EOrder::Forward);
    while (CControlBase* control = walk.Next())
        if (control->GetFlags() & CNTRL_TABSTOP) {
            page->SetFocus(control);
            break;
        }
}

// Redraws only on a real change, because UpdateButtons runs again and again from the timer.
void KInstallerMainDlg::SetButtonState(CControlBase* button, long state)
{
    if (button->GetState() != state) {
        button->SetState(state);
        button->Validate();
    }
}

// Mode 0 is the normal case and can give Cancel back. Mode 2 can disable Cancel but not enable it.
// Other values, such as 4 during start-up, disable it outright.
void KInstallerMainDlg::UpdateButtons(long mode)
{
    CControlBase* back = Ctrl(kBackButton);
    CControlBase* next = Ctrl(kNextButton);
    CControlBase* cancel = Ctrl(kCancelButton);
    CControlBase* install = Ctrl(kInstallButton);
    if (!back || !next || !cancel || !install)
        throw KException("KInstallerMainDlg::CreateMyGUI() Unable to get buttons, aborting\n");
    const bool busy = m_installer && m_installer->IsBusy();
    SetButtonState(back, m_currentPage != 0 && mode != 4 ? XGUI_RELEASED : XGUI_DISABLED);
    auto enable = [this](CControlBase* button) {
        const long state = button->GetState();
        // A button in any other state is left as it is, so a timer pass does not let go of one the
        // player is holding down.
        if (state == XGUI_HIDDEN || state == XGUI_DISABLED)
            SetButtonState(button, XGUI_RELEASED);
    };
    if (OnGameListPage()) {
        // Before the first installation Next leads on to the other pages, as long as nothing is
        // chosen or a job is running. Choosing a game replaces it with Install; once the job runs,
        // Next returns so that the player can fill in the pages meanwhile.
        if (!m_installed && PageCount() != 1
            && (busy || (m_installList.IsEmpty() && m_removalList.IsEmpty() && m_forcedList.IsEmpty()))) {
            PutText(kNextButton, InstallString(10065, "Next"));
            enable(next);
        } else {
            SetButtonState(next, XGUI_HIDDEN);
            if (!busy && (!m_installList.IsEmpty() || !m_removalList.IsEmpty()))
                enable(install);
            else
                SetButtonState(install, XGUI_DISABLED);
        }
    } else {
        SetButtonState(install, XGUI_HIDDEN);
        PutText(kNextButton, InstallString(10065, "Next"));
        if (m_currentPage == PageCount() - 1)
            SetButtonState(next, XGUI_DISABLED);
        else
            enable(next);
    }
    // The same button stops a running job or leaves the installer, so its text follows the
    // pipeline; the comparison below avoids a needless redraw.
    const char* cancelText = InstallString(busy ? 10083 : 10084);
    const char* current = cancel->GetText();
    if (!current || std::strcmp(current, cancelText) != 0)
        PutText(kCancelButton, cancelText);
    if (mode == 0) {
        if (xDoUserWantToQuit())
            SetButtonState(cancel, XGUI_DISABLED);
        else if (cancel->GetState() == XGUI_DISABLED)
            SetButtonState(cancel, XGUI_RELEASED);
    } else if (mode == 2) {
        if (xDoUserWantToQuit())
            SetButtonState(cancel, XGUI_DISABLED);
    } else {
        SetButtonState(cancel, XGUI_DISABLED);
    }
}

// Serves both the Next and the Install button. On the game list it also starts the job, unless one
// is still under way.
void KInstallerMainDlg::Next()
{
    KWizardPage* page = m_pages.GetAt(m_currentPage);
    if (page)
        page->Save();
    if (OnGameListPage()) {
        if (m_jobReady) {
            // Runs while the lists hold the player's choices, so archives of chosen games are kept
            // for the job.
            EndSpeedMeasurement();
            // Kind 0 is more than a report: it calls SetupInstallGame, which queues the work.
            TrackInstall(0);
            if (m_installer)
                m_installer->Ticker();
        }
        // Once the forced modules and a game are installed, the player stays on the list; before
        // that the wizard moves on while the job runs.
        if (!m_installed)
            ++m_currentPage;
    } else {
        ++m_currentPage;
    }
    // Past the last page the wizard starts again at the first.
    if (m_currentPage >= PageCount())
        m_currentPage = 0;
    ShowWizzardWindow(1);
    if ((page = m_pages.GetAt(m_currentPage)))
        page->Refresh();
}

long KInstallerMainDlg::Back()
{
    if (KWizardPage* page = m_pages.GetAt(m_currentPage))
        page->Save();
    if (m_currentPage == 0)
        return 0;
    --m_currentPage;
    ShowWizzardWindow(1);
    KWizardPage* page = m_pages.GetAt(m_currentPage);
    return page ? page->Refresh() : 0;
}

long KInstallerMainDlg::GoTo(long index)
{
    if (KWizardPage* page = m_pages.GetAt(m_currentPage))
        page->Save();
    // An index past the last page leaves the current page in place; it is still saved and
    // refreshed.
    if (index < PageCount())
        m_currentPage = index;
    ShowWizzardWindow(1);
    KWizardPage* page = m_pages.GetAt(m_currentPage);
    return page ? page->Refresh() : 0;
}

// Opens the dialog and returns 1. If it cannot be created, a plain message box shows the text and
// the result is 0, with m_pressed left at 0, so no answer can be mistaken for Yes.
long KInstallerMainDlg::SetupModalDialog(const char* title, const char* text, long windowId)
{
    // Clears the previous answer, which HandleModalDialog would otherwise take as a button already
    // pressed.
    m_pressed = 0;
    if (m_modal)
        throw KException("Modal dialog already exist");
    m_modal = std::make_unique<CDialog>();
    if (!g_installScript || !m_modal->Create(g_installScript, windowId, Callback, 0, this)) {
        HandleModalDialog(1);
        xMessageBox(const_cast<char*>(title), const_cast<char*>(text), 0);
        return 0;
    }
    m_modal->PutText(kModalTitle, title);
    m_modal->PutText(kModalText, text);
    return 1;
}

// 1 while the dialog waits for a button, 0 once it has been closed. m_pressed keeps its value
// after closing, and that is where callers read the answer.
long KInstallerMainDlg::HandleModalDialog(long force)
{
    if (!m_pressed && !force)
        return 1;
    if (!m_modal)
        throw KException("Modal dialog didn't exist");
    m_modal->Destroy();
    m_modal.reset();
    return 0;
}

// Waits until a button is pressed. False means that no dialog was shown, so callers must test the
// result before they look at m_pressed. The loop does not step m_installer itself.
bool KInstallerMainDlg::ModalLoop(const char* title, const char* text, long windowId, bool stepDownloader,
    CDialog** shown)
{
    if (!SetupModalDialog(title, text, windowId))
        return false;
    // The pointer is good only until the loop ends, when HandleModalDialog destroys the dialog.
    if (shown)
        *shown = m_modal.get();
    ToggleGUI(0);
    while (HandleModalDialog(0)) {
        // Button events are delivered in here: Callback sets m_pressed, and the next
        // HandleModalDialog call closes the dialog.
        xHandler();
        if (stepDownloader && m_speedDownload)
            m_speedDownload->Ticker();
    }
    ToggleGUI(1);
    RaisePage();
    return true;
}

void KInstallerMainDlg::TrackInstall(long kind)
{
    // Stands before the early returns, so a job starts whether or not reports are switched on.
    if (kind == 0)
        SetupInstallGame();
    if (kind < 0 || kind > 2 || !(m_settings & kSettingEnableQorTracker) || !g_installScript)
        return;
    char none[] = "";
    const char* command = g_installScript->GetResString("STR_HTTPTRACKER_COMMAND", none);
    const char* server = g_installScript->GetResString("STR_HTTPTRACKER_SERVER", none);
    const char* site = g_installScript->GetResString("STR_HTTPTRACKER_SITE", none);
    // Compares addresses, not text: getting the default pointer back means that the script lacks
    // the string.
    if (command == none || server == none || site == none)
        return;
    // The report names the player: it goes only when the player agreed,
    // asked once, the answer kept for later runs.
    if (InstallTracker::GetConsent() == ETrackerConsent::NotAsked && !m_modal
        && ModalLoop(InstallString(10140, "Install report"), InstallString(10141), kQuestionWindow)
        && (m_pressed == kButtonYes || m_pressed == kButtonNo))
        InstallTracker::SetConsent(m_pressed == kButtonYes);
    // The range check on kind above keeps the index within this table; kind 2, a finished job, is
    // sent as "3".
    static const char* const kSteps[] = { "1", "2", "3" };
    InstallTracker tracker;
    tracker.Send(kSteps[kind], (m_settings & kSettingEnableDebugQorTracker) ? 1 : 0, command, server, site);
}

// Queues downloads first and removals last. The returns in the lower half skip the removals only;
// the downloads stay queued.
void KInstallerMainDlg::SetupInstallGame()
{
    for (SFVersionDownloadItem* item : m_indirectItems)
        m_installer->AddDownloadItem(item);
    // Only when StateForced has not already queued them under the same setting.
    if (m_settings & kSettingDisableGetForcedModuleDirectly)
        for (GamestxtCFVModule* module : m_forcedList)
            m_installer->AddDownloadModule(module);
    for (GamestxtCFVModule* module : m_installList)
        m_installer->AddDownloadModule(module);
    TimerHandler(kProgressMs);
    // The sizes of the lists before the job; EndOfJob subtracts what is still listed afterwards.
    m_installCount = static_cast<long>(m_installList.GetCount());
    m_forcedCount = static_cast<long>(m_forcedList.GetCount());
    m_removalCount = static_cast<long>(m_removalList.GetCount());
    // From here on the next idle pipeline seen by StateRunning counts as the end of this job.
    m_jobReady = 0;
    if (auto* bar = dynamic_cast<CProgress*>(m_progress ? m_progress->GetCtrl(kProgressBar) : nullptr)) {
        m_progress->ShowWindow();
        const uint64_t total = m_installer->GetTotalBytes();
        bar->SetRange(0, total > INT32_MAX ? INT32_MAX : static_cast<long>(total));
        bar->SetValue(0);
    }
    if ((m_settings & kSettingDisableDeleteCasinoFile) || m_removalList.IsEmpty())
        return;
    if (IsCasinoRunning()) {
        ModalLoop(InstallString(10075), InstallString(10074), kMessageWindow);
        return;
    }
    // Offers the full uninstaller when nothing is to be installed and the removal list covers
    // every installed game. Forced modules and games not installed do not count, so with A and B
    // installed, removing both leads here and removing A alone does not.
    if (m_installList.IsEmpty() && xFileExists("UNWISE.EXE") && xFileExists(kInstallLogFile)) {
        CKCBL status;
        if (LoadModStatus(&status)) {
            bool all = true;
            for (GamestxtCFVModule* module : m_games) {
                if (module->GetModForcedDownload() || !IsInstalledStatus(GetModStatus(&status, module->GetModName())))
                    continue;
                bool listed = false;
                for (GamestxtCFVModule* removed : m_removalList)
                    listed = listed || std::strcmp(removed->GetModName(), module->GetModName()) == 0;
                all = all && listed;
            }
            // Any answer ends the method: Yes runs the uninstaller and leaves through state 7,
            // anything else removes nothing. If the question could not be shown, the games are
            // handled one by one below.
            if (all && ModalLoop(InstallString(10081), InstallString(10082), kQuestionWindow)) {
                if (m_pressed == kButtonYes) {
                    xExecuteFile(InstallerPath("UNWISE.EXE").c_str(), "");
                    m_state = 7;
                }
                return;
            }
        }
    }
    for (GamestxtCFVModule* module : m_removalList) {
        if (m_settings & kSettingDisableAskDeleteFile) {
            // The flag has to be set before the module is handed over, because the pipeline queues
            // a copy.
            module->SetDeleteFlag(1);
            m_installer->AddDeleteModule(module);
            continue;
        }
        const char* name = module->GetShowName() ? module->GetShowName() : module->GetModName();
        if (ModalLoop(InstallString(10063), name, kQuestionWindow) && m_pressed == kButtonYes) {
            module->SetDeleteFlag(1);
            m_installer->AddDeleteModule(module);
        }
    }
}

// Sums up a finished job. The messages appear only when the first page is the game list; without
// it, the counts are reset and the buttons updated.
void KInstallerMainDlg::EndOfJob()
{
    m_jobReady = 1;
    KWizardPage* first = m_pages.GetAt(0);
    const char* name = first ? first->GetPageName() : nullptr;
    if (name && std::strcmp(name, kGameListPageName) == 0) {
        TimerHandler(kProgressMs);
        ShowWizzardWindow(1);
        // Must come before the subtractions, which rely on the lists as they stand after the
        // refresh.
        first->Refresh();
        // What is no longer listed counts as installed: 3 chosen and 1 still listed gives 2. A
        // result of 0 shows no summary.
        m_installCount -= static_cast<long>(m_installList.GetCount());
        m_forcedCount -= static_cast<long>(m_forcedList.GetCount());
        CKCBL status;
        if (LoadModStatus(&status)) {
            m_installed = ForcedAndOneInstalled(&status, m_games);
            // The casino's shortcut waits until all forced modules are there; failing to make it
            // is only logged.
            if (AllForcedInstalled(&status, m_games)) {
                try {
                    FixupCasinoShortCut();
                } catch (const KException& e) {
                    xErrorTxt_Func(e.GetMessage(), nullptr, 0);
                }
            }
        }
        char text[256];
        if (m_installCount > 0) {
            const bool several = m_installCount >= 2;
            xCheckedFormat(text, sizeof(text), InstallString(several ? 10090 : 10092),
                several ? kInstalledFormat : kInstalledOneFormat, "d", m_installCount);
            // Comes before the summary opens, because TrackInstall may ask its own question and
            // only one modal dialog can exist at a time.
            TrackInstall(2);
            // ModalLoop is not used here, since the check box has to be set up between opening the
            // dialog and waiting for it.
            if (SetupModalDialog(InstallString(10075), text, m_installed ? kSummaryWindow : kSummaryFirstWindow)) {
                if (auto* box = dynamic_cast<CCheckbox*>(m_modal->GetCtrl(kSummaryCheck))) {
                    if (IsCasinoRunning()) {
                        box->SetFlag(CNTRL_READONLY);
                        box->SetState(XGUI_HIDDEN);
                        box->SetText(const_cast<char*>(""));
                    } else {
                        box->SetState(kGuiChecked);
                        // Matches the box, which starts checked; Callback changes it only on a
                        // click. If it is still set after the dialog, StateRunning goes to state
                        // 7.
                        g_exitAction = kExitStartCasino;
                    }
                    box->Validate();
                }
                ToggleGUI(0);
                while (HandleModalDialog(0))
                    xHandler();
                ToggleGUI(1);
            }
        }
        m_removalCount -= static_cast<long>(m_removalList.GetCount());
        if (m_removalCount > 0) {
            const bool several = m_removalCount >= 2;
            xCheckedFormat(text, sizeof(text), InstallString(several ? 10091 : 10093),
                several ? kRemovedFormat : kRemovedOneFormat, "d", m_removalCount);
            ModalLoop(InstallString(10075), text, kMessageWindow);
        }
    }
    m_installCount = m_forcedCount = m_removalCount = 0;
    UpdateButtons(0);
}

// Receives the events of the main window and of the modal dialogs; data is the this pointer given
// to Create. Next can open further dialogs from in here, so xHandler may be running several levels
// deep.
void KInstallerMainDlg::Callback(long type, long windowId, long controlId, long, void* data)
{
    auto* self = static_cast<KInstallerMainDlg*>(data);
    if (!self)
        return;
    // While a modal dialog is open only its buttons count.
    const bool modal = self->m_modal != nullptr;
    if (type == kGuiReleased) {
        if (modal) {
            // Yes counts in every modal window, as it also closes plain messages. No and Help
            // count only in the windows named with them.
            if (controlId == kButtonYes)
                self->m_pressed = kButtonYes;
            else if (controlId == kButtonNo && (windowId == kBusyQuestionWindow || windowId == kQuestionWindow))
                self->m_pressed = kButtonNo;
            else if (controlId == kButtonHelp && windowId == kBusyQuestionWindow)
                self->m_pressed = kButtonHelp;
        } else if ((controlId == kNextButton || controlId == kInstallButton) && self->m_state == 5) {
            // Page changes are accepted in state 5 alone, so clicks made during start-up or while
            // quitting have no effect.
            self->Next();
        } else if (controlId == kBackButton && self->m_state == 5) {
            self->Back();
        } else if (controlId == kCancelButton && (self->m_state == 5 || self->m_state == 3)) {
            xSetUserWantToQuit(1);
            self->m_state = 6;
        } else if (controlId == XCNTRL_CLOSE && self->m_state == 5) {
            self->m_state = 6;
        }
    } else if ((type == kGuiCheckedEvent || type == kGuiUncheckedEvent) && controlId == kSummaryCheck && modal) {
        g_exitAction = type == kGuiCheckedEvent ? kExitStartCasino : kExitNothing;
    }
}
