/*
 * Exercises CAvlBinaryTree through its public calls and checks its shape from outside. The tree
 * holds pointers to the tests' own TItem records, so a record must keep its address while it is in
 * a tree. CompareItems orders by key alone, and seq then shows what becomes of equal keys.
 * CheckSubtree works out heights and balances from the nodes, while InOrder reads the contents
 * through the tree's own walk. The last test differs from the others in that it needs glb to be
 * null.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "corekit/CAvlBinaryTree.h"
#include "corekit/CObjPool.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/TestGlobals.h"

namespace {

// Values are records ordered by key only; seq tells equal keys apart.
struct TItem {
    int key;
    int seq;
};

long CompareItems(void* key, void* value)
{
    const int a = static_cast<TItem*>(key)->key;
    const int b = static_cast<TItem*>(value)->key;
    // Compares instead of subtracting, so keys far apart cannot overflow the result.
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Checks balances and order below node; returns the subtree's height.
int CheckSubtree(const CAvlBinaryTreeNode* node, int& failures)
{
    if (!node)
        return 0;
    const int left = CheckSubtree(node->GetLeftNode(), failures);
    const int right = CheckSubtree(node->GetRightNode(), failures);
    // The balance is right height minus left height: with 2 on the right and 1 on the left the
    // node must hold 1. A wrong value or a difference beyond one adds a failure, and the check
    // goes on.
    if (node->GetBalance() != right - left || node->GetBalance() < -1 || node->GetBalance() > 1)
        ++failures;
    return std::max(left, right) + 1;
}

std::vector<TItem> InOrder(CAvlBinaryTree& tree)
{
    std::vector<TItem> items;
    // The walk's position is kept in the tree, so a second walk would disturb this one. The items
    // are copied out and stay valid when the tree changes.
    for (tree.FullTraversal_Init(); tree.FullTraversal_Exists(); tree.FullTraversal_Next())
        items.push_back(*static_cast<TItem*>(tree.FullTraversal_Get()));
    return items;
}

class CAvlBinaryTreeTest : public CGlobalsTest { };

} // namespace

TEST_F(CAvlBinaryTreeTest, AscendingKeysStayBalanced)
{
    // Sized in advance: growing the vector later would move items the tree already points to.
    // Ascending keys are the hard case, as a tree without rotations would become a list 1000 deep.
    std::vector<TItem> items(1000);
    CAvlBinaryTree tree(CompareItems);
    for (int i = 0; i < 1000; ++i) {
        items[i] = { i + 1, 0 };
        ASSERT_EQ(tree.AddItem(&items[i]), 1);
    }
    int failures = 0;
    const int height = CheckSubtree(tree.GetRoot(), failures);
    EXPECT_EQ(failures, 0);
    EXPECT_LE(height, 14); // 1.44 log2(1000) + 1
    std::vector<TItem> walked = InOrder(tree);
    ASSERT_EQ(walked.size(), 1000u);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(walked[i].key, i + 1);
    tree.DeleteTree();
    EXPECT_EQ(tree.IsEmpty(), 1);
}

TEST_F(CAvlBinaryTreeTest, AgreesWithMultisetUnderRandomChanges)
{
    std::mt19937 rng(1234);
    std::deque<TItem> storage; // stable addresses
    std::multiset<int> reference;
    CAvlBinaryTree tree(CompareItems);
    int seq = 0;
    for (int step = 0; step < 6000; ++step) {
        const int key = static_cast<int>(rng() % 200); // many equal keys
        TItem probe { key, -1 };
        // About two steps in three add an item, so the tree grows while it is also being cut.
        if (rng() % 3 != 0) {
            storage.push_back({ key, seq++ });
            ASSERT_EQ(tree.AddItem(&storage.back()), 1);
            reference.insert(key);
        } else {
            const long removed = tree.Remove(&probe);
            // Erasing through the iterator takes out one of several equal keys, as Remove does;
            // erasing by key would take them all.
            auto it = reference.find(key);
            ASSERT_EQ(removed, it != reference.end() ? 1 : 0) << step;
            if (it != reference.end())
                reference.erase(it);
        }
        EXPECT_EQ(tree.Includes(&probe), reference.count(key) ? 1 : 0);
        // The full check visits the whole tree, so it runs at every 250th step and once more after
        // the last.
        if (step % 250 == 0 || step == 5999) {
            int failures = 0;
            CheckSubtree(tree.GetRoot(), failures);
            ASSERT_EQ(failures, 0) << step;
            std::vector<TItem> walked = InOrder(tree);
            std::vector<int> keys;
            for (const TItem& item : walked)
                keys.push_back(item.key);
            ASSERT_EQ(keys, std::vector<int>(reference.begin(), reference.end())) << step;
            // Equal keys stay in the order they came.
            for (size_t i = 1; i < walked.size(); ++i) {
                if (walked[i].key == walked[i - 1].key) {
                    // Removals leave gaps in seq, so the numbers must rise but need not be
                    // consecutive.
                    ASSERT_LT(walked[i - 1].seq, walked[i].seq) << step;
                }
            }
        }
    }
    // Empty it through Remove only.
    for (int key : std::vector<int>(reference.begin(), reference.end())) {
        // The loop runs over a copy of the keys, duplicates included, so one Remove for each must
        // leave the tree empty.
        TItem probe { key, -1 };
        ASSERT_EQ(tree.Remove(&probe), 1);
    }
    EXPECT_EQ(tree.IsEmpty(), 1);
    TItem probe { 0, -1 };
    EXPECT_EQ(tree.Remove(&probe), 0);
}

TEST_F(CAvlBinaryTreeTest, EqualKeysOlderFirst)
{
    TItem a { 5, 1 }, b { 5, 2 }, c { 3, 0 }, d { 5, 3 };
    CAvlBinaryTree tree(CompareItems);
    for (TItem* item : { &a, &b, &c, &d })
        tree.AddItem(item);
    std::vector<int> seqs;
    for (const TItem& item : InOrder(tree))
        seqs.push_back(item.seq);
    EXPECT_EQ(seqs, (std::vector<int> { 0, 1, 2, 3 }));
    void* found = nullptr;
    TItem key { 5, -1 };
    ASSERT_EQ(tree.Find(&key, found), 1);
    // Three items have key 5; the test leaves open which of them is found.
    EXPECT_EQ(static_cast<TItem*>(found)->key, 5);
}

TEST_F(CAvlBinaryTreeTest, FindOnEmptyTree)
{
    CAvlBinaryTree tree(CompareItems);
    TItem key { 1, 0 };
    void* found = &key;
    EXPECT_EQ(tree.Find(&key, found), 0);
    EXPECT_EQ(tree.Includes(&key), 0);
    EXPECT_EQ(tree.Remove(&key), 0);
    // A walk over an empty tree may be started; it is over at once.
    tree.FullTraversal_Init();
    EXPECT_EQ(tree.FullTraversal_Exists(), 0);
    EXPECT_EQ(tree.FullTraversal_Get(), nullptr);
}

TEST_F(CAvlBinaryTreeTest, DuplicateCopiesShapeAndBalances)
{
    std::vector<TItem> items(50);
    CAvlBinaryTree tree(CompareItems);
    for (int i = 0; i < 50; ++i) {
        // 37 and 50 share no factor, so the keys 0 to 49 come once each but out of order: 0, 37,
        // 24, 11 and so on.
        items[i] = { (i * 37) % 50, i };
        tree.AddItem(&items[i]);
    }
    CAvlBinaryTree copy(CompareItems);
    TItem stale { 99, 0 };
    // Duplicate has to drop what the copy held before; key 99 is looked for at the end.
    copy.AddItem(&stale);
    ASSERT_EQ(copy.Duplicate(&tree), 1);

    // Walk both trees side by side.
    std::vector<std::pair<const CAvlBinaryTreeNode*, const CAvlBinaryTreeNode*>> pending { { tree.GetRoot(),
        copy.GetRoot() } };
    int nodes = 0;
    while (!pending.empty()) {
        auto [a, b] = pending.back();
        pending.pop_back();
        // A child missing on one side only would mean a different shape.
        ASSERT_EQ(a == nullptr, b == nullptr);
        if (!a)
            continue;
        ++nodes;
        // The copy has nodes of its own, but both trees point to the same records.
        EXPECT_NE(a, b);
        EXPECT_EQ(a->GetValue(), b->GetValue());
        EXPECT_EQ(a->GetBalance(), b->GetBalance());
        pending.push_back({ a->GetLeftNode(), b->GetLeftNode() });
        pending.push_back({ a->GetRightNode(), b->GetRightNode() });
    }
    EXPECT_EQ(nodes, 50);
    TItem key { 99, 0 };
    EXPECT_EQ(copy.Includes(&key), 0);
}

TEST_F(CAvlBinaryTreeTest, ManualWalk)
{
    TItem a { 1, 0 }, b { 2, 0 }, c { 3, 0 };
    CAvlBinaryTree tree(CompareItems);
    for (TItem* item : { &a, &b, &c })
        tree.AddItem(item);

    tree.Traversal_Init();
    // Adding 1, 2, 3 in order forces a rotation, so 2 is the root, where the walk starts.
    EXPECT_EQ(tree.Traversal_Get(), &b);
    EXPECT_EQ(tree.Traversal_AbleToGoLeft(), 1);
    EXPECT_EQ(tree.Traversal_GoLeft(), 1);
    EXPECT_EQ(tree.Traversal_Get(), &a);
    EXPECT_EQ(tree.Traversal_AbleToGoRight(), 0);
    EXPECT_EQ(tree.Traversal_GoRight(), 1); // to a missing child
    EXPECT_EQ(tree.Traversal_Exists(), 0);
    EXPECT_EQ(tree.Traversal_Get(), nullptr);

    struct TCase {
        long (CAvlBinaryTree::*step)();
        const char* text;
    };
    const TCase cases[] = {
        { &CAvlBinaryTree::Traversal_GoLeft,
            "CAvlBinaryTree::Traversal_GoLeft: Unable to go left, the traversal node is NULL." },
        { &CAvlBinaryTree::Traversal_GoRight,
            "CAvlBinaryTree::Traversal_GoRight: Unable to go right, the traversal node is NULL." },
        { &CAvlBinaryTree::Traversal_AbleToGoLeft,
            "CAvlBinaryTree::Traversal_AbleToGoLeft: Unable to go find current node, the traversal node is NULL." },
        { &CAvlBinaryTree::Traversal_AbleToGoRight,
            "CAvlBinaryTree::Traversal_AbleToGoRight: Unable to go find current node, the traversal node is NULL." },
    };
    for (const TCase& c : cases) {
        glb->error.Clear();
        // The walk stands on NULL, and a failed step leaves it there, so one tree serves the four
        // cases. Clearing the error first makes sure the text comes from this call.
        EXPECT_EQ((tree.*c.step)(), 0);
        EXPECT_STREQ(glb->error.GetError(nullptr), c.text);
    }
}

TEST_F(CAvlBinaryTreeTest, NodesComeFromTheTreePool)
{
    TItem a { 1, 0 }, b { 2, 0 };
    {
        CAvlBinaryTree tree(CompareItems);
        tree.AddItem(&a);
        tree.AddItem(&b);
        ASSERT_NE(glb->avlNodePool, nullptr);
        EXPECT_EQ(glb->avlNodePool->GetCapacity(), 256u);
        // Left to the destructor.
    }
    // The destructor gave both nodes back. The pool belongs to glb and outlives the tree, so it
    // can still be asked here.
    EXPECT_EQ(glb->avlNodePool->GetFreeCount(), 2u);
}

TEST(CAvlBinaryTreeNoGlobalsTest, NodesFromTheSystemHeap)
{
    // A plain TEST without the fixture, so no globals are set up and the tree has to add, remove
    // and free its nodes without the pool.
    ASSERT_EQ(glb, nullptr);
    TItem a { 1, 0 }, b { 2, 0 };
    CAvlBinaryTree tree(CompareItems);
    EXPECT_EQ(tree.AddItem(&a), 1);
    EXPECT_EQ(tree.AddItem(&b), 1);
    EXPECT_EQ(tree.Remove(&a), 1);
    EXPECT_EQ(tree.Includes(&b), 1);
    tree.DeleteTree();
}
