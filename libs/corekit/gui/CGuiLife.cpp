/*
 * Keeps a process-wide table of living objects, each with its serial; construction and destruction
 * update it, and the two queries let a TGuiRef find out whether its object is still there.
 */
#include "corekit/gui/CGuiLife.h"

#include <unordered_map>

namespace {

struct TRegistry {
    std::unordered_map<const CGuiLife*, uint64_t> living;
    uint64_t nextSerial = 1;
    uint64_t deaths = 0;
};

// Outlives every window and control, also those of static storage.
TRegistry& Registry()
{
    static TRegistry* registry = new TRegistry();
    return *registry;
}

} // namespace

CGuiLife::CGuiLife()
{
    TRegistry& r = Registry();
    m_serial = r.nextSerial++;
    r.living[this] = m_serial;
}

CGuiLife::~CGuiLife()
{
    TRegistry& r = Registry();
    r.living.erase(this);
    // This change sends every older TGuiRef to the table for its answer.
    ++r.deaths;
}

uint64_t xGuiDeaths()
{
    return Registry().deaths;
}

bool xGuiLives(const CGuiLife* life, uint64_t serial)
{
    const TRegistry& r = Registry();
    auto found = r.living.find(life);
    return found != r.living.end() && found->second == serial;
}
