/*
 * Shows one machine window and keeps it in step with a player's state. Create binds the dialog to
 * the script and makes the counters, lamps and animations that m_spec asks for; after that
 * Update(seat) reads the player from the table and changes the controls whose look differs from
 * what was last set. ShowWin, ShowMoneyInsert, PullHandle and BlinkCashoutSign start the timed
 * effects, which later updates leave running. Pictures from the script are held as plain pointers,
 * while the tray and pay table pictures are made here and are detached from their controls before
 * the dialog is destroyed.
 */
#include "CMLSlotDisplay.h"

#include <cstdint>
#include <string>

#include "CMLSlotClient.h"
#include "corekit/CRect.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"

namespace {

// The buttons of the player's own machine (its hold lamps are buttons too,
// with looks of their own).
constexpr long kOwnButtons[] = { kQ7CtlSpin, kQ7CtlBetOne, kQ7CtlBetMax, kQ7CtlInsert, kQ7CtlCashOut, kQ7CtlOldBet,
    kQ7CtlPaytable, kQ7CtlHandle, kQ7CtlCardFirst, kQ7CtlCardFirst + 1, kQ7CtlCardFirst + 2, kQ7CtlCardFirst + 3,
    kQ7CtlCardFirst + 4 };

// Returns when the wanted state is already pending, so the frequent updates do not redraw
// unchanged controls. A missing control is ignored.
void SetState(CControlBase* control, long state)
{
    if (!control || control->GetPendingState() == state)
        return;
    control->SetState(state);
    control->Validate();
}

// The handle's look while it cannot be pulled (the script's picture).
constexpr const char* kHandleOff = "HandleOff";
// The marquee's controls from the window id + 30: eight bulbs, then the
// "WINNER!", "GAME OVER" and "INSERT MONEY" signs.
constexpr long kMarqueeOffset = 30;
constexpr long kBulbs = 8;
// Offsets from the window id + 30, like the bulbs: for a window id of 1000 the bulbs are 1030 to
// 1037 and the signs 1040, 1041 and 1042.
constexpr long kSignWin = 10;
constexpr long kSignOver = 11;
constexpr long kSignInsert = 12;
// The coin value's plaque (the window id + 45) and its pictures.
constexpr long kCoinValueOffset = 45;
// Indexed by the table's coin index, so the order here must follow it.
constexpr const char* kCoinValuePictures[4] = { "bmCoinVal25c", "bmCoinVal50c", "bmCoinVal1d", "bmCoinVal5d" };
constexpr long kCashoutSign = 1660;
// The arrow at "Pays": the pay table's control + 30.
constexpr long kArrowOffset = 30;
constexpr const char* kArrowBlink = "PAYTABLEARROW_BLINKDELAY";
// A blink delay of zero, below zero or above this makes Create fail.
constexpr long kMaxBlinkMs = 10000;
// In the order of the animator indices. The script's item is this name followed by the window id.
constexpr const char* kAnimatorNames[CMLSlotDisplay::kAnimators] = { "Attract", "Second", "Third", "Fourth",
    "GameOver" };
// The bounds of a random step's delay (the items use none).
constexpr unsigned long kAnimatorLeast = 0;
constexpr unsigned long kAnimatorGreatest = 40;
constexpr uint8_t kTrayRed = 34;
constexpr uint8_t kTrayGreen = 8;
constexpr uint8_t kTrayBlue = 12;

} // namespace

// Enabling releases only a control that is disabled or hidden, so one that is in another state,
// such as pressed, is not disturbed by an update. Disabling applies from whatever state the
// control has, a hidden one included.
void xQ7SetEnabled(CControlBase* control, long enabled)
{
    if (!control)
        return;
    const long state = control->GetPendingState();
    if (enabled && (state == XGUI_DISABLED || state == XGUI_HIDDEN))
        SetState(control, XGUI_RELEASED);
    else if (!enabled && state != XGUI_DISABLED)
        SetState(control, XGUI_DISABLED);
}

CMLSlotDisplay::CMLSlotDisplay(const TQ7WindowSpec& spec, CMLSlotClient* table)
    : m_spec(spec)
    , m_table(table)
{
}

// Destroy may have run before; it clears m_made and its pointers, so a second pass finds no dialog
// or picture to give back.
CMLSlotDisplay::~CMLSlotDisplay()
{
    Destroy();
}

// A zero id in m_spec means that the window lacks that part, and the part is skipped. Counters may
// be missing, but hold lamps, the arrow's delay and the animations are required once m_spec names
// them. On failure the dialog stays made, and Destroy takes it down.
long CMLSlotDisplay::Create(CResData* script, TWinCallback callback, CBitmap* strip, long cardHeight)
{
    if (!script || !m_dialog.Create(script, m_spec.windowId, callback, 0, m_table))
        return xErrorf("CMLSlotScreen::Create: Unable to create machine window %ld.", m_spec.windowId);
    m_made = 1;
    m_strip = strip;
    m_cardHeight = cardHeight;
    if (m_spec.counterBase) {
        for (long i = 0; i < 3; ++i) {
            const long base = m_spec.counterBase + 3 * i;
            const char* first = script->GetResString(base, nullptr);
            const char* second = script->GetResString(base + 1, nullptr);
            const char* third = script->GetResString(base + 2, nullptr);
            auto counter = std::make_unique<MLSLOTCOUNTER>();
            // A counter that cannot be made leaves the window without it.
            if (first && second && third
                && counter->Create(script, std::string(first).c_str(), std::string(second).c_str(),
                    std::string(third).c_str(), this))
                m_counters[i] = std::move(counter);
        }
    }
    if (m_spec.paytable) {
        // The pay table control and its five column lamps; the fourteen row lamps follow below.
        // The lamp controls stay hidden and serve as rectangles: CopyLamp reads their position and
        // size.
        for (long id = m_spec.paytable; id <= m_spec.paytable + 5; ++id)
            SetVisible(id, 0);
        m_payDark = script->GetBm("PayTable");
        m_payLit = script->GetBm("PayLit");
    }
    for (long i = 0; m_spec.rowBase && i < 14; ++i)
        SetVisible(m_spec.rowBase + i, 0);
    for (long i = 0; m_spec.holdLampBase && i < kQ7Reels; ++i)
        if (!m_holdLamps[i].Create(m_dialog.GetCtrl(m_spec.holdLampBase + i)))
            return xErrorf("CMLSlotDisplay::Create: hold lamp %ld of window %ld has no pictures.",
                m_spec.holdLampBase + i, m_spec.windowId);
    if (m_spec.mirrorBase)
        UpdateMirror(-1);
    // Kept for later look-ups by SetAnimator and ShowCoinValue, so the script has to outlive this
    // window.
    m_script = script;
    SetVisible(kCashoutSign, 0);
    if (m_spec.own && m_spec.paytable) {
        long blink = 0;
        const bool entered = script->EnterDataChunk();
        const bool got = entered && script->FindItem(kArrowBlink) && script->GetLong(0, &blink);
        // The chunk is left before the value is judged, so the error return below does not leave
        // it open.
        script->ExitDataChunk();
        if (!got || blink <= 0 || blink > kMaxBlinkMs)
            return xErrorf("CMLSlotDisplay::GetParams(), couldn't get %s\n", kArrowBlink);
        m_arrowBlinkMs = static_cast<unsigned long>(blink);
        SetVisible(m_spec.paytable + kArrowOffset, 0);
        // The tick uses this object and its dialog, which is why Destroy stops the timer before
        // anything else goes.
        m_arrowTimer.SetTick([this] {
            const long arrow = m_spec.paytable + kArrowOffset;
            CControlBase* control = m_dialog.GetCtrl(arrow);
            // Shown at a tick only while the pay table is hidden.
            SetVisible(arrow, control && control->GetPendingState() == XGUI_HIDDEN && !m_paytableShown ? 1 : 0);
        });
    }
    for (long which = 0; which < kAnimators; ++which) {
        // Each show starts dark.
        m_animatorOn[which] = 1;
        SetAnimator(which, 0);
    }
    if (m_spec.tray)
        SetVisible(m_spec.tray, 0);
    if (!CreateAnimation(script, m_spec.coinString, &m_coinIn)
        || !CreateAnimation(script, m_spec.billString, &m_billIn) || !CreateHandle(script))
        return 0;
    // Show returns when the state is unchanged, so the window is first recorded as shown; only
    // then does Show(0) really hide it.
    m_shown = 1;
    Show(0);
    return 1;
}

// String id 0 counts as success and leaves `out` null, so users of the animations have to test the
// pointer. `out` is filled only once the animation was created.
long CMLSlotDisplay::CreateAnimation(CResData* script, long string, std::unique_ptr<CAnimation>* out)
{
    if (!string)
        return 1;
    const char* name = script->GetResString(string, nullptr);
    if (!name)
        return xErrorf("%s", "CMLSlotDisplay::InitAnimations: Could not read animation");
    // The resource string's buffer is reused by the next look-up.
    const std::string item = name;
    auto animation = std::make_unique<CAnimation>();
    if (!animation->CreateFromItem(string, *script, item.c_str(), &m_dialog, this))
        return 0;
    *out = std::move(animation);
    return 1;
}

// The handle is both an animation and a button. Three of its looks share the animation's frame
// picture, so the moving frames show on the control, and the fourth is the picture for a handle
// that cannot be pulled.
long CMLSlotDisplay::CreateHandle(CResData* script)
{
    if (!CreateAnimation(script, m_spec.handleString, &m_handle))
        return 0;
    if (!m_handle)
        return 1;
    CBitmap* off = script->GetBm(kHandleOff);
    CBitmap* frame = m_handle->GetFramePicture();
    CControlBase* control = m_handle->GetControl();
    if (!off || !frame || !control)
        return xErrorf("%s", "CMLSlotDisplay::InitAnimations: Could not get bitmap");
    control->SetBitmap(frame, frame, frame, off);
    m_handle->ShowFrame(0);
    m_handle->Show();
    return 1;
}

// A nonzero `coin` picks the coin animation, zero the bill. The animation is shown before it
// starts and is hidden again by AnimationEnded.
void CMLSlotDisplay::ShowMoneyInsert(long coin)
{
    CAnimation* animation = coin ? m_coinIn.get() : m_billIn.get();
    if (!animation)
        return;
    animation->Show();
    animation->Start(animation->GetStyle());
}

// 0 tells the caller that this window has no handle, in which case no HandlePulled will follow
// from here. Otherwise the spin waits until the animation has ended.
long CMLSlotDisplay::PullHandle()
{
    if (!m_handle)
        return 0;
    m_handle->Start(m_handle->GetStyle());
    return 1;
}

// The handle goes back to frame 0 and stays visible, while the coin and bill animations disappear
// until the next insert.
void CMLSlotDisplay::AnimationEnded(CAnimation* animation, long)
{
    if (animation == m_handle.get()) {
        // Back up at rest; the pull spins the reels.
        animation->Stop(0);
        m_table->HandlePulled();
        return;
    }
    animation->Stop(-1);
    animation->Hide();
}

// Takes things down in the reverse sense of their use: first the timers and animators, whose ticks
// reach for the dialog's controls, then the animations tied to the dialog, then the pictures, and
// the dialog last.
void CMLSlotDisplay::Destroy()
{
    m_signTimer.Stop();
    m_arrowTimer.Stop();
    for (CControlAnimator& animator : m_animators)
        animator.Stop();
    m_coinIn.reset();
    m_billIn.reset();
    m_handle.reset();
    // The controls give back the pictures made here before they go.
    for (long id : { m_spec.tray, m_spec.paytable })
        if (CControlBase* control = m_made && id ? m_dialog.GetCtrl(id) : nullptr)
            control->SetBitmap(nullptr, nullptr, nullptr, nullptr);
    m_trayPicture.reset();
    m_payPicture.reset();
    for (auto& counter : m_counters)
        counter.reset();
    if (m_made)
        m_dialog.Destroy();
    m_made = 0;
}

long CMLSlotDisplay::IsReplaying()
{
    return m_table && m_table->IsReconnecting() ? 1 : 0;
}

// `show` is reduced to 0 or 1 before the comparison, so any nonzero value counts as shown. Nothing
// happens before Create has made the dialog.
void CMLSlotDisplay::Show(long show)
{
    if (!m_made || m_shown == (show ? 1 : 0))
        return;
    m_shown = show ? 1 : 0;
    if (show)
        m_dialog.ShowWindow();
    else
        m_dialog.HideWindow();
}

// Only the hidden state counts as not visible. A disabled control is already visible and keeps its
// state when it is asked to show.
void CMLSlotDisplay::SetVisible(long id, long show)
{
    CControlBase* control = m_dialog.GetCtrl(id);
    if (!control)
        return;
    const long state = control->GetPendingState();
    if (show && state == XGUI_HIDDEN)
        SetState(control, XGUI_RELEASED);
    else if (!show && state != XGUI_HIDDEN)
        SetState(control, XGUI_HIDDEN);
}

// Called with the seat this window stands for now. A change of seat drops what was remembered of
// the old one: the game-over mark, the drawn reel positions and the counter values. m_seat is also
// the seat ShowWin reads later.
void CMLSlotDisplay::Update(long seat)
{
    if (!m_made)
        return;
    if (seat != m_seat) {
        // A new seat: its counters show at once.
        m_seat = seat;
        m_gameOver = 0;
        for (long i = 0; i < 5; ++i)
            m_reelY[i] = -1;
        for (auto& counter : m_counters)
            if (counter && !counter->IsFlashing())
                counter->SetCounter(0, 1);
    }
    UpdateCounters(seat);
    // Must come before UpdateReels: when the pay table closes it marks the reels as not drawn, and
    // they are then redrawn in this same pass.
    UpdatePaytable(seat);
    UpdateReels(seat);
    UpdateHoldLamps(seat);
    if (m_spec.own)
        UpdateButtons();
    if (m_spec.mirrorBase)
        UpdateMirror(seat);
    UpdateAnimators(seat);
    ShowCoinValue(m_table->GetCoinIndex());
    if (m_spec.tray)
        UpdateTray();
}

void CMLSlotDisplay::UpdateCounters(long seat)
{
    CMLSlotClientPlayer* p = m_table->Player(seat);
    // While the reels turn to a round's result the counters keep what they
    // showed: the result is shown when the reels have stopped on it. A
    // round's first spin brings no result, and the bet it took ("Bet max",
    // "Old bet") shows at once.
    if (!p || (p->IsSpinning() && p->spinState == 0))
        return;
    // With no current bet, a round in play or a replay shows the old bet instead: bet 0 and oldBet
    // 3 give 3 during a round and 0 outside it.
    const long bet = p->bet != 0 ? p->bet : (p->playing || IsReplaying() ? p->oldBet : 0);
    const long values[3] = { p->winAmount, bet, p->credits };
    // A flashing counter and credits still counting are left alone. Their target is compared again
    // at the next update, so a value skipped now is set then.
    for (long i = 0; i < 3; ++i) {
        MLSLOTCOUNTER* counter = m_counters[i].get();
        if (counter && !counter->IsFlashing() && counter->GetTarget() != values[i]
            && !(i == kCredits && counter->IsCounting()))
            counter->SetCounter(values[i], 1);
    }
}

// Shows the outcome for the seat of the last Update. Without a paid win the counters just take the
// new values, and the game-over mark is set if a round is being played. With one, the new values
// are set before Flash begins, because UpdateCounters passes over flashing counters.
void CMLSlotDisplay::ShowWin()
{
    CMLSlotClientPlayer* p = m_table->Player(m_seat);
    if (!p)
        return;
    if (p->ShownWin() <= 0) {
        UpdateCounters(m_seat);
        m_gameOver = p->playing ? 1 : 0;
        return;
    }
    if (m_counters[kWin])
        m_counters[kWin]->SetCounter(p->winAmount, 1);
    // The credits count up from what they were after the flash.
    if (m_counters[kCredits])
        m_counters[kCredits]->SetCounter(p->credits, 1);
    for (long i = 0; i < 3; ++i)
        if (m_counters[i])
            m_counters[i]->Flash(i == kCredits ? 1 : 0);
}

// Each reel control is a window onto the same strip of cards, and turning a reel only moves the
// clip. An empty seat shows position 0.
void CMLSlotDisplay::UpdateReels(long seat)
{
    CMLSlotClientPlayer* p = m_table->Player(seat);
    if (!m_strip || m_cardHeight <= 0)
        return;
    const long width = static_cast<long>(m_strip->width);
    for (long i = 0; i < kQ7Reels; ++i) {
        CControlBase* control = m_dialog.GetCtrl(m_spec.reelBase + i);
        if (!control)
            continue;
        const long y = p ? p->reels[i].GetPosition() : 0;
        if (y == m_reelY[i])
            continue;
        // -1 stands for not drawn: the strip has to be attached to the control, at first use,
        // after a change of seat or after the pay table stood over the reels.
        if (m_reelY[i] == -1)
            control->SetBitmap(m_strip, m_strip, m_strip, m_strip);
        m_reelY[i] = y;
        // Three cards are visible. With cards 60 high, position 120 shows the strip from y = 120
        // to 300.
        CRect clip(0, y, width, y + 3 * m_cardHeight);
        control->SetBkgClip(&clip);
        control->Validate();
    }
}

void CMLSlotDisplay::UpdateHoldLamps(long seat)
{
    const CMLSlotClientPlayer* p = m_table->Player(seat);
    const long look = m_table->GetHoldLook(seat);
    for (long i = 0; i < kQ7Reels; ++i) {
        m_holdLamps[i].ShowHoldFlag(p && p->holds[i]);
        m_holdLamps[i].SetLook(look);
    }
}

void CMLSlotDisplay::UpdatePaytable(long seat)
{
    if (!m_spec.paytable)
        return;
    CMLSlotPaytable* table = m_table->Paytable(seat);
    // The table stands over the reels at once: no slide between them.
    if (table && table->IsShown() && table->IsSliding())
        table->SlideDone();
    const long shown = table && table->IsShown() && !table->IsSliding() ? 1 : 0;
    if (!shown && m_paytableShown) {
        // The reels under the table are drawn again.
        for (long& y : m_reelY)
            y = -1;
    }
    m_paytableShown = shown;
    if (shown) {
        // One bit for each lamp: columns 1 to 5 use bits 0 to 4 and rows 1 to 14 bits 5 to 18.
        // Column 3 with row 1 gives 4 + 32 = 36. The picture is drawn again only when this mask
        // differs from the one drawn last.
        long lamps = 0;
        for (long column = 1; column <= 5; ++column)
            lamps |= table->IsColumnLit(column) ? 1L << (column - 1) : 0;
        for (long row = 1; row <= 14; ++row)
            lamps |= table->IsRowLit(row) ? 1L << (4 + row) : 0;
        if (lamps != m_payLamps)
            DrawPaytable(lamps);
    }
    SetVisible(m_spec.paytable, shown);
}

// Composes the table from two pictures of the same layout: the dark one as a whole, then the lit
// one's piece over each lamp that is on. Starting from dark each time is what puts out lamps that
// are no longer lit.
void CMLSlotDisplay::DrawPaytable(long lamps)
{
    CControlBase* control = m_dialog.GetCtrl(m_spec.paytable);
    if (!control || !m_payDark || !m_payLit)
        return;
    long w = 0, h = 0;
    control->GetSize(w, h);
    if (!m_payPicture) {
        m_payPicture = std::make_unique<CBitmap>();
        if (!m_payPicture->CreateRGB(w, h, 24, 8, 8, 8, 16, 8, 0, 0)) {
            m_payPicture.reset();
            return;
        }
        control->SetBitmap(m_payPicture.get(), m_payPicture.get(), m_payPicture.get(), m_payPicture.get());
    }
    // Recorded only once the picture exists. If it could not be made, the mask still differs and
    // the next update tries again.
    m_payLamps = lamps;
    m_payPicture->Blt(m_payDark, 0, 0, 0, 0, w, h, 0, 0, 0);
    long tableX = 0, tableY = 0;
    control->GetPos(tableX, tableY);
    for (long column = 1; column <= 5; ++column)
        if (lamps & (1L << (column - 1)))
            CopyLamp(m_spec.paytable + column, tableX, tableY);
    for (long row = 1; row <= 14; ++row)
        if (lamps & (1L << (4 + row)))
            CopyLamp(m_spec.rowBase + row - 1, tableX, tableY);
    m_payPicture->changed = 1;
    control->Validate();
}

// The lamp's place is taken relative to the table and used for both source and target. With the
// table at (40, 30) and a lamp at (100, 90), the piece at (60, 60) is copied to (60, 60), so the
// lit picture must line up with the dark one. m_payPicture must exist already.
void CMLSlotDisplay::CopyLamp(long id, long tableX, long tableY)
{
    CControlBase* lamp = m_dialog.GetCtrl(id);
    if (!lamp)
        return;
    long x = 0, y = 0, w = 0, h = 0;
    lamp->GetPos(x, y);
    lamp->GetSize(w, h);
    m_payPicture->Blt(m_payLit, x - tableX, y - tableY, x - tableX, y - tableY, w, h, 0, 0, 0);
}

void CMLSlotDisplay::UpdateButtons()
{
    for (long id : kOwnButtons) {
        // The handle in motion keeps its lit look: its frames show on it.
        const long moving = id == kQ7CtlHandle && m_table->IsHandleMoving();
        xQ7SetEnabled(m_dialog.GetCtrl(id), moving || m_table->IsButtonEnabled(id));
    }
    xQ7SetEnabled(m_dialog.GetCtrl(kQ7CtlLeave), m_table->IsButtonEnabled(kQ7CtlLeave));
    // The arrow blinks for as long as the pay table button can be used.
    BlinkPaytableArrow(m_table->IsButtonEnabled(kQ7CtlPaytable));
}

// Without a blink delay, as in windows that are not the player's own, this does nothing. The
// running state is compared first so that repeated updates do not start the timer again.
void CMLSlotDisplay::BlinkPaytableArrow(long on)
{
    if (!m_arrowBlinkMs || (on ? 1 : 0) == m_arrowTimer.IsRunning())
        return;
    if (on) {
        m_arrowTimer.Start(m_arrowBlinkMs);
        return;
    }
    m_arrowTimer.Stop();
    // The timer may have stopped while the arrow was showing, so it is hidden explicitly.
    SetVisible(m_spec.paytable + kArrowOffset, 0);
}

void CMLSlotDisplay::UpdateMirror(long seat)
{
    for (long offset : { CMLSlotClient::kMirrorSpin, CMLSlotClient::kMirrorBetOne, CMLSlotClient::kMirrorBetMax,
             CMLSlotClient::kMirrorInsert, CMLSlotClient::kMirrorCashOut, CMLSlotClient::kMirrorPaytable })
        SetVisible(m_spec.mirrorBase + offset, m_table->IsMirrorShown(seat, offset));
}

// Shows not in this window's m_spec.animators mask are ignored. The new state is recorded before
// the script is consulted, so a show the script lacks is not looked up again at each update.
void CMLSlotDisplay::SetAnimator(long which, long on)
{
    if (!(m_spec.animators & (1L << which)) || m_animatorOn[which] == on)
        return;
    m_animatorOn[which] = on;
    CControlAnimator& animator = m_animators[which];
    if (on) {
        // For example "GameOver1100" for the game-over show of window 1100.
        const std::string item = std::string(kAnimatorNames[which]) + std::to_string(m_spec.windowId);
        animator.Setup(&m_dialog, m_script, item.c_str(), kAnimatorLeast, kAnimatorGreatest);
        // A show the script lacks stays dark; the machine plays on.
        animator.Start();
        return;
    }
    // Stopping can leave the show's controls lit, so they are hidden here. kAttract and kThird
    // both use the eight bulbs; the other shows have one sign each.
    animator.Stop();
    const long base = m_spec.windowId + kMarqueeOffset;
    switch (which) {
    case kAttract:
    case kThird:
        for (long i = 0; i < kBulbs; ++i)
            SetVisible(base + i, 0);
        break;
    case kSecond:
        SetVisible(base + kSignWin, 0);
        break;
    case kFourth:
        SetVisible(base + kSignInsert, 0);
        break;
    default:
        SetVisible(base + kSignOver, 0);
        break;
    }
}

void CMLSlotDisplay::UpdateAnimators(long seat)
{
    CMLSlotClientPlayer* p = m_table->Player(seat);
    const bool still = p && !p->IsSpinning();
    // The game-over mark lasts until the reels turn again, a new bet is placed or the seat has no
    // player.
    if (!still || p->bet > 0)
        m_gameOver = 0;
    const bool won = still && p->ShownWin() > 0;
    const bool empty = still && p->credits == 0 && p->bet == 0 && !won;
    const bool over = still && m_gameOver && !won;
    // Off first: the bulbs and the sign's place are shared.
    const long want[kAnimators] = { empty && !over, won, won, empty && !over, over };
    for (long which = 0; which < kAnimators; ++which)
        if (!want[which])
            SetAnimator(which, 0);
    for (long which = 0; which < kAnimators; ++which)
        if (want[which])
            SetAnimator(which, 1);
}

// The index is remembered only after both the plaque and the picture were found, so a failed
// look-up is tried again at the next update. The bounds keep the index inside the four pictures.
void CMLSlotDisplay::ShowCoinValue(long index)
{
    if (!m_made || !m_script || index < 0 || index > 3 || index == m_coinValueShown)
        return;
    CControlBase* plaque = m_dialog.GetCtrl(m_spec.windowId + kCoinValueOffset);
    CBitmap* picture = m_script->GetBm(kCoinValuePictures[index]);
    if (!plaque || !picture)
        return;
    m_coinValueShown = index;
    plaque->SetBitmap(picture, picture, picture, picture);
    plaque->Validate();
}

// `ms` is the time between changes, and 0 turns the sign off. The sign shows at once and the first
// tick hides it; a call during a blink replaces the old one.
void CMLSlotDisplay::BlinkCashoutSign(unsigned long ms)
{
    m_signTimer.Stop();
    SetVisible(kCashoutSign, ms ? 1 : 0);
    if (!ms)
        return;
    m_signTimer.SetTick([this] {
        CControlBase* sign = m_dialog.GetCtrl(kCashoutSign);
        SetVisible(kCashoutSign, sign && sign->GetPendingState() == XGUI_HIDDEN ? 1 : 0);
    });
    m_signTimer.Start(ms);
}

// Redraws the tray with the coins as they are now. When the last coin is gone one more pass hides
// the tray, and after that the updates return early.
void CMLSlotDisplay::UpdateTray()
{
    CControlBase* tray = m_dialog.GetCtrl(m_spec.tray);
    CCashout& cashout = m_table->Cashout();
    CBitmap* strip = m_table->CoinStrip();
    const bool falling = !cashout.Coins().empty() && strip;
    if (!tray || (!falling && !m_trayShown))
        return;
    if (!falling) {
        SetVisible(m_spec.tray, 0);
        m_trayShown = 0;
        return;
    }
    long w = 0, h = 0;
    tray->GetSize(w, h);
    // Made at the first falling coin and kept for later cash-outs. The control only refers to it,
    // so Destroy detaches it before freeing it.
    if (!m_trayPicture) {
        m_trayPicture = std::make_unique<CBitmap>();
        if (w <= 0 || h <= 0 || !m_trayPicture->CreateRGB(w, h, 24, 8, 8, 8, 16, 8, 0, 0)) {
            m_trayPicture.reset();
            return;
        }
        tray->SetBitmap(m_trayPicture.get(), m_trayPicture.get(), m_trayPicture.get(), m_trayPicture.get());
    }
    CBitmap& picture = *m_trayPicture;
    // The tray's floor in the cabinet's plate colour.
    const uint8_t floor[3] = { kTrayRed, kTrayGreen, kTrayBlue };
    const long shifts[3] = { picture.redShift, picture.greenShift, picture.blueShift };
    // The whole floor is painted again each time, which removes the coins at their former places.
    // Rows are stepped by the pitch, as it may be wider than the pixels of a row.
    for (uint32_t y = 0; y < picture.height; ++y) {
        uint8_t* row = picture.data + static_cast<size_t>(y) * static_cast<size_t>(picture.pitch);
        for (uint32_t x = 0; x < picture.width; ++x)
            for (long c = 0; c < 3; ++c)
                row[x * 3 + static_cast<uint32_t>(2 - shifts[c] / 8)] = floor[c];
    }
    picture.changed = 1;
    const CCashout::TParams& p = cashout.Params();
    // Keeps the division and remainder below from dividing by zero.
    const long perRow = p.framesPerRow > 0 ? p.framesPerRow : 1;
    // The frame number is turned into a column and a row of the strip: frame 10 with 8 per row and
    // frames of 40 by 40 is column 2, row 1, so it is read from (80, 40). The coin's x and y are
    // already relative to the tray.
    for (const CCashout::TCoin& coin : cashout.Coins())
        picture.Blt(strip, (coin.frame % perRow) * p.frameWidth, (coin.frame / perRow) * p.frameHeight, coin.x, coin.y,
            p.frameWidth, p.frameHeight, 1, 0, 0);
    SetVisible(m_spec.tray, 1);
    m_trayShown = 1;
    tray->Validate();
}
