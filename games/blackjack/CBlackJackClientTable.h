#pragma once
// The player's half of a blackjack table. It follows the round the server
// table announces (the game states of GameTables.h), reads the items of each
// state from the table node, sends the player's bets, decisions and
// insurance answers, and shows the round: seat records, chips, cards on the
// card table, value texts, the spotlight, the sounds.
//
// Without a window (bot mode: the tests and the speed runs) everything that
// draws or sounds is skipped; the round, the records and the packets are the
// same. The player's clicks reach the table through OnControl (the window
// callback) and ChipClick (a click on a betting spot).

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CBlackJackClientPlayer.h"
#include "GameTables.h"
#include "common/game/CRoundOutcome.h"
#include "common/table/client/CClientTableBase.h"
#include "xBlackJackClientRules.h"

class CBlackJackClientView;
class CCardTable;
class CKCBL;

// Pending actions (the server's action numbers, and 3: close the buttons
// without sending, a bust).
constexpr long kQjPendingNone = 0;
// The face-down card lies in a pocket of its own after the sixteen of the
// seats, the dealer and the split hands.
constexpr long kQjHolePocket = 16;
constexpr long kQjPockets = 17;

// Controls of the table's script.
constexpr long kQjWindowMain = 110;
constexpr long kQjWindowActions = 138;
constexpr long kQjWindowIdle = 200;
constexpr long kQjWindowInsurance = 203; // + seat
constexpr long kQjButtonJoin = 122; // + seat
constexpr long kQjTimeMeter = 132;
constexpr long kQjButtonHit = 155;
constexpr long kQjButtonStand = 156;
constexpr long kQjButtonSplit = 157;
constexpr long kQjButtonDouble = 158;
constexpr long kQjTextValue = 159; // + seat; the dealer's is 164
constexpr long kQjTextDealerValue = 164;
constexpr long kQjTextSplit1Value = 165; // + seat
constexpr long kQjTextSplit2Value = 170; // + seat
constexpr long kQjTextCash = 175; // + seat
constexpr long kQjTextOutcome = 185; // the player's last round in one line
// Its texts in the main script (won, lost, push), and the currency pattern.
constexpr long kQjOutcomeStrings = 10215;
constexpr long kQjCurrencyString = 10800;
constexpr long kQjButtonRebet = 190;
constexpr long kQjTextIdle = 201;
constexpr long kQjButtonIdleOk = 202;
constexpr long kQjButtonInsuranceYes = 208;
constexpr long kQjButtonInsuranceNo = 209;
constexpr long kQjButtonServerMsgOk = 13;
constexpr long kQjButtonClose = 1002;

class CBlackJackClientTable : public CClientTableBase {
public:
    CBlackJackClientTable();
    ~CBlackJackClientTable() override;

    long GetSlotCount() override { return kQjSeats; }
    const char* GetTableType() override { return kQjTableType; }
    long CreatePlayerGame(long seat, unsigned long playerId) override;
    long DeletePlayerGame(long seat) override;
    long ZeroTable() override;
    long ClientInit() override;
    long ClientExit() override;
    long ClientLoadBitmaps() override;
    long ClientUnLoadBitmaps() override;
    long ClientInitSound() override;
    long ClientGetParams() override;
    long ClientGUIInit() override;
    long ClientGuiExit() override;
    const char* GetHelpURL() override;
    const char* GetHelpErrText() override;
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

    // What a released button of the table's windows does (window callback).
    long OnControl(long window, long control);
    // The window callback of the table's windows (user data: the table).
    static void WindowCallback(long event, long window, long control, long value, void* user);
    // A mouse button (1 left, 2 right) pressed over the betting spot of a
    // seat: a chip placed or taken off, or the free seat asked for.
    long ChipClick(long seat, long button);

    // Player-wide sums over the seats of the given seat's player.
    double CommittedBets(long seat);
    double PlayerWinTotal(long seat);
    bool PlayerWonRound(long seat);
    // A seat's money minus the player's committed bets.
    double FreeMoney(long seat);
    bool IsOwnSeat(long seat) const;
    long OwnSeatCount() const;

    // Betting operations.
    long AddToBet(double amount, long seat, long send);
    long SendBet(long seat, long final);
    long UpdateBetDoneButton();
    long ShowTotalBetText();
    long ShowIdleMessage(long show);
    // The records of own seats whose final bet was refused are cleared.
    long ReturnRefusedBets();
    long PlaceGrantedChips();

    // Round operations.
    long SendAction(long action, long seat);
    long SendInsurance(long seat, long answer);
    long SendPendingAction();

    // The chat line "<Dealer> " and the text.
    void DealerSays(const char* text);
    // A sample (nothing without sound or while replaying).
    void PlaySample(long id);
    // The script's string, or the fallback.
    const char* ResString(long id, const char* fallback = nullptr) const;
    // The player's last round in one line (empty when there is none): set
    // when the round is settled, gone when the next cards come.
    const std::string& OutcomeText() const { return m_outcomeText; }

    // --- the round as the table keeps it -----------------------------------------------
    std::unique_ptr<CCardTable> cardTable;
    CBlackJackClientPlayer players[kQjSeats + 1];
    CBetLimitTexts limitTexts;
    long turnSeat = kQjDealer;
    long pendingAction = kQjPendingNone;
    long actionSent = 0;
    long hitStandShown = 0;
    long doubleShown = 0;
    long splitShown = 0;
    long doubleReceived = 0;
    long splitReceived = 0;
    long bustReceived = 0;
    long splitAces = 0;
    long holeCardDealt = 0;
    long dealerPlaying = 0;
    long roundRunning = 0;
    long insuranceAnswered[kQjSeats] = {};
    long insuranceShown = 0;
    long insuranceDone = 0;
    long insuranceCheck = 0;
    long pays = 0;
    long holeCard = -1;
    long scanCard = -1;
    long timerStarted = 0;
    long warningGiven = 0;
    long view = 2;
    long lit = 0;
    double minTable = kQjMinTable;
    double maxTable = kQjMaxTable;
    std::vector<long> validDoubleSums;
    // Remembered at "Bust" for the gathering of that hand.
    long bustHand = 0;
    // The last failed decision send, told once in the chat.
    long sendFailureTold = 0;
    long startedRound = 0; // game state 1 acted on in this round
    long dealerCleared = 0; // game state 15 acted on in this round
    long dealerCardMoved = 0; // the card just moved is the dealer's
    long bustSeat = kQjDealer;
    long meterTotal = 0;
    long meterValue = 0;
    // What the player was told last (the tests read them).
    std::string lastDealerLine;
    std::string lastWinLine;
    CRoundOutcome roundOutcome;

    // --- betting ---------------------------------------------------------------------
    long pendingChip[kQjSeats] = {};
    // Chips of granted seats waiting for the bet time and the seat's money.
    long grantedChip[kQjSeats] = {};
    long ownSeats = 0;
    long maxNumHands = kQjSeats;
    long clickLatch = 0;
    long betPlaced = 0;
    long chipsChanged = 0;
    long joinButtons = 0;
    long seated = 0;
    long idleMessage = 0;
    long refusedReturn = 0;
    long betDoneEnabled = 0;
    std::string idleText;
    long chipValues[5] = { 1, 5, 25, 100, 500 };
    long startChip = 2;

    // The drawing, the sounds and the windows; null without a window.
    std::unique_ptr<CBlackJackClientView> display;
    CResData* script = nullptr; // owned

    // Readers of the table node; each takes at most one packet. *read is 1
    // when a packet of the state came.
    long RecvCard(long* read);
    long RecvTurn(long* read);
    long RecvSeatNews(const char* name, long* seat, long* read);
    // Reads the seat chunks "name" of the packet at the head of the table
    // node (readSeat inside each chunk), then what follows them (readRest,
    // from the packet's start); each returns 1, or 0 with the current
    // error, which ends the reading. *read is 1 when a packet was read whole.
    long RecvSeatChunks(const char* name, long* read, const std::function<long(CKCBL& packet, long seat)>& readSeat,
        const std::function<long(CKCBL& packet)>& readRest = nullptr);
    long RecvWins(long* read);
    long RecvTripleSevenWins(long* read);
    long RecvTimeOut(long* read);
    long RecvInsuranceInfo();
    long RecvInsuranceWin(long* read);
    long Recv10scan(long* read);
    long HandleInsurance();
    // A card to a seat's current pocket or the dealer's (-1 on the dealer:
    // the face-down card) and its move.
    long AnimCard(long card, long seat);
    // The current error's text, "" without one.
    static const char* xErrorText();
    // What an animation phase leaves behind, and the phase that follows.
    long FinishPhase(long phase);
    long NextPhase(long phase);
    long EndPhase();

private:
    long StartPlay();
    long Decide();
    long OnTurn(long seat, long hand);
    long OnSplit(long seat);
    long OnDouble(long seat);
    long OnBust(long seat);
    long OnWins();
    long SetButtons();
    long MainSeat() const;
    // The head of the table node when it is one of the game's packets (not
    // a framework item the base still has to see): received, 1.
    long TakeGamePacket();
    long ChangeOwnBet(long seat, long button);
    long RequestFreeSeat(long seat);
    // The outcome's two ends: the deal begins, the round is settled.
    void OutcomeRoundStarts();
    void OutcomeRoundEnds();
    // What the round's settlement gives the player over all his seats and
    // hands: wins as the server sent them, lost stakes, the insurance.
    double RoundNet(long seat);

    std::string m_outcomeText;
    // Of the blackjacks paid at once and the settlement, kept for the
    // round's end.
    double m_roundNet = 0.0;
    bool m_outcomeGiven = false;
};
