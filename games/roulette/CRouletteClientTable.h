#pragma once
// The player's half of a roulette table: the four seats, the chips laid and
// taken off the layout (each checked against the table's limits before it is
// sent), the finish and the previous round's bet, the French call bets laid
// as a whole, what the server says of every seat, and the spin: the wheel
// runs until the ball rests in the pocket of the number the server drew,
// the layout shows the stakes that won, the croupier calls the number, the
// result texts and the history appear and the winnings move to the seats.
//
// The table runs without a window too (bot mode: tests and headless play):
// nothing is drawn and every move ends at once, but every packet, bet and
// step of the spin is the same, and what would go to the screen is kept
// (texts, chat lines, the samples asked for, the handouts) so that it can be
// looked at.
//
// Money: the server is the truth. A stake the server refused is put back to
// what the server's answer says stands (its "SuccessFlag" is read); every
// amount shown is in whole cents.

#include <memory>
#include <string>
#include <vector>

#include "CRouletteClientSeats.h"
#include "CRouletteHistoryLed.h"
#include "CRouletteLimits.h"
#include "CRouletteResultSteps.h"
#include "CRouletteWheel.h"
#include "GameTables.h"
#include "common/game/CRoundOutcome.h"
#include "common/table/client/CClientTableBase.h"
#include "corekit/ansi/CTimer.h"

class CRouletteCallBetForm;
class CRouletteClientView;
class CRouletteLayout;

// Samples of the table (besides the number calls, xRouletteResult.h).
constexpr long kWqSampleNewRound = 38;
constexpr long kWqSampleRolling = 39;
constexpr long kWqSampleFalling = 40;
constexpr long kWqSampleLastCall = 46;
constexpr long kWqSampleChip = 47;
constexpr long kWqSampleRefused = 49;
constexpr long kWqSampleChipsMoving = 50;
constexpr long kWqSampleButton = 51;

// The bet time left (ms) at which the last call sounds.
constexpr long kWqLastCallMs = 3000;
// The window's tick: once a frame.
constexpr unsigned long kWqViewTick = 20;
// The wheel's own timer between spins.
constexpr unsigned long kWqWheelTick = 40;
// The table window's line of the player's last spin, and its texts in the
// main script (won, lost, push).
constexpr long kWqCtrlOutcome = 134;
constexpr long kWqOutcomeStrings = 10221;
// The outcome of a spin that gave back as much as was staked.
constexpr const char* kWqBreakEvenText = "You break even";

// The round's timings the script may change (in ms).
struct TWqTimings {
    long spinStart = 5000; // "SPINSTARTTIME": the ball is launched
    long sayWait = 1600; // "SAYWAITTIME": the call
    long winWait = 2400; // "WINWAITTIME": the pause before the next round
};

// One seat's winnings moved from the dealer to the seat.
struct TWqHandout {
    long seat;
    double amount; // payout less the returned stakes
};

class CRouletteClientTable : public CClientTableBase, public CTimer {
public:
    CRouletteClientTable();
    ~CRouletteClientTable() override;

    // Variant operations, in slot order.
    // Once a loop pass, before the table's own pass: the French table's
    // windows of call bets and neighbours.
    virtual void VariantHandler() { }
    virtual long GetStraightPosition(long number) const;
    virtual long GetPocketCount() const { return m_variant->pockets; }
    virtual long GetSampleCount() const { return m_variant->sampleCount; }
    virtual long GetTablePictureId() const { return 10300; }
    virtual long GetLayoutMapId() const { return 10301; }
    virtual const char* GetOptionsScript() const { return m_variant->optionsScript; }
    virtual const char* GetMainScript() const { return m_variant->mainScript; }
    virtual const char* GetLimitsScript() const { return m_variant->limitsScript; }
    virtual long PreInitTable() { return 1; }
    virtual long GetSpinFrameCount() const { return m_variant->spinFrames; }
    virtual long GetDropFrameCount(long direction) const;

    const TWqVariant& Variant() const { return *m_variant; }
    const CRouletteLayout& Layout() const { return *m_layout; }

    // The table base's operations.
    long GetSlotCount() override { return kWqSeats; }
    const char* GetTableType() override { return m_variant->tableType; }
    long CreatePlayerGame(long seat, unsigned long playerId) override;
    long DeletePlayerGame(long seat) override;
    long ZeroTable() override;
    long ClientInit() override;
    long ClientExit() override;
    long ExitGame() override;
    long MayLeave() override;
    long SetRoundTimer(long range, long value) override;
    long UpdatePlayerIcons() override;
    long GameHandler() override;
    long AnimHandler() override;
    long RecvTableInfo() override;
    long FinishBet() override;
    long SetOldBet() override;
    long RebetOffered() override { return OldBetOffered() ? 1 : 0; }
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
    // The help pages' address and the text shown when no browser opens them,
    // from the main script ("" without a window or a web address).
    const char* GetHelpURL() override;
    const char* GetHelpErrText() override;
    void TimerHandler(unsigned long interval) override;

    // The table's window (null without one).
    CRouletteClientView* View() const { return m_view.get(); }

    // The table window's and the panel's events (event type, control).
    virtual void OnGuiEvent(long event, long control);
    // A window of call bets is open: the layout takes no chip and the
    // player stays at the table.
    virtual bool CallWindowOpen() const { return false; }
    // The buttons that open the call-bet windows may be pressed now.
    bool CallButtonsOffered() const;

    // A press of a mouse button (EWqButton) over a bet position (0: none):
    // one chip laid or taken off, sent when the limits pass it. 0 only when
    // a chip cannot be sent.
    long PressPosition(long position, EWqButton button);
    // A call or neighbour bet of the French windows laid as a whole on the
    // player's table and sent; 1 when laid (or refused with the dealer's
    // message), 0 when it cannot be sent.
    long LayCallBet(const CRouletteCallBetForm& form);
    // The finish button may be pressed now.
    bool FinishOffered() const;
    // The old-bet buttons are offered now.
    bool OldBetOffered() const;

    // The player's seat, -1 without one.
    long OwnSeat() const;
    bool IsOwnSeat(long seat) const;
    double SeatCash(long seat) const;

    CRouletteClientSeats seats;
    CRouletteLimits limits;
    CRouletteHistoryLed history;
    TWqTimings timings;
    std::unique_ptr<CRouletteWheel> wheel;
    std::unique_ptr<CRouletteResultSteps> result;

    // Round state.
    long betSign = 0;
    long wheelDirection = 0;
    long winningNumber = -1;
    long spinShowing = 0; // the spin packet came: the wheel and the result run
    long ballLaunched = 0;
    long lastCallPlayed = 0;
    long betChanged = 0;
    long markerDue = 0;
    long showWins = 0; // the layout shows the win tables
    // The seat's winning stakes went to it with its winnings: the layout no
    // longer shows them.
    long winsPaid[kWqSeats] = {};
    // The position a click would lay a chip on now (0: none): the layout
    // lights the numbers it covers.
    long hoverPosition = 0;
    long gameSpecReceived = 0;
    long joinButtons = 0; // the seats' join buttons are offered
    long noticeShown = 0; // the notice that the player lost his seat is up

    // What the screen would show.
    long meterRange = 0;
    long meterValue = 0;
    std::string resultText; // under the wheel
    std::string noticeText; // why the seat was lost
    // The notice's text before and after the count of idle rounds (the
    // view takes them from its script).
    std::string noticeBefore = "You lost your seat after ";
    std::string noticeAfter = " rounds without a bet.";
    std::string noticeAfterOne = " round without a bet."; // when the count is 1
    std::string cashTexts[kWqSeats];
    std::string winTexts[kWqSeats];
    std::vector<long> samplesPlayed;
    long rollingSounds = 0; // the rolling ball's loop sounds
    std::vector<long> call; // the croupier's call being played
    std::vector<std::string> chatLines;
    std::vector<std::string> scrollLines;
    std::vector<TWqHandout> handouts;
    CRoundOutcome roundOutcome;
    // The player's last spin in one line (empty when there is none): set
    // with the result texts, gone when the ball is launched again.
    const std::string& OutcomeText() const { return m_outcomeText; }

protected:
    explicit CRouletteClientTable(EWqVariant variant);
    void PlaySample(long sample);
    // The motion's sounds: the rolling ball's loop started or stopped, the
    // fall.
    void PlayBallSounds(unsigned sounds);

private:
    // The server-message box's events (its data is the table base).
    static void BoxCallback(long event, long window, long control, long value, void* table);
    long SendTable(long seat, long final);
    long SendPosition(long seat, long position, double stake);
    long ReadTableInfo();
    long ReadSpin();
    void ShowResults();
    // The outcome line put on the window.
    void ShowOutcome();
    void DealerLine(const char* text);
    long Calls(long ms) const { return ms / static_cast<long>(kWqViewTick) + 1; }
    // Forgets the presses the mouse holds for the layout.
    void DropPresses();
    // The position under the pointer that a click would take.
    void SetHover(long position);

    const TWqVariant* m_variant;
    const CRouletteLayout* m_layout;
    bool m_handoutStarted = false; // the view moves this seat's handout
    std::unique_ptr<CRouletteClientView> m_view;
    std::string m_outcomeText;
};

class CEuroRouletteClientTable : public CRouletteClientTable {
public:
    CEuroRouletteClientTable()
        : CRouletteClientTable(EWqVariant::European)
    {
    }
};

// The client table of a variant, new'd (the caller deletes it); null when
// there is no memory.
CRouletteClientTable* xWqNewClientTable(EWqVariant variant);
