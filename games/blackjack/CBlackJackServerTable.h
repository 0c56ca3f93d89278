#pragma once
// The server half of a blackjack table: five seats and a dealer, a six-deck
// shoe filled again for every round, insurance against an ace, the peek
// under a ten (the ten scan), players' blackjacks paid at once, hit, stand,
// double and one split per seat, the dealer to 17 (optionally drawing on a
// soft 17), the optional triple-seven bonus, and every hand booked into its
// player's account. In play for fun the plug-in builds it in its own
// process; the money is then booked in the file database.
//
// The table framework runs the round up to the bets and the table
// information and then calls GameHandler once a pass (unless a ServerSleep
// pause runs); GameHandler gives the table back with BeginNewRound. Its
// table state (1 to 12) is the framework's gameState.
//
// Who asks: a player's request counts only when it comes on his own link
// and names a seat he holds that is active.

#include <functional>
#include <memory>
#include <vector>

#include "CBlackJackRules.h"
#include "CBlackJackServerPlayer.h"
#include "common/game/TServerSeats.h"
#include "common/table/server/CServerTableBase.h"

class CDeck;
class CKCBL;

// Table states (gameState).
constexpr long kQjStateDeal = 1;
constexpr long kQjStateNextTurn = 2;
constexpr long kQjStateAction = 3;
constexpr long kQjStateEndRound = 4;
constexpr long kQjStateDealer = 5;
constexpr long kQjStateSettle = 6;
constexpr long kQjStateInsuranceOffer = 7;
constexpr long kQjStateInsuranceAnswers = 8;
constexpr long kQjStateTenScan = 9;
constexpr long kQjStateBlackjacks = 10;
constexpr long kQjStatePayBlackjack = 11;
constexpr long kQjStateNothingLeft = 12;

class CBlackJackServerTable : public CServerTableBase {
public:
    CBlackJackServerTable();
    ~CBlackJackServerTable() override;

    // The shoe to deal from instead of a six-deck CDeck (tests deal a known
    // order this way). Taken over: the table initialises, empties and
    // deletes it. Before InitTable.
    void SetShoe(CDeck* shoe);

    // The limits of the table (from its limits script): three (minimum,
    // maximum) pairs of the bet levels and the decision times of the two
    // time levels.
    void SetBetLimits(const long* limits);
    void SetTimeLimits(const long* limits);
    CBlackJackRules& Rules() { return m_rules; }
    const CBlackJackRules& Rules() const { return m_rules; }

    // Virtual operations of the server table, in slot order.
    long GetSlotCount() override { return kQjSeats; }
    const char* GetTableType() override { return kQjTableType; }
    long CreatePlayerGame(long seat, unsigned long playerId) override;
    long DeletePlayerGame(long seat) override;
    long ZeroTable() override;
    long ServerInit() override;
    long ServerExit() override;
    long IsBetInSlot(long seat) override;
    long GameHandler() override;
    long SendTableInfo() override;
    long CheckIncomingBetData() override;
    long SlotChanged(long seat) override;
    long RemoveBetFlagForInvalidPlayers(long seat) override;
    long SendGameSpecData() override;
    long StoreGameData() override;
    long RestoreGameData() override;
    double GetPlayerTotalBet(unsigned long playerId) override;
    long IsPlayerPlaying(unsigned long playerId) override;
    long RestoreGameAlterationCallback() override;

    // One packet each on the table node.
    long SendCard(long card, long seat);
    long SendTurn(long seat);
    long SendTimeOutTime(long seconds);
    long SendDouble(long seat);
    long SendSplit(long seat);
    long SendBust(long seat);
    // The current seat's action from the table node, if one came (got 0
    // otherwise).
    long GetClientAction(long* action, long* got);
    // Plays the current seat's action; done 1 when the seat's turn is over.
    long PlayAction(long action, long* done);
    // The insurance answers; done 1 once every seat answered or the time is up.
    long RecvInsurance(long* done);
    long CheckAndSendInsurance(long* pays);
    long Send10Scan();
    long CheckAndSendWin(long* settled);

    // What the seat's player still has at stake over all his seats.
    double GetUserCommittedBets(long seat);
    long CountFinalBets() const;
    bool NoLiveHands() const;

    // Fields, beside the framework's.
    TServerSeats<CBlackJackServerPlayer, kQjSeats> players;
    long currentSeat;
    long holeCard;
    long tenScanDone; // a ten scan found no dealer blackjack
    long insuranceDone; // an insurance round found no dealer blackjack
    long betLimits[kQjBetLimits];
    long timeLimits[kQjTimeLimits];
    double minTable;
    double maxTable;
    long decisionTime; // seconds
    long cardsDealt; // cards since the counter was last cleared
    long settledCards; // cards of the hands settled in this settlement
    CDeck* shoe; // owned

private:
    // Steps of the round machine, one a GameHandler call.
    long StepDeal();
    long StepNextTurn();
    long StepAction();
    long StepDealer();
    long StepSettle();
    long StepInsuranceOffer();
    long StepInsuranceAnswers();
    long StepTenScan();
    long StepBlackjacks();
    long StepPayBlackjack();
    long StepNothingLeft();

    long DealHands();
    // The next seat in the round below the current one: 1 found, 0 none
    // (current seat 5).
    bool NextSeat();
    long NextPlayer(long* found);
    long NextBlackjack();
    long PayTripleSeven();
    // Game state 10, the time the seat has, game state 5; with `timer` the
    // table timer gets that time plus the grace and starts.
    long AnnounceTime(long seconds, bool timer);
    // Game state 4 and the turn, then the decision time and the cards just
    // dealt, the timer started.
    long AnnounceTurn();
    // Game state 2 and a new card from the shoe to the seat's current hand.
    long DealTo(long seat, const char* who);
    // The current hand is over: hand 1 of a split seat plays next (done 0),
    // else the seat is done.
    long EndHand(long* done, bool clearThinking);
    // Reads one card id from the shoe; -1 with an error when it is empty.
    long DrawCard(const char* who);

    CBlackJackRules m_rules;
};

// The options of a private table (the creator's "OptionsAnswer" packet with
// `count` "Cntrl" items, each a (group, choice) pair): the table's owner, bet
// level and decision time. *rejected is set to 0. 1, or 0 after a database
// failure under a process manager.
long ParseTableOptions(CKCBL* packet, long count, long* rejected, void* table);
