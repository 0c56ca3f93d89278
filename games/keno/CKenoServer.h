#pragma once
// The server half of a keno table: five seats and a draw of 20 of the 80
// numbers every round-speed period, whether or not anybody plays. A player
// picks 2 to 10 numbers, chooses a stake value and a play length and pays
// the stake times the rounds at once; every draw then settles each seat that
// has rounds left, pays its win and counts its rounds down, and tells every
// client the seat's record.
//
// The framework's round machine gives the table its game state at once
// (HavePlayers is always 1, ZeroTable switches to the game state) and calls
// GameHandler once a pass from then on: arm the deadline, take requests until
// it, deal, and again.
//
// Money: a play is checked whole (picks, value, length, the player's cash)
// before its stake is debited. Rounds paid for and not played go back to the
// player when his seat goes, whatever the reason; a credit that the database
// refuses (a round's win or such a refund) is kept in the table's journal and
// tried again every round and when the table goes down, never dropped. Every
// seat of a draw is settled even when a message cannot be sent. Other
// players' cash goes to the clients only when the table shows it.

#include <vector>

#include "CKenoNumbers.h"
#include "CKenoServerPlayer.h"
#include "GameTables.h"
#include "common/table/server/CServerTableBase.h"

class CCommNode;
class CKCBL;

// A credit the database refused, kept until it is booked.
struct TQkOwedCredit {
    unsigned long playerId;
    double amount;
    long code;
};

class CKenoServer : public CServerTableBase {
public:
    CKenoServer();
    ~CKenoServer() override;

    // The limits, before InitTable.
    void SetRoundSpeed(const unsigned long* seconds);
    void SetValueLimits(const double* values);
    void SetValueDefaultIndex(unsigned long index);
    void SetPlayTimes(const unsigned long* rounds);
    void SetPayTable(const double* amounts);
    void SetRoundSpeedIndex(long index);
    // Whether the clients see the other players' cash (they are sent -1.0
    // for it otherwise).
    void SetShowOtherCash(bool show) { showOtherCash = show; }

    // Virtual operations of the server table, in slot order.
    long GetSlotCount() override { return kQkSeats; }
    const char* GetTableType() override { return kQkTableType; }
    long CreatePlayerGame(long seat, unsigned long playerId) override;
    long DeletePlayerGame(long seat) override;
    long ZeroTable() override;
    long ServerInit() override;
    long ServerExit() override;
    long GameHandler() override;
    long SendTableInfo() override { return 1; }
    long CheckIncomingBetData() override { return 1; }
    long SlotChanged(long) override { return 1; }
    long HavePlayers() override { return 1; }
    long SendGameSpecData() override;
    long StoreGameData() override;
    long RestoreGameData() override;
    double GetPlayerTotalBet(unsigned long playerId) override;
    // The rounds of a stored ticket that cannot be taken up again go back,
    // as a leaving player's do.
    long RefundStoredStake(unsigned long playerId, double cash) override;
    long IsPlayerPlaying(unsigned long playerId) override;
    // Its plays stay stored while their booked stake is open.
    bool KeepsOpenPlaysStored() const override { return true; }

    // One request off the table node (1 when nothing waits); 0 only when
    // the node fails.
    long ProcessIncommingData();
    // The draw, its message and every playing seat settled; 0 with the
    // reason when the draw or its message failed (no seat is then touched).
    long Deal();
    // The seat's record to every client (addressee -1) or privately to one.
    long SendToPlayers(unsigned long playTimes, long seat, unsigned long playerId, long sound, long addressee);
    // The records of the seats that carry the playing mark, privately to the
    // requester (his own too with includeMe).
    long SendPlayersTo(unsigned long requester, bool includeMe);
    long SendShowPlayer(bool show, long seat, unsigned long playerId);
    // Books what the journal holds; what is refused again stays.
    void RetryOwedCredits();
    // Credits the amount (above 0) to the player; a refusal goes to the
    // journal and the messages log. 1 when booked now.
    long Credit(unsigned long playerId, double amount, long code, const char* who);

    // Whether the seat's player is there and the seat carries the playing
    // mark.
    bool HasPlayingMark(long seat) const;

    static long ParseTableOptions(CKCBL* packet, long count, long* rejected, void* table);

    long state = kQkStateArm;
    unsigned long roundSpeeds[kQkSpeeds] = {};
    long speedIndex = 0;
    double values[kQkValues] = {};
    unsigned long valueDefaultIndex = 0;
    unsigned long playTimes[kQkPlayLengths] = {};
    double payTable[kQkPayTableSize] = {};
    unsigned long deadline = 0; // framework ms, compared wrap-safe
    unsigned long roundNumber = 0;
    CKenoNumbers draw;
    CKenoServerPlayer seats[kQkSeats];
    bool showOtherCash = false;
    std::vector<TQkOwedCredit> owed; // the journal of refused credits

private:
    // One request section of the received packet; *found when it was there.
    void TakePlayerNumbers(long seat, unsigned long id);
    void TakeValueIndex(long seat, unsigned long id);
    void TakePlay(long seat, unsigned long id);
    void TakePlayersTo(unsigned long id);
    void TakeHideShow(long seat, unsigned long id);
    // Logs the refusal's text (the current error) and crashes its sender.
    void Reject(unsigned long id);
    // The seat record's items inside an open section; cash is what is sent.
    long AddRecord(CCommNode* node, long seat, unsigned long playTimes, double cash, long sound);
    long SettleSeat(long seat);
};
