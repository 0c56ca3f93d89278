#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A height-balanced binary search tree of untyped values, ordered by a compare
// function of the caller. The tree never owns its values. Equal values are all
// kept; a newer one lies right of (after) the older ones.
//
// compare(key, value): negative when key sorts before the stored value, 0 when
// they are equal, positive otherwise.

#include <cstdint>

#include "corekit/CStack.h"

using TAvlCompareFn = long (*)(void* key, void* value);

class CAvlBinaryTreeNode {
public:
    void* GetValue() const { return m_value; }
    void SetValue(void* value) { m_value = value; }
    CAvlBinaryTreeNode* GetLeftNode() const { return m_left; }
    void SetLeftNode(CAvlBinaryTreeNode* node) { m_left = node; }
    CAvlBinaryTreeNode* GetRightNode() const { return m_right; }
    void SetRightNode(CAvlBinaryTreeNode* node) { m_right = node; }
    // Height of the right subtree minus that of the left: -1, 0 or 1.
    long GetBalance() const { return m_balance; }

    // From the tree node pool (zeroed), or the system heap without globals.
    static CAvlBinaryTreeNode* New(void* value, TAvlCompareFn compare);
    static void Delete(CAvlBinaryTreeNode* node);

    // Inserts into the subtree and returns its new root; ok turns false (and
    // nothing changes) when a node cannot be made.
    CAvlBinaryTreeNode* Add(void* value, bool& ok);
    // Removes one node that compares equal to key and returns the subtree's
    // new root; the removed node is handed back in removed (null: none).
    CAvlBinaryTreeNode* Remove(void* key, CAvlBinaryTreeNode*& removed);
    // A copy of the subtree (same values, shape and balances); null when out of memory.
    CAvlBinaryTreeNode* Duplicate() const;
    static void DeleteSubtree(CAvlBinaryTreeNode* node);

private:
    CAvlBinaryTreeNode* RemoveLeftmost(CAvlBinaryTreeNode*& leftmost);
    CAvlBinaryTreeNode* Rebalance();
    CAvlBinaryTreeNode* RotateLeft();
    CAvlBinaryTreeNode* RotateRight();

    void* m_value;
    int32_t m_balance;
    CAvlBinaryTreeNode* m_left;
    CAvlBinaryTreeNode* m_right;
    TAvlCompareFn m_compare;
};

class CAvlBinaryTree {
public:
    explicit CAvlBinaryTree(TAvlCompareFn compare);
    // Frees the nodes that are left (never the values).
    ~CAvlBinaryTree();
    CAvlBinaryTree(const CAvlBinaryTree&) = delete;
    CAvlBinaryTree& operator=(const CAvlBinaryTree&) = delete;

    long AddItem(void* value);
    // Removes one value equal to key (the node is freed, the value kept).
    long Remove(void* key);
    long Includes(void* key);
    long Find(void* key, void*& value);
    long IsEmpty() const { return m_root ? 0 : 1; }
    void DeleteTree();
    long Duplicate(CAvlBinaryTree* other);

    // In-order walk, ascending by the compare function.
    void FullTraversal_Init();
    long FullTraversal_Exists();
    void* FullTraversal_Get();
    void FullTraversal_Next();
    void FullTraversal_Exit();

    // Manual walk from the root.
    void Traversal_Init();
    void* Traversal_Get();
    long Traversal_Exists();
    long Traversal_GoLeft();
    long Traversal_GoRight();
    long Traversal_AbleToGoLeft();
    long Traversal_AbleToGoRight();

    CAvlBinaryTreeNode* GetRoot() const { return m_root; }

private:
    void PushLeftPath(CAvlBinaryTreeNode* node);

    CAvlBinaryTreeNode* m_root;
    CAvlBinaryTreeNode* m_walk;
    TAvlCompareFn m_compare;
    CStack m_traversal; // CAvlBinaryTreeNode*
};

COREKIT_PUBLIC_END
