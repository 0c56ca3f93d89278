#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The row of machines a machine table's window shows, the machines' sound
// sets, and a player's leaving his machine of the row. Used by the client halves of every machine table: the
// skeleton's CMachineClientTable (the three-reel and four-reel slots, video
// poker) and the poker reels' own client table.
//
// The row: four machines, 0 to 3 from left to right, one a seat. The window
// shows three of them: the view machine (the player's own, else the one he
// looks at) in the middle window (1), the next lower machine in the left
// window (0), the next higher one in the right window (2), where they exist.
//
// The sound sets: one sample set a machine, loaded from the main script's
// strings 10000 and up (sample i from string 10000 + i) and panned by the
// machine's distance from the view machine, so that a machine sounds from
// where it stands.
//
// Ownership: the sets are the caller's; the script is lent.

#include <memory>
#include <vector>

class CCommNode;
class COptions;
class CResData;
class CSampleContainer;

constexpr long kMachineRowWindows = 3;
constexpr long kMachineRowMiddle = 1;

// The view machine: the player's own (`own`, -1 for none), else the one he
// looks at (`shown`).
constexpr long xMachineViewSeat(long own, long shown)
{
    return own >= 0 ? own : shown;
}
// The window (0 to 2) of machine `seat` of a row of `seats` with `view` in
// the middle; -1 when the seat is not in the row or not in view.
long xMachineRowWindow(long seat, long view, long seats);
// The machine of window `window` (0 to 2) with `view` in the middle; -1 for
// a window beyond either end of the row.
long xMachineRowSeat(long window, long view, long seats);

using TMachineSoundSets = std::vector<std::unique_ptr<CSampleContainer>>;

// `sets` becomes `seats` sample sets of `samples` samples each, from the
// script's strings 10000 to 10000 + samples - 1. Without a script every set
// is silent. A sound the script does not name, or names outside the working
// folder, stays silent; the machine plays on.
void xLoadMachineSoundSets(CResData* script, long seats, long samples, TMachineSoundSets& sets);

// How a machine's distance d from the view machine (machine - view) sounds:
// pan d x panStep; with a volume step, volume 255 - |d| x volumeStep (0
// leaves the volume as it is).
struct TMachineSoundPlace {
    long panStep;
    long volumeStep;
};
void xPlaceMachineSoundSets(TMachineSoundSets& sets, long view, const TMachineSoundPlace& place);

// The sets follow the sound switch of the panel's options (none: as they
// are), but only while the host lent the table a music player.
void xSwitchMachineSoundSets(TMachineSoundSets& sets, COptions* options, bool hasMusic);

// The error texts of the steps of a leave that can fail: the packet's
// start, the request's chunk, the sending.
struct TMachineLeaveTexts {
    const char* init;
    const char* enter;
    const char* send;
};
// Sends the player's "DeAllocateSlot" of machine `seat` on the table's
// seat-allocation node (null: none). 1, or 0 with the failing step's text
// as the current error.
long xSendMachineLeave(CCommNode* node, unsigned long playerId, long seat, const TMachineLeaveTexts& texts);

COMMON_PUBLIC_END
