// The roulette client table: set-up, the seats and the bets, and the
// readers of the server's answers.
#include "CRouletteClientTable.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <new>
#include <strings.h>

#include "CFrenchRouletteClientTable.h"
#include "CRouletteCallBetForm.h"
#include "CRouletteClientView.h"
#include "CRouletteLayout.h"
#include "common/core/xMoney.h"
#include "common/game/xGamePacket.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/client/CClientCreateTable.h"
#include "common/table/client/xIdleText.h"
#include "common/table/panel/CPanel.h"
#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"
#include "xRouletteClientData.h"

namespace {

bool Holds(CKCBL& packet, const char* keyword)
{
    xRewindPacket(packet);
    return packet.FindItem(keyword) != 0;
}

} // namespace

CRouletteClientTable::CRouletteClientTable()
    : CRouletteClientTable(EWqVariant::American)
{
}

CRouletteClientTable::CRouletteClientTable(EWqVariant variant)
    : m_variant(&CRouletteLayout::Variant(variant))
    , m_layout(&CRouletteLayout::Of(variant))
{
    limits.SetLayout(m_layout);
    wheel = std::make_unique<CRouletteWheel>(
        variant, m_variant->pockets, m_variant->spinFrames, m_variant->dropFrames);
    // The wheel's look at rest is cosmetic: its own generator, never the
    // framework's, which no client draws outcomes from.
    wheel->SeedLook(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    wheel->ResetAtRandom(0);
    result = std::make_unique<CRouletteResultSteps>(Calls(timings.sayWait), Calls(timings.winWait));
}

CRouletteClientTable::~CRouletteClientTable()
{
    RemoveAllTimers();
    m_view.reset();
}

CRouletteClientTable* xWqNewClientTable(EWqVariant variant)
{
    switch (variant) {
    case EWqVariant::European:
        return new (std::nothrow) CEuroRouletteClientTable;
    case EWqVariant::French:
        return new (std::nothrow) CFrenchRouletteClientTable;
    case EWqVariant::American:
        break;
    }
    return new (std::nothrow) CRouletteClientTable;
}

long CRouletteClientTable::GetStraightPosition(long number) const
{
    return m_layout->StraightPosition(number);
}

long CRouletteClientTable::GetDropFrameCount(long direction) const
{
    return m_variant->dropFrames[direction == 1 ? 1 : 0];
}

// --- set-up ---------------------------------------------------------------------------

long CRouletteClientTable::ClientInit()
{
    currentChip = 1;
    if (tableCreator)
        tableCreator->SetOptionsFile(GetOptionsScript());
    // A table with a screen shows itself in its window; a bot's plays
    // without one.
    if (!botMode && glb && glb->activeScreen) {
        m_view = std::make_unique<CRouletteClientView>(*this);
        if (!m_view->Init())
            return 0;
        // No spin has ended yet at this table.
        ShowOutcome();
        timings.spinStart = m_view->Data().spinStart;
        timings.sayWait = m_view->Data().sayWait;
        timings.winWait = m_view->Data().winWait;
        // The script's counts replace the table's own only when it has them.
        if (m_view->Data().maxRoundsBeforeMsg >= 0)
            SetMaxRoundMsgData(m_view->Data().maxRoundsBeforeMsg);
        if (m_view->Data().cashierMsgTime >= 0)
            SetDepositMsgData(m_view->Data().cashierMsgTime);
        result = std::make_unique<CRouletteResultSteps>(Calls(timings.sayWait), Calls(timings.winWait));
        if (!AddTimer(kWqViewTick) || !AddTimer(kWqWheelTick))
            return xErrorf("%s", "CRouletteClientTable::ClientInit: the timer cannot start");
        // Without it no server message (a lost link's among them) can show.
        SetMsgBoxCallback(BoxCallback);
        OptionsChanged();
    }
    UpdatePlayerIcons();
    return 1;
}

void CRouletteClientTable::BoxCallback(long event, long, long control, long, void* table)
{
    if (auto* roulette = dynamic_cast<CRouletteClientTable*>(static_cast<CClientTableBase*>(table)))
        roulette->OnGuiEvent(event, control);
}

long CRouletteClientTable::ClientExit()
{
    RemoveAllTimers();
    PlayBallSounds(kWqRollStop);
    if (m_view)
        m_view->Exit();
    m_view.reset();
    return 1;
}

void CRouletteClientTable::TimerHandler(unsigned long interval)
{
    // The ball rides its pocket, or runs the rim once launched, between
    // spins; during a spin the animation handler moves it.
    if (interval == kWqWheelTick && !spinShowing)
        wheel->TimerHandler();
    if (interval == kWqViewTick && m_view)
        m_view->Pass();
}

long CRouletteClientTable::ShowTableGUI(long show)
{
    tableHidden = show ? 0 : 1;
    if (!show)
        PlayBallSounds(kWqRollStop);
    if (m_view)
        m_view->Show(show != 0);
    return 1;
}

long CRouletteClientTable::OptionsChanged()
{
    CClientTableBase::OptionsChanged();
    if (m_view && panel)
        m_view->EnableSound(panel->GetOptions());
    return 1;
}

const char* CRouletteClientTable::GetHelpURL()
{
    const char* address = m_view && m_view->Script() ? m_view->Script()->GetResString(10500, nullptr) : nullptr;
    // Only a web address or the rules page shipped with the game is
    // handed to the browser.
    return CPanel::IsHelpAddress(address) ? address : "";
}

const char* CRouletteClientTable::GetHelpErrText()
{
    const char* text = m_view && m_view->Script() ? m_view->Script()->GetResString(10501, nullptr) : nullptr;
    return text ? text : "";
}

long CRouletteClientTable::PlayButtonSound()
{
    PlaySample(kWqSampleButton);
    return 1;
}

void CRouletteClientTable::PlaySample(long sample)
{
    // Nothing sounds while the framework replays a round.
    if (reconnecting)
        return;
    samplesPlayed.push_back(sample);
    if (m_view)
        m_view->PlaySample(sample);
}

void CRouletteClientTable::PlayBallSounds(unsigned sounds)
{
    // The run round the track loops until the ball leaves it.
    if ((sounds & kWqRollStop) && rollingSounds) {
        rollingSounds = 0;
        if (m_view)
            m_view->StopSample(kWqSampleRolling);
    }
    if ((sounds & kWqRollStart) && !rollingSounds && !reconnecting) {
        rollingSounds = 1;
        samplesPlayed.push_back(kWqSampleRolling);
        if (m_view)
            m_view->PlaySample(kWqSampleRolling, true);
    }
    if (sounds & kWqBallFalls)
        PlaySample(kWqSampleFalling);
}

void CRouletteClientTable::DealerLine(const char* text)
{
    std::string line = "<Dealer> ";
    line += text ? text : "";
    chatLines.push_back(line);
    if (m_view && panel)
        panel->UpdateChat(line.c_str());
}

long CRouletteClientTable::SetRoundTimer(long range, long value)
{
    meterRange = std::max(0L, range);
    meterValue = std::clamp(value, 0L, meterRange);
    return 1;
}

// --- seats ----------------------------------------------------------------------------

bool CRouletteClientTable::IsOwnSeat(long seat) const
{
    return seat >= 0 && seat < kWqSeats && playerId && playerConnection && playerConnection[seat]->playerId == playerId;
}

long CRouletteClientTable::OwnSeat() const
{
    for (long seat = 0; seat < kWqSeats; ++seat)
        if (IsOwnSeat(seat))
            return seat;
    return -1;
}

double CRouletteClientTable::SeatCash(long seat) const
{
    if (seat < 0 || seat >= kWqSeats || static_cast<size_t>(seat) >= seatMoney.size())
        return 0.0;
    return std::max(0.0, seatMoney[static_cast<size_t>(seat)]);
}

double CRouletteClientTable::GetClientPlayerTotalBet()
{
    const long seat = OwnSeat();
    return seat < 0 ? 0.0 : seats.Seat(seat).total;
}

long CRouletteClientTable::CreatePlayerGame(long seat, unsigned long)
{
    if (seat >= 0 && seat < kWqSeats)
        seats.ClearSeat(seat);
    return 1;
}

long CRouletteClientTable::DeletePlayerGame(long seat)
{
    if (seat >= 0 && seat < kWqSeats)
        seats.ClearSeat(seat);
    return 1;
}

long CRouletteClientTable::IsSlotLimitReached()
{
    // While the notice is up no seat is offered.
    return HaveSlot() || noticeShown ? 1 : 0;
}

long CRouletteClientTable::UpdatePlayerIcons()
{
    return UpdateCashTexts();
}

long CRouletteClientTable::UpdateCashTexts()
{
    for (long seat = 0; seat < kWqSeats; ++seat) {
        // During the spin a seat with stakes keeps the money it showed.
        if (spinShowing && seats.Seat(seat).total > 0)
            continue;
        char text[32] = {};
        if (playerConnection && playerConnection[seat]->playerId)
            std::snprintf(text, sizeof(text), "$%.2f", seats.CashShown(seat, SeatCash(seat)));
        cashTexts[seat] = text;
    }
    // Every change of the player's bets comes here (a chip, an old bet put
    // back, a stake the server set right): the panel's total follows it.
    const long own = OwnSeat();
    if (!spinShowing && own >= 0 && panel && m_view) {
        panel->CheckChipButtons();
        panel->ShowTotalBet(seats.Seat(own).total);
    }
    return 1;
}

long CRouletteClientTable::EnableSlotAllocButtons()
{
    if (OwnSeat() < 0) {
        if (panel && m_view)
            panel->DisableChipButtons();
        joinButtons = 1;
    }
    return UpdatePlayerIcons();
}

long CRouletteClientTable::DisableSlotAllocButtons()
{
    joinButtons = 0;
    return 1;
}

void CRouletteClientTable::OnGuiEvent(long event, long control)
{
    // Button events only.
    if (event != 2)
        return;
    if (control >= kWqCtrlJoin && control < kWqCtrlJoin + kWqSeats + 1) {
        PlayButtonSound();
        SetWantToAllocSlot(control - kWqCtrlJoin + 1);
    } else if (control == kWqCtrlOldBet) {
        SetOldBet();
    } else if (control == kWqCtrlNoticeClose) {
        PlayButtonSound();
        noticeShown = 0;
    } else if (control == kWqCtrlServerMsg) {
        PlayButtonSound();
        destroyServerMsg = 1;
    }
}

long CRouletteClientTable::HandleAllocate(long seat, unsigned long id, long answer)
{
    if (answer != 1 || id != playerId || seat < 0 || seat >= kWqSeats)
        return 1;
    playerConnection[seat]->playing = 1;
    if (!spinShowing && panel && m_view) {
        panel->SetChips(0);
        panel->CheckChipButtons();
        panel->SwitchScrollAndBet(1);
    }
    return UpdateCashTexts();
}

long CRouletteClientTable::HandleDeallocate(long, unsigned long id)
{
    // The player lost his seat without asking to leave: he is told why.
    if (id == playerId && playerId && OwnSeat() < 0 && !leaveSent) {
        noticeShown = 1;
        joinButtons = 0;
        noticeText = xIdleRoundsText(noticeBefore.c_str(), maxIdle, noticeAfter.c_str(), noticeAfterOne.c_str());
    }
    return UpdatePlayerIcons();
}

long CRouletteClientTable::HandleReconnectEnd()
{
    return UpdateCashTexts();
}

long CRouletteClientTable::MayLeave()
{
    return GetClientPlayerTotalBet() == 0 ? 1 : 0;
}

long CRouletteClientTable::ExitGame()
{
    // A bet being made up in a call-bet window holds the player.
    if (CallWindowOpen())
        return 1;
    if (!MayLeave()) {
        DealerLine("You cannot leave the table while you have bets on it.");
        return 1;
    }
    return SendLeaveMsg();
}

// --- bets -----------------------------------------------------------------------------

long CRouletteClientTable::ZeroTable()
{
    // A round opens with the ball at rest, and no press made while the bets
    // were closed lays a chip in it.
    PlayBallSounds(kWqRollStop);
    DropPresses();
    spinShowing = 0;
    ballLaunched = 0;
    lastCallPlayed = 0;
    betChanged = 0;
    markerDue = 0;
    showWins = 0;
    std::fill(std::begin(winsPaid), std::end(winsPaid), 0L);
    seats.NewRound();
    handouts.clear();
    call.clear();
    for (std::string& text : winTexts)
        text.clear();
    const long seat = OwnSeat();
    if (seat >= 0) {
        playerConnection[seat]->playing = 1;
        if (panel && m_view) {
            panel->SetChips(0);
            panel->CheckChipButtons();
            panel->SwitchScrollAndBet(1);
            panel->ShowTotalBet(0);
        }
        PlaySample(kWqSampleNewRound);
    }
    return UpdateCashTexts();
}

long CRouletteClientTable::HandleTimeLeft(long ms)
{
    meterValue = std::clamp(ms, 0L, meterRange);
    if (ms < timings.spinStart && !ballLaunched) {
        ballLaunched = 1;
        PlayBallSounds(wheel->LaunchBall());
    }
    if (ms < kWqLastCallMs && !lastCallPlayed) {
        lastCallPlayed = 1;
        PlaySample(kWqSampleLastCall);
    }
    return 1;
}

bool CRouletteClientTable::FinishOffered() const
{
    const long seat = OwnSeat();
    if (seat < 0 || betFinished)
        return false;
    // The check may change nothing: a copy is checked.
    TWqClientSeat record = seats.Seat(seat);
    double total = 0;
    const char* message = nullptr;
    return const_cast<CRouletteLimits&>(limits).CheckBets(record.bets, SeatCash(seat), &total, 1, &message, 0) != 0;
}

bool CRouletteClientTable::CallButtonsOffered() const
{
    return OwnSeat() >= 0 && !betFinished && !spinShowing && !CallWindowOpen();
}

bool CRouletteClientTable::OldBetOffered() const
{
    const long seat = OwnSeat();
    return seat >= 0 && !betFinished && seats.OldBetOffered(seat, betChanged != 0, spinShowing != 0, SeatCash(seat));
}

long CRouletteClientTable::BetHandler()
{
    // Without a window the bets come through PressPosition alone.
    if (!m_view || !glb || !glb->mouse)
        return 1;
    long x = 0;
    long y = 0;
    signed char buttons = 0;
    glb->mouse->GetState(&x, &y, &buttons);
    // The presses that began since the last pass, read here alone: a tap
    // (pressed and released within one pass) shows in them and not in the
    // buttons held.
    long began = 0;
    glb->mouse->GetBtnState(&began);
    // The layout takes no chip while a call-bet window is open over it.
    if (CallWindowOpen()) {
        SetHover(0);
        return 1;
    }
    const long position = m_view->PositionAt(x, y);
    SetHover(betFinished || OwnSeat() < 0 ? 0 : position);
    const EWqButton pressed = began & (kMouseWentDown * kMouseLeft) ? EWqButton::Left
        : began & (kMouseWentDown * kMouseRight)                    ? EWqButton::Right
                                                                    : EWqButton::None;
    if (pressed == EWqButton::None)
        return PressPosition(position,
            buttons & 1       ? EWqButton::Left
                : buttons & 2 ? EWqButton::Right
                              : EWqButton::None);
    // A new press lays its chip even when the last one was not seen ending.
    return PressPosition(position, EWqButton::None) && PressPosition(position, pressed);
}

void CRouletteClientTable::SetHover(long position)
{
    if (position == hoverPosition)
        return;
    hoverPosition = position;
    if (m_view)
        m_view->ChipsChanged();
}

long CRouletteClientTable::PressPosition(long position, EWqButton button)
{
    const long seat = OwnSeat();
    if (betFinished || seat < 0)
        return 1;
    double stake = 0;
    const char* message = nullptr;
    const EWqClick click = seats.Click(seat, position, button, static_cast<double>(std::max(0L, currentChip)),
        SeatCash(seat), limits, &stake, &message);
    if (click == EWqClick::Refused) {
        PlaySample(kWqSampleRefused);
        DealerLine(message);
        return 1;
    }
    if (click != EWqClick::Laid)
        return 1;
    PlaySample(kWqSampleChip);
    betChanged = 1;
    UpdateCashTexts();
    if (panel && m_view)
        panel->ShowTotalBet(seats.Seat(seat).total);
    if (!SendPosition(seat, position, stake))
        return xErrorf("%s", "CRouletteClientTable::BetHandler: Send Bet Data failed");
    if (m_view)
        m_view->ChipsChanged();
    return 1;
}

long CRouletteClientTable::LayCallBet(const CRouletteCallBetForm& form)
{
    const long seat = OwnSeat();
    if (betFinished || seat < 0)
        return 1;
    TWqClientSeat& record = seats.Seat(seat);
    double total = 0;
    const char* message = nullptr;
    if (!form.Lay(record.bets, SeatCash(seat), limits, &total, &message)) {
        PlaySample(kWqSampleRefused);
        DealerLine(message ? message : "");
        return 1;
    }
    record.total = xCents(total);
    betChanged = 1;
    PlaySample(kWqSampleChip);
    UpdateCashTexts();
    if (panel && m_view)
        panel->ShowTotalBet(record.total);
    if (!SendTable(seat, 0))
        return xErrorf("%s", "CRouletteClientTable::LayCallBet: Send Bet Data failed");
    if (m_view)
        m_view->ChipsChanged();
    return 1;
}

long CRouletteClientTable::FinishBet()
{
    const long seat = OwnSeat();
    if (seat >= 0 && !betFinished) {
        bool cleaned = false;
        std::string message;
        seats.Finish(seat, SeatCash(seat), limits, &cleaned, &message);
        if (cleaned) {
            DealerLine(message.c_str());
            UpdateCashTexts();
            PlaySample(kWqSampleChipsMoving);
            if (m_view)
                m_view->ChipsChanged();
        }
        if (!SendTable(seat, 1))
            return xErrorf("%s", "CRouletteClientTable::FinishBet: Send Bet Data failed");
    }
    betFinished = 1;
    SetHover(0);
    return 1;
}

long CRouletteClientTable::SetOldBet()
{
    const long seat = OwnSeat();
    if (seat < 0 || betFinished || !OldBetOffered())
        return 1;
    betChanged = 1;
    seats.PutOldBet(seat);
    if (!SendTable(seat, 0))
        return xErrorf("%s", "CRouletteClientTable::SetOldBet: Send Bet Data failed");
    UpdateCashTexts();
    if (panel && m_view)
        panel->ShowTotalBet(seats.Seat(seat).total);
    PlayButtonSound();
    if (m_view)
        m_view->ChipsChanged();
    return 1;
}

long CRouletteClientTable::SendTable(long seat, long final)
{
    char text[kWqBetTextSize];
    const long length = limits.EncodeBetTable(seats.Seat(seat).bets, text, sizeof(text));
    return length && tableNode->SendInit() && SendEnterPrivatePlayerData(tableNode, seat, playerId, "WqPlayerBet")
        && tableNode->NewItem("bet", KSTRING, text, KEND) && tableNode->NewItem("TableLen", KLONG, length, KEND)
        && tableNode->NewItem("finalFlag", KLONG, final, KEND) && SendExitPrivatePlayerData(tableNode)
        && tableNode->SendVIVUPacket();
}

long CRouletteClientTable::SendPosition(long seat, long position, double stake)
{
    return tableNode->SendInit() && SendEnterPrivatePlayerData(tableNode, seat, playerId, "WqPlayerBet")
        && tableNode->NewItem("index", KLONG, position, KEND) && tableNode->NewItem("bet", KDOUBLE, stake, KEND)
        && SendExitPrivatePlayerData(tableNode) && tableNode->SendVIVUPacket();
}

// --- the server's answers -------------------------------------------------------------

long CRouletteClientTable::RecvGameSpecData()
{
    static const char* const kWho = "CRouletteClientTable::RecvGameSpecData:";
    CKCBL& packet = *playerNode->GetRecvKCBL();
    const struct {
        const char* name;
        double* value;
    } kItems[] = {
        { "MinTable", &limits.minTable },
        { "MaxTable", &limits.maxTable },
        { "MinNr", &limits.minNr },
        { "MaxNr", &limits.maxNr },
        { "MinExtern", &limits.minExtern },
        { "MaxEven", &limits.maxEven },
        { "Max2to1", &limits.max2to1 },
    };
    for (const auto& item : kItems) {
        double value = 0;
        if (!packet.GetItem(item.name, KDOUBLE, &value, KEND))
            return xErrorf("%s GetItem '%s' failed", kWho, item.name);
        // Limits from the wire are used only when they make sense.
        if (!(value >= 0) || value > 1e9)
            return xErrorf("%s the limit '%s' of %.2f is not sound", kWho, item.name, value);
        *item.value = xCents(value);
    }
    long sign = 0;
    if (!packet.GetItem("BetSign", KLONG, &sign, KEND))
        return xErrorf("%s GetItem 'BetSign' failed", kWho);
    betSign = std::clamp(sign, 0L, 2L);
    long direction = 0;
    if (packet.GetItem("WheelDir", KLONG, &direction, KEND) && (direction == 0 || direction == 1)) {
        wheelDirection = direction;
        wheel->SetDirection(direction);
    }
    double ext[kWqExtLimits] = {};
    if (packet.GetItem("ExtLimits", KDOUBLEARRAY, kWqExtLimits, ext, KEND)) {
        bool sound = true;
        for (double value : ext)
            sound = sound && value >= 0 && value <= 1e9;
        if (sound) {
            limits.extendedFlag = 1;
            limits.SetExtLimits(ext);
        }
    }
    gameSpecReceived = 1;
    return 1;
}

long CRouletteClientTable::CheckIncomingBetData()
{
    // A press made while the layout takes no chip (the rounds' box or the
    // cashier's stands over the table) belongs to what stood there: it is
    // forgotten.
    if (!IsAllowedToBet())
        DropPresses();
    return RecvTableInfo();
}

void CRouletteClientTable::DropPresses()
{
    if (!m_view || !glb || !glb->mouse)
        return;
    long stale = 0;
    glb->mouse->GetBtnState(&stale);
}

long CRouletteClientTable::RecvTableInfo()
{
    // The framework's packets (a new round among them) are the base's.
    if (!xTakeGamePacket(tableNode))
        return 1;
    const long ok = ReadTableInfo();
    tableNode->RecvVIVUFree();
    return ok;
}

long CRouletteClientTable::ReadTableInfo()
{
    static const char* const kWho = "CRouletteClientTable::RecvTableInfo:";
    CKCBL& packet = *tableNode->GetRecvKCBL();
    xRewindPacket(packet);
    bool changed = false;
    for (;;) {
        long seat = -1;
        unsigned long id = 0;
        if (!xRecvEnterPlayerChunk(packet, kChunkPlayerData, "WqPlayerTableInfo", &seat, &id))
            return xErrorf("%s Can't enter data chunk", kWho);
        if (seat == -1)
            break;
        if (seat < 0 || seat >= kWqSeats) {
            packet.ExitChunk();
            return xErrorf("%s seat %ld out of range", kWho, seat);
        }
        TWqTableInfo info;
        const long read = xWqReadTableInfo(packet, limits, &info);
        packet.ExitChunk();
        if (!read)
            return 0;
        // The player's own stakes are what he laid, unless the server
        // refused them: then what its book holds is what stands.
        if (xWqTakesTableInfo(IsOwnSeat(seat), info.success, reconnecting && restoreMode)) {
            if (info.wholeTable) {
                long moved[kWqTableEntries] = {};
                changed = seats.TakeTable(seat, info.table, moved) > 0 || changed;
            } else {
                changed = seats.TakeStake(seat, info.position, info.stake) || changed;
            }
            // A restored round's own stakes are the last he laid, as if he
            // had finished them in this run of the client: the next round
            // offers them again.
            if (IsOwnSeat(seat) && reconnecting && restoreMode)
                seats.KeepAsPrevious(seat);
        }
        if (!packet.NextItem(0))
            break;
    }
    if (changed) {
        PlaySample(kWqSampleChip);
        UpdateCashTexts();
        if (m_view)
            m_view->ChipsChanged();
    }
    return 1;
}

long CRouletteClientTable::GameHandler()
{
    if (gameState != kWqGameStateSpin || spinShowing)
        return 1;
    if (!xTakeGamePacket(tableNode))
        return 1;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    long ok = 1;
    if (Holds(packet, "Number"))
        ok = ReadSpin();
    else
        ok = ReadTableInfo();
    tableNode->RecvVIVUFree();
    // The reader's error names what did not read.
    return ok;
}
