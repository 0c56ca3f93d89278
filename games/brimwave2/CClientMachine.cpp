/*
 * Turns the player's clicks into requests to the server and plays the answers back as reels,
 * counters and shows. A spin goes from SpinClick to ReadSpinResult, then to ResultShown once the
 * reels stand, and ends in ShowEnded when a show was started. m_spinning is the lock along this
 * path: it holds the buttons and keeps a second spin out. MachineHandler has to be called
 * regularly, because it runs the pending bet max, follows the pay table and moves the show on. The
 * answer to a spin and the counting jackpot text each have a timer of their own.
 */
#include "CClientMachine.h"

#include <cmath>
#include <cstring>

#include "CSlotScreen.h"
#include "CVzMachineClientTable.h"
#include "common/game/machine/CAnimationControl.h"
#include "common/game/machine/CMachineScreen.h"
#include "common/game/machine/CReelAnimation.h"
#include "common/table/xTableItems.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"
#include "xZw2ClientPackets.h"

namespace {

long Fail(const char* text)
{
    return xErrorf("%s", text);
}

// Rounds to whole cents so that sums of doubles do not drift: 0.1 + 0.2 becomes 0.3 again.
double Cents(double amount)
{
    return std::round(amount * 100.0) / 100.0;
}

// The longest winner's name or place a notice shows.
constexpr size_t kWinnerText = 200;

} // namespace

CClientMachine::CClientMachine(CVzMachineClientTable* table, long index)
    : CMachineClientMachine(table, index)
{
    m_jackpotTimer.SetTick([this] { JackpotStep(); });
    m_answerTimer.SetTick([this] { SpinUnanswered(); });
}

CClientMachine::~CClientMachine()
{
    // Both ticks capture this, so neither timer may outlive the machine.
    m_jackpotTimer.Stop();
    m_answerTimer.Stop();
}

std::unique_ptr<CMachineScreen> CClientMachine::NewScreen(CSampleContainer* samples)
{
    std::unique_ptr<CMachineScreen> screen = std::make_unique<CSlotScreen>(m_table, m_index, kScreenOffWindow, samples,
        m_table->GetMoneyInStyle(), m_table->GetMoneyInIds(), m_table->GetLeftMoneyInIds(), m_table->Spec().reelCount);
    if (screen)
        for (long place : { kScreenLeft, kScreenRight, kScreenMiddle })
            screen->SetBetLamps(place, 0, 1, 0);
    return screen;
}

CVzMachineClientTable& CClientMachine::Zw2Table() const
{
    // The downcast holds because the constructor takes no other type of table.
    return *static_cast<CVzMachineClientTable*>(m_table);
}

long CClientMachine::Clear()
{
    CMachineClientMachine::Clear();
    m_betMaxPending = 0;
    m_spinning = 0;
    m_awaitingResult = 0;
    m_answerTimer.Stop();
    m_leaveAfterCashout = 0;
    m_bonusId = 0;
    m_bonusWin = 0;
    m_storedMega = -1.0;
    m_show.Abort();
    m_showing = 0;
    m_countAtLanding = 0;
    m_paytable.Stop();
    // -1 equals neither the taken nor the free state, so the next pass of MachineHandler sets the
    // pay table going again in either case.
    m_paytableTaken = -1;
    // The bonus flags belong to the machine: they stay for the next player.
    m_itemsShown = FlagBits();
    return 1;
}

// --- the player's buttons ----------------------------------------------------------------

long CClientMachine::BetOneClick()
{
    // A click on another player's machine, or at the full bet, moves no credit and still counts as
    // success.
    if (!IsOwn())
        return 1;
    if (m_credits <= 0)
        return Fail("CClientMachine::BetOneClick(), tried to bet without credits in machine!");
    if (m_bet < kZw2MaxBet) {
        ++m_bet;
        --m_credits;
    }
    UpDateButtons();
    if (m_screen)
        m_screen->ShowBetLamps(m_bet);
    if (!UpDateCounters(0))
        return Fail("CClientMachine::BetOneClick(), unable to update counters!");
    return 1;
}

long CClientMachine::RepeatLastBet()
{
    // Needs an empty stake and credits for the whole last bet, so the loop below does not run out
    // of credits halfway.
    if (!IsOwn() || m_lastBet == 0 || m_credits < m_lastBet || m_bet != 0 || m_spinning)
        return 0;
    const long times = m_lastBet;
    for (long i = 0; i < times; ++i)
        if (!BetOneClick())
            return 0;
    // The coins are in the stake now; StoreLastBet sets this figure again when the spin's result
    // is shown.
    m_lastBet = 0;
    UpDateButtons();
    return 1;
}

long CClientMachine::BetMaxClick()
{
    if (IsOwn())
        m_betMaxPending = 1;
    return 1;
}

long CClientMachine::MachineHandler()
{
    if (m_betMaxPending)
        BetMax();
    UpdatePaytable();
    // Pass moves the show on and gives 0 when it is over. ShowEnded clears m_showing, so it runs
    // once for a show.
    if (m_showing && !m_show.Pass())
        ShowEnded();
    return 1;
}

long CClientMachine::CreatePaytable(const TZw2PaytableFigures& figures, const std::function<uint32_t(uint32_t)>& chance)
{
    CPaytable::TSite site;
    // The reports are collected here and looked up by ShowPaytableReported when a show waits for
    // one.
    site.report = [this](long report) { m_paytableReports.push_back(report); };
    site.chance = chance;
    m_paytableMade = m_paytable.Create(figures, site);
    m_paytableTaken = -1;
    return m_paytableMade;
}

void CClientMachine::UpdatePaytable()
{
    if (!m_paytableMade)
        return;
    // Only a change between free and taken acts on the pay table; calling this on each pass would
    // otherwise restart it again and again.
    const long taken = m_state == kMachinePlaying ? 1 : 0;
    if (taken == m_paytableTaken)
        return;
    m_paytableTaken = taken;
    m_paytableReports.clear();
    if (taken)
        m_paytable.Occupy(m_table->IsReplaying());
    else
        m_paytable.StartIdle();
}

long CClientMachine::BetMax()
{
    // Cleared before the checks, so one click makes one attempt even when it is refused.
    m_betMaxPending = 0;
    if (!IsOwn() || m_spinning || m_state != kMachinePlaying)
        return 1;
    // Only the coins still lacking are needed: with a full bet of 4 and 1 coin staked, 3 credits
    // are enough.
    if (m_credits < kZw2MaxBet - m_bet)
        return 0; // not enough credits: the button should not have been on
    // The credits go first, since the difference is worked out from the old bet.
    m_credits -= kZw2MaxBet - m_bet;
    m_bet = kZw2MaxBet;
    if (!UpDateCounters(0))
        return 0;
    for (long id : { kZw2CtlBetOne, kZw2CtlBetMax, kZw2CtlSpin, kZw2CtlInsert, kZw2CtlHandle })
        m_table->SetMachineButton(id, 0);
    if (m_screen)
        m_screen->ShowBetLamps(m_bet);
    return SpinClick(0);
}

long CClientMachine::SpinClick(long handlePull)
{
    if (!IsOwn() || m_bet <= 0 || m_spinning || m_state != kMachinePlaying)
        return 1;
    const TMachineMessage& spin = kZw2Messages[0];
    // The values must stand in the order of the message's items. The credits are those left after
    // the stake was taken out.
    const long values[3] = { m_bet, m_credits, handlePull ? 1L : 0L };
    // Sent before the reels start and the lock is set, so a failed send does not leave the machine
    // waiting for an answer.
    if (!SendRequest(spin.name, spin.items, values, 3))
        return 0;
    m_handlePull = values[2];
    if (m_screen)
        m_screen->StartSpin();
    for (long id :
        { kZw2CtlBetOne, kZw2CtlBetMax, kZw2CtlSpin, kZw2CtlInsert, kZw2CtlHandle, kZw2CtlCashOut, kZw2CtlRebet })
        m_table->SetMachineButton(id, 0);
    m_spinning = 1;
    m_awaitingResult = 1;
    // Stopped by ReadSpinResult when the result arrives; if it runs out first, SpinUnanswered
    // releases the machine.
    m_answerTimer.Start(kZw2SpinAnswerMs);
    m_table->CheckMaxRound();
    return 1;
}

void CClientMachine::SpinUnanswered()
{
    m_answerTimer.Stop();
    // A result that has already been read clears this flag, and the machine is then left alone.
    if (!m_awaitingResult)
        return;
    m_awaitingResult = 0;
    m_spinning = 0;
    // m_stops still holds the stops of the last result read, so the reels settle where they stood
    // before.
    if (m_screen)
        m_screen->SetReelStops(m_stops, kZw2Reels);
    xErrorf("CClientMachine::SpinClick(), no answer to the spin on machine %ld!", m_index);
    // Has to follow the clearing of m_spinning, because UpDateButtons returns at once while it is
    // set.
    UpDateButtons();
}

long CClientMachine::MoneyInsertedLocal()
{
    if (!IsOwn() || m_state != kMachinePlaying || m_leaveAfterCashout)
        return 1;
    const long chip = m_table->GetCurrentChip();
    const double amount = Cents(m_table->GetChipMoney(chip));
    // A chip of 1.00 with a coin of 0.30 buys 3 coins, and 0.90 leaves the money. The small addend
    // before the floor is for divisions such as 0.3 / 0.1, which comes out just below 3 in doubles
    // and would lose a coin.
    const double coin = m_table->GetCoinValueInDollars();
    // Half a cent of slack lets a chip of 5.00 pass when rounding has left the money at 4.9999.
    if (amount <= 0 || coin <= 0 || amount > m_table->GetVirtualMoney(m_index) + 0.005)
        return 1;
    // Only whole coins go in, and only their worth leaves the money: a chip
    // worth less than one coin adds nothing and takes nothing.
    const long coins = static_cast<long>(std::floor(amount / coin + 1e-9));
    if (coins <= 0)
        return 1;
    // Taken before the credits and the money change, so that PutBack can undo both when the send
    // fails.
    const TMoneyOnMachine before = Money();
    m_credits += coins;
    m_table->SetVirtualMoney(m_index, Cents(m_table->GetVirtualMoney(m_index) - Cents(coins * coin)));
    m_table->UpdateCashTexts();
    m_table->UpdateChipButtons();
    UpDateButtons();
    if (!UpDateCounters(0))
        return 0;
    // The server counts every coin in the machine, the staked ones too.
    const TMachineMessage& insert = kZw2TableSpec.moneyInsert;
    // With 5 credits and 2 coins staked the request says 7.
    const long values[2] = { m_credits + m_bet, chip >= 3 ? 1L : 0L };
    if (!SendRequest(insert.name, insert.items, values, 2)) {
        // Money that never reached the server stays with the player.
        PutBack(before);
        return 0;
    }
    return 1;
}

long CClientMachine::CashOutClick()
{
    if (!IsOwn())
        return 1;
    return CMachineClientMachine::CashOutClick();
}

long CClientMachine::MegaJackpotClick()
{
    m_megaShown = 0.0;
    return 1;
}

long CClientMachine::UpDateButtons()
{
    // While m_spinning is set the buttons stay as they are, so callers that want them back must
    // clear it first.
    if (!IsOwn() || m_spinning)
        return 1;
    const double coin = m_table->GetCoinValueInDollars();
    // The money is compared with one coin here; MoneyInsertedLocal checks the worth of the chosen
    // chip.
    if (coin > 0)
        m_table->SetMachineButton(kZw2CtlInsert,
            m_state == kMachinePlaying && !m_leaveAfterCashout && m_table->GetCurrentChip() != kZw2NoChip
                && coin <= m_table->GetVirtualMoney(m_index) + 0.005);
    if (m_state != kMachinePlaying || m_leaveAfterCashout) {
        for (long id : { kZw2CtlBetOne, kZw2CtlBetMax, kZw2CtlSpin, kZw2CtlHandle, kZw2CtlCashOut, kZw2CtlRebet })
            m_table->SetMachineButton(id, 0);
        return 1;
    }
    // With the full bet already staked the difference is 0, so bet max stays on even without
    // credits and simply spins.
    m_table->SetMachineButton(kZw2CtlBetMax, m_credits >= kZw2MaxBet - m_bet);
    m_table->SetMachineButton(kZw2CtlBetOne, m_credits > 0 && m_bet < kZw2MaxBet);
    m_table->SetMachineButton(kZw2CtlSpin, m_bet > 0);
    m_table->SetMachineButton(kZw2CtlHandle, m_bet > 0);
    // The same conditions as in RepeatLastBet; keep the two in step.
    m_table->SetMachineButton(kZw2CtlRebet, m_bet == 0 && m_lastBet != 0 && m_credits >= m_lastBet);
    m_table->SetMachineButton(kZw2CtlCashOut, 1);
    return 1;
}

// --- the server's messages ---------------------------------------------------------------

long CClientMachine::ProcessMessage(CCommNode* node)
{
    // The position of a name in this list is its case number below, so the two must be changed
    // together.
    const char* const names[4] = { kZw2BrcSpin, kZw2TableSpec.brcCashOut, kZw2TableSpec.brcMoneyInsert, kZw2BrcMega };
    switch (FindMessage(node, names, 4, ClassName())) {
    case -2:
        return 0;
    case -1:
        return xErrorf("CClientMachine::ProcessMessage(), unknown packet received at machine %ld!", m_index);
    case 0:
        return ReadSpinResult(node);
    case 1:
        return ReadCashout(node);
    case 2:
        return ReadMoneyInsert(node);
    default:
        return ReadMegaJackpot(node);
    }
}

long CClientMachine::ReadSpinResult(CCommNode* node)
{
    // Read into a local first: a packet that does not read leaves the machine's state untouched.
    // It also leaves the answer timer running, so the player's buttons still come back.
    TZw2SpinResult result;
    if (!xZw2ReadSpinResult(*node->GetRecvKCBL(), &result)) {
        // The player data is exited on the failing path as well as on the good one.
        m_table->RecvExitPlayerData(node);
        return 0;
    }
    if (!m_table->RecvExitPlayerData(node))
        return Fail("CClientMachine::ProcessMessage(), unable to exit spin result!");
    m_awaitingResult = 0;
    m_answerTimer.Stop();
    m_winId = result.winId;
    m_bonusId = result.bonusId;
    m_winAmount = result.win;
    m_bonusWin = result.bonusWin;
    for (long reel = 0; reel < kZw2Reels; ++reel) {
        m_bonusFlags[reel] = result.flags[reel];
        m_stops[reel] = result.stops[reel];
    }
    // A negative figure means that the result carries no money, and the amount known here stays.
    if (result.virtualMoney >= 0) {
        m_table->SetVirtualMoney(m_index, result.virtualMoney);
        m_table->UpdateCashTexts();
    }
    m_bet = result.bet;
    m_credits = result.credits;
    m_handlePull = result.handlePull;
    // Set here too because a machine watched from another seat has not been through SpinClick. It
    // also makes a jackpot notice wait for the reels.
    m_spinning = 1;
    const long bet = result.bet;
    const long* stops = result.stops;
    // The player's own reels were started by SpinClick; for those watching, the spin begins with
    // the result.
    if (!IsOwn() && m_screen) {
        m_screen->ShowBetLamps(bet);
        m_screen->StartSpin();
    }
    if (m_screen)
        m_screen->SetReelStops(stops, kZw2Reels);
    // Turning reels report their stop through AnimationCallback, which then calls ResultShown.
    // Where no reel turns there is no such report to wait for, so the result is shown at once.
    if (!m_screen || m_table->IsReconnecting() || !m_screen->GetReels() || !m_screen->GetReels()->IsSpinning())
        return ResultShown();
    return 1;
}

long CClientMachine::ReadMegaJackpot(CCommNode* node)
{
    CKCBL& packet = *node->GetRecvKCBL();
    double amount = 0;
    char name[kWinnerText + 1] = {};
    char location[kWinnerText + 1] = {};
    if (!packet.GetItem("WinAmount", KDOUBLE, &amount, KEND)
        || !packet.GetItem("WinName", KSTRING, sizeof(name), name, KEND)
        || !packet.GetItem("WinLocation", KSTRING, sizeof(location), location, KEND)) {
        m_table->RecvExitPlayerData(node);
        return Fail("CClientMachine::ProcessMessage(), incomplete mega jackpot!");
    }
    if (!m_table->RecvExitPlayerData(node))
        return Fail("CClientMachine::ProcessMessage(), unable to exit mega jackpot!");
    // The buffers are one character longer than the longest text, so the last place is free for
    // the end mark even when a text fills the rest.
    name[kWinnerText] = '\0';
    location[kWinnerText] = '\0';
    m_winnerName = name;
    m_winnerLocation = location;
    // An amount that is not a positive number is not stored. -1 in m_storedMega means that no
    // notice is waiting.
    if (std::isfinite(amount) && amount > 0)
        m_storedMega = Cents(amount);
    // A notice that comes while the reels turn waits for them.
    if (!m_spinning && m_storedMega > 0) {
        m_megaShown = m_storedMega;
        m_storedMega = -1.0;
    }
    return 1;
}

// --- the result sequence -----------------------------------------------------------------

void CClientMachine::StoreLastBet()
{
    // An empty stake does not wipe out the last bet.
    if (m_bet != 0)
        m_lastBet = m_bet;
    m_bet = 0;
}

long CClientMachine::FlagBits() const
{
    // Reel 1 gives 1, reel 2 gives 2 and reel 3 gives 4, so items on reels 1 and 3 make 5.
    long bits = 0;
    for (long reel = 0; reel < kZw2Reels; ++reel)
        bits |= m_bonusFlags[reel] ? 1L << reel : 0;
    return bits;
}

long CClientMachine::ResultShown()
{
    const bool own = IsOwn() != 0;
    ++m_resultsShown;
    // A notice that was held back during the spin is released here only by the jackpot win itself.
    if (m_winId == kZw2WinJackpot && m_storedMega > 0) {
        m_megaShown = m_storedMega;
        m_storedMega = -1.0;
    }
    // The bonus game ends and the flying item lands: the reels collect anew.
    if (m_bonusId != 0)
        for (long& flag : m_bonusFlags)
            flag = 0;
    // Must come after the flags are cleared, because StartShows compares the items shown before
    // with the flags as they are now.
    const long shown = StartShows(m_itemsShown);
    // Every win, the three J below four coins as well, is shown on the win
    // counter and its bet becomes the last bet. A bonus game keeps its
    // treasure to itself until the pirate has dug it up: the counters show
    // the win and the credits it brought when the item lands.
    m_countAtLanding = shown && m_bonusId >= 1 && m_bonusId <= 4 ? 1 : 0;
    // Kept for CountTheTreasure, because StoreLastBet below sets m_bet to 0. For the same reason
    // the counters are updated before the bet is stored.
    m_treasureBet = m_bet;
    if (!m_countAtLanding)
        UpDateCounters(m_winAmount + m_bonusWin);
    if (own)
        StoreLastBet();
    // The buttons wait for the end of the shows.
    m_spinning = shown;
    // With a show running, m_spinning is still set and UpDateButtons changes nothing; ShowEnded
    // calls it again.
    if (own) {
        m_table->CountSpin();
        UpDateButtons();
        if (!m_table->CheckServerMsg())
            return Fail("CClientMachine::AnimationCallback(), error in checking for messages from server!");
    }
    return 1;
}

long CClientMachine::StartShows(long itemsBefore)
{
    const long items = FlagBits();
    // Without a show there is nothing to take the marks through, so they jump to the final state.
    if (!m_screen || m_table->IsReplaying() || m_table->IsReconnecting()) {
        m_itemsShown = items;
        return 0;
    }
    const TZw2ShowFigures& figures = Zw2Table().GetShowFigures();
    // A bonus takes all three items; a skull the ones it cleared.
    const long take = m_bonusId != 0 ? 7 : itemsBefore & ~items;
    // The items this spin brought (the bonus's last one too) flash first;
    // their marks show when they have.
    const long fresh = (m_bonusId != 0 ? 7 : items) & ~itemsBefore;
    // Bits traced: a skull on reel 2 turns 3 into 1, so take is 2, fresh is 0 and the marks stay 3
    // until the claw comes. A new item on reel 3 turns 1 into 5, so fresh is 4 and the marks stay
    // 1 until it has flashed. A bonus completing 3 has its flags cleared already: take is 7, fresh
    // is 4, and the marks start at 3.
    m_itemsShown = (items | take) & ~fresh;
    std::vector<TZw2Step> steps;
    const auto add = [&steps](const std::vector<TZw2Step>& more) { steps.insert(steps.end(), more.begin(), more.end()); };
    // The steps play in the order they are added: the new items must show their marks before the
    // claw takes them, and the bonus game follows the claw.
    add(xZw2BonusItemShow(fresh, kZw2CtlBonusMark, figures));
    if (m_winId >= 104 && m_winId <= 107)
        add(xZw2SabreShow());
    if (m_winId == 113)
        add(xZw2ThreeYShow());
    // The claw goes first: with three Y the pirate's own show is added only when there are no
    // items to take.
    if (take)
        add(xZw2ClawShow(take, kZw2CtlBonusMark, figures));
    else if (m_winId == 113)
        add(xZw2PirateShow(figures));
    add(xZw2BonusGameShow(m_bonusId, figures));
    if (m_winId == kZw2WinJackpot) {
        // Half the frames of the first firework is the figure passed on, 15 for an animation of
        // 30; a missing animation gives 0.
        const CAnimationControl* first = m_screen->FindAnimation(kZw2AnimFireworks[0]);
        add(xZw2FireworksShow(kZw2AnimFireworks, first ? first->GetNumFrames() / 2 : 0, figures));
        Zw2Table().CountFireworks();
    }
    if (steps.empty())
        return 0;
    m_show.Add(steps);
    m_showing = 1;
    // The first steps start at once.
    if (!m_show.Pass()) {
        // The show was over within its first pass, so the result is handled as if there had been
        // none and the counters are not held back.
        m_showing = 0;
        return 0;
    }
    return 1;
}

void CClientMachine::CountTheTreasure()
{
    // Called both when the item lands and when the show ends; the flag lets only the first call
    // set the counters.
    if (!m_countAtLanding)
        return;
    m_countAtLanding = 0;
    // The bet stands beside the win as after any other spin, though it has
    // become the last bet meanwhile.
    const long win = m_winAmount + m_bonusWin;
    if (m_screen && !m_screen->SetCounters(m_treasureBet, m_credits, win, win == 0 ? 1 : 0))
        Fail("CClientMachine::CountTheTreasure(), failed to set counters!");
}

void CClientMachine::ShowEnded()
{
    // A bonus game cut short still counts what it won.
    CountTheTreasure();
    m_showing = 0;
    m_spinning = 0;
    UpDateButtons();
}

long CClientMachine::ShowStartAnimation(long id, long style)
{
    // The 0 tells the show that nothing was started, as also for a parrot that is not there.
    if (!m_screen || !m_screen->FindAnimation(id))
        return 0;
    // Only a parrot that is there walks off and back.
    if ((id == kZw2AnimParrotWalkOut || id == kZw2AnimParrotWalkIn) && Zw2Table().GetParrotState(m_index) == 0)
        return 0;
    return m_screen->StartAnimation(id, style) ? 1 : 0;
}

long CClientMachine::ShowIsAnimating(long id)
{
    return m_screen ? m_screen->IsAnimating(id) : 0;
}

long CClientMachine::ShowFrame(long id)
{
    const CAnimationControl* animation = m_screen ? m_screen->FindAnimation(id) : nullptr;
    // -1 stands for an animation that does not exist.
    return animation ? animation->GetCurrentFrame() : -1;
}

void CClientMachine::ShowStopAnimation(long id)
{
    if (!m_screen)
        return;
    m_screen->StopAnimation(id);
    m_screen->HideAnimation(id);
}

void CClientMachine::ShowControl(long id, long show)
{
    // Only the three bonus marks are handled; other controls are ignored. Id 374 gives index 2,
    // the bit with the value 4.
    const long reel = id - kZw2CtlBonusMark;
    if (reel < 0 || reel >= kZw2Reels)
        return;
    if (show)
        m_itemsShown |= 1L << reel;
    else
        m_itemsShown &= ~(1L << reel);
}

void CClientMachine::ShowSample(long sample, long loop)
{
    if (m_screen)
        m_screen->PlaySample(sample, loop);
}

void CClientMachine::ShowStopSample(long sample)
{
    if (m_screen)
        m_screen->StopSample(sample, 0);
}

void CClientMachine::ShowParrot(long hold)
{
    Zw2Table().HoldParrot(m_index, hold);
}

void CClientMachine::ShowReport(long report)
{
    m_showReports.push_back(report);
}

void CClientMachine::ShowPaytable(long move)
{
    if (!m_paytableMade)
        return;
    // Emptied before the move, not after it, so that a report made during the move itself is kept
    // and one from an earlier move cannot be taken for it.
    m_paytableReports.clear();
    switch (move) {
    case kZw2PaytableStartBonus:
        m_paytable.StartBonusGame();
        break;
    case kZw2PaytableEndBonus:
        // The item has landed and paused.
        m_paytable.EndBonusGame();
        // The win held back by ResultShown appears now, not at the end of the whole show.
        CountTheTreasure();
        break;
    case kZw2PaytableStartThreeY:
        m_paytable.StartThreeY();
        break;
    case kZw2PaytableStartFireworks:
        m_paytable.StartFireworks();
        break;
    default:
        m_paytable.Resume();
        break;
    }
}

long CClientMachine::ShowPaytableReported(long report)
{
    // Without a pay table no report can come, so the answer is yes; otherwise a show waiting for
    // one would be held up.
    if (!m_paytableMade)
        return 1;
    for (long seen : m_paytableReports)
        if (seen == report)
            return 1;
    return 0;
}

long CClientMachine::AnimationCallback(long id)
{
    if (id == kReportReelsStopped)
        return ResultShown();
    return CMachineClientMachine::AnimationCallback(id);
}

// --- the jackpot text --------------------------------------------------------------------

void CClientMachine::SetJackpotCounting(long steps, long updateMs)
{
    // Negative figures become 0, which makes the interval in SetJackpotSize 0 and so turns the
    // counting off.
    m_jackpotSteps = steps > 0 ? steps : 0;
    m_jackpotUpdateMs = updateMs > 0 ? updateMs : 0;
}

long CClientMachine::SetJackpotSize(double amount)
{
    if (!std::isfinite(amount) || amount < 0)
        return 0;
    amount = Cents(amount);
    // A new amount replaces a count that is still running and starts from the figure reached so
    // far.
    m_jackpotTimer.Stop();
    // Whole milliseconds: 1000 ms in 30 steps gives 33. Fewer milliseconds than steps gives 0, and
    // the text jumps.
    const long interval = m_jackpotSteps > 0 ? m_jackpotUpdateMs / m_jackpotSteps : 0;
    // The first amount jumps too, so the text does not count up from 0 when the table opens.
    if (amount > m_jackpotShown && !m_jackpotFirst && interval > 0) {
        m_jackpotStep = 0;
        m_jackpotTarget = amount;
        // From 100.00 to 103.00 in 30 steps adds 0.10 at a time.
        m_jackpotIncrement = (amount - m_jackpotShown) / static_cast<double>(m_jackpotSteps);
        // If the timer does not start, the code below sets the amount directly.
        if (m_jackpotTimer.Start(static_cast<unsigned long>(interval)))
            return 1;
    }
    m_jackpotFirst = 0;
    m_jackpotShown = amount;
    m_jackpotTarget = amount;
    return 1;
}

void CClientMachine::JackpotStep()
{
    ++m_jackpotStep;
    // From 0 to 1.00 in 3 steps this shows 0.33 and 0.66, and the third step would stop at 0.99.
    // An increment below half a cent rounds away, and the text then stands still until the last
    // step.
    m_jackpotShown = Cents(m_jackpotShown + m_jackpotIncrement);
    if (m_jackpotStep >= m_jackpotSteps) {
        // The last step lands on the amount, whatever the rounding did.
        m_jackpotShown = m_jackpotTarget;
        m_jackpotTimer.Stop();
    }
}
