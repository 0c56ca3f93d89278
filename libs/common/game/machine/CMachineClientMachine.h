#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// One machine of a reel machine table as a client sees it (the three-reel
// slot first; the four-reel slot takes it with its own names): the credits,
// the bet, the last bet, the last win and the reel stops of its seat. On the
// player's own machine it turns the machine buttons into the private
// requests (money insert, spin, cash-out) and decides which buttons are
// enabled; on every machine it plays the server's broadcasts on its screen,
// so that a player sees the other players' machines work as well as his own.
// The server decides every result; the machine only shows it.
//
// Money sits in three places: the credits (coins in the machine), the bet
// (coins staked on the next spin, already off the credits) and the virtual
// money (the player's money outside the machine, kept by the table).
//
// Ownership: the screen is the machine's (none without a window: the
// machine then plays headless and its reels stop at once); the table is
// lent and outlives it.

#include <memory>

class CCommNode;
class CMachineClientTable;
class CMachineScreen;
class CResData;
class CSampleContainer;

constexpr long kMachineIdle = 0;
constexpr long kMachinePlaying = 1;
// Coins of one cash-out that fall on the screen (and that its request names).
constexpr long kMachineCashoutCoins = 50;

class CMachineClientMachine {
public:
    CMachineClientMachine(CMachineClientTable* table, long index);
    virtual ~CMachineClientMachine();
    CMachineClientMachine(const CMachineClientMachine&) = delete;
    CMachineClientMachine& operator=(const CMachineClientMachine&) = delete;

    virtual long Clear();
    virtual long ClearFull();
    virtual long SetPlaying();
    long ClientInitScreen(CResData* script, CSampleContainer* samples);
    // What the machine draws into the table's persistent picture after the
    // background was drawn there (video poker's cards); nothing on reels.
    virtual void DrawOnBackground() { }
    long SetPosition(long placement);
    // The machine's place in the window (the screen's placements: 0 off the
    // window, 1 left, 2 right, 3 middle), kept without a window too.
    long GetPlacement() const { return m_placement; }
    long RefreshAnimations();
    void StopCashout();
    virtual long MachineHandler();
    // One broadcast of this machine's seat on the table node (the packet is
    // the node's received one). 0 when it could not be read, or for a spin
    // of a machine that is not in play outside the start-up replay.
    virtual long ProcessMessage(CCommNode* node);

    // The player's actions on his own machine.
    virtual long BetOneClick();
    virtual long RepeatLastBet();
    long RequestBetMax();
    long RequestSpin(long handlePull);
    // A request that cannot be sent leaves the money where it was.
    virtual long MoneyInsertedLocal();
    virtual long CashOutClick();

    long BetMaxClickHandler();
    // A game whose play is not one spin (video poker's deal and draw) puts
    // its own request behind the spin button and its own button matrix.
    virtual long SpinClickHandler();
    long CommitBet();
    long UpDateCounters(long win);
    virtual long UpDateButtons();
    virtual long AnimationCallback(long id);

    long GetIndex() const { return m_index; }
    long GetCredits() const { return m_credits; }
    long GetBet() const { return m_bet; }
    long GetLastBet() const { return m_lastBet; }
    long GetWinId() const { return m_winId; }
    long GetWinAmount() const { return m_winAmount; }
    long GetState() const { return m_state; }
    long GetHandlePull() const { return m_handlePull; }
    long GetStop(long reel) const { return reel >= 0 && reel < kMaxReels ? m_stops[reel] : -1; }
    long IsSpinRequested() const { return m_spinRequested; }
    long IsLeaving() const { return m_leaveAfterCashout; }
    // Reels turning: a spin asked of the server whose reels have not stopped.
    long IsSpinning() const { return m_spinning; }
    // A play the player is in the middle of: reels turning, a win still
    // counting up, or (video poker) a dealt hand waiting for its draw.
    // Nothing the table opens by itself may cover it.
    virtual long IsPlayInProgress();
    double GetMoneyCopy() const { return m_moneyCopy; }
    void SetMoneyCopy(double money) { m_moneyCopy = money; }
    CMachineScreen* GetScreen() { return m_screen.get(); }

    static constexpr long kMaxReels = 5;

protected:
    // A game's own machine (the table's NewMachine) overrides the virtual
    // steps above and works on the same figures.

    // Which of `names` the packet carries for this machine: its index, with
    // the packet entered at that player's chunk; -1 when it carries none of
    // them; -2 when it cannot be read or names another machine (the error
    // set, `who` naming the machine class in it).
    long FindMessage(CCommNode* node, const char* const* names, long count, const char* who);
    // The game's own class of client machine (the client spec's
    // machineClass), which the machine's error texts name.
    const char* ClassName() const;
    // The error "<ClassName>::<where>"; 0.
    long FailIn(const char* where) const;

    // The money of the machine's seat, kept across a request.
    struct TMoneyOnMachine {
        long credits;
        long bet;
        double moneyCopy;
        double outside;
    };
    TMoneyOnMachine Money() const;
    // The machine's screen (not yet initialised): the reel machine's own
    // unless the game draws its machines otherwise.
    virtual std::unique_ptr<CMachineScreen> NewScreen(CSampleContainer* samples);
    // The reels have stopped: the win shown on the screen.
    virtual void ShowResult();
    // Samples of the set: the click of bet, spin and cash-out, another
    // player's spin and cash-out; the handle (-1: none).
    virtual long ClickSample() const { return 3; }
    virtual long HandleSample() const { return 6; }
    void PutBack(const TMoneyOnMachine& money);
    long IsOwn() const;
    long SendRequest(const char* name, const char* const* items, const long* values, long count);
    long ReadMoneyInsert(CCommNode* node);
    long ReadSpin(CCommNode* node, long seat);
    long ReadCashout(CCommNode* node);
    long ReelsStopped();

    CMachineClientTable* m_table;
    long m_index;
    std::unique_ptr<CMachineScreen> m_screen;
    long m_bet = 0;
    long m_lastBet = 0;
    long m_winId = 0;
    long m_spinRequested = 0;
    long m_betMaxRequested = 0;
    long m_stops[kMaxReels] = {};
    long m_credits = 0;
    long m_state = kMachineIdle;
    long m_winAmount = 0;
    long m_handlePull = 0;
    double m_moneyCopy = 0;
    long m_leaveAfterCashout = 0;
    long m_spinning = 0;
    long m_placement = 0;
};

COMMON_PUBLIC_END
