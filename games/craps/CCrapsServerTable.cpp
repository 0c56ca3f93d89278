// The craps server table: set-up, seats, bets and what the framework asks of
// the game outside the round machine.
#include "CCrapsServerTable.h"

#include <algorithm>
#include <new>

#include "common/core/xMessagesLog.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/server/CServerCreateTable.h"
#include "common/table/server/xCashBooking.h"
#include "corekit/xErrorf.h"
#include "corekit/xRandom.h"
#include "corekitcomm/CCommNode.h"
#include "db/CDBConn.h"
#include "xCrapsTableText.h"

CCrapsServerTable::CCrapsServerTable()
    : betLevel(0)
    , betLimits {}
    , timeLimits {}
    , die1(0)
    , die2(0)
    , oldDie1(0)
    , oldDie2(0)
    , shootStyle(-1)
    , comeOutRoll(1)
    , point(0)
    , newShooterWanted(1)
    , shooterKeepsDice(0)
    , shooter(-1)
    , seatsAsked(0)
    , useDice { -1, -1 }
    , shootAnswer(-1)
    , dicePaths { 0, 1 }
    , m_random(xRand)
{
    gameState = kJzStateNewGame;
}

CCrapsServerTable::~CCrapsServerTable() = default;

void CCrapsServerTable::SetBetLimits(const long* limits)
{
    std::copy(limits, limits + kJzBetLimits, betLimits);
}

void CCrapsServerTable::SetTimeLimits(const long* limits)
{
    std::copy(limits, limits + kJzTimeLimits, timeLimits);
}

void CCrapsServerTable::ChooseBetLevel(long level)
{
    if (level < 0 || level >= kJzBetLevels)
        return;
    double values[kJzLimits];
    for (long i = 0; i < kJzLimits; ++i)
        values[i] = static_cast<double>(betLimits[level * kJzLimits + i]);
    if (limits.SetLimits(values))
        betLevel = level;
}

TJzRoll CCrapsServerTable::CurrentRoll() const
{
    TJzRoll roll;
    roll.die1 = die1;
    roll.die2 = die2;
    roll.comeOut = comeOutRoll;
    roll.point = point;
    return roll;
}

bool CCrapsServerTable::Plays(long seat) const
{
    return SeatPlayer(seat) && playerConnection[seat]->playing == 1 && players[seat];
}

// --- set-up -------------------------------------------------------------------------

long CCrapsServerTable::ServerInit()
{
    if (!players.Create([this](long seat) { return new (std::nothrow) CCrapsServerPlayer(this, seat); },
            "CCrapsServerTable::ServerInit: No memory for crPlayer"))
        return 0;
    if (tableCreator)
        tableCreator->SetParseFunction(this, ParseTableOptions);
    return 1;
}

long CCrapsServerTable::ServerExit()
{
    players.Free();
    return 1;
}

// --- seats --------------------------------------------------------------------------

long CCrapsServerTable::CreatePlayerGame(long seat, unsigned long)
{
    if (players[seat]) {
        players[seat]->betFlag = 0;
        players[seat]->book.chipsToMove = 0;
    }
    return 1;
}

long CCrapsServerTable::DeletePlayerGame(long seat)
{
    static const char* const kWho = "CCrapsServerTable::DeletePlayerGame:";
    if (!HasSeat(seat) || !players[seat])
        return 1;
    CCrapsServerPlayer& record = *players[seat];
    // The contract bets cannot be taken down: a player who leaves loses
    // them. A crashed player's are never taken without a roll: they stay in
    // his stored round (which was written before his seats are freed) for
    // the restore, or go back to him. A roll settled for the seat but not
    // yet booked goes with him in the same booking: the table books only the
    // players still seated.
    const bool rollPending = SettlementPending() && Plays(seat);
    const bool keepContract = crashing || m_returnContractBets;
    const TJzTenths lost = (keepContract ? 0 : record.ContractBets()) + (rollPending ? record.book.looseAmount : 0);
    const TJzTenths won = rollPending ? record.book.winAmount : 0;
    const unsigned long player = SeatPlayer(seat);
    // The player has gone: nobody to tell of a refusal.
    if ((lost > 0 || won > 0) && player)
        xBookPlayer(*this, player, seat, { xJzAmount(lost), kJzCodeBet, xJzAmount(won), kJzCodeWin }, kWho, nullptr);
    record.Reset();
    return 1;
}

long CCrapsServerTable::PlayerTimeOut(long seat)
{
    // A seat that let its rounds pass with contract bets standing is most
    // often one whose client is gone: under a process manager he is crashed
    // (his round stored with the bets for his return); otherwise, or when
    // that left him seated, his seat is freed and the bets go back to him.
    const unsigned long player = SeatPlayer(seat);
    if (!player || !players[seat] || players[seat]->ContractBets() <= 0)
        return CServerTableBase::PlayerTimeOut(seat);
    if (processClient) {
        CrashUser(player);
        if (SeatPlayer(seat) != player)
            return 1;
    }
    m_returnContractBets = true;
    const long result = CServerTableBase::PlayerTimeOut(seat);
    m_returnContractBets = false;
    return result;
}

long CCrapsServerTable::SlotChanged(long seat)
{
    if (!SeatPlayer(seat) || !players[seat])
        return 1;
    players[seat]->betFlag = 0;
    players[seat]->book.chipsToMove = 0;
    playerConnection[seat]->playing = 1;
    return 1;
}

long CCrapsServerTable::ZeroTable()
{
    for (long seat = 0; seat < kJzSeats; ++seat)
        SlotChanged(seat);
    return 1;
}

double CCrapsServerTable::GetPlayerTotalBet(unsigned long playerId)
{
    TJzTenths total = 0;
    for (long seat = 0; seat < kJzSeats; ++seat)
        if (playerId && SeatPlayer(seat) == playerId && players[seat])
            total += players[seat]->TotalBet();
    return xJzAmount(total);
}

long CCrapsServerTable::IsPlayerPlaying(unsigned long)
{
    return 0;
}

long CCrapsServerTable::MoneyForSeat(long seat, TJzTenths* money, const char* who)
{
    *money = 0;
    const unsigned long player = SeatPlayer(seat);
    double cash = 0;
    if (!player || !ReadUserCash(player, &cash, who))
        return 0;
    // What his other seats hold is not his to bet again.
    TJzTenths others = 0;
    for (long other = 0; other < kJzSeats; ++other)
        if (other != seat && SeatPlayer(other) == player && players[other])
            others += players[other]->TotalBet();
    *money = std::max<TJzTenths>(0, xJzCashTenths(cash) - others);
    return 1;
}

// --- bets ---------------------------------------------------------------------------

long CCrapsServerTable::CheckIncomingBetData()
{
    return TakeBetRequests("JzPlayerBet",
        "CCrapsServerTable::CheckIncomingBetData:", [this](long seat) { return players[seat]->GetIncomingBets(); });
}

long CCrapsServerTable::RemoveBetFlagForInvalidPlayers(long seat)
{
    static const char* const kWho = "CCrapsServerTable::RemoveBetFlagForInvalidPlayers:";
    if (!Plays(seat))
        return 1;
    TJzTenths money = 0;
    if (!MoneyForSeat(seat, &money, kWho))
        return 1;
    CCrapsServerPlayer& record = *players[seat];
    TJzSeatBook& book = record.book;
    TJzTenths bets[kJzPositions];
    std::copy(std::begin(book.bets), std::end(book.bets), bets);
    TJzTenths total = 0;
    if (limits.CheckBets(bets, book.oldBets, money, comeOutRoll, point, OldSum(), &total, 1, 0))
        return 1;
    limits.CheckAndFixBets(book.bets, book.oldBets, money, comeOutRoll, point, OldSum(), &total, 1);
    if (total == 0) {
        record.betFlag = 0;
        SetBetFlag(seat, 0);
    }
    // The clients follow the corrected table.
    if (!record.SendWholeTable(1, 1, 1))
        return xErrorf("%s the corrected table of seat %ld cannot be sent", kWho, seat);
    return 1;
}

// --- table messages -----------------------------------------------------------------

long CCrapsServerTable::SendTableInfo()
{
    for (long seat = 0; seat < kJzSeats; ++seat)
        if (SeatPlayer(seat) && players[seat] && !players[seat]->SendWholeTable(1, 1, 0))
            return xErrorf("%s", "CCrapsServer::SendTableInfo: SendTableToPlayers failed");
    return 1;
}

long CCrapsServerTable::SendGameSpecData()
{
    CCommNode* node = playerNode;
    double values[kJzLimits];
    limits.GetLimits(values);
    if (!node->NewItem("Limits", KDOUBLEARRAY, kJzLimits, values, KEND))
        return xErrorf("%s", "CCrapsServerTable::SendGameSpecData: NewItem 'Limits' failed");
    if (!node->NewItem("betSign", KLONG, betLevel, KEND))
        return xErrorf("%s", "CCrapsServerTable::SendGameSpecData: NewItem 'betSign' failed");
    return 1;
}

long CCrapsServerTable::SendNewRoundData()
{
    CCommNode* node = tableNode;
    if (!node->SendInit())
        return xErrorf("%s", "CCrapsServerTable::SendNewRoundData: SendInit failed");
    if (!node->NewItem("HaveOldBet", KEND))
        return xErrorf("%s", "CCrapsServerTable::SendNewRoundData:  NewItem 'ThisIsOldBet' failed");
    if (!node->NewItem("oldDice", KLONG, oldDie1, KLONG, oldDie2, KEND))
        return xErrorf("%s", "CCrapsServerTable::SendGameSpecData: Unable to send the oldDice");
    if (!node->NewItem("ComeOutRoll", KLONG, comeOutRoll, KEND))
        return xErrorf("%s", "CCrapsServerTable::SendGameSpecData: unable to send come out roll");
    if (!node->NewItem("point", KLONG, point, KEND))
        return xErrorf("%s", "CCrapsServerTable::SendGameSpecData: unable to send point");
    if (!node->NewItem("shootStyle", KLONG, shootStyle, KEND))
        return xErrorf("%s", "CCrapsServerTable::SendGameSpecData: unable to send the shootStyle");
    if (!node->NewItem("dpPathNr", KLONG, dicePaths[0], KLONG, dicePaths[1], KEND))
        return xErrorf("%s", "CCrapsServerTable::SendGameSpecData: unable to dpPathNr");
    for (long seat = 0; seat < kJzSeats; ++seat)
        if (SeatPlayer(seat) && players[seat] && !players[seat]->SendOldTableToPlayers(0, 1))
            return xErrorf("%s", "CCrapsServerTable::SendNewRoundData: SendTable failed");
    if (!node->SendVIVUPacket())
        return xErrorf("%s", "CCrapsServerTable::SendNewRoundData: SendVIVUPacket failed");
    return 1;
}
