#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The server table of a slot that values one line (the three-reel and the
// four-reel slots): the machine table with the spin request and its
// broadcast, and the reels and pay rules its machines (CReelServerMachine)
// spin. A game gives its names, its reels and pay table, and any request of
// its own beyond the spin.

#include <functional>

#include "common/game/machine/CMachineServerTable.h"
#include "common/game/machine/xReelPays.h"

struct TReelTableSpec {
    // The requests the table looks for after the money insert: the spin
    // first ("bet", "credits", "handle pull"), then the game's own.
    const TMachineMessage* messages;
    long messageCount;
    // The spin's broadcast and its items in wire order: bet, credits, win
    // id, coins won, handle pull, the seat's virtual money, the stops.
    const char* brcSpin;
    const char* itemBet;
    const char* itemCredits;
    const char* itemWinId;
    const char* itemWinAmount;
    const char* itemHandlePull;
    const char* itemStops;
    // The machines' name in the error texts ("CVZServerMachine").
    const char* machineName;
    const TReelGame* game;
};

// Draws the stop of a reel: a number from 0 to stops - 1.
using TStopDraw = std::function<long(long reel, long stops)>;

class CReelServerTable : public CMachineServerTable {
public:
    CReelServerTable(const TMachineTableSpec& table, const TReelTableSpec& reels);

    const TReelTableSpec& ReelSpec() const { return m_reels; }

    // The reels' stops come from the framework's random numbers (xRand);
    // tests give a draw of their own. Null puts xRand back.
    void SetStopDraw(TStopDraw draw);
    long DrawStop(long reel) const;

    long BrCastSpin(long seat, long bet, long credits, long winId, long won, long handlePull, const long* stops);

protected:
    CMachineServerBase* CreateMachine(long seat) override;
    const TMachineMessage* Messages(long* count) const override;
    EMachineAct Act(long message, long seat, const long* values) override;
    // A game's own request (index into the messages, from 1).
    virtual EMachineAct ActOwn(long message, long seat, const long* values);

private:
    TReelTableSpec m_reels;
    TStopDraw m_draw;
};

COMMON_PUBLIC_END
