#pragma once
// The player's half of a caribbean stud table: the round as the server
// table announces it (game states 1 to 10), the ante and the jackpot bet,
// the call-or-fold decision with its time-out, the settlement, the jackpot
// counter that counts up to each size the server reports and the scroll
// text that advertises the jackpot and names its winners.
//
// The table runs with or without a window. Without one (bot mode: tests and
// headless play) nothing is drawn and every animation phase ends at once,
// but every packet, bet, decision and counter step is the same; the texts
// that would go to the screen are kept (counterText, chatLines, scroll
// handler) so that they can be looked at.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CBetLimitTexts.h"
#include "CCaribbeanPokerClientData.h"
#include "CCaribbeanPokerClientPlayer.h"
#include "GameTables.h"
#include "common/game/CRoundOutcome.h"
#include "common/game/cardtable/CArrow.h"
#include "common/options/CTranslate.h"
#include "common/table/client/CClientTableBase.h"
#include "corekit/ansi/CTimer.h"

class C3DMove;
class C3DMoveList;
class CBitmap;
class CCaribbeanPokerClientView;
class CCardTable;
class CDialog;
class CObject;
class CRect;
class CStatic;
class CProgress;
class CResData;
class CSampleContainer;

// Animation phases.
constexpr long kVqPhaseCoins = 1;
constexpr long kVqPhaseDealerTurn = 2;
constexpr long kVqPhaseSettle = 3;
constexpr long kVqPhaseVoice = 4;
constexpr long kVqPhaseRefused = 7;
constexpr long kVqPhaseFoldChips = 11;
constexpr long kVqPhaseFoldCards = 12;
constexpr long kVqPhaseFolds = 13;
constexpr long kVqPhaseSettleNext = 14;
constexpr long kVqPhaseToPlayer = 15;
constexpr long kVqPhaseGatherSeat = 16;
constexpr long kVqPhaseGatherDealer = 17;
constexpr long kVqPhaseSettleWait = 18;
constexpr long kVqPhaseDealerSort = 19;
constexpr long kVqPhaseDeal = 31;

// Controls of the table's windows.
constexpr long kVqWindowTable = 110;
constexpr long kVqWindowDecision = 138;
constexpr long kVqWindowIdle = 200;
constexpr long kVqWindowInfo = 300;
constexpr long kVqCtrlExit = 13;
constexpr long kVqCtrlJoin = 122;
constexpr long kVqCtrlName = 127;
constexpr long kVqCtrlTimeMeter = 132;
constexpr long kVqCtrlIcon = 140;
constexpr long kVqCtrlBubble = 145;
constexpr long kVqCtrlFrame = 180;
constexpr long kVqCtrlCall = 155;
constexpr long kVqCtrlFold = 156;
constexpr long kVqCtrlCash = 175;
constexpr long kVqCtrlRebet = 190;
constexpr long kVqCtrlIdleText = 201;
constexpr long kVqCtrlIdleClose = 202;
constexpr long kVqCtrlInfo = 301;
constexpr long kVqCtrlInfoAnte = 303;
constexpr long kVqCtrlInfoJackpot = 305;
constexpr long kVqCtrlScroll = 320;
constexpr long kVqCtrlCounter = 321;
constexpr long kVqCtrlJackpotFrame = 322;
constexpr long kVqCtrlOutcome = 323;
// The outcome line's texts in the main script: won, lost, push.
constexpr long kVqOutcomeStrings = 10230;
constexpr long kVqCtrlClose = 1002;

// The panel's chips; the second (5) is chosen at the start.
constexpr long kVqChipCount = 5;
constexpr long kVqChipValues[kVqChipCount] = { 1, 5, 25, 100, 500 };

// Samples.
constexpr long kVqSampleCallWon = 2;
constexpr long kVqSampleCard = 3;
constexpr long kVqSampleChips = 4;
constexpr long kVqSampleWarning = 5;
constexpr long kVqSampleSecondCard = 6;
constexpr long kVqSampleCoin = 7;
constexpr long kVqSampleRefused = 22;
constexpr long kVqSampleButton = 23;
constexpr long kVqSampleBetsOpen = 24;
constexpr long kVqSampleNotQualified = 25;

// Sizes of the texts from the server and the script.
constexpr size_t kVqWinnerNameSize = 200;
constexpr size_t kVqScrollTextSize = 255;
constexpr size_t kVqScrollBufferSize = 100;
constexpr size_t kVqCounterBufferSize = 500;
constexpr unsigned long kVqPopupTick = 20; // ms
constexpr long kVqIdleTextSize = 128; // the idle text's buffer without a window

// The jackpot's scroll line as a table without a window keeps it: a text
// runs for a time that grows with its length on the framework clock, as the
// window's scroll text would (one character every kMsPerChar ms, and the
// line's width once more).
class CVqScrollLine {
public:
    static constexpr unsigned long kMsPerChar = 60;
    static constexpr unsigned long kLineMs = 3000;

    long SetText(char* text);
    long Start(unsigned long interval);
    long Stop();
    long IsScrolling() const;
    const std::string& GetText() const { return m_text; }
    // The part of the running line that a display `columns` characters wide
    // shows now: the line enters from the right and has left on the left
    // when its time is up. Empty when it does not run.
    std::string Visible(long columns) const;

private:
    std::string m_text;
    unsigned long m_startedAt = 0;
    unsigned long m_duration = 0;
    bool m_running = false;
};

// The texts of the script the table uses, with their defaults.
struct TVqTexts {
    std::string winMessage = "%s won $%.2f from the jackpot!"; // 10211
    std::string counterShort = "$%10s"; // 10212
    std::string counterLong = "$%3s,%6s"; // 10213
    std::string warning = "Make your choice please!"; // 10214
    std::string mayNotLeave = "You cannot leave the table while you have a bet on it."; // 10210
    std::string tableShown = "Welcome to caribbean stud poker!"; // 10200
    std::string idleBefore = "You have sat out "; // 10208
    std::string idleAfter = " rounds."; // 10209
    std::string idleAfterOne = " round."; // 10215, when the count is 1
    // The table-info pop-up's lines of the live limits: the ante's range and
    // the jackpot bet.
    std::string infoAnte = "Ante: "; // 10220
    std::string infoAnteTo = " to "; // 10221
    std::string infoJackpot = "Jackpot bet: "; // 10222
    std::string infoJackpotPays = ", pays on a flush or better"; // 10223
};

class CCaribbeanPokerClientTable : public CClientTableBase, public CTimer {
public:
    CCaribbeanPokerClientTable();
    ~CCaribbeanPokerClientTable() override;

    // Virtual operations of the client table base.
    long GetSlotCount() override { return kVqSeats; }
    const char* GetTableType() override { return kVqTableType; }
    long CreatePlayerGame(long seat, unsigned long playerId) override;
    long DeletePlayerGame(long seat) override;
    long ZeroTable() override;
    long ClientInit() override;
    long ClientExit() override;
    const char* GetHelpURL() override { return m_helpUrl.c_str(); }
    const char* GetHelpErrText() override { return m_helpError.c_str(); }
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
    long PlayButtonSound() override;
    long OptionsChanged() override;

    // The plug-in entry's calls.
    void SetJackpotBet(double amount) { jackpotBetAmount = amount; }
    long WatchJackpotScroll();

    // The GUI events of window 110 and the game dialogs.
    static void GuiCallback(long event, long window, long control, long value, void* table);
    void OnGuiEvent(long event, long control);

    // Betting: a press of the mouse button (1 left, 2 right; 0 released) on
    // the bet area of a click-map code (0 none, 1-5 antes, 6-10 jackpot bets
    // of seats 0-4). 0 only when the player holds no seat.
    long PressBetArea(long code, long button);
    long SendBet(long seat, long final);
    long SendAction(long action, long seat);
    long SendPendingAction();
    long RestoreOldBet(long seat);
    void ResetTimeMeter();
    long UpdateBetDoneButton();
    long ShowTotalBetText();
    long ShowIdleMessage(long show);
    long DrawSeatChips(long useConfirmed, long markersOnly);
    // The player's seat: the highest-numbered seat he holds, -1 without.
    long PlayerSeat();
    long IsOwnSeat(long seat);
    // The money of a seat as the base knows it.
    double SeatMoney(long seat);
    // The seat's cash text as it shows (empty for a seat without money).
    const std::string& CashText(long seat) const { return m_cashTexts[seat]; }
    // The cash a seat shows: the money with the round's bets taken off, or
    // what the settlement has handed back so far.
    double ShownCash(long seat);
    // The player's last round in one line (empty when there is none): set
    // when the dealer's cards are gathered, gone when the next cards come.
    const std::string& OutcomeText() const { return m_outcomeText; }

    // The jackpot counter and its scroll text.
    long InitJackpotCounter(long serverInterval, long steps, long scrollInterval, const char* text);
    long InitScrollText();
    void ExitScrollText();
    long SetJackpotTarget(float size);
    long StepJackpotCounter();
    long DrawJackpotCounter();
    long QueueJackpotScroll();
    long QueueJackpotWinner(const char* name, double amount);
    void TimerHandler(unsigned long interval) override;
    // The window's tick follows the frame: it does not end the loop's rest.
    bool EndsRest(unsigned long interval) const override;
    void ShowInfoPopup();
    void HideInfoPopup();
    std::string InfoAnteLine();
    std::string InfoJackpotLine();
    // A table plays for a jackpot only when it reports one: a table of the
    // real-money road without one shows no jackpot and takes no jackpot bet.
    bool HasJackpot() const { return jackpotSize > 0; }
    // An amount in the script's currency pattern.
    std::string Currency(double amount);

    // The readers of the round.
    long RecvCard(long* found);
    long RecvTurn(long* found);
    long RecvTimeOut(long* found);
    long RecvWins(long* found);

    CDialog* TableDialog() const { return m_tableDialog; }
    CDialog* InfoPopup() const { return m_infoPopup; }
    CResData* Script() const { return m_script; }
    CCaribbeanPokerClientView* View() const { return m_view; }
    // The window's part of a pass: the table picture, texts and buttons.
    long ViewPass();

    // The card table: its pockets (0-4 the seats, 5 the dealer), the card
    // pictures (with a window) and the move lists of every card slot.
    long InitCardTable();
    long SetupMoves();
    C3DMoveList* BuildCardMove(long type, long slot, CObject* card);
    // Starts the move of the pocket's top card (at its end at once while
    // replaying or without a window); 0 when the pocket is empty.
    long AnimCard(long pocket, long turn);
    // One pass of the card table; 1 once no card moves any more.
    long WaitCards(long withMask);
    long ClearCardsStep(long* done, long seat);
    long ClearDealerStep(long* done);
    long RedrawPockets(const CRect* area);
    void DrawDiscardMask();
    // Where card slot `slot` of pocket e lies on the table.
    void CardSlot(long pocket, long slot, double* x, double* z) const;
    // Each seat's four chip spots and the dealer's chip point in the view,
    // in screen pixels.
    void ChipSpot(long seat, long spot, long* x, long* y) const;
    void DealerPoint(long* x, long* y) const;
    void PlayerPoint(long seat, long* x, long* y) const;
    long ProjectChipSpots();
    // The box around the seat's four chip spots that a pile of `height`
    // standing on the furthest of them fills.
    CRect SeatChipBox(long seat, long height) const;
    long SetCameraPosition(long view);
    // Window 110's seat controls, time meter, jackpot display and
    // table-info button to the view's places.
    void PlaceViewControls();

    // The chip statics of window 110: one a seat's spot, each with its own
    // pile picture; drawn top to bottom by the spots' y.
    long CreateChipStatics();
    void ExitChipStatics();
    long PlaceChipStatics();
    long ShowChipStatic(double amount, long seat, long spot);
    long HideChipStatic(long seat, long spot);
    CStatic* ChipStatic(long seat, long spot) const;

    std::unique_ptr<CCardTable> cardTable;
    CArrow arrow; // the table's arrow, set up for the view's camera
    // The seats' jackpot-bet marker positions of the view.
    long jackpotBetPos[kVqSeats][2] = {};
    long chipSpots[kVqSeats][4][2] = {};

    // Chat lines the table wrote ("<Dealer> ..."), also without a window.
    void DealerLine(const char* text);

    CCaribbeanPokerClientPlayer vqPlayers[kVqSeats + 1];
    TVqTexts texts;
    CBetLimitTexts limitTexts;
    TVqTableData tableData;
    CTranslate translate; // the script's currency pattern

    // Round state.
    long decidingSeat = kVqSeats;
    long pendingDecision = kVqActionNone;
    long decisionSent = 0;
    long buttonsEnabled = 0;
    long foldCounter = 0;
    long roundRunning = 0;
    long timerStarted = 0;
    long warningGiven = 0;
    long packetPocket = -1;
    long packetCount = 0;
    long packetCards[kVqHandCards] = {};
    long packetAnimated = 0;
    long cameraView = 2;
    long cardBack = 0;
    double minTable = kVqMinTable;
    double maxTable = kVqMaxTable;
    double jackpotBetAmount = 1.0;
    double displayedCash[kVqSeats] = {};
    CRoundOutcome roundOutcome;
    long outcomeSeat = -1; // the seat whose money the outcome follows
    long betsChanged = 0;
    long settlePass = 0;
    long sortPasses = 0; // passes the dealer's five cards rest before the sort
    // The settled chips stamped into the table, in their order: spot and amount.
    std::vector<std::pair<long, double>> settleStamps;
    long returnedFrom[2] = {}; // where the last pile to a player started
    unsigned long settleWaitUntil = 0;
    unsigned long coinClock = 0;
    long jpCoinDelay = 300; // ms
    long moveDelay = 500; // ms
    long stamping = 0;
    double refusedAnte[kVqSeats] = {};
    long refusedStarted = 0;
    long refusedSeat = 0;
    long sampleSequence[5] = { -1, -1, -1, -1, -1 };
    std::vector<long> samplesPlayed; // every sample asked for, in order
    long lastAction = 0; // "Action" last sent (tests and the log)
    std::string idleText; // the idle window's text as last set
    long meterTotal = 0; // the time meter's range (ms), also without a window
    long meterValue = 0;
    long actionFailed = 0; // a decision that did not go out

    // Betting state.
    long pressFlag = 0;
    long blinkPhase = 0;
    unsigned long blinkClock = 0;
    long rebetUsed = 0;
    long ownSeatCount = 0;
    long maxNumHands = 5;
    long joinButtons = 0;
    long iconsFrozen = 0;
    long idleShown = 0;
    long decisionShown = 0; // window 138 is in its place

    // The jackpot counter.
    long serverUpdateInterval = 0;
    long counterSteps = 0;
    long scrollInterval = 0;
    char scrollText[kVqScrollTextSize + 1] = {};
    float displayedJackpot = 0;
    float stepIncrement = 0;
    long stepsDone = 0;
    unsigned long counterInterval = 0;
    long firstReport = 1;
    unsigned long firstScrollDelay = 0;
    double jackpotSize = 0;
    long scrollState = 0;
    long popupRequest = 0;
    long counterShown = 1;
    char counterText[kVqCounterBufferSize + 1] = {};
    CScrollHandler jackpotScroll;
    CVqScrollLine scrollLine;
    std::vector<std::string> chatLines;

private:
    long StartRound();
    long OpenDecision();
    long DecidePass();
    long FailGame(const char* text);
    long ReadCardItems(CKCBL& packet, const char* who, long* count, long* cards);
    long RecvJackpotSize(CKCBL& packet, const char* who);
    long ApplyJackpotSize(double size, const char* who);
    void PlaySample(long sample);
    long DealNextCard();
    long FinishPacket();
    long StartHandVoice(long seat);
    long VoicePass();
    long FoldStep();
    long SettleNextSeat();
    long SettleStep(long seat, long* done);
    long EndSettlePass(long seat, long* done);
    long StampSettledChips(long seat, long pass);
    void StartVoiceSequence();
    long MoveBetsOnTableToPlayers(long* done, long seat);
    void ClearSeatChips(long seat, double amount);
    long ReturnRefusedBetsStep(long* done);
    long PhaseEnd();
    // The outcome's two ends: the deal begins, the dealer's cards are gone.
    void OutcomeRoundStarts();
    void OutcomeRoundEnds();
    long GatherStep(long pocket, long* done);
    void StartGatherMove(long pocket, long n);
    bool CardsAtOnce() const;
    long LoadScript();
    CProgress* TimeMeter();
    long IdleTextSize();
    void SetIdleText(const char* text);
    long InitWindow();
    void ExitWindow();
    void ReadTexts();
    void InitSounds();

    CDialog* m_tableDialog = nullptr;
    CDialog* m_decisionDialog = nullptr;
    CDialog* m_idleDialog = nullptr;
    CDialog* m_infoPopup = nullptr; // window 300 while the mouse rests on 301
    std::string m_infoLines[2]; // the pop-up's lines of the limits
    CResData* m_script = nullptr;
    std::string m_outcomeText;
    CCaribbeanPokerClientView* m_view = nullptr;
    CSampleContainer* m_samples = nullptr; // with a music object only
    long m_sequenceStarted = 0;
    long m_decisionWasShown = -1;
    long m_idleWasShown = 0;
    long m_idleY = 0; // the idle window's place in the script
    long m_buttonsWereEnabled = -1;
    bool m_gui = false;
    std::string m_currencyPattern;
    std::string m_helpUrl;
    std::string m_helpError;
    std::string m_cashTexts[kVqSeats];
    long m_clearStep = 0;
    long m_chipSlide = 0; // a pile of chips slides in the window
    // The card table's moves, made once and owned here; the scratch list
    // carries one gathering step.
    std::vector<std::unique_ptr<C3DMove>> m_moves;
    std::vector<std::unique_ptr<C3DMoveList>> m_lists;
    std::unique_ptr<C3DMoveList> m_scratch;
    std::unique_ptr<C3DMove> m_gatherMove;
    std::unique_ptr<CObject> m_flying; // the gathered card that moves
    CObject* m_flyingSource = nullptr; // the pocket's object it was cloned from
    std::unique_ptr<CObject> m_discarded; // the last card in the discard tray
    long m_gatherDone = 0;
    std::unique_ptr<CBitmap> m_discardMask;
    std::unique_ptr<CBitmap> m_winBitmap; // the pile of a seat's return
    std::unique_ptr<CStatic> m_chipStatics[kVqSeats][4];
    std::unique_ptr<CBitmap> m_chipPictures[kVqSeats][4];
};
