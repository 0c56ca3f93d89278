#pragma once
// What the scripted players of the crash campaign share.

#include "common/table/client/CClientTableBase.h"
#include "common/table/xTableItems.h"

// Every few rounds of play for fun a box asks whether the player wants to
// start again; he plays on.
template <class TClient> void xCrashPlayOn(TClient& client)
{
    if (client.maxRoundBox)
        CClientTableBase::BoxCallback(2, kMaxRoundWindow, kBoxButtonNo, 0, &client);
}

// Chips of 5 make every bet of the campaign's grid.
constexpr long kCrashChip = 5;
