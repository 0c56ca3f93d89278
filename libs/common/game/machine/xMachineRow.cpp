/*
 * Maps seats to the three visible windows and back, keeps one sample set per machine, and sends
 * the request that gives up a seat. A set's index in the vector is its seat number, which is what
 * the placing code relies on to work out distances.
 */
#include "common/game/machine/xMachineRow.h"

#include "common/options/COptions.h"
#include "common/table/xTableItems.h"
#include "common/versions/FVersionNames.h"
#include "corekit/gui/CResData.h"
#include "corekit/win/CSampleContainer.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"

long xMachineRowWindow(long seat, long view, long seats)
{
    // With view 1, seat 2 gives 2 - 1 + 1 = 2, the right window; seat 3 gives 3 and is out of
    // view.
    const long window = seat - view + kMachineRowMiddle;
    return seat >= 0 && seat < seats && window >= 0 && window < kMachineRowWindows ? window : -1;
}

long xMachineRowSeat(long window, long view, long seats)
{
    const long seat = window + view - kMachineRowMiddle;
    return window >= 0 && window < kMachineRowWindows && seat >= 0 && seat < seats ? seat : -1;
}

void xLoadMachineSoundSets(CResData* script, long seats, long samples, TMachineSoundSets& sets)
{
    sets.clear();
    for (long seat = 0; seat < seats; ++seat) {
        // A set is made even without a script, so the vector still has one entry per seat.
        auto set = std::make_unique<CSampleContainer>(0);
        for (long i = 0; script && i < samples; ++i)
            if (const char* file = script->GetResString(10000 + i, nullptr))
                if (FVersion_IsSafeName(file))
                    set->Load(static_cast<unsigned long>(i), file);
        sets.push_back(std::move(set));
    }
}

void xPlaceMachineSoundSets(TMachineSoundSets& sets, long view, const TMachineSoundPlace& place)
{
    for (size_t i = 0; i < sets.size(); ++i) {
        const long distance = static_cast<long>(i) - view;
        sets[i]->SetPan(static_cast<short>(distance * place.panStep));
        // With a step of 60, a machine two places away plays at 255 - 120 = 135.
        if (place.volumeStep != 0)
            sets[i]->SetVolume(255 - (distance < 0 ? -distance : distance) * place.volumeStep);
    }
}

void xSwitchMachineSoundSets(TMachineSoundSets& sets, COptions* options, bool hasMusic)
{
    bool sounds = true;
    // If the option cannot be read, the sets keep their present state.
    if (options && options->GetBool(kOptionSoundOn, &sounds) && hasMusic)
        for (auto& set : sets)
            set->Enable(sounds ? 1 : 0);
}

long xSendMachineLeave(CCommNode* node, unsigned long playerId, long seat, const TMachineLeaveTexts& texts)
{
    // The steps build on each other: the packet is started, filled, then sent, and the first
    // failure ends the call with its own text.
    if (!node || !node->SendInit())
        return xErrorf("%s", texts.init);
    if (!xAddSlotRequest(*node, kChunkDeAllocateSlot, playerId, seat, nullptr))
        return xErrorf("%s", texts.enter);
    if (!node->SendVIVUPacket())
        return xErrorf("%s", texts.send);
    return 1;
}
