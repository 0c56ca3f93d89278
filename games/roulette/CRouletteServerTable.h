#pragma once
// The server half of a roulette table: four seats, each with a bet table. In
// the bet time the players lay and take back stakes one position at a time
// and finish their tables; when the bets close every table is checked (a
// finished one cleaned if it breaks the limits, an unfinished one dropped),
// the wheel is spun, every player's stakes and winnings are booked in one
// settlement over all his seats, and everybody is told the number, each
// seat's winnings, the wheel's direction and the last seventeen numbers.
// After a pause of 17 seconds the next round begins.
//
// One class serves the three variants; the American table is this class,
// the European and French tables (CEuroserverRouletteServerTable,
// CFrenchserverRouletteServerTable) differ in their layout's zero area, la
// partage on a zero, the wheel's direction and their names and codes.
//
// The framework runs the round up to the bets and the table information and
// then calls GameHandler, whose step is the framework's gameState
// (kWqStepSpin, kWqStepNextRound). The table's money: a stake is taken when
// the wheel is spun, together with what it wins, and not before.

#include <functional>
#include <memory>

#include "CRouletteLimits.h"
#include "CRouletteServerHistoryLed.h"
#include "CRouletteServerPlayer.h"
#include "GameTables.h"
#include "common/table/server/CServerTableBase.h"

class CKCBL;
class CRouletteLayout;

// Where the winning number comes from: a number from 0 to pockets - 1.
using TWqWheel = std::function<long(long pockets)>;

class CRouletteServerTable : public CServerTableBase {
public:
    CRouletteServerTable();
    ~CRouletteServerTable() override;

    // The limits of the limits script, before InitTable: the 21 bet limits
    // (three levels of seven), the 15 extended limits (three levels of
    // five; given, the table checks by bet group), the three bet times in
    // seconds and la partage.
    void SetBetLimits(const long* limits);
    void SetExtBetLimits(const long* limits);
    void SetBetTimes(const long* seconds);
    void SetSingleZeroPayback(long on) { laPartage = on ? 1 : 0; }
    // The wheel the table spins (xRand unless set).
    void SetWheel(TWqWheel wheel) { m_wheel = std::move(wheel); }

    // Virtual operations of the server table, in slot order.
    long GetSlotCount() override { return kWqSeats; }
    const char* GetTableType() override { return m_variant->tableType; }
    long CreatePlayerGame(long seat, unsigned long playerId) override;
    long DeletePlayerGame(long seat) override;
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
    double GetPlayerTotalBet(unsigned long playerId) override;
    long IsPlayerPlaying(unsigned long playerId) override;

    // Variant operations, in slot order.
    virtual long GetSingleZeroPayback() const;
    virtual const char* GetGameName() const { return m_variant->gameName; }
    virtual long GetPocketCount() const { return m_variant->pockets; }
    virtual const char* GetDebugOptionsFile() const { return m_variant->debugOptionsFile; }
    virtual const char* GetLimitsFile() const { return m_variant->limitsFile; }
    virtual long GetBaseTableId() const { return m_variant->baseTableId; }
    // Flips the direction on the tables whose wheel turns both ways; the
    // direction the next spin goes with.
    virtual long NextWheelDirection();

    // Spins the wheel, books every playing seat and sends the spin packet.
    long Spin();
    // The limit level (0 to 2) of the table options: its seven limits and
    // five extended ones.
    void SetLimitLevel(long level);
    // What the player has staked on his seats other than `except`.
    double StakeOfOtherSeats(unsigned long playerId, long except) const;
    const CRouletteLayout& Layout() const { return *m_layout; }
    const TWqVariant& Variant() const { return *m_variant; }

    // Fields, beside the framework's.
    long betLimits[kWqBetLimits];
    long extBetLimits[kWqExtBetLimits];
    long hasExtBetLimits;
    long betTimes[kWqTimeLimits];
    std::unique_ptr<CRouletteServerHistoryLed> history;
    long laPartage; // SINGLEZEROPAYBACK
    long laPartageStart; // 0, or the first position that la partage returns
    long wheelDirection; // 0 or 1
    CRouletteLimits limits;
    long limitLevel; // sent as "BetSign"
    std::unique_ptr<CRouletteServerPlayer> players[kWqSeats];

protected:
    explicit CRouletteServerTable(EWqVariant variant);
    // A seat record of the variant's class.
    virtual CRouletteServerPlayer* CreateSeat(long slot);
    // The class name in the set-up's messages.
    virtual const char* ClassName() const { return "CRouletteServerTable"; }

private:
    // One booking for all the player's seats in the spin; 0 when it was
    // refused (the player is told, and his seats' results are void).
    long BookPlayer(unsigned long playerId, TWqSeatResult* results);

    const TWqVariant* m_variant;
    const CRouletteLayout* m_layout;
    TWqWheel m_wheel;
};

class CEuroserverRouletteServerTable : public CRouletteServerTable {
public:
    CEuroserverRouletteServerTable()
        : CRouletteServerTable(EWqVariant::European)
    {
    }

protected:
    CRouletteServerPlayer* CreateSeat(long slot) override;
    const char* ClassName() const override { return "CEuroserverRouletteServerTable"; }
};

class CFrenchserverRouletteServerTable : public CRouletteServerTable {
public:
    CFrenchserverRouletteServerTable()
        : CRouletteServerTable(EWqVariant::French)
    {
    }

protected:
    CRouletteServerPlayer* CreateSeat(long slot) override;
    const char* ClassName() const override { return "CFrenchserverRouletteServerTable"; }
};

// The options of a private table (the creator's "OptionsAnswer" packet with
// `count` "Cntrl" items of group and choice): the access, the limit level
// and the bet time. *rejected is set to 0. 1, or 0 after a database failure
// under a process manager.
long ParseTableOptions(CKCBL* packet, long count, long* rejected, void* table);

// The server table of a variant, new'd (the caller deletes it); null when
// there is no memory.
CRouletteServerTable* xWqNewServerTable(EWqVariant variant);
