#pragma once
// The three-reel slot's server table of the tests: the shared machine table
// fixture on a table of the first variant (booking codes 250 and 251), and
// the spin by name (the money insert and the cash-out are the fixture's).

#include <string>
#include <vector>

#include "CVZServerTable.h"
#include "common/testing/TMachineTableHarness.h"

constexpr long kVzTestTableId = 1080007;

class CVzTableTest : public TMachineTableHarness<CVZServerTable> {
protected:
    CVzTableTest()
        : TMachineTableHarness(kVzTableType, kVzTestTableId)
    {
    }

    bool Spin(long seat, long bet, long credits, long handlePull = 0)
    {
        return Send("vzprv_spin", seat,
            { { "vzdata_spin_bet", bet }, { "vzdata_spin_credits", credits },
                { "vzdata_spin_handlepull", handlePull } });
    }

    // The table node's lines of the game's broadcasts since the last call.
    std::vector<std::string> Broadcasts() { return BroadcastsOf("vzbrc_"); }
};
