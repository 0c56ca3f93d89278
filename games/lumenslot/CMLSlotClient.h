#pragma once
// The client table of the poker reel machine: four machines, one a seat,
// each with five reels of playing cards. A player takes a free machine,
// inserts money as credits, bets one to five coins, spins, may hold reels
// and spin once more, and is paid by the poker hand the cards show. The
// other machines follow their players' play from the server's broadcasts.
//
// The three machines in view are the view seat (the player's own, else the
// seat he looks at) and its neighbours: windows 0, 1 and 2. While another
// seat's reels in view still turn, the table node's next packet waits in
// the queue, so that one machine's spins and results are shown in order.
//
// The table stands on the machine skeleton's row table (CMachineRowTable:
// the seats' sound sets, the coin value, the chips, the box every few
// rounds), and the row of windows and leaving a seat are the skeleton's
// (xMachineRow). It is not the skeleton's client table
// (CMachineClientTable): its window, its machine windows, its requests and
// its two-spin round are its own.
//
// Without a window (bot mode, the headless tests) the machines play without
// pictures or sounds; the reels still turn on their timer and the samples
// asked for are recorded.
//
// Ownership: the players are the table's; the reel data is the table's copy.

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "CCashout.h"
#include "CMLSlotClientPlayer.h"
#include "CMLSlotPaytable.h"
#include "GameTables.h"
#include "common/game/machine/CMachineRowTable.h"
#include "common/game/machine/CRoleTimer.h"
#include "xLumenSlotBroadcast.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "xLumenSlotScript.h"

class CBitmap;
class CMLSlotScreen;
class CSampleContainer;

// Controls of the own machine and of the seat choice.
enum : long {
    kQ7CtlMsgBoxOk = 13,
    kQ7CtlScrollLeft = 201,
    kQ7CtlScrollRight = 202,
    kQ7CtlExit = 1002,
    kQ7CtlTakeLeft = 1014,
    kQ7CtlTakeMiddle = 1015,
    kQ7CtlTakeRight = 1016,
    kQ7CtlLeave = 1389,
    kQ7CtlSpin = 1440,
    kQ7CtlBetOne = 1441,
    kQ7CtlBetMax = 1442,
    kQ7CtlInsert = 1443,
    kQ7CtlCashOut = 1444,
    kQ7CtlHoldFirst = 1446, // to 1450
    kQ7CtlOldBet = 1454,
    kQ7CtlPaytable = 1455,
    kQ7CtlHandle = 1461,
    kQ7CtlCardFirst = 1470, // to 1474
};

// The samples of a seat's set.
enum : long {
    kQ7SampleButton = 0,
    kQ7SampleMachineButton = 1,
    kQ7SampleBill = 2,
    kQ7SampleSmallWin = 3,
    kQ7SampleBigWin = 4,
    kQ7SampleSpin = 5,
    kQ7SampleReelStop = 6,
    kQ7SampleHandle = 8,
    kQ7SampleCoin = 9,
    kQ7SampleSlowdown = 10,
};

constexpr long kQ7Seats = 4;
constexpr long kQ7NoChip = 5;

class CMLSlotClient : public CMachineRowTable {
public:
    CMLSlotClient();
    ~CMLSlotClient() override;

    // The strip of the cards shown; without it the cards are unknown (-1).
    void SetReelData(const TQ7ReelData& data);

    // CTableBase / CClientTableBase.
    const char* GetTableType() override { return kQ7TableType; }
    long CreatePlayerGame(long, unsigned long) override { return 1; }
    long DeletePlayerGame(long) override { return 1; }
    long ZeroTable() override { return 1; }
    long ClientInit() override;
    long ClientExit() override;
    long ClientGetParams() override;
    long ClientGUIInit() override;
    long ClientGuiExit() override;
    const char* GetHelpURL() override;
    const char* GetHelpErrText() override;
    long ExitGame() override;
    long MayLeave() override { return HaveSlot() ? 0 : 1; }
    long UpdatePlayerIcons() override;
    long GameHandler() override;
    long RecvGameSpecData() override;
    long HandleDeallocate(long seat, unsigned long playerId) override;
    long HandleAllocate(long seat, unsigned long playerId, long answer) override;
    long HandleReconnectEnd() override;
    long EnableSlotAllocButtons() override;
    long DisableSlotAllocButtons() override;
    long ShowTableGUI(long show) override;
    long UpdateCashTexts() override;
    long PlayButtonSound() override;
    // The player's money outside his machine, which the panel's chips are
    // held against: the table's seat money stays unknown (-1) at this game,
    // which keeps the money itself. 0 while he holds no machine or it is not
    // known yet.
    double GetCash() override;

    // The running table.
    long ProcessIncomingData();
    double GetCoinValueInDollars();
    long GetOwnSeat();
    long GetViewSeat();
    long GetShownSeat() const { return m_shownSeat; }
    // Seat to window (0 to 2) and back; -1 for none.
    long SeatToWindow(long seat);
    long WindowToSeat(long window);
    long Scroll(long seat);
    long Leave();
    long UpdateChipButtons();
    long PlaySeatSample(long seat, long sample, long loop);
    long StopSeatSample(long seat, long sample);
    // Seat i sounds from (i - view) x 96 of pan, 255 - |i - view| x 96 loud.
    long SetSeatSoundPositions(long view);
    long StartReels(long seat);
    long GetPendingRemoteSeat() const { return m_pendingSeat; }
    // Called by the seat's reels.
    void ReelsSlowdown(long seat);
    void ReelsStopped(long seat, long quiet);
    // The player's click on a control (the GUI callback's release), also
    // what the headless tests press; nothing for a button not enabled.
    long Press(long control);
    long IsButtonEnabled(long control);
    // The buttons of another player's machine in the centre, which show what
    // he may press (never pressed here): spin, bet one, bet max, insert,
    // cash out and the pay table, by their offsets from the window's base.
    enum : long {
        kMirrorSpin = 58,
        kMirrorBetOne = 59,
        kMirrorBetMax = 60,
        kMirrorInsert = 61,
        kMirrorCashOut = 62,
        kMirrorPaytable = 73,
    };
    long IsMirrorShown(long seat, long offset);
    // The look of a seat's hold lamps (CMLSlotHoldLamp's looks): pressable
    // between the two spins, shown while the second spin runs (the held
    // reels stay lit), off during the first spin and between rounds.
    long GetHoldLook(long seat);
    CMLSlotClientPlayer* Player(long seat);
    // The money of chip 1 to 4, 0 for any other. The main script's
    // "ChipValues" set them with a window; the panel shows the same chips
    // to every game, so they must be what its pictures say.
    float DenominationValue(long chip) const;
    void SetChipValues(const float values[kQ7Chips]);
    // The samples asked for, by seat, since the table began (not while
    // replaying): what the sounds of a window follow.
    const std::vector<std::pair<long, long>>& SamplesPlayed() const { return m_played; }
    long GetResultsShown() const { return m_resultsShown; }
    // The last line the table wrote to the player's chat.
    const std::string& GetLastNotice() const { return m_lastNotice; }
    // The coins of the own machine's cash-out; the busy flag holds the seat
    // choice until they have fallen.
    long StartCashoutAnimation(long coins);
    // The screen's windows stand up: the coins fall.
    void StartCoinDrop(long coins);
    void CashoutAnimationDone();
    long IsCashoutBusy() const { return m_cashoutBusy; }
    // The own machine's handle is on its way down and back: the machine's
    // buttons wait, and its end spins the reels (HandlePulled).
    long IsHandleMoving() const { return m_handleMoving; }
    void HandlePulled();
    CCashout& Cashout() { return m_cashout; }
    // The coins' frames (the script's picture; null without a window).
    CBitmap* CoinStrip() const { return m_coinStrip; }
    CMLSlotPaytable* Paytable(long seat) { return seat >= 0 && seat < kQ7Seats ? &m_paytables[seat] : nullptr; }

    // The window (none in bot mode and the headless tests).
    long HasWindow() const { return m_screen != nullptr; }
    CMLSlotScreen* Screen() { return m_screen.get(); }
    CDialog& SeatDialog() { return m_seatDialog; }
    // Redraws the machines in view (once a frame and after each click).
    void RefreshScreen();
    // The cards of the reels' strip, in order.
    std::vector<long> ReelCards() const { return m_data.strip; }
    std::string SeatName(long seat) const;
    long IsSeatInUse(long seat) const;
    // Money in the currency of the table's script ("$%s").
    std::string FormatCash(double amount);
    // 1 the panel up, 2 the seat choice up.
    long GetPanelLayout() const { return m_layout; }
    long SetPanelLayout(long layout, long animated);
    static void GuiCallback(long event, long window, long control, long value, void* table);

protected:
    // The player's round is under way between its two spins and while his
    // reels turn: the box every few rounds waits for it.
    long IsOwnPlayUnderWay() override;

private:
    long ReadMessage(EQ7Broadcast message);
    // The reels of a seat after a spin's broadcast: placed while replaying,
    // stopped on the own machine, started on a machine in view.
    long ShowSpin(long seat, long handlePull);
    long StripSize() const;
    // Enters the message's chunk of an accepted seat: 1 with *seat (-1 when
    // the packet holds none or the chunk is not accepted), 0 when the chunk
    // head does not read.
    long EnterMessage(const char* name, long* seat);
    long ExitMessage();
    void ShowResult(long seat);
    void TickReels();
    // The window's set-up and take-down (CMLSlotClientWindow.cpp).
    long SetUpWindow();
    void TakeDownWindow();
    long WelcomeText();
    // The cash-out's items of the script into the coins' numbers.
    long ReadCashout(CCashout::TParams* params);

    CMLSlotClientPlayer m_players[kQ7Seats];
    TQ7ReelData m_data;
    long m_startSeat = 1;
    long m_shownSeat = 1;
    long m_pendingSeat = -1;
    long m_cashoutBusy = 0;
    long m_handleMoving = 0;
    long m_resultsShown = 0;
    std::string m_lastNotice;
    std::vector<std::pair<long, long>> m_played;
    CRoleTimer m_reelTimer;
    CMLSlotPaytable m_paytables[kQ7Seats];
    CCashout m_cashout;

    // The window's parts.
    std::unique_ptr<CMLSlotScreen> m_screen;
    CDialog m_seatDialog;
    long m_panelFrames = 1;
    long m_panelY = 490;
    long m_seatY = 490;
    long m_layout = 0;
    CBitmap* m_coinStrip = nullptr;
    // The look of machines nobody plays; never the game's random numbers.
    std::minstd_rand m_cosmetic { 20 };
};
