/*
 * Runs the page on which the player ticks the games to install or remove. CreateGUI must succeed
 * first; InitDialog then makes one check box per game in the order of m_games, so index, box id
 * and module stay tied. Callback only notes a tick, and TimerHandler later runs SelectionChanged,
 * which works out the extra files, and Refresh, which rewrites the labels. Refresh ends in
 * UpdateSumWindow, which fills the lent install, removal and forced lists, shows the total and
 * then sets the buttons.
 */
#include "KGameListDlg.h"

#include <cstdio>
#include <cstring>

#include "InstallerGlobals.h"
#include "KException.h"
#include "common/core/xCheckedFormat.h"
#include "common/versions/CFVModuleHandler.h"
#include "corekit/CErrorBase.h"
#include "corekit/CKCBL.h"
#include "corekit/ansi/xShell.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/base/CFont.h"
#include "corekit/gui/CCheckbox.h"
#include "corekit/gui/CListbox.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "functions.h"
#include "modstatus.h"

namespace {

constexpr unsigned long kRefreshMs = 200;
constexpr long kLabelSize = 300;
constexpr long kSumSize = 100;
constexpr char kFill = 11;
constexpr long kSizeColumn = 175;
constexpr long kStatusColumn = 270;
// Callback takes ids from kGameListFirstBox up to this one as boxes, so a longer list needs a
// higher limit.
constexpr long kLastBoxId = 400;


// The script's format of the numbers when it is one (signature "d" or
// "dd"), otherwise the built-in one.
std::string Format(const char* format, const char* fallback, const char* signature, long a, long b = 0)
{
    char buffer[256];
    xCheckedFormat(buffer, sizeof(buffer), format, fallback, signature, a, b);
    return buffer;
}

// The download time of size bytes at speed bytes a second ("" while no speed
// is known).
std::string TimeText(long size, long speed)
{
    if (speed <= 0 || size <= 0)
        return "";
    // 9000000 bytes at 100000 a second give 1 min 30 s. The product is taken in 64 bits because a
    // 32-bit long overflows at 40000000 * 60. Less than a second gives an empty text.
    const long minutes = static_cast<long>(static_cast<int64_t>(size) / (static_cast<int64_t>(speed) * 60));
    const long seconds = static_cast<long>((static_cast<int64_t>(size) / speed) % 60);
    if (minutes)
        return Format(InstallString(10073), "%ld min %02ld s", "dd", minutes, seconds);
    if (seconds)
        return Format(InstallString(10101), "%ld s", "d", seconds);
    return "";
}

// Appends the fill character until the text reaches the column.
void FillTo(std::string& label, const std::string& next, long column, CFont* font)
{
    if (!font)
        return;
    // Padding until the label and the next text together reach the column makes the next text end
    // there, so the columns line up on the right. The guard ends the loop when the fill adds no
    // width.
    for (int guard = 0; guard < kLabelSize; ++guard) {
        const long width = font->GetTextWidth(label.c_str(), -1, -1, 0) + font->GetTextWidth(next.c_str(), -1, -1, 0);
        if (width >= column)
            break;
        label += kFill;
    }
}

} // namespace

KGameListDlg::KGameListDlg(CFVModuleHandler* server, TGameModuleArray* games, TSpeedFunction speed,
    TArray<GamestxtCFVModule>* installList, TArray<GamestxtCFVModule>* removalList,
    TArray<GamestxtCFVModule>* forcedList, TArray<SFVersionDownloadItem>* indirectItems)
    : m_installList(installList)
    , m_removalList(removalList)
    , m_forcedList(forcedList)
    , m_games(games)
    , m_indirectItems(indirectItems)
    , m_server(server)
    , m_speed(std::move(speed))
{
    // Null games are turned down later by Ready, and null target lists by UpdateSumWindow, without
    // an exception.
    if (!server)
        throw KException("KGameListDlg Constructor no valid CFVModuleHandler");
}

KGameListDlg::~KGameListDlg()
{
    // Timers go first, so that no refresh meets a half-cleared page. Destroy runs while m_labels
    // and m_sumText still exist, since the controls were given their storage.
    RemoveAllTimers();
    if (m_listbox)
        m_listbox->RemoveAll();
    m_boxes.clear();
    Destroy();
}

long KGameListDlg::Enable(long enable)
{
    const long result = CDialog::Enable(enable);
    SetTextOnButton();
    return result;
}

long KGameListDlg::ShowWindow()
{
    const long result = CDialog::ShowWindow();
    SetTextOnButton();
    return result;
}

long KGameListDlg::CreateGUI()
{
    if (m_listbox)
        return 0;
    if (!g_installScript || !Create(g_installScript, kGameListWindow, Callback, 0, this))
        return xErrorTxt_Func("KGameListDlg::Show: Unable to create window\n", nullptr, 0);
    // dynamic_cast also gives null for a control of another kind, so a wrong script fails here and
    // not at a later use.
    m_listbox = dynamic_cast<CListbox*>(GetCtrl(kGameListBox));
    if (!m_listbox)
        return xErrorTxt_Func("KGameListDlg::Show: Unable to get listbox control, aborting\n", nullptr, 0);
    m_template = dynamic_cast<CCheckbox*>(GetCtrl(kGameListTemplate));
    if (!m_template)
        return xErrorTxt_Func("KGameListDlg::Show: Unable to get checkbox control, aborting\n", nullptr, 0);
    m_description = GetCtrl(kGameListDescription);
    m_sum = GetCtrl(kGameListSum);
    if (!m_description || !m_sum)
        return xErrorTxt_Func("KGameListDlg::Show: Unable to get static control, aborting\n", nullptr, 0);
    m_selectAll = GetCtrl(kGameListSelectAll);
    m_defaultButton = GetCtrl(kGameListDefault);
    m_help = GetCtrl(kGameListHelp);
    if (!m_selectAll || !m_defaultButton || !m_help)
        return xErrorTxt_Func("KGameListDlg::Show: Unable to get CButton control, aborting\n", nullptr, 0);
    // The template lends its look to the boxes; it is never shown itself.
    m_template->SetState(XGUI_HIDDEN);
    // The control is handed this storage, so m_sumText must not be resized afterwards.
    m_sumText.assign(kSumSize, 0);
    m_sum->SetTextBuffer(m_sumText.data(), kSumSize);
    PutText(kGameListSelectAll, InstallString(10068, "Select all"));
    PutText(kGameListDefault, InstallString(10069, "Default selection"));
    PutText(kGameListHelp, InstallString(10103, "Help"));
    RemoveAllTimers();
    AddTimer(kRefreshMs);
    return 1;
}

bool KGameListDlg::Ready() const
{
    return m_listbox && m_template && m_games && m_server;
}

bool KGameListDlg::Ticked(CCheckbox* box)
{
    return box && box->GetState() == kGuiChecked;
}

CCheckbox* KGameListDlg::GetBox(long index) const
{
    return index >= 0 && index < BoxCount() ? m_boxes[static_cast<size_t>(index)] : nullptr;
}

long KGameListDlg::Installed(const GamestxtCFVModule& module)
{
    CKCBL status;
    if (!LoadModStatus(&status))
        return 0;
    return IsInstalledStatus(GetModStatus(&status, module.GetModName())) ? 1 : 0;
}

long KGameListDlg::InitDialog()
{
    CKCBL status;
    if (!Ready() || !LoadModStatus(&status))
        return 0;
    m_installedFlag = ForcedAndOneInstalled(&status, *m_games);
    // The first call makes the boxes; later ones, as from the default button, keep them and only
    // put the ticks back to the defaults.
    const bool fresh = m_boxes.empty();
    long index = 0;
    for (GamestxtCFVModule* module : *m_games) {
        CCheckbox* box = nullptr;
        if (!fresh) {
            box = GetBox(index);
        } else {
            // Each label has a buffer of its own, whose address stays the same while m_labels
            // grows, so the pointer given to the box remains good.
            m_labels.emplace_back(kLabelSize, 0);
            const char* name = module->GetShowName() ? module->GetShowName() : module->GetModName();
            std::snprintf(m_labels.back().data(), kLabelSize, "%s", name ? name : "");
            box = new CCheckbox();
            box->Create(kGameListFirstBox + index, m_labels.back().data(), 0, 0, 300, 20, 20, 0, 0);
            box->Copy(m_template);
            // Set once more after Copy, so the box carries its own id whatever Copy took from the
            // template.
            box->SetID(kGameListFirstBox + index);
            if (CStatic* label = box->GetLabel())
                if (CFont* font = label->GetLook().font)
                    font->SetBasic(kFill, 103, 1);
            if (!m_listbox->Add(box)) {
                delete box;
                box = nullptr;
            }
            // A refused box is stored as null instead of being left out, so that later boxes still
            // match their modules by index.
            m_boxes.push_back(box);
        }
        ++index;
        if (!box)
            continue;
        const long moduleStatus = GetModStatus(&status, module->GetModName());
        // The order decides: a forced game is ticked and locked, an installed one is ticked, and
        // any other is ticked only if it is a default game and m_installedFlag is 0. A default
        // game not yet installed thus starts ticked with the flag at 0 and unticked otherwise.
        if (module->GetModForcedDownload()) {
            box->SetFlag(CNTRL_READONLY);
            box->SetState(kGuiChecked);
        } else if (IsInstalledStatus(moduleStatus)) {
            box->SetState(kGuiChecked);
        } else if (m_installedFlag || !module->GetDefaultInstall()) {
            box->SetState(kGuiUnchecked);
        } else {
            box->SetState(kGuiChecked);
        }
    }
    m_listbox->Validate();
    if (m_defaultButton->GetState() == XGUI_DISABLED)
        m_defaultButton->SetState(XGUI_RELEASED);
    // Must come before Refresh, which adds up the pending files that SelectionChanged collects.
    SelectionChanged();
    return Refresh();
}

long KGameListDlg::Refresh()
{
    CKCBL status;
    if (!Ready() || !LoadModStatus(&status))
        return 0;
    const long speed = m_speed ? m_speed() : 0;
    for (long i = 0; i < BoxCount(); ++i) {
        CCheckbox* box = GetBox(i);
        GamestxtCFVModule* module = m_games->GetAt(i);
        if (!box || !module)
            continue;
        long size = module->GetModPackedFileSize();
        for (SFVersionDownloadItem* item : module->PendingFiles())
            size += static_cast<long>(item->packedSize);
        const char* name = module->GetShowName() ? module->GetShowName() : module->GetModName();
        std::string label = name ? name : "";
        // At -1 the label is the name alone, without size and status.
        if (module->GetModPackedFileSize() != -1) {
            CFont* font = box->GetLabel() ? box->GetLabel()->GetLook().font : nullptr;
            const std::string sizeText = FormatThousands(size / 1000) + InstallString(10102, " KB");
            FillTo(label, sizeText, kSizeColumn, font);
            label += sizeText;
            std::string statusText;
            // While the list box is enabled, games without a tick can show their download time
            // too; once it is disabled, only ticked ones do.
            if (GetModStatus(&status, module->GetModName()) == 1)
                statusText = InstallString(10077, "Installed");
            else if (Ticked(box) || m_listbox->GetState() != XGUI_DISABLED)
                statusText = TimeText(size, speed);
            if (!statusText.empty()) {
                FillTo(label, statusText, kStatusColumn, font);
                label += statusText;
            }
        }
        std::vector<char>& buffer = m_labels[static_cast<size_t>(i)];
        std::snprintf(buffer.data(), buffer.size(), "%s", label.c_str());
        box->SetText(buffer.data());
        box->Validate();
    }
    return UpdateSumWindow();
}

long KGameListDlg::UpdateSumWindow()
{
    CKCBL status;
    if (!Ready() || !LoadModStatus(&status) || !m_installList || !m_removalList || !m_forcedList)
        return 0;
    // The three lists are built anew from the ticks on each call. They hold copies, so emptying
    // them leaves m_games untouched, but pointers into them do not outlive a refresh.
    m_installList->RemoveAll(EArrayDelete::Yes);
    m_removalList->RemoveAll(EArrayDelete::Yes);
    m_forcedList->RemoveAll(EArrayDelete::Yes);
    int64_t sum = 0;
    for (long i = 0; i < BoxCount(); ++i) {
        CCheckbox* box = GetBox(i);
        GamestxtCFVModule* module = m_games->GetAt(i);
        if (!box || !module)
            continue;
        const long moduleStatus = GetModStatus(&status, module->GetModName());
        // A tick on a game not installed means install, a missing tick on an installed game means
        // remove, and the rest needs no work. Removal also asks that the server list knows the
        // game.
        if (Ticked(box) && !IsInstalledStatus(moduleStatus)) {
            auto* copy = new GamestxtCFVModule(*module);
            (module->GetModForcedDownload() ? m_forcedList : m_installList)->Append(copy);
            sum += module->GetModPackedFileSize() > 0 ? module->GetModPackedFileSize() : 0;
        } else if (!Ticked(box) && IsInstalledStatus(moduleStatus) && m_server->FindModule(module->GetModName())) {
            m_removalList->Append(new GamestxtCFVModule(*module));
        }
    }
    // Extra files are added from the shared list and not per game, so a file that two ticked games
    // need counts once.
    if (m_indirectItems)
        for (SFVersionDownloadItem* item : *m_indirectItems)
            sum += item->packedSize;
    char formatted[256];
    xCheckedFormat(formatted, sizeof(formatted), InstallString(10072), "Total: %s KB", "s",
        FormatThousands(static_cast<long>(sum / 1000)).c_str());
    std::string text = formatted;
    const std::string time = TimeText(static_cast<long>(sum), m_speed ? m_speed() : 0);
    if (!time.empty())
        text += "\t" + time;
    PutText(kGameListSum, text.c_str());
    // Comes after the lists are filled, because bDefaultGameIsMarked looks at m_removalList.
    SetTextOnButton();
    return 1;
}

long KGameListDlg::SelectionChanged()
{
    // With no last ticked box the shared list is rebuilt from the present ticks, which is how the
    // files of an unticked game leave it. After a single tick only that box adds its files.
    if (m_lastTicked == 0 && m_indirectItems)
        m_indirectItems->RemoveAll(EArrayDelete::Yes);
    for (CCheckbox* box : m_boxes)
        if (Ticked(box) && (m_lastTicked == 0 || box->GetID() == m_lastTicked))
            CollectIndirectFiles(box, 1);
    // Unticked boxes come second, when the list is complete: if a ticked game already brings a
    // shared file, the label of the unticked game does not count it.
    for (CCheckbox* box : m_boxes)
        if (box && !Ticked(box))
            CollectIndirectFiles(box, 0);
    m_lastTicked = 0;
    return 1;
}

long KGameListDlg::CollectIndirectFiles(CCheckbox* box, long add)
{
    GamestxtCFVModule* module = box && m_games ? m_games->GetAt(box->GetID() - kGameListFirstBox) : nullptr;
    if (!module)
        return 1;
    // The pending files are worked out afresh: an extra file is left out when the shared list has
    // it or it is already on disk. An entry without a file name is not looked up on disk.
    module->PendingFiles().RemoveAll(EArrayDelete::Yes);
    for (SFVersionDownloadItem* item : module->IndirectFiles()) {
        bool known = false;
        if (m_indirectItems)
            for (SFVersionDownloadItem* other : *m_indirectItems)
                known = known || (*item == *other);
        if (known || (item->fileName && xFileExists(InstallerPath(item->fileName).c_str())))
            continue;
        // Each array gets its own copy, as both are emptied with EArrayDelete::Yes.
        module->PendingFiles().Append(new SFVersionDownloadItem(*item));
        if (add && m_indirectItems)
            m_indirectItems->Append(new SFVersionDownloadItem(*item));
    }
    return 1;
}

void KGameListDlg::TimerHandler(unsigned long interval)
{
    // Callback only sets flags, so several clicks within 200 ms share one pass here.
    if (interval == kRefreshMs && (m_dirty || m_lastTicked)) {
        SelectionChanged();
        Refresh();
        m_dirty = 0;
    }
}

void KGameListDlg::SetMouseOverText(long id)
{
    GamestxtCFVModule* module = m_games ? m_games->GetAt(id - kGameListFirstBox) : nullptr;
    if (module && module->GetModDesc())
        PutText(kGameListDescription, module->GetModDesc());
}

long KGameListDlg::SelectAll()
{
    for (CCheckbox* box : m_boxes)
        if (box) {
            box->SetState(kGuiChecked);
            box->Validate();
        }
    if (m_listbox)
        m_listbox->Validate();
    SelectionChanged();
    return Refresh();
}

void KGameListDlg::ShowHelp()
{
    CResData common;
    if (!common.Load(kCommonScriptFile))
        throw KException("Could not load common.xrs!");
    // The page name is used while common, the script it comes from, is still loaded; without the
    // text nothing opens.
    if (const char* page = common.GetResString(10100))
        xShowURL(InstallerPath(page).c_str());
}

long KGameListDlg::AllTicked()
{
    for (CCheckbox* box : m_boxes)
        if (box && !Ticked(box))
            return 0;
    // An empty list also gives 1, so SetTextOnButton disables the select-all button then.
    return 1;
}

long KGameListDlg::bDefaultGameIsMarked()
{
    // A game marked for removal is already a departure from the default.
    if (m_removalList && !m_removalList->IsEmpty())
        return 0;
    // SetTextOnButton avoids this throw by testing m_boxes first.
    if (m_boxes.empty())
        throw KException("KGameListDlg::bDefaultGameIsMarked() No item in listbox!");
    CKCBL status;
    if (!LoadModStatus(&status))
        return 0;
    const long installedFlag = ForcedAndOneInstalled(&status, *m_games);
    for (long i = 0; i < BoxCount(); ++i) {
        GamestxtCFVModule* module = m_games->GetAt(i);
        CCheckbox* box = GetBox(i);
        // Forced games are passed over because the player cannot change them. Installed ones are
        // skipped below, as one that lost its tick is in the removal list tested above when the
        // server list knows it.
        if (!module || !box || module->GetModForcedDownload())
            continue;
        if (IsInstalledStatus(GetModStatus(&status, module->GetModName())))
            continue;
        if (!Ticked(box) && module->GetDefaultInstall())
            return 0;
        if (Ticked(box) && (installedFlag || !module->GetDefaultInstall()))
            return 0;
    }
    return 1;
}

void KGameListDlg::SetTextOnButton()
{
    // Enable and ShowWindow can come here before CreateGUI has found the buttons.
    if (!m_selectAll || !m_defaultButton || !m_help)
        return;
    auto set = [](CControlBase* button, long state) {
        if (button->GetState() != state)
            button->SetState(state);
    };
    if (AllTicked()) {
        CKCBL status;
        if (LoadModStatus(&status) && m_games)
            set(m_defaultButton, AllInstalled(&status, *m_games) ? XGUI_DISABLED : XGUI_RELEASED);
        set(m_selectAll, XGUI_DISABLED);
    } else {
        set(m_defaultButton, !m_boxes.empty() && bDefaultGameIsMarked() ? XGUI_DISABLED : XGUI_RELEASED);
        set(m_selectAll, XGUI_RELEASED);
    }
    // Stands last, so that a disabled list box overrides the choices above.
    if (m_listbox && m_listbox->GetState() == XGUI_DISABLED) {
        set(m_defaultButton, XGUI_DISABLED);
        set(m_selectAll, XGUI_DISABLED);
    }
    m_help->Validate();
    m_defaultButton->Validate();
    m_selectAll->Validate();
}

void KGameListDlg::Callback(long type, long, long controlId, long, void* data)
{
    // The pointer is the page itself, passed to Create by CreateGUI.
    auto* page = static_cast<KGameListDlg*>(data);
    if (!page)
        return;
    const bool isBox = controlId >= kGameListFirstBox && controlId <= kLastBoxId;
    if (type == kGuiCheckedEvent && isBox) {
        page->m_lastTicked = controlId;
        page->m_dirty = 1;
    } else if (type == kGuiUncheckedEvent && isBox) {
        page->m_dirty = 1;
    } else if (type == kGuiMouseEnter && isBox) {
        // The description shows from the next pass. A pass run from here
        // would take the press that may come with the pointer's arrival
        // while the box still handles the arrival, and the click was lost.
        page->SetMouseOverText(controlId);
    } else if ((type == kGuiMouseEnter || type == kGuiMouseLeave) && controlId == kGameListBox) {
        page->PutText(kGameListDescription, "");
    } else if (type == kGuiReleased) {
        if (controlId == kGameListSelectAll)
            page->SelectAll();
        else if (controlId == kGameListDefault)
            page->InitDialog();
        else if (controlId == kGameListHelp)
            page->ShowHelp();
    }
}
