// The digital output device shared by every sound object of the process.
#include "corekit/win/CMiles.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "corekit/ansi/xMemory.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/win/CMilesFile.h"
#include "corekit/win/Sdl.h"
#include "corekit/xHandler.h"

uint32_t CMiles::m_ulObjectCounter = 0;
TAilDigDriver* CMiles::m_hDigDriver = nullptr;
int CMiles::m_bWaveDeviceOK = 0;
unsigned CMiles::m_uChannels = 2;
unsigned CMiles::m_uBits = 16;
const uint32_t CMiles::m_ulRates[4] = {44100, 32000, 22050, 11025};
const uint32_t CMiles::m_ulRatesCount = 4;
uint32_t CMiles::m_ulRatesIndex = 0;

namespace {

bool s_kitStarted = false;

void DiscardAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

using TAlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using TSetAlsaErrorHandler = int (*)(TAlsaErrorHandler);

// ALSA writes several lines to the console for every failed open of a
// missing card; the one line OpenDevice writes says all a player needs.
void QuietAlsa(bool quiet)
{
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa)
        return;
    auto set = reinterpret_cast<TSetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set)
        set(quiet ? &DiscardAlsaMessage : nullptr);
    dlclose(alsa);
}

// The stand-in for the DirectSound test: can the platform open its default
// output device at all? The platform converts any format the kit asks for,
// so a device that does not open here is missing, not choosy; `why` gets the
// platform's reason.
bool ProbeOutputDevice(std::string& why)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    QuietAlsa(true);
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device != 0)
        SDL_CloseAudioDevice(device);
    else
        why = SDL_GetError();
    QuietAlsa(false);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device != 0;
}

} // namespace

CMiles::CMiles(const char* kitFolder, int useDirectSound)
{
    m_pMilesFile = XNEW(CMilesFile());
    if (m_ulObjectCounter++ == 0)
        OpenDevice(kitFolder, useDirectSound);
}

CMiles::~CMiles()
{
    delete m_pMilesFile;
    m_pMilesFile = nullptr;
    if (m_ulObjectCounter > 0 && --m_ulObjectCounter == 0)
        CloseDevice();
}

void CMiles::OpenDevice(const char* kitFolder, int useDirectSound)
{
    m_bWaveDeviceOK = 0;
    m_hDigDriver = nullptr;
    if (!LoadMilesDLL())
        return;
    std::string why;
    bool deviceFound = ProbeOutputDevice(why);

    char* workingFolder = nullptr;
    if (!kitFolder)
        kitFolder = workingFolder = xGetWorkingDirectory();
    AIL_set_redist_directory(kitFolder ? kitFolder : "");
    if (workingFolder)
        xFreeMem(workingFolder, nullptr, 0);

    s_kitStarted = AIL_startup() != 0;
    AIL_set_preference(AIL_PREF_MIXER_CHANNELS, 100);
    if (!deviceFound || !useDirectSound)
        AIL_set_preference(AIL_PREF_USE_WAVEOUT, 1);

    if (!deviceFound) {
        // Every format would fail the same way: no search, one line, silence.
        std::fprintf(stderr, "No sound device (%s): playing without sound.\n", why.c_str());
        return;
    }

    // DirectSound first, at the best format; an emulated or failing
    // DirectSound switches to wave out, which walks down the rates and last
    // tries 8 bits at the lowest rate.
    while (m_ulRatesIndex < m_ulRatesCount) {
        bool waveOut = AIL_get_preference(AIL_PREF_USE_WAVEOUT) != 0;
        AIL_set_preference(AIL_PREF_MIX_FRAGMENTS, waveOut ? 16 : 8);
        AIL_set_preference(AIL_PREF_CHAIN_ELEMENT_SIZE, waveOut ? 0x6000 : 0x2000);
        AIL_set_preference(AIL_PREF_CHAIN_ELEMENT_TIME, waveOut ? 114 : 100);
        TAilPcmFormat format{};
        format.formatTag = 1;
        format.channels = static_cast<uint16_t>(m_uChannels);
        format.samplesPerSec = m_ulRates[m_ulRatesIndex];
        format.bitsPerSample = static_cast<uint16_t>(m_uBits);
        format.blockAlign = static_cast<uint16_t>(m_uChannels * m_uBits / 8);
        format.avgBytesPerSec = format.samplesPerSec * format.blockAlign;
        TAilDigDriver* driver = nullptr;
        if (AIL_waveOutOpen(&driver, nullptr, -1, &format) == 0 && driver) {
            char name[AIL_DEVICE_NAME_SIZE] = {};
            AIL_digital_configuration(driver, nullptr, nullptr, name);
            if (!waveOut && std::strstr(name, "Emulated")) {
                AIL_waveOutClose(driver);
                AIL_set_preference(AIL_PREF_USE_WAVEOUT, 1);
                continue;
            }
            m_hDigDriver = driver;
            break;
        }
        if (!waveOut) {
            AIL_set_preference(AIL_PREF_USE_WAVEOUT, 1);
            continue;
        }
        if (m_ulRatesIndex + 1 < m_ulRatesCount) {
            ++m_ulRatesIndex;
            continue;
        }
        if (m_uBits == 16) {
            m_uBits = 8;
            m_ulRatesIndex = m_ulRatesCount - 1;
            continue;
        }
        break;
    }
    m_bWaveDeviceOK = m_hDigDriver ? 1 : 0;
}

void CMiles::CloseDevice()
{
    if (IsBound()) {
        // Sounds still in the kit's buffers play out before the device goes.
        xSleep(500);
        if (m_hDigDriver)
            AIL_waveOutClose(m_hDigDriver);
        m_hDigDriver = nullptr;
        m_bWaveDeviceOK = 0;
        if (s_kitStarted)
            AIL_shutdown();
    }
    m_hDigDriver = nullptr;
    m_bWaveDeviceOK = 0;
    s_kitStarted = false;
    FreeMilesDLL();
}

const char* CMiles::GetLastError()
{
    return m_bWaveDeviceOK && AIL_last_error ? AIL_last_error() : nullptr;
}

long CMiles::Load(const char* file)
{
    return m_pMilesFile ? m_pMilesFile->Load(file) : 0;
}

unsigned CMiles::GetChannels()
{
    return m_uChannels;
}

unsigned CMiles::GetBits()
{
    return m_uBits;
}

unsigned long CMiles::GetRate()
{
    return m_ulRates[m_ulRatesIndex < m_ulRatesCount ? m_ulRatesIndex : m_ulRatesCount - 1];
}
