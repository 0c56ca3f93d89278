/*
 * Drives the visible side of one machine: lamps, signs, win flashes, coin and handle animations,
 * counters and reels, all drawn on a dialog that the site lends. Init reads the script and builds
 * the parts, and StartLogos then sets the blinking signs going. Nearly every lamp id is worked out
 * from the current placement, so SetPosition has to put out the old place's lamps before it
 * switches to the new one. Timers and animation-end callbacks move the effects along, and the end
 * of a cash-out or of a spin goes back to the site as a machine report.
 */
#include "common/game/machine/CMachineScreen.h"

#include <algorithm>

#include "common/game/machine/CCounters.h"
#include "common/game/machine/CReelAnimation.h"
#include "corekit/gui/CResData.h"
#include "corekit/win/CSampleContainer.h"
#include "corekit/xErrorf.h"
#include "corekit/xRandom.h"

namespace {

// The win buttons of each place: none, left, right, middle.
const std::vector<long> kWinButtons[4] = { {}, { 161 }, { 162, 163 }, { 186, 184, 183, 185 } };
// Bet lamps: left 321..323, middle 301..303; the right place has one (328).
constexpr long kBetLampsLeft = 320;
constexpr long kBetLampsMiddle = 300;
constexpr long kBetLampRight = 328;
// The same as base, lowest and highest bet by place (none off the window).
constexpr long kStandardBetLamps[4][3]
    = { { 0, 1, 0 }, { kBetLampsLeft, 1, 3 }, { kBetLampRight - 1, 1, 1 }, { kBetLampsMiddle, 1, 3 } };
// Both counts start at WinLampBase + 1, so the ranges overlap: in the middle place the win lamps
// are 311 to 319 and the paytable blink covers 311 to 320.
constexpr long kWinLamps = 9;
constexpr long kPaytableLamps = 10;
// No script lists more animations than this.
constexpr long kMaxAnimations = 200;

} // namespace

CMachineScreen::CMachineScreen(CMachineScreenSite* site, long machine, long placement, CSampleContainer* samples,
    long moneyInStyle, const long* middleMoneyIn, const long* leftMoneyIn, long reels)
    : m_site(site)
    , m_machine(machine)
    , m_samples(samples)
    , m_moneyInStyle(moneyInStyle)
    , m_reelCount(reels)
{
    for (long i = 0; i < 4; ++i) {
        // A list that is not given becomes four zeros, so IsMoneyIn relies on animation ids being
        // other than 0.
        m_middleMoneyIn[i] = middleMoneyIn ? middleMoneyIn[i] : 0;
        m_leftMoneyIn[i] = leftMoneyIn ? leftMoneyIn[i] : 0;
    }
    m_startTimer.SetTick([this] { StartTick(); });
    m_logoTimer.SetTick([this] { LogoTick(); });
    m_insertMoneyTimer.SetTick([this] { InsertMoneyTick(); });
    m_paytableTimer.SetTick([this] { PaytableTick(); });
    m_winFlashTimer.SetTick([this] { WinFlashTick(); });
    m_winBtnTimer.SetTick([this] { WinBtnTick(); });
    // Comes after the timers have their ticks, since it sets their rest flag and shows the first
    // lamps. Counters, reels and animations do not exist yet, and it skips each of them.
    SetPosition(placement);
}

// The timers stop first because their ticks use this object. m_started holds bare pointers into
// m_animations, so it is emptied before the animations are destroyed. Reels and counters were
// created with this screen as their owner and go while it still exists.
CMachineScreen::~CMachineScreen()
{
    m_startTimer.Stop();
    m_logoTimer.Stop();
    m_insertMoneyTimer.Stop();
    m_paytableTimer.Stop();
    m_winFlashTimer.Stop();
    m_winBtnTimer.Stop();
    if (!m_started.empty())
        StopAnimation(-1);
    m_animations.clear();
    m_reels.reset();
    m_counters.reset();
}

// Returns 1 on success, otherwise the result of xErrorf. Each failure after EnterDataChunk leaves
// the chunk again before returning, and a new early return in that stretch must do the same.
long CMachineScreen::Init(CResData* script)
{
    if (!script || !m_site || !m_site->GetScreenDialog())
        return xErrorf("%s::Init(), unable to init vars!", Name());
    struct TPair {
        const char* name;
        long* a;
        long* b;
        const char* missing;
    };
    // Read into locals first, because the spread still has to be limited before it is stored.
    long cashout[2] = { -1, -1 };
    const TPair items[] = {
        { "Left_Slot_Pos", &m_placeX[kScreenLeft], &m_placeY[kScreenLeft], "Couldn't find left screen cords" },
        { "Right_Slot_Pos", &m_placeX[kScreenRight], &m_placeY[kScreenRight], "Couldn't find right screen cords" },
        { "Middle_Slot_Pos", &m_placeX[kScreenMiddle], &m_placeY[kScreenMiddle], "Couldn't find middle screen cords" },
        { "CashOutInfo", &cashout[0], &cashout[1], "Couldn't find the cashout animation X axis and maxdeviation!\n" },
        { "WinIDFlashDelay", &m_winFlashDelay, nullptr, "Couldn't find the winID flash delay!\n" },
        { "WinBtnFlashDelay", &m_winBtnFlashDelay, nullptr, "Couldn't find the winBtn flash delay!\n" },
        { "WinBtnFlashTimes", &m_winBtnFlashTimes, nullptr, "Couldn't find the winBtn flash times!\n" },
        { "LogoDelay", &m_logoDelay, nullptr, "Couldn't find the logo flash delay!\n" },
        { "InsertMoneyDelay", &m_insertMoneyDelay, nullptr, "Couldn't find the insert money delay!\n" },
        { m_paytableItem, &m_paytableDelay, nullptr, nullptr },
    };
    if (!script->EnterDataChunk()) {
        xErrorf("%s", "Unable to enter VIVU data chunk");
        return xErrorf("%s::Init(), unable to init vars!", Name());
    }
    for (const TPair& item : items) {
        // The table entry is recognised by the address it fills, so a screen that does not read
        // the logo delay also does not need the item in its script.
        if (item.a == &m_logoDelay && !ReadsLogo())
            continue;
        // Value 0 is required for each item; value 1 is read just for the entries that have a
        // second target, such as an x and y pair.
        bool got = script->FindItem(item.name) && script->GetLong(0, item.a);
        if (got && item.b)
            got = script->GetLong(1, item.b) != 0;
        if (!got) {
            script->ExitDataChunk();
            // The paytable entry has no message of its own, so its failure gives just the general
            // one below.
            if (item.missing)
                xErrorf("%s", item.missing);
            return xErrorf("%s::Init(), unable to init vars!", Name());
        }
    }
    if (!ReadItems(script)) {
        script->ExitDataChunk();
        return xErrorf("%s::Init(), unable to init vars!", Name());
    }
    if (!script->ExitDataChunk())
        return xErrorf("%s::Init(), unable to init vars!", Name());
    m_cashoutX = cashout[0];
    // A negative spread becomes 0, which CoinEnded takes as no sideways scatter.
    m_cashoutSpread = std::max(0L, cashout[1]);
    // A delay that is not positive would never tick: the script is refused.
    for (long delay :
        { m_winFlashDelay, m_winBtnFlashDelay, ReadsLogo() ? m_logoDelay : 1, m_insertMoneyDelay, m_paytableDelay })
        if (delay <= 0)
            return xErrorf("%s::Init(), unable to init vars!", Name());

    m_counters = std::make_unique<CCounters>();
    if (!m_counters->Create(script, this)) {
        xErrorf("%s::InitCounters(), unable to create counters!", Name());
        return xErrorf("%s::Init(), unable to init counters!", Name());
    }

    CDialog* dialog = m_site->GetScreenDialog();
    // The ids must follow one another without a gap: if kAnimFirstId + 3 has no string, three
    // animations are loaded and any later ones are not looked for.
    for (long id = kAnimFirstId; id < kAnimFirstId + kMaxAnimations; ++id) {
        const char* item = script->GetResString(id, nullptr);
        if (!item)
            break;
        auto animation = std::make_unique<CAnimationControl>();
        if (!animation->Create(script, item, dialog, 0, OnAnimationEnd, this))
            return xErrorf("%s::Init(), unable to init animations!", Name());
        // The script id is kept as user data. FindAnimation searches by it, and the end callback
        // uses it to tell coins, handles and money-in animations apart.
        animation->SetUserData(id);
        animation->Hide();
        m_animations.push_back(std::move(animation));
    }

    // With no reels m_reels stays null, and StartSpin and SetReelStops then return 0.
    if (m_reelCount <= 0)
        return 1;
    m_reels = MakeReels(m_reelCount);
    if (!m_reels->Create(this, script)) {
        xErrorf("%s::InitReels(), unable to create reels!", Name());
        return xErrorf("%s::Init(), unable to init reels!", Name());
    }
    m_reels->SetPos(m_placement, m_currentX, m_currentY);
    return PartsMade();
}

std::unique_ptr<CReelAnimation> CMachineScreen::MakeReels(long count)
{
    return std::make_unique<CReelAnimation>(count);
}

long CMachineScreen::StartLogos()
{
    // A random start so that the machines of a table do not blink in step.
    m_startTimer.Start(xRand(1000) + 500);
    return 1;
}

void CMachineScreen::StartTick()
{
    // Stopping itself makes the random delay run once. The three sign timers start together here,
    // so they all carry the same offset.
    m_startTimer.Stop();
    m_logoTimer.Start(static_cast<unsigned long>(m_logoDelay));
    m_insertMoneyTimer.Start(static_cast<unsigned long>(m_insertMoneyDelay));
    m_paytableTimer.Start(static_cast<unsigned long>(m_paytableDelay));
}

// Gives the number just below the first lamp, so lamp n is base + n: win 4 in the right place is
// 334. Off the window it gives 0, which callers take as no lamps.
long CMachineScreen::WinLampBase(long placement)
{
    switch (placement) {
    case kScreenLeft:
        return 400;
    case kScreenRight:
        return 330;
    case kScreenMiddle:
        return 310;
    default:
        return 0;
    }
}

long CMachineScreen::LogoId(long placement)
{
    switch (placement) {
    case kScreenLeft:
        return 341;
    case kScreenRight:
        return 343;
    case kScreenMiddle:
        return 342;
    default:
        return 0;
    }
}

long CMachineScreen::InsertMoneyId(long placement)
{
    // The right place has no such sign; its 0 makes Visible and Toggle do nothing.
    return placement == kScreenLeft ? 351 : placement == kScreenMiddle ? 352 : 0;
}

// Lists every lamp a place uses with the three-reel slot's bet lamps. For the middle place that is
// 342, 311 to 320, 301 to 303, 352 and the buttons 186, 184, 183 and 185. The check at the top
// also keeps the index into kWinButtons in range.
std::vector<long> CMachineScreen::PlaceLamps(long placement)
{
    if (placement != kScreenLeft && placement != kScreenRight && placement != kScreenMiddle)
        return {};
    std::vector<long> lamps { LogoId(placement) };
    for (long i = 1; i <= kPaytableLamps; ++i)
        lamps.push_back(WinLampBase(placement) + i);
    if (placement == kScreenRight) {
        lamps.push_back(kBetLampRight);
    } else {
        const long base = placement == kScreenLeft ? kBetLampsLeft : kBetLampsMiddle;
        for (long bet = 1; bet <= 3; ++bet)
            lamps.push_back(base + bet);
    }
    if (const long sign = InsertMoneyId(placement))
        lamps.push_back(sign);
    const std::vector<long>& buttons = kWinButtons[placement];
    lamps.insert(lamps.end(), buttons.begin(), buttons.end());
    return lamps;
}

std::vector<long> CMachineScreen::Lamps(long placement) const
{
    std::vector<long> lamps = PlaceLamps(placement);
    if (placement != kScreenLeft && placement != kScreenRight && placement != kScreenMiddle)
        return lamps;
    // The three-reel slot's bet lamps give way to the screen's own.
    const long* standard = kStandardBetLamps[placement];
    // In the left place this takes out 321 to 323. If the screen's own entry were base 600 with
    // bets 1 to 5, the loop below would then add 601 to 605.
    lamps.erase(std::remove_if(lamps.begin(), lamps.end(),
                    [standard](long id) { return id >= standard[0] + standard[1] && id <= standard[0] + standard[2]; }),
        lamps.end());
    const TBetLamps& own = m_betLamps[placement];
    // A range whose lowest bet is above its highest adds nothing; that is how a place without bet
    // lamps is written.
    for (long bet = own.lowest; bet <= own.highest; ++bet)
        lamps.push_back(own.base + bet);
    return lamps;
}

// Just stores the range. Nothing changes on the dialog until ShowBetLamps next runs, so set the
// ranges before the bet is shown.
void CMachineScreen::SetBetLamps(long placement, long base, long lowest, long highest)
{
    if (placement >= 0 && placement < 4)
        m_betLamps[placement] = { base, lowest, highest };
}

void CMachineScreen::Visible(long id, long show)
{
    // An id of 0 means the place has no such control, so callers can pass the result of LogoId or
    // InsertMoneyId unchecked.
    if (id > 0 && m_site)
        m_site->SetControlVisible(id, show);
}

void CMachineScreen::Toggle(long id)
{
    // The present state is asked of the site rather than kept in a flag, so a blink carries on
    // correctly after other code has shown or hidden the control.
    if (id > 0 && m_site)
        m_site->SetControlVisible(id, m_site->IsControlVisible(id) ? 0 : 1);
}

long CMachineScreen::Coins()
{
    return m_site ? m_site->GetMachineCoins(m_machine) : 0;
}

void CMachineScreen::LogoTick()
{
    Toggle(LogoId(m_placement));
}

void CMachineScreen::InsertMoneyTick()
{
    const long sign = InsertMoneyId(m_placement);
    if (!sign)
        return;
    // With coins in the machine the sign is forced dark, whichever phase of the blink it was in.
    if (Coins() > 0)
        Visible(sign, 0);
    else
        Toggle(sign);
}

void CMachineScreen::PaytableTick()
{
    const long base = WinLampBase(m_placement);
    // The blink shares its lamps with the win display, so it pauses while the machine holds coins.
    if (!base || Coins() > 0 || !m_site)
        return;
    m_site->ToggleControls(base + 1, kPaytableLamps);
}

void CMachineScreen::WinFlashTick()
{
    const long base = WinLampBase(m_placement);
    if (!m_winFlashing || !base)
        return;
    // Lit for two steps, dark for one.
    if (m_winLampLit) {
        // After lighting, the countdown is 2: the next tick makes it 1 and the lamp stays lit, the
        // one after makes it 0 and the lamp goes dark, and the third lights it again.
        if (--m_lampCountdown <= 0) {
            Visible(base + m_winId, 0);
            m_winLampLit = 0;
        }
    } else {
        Visible(base + m_winId, 1);
        m_winLampLit = 1;
        m_lampCountdown = 2;
    }
}

const std::vector<long>& CMachineScreen::WinButtons(long placement) const
{
    // A placement outside the table gets entry 0, the empty group, so callers need no range check
    // of their own.
    return kWinButtons[placement >= 0 && placement < 4 ? placement : 0];
}

void CMachineScreen::WinBtnTick()
{
    const std::vector<long>& group = WinButtons(m_placement);
    if (group.empty())
        return;
    // The first button's state stands for the whole group and is given to every button when the
    // flash ends.
    if (m_winBtnTicks == 0)
        m_winBtnSaved = m_site->IsControlVisible(group[0]);
    for (long id : group)
        Toggle(id);
    // Each tick is one change, not a full blink: a setting of 6 gives three on-and-off pairs.
    if (++m_winBtnTicks >= m_winBtnFlashTimes) {
        for (long id : group)
            Visible(id, m_winBtnSaved);
        m_winBtnTimer.Stop();
        m_winBtnTicks = 0;
        // Runs after the saved state is put back, so the site's own button update has the last
        // word.
        m_site->MachineUpdateButtons(m_machine);
    }
}

long CMachineScreen::SetPosition(long placement)
{
    if (placement == kScreenOffWindow || (placement >= kScreenLeft && placement <= kScreenMiddle)) {
        m_currentX = m_placeX[placement];
        m_currentY = m_placeY[placement];
        if (m_reels)
            m_reels->SetPos(placement, m_currentX, m_currentY);
    }
    const long old = m_placement;
    // A flash of the win buttons belongs to the place it started on.
    if (old != placement && m_winBtnTimer.IsRunning()) {
        const std::vector<long>& group = WinButtons(old);
        for (long id : group)
            Visible(id, m_winBtnSaved);
        m_winBtnTimer.Stop();
        m_winBtnTicks = 0;
        if (m_site)
            m_site->MachineUpdateButtons(m_machine);
    }
    // The old place's bet lamps go out with the machine; the new place's
    // show its bet.
    ShowBetLamps(0);
    // Up to here ShowBetLamps worked on the old place's lamps. From here on every lamp helper uses
    // the new place, so moving this line up would leave the old bet lamp lit.
    m_placement = placement;
    // Outside the window the roles' ticks change nothing: the loop may rest
    // through them.
    for (CRoleTimer* role :
        { &m_startTimer, &m_logoTimer, &m_insertMoneyTimer, &m_paytableTimer, &m_winFlashTimer, &m_winBtnTimer })
        role->SetEndsRest(placement != kScreenOffWindow);
    ShowBetLamps(m_site && placement != kScreenOffWindow ? m_site->GetMachineBet(m_machine) : 0);
    for (long logo : { 341L, 342L, 343L })
        Visible(logo, 0);
    // The logos were just hidden, so a single toggle lights the new place's at once instead of
    // after a full delay. Off the window LogoId is 0 and none is lit.
    LogoTick();
    Visible(351, 0);
    Visible(352, 0);
    // Lights the sign in the same way, unless the machine holds coins; then it stays dark.
    InsertMoneyTick();
    if (m_counters)
        m_counters->SetPosition(placement, m_currentX, m_currentY);
    CAnimationControl* middle = FindAnimation(kAnimHandleMiddle);
    CAnimationControl* left = FindAnimation(kAnimHandleLeft);
    // Each handle belongs to one place. In the right place and off the window both are hidden.
    if (middle && left) {
        MoveToPlace(middle);
        MoveToPlace(left);
        if (placement == kScreenLeft) {
            left->Show();
            middle->Hide();
        } else if (placement == kScreenMiddle) {
            middle->Show();
            left->Hide();
        } else {
            middle->Hide();
            left->Hide();
        }
    }
    return 1;
}

void CMachineScreen::MoveToPlace(CAnimationControl* animation)
{
    // The offset is added to the animation's original position, not to its present one, so
    // repeated moves do not add up.
    animation->SetPos(m_currentX + animation->GetOriginalPosX(), m_currentY + animation->GetOriginalPosY());
}

long CMachineScreen::RefreshAnimations()
{
    // SetPosition moves just the two handles; this brings each started animation to the current
    // place. One hidden off the window stays in the list, so it is shown again on return if it is
    // still animating.
    for (CAnimationControl* animation : m_started) {
        MoveToPlace(animation);
        if (m_placement == kScreenOffWindow)
            animation->Hide();
        else if (animation->IsAnimating())
            animation->Show();
    }
    return 1;
}

CAnimationControl* CMachineScreen::FindAnimation(long id)
{
    for (auto& animation : m_animations)
        if (animation->GetUserData() == id)
            return animation.get();
    return nullptr;
}

long CMachineScreen::StartAnimation(long id, long style)
{
    // Off the window nothing starts, yet the result is 1, so callers do not take it for a failure.
    // An id the script does not have is treated the same way.
    if (m_placement == kScreenOffWindow)
        return 1;
    CAnimationControl* animation = FindAnimation(id);
    if (!animation)
        return 1;
    // Listed once however often it is restarted.
    if (std::find(m_started.begin(), m_started.end(), animation) == m_started.end())
        m_started.push_back(animation);
    MoveToPlace(animation);
    animation->Show();
    return animation->Start(style, IsReplaying() ? 0 : 1, -1);
}

void CMachineScreen::Unstart(CAnimationControl* animation)
{
    m_started.erase(std::remove(m_started.begin(), m_started.end(), animation), m_started.end());
}

// An id of -1 stops and hides every started animation. A single id is stopped but left visible, so
// callers that want it gone hide it themselves. An unknown id counts as done.
long CMachineScreen::StopAnimation(long id)
{
    if (id == -1) {
        for (CAnimationControl* animation : m_started)
            animation->StopAndHide();
        m_started.clear();
        return 1;
    }
    CAnimationControl* animation = FindAnimation(id);
    if (!animation)
        return 1;
    animation->Stop();
    Unstart(animation);
    return 1;
}

long CMachineScreen::ShowAnimation(long id)
{
    if (CAnimationControl* animation = FindAnimation(id))
        animation->Show();
    return 1;
}

long CMachineScreen::HideAnimation(long id)
{
    CAnimationControl* animation = FindAnimation(id);
    // Unlike ShowAnimation and StopAnimation, this reports an unknown id as an error.
    if (!animation)
        return xErrorf("%s", "CVZScreen::HideAnimation() - Diden find animation!");
    return animation->Hide();
}

long CMachineScreen::IsAnimating(long id)
{
    CAnimationControl* animation = FindAnimation(id);
    return animation ? animation->IsAnimating() : 0;
}

long CMachineScreen::IsMoneyIn(long id) const
{
    for (long i = 0; i < 4; ++i)
        if (id == m_middleMoneyIn[i] || id == m_leftMoneyIn[i])
            return 1;
    return 0;
}

void CMachineScreen::OnAnimationEnd(void* screen, CAnimationControl* animation, long reason)
{
    // Init registered this screen as the callback's context, which is what makes the cast valid.
    static_cast<CMachineScreen*>(screen)->AnimationEnded(animation, reason);
}

void CMachineScreen::AnimationEnded(CAnimationControl* animation, long reason)
{
    // Just an end with reason 0 moves anything on; the others are ignored.
    if (reason != 0)
        return;
    const long id = animation->GetUserData();
    if (IsMoneyIn(id)) {
        StopAnimation(id);
        animation->Hide();
    } else if (id == kAnimCoin1 || id == kAnimCoin2) {
        CoinEnded(animation);
    } else if (id == kAnimHandleMiddle || id == kAnimHandleLeft) {
        // The handle is stopped but not hidden, so it stays in view after its pull.
        StopAnimation(id);
    }
}

long CMachineScreen::StartCashout(long coins)
{
    m_coinsToDrop = coins;
    // Counts coins started, and the first one starts below. A request for 0 or 1 therefore still
    // drops one coin.
    m_coinsDropped = 1;
    CAnimationControl* coin = FindAnimation(kAnimCoin1);
    if (!coin)
        return xErrorf("%s", "VZCLIENT: Error: Could not get cashout1 animation pointer!");
    // The halfway stop brings on the end callback in mid-fall, and there CoinEnded starts the next
    // coin.
    coin->StopAtFrame(coin->GetNumFrames() / 2);
    if (m_site && !m_site->IsOwnMachine(m_machine))
        m_site->PlayButtonSound();
    PlaySample(1, 0);
    coin->Show();
    return StartAnimation(kAnimCoin1, CAnimationControl::kStyleForward);
}

// Called twice for each coin, halfway and at its last frame, with the two coin animations taking
// turns. With 20 frames and 3 coins, coin 1 stops at frame 10 and goes on to 19 while coin 2
// starts. Coin 2 at frame 10 starts coin 1 again as the third. That one finds the count reached at
// its halfway stop and starts no other.
void CMachineScreen::CoinEnded(CAnimationControl* coin)
{
    const long half = coin->GetNumFrames() / 2;
    const long last = coin->GetNumFrames() - 1;
    const long run = IsReplaying() ? 0 : 1;
    if (coin->GetCurrentFrame() < last) {
        // Half-way: this coin falls on to its last frame and the next one
        // starts above it.
        coin->StopAtFrame(-1);
        coin->Show();
        coin->Start(CAnimationControl::kStyleForward, run, half);
        if (m_coinsDropped < m_coinsToDrop) {
            PlaySample(1, 0);
            CAnimationControl* next = FindAnimation(coin->GetUserData() == kAnimCoin1 ? kAnimCoin2 : kAnimCoin1);
            if (!next)
                return;
            next->StopAtFrame(next->GetNumFrames() / 2);
            const long spread
                = m_cashoutSpread > 0 ? static_cast<long>(xRand(static_cast<uint32_t>(m_cashoutSpread))) : 0;
            // Scatters the coin around m_cashoutX: with a spread of 40 and a random value of 5 it
            // starts 15 to the left of it.
            next->SetPos(m_currentX + m_cashoutX - m_cashoutSpread / 2 + spread, m_currentY + coin->GetOriginalPosY());
            ++m_coinsDropped;
            // StartAnimation is not used here because its MoveToPlace would undo the scattered
            // position, so the started list is kept up by hand.
            if (std::find(m_started.begin(), m_started.end(), next) == m_started.end())
                m_started.push_back(next);
            next->Show();
            next->Start(CAnimationControl::kStyleForward, run, 0);
        }
        return;
    }
    StopAnimation(coin->GetUserData());
    coin->Hide();
    // An earlier coin can land while a later one is still falling. The report therefore waits
    // until the count is reached and both animations are idle, which is why this coin is stopped
    // first.
    if (m_coinsDropped >= m_coinsToDrop && !IsAnimating(kAnimCoin1) && !IsAnimating(kAnimCoin2) && m_site)
        m_site->MachineReport(m_machine, m_cashoutReport);
}

void CMachineScreen::StopCashout()
{
    for (long id : { kAnimCoin1, kAnimCoin2 }) {
        // A missing animation counts as not animating, so the FindAnimation result below is not
        // null. Stopping this way sends no cash-out report from here.
        if (IsAnimating(id)) {
            FindAnimation(id)->Hide();
            StopAnimation(id);
        }
    }
}

long CMachineScreen::SetCounters(long bet, long credits, long win, long instant)
{
    return m_counters ? m_counters->Set(bet, credits, static_cast<double>(win), instant) : 0;
}

long CMachineScreen::StartSpin()
{
    return m_reels ? m_reels->StartSpin() : 0;
}

long CMachineScreen::SetReelStops(const long* stops, long count)
{
    return m_reels ? m_reels->SetReelStops(stops, count) : 0;
}

// Lights one lamp at most. With a range of 1 to 3, bet 2 lights base + 2, while 0 or 4 leaves all
// three dark.
long CMachineScreen::ShowBetLamps(long bet)
{
    const TBetLamps& lamps = m_betLamps[m_placement >= 0 && m_placement < 4 ? m_placement : 0];
    for (long i = lamps.lowest; i <= lamps.highest; ++i)
        Visible(lamps.base + i, i == bet ? 1 : 0);
    return 1;
}

long CMachineScreen::ShowWin(long winId)
{
    const long base = WinLampBase(m_placement);
    if (base) {
        // Clears the nine win lamps and leaves the tenth paytable lamp as it is.
        for (long i = 1; i <= kWinLamps; ++i)
            Visible(base + i, 0);
        m_winLampLit = 0;
        if (m_winFlashing)
            StopWinFlash();
        // Any winId outside 1 to 9 leaves the lamps dark. A valid one lights on the first tick of
        // the flash timer, not here.
        if (winId > 0 && winId <= kWinLamps)
            StartWinFlash(winId);
    }
    m_lampCountdown = 0;
    return 1;
}

long CMachineScreen::StartWinFlash(long winId)
{
    m_winFlashTimer.Start(static_cast<unsigned long>(m_winFlashDelay));
    m_winFlashing = 1;
    m_winId = winId;
    return 1;
}

long CMachineScreen::StopWinFlash()
{
    m_winFlashTimer.Stop();
    // Must be cleared before ShowWin is called: ShowWin calls this method while the flag is set,
    // and the two would otherwise call each other without end.
    m_winFlashing = 0;
    m_lampCountdown = 0;
    return ShowWin(0);
}

long CMachineScreen::StartWinBtnFlash(long flag)
{
    // A flag of 0 starts nothing, and it does not stop a flash that is already running.
    if (flag && m_placement != kScreenOffWindow && m_winBtnFlashDelay > 0) {
        m_winBtnTicks = 0;
        m_winBtnTimer.Start(static_cast<unsigned long>(m_winBtnFlashDelay));
    }
    return 1;
}

long CMachineScreen::HideInsertMoney()
{
    // The blink timer keeps running, so the sign stays dark afterwards only if the machine holds
    // coins by the next tick.
    Visible(InsertMoneyId(m_placement), 0);
    return 1;
}

long CMachineScreen::Reset()
{
    StopWinFlash();
    return ShowBetLamps(0);
}

CDialog* CMachineScreen::GetPartDialog()
{
    return m_site ? m_site->GetScreenDialog() : nullptr;
}

long CMachineScreen::IsReplaying()
{
    return m_site ? m_site->IsReplaying() : 0;
}

long CMachineScreen::PlaySample(long sample, long loop)
{
    return m_site ? m_site->PlayMachineSample(m_samples, sample, 1, 0, 1, loop) : 0;
}

long CMachineScreen::StopSample(long sample, long repeat)
{
    // Without a sample set there is nothing to stop, which counts as success.
    if (!m_samples)
        return 1;
    long guard = 0;
    // With repeat set, the stop is given again for as long as the sample still reports that it is
    // playing. The limit of 100 stops keeps a sample that does not fall silent from hanging the
    // client.
    do {
        m_samples->Stop(static_cast<unsigned long>(sample));
    } while (repeat && m_samples->IsPlaying(static_cast<unsigned long>(sample)) && ++guard < 100);
    return 1;
}

long CMachineScreen::ReelsStopped()
{
    return m_site ? m_site->MachineReport(m_machine, kReportReelsStopped) : 0;
}
