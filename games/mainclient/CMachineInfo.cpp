/*
 * Turns the facts about the computer into the fixed-width report that the login sends.
 * GetMachineInfo gathers the facts and MakeMachineInfo formats them without asking the system, so
 * it can be run on made-up facts.
 */
#include "CMachineInfo.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "corekit/win/xMachineInfo.h"

namespace {

// N comes from the field itself, so the text is cut to N - 1 characters and always terminated.
template <size_t N> void Put(char (&field)[N], const std::string& text)
{
    std::snprintf(field, N, "%s", text.c_str());
}

// Divides by 1,000,000 and drops the rest: 8,589,934,592 bytes give 8589. Larger results than 32
// bits hold become the maximum instead of wrapping.
uint32_t Millions(uint64_t bytes)
{
    const uint64_t millions = bytes / 1000000u;
    return millions > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(millions);
}

} // namespace

void MakeMachineInfo(const TMachineFacts& facts, TMachineInfo& info)
{
    info = TMachineInfo{};
    Put(info.system, facts.systemName.empty() ? std::string("Unknown ")
                                              : facts.systemName + " " + facts.systemRelease + " ");
    // Nothing known reads "x.x", as an unknown kit version always did.
    if (facts.videoDriver.empty() && facts.audioDriver.empty())
        Put(info.media, "x.x");
    else
        Put(info.media, (facts.videoDriver.empty() ? std::string("none") : facts.videoDriver) + "/"
                            + (facts.audioDriver.empty() ? std::string("none") : facts.audioDriver));
    Put(info.processor, facts.processor.empty() ? std::string("Unknown") : facts.processor);
    // MMX with SIMD gives "MMX SIMD ", SIMD alone " SIMD ".
    std::string features = facts.mmx ? "MMX " : " ";
    if (facts.simd)
        features += "SIMD ";
    Put(info.features, features);
    Put(info.display, std::to_string(facts.width) + "*" + std::to_string(facts.height) + "*"
                          + std::to_string(facts.bitsPerPixel));
    info.totalMemory = Millions(facts.totalMemory);
    info.freeMemory = Millions(facts.freeMemory);
}

void GetMachineInfo(TMachineInfo& info)
{
    TMachineFacts facts;
    xGetMachineFacts(facts);
    MakeMachineInfo(facts, info);
}
