/*
 * Runs a window for picking a folder, with a path line, a drive box, a folder list and a list of
 * music files. Init opens the window and pumps events until WinCallback sets m_result, then closes
 * it and reports whether the choice was confirmed. A selection leads to EnterFolder or
 * ChooseDrive, which both set m_folder through SetFolder and refill the two lists from it.
 * m_folders, m_files and m_drives keep the full names in list order, so a selected row is looked
 * up there and never by its displayed text.
 */
#include "CBrowseFolder.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <strings.h>

#include "corekit/CLList.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/base/CFont.h"
#include "corekit/gui/CCombobox.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CListbox.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"

namespace {

constexpr char kSeparator = '/';
constexpr const char* kRootFolder = "/";

// The texts of a list the file layer filled, the list emptied.
std::vector<std::string> Take(CLList& list)
{
    std::vector<std::string> texts;
    // The texts are copied before KillAllData empties the list; entries without data are skipped.
    for (short more = list.First(); more; more = list.Next())
        if (const char* text = static_cast<const char*>(list.Get()))
            texts.emplace_back(text);
    list.KillAllData();
    return texts;
}

// Without a control or font, 7 pixels a character are assumed, so "music" counts as 35.
long TextWidth(CControlBase* control, const std::string& text)
{
    CFont* font = control ? control->GetLook().font : nullptr;
    return font ? font->GetTextWidth(text.c_str(), 30000, 200, 0) : static_cast<long>(text.size()) * 7;
}

void Redraw(CControlBase* control)
{
    if (!control)
        return;
    control->Invalidate();
    control->Validate();
}

} // namespace

CBrowseFolder::~CBrowseFolder()
{
    Close();
}

// "/music/rock" gives "/music", and "/music" gives "/". A name without a separator comes back
// unchanged, and the root is its own parent.
std::string CBrowseFolder::ParentFolder(const std::string& folder)
{
    const size_t last = folder.find_last_of(kSeparator);
    if (last == std::string::npos)
        return folder;
    // The root's own separator stays.
    return last == 0 ? std::string(kRootFolder) : folder.substr(0, last);
}

// Makes folder the current one and refreshes the path line; null clears it. The argument must not
// point into m_folder, which is emptied before the text is read.
void CBrowseFolder::SetFolder(const char* folder)
{
    m_haveFolder = folder != nullptr;
    m_folder.clear();
    if (!folder) {
        ShowPath();
        return;
    }
    // A folder below the working folder: "./music" (".\music" in old settings).
    if ((folder[0] == '.' && (folder[1] == '/' || folder[1] == '\\'))) {
        // The returned string is ours to free, hence the copy and the xFreeMem.
        char* work = xGetWorkingDirectory();
        m_folder = work ? work : "";
        if (work)
            xFreeMem(work, __FILE__, __LINE__);
        // Skips the dot and its separator. With the working folder "/home/x", "./music" becomes
        // "/home/x/music"; a bare "./" adds nothing, so no separator is left at the end.
        const char* rest = folder + 2;
        if (*rest && !m_folder.empty() && m_folder.back() != kSeparator)
            m_folder += kSeparator;
        m_folder += rest;
    } else {
        m_folder = folder;
    }
    ShowPath();
}

// Shortens only m_shown, the display copy; m_folder keeps the full path for reading the disk.
void CBrowseFolder::ShowPath()
{
    CControlBase* path = GetCtrl(kBrowsePath);
    m_shown = m_folder;
    long w = 0, h = 0;
    if (path)
        path->GetSize(w, h);
    // Room for the dots and 8 spare pixels is reserved from the start, so inserting the dots later
    // does not make the path too wide again.
    const long dots = TextWidth(path, "...");
    size_t cut = 0;
    // Parts after the first separator go, one at a time, until the path fits.
    while (path && TextWidth(path, m_shown) + dots + 8 > w) {
        const size_t first = m_shown.find(kSeparator);
        const size_t next = first == std::string::npos ? first : m_shown.find(kSeparator, first + 1);
        // With one separator left nothing more can be dropped, and the path is shown even if it is
        // still too wide.
        if (next == std::string::npos)
            break;
        cut += next - first;
        m_shown.erase(first, next - first);
    }
    // Dots go in only when at least as many characters were removed as they take up. A dropped
    // "/a" counts 2 and gets none.
    if (cut >= 3) {
        const size_t first = m_shown.find(kSeparator);
        m_shown.insert(first + 1, "...");
    }
    CDialog::PutText(path, m_shown.c_str());
}

// Refills the drive box and selects the drive that holds m_folder, so the folder has to be set
// beforehand. m_drives is filled even when the control is absent.
long CBrowseFolder::UpdateDrivesCombo()
{
    CControlBase* box = GetCtrl(kBrowseDrives);
    CLList list;
    xAddDrives(&list, 'c', 'z');
    m_drives = Take(list);
    if (!box)
        return xErrorf("%s", "CBrowseFolder::UpdateDrivesCombo: Couldn't find control.");
    // The selection is dropped before the entries it could refer to are deleted.
    box->SetSelected(0);
    auto* combo = dynamic_cast<CCombobox*>(box);
    while (combo && combo->GetNumEntries() > 0)
        combo->DeleteFirst();
    long chosen = 0;
    size_t best = 0;
    for (size_t i = 0; i < m_drives.size(); ++i) {
        if (combo)
            combo->Add(KeepText(m_drives[i].c_str()));
        // The drive whose mount point holds the folder, the longest one.
        const std::string& drive = m_drives[i];
        // A drive text is the mount point, optionally followed by " (" and more; without that part
        // find gives npos and the whole text is the mount point.
        const std::string mount = drive.substr(0, drive.find(" ("));
        // For "/mnt/usb/songs" both "/" and "/mnt/usb" match, and the longer one wins whatever the
        // order of the drives.
        if (m_folder.compare(0, mount.size(), mount) == 0 && mount.size() > best) {
            best = mount.size();
            // Selections count from 1, and 0 means none, so index 0 is stored as 1.
            chosen = static_cast<long>(i) + 1;
        }
    }
    box->SetSelected(chosen);
    Redraw(box);
    return 1;
}

// Appends a row for each text, in the same order, because EnterFolder turns a row number straight
// into an index. Running out of memory midway leaves the rows added so far in the box.
long CBrowseFolder::AddListboxItems(CDialog* dialog, long id, const std::vector<std::string>& texts)
{
    auto* box = dialog ? dynamic_cast<CListbox*>(dialog->GetCtrl(id)) : nullptr;
    if (!box)
        return xErrorf("%s", "CBrowseFolder::AddListboxItems: Couldn't find control.");
    long w = 0, h = 0, row = 0;
    box->GetSize(w, h);
    box->GetFieldHeight(row);
    for (const std::string& text : texts) {
        std::string shown = text;
        // Characters are cut from the end until the text fits with 5 pixels to spare, but one
        // always stays. Only the row's label is shortened.
        while (shown.size() > 1 && TextWidth(box, shown) >= w - 5)
            shown.pop_back();
        auto* entry = new (std::nothrow) CStatic();
        if (!entry)
            return xErrorf("%s", "CBrowseFolder::AddListboxItems: Out of mem.");
        entry->Create(const_cast<char*>(""), 0, 0, w, row, CNTRL_TRANSPARENT | CNTRL_CENTERV);
        if (!entry->AllocBuffer(static_cast<long>(shown.size()) + 1)) {
            delete entry;
            return xErrorf("%s", "CBrowseFolder::AddListboxItems: Out of mem.");
        }
        std::snprintf(entry->GetTextBuffer(0), shown.size() + 1, "%s", shown.c_str());
        entry->SetFont(box->GetLook().font, nullptr);
        entry->SetTextColor(box->GetLook().textColor);
        // A row the box did not accept still belongs to this method and is deleted here; an
        // accepted one is left to the box.
        if (!box->Add(entry)) {
            delete entry;
            return xErrorf("%s", "CBrowseFolder::AddListboxItems: Out of mem.");
        }
    }
    Redraw(box);
    return 1;
}

long CBrowseFolder::RemoveListboxItems(CDialog* dialog, long id)
{
    auto* box = dialog ? dynamic_cast<CListbox*>(dialog->GetCtrl(id)) : nullptr;
    if (!box)
        return xErrorf("%s", "CBrowseFolder::RemoveListboxItems: Couldn't find control.");
    // Deselects first, so no selection refers to a row that is about to go. WinCallback ignores
    // the value 0, so this cannot be taken for a choice.
    box->SetSelected(0);
    box->RemoveAll();
    return 1;
}

// Rebuilds rows and m_folders together from m_folder; changing one without the other would make a
// click open the wrong folder.
void CBrowseFolder::FillFolders()
{
    RemoveListboxItems(this, kBrowseFolders);
    CLList list;
    xAddFolderContent(&list, m_folder.c_str(), "*", 0, 1, 0);
    m_folders = Take(list);
    AddListboxItems(this, kBrowseFolders, m_folders);
}

void CBrowseFolder::FillFiles()
{
    RemoveListboxItems(this, kBrowseFiles);
    m_files.clear();
    // Each pattern needs its own pass, so the files are grouped by type in this order.
    for (const char* pattern : {"*.mp3", "*.xmi", "*.mid"}) {
        CLList list;
        xAddFolderContent(&list, m_folder.c_str(), pattern, 1, 0, 0);
        for (std::string& name : Take(list))
            m_files.push_back(std::move(name));
    }
    AddListboxItems(this, kBrowseFiles, m_files);
}

// Takes an index counted from 0 and ignores one outside the list. The entry ".." goes up a level;
// any other name is appended, with a separator only where the folder does not already end in one,
// as the root does.
void CBrowseFolder::EnterFolder(long index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_folders.size())
        return;
    const std::string name = m_folders[static_cast<size_t>(index)];
    std::string next;
    if (name == "..") {
        next = ParentFolder(m_folder);
    } else {
        next = m_folder;
        if (!next.empty() && next.back() != kSeparator)
            next += kSeparator;
        next += name;
    }
    SetFolder(next.c_str());
    FillFolders();
    FillFiles();
}

void CBrowseFolder::ChooseDrive(long index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_drives.size())
        return;
    const std::string& drive = m_drives[static_cast<size_t>(index)];
    // Cuts the text down to the mount point, the same way as in UpdateDrivesCombo.
    SetFolder(drive.substr(0, drive.find(" (")).c_str());
    FillFolders();
    FillFiles();
}

// A static callback that gets its object through data, the pointer Open passes to Create. It never
// closes the window itself: it only sets m_result, and the loop in Init ends on that.
void CBrowseFolder::WinCallback(long type, long windowId, long controlId, long value, void* data)
{
    if (windowId != kBrowseWindow) {
        xErrorf("CBrowseFolder::Wrong window ID (%ld).", windowId);
        return;
    }
    auto* browser = static_cast<CBrowseFolder*>(data);
    if (!browser) {
        xErrorf("%s", "CBrowseFolder::WinCallback: No object pointer.");
        return;
    }
    // Any released control clicks, but just 101 confirms, and 106 or 1002 cancels.
    if (type == kGuiReleased) {
        if (browser->m_click)
            browser->m_click();
        if (controlId == 101)
            browser->m_result = kOk;
        else if (controlId == 106 || controlId == 1002)
            browser->m_result = kCancelled;
    } else if (type == kGuiSelectionChanged && browser->m_ready && value >= 1) {
        if (controlId == kBrowseFolders) {
            if (browser->m_click)
                browser->m_click();
            browser->EnterFolder(value - 1);
        } else if (controlId == kBrowseDrives) {
            if (browser->m_click)
                browser->m_click();
            browser->ChooseDrive(value - 1);
        }
    }
}

// Creates and fills the window without waiting for the user. m_script is set before Create, so
// Close still calls Destroy after a failed creation.
long CBrowseFolder::Open(CResData* script, std::function<void()> click, const char* startFolder)
{
    if (!script)
        return xErrorf("%s", "CBrowseFolder::Init: No resdata object.");
    m_script = script;
    m_click = std::move(click);
    m_result = kRunning;
    if (!Create(script, kBrowseWindow, WinCallback, 0, this))
        return xErrorf("%s", "CBrowseFolder::Init: Failed to create window.");
    m_ready = 0;
    // A start folder that is null or does not exist falls back to the root. This comes first
    // because the drive choice and both lists are derived from m_folder.
    SetFolder(startFolder && xFolderExists(startFolder) ? startFolder : kRootFolder);
    UpdateDrivesCombo();
    FillFolders();
    FillFiles();
    // Until now WinCallback ignored selection changes, so any raised while the lists were being
    // filled could not enter a folder.
    m_ready = 1;
    return 1;
}

// m_script doubles as the open mark: a second call, such as the destructor's after Init, returns 0
// and does nothing. The lists are emptied while their controls still exist, before Destroy.
long CBrowseFolder::Close()
{
    if (!m_script)
        return 0;
    RemoveListboxItems(this, kBrowseFolders);
    RemoveListboxItems(this, kBrowseFiles);
    Destroy();
    m_script = nullptr;
    return 1;
}

// Blocks until the user decides, with xHandler keeping events running. A request to quit the
// program counts as cancelling.
long CBrowseFolder::Init(CResData* script, std::function<void()> click, const char* startFolder)
{
    if (!Open(script, std::move(click), startFolder))
        return 0;
    while (m_result == kRunning) {
        if (xDoUserWantToQuit()) {
            m_result = kCancelled;
            break;
        }
        xHandler();
    }
    Close();
    // Close leaves m_result alone, so it can still be read here. A 0 means cancelled or failed to
    // open.
    return m_result == kOk ? 1 : 0;
}
