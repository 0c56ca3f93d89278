#pragma once
// The mixer: digital drivers (one SDL audio device each) and the voices they
// mix. Everything a voice shares with the audio thread is guarded by its
// driver's lock; the main thread holds it only for short updates, the audio
// thread for one buffer.
#include <atomic>
#include <cmath>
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
    // Mix with `pull` standing in for Pull: a voice that loops for as long
    // as a screen stands (an ambience) hands in a call the compiler sees
    // through, instead of a virtual call per frame.
    template <class TPull>
    bool MixFrom(TPull&& pull, float* acc, int frames, double step, float gainLeft, float gainRight);

private:
    TFrame m_cur;
    TFrame m_next;
    double m_frac = 0;
    bool m_primed = false;
    bool m_haveNext = false;
};

template <class TPull>
bool CVoice::MixFrom(TPull&& pull, float* acc, int frames, double step, float gainLeft, float gainRight)
{
    if (!m_primed) {
        if (!pull(m_cur))
            return false;
        m_haveNext = pull(m_next);
        m_frac = 0;
        m_primed = true;
    }
    // Worked on in locals, channel by channel: acc could alias the members,
    // which would then be stored and loaded again every frame, and a frame
    // moved whole goes through memory in halves.
    float curL = m_cur.l, curR = m_cur.r;
    float nextL = m_next.l, nextR = m_next.r;
    bool haveNext = m_haveNext;
    double frac = m_frac;
    bool more = true;
    auto advance = [&] {
        curL = nextL;
        curR = nextR;
        TFrame n;
        haveNext = pull(n);
        nextL = n.l;
        nextR = n.r;
    };
    // A source at the driver's rate, taken frame for frame: the position
    // never leaves its frame's start (0 + 1 - 1 is exactly 0).
    const bool whole = step == 1.0 && frac == 0.0;
    for (int i = 0; whole && i < frames; ++i) {
        float toL = haveNext ? nextL : curL;
        float toR = haveNext ? nextR : curR;
        acc[2 * i] += (curL + (toL - curL) * 0.0f) * gainLeft;
        acc[2 * i + 1] += (curR + (toR - curR) * 0.0f) * gainRight;
        if (!haveNext) {
            more = false;
            break;
        }
        advance();
    }
    for (int i = 0; !whole && i < frames; ++i) {
        float toL = haveNext ? nextL : curL;
        float toR = haveNext ? nextR : curR;
        auto f = static_cast<float>(frac);
        acc[2 * i] += (curL + (toL - curL) * f) * gainLeft;
        acc[2 * i + 1] += (curR + (toR - curR) * f) * gainRight;
        frac += step;
        while (frac >= 1.0) {
            frac -= 1.0;
            if (!haveNext) {
                more = false;
                break;
            }
            advance();
        }
        if (!more)
            break;
    }
    m_cur = {curL, curR};
    m_next = {nextL, nextR};
    m_haveNext = haveNext;
    m_frac = frac;
    m_primed = more;
    return more;
}

// lround(x) held to [lo, hi] as the libm call and a clamp gave it, without a
// call per sample and without branches, so that the mixer's loops run
// several samples at a time (its file is built without trapping math, which
// would keep the selects branches). Out of the long range (and not a
// number) the call gave the lowest long, which the hold turned into lo.
inline int32_t RoundHeld(float x, float lo, float hi)
{
    float y = std::fabs(x) < 0x1p63f ? x : lo;
    y = y > lo ? y : lo;
    y = y < hi ? y : hi;
    auto t = static_cast<int32_t>(y);        // toward zero
    float rest = y - static_cast<float>(t);  // exact: y is below 2^24
    return t + (rest >= 0.5f ? 1 : 0) - (rest <= -0.5f ? 1 : 0);  // halves away from zero
}

// A mixed value (1.0 full scale) as an output sample of 16 or 8 bits.
inline int16_t Pcm16(float v)
{
    return static_cast<int16_t>(RoundHeld(v * 32768.0f, -32768.0f, 32767.0f));
}

inline uint8_t Pcm8(float v)
{
    return static_cast<uint8_t>(RoundHeld(v * 128.0f, -128.0f, 127.0f) + 128);
}

// Gains of a volume (0-127) and pan (0 left, 64 middle, 127 right).
void PanGains(int32_t volume, int32_t pan, float& left, float& right);

// Mixes `bytes` bytes of output into `out` (the audio callback; tests call it
// directly on a paused driver).
void Render(TAilDigDriver* driver, uint8_t* out, int bytes);
// Stops or restarts the driver's audio callback (tests render by hand).
void PauseDevice(TAilDigDriver* driver, bool pause);
// The device rests (is closed, and SDL's audio thread with it) once nothing
// has sounded on it for kRestAfterMs: a paused SDL device still wakes its
// thread for every buffer of silence. Main thread only.
constexpr uint32_t kRestAfterMs = 2000;
// A voice is about to sound: the device opens again when it rests, and the
// silence counts from now.
void WakeDevice(TAilDigDriver* driver);
// Closes the device when it has been silent long enough (AIL_serve).
void RestDevice(TAilDigDriver* driver);
// The kit's clock in milliseconds (SDL's, or a test's); any thread.
uint32_t Now();
// Tests: whether the driver's device is open (not resting), and the kit's
// clock in their hands (null restores SDL's; the audio thread reads it too).
bool DeviceOpen(const TAilDigDriver* driver);
void SetTestClock(uint32_t (*now)());
// The most recently opened driver still open, or null.
TAilDigDriver* LatestDriver();

} // namespace mss

struct TAilDigDriver {
    SDL_AudioDeviceID device = 0;  // 0 while the device rests
    SDL_AudioSpec spec{};          // what the device is opened with again
    bool held = false;             // a test mixes by hand (MSS_TestHoldDevice)
    // When the mixer last had something to play (or a voice was started).
    std::atomic<uint32_t> heardAt{0};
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

    // Mix without a virtual call per frame.
    bool MixSample(float* acc, int frames, double step, float gainLeft, float gainRight);

protected:
    bool Pull(mss::TFrame& frame) override;

private:
    bool Next(mss::TFrame& frame);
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
