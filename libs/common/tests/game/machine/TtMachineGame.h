#pragma once
// The machine skeleton's minimal reel game of its tests, both halves: three
// reels on one strip of four stops (0, 1, 0, 2), bets of one to three coins,
// and one pay, three 1s (stop 1 on every reel), win id 1 paying twice the
// bet. The server is the skeleton's reel table, the client the skeleton's
// client table with the skeleton's machines, on the game's own names.

#include <iterator>

#include "common/game/machine/CMachineClientTable.h"
#include "common/game/machine/CMachineServerTable.h"
#include "common/game/machine/CReelServerTable.h"
#include "common/game/machine/xReelPays.h"

inline constexpr const char* kTtTableType = "MTT";
constexpr long kTtReels = 3;
constexpr long kTtStops = 4;
constexpr long kTtMaxBet = 3;
// The stop that shows symbol 1 and the one that shows a blank.
constexpr long kTtStopOne = 1;
constexpr long kTtStopBlank = 0;

inline const long kTtStrip[kTtStops] = { 0, 1, 0, 2 };
inline const TReelPayRow kTtPays[] = { { 1, EReelRule::Line, 1, 3, { 2, 4, 6 } } };
inline const TReelGame kTtGame = { kTtReels, kTtStops, { kTtStrip, kTtStrip, kTtStrip }, kTtPays,
    static_cast<long>(std::size(kTtPays)), kTtMaxBet };

inline const TMachineMessage kTtSpinMessages[]
    = { { "ttprv_spin", 3, { "ttdata_spin_bet", "ttdata_spin_credits", "ttdata_spin_handlepull" } } };

inline const TMachineTableSpec kTtTableSpec = {
    kTtTableType,
    "CTtServerTable",
    300,
    301,
    119,
    115,
    false,
    { "ttprv_moneyinsert", 2, { "ttdata_mi_credits", "ttdata_mi_isbill" } },
    { "ttprv_cashout", 1, { "ttdata_co_credits" } },
    4,
    "ttbrc_moneyinsert",
    "ttbrc_cashout",
    "ttdata_virtualmoney",
    "ttgamespec_coinval",
    nullptr,
    "ttgamespec_betlimits",
    false,
};

inline const TReelTableSpec kTtReelSpec = {
    kTtSpinMessages,
    static_cast<long>(std::size(kTtSpinMessages)),
    "ttbrc_spin",
    "ttdata_spin_bet",
    "ttdata_spin_credits",
    "ttdata_spin_winid",
    "ttdata_spin_winamount",
    "ttdata_spin_handlepull",
    "ttdata_spin_reel_positions",
    "CTtServerMachine",
    &kTtGame,
};

class CTtReelServerTable : public CReelServerTable {
public:
    CTtReelServerTable()
        : CReelServerTable(kTtTableSpec, kTtReelSpec)
    {
    }
};

inline const TMachineClientSpec kTtClientSpec = { .table = &kTtTableSpec,
    .reels = &kTtReelSpec,
    .reelCount = kTtReels,
    .maxBet = kTtMaxBet,
    .machineClass = "CTtClientMachine" };

class CTtClientTable : public CMachineClientTable {
public:
    CTtClientTable()
        : CMachineClientTable(kTtClientSpec)
    {
    }
    const char* GetOptionsFileName() override { return "./xrs/tt_options.xrs"; }
    const char* GetMainResFileName() override { return "./xrs/tt_main.xrs"; }
};
