#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The client half that every table of a row of machines shares, whatever its
// window, its machines and its requests look like: four machines, one a
// seat, played each on its own with no common round; a sample set a machine,
// panned by its place in the row; the table's coin value chosen from four;
// the panel's four chips of money; the box that asks every few rounds
// waiting while the player's own machine is in the middle of a play.
//
// Who stands on it:
//   CMachineClientTable (the skeleton's client table with its own window
//   and client machines): the three-reel slot (vz), the four-reel slot
//   (x3q), video poker (qf) and brimwave (zw2);
//   CMLSlotClient, the poker reels (q7), straight on this layer: its window
//   of machine windows, its two-spin round and its requests are its own.
//
// Ownership: the sample sets, the main script and the currency formatter
// are the table's.

#include <string>

#include "common/game/machine/CMachineServerTable.h"
#include "common/game/machine/xMachineLimits.h"
#include "common/game/machine/xMachineRow.h"
#include "common/options/CTranslate.h"
#include "common/table/client/CClientTableBase.h"
#include "corekit/gui/CResData.h"

// What a game's table gives the row: the samples of each machine's set and
// how a machine's distance from the view machine sounds.
struct TMachineRowSpec {
    long samples;
    TMachineSoundPlace place;
};

class CKCBL;

class CMachineRowTable : public CClientTableBase {
public:
    explicit CMachineRowTable(const TMachineRowSpec& row);

    // CTableBase / CClientTableBase: what no machine table does.
    long GetSlotCount() override { return kMachineSeats; }
    long SetRoundTimer(long, long) override { return 1; }
    long AnimHandler() override { return 1; }
    long RecvTableInfo() override { return 1; }
    long FinishBet() override { return 1; }
    long BetHandler() override { return 1; }
    long CheckIncomingBetData() override { return 1; }
    long HandleTimeLeft(long) override { return 1; }
    // One machine a player.
    long IsSlotLimitReached() override { return HaveSlot(); }
    long IsNotRoundBased() override { return 1; }

    // The machines' sample sets from the main script (silent without one),
    // the options applied, and the host's music stopped: the machines sound
    // instead.
    long ClientInitSound() override;
    // The base's music switch, then the machines' sound switch.
    long OptionsChanged() override;
    // The box that asks every few rounds whether to play on waits while
    // the player's own machine is in the middle of a play (IsOwnPlayUnderWay),
    // and opens when it comes to rest.
    long ShowMaxRoundMsg() override;
    long IsMaxRoundMsgWaiting() const { return m_maxRoundWaiting; }

    long GetCoinIndex() const { return m_coinIndex; }
    // Whether a game spec must give the four coin values (ReadCoinSpec).
    enum class ECoinValues { Optional, Required };

protected:
    // Whether the player's own machine is in the middle of a play.
    virtual long IsOwnPlayUnderWay() = 0;
    // Samples of each machine's set (the game's table may say otherwise).
    virtual long SoundCount() const { return m_row.samples; }
    // The sets panned and made loud by each machine's distance from `view`.
    void PlaceSoundSets(long view);
    // The table's coin value in dollars as the game spec gave it; 0 with
    // `error` as the current error while the coin index names none.
    float CoinValue(const char* error);
    // The coin value of the game spec, from the first item of `packet`: the
    // coin index (missing: 0 with indexError) and the four coin values in
    // dollars (missing: 0 with valuesError and nothing changed when they are
    // required, else the values stay). Values that are not all finite and
    // above 0 are not taken. An index outside the four values is no coin
    // (-1): nothing can be inserted until the server names a good one.
    struct TCoinSpecItems {
        const char* index;
        const char* values;
        ECoinValues need;
        const char* indexError;
        const char* valuesError;
    };
    long ReadCoinSpec(CKCBL& packet, const TCoinSpecItems& items);
    // The chat line that tells a player whose machine holds his credits to
    // cash out before he leaves the table: "<Casino> " and the main
    // script's string `text` (`fallback` without one), at most 511 characters.
    std::string CashOutFirstLine(long text, const char* fallback);

    TMachineRowSpec m_row;
    TMachineSoundSets m_samples;
    CResData m_mainScript;
    long m_scriptLoaded = 0;
    long m_panelMade = 0;
    CTranslate m_translate;
    std::string m_currency;
    // The coin value: an index into the four values of the game spec.
    long m_coinIndex = 0;
    float m_coinValues[4] = { 0.25f, 0.5f, 1.0f, 5.0f };
    // The money of the panel's chips 1 to 4 and the chip a new machine starts with.
    float m_chipValues[kMachineChips] = { 0.25f, 1.0f, 5.0f, 20.0f };
    long m_defaultChip = 1;
    long m_maxRoundWaiting = 0;
};

COMMON_PUBLIC_END
