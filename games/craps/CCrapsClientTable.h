#pragma once
// The player's half of a craps table: the round as the server table
// announces it (the shooter's question and throw style, the dice, the wins),
// the bets on the 66 positions of the layout with the checks of the table's
// limits, the rebet and the final table, and the settlement of each roll on
// the layout (the puck, the lost chips, the won chips, the come and don't
// come moves).
//
// The table plays without a window (bot mode: tests and headless play):
// nothing is drawn and every chip move ends at once, but every packet, bet,
// answer and settlement step is the same; what would go to the screen is
// kept (dealer lines, samples, shown cash) so that it can be looked at.
//
// The server's state is the truth: the table information the server sends
// for the player's own seat replaces what the client holds, so a change the
// server refused or corrected is never shown as placed.

#include <memory>
#include <string>
#include <vector>

#include "CCrapsClientPlayer.h"
#include "CCrapsLimits.h"
#include "GameTables.h"
#include "common/game/CRoundOutcome.h"
#include "common/table/client/CClientTableBase.h"
#include "corekit/ansi/CTimer.h"

class CCrapsClientView;
class CCrapsClientWindow;
class CKCBL;
class COptions;

// Animation states of the client (BeginAnimation).
constexpr long kJzAnimStick = 2;
constexpr long kJzAnimServe = 7;
constexpr long kJzAnimThrow = 8;
constexpr long kJzAnimCall = 9;
constexpr long kJzAnimPuck = 10;
constexpr long kJzAnimDigest = 11;
constexpr long kJzAnimLosses = 12;
constexpr long kJzAnimWins = 13;
constexpr long kJzAnimCome = 14;
constexpr long kJzAnimDontCome = 15;

// The won chips' steps (the settlement's sub-state while they are paid).
constexpr long kJzPaySearch = 0;
constexpr long kJzPaySeat = 4;
constexpr long kJzPayPause = 5;
constexpr long kJzPayArrived = 6;

// Game state 8: the table information between the throws.
constexpr long kJzGameTableInfo = 8;

// The table's options (module level).
constexpr long kJzOptionFirst = 421000;
constexpr long kJzOptionDealer = 421000; // the dealer's lines in the chat
constexpr long kJzOptionAutoStyle = 421001; // throw with a random style
constexpr long kJzOptionMarkers = 421002; // on and off markers
constexpr long kJzOptionBuyWorking = 421003;
constexpr long kJzOptionPlaceWorking = 421004;
constexpr long kJzOptionComeOddsWorking = 421005;
constexpr long kJzOptionHardWorking = 421006;
constexpr long kJzOptionPassDice = 421007; // never shoot
constexpr long kJzOptionCount = 8;
constexpr long kJzOptionDefaults[kJzOptionCount] = { 1, 0, 1, 0, 0, 0, 0, 0 };

// Samples.
constexpr long kJzSampleDiceOut = 11;
constexpr long kJzSamplePointIs = 13;
constexpr long kJzSampleComeOut1 = 14;
constexpr long kJzSampleComeOut2 = 15;
constexpr long kJzSampleTimeWarning = 36;
constexpr long kJzSampleChips = 37;
constexpr long kJzSampleCorrected = 39;
constexpr long kJzSampleButton = 40;
constexpr long kJzSampleDieWall = 42;
constexpr long kJzSampleDieCloth = 43;
constexpr long kJzSampleDieRest = 34;
constexpr long kJzSampleDieTaken = 41;

// The three throw styles' numbers of dice paths the client knows.
constexpr long kJzClientPaths[kJzShootStyles] = { kJzDicePaths, kJzDicePaths, kJzDicePaths };

// The leave flow: the question asked, answered, the leave sent.
constexpr long kJzLeaveNone = 0;
constexpr long kJzLeaveAsk = 1; // the question goes up next pass
constexpr long kJzLeaveAsked = 2; // the question is up
constexpr long kJzLeaveNow = 3; // the leave goes out next pass
constexpr long kJzLeaveSent = 4;
constexpr long kJzLeaveStay = 5; // the question comes down next pass

// The status window of the player's bets and wins.
constexpr long kJzStatusClosed = 0;
constexpr long kJzStatusOpen = 1; // opens next pass
constexpr long kJzStatusShown = 2;
constexpr long kJzStatusFill = 3; // filled again next pass
constexpr long kJzStatusClose = 4; // closes next pass

// The dealer's call of a throw: the text of the roll code on from these, on
// a come-out roll, during a point and when the point is made.
constexpr long kJzStringCallComeOut = 11099;
constexpr long kJzStringCallPoint = 11119;
constexpr long kJzStringCallMade = 11137;

// The dealer's line when the player would leave during a roll.
constexpr long kJzStringMayNotLeave = 10210;
// The seat texts after a roll: "Won" and "Lost" before the amount, "Even".
constexpr long kJzStringSeatWon = 10211;
constexpr long kJzStringSeatLost = 10212;
constexpr long kJzStringSeatEven = 10213;
// The player's roll in one line: won, lost and even from here on; the
// amount written with the currency pattern.
constexpr long kJzStringOutcome = 10214;
constexpr long kJzCtrlOutcome = 186;
constexpr long kJzStringCurrency = 10800;
// The removed window's text: these two around the table's idle rounds.
constexpr long kJzStringIdleBefore = 10208;
constexpr long kJzStringIdleAfter = 10209;
// The text after a count of one round (the one above speaks of rounds).
constexpr long kJzStringIdleAfterOne = 10230;

// The window's frames: one every 20 ms.
constexpr unsigned long kJzWindowTick = 20;

class CCrapsClientTable : public CClientTableBase, public CTimer {
public:
    CCrapsClientTable();
    ~CCrapsClientTable() override;

    // Virtual operations of the client table base.
    long GetSlotCount() override { return kJzSeats; }
    const char* GetTableType() override { return kJzTableType; }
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
    long MayLeave() override;
    // The player closes the table: during a roll the dealer says he must
    // stay; with chips on the layout he is asked first; else he leaves.
    long ExitGame() override;
    long SetRoundTimer(long totalMs, long elapsedMs) override;
    long UpdatePlayerIcons() override { return 1; }
    long GameHandler() override;
    long AnimHandler() override;
    long RecvTableInfo() override;
    // One seat's part of a table information packet: its whole table or one
    // position. The seat's cash follows its bets at once, as the player's
    // own does while he lays chips (not while a settlement moves them).
    long ReadSeatChunk(CKCBL& packet, long seat, unsigned long id, bool oldTables, bool* marked);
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
    long EnableSlotAllocButtons() override
    {
        joinButtons = removedShown ? 0 : 1;
        return 1;
    }
    long DisableSlotAllocButtons() override
    {
        joinButtons = 0;
        return 1;
    }
    void TimerHandler(unsigned long interval) override;
    // The window's tick follows the frame: it does not end the loop's rest.
    bool EndsRest(unsigned long interval) const override;
    // The table's window; null without one (bot mode, tests).
    CCrapsClientWindow* Window() const { return m_window.get(); }
    long ShowTableGUI(long show) override;
    double GetClientPlayerTotalBet() override;
    long PlayButtonSound() override;
    // The options window closed: the base stores the options and follows
    // the music switch; the table's samples follow the sound switch.
    long OptionsChanged() override;

    // The first seat the player holds, -1 without one.
    long OwnSeat();

    // --- bets ---
    // 1 when the seat's position may be raised (add 1) or lowered (add 0) now.
    long MayChangeBet(long seat, long position, long add);
    // The position an area code of the click map names for the seat (the
    // left button decides in the don't pass area); -1 for none.
    long AreaPosition(long code, long seat, long leftButton);
    // A press of the mouse on an area code (button 1 left, 2 right, 0 none):
    // what BetHandler does with the mouse. A held button acts once.
    long PressArea(long code, long button);
    long SendBetData(long seat, const double* bets, long final);
    long SendBetPosition(long seat, const double* bets, long position);
    long UpdateBetDoneButton();
    // The whole chips of a stack of the amount (500s down to 1s).
    static long CountChips(double amount);
    // A seat's text for the roll of its undigested win table; empty when
    // none of its bets was decided.
    std::string SeatResultText(const CCrapsClientPlayer& record);

    // --- the round ---
    // The shooter's answers (the buttons of the shooter question and the
    // throw style).
    void AnswerShooter(long shoot);
    void ChooseStyle(long style);
    // The come-out flag after a throw of total t, the point before it and the
    // flag before it.
    static long NextComeOut(long total, long previousPoint, long comeOut);
    // The two path numbers made the client's own: each modulo the style's
    // number of paths, the second moved on by one when both are equal.
    static void OwnPaths(long* paths, long pathCount);
    // The stickman's call of a throw (the point is the one it was thrown
    // on): its samples in order.
    static std::vector<long> CallSequence(long die1, long die2, long comeOut, long point);

    // --- settlement steps (1 when done) ---
    long PuckStep(long mode);
    long CollectLosses();
    long PayWins();
    long MoveComeBets();
    long MoveDontComeBets();

    // The sound of a die on its path: kind 1 the wall, 2 the cloth, 3 the
    // die coming to rest, 4 the stick taking it up; other kinds play
    // nothing.
    void PlayPathSound(long kind);

    // A dealer's line in the chat ("<Dealer> text") when the dealer's
    // messages are switched on or the line is forced; 0 for a null text.
    long AddDealerMessage(const char* text, long force = 0);
    // An announcement of the round in the scroll window.
    void Announce(const char* text);
    // A text of the table's script; the fallback without a window.
    const char* Text(long id, const char* fallback);

    // --- the removed window ---
    // The table took the player's last seat: the window says so, with the
    // table's idle rounds, and no seat is offered until it is closed.
    void ShowRemoved();
    // Its OK button.
    void CloseRemoved();

    // --- leaving and the status window ---
    // The answer to the leave question: 1 leave, 0 stay.
    void AnswerLeave(long leave);
    // The status window's button: open it when closed, close it when open.
    void ToggleStatus();
    // One step of each, once a pass.
    void LeaveStep();
    void StatusStep();
    // The popup follows the mouse on the table information button.
    void PopupStep();

    CCrapsClientPlayer jzPlayers[kJzSeats];
    CCrapsLimits limits;
    long options[kJzOptionCount] = { kJzOptionDefaults[0], kJzOptionDefaults[1], kJzOptionDefaults[2],
        kJzOptionDefaults[3], kJzOptionDefaults[4], kJzOptionDefaults[5], kJzOptionDefaults[6], kJzOptionDefaults[7] };
    long Option(long id) const { return options[id - kJzOptionFirst]; }
    // The table's options in the store with their defaults, for this game
    // only, where the player has none yet (null: nothing); the number added.
    static long AddOptionDefaults(COptions* store);
    // The table's switches follow the store; an option the store lacks
    // keeps its switch.
    void ReadOptions(COptions* store);

    // Round variables.
    long dice[2] = {};
    long diceTotal = 0;
    long shownDice[2] = {};
    long shownSum = 0;
    long point = 0;
    long previousPoint = 0;
    long comeOut = 1;
    long shooter = 0;
    long shootResponse = -1;
    long throwStyle = -1;
    long dicePaths[2] = {};
    // The number of dice paths of each throw style the client draws (the
    // script's, once a window shows the table).
    long pathCounts[kJzShootStyles] = { kJzClientPaths[0], kJzClientPaths[1], kJzClientPaths[2] };
    long betSign = 0;
    long gameRunning = 0;
    long bettingStarts = 1;
    long betsOnTable = 0;
    long cashLive = 1;
    long timeWarningGiven = 0;
    long timeBarEmptied = 0;
    long bettingAllowed = 1;
    long leaveState = kJzLeaveNone;
    long removedShown = 0;
    std::string removedText;
    long statusState = kJzStatusClosed;
    // The table information popup: 0 closed, 1 open it, 3 open, 2 close it.
    long popupState = 0;
    long view = 0;
    long joinButtons = 0;
    long latch = 0;
    long changedMark = 0;
    long betDoneEnabled = 0;
    long shooterMarks[kJzSeats] = {};
    // Beside each seat, what the last roll brought it ("Won $7.00"), from
    // the win message to the next round; shown with the dealer's messages.
    std::string seatTexts[kJzSeats];
    // What the last roll that decided a bet of the player brought him, in
    // one line ("You win $22.00"), from its settlement to the next throw.
    const std::string& OutcomeText() const { return m_outcomeText; }
    // The amount every stack shows in the layout's test mode; the mouse
    // buttons raise and lower it.
    double testAmount = 1.0;
    // One press of the test mode: the left button raises the test amount,
    // the right lowers it.
    void ChangeTestAmount(bool left);
    // The shooter question (270) and the throw style (280) are up.
    long shooterAsked = 0;
    long styleAsked = 0;
    long answerSent = 0;
    long styleSent = 0;
    // Settlement counters.
    long subState = 0;
    long passCounter = 0;
    long positionCounter = 0;
    long currentPosition = 0;
    long currentSeat = 0;
    double movingAmount = 0;
    long movingSeat = -1; // the seat whose come or don't come chips slide
    double stakes[kJzSeats] = {};
    double lastLossStack = 0; // the last stack of lost chips sent to the dealer
    // What the screen would show.
    double shownCash[kJzSeats] = {};
    long meterTotal = 0;
    long meterValue = 0;
    std::vector<long> samplesPlayed;
    std::vector<std::string> dealerLines;
    std::vector<std::string> announcements;

private:
    // The player's seat's part of the roll whose win table has just come
    // (before it is digested): the line the settlement will show.
    void TakeRollOutcome();
    CRoundOutcome m_rollOutcome;
    std::string m_pendingOutcome;
    std::string m_outcomeText;

    std::unique_ptr<CCrapsClientWindow> m_window;
    std::string m_helpUrl = "help/craps.html";
    std::string m_helpError = "The help pages cannot be opened.";
    long GetWin(long* found);
    long GetDices(long* found);
    long RecvTimeOut(long* found);
    long RecvShootRequest(long* found);
    long RecvShooter(long* found);
    long ReadOldDice(CKCBL& packet);
    long SendShootState(const char* item, long value);
    long StartGame();
    long EndSettlement();
    void ShowCashOffTheLayout();
    void FollowSeatBets(long seat);
    // The settlement's chip moves: the view when the table has a window.
    CCrapsClientView* View() const;
    bool ChipsMoving();
    void StartChips(double amount, long fromX, long fromY, long toX, long toY, long steps);
    void RedrawLayout();
    long MoveBets(long from, double CCrapsClientPlayer::*amount, long CCrapsClientPlayer::*target, long steps);
    long CheckSeatBets(long seat, long final, long fix, double* total);
    void PlaySample(long sample);
    void StartSequence(const std::vector<long>& samples);
    // The next packet of the table node when its first item is `first` (or
    // the packet holds `holds`); a packet without it is dropped.
    long TakePacket(const char* holds, bool* taken);
};
