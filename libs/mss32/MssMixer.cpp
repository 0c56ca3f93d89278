// Digital drivers and the mixer that runs on SDL's audio thread.
#include "mss32/MssMixer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "mss32/MssKit.h"
#include "mss32/MssSynth.h"

namespace mss {

namespace {

// Opens output drivers on SDL devices and mixes their samples, streams and MIDI outputs into one
// stereo float buffer, which is then converted to the device's format. SDL's audio thread comes in
// through AudioCallback and holds the driver's lock for the whole of Render. RestDevice closes a
// device that has been silent long enough and WakeDevice opens it again, both going by the time in
// heardAt. A device must be closed without holding the driver's lock. This list holds the open
// drivers from AIL_waveOutOpen until AIL_waveOutClose deletes them.
std::vector<TAilDigDriver*>& Drivers()
{
    static std::vector<TAilDigDriver*> drivers;
    return drivers;
}

void SDLCALL AudioCallback(void* user, Uint8* stream, int len)
{
    Render(static_cast<TAilDigDriver*>(user), stream, len);
}

// A test's clock, or null for SDL's.
std::atomic<uint32_t (*)()> s_testClock{nullptr};

// Opens the driver's SDL device with its spec, running unless a test holds
// it; false with the kit's error when SDL refuses.
bool OpenDevice(TAilDigDriver* d)
{
    SDL_AudioSpec have{};
    // No changes are allowed (the last 0), so SDL converts where the hardware differs and the
    // callback always gets the format in spec.
    d->device = SDL_OpenAudioDevice(nullptr, 0, &d->spec, &have, 0);
    if (d->device == 0) {
        Fail("SDL audio device: %s", SDL_GetError());
        return false;
    }
    // SDL opens a device paused, so this call is what starts it. The held flag outlives a rest, so
    // a held driver stays silent when its device opens again.
    SDL_PauseAudioDevice(d->device, d->held ? 1 : 0);
    return true;
}

// Whether any voice of the driver would sound if mixed now.
bool AnyVoicePlays(TAilDigDriver* d)
{
    // The audio thread changes voice states under this lock.
    std::lock_guard<std::recursive_mutex> guard(d->lock);
    for (const TAilSample* s : d->samples)
        if (s->status == AIL_STATUS_PLAYING)
            return true;
    for (const TAilStream* s : d->streams)
        if (s->status == AIL_STATUS_PLAYING)
            return true;
    for (TAilMidiDriver* m : d->midis)
        if (MidiPlays(m))
            return true;
    return false;
}

// Frames of one output buffer: the chain element size in frames, rounded
// down to a power of two SDL accepts.
Uint16 BufferFrames(uint32_t blockAlign)
{
    int32_t bytes = Pref(AIL_PREF_CHAIN_ELEMENT_SIZE);
    // For 16-bit stereo, 0x2000 bytes / 4 give 2048 frames. A preference of 0 or less ends at the
    // minimum of 256, and the maximum is 8192.
    uint32_t frames = bytes > 0 ? static_cast<uint32_t>(bytes) / blockAlign : 0;
    uint32_t p = 256;
    while (p * 2 <= frames && p < 8192)
        p *= 2;
    return static_cast<Uint16>(p);
}

// Without a test device every format passes. A failing DirectSound does not affect the wave out
// path, but the format list applies to both; an empty list accepts any format.
bool TestDeviceAccepts(const TAilPcmFormat& f, bool waveOut)
{
    const TMssTestDevice* t = TestDevice();
    if (!t)
        return true;
    if (!waveOut && t->directSoundFails)
        return false;
    if (t->formatCount == 0)
        return true;
    for (int i = 0; i < t->formatCount; ++i)
        if (t->formats[i].bits == f.bitsPerSample && t->formats[i].rate == f.samplesPerSec)
            return true;
    return false;
}

void WriteOutput(const TAilDigDriver* d, const float* acc, int frames, uint8_t* out)
{
    // Room for kMixChunk stereo frames, so frames must not exceed that; Render cuts its work into
    // such chunks.
    int16_t pcm[2 * kMixChunk];
    if (d->bits == 16 && d->channels == 2) {
        for (int i = 0; i < 2 * frames; ++i)
            pcm[i] = Pcm16(acc[i]);
        std::memcpy(out, pcm, 4 * static_cast<size_t>(frames));
    } else if (d->bits == 16) {
        // Mono output is the average of left and right, so two full channels do not add up to
        // twice the level.
        for (int i = 0; i < frames; ++i)
            pcm[i] = Pcm16((acc[2 * i] + acc[2 * i + 1]) * 0.5f);
        std::memcpy(out, pcm, 2 * static_cast<size_t>(frames));
    } else if (d->channels == 1) {
        for (int i = 0; i < frames; ++i)
            out[i] = Pcm8((acc[2 * i] + acc[2 * i + 1]) * 0.5f);
    } else {
        for (int i = 0; i < 2 * frames; ++i)
            out[i] = Pcm8(acc[i]);
    }
}

} // namespace

bool CVoice::Mix(float* acc, int frames, double step, float gainLeft, float gainRight)
{
    return MixFrom([this](TFrame& frame) { return Pull(frame); }, acc, frames, step, gainLeft, gainRight);
}

void CVoice::Restart()
{
    m_primed = false;
    m_haveNext = false;
    m_frac = 0;
}

// Pan 64 leaves both sides at full gain (63 / 63 and 64 / 64), and moving away from it only lowers
// the far side. Pan 96 gives 31 / 63, about 0.49, on the left and 1 on the right; pan 0 silences
// the right. Values outside 0 to 127 are clamped.
void PanGains(int32_t volume, int32_t pan, float& left, float& right)
{
    float gain = std::clamp(volume, 0, 127) / 127.0f;
    int32_t p = std::clamp(pan, 0, 127);
    left = gain * std::min(1.0f, (127 - p) / 63.0f);
    right = gain * std::min(1.0f, p / 64.0f);
}

void Render(TAilDigDriver* d, uint8_t* out, int bytes)
{
    // The lock is recursive because voice callbacks run inside it and may call kit functions that
    // take it again, such as AIL_active_sample_count.
    std::lock_guard<std::recursive_mutex> guard(d->lock);
    const int frameBytes = d->channels * d->bits / 8;
    const int frames = frameBytes > 0 ? bytes / frameBytes : 0;
    bool heardAny = false;
    for (int done = 0; done < frames;) {
        int n = std::min(kMixChunk, frames - done);
        uint8_t* chunk = out + static_cast<ptrdiff_t>(done) * frameBytes;
        done += n;
        std::fill(d->acc, d->acc + 2 * n, 0.0f);
        // Most screens play nothing most of the time: silence is written
        // as it is, not converted.
        bool heard = false;
        // Goes by index and reads the size again each time, since a callback may change the list
        // and would invalidate an iterator. The voice is not touched after its callback.
        for (size_t i = 0; i < d->samples.size(); ++i) {
            TAilSample* s = d->samples[i];
            if (s->status != AIL_STATUS_PLAYING)
                continue;
            heard = true;
            float gl, gr;
            PanGains(s->volume, s->pan, gl, gr);
            // The step is in source frames per output frame: a 22050 Hz sample on a 44100 Hz
            // driver moves 0.5 a frame.
            if (!s->MixSample(d->acc, n, static_cast<double>(s->rate) / d->rate, gl, gr)) {
                // Set before the callback, so that a callback which starts the sample again is not
                // overruled.
                s->status = AIL_STATUS_DONE;
                s->readPos = s->frames;
                if (s->callback)
                    s->callback(s);
            }
        }
        for (size_t i = 0; i < d->streams.size(); ++i) {
            TAilStream* s = d->streams[i];
            if (s->status != AIL_STATUS_PLAYING)
                continue;
            heard = true;
            float gl, gr;
            // Streams have no pan here; 64 gives both sides the full volume.
            PanGains(s->volume, 64, gl, gr);
            if (!s->Mix(d->acc, n, static_cast<double>(s->decoder.Rate()) / d->rate, gl, gr)) {
                s->status = AIL_STATUS_DONE;
                if (s->callback)
                    s->callback(s);
            }
        }
        // RenderMidi stands first in the condition so that it runs even when something was already
        // heard; the other order would skip it and the song would stand still.
        for (size_t i = 0; i < d->midis.size(); ++i)
            heard = RenderMidi(d->midis[i], d->acc, n, d->rate) || heard;
        heardAny = heardAny || heard;
        // Unsigned 8-bit samples rest at 0x80, 16-bit ones at 0.
        if (heard)
            WriteOutput(d, d->acc, n, chunk);
        else
            std::memset(chunk, d->bits == 8 ? 0x80 : 0, static_cast<size_t>(n) * frameBytes);
    }
    // Bytes that do not fill a frame are silenced too: 1026 bytes of 4-byte frames make 256 frames
    // and a tail of 2.
    int tail = bytes - frames * frameBytes;
    if (tail > 0)
        std::memset(out + static_cast<ptrdiff_t>(frames) * frameBytes, d->bits == 8 ? 0x80 : 0, static_cast<size_t>(tail));
    // Relaxed order is enough, as the time stands alone and announces no other data.
    if (heardAny)
        d->heardAt.store(Now(), std::memory_order_relaxed);
}

void PauseDevice(TAilDigDriver* driver, bool pause)
{
    if (!driver)
        return;
    // Kept even while the device is closed; OpenDevice applies it later.
    driver->held = pause;
    if (driver->device)
        SDL_PauseAudioDevice(driver->device, pause ? 1 : 0);
}

uint32_t Now()
{
    uint32_t (*clock)() = s_testClock.load();
    return clock ? clock() : SDL_GetTicks();
}

void WakeDevice(TAilDigDriver* d)
{
    if (!d)
        return;
    // Renewed before the device opens, so that the old time of silence does not count against the
    // voice about to start.
    d->heardAt.store(Now(), std::memory_order_relaxed);
    // A device that cannot open again plays nothing; the voice keeps its
    // state and the next start tries once more.
    if (d->device == 0)
        OpenDevice(d);
}

void RestDevice(TAilDigDriver* d)
{
    if (!d || d->device == 0)
        return;
    // The unsigned difference survives the wrap of the millisecond counter: from 0xFFFFFFF0 to
    // 0x10 it is 32. The time is tested first, so the lock is taken only once the silence has
    // lasted long enough.
    if (Now() - d->heardAt.load(std::memory_order_relaxed) < kRestAfterMs || AnyVoicePlays(d))
        return;
    // Closing waits for the audio thread to leave the callback, which takes
    // the driver's lock: it must not be held here. The last buffers it
    // handed over were silence for kRestAfterMs, so nothing is cut short.
    SDL_CloseAudioDevice(d->device);
    // 0 marks the device as resting, which is what WakeDevice and DeviceOpen look for.
    d->device = 0;
}

bool DeviceOpen(const TAilDigDriver* driver)
{
    return driver && driver->device != 0;
}

void SetTestClock(uint32_t (*now)())
{
    s_testClock.store(now);
}

void RestAllDrivers()
{
    for (TAilDigDriver* d : Drivers())
        RestDevice(d);
}

TAilDigDriver* LatestDriver()
{
    return Drivers().empty() ? nullptr : Drivers().back();
}

void CloseAllDrivers()
{
    // Ends because AIL_waveOutClose takes the driver out of the list.
    while (!Drivers().empty())
        AIL_waveOutClose(Drivers().back());
}

} // namespace mss

// --- exported --------------------------------------------------------------------------

int32_t AIL_waveOutOpen(TAilDigDriver** driver, void** waveOut, int32_t device, const TAilPcmFormat* format)
{
    // Cleared first, so that a caller never finds an old handle after a failure. Each cause of
    // failure has its own code from 1 to 6, and 0 is success.
    if (driver)
        *driver = nullptr;
    if (waveOut)
        *waveOut = nullptr;
    if (!driver || !format) {
        mss::Fail("No driver or format given");
        return 1;
    }
    if (!mss::Started()) {
        mss::Fail("The kit is not started");
        return 2;
    }
    const TAilPcmFormat& f = *format;
    // The derived fields must agree with the others: 44100 Hz, 16-bit stereo needs a blockAlign of
    // 4 and 176400 bytes a second.
    bool valid = f.formatTag == 1 && (f.channels == 1 || f.channels == 2) &&
                 (f.bitsPerSample == 8 || f.bitsPerSample == 16) && f.samplesPerSec >= 8000 &&
                 f.samplesPerSec <= 48000 && f.blockAlign == f.channels * f.bitsPerSample / 8 &&
                 f.avgBytesPerSec == f.samplesPerSec * f.blockAlign;
    if (!valid) {
        mss::Fail("Unsupported output format: tag %u, %u channels, %u Hz, %u bits", f.formatTag, f.channels,
                  f.samplesPerSec, f.bitsPerSample);
        return 3;
    }
    // Both accepted numbers lead to SDL's default device.
    if (device != -1 && device != 0) {
        mss::Fail("No output device %d", device);
        return 4;
    }
    bool useWaveOut = mss::Pref(AIL_PREF_USE_WAVEOUT) != 0;
    if (!mss::TestDeviceAccepts(f, useWaveOut)) {
        mss::Fail("The device refuses %u Hz, %u bits", f.samplesPerSec, f.bitsPerSample);
        return 5;
    }
    auto* d = new TAilDigDriver();
    d->rate = static_cast<int32_t>(f.samplesPerSec);
    d->channels = f.channels;
    d->bits = f.bitsPerSample;
    d->spec.freq = d->rate;
    d->spec.format = d->bits == 16 ? AUDIO_S16SYS : AUDIO_U8;
    d->spec.channels = static_cast<Uint8>(d->channels);
    d->spec.samples = mss::BufferFrames(f.blockAlign);
    d->spec.callback = mss::AudioCallback;
    d->spec.userdata = d;
    // Opened now, so that a format the device refuses is known at once; it
    // rests once nothing has sounded for a while.
    d->heardAt.store(mss::Now(), std::memory_order_relaxed);
    // The driver is not in the list yet and has no voices, so deleting it undoes everything.
    if (!mss::OpenDevice(d)) {
        delete d;
        return 6;
    }
    const char* sdlDriver = SDL_GetCurrentAudioDriver();
    const TMssTestDevice* t = mss::TestDevice();
    const char* path = useWaveOut ? "wave out" : (t && t->emulatedDirectSound ? "DirectSound Emulated" : "DirectSound");
    std::snprintf(d->name, sizeof(d->name), "SDL %s (%s)", path, sdlDriver ? sdlDriver : "?");
    mss::Drivers().push_back(d);
    *driver = d;
    if (waveOut)
        *waveOut = d;
    return 0;
}

void AIL_waveOutClose(TAilDigDriver* d)
{
    if (!d)
        return;
    auto& all = mss::Drivers();
    auto it = std::find(all.begin(), all.end(), d);
    // A pointer that is not in the list is ignored without being read.
    if (it == all.end())
        return;
    all.erase(it);
    // Closing waits for the audio thread to leave the callback, which takes
    // the driver's lock: it must not be held here.
    if (d->device != 0)
        SDL_CloseAudioDevice(d->device);
    d->device = 0;
    // Handles still open die with their driver.
    while (!d->midis.empty())
        AIL_midiOutClose(d->midis.back());
    // These loops rely on each close call removing its handle from the driver's list. The driver
    // itself goes last, since its handles still refer to it.
    while (!d->streams.empty())
        AIL_close_stream(d->streams.back());
    while (!d->samples.empty())
        AIL_release_sample_handle(d->samples.back());
    delete d;
}

void AIL_digital_configuration(TAilDigDriver* d, int32_t* rate, int32_t* format, char* name)
{
    if (!d)
        return;
    if (rate)
        *rate = d->rate;
    if (format)
        *format = d->bits | (d->channels << 8);
    if (name)
        std::snprintf(name, AIL_DEVICE_NAME_SIZE, "%s", d->name);
}

int32_t AIL_active_sample_count(TAilDigDriver* d)
{
    if (!d)
        return 0;
    // Counts samples only; playing streams and MIDI outputs are left out.
    std::lock_guard<std::recursive_mutex> guard(d->lock);
    return static_cast<int32_t>(std::count_if(d->samples.begin(), d->samples.end(),
                                              [](const TAilSample* s) { return s->status == AIL_STATUS_PLAYING; }));
}

void MSS_TestHoldDevice(TAilDigDriver* driver, int32_t hold)
{
    mss::PauseDevice(driver, hold != 0);
}

void MSS_TestRender(TAilDigDriver* driver, void* out, int32_t bytes)
{
    // Mixes on the calling thread and moves the voices on just as SDL's callback does, so the
    // device should be held first or both will consume the same voices.
    if (driver && out && bytes > 0)
        mss::Render(driver, static_cast<uint8_t*>(out), bytes);
}
