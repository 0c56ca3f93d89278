#pragma once
// The client table of the four-reel slot: the shared machine client table
// with four reels, bets of one to five coins, the bet relay and a second
// money-in button (164) that does what 157 does. One pair of scripts for
// every table id.

#include "common/game/machine/CMachineClientTable.h"

class CX3QClientMachine;

// The second money-in button of the main window.
constexpr long kX3qCtlInsertMoney2 = 164;

class CX3QClientTable : public CMachineClientTable {
public:
    CX3QClientTable();

    const char* GetOptionsFileName() override { return "./xrs/x3q_options.xrs"; }
    const char* GetMainResFileName() override { return "./xrs/x3q_main.xrs"; }

    long Press(long control) override;

    CX3QClientMachine* X3qMachine(long index);

protected:
    std::unique_ptr<CMachineClientMachine> NewMachine(long index) override;
    long GameBroadcastNames(const char** names, long max) override;
    // A spectator sees 185 lit over a played machine in view, and may put
    // no money in beside an empty one, whose win buttons go dark; a player
    // with a machine puts money in while it holds a coin's worth, and his
    // win buttons stay as his machine's screen leaves them.
    void UpdateMoneyInAndWinButtons(long own, bool viewPlays) override;
};
