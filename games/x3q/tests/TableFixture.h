#pragma once
// The four-reel slot's server table of the tests: the shared machine table
// fixture and the player's requests by name.

#include <string>
#include <vector>

#include "CX3QServerTable.h"
#include "common/testing/TMachineTableHarness.h"

constexpr long kX3qTestTableId = 3004;

class CX3qTableTest : public TMachineTableHarness<CX3QServerTable> {
protected:
    CX3qTableTest()
        : TMachineTableHarness(kX3qTableType, kX3qTestTableId)
    {
    }

    // The shared money insert, a coin unless told.
    bool Insert(long seat, long credits, long choice = 0)
    {
        return TMachineTableHarness::Insert(seat, credits, choice);
    }
    bool Spin(long seat, long bet)
    {
        return Send("x3q_prv_spin", seat,
            { { "x3q_data_spin_bet", bet }, { "x3q_data_spin_credits", 0 }, { "x3q_data_spin_handlepull", 0 } });
    }

    // The table node's lines of the game's broadcasts since the last call.
    std::vector<std::string> Broadcasts() { return BroadcastsOf("x3q_"); }
};
