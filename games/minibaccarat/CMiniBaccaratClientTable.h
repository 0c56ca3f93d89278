#pragma once
// The player's half of a mini baccarat table: the six seats with their tie,
// banker and player spots, the bets placed with the mouse and checked
// against the table's limits and the seat's cash, the end of the bets (a
// final bet that breaks a limit is corrected before it goes), the rebet,
// the cut of a new shoe by the player whose turn it is, the deal, the
// dealer's calls and the movement of the chips when the result comes, the
// seat lost to idleness, and the time-outs.
//
// The table runs without a window (bot mode: tests and headless play):
// nothing is drawn and every move ends at once, but every packet, bet, cut
// and animation step is the same, and what would go to the screen is kept
// (texts, chat lines, the chips shown on each spot, the samples asked for,
// the chip moves) so that it can be looked at.
//
// Money: the server is the truth. Bets are whole units, checked with the
// shared bet check of the game before they are sent; once the server has
// answered the last bet sent, its answer is what the seat shows, the
// player's own seat included.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CMiniBaccaratClientPlayer.h"
#include "GameTables.h"
#include "common/game/CRoundOutcome.h"
#include "common/table/client/CClientTableBase.h"
#include "corekit/ansi/CTimer.h"
#include "xMiniBaccaratBetLimits.h"
#include "xMiniBaccaratClientData.h"
#include "xMiniBaccaratClientRules.h"

// Animation steps (the framework's animation flag).
constexpr long kZqtStepBankerFirst = 4;
constexpr long kZqtStepPlayerSecond = 5;
constexpr long kZqtStepBankerSecond = 6;
constexpr long kZqtStepTotals = 7;
constexpr long kZqtStepPlayerThirdShown = 12;
constexpr long kZqtStepBankerThirdShown = 13;
constexpr long kZqtStepGather = 16;
constexpr long kZqtStepResult = 17;
constexpr long kZqtStepCollect = 18;
constexpr long kZqtStepPay = 19;
constexpr long kZqtStepCallEnd = 20;
constexpr long kZqtStepPlayerThird = 21;
constexpr long kZqtStepBankerThird = 22;
constexpr long kZqtStepResultCall = 23;
constexpr long kZqtStepCollectMove = 24;
constexpr long kZqtStepPayMove = 25;
constexpr long kZqtStepCut = 26;
constexpr long kZqtStepReturn = 30;
constexpr long kZqtStepClearWait = 31;

// Controls and windows of the table's script.
constexpr long kZqtWindowTable = 110;
constexpr long kZqtWindowCut = 260;
constexpr long kZqtWindowSeatLost = 251;
constexpr long kZqtWindowInfo = 300;
constexpr long kZqtCtrlJoin = 120;
constexpr long kZqtCtrlRebet = 250;
constexpr long kZqtCtrlSeatLostText = 252;
constexpr long kZqtCtrlSeatLostClose = 253;
constexpr long kZqtCtrlServerMsg = 13;
constexpr long kZqtCtrlClose = 1002;
constexpr long kZqtCtrlInfo = 301;
// The player's last round in one line, and its texts in the main script
// (won, lost, push).
constexpr long kZqtCtrlOutcome = 272;
constexpr long kZqtOutcomeStrings = 10211;

// The panel's chips; the second (5) is chosen at the start.
constexpr long kZqtChipValues[5] = { 1, 5, 25, 100, 500 };

// The options the table reads: whether the totals are shown.
constexpr long kZqtOptionShowTotals = 421000;

// The window's tick: once a frame.
constexpr unsigned long kZqtViewTick = 20;
// Pause before the cards are cleared once the winners are paid.
constexpr unsigned long kZqtClearDelayMs = 4000;
// The seat-lost notice's text buffer without a window.
constexpr long kZqtSeatLostTextSize = 128;

// The texts of the script the table uses, with their defaults.
struct TZqtTexts {
    std::string tableShown = "Welcome to mini baccarat!"; // 10200
    std::string idleBefore = "You have sat out "; // 10208
    std::string idleAfter = " rounds and lost your seat."; // 10209
    std::string idleAfterOne = " round and lost your seat."; // after a count of one
    std::string mayNotLeave = "You cannot leave the table while you have a bet on it."; // 10210
};

// One movement of chips as the table plays it out: from a seat's spot to the
// dealer (collected), from the dealer to a spot (paid) or from a spot to the
// player (returned).
enum class EZqtChipMove { Collect, Pay, Return };
struct TZqtChipMove {
    EZqtChipMove kind;
    long seat;
    long spot; // kZqtSpotTie, kZqtSpotBanker, kZqtSpotPlayer
    double amount;
    long stack; // 0 A, 1 B, 2 C
};

class CMiniBaccaratClientView;

class CMiniBaccaratClientTable : public CClientTableBase, public CTimer {
public:
    CMiniBaccaratClientTable();
    ~CMiniBaccaratClientTable() override;

    // Virtual operations of the client table base.
    long GetSlotCount() override { return kZqtSeats; }
    const char* GetTableType() override { return kZqtTableType; }
    long CreatePlayerGame(long seat, unsigned long playerId) override;
    long DeletePlayerGame(long seat) override;
    long ZeroTable() override;
    long ClientInit() override;
    long ClientExit() override;
    const char* GetHelpURL() override { return m_helpUrl.c_str(); }
    const char* GetHelpErrText() override { return m_helpError.c_str(); }
    // The help page and the text of its failure, from the game's script
    // (null keeps the table's own).
    void SetHelpTexts(const char* url, const char* error)
    {
        m_helpUrl = url ? url : m_helpUrl;
        m_helpError = error ? error : m_helpError;
    }
    long ExitGame() override;
    long MayLeave() override;
    long SetRoundTimer(long totalMs, long elapsedMs) override;
    long UpdatePlayerIcons() override;
    long GameHandler() override;
    long AnimHandler() override;
    long RecvTableInfo() override;
    long FinishBet() override;
    long SetOldBet() override;
    long RebetOffered() override;
    long RecvGameSpecData() override;
    long HandleDeallocate(long seat, unsigned long playerId) override;
    long HandleAllocate(long seat, unsigned long playerId, long answer) override;
    long HandleReconnectEnd() override;
    long BetHandler() override;
    long CheckIncomingBetData() override;
    long HandleTimeLeft(long ms) override;
    long IsSlotLimitReached() override;
    long EnableSlotAllocButtons() override;
    long DisableSlotAllocButtons() override;
    long ShowTableGUI(long show) override;
    long UpdateCashTexts() override;
    double GetClientPlayerTotalBet() override;
    long OptionsChanged() override;
    long PlayButtonSound() override;
    void TimerHandler(unsigned long interval) override;
    // The window's tick follows the frame: it does not end the loop's rest.
    bool EndsRest(unsigned long interval) const override;

    // The table's window (null without one: bot mode, or no screen).
    CMiniBaccaratClientView* View() const { return m_view.get(); }
    // One frame of the window; the table's timer calls it before each pass.
    long ViewPass();

    // The numbers of the table's script that the round uses: each seat's
    // camera, the cut line and the voice mode.
    void UseClientData(const TZqtClientData& data);

    // The table dialog's events (event type, control).
    void OnGuiEvent(long event, long control);

    // Betting: a press of a mouse button (1 left, 2 right; 0 none) on a
    // value of the click map. 0 only when a bet cannot be sent.
    long PressSpot(long mapValue, long button);
    long SendBet(long seat, long final);
    // Whether the bet-done button may be pressed now (also its state).
    long UpdateBetDoneButton();

    // The cut dialog: one pass of the cut card with the mouse at x (relative
    // to the deck control), over the control or not, the button down or not.
    void TrackCutCard(long mouseX, long overDeck, long buttonDown);
    long SendCutConfirmation();

    // The readers of the round; *found when the awaited packet came.
    long RecvDeal(long* found);
    long RecvWins(long* found);
    long RecvCut(long* found);
    long RecvTimeOut(long* found);

    // The player's seat, -1 without one.
    long OwnSeat() const;
    bool IsOwnSeat(long seat) const;
    double SeatCash(long seat) const;
    // Moves are drawn at their end at once while the framework replays the
    // running round (but not once a restored game's reconnect end is handled).
    bool IsReplaying() const;
    const std::string& CashText(long seat) const { return m_cashTexts[seat]; }
    // The player's last round in one line (empty when there is none): set
    // when the winners are paid, gone when the next cards are dealt.
    const std::string& OutcomeText() const { return m_outcomeText; }

    CMiniBaccaratClientPlayer records[kZqtSeats];
    TZqtTableLimits limits;
    long betSign = 0;
    TZqtTexts texts;
    TZqtCutLine cutLine { 0, 0, 312, 0 }; // the cut line of the cut dialog

    // Round state.
    long handledGameState = -1;
    long dealing = 0;
    long betChanged = 0; // a bet or rebet this round
    long betDoneEnabled = 0;
    long betsInFlight = 0; // bets sent that the server has not answered yet
    long pressLatch = 0;
    long joinButtons = 0;
    long seatLostShown = 0;
    long panelPlace = kZqtPanelDown;
    std::string seatLostText;
    long reconnectEndHandled = 0;
    long camera = 0;
    long campos[kZqtSeats] = { 0, 0, 1, 1, 2, 2 };
    long chineseMode = 0;

    // The deal: the hands of "zqt_deal".
    long playerHand[3] = { kZqtNoCard, kZqtNoCard, kZqtNoCard };
    long bankerHand[3] = { kZqtNoCard, kZqtNoCard, kZqtNoCard };
    long cardsShown = 0; // cards dealt onto the table so far
    long totalsShown = 0; // the two total texts are valid now
    long showTotals = 1; // the player's option: show them
    bool TotalsVisible() const { return totalsShown && showTotals; }
    std::string playerTotalText; // control 270
    std::string bankerTotalText; // control 271

    // The cut.
    long cuttingSeat = -1;
    long cutMode = 0;
    long cutIndex = 0;
    double cutDepth = 0;
    long cutGrabbed = 0;
    long cutButtonBefore = 0;
    long cutDropped = 0;
    long cutDroppedIndex = 0;
    TZqtCutPoint cutCard;
    long cutSent = 0; // the index sent with the last "zqt_cutconf"
    // The cut on the table: 1 while the deck's parts change places, 0 while
    // the deck goes into the shoe.
    long cutPhase = 0;

    // The table-info picture: asked for (1) or away (2) by the pointer on
    // its button, made or removed by the next tick; shown while it stands.
    long infoRequest = 0;
    long infoShown = 0;

    // What the screen would show.
    double spotShown[kZqtSeats][kZqtSpots] = {}; // 0: the spot's chips hidden
    long meterTotal = 0;
    long meterValue = 0;
    std::vector<long> samplesPlayed;
    std::vector<long> speech; // the call being played
    std::vector<std::string> chatLines;
    std::vector<std::string> scrollLines;
    std::vector<TZqtChipMove> chipMoves;
    CRoundOutcome roundOutcome;

    // The animation's counters.
    long loopSeat = 0;
    unsigned long clearAt = 0;

private:
    long FailGame(const char* text);
    void EnterGameState();
    long StartDeal();
    long EnableScreenDuringRestore();
    void PlaySample(long sample);
    void PlaySpeech(const std::vector<long>& call);
    bool SpeechDone();
    void DealerLine(const char* text);
    void ShowSpots();
    void HideSpots();
    void ShowTotals(long player, long banker);
    void HideTotals();
    long ShowSeatLost();
    long HandTotal(const long* hand, long count) const;
    // One seat of the collect, pay and return loops; 1 when it moved chips.
    long CollectSeat(long seat);
    long PaySeat(long seat);
    long ReturnSeat(long seat);
    // The outcome line: the deal begins, the winners are paid; and the line
    // put on the window.
    void OutcomeRoundStarts();
    void OutcomeRoundEnds();
    void ShowOutcome();
    // Reads every player chunk of that name in the received packet; *count
    // of them. A seat number out of the table is bad data.
    long ReadPlayerChunks(
        const char* chunk, const char* who, const std::function<long(long seat)>& read, long* count = nullptr);

    std::unique_ptr<CMiniBaccaratClientView> m_view;
    std::string m_helpUrl = "help/minibaccarat.html";
    std::string m_helpError = "The help pages cannot be opened.";
    std::string m_cashTexts[kZqtSeats];
    // A seat's result as it is shown when the winners are paid: what the
    // round brought (paid less taken) and the seat's money it came onto.
    // The money of the round arrives later; until it has, the shown cash
    // counts the result in.
    bool m_settled[kZqtSeats] = {};
    double m_settledNet[kZqtSeats] = {};
    double m_settledFrom[kZqtSeats] = {};
    std::string m_outcomeText;
};
