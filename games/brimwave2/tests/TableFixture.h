#pragma once
// The pirate slot's server table of the tests: the shared machine table
// fixture, the player's requests by name, and the numbers its machines draw
// given in turn (the framework's xRand once they are used up).

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "CServerMachine.h"
#include "CVzMachineServerTable.h"
#include "Zw2Draws.h"
#include "common/testing/TMachineTableHarness.h"
#include "corekit/xRandom.h"

constexpr long kZw2TestTableId = 1090007;

class CZw2TableTest : public TMachineTableHarness<CVzMachineServerTable> {
protected:
    CZw2TableTest()
        : TMachineTableHarness(kZw2TableType, kZw2TestTableId)
    {
    }

    // The numbers the next spins draw, in turn.
    void Draws(std::vector<uint32_t> values)
    {
        m_draws.assign(values.begin(), values.end());
        server.SetRandom([this](uint32_t bound) {
            if (m_draws.empty())
                return xRand(bound);
            const uint32_t value = m_draws.front();
            m_draws.pop_front();
            return value;
        });
    }
    size_t DrawsLeft() const { return m_draws.size(); }

    bool Spin(long seat, long coins, long credits, long handlePull = 0)
    {
        return Send(
            "SpinStart", seat, { { "CoinsBetted", coins }, { "Credits", credits }, { "HandlePull", handlePull } });
    }

    const long* Flags(long seat) { return static_cast<CServerMachine*>(server.Machine(seat))->bonusFlags; }
    std::vector<long> FlagsOf(long seat) { return std::vector<long>(Flags(seat), Flags(seat) + kZw2Reels); }

    // The table node's lines of the game's broadcasts since the last call.
    std::vector<std::string> Broadcasts() { return BroadcastsOf(""); }

private:
    std::deque<uint32_t> m_draws;
};
