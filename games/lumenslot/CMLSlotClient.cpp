// The poker reel client table's set-up, seats, money shown, sounds and the
// own machine's buttons; the broadcasts are in CMLSlotClientEvents.cpp.
#include "CMLSlotClient.h"

#include <algorithm>
#include <cstdio>

#include "common/game/machine/xMachineRow.h"
#include "common/core/xMoney.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/panel/CPanel.h"
#include "common/table/xTableItems.h"
#include "CMLSlotHoldLamp.h"
#include "CMLSlotScreen.h"
#include "corekit/SGlobals.h"
#include "corekit/win/CMilesMusic.h"
#include "corekit/win/CSampleContainer.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"

namespace {

// The text goes in as an argument, not as the format, so a percent sign in it would be printed as
// it stands.
long Fail(const char* text)
{
    return xErrorf("%s", text);
}

constexpr long kChipButtons = 500; // denominations 1 to 5: 500 to 504

} // namespace

// Each seat's set holds the eleven sounds of a machine; a seat sounds from
// its side of the view and the quieter the farther it stands.
CMLSlotClient::CMLSlotClient()
    : CMachineRowTable({ kQ7SampleSlowdown + 1, { 96, 96 } })
{
    m_reelTimer.SetTick([this] { TickReels(); });
}

CMLSlotClient::~CMLSlotClient()
{
    // The tick calls into this object, so the timer must not outlive it, even when ClientExit was
    // never called.
    m_reelTimer.Stop();
}

void CMLSlotClient::SetReelData(const TQ7ReelData& data)
{
    m_data = data;
    // The players are given the address of m_data, not the argument's, so the caller's data may go
    // away after the call.
    for (CMLSlotClientPlayer& player : m_players)
        player.SetStrip(&m_data);
}

CMLSlotClientPlayer* CMLSlotClient::Player(long seat)
{
    return seat >= 0 && seat < kQ7Seats ? &m_players[seat] : nullptr;
}

float CMLSlotClient::DenominationValue(long chip) const
{
    // Denominations count from 1 and the table from 0; a chip outside the range, such as the "no
    // chip" value, is worth 0.
    return chip >= 1 && chip <= kQ7Chips ? m_chipValues[chip - 1] : 0.0f;
}

void CMLSlotClient::SetChipValues(const float values[kQ7Chips])
{
    std::copy(values, values + kQ7Chips, m_chipValues);
}

// --- start and end ---------------------------------------------------------------------

long CMLSlotClient::ClientInit()
{
    // The cards the reels show come from the strip every machine plays.
    if (m_data.strip.empty()) {
        TQ7ReelData data;
        // Without the script the cards stay unknown; play goes on.
        if (xLoadQ7ReelData(kQ7LimitsScript, &data))
            m_data = std::move(data);
    }
    m_shownSeat = m_startSeat;
    for (long seat = 0; seat < kQ7Seats; ++seat) {
        if (!m_players[seat].Init(seat, this, &m_data))
            return Fail("MLSlotClient::ClientInit: Initialization of client player failed.");
        // -1.0 marks money that is not known yet; UpdateCashTexts takes a seat's money over only
        // once it is above that.
        if (static_cast<size_t>(seat) < seatMoney.size())
            seatMoney[static_cast<size_t>(seat)] = -1.0;
        // Machines nobody plays rest on any cards, drawn for the look only.
        m_players[seat].ShowAnyStops([this] { return static_cast<long>(m_cosmetic() % 32768); });
    }
    // The clink sounds from the seat in view, looked up when the coin lands, so it follows a
    // change of view during the fall.
    m_cashout.Create(
        CCashout::TParams(), [this] { CashoutAnimationDone(); },
        [this] { PlaySeatSample(GetViewSeat(), kQ7SampleCoin, 0); });
    if (!m_reelTimer.Start(CMLSlotReelSpin::kTickMs))
        return Fail("CMLSlotClient::ClientInit: Unable to start the reels' timer.");
    // A table with a screen shows itself from its script; a bot's plays
    // without a window.
    if (!botMode && glb && glb->activeScreen) {
        if (!SetUpWindow())
            return 0;
        m_shownSeat = m_startSeat;
        RefreshScreen();
    }
    return 1;
}

long CMLSlotClient::StartCashoutAnimation(long coins)
{
    if (coins <= 0)
        return 0;
    // Set until CashoutAnimationDone. Meanwhile IsButtonEnabled refuses scrolling and taking a
    // machine, so each path from here has to end in that call.
    m_cashoutBusy = 1;
    // With a window the machines rise first and the coins fall when they
    // stand up.
    if (m_screen)
        m_screen->StartCashoutSlide(coins);
    else
        StartCoinDrop(coins);
    return 1;
}

void CMLSlotClient::StartCoinDrop(long coins)
{
    // A drop that does not start has no last coin to report the end, so the end is reported here;
    // otherwise the busy flag would stay set.
    if (!m_cashout.Start(coins))
        CashoutAnimationDone();
}

void CMLSlotClient::HandlePulled()
{
    // Press sets the flag before it pulls the handle. Clearing it before the spin means a second
    // report of the same pull does nothing.
    if (!m_handleMoving)
        return;
    m_handleMoving = 0;
    CMLSlotClientPlayer* p = Player(GetOwnSeat());
    // A player who left the machine meanwhile spins nothing.
    if (!p || p->IsSpinning() || (p->bet <= 0 && p->spinState != 1))
        return;
    p->Spin(1);
    UpdateCashTexts();
}

void CMLSlotClient::CashoutAnimationDone()
{
    m_cashoutBusy = 0;
    if (m_screen)
        m_screen->StartReturnTimer();
}

long CMLSlotClient::ClientExit()
{
    m_reelTimer.Stop();
    TakeDownWindow();
    for (CMLSlotPaytable& paytable : m_paytables)
        paytable.Reset();
    return 1;
}

long CMLSlotClient::HandleReconnectEnd()
{
    for (long seat = 0; seat < kQ7Seats; ++seat) {
        const size_t at = static_cast<size_t>(seat);
        // The taken machines are allocated again from the status that arrived, and only where a
        // connection exists, since its player id is needed.
        if (at < slotStatus.size() && slotStatus[at] != 0 && HasSeat(seat) && playerConnection[seat])
            HandleAllocate(seat, playerConnection[seat]->playerId, 0);
    }
    UpdatePlayerIcons();
    const long own = GetOwnSeat();
    if (restoreMode && own >= 0)
        Scroll(own);
    else
        WelcomeText();
    SetCurrentChip(m_defaultChip);
    if (panel && m_panelMade)
        panel->SetCurrentChip(m_defaultChip);
    // The table shows itself once the server's state has arrived.
    if (!createMode && !restoreMode)
        ShowTableGUI(1);
    RefreshScreen();
    return 1;
}

long CMLSlotClient::ShowTableGUI(long show)
{
    // Recorded before the screen is looked at, so the state is right for a table without a window
    // too.
    tableHidden = show ? 0 : 1;
    if (!m_screen)
        return 1;
    if (show) {
        if (panel)
            panel->Show();
        m_screen->Show(1);
        return 1;
    }
    SetPanelLayout(1, 0);
    m_screen->Show(0);
    if (panel)
        panel->Hide();
    return 1;
}

// --- seats and windows -----------------------------------------------------------------

long CMLSlotClient::GetOwnSeat()
{
    // A player id of 0 stands for no player and must not match a connection.
    if (!playerConnection || playerId == 0)
        return -1;
    // The seat counts as his only if the connection there carries his id and the slot status is
    // not 0. The search ends at the first seat that HasSeat denies; -1 means he has no machine.
    for (long seat = 0; seat < kQ7Seats && HasSeat(seat); ++seat)
        if (playerConnection[seat] && playerConnection[seat]->playerId == playerId
            && static_cast<size_t>(seat) < slotStatus.size() && slotStatus[static_cast<size_t>(seat)] != 0)
            return seat;
    return -1;
}

long CMLSlotClient::GetViewSeat()
{
    return xMachineViewSeat(GetOwnSeat(), m_shownSeat);
}

long CMLSlotClient::SeatToWindow(long seat)
{
    return xMachineRowWindow(seat, GetViewSeat(), kQ7Seats);
}

long CMLSlotClient::WindowToSeat(long window)
{
    return xMachineRowSeat(window, GetViewSeat(), kQ7Seats);
}

long CMLSlotClient::Scroll(long seat)
{
    if (seat < 0 || seat >= kQ7Seats)
        return xErrorf("CMLSlotClient::Scroll: no seat %ld.", seat);
    m_shownSeat = seat;
    // The sounds are placed from the seat in view, so they have to follow m_shownSeat once it has
    // changed.
    SetSeatSoundPositions(GetViewSeat());
    return UpdatePlayerIcons();
}

long CMLSlotClient::Leave()
{
    const long own = GetOwnSeat();
    if (own < 0)
        return 0;
    return xSendMachineLeave(slotAllocNode, playerId, own,
        { "CMLSlotClient::Leave: Unable to init packet on slotAllocNode.",
            "CMLSlotClient::Leave: Unable to enter private player data.",
            "CMLSlotClient::Leave: Unable to send VIVU packet" });
}

long CMLSlotClient::ExitGame()
{
    if (!HaveSlot())
        return SendLeaveMsg();
    // Credits in the machine are the player's money: he cashes out first,
    // and the cash-out gives the machine back.
    if (panel) {
        m_lastNotice = CashOutFirstLine(10203, "Please cash out before you leave the table.");
        panel->UpdateChat(m_lastNotice.c_str());
    }
    return 1;
}

long CMLSlotClient::UpdatePlayerIcons()
{
    return UpdateCashTexts();
}

long CMLSlotClient::UpdateCashTexts()
{
    for (long seat = 0; seat < kQ7Seats; ++seat) {
        CMLSlotClientPlayer& player = m_players[seat];
        const size_t at = static_cast<size_t>(seat);
        // Fills in a player's cash once, when it is still unknown (-1), was asked for and the
        // seat's money has arrived. Clearing cashPending keeps later calls from overwriting what
        // play has made of the cash.
        if (player.cash == -1.0 && player.cashPending && at < seatMoney.size() && seatMoney[at] > -1.0) {
            player.cash = xCents(seatMoney[at]);
            player.cashPending = 0;
        }
    }
    return UpdateChipButtons();
}

double CMLSlotClient::GetCoinValueInDollars()
{
    return CoinValue("CMLSlotClient::GetCoinValueInDollars: no coin value for the coin index.");
}

double CMLSlotClient::GetCash()
{
    const long own = GetOwnSeat();
    if (own < 0)
        return 0.0;
    const double cash = m_players[own].cash;
    // Unknown cash (-1) is reported as 0, so a caller never sees the marker.
    return cash > 0.0 ? cash : 0.0;
}

// Works out which denominations the own player can use and moves the current chip to one of them.
// First the cash limits the choice from above, then the coin value from below; what is left goes
// into currentChip. Without an own machine the buttons go off and currentChip stays as it is.
long CMLSlotClient::UpdateChipButtons()
{
    CDialog* chips = panel ? panel->GetDialog(CPanel::kChipDlg) : nullptr;
    const auto button = [&](long chip, bool on) {
        // Without a chip dialog the buttons are skipped, but the choice of chip below is still
        // made.
        if (chips)
            on ? EnableBtn(chips, kChipButtons + chip - 1) : DisableBtn(chips, kChipButtons + chip - 1);
    };
    const long own = GetOwnSeat();
    if (own < 0) {
        for (long chip = 1; chip <= 5; ++chip)
            button(chip, false);
        return 1;
    }
    const size_t at = static_cast<size_t>(own);
    double cash = m_players[own].cash;
    // While the player's cash is unknown, the seat's money stands in for it; if that is unknown
    // too, the -1 counts as too little for a chip.
    if (cash == -1.0)
        cash = at < seatMoney.size() ? seatMoney[at] : -1.0;
    long chip = currentChip;
    if ((chip == 0 || chip == kQ7NoChip) && cash > 0)
        chip = m_defaultChip;
    bool none = false;
    // Going downwards lets the choice fall several steps in one pass. If the chips were worth 1,
    // 5, 25 and 100, a choice of 4 with cash of 30 would drop to 3 and stay there, because 30
    // covers 25.
    for (long d = 4; d >= 2; --d) {
        const bool enough = cash >= m_chipValues[d - 1];
        button(d, enough);
        if (!enough && chip == d)
            chip = d - 1;
    }
    if (cash < m_chipValues[0]) {
        button(1, false);
        if (chip == 1) {
            chip = kQ7NoChip;
            none = true;
        }
    } else {
        button(1, true);
    }
    // A denomination below the coin value is never offered.
    const double coin = GetCoinValueInDollars();
    // Going upwards raises the choice step by step. If the coin value lies above the first two
    // denominations but not the third, a choice of 1 becomes 2 at k = 1 and 3 at k = 2, provided
    // the cash covers each; otherwise there is no chip. Since k ends at 3, the index k stays
    // within the first four values.
    for (long k = 1; k <= 3; ++k) {
        if (coin > m_chipValues[k - 1]) {
            for (long j = 1; j <= k; ++j)
                button(j, false);
            if (chip <= k) {
                chip = cash >= m_chipValues[k] ? k + 1 : kQ7NoChip;
                none = chip == kQ7NoChip;
            }
        }
    }
    // Not even the fourth denomination buys one coin, and the fifth is never offered, so nothing
    // can be chosen.
    if (coin > m_chipValues[3]) {
        chip = kQ7NoChip;
        none = true;
    }
    if (none)
        for (long d = 1; d <= 4; ++d)
            button(d, false);
    button(5, false);
    currentChip = chip;
    // The panel is not told when no chip is left; only currentChip carries kQ7NoChip then.
    if (panel && !none)
        panel->SetCurrentChip(chip);
    return 1;
}

// --- sounds ----------------------------------------------------------------------------

long CMLSlotClient::PlaySeatSample(long seat, long sample, long loop)
{
    // A bad seat or sample, or a table still reconnecting, is passed over in silence and still
    // returns 1, so callers need no check of their own.
    if (seat < 0 || seat >= kQ7Seats || sample < 0 || sample > kQ7SampleSlowdown || IsReconnecting())
        return 1;
    // Noted before the sound sets are looked at, so m_played also grows on a table that has none
    // loaded.
    m_played.emplace_back(seat, sample);
    if (static_cast<size_t>(seat) < m_samples.size())
        m_samples[static_cast<size_t>(seat)]->Play(static_cast<unsigned long>(sample), loop ? 1 : 0, 0);
    return 1;
}

long CMLSlotClient::StopSeatSample(long seat, long sample)
{
    // A negative seat stops the sample at all the seats.
    for (size_t i = 0; i < m_samples.size(); ++i)
        if (seat < 0 || static_cast<size_t>(seat) == i)
            m_samples[i]->Stop(static_cast<unsigned long>(sample));
    return 1;
}

long CMLSlotClient::SetSeatSoundPositions(long view)
{
    PlaceSoundSets(view);
    return 1;
}

long CMLSlotClient::PlayButtonSound()
{
    return PlaySeatSample(GetViewSeat(), kQ7SampleButton, 0);
}

// --- the own machine's buttons ---------------------------------------------------------

long CMLSlotClient::IsButtonEnabled(long control)
{
    // The controls of the window come first, as they also work without a machine. All others need
    // an own machine whose handle is at rest and whose reels stand still; then the spin state,
    // credits and bet decide. Press asks here before it acts, so a rule changed here changes what
    // a press can do.
    const long own = GetOwnSeat();
    switch (control) {
    case kQ7CtlMsgBoxOk:
    case kQ7CtlExit:
        return 1;
    case kQ7CtlScrollLeft:
        return own < 0 && WindowToSeat(0) >= 0 && !m_cashoutBusy ? 1 : 0;
    case kQ7CtlScrollRight:
        return own < 0 && WindowToSeat(2) >= 0 && !m_cashoutBusy ? 1 : 0;
    case kQ7CtlTakeLeft:
    case kQ7CtlTakeMiddle:
    case kQ7CtlTakeRight: {
        // The three controls follow one another, so the difference is the window, 0 to 2.
        // WindowToSeat may give a negative seat; it is tested below before the seat is used as an
        // index.
        const long seat = WindowToSeat(control - kQ7CtlTakeLeft);
        const size_t at = static_cast<size_t>(seat);
        return own < 0 && seat >= 0 && !m_cashoutBusy && at < slotStatus.size() && slotStatus[at] == 0 ? 1 : 0;
    }
    case kQ7CtlLeave:
        return own >= 0 ? 1 : 0;
    default:
        break;
    }
    if (own < 0 || m_handleMoving)
        return 0;
    const CMLSlotClientPlayer& p = m_players[own];
    const bool holdButton = (control >= kQ7CtlHoldFirst && control < kQ7CtlHoldFirst + kQ7Reels)
        || (control >= kQ7CtlCardFirst && control < kQ7CtlCardFirst + kQ7Reels);
    if (p.IsSpinning())
        return 0;
    // Between the two spins only spinning, the pay table and the holds are open: betting,
    // inserting and cashing out wait until the round is over.
    if (p.spinState == 1)
        return control == kQ7CtlSpin || control == kQ7CtlHandle || control == kQ7CtlPaytable || holdButton ? 1 : 0;
    if (holdButton)
        return 0;
    switch (control) {
    case kQ7CtlPaytable:
        return p.credits > 0 ? 1 : 0;
    case kQ7CtlInsert:
        return (currentChip >= 1 && currentChip <= 4) || p.cash == -1.0 ? 1 : 0;
    case kQ7CtlBetOne:
        return p.credits > 0 || p.bet == kQ7MaxBet ? 1 : 0;
    case kQ7CtlOldBet:
        // The bet on the machine counts along with the credits: for an old bet of 3, a bet of 2
        // and 1 credit are enough.
        return p.oldBet >= 1 && p.credits + p.bet >= p.oldBet ? 1 : 0;
    case kQ7CtlBetMax:
        // Only the missing part of the largest bet has to be covered, so with that bet already
        // placed 0 credits pass.
        return p.credits >= kQ7MaxBet - p.bet ? 1 : 0;
    case kQ7CtlSpin:
    case kQ7CtlHandle:
        return p.bet > 0 ? 1 : 0;
    case kQ7CtlCashOut:
        return 1;
    default:
        return 0;
    }
}

// Tells which buttons of a seat's machine are drawn as usable. It goes by that player's own state
// and not by who is watching, so unlike IsButtonEnabled it asks neither for the own seat nor for a
// moving handle.
long CMLSlotClient::IsMirrorShown(long seat, long offset)
{
    const CMLSlotClientPlayer* p = Player(seat);
    if (!p || !p->playing || p->IsSpinning())
        return 0;
    if (p->spinState == 1)
        return offset == kMirrorSpin || offset == kMirrorPaytable ? 1 : 0;
    switch (offset) {
    case kMirrorPaytable:
        return p->credits > 0 ? 1 : 0;
    case kMirrorInsert:
        // Goes by the player's cash against the coin value, since the chip chosen is known here
        // for the own player alone.
        return p->cash == -1.0 || p->cash >= GetCoinValueInDollars() ? 1 : 0;
    case kMirrorBetOne:
        return p->credits > 0 || p->bet == kQ7MaxBet ? 1 : 0;
    case kMirrorBetMax:
        return p->credits >= kQ7MaxBet - p->bet ? 1 : 0;
    case kMirrorSpin:
        return p->bet > 0 ? 1 : 0;
    case kMirrorCashOut:
        return 1;
    default:
        return 0;
    }
}

long CMLSlotClient::GetHoldLook(long seat)
{
    const CMLSlotClientPlayer* p = Player(seat);
    if (!p || !p->playing)
        return CMLSlotHoldLamp::kOff;
    // Spin state 1: the first spin is running or done, the second is due.
    const bool secondDue = p->spinState == 1;
    // The lamps are dark during the first spin, which is state 1, and lit but not pressable during
    // the second, when the state has moved on.
    if (p->IsSpinning())
        return secondDue ? CMLSlotHoldLamp::kOff : CMLSlotHoldLamp::kShown;
    // The handle on its way down spins as its spin state says.
    if (seat == GetOwnSeat() && m_handleMoving)
        return secondDue ? CMLSlotHoldLamp::kShown : CMLSlotHoldLamp::kOff;
    return secondDue ? CMLSlotHoldLamp::kPressable : CMLSlotHoldLamp::kOff;
}

// Carries out a press on a control. A press that IsButtonEnabled refuses does nothing, makes no
// sound and still returns 1. The first switch handles the window's controls and returns from
// there; the second handles the own machine's and ends in UpdateCashTexts, because credits, bet or
// cash may have changed.
long CMLSlotClient::Press(long control)
{
    if (!IsButtonEnabled(control))
        return 1;
    const long own = GetOwnSeat();
    CMLSlotClientPlayer* p = Player(own);
    const auto machineSound = [&](long sample) { PlaySeatSample(own, sample, 0); };
    switch (control) {
    case kQ7CtlMsgBoxOk:
        PlayButtonSound();
        return WantDestroyServerMsg();
    case kQ7CtlScrollLeft:
    case kQ7CtlScrollRight:
        PlayButtonSound();
        return Scroll(m_shownSeat + (control == kQ7CtlScrollLeft ? -1 : 1));
    case kQ7CtlExit:
        PlayButtonSound();
        return ExitGame();
    case kQ7CtlTakeLeft:
    case kQ7CtlTakeMiddle:
    case kQ7CtlTakeRight: {
        PlayButtonSound();
        const long seat = WindowToSeat(control - kQ7CtlTakeLeft);
        // The request counts machines from 1, the table from 0. IsButtonEnabled has already ruled
        // out a negative seat, so it can serve as an index below.
        if (!SetWantToAllocSlot(seat + 1))
            return 0;
        // Set as soon as the request is made; IsMirrorShown and GetHoldLook treat a seat without
        // this mark as empty.
        m_players[seat].playing = 1;
        SetCurrentChip(m_defaultChip);
        return 1;
    }
    case kQ7CtlLeave:
        PlayButtonSound();
        return Leave();
    default:
        break;
    }
    if (!p)
        return 1;
    long result = 1;
    switch (control) {
    case kQ7CtlSpin:
        machineSound(kQ7SampleMachineButton);
        // The reels turn in sight: the pay table makes way.
        m_paytables[own].ShowPaytable(0, 0);
        result = p->Spin(0);
        break;
    case kQ7CtlHandle:
        machineSound(kQ7SampleHandle);
        m_paytables[own].ShowPaytable(0, 0);
        // The reels turn when the handle is down and back (at once while
        // the table replays: the end may come before PullHandle returns).
        m_handleMoving = 1;
        // A handle that moves leaves the spin to HandlePulled. With no screen, or when the pull is
        // refused, the flag is taken back and the spin is made here.
        if (m_screen && m_screen->Large().PullHandle())
            break;
        m_handleMoving = 0;
        result = p->Spin(1);
        break;
    case kQ7CtlBetOne:
        machineSound(kQ7SampleMachineButton);
        result = p->BetOne();
        // The pay table shows the column of the new bet.
        m_paytables[own].SetBet(p->bet, 1);
        break;
    case kQ7CtlBetMax:
        machineSound(kQ7SampleMachineButton);
        result = p->BetMax();
        m_paytables[own].SetBet(p->bet, 0);
        break;
    case kQ7CtlOldBet:
        machineSound(kQ7SampleMachineButton);
        result = p->OldBet();
        m_paytables[own].SetBet(p->bet, 0);
        break;
    case kQ7CtlInsert: {
        // Returns before the sound and the animation, so nothing seems to go into the machine when
        // the cash does not cover one coin.
        if (GetCoinValueInDollars() > p->cash)
            return 1;
        // Denominations 1 and 2 go in as a coin, the others as a bill; this picks both the sound
        // and the animation.
        const long coin = currentChip <= 2 ? 1 : 0;
        machineSound(coin ? kQ7SampleCoin : kQ7SampleBill);
        result = p->InsertMoney();
        if (m_screen)
            m_screen->Large().ShowMoneyInsert(coin);
        break;
    }
    case kQ7CtlCashOut:
        machineSound(kQ7SampleMachineButton);
        // Reads the credits before CashOut is called, as that may change them. The coins are
        // capped, so 250 credits drop 100 coins; the cap touches only the animation, not the
        // money.
        if (p->credits > 0)
            StartCashoutAnimation(p->credits > 100 ? 100 : p->credits);
        result = p->CashOut();
        p->ClearHolds();
        break;
    case kQ7CtlPaytable:
        machineSound(kQ7SampleMachineButton);
        m_paytables[own].ShowPaytable(m_paytables[own].IsShown() ? 0 : 1, 0);
        break;
    default:
        // The hold buttons and the cards themselves are two ranges of controls for the same reels;
        // taking off the range's first number gives the reel, counted from 0.
        if (control >= kQ7CtlHoldFirst && control < kQ7CtlHoldFirst + kQ7Reels) {
            machineSound(kQ7SampleMachineButton);
            result = p->ToggleHold(control - kQ7CtlHoldFirst);
        } else if (control >= kQ7CtlCardFirst && control < kQ7CtlCardFirst + kQ7Reels) {
            machineSound(kQ7SampleMachineButton);
            result = p->ToggleHold(control - kQ7CtlCardFirst);
        }
        break;
    }
    UpdateCashTexts();
    return result;
}
