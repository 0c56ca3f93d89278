// Music: streams and sequences, the jukebox, the focus and the main loop's
// ticker. The kit's audio thread is held; the tests mix its output by hand.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "corekit/SGlobals.h"
#include "corekit/testing/sound/MilesTestKit.h"
#include "corekit/win/CMilesMusic.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/xHandler.h"
#include "mss32/Mss32.h"

using namespace msstest;

namespace {

class CMilesMusicTest : public CMilesTest {
protected:
    void SetUp() override
    {
        CMilesTest::SetUp();
        // Matches the 20 ms step in Tick, so the jukebox's two-second check falls on every 100th
        // pass: 2000 / 20 = 100.
        glb->minFrameTime = 20;
        m_music = std::make_unique<CMilesMusic>(nullptr);
        ASSERT_EQ(CMiles::m_bWaveDeviceOK, 1);
        // The first sound object starts the kit, so its audio thread can be held only after
        // m_music exists. From here on, output is mixed only when a test calls Render.
        Hold();
    }
    // The music object must go before the base class tears down; left to the fixture's destructor,
    // it would outlive that teardown.
    void TearDown() override
    {
        m_music.reset();
        CMilesTest::TearDown();
    }
    // An MP3 song of `ms` milliseconds.
    std::string Song(const std::string& name, uint32_t ms = 300)
    {
        return Write(name, Mp3(2, 44100, Sine(2, 44100, ms, 12000, 330)));
    }
    // Writes 200 ms songs, short enough for one Render(300) to run past their end, and returns the
    // folder to hand to SetExtraMusicPath.
    std::string MusicFolder(const std::vector<std::string>& songs)
    {
        std::string dir = ScratchDir() + "/music";
        std::filesystem::create_directories(dir);
        for (const std::string& s : songs)
            Song("music/" + s, 200);
        return dir;
    }
    // Measures by rendering, so each call also moves playback on by `ms`; the positions and ends
    // that tests expect have to count it.
    double Loudness(uint32_t ms)
    {
        std::vector<int16_t> out = Render(ms);
        return Rms(out.data(), out.size());
    }
    // Passes of the main loop, 20 ms apart.
    void Tick(int passes)
    {
        // Moves just the clock and the ticker. No audio is mixed, so a song does not reach its end
        // here; that takes a Render.
        for (int i = 0; i < passes; ++i) {
            FakeClock::Advance(20);
            m_music->Ticker();
        }
    }

    std::unique_ptr<CMilesMusic> m_music;
};

} // namespace

TEST_F(CMilesMusicTest, StreamsAnMp3FromLoadToItsEnd)
{
    Song("intro.mp3");
    EXPECT_EQ(sglb->music, m_music.get()) << "the first music object is the process music";
    EXPECT_EQ(m_music->Start(0, 0), 0) << "nothing loaded";
    ASSERT_EQ(m_music->Load("Intro.MP3"), 1);
    EXPECT_EQ(m_music->GetMusicState(), CMilesMusic::kStateLoaded);
    EXPECT_EQ(m_music->GetLoopCount(), 0) << "outside the jukebox music loops";
    // With the default count of 0 the song would loop for good and the end callback checked below
    // would not come.
    m_music->SetLoopCount(1);
    ASSERT_EQ(m_music->Start(0, 0), 1);
    EXPECT_EQ(m_music->IsPlaying(), 1);
    EXPECT_EQ(m_music->GetStatus(), static_cast<long>(AIL_STATUS_PLAYING));
    EXPECT_GT(Loudness(100), 0.1);
    EXPECT_NEAR(m_music->GetPosition(), 100, 10);

    EXPECT_EQ(m_music->Pause(), 1);
    // A paused song goes back to the loaded state; there is no separate state for it, so IsPlaying
    // and GetMusicState do not tell paused from not yet started.
    EXPECT_EQ(m_music->GetMusicState(), CMilesMusic::kStateLoaded);
    EXPECT_LT(Loudness(50), 0.001);
    EXPECT_EQ(m_music->Resume(), 1);
    EXPECT_EQ(m_music->IsPlaying(), 1);

    // 100 ms of the 300 ms song were heard before the pause, so another 400 ms surely reaches the
    // end.
    Render(400);  // past the end: the kit's end callback
    EXPECT_EQ(m_music->GetAtEnd(), 1);
    EXPECT_EQ(m_music->GetMusicState(), CMilesMusic::kStateStopped);
    // Start reports 1 although nothing plays, so its result alone does not show that music is
    // running. Loading the song again clears the end flag and makes it startable.
    EXPECT_EQ(m_music->Start(0, 0), 1);
    EXPECT_EQ(m_music->IsPlaying(), 0) << "music at its end does not start again";

    ASSERT_EQ(m_music->Load("intro.mp3"), 1) << "the same name rewinds";
    EXPECT_EQ(m_music->GetAtEnd(), 0);
    ASSERT_EQ(m_music->Start(0, 0), 1);
    EXPECT_GT(Loudness(100), 0.1);
    EXPECT_EQ(m_music->Stop(), 1);
    EXPECT_EQ(m_music->GetMusicState(), CMilesMusic::kStateStopped);
    EXPECT_EQ(m_music->GetPosition(), 0);
    EXPECT_LT(Loudness(50), 0.001);
}

TEST_F(CMilesMusicTest, AMidiFileBecomesASequenceAndPlays)
{
    Write("song.mid", Midi(4));
    Write("click.wav", Wave16(1, 22050, Sine(1, 22050, 20, 3000)));
    EXPECT_EQ(m_music->Load("click.wav"), 0) << "a wave is no music";
    EXPECT_EQ(m_music->GetFileName(), nullptr);
    ASSERT_EQ(m_music->Load("song.mid"), 1);
    ASSERT_EQ(m_music->Start(0, 0), 1);
    EXPECT_GT(Loudness(300), 0.005);
    EXPECT_EQ(m_music->GetStatus(), static_cast<long>(AIL_STATUS_PLAYING));
    EXPECT_EQ(m_music->SetVolume(255), 1);
    EXPECT_EQ(m_music->GetVolume(), 254);
    EXPECT_EQ(m_music->Pause(), 1);
    // For a sequence the kit's status tells the two apart: Pause leaves it STOPPED, and Stop
    // leaves it DONE.
    EXPECT_EQ(m_music->GetStatus(), static_cast<long>(AIL_STATUS_STOPPED));
    EXPECT_EQ(m_music->Resume(), 1);
    EXPECT_EQ(m_music->Stop(), 1);
    EXPECT_EQ(m_music->GetStatus(), static_cast<long>(AIL_STATUS_DONE));
}

TEST_F(CMilesMusicTest, VolumesAreHalvedAndClamped)
{
    Song("a.mp3");
    ASSERT_EQ(m_music->Load("a.mp3"), 1);
    // The kit's scale runs from 0 to 127. A volume is clamped to 0..255 and halved, and reading
    // doubles it again, so odd values lose one: 255 becomes 127 and reads back as 254, and 1
    // becomes 0.
    const struct {
        long set;
        long kit;
    } cases[] = {{255, 127}, {-5, 0}, {100, 50}, {1000, 127}, {1, 0}};
    for (auto& c : cases) {
        EXPECT_EQ(m_music->SetVolume(c.set), 1);
        EXPECT_EQ(m_music->GetVolume(), c.kit * 2) << c.set;
    }
    EXPECT_EQ(m_music->SetLoopCount(-3), 1);
    EXPECT_EQ(m_music->GetLoopCount(), 0) << "negative counts loop forever";
}

TEST_F(CMilesMusicTest, FocusLossPausesSilentlyAndFocusResumes)
{
    Song("a.mp3", 2000);
    ASSERT_EQ(m_music->Load("a.mp3"), 1);
    m_music->SetVolume(200);
    ASSERT_EQ(m_music->Start(0, 0), 1);
    m_music->TickFocus(1);  // the first call only takes note
    m_music->TickFocus(1);
    EXPECT_EQ(m_music->IsPlaying(), 1);
    // Losing the focus pauses the music and sets its volume to 0; gaining it restores both, here
    // to 200. GetVolume therefore reports 0 while the focus is away, not the volume last set.
    m_music->TickFocus(0);
    EXPECT_EQ(m_music->IsPlaying(), 0);
    EXPECT_EQ(m_music->GetVolume(), 0);
    EXPECT_LT(Loudness(50), 0.001);
    m_music->TickFocus(1);
    EXPECT_EQ(m_music->IsPlaying(), 1);
    EXPECT_EQ(m_music->GetVolume(), 200);
    EXPECT_GT(Loudness(50), 0.05);

    // Music paused before the focus went stays paused when it comes back.
    m_music->Pause();
    m_music->TickFocus(0);
    m_music->TickFocus(1);
    EXPECT_EQ(m_music->IsPlaying(), 0);
    EXPECT_EQ(m_music->GetMusicState(), CMilesMusic::kStateLoaded);
}

TEST_F(CMilesMusicTest, TheJukeboxNeverRepeatsTheLastSong)
{
    m_music->SetJukebox(1);
    ASSERT_EQ(m_music->SetExtraMusicPath(MusicFolder({"a.mp3", "b.mp3", "c.mp3"}).c_str()), 1);
    ASSERT_NE(m_music->GetFileName(), nullptr);
    // Setting the folder has already loaded a song. Its name is copied into a string because the
    // next Load may change what the returned pointer shows.
    std::string last = m_music->GetFileName();
    for (int i = 0; i < 40; ++i) {
        // Stands in for a song that has played out. Load(nullptr) then asks the jukebox for its
        // next choice, with no rendering needed between passes.
        m_music->SetAtEnd(1);
        ASSERT_EQ(m_music->Load(nullptr), 1);
        std::string now = m_music->GetFileName();
        EXPECT_NE(now, last) << "pass " << i;
        last = now;
    }
    EXPECT_EQ(m_music->GetLoopCount(), 1) << "jukebox songs play once";
    EXPECT_EQ(m_music->GetVolume(), 150) << "at the jukebox volume";
}

TEST_F(CMilesMusicTest, AJukeboxOfOneSongPlaysItAgainAndAgain)
{
    m_music->SetJukebox(1);
    ASSERT_EQ(m_music->SetExtraMusicPath(MusicFolder({"only.mp3"}).c_str()), 1);
    ASSERT_EQ(m_music->Start(0, 0), 1);
    std::string song = m_music->GetFileName();
    for (int round = 0; round < 3; ++round) {
        Render(300);
        ASSERT_EQ(m_music->GetAtEnd(), 1) << round;
        // Noticing the end, loading and starting take one check each, so three checks of 100
        // passes are enough: 3 * 100 = 300.
        Tick(300);  // the ticker loads and starts the next song
        EXPECT_EQ(m_music->IsPlaying(), 1) << round;
        EXPECT_EQ(std::string(m_music->GetFileName()), song);
    }
}

TEST_F(CMilesMusicTest, TheTickerAdvancesTheJukeboxEveryTwoSeconds)
{
    m_music->SetJukebox(1);
    ASSERT_EQ(m_music->SetExtraMusicPath(MusicFolder({"a.mp3", "b.mp3"}).c_str()), 1);
    ASSERT_EQ(m_music->Start(0, 0), 1);
    std::string first = m_music->GetFileName();
    // Puts the countdown at a known point, so that the checks below fall on exact passes: the
    // first notices the end after 100 more, the second loads after 200 and the third starts the
    // song after 300, six seconds in all.
    Tick(1);  // the countdown starts
    Render(300);
    ASSERT_EQ(m_music->GetAtEnd(), 1);
    Tick(99);  // checks come every 100 passes of 20 ms
    Tick(1);   // this one notices the end
    EXPECT_EQ(std::string(m_music->GetFileName()), first);
    Tick(99);
    EXPECT_EQ(std::string(m_music->GetFileName()), first);
    Tick(1);  // the next loads the next song
    EXPECT_NE(std::string(m_music->GetFileName()), first);
    EXPECT_EQ(m_music->IsPlaying(), 0);
    Tick(100);  // and the next starts it
    EXPECT_EQ(m_music->IsPlaying(), 1);
}

TEST_F(CMilesMusicTest, GameMusicWaitsWhileTheJukeboxPlays)
{
    Song("game.mp3");
    m_music->SetJukebox(1);
    ASSERT_EQ(m_music->SetExtraMusicPath(MusicFolder({"a.mp3", "b.mp3"}).c_str()), 1);
    ASSERT_EQ(m_music->Start(0, 0), 1);
    std::string jukeboxSong = m_music->GetFileName();
    // While the jukebox plays, Load returns 1 but just remembers the name, and Stop returns 1
    // without stopping. Callers cannot tell from the result that their request was put off.
    EXPECT_EQ(m_music->Load("game.mp3"), 1);
    EXPECT_EQ(std::string(m_music->GetFileName()), jukeboxSong);
    EXPECT_EQ(m_music->IsPlaying(), 1);
    EXPECT_EQ(m_music->Stop(), 1);
    EXPECT_EQ(m_music->IsPlaying(), 1) << "a jukebox song plays to its end";
    EXPECT_GT(Loudness(50), 0.05);

    // Leaving the jukebox loads the remembered game song at once but does not start it; that still
    // takes a Start.
    m_music->SetJukebox(0);
    EXPECT_EQ(std::string(m_music->GetFileName()), "game.mp3");
    ASSERT_EQ(m_music->Start(0, 0), 1);
    EXPECT_EQ(m_music->IsPlaying(), 1);
}

TEST_F(CMilesMusicTest, AfterAFailedJukeboxLoadNoSongStartsAgain)
{
    std::string dir = MusicFolder({"a.mp3", "b.mp3"});
    m_music->SetJukebox(1);
    ASSERT_EQ(m_music->SetExtraMusicPath(dir.c_str()), 1);
    ASSERT_EQ(m_music->Start(0, 0), 1);
    // The other song disappears; the jukebox's next load fails.
    std::filesystem::rename(dir, dir + ".gone");
    Render(300);
    // One pass starts the countdown, 100 reach the check that notices the end, and 100 more reach
    // the load, which fails because the folder is gone: 1 + 100 + 100 = 201.
    Tick(201);
    EXPECT_EQ(m_music->GetFileName(), nullptr);
    std::filesystem::rename(dir + ".gone", dir);
    m_music->SetAtEnd(1);
    // Ten checks' worth of passes, with the songs back in place and the end flag set, must still
    // load nothing. The failed load, which left no file name, has stopped the jukebox from
    // advancing.
    Tick(1000);
    EXPECT_EQ(m_music->GetFileName(), nullptr);
    EXPECT_EQ(m_music->IsPlaying(), 0);
}

TEST_F(CMilesMusicTest, TheMainLoopTicksTheProcessMusic)
{
    m_music->SetJukebox(1);
    ASSERT_EQ(m_music->SetExtraMusicPath(MusicFolder({"a.mp3", "b.mp3"}).c_str()), 1);
    ASSERT_EQ(m_music->Start(0, 0), 1);
    Render(300);
    ASSERT_EQ(m_music->GetAtEnd(), 1);
    for (int i = 0; i < 250; ++i)
        xHandler();
    EXPECT_EQ(m_music->IsPlaying(), 1) << "xHandler ran the jukebox";

    // A second object does not take over as process music, and destroying the first clears the
    // pointer instead of passing it on, although the second is still alive.
    auto second = std::make_unique<CMilesMusic>(nullptr);
    EXPECT_EQ(sglb->music, m_music.get());
    m_music.reset();
    EXPECT_EQ(sglb->music, nullptr) << "the loop never ticks a music object that is gone";
    second.reset();
}

namespace {

// The kit's own audio thread runs: its end callbacks race the main loop.
class CMilesMusicThreadTest : public CMilesTest {};

} // namespace

TEST_F(CMilesMusicThreadTest, EndCallbacksAndTheMainLoopShareTheMusicSafely)
{
    // The path has to be set before the first sound object, since that object starts the kit.
    // There is no Hold here, so the kit's own thread plays the songs and calls back at their end.
    CMilesApi::SetKitPath(MSS32_KIT_PATH);
    auto music = std::make_unique<CMilesMusic>(nullptr);
    ASSERT_EQ(CMiles::m_bWaveDeviceOK, 1);
    Write("short.mp3", Mp3(2, 44100, Sine(2, 44100, 30, 8000)));
    int ended = 0;
    for (int round = 0; round < 20; ++round) {
        ASSERT_EQ(music->Load("short.mp3"), 1);
        // One pass through the song, so that the end callback comes. The Load before it is needed
        // in every round, because music at its end does not start again.
        music->SetLoopCount(1);
        ASSERT_EQ(music->Start(0, 0), 1);
        // Bounded wait for the audio thread; the main loop keeps working.
        for (int i = 0; i < 400000 && !music->GetAtEnd(); ++i) {
            music->Ticker();
            music->IsPlaying();
            music->SetVolume(i % 256);
            // Sleeping 1 ms in every 100 turns gives the audio thread time to play. Over 400,000
            // turns that makes 4,000 sleeps, at least four seconds for a 30 ms song.
            if (i % 100 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A round that runs out of turns is left uncounted and the loop goes on, so the final
        // check shows how many of the 20 rounds ended properly.
        if (music->GetAtEnd() && music->GetMusicState() == CMilesMusic::kStateStopped)
            ++ended;
    }
    EXPECT_EQ(ended, 20);
}
