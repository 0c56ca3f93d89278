// Sets of sound effects and their sequences (the gap timed by the fake clock).
#include <memory>

#include "corekit/testing/sound/MilesTestKit.h"
#include "corekit/win/CMilesMusic.h"
#include "corekit/win/CMilesSample.h"
#include "corekit/win/CSampleContainer.h"

using namespace msstest;

namespace {

// Fixture with two short sounds loaded as ids 1 and 2 into a set whose gap is 500 ms.
class CSampleContainerTest : public CMilesTest {
protected:
    void SetUp() override
    {
        CMilesTest::SetUp();
        // The deadline is static and shared by the sets, so one left over from an earlier test
        // would delay the first sequence here.
        CSampleContainer::m_ulGapDeadline = 0;
        // Something must keep the device open while the set is empty.
        m_device = std::make_unique<CMilesMusic>(nullptr);
        Hold();
        // The files must exist before the set loads them below.
        Write("one.wav", Wave16(1, 44100, Sine(1, 44100, 100, 6000)));
        Write("two.wav", Wave16(1, 44100, Sine(1, 44100, 100, 3000, 880)));
        m_set = std::make_unique<CSampleContainer>(500);
        ASSERT_EQ(m_set->Load(1, "one.wav"), 1);
        ASSERT_EQ(m_set->Load(2, "two.wav"), 1);
    }
    void TearDown() override
    {
        // The set goes before the music object that keeps the device open, so its samples are
        // destroyed while there still is a device; the base fixture is taken down last.
        m_set.reset();
        m_device.reset();
        CMilesTest::TearDown();
    }

    std::unique_ptr<CMilesMusic> m_device;
    std::unique_ptr<CSampleContainer> m_set;
};

} // namespace

TEST_F(CSampleContainerTest, LoadsPlaysAndFindsById)
{
    // A load that fails, for a null or a missing name, returns 0 and leaves no entry behind under
    // its id.
    EXPECT_EQ(m_set->Load(3, nullptr), 0);
    EXPECT_EQ(m_set->Load(3, "missing.wav"), 0);
    EXPECT_EQ(m_set->FindSample(3), nullptr);
    CMilesSample* one = m_set->FindSample(1);
    ASSERT_NE(one, nullptr);
    // Loading a taken id still returns 1, so the result alone does not say that the new file was
    // used; the unchanged pointer shows that it was not.
    EXPECT_EQ(m_set->Load(1, "two.wav"), 1) << "an id keeps its first sound";
    EXPECT_EQ(m_set->FindSample(1), one);
    // Adds 30 more ids, so that lookup is tested on a set well beyond the two sounds of the
    // fixture.
    for (unsigned long id = 10; id < 40; ++id)
        ASSERT_EQ(m_set->Load(id, id % 2 ? "one.wav" : "two.wav"), 1);
    for (unsigned long id = 10; id < 40; ++id)
        EXPECT_NE(m_set->FindSample(id), nullptr) << id;

    EXPECT_EQ(m_set->Play(7, 0, 0), 0);
    EXPECT_EQ(m_set->IsPlaying(7), 0);
    EXPECT_EQ(m_set->Play(2, 0, 0), 1);
    EXPECT_EQ(m_set->IsPlaying(2), 1);
    EXPECT_EQ(m_set->Stop(2), 1);
    EXPECT_EQ(m_set->IsPlaying(2), 0);
}

TEST_F(CSampleContainerTest, PlayingAnIdTwiceOverlaps)
{
    EXPECT_EQ(m_set->Play(1, 0, 0), 1);
    Render(20);
    // The first instance is still sounding, so the second play gets an instance of its own in the
    // static list of CMilesSample, while the set itself still holds one sample for the id.
    EXPECT_EQ(m_set->Play(1, 0, 0), 1);
    EXPECT_EQ(CMilesSample::m_listOtherInstances.GetNumNodes(), 1);
    EXPECT_EQ(m_set->IsPlaying(1), 1);
}

TEST_F(CSampleContainerTest, DisabledSetsPlayNothing)
{
    m_set->Play(1, 1, 0);
    ASSERT_EQ(m_set->IsPlaying(1), 1);
    EXPECT_EQ(m_set->Enable(0), 1);
    EXPECT_EQ(m_set->IsEnabled(), 0);
    EXPECT_EQ(m_set->IsPlaying(1), 0) << "disabling stops what plays";
    // A disabled set answers 1 although nothing sounds. Callers have to ask IsPlaying to know.
    EXPECT_EQ(m_set->Play(2, 0, 0), 1);
    EXPECT_EQ(m_set->IsPlaying(2), 0);
    m_set->Enable(1);
    EXPECT_EQ(m_set->Play(2, 0, 0), 1);
    EXPECT_EQ(m_set->IsPlaying(2), 1);
}

TEST_F(CSampleContainerTest, DisablingAlsoStopsTheOverlappingInstances)
{
    EXPECT_EQ(m_set->Play(1, 1, 0), 1);
    Render(20);
    EXPECT_EQ(m_set->Play(1, 1, 0), 1);
    ASSERT_EQ(CMilesSample::m_listOtherInstances.GetNumNodes(), 1);
    // That list is shared by the sets and new instances join at its end: index 0 is this set's
    // overlap, and index 1, fetched below, belongs to the other set.
    auto* second = static_cast<CMilesSample*>(CMilesSample::m_listOtherInstances.Get(0));
    ASSERT_EQ(second->IsPlaying(), 1);
    // Another set's overlapping sound is not this set's to stop.
    CSampleContainer other(500);
    ASSERT_EQ(other.Load(4, "two.wav"), 1);
    EXPECT_EQ(other.Play(4, 1, 0), 1);
    EXPECT_EQ(other.Play(4, 1, 0), 1);
    ASSERT_EQ(CMilesSample::m_listOtherInstances.GetNumNodes(), 2);
    auto* otherSecond = static_cast<CMilesSample*>(CMilesSample::m_listOtherInstances.Get(1));

    m_set->Enable(0);
    EXPECT_EQ(m_set->IsPlaying(1), 0);
    // The stopped instance is still asked for its state, so disabling must stop it without
    // destroying it.
    EXPECT_EQ(second->IsPlaying(), 0);
    EXPECT_EQ(otherSecond->IsPlaying(), 1);
}

TEST_F(CSampleContainerTest, PanAndVolumeReachEverySample)
{
    EXPECT_EQ(m_set->GetVolume(), 255);
    EXPECT_EQ(m_set->GetPan(), 0);
    // The top volume 255 reads back from a sample as 254, while the 100 set below comes back
    // exactly.
    EXPECT_EQ(m_set->FindSample(1)->GetVolume(), 254);
    EXPECT_EQ(m_set->FindSample(1)->GetPan(), 0);
    m_set->SetVolume(100);
    m_set->SetPan(-128);
    for (unsigned long id : {1ul, 2ul}) {
        EXPECT_EQ(m_set->FindSample(id)->GetVolume(), 100);
        EXPECT_EQ(m_set->FindSample(id)->GetPan(), -128);
    }
    ASSERT_EQ(m_set->Load(5, "one.wav"), 1);
    EXPECT_EQ(m_set->FindSample(5)->GetVolume(), 100) << "new sounds take the set's settings";
}

TEST_F(CSampleContainerTest, SequencesKeepTheirGap)
{
    // The value -1 ends the list.
    long ids[] = {1, 2, -1};
    EXPECT_EQ(m_set->StartSequence(nullptr), 0);
    // PlaySequence returns 1 when nothing is left to play and 0 while a sequence is under way.
    EXPECT_EQ(m_set->PlaySequence(), 1) << "no sequence";
    ASSERT_EQ(m_set->StartSequence(ids), 1);
    // StartSequence already starts the first sound; PlaySequence is then called repeatedly to move
    // on.
    EXPECT_EQ(m_set->IsPlaying(1), 1);
    EXPECT_EQ(m_set->PlaySequence(), 0);
    Render(120);  // sound 1 ends
    uint32_t ended = FakeClock::Now();
    // The gap runs from the first call that finds the sound ended, not from the end itself. A
    // caller that polls late makes the pause longer.
    EXPECT_EQ(m_set->PlaySequence(), 0);  // sets the deadline
    EXPECT_EQ(CSampleContainer::m_ulGapDeadline, ended + 500);
    // At 499 ms the deadline has not come; 1 ms later the call starts sound 2 and puts the
    // deadline back to 0, which means no gap is running.
    FakeClock::Advance(499);
    EXPECT_EQ(m_set->PlaySequence(), 0);
    EXPECT_EQ(m_set->IsPlaying(2), 0);
    FakeClock::Advance(1);
    EXPECT_EQ(m_set->PlaySequence(), 0);
    EXPECT_EQ(m_set->IsPlaying(2), 1) << "sound 2 starts 500 ms after sound 1 ended";
    EXPECT_EQ(CSampleContainer::m_ulGapDeadline, 0u);
    EXPECT_EQ(m_set->PlaySequence(), 0);
    Render(120);
    // The last sound gets a gap too, so this call sets a new deadline and the sequence counts as
    // running for another 500 ms.
    EXPECT_EQ(m_set->PlaySequence(), 0);
    FakeClock::Advance(500);
    EXPECT_EQ(m_set->PlaySequence(), 1) << "the gap after the last sound ends the sequence";
    EXPECT_EQ(m_set->PlaySequence(), 1);
}

TEST_F(CSampleContainerTest, ContainersShareOneGapTimer)
{
    CSampleContainer other(2000);
    ASSERT_EQ(other.Load(9, "two.wav"), 1);
    long mine[] = {1, 2, -1};
    long theirs[] = {9, 9, -1};
    m_set->StartSequence(mine);
    other.StartSequence(theirs);
    Render(120);
    // Whichever set polls first decides the length of the shared gap. Had the other set been asked
    // first, the deadline would be 2000 ms away.
    EXPECT_EQ(m_set->PlaySequence(), 0);  // the shared deadline: now + 500
    EXPECT_EQ(other.PlaySequence(), 0);   // finds it set
    FakeClock::Advance(500);
    EXPECT_EQ(other.PlaySequence(), 0) << "the other set moves on after 500 ms, not 2000";
    EXPECT_EQ(other.IsPlaying(9), 1);
}
