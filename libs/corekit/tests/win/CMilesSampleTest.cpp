// Sound effects and their clones.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "corekit/testing/sound/MilesTestKit.h"
#include "corekit/win/CMilesCachedFile.h"
#include "corekit/win/CMilesFile.h"
#include "corekit/win/CMilesSample.h"

using namespace msstest;

namespace {

class CMilesSampleTest : public CMilesTest {
protected:
    void SetUp() override
    {
        CMilesTest::SetUp();
        Write("click.wav", Wave16(1, 44100, Sine(1, 44100, 100, 8000)));
        m_sample = std::make_unique<CMilesSample>("click.wav", nullptr);
        ASSERT_EQ(m_sample->SampleOK(), 1);
        Hold();
    }
    // Destroying the sample also empties the clone list, which is static and would otherwise carry
    // clones into the next test.
    void TearDown() override
    {
        m_sample.reset();
        EXPECT_EQ(CMilesSample::m_listOtherInstances.GetNumNodes(), 0);
        CMilesTest::TearDown();
    }
    long Clones() const { return CMilesSample::m_listOtherInstances.GetNumNodes(); }
    // Compares names exactly and moves the list's own cursor, so it must not be used inside
    // another walk of the cache. Null means that the file is not cached.
    static CMilesCachedFile* Entry(const char* name)
    {
        auto& list = CMilesFile::m_listCachedFiles;
        for (list.First(); list.Exists(); list.Next())
            if (std::strcmp(static_cast<CMilesCachedFile*>(list.Get())->GetFileName(), name) == 0)
                return static_cast<CMilesCachedFile*>(list.Get());
        return nullptr;
    }

    std::unique_ptr<CMilesSample> m_sample;
};

} // namespace

TEST_F(CMilesSampleTest, PlaysAndFinishes)
{
    EXPECT_EQ(m_sample->IsPlaying(), 0);
    ASSERT_EQ(m_sample->Start(0, 0), 1);
    EXPECT_EQ(m_sample->IsPlaying(), 1);
    EXPECT_EQ(m_sample->GetStatus(), static_cast<long>(AIL_STATUS_PLAYING));
    std::vector<int16_t> out = Render(50);
    // The RMS of a sine is its peak divided by the square root of 2: 8000 / 32768 / 1.414 is about
    // 0.173.
    EXPECT_NEAR(Rms(out.data(), out.size()), 8000 / 32768.0 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(m_sample->GetPosition(), 50, 2);
    m_sample->Pause();
    EXPECT_EQ(m_sample->IsPlaying(), 0);
    m_sample->Resume();
    EXPECT_EQ(m_sample->IsPlaying(), 1);
    // 50 ms were played before the pause, so 60 more pass the end of the 100 ms wave.
    Render(60);
    EXPECT_EQ(m_sample->IsPlaying(), 0);
    EXPECT_EQ(m_sample->GetStatus(), static_cast<long>(AIL_STATUS_DONE));

    m_sample->Start(1, 0);  // looping
    // Five times the wave's length: it still plays because the looping start set the count to 0,
    // which repeats without end.
    Render(500);
    EXPECT_EQ(m_sample->IsPlaying(), 1);
    EXPECT_EQ(m_sample->GetLoopCount(), 0);
    EXPECT_EQ(m_sample->Stop(), 1);
    EXPECT_EQ(m_sample->IsPlaying(), 0);
}

TEST_F(CMilesSampleTest, StartingAPlayingSampleClonesIt)
{
    m_sample->SetVolume(100);
    m_sample->SetPan(-128);
    ASSERT_EQ(m_sample->Start(0, 0), 1);
    Render(30);
    ASSERT_EQ(m_sample->Start(0, 0), 1) << "the second start plays alongside";
    ASSERT_EQ(Clones(), 1);
    // The clone takes over volume and pan but begins at position 0, and it adds a reference to the
    // same cached wave instead of loading a second copy.
    auto* clone = static_cast<CMilesSample*>(CMilesSample::m_listOtherInstances.Get(0));
    EXPECT_EQ(clone->IsPlaying(), 1);
    EXPECT_EQ(clone->GetVolume(), 100);
    EXPECT_EQ(clone->GetPan(), -128);
    EXPECT_EQ(clone->GetPosition(), 0);
    EXPECT_EQ(Entry("click.wav")->GetReferenceCounter(), 2u);
    // Both sound: the left channel carries twice the wave while they overlap.
    std::vector<int16_t> both = Render(20);
    int peak = 0;
    // Output is interleaved stereo, so steps of two read the left channel, where the pan of -128
    // puts the sound.
    for (size_t i = 0; i < both.size(); i += 2)
        peak = std::max(peak, std::abs(static_cast<int>(both[i])));
    // One copy at volume 100 peaks near 8000 * 100 / 254 = 3149, so a peak above 4149 needs both
    // playing together.
    EXPECT_GT(peak, 8000 * 100 / 254 + 1000);

    Render(200);  // both finished
    EXPECT_EQ(clone->IsPlaying(), 0);
    EXPECT_EQ(Clones(), 1) << "finished clones stay until the next start or load";
    ASSERT_EQ(m_sample->Start(0, 0), 1);
    EXPECT_EQ(Clones(), 0);
}

TEST_F(CMilesSampleTest, DestroyingAnySampleStopsEveryClone)
{
    Write("other.wav", Wave16(1, 44100, Sine(1, 44100, 100, 2000)));
    auto other = std::make_unique<CMilesSample>("other.wav", nullptr);
    m_sample->Start(0, 0);
    m_sample->Start(0, 0);
    other->Start(0, 0);
    other->Start(0, 0);
    ASSERT_EQ(Clones(), 2);
    // Clones of all samples share one list, so this also drops the clone that belongs to m_sample,
    // while the sample that was started first keeps playing.
    other.reset();
    EXPECT_EQ(Clones(), 0);
    EXPECT_EQ(m_sample->IsPlaying(), 1) << "the sample itself plays on";
}

TEST_F(CMilesSampleTest, VolumePanAndLoopScales)
{
    const struct {
        long volume, kitVolume, pan, kitPan;
    } cases[] = {{255, 127, 0, 64}, {-5, 0, -128, 0}, {100, 50, 127, 127}, {999, 127, 300, 127}, {1, 0, -300, 0}};
    for (auto& c : cases) {
        EXPECT_EQ(m_sample->SetVolume(c.volume), 1);
        EXPECT_EQ(m_sample->GetVolume(), c.kitVolume * 2) << c.volume;
        EXPECT_EQ(m_sample->SetPan(c.pan), 1);
        EXPECT_EQ(m_sample->GetPan(), c.kitPan * 2 - 128) << c.pan;
    }
    const struct {
        long set, kit;
    } loops[] = {{0, 0}, {3, 3}, {-2, 1}, {-7, 1}};
    for (auto& c : loops) {
        EXPECT_EQ(m_sample->SetLoopCount(c.set), 1);
        EXPECT_EQ(m_sample->GetLoopCount(), c.kit) << c.set;
    }
}

TEST_F(CMilesSampleTest, LoadsAreCheckedAndFailuresFreeTheSound)
{
    Write("text.wav", Bytes{'n', 'o', 'p', 'e'});
    // The failed load has already given up the click sound, so calls on the sample return 0 until
    // a later Load succeeds; the same object is then usable again.
    EXPECT_EQ(m_sample->Load("text.wav"), 0);
    EXPECT_EQ(m_sample->SampleOK(), 0);
    EXPECT_EQ(m_sample->Start(0, 0), 0);
    EXPECT_EQ(m_sample->SetVolume(10), 0);
    EXPECT_EQ(m_sample->GetVolume(), 0);
    EXPECT_EQ(m_sample->Load("missing.wav"), 0);
    Write("tone.mp3", Mp3(1, 44100, Sine(1, 44100, 100, 6000)));
    ASSERT_EQ(m_sample->Load("tone.mp3"), 1) << "MP3 samples are decoded by the cache";
    ASSERT_EQ(m_sample->Start(0, 0), 1);
    std::vector<int16_t> out = Render(60);
    EXPECT_GT(Rms(out.data(), out.size()), 0.05);

    // Without a file name the object is built but holds no sound, and its getters answer 0 just as
    // after a failed load.
    CMilesSample empty(nullptr, nullptr);
    EXPECT_EQ(empty.SampleOK(), 0);
    EXPECT_EQ(empty.GetStatus(), 0);
    EXPECT_EQ(empty.GetPan(), 0);
}
