// Streams: an MP3 file held in memory and decoded by the audio thread while
// it plays.
#include <algorithm>

#include "mss32/MssKit.h"
#include "mss32/MssMixer.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;
// Plays MP3 files as streams: the compressed file stays in memory and Pull decodes it block by
// block as the mixer asks for frames. AIL_open_stream completes the file, decoder and buffer
// before the stream joins its driver's list. From then on the decoder, the buffer and the counters
// are shared with the audio thread and are touched under the driver's lock. This constant is the
// most frames decoded at one go.
constexpr size_t kDecodeFrames = 2048;

// Decoder, buffer, counters and the voice's held frames have to go back together, or remains of
// the old place would sound first. The caller holds the driver's lock.
void Rewind(TAilStream* s)
{
    s->decoder.Seek(0);
    s->bufferPos = s->bufferFrames = 0;
    s->framePos = 0;
    s->loopsDone = 0;
    s->Restart();
}

} // namespace

bool TAilStream::Pull(mss::TFrame& frame)
{
    if (bufferPos >= bufferFrames) {
        size_t got = decoder.Read(buffer.data(), kDecodeFrames);
        // Nothing read means the end of a pass, or an error, which is treated alike. With
        // loopCount 2 the first end gives loopsDone 1 and rewinds, the second stops.
        if (got == 0) {
            if (loopCount != 0 && ++loopsDone >= loopCount)
                return false;
            decoder.Seek(0);
            framePos = 0;
            got = decoder.Read(buffer.data(), kDecodeFrames);
            // Still nothing right after a rewind: give up, or an endless loop would try again for
            // every frame.
            if (got == 0)
                return false;
        }
        bufferFrames = got;
        bufferPos = 0;
    }
    // Frames lie packed by the channel count, so mono uses only the first half of the buffer.
    const int16_t* p = buffer.data() + bufferPos * static_cast<size_t>(decoder.Channels());
    frame.l = p[0] / 32768.0f;
    frame.r = decoder.Channels() == 2 ? p[1] / 32768.0f : frame.l;
    ++bufferPos;
    ++framePos;
    return true;
}

TAilStream* AIL_open_stream(TAilDigDriver* d, const char* name, int32_t /*memory*/)
{
    if (!d) {
        mss::Fail("No digital driver for the stream");
        return nullptr;
    }
    auto* s = new TAilStream();
    s->driver = d;
    // Done before the lock is taken, so a slow file does not hold up the audio thread. A stream
    // that fails here was never on the list and can simply be deleted.
    if (!mss::ReadWholeFile(name, s->file) || !s->decoder.Open(s->file.data(), s->file.size())) {
        delete s;
        return nullptr;
    }
    // Room for stereo, the most channels the decoder accepts.
    s->buffer.resize(kDecodeFrames * 2);
    Guard guard(d->lock);
    d->streams.push_back(s);
    return s;
}

void AIL_close_stream(TAilStream* s)
{
    if (!s)
        return;
    {
        Guard guard(s->driver->lock);
        auto& list = s->driver->streams;
        list.erase(std::remove(list.begin(), list.end(), s), list.end());
    }
    delete s;
}

void AIL_start_stream(TAilStream* s)
{
    if (!s)
        return;
    {
        Guard guard(s->driver->lock);
        Rewind(s);
        s->status = AIL_STATUS_PLAYING;
    }
    // Outside the lock (see AIL_start_sample).
    mss::WakeDevice(s->driver);
}

void AIL_pause_stream(TAilStream* s, int32_t pause)
{
    if (!s)
        return;
    {
        Guard guard(s->driver->lock);
        if (pause && s->status == AIL_STATUS_PLAYING)
            s->status = AIL_STATUS_STOPPED;
        // Only a stopped stream goes on. One that has ended needs AIL_start_stream, which rewinds
        // it.
        if (pause || s->status != AIL_STATUS_STOPPED)
            return;
        s->status = AIL_STATUS_PLAYING;
    }
    mss::WakeDevice(s->driver);
}

void AIL_set_stream_ms_position(TAilStream* s, int32_t ms)
{
    if (!s)
        return;
    Guard guard(s->driver->lock);
    uint64_t frame = static_cast<uint64_t>(std::max(ms, 0)) * s->decoder.Rate() / 1000;
    // A length of 0 means unknown, and then the frame is not held to it.
    if (s->decoder.Length() > 0)
        frame = std::min(frame, s->decoder.Length());
    s->decoder.Seek(frame);
    // Without emptying the buffer, up to 2048 frames from the old place would play first. The
    // count of finished loops is kept.
    s->bufferPos = s->bufferFrames = 0;
    s->framePos = frame;
    s->Restart();
}

void AIL_stream_ms_position(TAilStream* s, int32_t* total, int32_t* current)
{
    int32_t t = 0, c = 0;
    if (s) {
        Guard guard(s->driver->lock);
        uint32_t rate = s->decoder.Rate();
        if (rate) {
            // Whole milliseconds, rounded down: 100000 frames at 44100 Hz are 2267. The total is 0
            // when the length is unknown.
            t = static_cast<int32_t>(s->decoder.Length() * 1000 / rate);
            // Counts frames handed to the mixer, which runs slightly ahead of what is heard and
            // starts over with each loop.
            c = static_cast<int32_t>(s->framePos * 1000 / rate);
        }
    }
    if (total)
        *total = t;
    if (current)
        *current = c;
}

void AIL_set_stream_volume(TAilStream* s, int32_t volume)
{
    if (!s)
        return;
    Guard guard(s->driver->lock);
    s->volume = std::clamp(volume, 0, 127);
}

int32_t AIL_stream_volume(TAilStream* s)
{
    if (!s)
        return 0;
    Guard guard(s->driver->lock);
    return s->volume;
}

int32_t AIL_stream_loop_count(TAilStream* s)
{
    if (!s)
        return 0;
    Guard guard(s->driver->lock);
    return s->loopCount;
}

void AIL_set_stream_loop_count(TAilStream* s, int32_t count)
{
    if (!s)
        return;
    Guard guard(s->driver->lock);
    // As for samples, 0 loops without end and a negative count plays once.
    s->loopCount = count < 0 ? 1 : count;
}

uint32_t AIL_stream_status(TAilStream* s)
{
    if (!s)
        return AIL_STATUS_FREE;
    Guard guard(s->driver->lock);
    return s->status;
}

TAilStreamCallback AIL_register_stream_callback(TAilStream* s, TAilStreamCallback callback)
{
    return mss::ExchangeCallback(s, callback);
}

void AIL_set_stream_user_data(TAilStream* s, uint32_t index, intptr_t value)
{
    mss::SetUserData(s, index, value);
}

intptr_t AIL_stream_user_data(TAilStream* s, uint32_t index)
{
    return mss::UserData(s, index);
}
