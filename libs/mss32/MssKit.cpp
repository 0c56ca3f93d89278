// Start and stop of the kit, its last error, allocator and preferences.
#include "mss32/MssKit.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "mss32/MssSdl.h"

namespace {

// Keeps the state that the whole kit shares: the last error text, the caller's allocator pair, the
// preference table, the redist folder and the test device. Failing functions store their text
// through Fail, and AIL_last_error hands that buffer out. AIL_startup resets the preferences and
// starts SDL audio before it sets the started flag; AIL_shutdown closes the drivers first and lets
// SDL audio go last. No lock guards any of this state.
char s_lastError[512] = "";
TAilAllocFn s_alloc = nullptr;
TAilFreeFn s_free = nullptr;
std::string s_redist;
bool s_started = false;
bool s_testDeviceSet = false;
TMssTestDevice s_testDevice{};

struct TPrefDefault {
    uint32_t number;
    int32_t value;
};
constexpr TPrefDefault kPrefDefaults[] = {
    {AIL_PREF_MIXER_CHANNELS, 64},
    {AIL_PREF_CHAIN_ELEMENT_SIZE, 0x2000},
    {AIL_PREF_USE_WAVEOUT, 0},
    {AIL_PREF_MIX_FRAGMENTS, 8},
    {AIL_PREF_CHAIN_ELEMENT_TIME, 100},
};

int32_t* Prefs()
{
    // A function-local static, so the table exists on first use, even when a static constructor
    // asks for it.
    static int32_t prefs[AIL_PREF_COUNT] = {};
    return prefs;
}

void ResetPrefs()
{
    // Preferences that kPrefDefaults does not list start at 0.
    std::memset(Prefs(), 0, sizeof(int32_t) * AIL_PREF_COUNT);
    for (const TPrefDefault& d : kPrefDefaults)
        Prefs()[d.number] = d.value;
}

// Runs during static initialisation, so the defaults can be read before AIL_startup.
struct TPrefInit {
    TPrefInit() { ResetPrefs(); }
} s_prefInit;

} // namespace

namespace mss {

// The constant 0 lets a caller write "return Fail(...)" and so return false or 0. Text beyond 511
// characters is cut off.
int32_t Fail(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(s_lastError, sizeof(s_lastError), format, args);
    va_end(args);
    return 0;
}

void* AllocImage(uint32_t bytes)
{
    if (bytes == 0)
        return nullptr;
    return s_alloc ? s_alloc(bytes) : std::malloc(bytes);
}

// The release function is looked up at release time, so the callbacks must not change while blocks
// are out: a malloc block would reach a foreign release function.
void FreeImage(void* block)
{
    if (!block)
        return;
    if (s_free)
        s_free(block);
    else
        std::free(block);
}

void* CopyImage(const std::vector<uint8_t>& bytes)
{
    // Tested before the size is narrowed to 32 bits for AllocImage.
    if (bytes.size() > AIL_MAX_FILE_SIZE) {
        Fail("Image of %zu bytes is too large", bytes.size());
        return nullptr;
    }
    void* block = AllocImage(static_cast<uint32_t>(bytes.size()));
    if (!block) {
        Fail("Out of memory for an image of %zu bytes", bytes.size());
        return nullptr;
    }
    std::memcpy(block, bytes.data(), bytes.size());
    return block;
}

int32_t Pref(uint32_t number)
{
    return number < AIL_PREF_COUNT ? Prefs()[number] : -1;
}

const char* RedistDirectory()
{
    return s_redist.c_str();
}

const TMssTestDevice* TestDevice()
{
    return s_testDeviceSet ? &s_testDevice : nullptr;
}

bool Started()
{
    return s_started;
}

// Leaves the vector empty on every failure. An empty file succeeds with no bytes.
bool ReadWholeFile(const char* name, std::vector<uint8_t>& out)
{
    out.clear();
    if (!name || !*name)
        return Fail("No file name");
    struct stat st {};
    if (stat(name, &st) != 0 || !S_ISREG(st.st_mode))
        return Fail("File not found: %s", name);
    if (static_cast<uint64_t>(st.st_size) > AIL_MAX_FILE_SIZE)
        return Fail("File too large: %s", name);
    FILE* f = std::fopen(name, "rb");
    if (!f)
        return Fail("Cannot open %s", name);
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = out.empty() ? 0 : std::fread(out.data(), 1, out.size(), f);
    std::fclose(f);
    // A file that shrank after stat gives fewer bytes than expected and counts as a failure.
    if (got != out.size()) {
        out.clear();
        return Fail("Cannot read %s", name);
    }
    return true;
}

} // namespace mss

// --- exported --------------------------------------------------------------------------

void AIL_RegisterCasinoMemAllocCallback(TAilAllocFn alloc)
{
    s_alloc = alloc;
}

void AIL_RegisterCasinoMemFreeCallback(TAilFreeFn release)
{
    s_free = release;
}

void* AIL_mem_alloc_lock(uint32_t bytes)
{
    return mss::AllocImage(bytes);
}

void AIL_mem_free_lock(void* block)
{
    mss::FreeImage(block);
}

int32_t AIL_startup()
{
    if (s_started)
        return 1;
    // Preferences set before the first start are lost here; a repeated start returns earlier and
    // keeps them.
    ResetPrefs();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return mss::Fail("SDL audio: %s", SDL_GetError());
    s_started = true;
    s_lastError[0] = '\0';
    return 1;
}

void AIL_shutdown()
{
    if (!s_started)
        return;
    // The drivers' SDL devices must be closed while the audio subsystem still runs.
    mss::CloseAllDrivers();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s_started = false;
}

// Called by the framework once a loop pass: a device that has been silent
// for a while rests.
void AIL_serve()
{
    if (s_started)
        mss::RestAllDrivers();
}

int32_t AIL_background()
{
    return 0;
}

const char* AIL_set_redist_directory(const char* folder)
{
    // The returned pointer lasts only until the next call changes the string.
    s_redist = folder ? folder : "";
    return s_redist.c_str();
}

const char* AIL_last_error()
{
    return s_lastError;
}

int32_t AIL_set_preference(uint32_t number, int32_t value)
{
    if (number >= AIL_PREF_COUNT)
        return -1;
    int32_t old = Prefs()[number];
    Prefs()[number] = value;
    return old;
}

int32_t AIL_get_preference(uint32_t number)
{
    return mss::Pref(number);
}

void MSS_TestSetDevice(const TMssTestDevice* device)
{
    s_testDeviceSet = device != nullptr;
    if (device) {
        s_testDevice = *device;
        // The clamp bounds the loop over formats in TestDeviceAccepts to eight entries.
        if (s_testDevice.formatCount < 0)
            s_testDevice.formatCount = 0;
        if (s_testDevice.formatCount > 8)
            s_testDevice.formatCount = 8;
    }
}
