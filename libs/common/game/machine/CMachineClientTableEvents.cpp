// The running machine client table: player icons and money, the incoming
// broadcasts, seats, the end of the start-up replay, rounds, leaving,
// options, sound and the GUI callback.
#include <cmath>
#include <cstdio>

#include "common/game/machine/CMachineClientTable.h"
#include "common/game/machine/CMachineServerTable.h"
#include "common/game/machine/CReelServerTable.h"
#include "common/game/machine/xMachineRow.h"
#include "common/options/xMoneyText.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/panel/CPanel.h"
#include "common/table/panel/CPlayerIcon.h"
#include "common/table/xTableItems.h"
#include "corekit/CRect.h"
#include "corekit/SGlobals.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/win/CMilesMusic.h"
#include "corekit/win/CSampleContainer.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"

namespace {

// Records the text through xErrorf and returns its result, so a caller can record an error and
// fail in one statement.
long Fail(const char* text)
{
    return xErrorf("%s", text);
}

constexpr long kPanelChatWindow = CPanel::kChatDlg;
constexpr long kBetDoneButton = 413;
constexpr long kChipButtons = 500; // chips 1 to 5: 500 to 504
// No chip is held as 5, one past the highest chip with a value. The fifth chip button (id 504)
// stands for it and is kept disabled.
constexpr long kNoChip = 5;
constexpr long kMsgBoxOk = 13;
constexpr long kEventRelease = 2;

// The panel writes its current chip here as that chip's value, and a
// machine's panel values its chips 1, 2, 3, 4 and 0: its chip 5, no chip,
// comes back as 0. Both 0 and 5 are no chip.
bool IsChip(long chip)
{
    return chip >= 1 && chip < kNoChip;
}

// Rounds to whole cents, halves away from zero, so that repeated sums of doubles don't drift:
// 12.3456 becomes 1234.56, then 1235, then 12.35.
double Cents(double amount)
{
    return std::round(amount * 100.0) / 100.0;
}

} // namespace

// --- player icons and money ------------------------------------------------------------

long CMachineClientTable::UpdatePlayerIcons()
{
    const long view = GetViewMachine();
    const long own = GetOwnMachine();
    // Icons 0, 1 and 2 are the left, middle and right places. Machine 0 has no left neighbour and
    // machine 3 no right one, so that icon is switched off at the end of the row.
    UpdatePlayerIcon(0, view > 0);
    UpdatePlayerIcon(1, 1);
    UpdatePlayerIcon(2, view < kMachineSeats - 1);
    // Must come before the money-in button below: it copies the shown money into the machines, and
    // UpdateMoneyIn reads that copy.
    UpdateCashTexts();
    // HasSeat is asked first because it guards the index into playerConnection. An unknown seat or
    // one without a connection counts as not playing.
    const auto playing = [this](long seat) {
        return HasSeat(seat) && playerConnection[seat] && playerConnection[seat]->playing ? 1L : 0L;
    };
    UpdateMoneyInAndWinButtons(own, playing(view) != 0);
    ShowSeatSigns(m_leftSeatSigns, view > 0 && playing(view - 1));
    ShowSeatSigns(m_rightSeatSigns, view < 3 && playing(view + 1));
    // While the start-up replay runs, a seat with a player id marks its machine as played at each
    // refresh, so the machines follow the seats without waiting for an allocation.
    if (IsReconnecting())
        for (long seat = 0; seat < kMachineSeats; ++seat)
            if (HasSeat(seat) && playerConnection[seat] && playerConnection[seat]->playerId)
                if (CMachineClientMachine* machine = Machine(seat))
                    machine->SetPlaying();
    return UpdateScrollButtons();
}

void CMachineClientTable::UpdateMoneyIn(long own)
{
    if (own < 0) {
        SetMachineButton(kCtlInsertMoney, 0);
        return;
    }
    const CMachineClientMachine* machine = Machine(own);
    // The half cent absorbs rounding in the doubles: with a coin of 0.25, 0.2499999 still enables
    // the button, while 0.24 plus 0.005 stays below it and disables it.
    SetMachineButton(kCtlInsertMoney, machine && machine->GetMoneyCopy() + 0.005 >= GetCoinValueInDollars());
    UpdateChipButtons();
}

void CMachineClientTable::UpdateMoneyInAndWinButtons(long own, bool viewPlays)
{
    UpdateMoneyIn(own);
    // These buttons are for a spectator looking at a machine somebody plays. Once the player has a
    // machine of his own (own >= 0) they are hidden whatever the view.
    for (long id : { 183L, 184L, 185L, 186L })
        SetControlVisible(id, viewPlays && own < 0);
}

long CMachineClientTable::UpdatePlayerIcon(long icon, long show)
{
    if (icon < 0 || icon >= static_cast<long>(m_icons.size()))
        return 1;
    CPlayerIcon& player = *m_icons[static_cast<size_t>(icon)];
    if (!show)
        return player.SetPlayMode(0);
    // The icon is a place in the window, not a seat. Which seat it shows depends on the machine in
    // view, so every refresh works it out again.
    const long seat = xMachineRowSeat(icon, GetViewMachine(), kMachineSeats);
    if (!HasSeat(seat))
        return player.SetPlayMode(0);
    const size_t at = static_cast<size_t>(seat);
    // The slot lists are checked for length one by one, since a seat may lie beyond the end of any
    // of them. Without a name the icon keeps the one it had.
    if (at < slotNames.size() && !slotNames[at].empty())
        player.SetName(slotNames[at].c_str());
    // A status beyond the end of the list counts as 0, a free seat, which below also lets the
    // middle icon offer the join button.
    const long status = at < slotStatus.size() ? slotStatus[at] : 0;
    player.SetPlayMode(status > 0 ? 1 : 0);
    player.SetBubble(0);
    // The last argument is 1 when somebody else sits here and 0 for the player himself.
    if (status > 0 && at < iconFlags.size() && at < picIndexes.size())
        player.SetIcon(iconFlags[at], picIndexes[at], playerConnection[seat]->playerId != playerId ? 1 : 0);
    // Only the middle place offers a seat, since kCtlTakeMachine takes the machine shown there.
    // The offer needs both the seat buttons switched on and a free seat.
    if (icon == 1) {
        if (m_seatButtonsOn && status == 0) {
            if (CMachineClientMachine* machine = Machine(seat))
                machine->StopCashout();
            player.ShowJoinButton(1);
        } else {
            player.HideJoinButton();
        }
    }
    return 1;
}

void CMachineClientTable::ShowSeatSigns(const std::vector<long>& signs, long show)
{
    for (long id : signs)
        SetControlVisible(id, show);
}

// Works in three steps whose order matters: take over seat money that has been waited for, copy
// the money into the machines, then write the three texts. The first two also run without a
// window, as the machines there need their money too.
long CMachineClientTable::UpdateCashTexts()
{
    const long own = GetOwnMachine();
    for (long i = 0; i < kMachineSeats; ++i) {
        const double seatCash = GetSeatMoney(i);
        // Seat money is taken over once after an allocation. HandleAllocate sets the flag, and
        // -1.0 means the amount is not known yet. When 50.00 arrives it is stored and the flag
        // cleared, so later seat money doesn't overwrite the amount kept here. An amount already
        // set is left alone as well.
        if (m_virtualMoney[i] == 0.0 && m_takeSeatMoney[i] && seatCash != -1.0) {
            m_virtualMoney[i] = Cents(seatCash);
            m_takeSeatMoney[i] = 0;
            if (i == own) {
                // The player's first money at his machine also gives him his default chip.
                // UpdateChipButtons then lowers or drops that chip if the money doesn't cover it.
                SetCurrentChip(m_defaultChip);
                if (panel && m_panelMade)
                    panel->SetCurrentChip(m_defaultChip);
                UpdateChipButtons();
            }
        }
    }
    for (long i = 0; i < kMachineSeats; ++i)
        if (CMachineClientMachine* machine = Machine(i))
            machine->SetMoneyCopy(m_virtualMoney[i]);
    if (!Gui())
        return 1;
    const long view = GetViewMachine();
    // A machine of -1 leaves the text empty, which wipes the amount of a neighbour that no longer
    // exists at the end of the row.
    const auto show = [this](long control, long machine) {
        char text[64] = {};
        if (machine >= 0 && machine < kMachineSeats)
            xCreateMoneyStr(m_translate, text, sizeof(text), m_virtualMoney[machine]);
        SetTextBuffer(&m_mainWindow, control, text);
    };
    show(kCtlCashMiddle, view);
    show(kCtlCashLeft, view > 0 ? view - 1 : -1);
    show(kCtlCashRight, view < kMachineSeats - 1 ? view + 1 : -1);
    return 1;
}

// Sets the amount in the table only. The machine's copy and the texts in the window follow at the
// next UpdateCashTexts.
long CMachineClientTable::SetVirtualMoney(long machine, double money)
{
    if (machine < 0 || machine >= kMachineSeats)
        return Fail("CVZClientTable::SetVirtualMoney(), illegal number!");
    m_virtualMoney[machine] = Cents(money);
    return 1;
}

double CMachineClientTable::GetVirtualMoney(long machine) const
{
    return machine >= 0 && machine < kMachineSeats ? m_virtualMoney[machine] : 0.0;
}

// Gives -1.0 for a seat outside the list, the same mark the seat handlers store for an amount not
// known yet. Callers must test for it before they calculate.
double CMachineClientTable::GetSeatMoney(long seat) const
{
    return seat >= 0 && static_cast<size_t>(seat) < seatMoney.size() ? seatMoney[static_cast<size_t>(seat)] : -1.0;
}

double CMachineClientTable::GetCoinValueInDollars()
{
    return Cents(CoinValue("CVZClientTable::GetCoinValueInDollars(), unable to determine coin value!"));
}

// Enables the chips the own machine's money covers and that are worth at least one coin, and moves
// the current chip to one that fits. Without an own machine the chips are all disabled.
long CMachineClientTable::UpdateChipButtons()
{
    if (!panel || !m_panelMade)
        return 1;
    const long own = GetOwnMachine();
    if (own < 0)
        return panel->DisableChipButtons();
    panel->SetChips(0);
    panel->SetCurrentChip(IsChip(currentChip) ? currentChip : kNoChip);
    const double money = GetVirtualMoney(own);
    // Read only after the panel was given its chip, because the panel writes its current chip into
    // currentChip. From here on the choice is made on the local copy.
    long chip = currentChip;
    // Runs downwards so that a chip that is too dear can fall several steps in one pass. With
    // chips of 1, 5, 25 and 100 and 7.00 in money, chip 4 becomes 3, then 2, and stays there
    // because 7.00 covers 5. If even chip 1 is too dear, no chip is left.
    for (long k = 4; k >= 1; --k) {
        const bool enough = money + 0.005 >= m_chipValues[k - 1];
        SetMachineButton(kChipButtons + k - 1, enough);
        if (!enough && chip == k)
            chip = k == 1 ? kNoChip : k - 1;
    }
    const double coin = GetCoinValueInDollars();
    // Chips worth less than one coin can't buy a credit and are disabled. With a coin of 5 and
    // chips of 1, 5, 25 and 100, chip 1 goes off and a current chip 1 moves up to chip 2 if the
    // money covers 5, otherwise to no chip. A current chip of 0 passes the test too and moves up
    // the same way.
    for (long k = 1; k <= 3; ++k) {
        if (coin > m_chipValues[k - 1] + 1e-9) {
            for (long j = 1; j <= k; ++j)
                SetMachineButton(kChipButtons + j - 1, 0);
            if (chip <= k)
                chip = money + 0.005 >= m_chipValues[k] ? k + 1 : kNoChip;
        }
    }
    // The loop above can raise the chip to 4 at most without comparing chip 4 itself with the
    // coin. A coin worth more than chip 4 leaves no usable chip.
    if (coin > m_chipValues[3] + 1e-9)
        chip = kNoChip;
    SetCurrentChip(chip);
    if (chip == kNoChip)
        panel->DisableChipButtons();
    else if (IsChip(chip))
        panel->SetCurrentChip(chip);
    SetMachineButton(kChipButtons + 4, 0);
    return 1;
}

// --- incoming packets ------------------------------------------------------------------

long CMachineClientTable::GameHandler()
{
    // Packets come before the machines' own step, so a broadcast read in this pass is already seen
    // by MachineHandler in the same pass.
    if (!ProcessIncommingData())
        return Fail("CVZClientTable::GameHandler(), unable to process incoming data!");
    for (auto& machine : m_machines)
        machine->MachineHandler();
    // A result of 0 from the box ends the pass with 0 and without recording an error here.
    if (m_maxRoundWaiting && ShowMaxRoundMsg() == 0)
        return 0;
    // Server messages are checked only while the player has no machine.
    if (GetOwnMachine() < 0 && !CheckServerMsg())
        return Fail("CVZClientTable::GameHandler(), error in checking for messages from server!");
    return 1;
}

long CMachineClientTable::IsOwnPlayUnderWay()
{
    CMachineClientMachine* machine = Machine(GetOwnMachine());
    return machine && machine->IsPlayInProgress() ? 1 : 0;
}

// Handles at most one packet a call and gives 1 when none is waiting. The machine is found from
// the packet's head, and the rest is left to that machine's ProcessMessage.
long CMachineClientTable::ProcessIncommingData()
{
    if (!tableNode || !tableNode->IsDataAvailable())
        return 1;
    if (!tableNode->RecvVIVUPacket())
        return Fail("CVZClientTable::ProcessIncommingData(), unable to recieve pending VIVU packet!");
    CKCBL& packet = *tableNode->GetRecvKCBL();
    packet.RestartMode(1);
    packet.MainChunk();
    packet.FirstItem();
    long seat = -1;
    unsigned long id = 0;
    // After the packet is received, errors are kept here instead of returned at once, because the
    // packet must still be reset and freed at the end on every path.
    long result = 1;
    // The machine of the packet: the seat in the head of its first
    // broadcast, whichever of the machine broadcasts it holds.
    const char* names[kMaxGameBroadcasts] = {};
    const long count = GameBroadcastNames(names, kMaxGameBroadcasts);
    long read = 1;
    // Tries one broadcast name after another, each time from the start of the main chunk. A seat
    // still at -1 means this name was not in the packet; the first name that is found or fails to
    // read ends the search. A packet with none of the names passes without an error.
    for (long i = 0; i < count; ++i) {
        packet.MainChunk();
        packet.FirstItem();
        read = RecvEnterPlayerData(tableNode, &seat, &id, names[i]);
        if (!read || seat != -1)
            break;
    }
    if (!read) {
        // A seat outside the table's machines (or a head that does not
        // read) is dropped: the error stays recorded, the game goes on.
        xErrorf("%s", "CVZClientTable::ProcessIncommingData(), packet with a bad machine dropped!");
    } else if (seat != -1 && !RecvExitPlayerData(tableNode)) {
        result = Fail("CVZClientTable::ProcessIncommingData(), unable to exit playerData chunk!");
    } else if (seat >= 0 && seat < static_cast<long>(m_machines.size())) {
        // Comes after the player data chunk has been left, since the machine reads the packet
        // itself from there.
        if (!m_machines[static_cast<size_t>(seat)]->ProcessMessage(tableNode))
            result = Fail("CVZClientTable::ProcessIncommingData(), machine didn't process message correct!");
    }
    packet.RestartMode(0);
    tableNode->RecvVIVUFree();
    return result;
}

// The names point into the game's static spec tables and are not copied. Too small an array gives
// 0 names, and then no packet is matched to a machine.
long CMachineClientTable::GameBroadcastNames(const char** names, long max)
{
    if (max < 3)
        return 0;
    names[0] = m_spec.table->brcMoneyInsert;
    names[1] = m_spec.reels->brcSpin;
    names[2] = m_spec.table->brcCashOut;
    return 3;
}

long CMachineClientTable::RecvGameSpecData()
{
    CKCBL& packet = *playerNode->GetRecvKCBL();
    // The coin value is optional in this packet. If the data can't be read, the table keeps its
    // state and 0 is returned.
    if (!ReadCoinSpec(packet,
            { m_spec.table->specCoinIndex, m_spec.table->specLimits, ECoinValues::Optional,
                "CVZClientTable::RecvGameSpecData(), unable to get new coin val in kcbl packet!", "" }))
        return 0;
    // The first spec data starts the window: background, logos and layout, where a failed
    // background is an error. Later data can change the coin value, so the background is composed
    // again, and a failure then only skips the drawing.
    if (!m_gameSpecSeen) {
        m_gameSpecSeen = 1;
        if (Gui()) {
            if (!AssembleBackBuffer())
                return Fail("CVZClientTable::RecvGameSpecData(), unable to assemble backbuffer!");
            DrawBackground();
            for (auto& machine : m_machines)
                if (machine->GetScreen() && !machine->GetScreen()->StartLogos())
                    return Fail("CVZClientTable::RecvGameSpecData(), unable to init logos!");
        }
        // A table being restored isn't laid out here; HandleReconnectEnd does that when the player
        // has a machine.
        if (!restoreMode)
            LayoutMachines();
    } else if (Gui() && AssembleBackBuffer()) {
        DrawBackground();
    }
    const long own = GetOwnMachine();
    // Marks the machines of the other players during a replay. The own machine is left out here.
    if (IsReconnecting() && !restoreMode)
        for (long seat = 0; seat < kMachineSeats; ++seat)
            if (seat != own && HasSeat(seat) && playerConnection[seat] && playerConnection[seat]->playerId)
                Machine(seat)->SetPlaying();
    if (own < 0)
        UpdateScrollButtons();
    return 1;
}

// --- seats -----------------------------------------------------------------------------

long CMachineClientTable::HandleAllocate(long seat, unsigned long id, long answer)
{
    CMachineClientMachine* machine = Machine(seat);
    if (!machine || !HasSeat(seat))
        return Fail("CVZClientTable::HandleAllocate(), illegal machine!");
    // Skips just one case: an allocation of the player's own machine that names somebody else.
    if (!(seat == GetOwnMachine() && id != playerId))
        machine->SetPlaying();
    playerConnection[seat]->playing = 1;
    if (id == playerId && answer == 1) {
        const long view = GetViewMachine();
        if (seat == view - 1)
            ShowSeatSigns(m_leftSeatSigns, 1);
        if (seat == view + 1)
            ShowSeatSigns(m_rightSeatSigns, 1);
    }
    m_takeSeatMoney[seat] = 1;
    // A seat amount of 0.0 is turned into "not known yet". Otherwise UpdateCashTexts would take
    // over 0.00, clear the flag and ignore the real amount when it arrives.
    if (static_cast<size_t>(seat) < seatMoney.size() && seatMoney[static_cast<size_t>(seat)] == 0.0)
        seatMoney[static_cast<size_t>(seat)] = -1.0;
    if (id == playerId) {
        // The player's own machine stands in the middle from now on.
        SetSamplePans(seat);
        LayoutMachines();
        if (Gui() && AssembleBackBuffer())
            DrawBackground();
        SlideChat(1);
        // Refreshes the money copies through UpdateCashTexts, so the machine's buttons are updated
        // on the next line with current money.
        UpdatePlayerIcons();
        machine->UpDateButtons();
    }
    return 1;
}

long CMachineClientTable::HandleDeallocate(long seat, unsigned long id)
{
    CMachineClientMachine* machine = Machine(seat);
    if (!machine)
        return Fail("CVZClientTable::HandleDeallocate(), illegal machine!");
    machine->ClearFull();
    // Read before m_shownMachine changes, so the sign tests further down compare the seat with the
    // machine that was in view when the call began.
    const long view = GetViewMachine();
    if (id == playerId && GetOwnMachine() < 0) {
        // The player stays in front of the machine he has just left: with no machine of his own,
        // the view is the machine he looks at.
        m_shownMachine = seat;
        LayoutMachines();
        if (Gui() && AssembleBackBuffer())
            DrawBackground();
        UpdatePlayerIcons();
        if (panel && m_panelMade)
            panel->DisableChipButtons();
        DisableMachineButtons();
    }
    if (seat == view - 1)
        ShowSeatSigns(m_leftSeatSigns, 0);
    if (seat == view + 1)
        ShowSeatSigns(m_rightSeatSigns, 0);
    // Wipes all money of the seat: nothing shown, nothing waited for and the seat amount unknown.
    // The next player's money is thus taken over afresh after his allocation.
    m_virtualMoney[seat] = 0.0;
    m_takeSeatMoney[seat] = 0;
    if (static_cast<size_t>(seat) < seatMoney.size())
        seatMoney[static_cast<size_t>(seat)] = -1.0;
    return 1;
}

void CMachineClientTable::SlideChat(long home)
{
    if (!panel || !m_panelMade)
        return;
    CDialog* chat = panel->GetDialog(kPanelChatWindow);
    if (!chat)
        return;
    long x = 0, y = 0;
    chat->GetPos(x, y);
    // Only the height changes; x stays where the window is now. The move takes m_panelSlideSteps
    // steps.
    panel->MoveWindow(chat, x, home ? m_panelHomeY : panel->GetChatYDisabled(), m_panelSlideSteps);
}

long CMachineClientTable::EnableSlotAllocButtons()
{
    SlideChat(0);
    if (panel && m_panelMade)
        panel->DisableChipButtons();
    // Must be set before UpdatePlayerIcons, because the middle icon reads it to decide on the join
    // button.
    m_seatButtonsOn = 1;
    UpdateScrollButtons();
    return UpdatePlayerIcons();
}

long CMachineClientTable::DisableSlotAllocButtons()
{
    SlideChat(1);
    if (panel && m_panelMade) {
        panel->SetChips(0);
        panel->SetCurrentChip(kNoChip);
    }
    m_seatButtonsOn = 0;
    // Without the seat offer the player can neither take a machine nor look along the row, so all
    // three buttons go off together.
    SetMachineButton(kCtlTakeMachine, 0);
    SetMachineButton(kCtlScrollDown, 0);
    SetMachineButton(kCtlScrollUp, 0);
    return 1;
}

long CMachineClientTable::SendLeaveMachine()
{
    const long own = GetOwnMachine();
    // Without a machine there is nothing to leave, which counts as success.
    if (own < 0)
        return 1;
    return xSendMachineLeave(slotAllocNode, playerId, own,
        { "CVZClientTable::SendLeaveMachine(), unable to init packet on slotAllocNode!",
            "CVZClientTable::SendLeaveMachine(), unable to enter private player data!",
            "CVZClientTable::SendLeaveMachine(), unable to send VIVU packet!" });
}

// --- the end of the replay and the window ----------------------------------------------

long CMachineClientTable::HandleReconnectEnd()
{
    // The music is optional: a script without string 10700 simply plays none.
    if (musicObj && Gui())
        if (const char* music = m_mainScript.GetResString(10700, nullptr))
            musicObj->Load(music);
    OptionsChanged();
    const double coin = GetCoinValueInDollars();
    for (long seat = 0; seat < kMachineSeats; ++seat) {
        // Only seats with status 1 are carried over from the replay; a seat past the end of the
        // list is skipped.
        if (static_cast<size_t>(seat) >= slotStatus.size() || slotStatus[static_cast<size_t>(seat)] != 1)
            continue;
        CMachineClientMachine* machine = Machine(seat);
        machine->SetPlaying();
        // The seat money is the player's whole money with every stake the
        // server has taken already gone: the bet a replayed hand or spin
        // shows is such a stake, and only the credits are still his in the
        // machine.
        const double cash = GetSeatMoney(seat);
        // Takes the credits in the machine off the seat money: with 20.00, a coin of 0.25 and 8
        // credits, 18.00 is shown. A bet on show is not taken off again. An amount of -1.0 is
        // unknown and changes nothing.
        if (cash >= 0)
            SetVirtualMoney(seat, cash - coin * machine->GetCredits());
        if (HasSeat(seat))
            playerConnection[seat]->playing = 1;
    }
    const long own = GetOwnMachine();
    // A restored player goes straight back to his own machine. The window is turned to it first,
    // then the screens get the wins and bets that the replay left in the machines.
    if (restoreMode && own >= 0) {
        m_shownMachine = own;
        SetSamplePans(own);
        UpdateScrollButtons();
        LayoutMachines();
        if (Gui() && AssembleBackBuffer())
            DrawBackground();
        for (auto& machine : m_machines)
            if (CMachineScreen* screen = machine->GetScreen()) {
                screen->ShowWin(machine->GetWinId());
                screen->ShowBetLamps(machine->GetBet());
            }
        SetCurrentChip(m_defaultChip);
        UpdateChipButtons();
    }
    UpdatePlayerIcons();
    UpdateScrollButtons();
    // A restored table has been moved on to the game by the server before
    // it could show itself: it shows itself now.
    if (!createMode && (!restoreMode || tableHidden))
        ShowTableGUI(1);
    return 1;
}

long CMachineClientTable::ShowTableGUI(long show)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    // Without a window only the hidden flag is kept, so code asking for it gets the same answer as
    // with one.
    if (!Gui()) {
        tableHidden = show ? 0 : 1;
        return 1;
    }
    if (show) {
        UpdateScrollButtons();
        if (AssembleBackBuffer())
            DrawBackground();
        xHandler();
        // The machines may have changed while the table was hidden, so win and bet lamps are set
        // again from their current state.
        for (auto& machine : m_machines)
            if (CMachineScreen* s = machine->GetScreen()) {
                s->ShowWin(machine->GetWinId());
                s->ShowBetLamps(machine->GetBet());
            }
        if (panel && m_panelMade)
            panel->Show();
        m_mainWindow.ShowWindow();
        LayoutMachines();
        // A player at his machine gets the chat at its home; one still choosing gets it at the
        // seat-offer place.
        SlideChat(GetOwnMachine() >= 0 ? 1 : 0);
        tableHidden = 0;
        if (const char* text = m_mainScript.GetResString(10200, nullptr))
            scrollHandler.AddMessage(text);
        return 1;
    }
    // Only a table that shows is darkened: one that was never shown stands
    // over the screen it found (the join table, darkened already under its
    // wait window), which a second grey copy would darken again.
    if (screen && !tableHidden)
        screen->SetScreenToPersistentGrey();
    xHandler();
    // The machines are moved out of the window before the panel and the window are hidden.
    // LayoutMachines places them again when the table shows.
    for (auto& machine : m_machines)
        machine->SetPosition(kScreenOffWindow);
    if (panel && m_panelMade)
        panel->Hide();
    m_mainWindow.HideWindow();
    tableHidden = 1;
    return 1;
}

long CMachineClientTable::RightUpCallback()
{
    if (CMachineClientMachine* right = Machine(GetViewMachine() + 1))
        right->StopCashout();
    return 1;
}

// --- rounds, leaving, options, sound ---------------------------------------------------

long CMachineClientTable::ZeroTable()
{
    // Clears every machine for a new round, then marks the own seat as playing again and ends by
    // refreshing the money.
    for (auto& machine : m_machines)
        machine->Clear();
    EnableBetDoneButton();
    const long own = GetOwnMachine();
    if (own >= 0) {
        playerConnection[own]->playing = 1;
        if (panel && m_panelMade) {
            panel->SetChips(0);
            panel->CheckChipButtons();
        }
    }
    return UpdateCashTexts();
}

long CMachineClientTable::FinishBet()
{
    // A spectator has no bet to finish, so for him nothing changes.
    if (GetOwnMachine() >= 0) {
        betFinished = 1;
        EnableBetDoneButton();
    }
    return 1;
}

// Only credits hold the player back. Without a machine of his own he may go at any time.
long CMachineClientTable::MayLeave()
{
    const CMachineClientMachine* machine = Machine(GetOwnMachine());
    return !machine || machine->GetCredits() == 0 ? 1 : 0;
}

// Either sends the leave message or, while credits remain, only writes a line in the chat and
// leaves the table running. Both ways count as handled.
long CMachineClientTable::ExitGame()
{
    if (MayLeave())
        return SendLeaveMsg();
    // Credits in the machine are the player's money: he cashes out first
    // (cashing out leaves the machine).
    if (panel && m_panelMade)
        panel->UpdateChat(CashOutFirstLine(10210, "").c_str());
    return 1;
}

long CMachineClientTable::PlayButtonSound()
{
    const long view = GetViewMachine();
    if (view < 0 || view >= static_cast<long>(m_samples.size()))
        return 1;
    // Takes the sounds of the machine in view, so a spectator hears the button as well. The sound
    // also plays during a replay and starts again if it is still running.
    return PlayMachineSample(m_samples[static_cast<size_t>(view)].get(), 0, 0, 0, 1, 0);
}

// Gives 1 whether or not anything was played, so a missing sample set doesn't fail the caller.
// Without `force`, a sample that is still running is left to finish instead of being started
// again.
long CMachineClientTable::PlayMachineSample(
    CSampleContainer* samples, long sample, long skipWhileReplaying, long wait, long force, long loop)
{
    if (!samples || (skipWhileReplaying && IsReconnecting()))
        return 1;
    const unsigned long id = static_cast<unsigned long>(sample);
    if (!force && samples->IsPlaying(id))
        return 1;
    samples->Play(id, loop ? 1 : 0, 0);
    // A wait runs loop passes until the sample ends, with a bound so that a
    // sound device that never reports the end cannot hold the table.
    for (int pass = 0; wait && pass < 500 && samples->IsPlaying(id); ++pass)
        xHandler();
    return 1;
}

// --- controls --------------------------------------------------------------------------

long CMachineClientTable::SetControlVisible(long id, long show)
{
    // A table without a window remembers the state but answers 0, the same as for a control the
    // window doesn't have.
    if (!Gui()) {
        // Kept, as the buttons are, for a table without a window.
        m_headlessShown[id] = show ? 1 : 0;
        return 0;
    }
    CControlBase* control = m_mainWindow.GetCtrl(id);
    if (!control)
        return 0;
    const bool hidden = control->GetState() == XGUI_HIDDEN;
    if (show) {
        // A shown control is drawn again as asked; one coming out of hiding
        // is drawn by its own change of state.
        if (hidden)
            control->SetState(XGUI_RELEASED);
        else
            control->Validate();
    } else if (!hidden) {
        // The control's change of state clears its area (the background is
        // drawn again there) and redraws what lies over it; a second clear of
        // the same area would only cost the screen a list entry and a copy.
        control->SetState(XGUI_HIDDEN);
    }
    return 1;
}

long CMachineClientTable::ToggleControls(long first, long count)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    // Without a window or an active screen there are no areas to join, so the shared version of
    // the call does the work.
    if (!Gui() || !screen)
        return CMachineScreenSite::ToggleControls(first, count);
    long wx = 0, wy = 0;
    m_mainWindow.GetPos(wx, wy);
    // The controls' own areas (right and bottom inside): the first, their
    // union and the pixels they cover.
    CRect head;
    CRect row;
    long pixels = 0;
    long changed = 0;
    long hidden = 0;
    bool column = true;
    bool line = true;
    for (long id = first; id < first + count; ++id) {
        CControlBase* control = m_mainWindow.GetCtrl(id);
        if (!control)
            continue;
        const bool hide = control->GetState() != XGUI_HIDDEN;
        control->SetState(hide ? XGUI_HIDDEN : XGUI_RELEASED);
        long x = 0, y = 0, w = 0, h = 0;
        control->GetPos(x, y);
        control->GetSize(w, h);
        // Right and bottom lie inside the control, hence the minus one: a window at 10,20 and a 30
        // by 12 control at 5,5 give 15,25 to 44,36.
        CRect own(wx + x, wy + y, wx + x + w - 1, wy + y + h - 1);
        if (changed++ == 0) {
            head = own;
            row = own;
        } else {
            // A column needs the same left and right edges on all the controls, a line the same
            // top and bottom. One control out of step rules that shape out for good.
            column = column && own.left == head.left && own.right == head.right;
            line = line && own.top == head.top && own.bottom == head.bottom;
            row.Union(&row, &own);
        }
        pixels += w * h;
        hidden += hide ? 1 : 0;
    }
    // Controls that fill one column or one line without a gap are recorded
    // once more as the whole, after their own areas: the whole takes their
    // places in the screen's lists, so that one rectangle is drawn again and
    // copied. A pay table's light show puts some lamps out while it lights
    // others; when any went out the whole is cleared (a lit lamp is drawn
    // again over its cleared area, as it would be over the dark one).
    const long rowPixels = (static_cast<long>(row.right) - row.left + 1) * (static_cast<long>(row.bottom) - row.top + 1);
    // The pixel count shows up gaps: three stacked lamps of 30 by 12 cover 1080 pixels, as does
    // their union of 30 by 36. With two empty rows between them the union is 30 by 40, or 1200,
    // and only the single areas are used. One control alone gains nothing.
    if (changed < 2 || (!column && !line) || pixels != rowPixels)
        return 1;
    // A hidden control's own clear reaches one pixel past its size.
    if (hidden)
        screen->AddClearAreaGui(row.left, row.top, row.right + 1, row.bottom + 1);
    screen->AddShadowArea(row.left, row.top, row.right, row.bottom);
    return 1;
}

long CMachineClientTable::IsControlVisible(long id)
{
    if (!Gui()) {
        const auto shown = m_headlessShown.find(id);
        // A control that was never shown or hidden counts as hidden.
        return shown != m_headlessShown.end() ? shown->second : 0;
    }
    CControlBase* control = m_mainWindow.GetCtrl(id);
    return control && control->GetState() != XGUI_HIDDEN ? 1 : 0;
}

long CMachineClientTable::SetMachineButton(long id, long enable)
{
    // Passes the state on to the second money-in button by calling itself. The second id must
    // therefore differ from kCtlInsertMoney, or the call would never end.
    if (id == kCtlInsertMoney && m_spec.insertMoney2)
        SetMachineButton(m_spec.insertMoney2, enable);
    if (!Gui()) {
        // Kept so that a table without a window can say what it would show.
        m_headlessButtons[id] = enable ? 1 : 0;
        return 1;
    }
    // The chip buttons sit in the panel's chip window, not in the main window. Without a panel
    // there is nothing to switch, which counts as success.
    if (id >= kChipButtons && id < kChipButtons + 5) {
        CDialog* chips = panel && m_panelMade ? panel->GetDialog(CPanel::kChipDlg) : nullptr;
        if (!chips)
            return 1;
        return enable ? EnableBtn(chips, id) : DisableBtn(chips, id);
    }
    return enable ? EnableBtn(&m_mainWindow, id) : DisableBtn(&m_mainWindow, id);
}

long CMachineClientTable::IsMachineButtonEnabled(long id)
{
    if (!Gui()) {
        const auto asked = m_headlessButtons.find(id);
        return asked != m_headlessButtons.end() ? asked->second : 0;
    }
    CControlBase* control = m_mainWindow.GetCtrl(id);
    // A hidden button counts as disabled, since it can't be pressed either.
    return control && control->GetState() != XGUI_DISABLED && control->GetState() != XGUI_HIDDEN ? 1 : 0;
}

long CMachineClientTable::DisableMachineButtons()
{
    // Covers the buttons that act on an own machine. The take and scroll buttons are left out, as
    // a player without a machine needs them.
    for (long id : { kCtlBetOne, kCtlRepeatBet, kCtlBetMax, kCtlSpin, kCtlHandle, kCtlInsertMoney, kCtlCashOut })
        SetMachineButton(id, 0);
    return 1;
}

long CMachineClientTable::EnableBetDoneButton()
{
    if (!panel || !m_panelMade)
        return 1;
    // The bet-done button can sit in different panel windows, so these are searched and the first
    // one that holds it is used. If none does, nothing is enabled and the call still succeeds.
    for (long id : { 300L, 301L, 302L, 303L, 304L, 305L, 306L, 307L })
        if (CDialog* dialog = panel->GetDialog(id))
            if (dialog->GetCtrl(kBetDoneButton))
                return EnableBtn(dialog, kBetDoneButton);
    return 1;
}

long CMachineClientTable::GetMachineCoins(long machine)
{
    const CMachineClientMachine* m = Machine(machine);
    // The coins in the machine include the bet on show: 8 credits and a bet of 3 give 11.
    return m ? m->GetCredits() + m->GetBet() : 0;
}

long CMachineClientTable::GetMachineBet(long machine)
{
    const CMachineClientMachine* m = Machine(machine);
    return m ? m->GetBet() : 0;
}

long CMachineClientTable::GetMachineLastBet(long machine)
{
    const CMachineClientMachine* m = Machine(machine);
    return m ? m->GetLastBet() : 0;
}

long CMachineClientTable::MachineReport(long machine, long id)
{
    CMachineClientMachine* m = Machine(machine);
    return m ? m->AnimationCallback(id) : 0;
}

long CMachineClientTable::MachineUpdateButtons(long machine)
{
    CMachineClientMachine* m = Machine(machine);
    return m ? m->UpDateButtons() : 0;
}

// Runs in two parts. The controls for everyone, with or without a machine, come first; the machine
// buttons follow and do nothing for a player without a machine.
long CMachineClientTable::Press(long control)
{
    CMachineClientMachine* own = Machine(GetOwnMachine());
    CSampleContainer* samples = own ? m_samples[static_cast<size_t>(own->GetIndex())].get() : nullptr;
    // Restarts the sample if it is still running, but is silent during a replay.
    const auto sound = [&](long sample) { PlayMachineSample(samples, sample, 1, 0, 1, 0); };
    switch (control) {
    case kMsgBoxOk:
        PlayButtonSound();
        return WantDestroyServerMsg();
    case kCtlTakeMachine:
        PlayButtonSound();
        // Slots are counted from 1 and machines from 0, so machine 2 asks for slot 3.
        return SetWantToAllocSlot(m_shownMachine + 1);
    case kCtlScrollUp:
        PlayButtonSound();
        return ScrollLeft();
    case kCtlScrollDown:
        PlayButtonSound();
        return ScrollRight();
    default:
        break;
    }
    // The machine buttons act on the player's own machine only.
    if (!own)
        return 1;
    switch (control) {
    case kCtlRepeatBet:
        // The sound follows only when the bet was repeated, while the other buttons sound before
        // their action.
        if (own->RepeatLastBet())
            sound(3);
        return 1;
    case kCtlSpin:
        sound(3);
        return own->RequestSpin(0);
    case kCtlBetOne:
        sound(3);
        return own->BetOneClick();
    case kCtlBetMax:
        sound(3);
        return own->RequestBetMax();
    case kCtlInsertMoney:
        return own->MoneyInsertedLocal();
    case kCtlCashOut:
        sound(3);
        return own->CashOutClick();
    case kCtlHandle:
        // A machine without a window has no screen, so the handle's movement is skipped while the
        // spin is still asked for.
        if (own->GetScreen())
            own->GetScreen()->StartAnimation(kAnimHandleMiddle, CAnimationControl::kStyleBackward);
        sound(6);
        // The argument tells a pull of the handle (1) from the spin button (0).
        return own->RequestSpin(1);
    default:
        return 1;
    }
}

void CMachineClientTable::SlotMachineWinCallback(long event, long, long control, long, void* table)
{
    if (event != kEventRelease || !table)
        return;
    // The GUI hands back the pointer it was given as void, so it must have been registered as a
    // CMachineClientTable pointer. With more than one base class, a pointer to another base could
    // hold a different address. The result of Press has nowhere to go and is dropped.
    static_cast<CMachineClientTable*>(table)->Press(control);
}
