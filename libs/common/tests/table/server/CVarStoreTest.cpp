/*
 * Checks a store that packs longs, doubles and texts into one byte block and reads them back in
 * the order they went in. The bytes hold no type marks, so the reader has to ask for the same
 * sequence of types that the writer added. Reading starts from a second store filled by Load, or
 * from the same store after Rewind. Calls answer 1 or 0, and a failed read also leaves a mark that
 * Failed reports.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "common/table/server/CVarStore.h"
#include "common/testing/TableTestSupport.h"

namespace {

class CVarStoreTest : public CGlobalsTest { };

} // namespace

TEST_F(CVarStoreTest, ReadsBackInOrderWithTheStoredLayout)
{
    CVarStore store;
    ASSERT_EQ(store.Init(8), 1);
    ASSERT_EQ(store.AddLong(-2), 1);
    ASSERT_EQ(store.AddDouble(12.5), 1);
    ASSERT_EQ(store.AddString("Ann"), 1);
    ASSERT_EQ(store.AddLong(0x7fffffff), 1);
    // Beyond the size it was made with: it grows.
    ASSERT_EQ(store.Length(), 4 + 8 + 4 + 4);

    // The values follow each other without padding: -2 is fe ff ff ff with the low byte first,
    // 12.5 is 0x4029000000000000 and so ends in 29 40, and the text keeps its zero byte.
    const uint8_t expected[]
        = { 0xfe, 0xff, 0xff, 0xff, 0, 0, 0, 0, 0, 0, 0x29, 0x40, 'A', 'n', 'n', 0, 0xff, 0xff, 0xff, 0x7f };
    ASSERT_EQ(std::memcmp(store.Data(), expected, sizeof(expected)), 0);

    CVarStore back;
    ASSERT_EQ(back.Load(store.Data(), store.Length()), 1);
    long l = 0;
    double d = 0;
    char name[31];
    EXPECT_EQ(back.GetLong(&l), 1);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(back.GetDouble(&d), 1);
    EXPECT_EQ(d, 12.5);
    EXPECT_EQ(back.GetString(name, sizeof(name)), 1);
    EXPECT_STREQ(name, "Ann");
    EXPECT_EQ(back.GetLong(&l), 1);
    EXPECT_EQ(l, 0x7fffffff);
    EXPECT_FALSE(back.Failed());
    back.Rewind();
    EXPECT_EQ(back.GetLong(&l), 1);
    EXPECT_EQ(l, -2);
}

TEST_F(CVarStoreTest, LongTextsAreCutToTheBuffer)
{
    CVarStore store;
    ASSERT_EQ(store.Init(0), 1);
    ASSERT_EQ(store.AddString("abcdefgh"), 1);
    ASSERT_EQ(store.AddLong(9), 1);
    store.Rewind();
    char small[4];
    long l = 0;
    // Four bytes hold three characters and the zero. The read still steps over all nine stored
    // bytes, or the long after it would not come out as 9.
    EXPECT_EQ(store.GetString(small, sizeof(small)), 1);
    EXPECT_STREQ(small, "abc");
    EXPECT_EQ(store.GetLong(&l), 1);
    EXPECT_EQ(l, 9);
}

TEST_F(CVarStoreTest, DamagedStoresFailTheirReads)
{
    struct TCase {
        const char* what;
        std::vector<uint8_t> bytes;
        int reads; // 0 long, 1 double, 2 text, in this order until one fails
    };
    const std::vector<TCase> cases = {
        { "empty store, a long", {}, 0 },
        { "three bytes of a long", { 1, 2, 3 }, 0 },
        { "seven bytes of a double", { 1, 2, 3, 4, 5, 6, 7 }, 1 },
        { "a text without its zero byte", { 'A', 'n', 'n' }, 2 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        CVarStore store;
        // The data pointer of an empty vector may be null, so Load must take length 0 without
        // regard to the pointer.
        ASSERT_EQ(store.Load(c.bytes.data(), static_cast<long>(c.bytes.size())), 1);
        long l = 5;
        double d = 5;
        char text[8] = "x";
        long result = 1;
        // One getter runs per case. The other two outputs keep their starting values, which shows
        // that a failed read clears its own output and nothing else.
        if (c.reads == 0)
            result = store.GetLong(&l);
        else if (c.reads == 1)
            result = store.GetDouble(&d);
        else
            result = store.GetString(text, sizeof(text));
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(store.Failed());
        EXPECT_EQ(l, c.reads == 0 ? 0 : 5);
        EXPECT_EQ(d, c.reads == 1 ? 0.0 : 5.0);
        EXPECT_STREQ(text, c.reads == 2 ? "" : "x");
        EXPECT_NE(CurrentError().find("var store"), std::string::npos) << CurrentError();
    }
}

TEST_F(CVarStoreTest, MissingStoreAndBoundsAreRefused)
{
    CVarStore store;
    long l = 0;
    char text[4];
    EXPECT_EQ(store.AddLong(1), 0);
    EXPECT_EQ(store.GetString(text, sizeof(text)), 0);
    EXPECT_EQ(CurrentError(), "CServerTableBase::SSGetString: NULL POINTER encountered in var store!!!");
    EXPECT_EQ(store.GetLong(&l), 0);
    EXPECT_EQ(store.Init(-1), 0);
    EXPECT_EQ(store.Init(static_cast<long>(CVarStore::kMaxBytes) + 1), 0);
    EXPECT_EQ(store.Load(nullptr, 4), 0);

    ASSERT_EQ(store.Init(16), 1);
    const std::string chunk(CVarStore::kMaxBytes / 4, 'a');
    long added = 0;
    while (store.AddString(chunk.c_str()))
        ++added;
    // Each text takes kMaxBytes / 4 + 1 bytes with its zero. Three fit; a fourth would bring the
    // total to at least one byte over the limit, so AddString answers 0 and ends the loop.
    EXPECT_EQ(added, 3);
    EXPECT_LE(static_cast<size_t>(store.Length()), CVarStore::kMaxBytes);
}
