#pragma once
// The player's half of a pai gow poker table: it follows the round that the
// server table drives (game states 0 to 26), sends the player's bet, his
// answer to the bank offer and his set hand, keeps one record per hand
// (seats 0 to 4 and the dealer, 5) and shows money and the dealer's lines.
//
// With a screen the table shows itself in its window (CPaigowClientWindow),
// reads the mouse for the bets and forwards the windows' buttons to
// OnButton. Without one (bot mode: tests and headless play) nothing is
// drawn. Every animation state ends at once, except the player's own hand
// setting, which waits for his actions (Choose, or a click on a card) or
// the time-out. Bets come through PressBetArea with the value the click map
// gives under the pointer (seat + 1 on a seat's betting place).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CPaigowHandSetting.h"
#include "GameTables.h"
#include "common/game/CRoundOutcome.h"
#include "common/options/CTranslate.h"
#include "common/table/client/CClientTableBase.h"
#include "corekit/ansi/CTimer.h"

class CKCBL;
class CPaigowClientWindow;

// Animation states (the value given to BeginAnimation).
constexpr long kQvAnimRefusedBet = 2;
constexpr long kQvAnimDeal = 4;
constexpr long kQvAnimWaitMoves = 5;
constexpr long kQvAnimDealerReveal = 6;
constexpr long kQvAnimBankerReveal = 7;
constexpr long kQvAnimBankerToDealer = 8;
constexpr long kQvAnimBankerVoice = 9;
constexpr long kQvAnimHandsInTurn = 10;
constexpr long kQvAnimHandVoice = 11;
constexpr long kQvAnimPayWinners = 12;
constexpr long kQvAnimSettleBanker = 13;
constexpr long kQvAnimFinalMoney = 14;
constexpr long kQvAnimBankerNews = 15;
constexpr long kQvAnimBankerNewsVoice = 16;
constexpr long kQvAnimLayOut = 17;
constexpr long kQvAnimLayOutMove = 18;
constexpr long kQvAnimChoose = 19;
constexpr long kQvAnimChooseMove = 20;
constexpr long kQvAnimPutBack = 21;
constexpr long kQvAnimClear = 23;

// Samples.
constexpr long kQvSampleCard = 1;
constexpr long kQvSampleWon = 2;
constexpr long kQvSamplePush = 3;
constexpr long kQvSampleFirstWon = 4;
constexpr long kQvSampleFirstLost = 5;
constexpr long kQvSampleSecondWon = 6;
constexpr long kQvSampleSecondLost = 7;
constexpr long kQvSampleChips = 9;
constexpr long kQvSampleWarning = 10;
constexpr long kQvSampleBetBack = 11;
constexpr long kQvSampleButton = 12;

// The cards of a fresh deck, which the discard pile shows a third of.
constexpr long kQvDiscardStart = kQvDeckCards;
// Below this much time left at a time-out a real-money player is warned
// that his link is slow (ms).
constexpr long kQvSlowLinkMs = 4711;
// Seconds of hand-setting time left at which the warning sounds.
constexpr long kQvChoiceWarnSeconds = 10;
// One frame of the table's animations (ms).
constexpr double kQvFrameMs = 20.0;
// The hand-setting time of a restored game (ms).
constexpr long kQvRestoreChoiceMs = 10000;
// The table window's line of the player's last round, and its texts in the
// main script (won, lost, push).
constexpr long kQvWindowTable = 110;
constexpr long kQvCtrlOutcome = 185;
constexpr long kQvOutcomeStrings = 10209;


// The texts of the table (the resource script's strings), with defaults.
struct TQvTexts {
    std::string tableShown = "Welcome to pai gow poker!"; // 10200
    std::string betTakenBack = "Your bet was below the table's minimum of "; // 10201
    std::string maxReached = "The table's maximum bet is "; // 10202
    std::string notEnough = "You do not have enough money for this bet"; // 10203
    std::string idleBefore = "You have sat out "; // 10204
    std::string idleAfter = " rounds."; // 10205
    std::string idleAfterOne = " round."; // when the count is 1
    std::string mayNotLeave = "Please wait until your hand is settled."; // 10206
    std::string timeWarning = "Set your hand, please: time is running out!"; // 10207
    std::string handWon = "Your hand won "; // 10208
    std::string betRefused = "The table did not take your bet; it is "; // the server's verdict
    std::string slowLink = "Your connection is slow: hurry, little time is left."; // a late time-out
};

// One hand on the table as the client sees it.
struct TQvClientHand {
    long cards[kQvHandCards] = {}; // after the setting: 0-1 the two-card hand, 2-6 the five-card hand
    long displayOrder[kQvHandCards] = {};
    long outcomeReceived = 0;
    long winShown = 0;
    long coverShown = 0;
    long lossShown = 0;
    long bankerWinShown = 0;
    long settled = 0;
    long playing = 0;
    long finalBet = 0;
    long firstResult = 0;
    long secondResult = 0;
    long houseWay = 1;
    long finished = 0;
    long cardsReceived = 0;
    long splitKnown = 0; // cards 0-1 and 2-6 are the two hands
    long shown = 0; // the hand was turned face up at its reveal
    double shownMoney = -1.0;
    double cash = -1.0;
    double bankerWin = 0;
    double bankerCover = 0;
    double bet = 0;
    double previousBet = 0;
    double outcome = 0;
    long seat = 0;

    // The round reset: keeps the cards, the playing flag, the results and
    // both bets.
    void ResetRound();
};

class CPaigowClientTable : public CClientTableBase, public CTimer {
public:
    CPaigowClientTable();
    ~CPaigowClientTable() override;

    // Virtual operations of the client table base.
    long GetSlotCount() override { return kQvSeats; }
    const char* GetTableType() override { return kQvTableType; }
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
    long PlayButtonSound() override;
    long OptionsChanged() override;
    void TimerHandler(unsigned long interval) override;
    // The window's tick follows the frame: it does not end the loop's rest.
    bool EndsRest(unsigned long interval) const override;

    // Betting: one pass of the mouse on the click map (code: the map's value
    // under the pointer, seat + 1 on a betting place; button: 1 left, 2
    // right, 0 none).
    long PressBetArea(long code, long button);
    // The player's answers: to the bank offer (1 yes, 0 no), the non-banker
    // box's button, and a hand-setting action (kQvAction...).
    void AnswerBank(long answer);
    void ConfirmNonBanker() { m_nonBankerPressed = 1; }
    void Choose(long action) { handAction = action; }
    // The table window's buttons (control ids of window 110 and the boxes).
    void OnButton(long window, long control);

    // The player's seat, -1 without one.
    long PlayerSeat();
    // The idle window's text: why the player lost his seat.
    std::string IdleText() const;
    long IsOwnSeat(long seat);
    // A player sits on the seat (0 to 4); false for every seat once the
    // seat records are gone.
    bool SeatTaken(long seat) const;
    double SeatMoney(long seat);
    // A hand plays this round: its seat is taken and it banks or its bet
    // is final; the dealer's always.
    bool HandPlays(long hand);
    const std::string& CashText(long seat) const { return m_cashTexts[seat]; }
    const CPaigowHandSetting& Setting() const { return m_setting; }
    // The table's window; null without a screen.
    CPaigowClientWindow* Window() const { return m_window.get(); }
    // The player's last round in one line (empty when there is none): set
    // when his hand is settled, gone when the next hands are dealt.
    const std::string& OutcomeText() const { return m_outcomeText; }

    TQvClientHand hands[kQvHands];
    TQvTexts texts;
    CTranslate translate;
    double minTable = kQvMinTable;
    double maxTable = kQvMaxTable;
    long bankerSeat = kQvDealer;
    long betSign = 0;
    long idleShown = 0;
    long bankAnswer = 0;
    long bankAnswerGiven = 0;
    long handAction = kQvActionNone;
    long once = 0;
    long joinAllowed = 0;
    long gameSpecReceived = 0;
    long betsChanged = 0;
    long clickLatch = 0;
    long rebetUsed = 0;
    long bankerKnown = 0;
    long settingRunning = 0;
    long discardCount = kQvDiscardStart;
    // The hands 0 to handsDealt - 1 lie on the table: in a window the deal
    // lays them out one after another.
    long handsDealt = kQvHands;
    // The round's cards went to the discard pile; the next round brings
    // new ones.
    long cardsCleared = 0;
    // The card back of this round: the two backs take turns from round to
    // round, the first round (after its reset) showing the first.
    long cardBack = 1;
    // In a window the dealer's seven stand face up in his show row before
    // they go to his two hands.
    long dealerRow = 0;
    long warningGiven = 0;
    long warningArmed = 0;
    long replayEnded = 0;
    long scrollSwitched = 0;
    long betDoneEnabled = 0;
    long bankBoxShown = 0; // window 203
    long nonBankerBoxShown = 0; // window 226
    long waitBankerBoxShown = 0; // window 227
    long cardsSent = 0; // game state 12's "qvCards" went out this entry
    long sentHouseWay = 1;
    long meterTotal = 0;
    long meterValue = 0;
    std::vector<std::string> chatLines; // the dealer's lines
    std::vector<std::string> scrollLines; // texts queued in the scroll text
    std::vector<long> samplesPlayed;
    CRoundOutcome roundOutcome;

private:
    long Fail(const char* text);
    long StartPlay();
    long BankOffer();
    long CannotBank();
    long NonBankerConfirm();
    long BankerKnown();
    long SendCards();
    long SetHandsPass();
    long RecvTimeOut(long* found);
    long RecvCash(long* found);
    long RecvBanker(long* found);
    long RecvFinished(long* found);
    long RecvOwnCards(long* found);
    long RecvSeatCards(long* found);
    long RecvDealerCards(long* found);
    long RecvOutcomes(long* found);
    long RecvDealerOutcome(long* found);
    // Takes the table node's waiting packet; got 0 when none waits.
    long TakePacket(long* got);
    // Enters the next player-data chunk `name` of the packet that holds a
    // hand 0 to 5: 1 (seat -1 when there is none), 0 when it is corrupt.
    long EnterHandChunk(const char* name, long* seat, unsigned long* id);
    // Reads every hand chunk `name` of the packet through `readHand` (the
    // packet at the chunk's items, the hand's seat unchecked); `corrupt` is
    // the error when a chunk cannot be entered. found becomes 1 with the
    // first hand read; 0 at the first that fails.
    long ReadHandChunks(const char* name, const char* corrupt, long* found,
        const std::function<long(CKCBL& packet, long seat)>& readHand);
    long SendBet(long seat, long final);
    long SendPlain(const char* keyword, long value, bool withValue);
    long ReadCards(CKCBL& packet, long* cards, const char* who);
    void DealerLine(const std::string& text);
    void Scroll(const std::string& text);
    void PlaySample(long sample);
    void UpdateMeter();
    void StartSetting();
    long ChoosePass();
    void EndSetting(bool houseWay);
    void SettleShownMoney();
    // The outcome line: the deal begins, the player's hand is settled with
    // this net; and the line put on the window.
    void OutcomeRoundStarts();
    void OutcomeRoundEnds(double net);
    void ShowOutcome();
    void Announce(long seat);
    // Holds the running animation state for ms (true while it holds);
    // nothing is held while the round is replayed or without a time.
    bool HoldInWindow(long ms);
    // Turns the hand face up; in a window the reveal holds for the time
    // its cards take to turn (true while it holds).
    bool Reveal(long hand);
    void UpdateBetDoneButton();
    void SetPlayingFlags();

    CPaigowHandSetting m_setting;
    std::unique_ptr<CPaigowClientWindow> m_window;
    long m_nonBankerPressed = 0;
    long m_lastHandDealt = -1; // the deal's last hand, still in the air
    long m_turnSeat = kQvSeats - 1; // the seat the hands in turn are at
    unsigned long m_holdSince = 0;
    unsigned long m_restoreDeadline = 0; // the end of a restored player's setting time
    std::string m_helpUrl = "help/paigow.html";
    std::string m_helpError = "The help pages cannot be opened.";
    std::string m_cashTexts[kQvSeats];
    std::string m_outcomeText;
};
