#pragma once
// The client table of the pirate slot: the shared machine client table with
// the game's names and scripts, four coins of bet, its own client machines
// (CClientMachine), the mega jackpot's size handed to every machine, and
// the machine buttons of the game's windows.

#include "CClientMachine.h"
#include "common/game/machine/CMachineClientTable.h"

class CVzMachineClientTable : public CMachineClientTable {
public:
    CVzMachineClientTable();

    const char* GetOptionsFileName() override { return "./xrs/zw2_options.xrs"; }
    const char* GetMainResFileName() override { return "./xrs/zw2_main.xrs"; }

    long GameHandler() override;
    // Credits or a stake in the player's machine keep him at the table.
    long MayLeave() override;
    long Press(long control) override;

    // One packet of the table node: the jackpot's size for every machine,
    // else the message of the machine it names.
    long ProcessZw2Packet();
    CClientMachine* Zw2Machine(long index);
    // Where a machine's screen stands in the view: 0 hidden, 1 left, 2
    // right, 3 middle (the player's own machine, else the shown one).
    long ScreenPlace(long machine);
    // The mega jackpot's size last received; -1 before the first.
    double GetJackpotSize() const { return m_jackpotSize; }

protected:
    std::unique_ptr<CMachineClientMachine> NewMachine(long index) override;

private:
    long ReadJackpotSize();

    double m_jackpotSize = -1.0;
};
