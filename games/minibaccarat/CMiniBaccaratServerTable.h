#pragma once
// The server half of a mini baccarat table: six seats, each with a tie, a
// banker and a player bet, and one six-deck shoe with a cut card. The table
// runs its own game cycle around the framework's betting round: when the
// shoe is new or spent a seated player is asked to cut it (he has 15 s, the
// table waits 19 s and keeps the previous cut index when nothing comes);
// then the framework's round takes the bets; the coup is dealt by the fixed
// drawing rules, every seat's final bets are booked, the cards shown, and
// each seat told its result; a pause of 18 s and more lets the clients play
// it out. In play for fun the plug-in builds it in its own process from the
// limits script; the money is then booked in the file database.
//
// The framework's round machine starts the cycle (HavePlayers) and calls
// GameHandler once a pass in its game phase (unless a ServerSleep pause
// runs); the cycle gives the table to the framework's round with
// BeginNewRound and takes it back after the table information. Its state is
// the framework's gameState.
//
// Money: a seat's final bets are checked against the chosen bet level and
// the player's cash (less what his other seats have bet) when they come and
// again when the bets close; only final bets that pass are booked, one
// booking a seat, before the cards go out. The result sent is what was
// booked.

#include "CMiniBaccaratServerPlayer.h"
#include "CMiniBaccaratShoe.h"
#include "GameTables.h"
#include "common/game/TServerSeats.h"
#include "common/table/server/CServerTableBase.h"
#include "xMiniBaccaratBetLimits.h"

class CDeck;
class CKCBL;

class CMiniBaccaratServerTable : public CServerTableBase {
public:
    CMiniBaccaratServerTable();
    ~CMiniBaccaratServerTable() override;

    // The deck to deal from instead of a six-deck CDeck (tests deal a known
    // order this way). Taken over. Before InitTable.
    void SetDeck(CDeck* deck) { shoe.SetDeck(deck); }

    // The limits of the table (from its limits script): BETLIMITS, three
    // levels of nine (the first level applies until the options choose
    // another), and TIMELIMITS, the three bet times.
    void SetBetLimits(const long* limits);
    void SetTimeLimits(const long* limits);
    // Bet level 1 to 3 of the BETLIMITS: its limits, and BetSign.
    void ChooseBetLevel(long level);

    // Virtual operations of the server table, in slot order.
    long GetSlotCount() override { return kZqtSeats; }
    const char* GetTableType() override { return kZqtTableType; }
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
    long HavePlayers() override;
    long RemoveBetFlagForInvalidPlayers(long seat) override;
    long SendGameSpecData() override;
    long StoreGameData() override;
    long RestoreGameData() override;
    long RestoreGameAlterationCallback() override;
    double GetPlayerTotalBet(unsigned long playerId) override;
    long IsPlayerPlaying(unsigned long playerId) override;
    long SendNewRoundData() override;

    // The steps of the cycle (GameTables.h's kZqtState... names them).
    long NextCutter();
    // "zqt_timeout" and "zqt_cutreq" for the seat; "zqt_cutindex".
    long SendTimeOutTime(long seconds, long seat);
    long SendCutRequest();
    long SendCutIndex();
    // One look for the cutting seat's "zqt_cutconf"; *done once the cut is
    // confirmed, its wait ran out or the seat left (the index then stays).
    long RecvCutConfirmation(long* done);
    // Deals the coup and books every seat's final bets.
    long ServerDeal();
    // "zqt_deal" with the six cards.
    long SendCard();
    // Every playing seat's "zqt_windata" in one packet, then the table
    // cleared for the next coup.
    long CheckAndSendWin();

    // Whether the seat's player takes part in the cycle.
    bool IsSeatPlaying(long seat) const;
    // What the player has bet on his seats but `except`, unsettled.
    double StakeOfOtherSeats(unsigned long playerId, long except) const;
    long CountFinalBets() const { return players.CountFinalBets(); }

    // Fields, beside the framework's.
    long betLimits[kZqtBetLimits];
    long timeLimits[kZqtTimeLimits];
    TZqtCoup coup; // this coup's cards
    long cuttingSeat;
    long cutIndex; // where the cutting player put the cut card, 0 to 312
    CMiniBaccaratShoe shoe;
    TZqtTableLimits limits; // the chosen level's
    long betSign; // the chosen bet level minus 1, sent to the clients as "BetSign"
    TServerSeats<CMiniBaccaratServerPlayer, kZqtSeats> players;
    long roundsDealt; // counts every "zqt_deal"
    long playerWon; // the last coup was the player hand's

private:
    long StepNewGame();
    long StepCut();
    // The cut's time to the cutting seat: the state that takes it,
    // "zqt_timeout", the state of the cut.
    long AnnounceCutTime();
    long StepCutWait();
    long StepDeal();
    long StepResult();
};

// The options of a private table (the creator's "OptionsAnswer" packet with
// `count` "Cntrl" items, each a (group, choice) pair): the table's owner, bet
// level and bet time. *rejected is set to 0. 1, or 0 after a database
// failure under a process manager.
long ParseTableOptions(CKCBL* packet, long count, long* rejected, void* table);
