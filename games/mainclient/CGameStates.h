#pragma once
// The client's states of the game and the cashier: 19 runs the game of the
// client's table and acts on its result; 28 opens the cashier (for fun the
// play-money cashier, for real money the cashier plug-in), 29 ticks it, 30
// closes it and returns to the lobby.

#include <memory>

#include "xGameLaunch.h"

class CClientSteps;
class CForFunCashier;
class CMainClient;

constexpr unsigned long kStateJoinTable = 21;
constexpr unsigned long kStateOpenCashier = 28;
constexpr unsigned long kStateCashier = 29;
constexpr unsigned long kStateCloseCashier = 30;
constexpr long kCashierModuleString = 13000;

class CGameStates {
public:
    CGameStates();
    ~CGameStates();

    // State 19 with the game's module (null when the menu has none: the
    // player is told and goes on); created is 1 when the player opened the
    // table at the join table.
    unsigned long Game(CMainClient& client, CClientSteps& steps, const char* moduleName, long created = 0);
    unsigned long OpenCashier(CMainClient& client, CClientSteps& steps);
    unsigned long CashierRunning(CMainClient& client);
    unsigned long CloseCashier(CMainClient& client, CClientSteps& steps);

    CForFunCashier* GetForFunCashier() { return m_forFun.get(); }

private:
    std::unique_ptr<CForFunCashier> m_forFun;
    CCashierPlugin m_plugin;
};
