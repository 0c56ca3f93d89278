// Note lists and the MIDI files made of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NoteList.h"

using namespace datagen;

namespace {

// The exact byte and tick values below hold for 480 ticks a quarter, which the MIDI header test
// pins as 0x01 0xE0; a different resolution would break them even though most positions are
// written as multiples of this constant.
constexpr uint32_t kQuarter = kTicksPerQuarter;
constexpr uint32_t kBar = 4 * kQuarter;

// Parses text that must be valid, in bars of four quarters. It uses EXPECT_TRUE because the ASSERT
// macros return without a value and so cannot stand in a function that returns one; after a
// failure the caller still gets whatever notes were read, so it checks the count before indexing.
std::vector<TNote> Parse(const std::string& text, uint32_t& end, std::string& error)
{
    std::vector<TNote> notes;
    end = 0;
    EXPECT_TRUE(ParseNotes(text, kBar, end, notes, error)) << error;
    return notes;
}

} // namespace

TEST(NoteListTest, NotesChordsRestsAndLengths)
{
    uint32_t end = 0;
    std::string error;
    // In ticks: C4 fills 0..480, the eighth rest moves to 720, and the dotted eighth chord lasts
    // 360, with both its notes at 720. The n36 has no length of its own and takes the chord's 360
    // from 1080. The rest then reaches 1920, just where the bar line must fall. The half triplet
    // lasts 960 * 2 / 3 = 640.
    const std::vector<TNote> notes = Parse("a100 C4:4 r:8 F#5+Bb3:8. n36 r:4 | v30 G9:2t", end, error);
    // The loop below takes its bound from the parsed notes, so a sixth note would read past the
    // expected table; the assertion stops the test first.
    ASSERT_EQ(notes.size(), 5u);
    // key, start, length, velocity
    const uint32_t expected[][4] = {
        {60, 0, kQuarter, 90},
        {78, kQuarter * 3 / 2, kQuarter * 3 / 4, 90},
        {58, kQuarter * 3 / 2, kQuarter * 3 / 4, 90},
        {36, kQuarter * 9 / 4, kQuarter * 3 / 4, 90},
        {127, kBar, kQuarter * 4 / 3, 30},
    };
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].key, expected[i][0]) << i;
        EXPECT_EQ(notes[i].start, expected[i][1]) << i;
        EXPECT_EQ(notes[i].length, expected[i][2]) << i;
        EXPECT_EQ(notes[i].velocity, expected[i][3]) << i;
    }
    EXPECT_EQ(end, kBar + kQuarter * 4 / 3);
}

TEST(NoteListTest, ArticulationShortensTheSoundNotTheStep)
{
    uint32_t end = 0;
    std::string error;
    // At 50 percent C4 sounds for 240 of its 480 ticks, yet D4 still starts at 480. D4 names no
    // length and repeats the quarter, which puts the end at 960.
    const std::vector<TNote> notes = Parse("a50 C4:4 D4", end, error);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].length, kQuarter / 2);
    EXPECT_EQ(notes[1].start, kQuarter);
    EXPECT_EQ(end, 2 * kQuarter);
}

TEST(NoteListTest, RepeatsNestAndContinueTheTime)
{
    uint32_t end = 0;
    std::string error;
    // One outer pass is a quarter and two eighths: three notes in 960 ticks. Three passes give
    // nine notes and 2880 ticks, so note 3 opens the second pass and E4 is note 9, starting at six
    // quarters.
    const std::vector<TNote> notes = Parse("[ C4:4 [ D4:8 ]x2 ]x3 E4:2", end, error);
    ASSERT_EQ(notes.size(), 10u);
    EXPECT_EQ(notes[3].key, 60);
    EXPECT_EQ(notes[3].start, 2 * kQuarter);
    EXPECT_EQ(notes[9].key, 64);
    EXPECT_EQ(notes[9].start, 6 * kQuarter);
    EXPECT_EQ(end, 8 * kQuarter);
}

TEST(NoteListTest, MistakesAreRefusedWithTheirToken)
{
    // Token numbers count from zero and include bar lines and brackets. An unclosed repeat is only
    // noticed at the end of the text, so its message carries the index after the last token and an
    // empty token.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"C4:4 D4:4 E4:4 | F4:1", "token 3 (\"|\"): the bar line falls 1440 ticks into a bar"},
        {"C4:3", "token 0 (\"C4:3\"): a length is 1, 2, 4, 8, 16 or 32"},
        {"H4:4", "token 0 (\"H4:4\"): a note is a letter A..G, an accidental and an octave"},
        {"C:4", "token 0 (\"C:4\"): a note needs one octave digit"},
        {"n128:4", "token 0 (\"n128:4\"): the key is outside 0..127"},
        {"[ C4:4", "token 2 (\"\"): a repeat is not closed"},
        {"C4:4 ]x2", "token 1 (\"]x2\"): a repeat closes that was not opened"},
        {"[ C4:4 ]", "token 2 (\"]\"): a repeat closes with ]x and a count"},
        {"v0 C4", "token 0 (\"v0\"): a velocity is 1..127"},
        {"a5 C4", "token 0 (\"a5\"): an articulation is 10..100 percent"},
    };
    for (const auto& c : cases) {
        uint32_t end = 0;
        std::vector<TNote> notes;
        std::string error;
        EXPECT_FALSE(ParseNotes(c.text, kBar, end, notes, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(NoteListTest, TheMidiFileHoldsTheTempoAndEachPartsEvents)
{
    TTrack track;
    track.name = "bass";
    track.program = 32;
    track.channel = 1;
    uint32_t end = 0;
    std::string error;
    ASSERT_TRUE(ParseNotes("C3:4 r:4", kBar, end, track.notes, error));
    track.end = end;
    const std::vector<uint8_t> file = MakeMidiFile({track}, 100, 3, 4);
    // Chunk length 6, format 1, two tracks and 480 ticks a quarter. One part yields two tracks
    // because the tempo and meter have a track of their own ahead of it.
    const std::vector<uint8_t> header = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0x01, 0xE0};
    ASSERT_GE(file.size(), header.size());
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 14), header);
    // Tempo: 600000 microseconds a quarter; meter 3/4.
    const std::vector<uint8_t> tempo = {0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0, 0x00, 0xFF, 0x58, 0x04, 3, 2, 24, 8};
    // The first event follows the 14 header bytes and the track chunk's 8 bytes of tag and length.
    // In the meter event the denominator is stored as a power of two, so 4 appears as 2.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 22, file.begin() + 22 + 15), tempo);
    const std::string bytes(file.begin(), file.end());
    // The explicit lengths matter: these patterns begin with a zero delta time, and a plain C
    // string would end there. Channel 1 gives the low digit of 0xC1 and 0x91, and 0x20 is program
    // 32.
    EXPECT_NE(bytes.find(std::string("\x00\xC1\x20", 3)), std::string::npos) << "program change";
    EXPECT_NE(bytes.find(std::string("\x00\x91\x30\x5A", 4)), std::string::npos) << "note on at 0";
    // The note sounds 95 % of a quarter (456 ticks = 0x83 0x48), the part
    // ends after the rest (1056 - 456 = 504 ticks = 0x83 0x78).
    EXPECT_NE(bytes.find(std::string("\x83\x48\x81\x30\x40\x83\x78\xFF\x2F\x00", 10)), std::string::npos);
}
