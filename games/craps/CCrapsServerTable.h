#pragma once
// The server half of a craps table: four seats around one pair of dice. Each
// round the table collects the players' bets, finds a shooter among the
// seats with a line bet (or rolls for the house), asks him to shoot, rolls,
// settles every seat, books the money, sends the dice and the wins, moves
// the point and pauses while the clients animate. In play for fun the
// plug-in builds it in its own process from its limits script; the money is
// then booked in the file database.
//
// The table framework runs the round up to the bets and the table
// information and then calls GameHandler once a pass (unless a ServerSleep
// pause runs); GameHandler gives the table back with BeginNewRound. Its
// table state is the framework's gameState.
//
// Money: bets are not taken when they are placed; every accepted table is
// held to the player's cash over all his seats. After a roll each player's
// seats are settled by one booking (the stakes that left the table against
// what they gave back); a refused booking voids the roll for his seats.

#include <functional>

#include "CCrapsLimits.h"
#include "CCrapsServerPlayer.h"
#include "GameTables.h"
#include "common/game/TServerSeats.h"
#include "common/table/server/CServerTableBase.h"

class CKCBL;

class CCrapsServerTable : public CServerTableBase {
public:
    CCrapsServerTable();
    ~CCrapsServerTable() override;

    // The limits script's values (before InitTable): three levels of the 17
    // limits, and the three bet times in seconds.
    void SetBetLimits(const long* limits);
    void SetTimeLimits(const long* limits);
    long GetBetLimit(long index) const { return betLimits[index]; }
    long GetTimeLimit(long index) const { return timeLimits[index]; }
    // Takes the 17 limits of a level (0-2) and remembers the level.
    void ChooseBetLevel(long level);

    // Where the dice come from: a number 0 to bound - 1 (xRand unless a test
    // gives its own).
    using TRandom = std::function<uint32_t(uint32_t bound)>;
    void SetRandom(TRandom random) { m_random = std::move(random); }

    // Virtual operations of the server table, in slot order.
    long GetSlotCount() override { return kJzSeats; }
    const char* GetTableType() override { return kJzTableType; }
    long CreatePlayerGame(long seat, unsigned long playerId) override;
    long DeletePlayerGame(long seat) override;
    long PlayerTimeOut(long seat) override;
    long ZeroTable() override;
    long ServerInit() override;
    long ServerExit() override;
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

    // The roll as the seats' settlement sees it.
    TJzRoll CurrentRoll() const;
    // The seats are settled for the roll but not yet booked (also in a table
    // restored at that step).
    bool SettlementPending() const { return gameState == kJzStateSettle; }
    // The roll the bet check compares with: the old dice's sum.
    long OldSum() const { return oldDie1 + oldDie2; }
    // The money that may cover the seat's bets: the player's cash, rounded
    // down to the tenth, less what his other seats hold. 0 with the
    // database's errors logged under `who` when the cash cannot be read.
    long MoneyForSeat(long seat, TJzTenths* money, const char* who);

    // Table messages, each in a packet of its own.
    long SendShootRequest();
    long SendShooter();
    long SendDice();
    long SendTimeOutTime(long seconds);
    long CheckAndSendWin();

    // Fields, beside the framework's.
    CCrapsLimits limits;
    long betLevel;
    TServerSeats<CCrapsServerPlayer, kJzSeats, 0> players;
    long betLimits[kJzBetLimits];
    long timeLimits[kJzTimeLimits];
    long die1;
    long die2;
    long oldDie1;
    long oldDie2;
    long shootStyle; // -1 none, else 0-2
    long comeOutRoll;
    long point;
    long newShooterWanted;
    long shooterKeepsDice;
    long shooter; // seat, -1: the house rolls
    long seatsAsked;
    long useDice[2];
    long shootAnswer; // -1 none
    long dicePaths[2];

private:
    // Set while a seat is freed whose contract bets go back to its player.
    bool m_returnContractBets = false;
    long StepNewGame();
    long StepShooter();
    long StepShootAnswer();
    long StepShootStyle();
    long StepRoll();
    long StepSettle();
    long StepSendDice();
    long StepSendWin();
    long AskShooter();
    // The shooter's seat as the packet's one item; the errors begin with who.
    long SendSeatItem(const char* item, const char* who, const char* itemText);
    void RollDice();
    // The shooter's answer in the table node's next packet: the value (0 to
    // most) of `item` from the asked seat's "JzShootState" chunk; got 0 when
    // none came (received 0 when a packet could not be received).
    void GetShootState(const char* item, long most, long* value, long* got, long* received);
    // Settles one player's seats with one booking.
    void BookPlayer(unsigned long playerId);
    bool Plays(long seat) const;

    TRandom m_random;
};

// The options of a private table (the creator's "OptionsAnswer" packet with
// `count` "Cntrl" items): the table's owner, bet level and bet time.
// *rejected is set to 0. 1, or 0 after a database failure under a process
// manager.
long ParseTableOptions(CKCBL* packet, long count, long* rejected, void* table);
