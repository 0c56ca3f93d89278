#pragma once
// Starting a game plug-in and the cashier from the client.
//
// A game module is loaded for one call of its entry xMain and freed right
// after it; the client lends every argument for the call only. The flags
// word: bit 0 real money (the game's server table runs on the casino's
// servers), bit 1 created (always set for fun), bit 2 the client's log flag,
// bit 3 a restored game, bits 4 and up the VIP level (real money, tables
// whose id modulo 1000 lies in 400..499).
//
// The cashier plug-in exports CashierInit (music, log flag, argument count,
// argument list), CashierTicker () and CashierExit (); the client hands it
// its arguments as a vector: the cashier host, the port, the proxy text
// (when there is one), "-u:<user name>" and "-p:<password>", each one
// word whatever blanks the user name or the password hold.

#include <string>
#include <vector>

class CChatClient;
class CCommRemoteClient;
class CMainClient;
class CMilesMusic;
struct TServerMsg;

constexpr long kLoadingWindow = 3000;

// Results of xMain.
constexpr long kGameFailed = 0;
constexpr long kGameLeft = 1;
constexpr long kGameRestart = 2;
constexpr long kGameCashier = 3;

using TGameMain = long (*)(long playerId, long tableId, CChatClient* chat, CCommRemoteClient* userProcess,
                           char* userName, CMilesMusic* music, TServerMsg* serverMsg, long flags);
using TCashierInit = long (*)(CMilesMusic* music, long logFlag, long count, char** words);
using TCashierTicker = long (*)();
using TCashierExit = long (*)();

constexpr const char* kGameErrorText =
    "Game returned error! For security reason the casino will be shutdown. Please restart to continue playing!";
// A restored game that failed (most often: its table could not take the
// stored game up) ends in this box and the lobby.
constexpr const char* kRestoreFailedTitle = "Unfinished game";
constexpr const char* kRestoreFailedText
    = "Your unfinished game could not be restored. Its stake is settled by the rules of the game (given back where "
      "they do not settle it); your balance in the lobby shows it.";
constexpr const char* kCashierFailedText = "Failed to start cashier!";

// The flags word of a game start.
long GameFlags(long realMoney, long created, long restoring, long vipLevel, long tableId, long logFlag);

// Runs the game of that module (a plug-in name without extension) for the
// client's table id. 1 when the client goes on (the game ended normally or
// failed to start, shown to the player), 0 when the client must end (the
// game failed, or the loading window is missing). A result 2 sets the
// client's restart flag, 3 its open-cashier flag.
long RunGame(CMainClient& client, const char* moduleName, long created);

// The cashier's argument vector.
std::vector<std::string> CashierArguments(const char* host, long port, const char* proxyText, const char* userName,
                                          const char* password);

// The bound cashier plug-in of one opening.
class CCashierPlugin {
public:
    CCashierPlugin() = default;
    ~CCashierPlugin();
    CCashierPlugin(const CCashierPlugin&) = delete;
    CCashierPlugin& operator=(const CCashierPlugin&) = delete;

    // Loads the module, binds the three exports and calls CashierInit with
    // the words. 1 when the cashier runs; 0 with the module unloaded again
    // and the reason in the current error.
    long Start(const char* moduleName, CMilesMusic* music, long logFlag, const std::vector<std::string>& words);
    // CashierTicker; 0 once the cashier has finished (or none runs).
    long Ticker();
    // CashierExit and the module's release; nothing when none runs.
    void Exit();

private:
    long m_library = 0;
    TCashierInit m_init = nullptr;
    TCashierTicker m_ticker = nullptr;
    TCashierExit m_exit = nullptr;
};
