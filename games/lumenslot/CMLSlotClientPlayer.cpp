/*
 * Runs one seat of the poker reel machine: its bet, credits and holds, its five reels, and the
 * requests the player's own clicks send. A spin goes through StartReels, then SetResult with the
 * stops the server drew, then StopReels, which passes them to the reels. The reels report back one
 * by one, and the counters here turn those reports into a single call to the table. Requests
 * change the local figures before sending, because the table mostly skips the echo of the own
 * player's bets, inserts and holds.
 */
#include "CMLSlotClientPlayer.h"

#include <cmath>

#include "CMLSlotClient.h"
#include "common/core/xMoney.h"
#include "common/table/client/xTableSilence.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"

namespace {

// The reels' geometry without a window: cards of 60 pixels.
constexpr long kCardHeight = 60;
// Ticks before the rest at which the slowdown is told.
constexpr long kSlowdownLead = 30;
// Coins of the cash-out's coin drop at most.
constexpr long kMaxCashoutCoins = 100;

} // namespace

// The strip goes in before Reset, because Reset places reels that SetStrip has set up. Both the
// table and the reel data are kept as pointers, so they must outlive the player.
long CMLSlotClientPlayer::Init(long seatNumber, CMLSlotClient* table, const TQ7ReelData* data)
{
    m_table = table;
    seat = seatNumber;
    SetStrip(data);
    Reset();
    return 1;
}

void CMLSlotClientPlayer::SetStrip(const TQ7ReelData* data)
{
    m_data = data;
    // Without a strip the reels get a size of one, while the shown cards stay at -1.
    const long size = data && !data->strip.empty() ? static_cast<long>(data->strip.size()) : 1;
    for (long reel = 0; reel < kQ7Reels; ++reel) {
        reels[reel].Setup(reel, kCardHeight, size, kSlowdownLead, this);
        reels[reel].ShowStop(stops[reel]);
    }
    ResetShownCards();
}

void CMLSlotClientPlayer::Reset()
{
    CMLSlotPlayer::Reset();
    cashPending = 0;
    for (long reel = 0; reel < kQ7Reels; ++reel) {
        holds[reel] = 0;
        reels[reel].SetHeld(0);
        reels[reel].ShowStop(stops[reel]);
    }
    ResetShownCards();
}

// Looks up the card at each reel's stop. A missing strip or a stop outside it gives -1, the mark
// for an unknown card.
void CMLSlotClientPlayer::ResetShownCards()
{
    const long size = m_data ? static_cast<long>(m_data->strip.size()) : 0;
    for (long reel = 0; reel < kQ7Reels; ++reel)
        shownCards[reel]
            = size > 0 && stops[reel] >= 0 && stops[reel] < size ? m_data->strip[static_cast<size_t>(stops[reel])] : -1;
}

long CMLSlotClientPlayer::IsSpinning() const
{
    for (const CMLSlotReelSpin& reel : reels)
        if (reel.IsRunning())
            return 1;
    return 0;
}

long CMLSlotClientPlayer::AllHeld() const
{
    for (long hold : holds)
        if (!hold)
            return 0;
    return 1;
}

void CMLSlotClientPlayer::ClearHolds()
{
    for (long reel = 0; reel < kQ7Reels; ++reel) {
        holds[reel] = 0;
        reels[reel].SetHeld(0);
    }
}

// Sets the seat to drawn stops without a spin. The draw must not be negative, since the remainder
// keeps its sign and would give a stop before the strip's start.
void CMLSlotClientPlayer::ShowAnyStops(const std::function<long()>& draw)
{
    const long size = m_data ? static_cast<long>(m_data->strip.size()) : 0;
    if (size <= 0 || !draw)
        return;
    for (long reel = 0; reel < kQ7Reels; ++reel) {
        stops[reel] = draw() % size;
        reels[reel].ShowStop(stops[reel]);
    }
    ResetShownCards();
}

// All reels are checked before any is written, so a refused result leaves the previous stops and
// delays whole. Without a strip the stops are held against kQ7MaxReelSize instead.
bool CMLSlotClientPlayer::SetResult(const long* newStops, const long* newDelays)
{
    const long size = m_data && !m_data->strip.empty() ? static_cast<long>(m_data->strip.size()) : kQ7MaxReelSize;
    for (long reel = 0; reel < kQ7Reels; ++reel)
        if (newStops[reel] < 0 || newStops[reel] >= size || newDelays[reel] < 0 || newDelays[reel] > kQ7MaxReelDelay)
            return false;
    for (long reel = 0; reel < kQ7Reels; ++reel) {
        stops[reel] = newStops[reel];
        delays[reel] = newDelays[reel];
    }
    return true;
}

// The counters must go back to zero here: the reports fire only when a count equals five, so
// counts left from the last spin would run from six to ten and the table would never hear of the
// end.
void CMLSlotClientPlayer::StartReels()
{
    m_slowed = 0;
    m_ended = 0;
    m_allQuiet = 1;
    for (long reel = 0; reel < kQ7Reels; ++reel) {
        reels[reel].SetHeld(holds[reel]);
        reels[reel].Start();
    }
}

// SetResult must have stored the stops and delays first. In live play the reels are already
// turning and each gets its own number of ticks to its stop; a fraction of a tick is dropped.
void CMLSlotClientPlayer::StopReels(long replaying)
{
    if (replaying) {
        // A replayed spin stands at its result at once.
        for (long reel = 0; reel < kQ7Reels; ++reel)
            reels[reel].ShowStop(stops[reel]);
        ResetShownCards();
        return;
    }
    for (long reel = 0; reel < kQ7Reels; ++reel) {
        const long ticks = delays[reel] / CMLSlotReelSpin::kTickMs;
        reels[reel].StopAt(ticks, stops[reel]);
    }
}

void CMLSlotClientPlayer::TickReels()
{
    for (CMLSlotReelSpin& reel : reels)
        reel.Tick();
}

void CMLSlotClientPlayer::ReelSlowdown(long)
{
    if (++m_slowed == kQ7Reels && m_table)
        m_table->ReelsSlowdown(seat);
}

// Each reel's card is set as it comes to rest and the count is raised last, so all five cards
// stand when the table is told. One reel that ends aloud makes the whole spin not quiet.
void CMLSlotClientPlayer::ReelEnded(long reel, long quiet)
{
    if (!quiet && m_table)
        m_table->PlaySeatSample(seat, kQ7SampleReelStop, 0);
    if (!quiet)
        m_allQuiet = 0;
    if (reel >= 0 && reel < kQ7Reels && m_data && !m_data->strip.empty())
        shownCards[reel] = m_data->strip[static_cast<size_t>(stops[reel]) % m_data->strip.size()];
    if (++m_ended == kQ7Reels && m_table)
        m_table->ReelsStopped(seat, m_allQuiet);
}

// --- the own player's requests ----------------------------------------------------------

long CMLSlotClientPlayer::Spin(long handlePull)
{
    // State 1 means the first spin is done, so this is the second one: the holds stay and no new
    // round is announced. Going to 0 now is what makes the table show the result once these reels
    // rest.
    if (spinState == 1) {
        spinState = 0;
    } else {
        ClearHolds();
        spinState = 1;
        if (!SendPlayerMessage("MlNewRound"))
            return 0;
        m_table->CheckMaxRound();
    }
    m_table->StartReels(seat);
    return SendShowPlayer(handlePull);
}

long CMLSlotClientPlayer::BetOne()
{
    winAmount = 0;
    winId = 0;
    // Past the maximum the bet goes round to one coin and the others return to the credits: with a
    // maximum of five, bet 5 and credits 10 become bet 1 and credits 14.
    if (bet == kQ7MaxBet) {
        bet = 1;
        credits += kQ7MaxBet - 1;
    } else {
        ++bet;
        --credits;
    }
    return SendPlayerMessage("MlBet");
}

long CMLSlotClientPlayer::BetMax()
{
    winAmount = 0;
    winId = 0;
    ClearHolds();
    if (!SendPlayerMessage("MlNewRound"))
        return 0;
    m_table->CheckMaxRound();
    // Coins already bet count towards the maximum: with bet 2, credits 20 and a maximum of five,
    // 17 credits remain. The sum must come before bet is overwritten. The live broadcast does not
    // correct the own seat's credits here; the second spin's does.
    credits = credits + bet - kQ7MaxBet;
    bet = kQ7MaxBet;
    spinState = 1;
    m_table->StartReels(seat);
    if (!SendPlayerMessage("MlBetMax"))
        return 0;
    return xAwaitTableAnswer(*m_table);
}

long CMLSlotClientPlayer::OldBet()
{
    winAmount = 0;
    winId = 0;
    ClearHolds();
    if (!SendPlayerMessage("MlNewRound"))
        return 0;
    // The same exchange as in BetMax, with the last round's bet: bet 1, old bet 3 and credits 10
    // leave 8.
    credits = credits + bet - oldBet;
    bet = oldBet;
    spinState = 1;
    m_table->StartReels(seat);
    return SendPlayerMessage("MlOldBet");
}

// Credits and cash stay as they are until the server's cash-out broadcast sets them. That
// broadcast then finds bet at 0 and so leaves oldBet alone.
long CMLSlotClientPlayer::CashOut()
{
    bet = 0;
    winAmount = 0;
    winId = 0;
    playing = 0;
    return SendPlayerMessage("MlCashOut");
}

long CMLSlotClientPlayer::ToggleHold(long reel)
{
    if (reel < 0 || reel >= kQ7Reels)
        return 0;
    // The reel itself learns of the hold only when StartReels copies the flags.
    holds[reel] = holds[reel] ? 0 : 1;
    return SendHold(reel, holds[reel]);
}

long CMLSlotClientPlayer::InsertMoney()
{
    playing = 1;
    const long chip = m_table->GetCurrentChip();
    if (chip < 1 || chip > 4)
        return 1;
    const double coin = m_table->GetCoinValueInDollars();
    if (coin <= 0)
        return 1;
    const double value = m_table->DenominationValue(chip);
    // The small addend guards against division falling just short: 0.3 / 0.1 comes out below 3 in
    // doubles, and floor alone would lose a coin. A chip of 5 with coins of 2 gives 2 credits and
    // takes 4 from the cash.
    const long added = static_cast<long>(std::floor(value / coin + 1e-9));
    // Only the coins' worth leaves the cash: the server books credits, so
    // the rest of a chip that is no whole number of coins stays the player's.
    credits += added;
    cash = xCents(cash - static_cast<double>(added) * coin);
    // Chips 1 to 4 are sent as 0 to 3.
    return SendMoneyInsert(added, chip - 1);
}

// --- sending ---------------------------------------------------------------------------

long CMLSlotClientPlayer::OpenRequest(const char* name, const char* enterText)
{
    CCommNode* node = m_table->tableNode;
    if (!node || !node->SendInit())
        return xErrorf("%s", "Unable to init VIVU private player data!");
    if (!m_table->SendEnterPrivatePlayerData(node, seat, m_table->playerId, name)) {
        if (enterText)
            return xErrorf("%s", enterText);
        return xErrorf("Unable to enter VIVU '%s'!", name);
    }
    return 1;
}

long CMLSlotClientPlayer::CloseRequest()
{
    CCommNode* node = m_table->tableNode;
    if (!m_table->SendExitPrivatePlayerData(node))
        return xErrorf("%s", "Unable to exit VIVU private player data!");
    if (!node->SendVIVUPacket())
        return xErrorf("%s", "Unable to send VIVU private player data!");
    return 1;
}

long CMLSlotClientPlayer::SendPlayerMessage(const char* name)
{
    return OpenRequest(name, nullptr) && CloseRequest();
}

long CMLSlotClientPlayer::SendShowPlayer(long handlePull)
{
    if (!OpenRequest("MlSpin", "CMLSlotClientPlayer::SendShowPlayer: Unable to create VIVU data 'MLSPIN'."))
        return 0;
    if (!m_table->tableNode->NewItem("MlSpinHandlePull", KBOOL, handlePull != 0, KEND))
        return xErrorf("%s", "CMLSlotClientPlayer::SendShowPlayer: Unable to create VIVU data 'MLSPINHANDLEPULL'.");
    if (!CloseRequest())
        return 0;
    return xAwaitTableAnswer(*m_table);
}

long CMLSlotClientPlayer::SendHold(long reel, long hold)
{
    if (!OpenRequest("MlHoldButtonChange", nullptr))
        return 0;
    CCommNode* node = m_table->tableNode;
    if (!node->NewItem("MlHoldButton", KLONG, reel, KEND)
        || !node->NewItem("MlHoldButtonStatus", KBOOL, hold != 0, KEND))
        return xErrorf("%s", "Unable to create VIVU data 'MLHOLDBUTTONCHANGE'!");
    return CloseRequest();
}

long CMLSlotClientPlayer::SendMoneyInsert(long added, long chip)
{
    if (!OpenRequest("MlMoneyInsert", "Unable to enter VIVU 'MLMONEYINSERT'!"))
        return 0;
    CCommNode* node = m_table->tableNode;
    if (!node->NewItem("MlCredits", KLONG, added, KEND) || !node->NewItem("MlChipSelected", KLONG, chip, KEND))
        return 0;
    return CloseRequest();
}
