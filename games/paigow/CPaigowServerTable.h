#pragma once
// The server half of a pai gow poker table: five seats and the dealer. After
// the bets the bank goes to the dealer or is offered, seat after seat, to a
// player who can cover the other bets (when the table lets players bank);
// every seat with a player and the dealer get seven cards from one 53-card
// deck (the joker included) shuffled for every round; the players set
// their hands (or leave it to the house way, which also sets every hand not
// back in time and the dealer's); every hand in play is settled against
// the banker's, a winning hand pays 95% of its bet, and each seat is booked
// once. In play for fun the plug-in builds it in its own process.
//
// A player whose client goes while his bet is in the round and not yet
// booked is crashed as at every card table (the framework's DoReconnect):
// his round is stored at once, with his hand, the bank and the deck, and
// his seats are freed; the table he returns to plays his hand on and books
// it there. The round of the others goes on without him.
//
// The table framework runs the round up to the bets and the table
// information and then calls GameHandler once a pass (unless a ServerSleep
// pause runs); GameHandler gives the table back with BeginNewRound. Its
// table state is the framework's gameState (kQvState...).

#include <initializer_list>

#include "CPaigowServerPlayer.h"
#include "GameTables.h"
#include "common/game/TServerSeats.h"
#include "common/table/server/CServerTableBase.h"

class CDeck;
class CKCBL;
struct TQvRound;

class CPaigowServerTable : public CServerTableBase {
public:
    CPaigowServerTable();
    ~CPaigowServerTable() override;

    // The deck to deal from instead of a 53-card CDeck (tests deal a known
    // order this way). Taken over. Before InitTable.
    void SetDeck(CDeck* deck);

    // The limits of the table (from its limits script): three (minimum,
    // maximum) pairs of the bet levels, the two hand-setting times, whether
    // a player may hold the bank.
    void SetBetLimits(const long* limits);
    void SetTimeLimits(const long* limits);
    void SetPlayerMayBank(long flag) { playerMayBank = flag ? 1 : 0; }
    long GetBetLimit(long index) const;
    long GetTimeLimit(long index) const;

    // Virtual operations of the server table, in slot order.
    long GetSlotCount() override { return kQvSeats; }
    const char* GetTableType() override { return kQvTableType; }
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

    // "qvCash": the cash of each seat's player, 0 for an empty seat.
    long SendPlayersCashAmount();
    // Seats with a player and a bet of at least the table minimum; with the
    // banker, a player's bank seat counts too whenever it has a player.
    long CountActiveSeats(bool withBanker) const;
    // The bets not yet settled of the player's seats other than `except`
    // (-1: all of them): one cash stakes them all.
    double StakeOfOtherSeats(unsigned long playerId, long except) const;

    // Fields, beside the framework's.
    TServerSeats<CPaigowServerPlayer, kQvSeats> players; // hand 5 is the dealer's
    long betLimits[kQvBetLimits];
    long timeLimits[kQvTimeLimits];
    long playerMayBank;
    double minTable;
    double maxTable;
    long betSign; // the chosen bet level, 0 to 2
    long handTime; // the hand-setting time the options chose (seconds; 0 none chosen)
    long bankerSeat; // 0-4 a player banks, 5 the dealer
    long bankerCandidate; // the next seat the bank is offered to
    long dealerBanksNext; // the coming round's bank goes to the dealer unasked
    CDeck* deck; // owned

private:
    long StepStart();
    long StepBankerChoice();
    long StepBankOffer();
    long StepCannotBank();
    long StepDealerBanks();
    long StepDeal();
    long StepOpenHands();
    long StepCollectHands();
    long StepSettle();
    long StepCleanUp();
    long StepEndRound();

    long States(std::initializer_list<long> states);
    long SendBanker(long seat);
    long SendFinished(long seat, long houseWay);
    long SendHand(long seat);
    long SendOutcome(long hand);
    // The dealer takes the bank this round.
    void DealerBanks();
    void MoveCandidate();
    // Takes the table node's waiting packet, if one does; got says so.
    long TakePacket(long* got);
    void TakeSetHand(long seat, unsigned long playerId);
    void FillRound(TQvRound* round) const;
    bool HoldsHand(long seat) const;
    // The seconds the players are given to set their hands.
    long HandSeconds() const;
    bool TimerRanOut();
};

// The options of a private table (the creator's "OptionsAnswer" packet with
// `count` "Cntrl" items): the owner, the bet level and the hand-setting
// time. *rejected is set to 0. 1, or 0 after a database failure.
long ParseTableOptions(CKCBL* packet, long count, long* rejected, void* table);
