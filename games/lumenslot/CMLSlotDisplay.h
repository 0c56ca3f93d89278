#pragma once
// One machine window of the poker reel table: the large window of the
// player's own machine, or one of the three small windows that show the
// seats around the shown seat (left, centre, right). It draws the machine
// of the seat it is bound to from that seat's client player: the three
// digit counters, the five reels scrolling the strip of card faces, the
// hold lamps, the lit parts of the pay table and, on the large window, the
// player's buttons as the table allows them.
//
// The machine's state (reel motion, pay table lights, credits) lives in the
// seat's client player and the table, so a window rebound to another seat
// shows that seat's machine as it stands, mid-spin included.
//
// Ownership: the window and its counters are the display's; the table, the
// script and the strip are lent and outlive it.

#include <memory>

#include "CAnimation.h"
#include "CMLSlotHoldLamp.h"
#include "MLSLOTCOUNTER.h"
#include "common/core/CControlAnimator.h"
#include "common/game/machine/CRoleTimer.h"
#include "common/game/machine/CMachinePartOwner.h"
#include "corekit/gui/CDialog.h"

class CBitmap;
class CControlBase;
class CMLSlotClient;
class CResData;

// What a machine window has (0: none of it).
struct TQ7WindowSpec {
    long windowId;
    long counterBase; // resource strings c to c + 8 name the counters' items
    long paytable; // the pay table control g; columns g + 1 to g + 5
    long rowBase; // the rows of win ids 1 to 14
    long reelBase; // the five reel controls
    long holdLampBase; // the five hold lamps (CMLSlotHoldLamp)
    long own; // the player's buttons
    long tray; // the cash-out coins' tray control
    // Resource strings naming the animation items of a coin and of a bill
    // going into the machine and of its handle.
    long coinString;
    long billString;
    long handleString;
    // The base b of the buttons that mirror another player's (b + the
    // table's mirror offsets).
    long mirrorBase;
    // The light shows of the marquee the window has, a bit each of
    // CMLSlotDisplay::EAnimator.
    long animators;
};

// A button enabled or disabled, redrawn only when that changes: a pressed or
// highlighted button counts as enabled, so the pointer's states survive.
void xQ7SetEnabled(CControlBase* control, long enabled);

class CMLSlotDisplay : public CMachinePartOwner, public CAnimationOwner {
public:
    enum ECounter : long { kWin = 0, kBet = 1, kCredits = 2 };
    // The marquee's light shows (items "<name><window id>" of the script):
    // attract and fourth while the machine has neither credits nor bet,
    // second and third after a win, game over after a round without one.
    enum EAnimator : long { kAttract = 0, kSecond = 1, kThird = 2, kFourth = 3, kGameOver = 4, kAnimators = 5 };
    static constexpr long kAllAnimators = (1 << kAnimators) - 1;

    CMLSlotDisplay(const TQ7WindowSpec& spec, CMLSlotClient* table);
    ~CMLSlotDisplay() override;
    CMLSlotDisplay(const CMLSlotDisplay&) = delete;
    CMLSlotDisplay& operator=(const CMLSlotDisplay&) = delete;

    // 1, or 0 with the reason in the current error.
    long Create(CResData* script, TWinCallback callback, CBitmap* strip, long cardHeight);
    void Destroy();
    void Show(long show);
    long IsShown() const { return m_shown; }
    // Draws the machine of `seat` (-1: none bound).
    void Update(long seat);
    // The result of the bound seat: the counters take it and flash.
    void ShowWin();
    // Money put into the bound seat's machine: a coin drops into it, or a
    // bill slides in.
    void ShowMoneyInsert(long coin);
    // Pulls the handle: 1 when the window has one (the table hears of the
    // end through HandlePulled), else 0.
    long PullHandle();
    CAnimation* CoinAnimation() { return m_coinIn.get(); }
    CAnimation* BillAnimation() { return m_billIn.get(); }
    CAnimation* HandleAnimation() { return m_handle.get(); }
    long GetSeat() const { return m_seat; }
    long GetWindowId() const { return m_spec.windowId; }
    // The plaque of the table's coin value (index 0 to 3: 25c, 50c, $1, $5).
    void ShowCoinValue(long index);
    long GetCoinValueShown() const { return m_coinValueShown; }
    // The cash-out sign blinks every `ms` (0: hidden).
    void BlinkCashoutSign(unsigned long ms);
    long IsCashoutSignBlinking() const { return m_signTimer.IsRunning(); }
    // The arrow at the pay table's button blinks while the table may be
    // looked at (own machine only).
    long IsPaytableArrowBlinking() const { return m_arrowTimer.IsRunning(); }
    long IsAnimatorOn(long which) const { return which >= 0 && which < kAnimators ? m_animatorOn[which] : 0; }
    CDialog& Dialog() { return m_dialog; }
    MLSLOTCOUNTER* Counter(long which) { return which >= 0 && which < 3 ? m_counters[which].get() : nullptr; }
    // The strip's y a reel shows at its top (-1 before it is drawn).
    long GetReelY(long reel) const { return reel >= 0 && reel < 5 ? m_reelY[reel] : -1; }
    // A reel's hold lamp (null when the window has none).
    const CMLSlotHoldLamp* HoldLamp(long reel) const
    {
        return reel >= 0 && reel < 5 && m_holdLamps[reel].IsMade() ? &m_holdLamps[reel] : nullptr;
    }

    // CMachinePartOwner (the counters ask).
    CDialog* GetPartDialog() override { return m_made ? &m_dialog : nullptr; }
    long IsReplaying() override;
    long PlaySample(long, long) override { return 1; }
    long StopSample(long, long) override { return 1; }
    long ReelsStopped() override { return 1; }
    // CAnimationOwner: the coin, once in, goes out of sight.
    void AnimationEnded(CAnimation* animation, long quiet) override;

private:
    void SetVisible(long id, long show);
    void UpdateCounters(long seat);
    void UpdateReels(long seat);
    void UpdateHoldLamps(long seat);
    void UpdatePaytable(long seat);
    void UpdateButtons();
    void UpdateMirror(long seat);
    void UpdateAnimators(long seat);
    void SetAnimator(long which, long on);
    void BlinkPaytableArrow(long on);
    void UpdateTray();
    // The animation of the item named by a resource string; 1, or 0 with
    // the reason.
    long CreateAnimation(CResData* script, long string, std::unique_ptr<CAnimation>* out);
    long CreateHandle(CResData* script);
    // Draws the pay table with these columns (bits 0-4) and rows (bits 5-18) lit.
    void DrawPaytable(long lamps);
    void CopyLamp(long id, long tableX, long tableY);

    TQ7WindowSpec m_spec;
    CMLSlotClient* m_table;
    CDialog m_dialog;
    long m_made = 0;
    long m_shown = 0;
    long m_seat = -1;
    CBitmap* m_strip = nullptr;
    long m_cardHeight = 0;
    std::unique_ptr<MLSLOTCOUNTER> m_counters[3];
    long m_reelY[5] = { -1, -1, -1, -1, -1 };
    CMLSlotHoldLamp m_holdLamps[5];
    // The tray's picture, the coins drawn into it each frame they fall.
    std::unique_ptr<CAnimation> m_coinIn;
    std::unique_ptr<CAnimation> m_billIn;
    // The handle rests on frame 0; its dark look is shown while it cannot
    // be pulled.
    std::unique_ptr<CAnimation> m_handle;
    std::unique_ptr<CBitmap> m_trayPicture;
    long m_trayShown = 0;
    // The pay table drawn from its dark and lit pictures (the script's):
    // the lit columns and rows are cut from the lit one at the places of
    // their controls, which stay hidden.
    CBitmap* m_payDark = nullptr;
    CBitmap* m_payLit = nullptr;
    std::unique_ptr<CBitmap> m_payPicture;
    long m_paytableShown = 0;
    long m_payLamps = -1; // the lit columns and rows drawn, a bit each
    CResData* m_script = nullptr;
    CControlAnimator m_animators[kAnimators];
    long m_animatorOn[kAnimators] = {};
    // A round ended without a win: "GAME OVER" until the next play.
    long m_gameOver = 0;
    long m_coinValueShown = -1;
    CRoleTimer m_signTimer;
    CRoleTimer m_arrowTimer;
    unsigned long m_arrowBlinkMs = 0;
};
