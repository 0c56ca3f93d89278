#pragma once
// The three-reel slot's server table of the tests: the shared machine table
// fixture on a table of the first variant (booking codes 250 and 251), with
// the reels' stops drawn from a list the test gives.

#include <initializer_list>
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

    // The stops the next spins draw, reel 1 first, in turn.
    void Stops(std::initializer_list<long> stops)
    {
        m_stops.assign(stops);
        m_next = 0;
        server.SetStopDraw([this](long, long) { return m_next < m_stops.size() ? m_stops[m_next++] : 0L; });
    }
    bool Insert(long seat, long credits, long choice = 1)
    {
        return Send("vzprv_moneyinsert", seat, { { "vzdata_mi_credits", credits }, { "vzdata_mi_isbill", choice } });
    }
    bool Spin(long seat, long bet, long credits, long handlePull = 0)
    {
        return Send("vzprv_spin", seat,
            { { "vzdata_spin_bet", bet }, { "vzdata_spin_credits", credits },
                { "vzdata_spin_handlepull", handlePull } });
    }
    bool CashOut(long seat, long credits) { return Send("vzprv_cashout", seat, { { "vzdata_co_credits", credits } }); }

    // The table node's lines of the game's broadcasts since the last call.
    std::vector<std::string> Broadcasts()
    {
        std::vector<std::string> lines;
        for (const std::string& line : Table())
            if (line.find("{PlayerData vzbrc_") != std::string::npos)
                lines.push_back(line);
        return lines;
    }

private:
    std::vector<long> m_stops;
    size_t m_next = 0;
};
