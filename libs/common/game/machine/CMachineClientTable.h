#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The client half of a reel machine table: four machines, numbered 0 to 3
// from left to right, each one seat. A player takes one machine and plays it
// on his own; there is no common round.
//
// Who uses which half of the machine skeleton:
//   the row's client table (CMachineRowTable: seats, sample sets, coin
//   value, chips, the box every few rounds): every machine game, the poker
//   reels (q7) straight on it;
//   client table and machines on the row (this class, CMachineClientMachine,
//   CMachineScreen): the three-reel slot (vz), the four-reel slot (x3q) and
//   video poker (qf) with their own screens, brimwave (zw2) with a table of
//   its own on this one;
//   server table (CMachineServerTable, CMachineServerBase; CReelServerTable
//   for reels): vz, x3q, qf, zw2 and the poker reels (q7);
//   the parts shared without this table (the row of machines and their
//   sound sets, xMachineRow; the frame steps, xAnimationStep; the counters'
//   digits and steps, xCounterDigits and xCounterStep; CMachinePartOwner):
//   the poker reels, whose client table (CMLSlotClient) stands on the row's
//   table but not on this one, as its window, its machine windows and its
//   requests differ from these.
//
// The window shows three machines side by side: the view machine in the
// middle (the player's own machine, else the machine he looks at), the next
// lower one on the left and the next higher one on the right. The table
// builds the window and the panel, creates the four client machines with
// their screens, hands each broadcast of the table node to its machine,
// turns the player's clicks into machine actions, keeps the money shown
// under each machine and lets a player without a machine look along the row
// and take the machine in the middle.
//
// Without a window (bot mode, the headless tests) the machines play without
// screens: no script, no panel, no pictures.
//
// Ownership: machines, pictures, icons and the main window are the table's;
// the specs given to the constructor are static tables of the game.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/game/machine/CMachineClientMachine.h"
#include "common/game/machine/CMachineRowTable.h"
#include "common/game/machine/CMachineScreen.h"
#include "common/game/machine/CMachineServerTable.h"
#include "common/game/machine/xMachineLimits.h"
#include "common/options/CTranslate.h"
#include "common/table/client/CClientTableBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"

class CBitmap;
class CPlayerIcon;
class CSampleContainer;
struct TMachineTableSpec;
struct TReelTableSpec;

// What a game gives the shared client table.
struct TMachineClientSpec {
    const TMachineTableSpec* table; // table type, shared requests, broadcasts
    const TReelTableSpec* reels; // the spin request and its broadcast
    long reelCount;
    long maxBet; // coins of bet max (3 on the three-reel slot)
    // The sample the running reels loop (stopped when the table closes).
    long loopSample = 7;
    // Whether the main script has a coin buckets picture (string 10503).
    bool coinBuckets = true;
    // The lamps hidden when the window is made: ranges of ids, first and
    // last; none given: the three-reel slot's.
    const long (*startLamps)[2] = nullptr;
    long startLampRanges = 0;
    // A second money-in button that is enabled, disabled and pressed as
    // the first one (0: none).
    long insertMoney2 = 0;
    // How another player's spin shows on his machine. Three-reel: his
    // stake leaves the credits at once, the win runs up when his reels
    // stop, and his bet stays on show until his next spin. Counting while
    // spinning: the win and the new credits are set as the spin arrives (the
    // credits run up while his reels still turn) and his bet becomes his
    // last bet at once, so the bet counter shows 0 when the reels stop.
    enum class EOthersSpin { CountAfterStop, CountWhileSpinning };
    EOthersSpin othersSpin = EOthersSpin::CountAfterStop;
    // The game's class of client machine, which the shared machine's error
    // texts name (as the server spec's className names the table).
    const char* machineClass = "CMachineClientMachine";
};

// Controls of the main window (window 110 of the main script).
enum : long {
    kMachineMainWindow = 110,
    kCtlTakeMachine = 122,
    kCtlRepeatBet = 123,
    kCtlSpin = 150,
    kCtlBetOne = 151,
    kCtlBetMax = 152,
    kCtlScrollUp = 155,
    kCtlScrollDown = 156,
    kCtlInsertMoney = 157,
    kCtlCashOut = 158,
    kCtlHandle = 159,
    kCtlCashLeft = 175,
    kCtlCashRight = 176,
    kCtlCashMiddle = 177,
};

// Most broadcasts a game's table names for finding a packet's machine.
constexpr long kMaxGameBroadcasts = 8;

class CMachineClientTable : public CMachineRowTable, public CMachineScreenSite {
public:
    explicit CMachineClientTable(const TMachineClientSpec& spec);
    ~CMachineClientTable() override;

    const TMachineClientSpec& Spec() const { return m_spec; }

    // The variant's script names; null with the error text for a table id
    // of no variant.
    virtual const char* GetOptionsFileName() = 0;
    virtual const char* GetMainResFileName() = 0;

    // CTableBase / CClientTableBase.
    const char* GetTableType() override;
    long CreatePlayerGame(long seat, unsigned long playerId) override;
    long DeletePlayerGame(long seat) override;
    long ZeroTable() override;
    long ClientInit() override;
    long ClientExit() override;
    long ClientLoadBitmaps() override;
    long ClientUnLoadBitmaps() override;
    long ClientGetParams() override;
    long ClientGUIInit() override;
    long ClientGuiExit() override;
    const char* GetHelpURL() override;
    const char* GetHelpErrText() override;
    long ExitGame() override;
    long MayLeave() override;
    long UpdatePlayerIcons() override;
    long GameHandler() override;
    long FinishBet() override;
    long RecvGameSpecData() override;
    long HandleDeallocate(long seat, unsigned long playerId) override;
    long HandleAllocate(long seat, unsigned long playerId, long answer) override;
    long HandleReconnectEnd() override;
    long EnableSlotAllocButtons() override;
    long DisableSlotAllocButtons() override;
    long ShowTableGUI(long show) override;
    long RightUpCallback() override;
    long UpdateCashTexts() override;
    double GetClientPlayerTotalBet() override { return 0.0; }
    long PlayButtonSound() override;

    // CMachineScreenSite.
    CDialog* GetScreenDialog() override { return m_windowMade ? &m_mainWindow : nullptr; }
    long SetControlVisible(long id, long show) override;
    long IsControlVisible(long id) override;
    long ToggleControls(long first, long count) override;
    long IsReplaying() override { return IsReconnecting(); }
    long PlayMachineSample(
        CSampleContainer* samples, long sample, long skipWhileReplaying, long wait, long force, long loop) override;
    long IsOwnMachine(long machine) override { return machine >= 0 && machine == GetOwnMachine() ? 1 : 0; }
    long GetMachineCoins(long machine) override;
    long GetMachineBet(long machine) override;
    long GetMachineLastBet(long machine) override;
    long MachineReport(long machine, long id) override;
    long MachineUpdateButtons(long machine) override;

    // The running table.
    long ProcessIncommingData();
    long SetVirtualMoney(long machine, double money);
    double GetVirtualMoney(long machine) const;
    double GetSeatMoney(long seat) const;
    double GetCoinValueInDollars();
    long GetOwnMachine();
    long GetViewMachine();
    long GetShownMachine() const { return m_shownMachine; }
    long ScrollLeft();
    long ScrollRight();
    long LayoutMachines();
    long UpdateScrollButtons();
    long SetSamplePans(long view);
    long UpdatePlayerIcon(long icon, long show);
    long UpdateChipButtons();
    long SendLeaveMachine();
    long SetMachineButton(long id, long enable);
    virtual long DisableMachineButtons();
    long EnableBetDoneButton();
    // Without a window: as last asked.
    long IsMachineButtonEnabled(long id);
    // The window's background for the view machine, from the script's pictures.
    virtual long AssembleBackBuffer();
    // The composed background of the view (null before it is first made).
    CBitmap* GetBackBuffer() { return m_backBuffer.get(); }
    long CycleBet() const { return m_cycleBet; }
    long AutoBetMax() const { return m_autoBetMax; }
    long HasWindow() const { return m_windowMade; }
    // The money of panel chip 1 to 4 ("ChipValues" of the script); 0 for
    // any other chip.
    double GetChipMoney(long chip) const { return chip >= 1 && chip <= kMachineChips ? m_chipValues[chip - 1] : 0.0; }
    CMachineClientMachine* Machine(long index);
    // The money-in look of the script: the animation style, the middle and
    // the left machine's animation ids by chip (four each).
    long GetMoneyInStyle() const { return m_moneyInStyle; }
    const long* GetMoneyInIds() const { return m_moneyInIds; }
    const long* GetLeftMoneyInIds() const { return m_leftMoneyInIds; }
    // The player's click on a control of the main window (the GUI callback's
    // release), also what the headless tests press.
    virtual long Press(long control);
    // A spin broadcast of the own machine waits for its reels while the
    // machine turns; these are the spins whose reels have stopped.
    long GetSpinsSeen() const { return m_spinsSeen; }
    void CountSpin() { ++m_spinsSeen; }

    static void SlotMachineWinCallback(long event, long window, long control, long value, void* table);

protected:
    // The signs that the seat left or right of the machine in view is
    // taken (a game whose window uses these ids otherwise names its own).
    std::vector<long> m_leftSeatSigns { 161 };
    std::vector<long> m_rightSeatSigns { 162, 163 };
    void ShowSeatSigns(const std::vector<long>& signs, long show);

    // The machine of a seat: the reel machine unless the game plays its own.
    virtual std::unique_ptr<CMachineClientMachine> NewMachine(long index);
    // The broadcasts whose head names the machine of a packet (at most
    // `max`); the count. The money insert, the spin and the cash-out unless
    // the game has others.
    virtual long GameBroadcastNames(const char** names, long max);
    long CreateMachines();
    void DestroyMachines();
    long CreatePlayerIcons(long width, long height, long male, long female, long showOthersCash);
    // Inside the main script's data chunk: what every machine script may
    // give (the chips' money, the money-in animations and sounds, the
    // cashier's reminders); an item that is missing or bad leaves its value.
    long ReadOptionalParams();
    // The box every few rounds waits for the own machine's play.
    long IsOwnPlayUnderWay() override;
    // The money-in button and the middle place's win buttons (183 to 186)
    // for the machine in view (`viewPlays`: its seat is played) and the
    // player's own machine (-1 for none). A spectator may put no money in;
    // the win buttons show another player's machine to him.
    virtual void UpdateMoneyInAndWinButtons(long own, bool viewPlays);
    // The money-in button: for the player's own machine while it holds a
    // coin's worth of his money; off without a machine (-1).
    void UpdateMoneyIn(long own);
    void DestroyPlayerIcons();
    void DrawBackground();
    long Gui() const { return m_windowMade; }
    long Scroll(long step, const char* beyond, const char* assemble);
    // The panel's chat window to its home (1) or to the panel's seat-offer place.
    void SlideChat(long home);

    TMachineClientSpec m_spec;
    std::vector<std::unique_ptr<CMachineClientMachine>> m_machines;
    long m_shownMachine = 1;
    long m_panelSlideSteps = 0;
    std::unique_ptr<CBitmap> m_backBuffer;
    CDialog m_mainWindow;
    long m_windowMade = 0;
    long m_panelHomeY = 0;
    long m_seatButtonsOn = 0;
    long m_gameSpecSeen = 0;
    double m_virtualMoney[kMachineSeats] = {};
    long m_takeSeatMoney[kMachineSeats] = {};
    long m_cycleBet = 1;
    long m_autoBetMax = 0;
    long m_showOthersCash = 1;
    long m_startMachine = 1;
    long m_coinSignPos[4] = { -1, -1, -1, -1 };
    std::unique_ptr<CBitmap> m_rightSide;
    std::unique_ptr<CBitmap> m_leftSide;
    std::unique_ptr<CBitmap> m_machinesBackground;
    std::vector<std::unique_ptr<CPlayerIcon>> m_icons;
    std::unique_ptr<CBitmap> m_iconPicture;
    long m_moneyInStyle = 2;
    long m_moneyInIds[4] = { 10602, 10602, 10603, 10603 };
    long m_leftMoneyInIds[4] = { 10604, 10604, 10605, 10605 };
    long m_moneyInSamples[4] = { 2, 2, 4, 4 };
    std::unique_ptr<CBitmap> m_coinBuckets;
    long m_coinBucketPos[4] = { -1, -1, -1, -1 };
    long m_transparentSides = 1;
    std::string m_helpUrl;
    std::string m_helpError;
    long m_spinsSeen = 0;
    // Without a window: the machine buttons' last asked state, by id.
    std::map<long, long> m_headlessButtons;
    std::map<long, long> m_headlessShown;

    friend class CMachineClientMachine;
};

COMMON_PUBLIC_END
