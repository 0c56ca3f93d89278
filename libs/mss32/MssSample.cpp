// Sample handles: one PCM wave image played by a voice of the mixer.
#include <algorithm>

#include "mss32/MssKit.h"
#include "mss32/MssMixer.h"
#include "mss32/MssWave.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Plays PCM wave images through sample handles that belong to a driver. AIL_set_sample_file
// attaches an image, AIL_start_sample rewinds it and marks it playing, and the mixer then draws
// frames through Next until the loops are used up. Position, status and settings are shared with
// the audio thread and change under the driver's lock, while waking the device comes after the
// lock is released. A reset puts the playing state back to its defaults but leaves the callback
// and the user slots alone.
void ResetSample(TAilSample* s)
{
    s->data = nullptr;
    s->frames = 0;
    s->channels = 0;
    s->bits = 0;
    s->rate = 0;
    s->readPos = 0;
    s->volume = 127;
    s->pan = 64;
    s->loopCount = 1;
    s->loopsDone = 0;
    s->status = AIL_STATUS_DONE;
    s->Restart();
}

} // namespace

inline bool TAilSample::Next(mss::TFrame& frame)
{
    if (readPos >= frames) {
        // Without this an empty image set to loop forever would go on to read a frame it does not
        // have.
        if (frames == 0)
            return false;
        // The count is of passes, not repeats: with loopCount 3 the ends give loopsDone 1, 2 and
        // 3, and the third stops it. A loopCount of 0 skips the counting and loops without end.
        if (loopCount != 0 && ++loopsDone >= loopCount)
            return false;
        readPos = 0;
    }
    // channels * bits / 8 is the size of a frame: 4 bytes for 16-bit stereo, so frame 10 starts at
    // byte 40.
    const uint8_t* p = data + static_cast<size_t>(readPos) * static_cast<size_t>(channels * bits / 8);
    float v[2] = {0, 0};
    for (int c = 0; c < channels; ++c) {
        // 16-bit samples are signed, 8-bit ones unsigned around 128: byte 0 gives -1.0, 128 gives
        // 0 and 255 about 0.99.
        if (bits == 16)
            v[c] = static_cast<int16_t>(mss::Le16(p + 2 * c)) / 32768.0f;
        else
            v[c] = (p[c] - 128) / 128.0f;
    }
    frame.l = v[0];
    frame.r = channels == 2 ? v[1] : v[0];
    ++readPos;
    return true;
}

bool TAilSample::Pull(mss::TFrame& frame)
{
    return Next(frame);
}

bool TAilSample::MixSample(float* acc, int frames, double step, float gainLeft, float gainRight)
{
    // The lambda's type is known to MixFrom, so Next can be inlined into its loop; Pull gives the
    // same frames by the virtual route.
    return MixFrom([this](mss::TFrame& frame) { return Next(frame); }, acc, frames, step, gainLeft, gainRight);
}

TAilSample* AIL_allocate_sample_handle(TAilDigDriver* d)
{
    if (!d)
        return nullptr;
    // Read at each allocation, so a changed preference counts from the next handle on; a value of
    // 0 or less still allows one.
    int32_t limit = std::clamp(mss::Pref(AIL_PREF_MIXER_CHANNELS), 1, AIL_MAX_MIXER_CHANNELS);
    Guard guard(d->lock);
    if (static_cast<int32_t>(d->samples.size()) >= limit) {
        mss::Fail("All %d sample handles are in use", limit);
        return nullptr;
    }
    auto* s = new TAilSample();
    s->driver = d;
    ResetSample(s);
    d->samples.push_back(s);
    return s;
}

void AIL_release_sample_handle(TAilSample* s)
{
    if (!s)
        return;
    {
        Guard guard(s->driver->lock);
        auto& list = s->driver->samples;
        // Once off the list under the lock, the handle is no longer reached through the driver,
        // and the delete can happen outside it.
        list.erase(std::remove(list.begin(), list.end(), s), list.end());
    }
    delete s;
}

void AIL_init_sample(TAilSample* s)
{
    if (!s)
        return;
    Guard guard(s->driver->lock);
    ResetSample(s);
}

int32_t AIL_set_sample_file(TAilSample* s, const void* image, int32_t /*block*/)
{
    if (!s || !image)
        return mss::Fail("No sample or image");
    const auto* bytes = static_cast<const uint8_t*>(image);
    mss::TWave wave;
    // Parsed before the lock is taken: the audio thread need not wait for it, and a bad image
    // leaves the handle with its former one.
    if (!mss::ParseWave(bytes, mss::RiffBound(bytes), wave))
        return 0;
    if (wave.format != mss::kWavePcm)
        return mss::Fail("Sample wave is not PCM (format %d)", wave.format);
    Guard guard(s->driver->lock);
    s->status = AIL_STATUS_DONE;
    // Only the pointer is kept, so the image must outlive its use by this handle. Volume, pan and
    // loop count stay as they were set.
    s->data = wave.data;
    s->frames = wave.frames;
    s->channels = wave.channels;
    s->bits = wave.bits;
    s->rate = wave.rate;
    s->readPos = 0;
    s->loopsDone = 0;
    s->Restart();
    return 1;
}

void AIL_start_sample(TAilSample* s)
{
    if (!s)
        return;
    {
        Guard guard(s->driver->lock);
        if (!s->data)
            return;
        s->readPos = 0;
        s->loopsDone = 0;
        // Drops the two frames held for interpolation, which would otherwise sound before the new
        // start.
        s->Restart();
        s->status = AIL_STATUS_PLAYING;
    }
    // Outside the lock: opening the device waits for SDL's own lock, which
    // the audio thread holds while it waits for ours.
    mss::WakeDevice(s->driver);
}

void AIL_stop_sample(TAilSample* s)
{
    if (!s)
        return;
    Guard guard(s->driver->lock);
    // The read position and the frames in hand stay, so a resume goes on where the sound broke
    // off. A finished sample stays finished.
    if (s->status == AIL_STATUS_PLAYING)
        s->status = AIL_STATUS_STOPPED;
}

void AIL_resume_sample(TAilSample* s)
{
    if (!s)
        return;
    {
        Guard guard(s->driver->lock);
        if (s->status != AIL_STATUS_STOPPED)
            return;
        s->status = AIL_STATUS_PLAYING;
    }
    mss::WakeDevice(s->driver);
}

void AIL_end_sample(TAilSample* s)
{
    if (!s)
        return;
    Guard guard(s->driver->lock);
    if (s->status == AIL_STATUS_PLAYING || s->status == AIL_STATUS_STOPPED) {
        s->status = AIL_STATUS_DONE;
        // An ended sample reports its full length as its position. The end callback is not called
        // from here.
        s->readPos = s->frames;
        s->Restart();
    }
}

int32_t AIL_sample_volume(TAilSample* s)
{
    if (!s)
        return 0;
    Guard guard(s->driver->lock);
    return s->volume;
}

void AIL_set_sample_volume(TAilSample* s, int32_t volume)
{
    if (!s)
        return;
    Guard guard(s->driver->lock);
    s->volume = std::clamp(volume, 0, 127);
}

int32_t AIL_sample_pan(TAilSample* s)
{
    if (!s)
        return 0;
    Guard guard(s->driver->lock);
    return s->pan;
}

void AIL_set_sample_pan(TAilSample* s, int32_t pan)
{
    if (!s)
        return;
    Guard guard(s->driver->lock);
    s->pan = std::clamp(pan, 0, 127);
}

int32_t AIL_sample_loop_count(TAilSample* s)
{
    if (!s)
        return 0;
    Guard guard(s->driver->lock);
    return s->loopCount;
}

void AIL_set_sample_loop_count(TAilSample* s, int32_t count)
{
    if (!s)
        return;
    Guard guard(s->driver->lock);
    // 0 stands for endless looping, so a negative count becomes a single pass.
    s->loopCount = count < 0 ? 1 : count;
}

uint32_t AIL_sample_status(TAilSample* s)
{
    if (!s)
        return AIL_STATUS_FREE;
    Guard guard(s->driver->lock);
    // A handle without an image reads as free, although its status field says done after a reset.
    return s->data ? s->status : AIL_STATUS_FREE;
}

TAilSampleCallback AIL_register_EOS_callback(TAilSample* s, TAilSampleCallback callback)
{
    return mss::ExchangeCallback(s, callback);
}

void AIL_set_sample_user_data(TAilSample* s, uint32_t index, intptr_t value)
{
    mss::SetUserData(s, index, value);
}

intptr_t AIL_sample_user_data(TAilSample* s, uint32_t index)
{
    return mss::UserData(s, index);
}

void AIL_set_sample_ms_position(TAilSample* s, int32_t ms)
{
    if (!s)
        return;
    Guard guard(s->driver->lock);
    if (!s->data)
        return;
    // Widened to 64 bits first, since 100000 ms at 44100 Hz would overflow 32. For example, 1500
    // ms at 22050 Hz is frame 33075.
    uint64_t frame = static_cast<uint64_t>(std::max(ms, 0)) * s->rate / 1000;
    s->readPos = static_cast<uint32_t>(std::min<uint64_t>(frame, s->frames));
    s->Restart();
}

void AIL_sample_ms_position(TAilSample* s, int32_t* total, int32_t* current)
{
    int32_t t = 0, c = 0;
    if (s) {
        Guard guard(s->driver->lock);
        if (s->data && s->rate) {
            // Half the rate is added to round to the nearest millisecond: 22049 frames at 22050 Hz
            // give 1000, not 999.
            t = static_cast<int32_t>((static_cast<uint64_t>(s->frames) * 1000 + s->rate / 2) / s->rate);
            c = static_cast<int32_t>((static_cast<uint64_t>(std::min(s->readPos, s->frames)) * 1000 + s->rate / 2) /
                                     s->rate);
        }
    }
    if (total)
        *total = t;
    if (current)
        *current = c;
}
