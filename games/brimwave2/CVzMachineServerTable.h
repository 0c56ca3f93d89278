#pragma once
// The server table of the pirate slot: four machines (CServerMachine), each
// spun on its own. Beside the machine table's money insert and cash-out it
// serves the spin, announces the mega jackpot's size when it changed (at the
// start of play, as table information and every 7000 ms) and announces a
// mega-jackpot win. A packet is read cash-out first; a cash-out shows the
// credits the table holds.

#include <cstdint>
#include <functional>

#include "GameTables.h"
#include "common/game/machine/CMachineServerTable.h"

struct TZw2Spin;

// Draws a number from 0 to bound - 1.
using TZw2Random = std::function<uint32_t(uint32_t bound)>;

class CVzMachineServerTable : public CMachineServerTable {
public:
    CVzMachineServerTable();

    // The machines' numbers are the framework's outcome draws
    // (xOutcomeRand); tests give a source of their own. Null puts the
    // outcome draws back.
    void SetRandom(TZw2Random random) { m_random = std::move(random); }
    uint32_t Random(uint32_t bound);

    // The mega jackpot at the chosen coin value; 0 before one is chosen.
    double GetMegaJPSize() const { return xZw2MegaJackpot(CoinValue()); }

    long BrCastSpinResult(long seat, const TZw2Spin& spin, long coins, long collected, long handlePull);
    // "MegaJackPot" with the winner's name and location; a winner whose user
    // record cannot be read is passed over (1).
    long BrCastMegaJackPot(long seat, double amount);
    // "MegaJackpotSize" to everybody when a coin value is chosen and the size
    // differs from the one last sent.
    long BrCastJackpotSize(const char* op);

    long ZeroTable() override;
    long GameHandler() override;
    long SendTableInfo() override;
    // A player whose machine holds credits and a collected bonus item.
    long IsPlayerPlaying(unsigned long playerId) override;

    // The size last sent; -1 before the first.
    double lastJackpotSize = -1.0;

protected:
    CMachineServerBase* CreateMachine(long seat) override;
    const TMachineMessage* Messages(long* count) const override;
    EMachineAct Act(long message, long seat, const long* values) override;
    bool CashOutFirst() const override { return true; }
    long CashOutPaid(long seat, long) const override { return credits[seat]; }

private:
    TZw2Random m_random;
    uint32_t m_sizeSentAt = 0;
};
