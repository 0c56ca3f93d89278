#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The picture of one machine of a reel machine table: its digit counters,
// its reels, the frame animations of the game's script (cash-out coins,
// money insert, handle pulls) and the lamps of the table's dialog that
// belong to its place (bet lamps, win lamps, logo, insert-money sign,
// paytable lamps, win buttons). The table decides which machine stands at
// which place of the window: 0 none (parked outside the window at 900, 700),
// 1 left, 2 right, 3 middle.
//
// Animation ids: the animation with id N is the script item named by
// resource string N; ids run from 10600 up without gaps. 10600 and 10601 are
// the two cash-out coins, 10606 the middle handle, 10607 the left handle.
// Reports to the machine: 10598 the cash-out coins have fallen, 10599 the
// reels have stopped.
//
// Every periodic role (logo, insert-money sign, paytable, win lamp, win
// buttons, the random start) runs on a timer of its own, so roles given the
// same delay by the script never serve or stop each other.
//
// A game whose machine shows something else than reels (video poker's
// cards) makes the screen without reels and derives from it: the place
// steps, the lamps that differ and the per-pass step are virtual.
//
// Ownership: counters, reels and animations are the screen's; the site (the
// client table), the sample set and the script are lent.

#include <memory>
#include <vector>

#include "common/game/machine/CAnimationControl.h"
#include "common/game/machine/CMachinePartOwner.h"
#include "common/game/machine/CRoleTimer.h"

class CCounters;
class CDialog;
class CReelAnimation;
class CResData;
class CSampleContainer;

// What a machine screen asks of its table and machine.
class CMachineScreenSite {
public:
    virtual ~CMachineScreenSite() = default;
    virtual CDialog* GetScreenDialog() = 0;
    // 0 when the dialog has no such control (a missing control is skipped).
    virtual long SetControlVisible(long id, long show) = 0;
    virtual long IsControlVisible(long id) = 0;
    // Shows the hidden and hides the shown of the controls first .. first +
    // count - 1 (a row of lamps that blink together). A site that draws may
    // record them as one area, so that the screen draws and copies one
    // rectangle for the row instead of one for each lamp.
    virtual long ToggleControls(long first, long count)
    {
        for (long id = first; id < first + count; ++id)
            SetControlVisible(id, IsControlVisible(id) ? 0 : 1);
        return 1;
    }
    virtual long IsReplaying() = 0;
    virtual long PlayMachineSample(
        CSampleContainer* samples, long sample, long skipWhileReplaying, long wait, long force, long loop)
        = 0;
    virtual long PlayButtonSound() = 0;
    virtual long IsOwnMachine(long machine) = 0;
    // Coins in the machine and staked on the next spin.
    virtual long GetMachineCoins(long machine) = 0;
    virtual long GetMachineBet(long machine) = 0;
    // The bet of the machine's last spin.
    virtual long GetMachineLastBet(long) { return 0; }
    // The screen's reports (10598, 10599) and the end of the win-button flash.
    virtual long MachineReport(long machine, long id) = 0;
    virtual long MachineUpdateButtons(long machine) = 0;
};

constexpr long kScreenOffWindow = 0;
constexpr long kScreenLeft = 1;
constexpr long kScreenRight = 2;
constexpr long kScreenMiddle = 3;
constexpr long kScreenParkX = 900;
constexpr long kScreenParkY = 700;

constexpr long kAnimFirstId = 10600;
constexpr long kAnimCoin1 = 10600;
constexpr long kAnimCoin2 = 10601;
constexpr long kAnimHandleMiddle = 10606;
constexpr long kAnimHandleLeft = 10607;
constexpr long kReportCashoutDone = 10598;
constexpr long kReportReelsStopped = 10599;

class CMachineScreen : public CMachinePartOwner {
public:
    // The money-in lists are the machine's four animation ids (lent);
    // reels 0: a screen without reels.
    CMachineScreen(CMachineScreenSite* site, long machine, long placement, CSampleContainer* samples, long moneyInStyle,
        const long* middleMoneyIn, const long* leftMoneyIn, long reels = 3);
    ~CMachineScreen() override;
    CMachineScreen(const CMachineScreen&) = delete;
    CMachineScreen& operator=(const CMachineScreen&) = delete;

    virtual long Init(CResData* script);
    virtual long StartLogos();
    virtual long SetPosition(long placement);
    long GetPlacement() const { return m_placement; }
    long RefreshAnimations();
    long StartAnimation(long id, long style);
    long StopAnimation(long id);
    long ShowAnimation(long id);
    long HideAnimation(long id);
    long IsAnimating(long id);
    long StartCashout(long coins);
    void StopCashout();
    long SetCounters(long bet, long credits, long win, long instant);
    long StartSpin();
    long SetReelStops(const long* stops, long count);
    virtual long ShowBetLamps(long bet);
    virtual long ShowWin(long winId);
    long StartWinFlash(long winId);
    long StopWinFlash();
    long StartWinBtnFlash(long flag);
    virtual long HideInsertMoney();
    virtual long Reset();
    // One pass of the loop (the machine's handler); nothing on a reel machine.
    virtual long Handler() { return 1; }
    // Every lamp control of a place (for the table to put out where no
    // machine stands): the three-reel slot's, with this screen's bet lamps.
    virtual std::vector<long> Lamps(long placement) const;
    // The bet lamps of a place: lamp base + b shows a bet of b, for b from
    // lowest to highest; highest below lowest: the place has none. A game
    // whose window uses those ids for something else names its own.
    void SetBetLamps(long placement, long base, long lowest, long highest);

    // CMachinePartOwner
    CDialog* GetPartDialog() override;
    long IsReplaying() override;
    long PlaySample(long sample, long loop) override;
    long StopSample(long sample, long repeat) override;
    long ReelsStopped() override;

    CCounters* GetCounters() { return m_counters.get(); }
    CReelAnimation* GetReels() { return m_reels.get(); }
    CAnimationControl* FindAnimation(long id);
    long GetCoinsDropped() const { return m_coinsDropped; }
    long GetCurrentX() const { return m_currentX; }
    long GetCurrentY() const { return m_currentY; }
    long IsWinFlashing() const { return m_winFlashing; }
    long IsWinBtnFlashing() const { return m_winBtnTimer.IsRunning(); }

    // The lamps of a place, as ids of the table's dialog.
    static long WinLampBase(long placement);
    static long LogoId(long placement);
    static long InsertMoneyId(long placement);
    // Every lamp control of a place: logo, pay table, bet lamps, the
    // insert-money sign and the win buttons.
    static std::vector<long> PlaceLamps(long placement);

protected:
    // The bet lamps of a place: lamp base + b shows a bet of b, for the
    // bets lowest .. highest that the place has lamps for.
    struct TBetLamps {
        long base;
        long lowest;
        long highest;
    };
    // By place; the right one shows only its first lamp, 328.
    TBetLamps m_betLamps[4] = { { 0, 1, 0 }, { 320, 1, 3 }, { 327, 1, 1 }, { 300, 1, 3 } };
    // The win buttons of a place, which flash after a win.
    virtual const std::vector<long>& WinButtons(long placement) const;
    // A game's own screen names itself in the error texts, reads further
    // items of the data chunk (entered) and may do without a logo.
    virtual const char* Name() const { return "CVZScreen"; }
    virtual long ReadItems(CResData*) { return 1; }
    virtual long ReadsLogo() const { return 1; }
    // The reels the screen makes in Init (not yet created from the script):
    // a game with pictures of its own for the reels gives its own kind.
    virtual std::unique_ptr<CReelAnimation> MakeReels(long count);
    // The counters, animations and reels are made (the end of Init).
    virtual long PartsMade() { return 1; }
    // The periodic roles, each on its own timer.
    virtual void InsertMoneyTick();
    virtual void PaytableTick();
    virtual void WinFlashTick();
    virtual void WinBtnTick();
    virtual void LogoTick();
    void Visible(long id, long show);
    void Toggle(long id);
    long Coins();

    CMachineScreenSite* m_site;
    long m_machine;
    long m_placement = kScreenOffWindow;
    // What the screen reports when the last cash-out coin has fallen.
    long m_cashoutReport = kReportCashoutDone;
    // The script item of the pay table's light show on an empty machine.
    const char* m_paytableItem = "PaytableDelay";

private:
    static void OnAnimationEnd(void* screen, CAnimationControl* animation, long reason);
    void AnimationEnded(CAnimationControl* animation, long reason);
    void CoinEnded(CAnimationControl* coin);
    void MoveToPlace(CAnimationControl* animation);
    void StartTick();
    long IsMoneyIn(long id) const;
    void Unstart(CAnimationControl* animation);

protected:
    CSampleContainer* m_samples;
    long m_moneyInStyle;
    long m_middleMoneyIn[4] = {};
    long m_leftMoneyIn[4] = {};
    std::unique_ptr<CCounters> m_counters;
    std::unique_ptr<CReelAnimation> m_reels;
    long m_reelCount;
    long m_winLampLit = 0;
    long m_winFlashing = 0;
    long m_winId = 0;
    long m_winFlashDelay = -1;
    long m_lampCountdown = 0;
    long m_insertMoneyDelay = -1;
    long m_paytableDelay = -1;
    long m_winBtnFlashDelay = -1;
    long m_winBtnFlashTimes = -1;
    long m_logoDelay = -1;
    long m_coinsToDrop = 0;
    long m_coinsDropped = 0;
    long m_cashoutSpread = 0;
    long m_cashoutX = 0;
    long m_placeX[4] = { kScreenParkX, -1, -1, -1 };
    long m_placeY[4] = { kScreenParkY, -1, -1, -1 };
    long m_currentX = kScreenParkX;
    long m_currentY = kScreenParkY;
    std::vector<std::unique_ptr<CAnimationControl>> m_animations;
    std::vector<CAnimationControl*> m_started;
    CRoleTimer m_startTimer;
    CRoleTimer m_logoTimer;
    CRoleTimer m_insertMoneyTimer;
    CRoleTimer m_paytableTimer;
    CRoleTimer m_winFlashTimer;
    CRoleTimer m_winBtnTimer;
    long m_winBtnTicks = 0;
    long m_winBtnSaved = 0;
};

COMMON_PUBLIC_END
