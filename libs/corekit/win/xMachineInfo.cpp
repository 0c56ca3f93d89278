/*
 * Fills one record of facts from uname, sysinfo, text files under /proc and SDL. The record is
 * cleared first and each source is asked on its own, so one that fails leaves its fields empty or
 * 0 while the others are still filled. SDL is asked only about subsystems already started; nothing
 * here starts one.
 */
#include "corekit/win/xMachineInfo.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <fstream>
#include <sstream>

#include "corekit/win/Sdl.h"

namespace {

// The value of the first line of /proc/cpuinfo whose key is one of the names.
std::string CpuInfoValue(std::initializer_list<const char*> keys)
{
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string key = line.substr(0, colon);
        // The kernel pads keys before the colon: "flags\t\t: fpu mmx" gives the key "flags" and
        // the value "fpu mmx".
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t'))
            key.pop_back();
        // The first matching line of the file wins, whatever the order of the names.
        for (const char* wanted : keys)
            if (key == wanted) {
                const size_t start = line.find_first_not_of(" \t", colon + 1);
                return start == std::string::npos ? std::string() : line.substr(start);
            }
    }
    return std::string();
}

// Compares whole words, so "ssse3" or "sse2" does not pass for "sse".
bool HasWord(const std::string& list, const char* word)
{
    std::istringstream in(list);
    std::string item;
    while (in >> item)
        if (item == word)
            return true;
    return false;
}

// "MemAvailable" of /proc/meminfo in bytes; 0 when the kernel does not say.
uint64_t AvailableMemory()
{
    std::ifstream in("/proc/meminfo");
    std::string key;
    uint64_t kib = 0;
    std::string unit;
    while (in >> key >> kib) {
        // Takes the rest of the line, " kB" or nothing, so that the next read starts at a key.
        std::getline(in, unit);
        if (key == "MemAvailable:")
            return kib * 1024;
    }
    return 0;
}

} // namespace

void xGetMachineFacts(TMachineFacts& facts)
{
    facts = TMachineFacts{};
    struct utsname names {};
    if (uname(&names) == 0) {
        facts.systemName = names.sysname;
        facts.systemRelease = names.release;
        facts.architecture = names.machine;
    }
    facts.processor = CpuInfoValue({"model name", "Processor", "cpu model", "cpu"});
    const std::string flags = CpuInfoValue({"flags", "Features"});
    facts.mmx = HasWord(flags, "mmx");
    facts.simd = HasWord(flags, "sse") || HasWord(flags, "asimd") || HasWord(flags, "neon");

    struct sysinfo info {};
    if (sysinfo(&info) == 0) {
        // The counts are in units of mem_unit bytes; widening first keeps the product from
        // overflowing a 32-bit long.
        facts.totalMemory = static_cast<uint64_t>(info.totalram) * info.mem_unit;
        facts.freeMemory = AvailableMemory();
        // freeram leaves out caches the kernel could reclaim, so it serves only as the fallback.
        if (facts.freeMemory == 0)
            facts.freeMemory = static_cast<uint64_t>(info.freeram) * info.mem_unit;
    }

    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (const char* driver = SDL_GetCurrentVideoDriver())
            facts.videoDriver = driver;
        SDL_DisplayMode mode {};
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            facts.width = mode.w;
            facts.height = mode.h;
            facts.bitsPerPixel = SDL_BITSPERPIXEL(mode.format);
        }
    }
    if (SDL_WasInit(SDL_INIT_AUDIO))
        if (const char* driver = SDL_GetCurrentAudioDriver())
            facts.audioDriver = driver;
}
