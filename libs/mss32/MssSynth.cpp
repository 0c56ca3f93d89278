// MIDI drivers over FluidSynth, their instrument banks, and sequences.
#include "mss32/MssSynth.h"

#include <fluidsynth.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "mss32/MssKit.h"
#include "mss32/MssMixer.h"
#include "mss32/MssWave.h"

// A sequence has no lock of its own: it uses the one of the digital driver its MIDI driver plays
// on, which the audio thread holds while it mixes. The lock is recursive, so a callback run from
// Advance may call functions that take it again on the same thread.
std::recursive_mutex& mss::LockOf(TAilSequence* s)
{
    return s->midi->driver->lock;
}

using mss::LockOf;

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;
constexpr uint8_t kDefaultChannelVolume = 100;

// General MIDI fonts looked for when the redist folder holds no gm.sf2.
const char* const kSystemFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/soundfonts/default.sf2",
};

// stat follows links, so a link to a regular file counts, while a folder of that name does not.
bool IsFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The redist folder's own font wins, then the system paths in their order. An empty string means
// none was found, which AIL_midiOutOpen turns into its error 4.
std::string FindGeneralMidiFont()
{
    std::string redist = mss::RedistDirectory();
    if (!redist.empty()) {
        std::string own = redist + (redist.back() == '/' ? "" : "/") + "gm.sf2";
        if (IsFile(own))
            return own;
    }
    for (const char* path : kSystemFonts)
        if (IsFile(path))
            return path;
    return {};
}

// Banks load from memory through FluidSynth's file callbacks: the "file
// name" of an image is "mss-memory:<address>:<size>"; other names are files.
constexpr char kMemoryPrefix[] = "mss-memory:";

// One open font, either a file (`file` set) or bytes in memory (`data`, `size` and `pos`). The
// bytes are borrowed: CloseFont frees this struct and closes the file, but leaves the image to its
// owner.
struct TMemoryFile {
    const uint8_t* data = nullptr;
    long long size = 0;
    long long pos = 0;
    FILE* file = nullptr;
};

void* OpenFont(const char* name)
{
    auto* m = new TMemoryFile();
    if (std::strncmp(name, kMemoryPrefix, sizeof(kMemoryPrefix) - 1) == 0) {
        uintptr_t address = 0;
        // The address is read as hexadecimal and the size as decimal, the way AIL_DLS_load_memory
        // prints them: "mss-memory:1000:512" is 512 bytes at 0x1000. Both numbers must parse, or
        // the open fails.
        if (std::sscanf(name + sizeof(kMemoryPrefix) - 1, "%" SCNxPTR ":%lld", &address, &m->size) != 2) {
            delete m;
            return nullptr;
        }
        m->data = reinterpret_cast<const uint8_t*>(address);
        return m;
    }
    m->file = std::fopen(name, "rb");
    if (!m->file) {
        delete m;
        return nullptr;
    }
    return m;
}

// Reads all of `count` or fails; a short read is not reported as a success.
int ReadFont(void* buffer, fluid_long_long_t count, void* handle)
{
    auto* m = static_cast<TMemoryFile*>(handle);
    if (m->file)
        return std::fread(buffer, 1, static_cast<size_t>(count), m->file) == static_cast<size_t>(count) ? FLUID_OK
                                                                                                         : FLUID_FAILED;
    // Compares with what is left instead of adding to the position, so a huge count cannot
    // overflow. With size 100 and position 96, a read of 8 fails since 4 are left, and the
    // position stays.
    if (count < 0 || count > m->size - m->pos)
        return FLUID_FAILED;
    std::memcpy(buffer, m->data + m->pos, static_cast<size_t>(count));
    m->pos += count;
    return FLUID_OK;
}

int SeekFont(void* handle, fluid_long_long_t offset, int origin)
{
    auto* m = static_cast<TMemoryFile*>(handle);
    if (m->file)
        return fseeko(m->file, static_cast<off_t>(offset), origin) == 0 ? FLUID_OK : FLUID_FAILED;
    // An origin other than SEEK_SET and SEEK_CUR counts from the end, so offsets are then zero or
    // negative.
    long long base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? m->pos : m->size;
    long long target = base + offset;
    // The position may stand right at the end, where only a read of zero bytes succeeds. A refused
    // seek leaves it where it was.
    if (target < 0 || target > m->size)
        return FLUID_FAILED;
    m->pos = target;
    return FLUID_OK;
}

int CloseFont(void* handle)
{
    auto* m = static_cast<TMemoryFile*>(handle);
    if (m->file)
        std::fclose(m->file);
    delete m;
    return FLUID_OK;
}

fluid_long_long_t TellFont(void* handle)
{
    auto* m = static_cast<TMemoryFile*>(handle);
    return m->file ? static_cast<fluid_long_long_t>(ftello(m->file)) : m->pos;
}

// The log functions belong to the whole process, so they are set once, however many synthesizers
// start and on whichever threads. FLUID_PANIC is not in the list and keeps its output.
void QuietFluidSynth()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
    });
}

// Also clears up a driver whose synthesizer did not start, hence the null checks. The voice goes
// before the synthesizer it points at, and the settings go last because FluidSynth needs them for
// as long as the synthesizer lives.
void DeleteMidi(TAilMidiDriver* m)
{
    delete m->voice;
    if (m->synth)
        delete_fluid_synth(m->synth);
    if (m->settings)
        delete_fluid_settings(m->settings);
    delete m;
}


// Scales the song's channel volume by the sequence's: 100 at a master of 64 sends 6400 / 127 = 50,
// and a master of 127 sends it unchanged.
void SendVolume(fluid_synth_t* synth, const mss::TChannels& channels, int channel)
{
    fluid_synth_cc(synth, channel, 7, channels.volume[channel] * channels.master / 127);
}

} // namespace

void mss::SendEvent(fluid_synth_t* synth, TChannels& channels, const TMidiEvent& e, bool notes)
{
    // The low four bits of the status are the channel, the high four the kind: 0x93 is a note-on
    // for channel 3, counted from 0.
    int ch = e.status & 15;
    switch (e.status & 0xF0) {
    case 0x80:
        if (notes)
            fluid_synth_noteoff(synth, ch, e.data1);
        break;
    case 0x90:
        if (!notes)
            break;
        // MIDI lets a note-on of velocity 0 stand for a note-off.
        if (e.data2 == 0)
            fluid_synth_noteoff(synth, ch, e.data1);
        else
            fluid_synth_noteon(synth, ch, e.data1, e.data2);
        break;
    case 0xA0:
        if (notes)
            fluid_synth_key_pressure(synth, ch, e.data1, e.data2);
        break;
    case 0xB0:
        if (e.data1 == 7) {
            // The song's own value is kept unscaled, so that a later change of the sequence's
            // volume can work out the product afresh.
            channels.volume[ch] = e.data2;
            SendVolume(synth, channels, ch);
        } else {
            fluid_synth_cc(synth, ch, e.data1, e.data2);
        }
        break;
    case 0xC0:
        fluid_synth_program_change(synth, ch, e.data1);
        break;
    case 0xD0:
        fluid_synth_channel_pressure(synth, ch, e.data1);
        break;
    case 0xE0:
        // The bend has 14 bits, the low seven first: data1 0 and data2 64 give 8192, the centre
        // that ResetChannels sends.
        fluid_synth_pitch_bend(synth, ch, e.data1 | (e.data2 << 7));
        break;
    default:
        break;
    }
}

void mss::ResetChannels(fluid_synth_t* synth, TChannels& channels)
{
    for (int ch = 0; ch < 16; ++ch) {
        fluid_synth_all_notes_off(synth, ch);
        // Controller 121 resets the controllers but not the channel volume, so the volume is sent
        // separately below. The sequence's master is left alone and still scales the default of
        // 100.
        fluid_synth_cc(synth, ch, 121, 0);
        fluid_synth_program_change(synth, ch, 0);
        fluid_synth_pitch_bend(synth, ch, 8192);
        channels.volume[ch] = kDefaultChannelVolume;
        SendVolume(synth, channels, ch);
    }
}

namespace {

void Send(TAilSequence* s, const mss::TMidiEvent& e)
{
    // With a cache the notes come from the recording, so the synthesizer gets the channel settings
    // alone. Sending the notes as well would sound the song twice.
    mss::SendEvent(s->midi->synth, s->channels, e, s->cache == nullptr);
}

void ResetChannels(TAilSequence* s)
{
    mss::ResetChannels(s->midi->synth, s->channels);
}

// Positions the song at `ms`: the controllers and programs before it are
// sent again, no notes.
void Locate(TAilSequence* s, double ms)
{
    // The reset comes first because the new position may lie before the old one, and settings from
    // later in the song would otherwise stay in force.
    ResetChannels(s);
    s->glowing = false;
    s->again = false;
    s->next = 0;
    // Events exactly at `ms` are left for Advance, which sends those up to and including its time.
    // So none is lost or sent twice, and at 0 nothing is skipped.
    while (s->next < s->song.events.size() && s->song.events[s->next].ms < ms) {
        const mss::TMidiEvent& e = s->song.events[s->next++];
        uint8_t kind = e.status & 0xF0;
        if (kind == 0xB0 || kind == 0xC0 || kind == 0xE0)
            Send(s, e);
    }
    s->timeMs = ms;
}

// Moves the song on by one mixed block and sends what fell due. The end of a pass is handled here
// too: it either goes round again or finishes the sequence. Runs under the driver's lock.
void Advance(TAilSequence* s, double ms)
{
    s->timeMs += ms;
    const auto& events = s->song.events;
    while (s->next < events.size() && events[s->next].ms <= s->timeMs)
        Send(s, events[s->next++]);
    // A pass ends only when its events are all sent and its full length has gone by, so silence at
    // the end of a song is kept.
    if (s->next < events.size() || s->timeMs < s->song.lengthMs)
        return;
    if (!s->cache)
        for (int ch = 0; ch < 16; ++ch)
            fluid_synth_all_notes_off(s->midi->synth, ch);
    // A loop count of 0 repeats without end and leaves loopsDone untouched. A count of 3 goes
    // round after passes one and two (1 < 3, 2 < 3) and stops after the third.
    if (s->loopCount == 0 || ++s->loopsDone < s->loopCount) {
        // What ran over the end counts towards the next pass, or the loop would drift: a song of
        // 1000 ms found at 1004 goes on at 4.
        s->timeMs = std::max(0.0, s->timeMs - s->song.lengthMs);
        s->next = 0;
        s->again = true;
        return;
    }
    s->status = AIL_STATUS_DONE;
    // The recording's ring after the last note still has to be heard, so MixGlow plays on from
    // this time without a fade.
    if (s->cache) {
        s->glowing = true;
        s->glowMs = s->timeMs;
        s->glowAgain = s->again;
        s->glowFade = -1;
    }
    // The callback comes last, when the state is settled, because it may start this sequence again
    // or release it. Nothing here or in RenderMidi touches the sequence afterwards. It runs with
    // the driver's lock held.
    if (s->callback)
        s->callback(s);
}

// A cached song stopped on its way fades out instead of breaking off.
void FadeOut(TAilSequence* s)
{
    // A live song needs none of this: the synthesizer lets its released notes die away by itself.
    if (!s->cache)
        return;
    s->glowing = true;
    s->glowMs = s->timeMs;
    s->glowAgain = s->again;
    s->glowFade = 1;
}

} // namespace

// On success the caller owns both the synthesizer and `settings` and must delete them in that
// order.
fluid_synth_t* mss::NewSynth(fluid_settings_t*& settings, int32_t rate, const std::string& font)
{
    QuietFluidSynth();
    settings = new_fluid_settings();
    if (!settings)
        return nullptr;
    // Background music at the half rate, without chorus and with a bounded
    // polyphony costs a third of the full synthesis; the reverb stays.
    fluid_settings_setnum(settings, "synth.sample-rate", rate);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setint(settings, "synth.polyphony", kSynthPolyphony);
    fluid_settings_setnum(settings, "synth.gain", 0.5);
    // Events come from the audio thread while banks and volumes are set from the caller's thread,
    // so FluidSynth has to guard its own state.
    fluid_settings_setint(settings, "synth.threadsafe-api", 1);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (synth) {
        // FluidSynth's usual loader with our file callbacks, which is what lets the "mss-memory:"
        // names open. It has to be added before the first font loads, and the synthesizer frees
        // it.
        fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
        if (loader) {
            fluid_sfloader_set_callbacks(loader, OpenFont, ReadFont, SeekFont, TellFont, CloseFont);
            fluid_synth_add_sfloader(synth, loader);
        }
        if (fluid_synth_sfload(synth, font.c_str(), 1) != FLUID_FAILED)
            return synth;
        delete_fluid_synth(synth);
    }
    delete_fluid_settings(settings);
    settings = nullptr;
    return nullptr;
}

int32_t mss::SynthRate(int32_t driverRate)
{
    // 44100 gives 22050 and 48000 gives 24000. 32000 stays as it is, since its half falls below
    // 22050, and so does an odd rate, which has no whole half.
    return driverRate % 2 == 0 && driverRate / 2 >= 22050 ? driverRate / 2 : driverRate;
}

// Hands out single frames from a block of 64. The position starts at the block's end, so the first
// call renders. Events sent in mid-block are heard from the next block on. The voice never ends by
// itself; RenderMidi decides when to stop asking.
bool mss::CSynthVoice::Pull(TFrame& frame)
{
    if (m_pos == kBlock) {
        // Cleared first, so that a write that fills nothing gives silence and not the last block
        // again.
        std::fill(std::begin(m_left), std::end(m_left), 0.0f);
        std::fill(std::begin(m_right), std::end(m_right), 0.0f);
        fluid_synth_write_float(m_synth, kBlock, m_left, 0, 1, m_right, 0, 1);
        m_pos = 0;
    }
    frame.l = m_left[m_pos];
    frame.r = m_right[m_pos];
    ++m_pos;
    return true;
}

namespace {

constexpr double kGlowFadeMs = 100;

// Adds a cached sequence's frames from `ms` on; past the end of a pass that
// loops, the next pass goes on. `ramp`: fades in over the frames. The music
// of every room plays through here for as long as the player stays, so the
// frames inside the song take a short road; the ends of a pass and the ring
// into the next take AddFrame's. Both come to the same bits.
void MixCache(const TAilSequence* s, float* acc, int frames, double stepMs, double ms, bool again, bool ramp)
{
    const mss::TSongCache& c = *s->cache;
    // The master is squared, following the usual curve of MIDI volume: 64 gives 4096 / 16129,
    // about a quarter of the amplitude. It is applied here because RenderSong is not told the
    // sequence's volume.
    const float gain = static_cast<float>(s->channels.master * s->channels.master) / (127.0f * 127.0f);
    // Must agree with what Advance decides at the end of the pass. It counts the pass only
    // afterwards, hence the + 1 here.
    const bool loops = s->loopCount == 0 || s->loopsDone + 1 < s->loopCount;
    const size_t mainFrames = c.main.size() / 2;
    const size_t tailFrames = c.tail.size() / 2;
    const int16_t* main = c.main.data();
    constexpr float kScale = 1.0f / 32767.0f;
    for (int i = 0; i < frames; ++i) {
        double t = ms + i * stepMs;
        bool a = again;
        // A block can reach over the end of the pass before Advance has moved the time back, so
        // the wrap is done here frame by frame. From there on the ended pass rings into the new
        // one.
        if (t >= c.lengthMs && loops) {
            t -= c.lengthMs;
            a = true;
        }
        // The ramp reaches the full gain on the block's last frame. Together with the falling ramp
        // in RenderMidi it sums to 1 at each frame.
        float g = ramp ? gain * static_cast<float>(i + 1) / static_cast<float>(frames) : gain;
        double pos = t * c.rate / 1000.0;
        auto f = t < 0 ? 0 : static_cast<size_t>(pos);
        // The short road: inside the pass, where the last pass no longer
        // rings (its tail has no frame there).
        if (t < 0 || f + 1 >= mainFrames || (a && f < tailFrames)) {
            // Taken before the song's start, at its last frame, which has no successor to blend
            // with, and while the previous pass still rings.
            c.AddFrame(t, a, g, acc[2 * i], acc[2 * i + 1]);
            continue;
        }
        auto frac = static_cast<float>(pos - static_cast<double>(f));
        // Samples are left and right in turn, so m[0] and m[1] are this frame and m[2] and m[3]
        // the next. Position 10.25 takes three quarters of frame 10 and one quarter of frame 11.
        const int16_t* m = main + 2 * f;
        float al = m[0] * kScale;
        float bl = m[2] * kScale;
        float ar = m[1] * kScale;
        float br = m[3] * kScale;
        acc[2 * i] += (al + (bl - al) * frac) * g;
        acc[2 * i + 1] += (ar + (br - ar) * frac) * g;
    }
}

// What sounds on from the cache after a stop (fading) or the end (ringing).
void MixGlow(TAilSequence* s, float* acc, int frames, double stepMs)
{
    const mss::TSongCache& c = *s->cache;
    const float gain = static_cast<float>(s->channels.master * s->channels.master) / (127.0f * 127.0f);
    for (int i = 0; i < frames; ++i) {
        float g = gain;
        // A negative fade means the ring plays out at the full gain. Otherwise the fade falls from
        // 1 to 0 frame by frame, over 100 ms at any rate.
        if (s->glowFade >= 0) {
            g *= static_cast<float>(s->glowFade);
            s->glowFade = std::max(0.0, s->glowFade - stepMs / kGlowFadeMs);
        }
        c.AddFrame(s->glowMs, s->glowAgain, g, acc[2 * i], acc[2 * i + 1]);
        s->glowMs += stepMs;
    }
    // The fade is held at exactly 0 by the max above, so the plain comparison finds its end. An
    // unfaded ring ends once the tail's length has passed after the song.
    if (s->glowFade == 0 || s->glowMs >= c.lengthMs + mss::kSongTailMs)
        s->glowing = false;
}

} // namespace

// Asks the same questions by which RenderMidi chooses what to mix; a change to one needs the same
// change in the other.
bool mss::MidiPlays(TAilMidiDriver* midi)
{
    for (const TAilSequence* s : midi->sequences)
        if (s->status == AIL_STATUS_PLAYING || (s->glowing && s->cache))
            return true;
    return fluid_synth_get_active_voice_count(midi->synth) != 0;
}

bool mss::RenderMidi(TAilMidiDriver* midi, float* acc, int frames, int32_t rate)
{
    const double stepMs = 1000.0 / rate;
    bool live = false;
    bool handOver = false;
    bool heard = false;
    // Counted by index, with the size read afresh each time: Advance may run a callback that
    // allocates a sequence, and the list could then move in memory.
    for (size_t i = 0; i < midi->sequences.size(); ++i) {
        TAilSequence* s = midi->sequences[i];
        if (s->status == AIL_STATUS_PLAYING && s->cache) {
            // A cached block is mixed from the current time and the time moves on afterwards. A
            // live sequence advances first, since its events must reach the synthesizer before the
            // voice is mixed below.
            MixCache(s, acc, frames, stepMs, s->timeMs, s->again, s->fadeInCache);
            heard = true;
            handOver = handOver || s->fadeInCache;
            // The fade-in lasts this one block; handOver remembers it for the live output below.
            s->fadeInCache = false;
            Advance(s, frames * stepMs);
        } else if (s->status == AIL_STATUS_PLAYING) {
            Advance(s, frames * stepMs);
            live = true;
        } else if (s->glowing && s->cache) {
            MixGlow(s, acc, frames, stepMs);
            heard = true;
        }
    }
    // Released notes may sound on after their sequence has stopped, so the synthesizer is left out
    // only when it has no voice active either.
    if (!live && fluid_synth_get_active_voice_count(midi->synth) == 0)
        return heard;
    // Synthesizer frames per output frame: 22050 into 44100 is a step of 0.5.
    const double step = static_cast<double>(midi->synthRate) / rate;
    if (!handOver) {
        midi->voice->Mix(acc, frames, step, 1.0f, 1.0f);
        return true;
    }
    // The live synthesizer fades out while the cache fades in, then falls silent.
    std::vector<float>& mine = midi->handOver;
    // The live output goes into a buffer of its own, because acc already holds the cache's sound
    // and perhaps others', which must not fade with it.
    mine.assign(2 * static_cast<size_t>(frames), 0.0f);
    midi->voice->Mix(mine.data(), frames, step, 1.0f, 1.0f);
    for (int i = 0; i < frames; ++i) {
        // For a block of 4 frames the gains are 0.75, 0.5, 0.25 and 0, against 0.25 to 1 in
        // MixCache.
        float g = 1.0f - static_cast<float>(i + 1) / static_cast<float>(frames);
        acc[2 * i] += mine[2 * i] * g;
        acc[2 * i + 1] += mine[2 * i + 1] * g;
    }
    // All sequences of the driver share one synthesizer, so it is silenced on all channels (-1)
    // only when none of them plays live.
    if (!live)
        fluid_synth_all_sounds_off(midi->synth, -1);
    return true;
}

// --- MIDI drivers ----------------------------------------------------------------------

int32_t AIL_midiOutOpen(TAilMidiDriver** out, void** midiOut, int32_t device)
{
    // Both places are emptied before any check, so each error return leaves null in them. The
    // errors are told apart by their numbers, 1 to 5; 0 is success.
    if (out)
        *out = nullptr;
    if (midiOut)
        *midiOut = nullptr;
    if (!out) {
        mss::Fail("No place for the MIDI driver");
        return 1;
    }
    if (device != -1 && device != 0 && device != -2) {
        mss::Fail("No MIDI device %d", device);
        return 2;
    }
    TAilDigDriver* dig = mss::LatestDriver();
    if (!dig) {
        mss::Fail("No digital driver for the MIDI synthesizer");
        return 3;
    }
    std::string font = FindGeneralMidiFont();
    if (font.empty()) {
        mss::Fail("No General MIDI sound font found");
        return 4;
    }
    auto* m = new TAilMidiDriver();
    m->driver = dig;
    m->font = font;
    m->synthRate = mss::SynthRate(dig->rate);
    m->synth = mss::NewSynth(m->settings, m->synthRate, font);
    if (!m->synth) {
        DeleteMidi(m);
        mss::Fail("The MIDI synthesizer did not start with the sound font %s", font.c_str());
        return 5;
    }
    m->voice = new mss::CSynthVoice(m->synth);
    {
        // The driver joins the list only when it is complete, because the audio thread may mix it
        // from then on. Loading the font above takes long and is done without the lock.
        Guard guard(dig->lock);
        dig->midis.push_back(m);
    }
    *out = m;
    if (midiOut)
        *midiOut = m;
    return 0;
}

void AIL_midiOutClose(TAilMidiDriver* m)
{
    if (!m)
        return;
    {
        // Off the list first, so that the audio thread no longer reaches this driver while it is
        // taken apart. Sequences and banks follow while the synthesizer they use still exists.
        Guard guard(m->driver->lock);
        auto& list = m->driver->midis;
        list.erase(std::remove(list.begin(), list.end(), m), list.end());
    }
    // Each release takes the handle off this list, which ends the loop. Handles the caller still
    // holds are gone afterwards.
    while (!m->sequences.empty())
        AIL_release_sequence_handle(m->sequences.back());
    if (m->dls)
        AIL_DLS_close(m->dls, 0);
    DeleteMidi(m);
}

namespace {
void DropCaches(TAilMidiDriver* m);
} // namespace

// --- banks -----------------------------------------------------------------------------------

TAilDlsDevice* AIL_DLS_open(TAilMidiDriver* midi, TAilDigDriver* digital, const char* /*library*/, uint32_t /*flags*/,
                            uint32_t /*rate*/, int32_t /*bits*/, int32_t /*channels*/)
{
    if (!midi || !digital) {
        mss::Fail("No MIDI or digital driver for the bank layer");
        return nullptr;
    }
    if (midi->driver != digital) {
        mss::Fail("The MIDI driver plays on another digital driver");
        return nullptr;
    }
    if (midi->dls) {
        mss::Fail("The MIDI driver has a bank layer already");
        return nullptr;
    }
    auto* d = new TAilDlsDevice();
    d->midi = midi;
    midi->dls = d;
    return d;
}

void AIL_DLS_close(TAilDlsDevice* d, uint32_t /*flags*/)
{
    if (!d)
        return;
    // Unloading takes the bank off the list, so the loop ends; the banks' handles become invalid.
    while (!d->banks.empty())
        AIL_DLS_unload(d, d->banks.back());
    d->midi->dls = nullptr;
    delete d;
}

TAilDlsBank* AIL_DLS_load_memory(TAilDlsDevice* d, const void* image, uint32_t /*flags*/)
{
    if (!d || !image) {
        mss::Fail("No bank layer or bank image");
        return nullptr;
    }
    const auto* bytes = static_cast<const uint8_t*>(image);
    uint32_t size = mss::RiffBound(bytes);
    // A RIFF file has its tag and size in the first 8 bytes and its form type in the next 4, so 12
    // bytes must be there before the type is compared.
    if (size < 12 || std::memcmp(bytes + 8, "sfbk", 4) != 0) {
        mss::Fail("The bank is not a SoundFont 2 file");
        return nullptr;
    }
    // Songs rendered ahead used the General MIDI font alone.
    DropCaches(d->midi);
    char name[64];
    std::snprintf(name, sizeof(name), "%s%" PRIxPTR ":%u", kMemoryPrefix, reinterpret_cast<uintptr_t>(image), size);
    // FluidSynth looks in the font loaded last first, so the bank's programs hide those of General
    // MIDI and the missing ones still come from there. The 1 makes the channels choose their
    // programs again.
    int id = fluid_synth_sfload(d->midi->synth, name, 1);
    if (id == FLUID_FAILED) {
        mss::Fail("The bank is damaged");
        return nullptr;
    }
    auto* bank = new TAilDlsBank();
    bank->fontId = id;
    d->banks.push_back(bank);
    return bank;
}

void AIL_DLS_unload(TAilDlsDevice* d, TAilDlsBank* bank)
{
    if (!d || !bank)
        return;
    // A bank that is not on this layer's list, such as one unloaded before, is ignored without
    // being read.
    auto it = std::find(d->banks.begin(), d->banks.end(), bank);
    if (it == d->banks.end())
        return;
    d->banks.erase(it);
    // The 1 sets the channels' programs again, so that they no longer refer to the font that goes
    // away.
    fluid_synth_sfunload(d->midi->synth, bank->fontId, 1);
    delete bank;
}

void AIL_DLS_compact(TAilDlsDevice* /*d*/)
{
}

// --- sequences -------------------------------------------------------------------------------

namespace {

// Stops the worker rendering the sequence's song and forgets its cache. The
// driver lock must not be held: the worker takes it to hand its result over.
void DropCache(TAilSequence* s)
{
    if (s->builder.joinable()) {
        // The flag must be up before the join, because a worker waiting for the lock leaves its
        // loop only on the flag or on success. It is lowered after the join, or the next worker
        // would give up at once.
        s->cancelBuild = true;
        s->builder.join();
    }
    s->cancelBuild = false;
    Guard guard(LockOf(s));
    // The audio thread reads these under the lock. The ring and the fade play from the cache, so
    // they end with it.
    s->cache = nullptr;
    s->fadeInCache = false;
    s->glowing = false;
}

// Renders the sequence's song ahead; the cache takes over from the live
// synthesizer when it is ready. Songs on banks of their own stay live:
// the worker's synthesizer has only the General MIDI font.
void BuildCache(TAilSequence* s)
{
    if (!mss::SongCacheEnabled() || (s->midi->dls && !s->midi->dls->banks.empty()))
        return;
    // The worker has its own copies of the song, rate and font, but uses the sequence itself to
    // hand over. So DropCache must join it before the sequence is deleted, and before another
    // worker is started: assigning over a running std::thread ends the program.
    s->builder = std::thread([s, song = s->song, rate = s->midi->synthRate, font = s->midi->font] {
        std::shared_ptr<const mss::TSongCache> cache = mss::RenderSong(song, rate, font, s->cancelBuild);
        // Whoever cancels waits for this thread, perhaps holding the lock.
        while (cache && !s->cancelBuild) {
            // Only tries the lock. Waiting for it would block for good if the thread that holds it
            // is the one joining this worker.
            std::unique_lock<std::recursive_mutex> lock(LockOf(s), std::try_to_lock);
            if (lock.owns_lock()) {
                s->cache = cache;
                // Only a playing sequence has live sound to fade over from; a stopped one simply
                // resumes from the cache.
                s->fadeInCache = s->status == AIL_STATUS_PLAYING;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

void DropCaches(TAilMidiDriver* m)
{
    // The list is copied under the lock and worked through without it, since DropCache waits for
    // workers that need the lock themselves.
    std::vector<TAilSequence*> all;
    {
        Guard guard(m->driver->lock);
        all = m->sequences;
    }
    for (TAilSequence* s : all)
        DropCache(s);
}

} // namespace

bool mss::WaitForSongCache(TAilSequence* s)
{
    // Waits without cancelling. The caller must not hold the driver's lock, or the worker could
    // never hand over its result and the wait would not end.
    if (s->builder.joinable())
        s->builder.join();
    Guard guard(LockOf(s));
    return s->cache != nullptr;
}

TAilSequence* AIL_allocate_sequence_handle(TAilMidiDriver* m)
{
    if (!m)
        return nullptr;
    // The sequence has no song yet and reports AIL_STATUS_FREE until AIL_init_sequence succeeds.
    // It lives until it is released or its MIDI driver closes.
    auto* s = new TAilSequence();
    s->midi = m;
    Guard guard(m->driver->lock);
    m->sequences.push_back(s);
    return s;
}

void AIL_release_sequence_handle(TAilSequence* s)
{
    if (!s)
        return;
    // The worker has to be gone before anything else, because it writes into the sequence. The
    // handle then leaves the list under the lock, and only after that is it deleted.
    DropCache(s);
    {
        Guard guard(LockOf(s));
        auto& list = s->midi->sequences;
        list.erase(std::remove(list.begin(), list.end(), s), list.end());
        if (s->status == AIL_STATUS_PLAYING)
            for (int ch = 0; ch < 16; ++ch)
                fluid_synth_all_notes_off(s->midi->synth, ch);
    }
    delete s;
}

int32_t AIL_init_sequence(TAilSequence* s, const void* image, int32_t number)
{
    if (!s || !image)
        return mss::Fail("No sequence or image");
    if (number != 0) {
        mss::Fail("No sequence %d in the image", number);
        return -1;
    }
    const auto* bytes = static_cast<const uint8_t*>(image);
    mss::TMidiSong song;
    mss::TSeqImage parts;
    // Parsed into locals first: a damaged image returns 0 and the sequence keeps its old song,
    // status and cache.
    bool ok = mss::SplitSeqImage(bytes, mss::FormBound(bytes), parts) && mss::ParseSmf(parts.smf, parts.smfSize, song);
    if (!ok)
        return 0;
    // Before the lock is taken, as it waits for the worker, and before the new song is set, as the
    // cache belongs to the old one.
    DropCache(s);
    Guard guard(LockOf(s));
    if (s->status == AIL_STATUS_PLAYING)
        for (int ch = 0; ch < 16; ++ch)
            fluid_synth_all_notes_off(s->midi->synth, ch);
    s->song = std::move(song);
    s->ready = true;
    // Ready at its start: resuming plays it from there.
    s->status = AIL_STATUS_STOPPED;
    Locate(s, 0);
    s->loopsDone = 0;
    // Comes last, as it copies the song just set. The sequence can be started at once: it plays
    // live until the worker is done.
    BuildCache(s);
    return 1;
}

void AIL_start_sequence(TAilSequence* s)
{
    if (!s)
        return;
    {
        Guard guard(LockOf(s));
        if (!s->ready)
            return;
        // A start begins at 0 with a fresh loop count from any status, also while the sequence is
        // playing.
        Locate(s, 0);
        s->loopsDone = 0;
        s->status = AIL_STATUS_PLAYING;
        s->glowing = false;
    }
    // Outside the lock (see AIL_start_sample).
    mss::WakeDevice(s->midi->driver);
}

void AIL_stop_sequence(TAilSequence* s)
{
    if (!s)
        return;
    Guard guard(LockOf(s));
    if (s->status != AIL_STATUS_PLAYING)
        return;
    // The time and the next event stay as they are, which is what AIL_resume_sequence goes on
    // from.
    s->status = AIL_STATUS_STOPPED;
    for (int ch = 0; ch < 16; ++ch)
        fluid_synth_all_notes_off(s->midi->synth, ch);
    FadeOut(s);
}

void AIL_resume_sequence(TAilSequence* s)
{
    if (!s)
        return;
    {
        Guard guard(LockOf(s));
        // Only a stopped sequence resumes; one that is done has to be started again.
        if (s->status != AIL_STATUS_STOPPED)
            return;
        s->status = AIL_STATUS_PLAYING;
        // Ends the fade of the stop, which would otherwise sound on once this pass has ended.
        s->glowing = false;
    }
    mss::WakeDevice(s->midi->driver);
}

void AIL_end_sequence(TAilSequence* s)
{
    if (!s)
        return;
    Guard guard(LockOf(s));
    if (s->status != AIL_STATUS_PLAYING && s->status != AIL_STATUS_STOPPED)
        return;
    // A sequence already stopped began its fade at the stop; starting another here would bring
    // back sound that had faded. Unlike the end in Advance, this one does not run the callback.
    if (s->status == AIL_STATUS_PLAYING)
        FadeOut(s);
    s->status = AIL_STATUS_DONE;
    for (int ch = 0; ch < 16; ++ch)
        fluid_synth_all_notes_off(s->midi->synth, ch);
}

int32_t AIL_sequence_loop_count(TAilSequence* s)
{
    if (!s)
        return 0;
    Guard guard(LockOf(s));
    return s->loopCount;
}

void AIL_set_sequence_loop_count(TAilSequence* s, int32_t count)
{
    if (!s)
        return;
    Guard guard(LockOf(s));
    // Negative counts play once and 0 plays endlessly. Advance compares at the end of each pass,
    // so a change in mid-song counts the passes already done.
    s->loopCount = count < 0 ? 1 : count;
}

uint32_t AIL_sequence_status(TAilSequence* s)
{
    if (!s)
        return AIL_STATUS_FREE;
    Guard guard(LockOf(s));
    // The status field starts as done, so a sequence without a song is told apart by `ready`.
    return s->ready ? s->status : AIL_STATUS_FREE;
}

int32_t AIL_sequence_volume(TAilSequence* s)
{
    if (!s)
        return 0;
    Guard guard(LockOf(s));
    return s->channels.master;
}

void AIL_set_sequence_volume(TAilSequence* s, int32_t volume, int32_t /*ms*/)
{
    // Changes take effect at once; a fade is not offered.
    if (!s)
        return;
    Guard guard(LockOf(s));
    s->channels.master = std::clamp(volume, 0, 127);
    // The synthesizer's channels are shared, so a finished sequence does not touch them; its new
    // volume goes out with the reset at the next start. A cached song takes the master in MixCache
    // from the next block on.
    if (s->status == AIL_STATUS_PLAYING || s->status == AIL_STATUS_STOPPED)
        for (int ch = 0; ch < 16; ++ch)
            SendVolume(s->midi->synth, s->channels, ch);
}

void AIL_set_sequence_ms_position(TAilSequence* s, int32_t ms)
{
    if (!s)
        return;
    Guard guard(LockOf(s));
    if (!s->ready)
        return;
    // Clamped to the song, so -5 means the start. The status and the passes already counted stay,
    // and a playing sequence goes on from the new place.
    Locate(s, std::clamp<double>(ms, 0, s->song.lengthMs));
}

void AIL_sequence_ms_position(TAilSequence* s, int32_t* total, int32_t* current)
{
    int32_t t = 0, c = 0;
    if (s) {
        Guard guard(LockOf(s));
        if (s->ready) {
            t = static_cast<int32_t>(s->song.lengthMs);
            // The time can run past the end by part of a block, so 1004 of 1000 is reported as
            // 1000. Without a song both values are 0.
            c = static_cast<int32_t>(std::min(s->timeMs, s->song.lengthMs));
        }
    }
    if (total)
        *total = t;
    if (current)
        *current = c;
}

TAilSequenceCallback AIL_register_sequence_callback(TAilSequence* s, TAilSequenceCallback callback)
{
    return mss::ExchangeCallback(s, callback);
}

void AIL_set_sequence_user_data(TAilSequence* s, uint32_t index, intptr_t value)
{
    mss::SetUserData(s, index, value);
}

intptr_t AIL_sequence_user_data(TAilSequence* s, uint32_t index)
{
    return mss::UserData(s, index);
}
