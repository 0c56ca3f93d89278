#pragma once
// The mixer: digital drivers (one SDL audio device each) and the voices they
// mix. Everything a voice shares with the audio thread is guarded by its
// driver's lock; the main thread holds it only for short updates, the audio
// thread for one buffer.
#include <cstdint>
#include <iterator>
#include <mutex>
#include <vector>

#include "mss32/Mss32.h"
#include "mss32/MssMp3.h"
#include "mss32/MssSdl.h"

namespace mss {

constexpr int kMixChunk = 256;  // frames mixed at a time
constexpr int kUserSlots = 8;

struct TFrame {
    float l = 0;
    float r = 0;
};

// A source of frames at its own rate, resampled (linear) to the driver's.
class CVoice {
public:
    virtual ~CVoice() = default;
    // Adds up to `frames` frames (stereo, gains applied) to acc; false when
    // the source ended during this call.
    bool Mix(float* acc, int frames, double step, float gainLeft, float gainRight);
    // Forgets the frames in hand, so that the next Mix reads afresh.
    void Restart();

protected:
    // The next source frame; false at the end (loops already handled).
    virtual bool Pull(TFrame& frame) = 0;

private:
    TFrame m_cur;
    TFrame m_next;
    double m_frac = 0;
    bool m_primed = false;
    bool m_haveNext = false;
};

// Gains of a volume (0-127) and pan (0 left, 64 middle, 127 right).
void PanGains(int32_t volume, int32_t pan, float& left, float& right);

// Mixes `bytes` bytes of output into `out` (the audio callback; tests call it
// directly on a paused driver).
void Render(TAilDigDriver* driver, uint8_t* out, int bytes);
// Stops or restarts the driver's audio callback (tests render by hand).
void PauseDevice(TAilDigDriver* driver, bool pause);
// The most recently opened driver still open, or null.
TAilDigDriver* LatestDriver();

} // namespace mss

struct TAilDigDriver {
    SDL_AudioDeviceID device = 0;
    int32_t rate = 0;
    int32_t channels = 0;
    int32_t bits = 0;
    char name[AIL_DEVICE_NAME_SIZE] = {};
    std::recursive_mutex lock;
    std::vector<TAilSample*> samples;
    std::vector<TAilStream*> streams;
    std::vector<TAilMidiDriver*> midis;
    float acc[2 * mss::kMixChunk] = {};
};

struct TAilSample final : mss::CVoice {
    TAilDigDriver* driver = nullptr;
    const uint8_t* data = nullptr;
    uint32_t frames = 0;
    int32_t channels = 0;
    int32_t bits = 0;
    uint32_t rate = 0;
    uint32_t readPos = 0;
    int32_t volume = 127;
    int32_t pan = 64;
    int32_t loopCount = 1;
    int32_t loopsDone = 0;
    uint32_t status = AIL_STATUS_FREE;
    TAilSampleCallback callback = nullptr;
    intptr_t user[mss::kUserSlots] = {};

protected:
    bool Pull(mss::TFrame& frame) override;
};

struct TAilStream final : mss::CVoice {
    TAilDigDriver* driver = nullptr;
    std::vector<uint8_t> file;       // the whole MP3 file
    mss::CMp3Decoder decoder;
    std::vector<int16_t> buffer;     // decoded frames not yet mixed
    size_t bufferPos = 0;
    size_t bufferFrames = 0;
    uint64_t framePos = 0;           // frames handed to the mixer since the start
    int32_t volume = 127;
    int32_t loopCount = 1;
    int32_t loopsDone = 0;
    uint32_t status = AIL_STATUS_STOPPED;  // opened at its start: continuing plays it
    TAilStreamCallback callback = nullptr;
    intptr_t user[mss::kUserSlots] = {};

protected:
    bool Pull(mss::TFrame& frame) override;
};

namespace mss {

// The lock that guards a voice's settings: its driver's.
inline std::recursive_mutex& LockOf(TAilSample* s)
{
    return s->driver->lock;
}

inline std::recursive_mutex& LockOf(TAilStream* s)
{
    return s->driver->lock;
}

std::recursive_mutex& LockOf(TAilSequence* s);

// The end callback and user-data slots that every kind of voice carries,
// read and changed under the voice's lock; a null voice or a slot out of
// range changes nothing and reads as null.
template <class TVoice, class TCallback>
TCallback ExchangeCallback(TVoice* voice, TCallback callback)
{
    if (!voice)
        return nullptr;
    std::lock_guard<std::recursive_mutex> guard(LockOf(voice));
    TCallback old = voice->callback;
    voice->callback = callback;
    return old;
}

template <class TVoice>
void SetUserData(TVoice* voice, uint32_t index, intptr_t value)
{
    if (!voice || index >= std::size(voice->user))
        return;
    std::lock_guard<std::recursive_mutex> guard(LockOf(voice));
    voice->user[index] = value;
}

template <class TVoice>
intptr_t UserData(TVoice* voice, uint32_t index)
{
    if (!voice || index >= std::size(voice->user))
        return 0;
    std::lock_guard<std::recursive_mutex> guard(LockOf(voice));
    return voice->user[index];
}

} // namespace mss
