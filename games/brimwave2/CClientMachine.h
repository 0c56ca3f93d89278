#pragma once
// One machine of the pirate slot as a client sees it: the shared machine
// client with four coins of bet, a rebet, the spin result's bonus items and
// bonus coins, the mega-jackpot win and the table's counting jackpot text.
// The server decides every result; the machine only shows it.
//
// Without a screen (bot mode, the headless tests) the result sequence ends
// as soon as the result is read: the reels stop at once, the win is counted
// and the flying bonus item lands at once.

#include <string>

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
    kZw2CtlJackpotText = 371,
    kZw2CtlBonusMark = 372, // reel 1; reels 2 and 3 follow
    kZw2CtlBonusNotice = 375,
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

class CClientMachine : public CMachineClientMachine {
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
};

// How long the player's spin waits for the server's result.
constexpr unsigned long kZw2SpinAnswerMs = 15000;
