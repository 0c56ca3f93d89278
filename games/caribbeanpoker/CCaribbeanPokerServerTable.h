#pragma once
// The server half of a caribbean stud table: five seats and a dealer. Each
// seat bets an ante, optionally with the jackpot side bet; every seat in the
// round and the dealer get five cards from one 52-card deck reshuffled for
// every round (the dealer shows one card, his other four come after the
// decisions); each seat calls (two antes more) or folds; every seat is then
// settled by the pay table and the jackpot. In play for fun the plug-in
// builds it in its own process with a fixed local jackpot; the money is then
// booked in the file database.
//
// The table framework runs the round up to the bets and the table
// information and then calls GameHandler once a pass (unless a ServerSleep
// pause runs); GameHandler gives the table back with BeginNewRound. Its
// table state is the framework's gameState.
//
// Who sees what: a seat's cards go to everybody face down ("Cards" with
// kVqHiddenCard) and to its own player in a private chunk; the table node
// gives each link only its own player's private chunks.

#include <memory>

#include "CCaribbeanPokerServerPlayer.h"
#include "GameTables.h"
#include "common/game/TServerSeats.h"
#include "common/table/server/CServerTableBase.h"

class CDeck;
class CKCBL;
class CPokerCalc;

class CCaribbeanPokerServerTable : public CServerTableBase {
public:
    CCaribbeanPokerServerTable();
    ~CCaribbeanPokerServerTable() override;

    // The deck to deal from instead of a 52-card CDeck (tests deal a known
    // order this way). Taken over: the table initialises and deletes it.
    // Before InitTable.
    void SetDeck(CDeck* deck);

    // The limits of the table (from its limits script): two (minimum,
    // maximum) pairs of the bet levels and the decision times of the two
    // time levels; the jackpot values; the local jackpot of play for fun.
    void SetBetLimits(const long* limits);
    void SetTimeLimits(const long* limits);
    void SetJackpotValues(const TVqJackpotValues& values) { jackpot = values; }
    void SetLocalJackpot(long on) { localJackpot = on; }

    // Virtual operations of the server table, in slot order.
    long GetSlotCount() override { return kVqSeats; }
    const char* GetTableType() override { return kVqTableType; }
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
    long RestoreGameAlterationCallback() override;
    double GetPlayerTotalBet(unsigned long playerId) override;
    long IsPlayerPlaying(unsigned long playerId) override;
    long SendNewRoundData() override;

    // One packet each on the table node (SendCards with noDraw adds to the
    // packet being built).
    long SendCards(long count, long seat, long publicFlag, long noDraw);
    long SendTimeOutTime(long seconds);
    long SendPlayerStatus();
    long SendJackpotSizeIfChanged();
    // The last decision that came on the table node, if one did (got 0
    // otherwise).
    long GetClientAction(long* seat, long* action, long* got);
    long Decide(long seat, long action);
    long CheckAndSendWin(long* settled);
    // Adds the jackpot winner's items to the seat's settlement chunk.
    long BroadcastJackpotWin(long seat, double amount);

    // The jackpot's size: the local jackpot's, else 0 (this build keeps no
    // jackpot of the casino's database).
    double GetMegaJPSize() const;
    // What the player has at stake over all his seats but `except`.
    double StakeOfOtherSeats(unsigned long playerId, long except) const;
    long CountFinalBets() const;
    bool NoLiveBets() const;

    // Fields, beside the framework's.
    TServerSeats<CCaribbeanPokerServerPlayer, kVqSeats> players;
    long betLimits[kVqBetLimits];
    long timeLimits[kVqTimeLimits];
    TVqJackpotValues jackpot;
    long localJackpot;
    double minTable;
    double maxTable;
    long decisionTime; // seconds
    double lastJackpotSent;
    long cardBack; // 0 or 1, flips with every "GameSpec" it sends
    long cardsInLastSend;
    CDeck* deck; // owned
    CPokerCalc* calc; // owned

private:
    long StepDeal();
    long StepDealerCards();
    long StepOpenDecisions();
    long StepDecisions();
    long StepEvaluate();
    long StepSettle();
    long DealAll();
    long CalcWinAll();
    long CountFolded() const;

};

// The options of a private table (the creator's "OptionsAnswer" packet with
// `count` "Cntrl" items, each a (group, choice) pair): the table's owner, bet
// level and decision time. *rejected is set to 0. 1, or 0 after a database
// failure under a process manager.
long ParseTableOptions(CKCBL* packet, long count, long* rejected, void* table);
