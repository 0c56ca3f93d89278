// The keno client table: set-up, the seats and the room's windows, the
// player's actions and the messages they send.
#include "CKenoClient.h"

#include "CKenoClientView.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/core/xMoney.h"
#include "common/options/COptions.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/client/CClientCreateTable.h"
#include "common/table/client/xTableSilence.h"
#include "common/table/panel/CPanel.h"
#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"
#include "xKenoPayTable.h"

namespace {

// The window's tick: once a frame.
constexpr unsigned long kQkViewTick = 20;

} // namespace

// A constructor cannot return a failure, so the results are dropped here; ClientInit makes the
// same calls again and reports what goes wrong.
CKenoClient::CKenoClient()
{
    for (long seat = 0; seat < kQkSeats; ++seat)
        records[seat].Init(seat);
    tableNumbers.Alloc(kQkDrawn);
}

// The timers stop before the view goes, so that no tick is left to drive it. The view was built on
// a reference to this table and is therefore released while the table's members still exist.
CKenoClient::~CKenoClient()
{
    RemoveAllTimers();
    m_view.reset();
    if (controlDialog.GetID() != 0)
        controlDialog.Destroy();
}

// The text goes in as an argument and not as the format, so a percent sign in it is printed as it
// stands. The result is xErrorf's, which lets callers fail in one return statement.
long CKenoClient::FailWith(const char* text)
{
    return xErrorf("%s", text);
}

// --- set-up ---------------------------------------------------------------------------

long CKenoClient::ClientInit()
{
    if (tableCreator)
        tableCreator->SetOptionsFile(kQkOptionsScript);
    if (!tableNumbers.Alloc(kQkDrawn))
        return FailWith("KenoClient::ClientInit: Initialization of client table numbers failed.");
    for (long seat = 0; seat < kQkSeats; ++seat) {
        if (!records[seat].Init(seat))
            return FailWith("KenoClient::ClientInit: Initialization of client player failed.");
        // -1.0 marks cash that is not known, as in SeatCash: the window then shows no amount and
        // CanSeatPlay refuses a play. seatMoney may hold fewer entries than there are seats, hence
        // the size check.
        if (static_cast<size_t>(seat) < seatMoney.size())
            seatMoney[static_cast<size_t>(seat)] = -1.0;
    }
    for (long& state : sign)
        state = 0;
    signRound = "---";
    ownShown = false;
    // A table with a screen shows itself in its window; a bot's plays
    // without one.
    if (!botMode && glb && glb->activeScreen) {
        m_view = std::make_unique<CKenoClientView>(*this);
        if (!m_view->Init())
            return 0;
        // These settings come from the view's data, so a table without a view keeps the values its
        // members already have.
        const TQkClientData& data = m_view->Data();
        texts = data.texts;
        times = data.times;
        formats = data.formats;
        helpUrl = data.helpUrl;
        helpError = data.helpError;
        startPlayer = data.startPlayer;
        // A negative figure means that the data gives none, and the setting is then left alone.
        // The same holds for the cashier time below.
        if (data.maxRoundsBeforeMsg >= 0)
            SetMaxRoundMsgData(data.maxRoundsBeforeMsg);
        if (data.cashierMsgTime >= 0)
            SetDepositMsgData(data.cashierMsgTime);
        if (!AddTimer(kQkViewTick))
            return xErrorf("%s", "KenoClient::ClientInit: Unable to init client GUI.");
        OptionsChanged();
    }
    // The start position must be set before the refresh, because without an own seat WindowSeat
    // works out the windows from viewPosition.
    viewPosition = startPlayer;
    UpdatePlayerIcons();
    return 1;
}

// The interval doubles as the timer's name: a tick of another length is not the view's and is
// ignored here.
void CKenoClient::TimerHandler(unsigned long interval)
{
    if (interval == kQkViewTick && m_view)
        m_view->Pass();
}

long CKenoClient::ClientExit()
{
    RemoveAllTimers();
    m_view.reset();
    if (controlDialog.GetID() != 0)
        controlDialog.Destroy();
    for (CKenoPlayer& record : records)
        if (!record.Exit())
            return FailWith("KenoClient::ClientExit: Failed to exit client players.");
    tableNumbers.Free();
    return 1;
}

long CKenoClient::OptionsChanged()
{
    CClientTableBase::OptionsChanged();
    if (m_view)
        m_view->EnableSound(panel ? panel->GetOptions() : nullptr);
    return 1;
}

// Takes the table's rules from the packet: speed, stakes, default stake, play lengths and pay
// table. Everything is read into locals and checked first, and the members are written together at
// the end. A packet that fails halfway thus leaves the earlier rules whole and specReceived
// unchanged.
long CKenoClient::RecvGameSpecData()
{
    static const char* const kWho = "CKenoClient::RecvGameSpecData:";
    CKCBL& packet = *playerNode->GetRecvKCBL();
    unsigned long speed = 0;
    double readValues[kQkValues] = {};
    unsigned long defaultIndex = 0;
    unsigned long readTimes[kQkPlayLengths] = {};
    if (!packet.GetItem("QkRoundSpeed", KULONG, &speed, KEND))
        return xErrorf("%s GetItem 'QKROUNDSPEED' failed", kWho);
    if (!packet.GetItem("QkValueLimits", KDOUBLEARRAY, kQkValues, readValues, KEND))
        return xErrorf("%s GetItem 'QKVALUSLIMITS' failed", kWho);
    // A stake must be an amount: a broken one would let a play past the
    // cash check.
    for (double& value : readValues) {
        if (!std::isfinite(value) || value <= 0 || value > 1e9)
            return xErrorf("%s GetItem 'QKVALUSLIMITS' failed", kWho);
        // The stake is brought to cents here, and CanSeatPlay does the same with its product, so
        // that both work with the same kind of amount.
        value = xCents(value);
    }
    // The index must lie inside the list because HandleAllocate copies it into a new player's
    // record, from where it selects an entry of values.
    if (!packet.GetItem("QkValueDefaultIndex", KULONG, &defaultIndex, KEND) || defaultIndex >= kQkValues)
        return xErrorf("%s GetItem 'QKVALUEDEFAULTINDEX' failed", kWho);
    if (!packet.GetItem("QkPlayTimes", KULONGARRAY, kQkPlayLengths, readTimes, KEND))
        return xErrorf("%s GetItem 'QKPLAYTIMES' failed", kWho);
    if (!packet.FindItem("QkPayTable"))
        return xErrorf("%s Unable to find 'QKPAYTABLE'", kWho);
    const char* text = packet.GetNumStrings() >= 1 ? packet.GetString(0) : nullptr;
    if (!text)
        return xErrorf("%s GetString 'QKPAYTABLE' failed", kWho);
    double table[kQkPayTableSize] = {};
    if (!xQkDecodePayTable(text, static_cast<long>(std::strlen(text)), table))
        return xErrorf("%s Paytable decode failed", kWho);
    // From here on nothing can fail. specReceived comes last and opens CanSeatPlay, which refuses
    // plays until the stakes and lengths are in place.
    roundSpeed = speed;
    std::copy(readValues, readValues + kQkValues, values);
    valueDefaultIndex = defaultIndex;
    std::copy(readTimes, readTimes + kQkPlayLengths, playTimes);
    std::copy(table, table + kQkPayTableSize, payTable);
    specReceived = true;
    return 1;
}

// --- seats and windows ----------------------------------------------------------------

long CKenoClient::OwnSeat() const
{
    // A free seat carries player id 0. Without this check a client that has no id yet would match
    // the first free seat and take it for its own.
    if (!playerId || !playerConnection)
        return -1;
    for (long seat = 0; seat < kQkSeats; ++seat)
        if (playerConnection[seat]->playerId == playerId)
            return seat;
    return -1;
}

// The seat around which the windows are laid out. While the player sits, his own seat wins over
// viewPosition, so scrolling shows its effect only when he has none.
long CKenoClient::ReferenceSeat() const
{
    const long own = OwnSeat();
    return own >= 0 ? own : viewPosition;
}

long CKenoClient::WindowSeat(long window) const
{
    if (window < 0 || window >= kQkRemoteWindows)
        return -1;
    // Window 1 shows the reference seat and window 0 the seat before it. With reference seat 1,
    // windows 0 and 1 show seats 0 and 1; with reference seat 0, window 0 falls off the row and
    // gives -1.
    const long seat = ReferenceSeat() + window - 1;
    return seat >= 0 && seat < kQkSeats ? seat : -1;
}

// The inverse of WindowSeat, from the same reference seat; -1 means that the seat is in no window
// at present. The answer changes with scrolling and seating, so it should not be kept.
long CKenoClient::SeatWindow(long seat) const
{
    if (seat < 0 || seat >= kQkSeats)
        return -1;
    const long window = seat - ReferenceSeat() + 1;
    return window >= 0 && window < kQkRemoteWindows ? window : -1;
}

double CKenoClient::SeatCash(long seat) const
{
    if (seat < 0 || seat >= kQkSeats || static_cast<size_t>(seat) >= seatMoney.size())
        return -1.0;
    return seatMoney[static_cast<size_t>(seat)];
}

bool CKenoClient::IsSeatTaken(long seat) const
{
    return seat >= 0 && seat < kQkSeats && playerConnection && playerConnection[seat]->playerId != 0;
}

long CKenoClient::SeatNumberState(long seat, unsigned long index) const
{
    if (!IsSeatTaken(seat) || index >= kQkNumbers)
        return CKenoDisplayNumbers::kStateNormal;
    const CKenoPlayer& record = records[seat];
    // The board's index counts from 0 and the numbers from 1: index 6 is number 7.
    const auto n = static_cast<uint32_t>(index + 1);
    if (!record.numbers.Contains(n))
        return CKenoDisplayNumbers::kStateNormal;
    // A hit needs both the player's record and the sign. A number that the record already counts
    // as correct stays a plain pick until its entry in sign is set.
    return record.correctNumbers.Contains(n) && sign[index] ? CKenoDisplayNumbers::kStateHit
                                                            : CKenoDisplayNumbers::kStatePicked;
}

std::string CKenoClient::WindowStatusText(long window) const
{
    const long seat = WindowSeat(window);
    if (seat < 0)
        return "";
    const std::string number = "Seat " + std::to_string(seat + 1);
    if (!IsSeatTaken(seat))
        return number + ": free";
    // The order matters: rounds still to play come before the winnings, so an amount won is shown
    // only once none are left. Seat index 2 with 4 rounds to go reads "Seat 3: 4 left".
    const CKenoPlayer& record = records[seat];
    if (record.playTimes > 0)
        return number + ": " + std::to_string(record.playTimes) + " left";
    if (record.totalBet > 0) {
        char won[48];
        std::snprintf(won, sizeof(won), "%.2f", xCents(record.totalWon));
        return number + ": won " + won;
    }
    return number;
}

bool CKenoClient::CanPlay(long index) const
{
    // The own window is away while a play runs and comes back only once its
    // last draw has been shown: a play bought before that would start while
    // the player still watches the one before.
    return ownShown && CanSeatPlay(OwnSeat(), index);
}

// The common test for buying a play, used by CanPlay for the own seat and by the lamps for the
// seat in a window. It wants a taken seat, received rules, no play running, an allowed count of
// picks, a valid stake and enough cash. A seat of -1 is refused by IsSeatTaken, so callers may
// pass OwnSeat or WindowSeat unchecked.
bool CKenoClient::CanSeatPlay(long seat, long index) const
{
    if (!IsSeatTaken(seat) || index < 0 || index >= kQkPlayLengths || !specReceived)
        return false;
    const CKenoPlayer& record = records[seat];
    const unsigned long picks = record.numbers.GetCount();
    if (record.IsPlaying() || picks < kQkMinPicks || picks > kQkMaxPicks)
        return false;
    if (record.valueIndex < 0 || record.valueIndex >= kQkValues)
        return false;
    // The whole play is paid at once: a stake of 0.50 over 5 rounds costs 2.50.
    const double stake = xCents(values[record.valueIndex] * static_cast<double>(playTimes[index]));
    const double cash = SeatCash(seat);
    // Both sides are compared as whole cents, so a tiny error in a double cannot refuse a player
    // who has exactly enough: 2.50 against 2.50 is 250 against 250. Unknown cash (-1) fails before
    // that.
    return stake > 0 && cash >= 0 && std::llround(stake * 100) <= std::llround(cash * 100);
}

// Unlike CanPlay this does not ask for ownShown, so a lit lamp alone does not mean that
// SetPlayIndex will accept the play.
bool CKenoClient::IsPlayLampLit(long window, long index) const
{
    return CanSeatPlay(WindowSeat(window), index);
}

bool CKenoClient::IsValueLampLit(long window, long index) const
{
    const long seat = WindowSeat(window);
    return IsSeatTaken(seat) && index >= 0 && index < kQkValues && records[seat].valueIndex == index;
}

bool CKenoClient::IsAttractRunning(long window) const
{
    const long seat = WindowSeat(window);
    // The seat test comes first because IsSeatTaken is also false for -1; a window beyond the row
    // would otherwise count as a free seat.
    return seat >= 0 && !IsSeatTaken(seat);
}

long CKenoClient::UpdatePlayerIcons()
{
    return UpdateCashTexts();
}

long CKenoClient::UpdateCashTexts()
{
    for (long window = 0; window < kQkRemoteWindows; ++window) {
        const long seat = WindowSeat(window);
        const double cash = SeatCash(seat);
        // A free seat has no cash to show.
        if (seat < 0 || cash < 0 || !playerConnection || playerConnection[seat]->playerId == 0) {
            cashTexts[window].clear();
            continue;
        }
        char text[48];
        std::snprintf(text, sizeof(text), "%.2f", xCents(cash));
        cashTexts[window] = text;
    }
    return 1;
}

long CKenoClient::Scroll(long position)
{
    // A position off the row is refused and the view stays where it was. The scroll buttons rely
    // on this: a step left from seat 0 asks for -1.
    if (position < 0 || position >= kQkSeats)
        return xErrorf("CKenoClient::Scroll: View position %ld out of range.", position);
    viewPosition = position;
    return UpdatePlayerIcons();
}

long CKenoClient::HandleAllocate(long seat, unsigned long id, long)
{
    if (seat < 0 || seat >= kQkSeats)
        return 1;
    // A cash entry of exactly zero is turned into the mark for unknown cash, so the window stays
    // empty instead of showing 0.00.
    if (static_cast<size_t>(seat) < seatMoney.size() && seatMoney[static_cast<size_t>(seat)] == 0.0)
        seatMoney[static_cast<size_t>(seat)] = -1.0;
    // A newly taken seat starts with a fresh record and the default stake. In a restore the record
    // is left alone, because Reset would wipe what it already holds.
    if (!restoreMode) {
        records[seat].Reset();
        records[seat].valueIndex = static_cast<long>(valueDefaultIndex);
        if (id == playerId)
            ownShown = true;
    }
    // Seats filled before HandleReconnectEnd make no sound; without this the seats already taken
    // would be heard one after the other on entry.
    if (replayEnded)
        PlaySeatSample(seat, kQkSampleSeat);
    return UpdatePlayerIcons();
}

long CKenoClient::HandleDeallocate(long seat, unsigned long id)
{
    if (seat < 0 || seat >= kQkSeats)
        return 1;
    // The record and the cash are cleared before the refresh at the end, which builds the window's
    // texts from them.
    records[seat].Reset();
    if (static_cast<size_t>(seat) < seatMoney.size())
        seatMoney[static_cast<size_t>(seat)] = -1.0;
    // When the own seat is the one given up, its window goes too and the panel moves to mode 2,
    // the mode that EnableSlotAllocButtons also sets.
    if (id == playerId) {
        ownShown = false;
        SetPanelMode(2, true);
    }
    PlaySeatSample(seat, kQkSampleSeat);
    return UpdatePlayerIcons();
}

long CKenoClient::HandleReconnectEnd()
{
    // A restored player's view is moved to his seat, so viewPosition still points there if he
    // leaves it later. Others, including a restored client without a seat, get the welcome line.
    if (restoreMode && OwnSeat() >= 0)
        Scroll(OwnSeat());
    else
        ScrollText(texts.welcome);
    // From now on HandleAllocate plays its seat sound. The flag is set before the request below,
    // so it holds even when that request fails.
    replayEnded = true;
    // The seats that play are told to this client (the others are idle).
    if (!restoreMode && !SendSendAllPlayersData(false))
        return 0;
    TogglePan();
    drawSampleLooping = true;
    signBallRunning = true;
    return UpdatePlayerIcons();
}

long CKenoClient::EnableSlotAllocButtons()
{
    SetPanelMode(2, true);
    return 1;
}

long CKenoClient::DisableSlotAllocButtons()
{
    SetPanelMode(1, !IsReplaying());
    // During the replay the panel jumps to its place, since the change belongs to the past;
    // otherwise it slides.
    return 1;
}

long CKenoClient::ShowTableGUI(long show)
{
    // Hiding the table puts the panel in mode 1 without a slide. Showing it again does not bring
    // the former mode back; that takes one of the two calls above.
    if (!show)
        SetPanelMode(1, false);
    tableHidden = show ? 0 : 1;
    return 1;
}

void CKenoClient::SetPanelMode(long mode, bool animated)
{
    // A repeated request for the current mode changes nothing, so it cannot alter panelSlides for
    // a move already set.
    if (mode == panelMode)
        return;
    panelMode = mode;
    panelSlides = animated;
}

void CKenoClient::TogglePan()
{
    // Flips between 0 and 1, which holds as long as signSide has one of these two values.
    signSide = 1 - signSide;
}

void CKenoClient::ScrollText(const std::string& text)
{
    scrollHandler.AddMessage(text.c_str());
    scrollLines.push_back(text);
}

void CKenoClient::PlaySeatSample(long seat, long sample, bool quietInReplay)
{
    if (quietInReplay && IsReplaying())
        return;
    // The sample is noted even where there is no view to play it, so a table without a screen
    // keeps the same list.
    samplesPlayed.push_back({ seat, sample });
    if (m_view)
        m_view->PlaySample(seat, sample);
}

void CKenoClient::PlayResultSample(long sample)
{
    if (IsReplaying())
        return;
    // Like PlaySeatSample, but the sample belongs to the result container instead of a seat, and
    // it is dropped during a replay without exception.
    samplesPlayed.push_back({ kQkContainerResult, sample });
    if (m_view)
        m_view->PlaySample(kQkContainerResult, sample);
}

long CKenoClient::PlayButtonSound()
{
    // A button press is the player's own act, so the last argument lets its sound through during a
    // replay as well.
    PlaySeatSample(ReferenceSeat(), kQkSampleButton, false);
    return 1;
}

// --- the player's actions -------------------------------------------------------------

long CKenoClient::MayLeave()
{
    const long seat = OwnSeat();
    // A client without a seat may go at any time; a seated one must wait until his play has ended.
    return seat < 0 || !records[seat].IsPlaying() ? 1 : 0;
}

long CKenoClient::ExitGame()
{
    if (!MayLeave()) {
        // Rounds paid for are played out first.
        const std::string line = "<Casino> " + texts.mayNotLeave;
        chatLines.push_back(line);
        if (panel && !botMode)
            panel->UpdateChat(line.c_str());
        // The refusal also returns 1: the request was handled, but the table is still open. A
        // caller cannot tell from the result whether the player has left.
        return 1;
    }
    return CClientTableBase::ExitGame();
}

// Sorts a control's event into an action. Most groups of controls are a run of ids, so the id
// minus the group's first gives the index that the action takes. Stakes can arrive as a radio
// event or as a press and end in the same SetValueIndex; other controls react to a press alone.
void CKenoClient::OnGuiEvent(long event, long control)
{
    if (event == kQkEventRadio && control >= kQkCtrlValueFirst && control < kQkCtrlValueFirst + kQkValues) {
        PlaySeatSample(ReferenceSeat(), kQkSampleValue);
        SetValueIndex(control - kQkCtrlValueFirst);
        return;
    }
    if (event != kQkEventPressed)
        return;
    if (control >= kQkCtrlValueFirst && control < kQkCtrlValueFirst + kQkValues) {
        // The room's stake buttons.
        PlaySeatSample(ReferenceSeat(), kQkSampleValue);
        SetValueIndex(control - kQkCtrlValueFirst);
    } else if (control == kQkCtrlServerMsg) {
        PlayButtonSound();
        WantDestroyServerMsg();
    } else if (control == kQkCtrlScrollLeft || control == kQkCtrlScrollRight) {
        PlayButtonSound();
        // The new position is not checked here, since Scroll refuses one off the row.
        Scroll(viewPosition + (control == kQkCtrlScrollLeft ? -1 : 1));
    } else if (control == kQkCtrlClose) {
        PlayButtonSound();
        ExitGame();
    } else if (control >= kQkCtrlJoinFirst && control < kQkCtrlJoinFirst + kQkRemoteWindows) {
        PlayButtonSound();
        // A window at the edge may have no seat behind it, and the press then does no more than
        // sound.
        const long seat = WindowSeat(control - kQkCtrlJoinFirst);
        if (seat >= 0) {
            Scroll(seat);
            // The seat is passed on counted from 1, so seat 0 goes out as 1.
            SetWantToAllocSlot(seat + 1);
        }
    } else if (control > kQkCtrlNumberBase && control <= kQkCtrlNumberBase + static_cast<long>(kQkNumbers)) {
        // Numbers count from 1, and so do their ids above the base: base + 7 is number 7, and the
        // base itself is no number. This differs from the stake, join and play groups, which start
        // at index 0.
        ToggleNumber(control - kQkCtrlNumberBase);
    } else if (control >= kQkCtrlPlayFirst && control < kQkCtrlPlayFirst + kQkPlayLengths) {
        PlaySeatSample(ReferenceSeat(), kQkSamplePlay);
        SetPlayIndex(control - kQkCtrlPlayFirst);
    } else if (control == kQkCtrlLeave) {
        PlayButtonSound();
        Leave();
    }
}

// Picks a number or takes it back, then sends the picks to the server. The record has to change
// first because SendNumbersToServer reads the picks from it.
long CKenoClient::ToggleNumber(long number)
{
    const long seat = OwnSeat();
    if (seat < 0)
        return 0;
    if (number < 1 || number > static_cast<long>(kQkNumbers))
        return xErrorf("CKenoClient::ToggleNumber: Number %ld is not on the board.", number);
    CKenoPlayer& record = records[seat];
    // The server drops a player who changes his picks during a play.
    if (record.IsPlaying())
        return xErrorf("%s", "CKenoClient::ToggleNumber: Illegal operation while playing.");
    const auto n = static_cast<uint32_t>(number);
    const long changed = record.numbers.Contains(n) ? record.numbers.Remove(n) : record.numbers.Add(n);
    long result = 1;
    // When Add or Remove changes nothing, the player gets a line of text and no message goes out,
    // as the server's picks are still the same. The pick sound below plays in both cases.
    if (changed) {
        result = SendNumbersToServer(kQkSoundPicks);
    } else {
        ScrollText(texts.pickRefused);
        result = 0;
    }
    PlaySeatSample(seat, kQkSamplePick);
    return result;
}

long CKenoClient::SetValueIndex(long index)
{
    const long seat = OwnSeat();
    if (seat < 0)
        return 0;
    if (records[seat].IsPlaying())
        return FailWith("CKenoClient::SetValueIndex: Illiegat operation while playing.");
    if (index < 0 || index >= kQkValues)
        return FailWith("CKenoClient::SetValueIndex: Value index out of range.");
    // The record is written before sending because SendValueIndexToServer takes the index from
    // there and has no parameter for it.
    records[seat].valueIndex = index;
    return SendValueIndexToServer(kQkSoundValue);
}

long CKenoClient::SetPlayIndex(long index)
{
    const long seat = OwnSeat();
    if (seat < 0)
        return 0;
    CKenoPlayer& record = records[seat];
    if (record.IsPlaying())
        return FailWith("CKenoClient::SetPlayIndex: Illiegal operation while playing.");
    if (index < 0 || index >= kQkPlayLengths)
        return FailWith("CKenoClient::Play: Play index out of range.");
    // The server drops a player whose play it must refuse: a play goes only
    // when the picks and the cash allow it.
    if (!CanPlay(index))
        return FailWith("CKenoClient::SetPlayIndex: The picks or the cash do not allow this play.");
    // playTimes of the record counts rounds, while index only names the length: with a list of 1,
    // 5 and 10, index 1 stands for 5 rounds. The hits of the play before are cleared with it.
    record.playTimes = playTimes[index];
    record.hits.Clear();
    // The request to hide the player goes out before the play itself; if it fails, the play is not
    // sent.
    if (!SendShowPlayer(false))
        return FailWith("CKenoClient::SetPlayIndex: Unable to send hide player.");
    if (!SendPlayToServer(index, kQkSoundPlay))
        return 0;
    // The ticket's draws are the table's answer.
    return xAwaitTableAnswer(*this);
}

// Asks the server to free the own seat. Nothing is cleared here: the record, the cash and the
// window change when HandleDeallocate is called for the seat.
long CKenoClient::Leave()
{
    const long seat = OwnSeat();
    if (seat < 0)
        return 0;
    // ExitGame is called for its refusal: with a play running it shows the line that tells the
    // player he may not leave, and stays at the table.
    if (!MayLeave())
        return ExitGame();
    if (!slotAllocNode || !slotAllocNode->SendInit())
        return FailWith("CKenoClient::Leave: Unable to init packet on slotAllocNode.");
    if (!xAddSlotRequest(*slotAllocNode, kChunkDeAllocateSlot, playerId, seat, nullptr))
        return FailWith("CKenoClient::Leave: Unable to create new item 'SLOTNR'.");
    if (!slotAllocNode->SendVIVUPacket())
        return FailWith("CKenoClient::Leave: Unable to send VIVU packet");
    return 1;
}

// --- messages to the server -----------------------------------------------------------

long CKenoClient::SendSection(
    const char* name, const char* const* failTexts, const std::function<long(CCommNode&)>& items)
{
    // failTexts: init, enter, items, exit, send.
    const long seat = OwnSeat() < 0 ? 0 : OwnSeat();
    // The steps are fixed: open the packet, enter the named section, write the items, leave the
    // section, send. Each failure returns at once, so a half-written section is not sent.
    if (!tableNode || !tableNode->SendInit())
        return FailWith(failTexts[0]);
    if (!SendEnterPrivatePlayerData(tableNode, seat, playerId, name))
        return FailWith(failTexts[1]);
    // The items function reports its own failure, so failTexts has no entry for it: 0 is init, 1
    // enter, 2 exit and 3 send.
    if (!items(*tableNode))
        return 0;
    if (!SendExitPrivatePlayerData(tableNode))
        return FailWith(failTexts[2]);
    if (!tableNode->SendVIVUPacket())
        return FailWith(failTexts[3]);
    return 1;
}

// Sends the full list of picks and not just the change, so the message does not depend on what was
// sent before.
long CKenoClient::SendNumbersToServer(long sound)
{
    static const char* const kTexts[] = {
        "CKenoClient::SendNumbersToServer: Unable to init VIVU private player data.",
        "CKenoClient::SendNumbersToServer: Unable to enter VIVU 'QKPLAYERNUMBERS'.",
        "CKenoClient::SendNumbersToServer: Unable to exit VIVU private player data.",
        "CKenoClient::SendNumbersToServer: Unable to send VIVU private player data.",
    };
    const CKenoNumbers& picks = records[OwnSeat() < 0 ? 0 : OwnSeat()].numbers;
    // The function runs inside SendSection and is finished when that returns, so it may hold picks
    // and sound by reference.
    return SendSection("QkPlayerNumbers", kTexts, [&](CCommNode& node) -> long {
        const unsigned long count = picks.GetCount();
        if (!node.NewItem("QkPlayerNumbersCount", KULONG, count, KEND))
            return FailWith("CKenoClient::SendNumbersToServer: Unable to create VIVU data 'QKPLAYERNUMBERSCOUNT'.");
        // With no picks the count of 0 goes out alone, without an array; this happens when the
        // player takes back his last number.
        if (count > 0 && !node.NewItem("QkNumbers", KULONGARRAY, static_cast<long>(count), picks.Items(), KEND))
            return FailWith("CKenoClient::SendNumbersToServer: Unable to create VIVU data 'QKNUMBERS'.");
        if (!node.NewItem("QkSound", KLONG, sound, KEND))
            return FailWith("CKenoClient::SendNumbersToServer: Unable to create VIVU data 'QKSOUND'.");
        return 1;
    });
}

long CKenoClient::SendValueIndexToServer(long sound)
{
    static const char* const kTexts[] = {
        "CKenoClient::SendValueIndexToServer: Unable to init VIVU private player data.",
        "CKenoClient::SendValueIndexToServer: Unable to enter VIVU 'QKVALUEINDEXCHANGE'.",
        "CKenoClient::SendValueIndexToServer: Unable to exit VIVU private player data.",
        "CKenoClient::SendValueIndexToServer: Unable to send VIVU private player data.",
    };
    // Without an own seat this reads the record of seat 0, the same fallback that SendSection uses
    // for the seat it names. SetValueIndex has already ruled that case out.
    const long index = records[OwnSeat() < 0 ? 0 : OwnSeat()].valueIndex;
    return SendSection("QkValueIndexChange", kTexts, [&](CCommNode& node) -> long {
        if (!node.NewItem("QkValueIndex", KULONG, static_cast<unsigned long>(index), KEND))
            return FailWith("CKenoClient::SendValueIndexToServer: Unable to create VIVU data 'QKVALUEINDEX'.");
        if (!node.NewItem("QkSound", KLONG, sound, KEND))
            return FailWith("CKenoClient::SendValueIndexToServer: Unable to create VIVU data 'QKSOUND'.");
        return 1;
    });
}

long CKenoClient::SendPlayToServer(long index, long sound)
{
    static const char* const kTexts[] = {
        "CKenoClient::SendPlayToServer: Unable to init VIVU private player data.",
        "CKenoClient::SendPlayToServer: Unable to enter VIVU 'QKPLAY'.",
        "CKenoClient::SendPlayIndexToServer: Unable to exit VIVU private player data.",
        "CKenoClient::SendPlayToServer: Unable to send VIVU private player data.",
    };
    return SendSection("QkPlay", kTexts, [&](CCommNode& node) -> long {
        // The message carries the index of the length, not the rounds or the stake. The server
        // needs the same list of lengths to read it, which is the list this client got as
        // QkPlayTimes.
        if (!node.NewItem("QkPlayIndex", KLONG, index, KEND))
            return FailWith("CKenoClient::SendPlayToServer: Unable to create VIVU data 'QKPLAYINDEX'.");
        if (!node.NewItem("QkSound", KLONG, sound, KEND))
            return FailWith("CKenoClient::SendPlayToServer: Unable to create VIVU data 'QKPLAYINDEX'.");
        return 1;
    });
}

long CKenoClient::SendPresentationReadyToServer()
{
    static const char* const kTexts[] = {
        "CKenoClient::SendPresentationReadyToServer: Unable to init VIVU private player data.",
        "CKenoClient::SendPresentationReadyToServer: Unable to enter VIVU 'QKPRESENTATIONREADY'.",
        "CKenoClient::SendPresentationReadyToServer: Unable to exit VIVU private player data.",
        "CKenoClient::SendPresentationReadyToServer: Unable to send VIVU private player data.",
    };
    // The section has no items: its name is the whole message, so the items function just reports
    // success.
    return SendSection("QkPresentationReady", kTexts, [](CCommNode&) -> long { return 1; });
}

long CKenoClient::SendSendAllPlayersData(bool includeMe)
{
    static const char* const kTexts[] = {
        "CKenoClient::SendSendAllPlayersData: Unable to init VIVU private player data.",
        "CKenoClient::SendSendAllPlayersData: Unable to enter VIVU 'QKSENDPLAYERSTO'.",
        "CKenoClient::SendSendAllPlayersData: Unable to exit VIVU private player data.",
        "CKenoClient::SendSendAllPlayersData: Unable to send VIVU private player data.",
    };
    // A watcher without a seat asks as seat 0.
    return SendSection("QkPlayersTo", kTexts, [&](CCommNode& node) -> long {
        // With false the asking player is left out of the request, which is how HandleReconnectEnd
        // calls it: it wants to hear of the others.
        if (!node.NewItem("QkIncludeMe", KBOOL, includeMe, KEND))
            return FailWith("CKenoClient::SendSendAllPlayersData: Unable to enter VIVU 'QKSENDPLAYERSTO'.");
        return 1;
    });
}

// Tells the server whether the player is to be shown. SetPlayIndex sends false just before a play.
long CKenoClient::SendShowPlayer(bool show)
{
    static const char* const kTexts[] = {
        "CKenoClient::SendShowPlayer: Unable to init VIVU private player data.",
        "CKenoClient::SendShowPlayer: Unable to enter VIVU 'QKHIDESHOWPLAYER'.",
        "CKenoClient::SendShowPlayer: Unable to exit VIVU private player data.",
        "CKenoClient::SendShowPlayer: Unable to send VIVU private player data.",
    };
    return SendSection("QkHideShowPlayer", kTexts, [&](CCommNode& node) -> long {
        if (!node.NewItem("QkShow", KBOOL, show, KEND))
            return FailWith("CKenoClient::SendShowPlayer: Unable to create VIVU data 'QKSHOW'.");
        return 1;
    });
}
