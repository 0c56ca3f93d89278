#pragma once
// The cashier proper. Everything the player sees in it is a set of windows
// described in the cashier's resource script ("xrs/cashier.xrs") and opened,
// filled, enabled and closed by scripts: named scripts of the resource
// script and scripts the cashier server sends inside its replies. The client
// talks to the cashier server in VIVU packets on the node it is lent, every
// request and reply inside the envelope of xCashierPacket.h, and keeps what
// the replies bring (text codes, transfer systems, help texts, registered
// cards and wire banks, found banks and their countries, GlobalCollect
// accounts, the cashier log).
//
// The application calls Init, then Ticker once per loop pass until it
// returns 0, then Exit. One pass: receive (the reply's scripts first, then
// its lists), the request time-out, then the state:
//
//   1 send the initial request (the first items), run the script "Init", 2
//   2 wait for the first answer        3 replace the foreground window
//   5 run the named script              6 send the log request ("ReqLog")
//   7 finish (Ticker returns 0)         0, 4 nothing
//
// The first answer (the reply holding "TextCodes", then "TransferInfo" and
// "HelpTexts") is read once, in whatever state it arrives: its reading is
// tracked on its own, so that a window event during the start cannot skip
// it; the script "Start" runs in the pass after it.
//
// Requests that wait for an answer carry a request id; only the reply that
// echoes it ends the wait. While a request waits, the buttons of every
// cashier window are disabled (a second request cannot be sent) and come
// back with the matching reply or the time-out, after which the script
// "RequestTimedOut" runs. Times are kept on a 64-bit millisecond clock.
//
// Window slots: 20, each empty or a dialog; slot 5 holds the foreground
// window, which state 3 replaces (placed relative to slot 0's window); the
// script command "Windows" fills the lowest free slot other than 5.
//
// Ownership: the client owns its resource script, windows and records; the
// node is lent by the application and never freed here.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "CWideClock.h"
#include "TCashierRecords.h"

class CCommNode;
class CCombobox;
class CControlBase;
class CDialog;
class CKCBL;
class CResData;
class CStatic;
struct TGuiCtrl;

constexpr int kCashierSlots = 20;
constexpr int kCashierForegroundSlot = 5;

class CCashierClient {
public:
    enum : long {
        kIdle = 0,
        kSendInitial = 1,
        kWaitFirst = 2,
        kReplaceForeground = 3,
        kNoAction = 4,
        kRunScript = 5,
        kSendLog = 6,
        kFinish = 7,
    };
    static constexpr size_t kPrefixMax = 10;
    static constexpr size_t kCountryMax = 50;
    static constexpr size_t kEmailMax = 60;
    static constexpr long kExpandBufferMax = 4096;

    // The box the cashier shows its errors and messages in, waiting for its
    // OK: the cashier application's own box, or the framework's modal box
    // without an application; a program without a player (a fuzz target)
    // sets its own (null: the default again).
    using TBox = void (*)(const char* title, const char* text);
    static void SetBox(TBox box);
    // The browser addresses are opened in: the framework's (xShowURL); a
    // program without a desktop sets its own (null: the framework's again).
    using TBrowser = long (*)(const char* address);
    static void SetBrowser(TBrowser browser);

    CCashierClient();
    virtual ~CCashierClient();
    CCashierClient(const CCashierClient&) = delete;
    CCashierClient& operator=(const CCashierClient&) = delete;

    // 1, or 0 after its box ("Cashier setup error" or "Cashier error").
    long Init(const char* scriptPath, CCommNode* node, long playerId, const char* prefix);
    // One pass; 0 once the cashier has finished.
    long Ticker();
    // Frees every record and window and the resource script. 1.
    long Exit();

    // Scripts: a named script of the resource script (name, no chunk) or a
    // reply's script (chunk already entered, no name). 1 when every command
    // ran.
    long RunScript(const char* name, CKCBL* chunk);
    long ScriptExists(const char* name);
    // 1 when the resource script describes a window of that define id.
    long WindowExists(long defineId);
    static void WindowCallback(long type, long windowId, long controlId, long value, void* data);

    // The reply readers; each takes the reply positioned inside its
    // envelope: 1 read, 0 absent or failed (the old list then stays).
    long ReadTextCodes(CKCBL* reply);
    long ReadTransferInfo(CKCBL* reply);
    long ReadHelpTexts(CKCBL* reply);
    long ReadReggedCreditcards(CKCBL* reply);
    long ReadReggedWirebanks(CKCBL* reply);
    long ReadFoundBanks(CKCBL* reply);
    long ReadFoundBankCountries(CKCBL* reply);
    long ReadGlobalCollectAccounts(CKCBL* reply);
    long ReadGlobalCollectRefNo(CKCBL* reply);
    long ReadCashierLog(CKCBL* reply);

    // Text codes: the text with its codes replaced, written into out (at
    // most size bytes, always ended; without out it only counts). The
    // expanded length with its end when a code was replaced, 0 when the text
    // holds none.
    long ExpandTextCodes(CDialog* window, char* out, const char* text, long size);
    // Expands the codes of every control's text of the window.
    long ExpandWindowTexts(CDialog* window);
    // The page made from a template, both inside the help folder; every
    // value put into it is HTML-escaped. 1 when written, else 0 after its
    // box.
    long CreateFileFromTemplate(const char* templateName, const char* outputName);
    // The bank values of the local bank window, kept for the deposit page.
    void StoreLocalBankValues();
    // The text with &, <, >, " and ' written as HTML entities.
    static std::string HtmlEscape(const std::string& text);
    // The window's control values into the list (items named by the
    // controls' define names); 0 without list or window. The secret
    // controls (card numbers, security codes) go only into a request, never
    // into a list that is kept.
    long StoreWindowValues(CKCBL* list, CDialog* window, bool withSecrets = false);
    // The current transfer system applied to the window; 0 without either.
    long RestoreTransferValues(CDialog* window);

    // The lists of the window filled from the resource script's "Data" chunk
    // "Comboboxes" (registered cards and wire banks, countries, expiry dates,
    // the log and its time frames, the transfer systems the cashier mode
    // offers); 0 after its box.
    long FillComboboxes(CDialog* window);
    // The log rows as lines of the log listbox, the first one shown; 0
    // without the listbox.
    long FillLogList();
    // The selected log row in the detail controls; 0 without listbox or row.
    long ShowLogEntry();
    // The registered card (wire bank) of that name in the change window; 0
    // after its box.
    long ShowChangeCreditcard(const char* name);
    long ShowChangeWireBank(const char* name);
    // The found banks as entries of the bank list, labelled with the name of
    // the code type; 0 after its box.
    long FillBankNames(long codeType);
    // The found bank of the listbox's selected entry in its controls.
    long ShowFoundBank(CControlBase* listbox);
    // The first found bank in the bank form, the search turned off; 0 after
    // its box (or without a found bank).
    long FillWireBankForm();

    // A request in the envelope with a request id of its own when it waits
    // for an answer. 1 when it went out; the wait then starts.
    long BeginRequest(bool waits);
    long SendRequest();

    // What the client holds.
    long GetState() const { return m_state; }
    void SetState(long state) { m_state = state; }
    const std::string& GetScriptToRun() const { return m_scriptToRun; }
    CResData* GetScript() { return m_script.get(); }
    CDialog* GetSlot(int slot) { return slot >= 0 && slot < kCashierSlots ? m_slots[slot].get() : nullptr; }
    // The first open slot with a window of that define id, -1 when none.
    int FindWindow(long windowId) const;
    // The control of a named window (0: any window), null when none.
    CControlBase* FindControl(long windowId, long controlId);
    long GetRequestId() const { return m_requestId; }
    bool FirstAnswerRead() const { return m_firstAnswerRead; }
    long GetPlayerId() const { return m_playerId; }
    float GetTimeoutTime() const { return m_timeoutSeconds; }
    const std::list<TCashierTextCode>& GetTextCodes() const { return m_textCodes; }
    const std::vector<std::unique_ptr<TCashierTransfer>>& GetTransfers() const { return m_transfers; }
    TCashierTransfer* GetCurrentTransfer() { return m_current; }
    const std::vector<TCashierHelpText>& GetHelpTexts() const { return m_helpTexts; }
    const std::vector<TCashierCard>& GetCards() const { return m_cards; }
    const std::vector<TCashierWireBank>& GetWireBanks() const { return m_wireBanks; }
    const std::vector<TCashierFoundBank>& GetFoundBanks() const { return m_foundBanks; }
    const std::vector<TCashierBankCountry>& GetBankCountries() const { return m_bankCountries; }
    const std::vector<TCashierGcAccount>& GetGcAccounts() const { return m_gcAccounts; }
    const std::vector<TCashierGcCountry>& GetGcCountries() const { return m_gcCountries; }
    const std::vector<TCashierLogRow>& GetLogRows() const { return m_logRows; }
    const std::vector<TCashierBankCodeName>& GetBankCodeNames() const { return m_bankCodeNames; }
    const int32_t* GetLogIds() const { return m_logIds; }
    const int32_t* GetLogColumns() const { return m_logColumns; }
    const int32_t* GetTimeFrame() const { return m_timeFrame; }
    long GetDropFirstTimeFrame() const { return m_dropFirstTimeFrame; }
    CControlBase* GetLogList() const { return m_logList; }
    CControlBase* GetLogTimeFrame() const { return m_logTimeFrame; }
    CControlBase* GetCardCombo() const { return m_cardCombo; }
    CControlBase* GetWireBankCombo() const { return m_wireBankCombo; }
    // The GlobalCollect account chosen in the local bank window, or null.
    const TCashierGcAccount* GetGcAccount() const
    {
        return m_gcAccount < m_gcAccounts.size() ? &m_gcAccounts[m_gcAccount] : nullptr;
    }
    const std::string& GetGcRefNo() const { return m_gcRefNo; }
    int32_t GetFoundBankCodeType() const { return m_foundBankCodeType; }
    const std::string& GetCountry() const { return m_country; }
    const std::string& GetEmail() const { return m_email; }
    double GetSecurityLimit() const { return m_securityLimit; }
    float GetBonusBalance() const { return m_bonusBalance; }
    long GetAccountCountryOnly() const { return m_accountCountryOnly; }
    long GetCashierMode() const { return m_cashierMode; }

private:
    struct TCommand;
    static const TCommand kCommands[];

    // One reply: its scripts, its lists and, once, the first answer. 0 when
    // the cashier must end.
    long ReadReply(long requestId);
    long ReadFirstAnswer(CKCBL* reply);
    long SendInitialRequest();
    long SendLogRequest();
    long ReplaceForegroundWindow();
    // The player's country chosen in the local bank windows' country lists
    // (only when his country is known).
    void PreselectCountry();
    // In the combo box of the window: the entry of the player's country
    // (letter case ignored) selected; with account-country-only, the box
    // keeps that entry alone, or, when no entry names the country, the
    // entry none alone and the window's buttons are turned off. The box
    // when the country was found, else null.
    CCombobox* SelectCountryEntry(long windowId, const char* boxName, const char* none,
                            std::initializer_list<const char*> buttons);
    // Creates a window of the script in the slot (the dialog object is made
    // when the slot is empty); 0 with the current error.
    long CreateInSlot(int slot, long windowId);
    void DestroySlot(int slot);
    void ForgetWindowControls();
    void EndWait();
    // The buttons of every window, off while a request waits, back after.
    void UpdateSendControls();
    // A box of the framework under the title; the pass goes on after it.
    void Box(const char* title, const char* text);
    // The value of a text code (first match, letter case ignored), or null.
    const TCashierTextCode* FindTextCode(const char* key) const;
    void ApplySpecialCode(TCashierTextCode& code, bool& ok);
    // Every text code goes; a code is added last (beside those of its key),
    // or set: added last in place of every code of its key.
    void ClearTextCodes();
    // Whether the transfer window is ready to be sent: a registered card or
    // bank account chosen where it has their list, an amount typed whole;
    // else the player is told what is missing.
    bool TransferReady(CDialog* window);
    void AddTextCode(TCashierTextCode code);
    void SetTextCode(TCashierTextCode code);
    std::string TransferInfoText() const;
    std::string HelpText(CDialog* window) const;
    std::string AmountText();
    uint64_t Now() { return m_clock.Now(); }

    // Script commands.
    long CmdWindows(CKCBL* cmd);
    long CmdSetCashierMode(CKCBL* cmd);
    long CmdSetFGWindow(CKCBL* cmd);
    long CmdQuit(CKCBL* cmd);
    long CmdCloseWindows(CKCBL* cmd);
    long CmdShowMessage(CKCBL* cmd);
    long CmdEnable(CKCBL* cmd);
    long CmdDisable(CKCBL* cmd);
    long CmdHide(CKCBL* cmd);
    long CmdEnableWindows(CKCBL* cmd);
    long CmdDisableWindows(CKCBL* cmd);
    long CmdTextCode(CKCBL* cmd);
    long CmdClearWindowControls(CKCBL* cmd);
    long CmdRecreateWindow(CKCBL* cmd);
    long CmdSelectComboCtrl(CKCBL* cmd);
    long CmdSendItemToServer(CKCBL* cmd);
    long CmdSendTransfer(CKCBL* cmd);
    long CmdShowUrl(CKCBL* cmd);
    long CmdMove(CKCBL* cmd);
    long CmdSetFocus(CKCBL* cmd);
    long CmdSelectRadioOrCheck(CKCBL* cmd);
    long CmdTextColor(CKCBL* cmd);
    long CmdNewTransfer(CKCBL* cmd);
    long CmdRemoveCreditcard(CKCBL* cmd);
    long CmdRemoveWirebank(CKCBL* cmd);
    long CmdChangeCreditcard(CKCBL* cmd);
    long CmdChangeWireBank(CKCBL* cmd);
    long CmdGetSelectedWirebank(CKCBL* cmd);
    long CmdReqWireBankByCode(CKCBL* cmd);
    long CmdReqWireBankByName(CKCBL* cmd);
    // The text of the selected entry of the command's combobox, or null
    // after the box "Unknow resource id in the <command> command".
    const char* SelectedEntryText(CKCBL* cmd, const char* command);
    // A registered card's or bank's items and name in its change window
    // (the dialog's name for the box that it is not open); its window id,
    // or 0 after the box.
    long FillChangeWindow(const TCashierRegistered& registered, const std::string& name, const char* window,
                          const char* dialog, const char* const (&fields)[2]);
    // The code type of the selected radio button of the bank search's
    // group; false after its box when the group is not open.
    bool SearchCodeType(unsigned long& codeType);
    // The selected country of the bank search; null after its box.
    const char* SearchCountry();

    // Selection events of the lists the client fills.
    void OnSelection(long windowId, long controlId);
    void SelectTimeFrame();
    void SelectCard(CCombobox* box);
    void SelectWireBank(CCombobox* box);
    void SelectBankCountry(CCombobox* box);
    void SelectGcCountry(CCombobox* box);
    void SelectGcBank(CCombobox* box);
    // The button that asks for a reference number passes the chosen
    // account's data to the hidden fields.
    void PassGcAccount();
    // The amount typed checked against the security limit.
    void CheckSecurityLimit(CControlBase* edit);
    // One list of a window filled by the items of its chunk; 0 when the
    // filling must stop.
    long FillList(CDialog* window, TGuiCtrl* record, const std::vector<std::vector<std::string>>& items);
    // The entries of a combobox or listbox.
    long AddEntry(TGuiCtrl* list, const std::string& text, long w, long h, long id);
    // The record of a control of the first open window holding it (of that
    // window id when it is not 0), or null.
    TGuiCtrl* FindRecord(long controlId, long windowId = 0);
    // The define id of a name of the resource script, 0 when it is none.
    long Define(const char* name) const;
    // The text shown by a control of any kind: an edit's own buffer, a
    // multi-line edit's lines, another control's own copy; redrawn.
    static void ShowText(TGuiCtrl* record, const char* text);
    // The first entry of the box that is wanted becomes selected; its
    // index, or 0 with the selection as it was.
    long SelectFirstEntry(CCombobox* box, const std::function<bool(CControlBase*)>& wanted);
    // The combobox of that define name in the first open window holding it.
    CCombobox* FindCombobox(const char* name);
    // A request naming the selected entry of the command's combobox.
    long RemoveSelected(CKCBL* cmd, const char* item);
    long CmdOldTransfer(CKCBL* cmd);
    long CmdShowLocalBankDepositInfo(CKCBL* cmd);
    long CmdLocalBankDepositFailed(CKCBL* cmd);
    long CmdStoreLocalBankValues(CKCBL* cmd);
    long CmdCreateFileFromTemplate(CKCBL* cmd);
    // The text with its codes replaced (values HTML-escaped for a page);
    // whether a code was replaced.
    bool Expand(CDialog* window, const char* text, bool html, std::string& result);
    // A deposit reference number that came for the confirmation window: it
    // is shown, the transfer sent and the deposit page made.
    void UseGlobalCollectRefNo();
    // The address in the browser (the framework's or the one set); 1 once opened.
    static long OpenInBrowser(const char* address);
    // The window of the slot built again from its description, filled,
    // expanded and shown; 0 (state 7) when it cannot be created.
    long RebuildSlot(int slot, long windowId);
    // Whether the address is a web address on a host the script allows.
    bool UrlAllowed(const char* address) const;
    long SetControlsState(CKCBL* cmd, long state);
    long RunCommand(CKCBL* script);
    // The script's chunk found from the "Data" chunk; 0 after its box.
    long EnterNamedScript(const char* name);

    std::unique_ptr<CResData> m_script;
    std::unique_ptr<CDialog> m_slots[kCashierSlots];
    long m_state = kIdle;
    long m_cashierMode = 0;
    long m_windowToOpen = 0;
    std::string m_scriptToRun;
    TCashierTransfer* m_current = nullptr;
    TCashierTransfer* m_saved = nullptr;
    std::vector<std::unique_ptr<TCashierTransfer>> m_transfers;
    std::vector<TCashierCard> m_cards;
    std::vector<TCashierWireBank> m_wireBanks;
    std::vector<TCashierFoundBank> m_foundBanks;
    int32_t m_foundBankCodeType = 0;
    std::vector<TCashierBankCountry> m_bankCountries;
    // In the order they came; a code set again goes last. The codes of each
    // key (letter case ignored) are indexed, so that setting one costs the
    // same however many there are.
    std::list<TCashierTextCode> m_textCodes;
    std::unordered_map<std::string, std::vector<std::list<TCashierTextCode>::iterator>> m_textCodeIndex;
    // The boxes a reply's script may still show (-1: a named script's, no
    // bound), and whether it asked for more.
    long m_replyBoxesLeft = -1;
    bool m_replyBoxesSpent = false;
    std::vector<TCashierHelpText> m_helpTexts;
    std::vector<TCashierBankCodeName> m_bankCodeNames;
    std::vector<TCashierGcAccount> m_gcAccounts;
    std::vector<TCashierGcCountry> m_gcCountries;
    // The client's lists of open windows, forgotten with their windows.
    CControlBase* m_cardCombo = nullptr;
    CControlBase* m_wireBankCombo = nullptr;
    CControlBase* m_logTimeFrame = nullptr;
    CControlBase* m_logList = nullptr;
    CCommNode* m_node = nullptr;
    double m_securityLimit = 0.0;
    int32_t m_logColumns[kCashierLogColumns] = {};
    int32_t m_logIds[kCashierLogColumns] = {};
    std::vector<TCashierLogRow> m_logRows;
    int32_t m_timeFrame[2] = {};
    long m_dropFirstTimeFrame = 0;
    long m_bankCodeGroupDisabled = 0;
    long m_cardAmountDisabled = 0;
    long m_wireBankAmountDisabled = 0;
    // While set, selection events are not acted on (an entry is looked for
    // by selecting entry after entry).
    long m_quietSelection = 0;
    struct TQuiet {
        explicit TQuiet(long& count) : m_count(count) { ++m_count; }
        ~TQuiet() { --m_count; }
        TQuiet(const TQuiet&) = delete;
        TQuiet& operator=(const TQuiet&) = delete;
        long& m_count;
    };
    // The GlobalCollect country whose banks the bank list shows, and the
    // chosen account (indexes; out of range: none).
    size_t m_gcBankCountry = static_cast<size_t>(-1);
    size_t m_gcAccount = static_cast<size_t>(-1);
    long m_playerId = 0;
    float m_timeoutSeconds = 0.0f;
    std::string m_prefix;
    std::string m_gcRefNo;
    std::string m_country;
    // The text of the one entry a country list keeps (the list's entries
    // show their caller's texts).
    std::string m_countryEntry;
    std::string m_email;
    long m_accountCountryOnly = 1;
    // The hosts whose pages the scripts may open ("UrlHosts" of "Data").
    std::vector<std::string> m_urlHosts;
    // The controls whose values are secrets ("SecretControls" of "Data").
    std::vector<long> m_secretControls;
    bool IsSecret(long controlId) const;
    // The secret edits of the window emptied.
    void ClearSecrets(CDialog* window);
    float m_bonusBalance = 0.0f;
    // The deposit page's texts: bank, city, account holder, account number,
    // deposit reference number.
    std::string m_gcTexts[5];

    // The request that waits (0: none), when it was sent, and the next id.
    long m_requestId = 0;
    uint64_t m_requestStart = 0;
    long m_nextRequestId = 1;
    // The id of the request being built (0: it waits for nothing).
    long m_pendingId = 0;
    uint64_t m_timeoutMs = 0;
    bool m_sendControlsOff = false;
    bool m_firstAnswerRead = false;
    bool m_received = false;
    CWideClock m_clock;
};
