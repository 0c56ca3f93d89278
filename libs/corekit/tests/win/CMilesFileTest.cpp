// The sound file cache.
#include <cstring>
#include <memory>

#include "corekit/testing/sound/MilesTestKit.h"
#include "corekit/win/CMilesCachedFile.h"
#include "corekit/win/CMilesFile.h"
#include "corekit/win/CMilesMusic.h"
#include "corekit/xCrypt.h"

using namespace msstest;

namespace {

// The cache needs the kit, which the first sound object starts.
class CMilesFileTest : public CMilesTest {
protected:
    void SetUp() override
    {
        CMilesTest::SetUp();
        m_owner = std::make_unique<CMilesMusic>(nullptr);
        ASSERT_EQ(CMiles::m_bWaveDeviceOK, 1);
    }
    // The owner has to go first: it is the last file object alive, and its end empties the cache
    // that the next line checks. Any CMilesFile local to a test is gone by then.
    void TearDown() override
    {
        m_owner.reset();
        EXPECT_EQ(CMilesFile::m_listCachedFiles.GetNumNodes(), 0) << "the last file object empties the cache";
        CMilesTest::TearDown();
    }
    // Walks the cache with the list's own cursor, so it must not be called from inside another
    // walk of that list. The comparison is exact, unlike the cache's own lookup, so pass the name
    // as the entry stores it. Returns null when there is no such entry; the cache keeps ownership
    // of the result.
    static CMilesCachedFile* Entry(const char* name)
    {
        for (CMilesFile::m_listCachedFiles.First(); CMilesFile::m_listCachedFiles.Exists();
             CMilesFile::m_listCachedFiles.Next()) {
            auto* e = static_cast<CMilesCachedFile*>(CMilesFile::m_listCachedFiles.Get());
            if (std::strcmp(e->GetFileName(), name) == 0)
                return e;
        }
        return nullptr;
    }
    Bytes Bank()
    {
        // A SoundFont header is all the cache looks at.
        return Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 's', 'f', 'b', 'k'};
    }

    std::unique_ptr<CMilesMusic> m_owner;
};

} // namespace

// Each row gives a file, whether it loads, the type it ends up with and the cache entry of the
// bank it brings. Compressed waves that can be converted end as PCM and MIDI ends as XMI, while MS
// ADPCM, text and an empty file are refused with type 0.
TEST_F(CMilesFileTest, LoadsConvertAndTypeEveryForm)
{
    std::vector<int16_t> tone = Sine(1, 22050, 100, 8000);
    Bytes wave8 = Wave8(1, 22050, tone);
    Bytes midi = Midi(2);
    struct {
        const char* name;
        Bytes bytes;
        long loads;
        uint32_t type;
        // Name of the cache entry for an embedded bank: the file's own name with ".dls" added.
        // Null means that no bank is expected.
        const char* buddy;
    } cases[] = {
        {"pcm8.wav", wave8, 1, AIL_FILE_WAVE_PCM, nullptr},
        {"ima.wav", ImaAdpcmWave(1, 22050, tone), 1, AIL_FILE_WAVE_PCM, nullptr},
        {"msadpcm.wav", WaveWithTag(2, 1, 22050, 4, 256, Bytes(512, 0)), 0, 0, nullptr},
        {"tone.mp3", Mp3(1, 22050, tone), 1, AIL_FILE_WAVE_PCM, nullptr},
        {"song.mid", midi, 1, AIL_FILE_XMI, nullptr},
        {"plain.xmi", Xseq(midi), 1, AIL_FILE_XMI, nullptr},
        {"banked.xmi", Xseq(midi, "DLS ", Bank()), 1, AIL_FILE_XMI, "banked.xmi.dls"},
        {"packed.xmi", Xseq(midi, "MLS ", Mls(Bank())), 1, AIL_FILE_XMI, "packed.xmi.dls"},
        {"bank.dls", Bank(), 1, AIL_FILE_DLS, nullptr},
        {"bank.mls", Mls(Bank()), 1, AIL_FILE_DLS, nullptr},
        {"text.txt", Bytes{'h', 'e', 'l', 'l', 'o'}, 0, 0, nullptr},
        {"empty.wav", Bytes{}, 0, 0, nullptr},
    };
    for (auto& c : cases) {
        Write(c.name, c.bytes);
        CMilesFile file;
        EXPECT_EQ(file.Load(c.name), c.loads) << c.name;
        EXPECT_EQ(file.GetFileType(), c.type) << c.name;
        if (c.buddy) {
            ASSERT_NE(Entry(c.buddy), nullptr) << c.name;
            EXPECT_EQ(Entry(c.buddy)->GetFileType(), static_cast<uint32_t>(AIL_FILE_DLS));
            EXPECT_EQ(file.GetImageBuddy(), Entry(c.buddy)->GetImage());
            // Twelve is the size of Bank(): "RIFF", a four-byte length and "sfbk". The packed form
            // must unpack to the same size.
            EXPECT_EQ(file.GetImageSizeBuddy(), 12u);
        } else {
            EXPECT_EQ(file.GetImageBuddy(), nullptr) << c.name;
        }
        if (!c.loads) {
            EXPECT_EQ(Entry(c.name), nullptr) << c.name << " is not cached";
        }
    }
    CMilesFile pcm;
    ASSERT_EQ(pcm.Load("pcm8.wav"), 1);
    ASSERT_EQ(pcm.GetImageSize(), wave8.size()) << "an 8-bit wave is kept as it is";
    EXPECT_EQ(std::memcmp(pcm.GetImage(), wave8.data(), wave8.size()), 0);
    // A failed load still lets go of the earlier file, so the image pointer is null afterwards and
    // not left on the old wave.
    EXPECT_EQ(pcm.Load("missing.wav"), 0);
    EXPECT_EQ(pcm.GetImage(), nullptr);
}

TEST_F(CMilesFileTest, EntriesAreSharedRegardlessOfCase)
{
    Write("click.wav", Wave16(1, 22050, Sine(1, 22050, 30, 4000)));
    Write("Song.XMI", Xseq(Midi(1)));
    CMilesFile a, b;
    ASSERT_EQ(a.Load("click.wav"), 1);
    ASSERT_EQ(b.Load("CLICK.WAV"), 1) << "found on disk and in the cache regardless of case";
    // Equal pointers show that both objects use one cached image, and the reference counter
    // follows the number of users: 2 with both loaded, 1 after b lets go.
    EXPECT_EQ(a.GetImage(), b.GetImage());
    EXPECT_EQ(Entry("click.wav")->GetReferenceCounter(), 2u);
    b.Unload();
    EXPECT_EQ(Entry("click.wav")->GetReferenceCounter(), 1u);

    CMilesFile c, d, e;
    ASSERT_EQ(c.Load("Song.XMI"), 1);
    ASSERT_EQ(d.Load("song.xmi"), 1);
    EXPECT_EQ(c.GetImage(), d.GetImage());
    e.Clone(&c);
    EXPECT_EQ(e.GetImage(), c.GetImage());
    // Two loads and a Clone make three references, so a clone counts like a load. The entry keeps
    // the spelling of its first load, which is why it is looked up as "Song.XMI".
    EXPECT_EQ(Entry("Song.XMI")->GetReferenceCounter(), 3u);
    EXPECT_EQ(CMilesFile::m_listCachedFiles.GetNumNodes(), 2);
}

TEST_F(CMilesFileTest, UnusedEntriesGoFiveMinutesAfterTheirLastUser)
{
    Write("a.wav", Wave16(1, 22050, Sine(1, 22050, 10, 4000)));
    Write("b.wav", Wave16(1, 22050, Sine(1, 22050, 10, 2000)));
    CMilesFile keeper;
    {
        CMilesFile user;
        ASSERT_EQ(user.Load("a.wav"), 1);
    }  // a.wav unused from now on
    // Leaving the block above dropped the last reference, and the entry was stamped with that
    // moment. The fake clock stands still until it is set, so the two times are equal.
    uint32_t t = FakeClock::Now();
    EXPECT_EQ(Entry("a.wav")->GetRefZeroTimeStamp(), t);
    // Unloads sweep (at most every 30 s); the entry stays until t + 300 s.
    for (uint32_t at = 30000; at < 300000; at += 30000) {
        FakeClock::Set(t + at);
        keeper.Unload();
        ASSERT_NE(Entry("a.wav"), nullptr) << at;
    }
    // The entry is now 300,010 ms old, and the last sweep at 270,000 ms is 30,010 ms back, so both
    // limits are passed.
    FakeClock::Set(t + 300000 + 10);
    keeper.Load("b.wav");  // a load unloads (and sweeps) first
    EXPECT_EQ(Entry("a.wav"), nullptr);
    EXPECT_NE(Entry("b.wav"), nullptr);
}

TEST_F(CMilesFileTest, SweepsRunAtMostEveryThirtySeconds)
{
    Write("a.wav", Wave16(1, 22050, Sine(1, 22050, 10, 4000)));
    CMilesFile keeper;
    {
        CMilesFile user;
        ASSERT_EQ(user.Load("a.wav"), 1);
    }
    uint32_t t = FakeClock::Now();
    // Ten ms short of five minutes. The sweep this allows finds the entry too young and starts the
    // 30 second wait again. Unload sweeps even though keeper holds no file.
    FakeClock::Set(t + 299990);
    keeper.Unload();  // sweeps; the entry is too young
    ASSERT_NE(Entry("a.wav"), nullptr);
    FakeClock::Set(t + 300010);
    keeper.Unload();  // 20 ms after the last sweep: no sweep
    EXPECT_NE(Entry("a.wav"), nullptr);
    // Exactly 30,000 ms after the last sweep, which is enough for the next one, and the entry is
    // by now well over five minutes old.
    FakeClock::Set(t + 299990 + 30000);
    keeper.Unload();
    EXPECT_EQ(Entry("a.wav"), nullptr);
}

TEST_F(CMilesFileTest, SequencesTakeTheStandardBankWhenItIsThere)
{
    Write("plain.xmi", Xseq(Midi(1)));
    {
        CMilesFile file;
        ASSERT_EQ(file.Load("plain.xmi"), 1) << "loads without a bank";
        EXPECT_EQ(file.GetImageBuddy(), nullptr);
    }
    Write("STD.MLS", Mls(Bank()));
    // A new name is needed here: plain.xmi is still cached from its load without a bank, and a hit
    // on it would not look for one.
    Write("other.xmi", Xseq(Midi(2)));
    CMilesFile first, second;
    ASSERT_EQ(first.Load("other.xmi"), 1);
    ASSERT_NE(Entry(".\\std.mls"), nullptr);
    EXPECT_EQ(Entry(".\\std.mls")->GetFileType(), static_cast<uint32_t>(AIL_FILE_DLS));
    EXPECT_EQ(first.GetImageSizeBuddy(), 12u);
    ASSERT_EQ(second.Load("OTHER.xmi"), 1) << "a cache hit brings the buddy along";
    EXPECT_EQ(second.GetImageBuddy(), first.GetImageBuddy());
    // Both sequences hold a reference to the shared bank, so the bank's count follows its users
    // just as a sound file's does.
    EXPECT_EQ(Entry(".\\std.mls")->GetReferenceCounter(), 2u);
}

TEST_F(CMilesFileTest, ABankThatIsASequenceIsNoBank)
{
    Write("std.mls", Xseq(Midi(1)));
    Write("seq.xmi", Xseq(Midi(1)));
    CMilesFile file;
    // The file at the bank's path is a valid sequence but has the wrong type. The sequence still
    // loads, without a buddy, and the rejected file leaves no cache entry.
    ASSERT_EQ(file.Load("seq.xmi"), 1);
    EXPECT_EQ(file.GetImageBuddy(), nullptr);
    EXPECT_EQ(Entry(".\\std.mls"), nullptr);
}

TEST_F(CMilesFileTest, AScrambledWaveLoadsLikeThePlainFile)
{
    Bytes plain = Wave16(2, 22050, Sine(2, 22050, 50, 9000));
    Bytes scrambled = plain;
    // The trailer is added before the whole buffer goes through xDecrypt, so it is scrambled along
    // with the wave.
    scrambled.insert(scrambled.end(), kScrambleTrailer, kScrambleTrailer + kScrambleTrailerSize);
    xDecrypt(reinterpret_cast<char*>(scrambled.data()), static_cast<unsigned long>(scrambled.size()));
    Write("plain.wav", plain);
    Write("scrambled.wav", scrambled);
    CMilesFile a, b;
    ASSERT_EQ(a.Load("plain.wav"), 1);
    ASSERT_EQ(b.Load("scrambled.wav"), 1);
    // Equal sizes show that the loader cut the trailer off as well as restoring the bytes.
    ASSERT_EQ(b.GetImageSize(), a.GetImageSize());
    EXPECT_EQ(std::memcmp(a.GetImage(), b.GetImage(), a.GetImageSize()), 0);
}
