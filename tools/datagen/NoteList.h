#pragma once
// Note lists of the music recipes, and the standard MIDI file made of them.
//
// A note list is a text of tokens separated by blanks:
//   C4:4        a note (letter, '#' or 'b', octave; C4 is middle C, key 60)
//               and its length: 1 whole, 2 half, 4 quarter, 8, 16, 32, with
//               '.' for dotted and 't' for a triplet (4t: a third of a half)
//   C4+E4+G4:2  a chord; n36:8 a key by number (drums); r:4 a rest
//   E5          without a length: the previous length
//   v80         velocity of the following notes (1..127, 90 at first)
//   a90         articulation: notes sound for that percent of their length
//   [ ... ]x2   the tokens inside, that many times (nests)
//   |           a bar line: the time there must be a whole number of bars,
//               which catches a bar that is too long or too short
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

constexpr int kTicksPerQuarter = 480;

struct TNote {
    uint32_t start = 0; // ticks
    uint32_t length = 0; // ticks it sounds
    uint8_t key = 0;
    uint8_t velocity = 0;
};

// Parses the list; barTicks is the length of a bar (0: no bar checks).
// Appends the notes (times from `start`), advances `start` to the list's end.
bool ParseNotes(const std::string& text, uint32_t barTicks, uint32_t& start, std::vector<TNote>& notes,
                std::string& error);

struct TTrack {
    std::string name;
    int program = 0; // General MIDI program 0..127
    int channel = 0; // 0..15; 9 is the drums
    int volume = 100;
    int pan = 64;
    int reverb = 40;
    std::vector<TNote> notes;
    uint32_t end = 0; // ticks
};

// A format 1 file: a tempo track, then one track per TTrack.
std::vector<uint8_t> MakeMidiFile(const std::vector<TTrack>& tracks, double tempo, int beats, int beatUnit);

} // namespace datagen
