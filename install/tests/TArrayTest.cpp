/*
 * Checks that TArray and TSortedArray keep their elements in order, refuse positions out of range
 * and delete elements only when told to. Elements are made with new and handed over as plain
 * pointers, and the EArrayDelete argument of a removal says whether they are deleted as well.
 * TItem counts deletions through a counter that belongs to the test, TItemOrder supplies the
 * sorting rule and the name used to spot duplicates, and Names joins the contents into one string
 * for comparison. The tests empty their arrays with RemoveAll before these go out of scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TArray.h"

namespace {

// An element that counts its deletions.
struct TItem {
    std::string name;
    long key = 0;
    // Null when nobody counts; otherwise the counter has to outlive the item.
    long* deleted = nullptr;
    ~TItem()
    {
        if (deleted)
            ++*deleted;
    }
};

struct TItemOrder {
    // The equal sign puts a new item before those with the same key; with a plain less-than it
    // would land behind them.
    static bool GoesBefore(const TItem& a, const TItem& b) { return a.key <= b.key; }
    static const char* Name(const TItem& item) { return item.name.c_str(); }
};

std::string Names(const TArray<TItem>& array)
{
    std::string names;
    for (TItem* item : array)
        names += item->name;
    return names;
}

} // namespace

TEST(TArray, AddPutsTheItemAtItsIndexOrRefusesIt)
{
    struct TCase {
        const char* start;
        long index;
        long result;
        const char* after;
    };
    // Index -1 and an index equal to the count both append, so "abc" takes 3 but refuses 4 and -2.
    const TCase cases[] = {
        { "", 0, 1, "x" },
        { "", -1, 1, "x" },
        { "", 1, 0, "" },
        { "abc", 0, 1, "xabc" },
        { "abc", 1, 1, "axbc" },
        { "abc", 2, 1, "abxc" },
        { "abc", 3, 1, "abcx" },
        { "abc", -1, 1, "abcx" },
        { "abc", 4, 0, "abc" },
        { "abc", -2, 0, "abc" },
    };
    for (const TCase& c : cases) {
        TArray<TItem> array;
        for (const char* p = c.start; *p; ++p)
            array.Append(new TItem { std::string(1, *p) });
        auto* item = new TItem { "x" };
        EXPECT_EQ(array.Add(item, c.index), c.result) << c.start << " at " << c.index;
        EXPECT_EQ(Names(array), c.after) << c.start << " at " << c.index;
        // A refused item still belongs to the caller, while an accepted one is deleted by
        // RemoveAll.
        if (!c.result)
            delete item;
        array.RemoveAll(EArrayDelete::Yes);
    }
}

TEST(TArray, GetAtFindsPositionsFromZeroAndNothingAtOrBeyondTheCount)
{
    TArray<TItem> array;
    EXPECT_EQ(array.GetAt(0), nullptr);
    array.Append(new TItem { "a" });
    array.Append(new TItem { "b" });
    EXPECT_EQ(array.GetAt(0)->name, "a");
    EXPECT_EQ(array.GetAt(1)->name, "b");
    EXPECT_EQ(array.GetAt(2), nullptr);
    EXPECT_EQ(array.GetAt(-1), nullptr);
    EXPECT_EQ(array.GetCount(), 2u);
    array.RemoveAll(EArrayDelete::Yes);
    EXPECT_EQ(array.GetCount(), 0u);
}

TEST(TArray, RemovingDeletesOnlyWhenAsked)
{
    long deleted = 0;
    TArray<TItem> array;
    auto* kept = new TItem { "a", 0, &deleted };
    array.Append(kept);
    array.Append(new TItem { "b", 0, &deleted });
    array.Append(new TItem { "c", 0, &deleted });
    EXPECT_EQ(array.Remove(kept, EArrayDelete::No), 1);
    EXPECT_EQ(deleted, 0);
    // Removing an element that is no longer in the array returns 0.
    EXPECT_EQ(array.Remove(kept, EArrayDelete::No), 0);
    EXPECT_EQ(array.Remove(array.GetAt(0), EArrayDelete::Yes), 1);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(Names(array), "c");
    array.RemoveAll(EArrayDelete::Yes);
    EXPECT_EQ(deleted, 2);
    // Taken out without deletion, this item belongs to the test again, so the array's count stops
    // at 2 of 3.
    delete kept;
}

TEST(TSortedArray, AddSortedPlacesBeforeTheFirstElementTheItemGoesBefore)
{
    // Equal keys: the new item goes before the first equal one.
    struct TCase {
        std::vector<std::pair<const char*, long>> items;
        const char* order;
    };
    // In the first case b (1) goes before a (3), then c (2) passes b and stops before a, which
    // gives "bca".
    const TCase cases[] = {
        { { { "a", 3 }, { "b", 1 }, { "c", 2 } }, "bca" },
        { { { "a", 1 }, { "b", 1 } }, "ba" },
        { { { "a", 5 } }, "a" },
        { { { "a", 1 }, { "b", 2 }, { "c", 3 } }, "abc" },
        { { { "c", 3 }, { "b", 2 }, { "a", 1 } }, "abc" },
    };
    for (const TCase& c : cases) {
        TSortedArray<TItem, TItemOrder> array;
        for (const auto& [name, key] : c.items)
            EXPECT_EQ(array.AddSorted(new TItem { name, key }), 1);
        EXPECT_EQ(Names(array), c.order);
        array.RemoveAll(EArrayDelete::Yes);
    }
}

TEST(TSortedArray, ADuplicateNameIsDeletedWhenUniqueAndKeptOtherwise)
{
    long deleted = 0;
    TSortedArray<TItem, TItemOrder> unique;
    unique.AddSorted(new TItem { "a", 2 });
    unique.AddSorted(new TItem { "b", 5 });
    // Placed before "b" by its key, the walk still finds the later "b".
    EXPECT_EQ(unique.AddSorted(new TItem { "b", 1, &deleted }), 0);
    // Unlike Add, AddSorted deletes the item it refuses, so the caller must not use that pointer
    // again.
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(Names(unique), "ab");
    unique.RemoveAll(EArrayDelete::Yes);

    // The argument 0 switches the check for duplicate names off.
    TSortedArray<TItem, TItemOrder> plain(0);
    plain.AddSorted(new TItem { "a", 2 });
    EXPECT_EQ(plain.AddSorted(new TItem { "a", 1 }), 1);
    EXPECT_EQ(plain.GetCount(), 2u);
    EXPECT_EQ(plain.GetAt(0)->key, 1);
    plain.RemoveAll(EArrayDelete::Yes);
}
