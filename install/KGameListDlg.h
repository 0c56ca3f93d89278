#pragma once
// The wizard page on which the player chooses the game modules: one check
// box per game module in a list box (window 170), each labelled with the
// module's name, its size and "installed" or an estimated download time, a
// description line for the module under the mouse, the sum of the selection
// and the buttons select all, default selection and help.
//
// From the boxes the page keeps the main window's install, removal and
// forced lists and its indirect download items current (copies it makes;
// the main window turns them into an install job).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GamestxtCFVModule.h"
#include "KWizardPage.h"
#include "TArray.h"
#include "corekit/ansi/CTimer.h"

class CCheckbox;
class CFVModuleHandler;
class CListbox;

// Control ids of window 170.
constexpr long kGameListWindow = 170;
constexpr long kGameListBox = 171;
constexpr long kGameListTemplate = 172;
constexpr long kGameListDescription = 173;
constexpr long kGameListSum = 174;
constexpr long kGameListSelectAll = 175;
constexpr long kGameListDefault = 176;
constexpr long kGameListHelp = 177;
constexpr long kGameListFirstBox = 300;

class KGameListDlg : public KWizardPage, public CTimer {
public:
    using TSpeedFunction = std::function<long()>;

    // Raises KException without a server module list.
    KGameListDlg(CFVModuleHandler* server, TGameModuleArray* games, TSpeedFunction speed,
        TArray<GamestxtCFVModule>* installList, TArray<GamestxtCFVModule>* removalList,
        TArray<GamestxtCFVModule>* forcedList, TArray<SFVersionDownloadItem>* indirectItems);
    ~KGameListDlg() override;

    long Enable(long enable) override;
    long ShowWindow() override;
    long CreateGUI() override;
    long InitDialog() override;
    long Refresh() override;
    long Save() override { return UpdateSumWindow(); }
    const char* GetPageName() const override { return kGameListPageName; }

    long UpdateSumWindow();
    void SetTextOnButton();
    long bDefaultGameIsMarked();
    void SetMouseOverText(long id);
    long SelectionChanged();
    long CollectIndirectFiles(CCheckbox* box, long add);
    long SelectAll();
    void ShowHelp();
    long AllTicked();
    void TimerHandler(unsigned long interval) override;

    // The page's window callback.
    static void Callback(long type, long windowId, long controlId, long value, void* data);

    // For the tests: the box of module index i (null when none).
    CCheckbox* GetBox(long index) const;
    long BoxCount() const { return static_cast<long>(m_boxes.size()); }

private:
    bool Ready() const;
    long Installed(const GamestxtCFVModule& module);
    static bool Ticked(CCheckbox* box);

    TArray<GamestxtCFVModule>* m_installList;
    TArray<GamestxtCFVModule>* m_removalList;
    TArray<GamestxtCFVModule>* m_forcedList;
    TGameModuleArray* m_games;
    TArray<SFVersionDownloadItem>* m_indirectItems;
    CListbox* m_listbox = nullptr;
    CCheckbox* m_template = nullptr;
    CControlBase* m_description = nullptr;
    CControlBase* m_sum = nullptr;
    CControlBase* m_selectAll = nullptr;
    CControlBase* m_defaultButton = nullptr;
    CControlBase* m_help = nullptr;
    CFVModuleHandler* m_server;
    long m_dirty = 1;
    long m_lastTicked = 0;
    TSpeedFunction m_speed;
    long m_installedFlag = 0;
    std::vector<CCheckbox*> m_boxes;
    std::vector<std::vector<char>> m_labels;
    std::vector<char> m_sumText;
};
