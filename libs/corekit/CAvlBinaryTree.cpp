/*
 * Keeps untyped values in a search tree whose sibling subtrees differ in height by at most one, so
 * a lookup follows a single path of logarithmic length. The tree object hands insertions and
 * removals to recursive node methods; these return the root their subtree has afterwards, and the
 * caller must store it back, since a rotation may have put another node on top. Height changes
 * travel up the same path, read from a child's balance before and after the call. Two independent
 * walks exist, one driven by a stack and one by a single node pointer.
 */
#include "corekit/CAvlBinaryTree.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "corekit/CErrorBase.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/xNodePool.h"

namespace {

using TTreeNodes = TNodePool<sizeof(CAvlBinaryTreeNode)>;

// A subtree grew when its root's balance changed to a non-zero value, and
// shrank when it vanished or its root's balance changed to 0 (a rotated root
// counts by its new balance).
bool Grew(const CAvlBinaryTreeNode* child, long oldBalance)
{
    // One insertion adds at most one level. From 0 to 1 or -1 the subtree became taller; from 1 to
    // 0 the new node only filled the shorter side.
    return child->GetBalance() != oldBalance && child->GetBalance() != 0;
}

bool Shrank(const CAvlBinaryTreeNode* child, long oldBalance)
{
    // The null test comes first because removing a leaf leaves no child to ask. From 1 to 0 the
    // taller side lost a level; from 0 to -1 the other side still holds the height.
    return !child || (child->GetBalance() != oldBalance && child->GetBalance() == 0);
}

} // namespace

// --- nodes --------------------------------------------------------------------

CAvlBinaryTreeNode* CAvlBinaryTreeNode::New(void* value, TAvlCompareFn compare)
{
    void* block = TTreeNodes::Alloc(&SGlobals::avlNodePool);
    if (!block)
        return nullptr;
    // The empty parentheses zero the members, so a new node starts as a leaf with balance 0.
    auto* node = new (block) CAvlBinaryTreeNode();
    node->m_value = value;
    node->m_compare = compare;
    return node;
}

void CAvlBinaryTreeNode::Delete(CAvlBinaryTreeNode* node)
{
    if (!node)
        return;
    TTreeNodes::Free(&SGlobals::avlNodePool, node);
}

void CAvlBinaryTreeNode::DeleteSubtree(CAvlBinaryTreeNode* node)
{
    if (!node)
        return;
    DeleteSubtree(node->m_left);
    DeleteSubtree(node->m_right);
    Delete(node);
}

// Lifts the right child, which must exist, above this node. This node's balance is computed first
// because the pivot's depends on it: 2 over 1 becomes 2 - 1 - 1 = 0 and 1 - 1 + 0 = 0, while 2
// over 0, possible after a removal, becomes 1 and -1.
CAvlBinaryTreeNode* CAvlBinaryTreeNode::RotateLeft()
{
    CAvlBinaryTreeNode* pivot = m_right;
    m_right = pivot->m_left;
    pivot->m_left = this;
    m_balance = m_balance - 1 - std::max(pivot->m_balance, 0);
    pivot->m_balance = pivot->m_balance - 1 + std::min(m_balance, 0);
    return pivot;
}

// Mirror image of RotateLeft: -2 over -1 gives -2 + 1 + 1 = 0 here and -1 + 1 + 0 = 0 for the
// lifted left child.
CAvlBinaryTreeNode* CAvlBinaryTreeNode::RotateRight()
{
    CAvlBinaryTreeNode* pivot = m_left;
    m_left = pivot->m_right;
    pivot->m_right = this;
    m_balance = m_balance + 1 - std::min(pivot->m_balance, 0);
    pivot->m_balance = pivot->m_balance + 1 + std::max(m_balance, 0);
    return pivot;
}

CAvlBinaryTreeNode* CAvlBinaryTreeNode::Rebalance()
{
    if (m_balance < -1) {
        // A left child leaning right is turned first; a single rotation of -2 over 1 would only
        // move the surplus across, leaving 2 on top.
        if (m_left->m_balance > 0)
            m_left = m_left->RotateLeft();
        return RotateRight();
    }
    if (m_balance > 1) {
        if (m_right->m_balance < 0)
            m_right = m_right->RotateRight();
        return RotateLeft();
    }
    return this;
}

CAvlBinaryTreeNode* CAvlBinaryTreeNode::Add(void* value, bool& ok)
{
    CAvlBinaryTreeNode*& child = m_compare(value, m_value) < 0 ? m_left : m_right;
    // child refers to the link itself, so its address tells which side was chosen.
    const int32_t step = &child == &m_left ? -1 : 1;
    if (!child) {
        child = New(value, m_compare);
        if (!child) {
            ok = false;
            return xErrorTxt_Func("CAvlBinaryTreeNode::Add: Out of memory.", nullptr, 0), this;
        }
        m_balance += step;
    } else {
        const long oldBalance = child->m_balance;
        child = child->Add(value, ok);
        // Returning before any balance is touched leaves all levels above as they were.
        if (!ok)
            return this;
        if (Grew(child, oldBalance))
            m_balance += step;
    }
    return Rebalance();
}

CAvlBinaryTreeNode* CAvlBinaryTreeNode::RemoveLeftmost(CAvlBinaryTreeNode*& leftmost)
{
    if (!m_left) {
        leftmost = this;
        // The right subtree closes the gap. The detached node keeps stale links and balance, which
        // Remove overwrites.
        return m_right;
    }
    const long oldBalance = m_left->m_balance;
    m_left = m_left->RemoveLeftmost(leftmost);
    if (Shrank(m_left, oldBalance))
        ++m_balance;
    return Rebalance();
}

// Takes the first equal node met from the top. removed must be null on entry, because it also
// tells the callers whether anything changed.
CAvlBinaryTreeNode* CAvlBinaryTreeNode::Remove(void* key, CAvlBinaryTreeNode*& removed)
{
    const long order = m_compare(key, m_value);
    if (order != 0) {
        CAvlBinaryTreeNode*& child = order < 0 ? m_left : m_right;
        if (!child)
            return this;
        const long oldBalance = child->m_balance;
        child = child->Remove(key, removed);
        if (removed && Shrank(child, oldBalance))
            m_balance += order < 0 ? 1 : -1;
        return Rebalance();
    }

    removed = this;
    // With no right subtree the left one is at most a single node, so it can move up without
    // rebalancing.
    if (!m_right)
        return m_left;
    // The right subtree's leftmost node takes this node's place.
    const long oldRightBalance = m_right->m_balance;
    CAvlBinaryTreeNode* successor = nullptr;
    CAvlBinaryTreeNode* right = m_right->RemoveLeftmost(successor);
    successor->m_left = m_left;
    successor->m_right = right;
    // The successor inherits the balance of the place it fills, then accounts for the level its
    // old subtree may have lost.
    successor->m_balance = m_balance;
    if (Shrank(right, oldRightBalance))
        --successor->m_balance;
    m_left = nullptr;
    m_right = nullptr;
    return successor->Rebalance();
}

CAvlBinaryTreeNode* CAvlBinaryTreeNode::Duplicate() const
{
    CAvlBinaryTreeNode* copy = New(m_value, m_compare);
    if (!copy)
        return nullptr;
    copy->m_balance = m_balance;
    // A failed call has already freed its own part and returned null, so freeing copy releases
    // just what was attached so far.
    if (m_left && !(copy->m_left = m_left->Duplicate())) {
        DeleteSubtree(copy);
        return nullptr;
    }
    if (m_right && !(copy->m_right = m_right->Duplicate())) {
        DeleteSubtree(copy);
        return nullptr;
    }
    return copy;
}

// --- tree -----------------------------------------------------------------------

CAvlBinaryTree::CAvlBinaryTree(TAvlCompareFn compare)
    : m_root(nullptr)
    , m_walk(nullptr)
    , m_compare(compare)
{
}

CAvlBinaryTree::~CAvlBinaryTree()
{
    // Owners are meant to call DeleteTree; nodes left over go here rather
    // than leak.
    DeleteTree();
    m_compare = nullptr;
    m_traversal.DeleteAll();
}

long CAvlBinaryTree::AddItem(void* value)
{
    if (!m_root) {
        m_root = CAvlBinaryTreeNode::New(value, m_compare);
        if (!m_root)
            return xErrorTxt_Func("CAvlBinaryTree::AddItem: Out of memory.", nullptr, 0);
        return 1;
    }
    bool ok = true;
    m_root = m_root->Add(value, ok);
    if (!ok)
        return xErrorTxt_Func("CAvlBinaryTree::AddItem: Unable to add item.", nullptr, 0);
    return 1;
}

long CAvlBinaryTree::Remove(void* key)
{
    if (!m_root)
        return 0;
    CAvlBinaryTreeNode* removed = nullptr;
    m_root = m_root->Remove(key, removed);
    if (!removed)
        return 0;
    // The manual walk must not keep pointing at a node about to be freed.
    if (m_walk == removed)
        m_walk = nullptr;
    CAvlBinaryTreeNode::Delete(removed);
    return 1;
}

long CAvlBinaryTree::Includes(void* key)
{
    void* value = nullptr;
    return Find(key, value);
}

// Returns the equal value nearest the root, not necessarily the oldest, and leaves value untouched
// when there is none.
long CAvlBinaryTree::Find(void* key, void*& value)
{
    for (CAvlBinaryTreeNode* node = m_root; node;) {
        const long order = m_compare(key, node->GetValue());
        if (order == 0) {
            value = node->GetValue();
            return 1;
        }
        node = order < 0 ? node->GetLeftNode() : node->GetRightNode();
    }
    return 0;
}

void CAvlBinaryTree::DeleteTree()
{
    m_traversal.DeleteAll();
    CAvlBinaryTreeNode::DeleteSubtree(m_root);
    m_root = nullptr;
    m_walk = nullptr;
}

// Empties this tree before reading other, so the two must be different trees. The copied nodes
// carry other's compare function while lookups here use this tree's own, so both must order values
// alike. A null or empty other gives an empty tree and 1.
long CAvlBinaryTree::Duplicate(CAvlBinaryTree* other)
{
    DeleteTree();
    if (!other || !other->m_root)
        return 1;
    m_root = other->m_root->Duplicate();
    if (!m_root)
        return xErrorTxt_Func("CAvlBinaryTreeNode::Duplicate: Out of memory.", nullptr, 0);
    return 1;
}

// Leaves the smallest value of the subtree on top of the stack, with its waiting ancestors below.
void CAvlBinaryTree::PushLeftPath(CAvlBinaryTreeNode* node)
{
    for (; node; node = node->GetLeftNode())
        m_traversal.Push(node);
}

// The stack holds node pointers, so start again here after adding or removing items.
void CAvlBinaryTree::FullTraversal_Init()
{
    m_traversal.DeleteAll();
    PushLeftPath(m_root);
}

long CAvlBinaryTree::FullTraversal_Exists()
{
    return m_traversal.IsEmpty() ? 0 : 1;
}

void* CAvlBinaryTree::FullTraversal_Get()
{
    auto* node = static_cast<CAvlBinaryTreeNode*>(m_traversal.Top());
    return node ? node->GetValue() : nullptr;
}

// The popped node's left side is already done, so its right subtree comes next. With 2 above 1 and
// 3, the stack goes from 2, 1 to 2, then to 3.
void CAvlBinaryTree::FullTraversal_Next()
{
    auto* node = static_cast<CAvlBinaryTreeNode*>(m_traversal.Pop());
    if (node)
        PushLeftPath(node->GetRightNode());
}

void CAvlBinaryTree::FullTraversal_Exit()
{
    m_traversal.DeleteAll();
}

void CAvlBinaryTree::Traversal_Init()
{
    m_walk = m_root;
}

void* CAvlBinaryTree::Traversal_Get()
{
    return m_walk ? m_walk->GetValue() : nullptr;
}

long CAvlBinaryTree::Traversal_Exists()
{
    return m_walk ? 1 : 0;
}

// Stepping to a missing child still returns 1 but ends the walk; Traversal_AbleToGoLeft tells
// beforehand. There is no way back up except Traversal_Init.
long CAvlBinaryTree::Traversal_GoLeft()
{
    if (!m_walk)
        return xErrorTxt_Func(
            "CAvlBinaryTree::Traversal_GoLeft: Unable to go left, the traversal node is NULL.", nullptr, 0);
    m_walk = m_walk->GetLeftNode();
    return 1;
}

long CAvlBinaryTree::Traversal_GoRight()
{
    if (!m_walk)
        return xErrorTxt_Func(
            "CAvlBinaryTree::Traversal_GoRight: Unable to go right, the traversal node is NULL.", nullptr, 0);
    m_walk = m_walk->GetRightNode();
    return 1;
}

long CAvlBinaryTree::Traversal_AbleToGoLeft()
{
    if (!m_walk)
        return xErrorTxt_Func(
            "CAvlBinaryTree::Traversal_AbleToGoLeft: Unable to go find current node, the traversal node is NULL.",
            nullptr, 0);
    return m_walk->GetLeftNode() ? 1 : 0;
}

long CAvlBinaryTree::Traversal_AbleToGoRight()
{
    if (!m_walk)
        return xErrorTxt_Func(
            "CAvlBinaryTree::Traversal_AbleToGoRight: Unable to go find current node, the traversal node is NULL.",
            nullptr, 0);
    return m_walk->GetRightNode() ? 1 : 0;
}
