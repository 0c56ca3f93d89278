// Standard MIDI files, the kit's sequence form and compressed banks.
#include "mss32/MssMidi.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "mss32/MssKit.h"

namespace mss {

namespace {

// Turns standard MIDI files into events timed in milliseconds, builds and splits "FORM" "XSEQ"
// images, and compresses and expands banks. ParseSmf walks the file's chunks, ParseTrack appends
// the events of each track to one shared list in ticks, and the list is then sorted and converted
// along the tempo map. Chunk lengths from the input are compared with the bytes left before their
// contents are read. SplitSeqImage copies nothing, so the caller's image must outlive the pointers
// it returns.
struct TRawEvent {
    uint64_t tick;
    uint32_t order;     // file order, keeps simultaneous events stable
    uint8_t status;     // 0xFF: tempo change (tempo in data)
    uint8_t data1;
    uint8_t data2;
    uint32_t tempo;
};

// A bounded cursor over one track. m_pos never passes m_n, so the subtraction in Skip cannot wrap.
class CReader {
public:
    CReader(const uint8_t* p, uint32_t n) : m_p(p), m_n(n) {}
    bool Byte(uint8_t& b)
    {
        if (m_pos >= m_n)
            return false;
        b = m_p[m_pos++];
        return true;
    }
    bool Skip(uint32_t n)
    {
        if (n > m_n - m_pos)
            return false;
        m_pos += n;
        return true;
    }
    // Reads a variable-length number: seven bits a byte, highest first, with the top bit set while
    // more follow. The bytes 81 48 give (1 << 7) | 0x48 = 200. A number that needs a fifth byte is
    // refused, so the largest result is 0x0FFFFFFF.
    bool Vlq(uint32_t& v)
    {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b;
            if (!Byte(b))
                return false;
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return true;
        }
        return false;
    }
    const uint8_t* Here() const { return m_p + m_pos; }
    bool AtEnd() const { return m_pos >= m_n; }

private:
    const uint8_t* m_p;
    uint32_t m_n;
    uint32_t m_pos = 0;
};

// Meaningful for channel messages only, 0x80 to 0xEF. Program change (0xC0) and channel pressure
// (0xD0) carry one data byte, the others two.
int DataBytes(uint8_t status)
{
    uint8_t kind = status & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

// Each track counts its ticks from 0 and appends to the list shared by all tracks. endTick is only
// ever raised, so after the last track it holds the latest end.
bool ParseTrack(const uint8_t* data, uint32_t size, std::vector<TRawEvent>& events, uint64_t& endTick)
{
    CReader r(data, size);
    uint64_t tick = 0;
    uint8_t running = 0;
    while (!r.AtEnd()) {
        uint32_t delta;
        if (!r.Vlq(delta))
            return Fail("MIDI track: bad delta time");
        tick += delta;
        uint8_t status;
        if (!r.Byte(status))
            return Fail("MIDI track: event missing");
        if (status == 0xFF) {
            uint8_t type;
            uint32_t len;
            if (!r.Byte(type) || !r.Vlq(len))
                return Fail("MIDI track: bad meta event");
            // Taken before Skip moves on; the body may be read only once Skip has confirmed that
            // len bytes are there.
            const uint8_t* body = r.Here();
            if (!r.Skip(len))
                return Fail("MIDI track: meta event past the end");
            if (type == 0x51 && len == 3) {
                // Microseconds per quarter note, high byte first: 07 A1 20 is 500000, or 120 beats
                // a minute.
                uint32_t tempo = (static_cast<uint32_t>(body[0]) << 16) | (body[1] << 8) | body[2];
                if (tempo == 0)
                    return Fail("MIDI track: tempo 0");
                events.push_back({tick, 0, 0xFF, 0, 0, tempo});
            } else if (type == 0x2F) {
                // The end marker stops the track; bytes after it are ignored.
                endTick = std::max(endTick, tick);
                return true;
            }
            // Running status does not survive a meta event: the next channel message must bring
            // its own status byte.
            running = 0;
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            uint32_t len;
            if (!r.Vlq(len) || !r.Skip(len))
                return Fail("MIDI track: bad system exclusive event");
            running = 0;
            continue;
        }
        uint8_t d1 = 0, d2 = 0;
        // Running status: a byte below 0x80 is already the first data byte, and the previous
        // status applies again. After 90 3C 40, the bytes 00 3E 40 are a delta of 0 and another
        // 0x90 message with data 3E 40.
        if (status < 0x80) {
            if (!running)
                return Fail("MIDI track: data byte without status");
            d1 = status;
            status = running;
        } else {
            // F0, F7 and FF were handled above, so this refuses the remaining system messages,
            // which have no place in a track.
            if (status >= 0xF0)
                return Fail("MIDI track: system event %02X in a file", status);
            running = status;
            if (!r.Byte(d1))
                return Fail("MIDI track: event cut short");
        }
        if (DataBytes(status) == 2 && !r.Byte(d2))
            return Fail("MIDI track: event cut short");
        // One test for both bytes, since the OR has its top bit set if either of them has.
        if ((d1 | d2) & 0x80)
            return Fail("MIDI track: data byte out of range");
        if (events.size() >= kMaxMidiEvents)
            return Fail("MIDI file with more than %zu events", kMaxMidiEvents);
        events.push_back({tick, 0, status, d1, d2, 0});
    }
    // A track without its end marker ends where its bytes end.
    endTick = std::max(endTick, tick);
    return true;
}

} // namespace

bool ParseSmf(const uint8_t* data, uint32_t size, TMidiSong& out)
{
    out = TMidiSong{};
    // 14 bytes are the 8-byte chunk head and the three 16-bit header fields, so the fixed offsets
    // up to 13 can be read below.
    if (!data || size < 14 || std::memcmp(data, "MThd", 4) != 0)
        return Fail("Not a standard MIDI file");
    uint32_t headerLen = Be32(data + 4);
    if (headerLen < 6 || headerLen > size - 8)
        return Fail("MIDI header of %u bytes", headerLen);
    uint32_t tracks = (data[10] << 8) | data[11];
    uint16_t division = static_cast<uint16_t>((data[12] << 8) | data[13]);
    if (tracks == 0 || tracks > kMaxMidiTracks)
        return Fail("MIDI file with %u tracks", tracks);
    if (division == 0)
        return Fail("MIDI file with division 0");
    std::vector<TRawEvent> events;
    uint64_t endTick = 0;
    // A header longer than 6 bytes is accepted and its extra bytes are skipped.
    uint32_t pos = 8 + headerLen;
    uint32_t found = 0;
    // Chunks other than "MTrk" are stepped over and not counted. A file with fewer tracks than it
    // declares still passes as long as one was found.
    while (found < tracks && pos + 8 <= size) {
        uint32_t len = Be32(data + pos + 4);
        if (len > size - pos - 8)
            return Fail("MIDI chunk of %u bytes past the end", len);
        if (std::memcmp(data + pos, "MTrk", 4) == 0) {
            if (!ParseTrack(data + pos + 8, len, events, endTick))
                return false;
            ++found;
        }
        pos += 8 + len;
    }
    if (found == 0)
        return Fail("MIDI file without tracks");
    for (uint32_t i = 0; i < events.size(); ++i)
        events[i].order = i;
    // The sort is stable, so messages on the same tick keep their order in the file, with earlier
    // tracks first.
    std::stable_sort(events.begin(), events.end(), [](const TRawEvent& a, const TRawEvent& b) {
        if (a.tick != b.tick)
            return a.tick < b.tick;
        // Tempo first, so that it governs the events of its own tick.
        return (a.status == 0xFF) > (b.status == 0xFF);
    });

    // Ticks to milliseconds along the tempo map (or a fixed frame rate).
    double msPerTick;
    bool smpte = (division & 0x8000) != 0;
    if (smpte) {
        // The high byte is the negated frame rate and the low byte the ticks per frame. Division
        // 0xE728 means 25 frames of 40 ticks, so 1000 ticks a second and 1 ms per tick.
        int fps = -static_cast<int8_t>(division >> 8);
        int perFrame = division & 0xFF;
        if (fps <= 0 || perFrame == 0)
            return Fail("MIDI file with bad time division");
        msPerTick = 1000.0 / (fps * perFrame);
    } else {
        // 500000 microseconds per quarter note holds until the first tempo event. With division
        // 480 a tick lasts 500 / 480, about 1.04 ms.
        msPerTick = 500000.0 / 1000.0 / division;
    }
    double ms = 0;
    uint64_t lastTick = 0;
    out.events.reserve(events.size());
    for (const TRawEvent& e : events) {
        // The span up to this event is charged at the old tempo before a tempo event changes it.
        // At division 480, 480 ticks add 500 ms by default and 250 ms after a tempo of 250000.
        ms += static_cast<double>(e.tick - lastTick) * msPerTick;
        lastTick = e.tick;
        if (e.status == 0xFF) {
            if (!smpte)
                msPerTick = e.tempo / 1000.0 / division;
            // Tempo events end here; only channel messages reach the song.
            continue;
        }
        out.events.push_back({ms, e.status, e.data1, e.data2});
    }
    // endTick is at least the tick of the last event, because each track raises it to its own
    // final tick, so the difference cannot wrap.
    out.lengthMs = ms + static_cast<double>(endTick - lastTick) * msPerTick;
    return true;
}

// No size is passed, so the caller must make sure that 8 bytes can be read. A claimed length above
// AIL_MAX_FILE_SIZE also gives 0. The 8 added bytes are the tag and the length field, which the
// length leaves out.
uint32_t FormBound(const uint8_t* image)
{
    if (!image || std::memcmp(image, "FORM", 4) != 0)
        return 0;
    uint32_t len = Be32(image + 4);
    return len > AIL_MAX_FILE_SIZE ? 0 : len + 8;
}

bool SplitSeqImage(const uint8_t* image, uint32_t size, TSeqImage& out)
{
    out = TSeqImage{};
    if (!image || size < 12 || std::memcmp(image, "FORM", 4) != 0 || std::memcmp(image + 8, "XSEQ", 4) != 0)
        return Fail("Not a sequence image");
    // Computed in 64 bits, so a length close to 4 GiB cannot wrap and pass the size test.
    uint64_t end = static_cast<uint64_t>(Be32(image + 4)) + 8;
    if (end > size)
        return Fail("Sequence image shorter than its header says");
    uint32_t pos = 12;
    while (pos + 8 <= end) {
        uint32_t len = Be32(image + pos + 4);
        if (len > end - pos - 8)
            return Fail("Sequence chunk of %u bytes past the end", len);
        const uint8_t* body = image + pos + 8;
        // The first chunk of each kind wins; repeated and unknown chunks are skipped.
        if (std::memcmp(image + pos, "SMF ", 4) == 0 && !out.smf) {
            out.smf = body;
            out.smfSize = len;
        } else if (std::memcmp(image + pos, "DLS ", 4) == 0 && !out.dls) {
            out.dls = body;
            out.dlsSize = len;
        } else if (std::memcmp(image + pos, "MLS ", 4) == 0 && !out.mls) {
            out.mls = body;
            out.mlsSize = len;
        }
        // Chunks are padded to an even length: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
        pos += 8 + len + (len & 1);
    }
    if (!out.smf)
        return Fail("Sequence image without MIDI data");
    return true;
}

// The tag must have at least four characters, as exactly four are copied. The bank is left out
// when its tag or its data is null.
std::vector<uint8_t> BuildSeqImage(const uint8_t* smf, uint32_t smfSize, const char* bankTag, const uint8_t* bank,
                                   uint32_t bankSize)
{
    std::vector<uint8_t> v;
    auto chunk = [&v](const char* tag, const uint8_t* body, uint32_t len) {
        v.insert(v.end(), tag, tag + 4);
        PutBe32(v, len);
        v.insert(v.end(), body, body + len);
        if (len & 1)
            v.push_back(0);
    };
    // The form's length is filled in once its chunks are written.
    PutTag(v, "FORM");
    PutBe32(v, 0);
    PutTag(v, "XSEQ");
    chunk("SMF ", smf, smfSize);
    if (bankTag && bank)
        chunk(bankTag, bank, bankSize);
    // Leaves out the first 8 bytes. A 5-byte MIDI body without a bank makes 12 + 8 + 5 + 1 = 26
    // bytes and a form length of 18, to which SplitSeqImage adds the 8 again.
    uint32_t formLen = static_cast<uint32_t>(v.size() - 8);
    for (int i = 0; i < 4; ++i)
        v[4 + i] = static_cast<uint8_t>(formLen >> (24 - 8 * i));
    return v;
}

namespace {

constexpr uint64_t kMaxInflateRatio = 1032;
constexpr uint64_t kInflateSlack = 64;
constexpr size_t kInflateFirstBlock = 64 * 1024;

} // namespace

bool ExpandMls(const uint8_t* image, uint32_t size, std::vector<uint8_t>& out)
{
    out.clear();
    if (!image || size < 8 || std::memcmp(image, "MLSZ", 4) != 0)
        return Fail("Not a compressed bank");
    uint32_t expanded = Le32(image + 4);
    if (expanded == 0 || expanded > AIL_MAX_FILE_SIZE)
        return Fail("Compressed bank of %u bytes", expanded);
    // A deflate stream expands at most 1032 times (a 258-byte match in two
    // bits); a size beyond that is a lie, refused before anything is taken.
    const uint64_t packed = size - 8;
    // Worked in 64 bits: 100 packed bytes may claim at most 100 * 1032 + 64 = 103264 bytes.
    if (expanded > packed * kMaxInflateRatio + kInflateSlack)
        return Fail("Compressed bank of %llu bytes claims %u bytes", static_cast<unsigned long long>(packed), expanded);

    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return Fail("Compressed bank: zlib does not start");
    // The cast only satisfies zlib's field type; inflate does not write to its input.
    zs.next_in = const_cast<Bytef*>(image + 8);
    zs.avail_in = static_cast<uInt>(packed);
    // The memory follows what the stream really gives, up to the size it claims.
    size_t produced = 0;
    bool ended = false;
    bool damaged = false;
    while (!ended && !damaged) {
        // A full buffer means either that the claimed size is reached or that the buffer must
        // grow.
        if (produced == out.size()) {
            if (out.size() == expanded) {
                // Only the end of the stream may follow.
                uint8_t extra = 0;
                // One spare byte tells the two cases apart: an honest stream ends without touching
                // it, while one that holds more than it claims fills it and counts as damaged.
                zs.next_out = &extra;
                zs.avail_out = 1;
                int status = inflate(&zs, Z_NO_FLUSH);
                ended = status == Z_STREAM_END && zs.avail_out == 1;
                damaged = !ended;
                break;
            }
            size_t grown = out.empty() ? kInflateFirstBlock : out.size() * 2;
            // The buffer doubles but stops at the claimed size: for 200000 bytes it goes 65536,
            // 131072, 200000.
            out.resize(std::min<size_t>(grown, expanded));
        }
        zs.next_out = out.data() + produced;
        zs.avail_out = static_cast<uInt>(out.size() - produced);
        int status = inflate(&zs, Z_NO_FLUSH);
        produced = out.size() - zs.avail_out;
        if (status == Z_STREAM_END)
            ended = true;
        else if (status != Z_OK || (zs.avail_in == 0 && zs.avail_out > 0))
            damaged = true;
    }
    inflateEnd(&zs);
    // The second test catches a stream that ends properly but before its claimed size. On success
    // the vector holds exactly that many bytes.
    if (damaged || produced != expanded) {
        out.clear();
        // clear alone would keep the memory allocated.
        out.shrink_to_fit();
        return Fail("Compressed bank is damaged");
    }
    return true;
}

std::vector<uint8_t> CompressMls(const uint8_t* bank, uint32_t size)
{
    std::vector<uint8_t> v{'M', 'L', 'S', 'Z'};
    PutLe32(v, size);
    // The worst-case size is reserved first; compress2 then sets room to the bytes it wrote, and
    // the second resize trims the rest.
    uLongf room = compressBound(size);
    v.resize(8 + room);
    if (compress2(v.data() + 8, &room, bank, size, Z_BEST_COMPRESSION) != Z_OK)
        return {};
    v.resize(8 + room);
    return v;
}

} // namespace mss
