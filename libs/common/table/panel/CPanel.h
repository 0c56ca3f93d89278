#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The control strip of every game table: five chip buttons with a chip
// light, the bet dialog (total bet, bet done, rebet), the scroll dialog that
// changes places with it, help, options and exit, the user list of the
// table's chat channel with click-to-ignore, the chat box, the options window
// and a yes-or-no request dialog. The client table makes one panel, hands it
// its resource script and itself, and hears the player's actions through
// CPanelTable.
//
// The panel's dialogs come from its own script, named by the game script's
// string kPanelScriptString; they slide with the panel's dialog mover.
//
// Ownership: the panel owns its script, its dialogs 300-305 and 307, the
// options store (which owns window 306), the chat display, the dialog mover
// and the user-list picture. The game's script, the table, the chat client
// and the optional game dialogs stay the caller's.

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "common/options/CTranslate.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/gui/CDialog.h"

class CBitmap;
class CChatDisplay;
class CDlgMove;
class COptions;
class CPanelTable;
class CResData;
class CScriptNames;
class CWindowBase;

class CPanel : public CTimer {
public:
    // Strings and values of the game's script.
    static constexpr long kPanelScriptString = 11000;
    static constexpr long kTablesPerRoomValue = 20001;
    // Strings of the panel's script.
    static constexpr long kForFunUsersString = 10000;
    static constexpr long kTableLineString = 10001;
    static constexpr long kVipTableLineString = 10002;
    static constexpr long kRequestSuffixString = 11001;
    static constexpr long kCurrencyString = 11002;

    // Dialogs and controls of the panel's script.
    enum : long {
        kScrollDlg = 300,
        kChipDlg = 301,
        kUsersDlg = 302,
        kButtonDlg = 303,
        kChatDlg = 304,
        kBetDlg = 305,
        kOptionsDlg = 306,
        kRequestDlg = 307,

        kUsersUp = 400,
        kUsersDown = 401, // also the options window's OK button
        kHelp = 410,
        kOptions = 411,
        kExit = 412,
        kBetDone = 413,
        kScrollText = 414,
        kTotalBet = 415,
        kRebet = 416,
        kUsersText = 430,
        kRequestText = 470,
        kRequestName = 471,
        kRequestYes = 460,
        kRequestNo = 461,
        kUsersPicture = 480,
        kUsersSlider = 481,
        kFirstChip = 500, // chips 1 to 5: 500 to 504
    };

    static constexpr long kChips = 5;
    static constexpr unsigned long kUserListInterval = 1000; // ms
    static constexpr long kUserRowHeight = 15;
    static constexpr long kOffScreenY = 600;

    // Sees every panel dialog event first (event, dialog id, control id,
    // value, panel); 0 ends the panel's own handling of it.
    using TExternalCallback = long (*)(long event, long dialogId, long controlId, long value, CPanel* panel);

    // An optional game dialog that the panel creates with the game's callback
    // and the table as user data. The dialog object is the game's.
    struct TPanelDialog {
        long id;
        CDialog* dialog;
    };

    CPanel();
    ~CPanel() override;
    CPanel(const CPanel&) = delete;
    CPanel& operator=(const CPanel&) = delete;

    // Builds the panel (see the file's note); 1, or 0 with the current error
    // on the first failure. tableUserData is what the optional dialogs'
    // callback receives (the client table); null: the table.
    long Init(CResData* gameScript, CPanelTable* table, long slideSteps, TWinCallback callback,
              const std::vector<TPanelDialog>& dialogs = {}, void* tableUserData = nullptr);
    long Exit();
    long Show();
    long Hide();
    // 1 while one of its dialogs is hidden (Show has something to do).
    long IsHidden();
    // The table's own windows (none may be null) and the panel shown or
    // hidden with the table: while a new table's options are chosen nothing
    // of the table stands over the screen it found, with buttons that
    // answer nothing yet.
    void ShowWithTable(std::initializer_list<CWindowBase*> tableWindows, bool shown);

    long SetChipValues(long v1, long v2, long v3, long v4, long v5);
    // The value of chip index + 1 (index 0 to 4); 0 for other indexes.
    double GetChipValue(long index) const;
    // A chip is playable when its value times the factor is at most the cash.
    void SetMultiplyCheckForCashValue(double factor) { m_cashFactor = factor; }
    double nGetMultiplyCheckForCashValue() const { return m_cashFactor; }

    // Makes a chip picture set active (0 to the number of sets - 1).
    long SetChips(long set);
    long CheckChipButtons();
    long DisableChipButtons();
    // Chip 1 to 5 becomes the table's current chip and gets the light.
    long SetCurrentChip(long chip);

    long ShowTotalBet(double amount);
    // The rebet button (416) shown or hidden; a shown one keeps its look
    // under the pointer. 0 without the button.
    long ShowRebet(bool shown);
    bool RebetShown();
    // 1: the bet dialog up and the scroll dialog down; else the other way.
    long SwitchScrollAndBet(long mode);
    long MoveWindow(CWindowBase* window, long x, long y, long steps);

    long UpdateChat(const char* line);
    long UpdateUserList();
    long WriteUserList();
    long HandleIgnore();
    long ShowRequestDialog(const char* name, const char* text);
    // Opens a help address in the desktop's browser: a web address, or a
    // page of the game's rules shipped with the program (IsHelpPage). When
    // it does not open, a box says so with the address or the page's file.
    long ShowHelp(const char* address);
    // A name of a page under the data's help folder ("help/<name>.html"):
    // relative, without a scheme, never leaving that folder.
    static bool IsHelpPage(const char* address);
    // A web address or a help page: what Help may open.
    static bool IsHelpAddress(const char* address);
    long IsRightDlgUp() const { return m_optionsUp || m_usersUp; }
    void SetExternalCallback(TExternalCallback callback) { m_externalCallback = callback; }

    void TimerHandler(unsigned long interval) override;
    static void PanelCallback(long event, long dialogId, long controlId, long value, void* data);

    // What the games and the client table read.
    // A panel dialog by id (300 to 307), or null.
    CDialog* GetDialog(long id);
    CChatDisplay* GetChatDisplay() const { return m_chat.get(); }
    COptions* GetOptions() const { return m_options.get(); }
    CResData* GetPanelScript() const { return m_panelScript.get(); }
    CDlgMove* GetDlgMove() const { return m_dlgMove.get(); }
    long GetChatYDisabled() const { return m_chatYDisabled; }
    long GetPanelRightUpY() const { return m_panelRightUpY; }
    long GetPanelOptionsY() const { return m_panelOptionsY; }
    long GetSwitchFrames() const { return m_switchFrames; }
    long GetActiveChipSet() const { return m_activeSet; }
    long GetChipSetCount() const { return m_setCount; }
    long GetLightPos() const { return m_lightPos; }
    long IsOptionsUp() const { return m_optionsUp; }
    long IsUsersUp() const { return m_usersUp; }
    long GetUserRows() const { return m_userRows; }
    CBitmap* GetUserListBitmap() const { return m_userBitmap; }
    CTranslate& GetTranslate() { return m_translate; }

private:
    using TChipSet = std::array<CBitmap*, kChips>;

    long Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
    long CreateDialogs(TWinCallback callback, const std::vector<TPanelDialog>& dialogs, void* tableUserData);
    long MakeUserBitmap();
    long ReadPanelData();
    long ReadChipPictures();
    void SwitchLight(bool on);
    void SetChipState(long chip, long state);
    void RedrawDialog(long id);
    void HandleEvent(long event, long dialogId, long controlId, long value);
    // The user list and the options window lie under the chat box, top over
    // the other: the one that slides up last, or the user list at rest.
    // While one of them is up, the three stand in front of the table's
    // windows, whose controls would otherwise show through them; back down,
    // they go back behind the window that stood in front of the chat box.
    void StackRightWindows(CWindowBase* top, bool lift);
    long UserRowAt(long y) const;
    // The user list's slider; waits for the slider control (0 without one).
    long SliderValue();
    void SetSliderRange(long users);

    CPanelTable* m_table = nullptr;
    CResData* m_gameScript = nullptr;
    std::unique_ptr<CResData> m_panelScript;
    std::unique_ptr<CScriptNames> m_names;
    std::unique_ptr<COptions> m_options;
    std::unique_ptr<CChatDisplay> m_chat;
    std::unique_ptr<CDlgMove> m_dlgMove;
    CDialog m_dlgScroll;
    CDialog m_dlgChips;
    CDialog m_dlgUsers;
    CDialog m_dlgButtons;
    CDialog m_dlgBet;
    CDialog m_dlgRequest;
    CDialog* m_chatDialog = nullptr; // the chat display's
    bool m_created[8] = {};
    std::vector<TPanelDialog> m_gameDialogs;

    // Chip picture tables: normal, pressed, highlight, disabled; one set of
    // five a row. The script's pictures.
    std::vector<TChipSet> m_chipBm[4];
    long m_activeSet = -1;
    long m_setCount = 0;
    long m_optionsMade = 0;
    long m_lightPos = 1;
    CBitmap* m_panelCopyBm = nullptr;
    CBitmap* m_panelLightBm = nullptr;
    CBitmap* m_panelBm = nullptr;
    // "CHIPLIGHTPOS": x, y, width, height of the light of each chip.
    long m_lightRects[kChips][4] = {};

    long m_switchDownX = 0;
    long m_switchDownY = 0;
    long m_switchUpX = 0;
    long m_switchUpY = 0;
    long m_switchFrames = 1;
    long m_panelRightUpY = 0;
    long m_panelOptionsY = 0;
    long m_chatYDisabled = 0;
    double m_cashFactor = 1.0;

    CBitmap* m_userBitmap = nullptr; // owned, 24 bits
    long m_userRows = 0;
    std::vector<std::string> m_users;

    CTranslate m_translate;
    long m_optionsUp = 0;
    long m_usersUp = 0;
    bool m_lifted = false;
    CWindowBase* m_liftedUnder = nullptr; // the window the chat box stood behind
    bool m_liftedUnderStayed = false; // it kept its place at a click before
    long m_chipValues[kChips] = { 1, 5, 25, 100, 500 };
    long m_slideSteps = 1;
    long m_usersX = 0;
    long m_usersY = 0;
    long m_requestX = 0;
    long m_requestY = 0;
    TExternalCallback m_externalCallback = nullptr;
};

COMMON_PUBLIC_END
