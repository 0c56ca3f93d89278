#pragma once
// The picture of one four-reel slot machine: the shared machine screen
// (counters, reels, coins) with the four-reel slot's lamps. Five bet lamps
// and thirteen win lamps; after a win a running light goes over the bet
// lamps until it stands on the last spin's bet, another over the win lamps
// until it stands on the win, and then the two lamps flash together. A
// machine without coins runs the light over the win lamps, a step at every
// insert-money tick, and blinks its signs and win buttons; its bet lamps
// stay dark, as its bet is.
//
// Lamp ids of the table's dialog, by place (left, right, middle):
//   bet lamps of bet b      330 + b, none, 300 + b
//   win lamps of win id w   none, none, 310 + w
//   win buttons             none, 162 and 163, 186 184 183 185
//   blinking signs          381, 373, 372 and 382 (371 left goes out with
//                           the left bet lamps)
//
// Every machine keeps its own runs: one machine's running light never holds
// up another machine's flash or signs.

#include <memory>
#include <vector>

#include "common/game/machine/CMachineScreen.h"

class CX3QScreen : public CMachineScreen {
public:
    CX3QScreen(CMachineScreenSite* site, long machine, long placement, CSampleContainer* samples, long moneyInStyle,
        const long* middleMoneyIn, const long* leftMoneyIn);
    ~CX3QScreen() override;

    long StartLogos() override { return 1; }
    long SetPosition(long placement) override;
    long ShowBetLamps(long bet) override;
    long ShowWin(long winId) override;
    // The insert-money sign keeps blinking while the coins go in.
    long HideInsertMoney() override { return 1; }
    std::vector<long> Lamps(long placement) const override;

    // One step of the running light over the bet lamps of a place (left or
    // middle; `kind` 1 after a win, 0 idle): 1 running, 0 finished (it
    // stands on the last bet after at least the script's count of steps).
    long BetLampRun(long place, long kind);
    // The same over the thirteen win lamps of the middle place, ending on
    // the win id.
    long WinLampRun(long place, long kind);
    // One step of the flash of the win lamp and the last bet's lamp: lit two
    // steps, dark one.
    long WinFlashStep(long place);

    // Whether a light still runs after a win (the flash and the signs wait).
    long IsRunning() const { return m_betRunResult || m_winRunResult; }
    long GetBetRunPosition(long place) const;
    long GetWinRunPosition() const { return m_winRun.position; }

    // The reels' frames by symbol: the strip picture shows symbol 0 at frame
    // 43, 1 at 23, 2 at 15, 3 at 7, 4 at 3 and 5 at 11.
    static long FrameOfSymbol(long symbol);

protected:
    const char* Name() const override { return "CX3QScreen"; }
    long ReadItems(CResData* script) override;
    long ReadsLogo() const override { return 0; }
    std::unique_ptr<CReelAnimation> MakeReels(long count) override;
    long PartsMade() override;
    void InsertMoneyTick() override;
    void PaytableTick() override;
    void WinFlashTick() override;
    void WinBtnTick() override;

private:
    struct TRun {
        long position = 0;
        long steps = 0;
    };
    long Run(TRun& run, long& lastKind, long kind, long first, long count, long times, long target);
    void WinRunTick();
    long LastBet();

    long m_winRunDelay = -1;
    long m_winRunTimes = -1;
    long m_betRunTimes = -1;
    long m_digitsFlashDelay = -1;
    long m_digitsFlashTimes = -1;
    // The bet light of the left and the middle place, and the run kind both
    // share; the win light.
    TRun m_betRun[2];
    long m_betRunKind = 0;
    TRun m_winRun;
    long m_winRunKind = 0;
    long m_betRunResult = 0;
    long m_winRunResult = 0;
    long m_btnSteps = 0;
    long m_btnPhase = 0;
    long m_placing = 0;
    CRoleTimer m_winRunTimer;
};
