// The blackjack server table: set-up, seats, bets and what the framework asks
// of the game outside the round machine.
#include "CBlackJackServerTable.h"

#include <cstring>
#include <functional>
#include <new>

#include "common/cards/CDeck.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/server/CServerCreateTable.h"
#include "common/table/xTableItems.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"

// Seats and shoe do not exist until ServerInit runs, unless SetShoe brings a shoe earlier. The
// hole card starts at -1 because 0 is a valid card id, an ace.
CBlackJackServerTable::CBlackJackServerTable()
    : currentSeat(kQjNoSeat)
    , holeCard(-1)
    , tenScanDone(0)
    , insuranceDone(0)
    , betLimits {}
    , timeLimits {}
    , minTable(kQjMinTable)
    , maxTable(kQjMaxTable)
    , decisionTime(kQjDecisionSeconds)
    , cardsDealt(0)
    , settledCards(0)
    , shoe(nullptr)
{
    gameState = kQjStateDeal;
    betTimeout = kQjBetSeconds;
}

CBlackJackServerTable::~CBlackJackServerTable()
{
    delete shoe;
}

void CBlackJackServerTable::SetShoe(CDeck* given)
{
    // Whatever shoe was set before is deleted here. ServerInit makes a CDeck of its own only when
    // none has been given.
    delete shoe;
    shoe = given;
}

void CBlackJackServerTable::SetBetLimits(const long* limits)
{
    // The size comes from the member array, so the caller must supply kQjBetLimits values.
    std::memcpy(betLimits, limits, sizeof(betLimits));
}

void CBlackJackServerTable::SetTimeLimits(const long* limits)
{
    std::memcpy(timeLimits, limits, sizeof(timeLimits));
}

// --- set-up -----------------------------------------------------------------------

long CBlackJackServerTable::ServerInit()
{
    if (!players.Create([this](long seat) { return new (std::nothrow) CBlackJackServerPlayer(this, seat); },
            "CBlackJackServerTable::ServerInit: No memory for qjPlayer"))
        return 0;
    // The private table's options reach ParseTableOptions through the
    // framework's table creator.
    if (tableCreator)
        tableCreator->SetParseFunction(this, ParseTableOptions);
    currentSeat = kQjNoSeat;
    if (!shoe) {
        shoe = new (std::nothrow) CDeck;
        if (!shoe)
            return xErrorf("%s", "CBlackJackServerTable::ServerInit: No memory for deck");
    }
    return shoe->Init(kQjShoeDecks, kQjDeckCards);
}

long CBlackJackServerTable::ServerExit()
{
    players.Free();
    if (shoe) {
        shoe->Exit();
        delete shoe;
        // Cleared so that the destructor does not delete it again and a later ServerInit makes a
        // new one.
        shoe = nullptr;
    }
    m_rules.SetValidDoubleSums({});
    ForgetLeftStakes();
    return 1;
}

// --- seats ------------------------------------------------------------------------

long CBlackJackServerTable::CreatePlayerGame(long seat, unsigned long)
{
    return players.ResetSeat(seat);
}

long CBlackJackServerTable::DeletePlayerGame(long seat)
{
    // OutstandingBet goes along as the measure of what the seat still has at stake, so bets
    // already booked or stopped are not in it.
    return players.Leave(*this, seat, &CBlackJackServerPlayer::OutstandingBet);
}

long CBlackJackServerTable::SlotChanged(long seat)
{
    return players.SeatIntoRound(*this, seat, kQjCodeBet, kQjCodeWin, "CBlackJackServerTable::SlotChanged:");
}

long CBlackJackServerTable::ZeroTable()
{
    // Both marks belong to one round; left set, they would claim that a dealer blackjack had been
    // ruled out for cards not yet dealt.
    tenScanDone = 0;
    insuranceDone = 0;
    return players.ZeroSeats(*this);
}

double CBlackJackServerTable::GetUserCommittedBets(long seat)
{
    return HasSeat(seat) ? GetPlayerTotalBet(playerConnection[seat]->playerId) : 0.0;
}

double CBlackJackServerTable::GetPlayerTotalBet(unsigned long playerId)
{
    double sum = 0;
    // An id of 0 must not match, or the seats without a player would be added together. One player
    // may hold several seats, and all of them count.
    for (long seat = 0; seat < kQjSeats; ++seat)
        if (playerId && playerConnection[seat]->playerId == playerId && players[seat])
            sum += players[seat]->OutstandingBet();
    return sum;
}

long CBlackJackServerTable::IsPlayerPlaying(unsigned long playerId)
{
    // At the end of a round the player counts as not playing, even if a stake is still marked
    // open.
    if (gameState == kQjStateEndRound)
        return 0;
    return GetPlayerTotalBet(playerId) > 0 ? 1 : 0;
}

long CBlackJackServerTable::CountFinalBets() const
{
    return players.CountFinalBets();
}

bool CBlackJackServerTable::NoLiveHands() const
{
    // Seats without a final bet are passed over, so a table with none gives true.
    for (long seat = 0; seat < kQjSeats; ++seat)
        if (players[seat] && players[seat]->finalFlag && players[seat]->HasLiveHand())
            return false;
    return true;
}

// --- bets -------------------------------------------------------------------------

long CBlackJackServerTable::IsBetInSlot(long seat)
{
    return players[seat] && players[seat]->betHand1 != 0 ? 1 : 0;
}

long CBlackJackServerTable::CheckIncomingBetData()
{
    return TakeBetRequests("QjPlayerBet", "CBlackJackServerTable::CheckIncomingBetData:",
        [this](long seat) { return players[seat]->GetIncomingBets(); });
}

long CBlackJackServerTable::RemoveBetFlagForInvalidPlayers(long slot)
{
    // The slot serves just to find the player; the loop then goes over each seat he holds.
    if (!HasSeat(slot) || !playerConnection[slot]->playerId)
        return 1;
    const unsigned long player = playerConnection[slot]->playerId;
    for (long seat = 0; seat < kQjSeats; ++seat) {
        CPlayerConnection* record = playerConnection[seat];
        CBlackJackServerPlayer* qj = players[seat].get();
        if (record->playerId != player || !qj)
            continue;
        // Without the bet flag the bet is dropped and nothing is sent. With it, a bet under the
        // minimum, say 5 at a minimum of 10, loses both flag and bet and the change is sent out; a
        // failed send is logged and the other seats are still checked.
        if (!record->betFlag) {
            ClearThinking(seat);
            qj->betHand1 = 0;
        } else if (qj->betHand1 < minTable) {
            record->betFlag = 0;
            ClearThinking(seat);
            qj->betHand1 = 0;
            qj->finalFlag = 0;
            if (!qj->SendTableToPlayers(1, 1))
                xErrorf("%s", "CBlackJackServerTable::RemoveBetFlagForInvalidPlayers: SendTableToPlayers failed");
        }
    }
    return 1;
}

long CBlackJackServerTable::SendTableInfo()
{
    if (!players.SendTableInfo(*this, "CBlackJackServerTable::SendTableInfo:"))
        return 0;
    return 1;
}

long CBlackJackServerTable::SendGameSpecData()
{
    static const char* const kWho = "CBlackJackServerTable::SendGameSpecData:";
    CCommNode* node = playerNode;
    if (!SendTableLimits(minTable, maxTable, kWho))
        return 0;
    const std::vector<uint32_t>& sums = m_rules.ValidDoubleSums();
    const unsigned long count = static_cast<unsigned long>(sums.size());
    // The count goes out even when it is 0, which means that every two-card hand may double; the
    // array follows only when it has something in it.
    if (!node->NewItem("ValidDoubleSumsCount", KULONG, count, KEND))
        return xErrorf("%s NewItem 'ValidDoubleSumsCount' failed.", kWho);
    if (count) {
        // Copied because the array item is given unsigned long elements, which can be wider than
        // uint32_t.
        std::vector<unsigned long> values(sums.begin(), sums.end());
        if (!node->NewItem("ValidDoubleSums", KULONGARRAY, static_cast<long>(count), values.data(), KEND))
            return xErrorf("%s NewItem 'ValidDoubleSums' failed.", kWho);
    }
    return 1;
}
