#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "corekit/CLzss.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/TestFiles.h"
#include "corekit/testing/TestGlobals.h"

namespace {

using Bytes = std::vector<uint8_t>;

// An LZSS stream written and read straight from the stream format, kept apart
// from the production code on purpose: the packer is checked against this
// decoder and the unpacker against streams this writer makes.
class RefBitWriter {
public:
    void Put(uint32_t value, int n)
    {
        for (int i = n - 1; i >= 0; --i) {
            m_acc = static_cast<uint8_t>((m_acc << 1) | ((value >> i) & 1));
            if (++m_count == 8) {
                m_bytes.push_back(m_acc);
                m_acc = 0;
                m_count = 0;
            }
        }
    }
    void Literal(uint8_t c)
    {
        Put(1, 1);
        Put(c, 8);
    }
    void Match(uint32_t position, uint32_t lengthBits)
    {
        Put(0, 1);
        Put(position, 12);
        Put(lengthBits, 4);
    }
    Bytes End()
    {
        Put(0, 13);
        return Finish();
    }
    // The bits so far, padded, without an end token.
    Bytes Finish()
    {
        Bytes out = m_bytes;
        if (m_count)
            out.push_back(static_cast<uint8_t>(m_acc << (8 - m_count)));
        return out;
    }

private:
    Bytes m_bytes;
    uint8_t m_acc = 0;
    int m_count = 0;
};

// Returns false when the stream ends before its end token.
bool RefDecode(const Bytes& packed, Bytes* out)
{
    size_t bit = 0;
    auto take = [&](int n, uint32_t* v) {
        if (bit + static_cast<size_t>(n) > packed.size() * 8)
            return false;
        uint32_t r = 0;
        for (int i = 0; i < n; ++i, ++bit)
            r = (r << 1) | ((packed[bit / 8] >> (7 - bit % 8)) & 1);
        *v = r;
        return true;
    };
    uint8_t window[4096] = {};
    uint32_t w = 1;
    out->clear();
    for (;;) {
        uint32_t flag, v;
        if (!take(1, &flag))
            return false;
        if (flag) {
            if (!take(8, &v))
                return false;
            out->push_back(static_cast<uint8_t>(v));
            window[w] = static_cast<uint8_t>(v);
            w = (w + 1) % 4096;
            continue;
        }
        uint32_t pos, len;
        if (!take(12, &pos))
            return false;
        if (pos == 0)
            return true;
        if (!take(4, &len))
            return false;
        for (uint32_t i = 0; i < len + 2; ++i) {
            uint8_t c = window[(pos + i) % 4096];
            out->push_back(c);
            window[w] = c;
            w = (w + 1) % 4096;
        }
    }
}

Bytes Pack(CLzss& lzss, const Bytes& input)
{
    unsigned long length = input.size();
    char* block = lzss.CompressBuffer(reinterpret_cast<const char*>(input.data()), &length);
    if (!block)
        return {};
    Bytes out(block, block + length);
    xFreeMem(block, __FILE__, __LINE__);
    return out;
}

// Unpacks into a buffer of exactly `capacity` bytes from a packed copy of
// exactly its own size, so that any read or write beyond either shows up.
long Unpack(CLzss& lzss, const Bytes& packed, size_t capacity, Bytes* out, unsigned long* produced)
{
    std::vector<char> in(packed.begin(), packed.end());
    std::vector<char> buffer(capacity);
    unsigned long length = capacity;
    long result = lzss.ExpandBuffer(
        in.empty() ? nullptr : in.data(), in.size(), buffer.empty() ? nullptr : buffer.data(), &length);
    if (produced)
        *produced = length;
    out->assign(buffer.begin(), buffer.begin() + static_cast<long>(std::min<size_t>(length, capacity)));
    return result;
}

Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

Bytes Sample(const std::string& kind, size_t size, uint32_t seed)
{
    std::mt19937 rng(seed);
    Bytes out;
    out.reserve(size);
    if (kind == "random") {
        while (out.size() < size)
            out.push_back(static_cast<uint8_t>(rng()));
    } else if (kind == "run") {
        while (out.size() < size)
            out.push_back(static_cast<uint8_t>('a' + (out.size() / 300) % 3));
    } else if (kind == "zeros") {
        out.assign(size, 0);
    } else {
        // Script-like text: words drawn from a small vocabulary.
        static const char* words[] = { "WINDOW", "BUTTON", "pos", "=", "100,", "200", "\n", "; comment", "TEXT",
            "\"Play\"", "  ", "END", "0x1F", "bitmap.bmp" };
        while (out.size() < size) {
            std::string w = words[rng() % (sizeof(words) / sizeof(words[0]))];
            out.insert(out.end(), w.begin(), w.end());
            out.push_back(' ');
        }
        out.resize(size);
    }
    return out;
}

// Inputs that the packer meets, of every kind the tree must handle: text
// with many shared prefixes, pictures, incompressible bytes and long runs.
Bytes Mixed(size_t size, uint32_t seed)
{
    std::mt19937 rng(seed);
    Bytes out;
    while (out.size() < size) {
        const Bytes piece = Sample(rng() % 2 ? "text" : (rng() % 2 ? "random" : "run"), rng() % 3000 + 1, rng());
        out.insert(out.end(), piece.begin(), piece.end());
        if (rng() % 4 == 0 && out.size() > 100) {
            // A copy of an earlier stretch, nearer or farther than the window.
            const size_t from = rng() % (out.size() - 50);
            const size_t n = std::min<size_t>(rng() % 400 + 1, out.size() - from);
            const Bytes copy(out.begin() + static_cast<long>(from), out.begin() + static_cast<long>(from + n));
            out.insert(out.end(), copy.begin(), copy.end());
        }
    }
    out.resize(size);
    return out;
}

// A 16-bit picture as the tables show them: a felt gradient, flat cards with
// an edge, and a pixel of noise here and there. Its long runs and near-equal
// rows give the matcher many strings of equal prefix, the ties that decide
// which match is written.
Bytes Picture(int width, int height, uint32_t seed)
{
    std::mt19937 rng(seed);
    Bytes out;
    out.reserve(static_cast<size_t>(width * height * 2));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int g = 20 + (x / 7 + y / 5) % 24;
            uint16_t pixel = static_cast<uint16_t>((2 << 11) | ((g & 63) << 5) | 4);
            if (x % 80 > 20 && x % 80 < 55 && y % 100 > 25 && y % 100 < 75)
                pixel = (x % 80 == 21 || y % 100 == 26) ? 0x0000 : 0xFFFF;
            else if (rng() % 16 == 0)
                pixel ^= 1;
            out.push_back(static_cast<uint8_t>(pixel));
            out.push_back(static_cast<uint8_t>(pixel >> 8));
        }
    }
    return out;
}

class CLzssTest : public CGlobalsTest { };

} // namespace

TEST_F(CLzssTest, PackedFormOfTheKnownVectors)
{
    CLzss lzss;
    // One byte: the literal, the end token and two padding bits.
    {
        RefBitWriter w;
        w.Literal('x');
        EXPECT_EQ(Pack(lzss, Text("x")), w.End());
        EXPECT_EQ(Pack(lzss, Text("x")).size(), 3u);
    }
    // 100 equal bytes: one literal, then copies that read what they have just
    // written, each from the position right before the write position.
    {
        RefBitWriter w;
        w.Literal('a');
        for (uint32_t pos : { 1u, 18u, 35u, 52u, 69u })
            w.Match(pos, 15);
        w.Match(86, 12);
        EXPECT_EQ(Pack(lzss, Bytes(100, 'a')), w.End());
    }
    // A match that runs into the unread end of the input is cut to what is left.
    {
        RefBitWriter w;
        w.Literal('a');
        w.Literal('b');
        w.Match(1, 2);
        EXPECT_EQ(Pack(lzss, Text("ababab")), w.End());
    }
    // Two earlier strings share the longest prefix "ab": the one met later on
    // the tree path (position 4) wins over position 1.
    {
        RefBitWriter w;
        for (char c : std::string("abc"))
            w.Literal(static_cast<uint8_t>(c));
        w.Match(1, 0);
        w.Literal('d');
        w.Match(4, 0);
        w.Literal('e');
        EXPECT_EQ(Pack(lzss, Text("abcabdabe")), w.End());
    }
    // "abc" lies between "abb" (position 1) and "abd" (position 5), both two
    // bytes long matches: the string stored deeper in the tree (position 5,
    // below position 1) wins.
    {
        RefBitWriter w;
        for (char c : std::string("abbx"))
            w.Literal(static_cast<uint8_t>(c));
        w.Match(1, 0);
        w.Literal('d');
        w.Literal('y');
        w.Match(5, 0);
        w.Literal('c');
        w.Literal('z');
        EXPECT_EQ(Pack(lzss, Text("abbxabdyabcz")), w.End());
    }
}

// Streams packed once and kept: the packer must go on writing exactly these
// bytes, since packed scripts, archives and module files are compared and
// shipped as they are.
TEST_F(CLzssTest, PacksTheStoredFixturesToTheSameBytes)
{
    const std::string dir = std::string(CASINO_TEST_DATA) + "/lzss/";
    CLzss lzss;
    for (const char* name : { "script.txt", "picture16.raw", "random.bin", "runs.bin", "numbers.txt" }) {
        SCOPED_TRACE(name);
        const Bytes input = ReadTestFile(dir + name);
        std::string packedName = name;
        packedName = packedName.substr(0, packedName.rfind('.')) + ".lz";
        const Bytes expected = ReadTestFile(dir + packedName);
        ASSERT_FALSE(input.empty());
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(Pack(lzss, input), expected);

        WriteTestFile("fixture.dat", input);
        ASSERT_EQ(lzss.Compress("fixture.dat", "fixture.lz"), 1);
        EXPECT_EQ(ReadTestFile("fixture.lz"), expected);

        Bytes unpacked;
        EXPECT_EQ(Unpack(lzss, expected, input.size(), &unpacked, nullptr), 1);
        EXPECT_EQ(unpacked, input);
    }
}

// Generated inputs of every kind the matcher must handle (text with many
// shared prefixes, incompressible stretches, runs, copies nearer and farther
// than the window, sizes around the look-ahead and the window), packed once
// and kept like the fixtures above.
TEST_F(CLzssTest, PacksGeneratedInputsToTheSameBytes)
{
    const std::string dir = std::string(CASINO_TEST_DATA) + "/lzss/generated/";
    CLzss lzss;
    auto check = [&](const std::string& name, const Bytes& input) {
        SCOPED_TRACE(name);
        const Bytes expected = ReadTestFile(dir + name + ".lz");
        ASSERT_FALSE(expected.empty());
        // Compared whole, without printing tens of thousands of bytes.
        const Bytes packed = Pack(lzss, input);
        EXPECT_EQ(packed.size(), expected.size());
        EXPECT_TRUE(packed == expected);
        Bytes unpacked;
        EXPECT_EQ(Unpack(lzss, expected, input.size(), &unpacked, nullptr), 1);
        EXPECT_TRUE(unpacked == input);
    };
    for (uint32_t seed : { 3u, 7u, 24u }) {
        const size_t size = seed % 3 == 0 ? seed * 2500 : seed * 37 + seed % 17;
        check("mixed" + std::to_string(seed), Mixed(size, seed));
    }
    check("picture", Picture(240, 160, 5));
    check("text", Sample("text", 120000, 12));
    for (size_t size : { 1, 2, 17, 18, 4095, 4096, 4097, 8210 }) {
        check("zeros" + std::to_string(size), Bytes(size, 0));
        check("run" + std::to_string(size), Sample("run", size, 1));
    }
}

TEST_F(CLzssTest, PackingIsDeterministicAndReusable)
{
    CLzss a;
    CLzss b;
    Bytes text = Sample("text", 20000, 7);
    Bytes first = Pack(a, text);
    Pack(a, Sample("random", 5000, 3)); // leaves window and tree dirty
    EXPECT_EQ(Pack(a, text), first);
    EXPECT_EQ(Pack(b, text), first);
}

TEST_F(CLzssTest, RoundTripsAgainstTheReferenceDecoder)
{
    struct Case {
        const char* kind;
        size_t size;
    };
    const Case cases[] = { { "text", 1 }, { "text", 2 }, { "text", 17 }, { "text", 18 }, { "zeros", 4095 },
        { "zeros", 4096 }, { "zeros", 4097 }, { "run", 10000 }, { "random", 3000 }, { "random", 9000 },
        { "text", 60000 }, { "zeros", 70000 } };
    CLzss lzss;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.size));
        Bytes input = Sample(c.kind, c.size, static_cast<uint32_t>(c.size));
        Bytes packed = Pack(lzss, input);
        ASSERT_FALSE(packed.empty());
        Bytes decoded;
        ASSERT_TRUE(RefDecode(packed, &decoded));
        EXPECT_EQ(decoded, input);

        Bytes unpacked;
        EXPECT_EQ(Unpack(lzss, packed, input.size(), &unpacked, nullptr), 1);
        EXPECT_EQ(unpacked, input);
    }
}

namespace {

// A stream of that many tokens, a third of them literals, the rest matches
// anywhere in the window of any length, with its end token.
Bytes RandomTokens(std::mt19937& rng, int tokens)
{
    RefBitWriter w;
    for (int i = 0; i < tokens; ++i) {
        if (rng() % 3 == 0)
            w.Literal(static_cast<uint8_t>(rng()));
        else
            w.Match(1 + rng() % 4095, rng() % 16);
    }
    return w.End();
}

} // namespace

TEST_F(CLzssTest, UnpacksStreamsOfTheReferenceWriter)
{
    CLzss lzss;
    // Length bits 0 copy 2 bytes, 15 copy 17; positions never written read as zeros.
    {
        RefBitWriter w;
        for (char c : std::string("ABCDEFGH"))
            w.Literal(static_cast<uint8_t>(c));
        w.Match(5, 0);
        w.Match(5, 15);
        w.Match(4000, 2);
        Bytes expected = Text("ABCDEFGH");
        for (char c : std::string("EF"))
            expected.push_back(static_cast<uint8_t>(c));
        for (char c : std::string("EFGHEFEFGHEFEFGHE"))
            expected.push_back(static_cast<uint8_t>(c));
        expected.insert(expected.end(), 4, 0);
        Bytes out;
        EXPECT_EQ(Unpack(lzss, w.End(), expected.size(), &out, nullptr), 1);
        EXPECT_EQ(out, expected);
    }
    // Random token streams that wrap the window several times.
    std::mt19937 rng(42);
    for (int round = 0; round < 5; ++round) {
        Bytes stream = RandomTokens(rng, 6000);
        Bytes expected;
        ASSERT_TRUE(RefDecode(stream, &expected));
        Bytes out;
        EXPECT_EQ(Unpack(lzss, stream, expected.size(), &out, nullptr), 1);
        EXPECT_EQ(out, expected);
    }
}

// With a progress callback the unpacker takes its general road, without one
// (and with room for the output) its whole-stream road: on streams that
// reach into the never-written window, copy what they produce, wrap the
// window, end early or overflow, both give the same result, count, bytes
// and error.
TEST_F(CLzssTest, BothUnpackRoadsAgreeOnEveryStream)
{
    std::mt19937 rng(7);
    CLzss whole;
    CLzss general;
    general.SetCallback([](long, long, long) {}, 1000000);
    for (int round = 0; round < 40; ++round) {
        Bytes stream = RandomTokens(rng, 1 + static_cast<int>(rng() % 3000));
        Bytes expected;
        ASSERT_TRUE(RefDecode(stream, &expected));
        const size_t exact = expected.size();
        const size_t cut = rng() % stream.size();
        const struct {
            Bytes packed;
            size_t capacity;
        } cases[] = { { stream, exact }, { stream, exact + 3 }, { stream, exact > 0 ? exact - 1 : 0 },
            { Bytes(stream.begin(), stream.begin() + static_cast<long>(cut)), exact } };
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << "round " << round << " capacity " << c.capacity << " of " << exact
                                              << ", " << c.packed.size() << " of " << stream.size() << " bytes");
            Bytes a, b;
            unsigned long producedA = 0, producedB = 0;
            glb->error.Clear();
            const long resultA = Unpack(whole, c.packed, c.capacity, &a, &producedA);
            const std::string errorA = glb->error.GetError(nullptr);
            glb->error.Clear();
            const long resultB = Unpack(general, c.packed, c.capacity, &b, &producedB);
            const std::string errorB = glb->error.GetError(nullptr);
            EXPECT_EQ(resultA, resultB);
            EXPECT_EQ(producedA, producedB);
            EXPECT_EQ(a, b);
            EXPECT_EQ(errorA, errorB);
            if (resultA == 1) {
                EXPECT_EQ(a, expected);
            }
        }
    }
}

TEST_F(CLzssTest, EmptyInput)
{
    CLzss lzss;
    unsigned long length = 0;
    EXPECT_EQ(lzss.CompressBuffer("", &length), nullptr);
    EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("CLzss::CompressBuffer"), std::string::npos);

    // The empty stream is the end token alone and unpacks to nothing.
    Bytes out;
    unsigned long produced = 99;
    EXPECT_EQ(Unpack(lzss, Bytes { 0x00, 0x00 }, 0, &out, &produced), 1);
    EXPECT_EQ(produced, 0u);
}

TEST_F(CLzssTest, CapacityTooSmallReportsTheSizeNeeded)
{
    CLzss lzss;
    Bytes input = Sample("text", 5000, 1);
    Bytes packed = Pack(lzss, input);
    Bytes out;
    unsigned long produced = 0;
    EXPECT_EQ(Unpack(lzss, packed, input.size() - 1, &out, &produced), 0);
    EXPECT_EQ(produced, input.size());
    EXPECT_EQ(glb->error.GetErrCode(), kErrText);
    // Capacity 0 counts only.
    EXPECT_EQ(Unpack(lzss, packed, 0, &out, &produced), 0);
    EXPECT_EQ(produced, input.size());
}

TEST_F(CLzssTest, StreamThatEndsEarlyFails)
{
    CLzss lzss;
    Bytes input = Sample("text", 3000, 5);
    Bytes packed = Pack(lzss, input);
    // Cut anywhere before the end token, including inside it: never a success.
    for (size_t cut : { size_t(0), size_t(1), packed.size() / 2, packed.size() - 1 }) {
        SCOPED_TRACE(cut);
        Bytes shortened(packed.begin(), packed.begin() + static_cast<long>(cut));
        Bytes out;
        glb->error.Clear();
        EXPECT_EQ(Unpack(lzss, shortened, input.size(), &out, nullptr), 0);
        EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("ends before"), std::string::npos);
    }
    // Literals only, no end token at all.
    RefBitWriter w;
    w.Literal('q');
    Bytes out;
    EXPECT_EQ(Unpack(lzss, w.Finish(), 10, &out, nullptr), 0);
}

TEST_F(CLzssTest, CompressBufCountsOrPacksIntoAGivenCapacity)
{
    CLzss lzss;
    Bytes input = Sample("text", 4000, 9);
    Bytes expected = Pack(lzss, input);

    unsigned long length = input.size();
    EXPECT_EQ(lzss.CompressBuf(reinterpret_cast<const char*>(input.data()), &length, 0), nullptr);
    EXPECT_EQ(length, expected.size());

    length = input.size();
    char* block = lzss.CompressBuf(
        reinterpret_cast<const char*>(input.data()), &length, static_cast<long>(expected.size() + 10));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Bytes(block, block + length), expected);
    xFreeMem(block, __FILE__, __LINE__);

    // Too small: no cut-off block passes for packed data.
    length = input.size();
    EXPECT_EQ(
        lzss.CompressBuf(reinterpret_cast<const char*>(input.data()), &length, static_cast<long>(expected.size() - 1)),
        nullptr);
    EXPECT_EQ(length, expected.size());
}

namespace {

struct TProgress {
    long done, total, first;
};
std::vector<TProgress> s_progress;
void Record(long done, long total, long first)
{
    s_progress.push_back({ done, total, first });
    FakeClock::Advance(5);
}

} // namespace

TEST_F(CLzssTest, ProgressReportsStartInBetweenAndEnd)
{
    CLzss lzss;
    Bytes input = Sample("text", 3000, 11);
    // A clock that stands still gives the start and the end only.
    lzss.SetCallback([](long done, long total, long first) { s_progress.push_back({ done, total, first }); }, 0);
    s_progress.clear();
    unsigned long length = input.size();
    lzss.CompressBuf(reinterpret_cast<const char*>(input.data()), &length, 0);
    ASSERT_EQ(s_progress.size(), 2u);
    EXPECT_EQ(s_progress[0].first, 1);
    EXPECT_EQ(s_progress[0].done, 0);
    EXPECT_EQ(s_progress[0].total, static_cast<long>(input.size()) - 1);
    EXPECT_EQ(s_progress[1].done, s_progress[1].total);

    // Time passing between tokens gives reports in between, in order.
    Bytes packed = Pack(lzss, input);
    lzss.SetCallback(Record, 4);
    s_progress.clear();
    Bytes out;
    EXPECT_EQ(Unpack(lzss, packed, input.size(), &out, nullptr), 1);
    ASSERT_GT(s_progress.size(), 3u);
    EXPECT_EQ(s_progress.front().first, 1);
    EXPECT_EQ(s_progress.back().done, static_cast<long>(packed.size()) - 1);
    for (size_t i = 1; i + 1 < s_progress.size(); ++i) {
        EXPECT_EQ(s_progress[i].first, 0);
        EXPECT_GE(s_progress[i].done, s_progress[i - 1].done);
    }
}


TEST_F(CLzssTest, FileFormsWriteTheSameStreamAsTheMemoryForms)
{
    CLzss lzss;
    struct Case {
        const char* kind;
        size_t size;
    };
    const Case cases[] = { { "text", 0 }, { "text", 1 }, { "text", 30000 }, { "random", 5000 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Bytes input = Sample(c.kind, c.size, 3);
        WriteTestFile("plain.dat", input);
        ASSERT_EQ(lzss.Compress("plain.dat", "out/deeper/packed.lz"), 1);
        Bytes packed = ReadTestFile("out/deeper/packed.lz");
        if (input.empty())
            EXPECT_EQ(packed, (Bytes { 0x00, 0x00 }));
        else
            EXPECT_EQ(packed, Pack(lzss, input));

        ASSERT_EQ(lzss.Expand("OUT\\Deeper\\packed.lz", "back/again/back.dat"), 1);
        EXPECT_EQ(ReadTestFile("back/again/back.dat"), input);
    }
}

TEST_F(CLzssTest, FileFormFailsOnAStreamThatEndsEarlyOrAMissingFile)
{
    CLzss lzss;
    Bytes input = Sample("text", 8000, 4);
    Bytes packed = Pack(lzss, input);
    WriteTestFile("cut.lz", Bytes(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2)));
    EXPECT_EQ(lzss.Expand("cut.lz", "cut.dat"), 0);
    EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("ends before"), std::string::npos);

    EXPECT_EQ(lzss.Compress("missing.dat", "x.lz"), 0);
    EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("Unable to open file"), std::string::npos);
    EXPECT_EQ(lzss.Expand("missing.lz", "x.dat"), 0);
}
