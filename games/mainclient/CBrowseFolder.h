#pragma once
// The music folder browser (window 11000 of the process script): the disks
// (the file layer's drive list: the root folder and the mounted disks), the
// sub-folders of the current folder, the music files it holds and its path.
// The client's music-folder step runs it modally and keeps the chosen
// folder. Folders are read through the file layer only, never by a shell.

#include <functional>
#include <string>
#include <vector>

#include "corekit/gui/CDialog.h"

class CResData;

constexpr long kBrowseWindow = 11000;
constexpr long kBrowsePath = 11001;
constexpr long kBrowseFolders = 11002;
constexpr long kBrowseFiles = 11003;
constexpr long kBrowseDrives = 11004;

class CBrowseFolder : public CDialog {
public:
    enum : long { kRunning = 0, kCancelled = 1, kOk = 2 };

    CBrowseFolder() = default;
    ~CBrowseFolder() override;

    // Runs the window to its end: 1 when the player pressed OK, else 0
    // ("CBrowseFolder::Init: No resdata object.", "CBrowseFolder::Init:
    // Failed to create window." in the current error).
    long Init(CResData* script, std::function<void()> click, const char* startFolder);
    // The chosen folder (null when none); read after Init returned 1.
    const char* GetFolder() const { return m_haveFolder ? m_folder.c_str() : nullptr; }

    static void WinCallback(long type, long windowId, long controlId, long value, void* data);
    long UpdateDrivesCombo();
    static long AddListboxItems(CDialog* dialog, long id, const std::vector<std::string>& texts);
    static long RemoveListboxItems(CDialog* dialog, long id);

    // Init in halves for the tests: Open builds and fills the window (0 on
    // failure), Close empties and destroys it; the player's choices in between.
    long Open(CResData* script, std::function<void()> click, const char* startFolder);
    long Close();
    void SetFolder(const char* folder);
    void EnterFolder(long index);
    void ChooseDrive(long index);
    long GetResult() const { return m_result; }
    const std::string& GetShownPath() const { return m_shown; }
    const std::vector<std::string>& GetFolders() const { return m_folders; }
    const std::vector<std::string>& GetFiles() const { return m_files; }
    const std::vector<std::string>& GetDrives() const { return m_drives; }
    // The folder one level up: "/music/rock" gives "/music", "/music" gives "/".
    static std::string ParentFolder(const std::string& folder);

private:
    void FillFolders();
    void FillFiles();
    void ShowPath();

    long m_ready = 0;
    CResData* m_script = nullptr;
    std::function<void()> m_click;
    long m_result = kRunning;
    std::string m_folder;
    bool m_haveFolder = false;
    std::string m_shown;
    std::vector<std::string> m_drives;
    std::vector<std::string> m_folders;
    std::vector<std::string> m_files;
};
