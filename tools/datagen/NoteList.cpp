/*
 * Turns a written list of notes into timed notes and packs tracks of such notes into a MIDI file.
 * ParseNotes splits the text at blanks and lets TParser walk the tokens, with Block calling itself
 * for each repeat. Time is counted in ticks from the start of the piece throughout. MakeMidiFile
 * turns the notes into events with absolute ticks, and Chunk sorts these and writes them as the
 * distances between events that the format wants.
 */
#include "NoteList.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

namespace datagen {

namespace {

// The state of one parse, shared by all levels of Block. Length, velocity and articulation stay in
// force until a token changes them, also across bar lines and repeats.
struct TParser {
    std::vector<std::string> tokens;
    size_t pos = 0;
    // 0 switches the bar line check off.
    uint32_t barTicks = 0;
    uint32_t length = kTicksPerQuarter;
    int velocity = 90;
    int articulation = 95;

    // Tokens are counted from 0. Past the last token the quoted text is empty. Returns false, so
    // that callers can return it directly.
    bool Fail(std::string& error, const std::string& what) const
    {
        error = "token " + std::to_string(pos) + " (\"" + (pos < tokens.size() ? tokens[pos] : "") + "\"): " + what;
        return false;
    }

    // Reads a note value and its marks: "8." is an eighth and a half, three quarters of a quarter
    // note, and "4t" is two thirds of a quarter. `out` is set only on success.
    bool Length(const std::string& text, uint32_t& out, std::string& error) const
    {
        size_t i = 0;
        long base = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            base = base * 10 + (text[i++] - '0');
        // Text without leading digits leaves `base` at 0 and is refused here, ahead of the
        // division.
        if (base != 1 && base != 2 && base != 4 && base != 8 && base != 16 && base != 32)
            return Fail(error, "a length is 1, 2, 4, 8, 16 or 32");
        uint32_t ticks = static_cast<uint32_t>(4 * kTicksPerQuarter / base);
        for (; i < text.size(); ++i) {
            if (text[i] == '.')
                ticks += ticks / 2;
            else if (text[i] == 't')
                ticks = ticks * 2 / 3;
            else
                return Fail(error, "unknown length mark");
        }
        out = ticks;
        return true;
    }

    // Takes a key by number or by name. "n60" and "C4" both give 60, the latter as (4 + 1) * 12 +
    // 0.
    bool Key(const std::string& text, uint8_t& out, std::string& error) const
    {
        long key = -1;
        if (text.size() > 1 && text[0] == 'n') {
            key = 0;
            for (size_t i = 1; i < text.size(); ++i) {
                // Testing `key` before the next digit is added keeps a long row of digits from
                // overflowing. What slips past, such as n1270, is caught by the range check at the
                // end.
                if (!std::isdigit(static_cast<unsigned char>(text[i])) || key > 127)
                    return Fail(error, "a key number is n0..n127");
                key = key * 10 + (text[i] - '0');
            }
        } else {
            // Semitones above the C of the same octave, in letter order from A.
            static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
            // An empty name, as after the plus in "C4+", becomes 0 here and fails the letter test.
            const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text.empty() ? 0 : text[0])));
            if (letter < 'A' || letter > 'G')
                return Fail(error, "a note is a letter A..G, an accidental and an octave");
            size_t i = 1;
            int step = kSteps[letter - 'A'];
            // The step may leave 0..11, which carries into the next octave properly: "Cb4" is 60 -
            // 1 = 59.
            if (i < text.size() && (text[i] == '#' || text[i] == 'b'))
                step += text[i++] == '#' ? 1 : -1;
            // Exactly one character may remain, so octaves run from 0 to 9.
            if (i + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
                return Fail(error, "a note needs one octave digit");
            key = (text[i] - '0' + 1) * 12 + step;
        }
        // Needed for names too: "G9" is 127 and passes, "A9" would be 129.
        if (key < 0 || key > 127)
            return Fail(error, "the key is outside 0..127");
        out = static_cast<uint8_t>(key);
        return true;
    }

    // Parses tokens up to the matching ']' (or the end at depth 0).
    bool Block(int depth, uint32_t& time, std::vector<TNote>& notes, std::string& error)
    {
        while (pos < tokens.size()) {
            const std::string& t = tokens[pos];
            if (t == "[") {
                ++pos;
                // The count stands at the end of the repeat, so the body is parsed once before it
                // is known. The further passes go back to this token.
                const size_t bodyStart = pos;
                uint32_t afterOnce = time;
                if (!Block(depth + 1, afterOnce, notes, error))
                    return false;
                // pos stands at "]xN".
                const std::string& close = tokens[pos];
                long times = 0;
                for (size_t i = 2; i < close.size(); ++i) {
                    // The bound on `times` stops the number before it can overflow.
                    if (!std::isdigit(static_cast<unsigned char>(close[i])) || times > 1000)
                        return Fail(error, "a repeat closes with ]x and a count");
                    times = times * 10 + (close[i] - '0');
                }
                // Block returns true inside a repeat only at a token that starts with "]". This
                // refuses a bare "]", a "]x" without digits, another letter and a count of 0.
                if (close.size() < 3 || close.compare(0, 2, "]x") != 0 || times < 1)
                    return Fail(error, "a repeat closes with ]x and a count");
                const size_t bodyEnd = pos;
                time = afterOnce;
                // Starts at 1, as the first pass is already in `notes`. Each pass parses the
                // tokens again, so a velocity set late in the body also holds at the start of the
                // next pass, and bar lines are checked at their new times.
                for (long k = 1; k < times; ++k) {
                    pos = bodyStart;
                    if (!Block(depth + 1, time, notes, error))
                        return false;
                }
                pos = bodyEnd + 1;
                continue;
            }
            // `pos` stays on the closing token, as the caller reads the count from it.
            if (t.compare(0, 1, "]") == 0) {
                if (depth == 0)
                    return Fail(error, "a repeat closes that was not opened");
                return true;
            }
            // A bar line takes no time and only checks the sum so far. In a bar of four quarters,
            // a line after three of them is refused. `time` includes the start passed to
            // ParseNotes, so bars are counted from tick 0.
            if (t == "|") {
                if (barTicks && time % barTicks != 0)
                    return Fail(error, "the bar line falls " + std::to_string(time % barTicks)
                                           + " ticks into a bar");
                ++pos;
                continue;
            }
            // A small "a" followed by a digit is an articulation, so the note has to be written
            // with a capital, as in "A4".
            if ((t[0] == 'v' || t[0] == 'a') && t.size() > 1 && std::isdigit(static_cast<unsigned char>(t[1]))) {
                long v = 0;
                for (size_t i = 1; i < t.size(); ++i) {
                    if (!std::isdigit(static_cast<unsigned char>(t[i])) || v > 1000)
                        return Fail(error, "a number is expected");
                    v = v * 10 + (t[i] - '0');
                }
                if (t[0] == 'v' && (v < 1 || v > 127))
                    return Fail(error, "a velocity is 1..127");
                if (t[0] == 'a' && (v < 10 || v > 100))
                    return Fail(error, "an articulation is 10..100 percent");
                (t[0] == 'v' ? velocity : articulation) = static_cast<int>(v);
                ++pos;
                continue;
            }
            // The length is stored in the parser, not just used for this token: in "C4:8 D4" both
            // notes are eighths.
            const size_t colon = t.find(':');
            if (colon != std::string::npos && !Length(t.substr(colon + 1), length, error))
                return false;
            const std::string keys = t.substr(0, colon);
            // A rest adds no note but still moves the time on below.
            if (keys != "r") {
                size_t from = 0;
                // Walks the notes of a chord such as "C4+E4+G4". With <= an empty last part is
                // still handed to Key and refused, so "C4+" or ":8" is an error. After the last
                // part `from` is one past the size, which ends the loop.
                while (from <= keys.size()) {
                    size_t plus = keys.find('+', from);
                    if (plus == std::string::npos)
                        plus = keys.size();
                    TNote note;
                    if (!Key(keys.substr(from, plus - from), note.key, error))
                        return false;
                    note.start = time;
                    // Articulation shortens the sound, not the step to the next note: at 95 a note
                    // stops after 95 percent of its length. The minimum of 1 tick keeps its end
                    // after its start.
                    note.length = std::max<uint32_t>(1, length * static_cast<uint32_t>(articulation) / 100);
                    note.velocity = static_cast<uint8_t>(velocity);
                    notes.push_back(note);
                    from = plus + 1;
                }
            }
            // Moved once per token, so all notes of a chord start together.
            time += length;
            // The largest value that MIDI's variable-length numbers may hold, four groups of 7
            // bits.
            if (time > 0x0FFFFFFF)
                return Fail(error, "the music is too long");
            ++pos;
        }
        // The tokens ran out inside a repeat.
        if (depth > 0)
            return Fail(error, "a repeat is not closed");
        return true;
    }
};

// Writes a number in groups of 7 bits, highest group first, with the top bit set on all but the
// last byte. The groups come out lowest first, hence the small buffer. 200 becomes 0x81 0x48, and
// 0 still takes one byte.
void PutVarLen(std::vector<uint8_t>& out, uint32_t v)
{
    uint8_t bytes[5];
    int n = 0;
    bytes[n++] = v & 0x7F;
    while (v >>= 7)
        bytes[n++] = static_cast<uint8_t>((v & 0x7F) | 0x80);
    while (n)
        out.push_back(bytes[--n]);
}

// Highest byte first, as MIDI files store their numbers.
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<uint8_t>(v >> s));
}

// An event at an absolute tick. `bytes` leaves out the time, which Chunk can work out only after
// sorting.
struct TEvent {
    uint32_t tick;
    int order; // at one tick: offs before ons
    std::vector<uint8_t> bytes;
};

// Appends one track to the file. The events are taken by value because they are sorted here, and
// the body is built first because its size stands before it.
void Chunk(std::vector<uint8_t>& file, std::vector<TEvent> events, uint32_t end)
{
    // Stable, so that events equal in tick and order keep the sequence in which they were added.
    std::stable_sort(events.begin(), events.end(),
                     [](const TEvent& a, const TEvent& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
    std::vector<uint8_t> body;
    uint32_t now = 0;
    for (const TEvent& e : events) {
        PutVarLen(body, e.tick - now);
        now = e.tick;
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    // Carries the track on to the common end. The time is 0 if the last event already stands there
    // or later.
    PutVarLen(body, end > now ? end - now : 0);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    Put32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
}

TEvent Meta(uint32_t tick, uint8_t type, const std::vector<uint8_t>& data)
{
    TEvent e{tick, 0, {0xFF, type}};
    PutVarLen(e.bytes, static_cast<uint32_t>(data.size()));
    e.bytes.insert(e.bytes.end(), data.begin(), data.end());
    return e;
}

} // namespace

// Appends to `notes` and moves `start` only when the whole text parses, so a failure leaves both
// as they were. Afterwards `start` is the time behind the last token, where a following call can
// go on.
bool ParseNotes(const std::string& text, uint32_t barTicks, uint32_t& start, std::vector<TNote>& notes,
                std::string& error)
{
    TParser parser;
    parser.barTicks = barTicks;
    std::istringstream in(text);
    for (std::string t; in >> t;)
        parser.tokens.push_back(t);
    std::vector<TNote> made;
    uint32_t time = start;
    if (!parser.Block(0, time, made, error))
        return false;
    notes.insert(notes.end(), made.begin(), made.end());
    start = time;
    return true;
}

std::vector<uint8_t> MakeMidiFile(const std::vector<TTrack>& tracks, double tempo, int beats, int beatUnit)
{
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    // One track more than given, for the tempo track written first.
    file.push_back(static_cast<uint8_t>((tracks.size() + 1) >> 8));
    file.push_back(static_cast<uint8_t>(tracks.size() + 1));
    file.push_back(kTicksPerQuarter >> 8);
    file.push_back(kTicksPerQuarter & 0xFF);

    // All tracks are closed at the latest end, so none stops before the others.
    uint32_t end = 0;
    for (const TTrack& t : tracks)
        end = std::max(end, t.end);
    // MIDI gives tempo as microseconds per quarter note: 120 becomes 500000, written as 07 A1 20.
    // `tempo` must not be 0, and the result has to fit three bytes.
    const uint32_t microseconds = static_cast<uint32_t>(std::lround(60000000.0 / tempo));
    // The beat unit is stored as a power of two, so 8 is written as 3.
    int unitPower = 0;
    while ((1 << unitPower) < beatUnit)
        ++unitPower;
    Chunk(file,
          {Meta(0, 0x51, {static_cast<uint8_t>(microseconds >> 16), static_cast<uint8_t>(microseconds >> 8),
                          static_cast<uint8_t>(microseconds)}),
           Meta(0, 0x58, {static_cast<uint8_t>(beats), static_cast<uint8_t>(unitPower), 24, 8})},
          end);
    for (const TTrack& t : tracks) {
        std::vector<TEvent> events;
        events.push_back(Meta(0, 0x03, std::vector<uint8_t>(t.name.begin(), t.name.end())));
        // Goes into the low four bits of the status bytes, so the channel has to be 0..15.
        const uint8_t ch = static_cast<uint8_t>(t.channel);
        // Program, volume, pan and reverb have order 1, which places them ahead of a note that
        // starts at tick 0.
        events.push_back({0, 1, {static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(t.program)}});
        events.push_back({0, 1, {static_cast<uint8_t>(0xB0 | ch), 7, static_cast<uint8_t>(t.volume)}});
        events.push_back({0, 1, {static_cast<uint8_t>(0xB0 | ch), 10, static_cast<uint8_t>(t.pan)}});
        events.push_back({0, 1, {static_cast<uint8_t>(0xB0 | ch), 91, static_cast<uint8_t>(t.reverb)}});
        for (const TNote& n : t.notes) {
            // Order 3 for the start against 2 for the end: when a key ends and sounds again at the
            // same tick, as at articulation 100, the old note is released first. The other way
            // round, the release would cut off the new note.
            events.push_back({n.start, 3, {static_cast<uint8_t>(0x90 | ch), n.key, n.velocity}});
            events.push_back({n.start + n.length, 2, {static_cast<uint8_t>(0x80 | ch), n.key, 64}});
        }
        Chunk(file, std::move(events), end);
    }
    return file;
}

} // namespace datagen
