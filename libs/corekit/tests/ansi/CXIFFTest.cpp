/*
 * Tests CXIFF, which reads and writes files of nested chunks, against bytes put together by hand.
 * Chunk, Cat and Long build those bytes without any CXIFF code, and FontLike combines them into a
 * sample font file that several tests read, walk through or cut short. Writing tests compare the
 * finished file with such bytes; reading tests store the bytes first and then move through them
 * with FindChunk, EnterChunk, NextChunk and ExitChunk. Refusals show as a result of 0, often
 * checked together with the text left in the shared glb error, so the tests run on the
 * CGlobalsTest fixture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CXIFF.h"
#include "corekit/testing/TestFiles.h"
#include "corekit/testing/TestGlobals.h"

namespace {

using Bytes = TBytes;

// Shifts the value instead of copying its memory, so the result does not depend on the processor's
// own order: 0xCAFEBABE gives CA FE BA BE when big-endian and BE BA FE CA otherwise.
Bytes Long(uint32_t value, bool bigEndian)
{
    if (bigEndian)
        return {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A chunk as the format defines it, built independently of CXIFF.
Bytes Chunk(const std::string& name, const Bytes& body, bool bigEndian, uint32_t claimed = UINT32_MAX)
{
    // The layout is the name, a zero byte, four bytes of length and the body. The length counts
    // the body alone: Chunk("ONE", {1}, false) takes 3 + 1 + 4 + 1 = 9 bytes, and its length says
    // 1. A value in claimed puts a false length before the same body; UINT32_MAX means "not
    // given", so that one length cannot be claimed.
    Bytes out(name.begin(), name.end());
    out.push_back(0);
    return Cat({out, Long(claimed == UINT32_MAX ? uint32_t(body.size()) : claimed, bigEndian), body});
}

// The text lives in glb and is shared by whatever reports errors, so tests read it right after the
// call that is meant to fail.
std::string ErrorText()
{
    return glb->error.GetError(nullptr);
}

// XIFF { XBF { HEADER, LETTER DATA, FONT BITMAP } } as in a font file.
Bytes FontLike(bool big)
{
    // One byte and three words make a body of 7, so HEADER takes 7 + 4 + 7 = 18 bytes with its
    // name and length. LETTER DATA takes 24 and FONT BITMAP 20, giving XBF a body of 62. XBF as a
    // whole is then 70 bytes and the file 9 + 70 = 79.
    Bytes header = Cat({{1}, big ? Bytes{0, 10, 0, 2, 0, 12} : Bytes{10, 0, 2, 0, 12, 0}});
    Bytes letters = {1, 2, 3, 4, 5, 6, 7, 8};
    Bytes bitmap = Long(0xCAFEBABE, big);
    return Chunk("XIFF",
                 Chunk("XBF",
                       Cat({Chunk("HEADER", header, big), Chunk("LETTER DATA", letters, big),
                            Chunk("FONT BITMAP", bitmap, big)}),
                       big),
                 big);
}

} // namespace

class CXIFFTest : public CGlobalsTest {};

TEST_F(CXIFFTest, NestedChunksWriteExactLengthsInBothOrders)
{
    for (bool big : {false, true}) {
        SCOPED_TRACE(big);
        const long order = big ? kFileBigEndian : kFileLittleEndian;
        {
            // The inner block ends this object's life before the file is read back. XBF and XIFF
            // are still open at that point, so their lengths are right only once closing has
            // filled them in.
            CXIFF file;
            ASSERT_EQ(file.Open("font.xbf", kFileWrite | order), 1);
            ASSERT_EQ(file.AddChunk("XBF", 0), 1);
            ASSERT_EQ(file.AddChunk("HEADER", 0), 1);
            ASSERT_EQ(file.WriteByte(1), 1);
            ASSERT_EQ(file.WriteWord(10), 1);
            ASSERT_EQ(file.WriteWord(2), 1);
            ASSERT_EQ(file.WriteWord(12), 1);
            ASSERT_EQ(file.EndChunk(), 1);
            ASSERT_EQ(file.AddChunk("LETTER DATA", 0), 1);
            ASSERT_EQ(file.Write("\x01\x02\x03\x04\x05\x06\x07\x08", 8), 1);
            ASSERT_EQ(file.EndChunk(), 1);
            ASSERT_EQ(file.AddChunk("FONT BITMAP", 0), 1);
            ASSERT_EQ(file.WriteLong(static_cast<int32_t>(0xCAFEBABE)), 1);
            ASSERT_EQ(file.EndChunk(), 1);
            // Open has already started XIFF as level 1, and XBF is level 2; the three inner chunks
            // were each ended again.
            EXPECT_EQ(file.GetLevel(), 2);
            // Close ends "XBF" and "XIFF".
        }
        const Bytes written = ReadTestFile("font.xbf");
        EXPECT_EQ(written, FontLike(big));
        EXPECT_EQ(written.size(), 79u);

        CXIFF file;
        ASSERT_EQ(file.Open("font.xbf", kFileRead | order), 1);
        EXPECT_EQ(file.GetLevel(), 1);
        long length = 0;
        // FindChunk stops at the chunk and reports its length without going in; EnterChunk then
        // makes it the current level. The 62 is 18 + 24 + 20, the three inner chunks with their
        // names and lengths.
        ASSERT_EQ(file.FindChunk("XBF", &length, 0), 1);
        EXPECT_EQ(length, 62);
        ASSERT_EQ(file.EnterChunk(), 1);
        uint32_t size = 0;
        EXPECT_EQ(file.GetSize(&size), 1);
        EXPECT_EQ(size, 62u);

        ASSERT_EQ(file.FindChunk("FONT BITMAP", &length, 0), 1);
        EXPECT_EQ(length, 4);
        ASSERT_EQ(file.EnterChunk(), 1);
        uint32_t magic = 0;
        EXPECT_EQ(file.ReadLong(&magic), 1);
        EXPECT_EQ(magic, 0xCAFEBABEu);
        ASSERT_EQ(file.ExitChunk(), 1);

        // The parent is scanned again from its start.
        ASSERT_EQ(file.FindChunk("HEADER", &length, 0), 1);
        EXPECT_EQ(length, 7);
        ASSERT_EQ(file.EnterChunk(), 1);
        signed char version = 0;
        int16_t height = 0, spacing = 0, lineHeight = 0;
        EXPECT_EQ(file.ReadByte(&version), 1);
        EXPECT_EQ(file.ReadWord(&height), 1);
        EXPECT_EQ(file.ReadWord(&spacing), 1);
        EXPECT_EQ(file.ReadWord(&lineHeight), 1);
        EXPECT_EQ(version, 1);
        EXPECT_EQ(height, 10);
        EXPECT_EQ(spacing, 2);
        EXPECT_EQ(lineHeight, 12);
        ASSERT_EQ(file.ExitChunk(), 1);
        // LETTER DATA is found but not entered, so the level is still XBF and the next ExitChunk
        // leaves XBF, not LETTER DATA. With XIFF left as well, the level is 0 and a further exit
        // is refused.
        ASSERT_EQ(file.FindChunk("LETTER DATA", &length, 0), 1);
        EXPECT_EQ(length, 8);
        ASSERT_EQ(file.ExitChunk(), 1); // out of XBF
        ASSERT_EQ(file.ExitChunk(), 1); // out of XIFF
        EXPECT_EQ(file.ExitChunk(), 0);
        EXPECT_EQ(file.GetLevel(), 0);
    }
}

TEST_F(CXIFFTest, WalkWithFirstAndNextChunk)
{
    WriteTestFile("walk.xiff", FontLike(false));
    CXIFF file;
    ASSERT_EQ(file.Open("walk.xiff", kFileRead), 1);
    ASSERT_EQ(file.FindChunk("XBF", nullptr, 0), 1);
    ASSERT_EQ(file.EnterChunk(), 1);
    ASSERT_EQ(file.NextChunk(), 1); // past HEADER
    long length = 0;
    // A last argument of 1 searches from the current position, and the chunk standing there counts
    // as well. With 0 the search starts at the beginning of the level.
    ASSERT_EQ(file.FindChunk("LETTER DATA", &length, 1), 1);
    ASSERT_EQ(file.NextChunk(), 1);
    EXPECT_EQ(file.FindChunk("HEADER", &length, 1), 0) << "from the current position HEADER lies behind";
    ASSERT_EQ(file.FirstChunk(), 1);
    EXPECT_EQ(file.FindChunk("HEADER", &length, 1), 1);
    // The third step moves past FONT BITMAP to the end of the level and still succeeds; the fourth
    // has no chunk left to skip and fails.
    ASSERT_EQ(file.NextChunk(), 1);
    ASSERT_EQ(file.NextChunk(), 1);
    ASSERT_EQ(file.NextChunk(), 1);
    EXPECT_EQ(file.NextChunk(), 0) << "the level has three chunks";
}

TEST_F(CXIFFTest, FindChunkStaysInsideItsLevel)
{
    // A holds an empty chunk x, and B is the neighbour of A. From inside A a search must stop at
    // the end of A, although B follows directly in the file; after ExitChunk the same search finds
    // it.
    WriteTestFile("levels.xiff", Chunk("XIFF", Cat({Chunk("A", Chunk("x", {}, false), false), Chunk("B", {7}, false)}), false));
    CXIFF file;
    ASSERT_EQ(file.Open("levels.xiff", kFileRead), 1);
    ASSERT_EQ(file.FindChunk("A", nullptr, 0), 1);
    ASSERT_EQ(file.EnterChunk(), 1);
    EXPECT_EQ(file.FindChunk("B", nullptr, 0), 0);
    EXPECT_EQ(ErrorText(), "CXIFF::FindChunk: Chunk \"B\" not found");
    ASSERT_EQ(file.ExitChunk(), 1);
    EXPECT_EQ(file.FindChunk("B", nullptr, 0), 1);
    EXPECT_EQ(file.FindChunk("b", nullptr, 0), 0) << "names compare exactly";
}

TEST_F(CXIFFTest, OpeningSomethingElseFails)
{
    struct Case { const char* what; Bytes bytes; };
    // Open in read mode accepts a file only if it starts with a complete chunk named XIFF whose
    // claimed length fits. The last two cases both hold three bytes of body: one claims 4, a
    // single byte too many, the other 0xFFFFFFF0, which would be -16 if taken as a signed 32-bit
    // number.
    const Case cases[] = {
        {"empty", {}},
        {"other top chunk", Chunk("XBF", {1, 2}, false)},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}},
        {"cut inside the name", {'X', 'I', 'F'}},
        {"cut inside the length", {'X', 'I', 'F', 'F', 0, 4, 0}},
        {"longer than the file", Chunk("XIFF", {1, 2, 3}, false, 4)},
        {"length near 4 GiB", Chunk("XIFF", {1, 2, 3}, false, 0xFFFFFFF0)},
    };
    for (const Case& c : cases) {
        WriteTestFile("bad.xiff", c.bytes);
        CXIFF file;
        EXPECT_EQ(file.Open("bad.xiff", kFileRead), 0) << c.what;
        EXPECT_EQ(ErrorText(), "\"bad.xiff\" isnt a XIFF file") << c.what;
        EXPECT_FALSE(file.IsOpen());
    }
    // A file that cannot be opened gets another text than one with the wrong content, so a caller
    // can tell the two apart.
    CXIFF file;
    EXPECT_EQ(file.Open("missing.xiff", kFileRead), 0);
    EXPECT_EQ(ErrorText(), "Unable to open file \"missing.xiff\" with read access");
}

TEST_F(CXIFFTest, EveryTruncationOfAGoodFileIsRefused)
{
    const Bytes good = FontLike(false);
    // Cuts of 0 to 78 bytes are tried. Below 9 the name or length of XIFF is incomplete; from 9 on
    // the length is readable but claims 70 bytes, more than the cut file has left.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        WriteTestFile("cut.xiff", Bytes(good.begin(), good.begin() + static_cast<long>(cut)));
        CXIFF file;
        EXPECT_EQ(file.Open("cut.xiff", kFileRead), 0) << cut;
    }
}

TEST_F(CXIFFTest, DamagedInnerChunksAreErrors)
{
    const bool le = false;
    struct Case { const char* what; Bytes body; const char* action; const char* error; };
    // Each body sits inside a sound XIFF chunk, so Open succeeds and the damage shows at the first
    // step inside. Offset 9 in the texts is where the body starts, after "XIFF", its zero byte and
    // four bytes of length. In the first case A uses 6 of the 9 body bytes, leaving 3 against the
    // claimed 4. In the last case a zero byte does end the name, but after 300 letters, past the
    // limit of 255, so it counts as not terminated.
    const Case cases[] = {
        {"inner length past its parent", Cat({Chunk("A", {1, 2}, le, 4), Bytes{9}}), "find B",
         "CXIFF::FindChunk: Chunk \"A\" at offset 9 claims 4 bytes, but only 3 remain"},
        {"name runs to the level's end", Bytes{'A', 'B', 'C'}, "enter",
         "CXIFF::EnterChunk: Chunk name at offset 9 is not terminated within its level"},
        {"length cut by the level's end", Bytes{'A', 0, 1, 0}, "next",
         "CXIFF::NextChunk: Chunk \"A\" at offset 9 is cut short"},
        {"name longer than the limit", Cat({Bytes(300, 'n'), Bytes{0, 0, 0, 0, 0}}), "find B",
         "CXIFF::FindChunk: Chunk name at offset 9 is not terminated within its level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteTestFile("inner.xiff", Chunk("XIFF", c.body, le));
        CXIFF file;
        ASSERT_EQ(file.Open("inner.xiff", kFileRead), 1);
        // Starts at 1 so that the check for 0 below cannot pass on a value no call has set.
        long result = 1;
        if (std::strcmp(c.action, "find B") == 0)
            result = file.FindChunk("B", nullptr, 0);
        else if (std::strcmp(c.action, "enter") == 0)
            result = file.EnterChunk();
        else
            result = file.NextChunk();
        EXPECT_EQ(result, 0);
        EXPECT_EQ(ErrorText(), c.error);
        // A failed step must not change the level: the reader still stands inside XIFF.
        EXPECT_EQ(file.GetLevel(), 1);
    }
}

TEST_F(CXIFFTest, DepthIsLimitedToFifteenOpenChunks)
{
    {
        CXIFF file;
        ASSERT_EQ(file.Open("deep.xiff", kFileWrite), 1);
        // Open has already used level 1 for XIFF, so fourteen additions reach level 15.
        for (int i = 2; i <= 15; ++i)
            ASSERT_EQ(file.AddChunk("D", 0), 1) << i;
        EXPECT_EQ(file.GetLevel(), 15);
        // The file position is compared around the refused call because a name written before the
        // depth check would leave stray bytes inside the innermost chunk.
        uint32_t before = 0;
        ASSERT_EQ(file.GetPos(&before, kSeekFile), 1);
        EXPECT_EQ(file.AddChunk("E", 0), 0);
        EXPECT_EQ(ErrorText(), "You are at the max depth for this XIFF file");
        uint32_t after = 0;
        ASSERT_EQ(file.GetPos(&after, kSeekFile), 1);
        EXPECT_EQ(after, before) << "nothing written";
        EXPECT_EQ(file.GetLevel(), 15);
    }
    // Fifteen nested chunks: XIFF and fourteen "D", each length counting the rest.
    Bytes expected;
    // Built from the inside out: the first D is empty and 6 bytes long, and every further one
    // wraps what is there. Fourteen of them make 84 bytes, which is the length XIFF must carry.
    for (int i = 0; i < 14; ++i)
        expected = Chunk("D", expected, false);
    EXPECT_EQ(ReadTestFile("deep.xiff"), Chunk("XIFF", expected, false));

    // One more level in the file than may be opened.
    WriteTestFile("deeper.xiff", Chunk("XIFF", Chunk("D", expected, false), false));
    CXIFF file;
    ASSERT_EQ(file.Open("deeper.xiff", kFileRead), 1);
    // EnterChunk needs no search here, since after opening or entering, the position is at the
    // first chunk of the level. Fourteen entries lead to level 15; the fifteenth D is present in
    // the file but is refused, with position and level kept.
    for (int i = 2; i <= 15; ++i)
        ASSERT_EQ(file.EnterChunk(), 1) << i;
    uint32_t before = 0;
    ASSERT_EQ(file.GetPos(&before, kSeekFile), 1);
    EXPECT_EQ(file.EnterChunk(), 0);
    EXPECT_EQ(ErrorText(), "You are at the max depth for this XIFF file");
    uint32_t after = 0;
    ASSERT_EQ(file.GetPos(&after, kSeekFile), 1);
    EXPECT_EQ(after, before);
    EXPECT_EQ(file.GetLevel(), 15);
}

TEST_F(CXIFFTest, WritingRules)
{
    CXIFF file;
    ASSERT_EQ(file.Open("w.xiff", kFileWrite | kFileBigEndian), 1);
    // The two refused names leave no trace: the comparison after Close expects a file holding
    // nothing but the chunk with 255 letters.
    EXPECT_EQ(file.AddChunk(std::string(256, 'n').c_str(), 0), 0);
    EXPECT_EQ(file.AddChunk(nullptr, 0), 0);
    ASSERT_EQ(file.AddChunk(std::string(255, 'n').c_str(), 0), 1);
    EXPECT_EQ(file.ExitChunk(), 0) << "a chunk being written is ended, not left";
    ASSERT_EQ(file.EndChunk(), 1);
    ASSERT_EQ(file.EndChunk(), 1); // XIFF
    EXPECT_EQ(file.EndChunk(), 1) << "nothing open: nothing to do";
    file.Close();
    EXPECT_EQ(ReadTestFile("w.xiff"), Chunk("XIFF", Chunk(std::string(255, 'n'), {}, true), true));

    // The name of the longest kind reads back.
    ASSERT_EQ(file.Open("w.xiff", kFileRead | kFileBigEndian), 1);
    // Starts at -1 because the chunk is empty: a length of 0 then proves that FindChunk stored it.
    long length = -1;
    EXPECT_EQ(file.FindChunk(std::string(255, 'n').c_str(), &length, 0), 1);
    EXPECT_EQ(length, 0);
}

TEST_F(CXIFFTest, AppendStartsOrExtendsTheFile)
{
    {
        CXIFF file;
        // In append mode a new file gets its XIFF chunk at once, so ONE lands inside it.
        ASSERT_EQ(file.Open("a.xiff", kFileAppend), 1);
        ASSERT_EQ(file.AddChunk("ONE", 0), 1);
        ASSERT_EQ(file.WriteByte(1), 1);
    }
    const Bytes first = Chunk("XIFF", Chunk("ONE", {1}, false), false);
    EXPECT_EQ(ReadTestFile("a.xiff"), first);
    {
        CXIFF file;
        ASSERT_EQ(file.Open("a.xiff", kFileAppend), 1);
        // A file that already has content is extended at its end, outside the finished XIFF, whose
        // length stays as it was. TWO therefore becomes a second top-level chunk at offset 18,
        // behind XIFF with its 9 + 9 bytes.
        EXPECT_EQ(file.GetLevel(), 0);
        ASSERT_EQ(file.AddChunk("TWO", 0), 1);
        ASSERT_EQ(file.Write("\x02\x03", 2), 1);
    }
    EXPECT_EQ(ReadTestFile("a.xiff"), Cat({first, Chunk("TWO", {2, 3}, false)}));

    CXIFF file;
    ASSERT_EQ(file.Open("a.xiff", kFileRead), 1);
    EXPECT_EQ(file.FindChunk("ONE", nullptr, 0), 1);
    // Reading starts inside XIFF, where TWO cannot be found. Leaving XIFF leads to level 0, where
    // the search runs over the top-level chunks.
    ASSERT_EQ(file.ExitChunk(), 1);
    long length = 0;
    EXPECT_EQ(file.FindChunk("TWO", &length, 0), 1);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(file.Open("nodir/a.xiff", kFileAppend), 0);
    EXPECT_EQ(ErrorText(), "Unable to open file \"nodir/a.xiff\" with append access");
}

TEST_F(CXIFFTest, ReadAndWriteEntersTheTopChunk)
{
    WriteTestFile("rw.xiff", FontLike(false));
    CXIFF file;
    ASSERT_EQ(file.Open("rw.xiff", kFileReadWrite), 1);
    EXPECT_EQ(file.GetLevel(), 1);
    ASSERT_EQ(file.FindChunk("XBF", nullptr, 0), 1);
}
