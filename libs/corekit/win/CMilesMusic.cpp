// Music: sequences and streams of the sound kit, the jukebox and the
// process music's ticker.
#include "corekit/win/CMilesMusic.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xFileName.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/win/CMilesFile.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/xHandler.h"
#include "corekit/xRandom.h"

// Counts the music objects alive. The constructor that finds 0 here offers its object as the
// process music, and the destructor that brings it back to 0 clears that entry.
uint32_t CMilesMusic::m_ulObjectCounter = 0;

namespace {

// The ticker's memory, process-wide.
bool s_focusKnown = false;
long s_lastActive = 1;
long s_volumeBeforeFocusLoss = 0;
uint32_t s_stateBeforeFocusLoss = CMilesMusic::kStateStopped;
constexpr uint32_t kJukeboxStepMs = 2000;
bool s_jukeboxArmed = false;
// Clock value in milliseconds at which the next jukebox step may run. It means something only
// while s_jukeboxArmed is true.
uint32_t s_jukeboxDue = 0;
int s_jukeboxState = 0;
// Index into the song list of the last random pick. The start value -1 matches no index, so the
// first draw is never rejected as a repeat.
long s_lastRandomSong = -1;

// One song takes the ticker from waiting to load to start and back to waiting, one step every two
// seconds. When a pass finds the song at its end, the next one loads at least two seconds later
// and starts at least four seconds later. The failed state is left only through ResetTicker.
enum : int { kJukeboxWaiting = 0, kJukeboxLoad = 1, kJukeboxStart = 2, kJukeboxFailed = 3 };
// Device ids for AIL_midiOutOpen, tried in this order; the first one that opens is taken.
const int32_t kMidiDevices[] = {-1, 0, -2};

// The copy belongs to the caller and is given back with FreeString. A null text or a failed
// allocation gives null, so callers that need the text must check for it.
char* CopyString(const char* text)
{
    if (!text)
        return nullptr;
    size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(xAllocMem(static_cast<unsigned long>(n), __FILE__, __LINE__));
    if (copy)
        std::memcpy(copy, text, n);
    return copy;
}

// Takes the pointer by reference so that it is null afterwards. A second call, or one on a string
// that was never set, does nothing.
void FreeString(char*& text)
{
    if (text)
        xFreeMem(text, __FILE__, __LINE__);
    text = nullptr;
}

// The search is for ".mp3" anywhere in the name and in any case, so "Song.MP3" matches. The name
// must not be null.
bool NamesMp3(const char* name)
{
    std::string lower(name);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char holds for bytes above 127 where it is signed.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find(".mp3") != std::string::npos;
}

// Whether there is an active screen, and its active state.
bool ActiveScreenState(long& active)
{
    // Without a screen the caller's variable stays untouched and false comes back; Ticker then
    // skips the focus step for that pass.
    if (glb && glb->activeScreen) {
        active = glb->activeScreen->GetActive();
        return true;
    }
    return false;
}

} // namespace

CMilesMusic::CMilesMusic(const char* kitFolder)
    : CMiles(kitFolder, 1)
    , m_hMidiDriver(nullptr)
    , m_hDlsMidiDriver(nullptr)
    , m_hDlsDevice(nullptr)
    , m_hSequence(nullptr)
    , m_hDlsBank(nullptr)
    , m_hStream(nullptr)
    , m_bDeviceOpen(0)
    , m_bReady(0)
    , m_ulMusicState(kStateStopped)
    , m_bAtEnd(0)
    , m_bSongs(0)
    , m_szExtraMusicPath(nullptr)
    , m_bJukebox(0)
    , m_ulJukeboxVolume(150)
    , m_szFileName(nullptr)
    , m_szOwnMusic(nullptr)
{
    // The increment comes first in the condition, so every object is counted even when its wave
    // device failed. Only an object built while no other existed can become the process music.
    if (m_ulObjectCounter++ == 0 && m_bWaveDeviceOK && sglb)
        sglb->music = this;
}

CMilesMusic::~CMilesMusic()
{
    m_listSongs.KillAllData();
    FreeString(m_szExtraMusicPath);
    // Unregisters the kit's end callbacks, which hold a pointer to this object, so it has to
    // happen before the object is gone.
    CloseMusicDevice();
    FreeString(m_szFileName);
    FreeString(m_szOwnMusic);
    --m_ulObjectCounter;
    // The main loop must never tick a music object that is gone, even when
    // other music objects outlive the process music.
    if (sglb && (m_ulObjectCounter == 0 || sglb->music == this))
        sglb->music = nullptr;
}

// --- the music device ----------------------------------------------------------------------

long CMilesMusic::OpenMusicDevice(bool stream, bool withBank, const char* fileName)
{
    if (!m_bWaveDeviceOK || !IsBound())
        return 0;
    // Whatever is still open goes first, so one object never holds a stream and a MIDI driver
    // together. This also clears m_bReady, which Load sets again once everything has succeeded.
    CloseMusicDevice();
    // A stream plays through the digital driver alone, so no MIDI driver is opened for it.
    if (stream) {
        m_hStream = AIL_open_stream(m_hDigDriver, xResolveFileName(fileName).c_str(), 0);
        m_bDeviceOpen = m_hStream ? 1 : 0;
        return m_bDeviceOpen;
    }
    for (int32_t device : kMidiDevices) {
        if (AIL_midiOutOpen(&m_hMidiDriver, nullptr, device) == 0 && m_hMidiDriver)
            break;
        // Null after each failed try, since the check behind the loop tells success by the handle
        // alone.
        m_hMidiDriver = nullptr;
    }
    if (!m_hMidiDriver)
        return 0;
    // Without an instrument bank the plain MIDI driver is enough. m_hDlsMidiDriver stays null,
    // which tells CloseMusicDevice to close the driver as a plain one.
    if (!withBank) {
        m_bDeviceOpen = 1;
        return 1;
    }
    unsigned long rate = GetRate();
    m_hDlsDevice = AIL_DLS_open(m_hMidiDriver, m_hDigDriver, nullptr, 0, static_cast<uint32_t>(rate),
                                static_cast<int32_t>(GetBits()), static_cast<int32_t>(GetChannels()));
    if (m_hDlsDevice) {
        // Both members now name the same driver. CloseMusicDevice compares them so that it is
        // closed once, after the bank layer on top of it.
        m_hDlsMidiDriver = m_hMidiDriver;
        m_bDeviceOpen = 1;
        return 1;
    }
    // The bank layer did not take the first driver: try each device afresh.
    AIL_midiOutClose(m_hMidiDriver);
    m_hMidiDriver = nullptr;
    // Here a driver counts only if the bank layer opens on it as well; otherwise it is closed
    // before the next device is tried. The members are set only on success, so a failed round
    // leaves them null.
    for (int32_t device : kMidiDevices) {
        TAilMidiDriver* driver = nullptr;
        if (AIL_midiOutOpen(&driver, nullptr, device) != 0 || !driver)
            continue;
        TAilDlsDevice* dls = AIL_DLS_open(driver, m_hDigDriver, nullptr, 0, static_cast<uint32_t>(rate),
                                          static_cast<int32_t>(GetBits()), static_cast<int32_t>(GetChannels()));
        if (dls) {
            m_hMidiDriver = m_hDlsMidiDriver = driver;
            m_hDlsDevice = dls;
            m_bDeviceOpen = 1;
            return 1;
        }
        AIL_midiOutClose(driver);
    }
    return 0;
}

void CMilesMusic::CloseMusicDevice()
{
    // Tears down from the top: the sequence before its driver, the bank before its DLS device, and
    // that device before the driver it runs on.
    if (IsBound()) {
        if (m_hSequence) {
            // The callback is taken off before the handle is released, so that the release cannot
            // report an end to this object.
            AIL_register_sequence_callback(m_hSequence, nullptr);
            AIL_release_sequence_handle(m_hSequence);
        }
        // A driver shared with the bank layer is skipped here, because the DLS device still needs
        // it. It is closed further down through m_hDlsMidiDriver.
        if (m_hMidiDriver && m_hMidiDriver != m_hDlsMidiDriver)
            AIL_midiOutClose(m_hMidiDriver);
        if (m_hDlsDevice) {
            if (m_hDlsBank)
                AIL_DLS_unload(m_hDlsDevice, m_hDlsBank);
            AIL_DLS_compact(m_hDlsDevice);
            AIL_DLS_close(m_hDlsDevice, 2);
        }
        if (m_hDlsMidiDriver)
            AIL_midiOutClose(m_hDlsMidiDriver);
        if (m_hStream) {
            AIL_register_stream_callback(m_hStream, nullptr);
            AIL_close_stream(m_hStream);
        }
    }
    // The members are cleared even when the kit is not bound. With m_bReady at 0 the playing and
    // setting methods return 0 until the next successful Load. The music state and the at-end flag
    // keep their values.
    m_hSequence = nullptr;
    m_hMidiDriver = nullptr;
    m_hDlsMidiDriver = nullptr;
    m_hDlsDevice = nullptr;
    m_hDlsBank = nullptr;
    m_hStream = nullptr;
    m_bDeviceOpen = 0;
    m_bReady = 0;
}

void CMilesMusic::SequenceEnded(TAilSequence* sequence)
{
    // Slot 0 of the user data holds the object pointer that Load stored there.
    auto* music = reinterpret_cast<CMilesMusic*>(AIL_sequence_user_data(sequence, 0));
    if (music)
        music->SetAtEnd(1);
}

void CMilesMusic::StreamEnded(TAilStream* stream)
{
    // The same path as for sequences: slot 0 leads back to the object whose stream has ended.
    auto* music = reinterpret_cast<CMilesMusic*>(AIL_stream_user_data(stream, 0));
    if (music)
        music->SetAtEnd(1);
}

// --- loading and playing ---------------------------------------------------------------------

long CMilesMusic::Load(const char* file)
{
    const char* name = file;
    // This compares pointers, not text: SetJukebox passes m_szOwnMusic itself, and freeing it here
    // would leave name pointing at released memory.
    if (name && name != m_szOwnMusic) {
        FreeString(m_szOwnMusic);
        m_szOwnMusic = CopyString(name);
    }
    if (JukeboxMode()) {
        if (name)
            return 1;  // the jukebox keeps playing; the name is remembered
        // JukeboxMode guarantees at least one song here. With two or more, a draw equal to the
        // last song is thrown away and repeated: with 3 songs and last song 1, only 0 or 2 ends
        // the loop. With a single song the check is skipped, since the loop could never end.
        long count = m_listSongs.GetNumNodes();
        long r = static_cast<long>(xRand(static_cast<uint32_t>(count)));
        while (count >= 2 && r == s_lastRandomSong)
            r = static_cast<long>(xRand(static_cast<uint32_t>(count)));
        s_lastRandomSong = r;
        name = static_cast<const char*>(m_listSongs.Get(static_cast<unsigned long>(r)));
    }
    Stop();
    // A null name outside jukebox mode gets this far: the music has been stopped and there is
    // nothing to load.
    if (!name)
        return 0;

    // The same file again, in any letter case, keeps its open device and is only rewound. Its
    // volume and loop count therefore stay as they were.
    if (m_szFileName && strcasecmp(name, m_szFileName) == 0) {
        Rewind();
    } else {
        // The name may be an entry of the song list or the own music, both
        // of which change below: work on a copy.
        char* copy = CopyString(name);
        FreeString(m_szFileName);
        m_szFileName = copy;
        if (!m_szFileName)
            return 0;
        bool ok;
        if (NamesMp3(m_szFileName)) {
            m_pMilesFile->Unload();  // a stream needs no cached image
            ok = OpenMusicDevice(true, false, m_szFileName) != 0;
        } else {
            // From here each step runs only while ok is still true, so one failure skips the rest
            // and ends in the common cleanup. A file that the base class loads but that is not of
            // type XMI counts as a failure too.
            ok = CMiles::Load(m_szFileName) && m_pMilesFile->GetFileType() == AIL_FILE_XMI;
            // The image buddy is the instrument bank that came with the file. It decides whether
            // the DLS layer is opened and is loaded into it below.
            bool withBank = ok && m_pMilesFile->GetImageBuddy() != nullptr;
            ok = ok && OpenMusicDevice(false, withBank, m_szFileName);
            if (ok)
                m_hSequence = AIL_allocate_sequence_handle(m_hMidiDriver);
            ok = ok && m_hSequence;
            if (ok && withBank) {
                m_hDlsBank = AIL_DLS_load_memory(m_hDlsDevice, m_pMilesFile->GetImageBuddy(), 0);
                AIL_DLS_compact(m_hDlsDevice);
                ok = m_hDlsBank != nullptr;
            }
            ok = ok && AIL_init_sequence(m_hSequence, m_pMilesFile->GetImage(), 0) > 0;
        }
        if (!ok) {
            // Forget the name, so that loading it again tries again instead
            // of rewinding music that never loaded.
            CloseMusicDevice();
            FreeString(m_szFileName);
            return 0;
        }
        // Must be set before the calls below, because SetVolume and SetLoopCount return 0 while
        // the music is not ready.
        m_bReady = 1;
        if (JukeboxMode())
            SetVolume(static_cast<long>(m_ulJukeboxVolume));
        else
            SetLoopCount(0);
        if (m_hStream) {
            // The user data goes in before the callback is registered, so that an end report
            // always finds its object. The sequence branch keeps the same order.
            AIL_set_stream_user_data(m_hStream, 0, reinterpret_cast<intptr_t>(this));
            AIL_register_stream_callback(m_hStream, StreamEnded);
        } else {
            AIL_set_sequence_user_data(m_hSequence, 0, reinterpret_cast<intptr_t>(this));
            AIL_register_sequence_callback(m_hSequence, SequenceEnded);
        }
    }
    // New and rewound music meet here. Clearing the at-end flag matters, as Start returns without
    // playing while it is set. Nothing sounds until Start is called.
    m_ulMusicState = kStateLoaded;
    m_bAtEnd = 0;
    return 1;
}

long CMilesMusic::Start(int loop, int wait)
{
    (void)loop;  // the loop count comes from Load or SetLoopCount
    if (!m_bReady)
        return 0;
    // Music that has run to its end also returns 1 but does not play again; Rewind or Load has to
    // clear the flag first.
    if (IsPlaying() || m_bAtEnd)
        return 1;
    if (m_hStream)
        AIL_start_stream(m_hStream);
    else if (m_hSequence)
        AIL_start_sequence(m_hSequence);
    else
        return 0;
    m_ulMusicState = kStatePlaying;
    // The wait ends when the end callback, through SetAtEnd, moves the state away from playing.
    // xHandler keeps the main loop's work going meanwhile. The loop argument matters only here: a
    // nonzero value suppresses the wait.
    if (wait && loop == 0)
        while (IsPlaying())
            xHandler();
    return 1;
}

long CMilesMusic::Pause()
{
    if (!m_bReady)
        return 0;
    if (!IsPlaying())
        return 1;
    if (m_hStream)
        AIL_pause_stream(m_hStream, 1);
    else if (m_hSequence)
        AIL_stop_sequence(m_hSequence);
    // Paused music shares the state of freshly loaded music, and that is the state Resume asks
    // for.
    m_ulMusicState = kStateLoaded;
    return 1;
}

long CMilesMusic::Resume()
{
    if (!m_bReady)
        return 0;
    // Only paused or loaded music is resumed. Stopped, ended or already playing music is left
    // alone, and the call still returns 1.
    if (m_ulMusicState != kStateLoaded || m_bAtEnd)
        return 1;
    if (m_hStream)
        AIL_pause_stream(m_hStream, 0);
    else if (m_hSequence)
        AIL_resume_sequence(m_hSequence);
    m_ulMusicState = kStatePlaying;
    return 1;
}

long CMilesMusic::Stop()
{
    if (!m_bReady)
        return 0;
    if (m_ulMusicState == kStateStopped)
        return 1;
    // In jukebox mode a song that has not ended keeps playing through Stop, and the caller still
    // gets 1.
    if (JukeboxMode() && !m_bAtEnd)
        return 1;
    // A stream is paused and set back to position 0 by hand, while a sequence has an end call of
    // its own.
    if (m_hStream) {
        AIL_pause_stream(m_hStream, 1);
        AIL_set_stream_ms_position(m_hStream, 0);
    } else if (m_hSequence) {
        AIL_end_sequence(m_hSequence);
    }
    m_ulMusicState = kStateStopped;
    return 1;
}

long CMilesMusic::IsPlaying()
{
    // Goes by the state kept here and not by the kit's status, so paused music counts as not
    // playing.
    return m_bReady && m_ulMusicState == kStatePlaying ? 1 : 0;
}

long CMilesMusic::Rewind()
{
    if (!m_bReady)
        return 0;
    // Only the position and the at-end flag change. Music that had ended stays in the stopped
    // state and needs a Start to sound again.
    SetPosition(0);
    m_bAtEnd = 0;
    return 1;
}

// --- settings of the stream or sequence ----------------------------------------------------------

long CMilesMusic::SetVolume(long volume)
{
    if (!m_bReady)
        return 0;
    // The kit takes 0 to 127 and callers use twice that scale: 150 becomes 75, 300 is cut to 127,
    // and a negative volume becomes 0.
    auto v = static_cast<int32_t>(std::clamp(volume / 2, 0L, 127L));
    if (m_hStream)
        AIL_set_stream_volume(m_hStream, v);
    else if (m_hSequence)
        AIL_set_sequence_volume(m_hSequence, v, 0);
    else
        return 0;
    return 1;
}

long CMilesMusic::GetVolume()
{
    if (!m_bReady)
        return 0;
    // Doubles the kit's value to undo the halving in SetVolume. An odd volume comes back one
    // lower: 151 is stored as 75 and read as 150.
    if (m_hStream)
        return AIL_stream_volume(m_hStream) * 2;
    if (m_hSequence)
        return AIL_sequence_volume(m_hSequence) * 2;
    return 0;
}

long CMilesMusic::SetLoopCount(long count)
{
    if (!m_bReady)
        return 0;
    // A negative count becomes 0, and a count too large for 32 bits is cut to the largest that
    // fits.
    auto n = static_cast<int32_t>(std::clamp(count, 0L, static_cast<long>(INT32_MAX)));
    // Jukebox songs play once whatever the caller asks; a repeating song would put off the end
    // that the ticker waits for.
    if (JukeboxMode())
        n = 1;
    if (m_hStream)
        AIL_set_stream_loop_count(m_hStream, n);
    else if (m_hSequence)
        AIL_set_sequence_loop_count(m_hSequence, n);
    else
        return 0;
    return 1;
}

long CMilesMusic::GetLoopCount()
{
    if (!m_bReady)
        return 0;
    if (m_hStream)
        return AIL_stream_loop_count(m_hStream);
    if (m_hSequence)
        return AIL_sequence_loop_count(m_hSequence);
    return 0;
}

long CMilesMusic::GetStatus()
{
    if (!m_bReady)
        return 0;
    // This is the kit's own status value, not one of the kState constants.
    if (m_hStream)
        return static_cast<long>(AIL_stream_status(m_hStream));
    if (m_hSequence)
        return static_cast<long>(AIL_sequence_status(m_hSequence));
    return 0;
}

long CMilesMusic::GetPosition()
{
    if (!m_bReady)
        return 0;
    // Both start at 0, so the result is 0 when there is neither a stream nor a sequence to fill
    // them.
    int32_t total = 0, current = 0;
    if (m_hStream)
        AIL_stream_ms_position(m_hStream, &total, &current);
    else if (m_hSequence)
        AIL_sequence_ms_position(m_hSequence, &total, &current);
    return current;
}

long CMilesMusic::SetPosition(long ms)
{
    if (!m_bReady)
        return 0;
    // A negative position becomes 0, the start of the music.
    auto position = static_cast<int32_t>(std::clamp(ms, 0L, static_cast<long>(INT32_MAX)));
    if (m_hStream)
        AIL_set_stream_ms_position(m_hStream, position);
    else if (m_hSequence)
        AIL_set_sequence_ms_position(m_hSequence, position);
    else
        return 0;
    return 1;
}

// --- jukebox and ticker -------------------------------------------------------------------------

long CMilesMusic::SetExtraMusicPath(const char* folder)
{
    if (!folder)
        return 0;
    // The same folder in any letter case is not scanned again, so files added to it since are not
    // picked up.
    if (m_szExtraMusicPath && strcasecmp(folder, m_szExtraMusicPath) == 0)
        return 1;
    // Turns jukebox mode off while the list is emptied and refilled, and leaves it off if the new
    // folder has no songs.
    m_bSongs = 0;
    m_listSongs.KillAllData();
    FreeString(m_szExtraMusicPath);
    m_szExtraMusicPath = CopyString(folder);
    for (const char* pattern : {"*.mp3", "*.mid", "*.xmi"})
        xAddFolderContent(&m_listSongs, folder, pattern, 1, 0, 1);
    m_bSongs = m_listSongs.GetNumNodes() > 0 ? 1 : 0;
    // Only loads a random song; playing it takes a call of Start.
    if (m_bSongs && m_bJukebox)
        Load(nullptr);
    return 1;
}

long CMilesMusic::SetJukebox(int on)
{
    // Brought to 0 or 1 so that the comparison with the stored flag holds for any nonzero
    // argument.
    on = on ? 1 : 0;
    if (on == m_bJukebox)
        return 1;
    // Set before Load, which reads the flag to choose between a random song and the named file.
    // Switching on without songs falls through to the remembered own music.
    m_bJukebox = on;
    if (on && m_bSongs)
        Load(nullptr);
    else if (m_szOwnMusic)
        Load(m_szOwnMusic);
    return 1;
}

long CMilesMusic::SetJukeboxVolume(unsigned long volume)
{
    // Only stored here. It takes effect when Load next opens a song in jukebox mode; the one
    // playing keeps its volume.
    m_ulJukeboxVolume = volume;
    return 1;
}

long CMilesMusic::SetMusicState(uint32_t state)
{
    // Overwrites the remembered state only; the stream or sequence itself is not touched.
    m_ulMusicState = state;
    return 1;
}

long CMilesMusic::SetAtEnd(int atEnd)
{
    // The flag is written before the state, so a reader on the main thread that sees this stop
    // also sees the end. Clearing the flag leaves the state alone.
    m_bAtEnd = atEnd ? 1 : 0;
    if (atEnd)
        m_ulMusicState = kStateStopped;
    return 1;
}

void CMilesMusic::TickFocus(long active)
{
    // The first call has nothing to compare with, so it only records the active state and the
    // volume.
    if (!s_focusKnown) {
        s_focusKnown = true;
        s_lastActive = active;
        s_volumeBeforeFocusLoss = GetVolume();
        return;
    }
    if (active == s_lastActive)
        return;
    if (!active) {
        // The state is saved at each loss, so music that was paused or stopped by then is not
        // started when focus returns. With music playing at volume 150, the loss saves 150, mutes
        // and pauses; the return sets 150 and resumes.
        s_stateBeforeFocusLoss = m_ulMusicState;
        if (s_stateBeforeFocusLoss == kStatePlaying) {
            s_volumeBeforeFocusLoss = GetVolume();
            SetVolume(0);
            Pause();
        }
    } else if (s_stateBeforeFocusLoss == kStatePlaying) {
        // The volume is restored before resuming, so the music does not come back muted.
        SetVolume(s_volumeBeforeFocusLoss);
        Resume();
    }
    s_lastActive = active;
}

long CMilesMusic::Ticker()
{
    long active = 0;
    if (ActiveScreenState(active))
        TickFocus(active);

    // Every two seconds by the clock: the main loop's passes come further
    // apart while it rests.
    const auto now = static_cast<uint32_t>(xGetTime());
    // The signed difference keeps the comparison right when the 32-bit clock wraps. With now at
    // 0xFFFFFFF0 and due at 100, it is -116, so the step still waits. The focus step above is not
    // held back by this and runs on each pass.
    if (s_jukeboxArmed && static_cast<int32_t>(now - s_jukeboxDue) < 0)
        return 1;
    s_jukeboxArmed = true;
    // Counted from now and not from the old due time, so a late pass does not cause a burst of
    // steps to catch up.
    s_jukeboxDue = now + kJukeboxStepMs;
    if (!m_bJukebox || !m_bSongs)
        return 1;
    switch (s_jukeboxState) {
    case kJukeboxWaiting:
        // The flag is set by the kit's end callback and cleared again by the Load of the next
        // step.
        if (m_bAtEnd)
            s_jukeboxState = kJukeboxLoad;
        break;
    case kJukeboxLoad:
        s_jukeboxState = Load(nullptr) ? kJukeboxStart : kJukeboxFailed;
        break;
    case kJukeboxStart:
        s_jukeboxState = Start(0, 0) ? kJukeboxWaiting : kJukeboxFailed;
        break;
    default:
        break;  // a failed jukebox stays silent
    }
    return 1;
}

void CMilesMusic::ResetTicker()
{
    // These values repeat the initializers at the top of the namespace; a change to one set has to
    // be made in the other.
    s_focusKnown = false;
    s_lastActive = 1;
    s_volumeBeforeFocusLoss = 0;
    s_stateBeforeFocusLoss = CMilesMusic::kStateStopped;
    s_jukeboxArmed = false;
    s_jukeboxDue = 0;
    s_jukeboxState = 0;
    s_lastRandomSong = -1;
}
