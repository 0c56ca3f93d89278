#pragma once
// The player's half of a keno table: five seats around a board of 80
// numbers. The seated player picks 2 to 10 numbers with the mouse, chooses
// one of three stake values and one of three play lengths and starts a
// play; the server draws 20 numbers every round-speed period and tells every
// client each seat's record. The client shows the draw on the sign (the
// ball stops, the sign is swept, the twenty numbers light one by one) and,
// when it has been shown, tells the server it is ready for the next.
//
// The table runs without a window (bot mode: tests and headless play):
// nothing is drawn, but every message, pick, play and presentation step is
// the same, and what would go to the screen is kept (the sign's numbers and
// round, the own window shown or not, the samples asked for, the scroll and
// chat lines) so that it can be looked at.
//
// Money: the server is the truth. A play is sent only when the picks, the
// stake and the player's cash allow it (the server would refuse it and drop
// the player); the seat's cash and the play's totals shown are the server's,
// rounded to whole cents.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CKenoNumbers.h"
#include "CKenoPlayer.h"
#include "CKenoPresentation.h"
#include "GameTables.h"
#include "xKenoPanelTexts.h"
#include "common/game/CRoundOutcome.h"
#include "common/table/client/CClientTableBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/ansi/CTimer.h"

// GUI controls of the room.
constexpr long kQkCtrlServerMsg = 13;
constexpr long kQkCtrlScrollLeft = 201;
constexpr long kQkCtrlScrollRight = 202;
constexpr long kQkCtrlClose = 1002;
constexpr long kQkCtrlJoinFirst = 1014;
constexpr long kQkCtrlNumberBase = 1200; // numbers 1 to 80: 1201 to 1280
constexpr long kQkCtrlPlayFirst = 1282;
constexpr long kQkCtrlValueFirst = 1286;
constexpr long kQkCtrlLeave = 1289;
// The player's last draw in one line.
constexpr long kQkCtrlOutcome = 1297;
// Its texts (won, lost, even) and the currency pattern of its amount.
constexpr long kQkOutcomeStrings = 10206;
constexpr long kQkCurrencyString = 10800;

// The framework's GUI events the room takes.
constexpr long kQkEventPressed = 2;
constexpr long kQkEventRadio = 6;

// Samples of a seat's container and of the result container.
enum EQkSeatSample : long {
    kQkSampleButton = 0,
    kQkSamplePick = 1,
    kQkSampleValue = 2,
    kQkSamplePlay = 3,
    kQkSampleSeat = 4,
    kQkSampleHits = 5,
    kQkSampleWon = 6,
};
enum EQkResultSample : long {
    kQkResultReveal = 0,
    kQkResultPlayed = 1,
    kQkResultLastRound = 2,
    kQkResultWon = 3,
};
// Containers: the five seats', then the draw's, the result's and the
// caller's (number n's call is sample n - 1).
constexpr long kQkContainerDraw = kQkSeats;
constexpr long kQkContainerResult = kQkSeats + 1;
constexpr long kQkContainerCalls = kQkSeats + 2;
constexpr long kQkContainers = kQkSeats + 3;

// The room's windows: three remote windows around the reference seat.
constexpr long kQkRemoteWindows = 3;

// The texts of the script the table uses, with their defaults.
struct TQkClientTexts {
    std::string welcome = "Welcome to keno!"; // 10200
    std::string mayNotLeave = "You cannot leave the table while you have rounds to play."; // 10203
    std::string pickRefused = "You can pick at most 10 numbers."; // 10205
};

// The paced steps of the room (ms).
struct TQkClientTimes {
    TQkPresentationTimes sign { 60, 600, 200 };
    uint32_t waitRoundEnd = 2000;
};

// One sample asked for: its container and index.
struct TQkSamplePlayed {
    long container;
    long sample;
    bool operator==(const TQkSamplePlayed&) const = default;
};

class CCommNode;
class CKenoClientView;
struct TQkSeatRecord;

class CKenoClient : public CClientTableBase, public CTimer {
public:
    CKenoClient();
    ~CKenoClient() override;

    // Virtual operations of the client table base.
    long GetSlotCount() override { return kQkSeats; }
    const char* GetTableType() override { return kQkTableType; }
    long CreatePlayerGame(long, unsigned long) override { return 1; }
    long DeletePlayerGame(long) override { return 1; }
    long ZeroTable() override { return 1; }
    long ClientInit() override;
    long ClientExit() override;
    const char* GetHelpURL() override { return helpUrl.c_str(); }
    const char* GetHelpErrText() override { return helpError.c_str(); }
    long ExitGame() override;
    long MayLeave() override;
    long SetRoundTimer(long, long) override { return 1; }
    long UpdatePlayerIcons() override;
    long GameHandler() override;
    long AnimHandler() override;
    long RecvTableInfo() override { return 1; }
    long FinishBet() override { return 1; }
    long RecvGameSpecData() override;
    long HandleDeallocate(long seat, unsigned long playerId) override;
    long HandleAllocate(long seat, unsigned long playerId, long answer) override;
    long HandleReconnectEnd() override;
    long BetHandler() override { return 1; }
    long CheckIncomingBetData() override { return 1; }
    long HandleTimeLeft(long) override { return 1; }
    long IsSlotLimitReached() override { return HaveSlot(); }
    long EnableSlotAllocButtons() override;
    long DisableSlotAllocButtons() override;
    long ShowTableGUI(long show) override;
    long UpdateCashTexts() override;
    long IsNotRoundBased() override { return 1; }
    long OptionsChanged() override;
    long PlayButtonSound() override;
    void TimerHandler(unsigned long interval) override;

    // The room's window (null without one: bot mode, or no screen).
    CKenoClientView* View() const { return m_view.get(); }

    // The room's window events (event, window, control, value).
    void OnGuiEvent(long event, long control);

    // The player's actions; each needs the player seated (0 otherwise) and
    // returns 0 with the current error when it is refused.
    long ToggleNumber(long number);
    long SetValueIndex(long index);
    long SetPlayIndex(long index);
    long Leave();
    // The room scrolled to view position p (0 to 4).
    long Scroll(long position);

    // One packet of the table node at most (1 when none waits).
    long ProcessIncomingData();
    // One frame of the presentation and of the round's end at the clock's
    // time.
    void PresentationPass(uint32_t now);

    // The player's seat, -1 without one.
    long OwnSeat() const;
    bool IsOwnSeat(long seat) const { return seat >= 0 && seat == OwnSeat(); }
    // The seat the room is turned to: the own seat, else the view position.
    long ReferenceSeat() const;
    // The seat shown in remote window w (-1 for none), and the window of a
    // seat (-1 for none).
    long WindowSeat(long window) const;
    long SeatWindow(long seat) const;
    // Whether a play of the own seat at play index i may be sent now: the
    // own window shown, the seat idle with 2 to 10 picks, the stake times
    // the rounds within its cash.
    bool CanPlay(long index) const;
    // The same for any seat: a player sits there, idle, with 2 to 10 picks
    // and the cash for its stake times the play's rounds.
    bool CanSeatPlay(long seat, long index) const;
    // The lamps of remote window w: play lamp i is lit while its seat could
    // play i's rounds, value lamp i while i is its seat's stake; a free
    // seat's lamps are dark.
    bool IsPlayLampLit(long window, long index) const;
    bool IsValueLampLit(long window, long index) const;
    // A window whose seat stands free runs its attract lamps, to invite a
    // player; they stop as one sits down.
    bool IsAttractRunning(long window) const;
    // The seat's cash as the table knows it (-1.0 unknown).
    double SeatCash(long seat) const;
    // Where a seat's sounds come from: left or right of the seat the room
    // is turned to, 64 a seat; the draw's sound from the sign's side.
    long SeatPan(long seat) const { return (seat - ReferenceSeat()) * 64; }
    long DrawPan() const { return signSide == 0 ? -32 : 32; }
    // Whether a player sits at the seat.
    bool IsSeatTaken(long seat) const;
    // How number index i (0 to 79) shows on the seat's board: picked, or
    // hit once the sign has revealed it (before that a hit would tell the
    // draw ahead of the sign); normal for no pick or no player.
    long SeatNumberState(long seat, unsigned long index) const;
    // What the seat in remote window w does, in words: free, its rounds
    // left, what its play won, or only its number.
    std::string WindowStatusText(long window) const;
    // Nothing sounds while the framework replays the table.
    bool IsReplaying() const { return reconnecting != 0; }

    // The game's limits (from the server's game-spec data).
    unsigned long roundSpeed = 0;
    double values[kQkValues] = {};
    unsigned long valueDefaultIndex = 0;
    unsigned long playTimes[kQkPlayLengths] = {};
    double payTable[kQkPayTableSize] = {};
    bool specReceived = false;

    CKenoPlayer records[kQkSeats];
    CKenoNumbers tableNumbers; // the last draw, in draw order
    unsigned long roundNumber = 0;
    long viewPosition = 2;
    long startPlayer = 2;
    long signSide = 0;
    // 0 at rest, 1 the seated player's panel, 2 the seat choice (the
    // control window with the scroll buttons and its text slid in), and
    // whether the change slides.
    long panelMode = 0;
    bool panelSlides = false;
    // The seat choice window, made by the panel (which may move it until
    // its own end).
    CDialog controlDialog;
    bool replayEnded = false;

    TQkClientTexts texts;
    TQkClientTimes times;
    TQkFormats formats { "%.2f%s", "%ld%s", "%.2f" };
    std::string helpUrl;
    std::string helpError;

    // What the room would show.
    long sign[kQkNumbers] = {}; // the sign's number states
    std::string signRound = "---";
    long shownRound = -1; // the last round shown whole
    long drawsShown = 0;
    bool ownShown = false;
    bool signBallRunning = false;
    bool drawSampleLooping = false;
    std::string cashTexts[kQkRemoteWindows];
    // The wins each seat was told of outside the replay (its board
    // flashes its win once the draw has been shown).
    long winsTold[kQkSeats] = {};
    // What each seat's last winning round won (whole cents).
    double lastWin[kQkSeats] = {};
    // What the player's last draw brought him less its stake, in one line
    // ("You win $2.00"), from the moment the draw has been shown whole
    // until the next draw.
    const std::string& OutcomeText() const { return m_outcomeText; }
    std::vector<TQkSamplePlayed> samplesPlayed;
    std::vector<std::string> scrollLines;
    std::vector<std::string> chatLines;
    long readiesSent = 0;

    CKenoPresentation presentation;

private:
    long FailWith(const char* text);
    void PlaySeatSample(long seat, long sample, bool quietInReplay = true);
    void PlayResultSample(long sample);
    void ScrollText(const std::string& text);
    void TogglePan();
    void SetPanelMode(long mode, bool animated);
    void PresentationDone(long round);
    long TakeSeatRecord(long seat, const TQkSeatRecord& record);
    long ReadHideShow();
    long ReadDraw();
    // A private section of that name for the own seat (seat 0 for a
    // watcher) with the items; the texts of the init, enter, exit and send
    // failures.
    long SendSection(const char* name, const char* const* failTexts, const std::function<long(CCommNode&)>& items);
    long SendNumbersToServer(long sound);
    long SendValueIndexToServer(long sound);
    long SendPlayToServer(long index, long sound);
    long SendPresentationReadyToServer();
    long SendSendAllPlayersData(bool includeMe);
    long SendShowPlayer(bool show);

    std::unique_ptr<CKenoClientView> m_view;
    bool m_roundEndPending = false; // the play's last draw is still being shown
    CRoundOutcome m_drawOutcome;
    std::string m_pendingOutcome; // shown once its draw has been shown
    std::string m_outcomeText;
    bool m_roundEndWaiting = false;
    uint32_t m_roundEndAt = 0;
    long m_revealSounded = -1;
};
