#pragma once
// The client table of the three-reel slot: the shared machine client table
// with the game's names, three reels, bets of one to three coins, and the
// twenty variants' options and main scripts chosen by the table id.

#include "common/game/machine/CMachineClientTable.h"

class CVZClientTable : public CMachineClientTable {
public:
    CVZClientTable();

    // The variant's scripts ("./xrs/..."); null with "Error in
    // GetOptionsFileName returning path" or "Error in GetMainResFileName
    // returning path" for a table id of no variant.
    static const char* OptionsFileName(long tableId);
    static const char* MainResFileName(long tableId);
    const char* GetOptionsFileName() override { return OptionsFileName(tableId); }
    const char* GetMainResFileName() override { return MainResFileName(tableId); }

protected:
    // The slot's own machines (CVZClientMachine).
    std::unique_ptr<CMachineClientMachine> NewMachine(long index) override;
};
