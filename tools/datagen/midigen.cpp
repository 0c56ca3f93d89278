// The music generator: writes standard MIDI files (format 1) from the note
// lists of music recipes (see Generator.h and Recipe.h); the sound kit plays
// them through its General MIDI synthesizer. Items of an output chunk:
//
//   Tempo = quarter notes a minute
//   Meter = beats, beat unit           (default 4, 4)
//   Track = name, program, channel, volume [, pan, reverb]
//           a new part: General MIDI program 0..127, channel 0..15 (9 the
//           drums), controller values 0..127 (pan 64 the middle)
//   Notes = "note list"                appended to the last Track (see
//                                      NoteList.h); a quoted value may go on
//                                      over several lines
//   Length = min, max                  seconds the piece must last
//
// Every track must end on the same bar: a part that is longer or shorter
// than the others is refused.

#include <strings.h>

#include <cstdio>
#include <fstream>

#include "Generator.h"
#include "NoteList.h"

using namespace datagen;

namespace {

bool Is(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

bool Range(const TRecipeItem& item, size_t i, long low, long high, long fallback, int& out, std::string& error)
{
    long v = fallback;
    if (i < item.values.size() && !item.Integer(i, v, error))
        return false;
    if (v < low || v > high) {
        error = item.keyword + ": value " + std::to_string(i + 1) + " is outside " + std::to_string(low) + ".."
            + std::to_string(high);
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool MakeMusic(TGenContext&, const TRecipeOutput& output, const std::string& path, std::string& error)
{
    double tempo = 120, minLength = -1, maxLength = -1;
    int beats = 4, unit = 4;
    std::vector<TTrack> tracks;
    for (const TRecipeItem& item : output.items) {
        if (Is(item.keyword, "Tempo")) {
            if (!item.Number(0, tempo, error))
                return false;
            if (tempo < 20 || tempo > 400) {
                error = "Tempo " + std::to_string(tempo) + " is out of range";
                return false;
            }
        } else if (Is(item.keyword, "Meter")) {
            if (!Range(item, 0, 1, 16, 4, beats, error) || !Range(item, 1, 1, 32, 4, unit, error))
                return false;
            if (unit & (unit - 1)) {
                error = "Meter: the beat unit is a power of two";
                return false;
            }
        } else if (Is(item.keyword, "Track")) {
            TTrack t;
            t.name = item.Text(0);
            if (t.name.empty() || !Range(item, 1, 0, 127, 0, t.program, error)
                || !Range(item, 2, 0, 15, 0, t.channel, error) || !Range(item, 3, 0, 127, 100, t.volume, error)
                || !Range(item, 4, 0, 127, 64, t.pan, error) || !Range(item, 5, 0, 127, 40, t.reverb, error))
                return error.empty() ? (error = "Track: a name is needed", false) : false;
            tracks.push_back(t);
        } else if (Is(item.keyword, "Notes")) {
            if (tracks.empty()) {
                error = "Notes before any Track";
                return false;
            }
            TTrack& t = tracks.back();
            const uint32_t bar = static_cast<uint32_t>(beats * 4 * kTicksPerQuarter / unit);
            for (const std::string& text : item.values)
                if (!ParseNotes(text, bar, t.end, t.notes, error)) {
                    error = t.name + ": " + error;
                    return false;
                }
        } else if (Is(item.keyword, "Length")) {
            if (!item.Number(0, minLength, error) || !item.Number(1, maxLength, error))
                return false;
        } else {
            error = "unknown item \"" + item.keyword + "\"";
            return false;
        }
    }
    if (tracks.empty()) {
        error = "no Track";
        return false;
    }
    for (const TTrack& t : tracks)
        if (t.end != tracks[0].end || t.notes.empty()) {
            error = "the part \"" + t.name + "\" ends at tick " + std::to_string(t.end) + ", \"" + tracks[0].name
                + "\" at " + std::to_string(tracks[0].end);
            return false;
        }
    const double seconds = tracks[0].end / static_cast<double>(kTicksPerQuarter) * 60.0 / tempo;
    if (minLength < 0 || seconds < minLength || seconds > maxLength) {
        error = "lasts " + std::to_string(seconds) + " s, outside the Length given";
        return false;
    }
    const std::vector<uint8_t> bytes = MakeMidiFile(tracks, tempo, beats, unit);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    size_t notes = 0;
    for (const TTrack& t : tracks)
        notes += t.notes.size();
    std::printf("midigen: %-34s %6.1f s  %zu parts  %zu notes\n", output.name.c_str(), seconds, tracks.size(), notes);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    return GeneratorMain(argc, argv, "midigen", MakeMusic);
}
