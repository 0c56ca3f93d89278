/*
 * Shared client logic for a row of machines: it loads and switches their sample sets, holds back
 * the play-on box during a play, and keeps the table's coin value. ReadCoinSpec stores the coin
 * index and the four values that CoinValue later reads. A failed read is reported through xErrorf
 * and its result is passed on.
 */
#include "common/game/machine/CMachineRowTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/table/panel/CPanel.h"
#include "corekit/CKCBL.h"
#include "corekit/win/CMilesMusic.h"
#include "corekit/win/CSampleContainer.h"
#include "corekit/xErrorf.h"

CMachineRowTable::CMachineRowTable(const TMachineRowSpec& row)
    : m_row(row)
{
}

long CMachineRowTable::ClientInitSound()
{
    xLoadMachineSoundSets(m_scriptLoaded ? &m_mainScript : nullptr, kMachineSeats, SoundCount(), m_samples);
    // Has to follow the load: it switches the sample sets that the line above has just filled.
    OptionsChanged();
    if (musicObj)
        musicObj->Stop();
    return 1;
}

long CMachineRowTable::OptionsChanged()
{
    CClientTableBase::OptionsChanged();
    xSwitchMachineSoundSets(m_samples, panel && m_panelMade ? panel->GetOptions() : nullptr, musicObj != nullptr);
    return 1;
}

long CMachineRowTable::ShowMaxRoundMsg()
{
    if (IsOwnPlayUnderWay()) {
        m_maxRoundWaiting = 1;
        return 1;
    }
    m_maxRoundWaiting = 0;
    return CClientTableBase::ShowMaxRoundMsg();
}

void CMachineRowTable::PlaceSoundSets(long view)
{
    xPlaceMachineSoundSets(m_samples, view, m_row.place);
}

float CMachineRowTable::CoinValue(const char* error)
{
    if (m_coinIndex < 0 || m_coinIndex > 3) {
        xErrorf("%s", error);
        return 0;
    }
    return m_coinValues[m_coinIndex];
}

long CMachineRowTable::ReadCoinSpec(CKCBL& packet, const TCoinSpecItems& items)
{
    packet.FirstItem();
    long index = -1;
    if (!packet.GetItem(items.index, KLONG, &index, KEND))
        return xErrorf("%s", items.indexError);
    float values[4] = {};
    if (packet.GetItem(items.values, KFLOATARRAY, 4, values, KEND)) {
        // One bad value rejects all four: 0.25, 0.5, 0, 5 leaves the earlier values whole, while
        // the index below is still taken.
        bool good = true;
        for (float value : values)
            good = good && std::isfinite(value) && value > 0;
        if (good)
            std::copy(values, values + 4, m_coinValues);
    } else if (items.need == ECoinValues::Required) {
        return xErrorf("%s", items.valuesError);
    }
    // Index 3 is kept and 4 becomes -1, after which CoinValue reports its error and returns 0.
    m_coinIndex = index >= 0 && index <= 3 ? index : -1;
    return 1;
}

std::string CMachineRowTable::CashOutFirstLine(long text, const char* fallback)
{
    const char* said = m_scriptLoaded ? m_mainScript.GetResString(text, nullptr) : nullptr;
    char line[512];
    std::snprintf(line, sizeof(line), "<Casino> %s", said ? said : fallback);
    return line;
}
