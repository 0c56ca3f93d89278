/*
 * Exercises a doubly linked TList that owns the objects added to it, together with its iterator
 * and its current node. TItem's destructor writes its name to a shared log, from which the tests
 * read what the list destroyed and in which order. Objects leave a list either by deletion, which
 * destroys them, or by detaching, which gives ownership back to the caller.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/core/TList.h"

namespace {

// The log outlives a single test, so the fixture empties it before each one. Otherwise names from
// an earlier test would spoil the comparisons.
std::vector<std::string> s_deleted;

struct TItem {
    explicit TItem(std::string n) : name(std::move(n)) {}
    virtual ~TItem() { s_deleted.push_back(name); }
    std::string name;
};

std::string Names(const TList<TItem>& list)
{
    std::string out;
    for (TListIterator<TItem> it(list); it.IsValid(); it.Step())
        out += it.Item()->name;
    return out;
}

class TListTest : public ::testing::Test {
protected:
    void SetUp() override { s_deleted.clear(); }
};

TEST_F(TListTest, AddsAtBothEnds)
{
    TList<TItem> list;
    EXPECT_EQ(list.Add(new TItem("b")), 1);
    // The first node added to an empty list becomes the current one. Later additions at either end
    // don't move it, so it is still "b" at the end of the test.
    EXPECT_EQ(list.GetCurrent(), list.GetHead());
    list.Add(new TItem("c"));
    list.AddFirst(new TItem("a"));
    EXPECT_EQ(Names(list), "abc");
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetHead()->prev, nullptr);
    EXPECT_EQ(list.GetTail()->next, nullptr);
    EXPECT_EQ(list.GetCurrent()->object->name, "b");
}

TEST_F(TListTest, DeletingMovesCurrent)
{
    TList<TItem> list;
    for (const char* n : {"a", "b", "c"})
        list.Add(new TItem(n));
    // The tail: current moves to the new tail.
    EXPECT_EQ(list.Delete(list.GetTail()), 1);
    EXPECT_EQ(list.GetCurrent(), list.GetTail());
    EXPECT_EQ(list.GetTail()->object->name, "b");
    // The head: current moves to its next node.
    list.Delete(list.GetHead());
    EXPECT_EQ(list.GetCurrent()->object->name, "b");
    // Each object is destroyed during its own Delete call, which is why the log holds the tail's
    // name before the head's.
    EXPECT_EQ(s_deleted, (std::vector<std::string>{"c", "a"}));
    // The only node: an empty list.
    list.Delete(list.GetHead());
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
    EXPECT_EQ(list.GetCurrent(), nullptr);
    // Delete takes a node or an object, so a bare nullptr would not say which is meant. The cast
    // picks the node form, which refuses null.
    EXPECT_EQ(list.Delete(static_cast<TList<TItem>::TNode*>(nullptr)), 0);
}

TEST_F(TListTest, DetachHandsTheObjectBack)
{
    auto* kept = new TItem("kept");
    {
        TList<TItem> list;
        list.Add(new TItem("a"));
        list.Add(kept);
        EXPECT_EQ(list.Detach(kept), kept);
        EXPECT_EQ(list.GetCount(), 1);
        // The object is no longer in the list, so detaching it a second time finds nothing and
        // returns null.
        EXPECT_EQ(list.Detach(kept), nullptr);
    }
    // The list deleted what it owned, not what it handed back.
    EXPECT_EQ(s_deleted, std::vector<std::string>{"a"});
    delete kept;

    // These two live on the stack, so a list must not delete them. DetachAll has to run before the
    // list's scope ends, since its destructor deletes whatever it still holds.
    TItem x("x"), y("y");
    {
        TList<TItem> borrowed;
        borrowed.Add(&x);
        borrowed.Add(&y);
        borrowed.DetachAll();
        EXPECT_EQ(borrowed.GetCount(), 0);
    }
    EXPECT_EQ(s_deleted.size(), 2u); // "a" and "kept"
    TList<TItem> other;
    // An object that isn't in this list is refused and left alive.
    EXPECT_EQ(other.Delete(&x), 0);
}

TEST_F(TListTest, IteratorBounds)
{
    TList<TItem> list;
    TListIterator<TItem> empty(list);
    EXPECT_EQ(empty.IsValid(), 0);
    EXPECT_EQ(empty.Item(), nullptr);
    list.Add(new TItem("only"));
    TListIterator<TItem> one(list);
    ASSERT_EQ(one.IsValid(), 1);
    EXPECT_EQ(one.Item()->name, "only");
    // Stepping past the last node makes the iterator invalid, with no wrap back to the head.
    one.Step();
    EXPECT_EQ(one.IsValid(), 0);
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(s_deleted, std::vector<std::string>{"only"});
}

} // namespace
