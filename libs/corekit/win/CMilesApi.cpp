// Loading and binding the sound kit.
#include "corekit/win/CMilesApi.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "corekit/CErrorBase.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"

#define CASINO_MILES_DEFINE(name) decltype(&::name) CMilesApi::name = nullptr;
CASINO_MILES_ENTRY_POINTS(CASINO_MILES_DEFINE)
#undef CASINO_MILES_DEFINE

void* CMilesApi::m_hMilesDLL = nullptr;

namespace {

constexpr char kKitName[] = "mss32.so";
std::string s_kitPath;

std::string DefaultKitPath()
{
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (n <= 0)
        return kKitName;
    std::string path(exe, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(kKitName) : path.substr(0, slash + 1) + kKitName;
}

// The kit takes and frees its images through the framework allocator, so
// that the framework frees what the kit made with xFreeMem.
void* KitAlloc(uint32_t bytes)
{
    return xAllocMem(bytes, "mss", 0);
}

void KitFree(void* block)
{
    xFreeMem(block, "mss", 0);
}

void ClearPointers()
{
#define CASINO_MILES_CLEAR(name) CMilesApi::name = nullptr;
    CASINO_MILES_ENTRY_POINTS(CASINO_MILES_CLEAR)
#undef CASINO_MILES_CLEAR
}

} // namespace

long CMilesApi::IsBound()
{
    return m_hMilesDLL && AIL_decompress_ADPCM ? 1 : 0;
}

void CMilesApi::SetKitPath(const char* path)
{
    s_kitPath = path ? path : "";
}

int CMilesApi::EntryPointCount()
{
    int count = 0;
#define CASINO_MILES_COUNT(name) ++count;
    CASINO_MILES_ENTRY_POINTS(CASINO_MILES_COUNT)
#undef CASINO_MILES_COUNT
    return count;
}

long CMilesApi::LoadMilesDLL()
{
    FreeMilesDLL();
    std::string path = s_kitPath.empty() ? DefaultKitPath() : s_kitPath;
    // The kit stays mapped once loaded: the decoders and the synthesizer it
    // pulls in do not all clean up after themselves when unloaded, and a
    // later sound object loads it again at no cost.
    m_hMilesDLL = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!m_hMilesDLL)
        return xErrorTxt_Func("CMilesApi::LoadMilesDLL: Failed to load Miles DLL.", nullptr, 0);
    const char* missing = nullptr;
#define CASINO_MILES_BIND(name)                                                                                     \
    name = reinterpret_cast<decltype(&::name)>(dlsym(m_hMilesDLL, #name));                                          \
    if (!name && !missing)                                                                                          \
        missing = #name;
    CASINO_MILES_ENTRY_POINTS(CASINO_MILES_BIND)
#undef CASINO_MILES_BIND
    if (missing) {
        // A partly bound kit is never called: the sound objects see no kit.
        ClearPointers();
        if (glb)
            glb->error.SetErrorf("CMilesApi::LoadMilesDLL: The Miles DLL lacks %s.", missing);
        return 0;
    }
    AIL_RegisterCasinoMemAllocCallback(KitAlloc);
    AIL_RegisterCasinoMemFreeCallback(KitFree);
    return 1;
}

void CMilesApi::FreeMilesDLL()
{
    ClearPointers();
    if (m_hMilesDLL) {
        dlclose(m_hMilesDLL);
        m_hMilesDLL = nullptr;
    }
}
