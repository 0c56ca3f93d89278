#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The background music of the client and its games: sequences (MIDI and
// the kit's sequence form, on the kit's synthesizer, with the file's
// instrument bank when it brings one) and MP3 files streamed by the kit. It
// can run as a jukebox that plays random songs of a music folder one after
// another. The first music object of the process is the process music,
// ticked once per main-loop pass by xHandler.
//
// Threads: the kit's end callback runs on the audio thread and only sets the
// at-end flag and the stopped state, both atomic; everything else runs on
// the main thread.

#include <atomic>
#include <cstdint>

#include "corekit/CLList.h"
#include "corekit/win/CMiles.h"

class CMilesMusic : public CMiles {
public:
    // Music states.
    static constexpr uint32_t kStateLoaded = 0;  // loaded or paused
    static constexpr uint32_t kStatePlaying = 1;
    static constexpr uint32_t kStateStopped = 2;

    explicit CMilesMusic(const char* kitFolder);
    ~CMilesMusic() override;

    long Load(const char* file) override;
    long Start(int loop, int wait) override;
    long Pause() override;
    long Resume() override;
    long Stop() override;
    long IsPlaying() override;
    long SetVolume(long volume) override;
    long SetLoopCount(long count) override;
    long GetStatus() override;
    long GetVolume() override;
    long GetLoopCount() override;
    long GetPosition() override;
    long SetPosition(long ms) override;

    long Rewind();
    // Once per main-loop pass: follows the application's focus and runs the
    // jukebox.
    long Ticker();
    // The focus step of Ticker with the active state given (the ticker reads
    // it from the active screen).
    void TickFocus(long active);

    // The folder of the jukebox's songs (*.mp3, *.mid, *.xmi).
    long SetExtraMusicPath(const char* folder);
    const char* GetExtraMusicPath() const { return m_szExtraMusicPath; }
    long SetJukebox(int on);
    int GetJukebox() const { return m_bJukebox; }
    long SetJukeboxVolume(unsigned long volume);
    unsigned long GetJukeboxVolume() const { return m_ulJukeboxVolume; }
    uint32_t GetMusicState() const { return m_ulMusicState.load(); }
    long SetMusicState(uint32_t state);
    int GetAtEnd() const { return m_bAtEnd.load(); }
    // Also stops the state (2) when set; the kit's end callback calls it.
    long SetAtEnd(int atEnd);
    const char* GetFileName() const { return m_szFileName; }

    static uint32_t m_ulObjectCounter;
    // Forgets the ticker's process-wide memory (focus, jukebox state, last
    // random song); for tests that start each case afresh.
    static void ResetTicker();

private:
    long OpenMusicDevice(bool stream, bool withBank, const char* fileName);
    void CloseMusicDevice();
    bool JukeboxMode() const { return m_bJukebox && m_bSongs; }
    static void SequenceEnded(TAilSequence* sequence);
    static void StreamEnded(TAilStream* stream);

    CLList m_listSongs;  // owned full paths
    TAilMidiDriver* m_hMidiDriver;
    TAilMidiDriver* m_hDlsMidiDriver;
    TAilDlsDevice* m_hDlsDevice;
    TAilSequence* m_hSequence;
    TAilDlsBank* m_hDlsBank;
    TAilStream* m_hStream;
    int m_bDeviceOpen;
    int m_bReady;
    std::atomic<uint32_t> m_ulMusicState;
    std::atomic<int> m_bAtEnd;
    int m_bSongs;
    char* m_szExtraMusicPath;
    int m_bJukebox;
    unsigned long m_ulJukeboxVolume;
    char* m_szFileName;
    char* m_szOwnMusic;
};

COREKIT_PUBLIC_END
