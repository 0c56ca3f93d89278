/*
 * Checks CArchive from both sides: archives it writes are read back with a parser of the test's
 * own, and archives built here byte by byte, whole or damaged, are given to its extraction. TextOf
 * makes repeatable contents, Stored and Packed wrap them in entries, and Join strings the entries
 * together. Files are named relative to the working folder. A failing extraction is judged by its
 * return value and by what is left on disk, in some tests also by the error text held in glb.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "corekit/CArchive.h"
#include "corekit/CLzss.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/TestFiles.h"
#include "corekit/testing/TestGlobals.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// Writes the file, making its folders first.
void WriteFile(const std::string& path, const Bytes& bytes)
{
    fs::path p(path);
    if (p.has_parent_path())
        fs::create_directories(p.parent_path());
    WriteTestFile(path, bytes);
}

Bytes ReadFile(const std::string& path)
{
    return ReadTestFile(path);
}

// The generator is seeded and its sequence is fixed by the C++ standard, so a second call with the
// same size and seed gives the same bytes; the tests compare with such a call instead of keeping a
// copy. The repeated words give LZSS something to pack.
Bytes TextOf(size_t size, uint32_t seed)
{
    static const char* words[] = { "casino ", "table ", "chips ", "= ", "100\n", "bet ", "win ", "; note\n" };
    std::mt19937 rng(seed);
    Bytes out;
    while (out.size() < size) {
        std::string w = words[rng() % 8];
        out.insert(out.end(), w.begin(), w.end());
    }
    // The last word may run past size and is cut here.
    out.resize(size);
    return out;
}

// One entry as the archive format lays it out, built without CArchive.
Bytes Entry(int32_t packedSize, uint32_t originalSize, int16_t nameLength, const std::string& name, const Bytes& data)
{
    // The header is 10 bytes, low byte first: packed size, original size, name length. The name
    // follows without a terminator, then the data. The sizes are written as given and not derived
    // from name and data, so a test can make a header that lies.
    Bytes out;
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    put(static_cast<uint32_t>(packedSize), 4);
    put(originalSize, 4);
    put(static_cast<uint16_t>(nameLength), 2);
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes Stored(const std::string& name, const Bytes& data)
{
    // A packed size of -1 marks data that is not compressed.
    return Entry(-1, static_cast<uint32_t>(data.size()), static_cast<int16_t>(name.size()), name, data);
}

Bytes Packed(const std::string& name, const Bytes& data)
{
    CLzss lzss;
    // Goes in as the size of the input and comes back as the size of the packed block, which has
    // to be freed with xFreeMem.
    unsigned long length = data.size();
    char* block = lzss.CompressBuffer(reinterpret_cast<const char*>(data.data()), &length);
    Bytes packed(block, block + length);
    xFreeMem(block, __FILE__, __LINE__);
    return Entry(static_cast<int32_t>(packed.size()), static_cast<uint32_t>(data.size()),
        static_cast<int16_t>(name.size()), name, packed);
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct TParsedEntry {
    int32_t packedSize;
    uint32_t originalSize;
    std::string name;
    Bytes data;
};

// Reverses Entry for a well-formed archive. Entries follow each other without padding, so p must
// land exactly on the next header after each one.
std::vector<TParsedEntry> Parse(const Bytes& archive)
{
    std::vector<TParsedEntry> entries;
    size_t p = 0;
    auto get = [&](int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<uint32_t>(archive.at(p++)) << (8 * i);
        return v;
    };
    while (p < archive.size()) {
        TParsedEntry e;
        e.packedSize = static_cast<int32_t>(get(4));
        e.originalSize = get(4);
        size_t nameLength = static_cast<uint16_t>(get(2));
        e.name.assign(archive.begin() + static_cast<long>(p), archive.begin() + static_cast<long>(p + nameLength));
        p += nameLength;
        // A stored entry has no packed size of its own, so its original size tells how many bytes
        // follow.
        size_t dataLength = e.packedSize == -1 ? e.originalSize : static_cast<size_t>(e.packedSize);
        e.data.assign(archive.begin() + static_cast<long>(p), archive.begin() + static_cast<long>(p + dataLength));
        p += dataLength;
        entries.push_back(e);
    }
    return entries;
}

std::string ErrorText()
{
    return glb->error.GetError(nullptr);
}

class CArchiveTest : public CGlobalsTest { };

} // namespace

TEST_F(CArchiveTest, StoresSmallFilesAndPicturesAndPacksTheRest)
{
    // The first two files sit on either side of the limit: 2048 bytes are still stored, 2049 are
    // packed. The picture is stored in spite of its 5000 bytes, and its extension is in upper case
    // on purpose of the check below.
    WriteFile("src/exact.txt", TextOf(2048, 1));
    WriteFile("src/over.txt", TextOf(2049, 2));
    WriteFile("src/x.JPG", TextOf(5000, 3));
    WriteFile("src/big.bin", TextOf(20000, 4));

    CArchive archive;
    ASSERT_EQ(archive.OpenNew("out.arc"), 1);
    EXPECT_EQ(archive.AddFile("src/exact.txt", "exact.txt"), 1);
    EXPECT_EQ(archive.AddFile("src/over.txt", "over.txt"), 1);
    EXPECT_EQ(archive.AddFile("src/x.JPG", "pics\\x.JPG"), 1);
    // Without an entry name the path itself becomes the name.
    EXPECT_EQ(archive.AddFile("src/big.bin", nullptr), 1);
    unsigned long size = archive.GetSize();
    archive.Close();

    Bytes raw = ReadFile("out.arc");
    EXPECT_EQ(raw.size(), size);
    auto entries = Parse(raw);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].packedSize, -1);
    EXPECT_EQ(entries[0].data, TextOf(2048, 1));
    EXPECT_GT(entries[1].packedSize, 0);
    EXPECT_EQ(entries[2].packedSize, -1);
    EXPECT_EQ(entries[2].name, "pics\\x.JPG");
    EXPECT_EQ(entries[3].name, "src/big.bin");
    // A packed entry holds exactly the LZSS stream of the file.
    EXPECT_EQ(Parse(Packed("src/big.bin", TextOf(20000, 4)))[0].data, entries[3].data);
    EXPECT_EQ(entries[3].originalSize, 20000u);
}

TEST_F(CArchiveTest, SizeOfAStoredEntry)
{
    WriteFile("c2user.db", Bytes(720, 0x5A));
    CArchive archive;
    ASSERT_EQ(archive.OpenNew("db.arc"), 1);
    EXPECT_EQ(archive.IsOpen(), 1);
    ASSERT_EQ(archive.AddFile("c2user.db", "c2user.db"), 1);
    // 10 bytes of header, 9 of name and 720 of data make 739, the size of the closed file too:
    // nothing follows the last entry.
    EXPECT_EQ(archive.GetSize(), 10u + 9u + 720u);
    archive.Close();
    EXPECT_EQ(archive.IsOpen(), 0);
    EXPECT_EQ(ReadFile("db.arc").size(), 739u);
}

TEST_F(CArchiveTest, ExtractsEveryEntryBelowTheDestination)
{
    WriteFile("in/a.txt", TextOf(100, 5));
    WriteFile("in/b.dat", TextOf(9000, 6));
    WriteFile("in/empty", Bytes());
    CArchive archive;
    ASSERT_EQ(archive.OpenNew("set.arc"), 1);
    ASSERT_EQ(archive.AddFile("in/a.txt", "a.txt"), 1);
    // Backslashes in an entry name separate folders, which the extraction creates below the
    // destination.
    ASSERT_EQ(archive.AddFile("in/b.dat", "sub\\dir\\b.dat"), 1);
    ASSERT_EQ(archive.AddFile("in/empty", "empty"), 1);
    archive.Close();

    ASSERT_EQ(archive.ExtractArchive("set.arc", "dest", 0), 1);
    EXPECT_EQ(ReadFile("dest/a.txt"), TextOf(100, 5));
    EXPECT_EQ(ReadFile("dest/sub/dir/b.dat"), TextOf(9000, 6));
    EXPECT_TRUE(fs::exists("dest/empty"));
    EXPECT_TRUE(fs::exists("set.arc"));
    // No temporary file stays behind.
    for (const auto& e : fs::recursive_directory_iterator("dest"))
        EXPECT_EQ(e.path().string().find(".xtmp"), std::string::npos) << e.path();

    // Without a destination the names are taken from the working folder;
    // deleteAfter removes the archive after a complete success.
    ASSERT_EQ(archive.ExtractArchive("set.arc", nullptr, 1), 1);
    EXPECT_EQ(ReadFile("sub/dir/b.dat"), TextOf(9000, 6));
    EXPECT_FALSE(fs::exists("set.arc"));
}

TEST_F(CArchiveTest, OpenAddsAtTheEnd)
{
    WriteFile("one", TextOf(10, 1));
    WriteFile("two", TextOf(3000, 2));
    CArchive archive;
    ASSERT_EQ(archive.OpenNew("grow.arc"), 1);
    ASSERT_EQ(archive.AddFile("one", "one"), 1);
    // A second archive is refused while one is open, and the open one is not harmed: it still has
    // its 10 + 3 + 10 bytes below.
    EXPECT_EQ(archive.OpenNew("other.arc"), 0);
    archive.Close();
    ASSERT_EQ(archive.Open("grow.arc"), 1);
    EXPECT_EQ(archive.GetSize(), 10u + 3u + 10u);
    ASSERT_EQ(archive.AddFile("two", "two"), 1);
    archive.Close();
    ASSERT_EQ(archive.ExtractArchive("grow.arc", "x", 0), 1);
    EXPECT_EQ(ReadFile("x/one"), TextOf(10, 1));
    EXPECT_EQ(ReadFile("x/two"), TextOf(3000, 2));
}

TEST_F(CArchiveTest, AddFileFailures)
{
    CArchive archive;
    WriteFile("f", Bytes(3, 1));
    EXPECT_EQ(archive.AddFile("f", "f"), 0);
    EXPECT_NE(ErrorText().find("No archive is open"), std::string::npos);
    ASSERT_EQ(archive.OpenNew("a.arc"), 1);
    EXPECT_EQ(archive.AddFile("missing", "m"), 0);
    EXPECT_EQ(archive.AddFile("f", ""), 0);
    // The refused additions wrote nothing, not even a header.
    EXPECT_EQ(archive.GetSize(), 0u);
    EXPECT_EQ(archive.Open("a.arc"), 0);
}

TEST_F(CArchiveTest, CutShortArchiveKeepsTheEarlierFiles)
{
    Bytes full = Join({ Stored("first", TextOf(50, 1)), Packed("second", TextOf(6000, 2)) });
    // The first entry takes 10 + 5 + 50 = 65 bytes. The cuts drop the last byte, drop the last 200
    // bytes, and at 69 leave just 4 bytes of the second header.
    for (size_t cut : { full.size() - 1, full.size() - 200, size_t(50 + 15 + 4) }) {
        SCOPED_TRACE(cut);
        fs::remove_all("d");
        WriteFile("cut.arc", Bytes(full.begin(), full.begin() + static_cast<long>(cut)));
        CArchive archive;
        // deleteAfter is set, yet the archive has to survive because the extraction fails.
        EXPECT_EQ(archive.ExtractArchive("cut.arc", "d", 1), 0);
        EXPECT_EQ(ReadFile("d/first"), TextOf(50, 1));
        EXPECT_FALSE(fs::exists("d/second"));
        EXPECT_FALSE(fs::exists("d/second.xtmp"));
        EXPECT_TRUE(fs::exists("cut.arc"));
    }
}

TEST_F(CArchiveTest, RefusesNamesOutsideTheDestination)
{
    // The destination d/e is two folders deep, so a name that climbs one step, such as ../x, would
    // show up as d/x. The good entry comes first in the archive and must still be extracted. The
    // name a\.. only leads back to the destination itself and is refused as well.
    const char* names[] = { "..\\x", "../x", "/etc/x", "\\x", "C:x", "c:\\x", "a/../../x", "a\\..", ".." };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        WriteFile("bad.arc", Join({ Stored("ok", Bytes(4, 1)), Stored(name, Bytes(4, 2)) }));
        fs::remove_all("d/e");
        CArchive archive;
        EXPECT_EQ(archive.ExtractArchive("bad.arc", "d/e", 0), 0);
        EXPECT_NE(ErrorText().find("Refused entry name"), std::string::npos);
        EXPECT_TRUE(fs::exists("d/e/ok"));
        EXPECT_FALSE(fs::exists("x"));
        EXPECT_FALSE(fs::exists("d/x"));
        EXPECT_EQ(fs::directory_iterator("d/e")->path().filename(), "ok");
    }
}

TEST_F(CArchiveTest, RefusesToWriteThroughLinks)
{
    fs::create_directories("outside");
    WriteFile("outside/victim", Bytes(3, 9));
    struct Case {
        const char* name; // of the entry
        const char* link; // made in the destination before the extraction
        const char* to;
    };
    // Targets are relative to the link's own folder d, so ../outside is the folder made above. The
    // cases put the link in three places: as a folder on the way, as the temporary .xtmp name, and
    // as the final file.
    const Case cases[] = {
        { "link/f.txt", "d/link", "../outside" },
        { "LINK/sub/f.txt", "d/link", "../outside" }, // found regardless of case
        { "g.txt", "d/g.txt.xtmp", "../outside/victim" },
        { "h.txt", "d/h.txt", "../outside/victim" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all deletes a link itself and does not follow it, so outside/victim lasts through
        // the rounds.
        fs::remove_all("d");
        fs::create_directories("d");
        fs::create_symlink(c.to, c.link);
        WriteFile("links.arc", Join({ Stored("ok", Bytes(4, 1)), Stored(c.name, Bytes(4, 2)) }));
        CArchive archive;
        EXPECT_EQ(archive.ExtractArchive("links.arc", "d", 0), 0);
        EXPECT_NE(ErrorText().find("through the link"), std::string::npos) << ErrorText();
        EXPECT_TRUE(fs::exists("d/ok"));
        // The old bytes show that nothing was written through a link to the file; the next two
        // checks do the same for the linked folder.
        EXPECT_EQ(ReadFile("outside/victim"), Bytes(3, 9));
        EXPECT_FALSE(fs::exists("outside/f.txt"));
        EXPECT_FALSE(fs::exists("outside/sub"));
        EXPECT_TRUE(fs::is_symlink(c.link));
    }
}

TEST_F(CArchiveTest, RefusesDamagedHeadersBeforeAllocating)
{
    Bytes text = TextOf(3000, 9);
    Bytes packedEntry = Packed("p", text);
    // Skips the 10 header bytes and the one-letter name, which leaves the bare LZSS stream.
    Bytes stream(packedEntry.begin() + 11, packedEntry.end());
    struct Case {
        const char* what;
        Bytes archive;
    };
    // The stream unpacks to exactly 3000 bytes, so 3001 and 2999 are the nearest wrong sizes on
    // either side, while 0xFFFFFFF0 announces almost 4 GB. Entries with a usable name are called
    // a, so a file wrongly kept would be d/a.
    const Case cases[] = {
        { "negative packed size", Entry(-2, 4, 1, "a", Bytes(4)) },
        { "zero name length", Entry(-1, 4, 0, "", Bytes(4)) },
        { "negative name length", Entry(-1, 4, -5, "abcde", Bytes(4)) },
        { "name longer than the archive", Entry(-1, 0, 300, "abc", Bytes()) },
        { "stored size beyond the archive", Entry(-1, 0xFFFFFFF0u, 1, "a", Bytes(10)) },
        { "packed size beyond the archive", Entry(0x7FFFFFF0, 10, 1, "a", Bytes(10)) },
        { "impossible expansion", Entry(static_cast<int32_t>(stream.size()), 0xFFFFFFF0u, 1, "a", stream) },
        { "fewer bytes than announced", Entry(static_cast<int32_t>(stream.size()), 3001, 1, "a", stream) },
        { "more bytes than announced", Entry(static_cast<int32_t>(stream.size()), 2999, 1, "a", stream) },
        { "no end token",
            Entry(static_cast<int32_t>(stream.size() - 2), 3000, 1, "a", Bytes(stream.begin(), stream.end() - 2)) },
        { "empty archive", Bytes() },
        { "header cut short", Bytes(7, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("d");
        WriteFile("bad.arc", c.archive);
        CArchive archive;
        EXPECT_EQ(archive.ExtractArchive("bad.arc", "d", 0), 0);
        EXPECT_FALSE(fs::exists("d/a"));
    }
    // The same stream with the right size is fine.
    WriteFile("good.arc", Entry(static_cast<int32_t>(stream.size()), 3000, 1, "a", stream));
    CArchive archive;
    EXPECT_EQ(archive.ExtractArchive("good.arc", "d", 0), 1);
    EXPECT_EQ(ReadFile("d/a"), text);
}

TEST_F(CArchiveTest, ExistingFileThatCannotBeWrittenIsLeftAndReported)
{
    WriteFile("unwritable.arc",
        Join({ Stored("a", Bytes(3, 'A')), Stored("blocked", Bytes(3, 'B')), Stored("c", Bytes(3, 'C')) }));
    // A folder in the way cannot be opened as a file for writing.
    fs::create_directories("d/blocked");
    CArchive archive;
    // An entry that cannot be written does not end the run: c, which follows it, is still
    // extracted. The result is 0 all the same, so deleteAfter leaves the archive in place.
    EXPECT_EQ(archive.ExtractArchive("unwritable.arc", "d", 1), 0);
    EXPECT_NE(ErrorText().find("d/blocked"), std::string::npos);
    EXPECT_EQ(ReadFile("d/a"), Bytes(3, 'A'));
    EXPECT_EQ(ReadFile("d/c"), Bytes(3, 'C'));
    EXPECT_TRUE(fs::is_directory("d/blocked"));
    EXPECT_TRUE(fs::exists("unwritable.arc"));

    // A read-only file stays as it was (permissions do not bind the super-user).
    if (::geteuid() != 0) {
        // Clears the folder away, so that the same entry now meets a read-only file instead.
        fs::remove_all("d");
        WriteFile("d/blocked", Bytes(5, 'Z'));
        ::chmod("d/blocked", 0444);
        EXPECT_EQ(archive.ExtractArchive("unwritable.arc", "d", 0), 0);
        EXPECT_EQ(ReadFile("d/blocked"), Bytes(5, 'Z'));
        EXPECT_EQ(ReadFile("d/c"), Bytes(3, 'C'));
        ::chmod("d/blocked", 0644);
    }
}

TEST_F(CArchiveTest, ReplacesAnExistingWritableFile)
{
    // The old file is longer than the new one, so the comparison also shows that no old tail
    // remains.
    WriteFile("d/a", Bytes(100, 'O'));
    WriteFile("r.arc", Stored("A", Bytes(3, 'N')));
    CArchive archive;
    EXPECT_EQ(archive.ExtractArchive("r.arc", "d", 0), 1);
    // Found regardless of case, as the file layer finds names.
    EXPECT_EQ(ReadFile("d/a"), Bytes(3, 'N'));
}

namespace {

// The callback below captures nothing, so it hands its reports over through this variable; the
// test clears it before the run.
std::vector<std::pair<long, long>> s_reports;

} // namespace

TEST_F(CArchiveTest, ProgressOncePerExtractedEntry)
{
    Bytes archiveBytes = Join({ Stored("s", Bytes(10, 1)), Packed("p", TextOf(4000, 3)) });
    WriteFile("prog.arc", archiveBytes);
    CArchive archive;
    archive.SetCallback(
        [](long done, long total, long first) {
            EXPECT_EQ(first, 1);
            s_reports.push_back({ done, total });
        },
        0);
    s_reports.clear();
    ASSERT_EQ(archive.ExtractArchive("prog.arc", "d", 0), 1);
    ASSERT_EQ(s_reports.size(), 2u);
    // A report counts one entry with its header and name, not a running sum: the first is 10 + 1 +
    // 10 = 21, and the two together make up the whole archive.
    EXPECT_EQ(s_reports[0].first, 10 + 1 + 10);
    EXPECT_EQ(s_reports[0].first + s_reports[1].first, static_cast<long>(archiveBytes.size()));
    EXPECT_EQ(s_reports[1].second, s_reports[1].first);
}
