/*
 * Keeps the client's figures for one slot machine (stake, credits, last result, spin flag) and
 * turns player clicks and server broadcasts into changes of them, of the screen and of the table's
 * shared buttons. Spin and max-bet clicks are only noted, and MachineHandler carries them out
 * later. A spin request starts the reels, ReadSpin takes in the server's result, and ReelsStopped
 * shows it once they rest. The player's own machine and the others take different branches,
 * because only the own one has already applied its stake locally. The figures stay correct without
 * a screen, so its uses are guarded by a null test.
 */
#include "common/game/machine/CMachineClientMachine.h"

#include <cmath>

#include "common/game/machine/CCounters.h"
#include "common/game/machine/CMachineClientTable.h"
#include "common/game/machine/CMachineScreen.h"
#include "common/game/machine/CMachineServerTable.h"
#include "common/game/machine/CReelAnimation.h"
#include "common/game/machine/CReelServerTable.h"
#include "common/game/machine/xMachineMessages.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/client/xTableSilence.h"
#include "common/table/panel/CPanel.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"

namespace {

// The text goes in as an argument of "%s", so a percent sign in it is not read as a format.
// Callers hand the result on as their own failure.
long Fail(const char* text)
{
    return xErrorf("%s", text);
}

} // namespace

// Puts the game's machine class in front of the place, so games sharing this code can be told
// apart in the error text.
long CMachineClientMachine::FailIn(const char* where) const
{
    return xErrorf("%s::%s", ClassName(), where);
}

// The name comes from the game's spec. The fixed one serves when there is no table or the spec
// names no class, so error texts always have a name to print.
const char* CMachineClientMachine::ClassName() const
{
    return m_table && m_table->Spec().machineClass ? m_table->Spec().machineClass : "CMachineClientMachine";
}

CMachineClientMachine::CMachineClientMachine(CMachineClientTable* table, long index)
    : m_table(table)
    , m_index(index)
{
}

CMachineClientMachine::~CMachineClientMachine() = default;

long CMachineClientMachine::IsOwn() const
{
    return m_table && m_table->GetOwnMachine() == m_index ? 1 : 0;
}

// Resets the figures only: the spin flag and the screen are left to ClearFull. A handle pull of -1
// means none was recorded, and SpinClickHandler sends it as 0.
long CMachineClientMachine::Clear()
{
    m_handlePull = -1;
    m_lastBet = 0;
    m_bet = 0;
    m_state = kMachineIdle;
    m_moneyCopy = 0;
    m_credits = 0;
    m_winAmount = 0;
    m_winId = 0;
    return 1;
}

// Clear must run first, since UpDateCounters draws the bet and credits as they then stand, which
// is zero.
long CMachineClientMachine::ClearFull()
{
    Clear();
    m_spinning = 0;
    UpDateCounters(0);
    if (m_screen) {
        m_screen->ShowBetLamps(0);
        m_screen->StopWinFlash();
        m_screen->Reset();
    }
    return 1;
}

// Only an idle machine moves to playing; another state is kept. The buttons are refreshed either
// way.
long CMachineClientMachine::SetPlaying()
{
    if (m_state == kMachineIdle)
        m_state = kMachinePlaying;
    UpDateButtons();
    return 1;
}

std::unique_ptr<CMachineScreen> CMachineClientMachine::NewScreen(CSampleContainer* samples)
{
    return std::make_unique<CMachineScreen>(m_table, m_index, kScreenOffWindow, samples, m_table->m_moneyInStyle,
        m_table->m_moneyInIds, m_table->m_leftMoneyInIds, m_table->Spec().reelCount);
}

// A screen that fails to initialise is dropped at once, so m_screen is either null or ready for
// use. A new screen starts off the window whatever m_placement holds, so SetPosition has to follow
// to bring it into view.
long CMachineClientMachine::ClientInitScreen(CResData* script, CSampleContainer* samples)
{
    m_screen = NewScreen(samples);
    if (!m_screen || !m_screen->Init(script)) {
        m_screen.reset();
        return FailIn("ClientInitScreen(), unable to init vzScreen!");
    }
    m_screen->SetPosition(kScreenOffWindow);
    m_screen->RefreshAnimations();
    return 1;
}

long CMachineClientMachine::SetPosition(long placement)
{
    m_placement = placement;
    if (m_screen)
        m_screen->SetPosition(placement);
    return 1;
}

long CMachineClientMachine::RefreshAnimations()
{
    return m_screen ? m_screen->RefreshAnimations() : 1;
}

void CMachineClientMachine::StopCashout()
{
    if (m_screen)
        m_screen->StopCashout();
}

// --- betting ---------------------------------------------------------------------------

long CMachineClientMachine::BetOneClick()
{
    // Moves one coin from the credits to the stake, so the sum of both stays the same. With no
    // credits, or at the top bet without cycling, nothing moves, yet the lamps, buttons and
    // counters are still refreshed.
    const long maxBet = m_table->Spec().maxBet;
    if (m_credits > 0 && m_bet < maxBet) {
        --m_credits;
        ++m_bet;
        // Reaching the top bet by single coins only notes a max bet. When BetMaxClickHandler runs
        // it finds nothing left to stake and goes straight to the spin.
        if (m_table->AutoBetMax() && m_bet == maxBet)
            RequestBetMax();
    } else if (m_bet == maxBet && m_table->CycleBet()) {
        // The staked coins go back and one is staked again.
        m_credits += maxBet - 1;
        // With a top bet of 3 and 10 credits, the credits become 12 and the bet 1: 13 coins before
        // and after.
        m_bet = 1;
    }
    if (m_screen) {
        m_screen->StopWinFlash();
        m_screen->ShowBetLamps(m_bet);
    }
    UpDateButtons();
    if (!UpDateCounters(0))
        return FailIn("BetOneClick(), unable to update counters!");
    return 1;
}

// Refuses with 0 unless the machine is playing, nothing is staked yet and the credits cover the
// whole last bet, so the loop cannot stop halfway for lack of coins. Where the game bets max
// automatically, repeating a top bet also requests the spin.
long CMachineClientMachine::RepeatLastBet()
{
    if (m_lastBet == 0 || m_credits < m_lastBet || m_bet != 0 || m_state != kMachinePlaying)
        return 0;
    const long times = m_lastBet;
    for (long i = 0; i < times; ++i)
        BetOneClick();
    // A bet can be repeated once; CommitBet stores the next one.
    m_lastBet = 0;
    return 1;
}

// The spin that follows a max bet does not come from the handle, so a pull left from an earlier
// spin is overwritten with 0.
long CMachineClientMachine::RequestBetMax()
{
    m_betMaxRequested = 1;
    m_handlePull = 0;
    return 1;
}

long CMachineClientMachine::RequestSpin(long handlePull)
{
    m_spinRequested = 1;
    m_handlePull = handlePull;
    return 1;
}

// The spin goes first. If it starts, a max bet pending in the same pass is dropped, because
// BetMaxClickHandler sees the machine spinning. The handlers report their own errors; the result
// returned here is the screen's.
long CMachineClientMachine::MachineHandler()
{
    if (m_spinRequested)
        SpinClickHandler();
    if (m_betMaxRequested)
        BetMaxClickHandler();
    return m_screen ? m_screen->Handler() : 1;
}

// The request is cleared before any check, so a refused one is not tried again on the next pass.
// Too few credits, another state or a running spin is a quiet refusal that returns 1.
long CMachineClientMachine::BetMaxClickHandler()
{
    m_betMaxRequested = 0;
    // Only the missing coins are taken: with a top bet of 3 and 1 staked, 2 leave the credits.
    const long need = m_table->Spec().maxBet - m_bet;
    if (m_credits < need || m_state != kMachinePlaying || m_spinning)
        return 1;
    m_credits -= need;
    m_bet = m_table->Spec().maxBet;
    if (!UpDateCounters(0))
        FailIn("BetMaxClickHandler(), unable to update counters!");
    for (long id : { kCtlBetOne, kCtlBetMax, kCtlSpin, kCtlHandle, kCtlInsertMoney })
        m_table->SetMachineButton(id, 0);
    if (m_screen)
        m_screen->ShowBetLamps(m_bet);
    if (!SpinClickHandler())
        return FailIn("BetMaxClick(), SpinClick() failed!");
    return 1;
}

// `items` and `values` are parallel arrays of `count` entries. The packet is built in a fixed
// order of init, enter, items, exit and send. The result is 1 only after the send succeeded, and
// callers treat 0 as a request the server never got.
long CMachineClientMachine::SendRequest(const char* name, const char* const* items, const long* values, long count)
{
    CCommNode* node = m_table->tableNode;
    if (!node || !node->SendInit())
        return Fail("Unable to init VIVU private player data!");
    if (!m_table->SendEnterPrivatePlayerData(node, m_index, m_table->playerId, name)) {
        char upper[64];
        xUpperName(name, upper, sizeof(upper));
        return xErrorf("Unable to enter VIVU '%s'!", upper);
    }
    for (long i = 0; i < count; ++i) {
        if (!node->NewItem(items[i], KLONG, values[i], KEND)) {
            char upper[64];
            xUpperName(items[i], upper, sizeof(upper));
            return xErrorf("Unable to create VIVU data '%s'!", upper);
        }
    }
    if (!m_table->SendExitPrivatePlayerData(node))
        return Fail("Unable to exit VIVU private player data!");
    if (!node->SendVIVUPacket())
        return Fail("Unable to send VIVU private player data!");
    return 1;
}

// The buttons are disabled before the state checks, so each path that leaves the machine playable
// has to call UpDateButtons again.
long CMachineClientMachine::SpinClickHandler()
{
    m_spinRequested = 0;
    m_table->DisableMachineButtons();
    if (m_state == kMachineIdle)
        return FailIn("SpinClickHandler(), invalid state! [CLIENT_IDLE]");
    if (m_state != kMachinePlaying)
        return FailIn("SpinClickHandler(), invalid state!");
    // One spin at a time, and never without a stake: the server would refuse
    // it and the reels would turn for nothing.
    if (m_spinning || m_bet <= 0) {
        UpDateButtons();
        return 1;
    }
    if (m_screen)
        m_screen->StopWinFlash();
    const TMachineMessage& spin = m_table->Spec().reels->messages[0];
    // The credits sent are those left after staking, so bet and credits together make up the coins
    // in the machine.
    const long values[3] = { m_bet, m_credits, m_handlePull < 0 ? 0 : m_handlePull };
    if (!SendRequest(spin.name, spin.items, values, 3)) {
        UpDateButtons();
        return 0;
    }
    xAwaitTableAnswer(*m_table);
    // Set only after a successful send: a failed request leaves the stake in place and the buttons
    // usable. The reels start without knowing their stops, which ReadSpin hands them later.
    m_spinning = 1;
    if (m_screen)
        m_screen->StartSpin();
    m_table->CheckMaxRound();
    return 1;
}

// A zero bet leaves m_lastBet alone, so a second call for the same spin does not wipe the bet that
// RepeatLastBet needs.
long CMachineClientMachine::CommitBet()
{
    if (m_bet != 0)
        m_lastBet = m_bet;
    m_bet = 0;
    return 1;
}

// --- money -----------------------------------------------------------------------------

long CMachineClientMachine::MoneyInsertedLocal()
{
    const long chip = m_table->GetCurrentChip();
    // Chips count from 1 to 4, while the table's arrays and the value sent to the server count
    // from 0.
    if (chip < 1 || chip > 4 || m_state != kMachinePlaying)
        return 1;
    const double coin = m_table->GetCoinValueInDollars();
    const double chipValue = m_table->m_chipValues[chip - 1];
    // Taken before any figure changes, so PutBack can restore all of them if the request fails.
    const TMoneyOnMachine before = Money();
    if (coin <= 0 || m_table->m_moneyInIds[chip - 1] == 0 || m_table->m_moneyInSamples[chip - 1] == 0)
        return 1;
    // The money the player has outside the machine covers the chip.
    if (m_table->GetVirtualMoney(m_index) + 0.005 < chipValue)
        return 1;
    // The small addition guards against division falling just short of a whole number: 0.3 / 0.1
    // gives slightly under 3 and would otherwise be floored to 2 coins.
    const long coins = static_cast<long>(std::floor(chipValue / coin + 1e-9));
    if (coins <= 0)
        return 1;
    if (m_screen) {
        m_screen->StartAnimation(m_table->m_moneyInIds[chip - 1], m_table->m_moneyInStyle);
        m_screen->HideInsertMoney();
        m_screen->PlaySample(m_table->m_moneyInSamples[chip - 1], 0);
    }
    m_credits += coins;
    UpDateButtons();
    if (!UpDateCounters(0))
        FailIn("MoneyInsertedLocal(), unable to update counters!");
    // Only the coins' worth leaves the money (a chip that is no whole number
    // of coins keeps its rest outside the machine).
    m_table->SetVirtualMoney(m_index, std::round((m_table->GetVirtualMoney(m_index) - coins * coin) * 100.0) / 100.0);
    m_table->UpdateCashTexts();
    m_table->UpdateChipButtons();
    // The server counts every coin in the machine, the staked ones too.
    const TMachineMessage& insert = m_table->Spec().table->moneyInsert;
    // The second value is the chip's index, 0 to 3, the same range ReadMoneyInsert accepts in the
    // broadcast.
    const long values[2] = { m_credits + m_bet, chip - 1 };
    if (SendRequest(insert.name, insert.items, values, 2))
        return 1;
    // The server never heard of the insert: the chip is still the player's.
    PutBack(before);
    return 0;
}

// Not possible during a spin, whose stake is still in play. The money is credited locally before
// the server is asked, and taken back if the request cannot be sent.
long CMachineClientMachine::CashOutClick()
{
    if (m_state != kMachinePlaying || m_spinning)
        return 1;
    const double coin = m_table->GetCoinValueInDollars();
    const TMoneyOnMachine before = Money();
    // The staked coins are paid out as well. With a coin of 0.25, 10 credits and a bet of 2, the
    // money outside grows by 3.00, rounded to whole cents.
    m_moneyCopy = std::round((m_table->GetVirtualMoney(m_index) + coin * (m_credits + m_bet)) * 100.0) / 100.0;
    m_table->SetVirtualMoney(m_index, m_moneyCopy);
    // The sum has to be read before the credits and bet are zeroed below. The cap applies to the
    // coins animated and sent, not to the money worked out above.
    long coins = m_credits + m_bet;
    if (coins > kMachineCashoutCoins)
        coins = kMachineCashoutCoins;
    m_credits = 0;
    m_bet = 0;
    m_table->UpdateCashTexts();
    if (!UpDateCounters(0))
        FailIn("CashOutClick(), unable to update counters!");
    if (coins > 0 && m_screen && !m_screen->StartCashout(coins))
        FailIn("CashOutClick(), could not start cashout animation!");
    const TMachineMessage& cashOut = m_table->Spec().table->cashOut;
    const long values[1] = { coins };
    const long sent = SendRequest(cashOut.name, cashOut.items, values, 1);
    // After a successful send the buttons stay off while the server's answer is awaited; after a
    // failed one PutBack sets them again.
    m_table->DisableMachineButtons();
    if (!sent) {
        // The server still keeps the coins in the machine.
        StopCashout();
        PutBack(before);
    }
    return sent;
}

CMachineClientMachine::TMoneyOnMachine CMachineClientMachine::Money() const
{
    return { m_credits, m_bet, m_moneyCopy, m_table->GetVirtualMoney(m_index) };
}

// The figures are restored first, because the texts, counters and buttons refreshed afterwards are
// drawn from them.
void CMachineClientMachine::PutBack(const TMoneyOnMachine& money)
{
    m_credits = money.credits;
    m_bet = money.bet;
    m_moneyCopy = money.moneyCopy;
    m_table->SetVirtualMoney(m_index, money.outside);
    m_table->UpdateCashTexts();
    m_table->UpdateChipButtons();
    UpDateCounters(0);
    UpDateButtons();
}

// --- counters and buttons --------------------------------------------------------------

long CMachineClientMachine::UpDateCounters(long win)
{
    if (!m_screen)
        return 1;
    // A win of 0 sets the counters at once; any other win lets the credits run up to their new
    // value.
    if (!m_screen->SetCounters(m_bet, m_credits, win, win == 0 ? 1 : 0))
        return FailIn("UpDateCounters(), failed to set counters!");
    return 1;
}

long CMachineClientMachine::UpDateButtons()
{
    // The buttons belong to the table and serve the player's own machine, so another seat's
    // changes must not touch them.
    if (!IsOwn())
        return 1;
    const long maxBet = m_table->Spec().maxBet;
    if (m_state == kMachineIdle || m_spinning || m_leaveAfterCashout) {
        m_table->DisableMachineButtons();
    } else if (m_state == kMachinePlaying) {
        m_table->SetMachineButton(
            kCtlBetOne, (m_credits > 0 && m_bet < maxBet) || (m_bet == maxBet && m_table->CycleBet()));
        // The credits must cover the rest of the bet. At the top bet the rest is 0, so the button
        // works even with no credits left and simply spins.
        m_table->SetMachineButton(kCtlBetMax, m_credits >= maxBet - m_bet);
        m_table->SetMachineButton(kCtlSpin, m_bet > 0);
        m_table->SetMachineButton(kCtlHandle, m_bet > 0);
        // Enabled whenever the machine is playing; RepeatLastBet itself checks whether there is a
        // bet it can repeat.
        m_table->SetMachineButton(kCtlRepeatBet, 1);
        m_table->SetMachineButton(kCtlCashOut, 1);
    } else {
        return FailIn("UpDateButtons(), unknown state!");
    }
    // Set after the branches above because it depends on the money outside the machine rather than
    // on the credits. The half cent absorbs rounding, so money of exactly one coin is enough.
    const double coin = m_table->GetCoinValueInDollars();
    m_table->SetMachineButton(kCtlInsertMoney,
        m_state == kMachinePlaying && !m_spinning && coin > 0 && coin <= m_table->GetVirtualMoney(m_index) + 0.005);
    return 1;
}

long CMachineClientMachine::AnimationCallback(long id)
{
    if (id == kReportCashoutDone) {
        if (m_screen)
            m_screen->StopSample(1, 0);
        if (m_leaveAfterCashout) {
            // Cleared before the leave request goes out, so a second report of the same cashout
            // does not send another.
            m_leaveAfterCashout = 0;
            if (IsOwn())
                return m_table->SendLeaveMachine();
        }
        return 1;
    }
    if (id == kReportReelsStopped)
        return ReelsStopped();
    return 1;
}

// The play lasts beyond the reels: it is over only when the credits have finished running up.
long CMachineClientMachine::IsPlayInProgress()
{
    if (m_spinning)
        return 1;
    CCounters* counters = m_screen ? m_screen->GetCounters() : nullptr;
    return counters && counters->IsRunningUp() ? 1 : 0;
}

long CMachineClientMachine::ReelsStopped()
{
    // Has to come first. UpDateButtons would keep the buttons off while the flag is set, and
    // ReadSpin tests it to learn whether the stop was already handled.
    m_spinning = 0;
    if (IsOwn() && m_state != kMachinePlaying)
        CommitBet();
    // A counter failure is remembered but does not hold back the result, the spin count or the
    // buttons.
    long ok = UpDateCounters(m_winAmount);
    if (m_screen)
        ShowResult();
    if (IsOwn()) {
        m_table->CountSpin();
        // While the win button flashes after a win, the buttons are left as they are.
        if (m_winId == 0 || !m_screen || !m_screen->IsWinBtnFlashing())
            UpDateButtons();
        if (!m_table->CheckServerMsg())
            ok = FailIn("AnimationCallback(), error in checking for messages from server!");
    }
    return ok;
}

// --- broadcasts ------------------------------------------------------------------------

long CMachineClientMachine::FindMessage(CCommNode* node, const char* const* names, long count, const char* who)
{
    // Returns the index of the first name found, -1 for none and -2 for an error. The packet is
    // rewound for each name, since the search before may have moved the read position. On a hit
    // the player chunk stays open, and the reader called next must leave it with
    // RecvExitPlayerData.
    CKCBL& packet = *node->GetRecvKCBL();
    packet.RestartMode(1);
    for (long which = 0; which < count; ++which) {
        packet.MainChunk();
        packet.FirstItem();
        long seat = -1;
        unsigned long id = 0;
        if (!m_table->RecvEnterPlayerData(node, &seat, &id, names[which]))
            return -2;
        if (seat == -1)
            continue;
        // The table chose this machine by the packet's first chunk; a
        // broadcast of another seat further in is not this machine's.
        if (seat != m_index) {
            m_table->RecvExitPlayerData(node);
            xErrorf("%s::ProcessMessage(), broadcast of machine %ld handed to machine %ld!", who, seat, m_index);
            return -2;
        }
        return which;
    }
    return -1;
}

long CMachineClientMachine::ProcessMessage(CCommNode* node)
{
    const TMachineTableSpec& table = *m_table->Spec().table;
    // The order of the names fixes the case numbers below, so both have to change together. A
    // packet with none of them is no error.
    const char* const names[3] = { table.brcMoneyInsert, m_table->Spec().reels->brcSpin, table.brcCashOut };
    switch (FindMessage(node, names, 3, ClassName())) {
    case -2:
        return 0;
    case -1:
        return 1;
    case 0:
        return ReadMoneyInsert(node);
    case 1:
        return ReadSpin(node, m_index);
    default:
        return ReadCashout(node);
    }
}

// Everything is read into locals and the chunk is left before any figure changes, so a broken
// packet leaves the machine as it was.
long CMachineClientMachine::ReadMoneyInsert(CCommNode* node)
{
    CKCBL& packet = *node->GetRecvKCBL();
    const TMachineTableSpec& table = *m_table->Spec().table;
    long credits = 0;
    long choice = 0;
    double money = 0;
    if (!packet.GetItem(table.moneyInsert.items[0], KLONG, &credits, KEND))
        return FailIn("ProcessMessage(), unable to read VIVU item 'VZDATA_MI_CREDITS'!");
    if (!packet.GetItem(table.moneyInsert.items[1], KLONG, &choice, KEND))
        return FailIn("ProcessMessage(), unable to read VIVU item 'VZDATA_MI_ISBILL'!");
    if (!packet.GetItem(table.itemVirtualMoney, KDOUBLE, &money, KEND))
        return FailIn("ProcessMessage(), unable to read VIVU item 'VZDATA_SPECIAL_VIRTUALMONEY'!");
    if (!m_table->RecvExitPlayerData(node))
        return FailIn("ProcessMessage(), error in exiting VIVU data!");
    if (credits < 0 || !std::isfinite(money) || money < 0) {
        // Shown as nothing: the server's next figures put the machine right.
        FailIn("ProcessMessage(), bad money insert dropped!");
        return 1;
    }
    const bool own = IsOwn() != 0;
    // An unknown choice costs only the animation and sound; the credits and money are still taken
    // over.
    const bool known = choice >= 0 && choice <= 3;
    const long view = m_table->GetViewMachine();
    if (known && m_screen && !own) {
        // The middle animation is for a viewer without a machine of his own looking at this one;
        // the left one is for the machine just before the viewed one.
        if (view == m_index && m_table->GetOwnMachine() < 0) {
            m_screen->StartAnimation(m_table->m_moneyInIds[choice], m_table->m_moneyInStyle);
            m_screen->HideInsertMoney();
        } else if (m_index == view - 1) {
            m_screen->StartAnimation(m_table->m_leftMoneyInIds[choice], m_table->m_moneyInStyle);
            m_screen->HideInsertMoney();
        }
    }
    // For another seat the total is taken as the credits. For the own machine the stake comes off
    // first: a total of 20 with 3 staked shows 17 credits.
    if (!own) {
        m_table->SetVirtualMoney(m_index, money);
        m_table->UpdateCashTexts();
        m_credits = credits;
        if (known && m_screen)
            m_screen->PlaySample(m_table->m_moneyInSamples[choice], 0);
    } else {
        // The server keeps the credits: its total holds for this machine too
        // (the insert was shown when the player made it).
        m_credits = credits - m_bet >= 0 ? credits - m_bet : 0;
        m_table->SetVirtualMoney(m_index, money);
        m_table->UpdateCashTexts();
        UpDateButtons();
    }
    if (!UpDateCounters(0))
        return FailIn("ProcessMessage(), unable to update counter!");
    return 1;
}

long CMachineClientMachine::ReadSpin(CCommNode* node, long seat)
{
    CKCBL& packet = *node->GetRecvKCBL();
    const TReelTableSpec& reels = *m_table->Spec().reels;
    // Cleared before anything can fail, so an unreadable broadcast cannot leave the previous win
    // to be shown again.
    m_winAmount = 0;
    // A replay after reconnecting may meet a machine that is still idle, so it is put into play
    // first.
    if (m_table->IsReconnecting())
        m_state = kMachinePlaying;
    if (m_state != kMachinePlaying) {
        m_table->RecvExitPlayerData(node);
        return FailIn("ProcessMessage(), wrong state! [CLIENT_WAIT_SPIN]");
    }
    long bet = 0, credits = 0, winId = 0, won = 0, handle = 0;
    double money = 0;
    const long count = m_table->Spec().reelCount;
    long stops[kMaxReels] = {};
    if (!packet.GetItem(reels.itemBet, KLONG, &bet, KEND))
        return Fail("Unable to read VIVU item 'VZDATA_SPIN_BET'!");
    if (!packet.GetItem(reels.itemCredits, KLONG, &credits, KEND))
        return Fail("Unable to read VIVU item 'VZDATA_SPIN_CREDITS'!");
    if (!packet.GetItem(reels.itemWinId, KLONG, &winId, KEND))
        return Fail("Unable to read VIVU item 'VZDATA_SPIN_WINID'!");
    if (!packet.GetItem(reels.itemWinAmount, KLONG, &won, KEND))
        return Fail("Unable to read VIVU item 'VZDATA_SPIN_WINAMOUNT'!");
    if (!packet.GetItem(reels.itemHandlePull, KLONG, &handle, KEND))
        return Fail("Unable to read VIVU item 'VZDATA_SPIN_HANDLEPULL'!");
    if (!packet.GetItem(m_table->Spec().table->itemVirtualMoney, KDOUBLE, &money, KEND))
        return Fail("Unable to read VIVU item 'VZDATA_SPECIAL_VIRTUALMONEY'!");
    // The stops are one item with a value per reel, read by a fixed argument list, so each reel
    // count needs its own call. A count other than 3 or 4 leaves `got` at 0 and fails.
    long got = 0;
    if (count == 3)
        got = packet.GetItem(reels.itemStops, KLONG, &stops[0], KLONG, &stops[1], KLONG, &stops[2], KEND);
    else if (count == 4)
        got = packet.GetItem(
            reels.itemStops, KLONG, &stops[0], KLONG, &stops[1], KLONG, &stops[2], KLONG, &stops[3], KEND);
    if (!got)
        return Fail("Unable to read VIVU item 'VZDATA_SPIN_REEL_POSITIONS'!");
    if (!m_table->RecvExitPlayerData(node))
        return Fail("Unable to exit player data!");
    const long maxBet = m_table->Spec().maxBet;
    // Held within 1 and the top bet: with a top bet of 3, a 7 becomes 3 and a 0 becomes 1.
    bet = bet < 1 ? 1 : bet > maxBet ? maxBet : bet;
    credits = credits < 0 ? 0 : credits;
    // Stops and wins beyond the reels and the pay table are shown as none.
    long stopCount = CReelAnimation::kFrames / 2;
    long topWinId = 9;
    if (const TReelGame* game = reels.game) {
        // The smaller of the game's stops and half the animation's frames, so a stop is valid in
        // both.
        stopCount = game->stops < stopCount ? game->stops : stopCount;
        topWinId = 0;
        // The whole table is searched for the highest id, so its rows need no particular order.
        for (long row = 0; row < game->rowCount; ++row)
            topWinId = game->rows[row].winId > topWinId ? game->rows[row].winId : topWinId;
    }
    for (long i = 0; i < count; ++i)
        if (stops[i] < 0 || stops[i] >= stopCount)
            stops[i] = 0;
    if (winId < 0 || winId > topWinId)
        winId = 0;
    m_bet = bet;
    m_winId = winId;
    m_winAmount = won < 0 ? 0 : won;
    for (long i = 0; i < count; ++i)
        m_stops[i] = stops[i];
    const bool own = IsOwn() != 0;
    // Another player's stake was never taken off here. With 20 credits shown and a bet of 3, the
    // counter first drops to 17; if the server reports 27, it runs up from there.
    if (!own) {
        m_credits -= bet;
        if (m_credits < 0)
            m_credits = 0;
        UpDateCounters(0);
    }
    // The win is in the server's credits; the counter runs them up when the
    // reels stop.
    m_credits = credits;
    // A money figure that is negative or not finite is ignored and the old one kept, while the
    // spin itself goes on.
    if (std::isfinite(money) && money >= 0)
        m_table->SetVirtualMoney(seat, money);
    m_table->UpdateCashTexts();
    // Reels that come to rest at once (a replay) may report their stop
    // before the stops' call returns: the spin is on before they get them,
    // and what the result shows is set first.
    m_spinning = 1;
    if (own) {
        // Empties the stake but keeps it as the last bet; the lamps below therefore use the local
        // `bet`, not m_bet.
        CommitBet();
        if (m_screen) {
            m_screen->ShowBetLamps(bet);
            m_screen->StopWinFlash();
            m_screen->SetReelStops(stops, count);
        }
    } else {
        // Handle and click effects are left out when a spin is replayed after reconnecting.
        if (m_screen && !m_table->IsReconnecting()) {
            const long view = m_table->GetViewMachine();
            if (handle) {
                // A negative sample number means there is no handle sound to play.
                if (HandleSample() >= 0)
                    m_screen->PlaySample(HandleSample(), 0);
                if (view == m_index)
                    m_screen->StartAnimation(kAnimHandleMiddle, CAnimationControl::kStyleBackward);
                else if (m_index == view - 1)
                    m_screen->StartAnimation(kAnimHandleLeft, CAnimationControl::kStyleBackward);
            } else {
                m_screen->PlaySample(ClickSample(), 0);
            }
        }
        const bool countNow = m_table->Spec().othersSpin == TMachineClientSpec::EOthersSpin::CountWhileSpinning;
        // With this setting the win is counted up while the reels still turn, so the bet can be
        // committed at once.
        if (m_screen && countNow && !m_screen->SetCounters(m_bet, m_credits, m_winAmount, 0))
            return FailIn("UpDateCounters(), failed to set counters!");
        // Otherwise the bet stays on show until the next spin.
        if (countNow)
            CommitBet();
        if (m_screen) {
            m_screen->ShowBetLamps(bet);
            m_screen->StopWinFlash();
            // Other machines' reels start only here, so the start has to come before the stops.
            // The own machine's were started by the click.
            m_screen->StartSpin();
            m_screen->SetReelStops(stops, count);
        }
    }
    // Without reels to turn (no window, or a replay whose reels rest without
    // a report) the stop comes now, unless the reels reported it already.
    if (m_spinning
        && (!m_screen || m_table->IsReconnecting() || !m_screen->GetReels() || !m_screen->GetReels()->IsSpinning()))
        return ReelsStopped();
    return 1;
}

// Needs a screen; ReelsStopped checks for one before calling.
void CMachineClientMachine::ShowResult()
{
    m_screen->ShowWin(m_winId);
    m_screen->StartWinBtnFlash(m_winId);
}

long CMachineClientMachine::ReadCashout(CCommNode* node)
{
    CKCBL& packet = *node->GetRecvKCBL();
    long coins = 0;
    if (!packet.GetItem(m_table->Spec().table->cashOut.items[0], KLONG, &coins, KEND))
        return Fail("Unable to read VIVU item 'VZDATA_CO_CREDITS'!");
    if (!m_table->RecvExitPlayerData(node))
        return Fail("Unable to exit player data!");
    if (IsOwn()) {
        // Coins still falling delay the leaving: the flag makes AnimationCallback send the request
        // once the cashout animation reports its end.
        if (m_screen && (m_screen->IsAnimating(kAnimCoin1) || m_screen->IsAnimating(kAnimCoin2))) {
            m_leaveAfterCashout = 1;
            return 1;
        }
        return m_table->SendLeaveMachine();
    }
    m_bet = 0;
    m_credits = 0;
    if (!UpDateCounters(0))
        return FailIn("ProcessMessage(), unable to update counter!");
    if (coins > kMachineCashoutCoins)
        coins = kMachineCashoutCoins;
    // Nothing to pay out: the counters already show zero, and no sound or coin animation follows.
    if (coins <= 0) {
        m_leaveAfterCashout = 0;
        return 1;
    }
    if (!m_screen)
        return 1;
    m_screen->PlaySample(ClickSample(), 0);
    const long view = m_table->GetViewMachine();
    if (m_index == view - 1) {
        m_table->UpdatePlayerIcon(0, 0);
    } else if (m_index == view + 1) {
        m_table->UpdatePlayerIcon(2, 0);
        // With the right-hand dialog up, the right neighbour's coins are not animated; its sound
        // has already been played and its figures are cleared.
        if (m_table->panel && m_table->HasWindow() && m_table->panel->IsRightDlgUp())
            return 1;
    }
    m_screen->StartCashout(coins);
    return 1;
}
