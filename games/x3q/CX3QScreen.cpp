/*
 * Drives the lamps of one four-reel machine from timer ticks, on top of the shared screen.
 * ReadItems takes the delays and step counts that PartsMade and the running lights rely on.
 * ShowBetLamps clears the place's lamps and ends the runs, then ShowWin starts a bet light and a
 * win light, whose ticks both go through Run. While either run's result is nonzero, the win flash
 * and the insert-money signs hold still. What a tick touches depends on m_placement, since left,
 * middle and right have different lamps.
 */
#include "CX3QScreen.h"

#include "CX3QReels.h"
#include "GameTables.h"
#include "common/game/machine/CCounters.h"
#include "common/game/machine/CReelAnimation.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"

namespace {

constexpr long kBetLampsLeft = 330;
constexpr long kBetLampsMiddle = 300;
constexpr long kWinLamps = 310;
constexpr long kBetLampCount = 5;
constexpr long kWinLampCount = 13;
constexpr long kMiddleButtons[4] = { 186, 184, 183, 185 };
constexpr long kRightButtons[2] = { 162, 163 };
constexpr long kSignMiddle = 372;
constexpr long kMarqueeMiddle = 382;
constexpr long kSignRight = 373;
constexpr long kSignLeft = 381;
constexpr long kMarqueeLeft = 371;

} // namespace

// The base starts off the window; the real placement follows once the tick is set and the signs
// are dark.
CX3QScreen::CX3QScreen(CMachineScreenSite* site, long machine, long placement, CSampleContainer* samples,
    long moneyInStyle, const long* middleMoneyIn, const long* leftMoneyIn)
    : CMachineScreen(site, machine, kScreenOffWindow, samples, moneyInStyle, middleMoneyIn, leftMoneyIn, kX3qReels)
{
    m_winRunTimer.SetTick([this] { WinRunTick(); });
    for (long sign : { kSignMiddle, kSignRight, kSignLeft, kMarqueeMiddle })
        Visible(sign, 0);
    SetPosition(placement);
}

CX3QScreen::~CX3QScreen()
{
    m_winRunTimer.Stop();
}

// The table is indexed by symbol, so symbol 3 gives frame 7; a number outside 0 to 5 gives frame 1
// instead of reading past the table.
long CX3QScreen::FrameOfSymbol(long symbol)
{
    static const long kFrames[6] = { 43, 23, 15, 7, 3, 11 };
    return symbol >= 0 && symbol < 6 ? kFrames[symbol] : 1;
}

long CX3QScreen::ReadItems(CResData* script)
{
    struct TItem {
        const char* name;
        long* value;
        const char* missing;
    };
    const TItem items[] = {
        { "WinRunFlashDelay", &m_winRunDelay, "Couldn't find the win run flash delay!\n" },
        { "WinRunFlashTimes", &m_winRunTimes, "Couldn't find the win run flash times!\n" },
        { "PaytableTimes", &m_betRunTimes, "Couldn't find the paytable anim times!\n" },
        { "WinDigitsDelay", &m_digitsFlashDelay, "Couldn't find the win digits flash delay!\n" },
        { "WinDigitsTimes", &m_digitsFlashTimes, "Couldn't find the win digits flash times!\n" },
    };
    // An absent item and one whose value can't be read give the same message. Values read before a
    // failure stay in their members.
    for (const TItem& item : items)
        if (!script->FindItem(item.name) || !script->GetLong(0, item.value))
            return xErrorf("%s", item.missing);
    // A run or a flash that never ticks or never counts a step would never
    // end.
    if (m_winRunDelay <= 0 || m_winRunTimes <= 0 || m_betRunTimes <= 0)
        return xErrorf("CX3QScreen::Init(), bad light runs (delay %ld, win steps %ld, bet steps %ld)!", m_winRunDelay,
            m_winRunTimes, m_betRunTimes);
    if (m_digitsFlashDelay <= 0 || m_digitsFlashTimes <= 0)
        return xErrorf("CX3QScreen::Init(), bad win digits flash (delay %ld, rounds %ld)!", m_digitsFlashDelay,
            m_digitsFlashTimes);
    return 1;
}

std::unique_ptr<CReelAnimation> CX3QScreen::MakeReels(long)
{
    return std::make_unique<CX3QReels>();
}

long CX3QScreen::PartsMade()
{
    CReelAnimation* reels = GetReels();
    if (!reels || !GetCounters())
        return 0;
    // The credits count up without a sound: sample 4 is the win's.
    GetCounters()->SetStepSample(-1);
    GetCounters()->SetWinDigitsFlash(m_digitsFlashDelay, m_digitsFlashTimes);
    reels->SetLoopSample(kX3qReelsSample);
    // One row per reel, one frame per stop: reel 0 has symbol 4 at stop 1, so frames[0][1] is 3.
    std::vector<std::vector<long>> frames(kX3qReels);
    for (long reel = 0; reel < kX3qReels; ++reel)
        for (long stop = 0; stop < kX3qStops; ++stop)
            frames[static_cast<size_t>(reel)].push_back(FrameOfSymbol(kX3qGame.strips[reel][stop]));
    if (!reels->SetStopFrames(frames))
        return xErrorf("%s", "CX3QScreen::InitReels(), unable to create reels!");
    return 1;
}

// Gives the same ids that ShowBetLamps puts out for the place: 7 on the left, 3 on the right, 24
// in the middle. A lamp added to one belongs in the other too.
std::vector<long> CX3QScreen::Lamps(long placement) const
{
    std::vector<long> lamps;
    switch (placement) {
    case kScreenLeft:
        for (long bet = 1; bet <= kBetLampCount; ++bet)
            lamps.push_back(kBetLampsLeft + bet);
        lamps.insert(lamps.end(), { kSignLeft, kMarqueeLeft });
        break;
    case kScreenRight:
        lamps = { kSignRight, kRightButtons[0], kRightButtons[1] };
        break;
    case kScreenMiddle:
        for (long bet = 1; bet <= kBetLampCount; ++bet)
            lamps.push_back(kBetLampsMiddle + bet);
        for (long win = 1; win <= kWinLampCount; ++win)
            lamps.push_back(kWinLamps + win);
        lamps.insert(lamps.end(), std::begin(kMiddleButtons), std::end(kMiddleButtons));
        lamps.insert(lamps.end(), { kSignMiddle, kMarqueeMiddle });
        break;
    default:
        break;
    }
    return lamps;
}

long CX3QScreen::SetPosition(long placement)
{
    // The move itself takes no step of the signs; their timer starts anew.
    m_placing = 1;
    CMachineScreen::SetPosition(placement);
    m_placing = 0;
    m_winRunTimer.SetEndsRest(placement != kScreenOffWindow);
    m_btnSteps = 0;
    m_btnPhase = 0;
    if (m_insertMoneyDelay > 0)
        m_insertMoneyTimer.Start(static_cast<unsigned long>(m_insertMoneyDelay));
    return 1;
}

// The place goes dark before the bet's lamp is lit, so a bet of 3 in the middle leaves 303 alone.
// A bet of 0 or above 5 leaves the bet lamps dark. The win flash is not stopped here; that takes
// StopWinFlash.
long CX3QScreen::ShowBetLamps(long bet)
{
    switch (m_placement) {
    case kScreenMiddle:
        for (long i = 1; i <= kBetLampCount; ++i)
            Visible(kBetLampsMiddle + i, 0);
        if (bet >= 1 && bet <= kBetLampCount)
            Visible(kBetLampsMiddle + bet, 1);
        for (long w = 1; w <= kWinLampCount; ++w)
            Visible(kWinLamps + w, 0);
        for (long id : { kMarqueeMiddle, kSignMiddle })
            Visible(id, 0);
        for (long id : kMiddleButtons)
            Visible(id, 0);
        break;
    case kScreenRight:
        for (long id : { kSignRight, kRightButtons[0], kRightButtons[1] })
            Visible(id, 0);
        break;
    case kScreenLeft:
        for (long i = 1; i <= kBetLampCount; ++i)
            Visible(kBetLampsLeft + i, 0);
        if (bet >= 1 && bet <= kBetLampCount)
            Visible(kBetLampsLeft + bet, 1);
        Visible(kSignLeft, 0);
        Visible(kMarqueeLeft, 0);
        break;
    default:
        break;
    }
    // The runs end with their timers: a run left "running" would hold up
    // the flash and the signs for good.
    m_paytableTimer.Stop();
    m_winRunTimer.Stop();
    m_betRunResult = 0;
    m_winRunResult = 0;
    return 1;
}

// Call it after ShowBetLamps and not before, as that would stop the runs started here. In the
// middle and on the left an id of 0 just ends an old flash, and a negative id starts the flash but
// no run. On the right nothing but the digits flashes.
long CX3QScreen::ShowWin(long winId)
{
    if (m_placement == kScreenMiddle)
        for (long w = 1; w <= kWinLampCount; ++w)
            Visible(kWinLamps + w, 0);
    if (m_placement == kScreenMiddle || m_placement == kScreenLeft) {
        m_winLampLit = 0;
        if (m_winFlashing)
            StopWinFlash();
        if (winId != 0)
            StartWinFlash(winId);
        m_lampCountdown = 0;
        if (winId > 0) {
            // The runs count from their start: the flash and the signs wait
            // for their first steps too.
            m_paytableTimer.Start(static_cast<unsigned long>(m_paytableDelay));
            m_winRunTimer.Start(static_cast<unsigned long>(m_winRunDelay));
            m_betRunResult = 1;
            m_winRunResult = 1;
        }
    }
    // The digits flash wherever the machine stands in view.
    if (winId != 0 && m_placement != 0 && GetCounters())
        GetCounters()->StartWinDigitsFlash();
    return 1;
}

long CX3QScreen::LastBet()
{
    return m_site ? m_site->GetMachineLastBet(m_machine) : 0;
}

long CX3QScreen::GetBetRunPosition(long place) const
{
    return place == kScreenLeft ? m_betRun[0].position : place == kScreenMiddle ? m_betRun[1].position : 0;
}

// Moves the light one lamp on and returns 0 once it has taken at least `times` steps and stands on
// the target. With count 5, times 4 and target 3 it lights 1, 2, 3, 4, finds that 4 is not the
// target, and goes on over 5, 1 and 2 to end at 3 on the eighth step. Positions start at 1, so a
// target of 0 is never met and the light goes round without end.
long CX3QScreen::Run(TRun& run, long& lastKind, long kind, long first, long count, long times, long target)
{
    if (kind != lastKind) {
        run = TRun {};
        lastKind = kind;
    }
    for (long i = 1; i <= count; ++i)
        Visible(first + i, 0);
    if (++run.position > count)
        run.position = 1;
    Visible(first + run.position, 1);
    if (++run.steps < times)
        return 1;
    if (run.position == target) {
        // The state is cleared but the lamp stays lit: the light rests on the target, and the next
        // run starts at lamp 1.
        run = TRun {};
        return 0;
    }
    // Past its count the light goes on until it stands on the target.
    --run.steps;
    return 1;
}

long CX3QScreen::BetLampRun(long place, long kind)
{
    if (place == kScreenLeft)
        return Run(m_betRun[0], m_betRunKind, kind, kBetLampsLeft, kBetLampCount, m_betRunTimes, LastBet());
    if (place == kScreenMiddle)
        return Run(m_betRun[1], m_betRunKind, kind, kBetLampsMiddle, kBetLampCount, m_betRunTimes, LastBet());
    return 0;
}

long CX3QScreen::WinLampRun(long place, long kind)
{
    // On the left ShowWin starts this run too; the 0 ends it at its first tick, and the flash then
    // waits for the bet light alone.
    if (place != kScreenMiddle)
        return 0;
    return Run(m_winRun, m_winRunKind, kind, kWinLamps, kWinLampCount, m_winRunTimes, m_winId);
}

// The lamps light on one step with the countdown at 2, stay on through the next (1), go out on the
// third (0) and light again on the fourth. In the middle, bet 3 and win 5 flash 303 and 315.
long CX3QScreen::WinFlashStep(long place)
{
    std::vector<long> lamps;
    if (place == kScreenLeft)
        lamps = { kBetLampsLeft + LastBet() };
    else if (place == kScreenMiddle)
        lamps = { kWinLamps + m_winId, kBetLampsMiddle + LastBet() };
    else
        return 1;
    if (m_winLampLit) {
        if (--m_lampCountdown <= 0) {
            for (long id : lamps)
                Visible(id, 0);
            m_winLampLit = 0;
        }
    } else {
        for (long id : lamps)
            Visible(id, 1);
        m_winLampLit = 1;
        m_lampCountdown = 2;
    }
    return 1;
}

void CX3QScreen::PaytableTick()
{
    m_betRunResult = BetLampRun(m_placement, 1);
    if (!m_betRunResult)
        m_paytableTimer.Stop();
}

void CX3QScreen::WinRunTick()
{
    m_winRunResult = WinLampRun(m_placement, 1);
    if (!m_winRunResult)
        m_winRunTimer.Stop();
}

// Ticks that come during the runs are dropped, not saved up, so the flash starts at the first tick
// after both runs have ended.
void CX3QScreen::WinFlashTick()
{
    if (IsRunning() || !m_winFlashing)
        return;
    WinFlashStep(m_placement);
}

void CX3QScreen::InsertMoneyTick()
{
    if (m_placing || IsRunning())
        return;
    // With coins in the machine the signs are put out, not toggled, so they end up dark whatever
    // the last blink left. The middle marquee is not touched then and stays as it stood.
    const bool empty = Coins() <= 0;
    switch (m_placement) {
    case kScreenMiddle:
        if (!empty) {
            Visible(kSignMiddle, 0);
            for (long id : kMiddleButtons)
                Visible(id, 0);
            break;
        }
        // The bet lamps stay with the bet: a light running over them would
        // read as coins already bet. The pay table's lamps run alone.
        WinLampRun(kScreenMiddle, 0);
        Toggle(kMarqueeMiddle);
        Toggle(kSignMiddle);
        for (long id : kMiddleButtons)
            Toggle(id);
        break;
    case kScreenRight:
        for (long id : { kSignRight, kRightButtons[0], kRightButtons[1] }) {
            if (empty)
                Toggle(id);
            else
                Visible(id, 0);
        }
        break;
    case kScreenLeft:
        if (empty) {
            Toggle(kSignLeft);
        } else {
            Visible(kSignLeft, 0);
        }
        break;
    default:
        break;
    }
}

void CX3QScreen::WinBtnTick()
{
    // The counters are cleared before the site is told of the end, so a chase started from that
    // call begins at zero.
    const auto done = [this] {
        m_winBtnTimer.Stop();
        m_btnSteps = 0;
        m_btnPhase = 0;
    };
    switch (m_placement) {
    case kScreenMiddle:
        // A light chasing along the four buttons.
        m_btnPhase = m_btnPhase % 4 + 1;
        // The phase goes 1 to 4 and round again, so the buttons light in the array's order: 186,
        // 184, 183, 185. Eight steps make two rounds, and the eighth lights 185 and puts it out
        // within the same tick.
        for (long i = 0; i < 4; ++i)
            Visible(kMiddleButtons[i], i == m_btnPhase - 1 ? 1 : 0);
        if (++m_btnSteps >= m_winBtnFlashTimes) {
            for (long id : kMiddleButtons)
                Visible(id, 0);
            done();
            if (m_site)
                m_site->MachineUpdateButtons(m_machine);
        }
        Toggle(kSignMiddle);
        Toggle(kMarqueeMiddle);
        break;
    case kScreenRight:
        // Four phases serve two buttons: 162, then 163, then dark for two steps, as phase 4
        // changes neither.
        m_btnPhase = m_btnPhase % 4 + 1;
        if (m_btnPhase == 1) {
            Visible(kRightButtons[0], 1);
            Visible(kRightButtons[1], 0);
        } else if (m_btnPhase == 2) {
            Visible(kRightButtons[0], 0);
            Visible(kRightButtons[1], 1);
        } else if (m_btnPhase == 3) {
            Visible(kRightButtons[1], 0);
        }
        if (++m_btnSteps >= m_winBtnFlashTimes) {
            Visible(kRightButtons[0], 0);
            Visible(kRightButtons[1], 0);
            done();
            if (m_site)
                m_site->MachineUpdateButtons(m_machine);
        }
        Toggle(kSignRight);
        break;
    case kScreenLeft:
        // The steps here just time the blinking sign; this place has no win buttons, so the site
        // is not called.
        if (++m_btnSteps >= m_winBtnFlashTimes)
            done();
        Toggle(kSignLeft);
        break;
    default:
        break;
    }
}
