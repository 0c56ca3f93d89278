#pragma once
// Test support of the table framework: a minimal game with both halves, on
// the client and server table bases, that plays real rounds. Each seated
// player bets a fixed stake on the table node; the server books every bet
// and its result in the table's database (the file database of play for
// fun) and tells the result; a bet wins even money when (round + seat) is a
// multiple of 3, so a test knows every booking in advance.
//
// Items of the game: "Bet" player chunk with "Amount" (KDOUBLE), client to
// server; "TableInfo" (KLONG round), "Result" player chunks with "Win"
// (KDOUBLE, 0 for a lost bet) on the table node; "MinBet" (KDOUBLE) in the
// "GameSpec" chunk.

#include <cstdint>
#include <string>
#include <vector>

#include "common/table/client/CClientTableBase.h"
#include "common/table/server/CServerTableBase.h"

inline constexpr const char* kTestGameType = "tg";
constexpr long kTestGameSeats = 3;
constexpr long kTestGameCodeBet = 1;
constexpr long kTestGameCodeWin = 2;
constexpr double kTestGameStake = 5.0;

// 1 when the bet of that seat wins in that round (rounds count from 1).
long xTestGameWins(long round, long seat);

class CTestGameServer : public CServerTableBase {
public:
    long GetSlotCount() override { return kTestGameSeats; }
    const char* GetTableType() override { return kTestGameType; }
    long CreatePlayerGame(long seat, unsigned long playerId) override;
    long DeletePlayerGame(long seat) override;
    long ZeroTable() override;
    long ServerInit() override;
    long ServerExit() override { return 1; }
    long GameHandler() override;
    long SendTableInfo() override;
    long CheckIncomingBetData() override;
    long SlotChanged(long seat) override;
    long SendGameSpecData() override;
    long StoreGameData() override;
    long RestoreGameData() override;
    double GetPlayerTotalBet(unsigned long playerId) override;
    long IsPlayerPlaying(unsigned long playerId) override;

    // The options parser of the creation handshake: "Cntrl" (1, level)
    // chooses the stake level; a level of 9 refuses the options.
    static long ParseOptions(CKCBL* packet, long count, long* rejected, void* user);

    long round = 0;
    double bets[kTestGameSeats] = {};
    long optionsLevel = 0;
    long optionsParsed = 0;
};

class CTestGameClient : public CClientTableBase {
public:
    long GetSlotCount() override { return kTestGameSeats; }
    const char* GetTableType() override { return kTestGameType; }
    long CreatePlayerGame(long, unsigned long) override { return 1; }
    long DeletePlayerGame(long seat) override;
    long ZeroTable() override;
    long ClientInit() override { return initResult; }
    long ClientExit() override { return 1; }
    long SetRoundTimer(long totalMs, long elapsedMs) override;
    long UpdatePlayerIcons() override;
    long GameHandler() override;
    long AnimHandler() override { return 1; }
    long RecvTableInfo() override;
    long FinishBet() override;
    long RecvGameSpecData() override;
    long HandleDeallocate(long seat, unsigned long playerId) override;
    long HandleAllocate(long seat, unsigned long playerId, long answer) override;
    long HandleReconnectEnd() override;
    long BetHandler() override;
    long CheckIncomingBetData() override;
    long HandleTimeLeft(long ms) override;
    long IsSlotLimitReached() override { return HaveSlot(); }
    long EnableSlotAllocButtons() override;
    long DisableSlotAllocButtons() override { return 1; }
    long ShowTableGUI(long show) override;
    double GetClientPlayerTotalBet() override { return betSent ? kTestGameStake : 0.0; }
    // As a game's Exit: refused while the player's bet waits for its result.
    long MayLeave() override { return betOpen ? 0 : 1; }
    long ExitGame() override;

    // The seat the "player" presses once the seat buttons show (-1: none).
    long autoSeat = -1;
    // Bets are placed while set.
    long betting = 1;
    long initResult = 1;
    // While set, the reader of the bets fails with this reason.
    const char* betDataFailure = nullptr;

    long betSent = 0;
    long betOpen = 0; // a bet of this player waits for its result
    long refusedExits = 0;
    long rounds = 0; // "Result" packets seen
    long tableInfoRound = 0;
    double minBet = 0;
    long reconnectEnds = 0;
    long iconUpdates = 0;
    long roundTimerTotal = -1;
    long roundTimerElapsed = -1;
    long timeLeft = -1;
    long finishBets = 0;
    std::vector<std::string> events; // "alloc seat id answer", "dealloc seat id", "result seat win"
    std::vector<double> wins; // this player's wins, round by round

private:
    // The head table-node packet when it is the game's (not a framework
    // item the base still has to see): taken out into the receive document.
    bool TakeGamePacket();
};
