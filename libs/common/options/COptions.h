#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The player's settings in options.cfg (a VIVU file), machine-wide, per user
// and per game module. An option is an item whose keyword is the name under
// which the resource script defines the option's numeric id, with one value:
// a bool, a long, a float (stored as a double) or a string.
//
// Levels, reached from the main chunk:
//   2  the main chunk (machine-wide)
//   1  chunk "User" whose value is the user name, then its chunk "Global"
//   0  chunk "User" whose value is the user name, then the module's chunk
// An option is looked for at level 2, then 1, then 0; the first hit is used,
// so a machine-wide option hides a user's option of the same id.
//
// A long option shown in the options dialog holds the id of the chosen
// radio button; the client gives the options their meanings.

#include <memory>
#include <string>

#include "corekit/CKCBL.h"
#include "corekit/gui/CWinCtrl.h"

class CDialog;
class CResData;
class CResNames;

// The client's options, which Load adds machine-wide when they exist nowhere.
constexpr long kOptionScreenMode = 420000; // kOptionWindowed or kOptionFullScreen
constexpr long kOptionWindowed = 420100;
constexpr long kOptionFullScreen = 420101;
constexpr long kOptionMusicOn = 420010;
constexpr long kOptionSoundOn = 420011;
constexpr long kOptionMusicSource = 420012; // kOptionOwnMusic or kOptionMusicFolderChoice
constexpr long kOptionOwnMusic = 420013;
constexpr long kOptionMusicFolderChoice = 420014;
constexpr long kOptionMusicFolder = 420015;
constexpr long kOptionLastUserName = 420016;

class COptions : public CKCBL {
public:
    static constexpr const char* kFileName = "options.cfg";
    // Longest module and user names kept (characters).
    static constexpr size_t kMaxName = 99;
    static constexpr long kLevelModule = 0;
    static constexpr long kLevelUser = 1;
    static constexpr long kLevelMachine = 2;

    COptions();
    ~COptions() override;

    // Loads the options file (a missing or damaged one leaves the store
    // empty; a damaged one is kept beside it as "<name>.bad" so that the next
    // Save cannot destroy what it held) and keeps the names. With a user name
    // (also an empty one) makes sure that the user's chunk, its "Global"
    // chunk and (with a module name) the module's chunk exist. Adds the
    // machine-wide defaults and clears the current error. 0 without resource
    // names, which stay the caller's.
    long Load(CResNames* resNames, const char* module, const char* user);
    using CKCBL::Load;
    // Writes the store to a temporary file beside the options file and
    // renames it over the options file: a failed write leaves the old file.
    long Save();
    // Frees the store and reads the options file again, without adding the
    // user's chunks or the defaults; an open dialog shows the options again.
    long Reset();
    long Exit();

    // The file the store reads and writes (default kFileName, in the working
    // folder).
    void SetFileName(const char* name) { m_fileName = name ? name : kFileName; }
    const char* GetFileName() const { return m_fileName.c_str(); }

    // Adds the option at the level (a negative level: at the current place
    // of the store); 0 when it exists at any level or the level's chunk is
    // missing.
    long SetDefaultBool(long id, bool value, long level);
    long SetDefaultLong(long id, long value, long level);
    long SetDefaultFloat(long id, float value, long level);
    long SetDefaultString(long id, const char* value, long level);
    // The same with the name of the resource id as a string value.
    long SetDefaultResId(long id, long resId, long level);

    // Replace the value where the option is found; 0 when it is nowhere.
    long SetBool(long id, bool value);
    long SetLong(long id, long value);
    long SetFloat(long id, float value);
    long SetString(long id, const char* value);
    long SetResId(long id, long resId);

    // 1 with the value; 0 with the current error when the option is missing
    // or its value is not of the type.
    long GetBool(long id, bool* out);
    long GetLong(long id, long* out);
    long GetFloat(long id, float* out);
    // The text (the store's, valid until the option changes), or null.
    const char* GetString(long id);
    // The resource id of the name the option holds.
    long GetResId(long id, long* out);

    // The options dialog: a window of the script whose group boxes and check
    // boxes carry the ids of long and bool options. ShowWin creates it (the
    // callback null: WinCallback with the store as user data) and shows the
    // options in it; 1, 0 when the window cannot be made. The script is the
    // caller's and must hold the defines the store's names come from.
    long ShowWin(CResData* script, long dialogId, long okId, long cancelId, TWinCallback callback, long unused,
                 void* userData);
    static void WinCallback(long event, long dialogId, long controlId, long value, void* data);
    // Stores the dialog's group boxes (the checked radio button's id) and
    // check boxes; stops at the first failure.
    long GetDlgState();
    // Shows the options in the open dialog's controls again.
    long RefreshWin();
    // 1 while the dialog is open (neither OK nor cancel pressed).
    long UpdateWin() const { return m_dialog && !m_dialogClosed; }
    long ExitWin();
    long SetCntrlState(long controlId, long state);
    CDialog* GetDialog() const { return m_dialog.get(); }

private:
    // 1 with the option current; 0 when it is nowhere (no error text); -1
    // when the id has no name (with the error text).
    long FindOption(long id, const char** name = nullptr);
    long EnterLevel(long level);
    void GoToEnd();
    long EnsureUserChunks();
    long ReadFile();
    template <typename... A> long AddDefault(long id, long level, A&&... args);
    template <typename... A> long Replace(long id, const char* who, A&&... args);
    template <typename T> long Read(long id, unsigned long type, T* out, const char* what);

    CResNames* m_resNames = nullptr; // the caller's
    std::string m_module;
    std::string m_user;
    bool m_hasUser = false;
    std::string m_fileName = kFileName;
    std::unique_ptr<CDialog> m_dialog;
    long m_dialogClosed = 0;
    long m_okId = 0;
    long m_cancelId = 0;
};

COMMON_PUBLIC_END
