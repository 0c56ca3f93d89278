// The caribbean stud server table: set-up, seats, bets and what the
// framework asks of the game outside the round machine.
#include "CCaribbeanPokerServerTable.h"
#include "common/table/server/CServerCreateTable.h"

#include <cstring>
#include <new>
#include <string>

#include "common/cards/CDeck.h"
#include "common/cards/CPokerCalc.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"
#include "db/c2dbRecords.h"

// Sets the table up, keeps its seats and bets, and answers what the framework asks between and
// around the rounds; the round steps read and change the same gameState and seat records.
// ServerInit builds the evaluator, the seat records and the deck, in that order, and ServerExit
// takes them down again. Bets enter through CheckIncomingBetData into the seat records, and
// RemoveBetFlagForInvalidPlayers withdraws those that do not stand. The jackpot size comes from
// GetMegaJPSize for each packet that carries it. Most methods return 1 to go on and 0 for a
// failure.
CCaribbeanPokerServerTable::CCaribbeanPokerServerTable()
    : betLimits {}
    , timeLimits {}
    , localJackpot(0)
    , minTable(kVqMinTable)
    , maxTable(kVqMaxTable)
    , decisionTime(kVqDecisionSeconds)
    , lastJackpotSent(0)
    , cardBack(0)
    , cardsInLastSend(0)
    , deck(nullptr)
    , calc(nullptr)
{
    gameState = kVqStateDeal;
    betTimeout = kVqBetSeconds;
}

CCaribbeanPokerServerTable::~CCaribbeanPokerServerTable()
{
    // After ServerExit both pointers are null and the deletes do nothing; they matter for a table
    // destroyed without it.
    delete deck;
    delete calc;
}

void CCaribbeanPokerServerTable::SetDeck(CDeck* given)
{
    // A deck held from before is deleted, as the table owns exactly one.
    delete deck;
    deck = given;
}

void CCaribbeanPokerServerTable::SetBetLimits(const long* limits)
{
    // Copies the whole array, so the caller must pass kVqBetLimits values. minTable and maxTable
    // are not derived here and keep their values.
    std::memcpy(betLimits, limits, sizeof(betLimits));
}

void CCaribbeanPokerServerTable::SetTimeLimits(const long* limits)
{
    // As with the bet limits, kVqTimeLimits values are read, and decisionTime stays as it is.
    std::memcpy(timeLimits, limits, sizeof(timeLimits));
}

// --- set-up -------------------------------------------------------------------------

long CCaribbeanPokerServerTable::ServerInit()
{
    // The evaluator comes before the seat records because each record is given the calc pointer
    // when it is constructed. An evaluator that already exists is kept.
    if (!calc) {
        calc = new (std::nothrow) CPokerCalc;
        if (!calc)
            return xErrorf("%s", "CVQServerTable::ServerInit(), unable to create CPokerCalc instance!");
    }
    if (!players.Create([this](long seat) { return new (std::nothrow) CCaribbeanPokerServerPlayer(this, calc, seat); },
            "CCaribbeanPokerServerTable::ServerInit: No memory for vqPlayer"))
        return 0;
    // The private table's options reach ParseTableOptions through the
    // framework's table creator once it registers parsers.
    if (tableCreator)
        tableCreator->SetParseFunction(this, ParseTableOptions);
    // A deck handed over through SetDeck is kept; only a table without one gets a standard CDeck.
    // Either is initialised below.
    if (!deck) {
        deck = new (std::nothrow) CDeck;
        if (!deck)
            return xErrorf("%s", "CCaribbeanPokerServerTable::ServerInit: No memory for deck");
    }
    return deck->Init(1, kVqDeckCards);
}

long CCaribbeanPokerServerTable::ServerExit()
{
    // The seat records go first: they hold plain pointers to the evaluator, which is deleted
    // further down.
    players.Free();
    if (deck) {
        deck->Exit();
        delete deck;
        // Cleared so that the destructor does not delete the deck twice and a later ServerInit
        // creates a new one.
        deck = nullptr;
    }
    delete calc;
    calc = nullptr;
    ForgetLeftStakes();
    return 1;
}

// --- seats --------------------------------------------------------------------------

long CCaribbeanPokerServerTable::CreatePlayerGame(long seat, unsigned long)
{
    return players.ResetSeat(seat);
}

long CCaribbeanPokerServerTable::DeletePlayerGame(long seat)
{
    // Leave is given Stake as the measure of what the seat still has in the round: 0 once it is
    // settled, three antes plus any jackpot bet after a call.
    return players.Leave(*this, seat, &CCaribbeanPokerServerPlayer::Stake);
}

long CCaribbeanPokerServerTable::SlotChanged(long seat)
{
    return players.SeatIntoRound(*this, seat, kVqCodeBet, kVqCodeWin, "CCaribbeanPokerServerTable::SlotChanged:");
}

long CCaribbeanPokerServerTable::ZeroTable()
{
    return players.ZeroSeats(*this);
}

double CCaribbeanPokerServerTable::StakeOfOtherSeats(unsigned long playerId, long except) const
{
    // Sums what the player's other seats may still cost him. Player id 0 marks an empty seat and
    // matches nothing, and settled seats add nothing.
    double sum = 0;
    for (long seat = 0; seat < kVqSeats; ++seat) {
        if (seat == except || !playerId || playerConnection[seat]->playerId != playerId || !players[seat])
            continue;
        // With an ante of 10 and a jackpot bet of 1, an undecided or called seat counts 3 * 10 + 1
        // = 31, a folded one 10 + 1 = 11.
        const CCaribbeanPokerServerPlayer& record = *players[seat];
        // An ante still to be called holds room for the call.
        if (record.ante > 0 && !record.settled)
            sum += (record.folded ? 1.0 : 3.0) * record.ante
                + (record.HasJackpotBet() ? jackpot.jackpotBet : 0.0);
    }
    return xVqCents(sum);
}

double CCaribbeanPokerServerTable::GetPlayerTotalBet(unsigned long playerId)
{
    // Every seat of the player counts, not only his first.
    double sum = 0;
    for (long seat = 0; seat < kVqSeats; ++seat)
        if (playerId && playerConnection[seat]->playerId == playerId && players[seat])
            sum += players[seat]->TotalBet();
    return xVqCents(sum);
}

long CCaribbeanPokerServerTable::IsPlayerPlaying(unsigned long playerId)
{
    // In the end state the round is already settled, so bets still standing in the records no
    // longer count as playing.
    if (gameState == kVqStateEndRound || !playerId)
        return 0;
    // Every seat of the player counts, not only his first.
    for (long seat = 0; seat < kVqSeats; ++seat)
        if (playerConnection[seat]->playerId == playerId && players[seat] && players[seat]->TotalBet() != 0)
            return 1;
    return 0;
}

long CCaribbeanPokerServerTable::CountFinalBets() const
{
    return players.CountFinalBets();
}

long CCaribbeanPokerServerTable::CountFolded() const
{
    long count = 0;
    for (long seat = 0; seat < kVqSeats; ++seat)
        if (players[seat] && players[seat]->folded)
            ++count;
    return count;
}

bool CCaribbeanPokerServerTable::NoLiveBets() const
{
    // A live bet is final and not folded. A single one is enough for StepDeal to deal the round.
    for (long seat = 0; seat < kVqSeats; ++seat)
        if (players[seat] && players[seat]->finalFlag && !players[seat]->folded)
            return false;
    return true;
}

// --- bets ---------------------------------------------------------------------------

long CCaribbeanPokerServerTable::IsBetInSlot(long seat)
{
    // The ante alone decides; a jackpot bet without an ante does not make a bet.
    return players[seat] && players[seat]->ante != 0 ? 1 : 0;
}

long CCaribbeanPokerServerTable::CheckIncomingBetData()
{
    // The callback reads its bet from the packet the table node has received, so it has to run
    // while TakeBetRequests is going through that packet.
    return TakeBetRequests("VqPlayerBet", "CCaribbeanPokerServerTable::CheckIncomingBetData:",
        [this](long seat) { return players[seat]->GetIncomingBets(); });
}

long CCaribbeanPokerServerTable::RemoveBetFlagForInvalidPlayers(long seat)
{
    if (!HasSeat(seat) || !playerConnection[seat]->playerId || !players[seat])
        return 1;
    CPlayerConnection* record = playerConnection[seat];
    CCaribbeanPokerServerPlayer& vq = *players[seat];
    // A bet stands only with the flag set and the ante at the table minimum or above: with a
    // minimum of 5, an ante of 4 is withdrawn although flagged.
    if (record->betFlag && vq.ante >= minTable)
        return 1;
    // Flag, ante, jackpot bet and final mark are cleared together, so that IsBetInSlot, NoLiveBets
    // and the stake sums agree that the seat has no bet. The chunk is sent afterwards to show the
    // emptied seat.
    record->betFlag = 0;
    ClearThinking(seat);
    vq.ante = 0;
    vq.bonus = 0;
    vq.finalFlag = 0;
    if (!vq.SendTableToPlayers(1, 1))
        xErrorf("%s", "CCaribbeanPokerServerTable::RemoveBetFlagForInvalidPlayers: SendTableToPlayers failed");
    // A failed send is only logged, because the bet is already withdrawn by then.
    return 1;
}

long CCaribbeanPokerServerTable::SendTableInfo()
{
    if (!players.SendTableInfo(*this, "CCaribbeanPokerServerTable::SendTableInfo:"))
        return 0;
    if (!SendJackpotSizeIfChanged())
        return xErrorf("%s", "CCaribbeanPokerServerTable::SendTableInfo unable to broadcast jackpot size!");
    return 1;
}

long CCaribbeanPokerServerTable::SendGameSpecData()
{
    static const char* const kWho = "CCaribbeanPokerServerTable::SendGameSpecData:";
    // These items go on the player's node, not the table node, and join a packet that the caller
    // opens and sends.
    CCommNode* node = playerNode;
    if (!SendTableLimits(minTable, maxTable, kWho))
        return 0;
    // The value is taken before the flip, so successive calls send 0, 1, 0 and so on, starting
    // from the constructor's 0.
    const long back = cardBack;
    cardBack = 1 - cardBack;
    if (!node->NewItem("Cardback", KLONG, back, KEND))
        return xErrorf("%s", "CCaribbeanPokerClientTable::SendGameSpecData: NewItem 'CardBack' failed");
    if (!node->NewItem("JPBet", KDOUBLE, jackpot.jackpotBet, KEND))
        return xErrorf("%s", "CCaribbeanPokerClientTable::SendGameSpecData: NewItem 'JPBet' failed");
    if (!node->NewItem("JackPotSize", KDOUBLE, GetMegaJPSize(), KEND))
        return 0;
    return 1;
}

long CCaribbeanPokerServerTable::SendNewRoundData()
{
    // Sent without comparing sizes, and lastJackpotSent is left alone, so SendJackpotSizeIfChanged
    // still judges by its own last packet.
    CCommNode* node = tableNode;
    if (!node->SendInit() || !node->NewItem("JackPotSize", KDOUBLE, GetMegaJPSize(), KEND) || !node->SendVIVUPacket())
        return xErrorf("%s", "CCaribbeanPokerServerTable::SendNewRoundData: the jackpot size cannot be sent");
    return 1;
}

double CCaribbeanPokerServerTable::GetMegaJPSize() const
{
    return localJackpot ? xVqCents(jackpot.startValue) : 0.0;
}

long CCaribbeanPokerServerTable::SendJackpotSizeIfChanged()
{
    const double size = GetMegaJPSize();
    // Both values come from GetMegaJPSize, so an unchanged jackpot compares exactly equal. While
    // the local jackpot is off, the size 0 equals the initial lastJackpotSent and nothing is sent.
    if (size == lastJackpotSent)
        return 1;
    ErasePacketsForPlayer(0, 1, 1);
    CCommNode* node = tableNode;
    if (!node->SendInit() || !SendEnterPlayerData(node, 0, 0, "JackpotSize")
        || !node->NewItem("JackPotSize", KDOUBLE, size, KEND) || !SendExitPlayerData(node) || !node->SendVIVUPacket())
        return 0;
    // Remembered only after the packet went out, so a failed send is tried again on the next call.
    lastJackpotSent = size;
    return 1;
}

long CCaribbeanPokerServerTable::BroadcastJackpotWin(long seat, double amount)
{
    CCommNode* node = tableNode;
    const unsigned long player = HasSeat(seat) ? playerConnection[seat]->playerId : 0;
    const c2dbUser* user = player ? FindUser(player, "CCaribbeanPokerServerTable::BroadcastJackpotWin:") : nullptr;
    // An empty seat or an unknown user is no failure: the settlement goes on without the winner's
    // items.
    if (!user)
        return 1;
    // The winner is named by the nick he plays under, never by his real name.
    const std::string nick(user->nick, strnlen(user->nick, sizeof(user->nick)));
    // The length is bounded by the field size, so a field filled to its last byte without a
    // terminator is not read past its end.
    const std::string country(user->countryCode, strnlen(user->countryCode, sizeof(user->countryCode)));
    if (!node->NewItem("JpWinAmount", KDOUBLE, amount, KEND) || !node->NewItem("JpWinName", KSTRING, nick.c_str(), KEND)
        || !node->NewItem("JpWinLocation", KSTRING, country.c_str(), KEND))
        return 0;
    return 1;
}
