#pragma once
// One machine of the pirate slot as a client sees it: the shared machine
// client with four coins of bet, a rebet, the spin result's bonus items and
// bonus coins, the mega-jackpot win and the table's counting jackpot text.
// The server decides every result; the machine only shows it.
//
// Without a screen (bot mode, the headless tests) the result sequence ends
// as soon as the result is read: the reels stop at once, the win is counted
// and the flying bonus item lands at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CPaytable.h"
#include "CZw2Show.h"
#include "GameTables.h"
#include "common/game/machine/CMachineClientMachine.h"
#include "common/game/machine/CRoleTimer.h"

class CVzMachineClientTable;

// The controls of a machine's window.
enum : long {
    kZw2CtlSpin = 150,
    kZw2CtlBetOne = 151,
    kZw2CtlBetMax = 152,
    kZw2CtlInsert = 157,
    kZw2CtlHandle = 158,
    kZw2CtlCashOut = 159,
    kZw2CtlMegaNotice = 165,
    kZw2CtlRebet = 190,
    kZw2CtlJackpotScroll = 321,
    kZw2CtlJackpotText = 371,
    kZw2CtlBonusMark = 372, // reel 1; reels 2 and 3 follow
    kZw2CtlBonusNotice = 375,
    kZw2CtlPanel = 376, // the reels' pays; the title and the bonus pays follow
    kZw2CtlRoller = 379, // rides on the lower edge of the panel that shows
};

// The parrot's animations: flying in, resting on the cabinet, stretching
// its wings.
constexpr long kZw2AnimParrotFly = 10608;
constexpr long kZw2AnimParrotRest = 10609;
constexpr long kZw2AnimParrotIdle = 10610;
// The mega jackpot's fireworks: gold, red and blue.
constexpr long kZw2AnimFireworks[3] = { 10611, 10612, 10613 };

// The current chip when none is chosen.
constexpr long kZw2NoChip = 5;

class CClientMachine : public CMachineClientMachine, private CZw2ShowSite {
public:
    CClientMachine(CVzMachineClientTable* table, long index);
    ~CClientMachine() override;

    long Clear() override;
    long MachineHandler() override;
    long ProcessMessage(CCommNode* node) override;
    long BetOneClick() override;
    long RepeatLastBet() override;
    long MoneyInsertedLocal() override;
    long CashOutClick() override;
    long UpDateButtons() override;
    long AnimationCallback(long id) override;

    // Bet max runs at the next pass of the game handler.
    long BetMaxClick();
    long SpinClick(long handlePull);
    long MegaJackpotClick();

    // The mega jackpot's size from the table: the text counts up to a
    // bigger amount in steps (when the script gave them), else it jumps.
    long SetJackpotSize(double amount);
    // The counting's figures from the script; 0 steps: no counting.
    void SetJackpotCounting(long steps, long updateMs);
    double GetJackpotShown() const { return m_jackpotShown; }

    long GetBonusId() const { return m_bonusId; }
    long GetBonusFlag(long reel) const { return reel >= 0 && reel < kZw2Reels ? m_bonusFlags[reel] : 0; }
    long GetBonusWin() const { return m_bonusWin; }
    // How many spin results the machine has shown.
    long GetResultsShown() const { return m_resultsShown; }
    // The amount of the last mega-jackpot notice shown; 0 for none.
    double GetMegaShown() const { return m_megaShown; }
    const std::string& GetWinnerName() const { return m_winnerName; }
    const std::string& GetWinnerLocation() const { return m_winnerLocation; }
    // The reels' bonus items on the screen as bits (reel 1 the lowest): the
    // collected ones, and those the claw has still to take away.
    long GetItemsShown() const { return m_itemsShown; }
    // Whether a show of the result runs (the buttons wait for its end).
    long IsShowRunning() const { return m_show.IsRunning(); }
    const CZw2Show& GetShow() const { return m_show; }
    // The pay table's panels (a window only); 0 for figures it refuses.
    long CreatePaytable(const TZw2PaytableFigures& figures, const std::function<uint32_t(uint32_t)>& chance);
    const CPaytable& GetPaytable() const { return m_paytable; }
    // Only the pay table of the machine in view is drawn.
    void SetPaytableSeen(long seen) { m_paytable.SetSeen(seen); }
    // The pay table's reports, in order, since its last move.
    const std::vector<long>& GetPaytableReports() const { return m_paytableReports; }
    // The shows' reports, in order, since the machine was made.
    const std::vector<long>& GetShowReports() const { return m_showReports; }

protected:
    // The shared machine screen without bet lamps: the pirate's window
    // shows the bet on the pay table, and the three-reel slot's lamp ids
    // are other controls here (321 is the jackpot's scroll line).
    std::unique_ptr<CMachineScreen> NewScreen(CSampleContainer* samples) override;

private:
    CVzMachineClientTable& Zw2Table() const;
    long BetMax();
    long ReadSpinResult(CCommNode* node);
    long ReadMegaJackpot(CCommNode* node);
    // Every reel stands: the win, the bonus and the notice; without a
    // screen the whole sequence ends here.
    long ResultShown();
    void StoreLastBet();
    void JackpotStep();
    // The server passes a refused spin over in silence: without an answer
    // the machine gives the player his buttons back, stake and credits as
    // they were.
    void SpinUnanswered();
    // The shows of the result: the sabre, the three Y, the claw taking the
    // items away, the bonus game, the fireworks; 1 when one started.
    long StartShows(long itemsBefore);
    void ShowEnded();
    // The counters of a bonus spin, held back until its item has landed.
    void CountTheTreasure();
    long FlagBits() const;

    long ShowStartAnimation(long id, long style) override;
    long ShowIsAnimating(long id) override;
    long ShowFrame(long id) override;
    void ShowStopAnimation(long id) override;
    void ShowControl(long id, long show) override;
    void ShowSample(long sample, long loop) override;
    void ShowStopSample(long sample) override;
    void ShowReport(long report) override;
    void ShowParrot(long hold) override;
    void ShowPaytable(long move) override;
    long ShowPaytableReported(long report) override;
    // A free machine's pay table cycles; a taken one shows the reels' pays.
    void UpdatePaytable();

    long m_betMaxPending = 0;
    long m_bonusId = 0;
    long m_bonusFlags[kZw2Reels] = {};
    long m_bonusWin = 0;
    long m_resultsShown = 0;
    double m_storedMega = -1.0;
    double m_megaShown = 0.0;
    std::string m_winnerName;
    std::string m_winnerLocation;
    // The jackpot text's counting has its own timer, apart from every other
    // role of the machine.
    CRoleTimer m_jackpotTimer;
    long m_jackpotSteps = 0;
    long m_jackpotUpdateMs = 0;
    long m_jackpotStep = 0;
    double m_jackpotIncrement = 0.0;
    double m_jackpotShown = 0.0;
    double m_jackpotTarget = 0.0;
    long m_jackpotFirst = 1;
    CRoleTimer m_answerTimer;
    long m_awaitingResult = 0;
    CZw2Show m_show { this };
    long m_showing = 0;
    // 1 while a bonus game holds back the counters of its spin.
    long m_countAtLanding = 0;
    long m_treasureBet = 0;
    long m_itemsShown = 0;
    std::vector<long> m_showReports;
    CPaytable m_paytable;
    long m_paytableMade = 0;
    long m_paytableTaken = -1;
    std::vector<long> m_paytableReports;
};

// How long the player's spin waits for the server's result.
constexpr unsigned long kZw2SpinAnswerMs = 15000;
