// The dealer's calls on the sound kit's test device: the output is mixed by
// hand, so a sample ends when the test renders past it, and the gap between
// the samples of a call runs on the fake clock.
#include <memory>
#include <vector>

#include "common/game/cardtable/CDealerVoice.h"
#include "corekit/testing/sound/MilesTestKit.h"
#include "corekit/win/CMilesMusic.h"
#include "corekit/win/CSampleContainer.h"

using namespace msstest;

namespace {

constexpr unsigned long kGapMs = 300;

class CDealerVoiceTest : public CMilesTest {
protected:
    void SetUp() override
    {
        CMilesTest::SetUp();
        CSampleContainer::m_ulGapDeadline = 0;
        // Something must keep the device open while the set is empty.
        m_device = std::make_unique<CMilesMusic>(nullptr);
        Hold();
        Write("word.wav", Wave16(1, 44100, Sine(1, 44100, 100, 6000)));
        m_samples = std::make_unique<CSampleContainer>(kGapMs);
        for (unsigned long id = 1; id <= 4; ++id)
            ASSERT_EQ(m_samples->Load(id, "word.wav"), 1);
        m_voice = std::make_unique<CDealerVoice>(m_samples.get());
    }
    void TearDown() override
    {
        m_voice.reset();
        m_samples.reset();
        m_device.reset();
        CMilesTest::TearDown();
    }
    // The samples sounding now, by id.
    std::vector<unsigned long> Sounding()
    {
        std::vector<unsigned long> ids;
        for (unsigned long id = 1; id <= 4; ++id)
            if (m_samples->IsPlaying(id))
                ids.push_back(id);
        return ids;
    }
    // Passes of a waiting step until the call is over, at most `passes`;
    // each pass renders 20 ms of sound and moves the clock on as much. Every
    // sample heard on the way is noted once, in the order they started.
    long Wait(int passes, std::vector<unsigned long>& heard)
    {
        for (int pass = 0; pass < passes; ++pass) {
            for (unsigned long id : Sounding())
                if (heard.empty() || heard.back() != id)
                    heard.push_back(id);
            if (Sounding().size() > 1)
                return -1;
            if (m_voice->Over())
                return pass;
            Render(20);
            FakeClock::Advance(20);
        }
        return -2;
    }

    std::unique_ptr<CMilesMusic> m_device;
    std::unique_ptr<CSampleContainer> m_samples;
    std::unique_ptr<CDealerVoice> m_voice;
};

} // namespace

TEST_F(CDealerVoiceTest, ACallSoundsItsSamplesOneAfterAnotherAndThenIsOver)
{
    ASSERT_EQ(m_voice->Say({ 2, 1, 3 }), 1);
    EXPECT_EQ(Sounding(), (std::vector<unsigned long> { 2 }));
    EXPECT_EQ(m_voice->Call(), (std::vector<long> { 2, 1, 3 }));
    EXPECT_EQ(m_voice->Over(), 0);
    std::vector<unsigned long> heard;
    const long passes = Wait(200, heard);
    ASSERT_GE(passes, 0) << (passes == -1 ? "two samples sounded at once" : "the call never ended");
    EXPECT_EQ(heard, (std::vector<unsigned long> { 2, 1, 3 }));
    // Three samples of 100 ms and the gaps after each: the wait lasts them.
    EXPECT_GE(passes * 20, 3 * (100 + static_cast<long>(kGapMs)) - 40);
    EXPECT_TRUE(m_voice->Call().empty());
    EXPECT_EQ(m_voice->Over(), 1);
}

TEST_F(CDealerVoiceTest, ANewCallReplacesTheOneSoundingAndTheOldOneIsNeverHeardAgain)
{
    ASSERT_EQ(m_voice->Say({ 1, 2 }), 1);
    Render(40);
    FakeClock::Advance(40);
    ASSERT_EQ(m_voice->Say({ 3, 4 }), 1);
    EXPECT_EQ(Sounding(), (std::vector<unsigned long> { 3 })) << "the first call's sample stops";
    std::vector<unsigned long> heard;
    ASSERT_GE(Wait(200, heard), 0);
    EXPECT_EQ(heard, (std::vector<unsigned long> { 3, 4 }));

    // A call replaced in the gap between its samples.
    ASSERT_EQ(m_voice->Say({ 1, 2 }), 1);
    Render(120);
    FakeClock::Advance(120);
    EXPECT_EQ(m_voice->Over(), 0) << "the gap after the first sample";
    ASSERT_EQ(m_voice->Say({ 4 }), 1);
    heard.clear();
    ASSERT_GE(Wait(200, heard), 0);
    EXPECT_EQ(heard, (std::vector<unsigned long> { 4 }));
}

TEST_F(CDealerVoiceTest, StopAndAnEmptyCallSilenceTheDealer)
{
    ASSERT_EQ(m_voice->Say({ 1, 2 }), 1);
    m_voice->Stop();
    EXPECT_TRUE(Sounding().empty());
    EXPECT_EQ(m_voice->Over(), 1);
    // The set must not go on with the stopped call.
    for (int pass = 0; pass < 40; ++pass) {
        Render(20);
        FakeClock::Advance(20);
        m_samples->PlaySequence();
        ASSERT_TRUE(Sounding().empty());
    }

    ASSERT_EQ(m_voice->Say({ 3 }), 1);
    EXPECT_EQ(m_voice->Say({}), 0);
    EXPECT_TRUE(Sounding().empty());
    EXPECT_EQ(m_voice->Over(), 1);
}

TEST_F(CDealerVoiceTest, WithoutSamplesEveryCallIsOverAtOnce)
{
    CDealerVoice mute;
    EXPECT_EQ(mute.Say({ 1, 2 }), 0);
    EXPECT_EQ(mute.Over(), 1);
    EXPECT_TRUE(mute.Call().empty());
    // A voice that loses its samples stops its call first.
    ASSERT_EQ(m_voice->Say({ 1 }), 1);
    m_voice->SetSamples(nullptr);
    EXPECT_TRUE(Sounding().empty());
    EXPECT_EQ(m_voice->Over(), 1);
}
