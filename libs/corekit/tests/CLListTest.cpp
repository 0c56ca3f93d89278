/*
 * Pins down how CLList keeps its nodes, its current position and the index it reports, with a
 * short check of CStack at the end. Small integer keys are stored as addresses in a static table
 * by V and read back by K. Fill builds a list from them, a test moves or edits it, and Order reads
 * the result back without losing the position. The position rules are rows of one table, each run
 * on a fresh list. The other tests cover saved positions, swapping, and who owns nodes and data,
 * where some leaks show only under LeakSanitizer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "corekit/CLList.h"
#include "corekit/CObjPool.h"
#include "corekit/CStack.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/TestGlobals.h"

namespace {

// Lists hold pointers into this table; value k is stored as &s_values[k].
int s_values[16] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };
// The addresses are static memory, so a list or stack filled through V must be emptied without
// freeing its data; KillAllData and DeleteData are for allocated blocks only.
void* V(int k)
{
    return &s_values[k];
}
int K(void* p)
{
    // Null reads as 0, which lets a missing current node be compared like a key. Key 0 is
    // therefore not used as list content.
    return p ? *static_cast<int*>(p) : 0;
}

// Appends keys 1 to n in order; n may be at most 15, the last slot of the table.
void Fill(CLList& list, int n)
{
    for (int k = 1; k <= n; ++k)
        list.InsertLast(V(k), 0);
}

// Returns the keys from first to last. It needs one free saved position, since a refused Push
// would make the Pop below restore an older position.
std::vector<int> Order(CLList& list)
{
    // Walked by links, so the list's own position is left alone.
    list.Push();
    std::vector<int> keys;
    for (list.First(); list.Exists(); list.Next())
        keys.push_back(K(list.Get()));
    // Brings back the index as well as the node: the walk itself ends with no current node and the
    // index at the count.
    list.Pop();
    return keys;
}

// Gives each test a live glb, whose listNodePool the pool test reads; CLListNoGlobalsTest goes
// without it.
class CLListTest : public CGlobalsTest { };

struct TPositionCase {
    const char* name;
    int size;
    std::function<long(CLList&)> act; // positions the list and runs the operation
    // Either the status of the operation or, in the Get(i) rows, the key that K read.
    long result;
    std::vector<int> order;
    int current; // key of the current node, 0: none
    // What GetCurrNodeNr reports, which is not always the real place of the current node; the rows
    // record where the two differ.
    long index;
};

} // namespace

TEST_F(CLListTest, CurrentPositionRules)
{
    const TPositionCase cases[] = {
        { "First on empty", 0, [](CLList& l) { return l.First(); }, 0, {}, 0, 0 },
        { "First", 3,
            [](CLList& l) {
                l.Last();
                return l.First();
            },
            1, { 1, 2, 3 }, 1, 0 },
        { "Last sets the count", 3, [](CLList& l) { return l.Last(); }, 1, { 1, 2, 3 }, 3, 3 },
        { "Next off the end", 2,
            [](CLList& l) {
                l.First();
                l.Next();
                // The step off the end still counts: the index goes 0, 1, 2 while the current node
                // is gone.
                return l.Next();
            },
            0, { 1, 2 }, 0, 2 },
        { "Next without current", 2,
            [](CLList& l) {
                l.First();
                // Stepping back from the first node leaves no current node and index -1. Next then
                // has nothing to start from, so it returns 0 and the index stays.
                l.Prev();
                return l.Next();
            },
            0, { 1, 2 }, 0, -1 },
        { "Prev", 3,
            [](CLList& l) {
                l.Last();
                // Last set the index to 3, the count, so Prev gives 2 for a node that a walk from
                // First would number 1.
                return l.Prev();
            },
            1, { 1, 2, 3 }, 2, 2 },
        { "Get(i) keeps the index", 3,
            [](CLList& l) {
                l.First();
                // Get(i) counts from 0 and moves the current node to the one it finds, but the
                // index stays at 0 from First.
                return K(l.Get(2));
            },
            3, { 1, 2, 3 }, 3, 0 },
        { "Get(i) past the end", 3,
            [](CLList& l) {
                l.First();
                // A miss drops the current node instead of leaving it on the first.
                return K(l.Get(5));
            },
            0, { 1, 2, 3 }, 0, 0 },
        { "InsertFirst", 3,
            [](CLList& l) {
                l.First();
                l.Next();
                // Node 2 stays current and is pushed one place back, so the index follows from 1
                // to 2.
                return l.InsertFirst(V(9));
            },
            1, { 9, 1, 2, 3 }, 2, 2 },
        { "InsertBefore", 3,
            [](CLList& l) {
                l.First();
                l.Next();
                return l.InsertBefore(V(9));
            },
            1, { 1, 9, 2, 3 }, 2, 2 },
        { "InsertBefore the first", 2,
            [](CLList& l) {
                l.First();
                return l.InsertBefore(V(9));
            },
            1, { 9, 1, 2 }, 1, 1 },
        { "InsertAfter", 3,
            [](CLList& l) {
                l.First();
                // The new node becomes current, unlike with InsertBefore, yet the index stays 0
                // although 9 is second.
                return l.InsertAfter(V(9));
            },
            1, { 1, 9, 2, 3 }, 9, 0 },
        { "InsertAfter the last", 3,
            [](CLList& l) {
                l.First();
                l.Next();
                l.Next();
                return l.InsertAfter(V(9));
            },
            1, { 1, 2, 3, 9 }, 9, 2 },
        { "InsertLast", 2,
            [](CLList& l) {
                l.First();
                return l.InsertLast(V(9));
            },
            1, { 1, 2, 9 }, 1, 0 },
        { "InsertFirst into empty", 0, [](CLList& l) { return l.InsertFirst(V(9)); }, 1, { 9 }, 9, 1 },
        { "InsertLast into empty", 0, [](CLList& l) { return l.InsertLast(V(9)); }, 1, { 9 }, 9, 0 },
        { "InsertBefore into empty", 0, [](CLList& l) { return l.InsertBefore(V(9)); }, 1, { 9 }, 9, 1 },
        { "InsertAfter into empty", 0, [](CLList& l) { return l.InsertAfter(V(9)); }, 1, { 9 }, 9, 0 },
        { "InsertAfter without current", 2,
            [](CLList& l) {
                // The failed search is what leaves the list without a current node. InsertAfter
                // then appends at the end and makes the new node current.
                l.IsItemInList(V(7));
                return l.InsertAfter(V(9));
            },
            1, { 1, 2, 9 }, 9, 0 },
        { "Delete the only node", 1,
            [](CLList& l) {
                l.First();
                // The result tells whether a current node is left, not whether something was
                // deleted: here the node is gone and the result is 0.
                return l.Delete(1);
            },
            0, {}, 0, 0 },
        { "Delete the last of two", 2,
            [](CLList& l) {
                l.Last();
                // With no follower, the current position falls back to node 1, while the index
                // keeps the 2 that Last gave it.
                return l.Delete(1);
            },
            1, { 1 }, 1, 2 },
        { "Delete in the middle", 3,
            [](CLList& l) {
                l.First();
                l.Next();
                // The follower 3 takes the freed place, so index 1 is still right.
                return l.Delete(1);
            },
            1, { 1, 3 }, 3, 1 },
        { "Delete without current", 2,
            [](CLList& l) {
                l.IsItemInList(V(7));
                return l.Delete(1);
            },
            0, { 1, 2 }, 0, 0 },
        { "DeleteItem", 3, [](CLList& l) { return l.DeleteItem(V(1)); }, 1, { 2, 3 }, 2, 0 },
        { "DeleteItem absent", 3, [](CLList& l) { return l.DeleteItem(V(7)); }, 0, { 1, 2, 3 }, 0, 0 },
        { "IsItemInList", 3, [](CLList& l) { return l.IsItemInList(V(2)); }, 1, { 1, 2, 3 }, 2, 0 },
        { "IsItemInList absent", 3,
            [](CLList& l) {
                l.First();
                return l.IsItemInList(V(7));
            },
            0, { 1, 2, 3 }, 0, 0 },
        { "IfNotInsertLast present", 3, [](CLList& l) { return l.IfNotInsertLast(V(2)); }, 1, { 1, 2, 3 }, 2, 0 },
        { "IfNotInsertFirst absent", 2, [](CLList& l) { return l.IfNotInsertFirst(V(9)); }, 1, { 9, 1, 2 }, 0, 1 },
        { "MoveFirst(2) from the third of five", 5,
            [](CLList& l) {
                l.First();
                l.Next();
                l.Next();
                // Nodes 3 and 4 move to the front in their own order. The current node stays 3,
                // now really at index 0.
                return l.MoveFirst(2);
            },
            1, { 3, 4, 1, 2, 5 }, 3, 0 },
        { "MoveFirst the tail", 4,
            [](CLList& l) {
                l.First();
                l.Next();
                l.Next();
                return l.MoveFirst(2);
            },
            1, { 3, 4, 1, 2 }, 3, 0 },
        { "MoveFirst from the first", 3,
            [](CLList& l) {
                l.First();
                return l.MoveFirst(1);
            },
            0, { 1, 2, 3 }, 1, 0 },
        { "MoveFirst too few left", 5,
            [](CLList& l) {
                l.First();
                l.Next();
                l.Next();
                l.Next();
                // Only 4 and 5 are left from the current node, fewer than the 3 asked for, so
                // nothing moves and the position is kept.
                return l.MoveFirst(3);
            },
            0, { 1, 2, 3, 4, 5 }, 4, 3 },
        { "MoveFirst trusts no stale index", 3,
            [](CLList& l) {
                l.First();
                l.Get(2); // current is the last node, index still 0
                // By the index, 3 - 0 = 3 nodes would remain; by the links there is only one. The
                // move has to be refused on the links.
                return l.MoveFirst(3);
            },
            0, { 1, 2, 3 }, 3, 0 },
    };
    for (const TPositionCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLList list;
        Fill(list, c.size);
        EXPECT_EQ(c.act(list), c.result);
        // Position and index are read before Order walks the list, so they show what the operation
        // itself left behind.
        EXPECT_EQ(K(list.Get()), c.current);
        EXPECT_EQ(list.Exists(), c.current ? 1 : 0);
        EXPECT_EQ(list.GetCurrNodeNr(), c.index);
        EXPECT_EQ(Order(list), c.order);
        EXPECT_EQ(list.GetNumNodes(), static_cast<long>(c.order.size()));
    }
}

TEST_F(CLListTest, WalkBothWays)
{
    CLList empty;
    int visits = 0;
    for (empty.First(); empty.Exists(); empty.Next())
        ++visits;
    EXPECT_EQ(visits, 0);

    CLList list;
    Fill(list, 4);
    std::vector<int> backwards;
    for (list.Last(); list.Exists(); list.Prev())
        backwards.push_back(K(list.Get()));
    EXPECT_EQ(backwards, (std::vector<int> { 4, 3, 2, 1 }));
}

TEST_F(CLListTest, SavedPositions)
{
    CLList list;
    Fill(list, 3);
    list.First();
    for (int i = 0; i < CLList::kMaxSavedPositions; ++i) {
        ASSERT_EQ(list.Push(), 1) << i;
        list.Next();
        // Wraps around so that neighbouring saves differ: keys 1, 2, 3, 1 and so on.
        if (!list.Exists())
            list.First();
    }
    // A full store refuses the save and keeps the earlier ones, as the loop below confirms.
    EXPECT_EQ(list.Push(), 0);
    // Restored newest first: the 32nd save was made at position 31 % 3.
    for (int i = CLList::kMaxSavedPositions - 1; i >= 0; --i) {
        ASSERT_EQ(list.Pop(), 1);
        // For i = 31 this gives 31 % 3 + 1 = 2, whereas the current node before the first Pop is
        // 3, so a Pop that did nothing would be noticed.
        EXPECT_EQ(K(list.Get()), i % 3 + 1) << i;
    }
    EXPECT_EQ(list.Pop(), 0);

    // KillAll forgets positions that would point at freed nodes.
    list.First();
    list.Push();
    list.KillAll();
    EXPECT_EQ(list.Pop(), 0);
}

// Two lists exchange everything: nodes, count, current position with its
// index and the saved positions, however many each had saved.
TEST_F(CLListTest, SwapExchangesNodesAndPositions)
{
    CLList a;
    CLList b;
    Fill(a, 4);
    b.InsertLast(V(9), 0);
    b.InsertLast(V(8), 0);
    a.First();
    a.Next();
    a.Push();
    a.Next();
    a.Push();
    a.Next(); // on 4, index 3, two saved
    b.Last();
    b.Push(); // on 8, one saved
    b.First();
    a.Swap(b);
    EXPECT_EQ(Order(a), (std::vector<int> { 9, 8 }));
    EXPECT_EQ(Order(b), (std::vector<int> { 1, 2, 3, 4 }));
    EXPECT_EQ(a.GetNumNodes(), 2);
    EXPECT_EQ(b.GetNumNodes(), 4);
    EXPECT_EQ(K(a.Get()), 9);
    EXPECT_EQ(K(b.Get()), 4);
    // Index 3 has survived both the swap and the walk in Order.
    EXPECT_EQ(b.GetCurrNodeNr(), 3);
    ASSERT_EQ(a.Pop(), 1);
    EXPECT_EQ(K(a.Get()), 8);
    EXPECT_EQ(a.Pop(), 0);
    ASSERT_EQ(b.Pop(), 1);
    EXPECT_EQ(K(b.Get()), 3);
    ASSERT_EQ(b.Pop(), 1);
    EXPECT_EQ(K(b.Get()), 2);
    EXPECT_EQ(b.Pop(), 0);
    // Each list frees its own nodes afterwards.
    b.Swap(a);
    EXPECT_EQ(Order(b), (std::vector<int> { 9, 8 }));
    a.KillAll();
    EXPECT_EQ(a.GetNumNodes(), 0);
}

TEST_F(CLListTest, RemovedNodeCanBeLinkedInAgain)
{
    CLList list;
    Fill(list, 3);
    list.First();
    list.Next();
    // The node is unlinked but not freed; the caller holds it until it is linked in again. The
    // follower becomes current.
    CNode* node = list.RemoveNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(K(node->data), 2);
    EXPECT_EQ(K(list.Get()), 3);
    EXPECT_EQ(list.InsertFirst(node, 1), 1);
    // Key 2 in front shows that the node itself was linked, not wrapped as the data of a new one.
    EXPECT_EQ(Order(list), (std::vector<int> { 2, 1, 3 }));

    CLList empty;
    EXPECT_EQ(empty.RemoveNode(), nullptr);
}

TEST_F(CLListTest, DataIsFreedOnlyWhenAsked)
{
    CLList list;
    for (int i = 0; i < 3; ++i)
        list.InsertLast(xAllocMem(32, __FILE__, __LINE__), 0);
    list.InsertLast(nullptr, 0);
    list.Last();
    EXPECT_EQ(list.DeleteData(), 0); // null data
    list.First();
    EXPECT_EQ(list.DeleteData(), 1);
    // The node stays in the list with its pointer cleared, so KillAllData below meets two null
    // entries and does not free this block twice.
    EXPECT_EQ(list.Get(), nullptr);
    EXPECT_EQ(list.GetNumNodes(), 4);
    // The rest goes with KillAllData (LeakSanitizer checks that it does).
    list.KillAllData();
    EXPECT_EQ(list.GetNumNodes(), 0);
    EXPECT_EQ(list.GetCurrNodeNr(), 0);
    EXPECT_EQ(list.Exists(), 0);
}

TEST_F(CLListTest, NodesComeBackToTheProcessPool)
{
    {
        CLList list;
        Fill(list, 3);
        ASSERT_NE(glb->listNodePool, nullptr);
        EXPECT_EQ(glb->listNodePool->GetCapacity(), 256u);
        // Counts nodes that were given back, not the room left: three of 256 are in use and it is
        // still 0.
        EXPECT_EQ(glb->listNodePool->GetFreeCount(), 0u);
    }
    EXPECT_EQ(glb->listNodePool->GetFreeCount(), 3u);
    // Handed out cleared.
    CNode* node = xAllocListNode();
    ASSERT_NE(node, nullptr);
    // The node was last used by the list above, so links and data left over from it would show
    // here.
    EXPECT_EQ(node->next, nullptr);
    EXPECT_EQ(node->prev, nullptr);
    EXPECT_EQ(node->data, nullptr);
    xFreeListNode(node);
    // Still 3, not 4: the node came from the returned ones rather than from unused room.
    EXPECT_EQ(glb->listNodePool->GetFreeCount(), 3u);
}

// A plain TEST without the fixture, so there is no glb and hence no pool to take nodes from.
TEST(CLListNoGlobalsTest, NodesFromTheSystemHeap)
{
    ASSERT_EQ(glb, nullptr);
    CLList list;
    Fill(list, 3);
    list.First();
    EXPECT_EQ(list.Delete(1), 1);
    EXPECT_EQ(Order(list), (std::vector<int> { 2, 3 }));
}

TEST_F(CLListTest, ListOutlivingTheGlobals)
{
    // A list filled from the pool and emptied after the globals are gone
    // gives its nodes to the system heap (LeakSanitizer checks).
    static CLList* s_survivor = nullptr;
    s_survivor = new CLList;
    Fill(*s_survivor, 2);
    struct TLater {
        ~TLater()
        {
            delete s_survivor;
            s_survivor = nullptr;
        }
    };
    // Being static, it is destroyed at program exit, long after the fixture has taken its globals
    // down; that is when the list is deleted.
    static TLater later;
    // Nothing can be asserted here, since the part under test runs only at exit.
    SUCCEED();
}

TEST_F(CLListTest, Stack)
{
    CStack stack;
    EXPECT_EQ(stack.IsEmpty(), 1);
    EXPECT_EQ(stack.Pop(), nullptr);
    EXPECT_EQ(stack.Top(), nullptr);
    EXPECT_EQ(stack.Push(V(1)), 1);
    EXPECT_EQ(stack.Push(V(2)), 1);
    EXPECT_EQ(stack.IsEmpty(), 0);
    EXPECT_EQ(K(stack.Pop()), 2);
    EXPECT_EQ(K(stack.Top()), 1);
    // Asked twice to show that Top, unlike Pop, leaves the entry in place.
    EXPECT_EQ(K(stack.Top()), 1);
    stack.Push(V(3));
    // The entries point into the static table, so this may drop them but must not free what they
    // point to.
    stack.DeleteAll();
    EXPECT_EQ(stack.IsEmpty(), 1);
}
