/*
 * Runs the client side of the table in passes. GameHandler takes at most one packet, lets every
 * machine work, and then brings the window's texts, panels, marks, notices and parrots up to date
 * from what the machines hold. Packets go either to all machines (the jackpot's size) or to the
 * one seat they name. Press handles the clicks and sends the machine buttons to the player's own
 * machine. The timers set up in the constructor hide the bonus notice or mark parrot work as due.
 */
#include "CVzMachineClientTable.h"

#include <cmath>
#include <iterator>

#include "GameTables.h"
#include "common/game/machine/CMachineScreen.h"
#include "common/game/machine/xMachineRow.h"
#include "common/table/xTableItems.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"

namespace {

// The lamps put out when the window is made: the pay tables' of the middle
// and the right place (the window has no bet lamps).
constexpr long kZw2StartLamps[][2] = { { 311, 319 }, { 331, 339 } };

// Built once by a lambda called on the spot. It points to the lamp table above, which therefore
// has to live as long as the spec.
const TMachineClientSpec kZw2ClientSpec = [] {
    TMachineClientSpec spec { &kZw2TableSpec, &kZw2ReelSpec, kZw2Reels, kZw2MaxBet };
    spec.startLamps = kZw2StartLamps;
    spec.startLampRanges = static_cast<long>(std::size(kZw2StartLamps));
    spec.machineClass = "CClientMachine";
    return spec;
}();

long Fail(const char* text)
{
    return xErrorf("%s", text);
}

} // namespace

CVzMachineClientTable::CVzMachineClientTable()
    : CMachineClientTable(kZw2ClientSpec)
{
    m_bonusNoticeTimer.SetTick([this] {
        m_bonusNoticeTimer.Stop();
        m_bonusNoticeShown = 0;
        SetControlVisible(kZw2CtlBonusNotice, 0);
    });
    // The index is captured by value, because the ticks come long after the loop has ended.
    for (long i = 0; i < kMachineSeats; ++i)
        m_idleTimers[static_cast<size_t>(i)].SetTick([this, i] {
            m_idleTimers[static_cast<size_t>(i)].Stop();
            m_idleDue[i] = 1;
        });
    for (long i = 0; i < kMachineSeats; ++i)
        m_visitTimers[static_cast<size_t>(i)].SetTick([this, i] {
            m_visitTimers[static_cast<size_t>(i)].Stop();
            m_visitDue[i] = 1;
        });
}

std::unique_ptr<CMachineClientMachine> CVzMachineClientTable::NewMachine(long index)
{
    auto machine = std::make_unique<CClientMachine>(this, index);
    // The counting figures are handed over at creation, so they must be set before the machines
    // are made; until then both are 0.
    machine->SetJackpotCounting(m_jackpotSteps, m_jackpotUpdateMs);
    return machine;
}

CClientMachine* CVzMachineClientTable::Zw2Machine(long index)
{
    // The cast is unchecked and holds because NewMachine makes nothing but CClientMachine objects.
    return static_cast<CClientMachine*>(Machine(index));
}

long CVzMachineClientTable::ScreenPlace(long machine)
{
    // The row's windows 0, 1 and 2 (left, middle, right) in the screen's
    // numbering; a machine out of view is hidden.
    static constexpr long kPlaces[kMachineRowWindows] = { 1, 3, 2 };
    // Only a negative window is caught below, so the result has to stay under kMachineRowWindows
    // to index the places.
    const long window = xMachineRowWindow(machine, GetViewMachine(), kMachineSeats);
    return window >= 0 ? kPlaces[window] : 0;
}

long CVzMachineClientTable::GameHandler()
{
    // A packet that cannot be read is dropped with its error recorded; the
    // table plays on with the next.
    ProcessZw2Packet();
    for (auto& machine : m_machines)
        machine->MachineHandler();
    ShowJackpotText();
    m_jackpotScroll.Pass();
    const long view = GetViewMachine();
    // Only the machine in the middle has its pay table drawn, so only that one counts as seen.
    for (long i = 0; i < static_cast<long>(m_machines.size()); ++i)
        if (CClientMachine* machine = Zw2Machine(i))
            machine->SetPaytableSeen(i == view ? 1 : 0);
    ShowPanels();
    ShowMegaNotice();
    ShowBonusMarks();
    ShowBonusNotice();
    UpdateParrots();
    // Server messages are checked only while the player has no machine. This is the one failure
    // that ends the pass with an error.
    if (GetOwnMachine() < 0 && !CheckServerMsg())
        return Fail("CVzMachineClientTable::GameHandler(), error in checking for messages from server!");
    return 1;
}

// Looks for the jackpot's size first and then tries the machine messages by name. A seat still at
// -1 means that the packet does not hold the name just tried. No waiting data counts as success.
long CVzMachineClientTable::ProcessZw2Packet()
{
    if (!tableNode || !tableNode->IsDataAvailable())
        return 1;
    if (!tableNode->RecvVIVUPacket())
        return Fail("CVzMachineClientTable::ProcessIncommingData(), could not receive pending VIVU packet!");
    CKCBL& packet = *tableNode->GetRecvKCBL();
    packet.RestartMode(1);
    // From here on failures go into result instead of returning, so that the packet is always
    // freed at the end.
    long result = 1;
    long seat = -1;
    unsigned long id = 0;
    packet.MainChunk();
    packet.FirstItem();
    if (!RecvEnterPlayerData(tableNode, &seat, &id, kZw2BrcJackpotSize)) {
        result = Fail("CVzMachineClientTable::ProcessIncommingData(), packet with a bad machine dropped!");
    } else if (seat != -1) {
        result = ReadJackpotSize();
    } else {
        // The machine of the packet: the seat in the head of whichever
        // machine message it holds.
        const char* const names[4]
            = { kZw2BrcSpin, kZw2TableSpec.brcCashOut, kZw2TableSpec.brcMoneyInsert, kZw2BrcMega };
        long read = 1;
        for (const char* name : names) {
            // Each try starts again from the packet's head, as the one before may have moved the
            // reading position.
            packet.MainChunk();
            packet.FirstItem();
            read = RecvEnterPlayerData(tableNode, &seat, &id, name);
            if (!read || seat != -1)
                break;
        }
        if (!read) {
            // A seat outside the table's machines is dropped: the error
            // stays recorded, the game goes on.
            Fail("CVzMachineClientTable::ProcessIncommingData(), packet with a bad machine dropped!");
        } else if (seat != -1 && !RecvExitPlayerData(tableNode)) {
            result = Fail("CVzMachineClientTable::ProcessIncommingData(), could not exit playerData chunk!");
        } else if (seat >= 0 && seat < static_cast<long>(m_machines.size())) {
            if (!m_machines[static_cast<size_t>(seat)]->ProcessMessage(tableNode))
                result = Fail(
                    "CVzMachineClientTable::ProcessIncommingData(), error in machinespecific message processing!");
        }
    }
    packet.RestartMode(0);
    tableNode->RecvVIVUFree();
    return result;
}

long CVzMachineClientTable::ReadJackpotSize()
{
    CKCBL& packet = *tableNode->GetRecvKCBL();
    double size = -1.0;
    if (!packet.GetItem("JackPotSize", KDOUBLE, &size, KEND)) {
        // The chunk was entered by the caller, so it is left on the failing path too.
        RecvExitPlayerData(tableNode);
        return Fail("CVzMachineClientTable::ProcessIncommingData(), unable to receive newJPsize!");
    }
    if (!RecvExitPlayerData(tableNode))
        return Fail("CVzMachineClientTable::ProcessIncommingData(), unable to exit playerdata!");
    if (!std::isfinite(size) || size < 0)
        return Fail(
            "CVzMachineClientTable::ProcessIncommingData(), error in receiving new MegaJackpot size from server!");
    // Rounded to whole cents: 1234.567 becomes 1234.57. A refused size never gets here, so the
    // last good one stays.
    m_jackpotSize = std::round(size * 100.0) / 100.0;
    for (long i = 0; i < static_cast<long>(m_machines.size()); ++i)
        Zw2Machine(i)->SetJackpotSize(m_jackpotSize);
    return 1;
}

long CVzMachineClientTable::MayLeave()
{
    const CMachineClientMachine* machine = Machine(GetOwnMachine());
    // Coins already bet count as well: 0 credits with a bet of 3 keep the player at the table.
    return !machine || machine->GetCredits() + machine->GetBet() == 0 ? 1 : 0;
}

long CVzMachineClientTable::Press(long control)
{
    // Sorts the controls: machine buttons pass on to the second switch, the bonus notice is closed
    // here, and the rest goes to the base class.
    switch (control) {
    case kZw2CtlSpin:
    case kZw2CtlBetOne:
    case kZw2CtlBetMax:
    case kZw2CtlInsert:
    case kZw2CtlHandle:
    case kZw2CtlCashOut:
    case kZw2CtlMegaNotice:
    case kZw2CtlRebet:
        break;
    case kZw2CtlBonusNotice:
        m_bonusNoticeTimer.Stop();
        m_bonusNoticeShown = 0;
        SetControlVisible(kZw2CtlBonusNotice, 0);
        return 1;
    default:
        // Taking a machine, scrolling and the message box are the table's.
        return CMachineClientTable::Press(control);
    }
    // The machine buttons act on the player's own machine only.
    CClientMachine* own = Zw2Machine(GetOwnMachine());
    // Without a machine of his own the player's click is swallowed, not reported as an error.
    if (!own)
        return 1;
    switch (control) {
    case kZw2CtlSpin:
        PlayButtonSound();
        return own->SpinClick(0);
    case kZw2CtlBetOne:
        PlayButtonSound();
        return own->BetOneClick();
    case kZw2CtlBetMax:
        PlayButtonSound();
        return own->BetMaxClick();
    case kZw2CtlRebet:
        // The sound follows the call here, as it is only played when a bet was really repeated.
        if (own->RepeatLastBet())
            PlayButtonSound();
        return 1;
    case kZw2CtlInsert:
        return own->MoneyInsertedLocal();
    case kZw2CtlHandle:
        // The handle moves only with a bet in the machine, but the sample and the spin request do
        // not depend on that. The 1 given to SpinClick tells a handle pull from the spin button's
        // 0.
        if (own->GetScreen() && own->GetBet() > 0)
            own->GetScreen()->StartAnimation(kAnimHandleMiddle, CAnimationControl::kStyleBackward);
        if (static_cast<size_t>(own->GetIndex()) < m_samples.size())
            PlayMachineSample(m_samples[static_cast<size_t>(own->GetIndex())].get(), 6, 1, 0, 1, 0);
        return own->SpinClick(1);
    case kZw2CtlCashOut:
        return own->CashOutClick();
    // Only kZw2CtlMegaNotice arrives here. A new machine button needs a case in both switches, or
    // it would end up as a click on the jackpot notice.
    default:
        return own->MegaJackpotClick();
    }
}
